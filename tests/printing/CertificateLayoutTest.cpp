/*
 * Checks the certificate layout as plain PrintItem values, without printing anything.
 * certificateItems turns a scheme and a licence record into positioned texts,
 * printTexts::numberPieces cuts a licence number for overlay paper, and fitItems shrinks or wraps
 * items that run past the paper. Positions are compared in tenths of a millimetre, so the helpers
 * below convert a scheme's column value into that unit and step 90 (9 mm) for each printed line.
 * Byte counts in the cases are GBK counts: a Chinese character takes two bytes and an ASCII one
 * takes one.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "PrintingTestSupport.h"
#include "platform/Gbk.h"
#include "printing/CertificateLayout.h"
#include "printing/PrintTexts.h"

namespace {

// Scheme positions are millimetres; multiplying by 10 gives the tenths that PrintItem coordinates
// use, so a position of 42 becomes 420.
int at(const PrintScheme &scheme, const char *column)
{
    return scheme.position(QString::fromUtf8(column)) * 10;
}

PrintItem item(const PrintScheme &s, const char *left, const char *top, const QString &font, int size,
               const QString &text, int line = 0)
{
    return {at(s, left), at(s, top) + line * 90, font, size, text};
}

// Collects the texts of every item in one column at or below fromY, in list order, so the
// comparisons also check that certificateItems emits a column's lines from top to bottom.
QStringList textsAtColumn(const QList<PrintItem> &items, int x, int fromY)
{
    QStringList texts;
    for (const PrintItem &i : items) {
        if (i.x == x && i.y >= fromY)
            texts << i.text;
    }
    return texts;
}

TEST(CertificateItems, WholeNumberPageIsTheFullListInOrder)
{
    const PrintScheme s = distinctScheme(false);
    const LicenceRecord v = sampleLicence();
    const QString hei = s.numberFont, song = s.bodyFont, kai = s.dateFont;
    // The whole list is compared with operator==, so order, font and size all count: the number in
    // numberFont at 18, the body texts in bodyFont at 15, the reminder's halves at 11 on the scope
    // note's second and third lines, and each date part in dateFont at 13.
    const QList<PrintItem> expected = {
            item(s, "许可证号左边", "许可证号顶边", hei, 18, v.licenceNumber),
            item(s, "单位名称左边", "单位名称顶边", song, 15, v.unitName),
            item(s, "法定人左边", "法定人顶边", song, 15, v.legalPerson),
            item(s, "单位地址左边", "单位地址顶边", song, 15, v.address),
            item(s, "许可类别左边", "许可类别顶边", song, 15, v.category),
            item(s, "范围备注左边", "范围备注顶边", song, 15, v.scopeNote),
            item(s, "范围备注左边", "范围备注顶边", song, 11, QStringLiteral("凭此证经营"), 1),
            item(s, "范围备注左边", "范围备注顶边", song, 11, QStringLiteral("请妥善保管"), 2),
            item(s, "发证机关左边", "发证机关顶边", song, 15, sampleAuthority()),
            item(s, "发证年左边", "发证时间顶边", kai, 13, QStringLiteral("2015")),
            item(s, "发证月左边", "发证时间顶边", kai, 13, QStringLiteral("03")),
            item(s, "发证日左边", "发证时间顶边", kai, 13, QStringLiteral("05")),
            item(s, "起始年左边", "起止时间顶边", kai, 13, QStringLiteral("2015")),
            item(s, "起始月左边", "起止时间顶边", kai, 13, QStringLiteral("03")),
            item(s, "起始日左边", "起止时间顶边", kai, 13, QStringLiteral("05")),
            item(s, "终止年左边", "起止时间顶边", kai, 13, QStringLiteral("2018")),
            item(s, "终止月左边", "起止时间顶边", kai, 13, QStringLiteral("03")),
            item(s, "终止日左边", "起止时间顶边", kai, 13, QStringLiteral("04")),
    };
    // The reminder is passed as one string, so this also checks that certificateItems itself
    // splits it at the full-width semicolon into the two 11 pt lines expected above.
    EXPECT_EQ(expected, certificateItems(s, v, sampleAuthority(), QStringLiteral("凭此证经营；请妥善保管")));
}

// One scope-note case: name labels the generated test, note goes on the licence, and pieces are
// the 15 pt lines expected from it, in order.
struct NoteCase
{
    const char *name;
    QString note;
    QStringList pieces;
};

class OriginalScopeNote : public ::testing::TestWithParam<NoteCase>
{
};

// Each piece 9 mm below the last, and the two reminder lines right after the last piece.
TEST_P(OriginalScopeNote, CutsIntoPiecesOf66Bytes)
{
    const PrintScheme s = distinctScheme(false);
    LicenceRecord v = sampleLicence();
    v.scopeNote = GetParam().note;
    const QList<PrintItem> items = certificateItems(s, v, sampleAuthority(), QStringLiteral("第一行；第二行"));
    const QStringList expected = GetParam().pieces + QStringList{QStringLiteral("第一行"), QStringLiteral("第二行")};
    // The reminder's two halves must follow directly after the last piece in the same column, so
    // the expected column is the pieces and then the two halves.
    ASSERT_EQ(expected, textsAtColumn(items, at(s, "范围备注左边"), at(s, "范围备注顶边")));
    for (qsizetype k = 0; k < expected.size(); ++k) {
        // Line k must hold exactly one item at top + 90·k; with three pieces the reminders land at
        // 270 and 360.
        const QList<PrintItem> line = itemsAt(items, at(s, "范围备注左边"), at(s, "范围备注顶边") + int(k) * 90);
        ASSERT_EQ(1, line.size()) << "line " << k;
        EXPECT_EQ(expected.at(k), line.first().text);
        // Pieces keep the 15 pt body size, and the reminder lines use 11 pt.
        EXPECT_EQ(k < GetParam().pieces.size() ? 15 : 11, line.first().size);
    }
}

// Worked cuts at 66 bytes: 50 characters (100 bytes) give 33 characters (66 bytes), then 17, then
// an empty line; 100 characters give three lines of 33 and one of 1. Each expected list is
// compared exactly, so a trailing empty piece is part of what its case demands.
INSTANTIATE_TEST_SUITE_P(
        Cases, OriginalScopeNote,
        ::testing::Values(NoteCase{"Empty", QString(), {QString()}},
                          NoteCase{"Bytes100", chineseText(50), {chineseText(33), chineseText(17, 33), QString()}},
                          NoteCase{"Bytes130", chineseText(65), {chineseText(33), chineseText(32, 33), QString()}},
                          NoteCase{"Bytes200",
                                   chineseText(100),
                                   {chineseText(33), chineseText(33, 33), chineseText(33, 66), chineseText(1, 99)}},
                          // 'a' and 32 characters make 65 bytes; the 66th byte would split the next character
                          NoteCase{"CutInsideCharacter",
                                   QStringLiteral("a") + chineseText(40),
                                   {QStringLiteral("a") + chineseText(32), chineseText(8, 32)}},
                          NoteCase{"Ascii",
                                   QString(70, QLatin1Char('x')),
                                   {QString(66, QLatin1Char('x')), QStringLiteral("xxxx")}}),
        [](const auto &info) { return std::string(info.param.name); });

TEST(CertificateItems, ReminderLinesFollowATwoPieceNoteBy18And27Millimetres)
{
    const PrintScheme s = distinctScheme(false);
    LicenceRecord v = sampleLicence();
    v.scopeNote = chineseText(33); // 66 bytes: one full piece and an empty one
    const QList<PrintItem> items = certificateItems(s, v, sampleAuthority(), QStringLiteral("甲；乙"));
    const QList<PrintItem> first = itemsAt(items, at(s, "范围备注左边"), at(s, "范围备注顶边") + 180);
    const QList<PrintItem> second = itemsAt(items, at(s, "范围备注左边"), at(s, "范围备注顶边") + 270);
    ASSERT_EQ(1, first.size());
    ASSERT_EQ(1, second.size());
    EXPECT_EQ(QStringLiteral("甲"), first.first().text);
    EXPECT_EQ(QStringLiteral("乙"), second.first().text);
    EXPECT_EQ(11, first.first().size);
    EXPECT_EQ(s.bodyFont, second.first().font);
}

TEST(CertificateItems, ReminderNoteSplitsAtItsFirstSemicolon)
{
    // Each case is the note, the expected first line and the expected second line. Only the first
    // full-width semicolon splits; a note without one goes wholly to the second line, and a
    // leading semicolon leaves the first line empty.
    const std::tuple<const char *, const char *, const char *> cases[]
            = {{"一；二；三", "一", "二；三"}, {"没有分号", "", "没有分号"}, {"", "", ""}, {"；后", "", "后"}};
    const PrintScheme s = distinctScheme(false);
    for (const auto &[note, first, second] : cases) {
        const QList<PrintItem> items = certificateItems(s, sampleLicence(), sampleAuthority(), QString::fromUtf8(note));
        // The sample's scope note takes only the top line, so everything from the second line down
        // is exactly the two reminder lines.
        const QStringList texts = textsAtColumn(items, at(s, "范围备注左边"), at(s, "范围备注顶边") + 90);
        EXPECT_EQ((QStringList{QString::fromUtf8(first), QString::fromUtf8(second)}), texts) << note;
    }
}

TEST(CertificateItems, KindOfIssueIsPrintedExceptForNewAndRenewed)
{
    const std::pair<const char *, bool> cases[] = {{"新发", false}, {"延续", false}, {"变更", true}, {"补发", true}};
    const PrintScheme s = distinctScheme(false);
    for (const auto &[kind, printed] : cases) {
        LicenceRecord v = sampleLicence();
        v.issueKind = QString::fromUtf8(kind);
        const QList<PrintItem> there
                = itemsAt(certificateItems(s, v, sampleAuthority(), {}), at(s, "发证备注左边"), at(s, "发证时间顶边"));
        if (printed) {
            ASSERT_EQ(1, there.size()) << kind;
            EXPECT_EQ(v.issueKind, there.first().text);
            EXPECT_EQ(s.bodySize, there.first().size);
        } else {
            EXPECT_TRUE(there.isEmpty()) << kind;
        }
    }
}

TEST(CertificateItems, OverlayPrintsTheNumberInThreePieces)
{
    // distinctScheme(true) turns the overlay on: the number becomes three items at three separate
    // left columns, and the item after them still uses bodyFont.
    const PrintScheme s = distinctScheme(true);
    const QList<PrintItem> items = certificateItems(s, sampleLicence(), sampleAuthority(), {});
    const QList<PrintItem> expected = {
            item(s, "许可证号左边", "许可证号顶边", s.numberFont, 18, QStringLiteral("某")),
            item(s, "许可证号左边1", "许可证号顶边", s.numberFont, 18, QStringLiteral("2015")),
            item(s, "许可证号左边2", "许可证号顶边", s.numberFont, 18, QStringLiteral("123456000057")),
    };
    EXPECT_EQ(expected, items.mid(0, 3));
    EXPECT_EQ(s.bodyFont, items.at(3).font);
}

struct NumberCase
{
    const char *name;
    const char *number;
    const char *prefix;
    const char *year;
    const char *code;
};

class OverlayNumber : public ::testing::TestWithParam<NumberCase>
{
};

// Worked cut of the usual number (30 bytes): the last two bytes (号) are dropped, the 12 before
// them are the code, ） is skipped, the next four are the year, then the eight bytes of 餐证字（ are
// skipped and the rest is the prefix. A 13-digit serial shifts every later cut by one byte, so the
// year window starts on the second byte of ）, and dropping that split character leaves 015.
TEST_P(OverlayNumber, CutsAtFixedBytePositionsFromTheEnd)
{
    const printTexts::NumberPieces pieces = printTexts::numberPieces(QString::fromUtf8(GetParam().number));
    EXPECT_EQ(QString::fromUtf8(GetParam().prefix), pieces.prefix);
    EXPECT_EQ(QString::fromUtf8(GetParam().year), pieces.year);
    EXPECT_EQ(QString::fromUtf8(GetParam().code), pieces.code);
}

// Numbers not of the usual form still give pieces; a cut inside a character drops that character.
INSTANTIATE_TEST_SUITE_P(Cases, OverlayNumber,
                         ::testing::Values(NumberCase{"Usual", "某餐证字（2015）123456000057号", "某", "2015",
                                                      "123456000057"},
                                           NumberCase{"LongAbbreviation", "某某县餐证字（2026）654321000001号",
                                                      "某某县", "2026", "654321000001"},
                                           NumberCase{"SevenDigitSerial", "某餐证字（2015）1234561000000号", "某",
                                                      "015", "234561000000"},
                                           NumberCase{"Empty", "", "", "", ""}, NumberCase{"Short", "A12", "", "", "A"},
                                           NumberCase{"ShortChinese", "（2015）1号", "", "", "（2015）1"},
                                           NumberCase{"NoRegionCode", "某餐证字（2015）号", "", "某", "证字（2015）"}),
                         [](const auto &info) { return std::string(info.param.name); });

// A measure of the tests: every character as wide as its size in points (0.35278 mm a point), a line 1.2 times its
// size high.
TextMeasure evenCharacters()
{
    // Widths come back in tenths of a millimetre: 40 characters at 16 pt measure 40 × 16 × 3.5278
    // ≈ 2258.
    return {[](const PrintItem &item) { return item.text.size() * item.size * 3.5278; },
            [](const PrintItem &item) {
                // A 10 pt line is 42.3 tenths high, so two of them fit in 90; an 11 pt line is
                // 46.6, and two of those would not.
                return item.size * 1.2 * 3.5278;
            }};
}

// An item past the paper's edge is fitted before anyone is asked: a smaller size down to 9 pt on its line, then two
// lines within its 9 mm; only what even that cannot hold is named.
TEST(FitItems, ASmallerSizeThenTwoLinesThenTheName)
{
    // Traced against the 2,500 tenths of room: 60 characters need 3386 at 16 pt and 2540 at 12 pt,
    // but 2328 at 11 pt. 90 characters need 2857 even at 9 pt, so they split; 10 pt is the largest
    // size whose two lines fit in 9 mm, and it takes 70 characters (2470) on the first line. At 9
    // pt, 200 characters put 78 on the first line, and the rest still cannot fit.
    const struct
    {
        const char *name;
        int length;
        int size;
        qsizetype firstLine; // characters on the first line; the whole text when it takes one line
        bool past;
    } cases[] = {
            {"fits as it is", 40, 16, 40, false},
            {"a smaller size", 60, 11, 60, false},
            {"two lines", 90, 10, 70, false},
            {"too long even on two lines", 200, 9, 78, true},
    };
    // 2,500 tenths of a millimetre from the item to the paper's edge, as the unit name has on 方案一.
    const PrintItem number{1000, 620, QStringLiteral("黑体"), 16, QStringLiteral("某餐证字（2015）123456000057号")};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const PrintItem name{1700, 920, QStringLiteral("宋体"), 16, chineseText(c.length)};
        const FittedItems fitted = fitItems({number, name}, {QStringLiteral("许可证编号"), QStringLiteral("单位名称")},
                                            4200, evenCharacters());
        // The number item already fits, so it passes through unchanged.
        EXPECT_EQ(number, fitted.items.at(0));
        const bool twoLines = c.firstLine < c.length;
        ASSERT_EQ(twoLines ? 3 : 2, fitted.items.size());
        const PrintItem &first = fitted.items.at(1);
        EXPECT_EQ((PrintItem{1700, 920, QStringLiteral("宋体"), c.size, name.text.left(c.firstLine)}), first);
        if (twoLines) {
            // The second line is offset by one rounded line height, e.g. lround(42.33) = 42 at 10
            // pt.
            const int step = static_cast<int>(std::lround(c.size * 1.2 * 3.5278));
            EXPECT_EQ((PrintItem{1700, 920 + step, QStringLiteral("宋体"), c.size, name.text.mid(c.firstLine)}),
                      fitted.items.at(2));
            EXPECT_LE(2 * step, 90) << "both lines within the item's 9 mm";
        }
        // names runs parallel to items, so a split item repeats its name once per line; past holds
        // only the names of items that still overrun after fitting.
        QStringList names{QStringLiteral("许可证编号")};
        names << QStringList(fitted.items.size() - 1, QStringLiteral("单位名称"));
        EXPECT_EQ(names, fitted.names);
        EXPECT_EQ(c.past ? QStringList{QStringLiteral("单位名称")} : QStringList(), fitted.past);
    }
}

} // namespace
