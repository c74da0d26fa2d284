#include "store/DatabaseFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QStorageInfo>
#include <QTemporaryFile>

#include <sqlite3.h>

#include "store/LicenceDatabase.h"
#include "store/Schema.h"
#include "store/Texts.h"
#include "store/WorkFiles.h"

namespace {

// Four megabytes of 4 KB pages between two reports of progress.
constexpr int kPagesPerStep = 1024;
constexpr qint64 kCopyChunk = 4 * 1024 * 1024;
// How long a copy waits for the program's own connection to finish a write before it gives up.
constexpr int kBusyMilliseconds = 5000;
// Virtual machine steps of the engine between two reports of progress of a compaction or a check.
constexpr int kStepsPerReport = 200000;

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

FileResult failed(const QString &error)
{
    return {false, {}, error};
}

bool syncPath(const QString &path, bool folder)
{
    const int fd = ::open(native(path).constData(), O_RDONLY | O_CLOEXEC | (folder ? O_DIRECTORY : 0));
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

// Gives from the name to, only when no file has that name; errno tells why not.
bool renameNoReplace(const QString &from, const QString &to)
{
    if (::renameat2(AT_FDCWD, native(from).constData(), AT_FDCWD, native(to).constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the flag: a second link cannot replace a file either.
    if (::link(native(from).constData(), native(to).constData()) != 0)
        return false;
    ::unlink(native(from).constData());
    return true;
}

// A connection of the sqlite3 C API of its own, beside the program's: a copy or a check reads only what was
// committed, and never disturbs the program's connection.
class Connection
{
public:
    Connection(const QString &path, int flags)
    {
        m_rc = sqlite3_open_v2(native(path).constData(), &m_db, flags, nullptr);
        if (m_rc == SQLITE_OK)
            sqlite3_busy_timeout(m_db, kBusyMilliseconds);
    }
    ~Connection() { sqlite3_close_v2(m_db); }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    bool opened() const { return m_rc == SQLITE_OK; }
    sqlite3 *handle() const { return m_db; }
    QString error() const
    {
        return m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(m_rc));
    }
    bool exec(const char *sql) { return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

    // Reports progress while a long statement runs, as how far a file has grown of its expected size when there
    // is one to watch; a report that answers to stop interrupts the statement, and cancelled() says so.
    void reportProgress(const Progress &progress, const QString &growing = {}, qint64 expected = 0)
    {
        m_progress = progress;
        m_growing = native(growing);
        m_expected = expected;
        if (m_progress)
            sqlite3_progress_handler(m_db, kStepsPerReport, &Connection::onProgress, this);
    }
    bool cancelled() const { return m_cancelled; }

private:
    static int onProgress(void *self)
    {
        auto *connection = static_cast<Connection *>(self);
        qint64 done = 0;
        struct stat info
        {
        };
        if (!connection->m_growing.isEmpty() && ::stat(connection->m_growing.constData(), &info) == 0)
            done = std::min<qint64>(info.st_size, connection->m_expected);
        if (connection->m_progress(done, connection->m_growing.isEmpty() ? 0 : connection->m_expected))
            return 0;
        connection->m_cancelled = true;
        return 1;
    }

    sqlite3 *m_db = nullptr;
    int m_rc = SQLITE_OK;
    Progress m_progress;
    QByteArray m_growing;
    qint64 m_expected = 0;
    bool m_cancelled = false;
};

FileResult cancelledWork()
{
    FileResult result;
    result.cancelled = true;
    return result;
}

// The engine's online backup of source into the existing empty file target.
FileResult onlineBackup(const QString &source, const QString &target, const Progress &progress)
{
    Connection from(source, SQLITE_OPEN_READONLY);
    if (!from.opened())
        return failed(QStringLiteral("无法读取数据库“%1”：%2").arg(shown(source), from.error()));
    int rc = SQLITE_OK;
    {
        Connection to(target, SQLITE_OPEN_READWRITE);
        if (!to.opened())
            return failed(QStringLiteral("无法写入“%1”：%2").arg(shown(target), to.error()));
        // The copy is private until it is complete and on the disk; one sync at its end is enough.
        to.exec("PRAGMA journal_mode=OFF");
        to.exec("PRAGMA synchronous=OFF");
        sqlite3_backup *backup = sqlite3_backup_init(to.handle(), "main", from.handle(), "main");
        if (!backup)
            return failed(to.error());
        QElapsedTimer waiting;
        bool cancelled = false;
        do {
            rc = sqlite3_backup_step(backup, kPagesPerStep);
            if (progress) {
                const int total = sqlite3_backup_pagecount(backup);
                cancelled = !progress(total - sqlite3_backup_remaining(backup), total);
                if (cancelled)
                    break;
            }
            if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
                if (!waiting.isValid())
                    waiting.start();
                if (waiting.elapsed() > kBusyMilliseconds)
                    break;
                sqlite3_sleep(50);
            }
        } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
        const int finished = sqlite3_backup_finish(backup);
        // Cancelled even after the last step: the caller removes the copy, and nothing is kept.
        if (cancelled)
            return cancelledWork();
        if (rc == SQLITE_DONE && finished != SQLITE_OK)
            rc = finished;
        if (rc != SQLITE_DONE)
            return failed(QString::fromUtf8(sqlite3_errstr(rc)));
    }
    if (!syncPath(target, false))
        return failed(QStringLiteral("无法把“%1”写入磁盘：%2").arg(shown(target), systemError(errno)));
    return {true, target, {}};
}

// The number of rows of every table of the database.
bool tableRows(Connection &connection, QMap<QString, qint64> &rows)
{
    sqlite3_stmt *tables = nullptr;
    if (sqlite3_prepare_v2(connection.handle(), "select name from sqlite_master where type='table'", -1, &tables,
                           nullptr)
        != SQLITE_OK)
        return false;
    QStringList names;
    while (sqlite3_step(tables) == SQLITE_ROW)
        names << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(tables, 0)));
    sqlite3_finalize(tables);
    for (const QString &name : std::as_const(names)) {
        // A name read from the file's own schema, quoted as an identifier.
        QString quoted = name;
        quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        const QByteArray sql = QStringLiteral("select count(*) from \"%1\"").arg(quoted).toUtf8();
        sqlite3_stmt *count = nullptr;
        if (sqlite3_prepare_v2(connection.handle(), sql.constData(), -1, &count, nullptr) != SQLITE_OK)
            return false;
        const bool counted = sqlite3_step(count) == SQLITE_ROW;
        if (counted)
            rows.insert(name, sqlite3_column_int64(count, 0));
        sqlite3_finalize(count);
        if (!counted)
            return false;
    }
    return true;
}

qint64 pragmaValue(Connection &connection, const char *pragma)
{
    sqlite3_stmt *statement = nullptr;
    qint64 value = -1;
    if (sqlite3_prepare_v2(connection.handle(), pragma, -1, &statement, nullptr) == SQLITE_OK
        && sqlite3_step(statement) == SQLITE_ROW)
        value = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    return value;
}

// Why a compacted copy cannot stand for the database; empty when it can: a database of the program, whole to its
// last page, with as many rows in every table as the database. (The page-by-page check is the deep check.)
QString copyProblem(const QString &copy, const QMap<QString, qint64> &rows)
{
    Connection connection(copy, SQLITE_OPEN_READONLY);
    if (!connection.opened())
        return connection.error();
    if (pragmaValue(connection, "PRAGMA application_id") != kApplicationId)
        return QStringLiteral("不是本程序的数据库");
    const qint64 pages = pragmaValue(connection, "PRAGMA page_count");
    const qint64 pageSize = pragmaValue(connection, "PRAGMA page_size");
    if (pages <= 0 || pages * pageSize != QFileInfo(copy).size())
        return QStringLiteral("文件不完整");
    QMap<QString, qint64> copied;
    if (!tableRows(connection, copied))
        return connection.error();
    if (copied != rows)
        return QStringLiteral("数据行数与原数据库不符");
    return {};
}

} // namespace

