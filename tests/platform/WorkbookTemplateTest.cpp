/*
 * Checks that xlsx::fillTemplate turns an office's .xltx-style package into a filled workbook
 * while keeping the template's look, and that xlsx::columnName spells zero-based column indexes.
 * Each test builds or edits an in-memory package with ZipPackage, starting from officeTemplate(),
 * passes it with an xlsx::TemplateRows to fillTemplate, and reads the result back through
 * officeReading::part and worksheetCells. The checks cover cell types and texts, styles taken from
 * template cells, the first data row or the column, row order and the dimension, and removal of
 * the calculation chain. They also check the switch from template to workbook content type and the
 * full recalculation on load.
 */
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/WorkbookTemplate.h"
#include "platform/ZipPackage.h"
#include "support/OfficeReading.h"
#include "support/QtPrinters.h"

namespace {

using officeReading::part;
using officeReading::worksheetCells;

// The relationships namespace, used both as the prefix of each Relationship Type and as the r:
// namespace in workbook.xml, so the parts agree on it.
const char *const kRelationships = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// An office's own template as a spreadsheet application saves it: shared strings, a formula with its
// calculation chain, a styled first data row, a total row further down, and cells without addresses.
QByteArray officeTemplate()
{
    // The four signature bytes plus 18 zeros make a bare ZIP end-of-central-directory record, that
    // is, an archive with no entries, which the writes below then fill.
    std::optional<ZipPackage> zip = ZipPackage::fromBytes(QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'));
    // The workbook is declared as a template main part and a calcChain part is listed; the first
    // test expects both to be gone from the filled result.
    zip->write("[Content_Types].xml",
               R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
               R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
               R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
               R"(<Default Extension="xml" ContentType="application/xml"/>)"
               R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.)"
               R"(spreadsheetml.template.main+xml"/>)"
               R"(<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-)"
               R"(officedocument.spreadsheetml.worksheet+xml"/>)"
               R"(<Override PartName="/xl/calcChain.xml" ContentType="application/vnd.openxmlformats-)"
               R"(officedocument.spreadsheetml.calcChain+xml"/></Types>)");
    // The error test swaps this target for word/document.xml and expects fillTemplate to fail, so
    // the package root relationship is what decides whether the bytes are a workbook.
    zip->write("_rels/.rels",
               QByteArray(R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)")
                       + R"(<Relationship Id="rId1" Type=")" + kRelationships
                       + R"(/officeDocument" Target="xl/workbook.xml"/></Relationships>)");
    // The sheet's r:id is rId7, not rId1, so the sheet has to be found through workbook.xml.rels.
    // The definedNames element lets the first test check that calcPr is placed right after it.
    zip->write("xl/workbook.xml",
               QByteArray(R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r=")")
                       + kRelationships
                       + R"("><sheets><sheet name="登记" sheetId="1" r:id="rId7"/></sheets>)"
                         R"(<definedNames><definedName name="x">登记!$A$1</definedName></definedNames></workbook>)");
    // The calcChain target is absolute (/xl/calcChain.xml) while the worksheet's is relative, so
    // the fill has to drop that relationship whatever form its target takes.
    zip->write("xl/_rels/workbook.xml.rels",
               QByteArray(R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)")
                       + R"(<Relationship Id="rId7" Type=")" + kRelationships
                       + R"(/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId9" Type=")"
                       + kRelationships + R"(/calcChain" Target="/xl/calcChain.xml"/></Relationships>)");
    zip->write("xl/calcChain.xml", R"(<calcChain><c r="B9" i="1"/></calcChain>)");
    // Row 4 is the styled first data row: A4 has style 5 and the following cell has no address, so
    // it counts as B4 with style 6. Column C carries style 7 only through <col>. Row 9 holds the
    // total with the formula named in the calculation chain.
    zip->write("xl/worksheets/sheet1.xml",
               R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
               R"(<sheetPr/><dimension ref="A1:B9"/><cols><col min="3" max="3" style="7"/></cols><sheetData>)"
               R"(<row r="1"><c r="A1" s="1" t="s"><v>0</v></c></row>)"
               R"(<row r="4" ht="24" customHeight="1"><c r="A4" s="5"/><c s="6"/></row>)"
               R"(<row r="9"><c r="A9" t="inlineStr"><is><t>合计</t></is></c><c r="B9"><f>COUNTA(B4:B8)</f>)"
               R"(<v>0</v></c></row></sheetData></worksheet>)");
    return zip->toBytes().value();
}

