/*
 * A table view whose model reads rows from a RowSource in blocks of kBlockRows and keeps at most a
 * set number of blocks, dropping the one read longest ago, as counted by a clock that ticks on
 * every row read. The grid's own calls number data rows from 1, with row 0 as the header, and
 * subtract one before asking the model, which counts from 0. Selections are turned into sorted
 * ranges that do not overlap, and the keys of selected rows are read through the source rather
 * than the cache. Printing hands GridPrinter a PrintedTable whose callbacks read rows through this
 * same cache.
 */
#include "widgets/LazyGrid.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QItemSelectionModel>

#include <algorithm>
#include <unordered_map>

#include "platform/RowSource.h"

// The rows of the source as the view asks for them, a block at a time, the least recently used blocks forgotten.
class LazyGridModel : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;

    // The count is the one taken from the source in setSource, so rows that are not cached still
    // count.
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(m_headers.size());
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return {};
        switch (role) {
        case Qt::DisplayRole:
            return text(index.row(), index.column());
        case Qt::BackgroundRole:
            // Data rows alternate white and pale green, starting with white on the first data row.
            return index.row() % 2 == 0 ? LazyGrid::evenRowColour() : LazyGrid::oddRowColour();
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(alignment(index.column()));
        default:
            return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // Only the column headers have texts; the vertical header gets nothing from this model.
        if (orientation != Qt::Horizontal || section < 0 || section >= m_headers.size())
            return {};
        if (role == Qt::DisplayRole)
            return m_headers.at(section);
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        return {};
    }

    void setHeaders(const QStringList &headers)
    {
        beginResetModel();
        m_headers = headers;
        endResetModel();
    }
    const QStringList &headers() const { return m_headers; }

    void setSource(std::unique_ptr<RowSource> source)
    {
        beginResetModel();
        m_source = std::move(source);
        // The count is read once here; reload() runs this again so that a source read anew shows
        // its new count.
        m_rows = m_source ? m_source->rowCount() : 0;
        // Cached blocks belong to the previous source and are dropped with it.
        m_blocks.clear();
        endResetModel();
    }
    RowSource *source() const { return m_source.get(); }
    // The source is moved into setSource's parameter and then back into m_source, so the same
    // object stays while its count is re-read and the cache emptied.
    void reload() { setSource(std::move(m_source)); }

    void setCacheLimit(int blocks)
    {
        // A limit below one becomes one, and trim() drops any excess at once rather than at the
        // next read.
        m_cacheLimit = std::max(1, blocks);
        trim();
    }
    int cachedBlocks() const { return static_cast<int>(m_blocks.size()); }

    // The number column is centred, the rest read from the left.
    static Qt::Alignment alignment(int column)
    {
        return column == 0 ? Qt::Alignment(Qt::AlignCenter) : (Qt::AlignLeft | Qt::AlignVCenter);
    }

    // The texts of a data row (0-based); nullptr outside the rows.
    const QStringList *row(int row) const
    {
        if (!m_source || row < 0 || row >= m_rows)
            return nullptr;
        // Row 300 lies in block 300 / 128 = 2 and sits at 300 − 256 = 44 within it.
        const int block = row / LazyGrid::kBlockRows;
        auto it = m_blocks.find(block);
        if (it == m_blocks.end()) {
            Block fetched;
            // The last block may come back with fewer than kBlockRows rows.
            fetched.rows = m_source->rows(block * LazyGrid::kBlockRows, LazyGrid::kBlockRows);
            it = m_blocks.emplace(block, std::move(fetched)).first;
            // The new block's stamp is still 0, which would make it the first to go, so it is
            // passed as the one to keep.
            trim(block);
        }
        // The clock only grows, so a larger stamp means a later read.
        it->second.used = ++m_clock;
        const int at = row - block * LazyGrid::kBlockRows;
        // A source that returned fewer rows than its count gives nullptr here. The pointer points
        // into the cache and holds only until a later row() call evicts its block, so callers copy
        // the texts before reading another row.
        return at < it->second.rows.size() ? &it->second.rows.at(at) : nullptr;
    }

    QString text(int row, int column) const
    {
        const QStringList *texts = this->row(row);
        // A column beyond the row's texts gives an empty text, just as a row outside the grid
        // does.
        return texts && column >= 0 && column < texts->size() ? texts->at(column) : QString();
    }

