/*
 * Tests the text forms in Texts: DateText and its digit-wise variants, QueryDateText, NumberText,
 * the stored date-time form with its day bounds, and roundHalfAway. The parameterised suite fixes
 * when DateText shows the hour, minutes and seconds.
 */
#include <gtest/gtest.h>

#include "store/Texts.h"

namespace {

struct DateTextCase
{
    const char *name;
    QDateTime value;
    const char *expected;
};

class DateTextTest : public ::testing::TestWithParam<DateTextCase>
{
};

TEST_P(DateTextTest, FormsTheOfficeText)
{
    EXPECT_EQ(QString::fromUtf8(GetParam().expected), DateText(GetParam().value));
}

// DateText writes only as much time as is needed: midnight gives the date alone, 9:00 adds the
// hour, 14:30 adds the minutes, and any non-zero second writes all three, so 9:00:30 shows "0分".
INSTANTIATE_TEST_SUITE_P(
        Cases, DateTextTest,
        ::testing::Values(
                DateTextCase{"Midnight", QDateTime(QDate(2014, 3, 5), QTime(0, 0)), "2014年3月5日"},
                DateTextCase{"FullHour", QDateTime(QDate(2014, 3, 5), QTime(9, 0)), "2014年3月5日9时"},
                DateTextCase{"FullMinute", QDateTime(QDate(2014, 3, 5), QTime(14, 30)), "2014年3月5日14时30分"},
                DateTextCase{"Seconds", QDateTime(QDate(2014, 3, 5), QTime(9, 5, 7)), "2014年3月5日9时5分7秒"},
                DateTextCase{"SecondsWithZeroMinute", QDateTime(QDate(2014, 3, 5), QTime(9, 0, 30)),
                             "2014年3月5日9时0分30秒"},
                DateTextCase{"ZeroDate", zeroDateTime(), "1899年12月30日"},
                DateTextCase{"DoubleDigits", QDateTime(QDate(2020, 12, 31), QTime(23, 59, 59)),
                             "2020年12月31日23时59分59秒"}),
        [](const auto &info) { return std::string(info.param.name); });

// The day alone, written digit by digit for the years 1 to 9999 and through the pattern outside them.
TEST(DateText, OfADayHasNoLeadingZerosInAnyYear)
{
    // Years with four digits or fewer are written without padding (year 1 gives "1年"); year 10000
    // and negative years still give the same pattern.
    const std::pair<QDate, const char *> cases[] = {
            {QDate(2014, 3, 5), "2014年3月5日"},  {QDate(2020, 12, 31), "2020年12月31日"},
            {QDate(1899, 12, 30), "1899年12月30日"}, {QDate(1, 1, 1), "1年1月1日"},
            {QDate(9999, 12, 31), "9999年12月31日"}, {QDate(10000, 1, 1), "10000年1月1日"},
            {QDate(-44, 3, 15), "-44年3月15日"},
    };
    for (const auto &[day, expected] : cases)
        EXPECT_EQ(QString::fromUtf8(expected), DateText(day)) << expected;
}

TEST(QueryDateText, HasNoLeadingZeros)
{
    EXPECT_EQ(QStringLiteral("2014-3-5"), QueryDateText(QDate(2014, 3, 5)));
    EXPECT_EQ(QStringLiteral("2020-12-31"), QueryDateText(QDate(2020, 12, 31)));
}

TEST(NumberText, IsPercentPoint13g)
{
    // Thirteen significant digits: 1/3 shows thirteen 3s, and 1234567890123456 has sixteen digits,
    // so it switches to exponent form.
    const std::pair<double, const char *> cases[] = {{120.5, "120.5"},
                                                     {85, "85"},
                                                     {0, "0"},
                                                     {12.35, "12.35"},
                                                     {-3.25, "-3.25"},
                                                     {1.0 / 3, "0.3333333333333"},
                                                     {1234567890123456.0, "1.234567890123e+15"}};
    for (const auto &[value, expected] : cases)
        EXPECT_EQ(QString::fromLatin1(expected), NumberText(value)) << value;
}

TEST(StoredDateTime, IsNineteenCharactersAndRoundTrips)
{
    const QDateTime value(QDate(2014, 3, 5), QTime(9, 5, 7));
    EXPECT_EQ(QStringLiteral("2014-03-05 09:05:07"), storedDateTime(value));
    EXPECT_EQ(value, parseStoredDateTime(storedDateTime(value)));
    // dayStart and dayEnd give the inclusive bounds of one day in the stored form.
    EXPECT_EQ(QStringLiteral("2014-03-05 00:00:00"), dayStart(QDate(2014, 3, 5)));
    EXPECT_EQ(QStringLiteral("2014-03-05 23:59:59"), dayEnd(QDate(2014, 3, 5)));
}

// The digit-wise reading takes only the exact stored form of a real day and time, and writes what DateText of the
// parsed date-time writes; everything else is left to parseStoredDateTime.
TEST(StoredDateTime, ReadDigitWiseGivesTheSameTextOrLeavesTheTextAlone)
{
    // Accepted are exactly nineteen characters with ASCII digits in fixed places naming a real day
    // and time. Year 0, 29 February 2023, hour 24, minute 60, a T separator, a short or unpadded
    // form, a fraction, full-width digits and an empty text are all refused.
    const std::pair<const char *, bool> cases[] = {
            {"2014-03-05 00:00:00", true},      {"2014-03-05 09:00:00", true},
            {"2014-03-05 09:05:07", true},      {"2014-03-05 00:00:07", true},
            {"2014-03-05 00:30:00", true},      {"0001-01-01 00:00:00", true},
            {"9999-12-31 23:59:59", true},      {"2024-02-29 00:00:00", true},
            {"2023-02-29 00:00:00", false},     {"2014-13-05 00:00:00", false},
            {"2014-03-05 24:00:00", false},     {"2014-03-05 23:60:00", false},
            {"0000-01-01 00:00:00", false},     {"2014-03-05T09:00:00", false},
            {"2014-03-05 09:00", false},        {"2014-03-05", false},
            {"2014-3-5 09:00:00", false},       {"2014-03-05 09:00:00.5", false},
            {"２０１４-03-05 00:00:00", false}, {"", false},
    };
    for (const auto &[text, plain] : cases) {
        const QString stored = QString::fromUtf8(text);
        const auto parts = plainStoredDateTime(QByteArrayView(text));
        ASSERT_EQ(plain, parts.has_value()) << text;
        // The byte-view and string-view overloads must agree on every case.
        EXPECT_EQ(plain, plainStoredDateTime(QStringView(stored)).has_value()) << text;
        if (!parts)
            continue;
        // The buffer already holds text, so appendDateText must add to it, not overwrite it.
        QByteArray utf8("前");
        appendDateText(utf8, *parts);
        EXPECT_EQ(QStringLiteral("前") + DateText(parseStoredDateTime(stored)), QString::fromUtf8(utf8)) << text;
        EXPECT_EQ(DateText(parseStoredDateTime(stored).date()), dayText(*parts)) << text;
    }
}

TEST(RoundHalfAway, RoundsToTwoDecimals)
{
    // 12.345 has no exact binary value, yet it still rounds up to 12.35.
    EXPECT_EQ(QStringLiteral("12.35"), NumberText(roundHalfAway(12.346, 2)));
    EXPECT_EQ(QStringLiteral("12.35"), NumberText(roundHalfAway(12.345, 2)));
    EXPECT_EQ(QStringLiteral("80"), NumberText(roundHalfAway(80, 2)));
    // Halves round away from zero: -2.495 becomes -2.50, shown as "-2.5".
    EXPECT_EQ(QStringLiteral("-2.5"), NumberText(roundHalfAway(-2.495, 2)));
}

} // namespace
