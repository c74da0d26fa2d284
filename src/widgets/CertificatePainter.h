#pragma once

#include <QList>
#include <QPageLayout>
#include <QPageSize>

#include "platform/PrintItem.h"

class QPainter;
class QPrinter;

// Draws certificate items on a printer whose coordinates are tenths of a millimetre from the paper's corner,
// as the office's pre-printed forms are measured.
class CertificatePainter
{
public:
    // Full page, no margins, the given paper; the printer dialog may still change the paper.
    static void preparePrinter(QPrinter &printer, QPageSize::PageSizeId paper, QPageLayout::Orientation orientation);

    // One page with the items; false when the printer could not start.
    static bool print(QPrinter &printer, const QList<PrintItem> &items);

    // One page of plain paper: a millimetre grid labelled every 10 mm, and each mark as a small cross at its
    // exact point with its label beside it.
    static bool printCalibration(QPrinter &printer, const QList<PrintMark> &marks);

    // The font of an item for a painter working in tenths of a millimetre on a device of the given resolution.
    static QFont itemFont(const QString &family, double points, int deviceDpi);

    // How wide the item's text prints on this printer, from the top of one of its lines to the top of the next, and
    // how wide its paper is, in tenths of a millimetre.
    static double textWidth(QPrinter &printer, const PrintItem &item);
    static double lineHeight(QPrinter &printer, const PrintItem &item);
    static double paperWidth(const QPrinter &printer);

private:
    static bool begin(QPainter &painter, QPrinter &printer);
};