private:
    // One cached block: its rows, and the clock value of its last read.
    struct Block
    {
        QList<QStringList> rows;
        quint64 used = 0;
    };

    // Forgets the least recently used blocks beyond the limit, never the one just read.
    void trim(int keep = -1) const
    {
        // Each pass scans every block to find the oldest, so an eviction costs time in proportion
        // to the cache's size.
        while (static_cast<int>(m_blocks.size()) > m_cacheLimit) {
            auto oldest = m_blocks.end();
            for (auto it = m_blocks.begin(); it != m_blocks.end(); ++it) {
                if (it->first != keep && (oldest == m_blocks.end() || it->second.used < oldest->second.used))
                    oldest = it;
            }
            if (oldest == m_blocks.end())
                return;
            m_blocks.erase(oldest);
        }
    }

    QStringList m_headers;
    std::unique_ptr<RowSource> m_source;
    int m_rows = 0;
    int m_cacheLimit = LazyGrid::kDefaultCachedBlocks;
    // These are mutable because row() is const yet fills the cache.
    mutable std::unordered_map<int, Block> m_blocks;
    mutable quint64 m_clock = 0;
};

LazyGrid::LazyGrid(QWidget *parent)
    : QTableView(parent)
    , m_model(new LazyGridModel(this))
{
    setModel(m_model);
    // The headers draw no selection (sections are not highlighted), yet one that shares the view's selection asks,
    // at every repaint, whether each column is selected in every row: over a million selected rows (Ctrl+A) that
    // is most of the selection's cost. A selection of their own, which stays empty, spares them the question.
    auto *headerSelection = new QItemSelectionModel(m_model, this);
    horizontalHeader()->setSelectionModel(headerSelection);
    verticalHeader()->setSelectionModel(headerSelection);
    Grid::setListBehaviour(this);
    verticalHeader()->setDefaultSectionSize(m_rowHeight);
    // The model's 0-based row is reported 1-based, matching currentDataRow().
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &index) { emit dataRowDoubleClicked(index.row() + 1); });
}

LazyGrid::~LazyGrid() = default;

void LazyGrid::setColumns(const QStringList &headers, const QList<int> &widths)
{
    m_model->setHeaders(headers);
    // Only columns that have both a header and a width are sized; any extra entries in either list
    // are ignored.
    for (int c = 0; c < headers.size() && c < widths.size(); ++c)
        setColumnWidth(c, widths.at(c));
}

int LazyGrid::columnCount() const
{
    return m_model->columnCount();
}

void LazyGrid::setDataRowHeight(int pixels)
{
    // The height is also kept here because printedTable() passes it to the printer.
    m_rowHeight = pixels;
    verticalHeader()->setDefaultSectionSize(pixels);
}

void LazyGrid::setSource(std::unique_ptr<RowSource> source)
{
    m_model->setSource(std::move(source));
}

RowSource *LazyGrid::source() const
{
    return m_model->source();
}

void LazyGrid::clear()
{
    // With no source the model has 0 rows, so rows() gives 1, the header alone.
    m_model->setSource(nullptr);
}

void LazyGrid::reload()
{
    m_model->reload();
}

void LazyGrid::setCacheLimit(int blocks)
{
    m_model->setCacheLimit(blocks);
}

int LazyGrid::cachedBlocks() const
{
    return m_model->cachedBlocks();
}

int LazyGrid::rows() const
{
    // The extra one is the header row; an empty grid gives 1.
    return m_model->rowCount() + 1;
}

QString LazyGrid::cell(int row, int column) const
{
    if (row == 0)
        return header(column);
    // A negative row becomes a negative model row, which row() rejects, so the text is empty.
    return m_model->text(row - 1, column);
}

