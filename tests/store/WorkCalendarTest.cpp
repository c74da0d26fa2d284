/*
 * Tests WorkCalendar, counting working days from weekdays plus dated exceptions, and
 * parseCalendarFile, which turns an arrangement file into days, bad line numbers and years. The
 * store tests run on the fixture's database: they set, list, remove and replace days, load a
 * WorkCalendar from the table, and check that the table itself refuses a repeated date, an unknown
 * kind and text that is not a date.
 */
#include <gtest/gtest.h>

#include "platform/Gbk.h"
#include "store/WorkCalendar.h"
#include "support/DataTest.h"

namespace {

// 2026-03-05 is a Thursday.
TEST(WorkCalendar, WorkingDaysBetweenTwoDays)
{
    // 7 March, a Saturday, becomes a working day, and 9 March, a Monday, a day off.
    const WorkCalendar calendar({{QDate(2026, 3, 9), DayKind::Off}, {QDate(2026, 3, 7), DayKind::Working}});
    const WorkCalendar none;
    // Each case holds a reference to calendar or none, both declared above, so the references
    // outlive the array.
    const struct
    {
        const char *name;
        const WorkCalendar &calendar;
        QDate from;
        QDate to;
        int days;
    } cases[] = {
            {"SameDay", calendar, QDate(2026, 3, 5), QDate(2026, 3, 5), 0},
            {"FridayToMondayWithoutCalendar", none, QDate(2026, 3, 6), QDate(2026, 3, 9), 1},
            {"FridayToMondayOff", calendar, QDate(2026, 3, 6), QDate(2026, 3, 9), 1},
            {"ThursdayToTuesday", calendar, QDate(2026, 3, 5), QDate(2026, 3, 10), 3},
            {"Backwards", calendar, QDate(2026, 3, 10), QDate(2026, 3, 5), -3},
            {"SaturdayWorked", calendar, QDate(2026, 3, 6), QDate(2026, 3, 7), 1},
            {"SundayNotWorked", calendar, QDate(2026, 3, 7), QDate(2026, 3, 8), 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.days, c.calendar.workingDaysBetween(c.from, c.to));
    }
    EXPECT_TRUE(calendar.isWorkingDay(QDate(2026, 3, 7)));
    EXPECT_FALSE(calendar.isWorkingDay(QDate(2026, 3, 9)));
    EXPECT_TRUE(calendar.isWorkingDay(QDate(2026, 3, 10)));
}

struct FileCase
{
    const char *name;
    QByteArray bytes;
    QList<CalendarDay> days;
    QList<int> badLines;
};

TEST(WorkCalendar, ReadsAnArrangementFile)
{
    const CalendarDay oct1{QDate(2025, 10, 1), DayKind::Off};
    const CalendarDay sep28{QDate(2025, 9, 28), DayKind::Working};
    // Leading zeros, spaces, tabs, a full-width comma, a BOM, CRLF and GBK bytes are all accepted.
    // A header line, # comments and blank lines are skipped without being reported as bad.
    const FileCase cases[] = {
            {"OneDayALine", "2025-10-01,休\n2025-09-28,班\n", {oct1, sep28}, {}},
            {"WindowsLinesAndBom",
             "\xEF\xBB\xBF"
             "2025-10-01,休\r\n2025-09-28,班\r\n",
             {oct1, sep28},
             {}},
            {"WithoutLeadingZeros", "2025-10-1,休\n2025-9-28,班", {oct1, sep28}, {}},
            {"FullWidthCommaSpacesAndTab", " 2025-10-01 ， 休 \n2025-09-28\t班\n", {oct1, sep28}, {}},
            {"HeaderCommentsAndBlankLines", "日期,类别\n# 国庆节\n\n2025-10-01,休\n", {oct1}, {}},
            {"TrailingComma", "2025-10-01,休,\n", {oct1}, {}},
            {"TypedInGbk", gbk::encode(QStringLiteral("2025-10-01,休\n2025-09-28,班\n")), {oct1, sep28}, {}},
            {"TheLastOfTwoLinesForADayCounts", "2025-10-01,班\n2025-09-28,班\n2025-10-01,休\n", {oct1, sep28}, {}},
            {"NoSuchDay", "2025-10-01,休\n2025-02-30,休\n", {oct1}, {2}},
            {"UnknownKind", "2025-10-01,放假\n", {}, {1}},
            {"NoKind", "2025-10-01\n2025-10-02,休\n", {{QDate(2025, 10, 2), DayKind::Off}}, {1}},
            {"OtherDateForm", "2025/10/01,休\n", {}, {1}},
            {"Empty", "", {}, {}},
    };
    for (const FileCase &c : cases) {
        SCOPED_TRACE(c.name);
        const CalendarFile file = parseCalendarFile(c.bytes);
        EXPECT_EQ(c.days, file.days);
        EXPECT_EQ(c.badLines, file.badLines);
        EXPECT_EQ(file.badLines.size(), file.badLineTexts.size());
    }
    // years() gives each year once and in ascending order, whatever the order of the lines.
    EXPECT_EQ((QList<int>{2025, 2026}), parseCalendarFile("2026-01-01,休\n2025-10-01,休\n2025-09-28,班\n").years());
}

using WorkCalendarStoreTest = DataTest;

// A day is set, set again as the other kind, listed with its year and taken out; a year's arrangement replaces
// the days of the years it covers and no others.
TEST_F(WorkCalendarStoreTest, DaysAreKeptByYearAndReplacedByAnArrangement)
{
    // Setting the same date again replaces its kind instead of adding a row.
    ASSERT_TRUE(setCalendarDay(context->database, {QDate(2025, 10, 1), DayKind::Working}));
    ASSERT_TRUE(setCalendarDay(context->database, {QDate(2025, 10, 1), DayKind::Off}));
    ASSERT_TRUE(setCalendarDay(context->database, {QDate(2025, 12, 31), DayKind::Off}));
    ASSERT_TRUE(setCalendarDay(context->database, {QDate(2026, 1, 1), DayKind::Off}));
    EXPECT_EQ((QList<CalendarDay>{{QDate(2025, 10, 1), DayKind::Off}, {QDate(2025, 12, 31), DayKind::Off}}),
              calendarDaysOfYear(context->database, 2025));
    EXPECT_EQ(1, calendarDaysOfYear(context->database, 2026).size());
    EXPECT_TRUE(calendarDaysOfYear(context->database, 2024).isEmpty());

    ASSERT_TRUE(removeCalendarDay(context->database, QDate(2025, 12, 31)));
    // Only years that hold rows are returned, each with its count: 2024 is absent, and 2025 keeps
    // one day after the removal.
    EXPECT_EQ((QList<std::pair<int, int>>{{2025, 1}, {2026, 1}}),
              calendarYearsHeld(context->database, {2024, 2025, 2026}));

    const QList<CalendarDay> arrangement = {{QDate(2025, 9, 28), DayKind::Working}, {QDate(2025, 10, 2), DayKind::Off}};
    // The 2025 days are replaced by those of the arrangement, so 1 October is gone; 2026 is
    // untouched.
    ASSERT_TRUE(replaceCalendarYears(context->database, arrangement));
    EXPECT_EQ(arrangement, calendarDaysOfYear(context->database, 2025));
    EXPECT_EQ(1, calendarDaysOfYear(context->database, 2026).size()) << "a year the file does not cover stays";

    const WorkCalendar calendar = loadWorkCalendar(context->database);
    EXPECT_TRUE(calendar.isWorkingDay(QDate(2025, 9, 28)));
    EXPECT_FALSE(calendar.isWorkingDay(QDate(2025, 10, 2)));
    EXPECT_TRUE(calendar.isWorkingDay(QDate(2025, 10, 1))) << "replaced by the arrangement, a Wednesday again";
    EXPECT_FALSE(calendar.isWorkingDay(QDate(2026, 1, 1)));
}

// Only 休 and 班 are days of the calendar, each date once: the engine refuses anything else.
TEST_F(WorkCalendarStoreTest, TheTableTakesOnlyDaysOfItsTwoKinds)
{
    // executeStatement gives the affected row count, so a row the table refuses counts 0.
    const auto insert = [this](const QVariant &day, const QString &kind) {
        return context->database.executeStatement(QStringLiteral("insert into 节假日(日期, 类别) values (?, ?)"),
                                                  {day, kind});
    };
    EXPECT_EQ(1, insert(QDate(2025, 10, 1), QStringLiteral("休")));
    // The same date with the other kind is refused as a duplicate, so no second row for a day.
    EXPECT_EQ(0, insert(QDate(2025, 10, 1), QStringLiteral("班")));
    EXPECT_EQ(0, insert(QDate(2025, 10, 2), QStringLiteral("放假")));
    EXPECT_EQ(0, insert(QStringLiteral("2025年10月3日"), QStringLiteral("休")));
    EXPECT_EQ(1, countRows(QStringLiteral("节假日")));
}

} // namespace
