/*
 * Checks the templates shipped in the program folder against what their producers expect. Each
 * document template must hold placeholders numbered exactly 1 to N, with N taken from kTemplates.
 * Each template is filled with distinct markers and read back through LibreOffice, and the text
 * must show every marker, no leftover "[p" and the heading. The summary workbook template must be
 * a spreadsheet template whose filled rows come back cell for cell below its title and header
 * rows.
 */
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/DocxFiller.h"
#include "platform/WorkbookTemplate.h"
#include "support/OfficeReading.h"
#include "support/QtPrinters.h"

namespace {

// One shipped document: its file name without extension, how many placeholders it holds, and a
// text that must survive filling. The last entry's heading differs from its name.
struct Shipped
{
    const char *name;
    int placeholders;
    const char *heading;
};

// The documents of the procedure and the number of texts their producers hand over.
const Shipped kTemplates[] = {
        {"餐饮服务许可申请材料接收单", 38, "餐饮服务许可申请材料接收单"},
        {"餐饮服务许可申请受理决定书", 7, "餐饮服务许可申请受理决定书"},
        {"准予行政许可决定书", 15, "准予行政许可决定书"},
        {"不予餐饮服务许可决定书", 10, "不予餐饮服务许可决定书"},
        {"餐饮服务许可审批表", 12, "餐饮服务许可审批表"},
        {"送达回执", 9, "送达回执"},
        {"归档目录和封面", 4, "卷内目录"},
};

QString shippedPath(const QString &file)
{
    // VESKARO_PROGRAM_DIR is joined to the literal at compile time, so the path points into the
    // program folder the build was given.
    return QStringLiteral(VESKARO_PROGRAM_DIR "/normal/") + file;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file gives an empty array, which the callers treat as a failure.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A value that can be found again and is part of no other: V01X … V38X.
QString marker(const Shipped &shipped, int k)
{
    // The first two characters of the name, then V, then k zero-padded to two digits, then X. For
    // k = 7 this gives those two characters followed by "V07X". The closing X keeps one marker
    // from reading as the start of another.
    return QStringLiteral("%1V%2X").arg(QString::fromUtf8(shipped.name).left(2)).arg(k, 2, 10, QLatin1Char('0'));
}

TEST(ShippedTemplates, HoldExactlyTheirPlaceholders)
{
    for (const Shipped &shipped : kTemplates) {
        const QByteArray bytes = readFile(shippedPath(QString::fromUtf8(shipped.name) + ".docx"));
        ASSERT_FALSE(bytes.isEmpty()) << shipped.name;
        const std::optional<QList<int>> numbers
                = docx::placeholderNumbers(officeReading::part(bytes, "word/document.xml"));
        ASSERT_TRUE(numbers) << shipped.name;
        QList<int> expected;
        // The numbers must equal 1 to N in this order, so a missing, repeated or extra placeholder
        // fails the template.
        for (int k = 1; k <= shipped.placeholders; ++k)
            expected << k;
        EXPECT_EQ(expected, *numbers) << shipped.name;
    }
}

// LibreOffice opens every filled template and finds every value, and no placeholder is left.
TEST(ShippedTemplates, FilledAndReadByLibreOffice)
{
    QTemporaryDir folder;
    QStringList files;
    // Each template is filled with its own markers and written under its own name into one
    // temporary folder, so LibreOffice can read all of them in one call.
    for (const Shipped &shipped : kTemplates) {
        QStringList values;
        for (int k = 1; k <= shipped.placeholders; ++k)
            values << marker(shipped, k);
        QString error;
        const std::optional<QByteArray> filled
                = docx::fillDocx(readFile(shippedPath(QString::fromUtf8(shipped.name) + ".docx")), values, &error);
        ASSERT_TRUE(filled) << shipped.name << ": " << error.toStdString();
        QFile out(folder.path() + "/" + QString::fromUtf8(shipped.name) + ".docx");
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(*filled);
        files << out.fileName();
    }
    // The texts come back in the order of files, which follows kTemplates, so index i pairs each
    // text with its entry.
    const std::optional<QStringList> texts = officeReading::documentTexts(files);
    ASSERT_TRUE(texts);
    for (qsizetype i = 0; i < files.size(); ++i) {
        const Shipped &shipped = kTemplates[i];
        const QString &text = texts->at(i);
        for (int k = 1; k <= shipped.placeholders; ++k)
            EXPECT_TRUE(text.contains(marker(shipped, k))) << shipped.name << " lacks [p" << k << "]";
        // Any "[p" still in the text is a placeholder the filler missed.
        EXPECT_FALSE(text.contains(QStringLiteral("[p"))) << shipped.name;
        EXPECT_TRUE(text.contains(QString::fromUtf8(shipped.heading))) << shipped.name;
    }
}

// The summary sheet: the template's title and header rows stay, the rows land from row 4 in A to J, and long
// numbers and a leading zero survive as the office typed them.
TEST(ShippedTemplates, SummaryWorkbookFilledAndReadByLibreOffice)
{
    const QByteArray bytes = readFile(shippedPath("受理登记表.xltx"));
    // The content type shows the file is a spreadsheet template, not a plain workbook.
    EXPECT_TRUE(officeReading::part(bytes, "[Content_Types].xml")
                        .contains("application/vnd.openxmlformats-officedocument.spreadsheetml.template.main+xml"));
    xlsx::TemplateRows data;
    data.rows = {{"1", "2026年3月2日", "县城关镇某饭店", "张三", "120.46", "新办", "（2026）第18号",
                  "某餐证字（2026）123456000057号", "2026年3月5日", ""},
                 {"2", "2026年3月3日", "某小学食堂", "李四", "", "延续", "（2026）第19号", "", "", "0123"},
                 {"3", "2026年3月4日", "某面馆", "王五", "85", "变更", "（2026）第20号", "", "", ""}};
    // Columns 0 and 4 are marked as numbers. The blank in column 4 of the second row and the text
    // "0123" in column 9 must still come back unchanged.
    data.numberColumns = {0, 4};
    QString error;
    const std::optional<QByteArray> filled = xlsx::fillTemplate(bytes, data, &error);
    ASSERT_TRUE(filled) << error.toStdString();
    QTemporaryDir folder;
    QFile out(folder.path() + "/受理登记表.xlsx");
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(*filled);
    out.close();

    const std::optional<QList<QStringList>> rows = officeReading::sheetCells(out.fileName());
    ASSERT_TRUE(rows);
    // Rows 0 to 2 come from the template and rows 3 to 5 are the three data rows, so there are six
    // in all.
    ASSERT_EQ(6, rows->size());
    EXPECT_EQ(QStringLiteral("餐饮服务许可受理登记表"), rows->at(0).first());
    EXPECT_EQ(QStringLiteral("序号"), rows->at(2).at(0));
    EXPECT_EQ(QStringLiteral("备注"), rows->at(2).at(9));
    // Whole rows are compared, so each must read back as exactly ten cells, A to J.
    EXPECT_EQ(data.rows.at(0), rows->at(3));
    EXPECT_EQ(data.rows.at(1), rows->at(4));
    EXPECT_EQ(data.rows.at(2), rows->at(5));
}

} // namespace
