#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <xlsxwriter.h>

#include "platform/WorkbookStream.h"
#include "platform/XmlText.h"
#include "platform/ZipPackage.h"
#include "platform/ZipStream.h"
#include "support/FullDisk.h"
#include "support/OfficeReading.h"

namespace {

const QDateTime kTime(QDate(2026, 3, 5), QTime(9, 30));

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Texts that have gone wrong in exports elsewhere: markup characters, blanks that must survive at either end,
// characters outside the BMP, what looks like a number, the longest cell, and characters XML cannot carry.
const QStringList kAwkward{
        QStringLiteral("\"双引号\"与'单引号'"),
        QStringLiteral("某饭店 & <分店> ]]>"),
        QStringLiteral("　全角空格在前后　"),
        QStringLiteral("  前后两个空格  "),
        QStringLiteral("\t制表符"),
        QStringLiteral("第一行\n第二行\n"),
        QStringLiteral(" "),
        QString::fromUcs4(U"𠀀𡈽饭店🍜"),
        QString(),
        QStringLiteral("0123"),
        QStringLiteral("000"),
        QStringLiteral("123456789012345678901"),
        QStringLiteral("1e5"),
        QStringLiteral("=SUM(A1:A2)"),
        QString(5000, u'长') + QStringLiteral("尾"),
        QString(WorkbookStream::kMaxCellCharacters, u'满'),
        QStringLiteral("控制\x01字符\x1f"),
        QStringLiteral("\x02"),
        QStringLiteral("不是字符") + QChar(0xFFFE) + QChar(0xFFFF),
        QStringLiteral("孤立") + QChar(0xD800) + QStringLiteral("代理"),
};

// The cells libxlsxwriter wrote for the same rows with constant memory, as these exports were written before:
// every text as it is once the characters XML cannot carry are dropped.
QByteArray libxlsxwriterSheet(const QString &folder, const QList<QStringList> &rows)
{
    const QByteArray path = QFile::encodeName(folder + QStringLiteral("/reference.xlsx"));
    const QByteArray tmpdir = QFile::encodeName(folder);
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = const_cast<char *>(tmpdir.constData());
    lxw_workbook *workbook = workbook_new_opt(path.constData(), &options);
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, nullptr);
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows.at(r).size(); ++c)
            worksheet_write_string(sheet, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c),
                                   xmltext::withoutForbiddenCharacters(rows.at(r).at(c)).toUtf8().constData(), nullptr);
    }
    if (workbook_close(workbook) != LXW_NO_ERROR)
        return {};
    return officeReading::part(readFile(QString::fromLocal8Bit(path)), QStringLiteral("xl/worksheets/sheet1.xml"));
}