QString LazyGrid::header(int column) const
{
    return column >= 0 && column < m_model->headers().size() ? m_model->headers().at(column) : QString();
}

QStringList LazyGrid::rowTexts(int row) const
{
    if (row == 0)
        return m_model->headers();
    const QStringList *texts = m_model->row(row - 1);
    // The texts are copied so that later reads may evict their block.
    return texts ? *texts : QStringList();
}

int LazyGrid::currentDataRow() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() + 1 : 0;
}

void LazyGrid::setCurrentDataRow(int row)
{
    // A row outside 1 … the data rows clears the current cell rather than keeping it.
    if (row < 1 || row > m_model->rowCount()) {
        setCurrentIndex({});
        return;
    }
    setCurrentIndex(m_model->index(row - 1, 0));
}

QList<std::pair<int, int>> LazyGrid::selectedRanges() const
{
    QList<std::pair<int, int>> ranges;
    if (!selectionModel())
        return ranges;
    for (const QItemSelectionRange &range : selectionModel()->selection())
        ranges << std::pair{range.top() + 1, range.bottom() + 1};
    std::sort(ranges.begin(), ranges.end());
    // Ranges picked with Ctrl may overlap or touch; each row is counted once.
    QList<std::pair<int, int>> merged;
    for (const auto &range : std::as_const(ranges)) {
        // Sorted (1,5), (3,4), (6,9): (3,4) starts at or before 5 + 1 and is absorbed, and (6,9)
        // touches 5, giving (1,9).
        if (!merged.isEmpty() && range.first <= merged.last().second + 1)
            merged.last().second = std::max(merged.last().second, range.second);
        else
            merged << range;
    }
    return merged;
}

int LazyGrid::selectedRowCount() const
{
    int count = 0;
    for (const auto &[first, last] : selectedRanges())
        count += last - first + 1;
    return count;
}

QList<int> LazyGrid::selectedDataRows() const
{
    QList<int> rows;
    for (const auto &[first, last] : selectedRanges()) {
        // One entry per row, so selecting a million rows builds a list of a million entries.
        for (int row = first; row <= last; ++row)
            rows << row;
    }
    return rows;
}

bool LazyGrid::forEachSelectedKey(const std::function<bool(const QString &key)> &visit) const
{
    RowSource *rows = source();
    if (!rows)
        return false;
    QList<std::pair<int, int>> ranges;
    for (const auto &[first, last] : selectedRanges())
        ranges << std::pair{first - 1, last - 1};
    // An empty selection succeeds without calling the source; only a missing source or a failing
    // forEachKey gives false.
    return ranges.isEmpty() || rows->forEachKey(ranges, visit);
}

void LazyGrid::setPrintTitle(const QString &title, const QString &fontName, int fontSize, int bold, int alignment)
{
    m_printTitle = PrintTitle::given(title, fontName, fontSize, bold, alignment);
}

PrintedTable LazyGrid::printedTable() const
{
    PrintedTable table;
    for (int c = 0; c < columnCount(); ++c) {
        table.headers << header(c);
        table.widths << columnWidth(c);
    }
    table.rowHeight = m_rowHeight;
    table.dataRows = rows() - 1;
    // The callbacks capture this, so the table must not be used after the grid is gone.
    table.rowTexts = [this](int row) {
        return rowTexts(row);
    };
    table.alignment = [this](int column) {
        return m_model->alignment(column);
    };
    // Printed rows count from 1, so odd rows take the colour that even 0-based rows take on
    // screen, keeping white first in both.
    table.background = [](int row) {
        return row % 2 == 1 ? evenRowColour() : oddRowColour();
    };
    return table;
}

bool LazyGrid::printPreview(Prompter &prompter)
{
    // The printer is a temporary that reads the rows through the grid's cache while the preview
    // stays open.
    return GridPrinter(m_printTitle, printedTable()).preview(prompter, this);
}
