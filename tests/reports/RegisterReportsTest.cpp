#include <QAction>
#include <QProcess>
#include <QToolButton>

#include "ReportsTest.h"
#include "app/MainWindow.h"
#include "platform/FallbackTableFile.h"
#include "platform/Gbk.h"
#include "widgets/Grid.h"
#include "platform/WorkbookStream.h"
#include "reports/LicenceExport.h"
#include "store/Texts.h"
#include "support/FullDisk.h"
#include "support/OfficeReading.h"
#include "support/PdfPages.h"
#include "support/ProgressWatch.h"

namespace {

const QString kNotice
        = QStringLiteral("友情提示：本表是非标准excel表，请在修改后，选择'另存为...',保存为excel表格类型文件");

// Python's own GB18030 codec reads the file: true when it decodes to the text and encodes back to the same bytes.
bool pythonReadsAsGb18030(const QString &path, const QString &text)
{
    QTemporaryDir folder;
    QFile expected(folder.filePath(QStringLiteral("expected.txt")));
    if (!expected.open(QIODevice::WriteOnly) || expected.write(text.toUtf8()) < 0)
        return false;
    expected.close();
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys\n"
                                 "data = open(sys.argv[1], 'rb').read()\n"
                                 "text = data.decode('gb18030')\n"
                                 "want = open(sys.argv[2], encoding='utf-8', newline='').read()\n"
                                 "print('same' if text == want and text.encode('gb18030') == data else 'different')"),
                  path, expected.fileName()});
    python.waitForFinished(30000);
    return python.readAllStandardOutput().trimmed() == "same";
}

class RegisterReportsTest : public ReportsTest
{
protected:
    // Three licences in force out of number order, one cancelled; long numbers and a leading zero.
    void insertRegister()
    {
        LicenceRecord second
                = testLicence(QStringLiteral("西街饭店"), QStringLiteral("某餐证字（2025）123456000002号"));
        second.telephone = QStringLiteral("01234567890");
        second.issueDate = QDateTime(QDate(2025, 4, 1), QTime(14, 30));
        second.businessArea.reset();
        insertLicence(second);
        insertLicence(testLicence(QStringLiteral("东街饭店"), QStringLiteral("某餐证字（2025）123456000001号")));
        LicenceRecord cancelled
                = testLicence(QStringLiteral("北街饭店"), QStringLiteral("某餐证字（2025）123456000003号"));
        cancelled.issueKind = QStringLiteral("注销");
        insertLicence(cancelled);
        LicenceRecord third = testLicence(QStringLiteral("南街饭店"), QStringLiteral("某餐证字（2025）123456000004号"));
        third.businessArea = 120.456;
        insertLicence(third);
    }
};

// "查询数据导出" with a spreadsheet application: the page as shown, header row first, in a workbook that
// LibreOffice reads with every value as it stood in the grid.
TEST_F(RegisterReportsTest, RegisterPageIntoAWorkbook)
{
    insertRegister();
    auto w = startRegister();
    ASSERT_TRUE(w);
    w->toolButton(3)->click();

    ASSERT_EQ(1, office.shown.size());
    EXPECT_EQ(workbooks(), office.shown);
    EXPECT_TRUE(QFileInfo(office.shown.first()).fileName().startsWith(QStringLiteral("餐饮许可证名册-")));
    const auto rows = officeReading::sheetCells(office.shown.first());
    ASSERT_TRUE(rows);
    ASSERT_EQ(4, rows->size());
    Grid *grid = w->registerGrid();
    for (int r = 0; r < 4; ++r) {
        QStringList shown;
        for (int c = 0; c < 16; ++c)
            shown << grid->cell(r, c);
        EXPECT_EQ(shown, rows->at(r).mid(0, 16)) << r;
    }
    EXPECT_EQ(QStringLiteral("序号"), rows->at(0).at(0));
    EXPECT_EQ(QStringLiteral("01234567890"), rows->at(2).at(7));
    EXPECT_EQ(QStringList{QStringLiteral("将当前页的表格数据导出到Excel表格程序程序")}, logTexts().mid(1));
}