// Each awkward text once in every column position it can take, in rows written from UTF-8 and from QString alike;
// the sheet read back holds cell for cell what libxlsxwriter held, and the package is one the program's own reader
// takes as sound.
TEST(WorkbookStream, TheSameCellsAsLibxlsxwriter)
{
    QTemporaryDir folder;
    const QStringList header{QStringLiteral("单位名称"), QStringLiteral("许可证号"), QStringLiteral(" 联系电话 ")};
    QList<QStringList> rows{header};
    for (int i = 0; i < kAwkward.size(); ++i)
        rows << QStringList{kAwkward.at(i), kAwkward.at((i + 1) % kAwkward.size()),
                            kAwkward.at((i + 7) % kAwkward.size())};
    // Bytes that are not UTF-8 at all come only from the database; libxlsxwriter got them cleaned as QString does.
    const QList<QByteArray> broken{QByteArray("半个\xe9\xa5"), QByteArray("\xff\xfe坏"),
                                   QByteArray("\xed\xa0\x80代理")};

    WorkbookStream workbook(folder.path(), QStringLiteral("发证数据"), kTime);
    ASSERT_TRUE(workbook.writeHeader(header));
    for (int r = 1; r < rows.size(); ++r) {
        if (r % 2) {
            ASSERT_TRUE(workbook.appendRow(rows.at(r))) << r;
        } else {
            QList<QByteArray> utf8;
            for (const QString &text : rows.at(r))
                utf8 << (text.contains(QChar(0xD800)) ? xmltext::withoutForbiddenCharacters(text).toUtf8()
                                                      : text.toUtf8());
            const std::vector<QByteArrayView> views(utf8.begin(), utf8.end());
            ASSERT_TRUE(workbook.appendRow(views)) << r;
        }
    }
    const std::vector<QByteArrayView> brokenViews(broken.begin(), broken.end());
    ASSERT_TRUE(workbook.appendRow(brokenViews));
    QStringList brokenTexts;
    for (const QByteArray &bytes : broken)
        brokenTexts << QString::fromUtf8(bytes);
    rows << brokenTexts;
    ASSERT_TRUE(workbook.finish()) << workbook.errorString().toStdString();

    EXPECT_EQ(folder.path(), QFileInfo(workbook.path()).path());
    EXPECT_TRUE(QFileInfo(workbook.path()).fileName().startsWith(QStringLiteral("发证数据-20260305-093000-")));
    EXPECT_TRUE(workbook.path().endsWith(QStringLiteral(".xlsx")));
    EXPECT_EQ(QFileDevice::ReadOwner | QFileDevice::WriteOwner,
              QFile::permissions(workbook.path()) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser));
    EXPECT_FALSE(QFile::exists(workbook.path() + QStringLiteral(".part")));
    QString problem;
    EXPECT_TRUE(ZipPackage::fromBytes(readFile(workbook.path()), &problem)) << problem.toStdString();

    const auto ours = officeReading::worksheetCells(
            officeReading::part(readFile(workbook.path()), QStringLiteral("xl/worksheets/sheet1.xml")));
    const QByteArray referenceXml = libxlsxwriterSheet(folder.path(), rows);
    ASSERT_FALSE(referenceXml.isEmpty());
    const auto reference = officeReading::worksheetCells(referenceXml);
    ASSERT_EQ(reference.size(), ours.size());
    for (const auto &[address, cell] : reference) {
        SCOPED_TRACE(address.toStdString());
        ASSERT_EQ(1u, ours.count(address));
        EXPECT_EQ(cell.text, ours.at(address).text);
        EXPECT_EQ(cell.type, ours.at(address).type);
        EXPECT_EQ(QStringLiteral("inlineStr"), ours.at(address).type);
    }
    // What the two held, spelled out for the texts that matter most.
    EXPECT_EQ(QStringLiteral("　全角空格在前后　"), ours.at(QStringLiteral("A4")).text);
    EXPECT_EQ(QStringLiteral("  前后两个空格  "), ours.at(QStringLiteral("A5")).text);
    EXPECT_EQ(QStringLiteral(" "), ours.at(QStringLiteral("A8")).text);
    EXPECT_EQ(QString::fromUcs4(U"𠀀𡈽饭店🍜"), ours.at(QStringLiteral("A9")).text);
    EXPECT_EQ(0u, ours.count(QStringLiteral("A10")));
    EXPECT_EQ(QStringLiteral("0123"), ours.at(QStringLiteral("A11")).text);
    EXPECT_EQ(QStringLiteral("控制字符"), ours.at(QStringLiteral("A18")).text);
    EXPECT_EQ(0u, ours.count(QStringLiteral("A19")));
    EXPECT_EQ(QStringLiteral("孤立代理"), ours.at(QStringLiteral("A21")).text);
}

// LibreOffice opens the workbook and reads the texts as they were typed, numbers-alike and all.
TEST(WorkbookStream, ReadByLibreOffice)
{
    QTemporaryDir folder;
    WorkbookStream workbook(folder.path(), QStringLiteral("餐饮许可证名册"), kTime);
    ASSERT_TRUE(workbook.writeHeader({"单位名称", "许可证号", "联系电话"}));
    ASSERT_TRUE(workbook.appendRow(QStringList{"某饭店 & <分店>", "123456789012345678901", "0123-4567890"}));
    ASSERT_TRUE(workbook.appendRow(QStringList{"　全角空格　", "", "01234567890"}));
    ASSERT_TRUE(workbook.finish()) << workbook.errorString().toStdString();

    const std::optional<QList<QStringList>> rows = officeReading::sheetCells(workbook.path());
    ASSERT_TRUE(rows);
    ASSERT_EQ(3, rows->size());
    EXPECT_EQ(QStringList({"单位名称", "许可证号", "联系电话"}), rows->at(0).mid(0, 3));
    EXPECT_EQ(QStringList({"某饭店 & <分店>", "123456789012345678901", "0123-4567890"}), rows->at(1).mid(0, 3));
    EXPECT_EQ(QStringList({"　全角空格　", "", "01234567890"}), rows->at(2).mid(0, 3));
}

