/*
 * Pins two functions: validityEnd, which gives the last valid day of a term, and checkDates, which
 * reports the first problem among an issue date, a start and an end for a term given in years.
 */
#include <gtest/gtest.h>

#include "lifecycle/EditorDates.h"

namespace {

TEST(ValidityEnd, IsTheTermLaterLessOneDay)
{
    // 2016-02-29 plus one year gives 2017-02-27, not 02-28. A term of 0 years yields the day
    // before the start, 2026-02-28.
    const std::tuple<QDate, int, QDate> cases[]
            = {{QDate(2015, 3, 5), 4, QDate(2019, 3, 4)},   {QDate(2016, 2, 29), 1, QDate(2017, 2, 27)},
               {QDate(2016, 2, 29), 4, QDate(2020, 2, 28)}, {QDate(2016, 1, 1), 4, QDate(2019, 12, 31)},
               {QDate(2026, 3, 5), 3, QDate(2029, 3, 4)},   {QDate(2026, 3, 1), 0, QDate(2026, 2, 28)}};
    for (const auto &[start, years, end] : cases)
        EXPECT_EQ(end, validityEnd(start, years)) << start.toString(Qt::ISODate).toStdString() << " + " << years;
}

struct DateCheckCase
{
    const char *name;
    QDate issue;
    QDate start;
    QDate end;
    DateCheck expected;
};

class DateCheckTest : public ::testing::TestWithParam<DateCheckCase>
{
};

TEST_P(DateCheckTest, ChecksInOrderWithATermOfFourYears)
{
    const DateCheckCase &c = GetParam();
    // ComputedFromNewYear shows that checkDates does not accept every end validityEnd returns:
    // 2016-01-01 to 2019-12-31 spans 2019 − 2016 = 3 calendar years against a term of 4, so the
    // result is TermDiffers.
    EXPECT_EQ(c.expected, checkDates(c.issue, c.start, c.end, 4));
}

// IssueDiffersBeforeStartAfterEnd has both faults and gets IssueDiffersFromStart, so that check
// comes before StartAfterEnd. SameDayIsNotAfter shows that an end equal to the start is not after
// it.
INSTANTIATE_TEST_SUITE_P(
        Cases, DateCheckTest,
        ::testing::Values(DateCheckCase{"FourCalendarYears", QDate(2015, 3, 5), QDate(2015, 3, 5), QDate(2019, 3, 4),
                                        DateCheck::Passed},
                          DateCheckCase{"ComputedFromNewYearIsThreeCalendarYears", QDate(2016, 1, 1), QDate(2016, 1, 1),
                                        QDate(2019, 12, 31), DateCheck::TermDiffers},
                          DateCheckCase{"IssueAfterStart", QDate(2016, 5, 1), QDate(2016, 1, 1), QDate(2020, 1, 1),
                                        DateCheck::IssueDiffersFromStart},
                          DateCheckCase{"IssueDiffersBeforeStartAfterEnd", QDate(2016, 5, 1), QDate(2016, 1, 1),
                                        QDate(2015, 1, 1), DateCheck::IssueDiffersFromStart},
                          DateCheckCase{"StartAfterEnd", QDate(2016, 1, 1), QDate(2016, 1, 1), QDate(2015, 12, 31),
                                        DateCheck::StartAfterEnd},
                          DateCheckCase{"SameDayIsNotAfter", QDate(2016, 1, 1), QDate(2016, 1, 1), QDate(2016, 1, 1),
                                        DateCheck::TermDiffers}),
        [](const auto &info) { return std::string(info.param.name); });

} // namespace
