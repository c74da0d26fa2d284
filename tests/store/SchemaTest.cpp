/*
 * Tests what opening the office database does with its files. A first start creates the folders,
 * the private database file, the tables and their reference rows. Later starts replay a journal
 * left by a killed writer, add an index an older schema lacks, and make loosened modes private
 * again. Files the program cannot use are left byte for byte, and the start fails with a message
 * saying why. The full integrity check, run on demand, is shown finding damage the start does not
 * read.
 */
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <sys/stat.h>

#include "context/Startup.h"
#include "store/DatabaseFiles.h"
#include "store/Schema.h"
#include "store/Recordset.h"
#include "support/DataTest.h"

namespace {

using SchemaTest = DataTest;

TEST_F(SchemaTest, FirstStartCreatesTheTablesAndReferenceRows)
{
    const AppPaths &paths = context->paths;
    EXPECT_TRUE(QFileInfo(paths.backupDir()).isDir());
    // Qt's ReadUser and WriteUser bits describe the current user, so for a file one owns they echo
    // the owner's bits. Masking them off must leave exactly owner read and write, with no group or
    // other rights.
    EXPECT_EQ(QFileDevice::ReadOwner | QFileDevice::WriteOwner,
              QFile::permissions(paths.databaseFile()) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser));
    // inspectDatabaseFile recognises the new file as the program's own.
    EXPECT_EQ(DatabaseFileKind::Ours, inspectDatabaseFile(paths.databaseFile()));

    Recordset rs(context->database);
    rs.openQuery(QStringLiteral("select name from sqlite_master where type='table' order by name"));
    QStringList tables;
    for (rs.moveFirst(); !rs.atEnd(); rs.moveNext())
        tables << rs.readText(QStringLiteral("name"));
    // The fifteen tables of the office's database, the calendar 节假日 and the change details 修改明细.
    EXPECT_EQ(17, tables.size()) << tables.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(tables.contains(QStringLiteral("节假日")));
    EXPECT_TRUE(tables.contains(QStringLiteral("修改明细")));

    rs.openQuery(QStringLiteral("select 发证类别 from 发证类别"));
    QStringList kinds;
    for (rs.moveFirst(); !rs.atEnd(); rs.moveNext())
        kinds << rs.readText(QStringLiteral("发证类别"));
    // The kinds are read without an order by, so this checks the order a plain scan returns them
    // in.
    EXPECT_EQ((QStringList{QStringLiteral("新发"), QStringLiteral("延续"), QStringLiteral("变更"),
                           QStringLiteral("补发"), QStringLiteral("注销")}),
              kinds);

    rs.openQuery(QStringLiteral("select 保存方案 from 打印设置 order by rowid"));
    QStringList schemes;
    for (rs.moveFirst(); !rs.atEnd(); rs.moveNext())
        schemes << rs.readText(QStringLiteral("保存方案"));
    EXPECT_EQ((QStringList{QStringLiteral("方案一"), QStringLiteral("正本参数"), QStringLiteral("副本参数"),
                           QStringLiteral("方案四")}),
              schemes);

    // A new database starts with three years of validity and a three-month reminder.
    EXPECT_EQ(3, context->state.validityYears);
    EXPECT_EQ(3, context->state.reminderMonths);
    // The reference tables hold more than a handful of rows, and 餐饮类别 rows carry both a category
    // and a note.
    EXPECT_GT(countRows(QStringLiteral("单位性质")), 3);
    EXPECT_GT(countRows(QStringLiteral("餐饮类别"), QStringLiteral("类别<>''")), 3);
    EXPECT_GT(countRows(QStringLiteral("餐饮类别"), QStringLiteral("备注<>''")), 3);
    // The fixture added the first operator; a new database has none and no built-in password.
    EXPECT_EQ(1, countRows(QStringLiteral("用户表")));
}

TEST_F(SchemaTest, EverySchemeFitsItsForm)
{
    // Certificate forms are A3 landscape (420 × 297 mm), the duplicate A4 landscape (297 × 210 mm).
    for (const QString &name :
         {QStringLiteral("方案一"), QStringLiteral("正本参数"), QStringLiteral("副本参数"), QStringLiteral("方案四")}) {
        PrintScheme scheme;
        ASSERT_TRUE(loadPrintSchemeRow(context->database, name, scheme));
        const bool duplicate = name == QStringLiteral("副本参数");
        for (int i = 0; i < 28; ++i) {
            // printPositionColumns names the 28 positions in the same order as scheme.positions.
            const QString column = printPositionColumns().at(i);
            // Columns ending in 顶边 measure down the page and are bounded by its height; the rest
            // are bounded by its width. For 副本参数, a top edge must be under 190 mm and any other
            // position under 277 mm.
            const int limit
                    = column.endsWith(QStringLiteral("顶边")) ? (duplicate ? 210 : 297) : (duplicate ? 297 : 420);
            EXPECT_LT(scheme.positions[i], limit - 20) << name.toStdString() << " " << column.toStdString();
        }
        EXPECT_FALSE(scheme.bodyFont.isEmpty());
        // Each scheme names a body font of at least size 10.
        EXPECT_GE(scheme.bodySize, 10);
    }
}

