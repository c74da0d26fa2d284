/*
 * Tests that copy a workstation's database file into a register on a test server, and that check a
 * workstation which cannot reach its server. Each test builds a workstation context over its own
 * temporary folder, then fills or alters that file and closes it. It then hands the file's path to
 * copyToServer together with the connection of an empty server database. The server side is opened
 * through connectToServer into a second context, so both databases are read with the same dump
 * helper and compared table by table. TearDown drops every server database made during a test.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "context/Startup.h"
#include "store/LicenceStore.h"
#include "store/Recordset.h"
#include "store/Schema.h"
#include "store/WorkCalendar.h"
#include "store/DatabaseServer.h"
#include "store/ServerSetup.h"
#include "support/DataTest.h"
#include "support/TestServer.h"

namespace {

// An address with a full-width blank, a full-width digit, a tab, a line break and a backslash, so
// the copy has to carry characters that text handling could alter or escape.
QString quotesAddress()
{
    return QStringLiteral("东街\u3000１号\t二楼\n后门\\侧");
}

// Setting up the office's register on its server: the copy of a workstation's database file, and what a
// workstation does when the server cannot be reached.
class ServerSetupTest : public DataTest
{
protected:
    void SetUp() override
    {
        DataTest::SetUp();
        // The folder must exist before it becomes the data folder of the workstation context
        // below.
        ASSERT_TRUE(m_fileDir.isValid());
        AppPaths paths = context->paths;
        paths.dataDir = m_fileDir.path();
        // The same paths as the shared context except the data folder, so the workstation file
        // lives apart from the fixture's own database.
        file = std::make_unique<AppContext>(paths, prompter, clock, shell, office);
        ASSERT_TRUE(openOfficeDatabase(*file));
    }
    void TearDown() override
    {
        // The workstation context is released before the server databases are dropped.
        file.reset();
        for (const QString &db : std::as_const(m_databases))
            testServer::dropDatabase(db);
        DataTest::TearDown();
    }
    QString emptyDatabase()
    {
        // Each database made here is remembered, so TearDown drops it even when the test stops
        // early on a failed assertion.
        m_databases << testServer::createEmptyDatabase();
        return m_databases.last();
    }
    // Every value of a table, row by row in the order of the row ids, as text.
    static QStringList dump(LicenceDatabase &database, const QString &table)
    {
        Recordset rows(database);
        rows.openQuery(QStringLiteral("select * from %1 order by rowid").arg(table));
        QStringList out;
        for (; !rows.atEnd(); rows.moveNext()) {
            QStringList row;
            for (int c = 0; c < rows.fieldCount(); ++c) {
                // A column named rowid is left out, so the comparison rests on the stored values
                // and not on how each side numbers its rows.
                if (rows.fieldNameAt(c) == QLatin1String("rowid"))
                    continue;
                // NULL shows as <null>, so an empty text and a missing value do not compare equal.
                row << (rows.isNull(rows.fieldNameAt(c)) ? QStringLiteral("<null>") : rows.readTextAt(c));
            }
            // One string per row with fields joined by '|'; e.g. a row holding 东区 and a NULL reads
            // "东区|<null>".
            out << row.join(QLatin1Char('|'));
        }
        return out;
    }

    QTemporaryDir m_fileDir;
    // The workstation's context, opened on the temporary folder; the server side gets its own
    // context inside each test.
    std::unique_ptr<AppContext> file;
    QStringList m_databases;
};

TEST_F(ServerSetupTest, ACopyKeepsEveryValueAndRefusesARegisterThatHoldsLicences)
{
    const QList<LicenceRecord> licences = [] {
        QList<LicenceRecord> list;
        LicenceRecord quotes
                = testLicence(QStringLiteral("O'Brien \"酒吧\""), QStringLiteral("某餐证字（2025）123456000001号"));
        quotes.address = quotesAddress();
        // 0.1 + 0.2 is not exactly 0.3 as a double, so the area compares equal after the copy only
        // if every bit of the number survives.
        quotes.businessArea = 0.1 + 0.2;
        LicenceRecord astral
                = testLicence(QStringLiteral("𠀀𪚥饭店"), QStringLiteral("某餐证字（2025）123456000002号"));
        // An empty region, area and telephone check that missing values arrive as missing and are
        // not turned into empty text or zero.
        astral.region = QString();
        astral.businessArea.reset();
        astral.telephone = QString();
        list << quotes << astral;
        return list;
    }();
    for (const LicenceRecord &l : licences)
        ASSERT_TRUE(::insertLicence(file->database, l));
    // A row in 所属区域, then a calendar day and a change detail, so the copy has rows outside the
    // licence table too.
    ASSERT_EQ(1, file->database.executeStatement(QStringLiteral("insert into 所属区域 values (?)"),
                                                 {QStringLiteral("东区")}));
    ASSERT_TRUE(setCalendarDay(file->database, {QDate(2025, 10, 1), DayKind::Off}));
    ASSERT_TRUE(writeLicenceChanges(file->database, changeAuthor(*file), licences.at(0).licenceNumber,
                                    {{QStringLiteral("单位地址"), QString(), quotesAddress()}}));
    // The file is closed before copying, so copyToServer reads it while no connection holds it.
    file->database.closeDatabase();

    const QString target = emptyDatabase();
    const SetupResult copied = copyToServer(file->paths.databaseFile(), testServer::conninfo(target), nullptr);
    ASSERT_TRUE(copied.ok) << copied.message.toStdString();
    // The fifteen tables of the office, the calendar and the change details.
    EXPECT_EQ(17, copied.counts.size());

    // The same paths as the workstation, but its database is replaced by the server engine a few
    // lines below.
    AppContext onServer(file->paths, prompter, clock, shell, office);
    auto engine = connectToServer(testServer::conninfo(target), nullptr);
    ASSERT_TRUE(engine.engine) << engine.error.toStdString();
    onServer.database.openEngine(std::move(engine.engine));
    // The workstation file was closed for the copy and is opened again here, so dump can read both
    // sides.
    ASSERT_TRUE(openOfficeDatabase(*file));
    for (const SetupResult::TableCount &count : copied.counts) {
        SCOPED_TRACE(count.table.toStdString());
        // Each table that the copy reports is compared row by row; SCOPED_TRACE names the table in
        // any failure.
        EXPECT_EQ(dump(file->database, count.table), dump(onServer.database, count.table));
    }
    EXPECT_EQ(licences.at(0), *storedLicence(onServer.database, licences.at(0).licenceNumber));
    EXPECT_EQ(licences.at(1), *storedLicence(onServer.database, licences.at(1).licenceNumber));
    // New rows follow the copied ones.
    LicenceRecord next = testLicence(QStringLiteral("新的"), QStringLiteral("某餐证字（2025）123456000003号"));
    // Inserting after the copy checks that the server's numbering of rows continues past the
    // copied rows instead of colliding with them.
    ASSERT_TRUE(::insertLicence(onServer.database, next));

    // A register that holds licences is never written over, and stays as it was.
    const SetupResult again = copyToServer(file->paths.databaseFile(), testServer::conninfo(target), nullptr);
    EXPECT_FALSE(again.ok);
    EXPECT_TRUE(again.message.contains(QStringLiteral("已经有许可证数据"))) << again.message.toStdString();
    // 3 is the two copied licences plus the one inserted above, which shows the refused second
    // copy changed nothing.
    EXPECT_EQ(3, [&] {
        Recordset rows(onServer.database);
        rows.openQuery(QStringLiteral("select count(*) as n from 发证数据"));
        return rows.readInteger(QStringLiteral("n"));
    }());
}

// A file of the version before the calendar and the change details is copied whole; the register on the server
// starts those two tables empty.
TEST_F(ServerSetupTest, AFileOfTheVersionBeforeIsCopiedWithTheNewTablesEmpty)
{
    ASSERT_TRUE(::insertLicence(file->database, testLicence()));
    // Dropping the calendar and change-detail tables and lowering user_version make the file look
    // like one of the earlier version.
    for (const char *table : {"节假日", "修改明细"})
        ASSERT_EQ(1, file->database.executeStatement(QStringLiteral("drop table ") + QString::fromUtf8(table)));
    ASSERT_EQ(1, file->database.executeStatement(QStringLiteral("PRAGMA user_version=1")));
    file->database.closeDatabase();

    const QString target = emptyDatabase();
    const SetupResult copied = copyToServer(file->paths.databaseFile(), testServer::conninfo(target), nullptr);
    ASSERT_TRUE(copied.ok) << copied.message.toStdString();
    for (const SetupResult::TableCount &count : copied.counts) {
        if (count.table == QLatin1String("发证数据"))
            EXPECT_EQ(1, count.rows);
        if (count.table == QLatin1String("节假日") || count.table == QLatin1String("修改明细"))
            EXPECT_EQ(0, count.rows) << count.table.toStdString();
    }
    auto engine = connectToServer(testServer::conninfo(target), nullptr);
    ASSERT_TRUE(engine.engine) << engine.error.toStdString();
    AppContext onServer(file->paths, prompter, clock, shell, office);
    onServer.database.openEngine(std::move(engine.engine));
    // After the copy, the register carries the current schema version, whatever version the file
    // had.
    EXPECT_EQ(kSchemaVersion, storedSchemaVersion(onServer.database));
    // The calendar table exists on the server even though the file had none, so a day can be
    // written.
    EXPECT_TRUE(setCalendarDay(onServer.database, {QDate(2025, 10, 1), DayKind::Off}));
}

// A new register made by --create-server-database takes the office's copy: its reference rows give way.
TEST_F(ServerSetupTest, ACopyIntoANewRegisterReplacesItsReferenceRows)
{
    // One row is removed from the workstation's 发证类别, so the count after the copy tells the file's
    // rows apart from the new register's own rows.
    ASSERT_EQ(1, file->database.executeStatement(QStringLiteral("delete from 发证类别 where 发证类别='补发'")));
    file->database.closeDatabase();
    const QString target = emptyDatabase();
    // The register is made first, so the copy meets a database that already has its tables and
    // reference rows but no licences.
    const SetupResult created = createServerRegister(testServer::conninfo(target), QDate(2026, 3, 5), nullptr);
    ASSERT_TRUE(created.ok) << created.message.toStdString();
    const SetupResult copied = copyToServer(file->paths.databaseFile(), testServer::conninfo(target), nullptr);
    ASSERT_TRUE(copied.ok) << copied.message.toStdString();
    for (const SetupResult::TableCount &count : copied.counts) {
        // 4 is the workstation's count after the deletion above; a new database starts with five
        // kinds of issue, so 4 shows that the register's own rows gave way.
        if (count.table == QLatin1String("发证类别"))
            EXPECT_EQ(4, count.rows);
    }
    // A second creation is refused: the database holds tables.
    EXPECT_FALSE(createServerRegister(testServer::conninfo(target), QDate(2026, 3, 5), nullptr).ok);
}

// A workstation pointed at a server it cannot reach says which and why, ends with status 1, and never makes a
// register of its own.
TEST_F(ServerSetupTest, AnUnreachableServerIsNamedAndNothingFallsBack)
{
    QTemporaryDir home;
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("veskaro")));
    const QString folder = QDir(home.path()).filePath(QStringLiteral("veskaro"));
    QFile ini(QDir(folder).filePath(QStringLiteral("cyfw.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // The settings name the server, port and database that the error message must repeat; the test
    // expects nothing to answer on port 1 of the local host.
    ini.write(QStringLiteral("[数据库]\n服务器=127.0.0.1\n端口=1\n数据库名=veskaro\n").toUtf8());
    ini.close();
    QProcess check;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The child process takes its settings folder from XDG_DATA_HOME, so it finds the file written
    // above rather than the user's own.
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.path());
    check.setProcessEnvironment(environment);
    check.start(programDir() + QStringLiteral("/veskaro"), {QStringLiteral("--check")});
    // Allows up to 60 seconds for the connection attempt to fail and the program to exit.
    ASSERT_TRUE(check.waitForFinished(60000));
    // Both streams are read, so the check holds whichever one the program prints its message on.
    const QString said = QString::fromUtf8(check.readAllStandardError() + check.readAllStandardOutput());
    EXPECT_EQ(1, check.exitCode());
    EXPECT_TRUE(said.contains(QStringLiteral("无法连接数据库服务器 127.0.0.1:1/veskaro："))) << said.toStdString();
    // No local database file appears in the folder, so the program did not fall back to a register
    // of its own.
    EXPECT_FALSE(QFile::exists(QDir(folder).filePath(QStringLiteral("data/cy.mdb"))));
}

} // namespace
