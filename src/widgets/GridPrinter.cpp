/*
 * Prints a grid as a table sized from its screen layout. A PrintedTable gives the headers, column
 * widths and row height in screen pixels, and reads row texts, alignment and colours through
 * callbacks. GridPageLayout turns these into a scale from screen pixels to printer dots that fits
 * the table to the page's width, plus an estimated page count. preview sets the orientation, asks
 * before a long job and shows a preview dialog whose repaints call print. print measures every row
 * to find the page breaks, then draws each page's title, scaled table and page-number footer.
 */
#include "widgets/GridPrinter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/Fonts.h"
#include "platform/Prompter.h"

namespace {

constexpr double kScreenDpi = 96.0;
constexpr double kPortraitA4Millimetres = 190.0; // A4's width less the usual margins
constexpr int kCellPadding = 3;                  // screen pixels left and right of a cell's text
const QColor kLineColour(128, 128, 128);
const QColor kHeaderColour(230, 230, 230);

QFont titleFont(const PrintTitle &title)
{
    QFont font = printingFont(title.fontName);
    font.setPointSize(title.fontSize);
    font.setBold(title.bold);
    return font;
}

QFont footerFont()
{
    QFont font = printingFont(QStringLiteral("宋体"));
    font.setPointSize(9);
    return font;
}

// The cells' font in screen pixels; the painter's scale makes it the size of the page.
QFont cellFont(bool bold)
{
    QFont font = printingFont(QStringLiteral("宋体"));
    font.setPixelSize(12);
    font.setBold(bold);
    return font;
}

double gapBelow(double height)
{
    return height / 2;
}

// How a cell's text is laid out in its column: on one line when it fits, else wrapped at the breaks between words
// and Chinese characters, and anywhere at all when a single word (a licence number) is wider than the column.
int textFlags(const QFontMetricsF &metrics, double width, const QString &text)
{
    if (metrics.horizontalAdvance(text) <= width)
        return Qt::TextSingleLine;
    const QRectF wrapped = metrics.boundingRect(QRectF(0, 0, width, 1e9), Qt::TextWordWrap, text);
    return wrapped.width() <= width ? Qt::TextWordWrap : Qt::TextWrapAnywhere;
}

} // namespace

PrintTitle PrintTitle::given(const QString &text, const QString &fontName, int fontSize, int bold, int alignment)
{
    PrintTitle title;
    title.text = text;
    title.fontName = fontName.isEmpty() ? QStringLiteral("黑体") : fontName;
    // Sizes outside 1 to 100 fall back to 20, and any alignment but 1 (left) or 3 (right) centres.
    // So a size of 0 with alignment 9 gives 20 points, centred.
    title.fontSize = fontSize >= 1 && fontSize <= 100 ? fontSize : 20;
    title.bold = bold != 0;
    title.alignment = alignment == 1 ? Qt::AlignLeft : alignment == 3 ? Qt::AlignRight : Qt::AlignHCenter;
    return title;
}

int PrintedTable::totalWidth() const
{
    return std::accumulate(widths.cbegin(), widths.cend(), 0);
}

GridPageLayout GridPageLayout::compute(int tableWidth, int rowHeight, int dataRows, const QSizeF &page,
                                       double unitsPerPixel, double reserved)
{
    GridPageLayout layout;
    layout.scale = unitsPerPixel;
    // The scale starts as printer dots per screen pixel and only ever shrinks. It shrinks so that
    // a table wider than the page fits its width; a narrower table keeps its size.
    if (tableWidth > 0 && tableWidth * unitsPerPixel > page.width())
        layout.scale = page.width() / tableWidth;
    const double row = std::max(1, rowHeight) * layout.scale;
    // The header row takes one row of every page; a page holds at least one data row, however small the paper.
    const int fitting = static_cast<int>(std::floor((page.height() - reserved) / row)) - 1;
    layout.rowsPerPage = std::max(1, fitting);
    // The division rounds up, and zero data rows still give one page. print uses only scale from
    // here and finds its own breaks, so pages is an estimate that assumes one-line rows.
    layout.pages = std::max(1, (dataRows + layout.rowsPerPage - 1) / layout.rowsPerPage);
    return layout;
}

