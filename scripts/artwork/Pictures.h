#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>

class QPainter;

namespace art {

// The office's palette: a deep civic teal, a fresh mint and warm gold on paper tones.
namespace palette {
inline const QColor deepTeal(16, 78, 72);
inline const QColor teal(31, 122, 108);
inline const QColor mint(168, 212, 192);
inline const QColor gold(199, 160, 76);
} // namespace palette

// A round emblem of rings, an engraved band, a wreath and a rose, drawn in one colour.
void emblem(QPainter &painter, QPointF centre, double radius, const QColor &colour);

QImage welcomePicture();     // main.jpg
QImage bannerPicture();      // bt.jpg
QImage certificatePicture(); // xkz.jpg

} // namespace art
