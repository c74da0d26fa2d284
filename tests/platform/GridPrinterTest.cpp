#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "widgets/Grid.h"
#include "widgets/GridPrinter.h"
#include "widgets/LazyGrid.h"
#include "platform/RowSource.h"
#include "support/PdfPages.h"
#include "support/VeskaroTest.h"

namespace {

TEST(PrintTitle, GivenValuesFollowTheGridsRules)
{
    const struct
    {
        const char *name;
        QString font;
        int size;
        int bold;
        int alignment;
        QString wantFont;
        int wantSize;
        bool wantBold;
        Qt::Alignment wantAlignment;
    } cases[] = {
            {"as given", QStringLiteral("宋体"), 22, 1, 1, QStringLiteral("宋体"), 22, true, Qt::AlignLeft},
            {"empty font", QString(), 18, 1, 2, QStringLiteral("黑体"), 18, true, Qt::AlignHCenter},
            {"smallest size", QStringLiteral("黑体"), 1, 0, 3, QStringLiteral("黑体"), 1, false, Qt::AlignRight},
            {"largest size", QStringLiteral("黑体"), 100, 5, 2, QStringLiteral("黑体"), 100, true, Qt::AlignHCenter},
            {"size 0", QStringLiteral("黑体"), 0, 1, 0, QStringLiteral("黑体"), 20, true, Qt::AlignHCenter},
            {"size 101", QStringLiteral("黑体"), 101, 1, 4, QStringLiteral("黑体"), 20, true, Qt::AlignHCenter},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const PrintTitle title = PrintTitle::given(QStringLiteral("表"), c.font, c.size, c.bold, c.alignment);
        EXPECT_EQ(c.wantFont, title.fontName);
        EXPECT_EQ(c.wantSize, title.fontSize);
        EXPECT_EQ(c.wantBold, title.bold);
        EXPECT_EQ(c.wantAlignment, title.alignment);
    }
    // The flag left out counts as bold.
    EXPECT_TRUE(PrintTitle::given(QStringLiteral("表"), QStringLiteral("黑体"), 18).bold);
}

TEST(GridPageLayout, FitsTheWidthAndSplitsTheRows)
{
    const QSizeF page(1000, 700); // printer units
    // 2,000 pixels at 2 units a pixel would be 4,000 units: scaled down to the page's 1,000.
    GridPageLayout wide = GridPageLayout::compute(2000, 30, 100, page, 2.0, 100);
    EXPECT_DOUBLE_EQ(0.5, wide.scale);
    // (700 − 100) / 15 = 40 rows, one of them the header.
    EXPECT_EQ(39, wide.rowsPerPage);
    EXPECT_EQ(3, wide.pages);

    // A narrow grid keeps its size on screen.
    GridPageLayout narrow = GridPageLayout::compute(400, 30, 39, page, 2.0, 100);
    EXPECT_DOUBLE_EQ(2.0, narrow.scale);
    EXPECT_EQ(9, narrow.rowsPerPage);
    EXPECT_EQ(5, narrow.pages);

    EXPECT_EQ(1, GridPageLayout::compute(400, 30, 0, page, 2.0, 100).pages);
    // A page too small for any row still takes one, so that every row prints.
    GridPageLayout tiny = GridPageLayout::compute(400, 30, 3, QSizeF(1000, 50), 2.0, 100);
    EXPECT_EQ(1, tiny.rowsPerPage);
    EXPECT_EQ(3, tiny.pages);
}

class GridPrintingTest : public VeskaroTest
{
protected:
    // Prints from the preview into a PDF, as the user's "print" would, and closes it as printed.
    void expectPreviewPrintingTo(const QString &pdf, QPageLayout::Orientation *orientation = nullptr)
    {
        prompter.expectDialog<QPrintPreviewDialog>([pdf, orientation](QPrintPreviewDialog &dialog) {
            QPrinter *printer = dialog.printer();
            if (orientation)
                *orientation = printer->pageLayout().orientation();
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdf);
            auto *preview = dialog.findChild<QPrintPreviewWidget *>();
            ASSERT_NE(nullptr, preview);
            preview->print();
            dialog.accept();
        });
    }

    QTemporaryDir m_out;
};

