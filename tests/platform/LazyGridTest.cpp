/*
 * Checks that a LazyGrid over a row source of a million rows reads only the blocks that come into
 * view and keeps its cache bounded, and that its selection yields ranges and keys without reading
 * rows. In the grid's own numbering row 0 is the header and data row n is model row n − 1 and
 * source row n − 1. CountingRows computes its rows and records each block read and each key
 * request, so the tests can count what the grid asked for. Further tests run the grid over a
 * database table, and check the lists' font and the tips of cut cells.
 */
#include <QApplication>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QHelpEvent>
#include <QHeaderView>
#include <QSignalSpy>
#include <QToolTip>

#include <gtest/gtest.h>

#include <memory>

#include "widgets/Grid.h"
#include "widgets/LazyGrid.h"
#include "platform/RowSource.h"
#include "store/QueryRows.h"
#include "support/VeskaroTest.h"

namespace {

constexpr int kMillion = 1000000;

// A million computed rows that count how they are read.
class CountingRows : public RowSource
{
public:
    explicit CountingRows(int count)
        : m_count(count)
    {}

    int rowCount() const override { return m_count; }
    int columnCount() const override { return 3; }
    // Returns the rows from first up to the smaller of first + n and the count, so a request past
    // the end gives fewer rows or none.
    QList<QStringList> rows(int first, int n) override
    {
        // Counts one read per call, however many rows it asks for.
        ++blockReads;
        QList<QStringList> rows;
        for (int i = first; i < std::min(first + n, m_count); ++i)
            rows << QStringList{QString::number(i + 1), QStringLiteral("单位%1").arg(i + 1), key(i)};
        return rows;
    }
    // Ranges hold inclusive source rows counted from 0. They are kept for the test to inspect. The
    // walk stops at the first key that visit refuses, and true is returned either way.
    bool forEachKey(const QList<std::pair<int, int>> &ranges,
                    const std::function<bool(const QString &)> &visit) override
    {
        keyRanges = ranges;
        for (const auto &[first, last] : ranges) {
            for (int i = first; i <= last; ++i) {
                if (!visit(key(i)))
                    return true;
            }
        }
        return true;
    }
    // Takes a source row counted from 0 and numbers its text from 1, so key(4) is the key of data
    // row 5.
    static QString key(int row) { return QStringLiteral("某餐证字%1").arg(row + 1); }

    int blockReads = 0;
    QList<std::pair<int, int>> keyRanges;

private:
    int m_count;
};

class LazyGridTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        grid = std::make_unique<LazyGrid>();
        grid->setColumns({QStringLiteral("序号"), QStringLiteral("单位名称"), QStringLiteral("许可证号")},
                         {40, 200, 220});
        auto source = std::make_unique<CountingRows>(kMillion);
        // The raw pointer is taken before the move, because the unique_ptr is empty afterwards.
        // The grid then owns the source, and the pointer stays valid only as long as the grid
        // does.
        rows = source.get();
        grid->setSource(std::move(source));
        grid->resize(600, 400);
        grid->show();
        // Lets the shown grid lay out and fetch its first block before any test counts reads.
        QApplication::processEvents();
    }

    // Reads column 0 of each model row from the top pixel row of the viewport to its bottom pixel
    // row. When the bottom pixel lies below the last row, rowAt gives −1 and only the top row is
    // listed. When no row is at the top, the list is empty.
    QStringList visibleNumbers() const
    {
        QStringList numbers;
        const int top = grid->rowAt(0);
        const int bottom = grid->rowAt(grid->viewport()->height() - 1);
        for (int r = top; r >= 0 && r <= (bottom < 0 ? top : bottom); ++r)
            numbers << grid->model()->index(r, 0).data().toString();
        return numbers;
    }

    std::unique_ptr<LazyGrid> grid;
    CountingRows *rows = nullptr;
};

