#pragma once

#include <QColor>
#include <QTableWidget>

#include "widgets/GridPrinter.h"

class Prompter;

// The one grid of the program. Rows are counted as the office's grids count them: row 0 is the fixed header,
// data rows are 1 … rows() − 1.
class Grid : public QTableWidget
{
    Q_OBJECT
public:
    explicit Grid(QWidget *parent = nullptr);

    static QColor evenRowColour() { return QColor(255, 255, 255); }
    static QColor oddRowColour() { return QColor(231, 239, 231); }
    // What every list of the program shares: whole rows selected, nothing edited in place, no row numbers, rows of
    // a fixed height, centred headers that do not light up, no wrapped text, and a cell cut short by its column
    // showing its whole text when the pointer rests on it.
    static void setListBehaviour(QTableView *view);
    // The whole text of the cell at a point of the view's viewport when the cell shows it cut short; empty when it
    // shows it whole, or there is no cell.
    static QString cutCellText(const QTableView *view, const QPoint &at);

    // Header texts and widths (pixels), one per column.
    void setColumns(const QStringList &headers, const QList<int> &widths);
    // Rows including the header row.
    void setRows(int rows);
    int rows() const { return rowCount() + 1; }
    void setDataRowHeight(int pixels);
    int dataRowHeight() const { return m_rowHeight; }

    void setCell(int row, int column, const QString &text);
    // The colour of a data row's texts (a row that needs attention is red).
    void setRowTextColour(int row, const QColor &colour);
    QColor rowTextColour(int row) const;
    QString cell(int row, int column) const;
    QString header(int column) const;
    // Blanks every data cell; the rows stay.
    void clearCells();
    // Widens the column to its widest data cell, or sets it back to the given width when every cell fits that.
    void fitColumn(int column, int givenWidth);

    // The current data row (1-based), 0 when none is current.
    int currentDataRow() const;
    void setCurrentDataRow(int row);
    // The selected data rows (1-based), in order.
    QList<int> selectedDataRows() const;
    // The row a command on "the selected row" acts on: the current row when it is selected, else the first
    // selected row; 0 when no row is selected.
    int selectedDataRow() const;

    // The title printed above the grid (see PrintTitle::given).
    void setPrintTitle(const QString &title, const QString &fontName, int fontSize, int bold = 1, int alignment = 2);
    const PrintTitle &printTitle() const { return m_printTitle; }
    // The grid as it prints: every row as it stands, with the widths and colours of the screen.
    PrintedTable printedTable() const;
    // Shows the print preview, from which the user prints; returns when it is closed, true when the user printed.
    bool printPreview(Prompter &prompter);

signals:
    // Double click on a data row (1-based).
    void dataRowDoubleClicked(int row);

private:
    void styleRow(int tableRow);
    int m_rowHeight = 30;
    PrintTitle m_printTitle;
};