GridPrinter::GridPrinter(PrintTitle title, PrintedTable table)
    : m_title(std::move(title))
    , m_table(std::move(table))
{}

void GridPrinter::preparePrinter(QPrinter &printer) const
{
    // Example: columns totalling 800 pixels are 800 × 25.4 / 96 ≈ 211.7 mm, wider than 190, so the
    // page is set to landscape.
    const double millimetres = m_table.totalWidth() * 25.4 / kScreenDpi;
    printer.setPageOrientation(millimetres > kPortraitA4Millimetres ? QPageLayout::Landscape : QPageLayout::Portrait);
}

double GridPrinter::reservedHeight(QPrinter &printer) const
{
    // Measured in unscaled printer dots: the title's height and half again when there is a title,
    // plus the same for the footer, which every page has.
    double height = 0;
    if (!m_title.text.isEmpty()) {
        const double title = QFontMetricsF(titleFont(m_title), &printer).height();
        height += title + gapBelow(title);
    }
    const double footer = QFontMetricsF(footerFont(), &printer).height();
    return height + footer + gapBelow(footer);
}

GridPageLayout GridPrinter::layout(QPrinter &printer) const
{
    return GridPageLayout::compute(m_table.totalWidth(), m_table.rowHeight, m_table.dataRows,
                                   printer.pageRect(QPrinter::DevicePixel).size(), printer.resolution() / kScreenDpi,
                                   reservedHeight(printer));
}

double GridPrinter::rowHeight(const QStringList &texts, const QFontMetricsF &metrics) const
{
    // Heights here are in screen pixels, the unit of the scaled painter and of the 12-pixel cell
    // fonts these metrics measure.
    double height = std::max(1, m_table.rowHeight);
    for (int column = 0; column < m_table.widths.size() && column < texts.size(); ++column) {
        const QString &text = texts.at(column);
        const double width = m_table.widths.at(column) - 2 * kCellPadding;
        const int flags = text.isEmpty() ? Qt::TextSingleLine : textFlags(metrics, width, text);
        if (flags == Qt::TextSingleLine)
            continue;
        const double lines = metrics.boundingRect(QRectF(0, 0, width, 1e9), flags, text).height();
        // A wrapped cell needs its lines plus one more line as margin. With 14-pixel lines, three
        // lines turn a 30-pixel row into 42 + 14 = 56.
        height = std::max(height, lines + metrics.height());
    }
    return height;
}

