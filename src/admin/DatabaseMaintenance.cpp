/*
 * Carries out the backup, restore, compaction, initialisation and integrity work on the office's
 * database. Each entry point first picks the server register or the local database file through
 * context.database.onServer(). On the file side the order is always the same: check the disk's
 * room with spaceFor, make a copy or backup, check it, and only then replace or delete. A failing
 * step returns before the live data changes, and the outcome's result and error say where it
 * stopped. restoreDatabase and clearRegisterData both call backUpOfficeDatabase and go no further
 * without its path.
 */
#include "admin/DatabaseMaintenance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sys/stat.h>

#include "context/AppContext.h"
#include "context/Startup.h"
#include "platform/Clock.h"
#include "store/ServerMaintenance.h"
#include "store/SaveFailure.h"
#include "store/Transaction.h"
#include "store/WorkFiles.h"

namespace {

qint64 fileSize(const QString &path)
{
    // QFileInfo gives 0 for a file that does not exist.
    return QFileInfo(path).size();
}

// The same file under two names (a link, or the path written another way) is the live database too.
bool sameFile(const QString &a, const QString &b)
{
    struct stat sa
    {
    };
    struct stat sb
    {
    };
    // Identity is decided by device and inode, so a hard link or another spelling of the same path
    // compares equal; if either path cannot be stat'ed, for example a missing file, the answer is
    // false.
    if (::stat(QFile::encodeName(a).constData(), &sa) != 0 || ::stat(QFile::encodeName(b).constData(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// When a backup was made, and its place among those of the same second, as its name says.
std::pair<QDateTime, int> backupTime(const QFileInfo &file)
{
    // The hour, minute, second and （n） parts are optional; a missing one captures an empty string
    // whose toInt() is 0, so a name with only the date reads as midnight.
    static const QRegularExpression dateText(
            QStringLiteral("^(\\d+)年(\\d+)月(\\d+)日(?:(\\d+)时)?(?:(\\d+)分)?(?:(\\d+)秒)?(?:（(\\d+)）)?\\.mdb$"));
    const QRegularExpressionMatch match = dateText.match(file.fileName());
    const auto part = [&](int group) {
        return match.captured(group).toInt();
    };
    if (match.hasMatch()) {
        const QDateTime time(QDate(part(1), part(2), part(3)), QTime(part(4), part(5), part(6)));
        // A date that does not exist, such as month 13, gives an invalid QDateTime and the file
        // falls back to its modification time; a parsed name without （n） ranks 1 and one with （2）
        // ranks 2, so the later copy of the same second sorts first.
        if (time.isValid())
            return {time, match.hasCaptured(7) ? part(7) : 1};
    }
    return {file.lastModified(), 0};
}

} // namespace

QStringList backupsByTime(const QString &backupDir)
{
    // Each entry pairs (time, rank) with the file name, so the descending sort compares time, then
    // rank, then name.
    QList<std::pair<std::pair<QDateTime, int>, QString>> backups;
    // Both local backups and the server's backups, named with kServerBackupSuffix, are listed;
    // only regular files count.
    for (const QFileInfo &file :
         QDir(backupDir).entryInfoList({QStringLiteral("*.mdb"), QLatin1Char('*') + kServerBackupSuffix}, QDir::Files))
        backups.append({backupTime(file), file.fileName()});
    std::sort(backups.begin(), backups.end(), [](const auto &a, const auto &b) { return a > b; });
    QStringList names;
    for (const auto &backup : std::as_const(backups))
        names << backup.second;
    return names;
}

SpaceCheck spaceFor(const QString &folder, qint64 fileSize)
{
    SpaceCheck check;
    // needed is twice the file size, e.g. 300 MB gives 600 MB; whether the room is enough is left
    // to enoughSpace.
    check.needed = 2 * fileSize;
    check.available = freeSpace(folder);
    check.enough = enoughSpace(check.available, fileSize);
    return check;
}

QString spaceShortage(const QString &folder, const SpaceCheck &space)
{
    return QStringLiteral("“%1”所在的磁盘只剩%2，至少需要%3（数据库文件大小的两倍）。请先腾出磁盘空间。")
            .arg(QDir::toNativeSeparators(folder), sizeText(space.available), sizeText(space.needed));
}

FileResult backUpOfficeDatabase(AppContext &context, const Progress &progress)
{
    if (context.database.onServer())
        return backupServerDatabase(context.database, context.paths.backupDir(), context.clock.now());
    return backupDatabase(context.paths.databaseFile(), context.paths.backupDir(), context.clock.now(), progress);
}

namespace {

// On the server: only a backup of this program's register, checked by pg_restore first; the register as it stands
// is backed up before, and the backup goes in in one transaction.
RestoreOutcome restoreOnServer(AppContext &context, const QString &chosen)
{
    // result starts as Failed by the struct's default, so a failed safety backup or restore
    // reports Failed with only error set.
    RestoreOutcome outcome;
    // A non-empty problem means the file is not a backup this program can restore; it is reported
    // as NotOurs with kind Foreign before anything is touched.
    if (const QString problem = serverBackupProblem(chosen); !problem.isEmpty()) {
        outcome.result = RestoreOutcome::Result::NotOurs;
        outcome.kind = DatabaseFileKind::Foreign;
        outcome.error = problem;
        return outcome;
    }
    const FileResult safety = backUpOfficeDatabase(context);
    if (!safety) {
        outcome.error = QStringLiteral("恢复前没能备份现有的数据：") + safety.error;
        return outcome;
    }
    outcome.safetyCopy = safety.path;
    const FileResult restored = restoreServerDatabase(context.database, chosen);
    if (!restored) {
        outcome.error = restored.error;
        return outcome;
    }
    outcome.result = RestoreOutcome::Result::Restored;
    return outcome;
}

} // namespace

RestoreOutcome restoreDatabase(AppContext &context, const QString &chosen, const Progress &progress,
                               const RenameFile &rename)
{
    RestoreOutcome outcome;
    if (context.database.onServer())
        return restoreOnServer(context, chosen);
    const QString live = context.paths.databaseFile();
    // Restoring the live database over itself stops here, before any copying.
    if (sameFile(chosen, live)) {
        outcome.result = RestoreOutcome::Result::SameFile;
        return outcome;
    }
    outcome.kind = inspectDatabaseFile(chosen);
    if (outcome.kind != DatabaseFileKind::Ours) {
        outcome.result = RestoreOutcome::Result::NotOurs;
        return outcome;
    }
    // Room is checked beside the live file, where the copy is written, for the larger of the two
    // files, since both the copy and the old file exist until the rename.
    const SpaceCheck space = spaceFor(QFileInfo(live).absolutePath(), std::max(fileSize(chosen), fileSize(live)));
    if (!space.enough) {
        outcome.result = RestoreOutcome::Result::NoSpace;
        outcome.error = spaceShortage(QFileInfo(live).absolutePath(), space);
        return outcome;
    }
    // From here on a copy lies beside the database, and every later failure removes it, through
    // refuse or the failed replacement below.
    const FileResult copy = copyBeside(chosen, live, progress);
    if (!copy) {
        outcome.error = copy.error;
        return outcome;
    }
    const auto refuse = [&](RestoreOutcome::Result result, const QString &why) {
        QFile::remove(copy.path);
        outcome.result = result;
        outcome.error = why;
        return outcome;
    };
    // What goes in is what was checked: the copy, not the chosen file, which may have changed meanwhile. Its header
    // and schema are not enough: a damaged page deep inside shows only to the full check.
    if (fileSize(copy.path) != fileSize(chosen) || inspectDatabaseFile(copy.path) != DatabaseFileKind::Ours)
        return refuse(RestoreOutcome::Result::Failed, QStringLiteral("复制的文件没有通过检查"));
    // checked false means the check could not run and is reported as Failed; a checked but unsound
    // file is Damaged, with only its first five problems in error.
    const IntegrityResult integrity = checkDatabaseIntegrity(copy.path, progress);
    if (!integrity.checked)
        return refuse(RestoreOutcome::Result::Failed, QStringLiteral("无法检查所选的文件：") + integrity.error);
    if (!integrity.sound())
        return refuse(RestoreOutcome::Result::Damaged, integrity.problems.mid(0, 5).join(QLatin1Char('\n')));
    // The current database is backed up only after the copy has passed every check, so a rejected
    // file costs no backup; the backup's path is kept even if the replacement then fails.
    const FileResult safety = backUpOfficeDatabase(context, progress);
    if (!safety)
        return refuse(RestoreOutcome::Result::Failed, QStringLiteral("恢复前没能备份现有的数据库：") + safety.error);
    outcome.safetyCopy = safety.path;
    const ReplaceResult replaced = replaceDatabaseFile(copy.path, live, &context.database, rename);
    if (!replaced.replaced) {
        QFile::remove(copy.path);
        outcome.error = replaced.error;
        return outcome;
    }
    // In place; a connection that cannot open it again only matters until the restart.
    outcome.result = RestoreOutcome::Result::Restored;
    // error may carry a message even when replaced is true, so Restored can come with a non-empty
    // error.
    outcome.error = replaced.error;
    return outcome;
}

CompactionOutcome compactDatabase(AppContext &context, const Progress &progress, const RenameFile &rename)
{
    CompactionOutcome outcome;
    if (context.database.onServer()) {
        // The server reclaims the room of deleted rows itself; there is no file here to compact.
        outcome.result = 4;
        return outcome;
    }
    const QString live = context.paths.databaseFile();
    // sizeBefore is read first and sizeAfter only after a successful replacement; on every failure
    // sizeAfter stays 0.
    outcome.sizeBefore = fileSize(live);
    const QString folder = QFileInfo(live).absolutePath();
    // Without room the outcome is result 2 with noSpace set, and no copy is attempted.
    const SpaceCheck space = spaceFor(folder, outcome.sizeBefore);
    if (!space.enough) {
        outcome.noSpace = true;
        outcome.result = 2;
        outcome.error = spaceShortage(folder, space);
        return outcome;
    }
    // A failed or cancelled copy is result 2, with the engine's message in engineError rather than
    // error.
    const FileResult copy = compactedCopy(live, progress);
    if (!copy) {
        outcome.result = 2;
        outcome.cancelled = copy.cancelled;
        outcome.engineError = copy.error;
        return outcome;
    }
    const ReplaceResult replaced = replaceDatabaseFile(copy.path, live, &context.database, rename);
    if (!replaced.replaced) {
        QFile::remove(copy.path);
        outcome.result = 3;
        outcome.error = replaced.error;
        return outcome;
    }
    outcome.result = 0;
    outcome.error = replaced.error;
    outcome.sizeAfter = fileSize(live);
    return outcome;
}

InitialisationOutcome clearRegisterData(AppContext &context, const Progress &progress)
{
    InitialisationOutcome outcome;
    const QString live = context.paths.databaseFile();
    // On the server there is no file to copy, so 0 is passed and needed is 0; the room is checked
    // in the backup folder, where the backup goes.
    const SpaceCheck space = spaceFor(context.paths.backupDir(), context.database.onServer() ? 0 : fileSize(live));
    if (!space.enough) {
        outcome.result = InitialisationOutcome::Result::NoSpace;
        outcome.error = spaceShortage(context.paths.backupDir(), space);
        return outcome;
    }
    const FileResult backup = backUpOfficeDatabase(context, progress);
    if (!backup) {
        outcome.result = InitialisationOutcome::Result::BackupFailed;
        outcome.error = backup.error;
        return outcome;
    }
    outcome.backup = backup.path;

    // From here every return that is not Cleared reports DeleteFailed, including a mark that could
    // not be written.
    outcome.result = InitialisationOutcome::Result::DeleteFailed;
    // Set before the clearing and taken away once cyfw.ini says the data is initialised: a start after a crash
    // between the two finds it, and completes the settings when the clearing was committed.
    const QString mark = initialisationMark(context.paths);
    if (!writeMarkFile(mark, {}, &outcome.error))
        return outcome;
    LicenceDatabase &database = context.database;
    {
        // All the DELETEs run in one transaction; once a statement fails, cleared stays false, the
        // loop stops and no commit is made.
        Transaction transaction(database);
        bool cleared = bool(transaction.begun());
        for (const QString &table : initialisationTables()) {
            if (!cleared)
                break;
            cleared = bool(database.write(QStringLiteral("DELETE from ") + table));
        }
        if (cleared && transaction.commit()) {
            outcome.result = InitialisationOutcome::Result::Cleared;
            return outcome;
        }
        // The reason is read while the transaction is still in scope; the block closes before the
        // mark is removed.
        outcome.error = saveFailureReason(database);
    }
    // Reached only when the clearing did not commit, so no mark is left for a clearing that did
    // not happen.
    QFile::remove(mark);
    return outcome;
}

IntegrityResult checkOfficeDatabase(AppContext &context, const Progress &progress)
{
    if (context.database.onServer())
        return checkServerIntegrity(context.database);
    return checkDatabaseIntegrity(context.paths.databaseFile(), progress);
}