TEST_F(LazyGridTest, AMillionRowsCostTheirCountAndWhatComesIntoView)
{
    // The count includes the header row.
    EXPECT_EQ(kMillion + 1, grid->rows());
    EXPECT_LE(rows->blockReads, 1) << "showing the top reads one block";
    EXPECT_EQ(QStringLiteral("许可证号"), grid->cell(0, 2));
    EXPECT_EQ(QStringLiteral("单位1"), grid->cell(1, 1));
    EXPECT_EQ(QStringLiteral("1"), visibleNumbers().constFirst());

    // processEvents lets the view repaint and fetch the rows now in view before they are read.
    grid->scrollToBottom();
    QApplication::processEvents();
    EXPECT_EQ(QString::number(kMillion), visibleNumbers().constLast());
    // Data row kMillion is source row kMillion − 1, whose key is key(kMillion − 1).
    EXPECT_EQ(CountingRows::key(kMillion - 1), grid->cell(kMillion, 2));
    // A row past the end, or a column past the third, reads as empty text without failing.
    EXPECT_TRUE(grid->cell(kMillion + 1, 2).isEmpty());
    EXPECT_TRUE(grid->cell(1, 3).isEmpty());

    grid->scrollToTop();
    QApplication::processEvents();
    EXPECT_EQ(QStringLiteral("1"), visibleNumbers().constFirst());
    EXPECT_LE(rows->blockReads, 4) << "the top is still cached; the bottom took one or two blocks";

    // Reading every row (as an export does) keeps the cache bounded.
    grid->setCacheLimit(8);
    // Steps one block at a time, so each pass touches a new block. With a limit of 8, older blocks
    // must be dropped for the cache to stay within 8.
    for (int row = 1; row <= kMillion; row += LazyGrid::kBlockRows)
        ASSERT_EQ(QStringLiteral("单位%1").arg(row), grid->cell(row, 1));
    EXPECT_LE(grid->cachedBlocks(), 8);
}

