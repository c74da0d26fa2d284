/*
 * Tests that StatisticsWindow's export and print buttons act on the grid of the tab that is
 * showing. Each test runs a query first, because an empty grid is neither exported nor printed.
 * The test then checks the workbook passed to the office stub, the fallback .xls opened through
 * the shell stub, the PDF written from the preview dialog, and the last log text. SetUp gives
 * every test two regions, three licences and a whole-year period. The click and showQueryTab
 * helpers reach the window's widgets the same way a user would.
 */
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QCheckBox>
#include <QPushButton>
#include <QTabWidget>

#include "ReportsTest.h"
#include "platform/FallbackTableFile.h"
#include "platform/Gbk.h"
#include "widgets/Grid.h"
#include "widgets/LazyGrid.h"
#include "reports/CombinedQueryTab.h"
#include "reports/StatisticsWindow.h"
#include "support/OfficeReading.h"
#include "support/PdfPages.h"

namespace {

// The export and print buttons of StatisticsWindow, on the grid of the tab shown.
class StatisticsExportTest : public ReportsTest
{
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        // One statement with two value tuples still counts as a single executed statement, so
        // executeStatement reports 1.
        ASSERT_EQ(1, context->database.executeStatement(
                             QStringLiteral("insert into 所属区域(所属区域) values ('城关镇'), ('西山镇')")));
        // The nature export below expects all three licences under 个体 and 新发, so they must fall
        // inside the 2025 period set next.
        insertLicences(3);
        // The window is built after the data exists, so its lookup lists already hold the two
        // regions.
        window = std::make_unique<StatisticsWindow>(*context);
        window->firstDayBox()->setDate(QDate(2025, 1, 1));
        window->lastDayBox()->setDate(QDate(2025, 12, 31));
    }
    // Finds the button by its object name, which these tests give as the button's caption.
    void click(const QString &text) { window->findChild<QPushButton *>(text)->click(); }
    // The same export and print buttons then act on the combined query grid instead of the
    // statistics grid.
    void showQueryTab() { window->tabs()->setCurrentWidget(window->queryTab()); }

    std::unique_ptr<StatisticsWindow> window;
};

TEST_F(StatisticsExportTest, StatisticsIntoAWorkbookAndPrinted)
{
    // Index 1 is the standard whose title, 按经济性质统计查询表, names the workbook and the print title.
    window->standardBox()->setCurrentIndex(1);
    click(QStringLiteral("查询"));
    click(QStringLiteral("导出数据"));
    ASSERT_EQ(1, office.shown.size());
    EXPECT_TRUE(QFileInfo(office.shown.first()).fileName().startsWith(QStringLiteral("按经济性质统计查询表-")));
    const auto rows = officeReading::sheetCells(office.shown.first());
    ASSERT_TRUE(rows);
    ASSERT_EQ(13, rows->size()); // header, ten natures, the empty row, the totals
    EXPECT_EQ((QStringList{"名称", "合计", "新发", "延续", "变更", "补发", "注销"}), rows->at(0));
    // 个体 is the fourth nature (index 3 of the natures list), so it sits at grid row 3 + 1 = 4,
    // after the header.
    EXPECT_EQ((QStringList{"个体", "3", "3", "0", "0", "0", "0"}), rows->at(4));
    EXPECT_EQ((QStringList{"按类别统计合计", "3", "3", "0", "0", "0", "0"}), rows->at(12));
    EXPECT_EQ(QStringLiteral("按经济性质统计查询的表格数据导出到Excel表格程序"), logTexts().constLast());

    const QString pdf = m_cache.filePath(QStringLiteral("statistics.pdf"));
    // The dialog expectation must be registered before the click that opens the preview, or the
    // preview would have no handler.
    expectPreviewPrintingTo(pdf);
    click(QStringLiteral("打印数据"));
    EXPECT_EQ(QStringLiteral("按经济性质统计查询表"), window->statisticsGrid()->printTitle().text);
    EXPECT_EQ(18, window->statisticsGrid()->printTitle().fontSize);
    const QList<pdfPages::Page> pages = pdfPages::read(pdf);
    ASSERT_EQ(1, pages.size());
    EXPECT_TRUE(pages.first().joined().startsWith(QStringLiteral("按经济性质统计查询表")));
    EXPECT_TRUE(pages.first().texts().contains(QStringLiteral("按类别统计合计")));
    // Every word must end within the page width, so no column is cut off at the right edge.
    for (const pdfPages::Word &word : pages.first().words)
        EXPECT_LE(word.right, pages.first().width) << word.text.toStdString();
    EXPECT_EQ(QStringLiteral("“按经济性质统计”结果，进行了打印。"), logTexts().constLast());
}