// Past a sheet's last row the rows go on in a new sheet under the same header; the small limit stands in for
// 1,048,575 rows (the benchmark writes the real number).
TEST(WorkbookStream, ContinuesOnANewSheetUnderTheHeader)
{
    QTemporaryDir folder;
    WorkbookStream writer(folder.path(), QStringLiteral("发证数据"), kTime);
    writer.setMaxDataRowsPerSheet(3);
    ASSERT_TRUE(writer.writeHeader({"单位名称", "许可证号"}));
    for (int i = 1; i <= 7; ++i) {
        if (i % 2) {
            ASSERT_TRUE(writer.appendRow(QStringList{QStringLiteral("单位%1").arg(i), QStringLiteral("00%1").arg(i)}));
        } else {
            const QByteArray name = QStringLiteral("单位%1").arg(i).toUtf8();
            const QByteArray number = QStringLiteral("00%1").arg(i).toUtf8();
            const QByteArrayView cells[] = {name, number};
            ASSERT_TRUE(writer.appendRow(cells));
        }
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
        for (int row = 1; cells.count(QStringLiteral("A%1").arg(row)); ++row)
            column << cells.at(QStringLiteral("A%1").arg(row)).text;
        EXPECT_EQ(s.firstColumn, column) << s.sheet;
        EXPECT_EQ(QStringLiteral("许可证号"), cells.at("B1").text) << s.sheet;
    }
    EXPECT_EQ(QStringLiteral("007"),
              officeReading::worksheetCells(officeReading::part(bytes, "xl/worksheets/sheet3.xml")).at("B2").text);
    const QByteArray workbookXml = officeReading::part(bytes, "xl/workbook.xml");
    EXPECT_TRUE(workbookXml.contains("name=\"Sheet3\""));
    EXPECT_TRUE(officeReading::part(bytes, "[Content_Types].xml").contains("/xl/worksheets/sheet3.xml"));
}

// A failed export never passes for a finished one, and leaves no file.
TEST(WorkbookStream, FailuresAreReturnedAndLeaveNoFile)
{
    QTemporaryDir folder;
    {
        WorkbookStream writer(folder.path(), QStringLiteral("表"), kTime);
        EXPECT_TRUE(writer.writeHeader({QStringLiteral("序号")}));
        EXPECT_FALSE(writer.appendRow(QStringList{QString(WorkbookStream::kMaxCellCharacters + 1, u'长')}));
        EXPECT_FALSE(writer.appendRow(QStringList{QStringLiteral("after the error")}));
        EXPECT_FALSE(writer.finish());
        EXPECT_TRUE(writer.errorString().contains(QStringLiteral("32767")));
    }
    {
        WorkbookStream writer(folder.path(), QStringLiteral("表"), kTime);
        EXPECT_TRUE(writer.appendRow(QStringList{QStringLiteral("x")}));
        EXPECT_FALSE(writer.writeHeader({QStringLiteral("序号")}));
        EXPECT_FALSE(writer.finish());
    }
    {
        WorkbookStream unfinished(folder.path(), QStringLiteral("表"), kTime);
        EXPECT_TRUE(unfinished.appendRow(QStringList{QStringLiteral("序号")}));
    }
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());

    QFile blocker(folder.path() + "/not-a-folder");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    WorkbookStream writer(blocker.fileName() + "/output", QStringLiteral("表"), kTime);
    EXPECT_FALSE(writer.appendRow(QStringList{QStringLiteral("序号")}));
    EXPECT_FALSE(writer.finish());
    EXPECT_FALSE(writer.errorString().isEmpty());
}

