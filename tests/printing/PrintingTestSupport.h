#pragma once

#include <ostream>

#include <QList>
#include <QString>

#include "platform/PrintItem.h"
#include "store/LicenceRecord.h"
#include "store/PrintScheme.h"
#include "support/QtPrinters.h"
#include "support/TestLicence.h"

// Readable failures: (x, y) font size "text".
void PrintTo(const PrintItem &item, std::ostream *os);

// A scheme whose every position differs from the others, so that an item taken from the wrong column shows.
PrintScheme distinctScheme(bool overlay);

// The shared test licence with the number, dates and texts the printed pages are checked against.
LicenceRecord sampleLicence();
// The issuing authority the editor's box shows.
QString sampleAuthority();

// count Chinese characters, all different within any 33, so a piece's text tells where it was cut.
QString chineseText(int count, int offset = 0);

// The items at (x, y) in tenths of a millimetre.
QList<PrintItem> itemsAt(const QList<PrintItem> &items, int x, int y);
