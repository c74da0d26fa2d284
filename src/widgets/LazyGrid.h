#pragma once

#include <QColor>
#include <QTableView>

#include <functional>
#include <memory>
#include <utility>

#include "widgets/Grid.h"
#include "widgets/GridPrinter.h"

class Prompter;
class RowSource;
class LazyGridModel;

// The grid for lists that can be long (the combined query, batch cancellation, the history, the acceptance
// summary): a table view over a model that reads rows from a RowSource a block at a time as they scroll into view,
// keeps a bounded number of blocks, and takes the row count from the source alone. A million rows cost their count,
// the blocks on screen and the cache, never the whole list.
//
// It counts rows as Grid does: row 0 is the fixed header, data rows are 1 … rows() − 1. Data rows alternate white
// and RGB 231, 239, 231, starting with white on row 1; column 0 is centred, the others left-aligned.
//
// A window sets the columns once, then hands over a source for each result:
//
//     grid->setColumns({"序号", "日期时间", "登录人", "行为记录"}, {40, 180, 85, 350});
//     auto rows = std::make_unique<QueryRows>(database, query, columns, "许可证号");
//     if (!rows->open(&error)) … tell the user …
//     grid->setSource(std::move(rows));
//
// Reading cells (cell(), rowTexts()) goes through the same cache, so an export or a printout that walks every row
// reads the source block by block, in order, with the cache bounded as on screen.
class LazyGrid : public QTableView
{
    Q_OBJECT
public:
    static constexpr int kBlockRows = 128;
    static constexpr int kDefaultCachedBlocks = 64;

    explicit LazyGrid(QWidget *parent = nullptr);
    ~LazyGrid() override;

    static QColor evenRowColour() { return Grid::evenRowColour(); }
    static QColor oddRowColour() { return Grid::oddRowColour(); }

    // Header texts and widths (pixels), one per column.
    void setColumns(const QStringList &headers, const QList<int> &widths);
    int columnCount() const;
    void setDataRowHeight(int pixels);
    int dataRowHeight() const { return m_rowHeight; }

    // Shows the source's rows; the grid owns it. nullptr (or clear()) leaves only the header row.
    void setSource(std::unique_ptr<RowSource> source);
    RowSource *source() const;
    void clear();
    // Takes the source's row count again and forgets every cached row, after the source was read anew.
    void reload();
    // At most this many blocks of kBlockRows rows are kept; the least recently used go first.
    void setCacheLimit(int blocks);
    int cachedBlocks() const;

    // Rows including the header row.
    int rows() const;
    // Row 0 gives the header; a cell outside the grid gives an empty text.
    QString cell(int row, int column) const;
    QString header(int column) const;
    QStringList rowTexts(int row) const;

    // The current data row (1-based), 0 when none is current.
    int currentDataRow() const;
    void setCurrentDataRow(int row);
    // The selected data rows (1-based), in order. For selections of any size use selectedRanges().
    QList<int> selectedDataRows() const;
    // The selection as ranges of data rows (first, last; 1-based, inclusive), in order and not overlapping.
    QList<std::pair<int, int>> selectedRanges() const;
    int selectedRowCount() const;
    // Calls visit with the key of every selected row, in order, through the source (RowSource::forEachKey): the
    // selected rows are never read whole. Stops when visit returns false; false when the source could not read.
    bool forEachSelectedKey(const std::function<bool(const QString &key)> &visit) const;

    // The title printed above the list (see PrintTitle::given).
    void setPrintTitle(const QString &title, const QString &fontName, int fontSize, int bold = 1, int alignment = 2);
    const PrintTitle &printTitle() const { return m_printTitle; }
    // The list as it prints, read block by block through the cache as the pages need the rows.
    PrintedTable printedTable() const;
    // Shows the print preview, from which the user prints; returns when it is closed, true when the user printed.
    bool printPreview(Prompter &prompter);

signals:
    // Double click on a data row (1-based).
    void dataRowDoubleClicked(int row);

private:
    LazyGridModel *m_model;
    int m_rowHeight = 30;
    PrintTitle m_printTitle;
};