// A writer killed in the middle of a save leaves some of its pages in the file and their old contents in the
// journal beside it (a "hot" journal). Copying both while a transaction is open leaves the same pair.
TEST_F(SchemaTest, AJournalLeftByAKilledWriterIsReplayedNotCalledDamage)
{
    // The three licences are what must survive once the half-done insert is undone.
    insertLicences(3);
    context->database.closeDatabase();
    const QString path = context->paths.databaseFile();
    // The writer works on a copy, so that the real path can be replaced by the copy's state in the
    // middle of its transaction.
    const QString writing = m_dataDir.filePath(QStringLiteral("writing.mdb"));
    ASSERT_TRUE(QFile::copy(path, writing));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("writer"));
        db.setDatabaseName(writing);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA cache_size=10")));
        ASSERT_TRUE(db.transaction());
        // More pages than the cache holds, so the engine writes some of them into the file before the commit.
        ASSERT_TRUE(q.exec(QStringLiteral("with recursive n(i) as (select 1 union all select i+1 from n where i<20000) "
                                          "insert into 历史记录(登录人,行为记录) select '张三', hex(randomblob(50)) "
                                          "from n")));
        // The journal must exist while the transaction is open, or there would be no hot journal
        // to copy.
        ASSERT_TRUE(QFile::exists(writing + QStringLiteral("-journal")));
        // The copied file and its journal replace the real database, as a crash would leave them.
        ASSERT_TRUE(QFile::remove(path));
        ASSERT_TRUE(QFile::copy(writing, path));
        ASSERT_TRUE(QFile::copy(writing + QStringLiteral("-journal"), path + QStringLiteral("-journal")));
        // The query is finished before close. removeDatabase runs only after the scope has
        // destroyed every handle on the connection, which QSqlDatabase requires.
        db.rollback();
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("writer"));

    // The hot journal does not make the file look foreign.
    EXPECT_EQ(DatabaseFileKind::Ours, inspectDatabaseFile(path));
    auto fresh = makeContext();
    ASSERT_TRUE(openOfficeDatabase(*fresh));
    // Opening replays the journal and removes it.
    EXPECT_FALSE(QFile::exists(path + QStringLiteral("-journal")));
    Recordset rs(fresh->database);
    rs.openQuery(QStringLiteral("select (select count(*) from 发证数据) as 许可证, (select count(*) from 历史记录) as "
                                "记录, (select quick_check from pragma_quick_check) as 检查"));
    EXPECT_EQ(3, rs.readInteger(QStringLiteral("许可证")));
    EXPECT_EQ(0, rs.readInteger(QStringLiteral("记录"))) << "the half-done save is undone";
    EXPECT_EQ(QStringLiteral("ok"), rs.readText(QStringLiteral("检查")));
}

// Counts sqlite_master entries of type index with exactly this name; a count of 1 means the index
// exists.
bool hasIndex(LicenceDatabase &database, const QString &name)
{
    Recordset rs(database);
    rs.openQuery(QStringLiteral("select count(*) as n from sqlite_master where type='index' and name=?"), {name});
    return rs.readInteger(QStringLiteral("n")) == 1;
}

// A database made by an earlier version lacks the index the register pages by; the start adds it.
TEST_F(SchemaTest, AnOlderDatabaseGetsTheNewIndexAtStart)
{
    const QString index = QStringLiteral("发证数据_在用");
    ASSERT_TRUE(hasIndex(context->database, index));
    // Dropping the index leaves the schema as an older database had it.
    ASSERT_EQ(1, context->database.executeStatement(QStringLiteral("drop index ") + index));
    context->database.closeDatabase();
    auto upgraded = makeContext();
    ASSERT_TRUE(openOfficeDatabase(*upgraded));
    EXPECT_TRUE(hasIndex(upgraded->database, index));
}

