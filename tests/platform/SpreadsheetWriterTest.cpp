/*
 * Checks SpreadsheetWriter, which writes a timestamped .xlsx into a folder, either cell by cell at
 * addresses or row by row in streaming mode under a header. Results are read back through
 * LibreOffice or straight from the package parts: texts as typed, sheets split at the row limit
 * with the header repeated, and owner-only permissions. Any failure must make finish() return
 * false with an error and leave no file. This includes the case where FullDisk caps what can be
 * written while a workbook is under way.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/SpreadsheetWriter.h"
#include "support/FullDisk.h"
#include "support/OfficeReading.h"
#include "support/QtPrinters.h"

namespace {

// One fixed time, so the date and time part of each file name is known: 20260305-093000.
const QDateTime kTime(QDate(2026, 3, 5), QTime(9, 30));

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A register page as the grid export writes it: lower-case addresses, every cell text. LibreOffice reads the
// texts back as they were typed.
TEST(SpreadsheetWriter, CellsAtTheirAddressesReadByLibreOffice)
{
    QTemporaryDir folder;
    SpreadsheetWriter writer(folder.path(), QStringLiteral("餐饮许可证名册"), kTime);
    EXPECT_TRUE(writer.writeCell(QStringLiteral("a1"), QStringLiteral("单位名称")));
    EXPECT_TRUE(writer.writeCell(QStringLiteral("b1"), QStringLiteral("许可证号")));
    EXPECT_TRUE(writer.writeCell(QStringLiteral("c1"), QStringLiteral("联系电话")));
    EXPECT_TRUE(writer.writeCell(QStringLiteral("a2"), QStringLiteral("某饭店 & <分店>")));
    EXPECT_TRUE(writer.writeCell(QStringLiteral("b2"), QStringLiteral("123456789012345678901")));
    EXPECT_TRUE(writer.writeCell(QStringLiteral("c2"), QStringLiteral("0123-4567890")));
    // The leading zero and the eleven digits must come back as text, not as a number.
    EXPECT_TRUE(writer.writeCell(QStringLiteral("c3"), QStringLiteral("01234567890")));
    // "P3" is upper case and lies far right of the other cells. The control character is dropped
    // from the text, but the cell is kept.
    EXPECT_TRUE(writer.writeCell(QStringLiteral("P3"), QStringLiteral("控制\x01字符")));
    ASSERT_TRUE(writer.finish()) << writer.errorString().toStdString();

    // The workbook lands straight in the given folder. It is named by title, date and time, then a
    // further part left unchecked.
    EXPECT_EQ(folder.path(), QFileInfo(writer.path()).path());
    EXPECT_TRUE(QFileInfo(writer.path()).fileName().startsWith(QStringLiteral("餐饮许可证名册-20260305-093000-")));
    EXPECT_TRUE(writer.path().endsWith(QStringLiteral(".xlsx")));
    // The User flags depend on who runs the test and are masked off. What remains must be owner
    // read and write alone, so group and others get nothing.
    EXPECT_EQ(QFileDevice::ReadOwner | QFileDevice::WriteOwner,
              QFile::permissions(writer.path()) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser));

    const std::optional<QList<QStringList>> rows = officeReading::sheetCells(writer.path());
    ASSERT_TRUE(rows);
    ASSERT_EQ(3, rows->size());
    EXPECT_EQ(QStringList({"单位名称", "许可证号", "联系电话"}), rows->at(0).mid(0, 3));
    EXPECT_EQ(QStringList({"某饭店 & <分店>", "123456789012345678901", "0123-4567890"}), rows->at(1).mid(0, 3));
    EXPECT_EQ(QStringLiteral("01234567890"), rows->at(2).at(2));
    // Column P is index 15 when A counts as 0.
    EXPECT_EQ(QStringLiteral("控制字符"), rows->at(2).at(15));
}

// Past a sheet's last row the rows go on in a new sheet under the same header; the small limit stands in for
// 1,048,575 rows (the benchmark writes the real number).
TEST(SpreadsheetWriter, StreamingContinuesOnANewSheetUnderTheHeader)
{
    QTemporaryDir folder;
    SpreadsheetWriter writer(folder.path(), QStringLiteral("发证数据"), kTime, SpreadsheetWriter::Mode::Streaming);
    // With 3 data rows per sheet, 7 rows split 3, 3 and 1 over three sheets.
    writer.setMaxDataRowsPerSheet(3);
    ASSERT_TRUE(writer.writeHeader({"单位名称", "许可证号"}));
    // Odd rows go through the QStringList overload and even rows through the UTF-8
    // QList<QByteArray> one, so both paths must land in the same sheets.
    for (int i = 1; i <= 7; ++i) {
        if (i % 2)
            ASSERT_TRUE(writer.appendRow(QStringList{QStringLiteral("单位%1").arg(i), QStringLiteral("00%1").arg(i)}));
        else
            ASSERT_TRUE(writer.appendRow(QList<QByteArray>{QStringLiteral("单位%1").arg(i).toUtf8(),
                                                           QStringLiteral("00%1").arg(i).toUtf8()}));
    }
    ASSERT_TRUE(writer.finish()) << writer.errorString().toStdString();
    EXPECT_EQ(3, writer.sheetCount());

    const QByteArray bytes = readFile(writer.path());
    const struct
    {
        const char *sheet;
        QStringList firstColumn;
    } sheets[] = {{"xl/worksheets/sheet1.xml", {"单位名称", "单位1", "单位2", "单位3"}},
                  {"xl/worksheets/sheet2.xml", {"单位名称", "单位4", "单位5", "单位6"}},
                  {"xl/worksheets/sheet3.xml", {"单位名称", "单位7"}}};
    for (const auto &s : sheets) {
        const auto cells = officeReading::worksheetCells(officeReading::part(bytes, s.sheet));
        QStringList column;
        // Column A is walked down from A1 until a row has no cell there, so a missing or extra row
        // changes the list.
        for (int row = 1; cells.count(QStringLiteral("A%1").arg(row)); ++row)
            column << cells.at(QStringLiteral("A%1").arg(row)).text;
        EXPECT_EQ(s.firstColumn, column) << s.sheet;
        EXPECT_EQ(QStringLiteral("许可证号"), cells.at("B1").text) << s.sheet;
    }
    // Row 7 was written as "007", and its leading zeros must survive as text.
    EXPECT_EQ(QStringLiteral("007"),
              officeReading::worksheetCells(officeReading::part(bytes, "xl/worksheets/sheet3.xml")).at("B2").text);
}

// A failed export never passes for a finished one, and leaves no file.
TEST(SpreadsheetWriter, FailuresAreReturnedAndLeaveNoFile)
{
    QTemporaryDir folder;
    {
        SpreadsheetWriter writer(folder.path(), QStringLiteral("表"), kTime);
        EXPECT_TRUE(writer.writeCell(QStringLiteral("a1"), QStringLiteral("序号")));
        // "1a" puts the row before the column and is refused. The error then sticks: even a valid
        // address after it fails, and so does finish().
        EXPECT_FALSE(writer.writeCell(QStringLiteral("1a"), QStringLiteral("x")));
        EXPECT_FALSE(writer.writeCell(QStringLiteral("a1"), QStringLiteral("after the error")));
        EXPECT_FALSE(writer.finish());
        // The error names the address that was refused.
        EXPECT_TRUE(writer.errorString().contains(QStringLiteral("1a")));
    }
    {
        SpreadsheetWriter writer(folder.path(), QStringLiteral("表"), kTime);
        // A text of 40000 characters is refused at once.
        EXPECT_FALSE(writer.writeCell(0, 0, QString(40000, u'长')));
        EXPECT_FALSE(writer.finish());
    }
    {
        SpreadsheetWriter writer(folder.path(), QStringLiteral("表"), kTime, SpreadsheetWriter::Mode::Streaming);
        // Streaming mode takes rows, not cells at addresses.
        EXPECT_FALSE(writer.writeCell(QStringLiteral("a1"), QStringLiteral("x")));
        EXPECT_FALSE(writer.finish());
    }
    {
        // Destroying a writer without finish() must discard what it had written.
        SpreadsheetWriter unfinished(folder.path(), QStringLiteral("表"), kTime);
        EXPECT_TRUE(unfinished.writeCell(QStringLiteral("a1"), QStringLiteral("序号")));
    }
    // None of the four writers above may leave a file behind.
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());

    QFile blocker(folder.path() + "/not-a-folder");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The output folder would lie under a regular file, so it cannot be made. The failure already
    // shows at the first write.
    SpreadsheetWriter writer(blocker.fileName() + "/output", QStringLiteral("表"), kTime);
    EXPECT_FALSE(writer.writeCell(QStringLiteral("a1"), QStringLiteral("序号")));
    EXPECT_FALSE(writer.finish());
    EXPECT_FALSE(writer.errorString().isEmpty());
}

// One full-disk run: the writing mode, how many rows to write, and the limit handed to FullDisk.
struct FullDiskCase
{
    const char *name;
    SpreadsheetWriter::Mode mode;
    int rows;
    rlim_t limit;
};

// Names each case in the test output by its name alone.
void PrintTo(const FullDiskCase &c, std::ostream *os)
{
    *os << c.name;
}

class SpreadsheetOnAFullDiskTest : public ::testing::TestWithParam<FullDiskCase>
{
};

// A disk that fills up while the workbook is written makes the export fail, wherever the library was writing
// then, and leaves no workbook, whole or partial.
TEST_P(SpreadsheetOnAFullDiskTest, FailsAndLeavesNoWorkbook)
{
    const FullDiskCase &c = GetParam();
    QTemporaryDir folder;
    bool written = true;
    QString error;
    {
        // full is made before writer, so writer is destroyed first, while the limit still holds.
        // The folder is checked only after both are gone.
        FullDisk full(c.limit);
        SpreadsheetWriter writer(folder.path(), QStringLiteral("发证数据"), kTime, c.mode);
        if (c.mode == SpreadsheetWriter::Mode::Streaming)
            written = writer.writeHeader({QStringLiteral("单位名称"), QStringLiteral("许可证号")});
        // Each step runs only while every earlier one succeeded. written turns false at the first
        // failure, whether in a row, a cell or finish().
        for (int row = 1; written && row <= c.rows; ++row) {
            const QString name = QStringLiteral("城关镇某饭店%1").arg(row);
            const QString number = QStringLiteral("某餐证字（2025）123456%1号").arg(row, 6, 10, QLatin1Char('0'));
            written = c.mode == SpreadsheetWriter::Mode::Streaming
                              ? writer.appendRow(QStringList{name, number})
                              : writer.writeCell(row, 0, name) && writer.writeCell(row, 1, number);
        }
        written = written && writer.finish();
        error = writer.errorString();
    }
    EXPECT_FALSE(written);
    EXPECT_FALSE(error.isEmpty());
    // Hidden files count too, so no leftover of any name passes.
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// 6022 rows are written both streamed and as cells under a 64 KiB limit. A limit of 0 leaves no
// room for even three rows.
INSTANTIATE_TEST_SUITE_P(
        Cases, SpreadsheetOnAFullDiskTest,
        ::testing::Values(FullDiskCase{"RowsPastTheLimit", SpreadsheetWriter::Mode::Streaming, 6022, 64 * 1024},
                          FullDiskCase{"SheetPastTheLimit", SpreadsheetWriter::Mode::Cells, 6022, 64 * 1024},
                          FullDiskCase{"NothingFits", SpreadsheetWriter::Mode::Cells, 3, 0}),
        [](const auto &info) { return std::string(info.param.name); });

} // namespace
