#pragma once

#include <QList>
#include <QStringList>

#include "platform/PrintItem.h"
#include "store/LicenceRecord.h"
#include "store/PrintScheme.h"

// The pages of the certificate as texts at positions: computed here, drawn by CertificatePainter.

// The original (正本) of the licence as the editor shows it, on the current scheme, with the issuing authority of
// the editor's box; reminderNote holds its two lines separated by "；".
QList<PrintItem> certificateItems(const PrintScheme &scheme, const LicenceRecord &licence,
                                  const QString &issuingAuthority, const QString &reminderNote);

// The duplicate (副本) on the layout of "副本参数"; overlay is the current scheme's switch, nameLines the two
// lines chosen for the unit name.
QList<PrintItem> duplicateItems(const PrintScheme &layout, bool overlay, const LicenceRecord &licence,
                                const QStringList &nameLines);

// The named points of a scheme for the calibration print, in the roles the original or the duplicate gives them.
QList<PrintMark> calibrationMarks(const PrintScheme &scheme, bool duplicate);