// A register page of 16 columns and 60 rows: wider than the paper, longer than a page. Every page shows the title
// and the header row, every row is printed once, and nothing runs past the paper's right edge.
TEST_F(GridPrintingTest, TitleHeaderOnEveryPageAndEveryColumnWithinThePaper)
{
    Grid grid;
    QStringList headers;
    QList<int> widths = {40, 200, 220, 150, 280, 90, 320, 100, 100, 70, 100, 100, 80, 100, 80, 80};
    for (int c = 0; c < 15; ++c)
        headers << QStringLiteral("列%1").arg(c);
    headers << QStringLiteral("受理编号");
    grid.setColumns(headers, widths);
    grid.setRows(61);
    for (int r = 1; r <= 60; ++r) {
        grid.setCell(r, 0, QString::number(r));
        grid.setCell(r, 1, QStringLiteral("单位%1").arg(r));
        grid.setCell(r, 15, QStringLiteral("R%1").arg(r));
    }
    grid.setPrintTitle(QStringLiteral("某县餐饮服务许可证名册"), QStringLiteral("黑体"), 22, 1, 2);

    const QString pdf = m_out.filePath(QStringLiteral("register.pdf"));
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    expectPreviewPrintingTo(pdf, &orientation);
    EXPECT_TRUE(grid.printPreview(prompter));
    EXPECT_EQ(QPageLayout::Landscape, orientation);

    const QList<pdfPages::Page> pages = pdfPages::read(pdf);
    ASSERT_GE(pages.size(), 2);
    QStringList lastColumn;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const pdfPages::Page &page = pages.at(i);
        SCOPED_TRACE(i);
        EXPECT_TRUE(page.joined().startsWith(QStringLiteral("某县餐饮服务许可证名册")));
        EXPECT_TRUE(page.texts().contains(QStringLiteral("列0")));
        EXPECT_TRUE(page.texts().contains(QStringLiteral("受理编号")));
        for (const pdfPages::Word &word : page.words) {
            EXPECT_LE(word.right, page.width) << word.text.toStdString();
            if (word.text.startsWith(u'R'))
                lastColumn << word.text;
        }
    }
    QStringList expected;
    for (int r = 1; r <= 60; ++r)
        expected << QStringLiteral("R%1").arg(r);
    EXPECT_EQ(expected, lastColumn);
}

// A cell longer than its column prints whole, on as many lines of its row as it needs: paper has no tooltip to show
// what an ellipsis left out. Rows after it keep their places below it.
TEST_F(GridPrintingTest, ALongCellPrintsWholeOnMoreLinesOfItsRow)
{
    const QString name = QStringLiteral("某县城关镇人民路东段好味道餐饮管理有限公司第一分公司职工食堂及配套凉菜间");
    const QString number = QStringLiteral("某餐证字（2015）123456000057号");
    Grid grid;
    grid.setColumns({QStringLiteral("单位名称"), QStringLiteral("许可证号")}, {120, 90});
    grid.setRows(4);
    grid.setCell(1, 0, name);
    grid.setCell(1, 1, number);
    grid.setCell(2, 0, QStringLiteral("短名"));
    grid.setCell(3, 0, QStringLiteral("末行"));

    const QString pdf = m_out.filePath(QStringLiteral("wrapped.pdf"));
    expectPreviewPrintingTo(pdf);
    EXPECT_TRUE(grid.printPreview(prompter));

    const QList<pdfPages::Page> pages = pdfPages::read(pdf);
    ASSERT_EQ(1, pages.size());
    const pdfPages::Page &page = pages.first();
    // The pieces of each cell, in the order they are read, make the whole text; none ends in an ellipsis.
    // The headers are centred in their columns of 120 and 90 pixels: the line between the columns lies 60 of the
    // 105 pixels between their centres to the right of the first.
    double firstCentre = 0;
    double secondCentre = 0;
    double lastRowTop = 0; // the page number is further down
    for (const pdfPages::Word &word : page.words) {
        if (word.text == QStringLiteral("单位名称"))
            firstCentre = (word.left + word.right) / 2;
        if (word.text == QStringLiteral("许可证号"))
            secondCentre = (word.left + word.right) / 2;
        if (word.text == QStringLiteral("末行"))
            lastRowTop = word.top;
    }
    ASSERT_GT(secondCentre, firstCentre);
    ASSERT_GT(lastRowTop, 0);
    const double secondColumn = firstCentre + (secondCentre - firstCentre) * 60 / 105;
    QString nameRead;
    QString numberRead;
    double nameBottom = 0;
    double shortTop = 0;
    for (const pdfPages::Word &word : page.words) {
        EXPECT_FALSE(word.text.contains(QStringLiteral("…"))) << word.text.toStdString();
        if (word.text == QStringLiteral("短名"))
            shortTop = word.top;
        if (word.top >= lastRowTop || word.text == QStringLiteral("单位名称") || word.text == QStringLiteral("许可证号")
            || word.text == QStringLiteral("短名"))
            continue;
        if (word.left < secondColumn) {
            nameRead += word.text;
            nameBottom = std::max(nameBottom, word.bottom);
        } else {
            numberRead += word.text;
        }
    }
    EXPECT_EQ(name, nameRead);
    EXPECT_EQ(number, numberRead);
    EXPECT_GT(shortTop, nameBottom) << "the next row begins below the last line of the long cell";
}

