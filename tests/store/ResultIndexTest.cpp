
/*
 * Tests ResultIndex, which is built once for a RowQuery and then yields a statement for any
 * stretch of rows by position. The fixture fills a licence table and a renewal archive. Every case
 * reads rows both through the plain ordered statement and through rowsStatement, and compares the
 * two name by name. Further tests cover a refused build, isCurrent after writes of many kinds, and
 * rangeIsWide's judgement of how much of a table a range holds.
 */
#include <functional>

#include "context/Startup.h"
#include "store/Recordset.h"
#include "store/ResultIndex.h"
#include "support/DataTest.h"

namespace {

// More rows than a few stretches, numbered out of the order in which they were added, with every tenth cancelled.
// The renewal archive holds each number several times and some rows without a number.
class ResultIndexTest : public DataTest
{
protected:
    static constexpr int kRows = 5000;

    void SetUp() override
    {
        DataTest::SetUp();
        // Numbers come from (i*7919) % 100003, so their order differs from rowid order. Every
        // tenth row is cancelled. The day cycles through 28 values, about 178 rows to a day.
        ASSERT_EQ(1,
                  context->database.executeStatement(
                          QStringLiteral("with recursive n(i) as (select 1 union all select i+1 from n where i<%1) "
                                         "insert into 发证数据(单位名称,许可证号,发证备注,发证日期) select '单位'||i, "
                                         "printf('某餐证字（2025）%06d号', (i*7919) % 100003), "
                                         "case when i % 10 = 0 then '注销' else '新发' end, "
                                         "printf('2020-01-%02d 00:00:00', 1 + i % 28) from n")
                                  .arg(kRows)));
        // The archive number is i % 1500 in four digits, so each number is shared by several rows.
        // Every 97th row, 51 in all, has no number.
        ASSERT_EQ(1, context->database.executeStatement(
                             QStringLiteral("with recursive n(i) as (select 1 union all select i+1 from n where i<%1) "
                                            "insert into 延续备份(单位名称,许可证号) select '旧单位'||i, "
                                            "case when i % 97 = 0 then null else printf('%04d', i % 1500) end "
                                            "from n")
                                     .arg(kRows)));
    }

    // The unit names of the whole result, in order, as the plain statement gives them.
    QStringList expectedNames(const RowQuery &query, const QString &order)
    {
        QStringList names;
        // The condition and values go in unchanged. The order passed in must break ties as the
        // index does, or rows with equal keys could come back in either order.
        Recordset rs(context->database);
        rs.openQuery(QStringLiteral("select 单位名称 from ") + query.table
                             + (query.condition.isEmpty() ? QString() : QStringLiteral(" where ") + query.condition)
                             + QStringLiteral(" order by ") + order,
                     query.values);
        for (rs.moveFirst(); !rs.atEnd(); rs.moveNext())
            names << rs.readText(QStringLiteral("单位名称"));
        return names;
    }