// A sheet is checked by the checksum of its stored bytes as they went out: the file read back passes as written,
// and a single byte changed on the disk inside the sheet, where the small parts' checks would not look, fails it.
TEST(WorkbookStream, TheSheetIsCheckedByItsStoredBytes)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("checked.xlsx"));
    ZipStream zip;
    ASSERT_TRUE(zip.create(path, kTime));
    ASSERT_TRUE(zip.beginPart("xl/worksheets/sheet1.xml"));
    QByteArray rows = "<worksheet><sheetData>";
    for (int row = 1; row <= 2000; ++row)
        rows += "<row r=\"" + QByteArray::number(row) + "\"><c t=\"inlineStr\"><is><t>" + QByteArray::number(row * 7919)
                + "</t></is></c></row>";
    rows += "</sheetData></worksheet>";
    ASSERT_TRUE(zip.write(rows.constData(), rows.size()));
    ASSERT_TRUE(zip.endPart());
    ASSERT_TRUE(zip.addPart("[Content_Types].xml", "<Types></Types>"));
    ASSERT_TRUE(zip.finish()) << zip.error().toStdString();
    const std::map<QString, quint32> stored{
            {QStringLiteral("xl/worksheets/sheet1.xml"), zip.storedChecksum("xl/worksheets/sheet1.xml")}};
    const QStringList parts{QStringLiteral("xl/worksheets/sheet1.xml"), QStringLiteral("[Content_Types].xml")};
    QString problem;
    EXPECT_TRUE(checkWrittenPackage(path, parts, &problem, stored)) << problem.toStdString();
    EXPECT_EQ(rows, ZipPackage::fromBytes(readFile(path))->read(QStringLiteral("xl/worksheets/sheet1.xml")));

    EXPECT_FALSE(checkWrittenPackage(path, parts, &problem, {{parts.first(), stored.begin()->second + 1}}));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.seek(200));
    char byte = 0;
    ASSERT_TRUE(file.getChar(&byte));
    ASSERT_TRUE(file.seek(200));
    ASSERT_TRUE(file.putChar(static_cast<char>(byte ^ 0x10)));
    file.close();
    EXPECT_FALSE(checkWrittenPackage(path, parts, &problem, stored));
    EXPECT_TRUE(problem.contains(QStringLiteral("sheet1.xml"))) << problem.toStdString();
}

struct FullDiskCase
{
    const char *name;
    int rows;
    rlim_t limit;
};

void PrintTo(const FullDiskCase &c, std::ostream *os)
{
    *os << c.name;
}

class SpreadsheetOnAFullDiskTest : public ::testing::TestWithParam<FullDiskCase>
{
};

// A disk that fills up while the workbook is written makes the export fail, wherever the writing was then (the
// rows, the parts around them, the directory at the end), and leaves no workbook, whole or partial.
TEST_P(SpreadsheetOnAFullDiskTest, FailsAndLeavesNoWorkbook)
{
    const FullDiskCase &c = GetParam();
    QTemporaryDir folder;
    bool written = true;
    QString error;
    {
        FullDisk full(c.limit);
        WorkbookStream writer(folder.path(), QStringLiteral("发证数据"), kTime);
        written = writer.writeHeader({QStringLiteral("单位名称"), QStringLiteral("许可证号")});
        for (int row = 1; written && row <= c.rows; ++row) {
            const QString name = QStringLiteral("城关镇某饭店%1").arg(row);
            const QString number = QStringLiteral("某餐证字（2025）123456%1号").arg(row, 6, 10, QLatin1Char('0'));
            written = writer.appendRow(QStringList{name, number});
        }
        written = written && writer.finish();
        error = writer.errorString();
    }
    EXPECT_FALSE(written);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, SpreadsheetOnAFullDiskTest,
                         ::testing::Values(FullDiskCase{"RowsPastTheLimit", 200000, 64 * 1024},
                                           FullDiskCase{"SheetEndPastTheLimit", 3000, 20 * 1024},
                                           FullDiskCase{"PartsAfterTheSheet", 3, 900},
                                           FullDiskCase{"DirectoryAtTheEnd", 3, 2200},
                                           FullDiskCase{"NothingFits", 3, 0}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