// Gives a complete copy in backupDir the name of a backup: <DateText of now><suffix>, or, when that name is taken,
// <DateText>（2）<suffix> and so on; an existing file is never replaced.
FileResult keepAsBackup(const QString &part, const QString &backupDir, const QDateTime &now, const QString &suffix)
{
    const QString stem = QDir(backupDir).filePath(DateText(now));
    for (int n = 1;; ++n) {
        const QString name = n == 1 ? stem + suffix : QStringLiteral("%1（%2）%3").arg(stem).arg(n).arg(suffix);
        if (renameNoReplace(part, name)) {
            syncPath(backupDir, true);
            return {true, name, {}};
        }
        if (errno != EEXIST) {
            const QString why = systemError(errno);
            QFile::remove(part);
            return failed(QStringLiteral("无法建立备份文件“%1”：%2").arg(shown(name), why));
        }
    }
}

bool renameFileOver(const QString &from, const QString &to, QString *error)
{
    if (std::rename(native(from).constData(), native(to).constData()) != 0) {
        if (error)
            *error = systemError(errno);
        return false;
    }
    // The new name is durable only once its folder is on the disk too.
    syncPath(QFileInfo(to).absolutePath(), true);
    return true;
}

bool syncToDisk(const QString &path)
{
    return syncPath(path, QFileInfo(path).isDir());
}