// The start reads only the beginning of the file; damage deep inside it is found by the full check, on demand.
TEST_F(SchemaTest, TheFullCheckFindsDamageInsideATable)
{
    // 3000 licences make the table span more than twenty leaf pages, so offset 20 finds one.
    insertLicences(3000);
    EXPECT_TRUE(checkDatabaseIntegrity(context->paths.databaseFile()).sound());
    Recordset rs(context->database);
    // dbstat lists the pages of each table. The 21st leaf page of 发证数据 by page number lies deep in
    // the file, away from what the start reads.
    rs.openQuery(QStringLiteral("select pageno from dbstat where name='发证数据' and pagetype='leaf' "
                                "order by pageno limit 1 offset 20"));
    const qint64 page = rs.readInteger(QStringLiteral("pageno"));
    rs.closeQuery();
    // Page 1 holds the file header. Damaging a later page keeps the file recognisable as the
    // program's own.
    ASSERT_GT(page, 1);
    context->database.closeDatabase();
    {
        QFile file(context->paths.databaseFile());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Pages are numbered from 1 and taken as 4096 bytes. The write covers 3000 bytes starting
        // 200 bytes into the chosen page, so it stays inside that one page.
        file.seek((page - 1) * 4096 + 200);
        file.write(QByteArray(3000, '\x5a'));
    }
    // Reopens through openDatabase alone, not through the start routine.
    ASSERT_TRUE(context->database.openDatabase(context->paths.databaseFile()));
    const QStringList problems = checkDatabaseIntegrity(context->paths.databaseFile()).problems;
    EXPECT_FALSE(problems.isEmpty());
    // The check must name problems but report no more than twenty of them.
    EXPECT_LE(problems.size(), 20);
}

