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

// The names of the items whose text would run past the right edge of paper paperWidth tenths of a millimetre
// wide, each name once, in print order; width gives an item's width in tenths of a millimetre.
QStringList itemsPastTheEdge(const QList<PrintItem> &items, const QStringList &names, double paperWidth,
                             const std::function<double(const PrintItem &)> &width);

// The named points of a scheme for the calibration print, in the roles the original or the duplicate gives them.
QList<PrintMark> calibrationMarks(const PrintScheme &scheme, bool duplicate);
