#include <QWidget>

#include <gtest/gtest.h>

#include "widgets/Grid.h"
#include "register/RegisterRow.h"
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

} // namespace