// Without a spreadsheet application: the message first, then the tab-separated file in the data folder, opened
// by its full path; no log row.
TEST_F(RegisterReportsTest, RegisterPageIntoTheFallbackFile)
{
    insertRegister();
    office.spreadsheet = false;
    auto w = startRegister();
    ASSERT_TRUE(w);
    prompter.expectMessage(QStringLiteral("Excel程序创建失败(未安装)！将保存为非标准表格文件，请编辑后， "
                                          "另存为标准表格文件。"),
                           Prompter::Answer::Ok, QStringLiteral("友情提示"));
    w->toolButton(3)->click();

    const QString path = m_dataDir.filePath(QStringLiteral("餐饮许可证名册.xls"));
    EXPECT_EQ(QStringList{path}, shell.opened);
    EXPECT_TRUE(workbooks().isEmpty());
    const QByteArray bytes = readFile(path);
    Grid *grid = w->registerGrid();
    QString text;
    for (int r = 0; r < grid->rows(); ++r) {
        for (int c = 0; c < 16; ++c)
            text += grid->cell(r, c) + u'\t';
        text += QStringLiteral("\r\n");
    }
    text += QStringLiteral("\r\n") + kNotice;
    EXPECT_EQ(gbk::encode(text), bytes);
    EXPECT_TRUE(bytes.endsWith("\r\n\r\n" + gbk::encode(kNotice)));
    EXPECT_TRUE(pythonReadsAsGb18030(path, text));
    EXPECT_EQ(1, logTexts().size()); // the login's

    // A file that cannot be written is told, and what lies under the name is not opened as the export.
    shell.opened.clear();
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir(m_dataDir.path()).mkdir(QStringLiteral("餐饮许可证名册.xls")));
    prompter.expectMessageContaining(QStringLiteral("Excel程序创建失败"));
    prompter.expectMessageContaining(QStringLiteral("保存失败"));
    w->toolButton(3)->click();
    EXPECT_TRUE(shell.opened.isEmpty());
    EXPECT_EQ(1, logTexts().size());
}

// On a full disk the earlier export stays as it was, is not opened as this one, and the user is told.
TEST_F(RegisterReportsTest, RegisterPageOnAFullDiskKeepsTheEarlierFile)
{
    insertRegister();
    office.spreadsheet = false;
    auto w = startRegister();
    ASSERT_TRUE(w);
    const QString path = m_dataDir.filePath(QStringLiteral("餐饮许可证名册.xls"));
    const QByteArray earlier = gbk::encode(QStringLiteral("单位名称\t\r\n旧单位\t\r\n\r\n") + kNotice);
    ASSERT_TRUE(FallbackTableFile::write(path, earlier));

    prompter.expectMessageContaining(QStringLiteral("Excel程序创建失败"));
    prompter.expectMessage(QStringLiteral("表格文件“%1”保存失败，请检查磁盘空间后再试！！").arg(path));
    {
        FullDisk full;
        w->toolButton(3)->click();
    }
    EXPECT_TRUE(shell.opened.isEmpty());
    EXPECT_EQ(earlier, readFile(path));
}

TEST_F(RegisterReportsTest, NothingWhileTheWelcomePictureIsInFront)
{
    insertRegister();
    auto w = startMainWindow();
    ASSERT_TRUE(w);
    w->toolButton(3)->click();
    w->toolButton(4)->click();
    EXPECT_TRUE(office.shown.isEmpty());
    EXPECT_EQ(1, logTexts().size());
}

// "打印查询清单": the hint, then the preview under the office's title; the log row once the user printed.
TEST_F(RegisterReportsTest, RegisterPagePrintedFromThePreview)
{
    insertRegister();
    auto w = startRegister();
    ASSERT_TRUE(w);
    const QString pdf = m_cache.filePath(QStringLiteral("register.pdf"));
    prompter.expectMessage(QStringLiteral("如果你觉得直接打印的不理想，请使用<数据导出>进行编辑打印"),
                           Prompter::Answer::Ok, QStringLiteral("温馨提示"));
    expectPreviewPrintingTo(pdf);
    w->toolButton(4)->click();

    const PrintTitle &title = w->registerGrid()->printTitle();
    EXPECT_EQ(QStringLiteral("某县食品药品监督管理局餐饮服务许可证名册"), title.text);
    EXPECT_EQ(QStringLiteral("黑体"), title.fontName);
    EXPECT_EQ(22, title.fontSize);
    EXPECT_TRUE(title.bold);
    EXPECT_EQ(Qt::AlignHCenter, title.alignment);
    const QList<pdfPages::Page> pages = pdfPages::read(pdf);
    ASSERT_EQ(1, pages.size());
    EXPECT_TRUE(pages.first().joined().startsWith(title.text));
    EXPECT_TRUE(pages.first().texts().contains(QStringLiteral("受理编号")));
    EXPECT_TRUE(pages.first().texts().contains(QStringLiteral("南街饭店")));
    EXPECT_EQ(QStringLiteral("打印当前页的表格数据"), logTexts().constLast());

    prompter.expectMessageContaining(QStringLiteral("如果你觉得直接打印的不理想"));
    prompter.expectDialog<QPrintPreviewDialog>([](QPrintPreviewDialog &dialog) { dialog.reject(); });
    w->toolButton(4)->click();
    EXPECT_EQ(2, logTexts().size());
}

