/*
 * Backs up, restores and checks the register on a PostgreSQL server, using the client tools
 * pg_dump and pg_restore as child processes and queries through the amcheck extension. runTool is
 * the single path to the tools. Given the register's PostgresEngine, it adds the connection; given
 * null, the tool works on a local file alone. That second form is how serverBackupProblem inspects
 * a backup before restoreServerDatabase lets pg_restore overwrite anything.
 */
#include "store/ServerMaintenance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <algorithm>

#include "platform/PrivateFolder.h"
#include "store/LicenceDatabase.h"
#include "store/PostgresEngine.h"
#include "store/Schema.h"
#include "store/WorkFiles.h"

namespace {

struct ToolRun
{
    bool ok = false;
    QByteArray output;
    QString error;
};

// Runs a tool of the server with the register's connection: the connection string as an argument (it carries no
// password), the password, when one was typed at start, in the tool's environment only.
ToolRun runTool(const PostgresEngine *engine, const QString &name, QStringList arguments)
{
    ToolRun run;
    const QString program = serverTool(name);
    if (program.isEmpty()) {
        run.error = missingServerToolText(name);
        return run;
    }
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (engine) {
        arguments.prepend(QStringLiteral("--dbname=") + QString::fromUtf8(engine->conninfo()));
        if (!engine->password().isEmpty())
            environment.insert(QStringLiteral("PGPASSWORD"), QString::fromUtf8(engine->password()));
    }
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForStarted()) {
        run.error = process.errorString();
        return run;
    }
    // Closing the tool's input gives any read of standard input an immediate end, so a tool cannot
    // wait there for typed input.
    process.closeWriteChannel();
    // There is no time limit, so the calling thread blocks until the tool ends.
    process.waitForFinished(-1);
    run.output = process.readAllStandardOutput();
    const QString errors = QString::fromUtf8(process.readAllStandardError()).trimmed();
    run.ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    // Success needs both a normal exit and exit code 0. When the tool wrote nothing to its error
    // output, the message falls back to the tool's name and exit code, e.g. "pg_dump 退出状态 1".
    if (!run.ok)
        run.error = errors.isEmpty() ? QStringLiteral("%1 退出状态 %2").arg(name).arg(process.exitCode()) : errors;
    return run;
}

const PostgresEngine *serverOf(LicenceDatabase &database)
{
    // This is null when the register's engine is not a PostgresEngine; every caller reports that
    // as having no server connection.
    return dynamic_cast<const PostgresEngine *>(database.engine());
}

FileResult failedWith(const QString &error)
{
    FileResult r;
    r.error = error;
    return r;
}

} // namespace

QString serverTool(const QString &name)
{
    // Debian's wrapper picks the client of the newest installed version; without it, the newest version's own.
    const QString onPath = QStandardPaths::findExecutable(name);
    if (!onPath.isEmpty())
        return onPath;
    QStringList versions = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Versions are sorted as numbers, not text, so "16" comes before "9". Directory names that are
    // not numbers read as 0 and go last.
    std::sort(versions.begin(), versions.end(),
              [](const QString &a, const QString &b) { return a.toInt() > b.toInt(); });
    for (const QString &version : std::as_const(versions)) {
        const QString program = QStringLiteral("/usr/lib/postgresql/%1/bin/%2").arg(version, name);
        if (QFileInfo(program).isExecutable())
            return program;
    }
    return {};
}

QString missingServerToolText(const QString &name)
{
    return QStringLiteral("没有找到数据库服务器的工具%1，请安装postgresql-client。").arg(name);
}