TEST(WorkbookTemplate, FillsAnOfficeTemplateKeepingItsLook)
{
    // Six rows starting at row 4 reach row 9, so the last one overwrites the total row. The second
    // row has a fourth cell, which widens the dimension to column D, and the \x01 in C6 is
    // dropped.
    xlsx::TemplateRows data;
    // Rows 4 to 9; row 9 is the template's total row.
    data.rows = {{"1", "某餐证字（2015）123456000057号", "某饭店"},
                 {"2", "0123-4567890", "", "x"},
                 {"3", "  两端空格  ", "A&B<C>\x01"},
                 {"4", "", "第五行"},
                 {"5", "", "第六行"},
                 {"6", "", "覆盖合计行"}};
    data.firstRow = 4;
    // Only column A (index 0) is a number column, so A cells come back without a type while every
    // other text is inlineStr.
    data.numberColumns = {0};
    QString error;
    const std::optional<QByteArray> filled = xlsx::fillTemplate(officeTemplate(), data, &error);
    ASSERT_TRUE(filled) << error.toStdString();

    const QByteArray sheet = part(*filled, "xl/worksheets/sheet1.xml");
    const auto cells = worksheetCells(sheet);
    // Numbers as numbers, everything else as inline text, byte for byte.
    EXPECT_EQ(QString(), cells.at("A4").type);
    EXPECT_EQ(QStringLiteral("1"), cells.at("A4").text);
    EXPECT_EQ(QStringLiteral("inlineStr"), cells.at("B4").type);
    EXPECT_EQ(QStringLiteral("某餐证字（2015）123456000057号"), cells.at("B4").text);
    EXPECT_EQ(QStringLiteral("0123-4567890"), cells.at("B5").text);
    EXPECT_EQ(QStringLiteral("  两端空格  "), cells.at("B6").text);
    EXPECT_EQ(QStringLiteral("A&B<C>"), cells.at("C6").text);
    // The template's styles: its own cells keep theirs, new cells take the first data row's, else the column's.
    EXPECT_EQ(QStringLiteral("5"), cells.at("A4").style);
    // B4 is the template's addressless cell, so it keeps its own style 6.
    EXPECT_EQ(QStringLiteral("6"), cells.at("B4").style);
    // Rows 7 and 8 did not exist in the template, so their cells copy the first data row's styles,
    // 5 and 6.
    EXPECT_EQ(QStringLiteral("5"), cells.at("A7").style);
    EXPECT_EQ(QStringLiteral("6"), cells.at("B8").style);
    // Row 4 has no C cell to copy from, so C5 falls back to column C's style 7.
    EXPECT_EQ(QStringLiteral("7"), cells.at("C5").style);
    EXPECT_EQ(QStringLiteral("1"), cells.at("A1").style);
    // An empty text leaves the cell empty, not an empty string.
    EXPECT_EQ(QString(), cells.at("B7").type);
    // Row 7 is {"4", "", "第五行"}, so B7 exists only for its style and carries no value.
    EXPECT_EQ(QString(), cells.at("B7").text);
    // The total row was overwritten where the rows reach it, and its formula cell emptied.
    EXPECT_EQ(QStringLiteral("覆盖合计行"), cells.at("C9").text);
    // Row 9's B cell gets "" from the sixth data row, so the COUNTA formula is removed rather than
    // kept over the new rows.
    EXPECT_FALSE(sheet.contains("<f>"));

    // Rows stay in numeric order, the new ones looking like the first data row; the dimension covers all.
    EXPECT_TRUE(sheet.contains(R"(<row r="5" ht="24" customHeight="1">)")) << sheet.toStdString();
    // The lambda collects every r attribute in document order. Skipping 8 characters passes over
    // <row r=", so for <row r="12"> it takes the text up to the next quote, "12".
    const QList<int> order = [&] {
        QList<int> rows;
        for (qsizetype at = sheet.indexOf("<row r=\""); at >= 0; at = sheet.indexOf("<row r=\"", at + 1))
            rows << sheet.mid(at + 8, sheet.indexOf('"', at + 8) - at - 8).toInt();
        return rows;
    }();
    // Rows 2 and 3 never appear: the fill adds only rows from firstRow on and does not pad the
    // gap.
    EXPECT_EQ(QList<int>({1, 4, 5, 6, 7, 8, 9}), order);
    EXPECT_TRUE(sheet.contains(R"(<dimension ref="A1:D9"/>)")) << sheet.toStdString();

    // A workbook now, fully recalculated on opening, without the stale calculation chain.
    const QByteArray types = part(*filled, "[Content_Types].xml");
    // The template content type is replaced by the ordinary workbook one, so the file opens as a
    // workbook and not as a new copy of a template.
    EXPECT_TRUE(types.contains("spreadsheetml.sheet.main+xml"));
    EXPECT_FALSE(types.contains("template.main+xml"));
    EXPECT_FALSE(types.contains("calcChain"));
    EXPECT_TRUE(part(*filled, "xl/calcChain.xml").isEmpty());
    EXPECT_FALSE(part(*filled, "xl/_rels/workbook.xml.rels").contains("calcChain"));
    EXPECT_TRUE(part(*filled, "xl/_rels/workbook.xml.rels").contains("worksheets/sheet1.xml"));
    // Without a calculation chain, fullCalcOnLoad makes the opening application recompute the
    // formulas instead of showing cached values.
    EXPECT_TRUE(part(*filled, "xl/workbook.xml").contains(R"(</definedNames><calcPr fullCalcOnLoad="1"/></workbook>)"));
}