// "导出全部数据": the fifteen columns of 发证数据 in A … O under their names, every licence in force in number
// order, dates as DateText, every value as text.
TEST_F(RegisterReportsTest, AllLicencesIntoAWorkbook)
{
    insertRegister();
    auto w = startRegister();
    ASSERT_TRUE(w);
    w->action(QStringLiteral("导出全部数据"))->trigger();

    ASSERT_EQ(1, office.shown.size());
    const auto rows = officeReading::sheetCells(office.shown.first());
    ASSERT_TRUE(rows);
    ASSERT_EQ(4, rows->size());
    EXPECT_EQ((QStringList{"单位名称", "许可证号", "法定人", "单位地址", "许可类别", "范围备注", "联系电话", "发证日期",
                           "发证备注", "起始时间", "终止时间", "所属区域", "单位性质", "营业面积", "受理编号"}),
              rows->at(0));
    EXPECT_EQ((QStringList{"东街饭店", "某餐证字（2025）123456000001号", "张三", "城关镇东街1号", "小型餐馆", "含凉菜",
                           "0123-4567890", "2025年3月5日", "新发", "2025年3月5日", "2028年3月4日", "城关镇", "个体",
                           "80", "2025001"}),
              rows->at(1));
    EXPECT_EQ(QStringLiteral("01234567890"), rows->at(2).at(6));
    EXPECT_EQ(QStringLiteral("2025年4月1日14时30分"), rows->at(2).at(7));
    EXPECT_EQ(QString(), rows->at(2).at(13));
    EXPECT_EQ(QStringLiteral("南街饭店"), rows->at(3).at(0));
    EXPECT_EQ(QStringLiteral("120.456"), rows->at(3).at(13));
    EXPECT_EQ(QStringLiteral("将发证数据全部导出到了excel表格"), logTexts().constLast());

    // The cells are strings in the file itself, not numbers the reader guessed.
    const auto cells = officeReading::worksheetCells(
            officeReading::part(readFile(office.shown.first()), QStringLiteral("xl/worksheets/sheet1.xml")));
    EXPECT_EQ(QStringLiteral("inlineStr"), cells.at(QStringLiteral("O2")).type);
    EXPECT_EQ(QStringLiteral("2025001"), cells.at(QStringLiteral("O2")).text);
}

TEST_F(RegisterReportsTest, AllLicencesGoOnInASecondSheetUnderTheHeader)
{
    insertRegister();
    const QString folder = m_cache.filePath(QStringLiteral("sheets"));
    WorkbookStream writer(folder, QStringLiteral("发证数据"), clock.now());
    writer.setMaxDataRowsPerSheet(2);
    qint64 rows = 0;
    EXPECT_EQ(licenceExport::Outcome::Written,
              licenceExport::writeAllLicences(context->database, writer, nullptr, &rows));
    ASSERT_TRUE(writer.finish());
    EXPECT_EQ(3, rows);
    EXPECT_EQ(2, writer.sheetCount());
    const auto second = officeReading::worksheetCells(
            officeReading::part(readFile(writer.path()), QStringLiteral("xl/worksheets/sheet2.xml")));
    EXPECT_EQ(QStringLiteral("单位名称"), second.at(QStringLiteral("A1")).text);
    EXPECT_EQ(QStringLiteral("受理编号"), second.at(QStringLiteral("O1")).text);
    EXPECT_EQ(QStringLiteral("南街饭店"), second.at(QStringLiteral("A2")).text);
    EXPECT_EQ(0u, second.count(QStringLiteral("A3")));
}

