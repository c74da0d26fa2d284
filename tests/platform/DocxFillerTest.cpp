/*
 * Checks the filling of Word documents. docx::fillDocumentXml replaces each [pN] placeholder in a
 * main document part with the Nth value of a list, and docx::fillDocx does the same inside a whole
 * package. The parameterised cases wrap a body in a fixed document head and tail and compare the
 * full result byte for byte. They cover placeholders split across runs and wrapping elements,
 * special characters in values, and text that must not be read. Further tests cover text boxes,
 * the placeholder number list, keeping the other package parts, and inputs that must be refused.
 */
#include <gtest/gtest.h>

#include "platform/DocxFiller.h"
#include "platform/ZipPackage.h"
#include "support/QtPrinters.h"

namespace {

// Input and expected output share the same head and tail, so any change the filler makes outside
// the body shows up as a mismatch.
const char *const kHead = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                          R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" )"
                          R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><w:body>)";
const char *const kTail = "</w:body></w:document>";

QByteArray document(const char *body)
{
    return QByteArray(kHead) + body + kTail;
}

// One parameterised case: a body, the values (the first fills [p1], the second [p2], and so on),
// and the body the filler must produce.
struct FillCase
{
    const char *name;
    const char *body;
    QStringList values;
    const char *expected;
};

// Lets gtest print a case by its name instead of its raw bytes in failure messages.
void PrintTo(const FillCase &c, std::ostream *os)
{
    *os << c.name;
}

class DocxFillTest : public ::testing::TestWithParam<FillCase>
{
};

// The whole document is compared byte for byte: only the texts that held placeholders may change.
TEST_P(DocxFillTest, ReplacesThePlaceholders)
{
    const FillCase &c = GetParam();
    QString error;
    const std::optional<QByteArray> filled = docx::fillDocumentXml(document(c.body), c.values, &error);
    ASSERT_TRUE(filled) << error.toStdString();
    // Each w:t that held part of a replaced placeholder comes back with xml:space="preserve".
    // Texts that held none, as in NotAcrossATabOrBetweenParagraphs, come back untouched.
    EXPECT_EQ(QString::fromUtf8(document(c.expected)), QString::fromUtf8(*filled));
}