// A number column takes what reads as a number as a number, written in a form a spreadsheet reads back as the same
// value; anything else stays text. Spaces at the ends of a text are marked to be kept, and only there.
TEST(WorkbookTemplate, NumbersAndSpacesInNewRows)
{
    const struct
    {
        const char *typed;
        const char *type; // "" for a number
        const char *value;
    } cases[] = {
            {"120.46", "", "120.46"},     {"-0.5", "", "-0.5"},        {"10000", "", "10000"},
            {"007", "", "7"},             {" 12 ", "", "12"},          {"1e3", "", "1000"},
            {"１２", "inlineStr", "１２"}, {"12.", "", "12"},           {"二十", "inlineStr", "二十"},
            {"1234567890123456", "", "1234567890123456"},
    };
    xlsx::TemplateRows data;
    data.firstRow = 4;
    data.numberColumns = {0};
    for (const auto &c : cases)
        data.rows.append({QString::fromUtf8(c.typed), QStringLiteral(" 前有空格"), QStringLiteral("中间 空格")});
    QString error;
    const std::optional<QByteArray> filled = xlsx::fillTemplate(officeTemplate(), data, &error);
    ASSERT_TRUE(filled) << error.toStdString();
    const QByteArray sheet = part(*filled, "xl/worksheets/sheet1.xml");
    const auto cells = worksheetCells(sheet);
    // A number is written in a canonical form: "007" becomes 7, " 12 " is trimmed to 12, and "1e3"
    // becomes 1000. Full-width digits and Chinese numerals stay inlineStr text.
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        const QString address = QStringLiteral("A%1").arg(data.firstRow + i);
        EXPECT_EQ(QString::fromUtf8(cases[i].type), cells.at(address).type) << cases[i].typed;
        EXPECT_EQ(QString::fromUtf8(cases[i].value), cells.at(address).text) << cases[i].typed;
    }
    EXPECT_EQ(QStringLiteral(" 前有空格"), cells.at(QStringLiteral("B5")).text);
    // There are ten cases, so ten rows, and each leading-space text is marked to be kept.
    EXPECT_EQ(static_cast<qsizetype>(std::size(cases)), sheet.count(R"(<t xml:space="preserve"> 前有空格</t>)"));
    // The inner space alone gets no preserve marker, so all ten appear as a plain <t>.
    EXPECT_EQ(static_cast<qsizetype>(std::size(cases)), sheet.count(R"(<t>中间 空格</t>)"));
}

TEST(WorkbookTemplate, WhatIsNoWorkbookIsAnError)
{
    // A package whose workbook and relationships still point at a sheet part that is no longer
    // there.
    std::optional<ZipPackage> noSheet = ZipPackage::fromBytes(officeTemplate());
    noSheet->remove("xl/worksheets/sheet1.xml");
    std::optional<ZipPackage> document = ZipPackage::fromBytes(officeTemplate());
    document->write("_rels/.rels", QByteArray(R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/)")
                                           + R"(2006/relationships"><Relationship Id="rId1" Type=")" + kRelationships
                                           + R"(/officeDocument" Target="word/document.xml"/></Relationships>)");
    const struct
    {
        const char *name;
        QByteArray bytes;
    } cases[] = {
            {"not a zip", "序号\t受理日期\r\n"},
            {"a word document", document->toBytes().value()},
            {"no worksheet", noSheet->toBytes().value()},
    };
    for (const auto &c : cases) {
        QString error;
        // The braced TemplateRows is a single row holding "1", first row 4, and no number columns.
        // Each case must fail and also give a reason.
        EXPECT_FALSE(xlsx::fillTemplate(c.bytes, {{{"1"}}, 4, {}}, &error)) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
    }
}

