#pragma once

#include <functional>

#include <QList>
#include <QStringList>

#include "platform/PrintItem.h"
#include "store/LicenceRecord.h"
#include "store/PrintScheme.h"

// The pages of the certificate as texts at positions: computed here, drawn by CertificatePainter.

// The original (正本) of the licence as the editor shows it, on the current scheme, with the issuing authority of
// the editor's box; reminderNote holds its two lines separated by "；". names, when given, receives for each item
// the name of the field it prints, as the editor labels it.
QList<PrintItem> certificateItems(const PrintScheme &scheme, const LicenceRecord &licence,
                                  const QString &issuingAuthority, const QString &reminderNote,
                                  QStringList *names = nullptr);

// The duplicate (副本) on the layout of "副本参数"; overlay is the current scheme's switch, nameLines the two
// lines chosen for the unit name.
QList<PrintItem> duplicateItems(const PrintScheme &layout, bool overlay, const LicenceRecord &licence,
                                const QStringList &nameLines, QStringList *names = nullptr);

// How wide and how high an item's text prints, in tenths of a millimetre, measured on the printer at hand.
struct TextMeasure
{
    std::function<double(const PrintItem &item)> width;
    // From the top of a line to the top of the next, for the item's font and size.
    std::function<double(const PrintItem &item)> lineHeight;
};

// Items fitted on the paper, with the name of the field each prints, and the names of the fields that still run
// past the paper's right edge (each once, in print order).
struct FittedItems
{
    QList<PrintItem> items;
    QStringList names;
    QStringList past;
};

// The smallest size a text of a certificate is made smaller to; smaller print is hard to read on the form.
constexpr int kSmallestFittedSize = 9;

// Fits each item whose text would run past the right edge of paper paperWidth tenths of a millimetre wide: first a
// smaller size, down to kSmallestFittedSize points, on its one line; then two lines within the 9 mm that an item's
// line has on the forms, at the largest size that holds both. An item that even two lines at the smallest size
// cannot hold is named in past and printed that way, as much of it as the paper holds.
FittedItems fitItems(const QList<PrintItem> &items, const QStringList &names, double paperWidth,
                     const TextMeasure &measure);

// The named points of a scheme for the calibration print, in the roles the original or the duplicate gives them.
QList<PrintMark> calibrationMarks(const PrintScheme &scheme, bool duplicate);
