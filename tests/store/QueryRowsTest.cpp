/*
 * Exercises QueryRows, which opens a RowQuery over the database and serves display rows by
 * position, and its forEachKey walk over chosen ranges of rows. The first test checks how each
 * column kind formats its cells. The second checks that the keys handed to a callback are the ones
 * the selected rows showed, even while the callback's own writes remove those rows from the
 * query's result.
 */
#include "store/QueryRows.h"
#include "store/Recordset.h"
#include "support/DataTest.h"

namespace {

using QueryRowsTest = DataTest;

TEST_F(QueryRowsTest, CellsShowDatesAreasAndNumbersAsTheRegisterDoes)
{
    // Two licences that differ in name, number and area. The second has no area, and both have an
    // empty start date, so each formatter meets both a value and a missing one.
    LicenceRecord l = testLicence(QStringLiteral("东街饭店"), QStringLiteral("某餐证字（2025）123456000001号"));
    l.issueDate = QDateTime(QDate(2025, 3, 5), QTime(14, 30));
    l.startDate = QDateTime();
    l.businessArea = 12.346;
    insertLicence(l);
    l.unitName = QStringLiteral("西街饭店");
    l.licenceNumber = QStringLiteral("某餐证字（2025）123456000002号");
    l.businessArea.reset();
    insertLicence(l);

    // The query orders by licence number. Each ListColumn kind decides the text of its cell:
    // 12.346 shows as 12.35, a missing area as empty text, and an empty date as 1899年12月30日.
    QueryRows rows(context->database, {QStringLiteral("发证数据"), {}, {}, QStringLiteral("许可证号"), true},
                   {ListColumn::runningNumber(), ListColumn::text(QStringLiteral("单位名称")),
                    ListColumn::day(QStringLiteral("发证日期")), ListColumn::dateTime(QStringLiteral("发证日期")),
                    ListColumn::day(QStringLiteral("起始时间")), ListColumn::area(QStringLiteral("营业面积"))});
    ASSERT_TRUE(rows.open());
    EXPECT_EQ(2, rows.rowCount());
    EXPECT_EQ(6, rows.columnCount());
    EXPECT_EQ((QList<QStringList>{{"1", "东街饭店", "2025年3月5日", "2025年3月5日14时30分", "1899年12月30日", "12.35"},
                                  {"2", "西街饭店", "2025年3月5日", "2025年3月5日14时30分", "1899年12月30日", ""}}),
              rows.rows(0, 22));
    // Reading from row 1 keeps the running number 2, so numbering counts from the start of the
    // result, not from the start of the page.
    EXPECT_EQ((QList<QStringList>{{"2", "西街饭店", "2025年3月5日", "2025年3月5日14时30分", "1899年12月30日", ""}}),
              rows.rows(1, 22));
    // A start equal to the row count gives no rows rather than failing.
    EXPECT_TRUE(rows.rows(2, 22).isEmpty());
}

// A query to cancel through, and whether its index is expected to keep row ids on the embedded
// engine.
struct KeyCase
{
    const char *name;
    RowQuery query;
    bool keepsRowIds;
};

// Batch cancellation walks the selected rows and cancels each licence it is given; a cancelled licence leaves the
// list, and the rows still to come must be exactly the ones that were selected.
TEST_F(QueryRowsTest, SelectedKeysStayTheRowsShownWhileEachIsCancelled)
{
    const QString inForce = QStringLiteral("发证备注<>'注销'");
    const QList<KeyCase> cases = {
            {"ByNumber", {QStringLiteral("发证数据"), inForce, {}, QStringLiteral("许可证号"), true}, false},
            {"InTheTablesOrder",
             {QStringLiteral("发证数据"), QStringLiteral("单位名称 like ? and ") + inForce, {QStringLiteral("%1%")}},
             false},
            {"SortedByTheEngine",
             {QStringLiteral("发证数据"),
              QStringLiteral("发证日期 between ? and ? and ") + inForce,
              {QStringLiteral("2020-01-01 00:00:00"), QStringLiteral("2020-01-09 23:59:59")},
              QStringLiteral("许可证号"),
              true},
             true},
    };
    for (const KeyCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case empties the table and refills it, because the previous case cancelled the
        // licences it selected.
        ASSERT_EQ(1, context->database.executeStatement(QStringLiteral("delete from 发证数据")));
        // 6000 rows whose numbers come from (i*7919) % 100003, so number order differs from
        // insertion order. The day of the month cycles through 28 values.
        ASSERT_EQ(1, context->database.executeStatement(QStringLiteral(
                             "with recursive n(i) as (select 1 union all select i+1 from n where i<6000) "
                             "insert into 发证数据(单位名称,许可证号,发证备注,发证日期) select '单位'||i, "
                             "printf('某餐证字（2025）%06d号', (i*7919) % 100003), '新发', "
                             "printf('2020-01-%02d 00:00:00', 1 + i % 28) from n")));
        QueryRows rows(context->database, c.query, {ListColumn::text(QStringLiteral("许可证号"))},
                       QStringLiteral("许可证号"));
        ASSERT_TRUE(rows.open());
        // The server's planner weighs sorting against an index by its own costs; the keys must agree either way.
        if (!context->database.onServer())
            ASSERT_EQ(c.keepsRowIds, rows.index().keepsRowIds());
        // The ranges include both ends: rows 10 to 20 give eleven, the middle range gives seven,
        // and the last two rows give two. That is the 20 checked below.
        const QList<std::pair<int, int>> ranges = {{10, 20},
                                                   {rows.rowCount() / 2 - 3, rows.rowCount() / 2 + 3},
                                                   {rows.rowCount() - 2, rows.rowCount() - 1}};
        QStringList selected;
        for (const auto &[first, last] : ranges) {
            for (const QStringList &row : rows.rows(first, last - first + 1))
                selected << row.first();
        }
        ASSERT_EQ(11 + 7 + 2, selected.size());

        QStringList visited;
        // The callback cancels each licence, which takes it out of the inForce condition. The walk
        // must still give the keys in the order they were shown, with none skipped or repeated.
        EXPECT_TRUE(rows.forEachKey(ranges, [&](const QString &number) {
            visited << number;
            return context->database.executeStatement(
                           QStringLiteral("update 发证数据 set 发证备注='注销' where 许可证号=?"), {number})
                   == 1;
        }));
        EXPECT_EQ(selected, visited);
        // Each visited key matched exactly one row, so the count of cancelled rows equals the
        // count selected.
        EXPECT_EQ(selected.size(), countRows(QStringLiteral("发证数据"), QStringLiteral("发证备注='注销'")));

        QStringList firstThree;
        // A QueryRows with no display columns still serves keys.
        QueryRows again(context->database, c.query, {}, QStringLiteral("许可证号"));
        ASSERT_TRUE(again.open());
        EXPECT_TRUE(again.forEachKey({{0, 100}}, [&](const QString &number) {
            firstThree << number;
            // Returning false after the third key stops the walk. forEachKey still reports
            // success, so a stop asked for by the callback is not treated as a failure.
            return firstThree.size() < 3;
        }));
        EXPECT_EQ(3, firstThree.size());
    }
}

} // namespace