// Returns the permission bits, including setuid, setgid and sticky, or -1 when stat fails.
int unixMode(const QString &path)
{
    struct stat st = {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

// Folders and files an office copied back by hand carry the copy's modes; the next start makes them private
// again, as a first start made them.
TEST_F(SchemaTest, ARestoredDataFolderIsMadePrivateAgain)
{
    // Saving a setting makes the settings file exist, so its mode can be loosened as well.
    ASSERT_TRUE(context->settings.write(QStringLiteral("打印方案"), QStringLiteral("已保存方案"),
                                        QStringLiteral("方案一")));
    context->database.closeDatabase();
    const AppPaths &paths = context->paths;
    // An empty backup and an empty import report are enough, since only their modes are checked.
    const QString backup = paths.backupDir() + QStringLiteral("/2026年3月5日9时30分.mdb");
    const QString report = paths.dataDir + QStringLiteral("/导入报告-20260305-093000.txt");
    for (const QString &file : {backup, report}) {
        QFile made(file);
        ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    }
    // Each entry gives a path, the loose mode set by hand, and the private mode the start must
    // restore: 0700 for folders and 0600 for files.
    const std::tuple<QString, int, int> cases[] = {{paths.dataDir, 0755, 0700},
                                                   {paths.dataDir + QStringLiteral("/data"), 0755, 0700},
                                                   {paths.backupDir(), 0777, 0700},
                                                   {paths.databaseFile(), 0644, 0600},
                                                   {paths.settingsFile(), 0664, 0600},
                                                   {backup, 0644, 0600},
                                                   {report, 0664, 0600}};
    for (const auto &[path, loose, tight] : cases)
        ASSERT_EQ(0, ::chmod(QFile::encodeName(path).constData(), static_cast<mode_t>(loose)));

    auto fresh = makeContext();
    ASSERT_TRUE(openOfficeDatabase(*fresh));
    for (const auto &[path, loose, tight] : cases)
        EXPECT_EQ(tight, unixMode(path)) << path.toStdString();

    // What the office made read-only stays read-only; only the others' rights go.
    fresh->database.closeDatabase();
    // With read-only owner modes, the start strips group and other rights, 0444 to 0400 and 0555
    // to 0500, but gives the owner no write.
    ASSERT_EQ(0, ::chmod(QFile::encodeName(paths.databaseFile()).constData(), 0444));
    ASSERT_EQ(0, ::chmod(QFile::encodeName(paths.dataDir + QStringLiteral("/data")).constData(), 0555));
    auto again = makeContext();
    ASSERT_TRUE(openOfficeDatabase(*again));
    EXPECT_EQ(0400, unixMode(paths.databaseFile()));
    EXPECT_EQ(0500, unixMode(paths.dataDir + QStringLiteral("/data")));
    again->database.closeDatabase();
    ::chmod(QFile::encodeName(paths.dataDir + QStringLiteral("/data")).constData(), 0700);
}

// SHA-256 of the whole file, so any changed byte changes the result.
QByteArray digest(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// How to make one unusable database file, the kind inspectDatabaseFile must report for it, and
// text the start's message must contain.
struct UnusableFile
{
    const char *name;
    std::function<void(const QString &path)> make;
    DatabaseFileKind kind;
    const char *message;
};

class UnusableDatabaseTest : public DataTest, public ::testing::WithParamInterface<UnusableFile>
{
};

// The file is made only after the database is closed and removed. Its hash and modification time
// are taken before anything opens it, so a start that writes to it or replaces it is caught. No
// journal may be left beside it either.
TEST_P(UnusableDatabaseTest, IsLeftByteForByteAndTheProgramEnds)
{
    const UnusableFile &c = GetParam();
    context->database.closeDatabase();
    const QString path = context->paths.databaseFile();
    QFile::remove(path);
    c.make(path);
    const QByteArray before = digest(path);
    const QDateTime modified = QFileInfo(path).lastModified();

    EXPECT_EQ(c.kind, inspectDatabaseFile(path));
    auto fresh = makeContext();
    // The prompter is told what message to expect before the start runs.
    prompter.expectMessageContaining(QString::fromUtf8(c.message));
    EXPECT_FALSE(openOfficeDatabase(*fresh));
    EXPECT_EQ(before, digest(path));
    EXPECT_EQ(modified, QFileInfo(path).lastModified());
    EXPECT_FALSE(QFile::exists(path + QStringLiteral("-journal")));
}

void copyFixture(const QString &fixture, const QString &path)
{
    ASSERT_TRUE(QFile::copy(DataTest::fixturePath(fixture), path));
    // Gives the copy owner read and write only, the mode a first start gives the database file.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A valid SQLite file the program did not create, holding a table of its own.
void makeForeignSqlite(const QString &path)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("foreign"));
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery(db).exec(QStringLiteral("create table notes(text)"));
        db.close();
    }
    // removeDatabase runs only after the scope has destroyed the connection's handle.
    QSqlDatabase::removeDatabase(QStringLiteral("foreign"));
}

void damageOwnDatabase(const QString &path)
{
    // A real database of the program, with 8192 bytes written over the pages after the first 4096.
    // The cases below expect it to be reported as foreign.
    ASSERT_TRUE(createDatabase(path, QDate(2026, 1, 1)));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Keep the header (and so the application id) but overwrite the pages behind it.
    file.seek(4096);
    file.write(QByteArray(8192, '\x5a'));
}

// The cases are both legacy Access fixtures (one of them encrypted), a foreign SQLite file, a
// damaged own file, a newer schema, an empty file, plain text, and a folder at the database path.
// The last argument names each instance after its case.
INSTANTIATE_TEST_SUITE_P(
        Files, UnusableDatabaseTest,
        ::testing::Values(
                UnusableFile{"LegacyAccess",
                             [](const QString &p) {
                                 copyFixture(QStringLiteral("legacy-access/testUnicodeCompV2003.mdb"), p);
                             },
                             DatabaseFileKind::LegacyAccess, "旧版的Access数据库"},
                UnusableFile{"EncryptedAccess",
                             [](const QString &p) { copyFixture(QStringLiteral("legacy-access/db-enc.mdb"), p); },
                             DatabaseFileKind::LegacyAccess, "旧版的Access数据库"},
                UnusableFile{"ForeignSqlite", makeForeignSqlite, DatabaseFileKind::Foreign, "不是本程序的数据库"},
                UnusableFile{"Damaged", damageOwnDatabase, DatabaseFileKind::Foreign, "不是本程序的数据库"},
                UnusableFile{"Newer",
                             [](const QString &p) {
                                 ASSERT_TRUE(createDatabase(p, QDate(2026, 1, 1)));
                                 // makeNewerSchema gives the file a data version above the
                                 // program's, and the expected message names both, 3 and 2.
                                 DataTest::makeNewerSchema(p);
                             },
                             DatabaseFileKind::Newer, "较新版本的程序建立的（数据版本3，本程序的数据版本为2）"},
                UnusableFile{"Empty", [](const QString &p) { writeBytes(p, {}); }, DatabaseFileKind::Foreign,
                             "不是本程序的数据库"},
                UnusableFile{"Text", [](const QString &p) { writeBytes(p, "这不是数据库\n"); },
                             DatabaseFileKind::Foreign, "不是本程序的数据库"},
                UnusableFile{"Folder", [](const QString &p) { ASSERT_TRUE(QDir().mkpath(p)); },
                             DatabaseFileKind::Folder, "是一个文件夹，不是数据库文件"}),
        [](const auto &info) { return std::string(info.param.name); });

} // namespace