// The office's totals below the rows read the new rows when the workbook is opened: the values the template cached
// for its formulas (a total of 0) are not shown, also not on another sheet that reads the first.
TEST(WorkbookTemplate, TotalsOfTheTemplateCountTheNewRows)
{
    std::optional<ZipPackage> zip = ZipPackage::fromBytes(officeTemplate());
    // The totals are COUNTA in B9, SUM in C9 and a string formula in D9 built from B9. All of them
    // cache values for an empty table (0, 0, 共0户).
    zip->write("xl/worksheets/sheet1.xml",
               R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)"
               R"(<row r="1"><c r="A1" t="inlineStr"><is><t>受理登记表</t></is></c></row>)"
               R"(<row r="9"><c r="A9" t="inlineStr"><is><t>合计</t></is></c><c r="B9"><f>COUNTA(B4:B8)</f>)"
               R"(<v>0</v></c><c r="C9"><f>SUM(C4:C8)</f><v>0</v></c><c r="D9" t="str"><f>"共"&amp;B9&amp;"户"</f>)"
               R"(<v>共0户</v></c></row></sheetData></worksheet>)");
    zip->write("xl/workbook.xml",
               QByteArray(R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r=")")
                       + kRelationships
                       + R"("><sheets><sheet name="登记" sheetId="1" r:id="rId7"/><sheet name="统计" sheetId="2" )"
                         R"(r:id="rId8"/></sheets></workbook>)");
    zip->write("xl/_rels/workbook.xml.rels",
               QByteArray(R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)")
                       + R"(<Relationship Id="rId7" Type=")" + kRelationships
                       + R"(/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId8" Type=")"
                       + kRelationships + R"(/worksheet" Target="worksheets/sheet2.xml"/></Relationships>)");
    // A second sheet reads 登记!C9 with a cached 0. The fill has to drop that cached value too,
    // although it never touches this sheet's rows.
    zip->write("xl/worksheets/sheet2.xml",
               R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)"
               R"(<row r="1"><c r="A1"><f>登记!C9</f><v>0</v></c></row></sheetData></worksheet>)");
    zip->remove("xl/calcChain.xml");

    xlsx::TemplateRows data;
    // Five rows fill rows 4 to 8, just above the total row, so row 9 keeps its formulas.
    for (int i = 1; i <= 5; ++i)
        data.rows << QStringList{QString::number(i), QStringLiteral("城关镇某饭店%1").arg(i), QStringLiteral("156")};
    data.firstRow = 4;
    // Column C is a number column, so SUM sees numbers: 5 × 156 gives 780. COUNTA over B4:B8 gives
    // 5, and D9 gives 共5户.
    data.numberColumns = {0, 2};
    QString error;
    const std::optional<QByteArray> filled = xlsx::fillTemplate(zip->toBytes().value(), data, &error);
    ASSERT_TRUE(filled) << error.toStdString();

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("受理登记汇总.xlsx"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The bytes go to a real file because sheetCells reads the workbook from a path.
    file.write(*filled);
    file.close();
    const std::optional<QList<QStringList>> rows = officeReading::sheetCells(path);
    ASSERT_TRUE(rows);
    ASSERT_GE(rows->size(), 9);
    // Index 8 is spreadsheet row 9, the total row, as recalculated when the file is opened.
    EXPECT_EQ((QStringList{"合计", "5", "780", "共5户"}), rows->at(8).mid(0, 4));
    const auto second = worksheetCells(part(*filled, "xl/worksheets/sheet2.xml"));
    // The cached 0 is gone, so an application can only show the value after recalculating.
    EXPECT_EQ(QString(), second.at(QStringLiteral("A1")).text);
}

TEST(WorkbookTemplate, ColumnNames)
{
    EXPECT_EQ(QStringLiteral("A"), xlsx::columnName(0));
    EXPECT_EQ(QStringLiteral("J"), xlsx::columnName(9));
    EXPECT_EQ(QStringLiteral("Z"), xlsx::columnName(25));
    // Indexes are zero-based, and 26 is one past Z, so a second letter begins: AA.
    EXPECT_EQ(QStringLiteral("AA"), xlsx::columnName(26));
    // 16383 is the last column of a 16384-column sheet, which takes three letters.
    EXPECT_EQ(QStringLiteral("XFD"), xlsx::columnName(16383));
}

} // namespace