bool GridPrinter::print(QPrinter &printer) const
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    painter.setRenderHint(QPainter::TextAntialiasing);
    const GridPageLayout pages = layout(printer);
    const QSizeF page = printer.pageRect(QPrinter::DevicePixel).size();
    const QFont title = titleFont(m_title);
    const double titleHeight = m_title.text.isEmpty() ? 0 : QFontMetricsF(title, &printer).height();
    const double tableTop = titleHeight > 0 ? titleHeight + gapBelow(titleHeight) : 0;
    const double footerHeight = QFontMetricsF(footerFont(), &printer).height();
    const int width = m_table.totalWidth();
    // Centres the scaled table across the page; a table that was shrunk to the page's width starts
    // at 0.
    const double left = std::max(0.0, (page.width() - width * pages.scale) / 2);
    const QFont header = cellFont(true);
    const QFont body = cellFont(false);
    const QFontMetricsF headerMetrics(header, &printer);
    const QFontMetricsF bodyMetrics(body, &printer);

    // A long text is printed whole on more lines of its row, so rows differ in height: the rows of each page are
    // found by measuring them first, which reads every row twice but never holds the list.
    const double headerHeight = rowHeight(m_table.headers, headerMetrics);
    // The page height left for rows, converted to screen pixels so that it compares with
    // rowHeight's results.
    const double available = (page.height() - reservedHeight(printer)) / pages.scale;
    QList<int> firstRows{1};
    double used = headerHeight;
    for (int row = 1; row <= m_table.dataRows; ++row) {
        const double height = rowHeight(m_table.rowTexts(row), bodyMetrics);
        // A row starts a new page when it would overflow, unless it is already the first row of
        // its page. This gives a row taller than the page a page of its own instead of an empty
        // page. Example: with 300 available, a 30-pixel header and rows of 30, rows 1 to 9 fill
        // the first page and row 10 starts the second.
        if (used + height > available && row > firstRows.constLast()) {
            firstRows << row;
            used = headerHeight;
        }
        used += height;
    }
    // The closing entry bounds the last page: page p prints rows firstRows[p] to firstRows[p + 1]
    // − 1. With no data rows the list is {1, 1}, which gives one page with only the header.
    firstRows << m_table.dataRows + 1;
    const int pageCount = static_cast<int>(firstRows.size()) - 1;

    const auto drawRow = [&](double y, double height, const QStringList &texts, bool isHeader,
                             const QFontMetricsF &metrics, const QColor &background) {
        double x = 0;
        for (int column = 0; column < m_table.widths.size(); ++column) {
            const int w = m_table.widths.at(column);
            const QRectF cell(x, y, w, height);
            painter.fillRect(cell, background);
            // A pen of width 0 draws lines one device pixel wide, whatever the scale.
            painter.setPen(QPen(kLineColour, 0));
            painter.drawRect(cell);
            const QString text = column < texts.size() ? texts.at(column) : QString();
            if (!text.isEmpty()) {
                painter.setPen(Qt::black);
                const QRectF inner = cell.adjusted(kCellPadding, 0, -kCellPadding, 0);
                const Qt::Alignment alignment
                        = isHeader ? Qt::AlignCenter
                                   : (m_table.alignment ? m_table.alignment(column) : Qt::AlignLeft | Qt::AlignVCenter);
                // Never an ellipsis on paper: what does not fit on one line takes more lines of its row.
                painter.drawText(inner, int(alignment) | textFlags(metrics, inner.width(), text), text);
            }
            x += w;
        }
    };

    for (int p = 0; p < pageCount; ++p) {
        if (p > 0 && !printer.newPage())
            return false;
        if (titleHeight > 0) {
            painter.setFont(title);
            painter.setPen(Qt::black);
            painter.drawText(QRectF(0, 0, page.width(), titleHeight), m_title.alignment | Qt::AlignVCenter,
                             m_title.text);
        }
        painter.save();
        // The table is drawn in screen pixels under this translate and scale; the restore below
        // returns the footer to printer dots.
        painter.translate(left, tableTop);
        painter.scale(pages.scale, pages.scale);
        painter.setFont(header);
        drawRow(0, headerHeight, m_table.headers, true, headerMetrics, kHeaderColour);
        painter.setFont(body);
        double y = headerHeight;
        for (int row = firstRows.at(p); row < firstRows.at(p + 1); ++row) {
            const QStringList texts = m_table.rowTexts(row);
            const double height = rowHeight(texts, bodyMetrics);
            const QColor background = m_table.background ? m_table.background(row) : QColor(Qt::white);
            drawRow(y, height, texts, false, bodyMetrics, background);
            y += height;
        }
        painter.restore();
        painter.setFont(footerFont());
        painter.setPen(Qt::black);
        painter.drawText(QRectF(0, page.height() - footerHeight, page.width(), footerHeight), Qt::AlignCenter,
                         QStringLiteral("第 %1 页，共 %2 页").arg(p + 1).arg(pageCount));
    }
    return painter.end();
}

bool GridPrinter::preview(Prompter &prompter, QWidget *parent) const
{
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer);
    const GridPageLayout pages = layout(printer);
    // The count asked about is the layout's estimate. When the user declines, no preview is shown
    // and false is returned.
    if (pages.pages > kPagesWithoutQuestion
        && !prompter.ask(QStringLiteral("要打印的表格共有%1行，约%2页，预览和打印都要较长的时间。确实要打印吗？")
                                 .arg(m_table.dataRows)
                                 .arg(pages.pages),
                         Prompter::tipTitle(), parent))
        return false;
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("打印预览"));
    dialog.setWindowTitle(QStringLiteral("打印预览"));
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [this](QPrinter *target) { print(*target); });
    // The dialog closes as accepted once the user has printed from it.
    return prompter.runDialog(dialog) == QDialog::Accepted;
}