TEST_F(LazyGridTest, RowColoursAlternateFromWhiteAndTheNumberIsCentred)
{
    const QAbstractItemModel &model = *grid->model();
    // Model row 0 is data row 1, so colours alternate by model row parity, starting from the even
    // colour.
    for (int row : {0, 1, kMillion - 2, kMillion - 1}) {
        const QColor expected = row % 2 == 0 ? LazyGrid::evenRowColour() : LazyGrid::oddRowColour();
        EXPECT_EQ(expected, model.index(row, 1).data(Qt::BackgroundRole).value<QColor>()) << row;
    }
    EXPECT_EQ(QColor(231, 239, 231), LazyGrid::oddRowColour());
    EXPECT_EQ(Qt::Alignment(Qt::AlignCenter), model.index(5, 0).data(Qt::TextAlignmentRole).value<Qt::Alignment>());
    EXPECT_EQ(Qt::AlignLeft | Qt::AlignVCenter, model.index(5, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>());
}

TEST_F(LazyGridTest, TheSelectionGivesRangesAndKeysWithoutReadingTheRows)
{
    QItemSelectionModel &selection = *grid->selectionModel();
    // Converts 1-based data rows to model rows and selects whole rows across the three columns.
    const auto select = [&](int first, int last) {
        selection.select(QItemSelection(grid->model()->index(first - 1, 0), grid->model()->index(last - 1, 2)),
                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
    };
    select(5, 7);
    select(6, 9); // overlaps the first, as a Ctrl-click range may
    select(999990, kMillion);
    const int readsBefore = rows->blockReads;

    // The overlapping 5–7 and 6–9 merge into 5–9. The count is 5 + (1000000 − 999990 + 1) = 16.
    EXPECT_EQ((QList<std::pair<int, int>>{{5, 9}, {999990, kMillion}}), grid->selectedRanges());
    EXPECT_EQ(16, grid->selectedRowCount());
    EXPECT_EQ((QList<int>{5, 6, 7, 8, 9}), grid->selectedDataRows().mid(0, 5));
    QStringList keys;
    // The visitor refuses after its seventh key, yet the call still returns true, as CountingRows
    // returns true on an early stop.
    EXPECT_TRUE(grid->forEachSelectedKey([&](const QString &key) {
        keys << key;
        return keys.size() < 7;
    }));
    // The grid hands the source its ranges shifted to source rows: data rows 5–9 become 4–8.
    EXPECT_EQ((QList<std::pair<int, int>>{{4, 8}, {999989, kMillion - 1}}), rows->keyRanges);
    // Five keys come from the first range, and the walk stops after the second key of the next.
    EXPECT_EQ((QStringList{CountingRows::key(4), CountingRows::key(5), CountingRows::key(6), CountingRows::key(7),
                           CountingRows::key(8), CountingRows::key(999989), CountingRows::key(999990)}),
              keys);

    grid->selectAll();
    EXPECT_EQ((QList<std::pair<int, int>>{{1, kMillion}}), grid->selectedRanges());
    EXPECT_EQ(kMillion, grid->selectedRowCount());
    // readsBefore was taken after the selection was made, so neither forEachSelectedKey nor
    // selectAll read a block.
    EXPECT_EQ(readsBefore, rows->blockReads) << "selecting reads no rows";
    // The headers, which draw no selection, are not handed the million selected rows to ask about at each repaint.
    EXPECT_FALSE(grid->horizontalHeader()->selectionModel()->hasSelection());
}

// Both kinds of list draw their texts unshaped, and otherwise in their window's font, following it when it changes.
TEST(ListFont, IsTheWindowsFontUnshaped)
{
    QWidget window;
    window.setFont(QFont(QStringLiteral("AR PL UMing CN"), 14));
    auto *grid = new Grid(&window);
    auto *lazy = new LazyGrid(&window);
    // Both kinds are viewed through their common QTableView base so one loop checks both.
    for (QTableView *list : {static_cast<QTableView *>(grid), static_cast<QTableView *>(lazy)}) {
        EXPECT_EQ(window.font().family(), list->font().family());
        EXPECT_EQ(14, list->font().pointSize());
        EXPECT_TRUE(list->font().styleStrategy() & QFont::PreferNoShaping);
    }
    // Changing the window's font must reach both children: the family, size and PreferNoShaping
    // must all follow.
    window.setFont(QFont(QStringLiteral("WenQuanYi Micro Hei"), 9));
    for (QTableView *list : {static_cast<QTableView *>(grid), static_cast<QTableView *>(lazy)}) {
        EXPECT_EQ(window.font().family(), list->font().family());
        EXPECT_EQ(9, list->font().pointSize());
        EXPECT_TRUE(list->font().styleStrategy() & QFont::PreferNoShaping);
    }
}

TEST_F(LazyGridTest, CurrentRowAndDoubleClickCountFromTheFirstDataRow)
{
    grid->setCurrentDataRow(3);
    EXPECT_EQ(3, grid->currentDataRow());
    // A row past the end leaves no current data row, reported as 0.
    grid->setCurrentDataRow(kMillion + 1);
    EXPECT_EQ(0, grid->currentDataRow());

    QSignalSpy clicked(grid.get(), &LazyGrid::dataRowDoubleClicked);
    // Model row 1 is data row 2, which is what the signal carries.
    emit grid->doubleClicked(grid->model()->index(1, 1));
    ASSERT_EQ(1, clicked.size());
    EXPECT_EQ(2, clicked.first().first().toInt());

    // After clear only the header row remains, and with no rows the key walk returns false.
    grid->clear();
    EXPECT_EQ(1, grid->rows());
    EXPECT_EQ(QStringLiteral("单位名称"), grid->cell(0, 1));
    EXPECT_TRUE(grid->cell(1, 1).isEmpty());
    EXPECT_FALSE(grid->forEachSelectedKey([](const QString &) { return true; }));
}

// The operator's own log of a million rows, as the history lists it: by time, read from the database by key.
class LazyGridOverTheDatabase : public VeskaroTest
{
};

TEST_F(LazyGridOverTheDatabase, AMillionLogRowsScrollToTheEndAndBack)
{
    // Inserts kMillion + kMillion / 49 = 1,020,408 entries one minute apart, with every fiftieth
    // belonging to 李四. The 20,408 entries of 李四 leave exactly a million for 张三.
    ASSERT_EQ(1, context->database.executeStatement(
                         QStringLiteral("with recursive n(i) as (select 1 union all select i+1 from n where i<%1) "
                                        "insert into 历史记录(时间,登录人,行为记录) select "
                                        "strftime('%Y-%m-%d %H:%M:%S', 1700000000 + i * 60, 'unixepoch'), "
                                        "case when i % 50 = 0 then '李四' else '张三' end, '第'||i||'次操作' from n")
                                 .arg(kMillion + kMillion / 49)));
    // Lists only the rows of 张三 ordered by 时间, with a running number, the time, the login name and
    // the action. The action text serves as the key.
    auto source = std::make_unique<QueryRows>(
            context->database,
            RowQuery{QStringLiteral("历史记录"),
                     QStringLiteral("登录人=?"),
                     {QStringLiteral("张三")},
                     QStringLiteral("时间"),
                     false},
            QList<ListColumn>{ListColumn::runningNumber(), ListColumn::dateTime(QStringLiteral("时间")),
                              ListColumn::text(QStringLiteral("登录人")), ListColumn::text(QStringLiteral("行为记录"))},
            QStringLiteral("行为记录"));
    QString error;
    ASSERT_TRUE(source->open(&error)) << error.toStdString();
    LazyGrid grid;
    grid.setColumns(
            {QStringLiteral("序号"), QStringLiteral("日期时间"), QStringLiteral("登录人"), QStringLiteral("行为记录")},
            {40, 180, 85, 350});
    grid.setSource(std::move(source));
    grid.resize(700, 500);
    grid.show();
    QApplication::processEvents();

    const int count = grid.rows() - 1;
    ASSERT_EQ(kMillion, count);
    EXPECT_EQ(QStringLiteral("第1次操作"), grid.cell(1, 3));
    // The first entry is at 1700000000 + 60 seconds, which is 2023-11-14 22:14:20 in UTC, shown in
    // the Chinese date format.
    EXPECT_EQ(QStringLiteral("2023年11月14日22时14分20秒"), grid.cell(1, 1));
    grid.scrollToBottom();
    QApplication::processEvents();
    EXPECT_EQ(QString::number(count), grid.cell(count, 0));
    // Every fiftieth row is someone else's.
    const int last = kMillion + kMillion / 49;
    // 1020408 % 50 is 8, so the last entry belongs to 张三 and is the last data row.
    EXPECT_EQ(QStringLiteral("第%1次操作").arg(last % 50 == 0 ? last - 1 : last), grid.cell(count, 3));
    // Entry 50 belongs to 李四, so data row 50 shows entry 51.
    EXPECT_EQ(QStringLiteral("第51次操作"), grid.cell(50, 3));
    grid.scrollToTop();
    QApplication::processEvents();
    EXPECT_EQ(QStringLiteral("第1次操作"), grid.cell(1, 3));

    // Model rows 48–50 are data rows 49–51, which are entries 49, 51 and 52 once entry 50 is
    // skipped.
    grid.selectionModel()->select(QItemSelection(grid.model()->index(48, 0), grid.model()->index(50, 3)),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QStringList keys;
    EXPECT_TRUE(grid.forEachSelectedKey([&](const QString &key) {
        keys << key;
        return true;
    }));
    EXPECT_EQ((QStringList{QStringLiteral("第49次操作"), QStringLiteral("第51次操作"), QStringLiteral("第52次操作")}),
              keys);
}

// A cell its column cuts short shows its whole text when the pointer rests on it; a cell shown whole shows no tip.
TEST(GridTips, ACutCellShowsItsWholeText)
{
    Grid grid;
    grid.setColumns({QStringLiteral("序号"), QStringLiteral("单位地址")}, {40, 60});
    grid.setRows(3);
    const QString longText = QStringLiteral("城关镇东街一百二十八号院内");
    grid.setCell(1, 1, longText);
    grid.setCell(2, 1, QStringLiteral("东街"));
    grid.resize(300, 200);
    grid.show();
    const auto centre = [&grid](int row, int column) {
        // Grid rows count the header as row 0, so the model row is one less.
        return grid.visualRect(grid.model()->index(row - 1, column)).center();
    };
    // cutCellText gives a cell's whole text only when its column is too narrow for it. A short
    // cell, an empty cell or a point outside every cell gives an empty string.
    EXPECT_EQ(longText, Grid::cutCellText(&grid, centre(1, 1)));
    EXPECT_EQ(QString(), Grid::cutCellText(&grid, centre(2, 1)));
    EXPECT_EQ(QString(), Grid::cutCellText(&grid, centre(1, 0)));
    EXPECT_EQ(QString(), Grid::cutCellText(&grid, QPoint(290, 190)));
    grid.setColumnWidth(1, 400);
    EXPECT_EQ(QString(), Grid::cutCellText(&grid, centre(1, 1)));

    // Resting the pointer on the cell shows the tip.
    grid.setColumnWidth(1, 60);
    // A tooltip event on the viewport at the cell's centre must show the whole text as the tip.
    QHelpEvent tip(QEvent::ToolTip, centre(1, 1), grid.viewport()->mapToGlobal(centre(1, 1)));
    QApplication::sendEvent(grid.viewport(), &tip);
    EXPECT_EQ(longText, QToolTip::text());
}

} // namespace
