#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>

#include "context/Startup.h"
#include "store/Schema.h"
#include "store/Recordset.h"
#include "support/DataTest.h"

namespace {

using SchemaTest = DataTest;

TEST_F(SchemaTest, FirstStartCreatesTheTablesAndReferenceRows)
{
    const AppPaths &paths = context->paths;
    EXPECT_TRUE(QFileInfo(paths.backupDir()).isDir());
    EXPECT_EQ(QFileDevice::ReadOwner | QFileDevice::WriteOwner,
              QFile::permissions(paths.databaseFile()) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser));
    EXPECT_EQ(DatabaseFileKind::Ours, inspectDatabaseFile(paths.databaseFile()));

    Recordset rs(context->database);
    rs.openQuery(QStringLiteral("select name from sqlite_master where type='table' order by name"));
    QStringList tables;
    for (rs.moveFirst(); !rs.atEnd(); rs.moveNext())
        tables << rs.readText(QStringLiteral("name"));
    EXPECT_EQ(15, tables.size()) << tables.join(QLatin1Char(',')).toStdString();

    rs.openQuery(QStringLiteral("select 发证类别 from 发证类别"));
    QStringList kinds;
    for (rs.moveFirst(); !rs.atEnd(); rs.moveNext())
        kinds << rs.readText(QStringLiteral("发证类别"));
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

    EXPECT_EQ(3, context->state.validityYears);
    EXPECT_EQ(3, context->state.reminderMonths);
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
            const QString column = printPositionColumns().at(i);
            const int limit
                    = column.endsWith(QStringLiteral("顶边")) ? (duplicate ? 210 : 297) : (duplicate ? 297 : 420);
            EXPECT_LT(scheme.positions[i], limit - 20) << name.toStdString() << " " << column.toStdString();
        }
        EXPECT_FALSE(scheme.bodyFont.isEmpty());
        EXPECT_GE(scheme.bodySize, 10);
    }
}

QByteArray digest(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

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
    prompter.expectMessageContaining(QString::fromUtf8(c.message));
    EXPECT_FALSE(openOfficeDatabase(*fresh));
    EXPECT_EQ(before, digest(path));
    EXPECT_EQ(modified, QFileInfo(path).lastModified());
    EXPECT_FALSE(QFile::exists(path + QStringLiteral("-journal")));
}

void copyFixture(const QString &fixture, const QString &path)
{
    ASSERT_TRUE(QFile::copy(DataTest::fixturePath(fixture), path));
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

void makeForeignSqlite(const QString &path)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("foreign"));
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery(db).exec(QStringLiteral("create table notes(text)"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("foreign"));
}

void damageOwnDatabase(const QString &path)
{
    ASSERT_TRUE(createDatabase(path, QDate(2026, 1, 1)));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Keep the header (and so the application id) but overwrite the pages behind it.
    file.seek(4096);
    file.write(QByteArray(8192, '\x5a'));
}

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
                UnusableFile{"Empty", [](const QString &p) { writeBytes(p, {}); }, DatabaseFileKind::Foreign,
                             "不是本程序的数据库"},
                UnusableFile{"Text", [](const QString &p) { writeBytes(p, "这不是数据库\n"); },
                             DatabaseFileKind::Foreign, "不是本程序的数据库"}),
        [](const auto &info) { return std::string(info.param.name); });

} // namespace