QString newPrivateFile(const QString &folder, const QString &stem, QString *error)
{
    QTemporaryFile file(QDir(folder).filePath(stem + QStringLiteral("-XXXXXX")));
    if (!file.open()) {
        if (error)
            *error = QStringLiteral("无法在“%1”中建立文件：%2").arg(shown(folder), file.errorString());
        return {};
    }
    file.setAutoRemove(false);
    const QString path = file.fileName();
    file.close();
    return path;
}

qint64 freeSpace(const QString &folder)
{
    QFileInfo existing(folder);
    while (!existing.exists() && !existing.isRoot())
        existing = QFileInfo(existing.absolutePath());
    const QStorageInfo storage(existing.absoluteFilePath());
    return storage.isValid() ? storage.bytesAvailable() : -1;
}

bool enoughSpace(qint64 available, qint64 fileSize)
{
    return available < 0 || available >= 2 * fileSize;
}

QString sizeText(qint64 bytes)
{
    constexpr double mb = 1024.0 * 1024.0;
    if (bytes >= 1024 * 1024 * 1024)
        return QStringLiteral("%1 GB").arg(bytes / (mb * 1024.0), 0, 'f', 1);
    if (bytes >= 1024 * 1024)
        return QStringLiteral("%1 MB").arg(qRound64(bytes / mb));
    return QStringLiteral("%1 KB").arg(std::max<qint64>(1, (bytes + 1023) / 1024));
}

FileResult backupDatabase(const QString &database, const QString &backupDir, const QDateTime &now,
                          const Progress &progress)
{
    QString error;
    if (!makePrivateFolder(backupDir, &error))
        return failed(error);
    const QString part = newPrivateFile(backupDir, workFiles::backupStem, &error);
    if (part.isEmpty())
        return failed(error);
    const FileResult copied = onlineBackup(database, part, progress);
    if (!copied) {
        QFile::remove(part);
        return copied;
    }
    return keepAsBackup(part, backupDir, now, QStringLiteral(".mdb"));
}

FileResult backupFileCopy(const QString &file, const QString &backupDir, const QDateTime &now, const QString &suffix)
{
    QString error;
    if (!makePrivateFolder(backupDir, &error))
        return failed(error);
    const FileResult copied = copyIntoNewFile(file, backupDir, workFiles::backupStem);
    if (!copied)
        return copied;
    return keepAsBackup(copied.path, backupDir, now, suffix);
}

FileResult copyBeside(const QString &source, const QString &target, const Progress &progress)
{
    const QFileInfo targetInfo(target);
    return copyIntoNewFile(source, targetInfo.absolutePath(), targetInfo.fileName() + workFiles::replacementSuffix,
                           progress);
}

FileResult copyIntoNewFile(const QString &source, const QString &folder, const QString &stem, const Progress &progress)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return failed(QStringLiteral("无法读取“%1”：%2").arg(shown(source), in.errorString()));
    QString error;
    const QString copy = newPrivateFile(folder, stem, &error);
    if (copy.isEmpty())
        return failed(error);
    QFile out(copy);
    const auto fail = [&](const QString &why) {
        out.close();
        QFile::remove(copy);
        return failed(why);
    };
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return fail(QStringLiteral("无法写入“%1”：%2").arg(shown(copy), out.errorString()));
    const qint64 total = in.size();
    qint64 done = 0;
    QByteArray chunk;
    while (!in.atEnd()) {
        chunk = in.read(kCopyChunk);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
            return fail(QStringLiteral("无法读取“%1”：%2").arg(shown(source), in.errorString()));
        if (out.write(chunk) != chunk.size())
            return fail(QStringLiteral("无法写入“%1”：%2").arg(shown(copy), out.errorString()));
        done += chunk.size();
        if (!progress(done, total)) {
            out.close();
            QFile::remove(copy);
            return cancelledWork();
        }
    }
    if (!out.flush() || ::fsync(out.handle()) != 0)
        return fail(QStringLiteral("无法把“%1”写入磁盘：%2").arg(shown(copy), systemError(errno)));
    out.close();
    return {true, copy, {}};
}

