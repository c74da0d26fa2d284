/*
 * Draws certificate texts and a calibration sheet on a printer, in units of a tenth of a
 * millimetre from the paper's corner. begin sets this up by scaling the painter by the printer's
 * dots per inch over 254. itemFont divides point sizes by that same factor, so text still prints
 * at its size in points. textWidth and lineHeight measure with that shrunk font, so their results
 * come out in the same unit. print and printCalibration each open and end their own painter for
 * one page.
 */
#include "widgets/CertificatePainter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QMarginsF>
#include <QPainter>
#include <QPrinter>

#include "platform/Fonts.h"

namespace {

// There are 254 tenths of a millimetre in an inch, since an inch is 25.4 mm.
constexpr double kTenthsPerInch = 254.0;

// With a zero-sized rectangle and TextDontClip, the text's top-left corner sits on the point and
// the text runs on to the right unclipped.
void drawTopAligned(QPainter &painter, double x, double y, const QString &text)
{
    // The forms are measured to the top of each line, as the office's printer placed them, not to the baseline.
    painter.drawText(QRectF(x, y, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, text);
}

} // namespace

void CertificatePainter::preparePrinter(QPrinter &printer, QPageSize::PageSizeId paper,
                                        QPageLayout::Orientation orientation)
{
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(QPageSize(paper), orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
}

QFont CertificatePainter::itemFont(const QString &family, double points, int deviceDpi)
{
    QFont font = printingFont(family);
    // The painter's scale enlarges the font as well; dividing by it keeps the size in printer's points.
    font.setPointSizeF(points * kTenthsPerInch / deviceDpi);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

double CertificatePainter::textWidth(QPrinter &printer, const PrintItem &item)
{
    // Measured as print() draws it: the font shrunk by the painter's scale, so that widths come out in tenths.
    const QFontMetricsF metrics(itemFont(item.font, item.size, printer.logicalDpiY()), &printer);
    return metrics.horizontalAdvance(item.text);
}

double CertificatePainter::lineHeight(QPrinter &printer, const PrintItem &item)
{
    return QFontMetricsF(itemFont(item.font, item.size, printer.logicalDpiY()), &printer).lineSpacing();
}

double CertificatePainter::paperWidth(const QPrinter &printer)
{
    return printer.pageLayout().fullRect(QPageLayout::Millimeter).width() * 10;
}

bool CertificatePainter::begin(QPainter &painter, QPrinter &printer)
{
    printer.setFullPage(true);
    if (!painter.begin(&printer))
        return false;
    const double scale = printer.logicalDpiX() / kTenthsPerInch;
    // Example: at 600 dpi one unit becomes about 2.36 device dots, so x = 100 lands 10 mm from the
    // paper's left edge.
    painter.scale(scale, printer.logicalDpiY() / kTenthsPerInch);
    painter.setRenderHint(QPainter::TextAntialiasing);
    return true;
}

bool CertificatePainter::print(QPrinter &printer, const QList<PrintItem> &items)
{
    QPainter painter;
    if (!begin(painter, printer))
        return false;
    painter.setPen(Qt::black);
    const int dpi = printer.logicalDpiY();
    for (const PrintItem &item : items) {
        if (item.text.isEmpty())
            continue;
        painter.setFont(itemFont(item.font, item.size, dpi));
        drawTopAligned(painter, item.x, item.y, item.text);
    }
    return painter.end();
}

bool CertificatePainter::printCalibration(QPrinter &printer, const QList<PrintMark> &marks)
{
    QPainter painter;
    if (!begin(painter, printer))
        return false;
    const QRectF paper = printer.pageLayout().fullRect(QPageLayout::Millimeter);
    // The sheet is truncated to whole millimetres; a 297.0 mm edge gives lines at 0 up to and
    // including 297.
    const int widthMm = static_cast<int>(paper.width());
    const int heightMm = static_cast<int>(paper.height());
    const int dpi = printer.logicalDpiY();

    // Finer lines first, so the 5 mm and 10 mm lines stay whole where they cross them.
    const QList<QPen> pens
            = {QPen(QColor(200, 220, 235), 1), QPen(QColor(140, 175, 205), 2), QPen(QColor(60, 100, 150), 3)};
    // Level 0 draws each millimetre that is not a multiple of 5. Level 1 draws the multiples of 5
    // that are not multiples of 10, and level 2 the multiples of 10, 0 included. For example, 25
    // is drawn at level 1 and 30 at level 2.
    for (int level = 0; level < 3; ++level) {
        painter.setPen(pens.at(level));
        auto drawn = [level](int mm) {
            return (mm % 10 == 0 ? 2 : (mm % 5 == 0 ? 1 : 0)) == level;
        };
        for (int mm = 0; mm <= widthMm; ++mm) {
            if (drawn(mm))
                painter.drawLine(QLineF(mm * 10, 0, mm * 10, heightMm * 10));
        }
        for (int mm = 0; mm <= heightMm; ++mm) {
            if (drawn(mm))
                painter.drawLine(QLineF(0, mm * 10, widthMm * 10, mm * 10));
        }
    }

    painter.setPen(QColor(60, 100, 150));
    painter.setFont(itemFont(QStringLiteral("黑体"), 7, dpi));
    // Numbers are placed every 10 mm, stopping before the far edge; the offset of 5 keeps each one
    // half a millimetre off its line.
    for (int mm = 10; mm < widthMm; mm += 10) {
        drawTopAligned(painter, mm * 10 + 5, 55, QString::number(mm));
        drawTopAligned(painter, mm * 10 + 5, heightMm * 10 - 85, QString::number(mm));
    }
    for (int mm = 10; mm < heightMm; mm += 10) {
        drawTopAligned(painter, 55, mm * 10 + 5, QString::number(mm));
        // The right-hand numbers start 12.5 mm in from the edge and the bottom ones 8.5 mm up,
        // leaving room for the text itself.
        drawTopAligned(painter, widthMm * 10 - 125, mm * 10 + 5, QString::number(mm));
    }

    const QPen cross(QColor(200, 0, 0), 3);
    painter.setFont(itemFont(QStringLiteral("黑体"), 9, dpi));
    painter.setBackground(Qt::white);
    painter.setBackgroundMode(Qt::OpaqueMode); // names stay readable over the grid
    for (const PrintMark &mark : marks) {
        painter.setPen(Qt::black);
        // The label goes down first, so the red cross drawn after it stays visible over the
        // label's white background. Each arm of the cross reaches 3 mm from the point.
        drawTopAligned(painter, mark.x, mark.y, mark.label);
        painter.setPen(cross);
        painter.drawLine(QLineF(mark.x - 30, mark.y, mark.x + 30, mark.y));
        painter.drawLine(QLineF(mark.x, mark.y - 30, mark.x, mark.y + 30));
    }
    return painter.end();
}
