#include <gtest/gtest.h>

#include "context/Startup.h"
#include "store/Recordset.h"
#include "store/Schema.h"
#include "store/WorkCalendar.h"
#include "support/DataTest.h"

namespace {

// A database the program made before the calendar and the change details, on the file or on the server: without
// their two tables, at version 1. Its schema and rows are compared before and after the upgrade.
class SchemaUpgradeTest : public DataTest
{
protected:
    void SetUp() override
    {
        DataTest::SetUp();
        insertLicences(3);
        ASSERT_TRUE(writeLog(*context, QStringLiteral("登录系统")));
        LicenceDatabase &db = context->database;
        for (const char *table : {"节假日", "修改明细"})
            ASSERT_EQ(1, db.executeStatement(QStringLiteral("drop table ") + QString::fromUtf8(table)));
        ASSERT_EQ(1, db.executeStatement(db.onServer() ? QStringLiteral("update 程序信息 set 架构版本=1")
                                                       : QStringLiteral("PRAGMA user_version=1")));
        ASSERT_EQ(1, storedSchemaVersion(db));
    }

    QStringList lines(const QString &sql)
    {
        QStringList found;
        Recordset rs(context->database);
        rs.openQuery(sql);
        for (rs.moveFirst(); !rs.atEnd(); rs.moveNext()) {
            QStringList cells;
            for (int i = 0; i < rs.fieldCount(); ++i)
                cells << rs.readTextAt(i);
            found << cells.join(QLatin1Char('|'));
        }
        return found;
    }

    // Every table, index and trigger of the database with its definition.
    QStringList schema()
    {
        if (!context->database.onServer())
            return lines(QStringLiteral("select type, name, sql from sqlite_master order by type, name"));
        return lines(QStringLiteral("select 'table', table_name from information_schema.tables "
                                    "where table_schema = current_schema() order by table_name"))
               + lines(QStringLiteral("select 'index', indexname, indexdef from pg_indexes "
                                      "where schemaname = current_schema() order by indexname"))
               + lines(QStringLiteral(
                       "select 'trigger', tgname from pg_trigger where not tgisinternal order by tgname"));
    }

    // Every row of every table the earlier version had.
    QStringList rows()
    {
        QStringList all;
        for (const QString &table : tableNames()) {
            if (!tablesAddedAfter(1).contains(table))
                all << table + QLatin1Char(':')
                                + lines(QStringLiteral("select * from %1 order by rowid").arg(table))
                                          .join(QLatin1Char('\n'));
        }
        return all;
    }

    // The program opens the database again, as at its next start (or "veskaro --check").
    std::unique_ptr<AppContext> reopen()
    {
        context->database.closeDatabase();
        auto again = makeContext();
        EXPECT_TRUE(openOfficeDatabase(*again));
        return again;
    }
};

TEST_F(SchemaUpgradeTest, TheFirstOpeningAddsTheTwoTablesAndNothingElse)
{
    const QStringList schemaBefore = schema();
    const QStringList rowsBefore = rows();
    context = reopen();
    EXPECT_EQ(kSchemaVersion, storedSchemaVersion(context->database));

    QStringList added = schema();
    for (const QString &line : schemaBefore)
        EXPECT_TRUE(added.removeOne(line)) << "changed or gone: " << line.toStdString();
    for (QString &line : added)
        line = line.section(QLatin1Char('|'), 0, 1);
    added.sort();
    QStringList expected = {QStringLiteral("index|修改明细_受理编号"), QStringLiteral("index|修改明细_许可证号"),
                            QStringLiteral("table|修改明细"), QStringLiteral("table|节假日")};
    if (context->database.onServer())
        expected << QStringLiteral("index|节假日_日期_唯一") << QStringLiteral("index|节假日_pkey")
                 << QStringLiteral("index|修改明细_pkey") << QStringLiteral("trigger|修改明细_变更通知")
                 << QStringLiteral("trigger|节假日_变更通知");
    else
        expected << QStringLiteral("index|sqlite_autoindex_节假日_1");
    expected.sort();
    EXPECT_EQ(expected, added);
    EXPECT_EQ(rowsBefore, rows());

    // The new tables take rows, and a second opening changes nothing more.
    EXPECT_TRUE(setCalendarDay(context->database, {QDate(2025, 10, 1), DayKind::Off}));
    EXPECT_TRUE(writeLicenceChanges(context->database, changeAuthor(*context), QStringLiteral("某号"),
                                    {{QStringLiteral("单位名称"), QStringLiteral("甲"), QStringLiteral("乙")}}));
    const QStringList upgraded = schema();
    context = reopen();
    EXPECT_EQ(upgraded, schema());
}

// The tables and the version come together or not at all: an upgrade stopped halfway leaves the database as the
// earlier version left it, and the clerk is told; the next opening that can, upgrades.
TEST_F(SchemaUpgradeTest, AnUpgradeThatFailsLeavesTheEarlierVersionWhole)
{
    ASSERT_EQ(1, context->database.executeStatement(
                         QStringLiteral("create index 修改明细_受理编号 on 发证数据(受理编号)")));
    const QStringList schemaBefore = schema();
    prompter.expectMessageContaining(QStringLiteral("没能升级为本版本程序的格式"));
    context = reopen();
    EXPECT_EQ(1, storedSchemaVersion(context->database));
    EXPECT_EQ(schemaBefore, schema());

    ASSERT_EQ(1, context->database.executeStatement(QStringLiteral("drop index 修改明细_受理编号")));
    context = reopen();
    EXPECT_EQ(kSchemaVersion, storedSchemaVersion(context->database));
}

} // namespace