    QStringList readNames(const ResultIndex &index, int first, int n)
    {
        // rowsStatement gives the SQL and the bound values for n rows starting at position first.
        // Run on its own, that statement must give exactly that page.
        const Statement statement = index.rowsStatement(first, n);
        Recordset rs(context->database);
        rs.openQuery(statement.sql, statement.values);
        QStringList names;
        for (rs.moveFirst(); !rs.atEnd(); rs.moveNext())
            names << rs.readText(QStringLiteral("单位名称"));
        return names;
    }
};

struct IndexCase
{
    const char *name;
    RowQuery query;
    QString order; // the order the plain statement gives, ties broken as the index breaks them
    bool keepsRowIds;
};

TEST_F(ResultIndexTest, EveryStretchReadsAsThePlainStatementGivesIt)
{
    const QString inForce = QStringLiteral("发证备注<>'注销'");
    // The cases cover a unique order over most rows, a repeated key with nulls, a rare name read
    // along the order's index and the same name scanned and sorted, no order at all, a narrow date
    // range, and a condition that matches nothing.
    const QList<IndexCase> cases = {
            {"UniqueNumbersInForce",
             {QStringLiteral("发证数据"), inForce, {}, QStringLiteral("许可证号"), true},
             QStringLiteral("许可证号"),
             false},
            {"RepeatedAndMissingNumbers",
             {QStringLiteral("延续备份"), {}, {}, QStringLiteral("许可证号"), false},
             QStringLiteral("许可证号, rowid"),
             false},
            {"ARareNameFarApart",
             {QStringLiteral("发证数据"),
              QStringLiteral("单位名称 like ? and ") + inForce,
              {QStringLiteral("%33%")},
              QStringLiteral("许可证号"),
              true},
             QStringLiteral("许可证号"),
             false},
            {"ANameScannedAndSorted",
             [&] {
                 RowQuery query{QStringLiteral("发证数据"),
                                QStringLiteral("单位名称 like ? and ") + inForce,
                                {QStringLiteral("%33%")},
                                QStringLiteral("许可证号"),
                                true};
                 // With scanTable set, the same query is expected to keep row ids, unlike
                 // ARareNameFarApart.
                 query.scanTable = true;
                 return query;
             }(),
             QStringLiteral("许可证号"),
             true},
            {"TheTablesOwnOrder",
             {QStringLiteral("发证数据"), QStringLiteral("单位名称 like ?"), {QStringLiteral("%1%")}, {}, false},
             QStringLiteral("rowid"),
             false},
            {"ANarrowRangeTheEngineSorts",
             {QStringLiteral("发证数据"),
              QStringLiteral("发证日期 between ? and ? and ") + inForce,
              {QStringLiteral("2020-01-03 00:00:00"), QStringLiteral("2020-01-04 23:59:59")},
              QStringLiteral("许可证号"),
              true},
             QStringLiteral("许可证号"),
             true},
            {"NothingThroughTheNameIndex",
             {QStringLiteral("发证数据"),
              QStringLiteral("单位名称 = ?"),
              {QStringLiteral("无此单位")},
              QStringLiteral("许可证号"),
              true},
             QStringLiteral("许可证号"),
             true},
    };
    // The server's planner weighs sorting against an index by its own costs, and over a table this small it sorts
    // nearly everything; with sorting ruled out, and the table's pages marked all-visible as over a million settled
    // licences, it walks a unique order's index alone.
    QList<bool> sortingRuledOut{false};
    // Only the server gets the second pass.
    if (context->database.onServer())
        sortingRuledOut << true;
    for (bool ruledOut : sortingRuledOut) {
        if (ruledOut) {
            // Statistics and page visibility are refreshed before sort is switched off. A plain
            // set lasts for the rest of the connection's session.
            ASSERT_TRUE(context->database.write(QStringLiteral("vacuum analyze 发证数据")).ok);
            ASSERT_TRUE(context->database.write(QStringLiteral("set enable_sort = off")).ok);
        }
        for (const IndexCase &c : cases) {
            // Only cases with a unique order are repeated with sorting ruled out.
            if (ruledOut && !c.query.uniqueOrder)
                continue;
            SCOPED_TRACE(c.name);
            const QStringList expected = expectedNames(c.query, c.order);
            ResultIndex index;
            QString error;
            // On failure, build puts the engine's message into error, and it is printed with the
            // failed assertion.
            ASSERT_TRUE(index.build(context->database, c.query, &error)) << error.toStdString();
            // On the server the rows must agree whichever way it chose.
            if (!context->database.onServer())
                EXPECT_EQ(c.keepsRowIds, index.keepsRowIds());
            else if (ruledOut)
                EXPECT_FALSE(index.keepsRowIds()) << "the walk along the order";
            // The index must count exactly the rows the plain statement returns.
            ASSERT_EQ(expected.size(), index.count());

            // Pages on both sides of a stretch's first row, the last page, and the whole result in blocks.
            const int n = index.count();
            // Starts of kLongestStretch - 1 and kLongestStretch make a 22-row page straddle the
            // second stretch's first row and begin right on it. max(0, n - 5) asks for 22 rows
            // where only five remain, or covers all of a short result.
            for (int first : {0, ResultIndex::kLongestStretch - 1, ResultIndex::kLongestStretch, std::max(0, n - 5)})
                EXPECT_EQ(expected.mid(first, 22), readNames(index, first, 22)) << "from " << first;
            // Blocks of two sizes, so that reads begin on either side of the stretches' first rows.
            for (int block : {700, 13}) {
                QStringList all;
                // Reads continue until first reaches n, and the last block is cut short by the end
                // of the result.
                for (int first = 0; first < n; first += block)
                    all << readNames(index, first, block);
                EXPECT_EQ(expected, all) << "in blocks of " << block;
            }
            // Position n is one past the last row and gives nothing.
            EXPECT_TRUE(readNames(index, n, 22).isEmpty());
        }
    }
}

TEST_F(ResultIndexTest, ARefusedStatementGivesItsMessageAndNoRows)
{
    ResultIndex index;
    QString error;
    // The condition names a column the table lacks, so the engine refuses the statement.
    EXPECT_FALSE(index.build(context->database, {QStringLiteral("发证数据"), QStringLiteral("没有的列 = 1")}, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("没有的列"))) << error.toStdString();
    EXPECT_EQ(0, index.count());
    // A failed build leaves the index empty and marked as not built.
    EXPECT_FALSE(index.isBuilt());
}

// A write made after the index is built, and whether the index should still count as current
// afterwards.
struct WriteCase
{
    const char *name;
    std::function<void(AppContext &)> write;
    bool stillCurrent;
};

// A kept index must never outlive a write that could change the rows it describes, wherever the write came from.
TEST_F(ResultIndexTest, TellsWhenTheDataHasChangedSinceItWasBuilt)
{
    // Only the log write leaves the index current. Every other case must make isCurrent false: a
    // write to another table, a rolled-back write, a write from a second connection, and even
    // reopening the connection with nothing written.
    const QList<WriteCase> cases = {
            {"NothingWritten", [](AppContext &) {}, true},
            {"AnOperationLogRow", [](AppContext &c) { ASSERT_TRUE(writeLog(c, QStringLiteral("查看"))); }, true},
            {"AnUpdateThroughTheConnection",
             [](AppContext &c) {
                 ASSERT_EQ(1, c.database.executeStatement(
                                      QStringLiteral("update 发证数据 set 发证备注='注销' where 单位名称='单位1'")));
             },
             false},
            {"AWriteToAnotherTable",
             [](AppContext &c) {
                 ASSERT_EQ(1, c.database.executeStatement(QStringLiteral("insert into 所属区域 values ('东区')")));
             },
             false},
            {"ATableEmptiedAtOnce",
             [](AppContext &c) { ASSERT_EQ(1, c.database.executeStatement(QStringLiteral("delete from 延续备份"))); },
             false},
            {"AWriteRolledBack",
             [](AppContext &c) {
                 ASSERT_TRUE(c.database.beginTransaction());
                 ASSERT_EQ(1, c.database.executeStatement(QStringLiteral("delete from 发证数据 where rowid=1")));
                 ASSERT_TRUE(c.database.rollbackTransaction());
             },
             false},
            {"AnotherWorkstation",
             [](AppContext &c) {
                 // A second context over the same paths writes to the same database file through
                 // its own connection, as another workstation would.
                 AppContext other(c.paths, c.prompter, c.clock, c.shell, c.office);
                 ASSERT_TRUE(openOfficeDatabase(other));
                 ASSERT_EQ(1, other.database.executeStatement(QStringLiteral("delete from 发证数据 where rowid=2")));
             },
             false},
            {"TheConnectionOpenedAgain",
             [](AppContext &c) {
                 c.database.closeDatabase();
                 ASSERT_TRUE(openOfficeDatabase(c));
             },
             false},
    };
    for (const WriteCase &c : cases) {
        SCOPED_TRACE(c.name);
        ResultIndex index;
        ASSERT_TRUE(
                index.build(context->database, {QStringLiteral("发证数据"), {}, {}, QStringLiteral("许可证号"), true}));
        // The index is current right after build, so any change seen below comes from the write.
        ASSERT_TRUE(index.isCurrent(context->database));
        c.write(*context);
        EXPECT_EQ(c.stillCurrent, index.isCurrent(context->database));
    }
}

// rangeIsWide judges how many of a table's rows fall between two bounds of a column, with an empty
// QVariant leaving that side open. It counts as wide above a sixteenth of the rows, about 312 of
// 5000.
TEST_F(ResultIndexTest, ARangeIsWideWhenItHoldsMoreThanASixteenthOfTheTable)
{
    LicenceDatabase &db = context->database;
    const QString column = QStringLiteral("发证日期");
    // One day of 28 holds about 180 of the 5000 rows, two weeks about half.
    EXPECT_FALSE(rangeIsWide(db, QStringLiteral("发证数据"), column, QStringLiteral("2020-01-03 00:00:00"),
                             QStringLiteral("2020-01-03 23:59:59")));
    EXPECT_TRUE(rangeIsWide(db, QStringLiteral("发证数据"), column, QStringLiteral("2020-01-01 00:00:00"),
                            QStringLiteral("2020-01-14 23:59:59")));
    // Open below, everything up to day 14 is about half the rows.
    EXPECT_TRUE(rangeIsWide(db, QStringLiteral("发证数据"), column, QVariant(), QStringLiteral("2020-01-14 23:59:59")));
    // A range that starts after every stored date holds no rows.
    EXPECT_FALSE(
            rangeIsWide(db, QStringLiteral("发证数据"), column, QStringLiteral("2021-01-01 00:00:00"), QVariant()));
}

} // namespace