// Without a spreadsheet application: the file named by the standard in the data folder, its last line the notice
// and the one before it empty, opened by its full path; no log row.
TEST_F(StatisticsExportTest, StatisticsIntoTheFallbackFile)
{
    office.spreadsheet = false;
    window->standardBox()->setCurrentIndex(1);
    click(QStringLiteral("查询"));
    // This count is taken before exporting, to show that the fallback path adds no log row.
    const int logged = static_cast<int>(logTexts().size());
    prompter.expectMessageContaining(QStringLiteral("Excel程序创建失败(未安装)"));
    click(QStringLiteral("导出数据"));

    const QString path = m_dataDir.filePath(QStringLiteral("按经济性质统计查询表.xls"));
    EXPECT_EQ(QStringList{path}, shell.opened);
    const QList<QByteArray> lines = readFile(path).split('\n');
    ASSERT_EQ(15, lines.size()); // 13 grid rows, the empty line, the notice
    EXPECT_EQ(gbk::encode(FallbackTableFile::noticeText()), lines.at(14));
    // Splitting on '\n' leaves each line's trailing '\r', so the empty line between the grid and
    // the notice reads as a lone "\r".
    EXPECT_EQ(QByteArray("\r"), lines.at(13));
    // The fallback rows are GBK text with cells separated by tabs, and each row ends with a tab
    // before the CR.
    EXPECT_EQ(gbk::encode(QStringLiteral("名称\t合计\t新发\t延续\t变更\t补发\t注销\t\r")), lines.at(0));
    EXPECT_EQ(logged, logTexts().size());
}

TEST_F(StatisticsExportTest, CombinedQueryExportedAndPrinted)
{
    showQueryTab();
    // An empty list is neither exported nor printed.
    click(QStringLiteral("导出数据"));
    click(QStringLiteral("打印数据"));
    EXPECT_TRUE(office.shown.isEmpty());

    click(QStringLiteral("查询"));
    // The header plus the three licences of 2025.
    ASSERT_EQ(4, window->queryTab()->grid()->rows());
    click(QStringLiteral("导出数据"));
    ASSERT_EQ(1, office.shown.size());
    EXPECT_TRUE(QFileInfo(office.shown.first()).fileName().startsWith(QStringLiteral("查询表-")));
    // LibreOffice reads the header row first and the fifteen columns of every row in place.
    const auto rows = officeReading::sheetCells(office.shown.first());
    ASSERT_TRUE(rows.has_value());
    ASSERT_EQ(4, rows->size());
    EXPECT_EQ(combinedQueryHeaders(), rows->at(0));
    EXPECT_EQ(QStringLiteral("3"), rows->at(3).at(0));
    EXPECT_EQ(QStringLiteral("某餐证字（2025）123456000003号"), rows->at(3).at(2));
    EXPECT_EQ(15, rows->at(3).size());
    // Where the statistics export names its standard, the query export's log text has nothing
    // before 的.
    EXPECT_EQ(QStringLiteral("的表格数据导出到Excel表格程序"), logTexts().constLast());

    const QString pdf = m_cache.filePath(QStringLiteral("query.pdf"));
    expectPreviewPrintingTo(pdf);
    click(QStringLiteral("打印数据"));
    const QList<pdfPages::Page> pages = pdfPages::read(pdf);
    ASSERT_EQ(1, pages.size());
    EXPECT_EQ(QStringLiteral("表"), pages.first().words.value(0).text);
    EXPECT_TRUE(pages.first().texts().contains(QStringLiteral("营业面积")));
    EXPECT_EQ(QStringLiteral("“”查询结果，进行了打印。"), logTexts().constLast());

    // Once a query has run, the query tab has its own fallback file, 查询表.xls.
    office.spreadsheet = false;
    prompter.expectMessageContaining(QStringLiteral("Excel程序创建失败(未安装)"));
    click(QStringLiteral("导出数据"));
    EXPECT_EQ(QStringList{m_dataDir.filePath(QStringLiteral("查询表.xls"))}, shell.opened);
}

} // namespace
