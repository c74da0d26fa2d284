#include <gtest/gtest.h>

#include "PrintingTestSupport.h"
#include "printing/CertificateLayout.h"
#include "printing/PrintTexts.h"

namespace {

int at(const PrintScheme &scheme, const char *column)
{
    // Scheme positions are multiplied by 10 to give item coordinates; with `distinctScheme` the
    // column at index i holds 20 + 7i, so index 0 maps to 200.
    return scheme.position(QString::fromUtf8(column)) * 10;
}

PrintItem item(const PrintScheme &s, const char *left, const char *top, const QString &font, int size,
               const QString &text, int line = 0)
{
    return {at(s, left), at(s, top) + line * 90, font, size, text};
}

// The two name lines are passed to `duplicateItems` as given; the tests expect them printed as
// they are, not re-split from the licence's name.
const QStringList kNameLines = {QStringLiteral("某县城关镇"), QStringLiteral("好味道餐馆")};

TEST(DuplicateItems, WholeNumberPageIsTheFullListInOrder)
{
    // `duplicateItems` takes the overlay choice as its own second argument, so the scheme here
    // says true while the call passes false.
    const PrintScheme s = distinctScheme(true); // the layout's own switch is not used
    LicenceRecord v = sampleLicence();
    // For 2020-10-31 the expected issue-date texts are "二○", "十" and "三十一"; the start and end
    // dates are printed in Arabic digits with zero-padded months and days.
    v.issueDate = QDateTime(QDate(2020, 10, 31), QTime(0, 0));
    const QString hei = s.numberFont, song = s.bodyFont, kai = s.dateFont;
    const QList<PrintItem> expected = {
            item(s, "许可证号左边", "许可证号顶边", hei, 18, v.licenceNumber),
            item(s, "单位名称左边", "单位名称顶边", song, 15, kNameLines.at(0)),
            item(s, "单位名称左边", "单位名称顶边", song, 15, kNameLines.at(1), 1),
            item(s, "法定人左边", "法定人顶边", song, 15, v.legalPerson),
            item(s, "单位地址左边", "单位地址顶边", song, 15, v.address),
            item(s, "单位地址左边", "单位地址顶边", song, 15, QString(), 1),
            item(s, "许可类别左边", "许可类别顶边", song, 15, v.category),
            item(s, "范围备注左边", "范围备注顶边", song, 15, v.scopeNote),
            item(s, "范围备注左边", "范围备注顶边", song, 15, QString(), 1), // 14 bytes: 0.58 rounds to 1, plus 1
            item(s, "发证年左边", "发证时间顶边", kai, 13, QStringLiteral("二○")),
            item(s, "发证月左边", "发证时间顶边", kai, 13, QStringLiteral("十")),
            item(s, "发证日左边", "发证时间顶边", kai, 13, QStringLiteral("三十一")),
            item(s, "起始年左边", "发证备注左边", kai, 13, QStringLiteral("2015")),
            item(s, "起始月左边", "发证备注左边", kai, 13, QStringLiteral("03")),
            item(s, "起始日左边", "发证备注左边", kai, 13, QStringLiteral("05")),
            item(s, "终止年左边", "起止时间顶边", kai, 13, QStringLiteral("2018")),
            item(s, "终止月左边", "起止时间顶边", kai, 13, QStringLiteral("03")),
            item(s, "终止日左边", "起止时间顶边", kai, 13, QStringLiteral("04")),
    };
    // Comparing the full list catches extra, missing or reordered items; `PrintTo` from the test
    // support makes a mismatch readable.
    EXPECT_EQ(expected, duplicateItems(s, false, v, kNameLines));
}

TEST(DuplicateItems, OverlayPrintsRegionCodeYearDigitsAndSerial)
{
    const PrintScheme s = distinctScheme(false);
    // The sample number's digits "123456000057" and its year 2015 are expected as three items: the
    // first six digits, the year's last two digits, and the last six digits, at the three number
    // columns.
    const QList<PrintItem> items = duplicateItems(s, true, sampleLicence(), kNameLines);
    const QList<PrintItem> expected = {
            item(s, "许可证号左边", "许可证号顶边", s.numberFont, 18, QStringLiteral("123456")),
            item(s, "许可证号左边1", "许可证号顶边", s.numberFont, 18, QStringLiteral("15")),
            item(s, "许可证号左边2", "许可证号顶边", s.numberFont, 18, QStringLiteral("000057")),
    };
    EXPECT_EQ(expected, items.mid(0, 3));
    EXPECT_EQ(kNameLines.at(0), items.at(3).text);
}

TEST(DuplicateItems, IssueDateInChineseNumerals)
{
    // Each year digit maps on its own, with 0 as ○ (2000 gives "○○"); months and days over 9 use
    // 十, so 11 gives "十一", 20 gives "二十" and 22 gives "二十二".
    const std::tuple<QDate, const char *, const char *, const char *> cases[] = {
            {QDate(2015, 3, 5), "一五", "三", "五"},       {QDate(2020, 10, 31), "二○", "十", "三十一"},
            {QDate(2019, 12, 20), "一九", "十二", "二十"}, {QDate(2000, 11, 19), "○○", "十一", "十九"},
            {QDate(2026, 1, 22), "二六", "一", "二十二"},
    };
    const PrintScheme s = distinctScheme(false);
    for (const auto &[date, year, month, day] : cases) {
        LicenceRecord v = sampleLicence();
        v.issueDate = QDateTime(date, QTime(0, 0));
        const QList<PrintItem> items = duplicateItems(s, false, v, kNameLines);
        auto textAt = [&](const char *left) {
            const QList<PrintItem> found = itemsAt(items, at(s, left), at(s, "发证时间顶边"));
            // Returning "<n items>" instead of the text turns a missing or doubled item into a
            // readable mismatch rather than an out-of-range access.
            return found.size() == 1 ? found.first().text : QStringLiteral("<%1 items>").arg(found.size());
        };
        // The streamed ISO date names the failing case in the loop's output.
        EXPECT_EQ(QString::fromUtf8(year), textAt("发证年左边")) << date.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(QString::fromUtf8(month), textAt("发证月左边")) << date.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(QString::fromUtf8(day), textAt("发证日左边")) << date.toString(Qt::ISODate).toStdString();
    }
}

// `name` becomes the instantiated test's suffix, `text` is the input field and `lines` the texts
// expected at successive lines.
struct SplitCase
{
    const char *name;
    QString text;
    QStringList lines;
};

class DuplicateAddress : public ::testing::TestWithParam<SplitCase>
{
};

// The expected lines count 2 bytes per Chinese character and 1 per ASCII character. A character is
// added while the line so far is at most 22 bytes, so 12 Chinese characters (24 bytes) stay on
// line one, and 12 Chinese characters followed by "15号" push the house number to line two. Thirty
// 'a's give 23 on line one and 7 on line two.
TEST_P(DuplicateAddress, FillsLineOneWhileItHoldsAtMost22Bytes)
{
    const PrintScheme s = distinctScheme(false);
    LicenceRecord v = sampleLicence();
    v.address = GetParam().text;
    const QList<PrintItem> items = duplicateItems(s, false, v, kNameLines);
    const QList<PrintItem> first = itemsAt(items, at(s, "单位地址左边"), at(s, "单位地址顶边"));
    // Both lines must exist even when the second is empty, so the layout always prints two address
    // items.
    const QList<PrintItem> second = itemsAt(items, at(s, "单位地址左边"), at(s, "单位地址顶边") + 90);
    ASSERT_EQ(1, first.size());
    ASSERT_EQ(1, second.size());
    EXPECT_EQ(GetParam().lines, (QStringList{first.first().text, second.first().text}));
}

INSTANTIATE_TEST_SUITE_P(
        Cases, DuplicateAddress,
        ::testing::Values(SplitCase{"TwelveCharacters", chineseText(12), {chineseText(12), QString()}},
                          SplitCase{"ThirteenCharacters", chineseText(13), {chineseText(12), chineseText(1, 12)}},
                          SplitCase{"EndsInDigit",
                                    chineseText(11) + QStringLiteral("8"),
                                    {chineseText(11) + QStringLiteral("8"), QString()}},
                          SplitCase{"HouseNumberOnLineTwo",
                                    chineseText(12) + QStringLiteral("15号"),
                                    {chineseText(12), QStringLiteral("15号")}},
                          SplitCase{"AsciiFillsTo23",
                                    QString(30, QLatin1Char('a')),
                                    {QString(23, QLatin1Char('a')), QString(7, QLatin1Char('a'))}},
                          SplitCase{"Empty", QString(), {QString(), QString()}}),
        [](const auto &info) { return std::string(info.param.name); });

class DuplicateScopeNote : public ::testing::TestWithParam<SplitCase>
{
};

TEST_P(DuplicateScopeNote, CutsIntoPiecesOf24Bytes)
{
    const PrintScheme s = distinctScheme(false);
    LicenceRecord v = sampleLicence();
    v.scopeNote = GetParam().text;
    const QList<PrintItem> items = duplicateItems(s, false, v, kNameLines);
    QStringList texts;
    // Lines are read 90 apart until a position has no item, so the number of lines, including a
    // trailing empty one, is part of what is checked.
    for (int k = 0;; ++k) {
        const QList<PrintItem> line = itemsAt(items, at(s, "范围备注左边"), at(s, "范围备注顶边") + k * 90);
        if (line.isEmpty())
            break;
        ASSERT_EQ(1, line.size());
        texts << line.first().text;
    }
    EXPECT_EQ(GetParam().lines, texts);
}

// The expected line count is the byte count divided by 24, rounded, plus one. Examples: 50 bytes
// gives 2.08, so 3 lines; 60 bytes gives 2.5, so 4 lines with the last one empty. For "1" plus 14
// Chinese characters, a cut at 24 bytes would fall inside the 12th character, so that character
// starts the second piece.
INSTANTIATE_TEST_SUITE_P(Cases, DuplicateScopeNote,
                         ::testing::Values(SplitCase{"Bytes24", chineseText(12), {chineseText(12), QString()}},
                                           SplitCase{"Bytes50",
                                                     chineseText(25),
                                                     {chineseText(12), chineseText(12, 12), chineseText(1, 24)}},
                                           SplitCase{"Bytes60",
                                                     chineseText(30),
                                                     {chineseText(12), chineseText(12, 12), chineseText(6, 24),
                                                      QString()}},
                                           SplitCase{"CutInsideCharacter",
                                                     QStringLiteral("1") + chineseText(14),
                                                     {QStringLiteral("1") + chineseText(11), chineseText(3, 11)}}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(DuplicateItems, EmptySecondNameLinePrintsEmpty)
{
    const PrintScheme s = distinctScheme(false);
    const QList<PrintItem> items = duplicateItems(s, false, sampleLicence(), {QStringLiteral("全名"), QString()});
    const QList<PrintItem> second = itemsAt(items, at(s, "单位名称左边"), at(s, "单位名称顶边") + 90);
    ASSERT_EQ(1, second.size());
    EXPECT_TRUE(second.first().text.isEmpty());
}

} // namespace