// With the Noto CJK fonts installed beside ours, a printed list still reads back as typed: 老 and 食, not the Kangxi
// radicals Noto draws with the same glyphs.
TEST_F(GridPrintingTest, PrintedTextReadsBackAsTyped)
{
    Grid grid;
    grid.setColumns({QStringLiteral("单位名称")}, {200});
    grid.setRows(2);
    grid.setCell(1, 0, QStringLiteral("老街食堂"));
    grid.setPrintTitle(QStringLiteral("老城区餐饮服务许可证名册"), QStringLiteral("黑体"), 22, 1, 2);
    const QString pdf = m_out.filePath(QStringLiteral("read-back.pdf"));
    expectPreviewPrintingTo(pdf);
    EXPECT_TRUE(grid.printPreview(prompter));
    const QList<pdfPages::Page> pages = pdfPages::read(pdf);
    ASSERT_EQ(1, pages.size());
    const QString text = pages.first().joined();
    EXPECT_TRUE(text.contains(QStringLiteral("老城区餐饮服务许可证名册"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("老街食堂"))) << text.toStdString();
}

// A list source of n rows: number and name.
class NumberedRows : public RowSource
{
public:
    explicit NumberedRows(int count)
        : m_count(count)
    {}
    int rowCount() const override { return m_count; }
    int columnCount() const override { return 2; }
    QList<QStringList> rows(int first, int n) override
    {
        QList<QStringList> rows;
        for (int i = first; i < std::min(first + n, m_count); ++i)
            rows << QStringList{QString::number(i + 1), QStringLiteral("单位%1").arg(i + 1)};
        return rows;
    }
    bool forEachKey(const QList<std::pair<int, int>> &, const std::function<bool(const QString &)> &) override
    {
        return false;
    }

private:
    int m_count;
};

// A long list prints on as many pages as it needs; one that would need very many asks first.
TEST_F(GridPrintingTest, ALongListPrintsOnAsManyPagesAsItNeeds)
{
    LazyGrid grid;
    grid.setColumns({QStringLiteral("序号"), QStringLiteral("单位名称")}, {40, 200});
    grid.setDataRowHeight(26);
    grid.setSource(std::make_unique<NumberedRows>(300));
    grid.setPrintTitle(QStringLiteral("表"), QStringLiteral("黑体"), 18, 1, 2);

    const QString pdf = m_out.filePath(QStringLiteral("list.pdf"));
    QPageLayout::Orientation orientation = QPageLayout::Landscape;
    expectPreviewPrintingTo(pdf, &orientation);
    EXPECT_TRUE(grid.printPreview(prompter));
    EXPECT_EQ(QPageLayout::Portrait, orientation);
    const QList<pdfPages::Page> pages = pdfPages::read(pdf);
    ASSERT_GE(pages.size(), 5);
    QStringList names;
    for (const pdfPages::Page &page : pages) {
        EXPECT_EQ(QStringLiteral("表"), page.words.value(0).text);
        EXPECT_TRUE(page.texts().contains(QStringLiteral("单位名称")));
        for (const pdfPages::Word &word : page.words) {
            if (word.text.startsWith(QStringLiteral("单位")) && word.text != QStringLiteral("单位名称"))
                names << word.text;
        }
    }
    ASSERT_EQ(300, names.size());
    EXPECT_EQ(QStringLiteral("单位1"), names.first());
    EXPECT_EQ(QStringLiteral("单位300"), names.last());
    EXPECT_TRUE(pages.last().joined().contains(QStringLiteral("第%1页，共%1页").arg(pages.size())));

    // Ten thousand rows need some two hundred pages: the user is asked, and "否" opens no preview.
    grid.setSource(std::make_unique<NumberedRows>(10000));
    prompter.expectMessageContaining(QStringLiteral("要打印的表格共有10000行"), Prompter::Answer::No);
    EXPECT_FALSE(grid.printPreview(prompter));
}

// Closing the preview without printing is not a printout.
TEST_F(GridPrintingTest, ClosingThePreviewPrintsNothing)
{
    Grid grid;
    grid.setColumns({QStringLiteral("名称")}, {200});
    grid.setRows(2);
    grid.setCell(1, 0, QStringLiteral("城关镇"));
    prompter.expectDialog<QPrintPreviewDialog>([](QPrintPreviewDialog &dialog) { dialog.reject(); });
    EXPECT_FALSE(grid.printPreview(prompter));
}

} // namespace
