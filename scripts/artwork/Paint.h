#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QString>

#include <vector>

class QPainter;

namespace art {

// One sine component of a wave: amplitude in pixels, whole periods across the width, phase in radians.
struct Harmonic
{
    double amplitude;
    double periods;
    double phase;
};

QColor mix(const QColor &a, const QColor &b, double t);
QColor withAlpha(QColor colour, double alpha);

// A line across the width following baseline + the harmonics.
QPainterPath waveLine(double width, double baseline, const std::vector<Harmonic> &harmonics);
// The area between that line and the horizontal edge at edgeY (0 for the top, the height for the bottom).
QPainterPath waveArea(double width, double baseline, const std::vector<Harmonic> &harmonics, double edgeY);

// A bundle of phase-shifted sine strands following a closed or open track: the woven band of a security print.
void strandBand(QPainter &painter, const QPainterPath &track, int strands, double amplitude, int periods,
                const QColor &colour, double penWidth);

// A ring of interlaced sine strands between two radii, as engraved around a seal.
void guillocheRing(QPainter &painter, QPointF centre, double inner, double outer, int petals, int strands,
                   const QColor &colour, double penWidth);

// A spirograph rose filling a disc of the given radius.
void guillocheRose(QPainter &painter, QPointF centre, double radius, int loops, int copies, const QColor &colour,
                   double penWidth);

// A leaf (pointed lens) of the given length and width, pointing along angle (degrees) from base.
QPainterPath leaf(QPointF base, double length, double width, double angleDegrees);

// Two sprays of leaves along the lower arc of a circle, meeting at the bottom: a wreath.
void wreath(QPainter &painter, QPointF centre, double radius, double leafLength, int leavesPerSide, const QColor &fill);

// A five-pointed star.
QPainterPath star(QPointF centre, double outer, double inner, double rotationDegrees = -90.0);

// Soft, low-frequency grain over the whole image; seeded, so every run gives the same picture.
void paperGrain(QImage &image, quint32 seed, int cell, double strength);

bool saveJpeg(const QImage &image, const QString &path, int quality);
bool savePng(const QImage &image, const QString &path);

} // namespace art