// In OneBesideTen, [p10] is read whole and takes the tenth value, while [p1]0 gives A and then a
// plain 0, so the text becomes AJA0. In the split case the whole value goes into the run where the
// placeholder starts, and the later pieces lose their part, leaving empty texts. In the
// forbidden-character case, \r\n becomes one w:br and \t a w:tab; the markup characters are
// escaped and \x01 is dropped. In LeadingZeroIsNoPlaceholder the scan restarts at the second [, so
// [p[p1] keeps its [p. The name lambda needs case names made only of letters and digits.
INSTANTIATE_TEST_SUITE_P(
        Cases, DocxFillTest,
        ::testing::Values(
                FillCase{"SplitOverThreeRunsKeepsTheFirstRunsFormatting",
                         R"(<w:p><w:r><w:rPr><w:b/></w:rPr><w:t>名称：[</w:t></w:r>)"
                         R"(<w:r><w:rPr><w:i/></w:rPr><w:t>p</w:t></w:r>)"
                         R"(<w:r><w:rPr><w:u w:val="single"/></w:rPr><w:t>1]号</w:t></w:r></w:p>)",
                         {"某饭店"},
                         R"(<w:p><w:r><w:rPr><w:b/></w:rPr><w:t xml:space="preserve">名称：某饭店</w:t></w:r>)"
                         R"(<w:r><w:rPr><w:i/></w:rPr><w:t xml:space="preserve"></w:t></w:r>)"
                         R"(<w:r><w:rPr><w:u w:val="single"/></w:rPr><w:t xml:space="preserve">号</w:t></w:r></w:p>)"},
                FillCase{"OneBesideTen",
                         R"(<w:p><w:r><w:t>[p1][p10][p1]0</w:t></w:r></w:p>)",
                         {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"},
                         R"(<w:p><w:r><w:t xml:space="preserve">AJA0</w:t></w:r></w:p>)"},
                FillCase{"BeyondTheListStaysAsItIs",
                         R"(<w:p><w:r><w:t>[p1][p10][p2]</w:t></w:r></w:p>)",
                         {"A"},
                         R"(<w:p><w:r><w:t xml:space="preserve">A[p10][p2]</w:t></w:r></w:p>)"},
                FillCase{"UsedTwiceAndInTwoParagraphs",
                         R"(<w:p><w:r><w:t>[p1]与[p1]</w:t></w:r></w:p><w:p><w:r><w:t>[p1]</w:t></w:r></w:p>)",
                         {"甲"},
                         R"(<w:p><w:r><w:t xml:space="preserve">甲与甲</w:t></w:r></w:p>)"
                         R"(<w:p><w:r><w:t xml:space="preserve">甲</w:t></w:r></w:p>)"},
                FillCase{"LeadingAndTrailingSpacesKept",
                         R"(<w:p><w:r><w:t>([p1])</w:t></w:r></w:p>)",
                         {"  无     "},
                         R"(<w:p><w:r><w:t xml:space="preserve">(  无     )</w:t></w:r></w:p>)"},
                FillCase{"BreakTabEscapesAndAForbiddenCharacter",
                         R"(<w:p><w:r><w:rPr><w:b/></w:rPr><w:t>[p1]。</w:t></w:r></w:p>)",
                         {QStringLiteral("一行\r\n二行\t&<>\x01尾")},
                         R"(<w:p><w:r><w:rPr><w:b/></w:rPr><w:t xml:space="preserve">一行</w:t><w:br/>)"
                         R"(<w:t xml:space="preserve">二行</w:t><w:tab/>)"
                         R"(<w:t xml:space="preserve">&amp;&lt;&gt;尾。</w:t></w:r></w:p>)"},
                FillCase{"InATableCell",
                         R"(<w:tbl><w:tr><w:tc><w:p><w:r><w:t>[p2]</w:t></w:r></w:p></w:tc></w:tr></w:tbl>)",
                         {"甲", "乙"},
                         R"(<w:tbl><w:tr><w:tc><w:p><w:r><w:t xml:space="preserve">乙</w:t></w:r></w:p>)"
                         R"(</w:tc></w:tr></w:tbl>)"},
                // Deleted text is neither read nor changed: "[p" + deleted "x" + "1]" reads [p1].
                FillCase{"DeletedTextBesideAPlaceholder",
                         R"(<w:p><w:del w:id="1"><w:r><w:delText>[p2]</w:delText></w:r></w:del>)"
                         R"(<w:r><w:t>[p</w:t></w:r><w:r><w:delText>x</w:delText></w:r><w:r><w:t>1]</w:t></w:r></w:p>)",
                         {"甲", "乙"},
                         R"(<w:p><w:del w:id="1"><w:r><w:delText>[p2]</w:delText></w:r></w:del>)"
                         R"(<w:r><w:t xml:space="preserve">甲</w:t></w:r><w:r><w:delText>x</w:delText></w:r>)"
                         R"(<w:r><w:t xml:space="preserve"></w:t></w:r></w:p>)"},
                FillCase{"AValueHoldingAPlaceholderIsWrittenAsItIs",
                         R"(<w:p><w:r><w:t>[p1]/[p2]</w:t></w:r></w:p>)",
                         {"[p2]", "乙"},
                         R"(<w:p><w:r><w:t xml:space="preserve">[p2]/乙</w:t></w:r></w:p>)"},
                FillCase{
                        "AcrossHyperlinkInsertionAndSmartTag",
                        R"(<w:p><w:hyperlink r:id="rId9"><w:r><w:t>[p</w:t></w:r></w:hyperlink>)"
                        R"(<w:ins w:id="2"><w:r><w:t>1</w:t></w:r></w:ins>)"
                        R"(<w:smartTag w:element="x"><w:r><w:t>]!</w:t></w:r></w:smartTag></w:p>)",
                        {"甲"},
                        R"(<w:p><w:hyperlink r:id="rId9"><w:r><w:t xml:space="preserve">甲</w:t></w:r></w:hyperlink>)"
                        R"(<w:ins w:id="2"><w:r><w:t xml:space="preserve"></w:t></w:r></w:ins>)"
                        R"(<w:smartTag w:element="x"><w:r><w:t xml:space="preserve">!</w:t></w:r></w:smartTag></w:p>)"},
                FillCase{"NotAcrossATabOrBetweenParagraphs",
                         R"(<w:p><w:r><w:t>[p</w:t><w:tab/><w:t>1]</w:t></w:r></w:p>)"
                         R"(<w:p><w:r><w:t>[p</w:t></w:r></w:p><w:p><w:r><w:t>1]</w:t></w:r></w:p>)",
                         {"甲"},
                         R"(<w:p><w:r><w:t>[p</w:t><w:tab/><w:t>1]</w:t></w:r></w:p>)"
                         R"(<w:p><w:r><w:t>[p</w:t></w:r></w:p><w:p><w:r><w:t>1]</w:t></w:r></w:p>)"},
                FillCase{"EmptyValueRemovesThePlaceholder",
                         R"(<w:p><w:r><w:t>甲[p1]乙</w:t></w:r></w:p>)",
                         {""},
                         R"(<w:p><w:r><w:t xml:space="preserve">甲乙</w:t></w:r></w:p>)"},
                FillCase{"LeadingZeroIsNoPlaceholder",
                         R"(<w:p><w:r><w:t>[p01][p[p1]</w:t></w:r></w:p>)",
                         {"甲"},
                         R"(<w:p><w:r><w:t xml:space="preserve">[p01][p甲</w:t></w:r></w:p>)"}),
        [](const auto &info) { return std::string(info.param.name); });

// A text box is a paragraph inside a run of another paragraph; each is filled once, on its own.
TEST(DocxFill, TextBoxInsideAParagraph)
{
    // The text box paragraph sits inside the second run of the outer paragraph. The expected
    // result fills all three placeholders, with each w:t left in its place.
    const char *body = R"(<w:p><w:r><w:t>[p1]</w:t></w:r><w:r><w:pict><w:txbxContent><w:p><w:r><w:t>[p2]</w:t>)"
                       R"(</w:r></w:p></w:txbxContent></w:pict></w:r><w:r><w:t>[p1]</w:t></w:r></w:p>)";
    const std::optional<QByteArray> filled = docx::fillDocumentXml(document(body), {"甲", "乙"});
    ASSERT_TRUE(filled);
    EXPECT_EQ(QString::fromUtf8(document(R"(<w:p><w:r><w:t xml:space="preserve">甲</w:t></w:r><w:r><w:pict>)"
                                         R"(<w:txbxContent><w:p><w:r><w:t xml:space="preserve">乙</w:t></w:r></w:p>)"
                                         R"(</w:txbxContent></w:pict></w:r><w:r><w:t xml:space="preserve">甲</w:t>)"
                                         R"(</w:r></w:p>)")),
              QString::fromUtf8(*filled));
}

TEST(DocxFill, PlaceholderNumbersAreFoundAsTheFillerFindsThem)
{
    // Numbers come back sorted and without duplicates. [p3] twice gives one 3, and [p plus 1]
    // across two runs gives 1. [p7] inside delText is not counted, so the list is 1, 3, 12.
    const std::optional<QList<int>> numbers = docx::placeholderNumbers(
            document(R"(<w:p><w:r><w:t>[p3][p</w:t></w:r><w:r><w:t>1]</w:t></w:r></w:p>)"
                     R"(<w:p><w:r><w:delText>[p7]</w:delText><w:t>[p12][p3]</w:t></w:r></w:p>)"));
    ASSERT_TRUE(numbers);
    EXPECT_EQ(QList<int>({1, 3, 12}), *numbers);
}

QByteArray zipOf(const QList<std::pair<QString, QByteArray>> &parts)
{
    // Starts from an empty archive: a lone ZIP end-of-central-directory record, whose signature is
    // followed by 18 zero bytes for 22 bytes in all. Parts are written in list order. A failed
    // toBytes gives an empty array, which later reads as no zip.
    std::optional<ZipPackage> package = ZipPackage::fromBytes(QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'));
    EXPECT_TRUE(package);
    for (const auto &[name, content] : parts)
        package->write(name, content);
    return package->toBytes().value_or(QByteArray());
}

TEST(DocxFill, WholeFileKeepsEveryOtherPartAndItsOrder)
{
    const QByteArray styles = "<w:styles/>";
    // Binary data with a zero byte inside; the explicit length of 11 keeps the bytes after it.
    const QByteArray picture("\x89PNG\r\n\x1a\n\0\1\2", 11);
    const QByteArray bytes = zipOf({{"[Content_Types].xml", "<Types/>"},
                                    {"word/document.xml", document(R"(<w:p><w:r><w:t>[p1]</w:t></w:r></w:p>)")},
                                    {"word/styles.xml", styles},
                                    {"word/media/image1.png", picture}});
    QString error;
    const std::optional<QByteArray> filled = docx::fillDocx(bytes, {"甲"}, &error);
    ASSERT_TRUE(filled) << error.toStdString();
    std::optional<ZipPackage> package = ZipPackage::fromBytes(*filled);
    ASSERT_TRUE(package);
    // Part names must keep their original order, not only their content.
    EXPECT_EQ(QStringList({"[Content_Types].xml", "word/document.xml", "word/styles.xml", "word/media/image1.png"}),
              package->names());
    // Parts other than word/document.xml come back byte for byte.
    EXPECT_EQ(styles, package->read("word/styles.xml"));
    EXPECT_EQ(picture, package->read("word/media/image1.png"));
    EXPECT_TRUE(package->read("word/document.xml")->contains("<w:t xml:space=\"preserve\">甲</w:t>"));
}

TEST(DocxFill, WhatIsNoWordDocumentIsAnError)
{
    const struct
    {
        const char *name;
        QByteArray bytes;
    } cases[] = {
            {"not a zip", QByteArray("{\\rtf1 [p1]}")},
            {"empty file", QByteArray()},
            {"no main part", zipOf({{"xl/workbook.xml", "<workbook/>"}})},
            {"broken XML", zipOf({{"word/document.xml", document("<w:p><w:r><w:t>[p1]</w:r></w:p>")}})},
    };
    for (const auto &c : cases) {
        QString error;
        // Each case must fail and also give a message. The first two are not packages at all, the
        // workbook package has no word/document.xml, and the broken XML case leaves a w:t
        // unclosed.
        EXPECT_FALSE(docx::fillDocx(c.bytes, {"甲"}, &error)) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
    }
}

// Office Open XML has no document types: a main part that declares one is refused rather than filled with its
// entities left unexpanded.
TEST(DocxFill, ADocumentTypeIsRefused)
{
    // One DOCTYPE with an internal entity subset and one with an external identifier; both must be
    // refused.
    for (const char *doctype : {R"(<!DOCTYPE w:document [<!ENTITY e9 "é">]>)",
                                R"(<!DOCTYPE w:document SYSTEM "http://example.com/document.dtd">)"}) {
        QByteArray xml = document("<w:p><w:r><w:t>[p1]&e9;</w:t></w:r></w:p>");
        // Placed right after the XML declaration, where a document type declaration belongs:
        // indexOf finds the declaration's end and + 2 skips the ?>.
        xml.insert(xml.indexOf("?>") + 2, doctype);
        QString error;
        // An error message is required too, not only an empty result.
        EXPECT_FALSE(docx::fillDocumentXml(xml, {"甲"}, &error)) << doctype;
        EXPECT_FALSE(error.isEmpty()) << doctype;
    }
}

} // namespace