// A workbook that cannot be written is never reported as exported: a message, nothing shown, no log row.
TEST_F(RegisterReportsTest, AllLicencesNotWrittenIsNoSuccess)
{
    insertRegister();
    auto w = startRegister();
    ASSERT_TRUE(w);
    ASSERT_TRUE(QDir().mkpath(m_cache.filePath(QStringLiteral("Documents"))));
    QFile blocker(outputDir());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    prompter.expectMessage(QStringLiteral("表格文件写入失败，请检查磁盘空间后再试！！"));
    w->action(QStringLiteral("导出全部数据"))->trigger();
    EXPECT_TRUE(office.shown.isEmpty());
    EXPECT_EQ(1, logTexts().size());

    // Without a spreadsheet application the workbook is still written, and the user is told where it lies.
    ASSERT_TRUE(QFile::remove(outputDir()));
    office.spreadsheet = false;
    prompter.expectMessageContaining(QStringLiteral("没有找到电子表格程序(未安装)，全部发证数据已导出到：\n")
                                     + outputDir());
    w->action(QStringLiteral("导出全部数据"))->trigger();
    EXPECT_EQ(1, workbooks().size());
    EXPECT_EQ(QStringLiteral("将发证数据全部导出到了excel表格"), logTexts().constLast());
}

// The export shows how far it has come: rows written of the licences in force, on a bar that moves while the
// window keeps taking events.
TEST_F(RegisterReportsTest, AllLicencesShowTheirProgress)
{
    insertLicences(700);
    auto w = startRegister();
    ASSERT_TRUE(w);
    ProgressWatch watch(w.get());
    w->action(QStringLiteral("导出全部数据"))->trigger();

    ASSERT_EQ(1, office.shown.size());
    ASSERT_GE(watch.shown.size(), 3);
    QList<int> values;
    for (const auto &[value, maximum] : std::as_const(watch.shown)) {
        if (maximum == 0 && values.isEmpty())
            continue; // busy while the licences are counted
        EXPECT_EQ(1000, maximum);
        if (values.isEmpty() || values.constLast() != value)
            values << value;
    }
    // 0, then 256, 512 of 700 rows, then all of them.
    EXPECT_EQ((QList<int>{0, 365, 731, 1000}), values.mid(0, 4));
    EXPECT_EQ(QStringLiteral("正在导出全部发证数据…"), watch.texts.first());
    EXPECT_EQ(nullptr, w->findChild<QDialog *>(QStringLiteral("进度")));
    const auto rows = officeReading::worksheetCells(
            officeReading::part(readFile(office.shown.first()), QStringLiteral("xl/worksheets/sheet1.xml")));
    EXPECT_EQ(QStringLiteral("某餐证字（2025）123456000700号"), rows.at(QStringLiteral("B701")).text);
}

// "取消" in the middle of the export stops it: no workbook, whole or partial, nothing handed on, no log row, and
// the message says that nothing was written.
TEST_F(RegisterReportsTest, ACancelledExportLeavesNoFile)
{
    insertLicences(700);
    auto w = startRegister();
    ASSERT_TRUE(w);
    const int logRows = logTexts().size();
    ProgressWatch watch(w.get(), 1);
    prompter.expectMessage(QStringLiteral("已取消，没有写入任何文件。"));
    w->action(QStringLiteral("导出全部数据"))->trigger();

    EXPECT_TRUE(watch.clicked);
    EXPECT_TRUE(office.shown.isEmpty());
    EXPECT_TRUE(QDir(outputDir()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_EQ(logRows, logTexts().size());
    EXPECT_EQ(nullptr, w->findChild<QDialog *>(QStringLiteral("进度")));
}

TEST(LicenceExportDates, DateTextOfTheStoredForm)
{
    const struct
    {
        const char *stored;
        const char *text;
    } cases[] = {
            {"2014-03-05 00:00:00", "2014年3月5日"},
            {"2014-12-31 09:00:00", "2014年12月31日9时"},
            {"2014-03-05 14:30:00", "2014年3月5日14时30分"},
            {"2014-03-05 09:05:07", "2014年3月5日9时5分7秒"},
            {"2014-03-05 00:00:07", "2014年3月5日0时0分7秒"},
            {"1899-12-30 00:00:00", "1899年12月30日"},
            {"2014-03-05", "2014年3月5日"},
            {"not a date", "not a date"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(QByteArray(c.text), licenceExport::dateTextUtf8(QByteArrayView(c.stored)));
        const QDateTime parsed = parseStoredDateTime(QString::fromUtf8(c.stored));
        if (parsed.isValid())
            EXPECT_EQ(DateText(parsed).toUtf8(), licenceExport::dateTextUtf8(QByteArrayView(c.stored)));
    }
}

} // namespace