FileResult compactedCopy(const QString &database, const Progress &progress)
{
    QString error;
    const QFileInfo info(database);
    // Beside the database, so that putting it in place is a rename on the same disk.
    const QString copy = newPrivateFile(info.absolutePath(), info.fileName() + workFiles::replacementSuffix, &error);
    if (copy.isEmpty())
        return failed(error);
    const auto fail = [&](const QString &why) {
        QFile::remove(copy);
        return failed(why);
    };
    QMap<QString, qint64> rows;
    {
        // Opened for writing although it only reads: on a read-only connection the engine takes a slow road that
        // is many times longer and leaves the copy uncompacted.
        Connection from(database, SQLITE_OPEN_READWRITE);
        if (!from.opened())
            return fail(from.error());
        // The copy is private until it is checked and on the disk; one sync at its end is enough.
        from.exec("PRAGMA synchronous=OFF");
        // The compacted copy is at most as large as the database; how far it has grown is how far the work is.
        from.reportProgress(progress, copy, info.size());
        if (progress && !progress(0, info.size())) {
            QFile::remove(copy);
            return cancelledWork();
        }
        sqlite3_stmt *vacuum = nullptr;
        if (sqlite3_prepare_v2(from.handle(), "VACUUM INTO ?", -1, &vacuum, nullptr) != SQLITE_OK)
            return fail(from.error());
        const QByteArray target = copy.toUtf8();
        sqlite3_bind_text(vacuum, 1, target.constData(), static_cast<int>(target.size()), SQLITE_TRANSIENT);
        const int rc = sqlite3_step(vacuum);
        sqlite3_finalize(vacuum);
        if (from.cancelled()) {
            QFile::remove(copy);
            return cancelledWork();
        }
        if (rc != SQLITE_DONE)
            return fail(from.error());
        if (!tableRows(from, rows))
            return fail(from.error());
    }
    if (!syncPath(copy, false))
        return fail(QStringLiteral("无法把“%1”写入磁盘：%2").arg(shown(copy), systemError(errno)));
    if (const QString problem = copyProblem(copy, rows); !problem.isEmpty())
        return fail(QStringLiteral("压缩后的数据库没有通过检查：") + problem);
    return {true, copy, {}};
}

IntegrityResult checkDatabaseIntegrity(const QString &database, const Progress &progress)
{
    IntegrityResult result;
    Connection connection(database, SQLITE_OPEN_READONLY);
    if (!connection.opened()) {
        result.error = connection.error();
        return result;
    }
    connection.reportProgress(progress);
    sqlite3_stmt *check = nullptr;
    if (sqlite3_prepare_v2(connection.handle(), "PRAGMA integrity_check(20)", -1, &check, nullptr) != SQLITE_OK) {
        result.error = connection.error();
        return result;
    }
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(check)) == SQLITE_ROW) {
        const QString line = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(check, 0)));
        if (line != QLatin1String("ok"))
            result.problems << line;
    }
    sqlite3_finalize(check);
    if (rc != SQLITE_DONE) {
        // A file damaged badly enough stops the check itself; that is its finding.
        const QString error = connection.error();
        if (sqlite3_errcode(connection.handle()) == SQLITE_CORRUPT
            || sqlite3_errcode(connection.handle()) == SQLITE_NOTADB)
            result.problems << error;
        else {
            result.error = error;
            return result;
        }
    }
    result.checked = true;
    return result;
}

ReplaceResult replaceDatabaseFile(const QString &replacement, const QString &live, LicenceDatabase *open,
                                  const RenameFile &rename)
{
    ReplaceResult result;
    const bool wasOpen = open && open->isOpen();
    if (wasOpen)
        open->closeDatabase();
    const auto reopen = [&] {
        if (!wasOpen || open->openDatabase(live))
            return;
        result.reopened = false;
        const QString why = QStringLiteral("无法重新打开数据库：%1").arg(open->lastError());
        result.error = result.error.isEmpty() ? why : result.error + QLatin1Char('\n') + why;
    };
    // The journal of a save cut short would be played into the new file at its first open and damage it.
    if (QFileInfo(live + QStringLiteral("-journal")).size() > 0 || QFileInfo::exists(live + QStringLiteral("-wal"))) {
        result.error = QStringLiteral("数据库旁边有一个未完成的日志文件，为保护数据，没有替换数据库");
        reopen();
        return result;
    }
    QFile::setPermissions(replacement, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!syncPath(replacement, false)) {
        result.error = QStringLiteral("无法把“%1”写入磁盘：%2").arg(shown(replacement), systemError(errno));
        reopen();
        return result;
    }
    QString why;
    if (!rename(replacement, live, &why)) {
        result.error = QStringLiteral("无法替换数据库文件“%1”：%2").arg(shown(live), why);
        reopen();
        return result;
    }
    result.replaced = true;
    reopen();
    return result;
}
