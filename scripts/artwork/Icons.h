#pragma once

#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPainter;

namespace art {

// The toolbar icons' file names (without ".png"), in toolbar order.
QStringList toolbarIconNames();

// One toolbar icon drawn at size x size pixels (designed on a 64-unit grid).
QImage toolbarIcon(const QString &name, int size);

// The program's icon: a licence card with its seal on a teal tile.
QImage programIcon(int size);

// The licence card with its seal, fitted into rect: the program's mark, also used on the banner.
void licenceCard(QPainter &painter, const QRectF &rect, double rotationDegrees);

} // namespace art
