#include <QWidget>

#include <gtest/gtest.h>

#include "widgets/Grid.h"
#include "register/RegisterRow.h"
#include "store/Recordset.h"
#include "support/DataTest.h"
#include "support/QtPrinters.h"
#include "support/TestLicence.h"

namespace {

TEST(ParseDateText, ReadsTheRegistersDates)
{
    const std::pair<const char *, QDate> cases[] = {{"2014年3月5日", QDate(2014, 3, 5)},
                                                    {"2020年12月31日", QDate(2020, 12, 31)},
                                                    {"1899年12月30日", QDate(1899, 12, 30)},
                                                    {"2014年3月5日9时5分7秒", QDate(2014, 3, 5)},
                                                    {"", QDate()},
                                                    {"2014-3-5", QDate()},
                                                    {"2014年2月30日", QDate()}};
    for (const auto &[text, date] : cases)
        EXPECT_EQ(date, parseDateText(QString::fromUtf8(text))) << text;
}

// What the editor loads from a register row is the licence the row shows: every column in its own cell, the dates
// to the day, the area as shown.
TEST(RegisterRow, ReadsBackTheLicenceItShows)
{
    LicenceRecord shown = testLicence();
    shown.issueDate = QDateTime(QDate(2025, 6, 1), QTime(14, 30));
    shown.startDate = QDateTime(QDate(2025, 6, 2), QTime(0, 0));
    shown.endDate = QDateTime(QDate(2028, 6, 1), QTime(0, 0));
    shown.issueKind = QStringLiteral("变更");
    shown.businessArea = 12.346;
    LicenceRecord noArea = testLicence(QStringLiteral("西街饭店"), QStringLiteral("某餐证字（2025）123456000002号"));
    noArea.businessArea.reset();

    QWidget window;
    Grid grid(&window);
    grid.setColumns(QStringList(16, QStringLiteral("列")), {});
    grid.setRows(3);
    for (const auto &[row, licence] : {std::pair{1, shown}, std::pair{2, noArea}}) {
        const QStringList cells = registerRowTexts(licence, row);
        ASSERT_EQ(16, cells.size());
        for (int column = 0; column < cells.size(); ++column)
            grid.setCell(row, column, cells.at(column));
    }
    EXPECT_EQ(QStringLiteral("2025年6月1日"), registerCell(grid, 1, RegisterColumn::IssueDate));
    EXPECT_EQ(QStringLiteral("12.35"), registerCell(grid, 1, RegisterColumn::BusinessArea));

    LicenceRecord expected = shown;
    expected.issueDate = QDateTime(QDate(2025, 6, 1), QTime(0, 0));
    expected.businessArea = 12.35;
    EXPECT_EQ(expected, licenceAtRow(grid, 1));
    EXPECT_EQ(noArea, licenceAtRow(grid, 2));
    EXPECT_EQ(LicenceRecord(), licenceAtRow(grid, 3)) << "a row without a licence";
}

// The page reads its rows' texts straight from the cursor; they are the texts of the licence read whole, whatever
// the stored dates hold.
using RegisterRowFromCursor = DataTest;

TEST_F(RegisterRowFromCursor, GivesTheTextsOfTheLicenceReadWhole)
{
    insertLicences(6);
    LicenceDatabase &db = context->database;
    // The table takes only texts of the stored form, yet not only real days and times.
    const std::pair<const char *, const char *> stored[] = {
            {"2025-06-01 14:30:05", "2025-06-02 00:00:00"}, // a time of day; midnight
            {"2024-02-29 23:59:59", "0001-01-01 00:00:00"}, // a leap day; the first year
            {"2023-02-29 00:00:00", "2025-13-01 00:00:00"}, // no such day; no such month
            {"2025-06-00 00:00:00", "0000-01-01 00:00:00"}, // day zero; year zero
            {"2025-06-01 24:00:00", "2025-06-01 29:59:59"}, // no such hour
    };
    int n = 1;
    for (const auto &[issued, ends] : stored) {
        ASSERT_EQ(1, db.executeStatement(
                             QStringLiteral("update 发证数据 set 发证日期=?, 终止时间=? where 单位名称=?"),
                             {QString::fromUtf8(issued), QString::fromUtf8(ends), QStringLiteral("单位%1").arg(n++)}));
    }
    ASSERT_EQ(1, db.executeStatement(
                         QStringLiteral(
                                 "update 发证数据 set 起始时间=null, 终止时间=null, 营业面积=null where 单位名称=?"),
                         {QStringLiteral("单位6")}));

    Recordset whole(db);
    Recordset texts(db);
    const QString sql = QStringLiteral("select * from 发证数据 order by 许可证号");
    whole.openQuery(sql);
    texts.openQuery(sql);
    int rows = 0;
    for (; !whole.atEnd() && !texts.atEnd(); whole.moveNext(), texts.moveNext(), ++rows)
        EXPECT_EQ(registerRowTexts(LicenceRecord::fromRow(whole), rows + 1), registerRowTexts(texts, rows + 1));
    EXPECT_EQ(6, rows);
}

} // namespace