FileResult backupServerDatabase(LicenceDatabase &database, const QString &backupDir, const QDateTime &now)
{
    const PostgresEngine *engine = serverOf(database);
    if (!engine)
        return failedWith(QStringLiteral("没有连接数据库服务器"));
    QString error;
    if (!makePrivateFolder(backupDir, &error))
        return failedWith(error);
    const QString part = newPrivateFile(backupDir, workFiles::backupStem, &error);
    if (part.isEmpty())
        return failedWith(error);
    // pg_restore can read the custom format back. Without owners and privileges, the backup
    // carries no commands that name the roles of the server it came from.
    const ToolRun dumped = runTool(engine, QStringLiteral("pg_dump"),
                                   {QStringLiteral("--format=custom"), QStringLiteral("--no-owner"),
                                    QStringLiteral("--no-privileges"), QStringLiteral("--file=") + part});
    // A dump is kept only when it has also been flushed to disk; otherwise the partial file is
    // deleted so nothing incomplete remains.
    if (!dumped.ok || !syncToDisk(part)) {
        QFile::remove(part);
        return failedWith(QStringLiteral("备份数据库服务器上的数据失败：%1").arg(dumped.error));
    }
    QFile::setPermissions(part, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return keepAsBackup(part, backupDir, now, kServerBackupSuffix);
}

QString serverBackupProblem(const QString &file)
{
    const QString shown = QDir::toNativeSeparators(file);
    // With no connection, pg_restore --list only reads the file's table of contents, and it fails
    // on a file that is not an archive it knows.
    const ToolRun listed = runTool(nullptr, QStringLiteral("pg_restore"), {QStringLiteral("--list"), file});
    if (!listed.ok) {
        // A failed listing means one of two things. Either the tool is missing, and its own
        // message is shown, or the file is no archive.
        if (serverTool(QStringLiteral("pg_restore")).isEmpty())
            return listed.error;
        return QStringLiteral("文件“%1”不是数据库服务器的备份文件。").arg(shown);
    }
    // The table 程序信息 must appear in the listing, as structure or as data, for the file to count as
    // this program's.
    if (!listed.output.contains("TABLE public 程序信息") && !listed.output.contains("TABLE DATA public 程序信息"))
        return QStringLiteral("文件“%1”不是本程序的数据备份。").arg(shown);
    // The program's version travels in the table 程序信息, as a file's does in its header.
    const ToolRun data = runTool(
            nullptr, QStringLiteral("pg_restore"),
            {QStringLiteral("--data-only"), QStringLiteral("--table=程序信息"), QStringLiteral("--file=-"), file});
    if (!data.ok)
        return QStringLiteral("文件“%1”无法读取：%2").arg(shown, data.error);
    // pg_restore writes the table's data as a COPY block: a line ending in "FROM stdin;", then one
    // line per row with tab-separated values. The number 12 is the length of "FROM stdin;\n", so
    // the first row starts right after it.
    const qsizetype start = data.output.indexOf("FROM stdin;\n");
    if (start < 0)
        return QStringLiteral("文件“%1”不是本程序的数据备份。").arg(shown);
    const QList<QByteArray> row = data.output.mid(start + 12).split('\n').value(0).split('\t');
    // The first row must hold exactly two fields. The first must equal kApplicationId; the second
    // is the schema version that made the backup.
    if (row.size() != 2 || row.at(0).toLongLong() != kApplicationId)
        return QStringLiteral("文件“%1”不是本程序的数据备份。").arg(shown);
    // Only a newer schema is refused. For example, with kSchemaVersion 5, a backup of version 3 or
    // 5 passes and one of version 6 is refused.
    if (row.at(1).toLongLong() > kSchemaVersion)
        return QStringLiteral("文件“%1”是较新版本的程序备份的（数据版本%2，本程序的数据版本为%3），本程序不能恢复。")
                .arg(shown, QString::fromUtf8(row.at(1)))
                .arg(kSchemaVersion);
    return {};
}

FileResult restoreServerDatabase(LicenceDatabase &database, const QString &file)
{
    const PostgresEngine *engine = serverOf(database);
    if (!engine)
        return failedWith(QStringLiteral("没有连接数据库服务器"));
    // The file is checked before the server is touched, so a foreign or newer backup never reaches
    // pg_restore.
    if (const QString problem = serverBackupProblem(file); !problem.isEmpty())
        return failedWith(problem);
    // --clean with --if-exists drops each object the backup holds before recreating it.
    // --single-transaction with --exit-on-error makes the first error undo the whole restore.
    const ToolRun restored = runTool(engine, QStringLiteral("pg_restore"),
                                     {QStringLiteral("--clean"), QStringLiteral("--if-exists"),
                                      QStringLiteral("--single-transaction"), QStringLiteral("--exit-on-error"),
                                      QStringLiteral("--no-owner"), QStringLiteral("--no-privileges"), file});
    if (!restored.ok)
        return failedWith(QStringLiteral("恢复失败，数据库服务器上的数据没有改动：%1").arg(restored.error));
    FileResult r;
    r.ok = true;
    r.path = file;
    return r;
}

IntegrityResult checkServerIntegrity(LicenceDatabase &database)
{
    IntegrityResult result;
    // The amcheck functions exist only where the extension has been created in this database.
    // Asking pg_extension first turns their absence into a clear message rather than a failed
    // query.
    auto found = database.read({QStringLiteral("select count(*) from pg_extension where extname = 'amcheck'"), {}});
    if (!found || !found->next()) {
        result.error = database.lastError();
        return result;
    }
    if (found->integer(0) == 0) {
        result.error
                = QStringLiteral("数据库服务器没有启用amcheck扩展，不能在这里检查数据。服务器的管理员可以在数据库中执行"
                                 "“create extension amcheck”后再检查。");
        return result;
    }
    found.reset();
    // This checks every btree index in the current schema. The second argument of bt_index_check
    // also verifies that each table row has its index entry, which is how the tables themselves
    // get checked.
    auto checked = database.read(
            {QStringLiteral(
                     "select c.relname, bt_index_check(c.oid, true) from pg_index i "
                     "join pg_class c on c.oid = i.indexrelid join pg_namespace n on n.oid = c.relnamespace "
                     "join pg_am a on a.oid = c.relam where n.nspname = current_schema() and a.amname = 'btree'"),
             {}});
    if (!checked) {
        result.checked = true;
        result.problems << database.lastError();
        return result;
    }
    // Stepping through every row runs the check on every index. A corruption raises an error that
    // ends the read, and the rows' error reports it afterwards.
    while (checked->next()) {
    }
    result.checked = true;
    if (checked->error().isError())
        result.problems << checked->error().message;
    return result;
}
