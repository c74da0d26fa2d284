#pragma once

#include <QColor>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>

class Prompter;
class QFontMetricsF;
class QPrinter;
class QWidget;

// The title printed above a grid.
struct PrintTitle
{
    QString text;
    QString fontName = QStringLiteral("黑体");
    int fontSize = 20;
    bool bold = true;
    Qt::Alignment alignment = Qt::AlignHCenter;

    // A title as the grids are given one: an empty font name means 黑体, a size outside 1 … 100 means 20, a bold
    // flag other than 0 is bold, and the alignment is 1 left, 2 centre, 3 right (anything else centre).
    static PrintTitle given(const QString &text, const QString &fontName, int fontSize, int bold = 1,
                            int alignment = 2);
};

// What a printed grid shows, read row by row in order, so that a long list is never held whole.
struct PrintedTable
{
    QStringList headers;
    QList<int> widths; // pixels, as on screen
    int rowHeight = 30;
    int dataRows = 0;
    // The texts of a data row (1-based).
    std::function<QStringList(int row)> rowTexts;
    // How a cell's text sits; left and centred vertically when not given.
    std::function<Qt::Alignment(int column)> alignment;
    std::function<QColor(int row)> background;

    int totalWidth() const;
};

// How a grid falls onto pages: every column fits the paper's width (the grid is scaled down when it is wider, never
// up beyond its size on screen), and each page holds the title, the header row, as many rows as fit, and the page
// number at its foot. The rows are counted at the grid's row height; a row whose text takes more lines on paper is
// higher, so a list of long texts may need more pages than this says.
struct GridPageLayout
{
    double scale = 1;    // printer units per screen pixel
    int rowsPerPage = 1; // data rows under the header of each page
    int pages = 1;

    // page: the printable area in printer units; unitsPerPixel: printer units of one screen pixel at 96 dpi;
    // reserved: the height the title and the page number take.
    static GridPageLayout compute(int tableWidth, int rowHeight, int dataRows, const QSizeF &page, double unitsPerPixel,
                                  double reserved);
};

// Prints a grid: title, header row and rows, page after page, fitted to the paper's width. A text longer than its
// column is printed whole, on as many lines of its row as it needs.
class GridPrinter
{
public:
    GridPrinter(PrintTitle title, PrintedTable table);

    // Landscape when the grid is wider than a portrait A4 page holds at its size on screen.
    void preparePrinter(QPrinter &printer) const;
    GridPageLayout layout(QPrinter &printer) const;
    // Prints every page; false when the printer could not start.
    bool print(QPrinter &printer) const;

    // More pages than this are only printed after the user confirmed.
    static constexpr int kPagesWithoutQuestion = 100;

    // Shows the print preview through the prompter, from which the user prints, sets margins and pages. A list
    // that needs more than kPagesWithoutQuestion pages is first confirmed. True when the user printed.
    bool preview(Prompter &prompter, QWidget *parent) const;

private:
    double reservedHeight(QPrinter &printer) const;
    // The height of a row in screen pixels: the grid's row height, or more for a text that needs more lines.
    double rowHeight(const QStringList &texts, const QFontMetricsF &metrics) const;

    PrintTitle m_title;
    PrintedTable m_table;
};
