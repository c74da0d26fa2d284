/*
 * Tests of the command-line import, run through runImportCommand with the output and the errors
 * gathered into strings. One test imports a fixture together with an old GBK-encoded settings
 * file, then checks the printed summary, the rows, the backup and the settings. A parameterised
 * test runs failing invocations and checks the exit status and the error text. It also checks that
 * the live database keeps the same SHA-256 digest and that no backup was made.
 */
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTextStream>

#include "legacy/ImportCommand.h"
#include "platform/Gbk.h"
#include "platform/Ini.h"
#include "support/VeskaroTest.h"

namespace {

class ImportCommandTest : public VeskaroTest
{
protected:
    void SetUp() override
    {
        // The fixture's context opens its database; it is closed at once, so the command finds the
        // file free.
        VeskaroTest::SetUp();
        // The command runs while no program has the database open.
        context->database.closeDatabase();
    }

    int run(const QStringList &arguments)
    {
        QTextStream out(&output);
        QTextStream err(&errors);
        // The program name goes first, as in a real argument list. The streams write into output
        // and errors and flush when they go out of scope at the end of run.
        return runImportCommand(QStringList{QStringLiteral("veskaro")} + arguments, m_dataDir.path(), clock, out, err);
    }

    // A digest of the live file's bytes; the same digest before and after a failed run shows that
    // the file was left untouched.
    QByteArray liveDigest() const
    {
        QFile file(context->paths.databaseFile());
        file.open(QIODevice::ReadOnly);
        return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
    }

    QString output;
    QString errors;
};

TEST_F(ImportCommandTest, ImportsTheDatabaseAndTheSettingsAndPrintsTheSummary)
{
    const QString oldIni = m_dataDir.filePath(QStringLiteral("old.ini"));
    QFile ini(oldIni);
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // The old settings are written in GBK with CR LF line ends.
    ini.write(gbk::encode(QStringLiteral("[打印方案]\r\n已保存方案=方案四\r\n[审批管理]\r\n准予许可号=57\r\n")));
    ini.close();

    EXPECT_EQ(0, run({QStringLiteral("--import"), fixturePath(QStringLiteral("legacy-access/cy-legacy.mdb")),
                      QStringLiteral("--ini"), oldIni}))
            << errors.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("发证数据：读出300行，导入300行"))) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("导入完成。原来的数据库已备份为")));
    ASSERT_TRUE(context->database.openDatabase(context->paths.databaseFile()));
    EXPECT_EQ(300, countRows(QStringLiteral("发证数据")));
    EXPECT_EQ(2, countRows(QStringLiteral("用户表")));
    // The backup's name comes from the test clock's time.
    EXPECT_TRUE(QFile::exists(m_dataDir.filePath(QStringLiteral("backup/2026年3月5日9时30分.mdb"))));
    EXPECT_EQ(QStringLiteral("方案四"),
              context->settings.read(QStringLiteral("打印方案"), QStringLiteral("已保存方案")));
    EXPECT_EQ(QStringLiteral("57"), context->settings.read(QStringLiteral("审批管理"), QStringLiteral("准予许可号")));
}

// One failing invocation: its arguments, whether the live database is first replaced by another
// program's file, whether a lock on the data folder is held, and the expected status and error
// text.
struct ExitCase
{
    const char *name;
    QStringList arguments;
    bool accessFileInPlace;
    bool heldByARunningCopy;
    int status;
    const char *message;
};

// Prints only the case name, so failure messages name the case instead of dumping its fields.
void PrintTo(const ExitCase &c, std::ostream *os)
{
    *os << c.name;
}

class ImportCommandExitTest : public ImportCommandTest, public ::testing::WithParamInterface<ExitCase>
{
};

TEST_P(ImportCommandExitTest, FailsWithAStatusAndChangesNothing)
{
    const ExitCase &c = GetParam();
    if (c.accessFileInPlace) {
        // The live database is replaced by another program's file, to check that the command
        // refuses to overwrite it.
        ASSERT_TRUE(QFile::remove(context->paths.databaseFile()));
        ASSERT_TRUE(
                QFile::copy(fixturePath(QStringLiteral("legacy-access/db-enc.mdb")), context->paths.databaseFile()));
    }
    // When the case asks for it, this lock is held through the run, as a running copy of the
    // program would hold it.
    QLockFile running(m_dataDir.filePath(QStringLiteral("veskaro.lock")));
    if (c.heldByARunningCopy)
        ASSERT_TRUE(running.tryLock(0));
    const QByteArray before = liveDigest();
    QStringList arguments = c.arguments;
    // FIXTURE stands in the case's arguments for the fixture path, which is only known at run
    // time.
    arguments.replaceInStrings(QStringLiteral("FIXTURE"), fixturePath(QStringLiteral("legacy-access/cy-legacy.mdb")));
    EXPECT_EQ(c.status, run(arguments));
    EXPECT_TRUE(errors.contains(QString::fromUtf8(c.message))) << errors.toStdString();
    EXPECT_EQ(before, liveDigest());
    // The backup folder stays empty, because a failed run takes no backup.
    EXPECT_TRUE(QDir(m_dataDir.filePath(QStringLiteral("backup"))).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
        Cases, ImportCommandExitTest,
        ::testing::Values(ExitCase{"NoFileNamed", {QStringLiteral("--import")}, false, false, 2, "用法"},
                          ExitCase{"MissingFile",
                                   {QStringLiteral("--import"), QStringLiteral("/nonexistent/cy.mdb")},
                                   false,
                                   false,
                                   1,
                                   "文件不存在"},
                          ExitCase{"AnAccessFileWhereOurDatabaseBelongs",
                                   {QStringLiteral("--import"), QStringLiteral("FIXTURE")},
                                   true,
                                   false,
                                   1,
                                   "不是本程序的数据库"},
                          // The running program's later saves would go into the replaced file.
                          ExitCase{"TheProgramRunsOnTheDataFolder",
                                   {QStringLiteral("--import"), QStringLiteral("FIXTURE")},
                                   false,
                                   true,
                                   1,
                                   "请先退出程序"}));

} // namespace
