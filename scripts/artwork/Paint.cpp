/*
 * Drawing helpers for the artwork: colour mixing, wave paths built from sums of sines, engraved
 * line patterns (woven strand bands, guilloche rings and roses), leaves and wreaths, stars, seeded
 * paper grain, and JPEG and PNG saving. The pattern functions sample a curve at fixed steps and
 * draw each strand as a polyline. Each drawing function wraps its pen and brush changes in
 * save()/restore(), so the caller's painter state comes back unchanged. Waves are described by
 * Harmonic lists, so a waveLine and a waveArea built from the same list share one edge.
 */
#include "Paint.h"

#include <QImageWriter>
#include <QPainter>
#include <QRandomGenerator>
#include <QtMath>

namespace art {

// Interpolates each channel, alpha included, in floating point: t = 0 gives a, t = 1 gives b and t
// = 0.5 the midpoint. t is not clamped.
QColor mix(const QColor &a, const QColor &b, double t)
{
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t, a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}

// colour is taken by value, so the caller's colour is unchanged. alpha is on the 0..1 scale.
QColor withAlpha(QColor colour, double alpha)
{
    colour.setAlphaF(alpha);
    return colour;
}

// A harmonic with periods 1 runs one full cycle across width, so whole-number periods give the
// same y at x = 0 and at x = width.
static double waveY(double x, double width, double baseline, const std::vector<Harmonic> &harmonics)
{
    double y = baseline;
    for (const Harmonic &h : harmonics)
        y += h.amplitude * std::sin(2.0 * M_PI * h.periods * x / width + h.phase);
    return y;
}

// Samples every 4 pixels, from one step left of 0 to at least one step past width. The line
// therefore runs beyond both edges, and stroking it leaves no gap at the sides. For width 1920 the
// last sample is at x = 1924.
QPainterPath waveLine(double width, double baseline, const std::vector<Harmonic> &harmonics)
{
    QPainterPath path;
    const double step = 4.0;
    path.moveTo(-step, waveY(-step, width, baseline, harmonics));
    for (double x = 0; x <= width + step; x += step)
        path.lineTo(x, waveY(x, width, baseline, harmonics));
    return path;
}

// The closing points sit 4 pixels outside each side, matching waveLine's overshoot, so the filled
// area reaches both image edges down or up to edgeY.
QPainterPath waveArea(double width, double baseline, const std::vector<Harmonic> &harmonics, double edgeY)
{
    QPainterPath path = waveLine(width, baseline, harmonics);
    path.lineTo(width + 4.0, edgeY);
    path.lineTo(-4.0, edgeY);
    path.closeSubpath();
    return path;
}

void strandBand(QPainter &painter, const QPainterPath &track, int strands, double amplitude, int periods,
                const QColor &colour, double penWidth)
{
    // Takes about one sample per 1.2 pixels of track, and at least 64. The certificate's rounded
    // band is about 3100 pixels round, which gives about 2590 samples.
    const int samples = std::max(64, int(track.length() / 1.2));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(colour, penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (int k = 0; k < strands; ++k) {
        // The strands' phases are spread evenly, 2π/strands apart, so the strands cross one
        // another in a regular braid.
        const double phase = 2.0 * M_PI * k / strands;
        QPainterPath strand;
        for (int i = 0; i <= samples; ++i) {
            // t runs from 0 to 1 inclusive. On a closed track with a whole number of periods, each
            // strand ends where it began, so the braid joins without a seam.
            const double t = double(i) / samples;
            const QPointF p = track.pointAtPercent(t);
            const double a = qDegreesToRadians(track.angleAtPercent(t));
            // angleAtPercent gives degrees counter-clockwise with y up, so the screen tangent is
            // (cos a, -sin a) and (sin a, cos a) is its normal. Offsetting along the normal makes
            // the strands wander across the track.
            const QPointF normal(std::sin(a), std::cos(a));
            // Two frequencies beat against each other, which gives the band its rope-like weave.
            const double d = amplitude
                             * (0.62 * std::sin(2.0 * M_PI * periods * t + phase)
                                + 0.38 * std::sin(2.0 * M_PI * periods * 3 * t - phase));
            // The two weights add to 1, so each strand stays within ±amplitude of the track.
            const QPointF q = p + normal * d;
            if (i == 0)
                strand.moveTo(q);
            else
                strand.lineTo(q);
        }
        painter.drawPath(strand);
    }
    painter.restore();
}

void guillocheRing(QPainter &painter, QPointF centre, double inner, double outer, int petals, int strands,
                   const QColor &colour, double penWidth)
{
    // The radius swings about the middle of the ring by half its width, touching both the inner
    // and outer radius petals times per turn. For inner 70 and outer 150, the radius is 110 ± 40.
    const double mid = (inner + outer) / 2.0;
    const double half = (outer - inner) / 2.0;
    // Samples about every 1.5 pixels of the outer circumference, and at least 360; outer 150 gives
    // 628 samples.
    const int samples = std::max(360, int(2.0 * M_PI * outer / 1.5));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(colour, penWidth));
    for (int k = 0; k < strands; ++k) {
        const double phase = 2.0 * M_PI * k / strands;
        QPainterPath strand;
        for (int i = 0; i <= samples; ++i) {
            const double theta = 2.0 * M_PI * i / samples;
            const double r = mid + half * std::sin(petals * theta + phase);
            const QPointF q = centre + QPointF(r * std::cos(theta), r * std::sin(theta));
            if (i == 0)
                strand.moveTo(q);
            else
                strand.lineTo(q);
        }
        painter.drawPath(strand);
    }
    painter.restore();
}

void guillocheRose(QPainter &painter, QPointF centre, double radius, int loops, int copies, const QColor &colour,
                   double penWidth)
{
    // Hypotrochoid with a whole-number ratio of circles, so each curve closes after one turn.
    const double R = 1.0;
    const double r = R / loops;
    // The pen sits almost at the rim of the rolling circle: the curve sweeps close to the centre and back.
    const double d = (R - r) * 0.82;
    // The curve's greatest distance from its centre is (R - r) + d, so this scale makes the rose
    // exactly fill radius.
    const double scale = radius / ((R - r) + d);
    const int samples = 360 * 4;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(colour, penWidth));
    for (int c = 0; c < copies; ++c) {
        // The curve has loops-fold symmetry, so one repeat spans 2π/loops. The copies share that
        // angle evenly: for 9 loops and 3 copies they are 2π/27 apart.
        const double turn = 2.0 * M_PI * c / (copies * loops);
        QPainterPath curve;
        for (int i = 0; i <= samples; ++i) {
            const double t = 2.0 * M_PI * i / samples;
            const double x = (R - r) * std::cos(t) + d * std::cos((R - r) / r * t);
            const double y = (R - r) * std::sin(t) - d * std::sin((R - r) / r * t);
            const QPointF q(scale * (x * std::cos(turn) - y * std::sin(turn)),
                            scale * (x * std::sin(turn) + y * std::cos(turn)));
            if (i == 0)
                curve.moveTo(centre + q);
            else
                curve.lineTo(centre + q);
        }
        painter.drawPath(curve);
    }
    painter.restore();
}

QPainterPath leaf(QPointF base, double length, double width, double angleDegrees)
{
    const double a = qDegreesToRadians(angleDegrees);
    // across is along turned 90 degrees. The two cubic halves mirror each other across the axis.
    // Their control points sit out by width at 25% of the length and 0.8·width at 70%, so the leaf
    // is widest near its base. width is a control offset, so the drawn half-width is smaller.
    const QPointF along(std::cos(a), std::sin(a));
    const QPointF across(-along.y(), along.x());
    const QPointF tip = base + along * length;
    QPainterPath path(base);
    path.cubicTo(base + along * (length * 0.25) + across * width, base + along * (length * 0.7) + across * width * 0.8,
                 tip);
    path.cubicTo(base + along * (length * 0.7) - across * width * 0.8, base + along * (length * 0.25) - across * width,
                 base);
    path.closeSubpath();
    return path;
}

void wreath(QPainter &painter, QPointF centre, double radius, double leafLength, int leavesPerSide, const QColor &fill)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    for (int side = -1; side <= 1; side += 2) {
        // Angles in the painter's y-down frame: 90 degrees is the bottom of the circle.
        const double start = 90.0 + side * 12.0;
        const double end = 90.0 + side * 140.0;
        QPainterPath stem;
        for (int i = 0; i <= 60; ++i) {
            const double a = qDegreesToRadians(start + (end - start) * i / 60.0);
            const QPointF q = centre + QPointF(radius * std::cos(a), radius * std::sin(a));
            i == 0 ? stem.moveTo(q) : stem.lineTo(q);
        }
        // The stem's thickness is 8% of the leaf length, so it scales with the leaves.
        painter.strokePath(stem, QPen(fill, leafLength * 0.08, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < leavesPerSide; ++i) {
            // Each leaf sits at the middle of one of leavesPerSide equal slices of the arc. Its
            // size falls linearly toward the end of the spray, to 65% of leafLength at t = 1.
            const double t = (i + 0.5) / leavesPerSide;
            const double angle = start + (end - start) * t;
            const double a = qDegreesToRadians(angle);
            const QPointF at = centre + QPointF(radius * std::cos(a), radius * std::sin(a));
            // Increasing angle moves clockwise on screen, so angle + side·90 is the direction each
            // spray grows along. The two leaves of a pair splay 32 degrees either side of that
            // direction.
            const double tangent = angle + side * 90.0;
            const double size = leafLength * (1.0 - 0.35 * t);
            painter.drawPath(leaf(at, size, size * 0.28, tangent - side * 32.0));
            painter.drawPath(leaf(at, size, size * 0.28, tangent + side * 32.0));
        }
    }
    painter.restore();
}

// Ten vertices, 36 degrees apart, alternate between the outer and inner radius. The default of -90
// puts the first point straight up, because y grows downward.
QPainterPath star(QPointF centre, double outer, double inner, double rotationDegrees)
{
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        const double r = (i % 2 == 0) ? outer : inner;
        const double a = qDegreesToRadians(rotationDegrees + 36.0 * i);
        const QPointF q = centre + QPointF(r * std::cos(a), r * std::sin(a));
        i == 0 ? path.moveTo(q) : path.lineTo(q);
    }
    path.closeSubpath();
    return path;
}

// Builds two grayscale noise layers from random bytes and upscales them smoothly: one has
// cell-pixel cells, the other a quarter of that size (at least 1). The +2 makes each upscaled
// layer at least as large as the image, so every row and column can be read. The coarse layer
// draws from the generator first, so changing that order changes the picture for the same seed.
// The image must be 32 bits per pixel.
void paperGrain(QImage &image, quint32 seed, int cell, double strength)
{
    QRandomGenerator random(seed);
    const auto noiseLayer = [&](int size) {
        QImage small(image.width() / size + 2, image.height() / size + 2, QImage::Format_Grayscale8);
        for (int y = 0; y < small.height(); ++y) {
            uchar *line = small.scanLine(y);
            for (int x = 0; x < small.width(); ++x)
                line[x] = uchar(random.bounded(256));
        }
        return small.scaled(small.width() * size, small.height() * size, Qt::IgnoreAspectRatio,
                            Qt::SmoothTransformation);
    };
    const QImage coarse = noiseLayer(cell);
    const QImage fine = noiseLayer(std::max(1, cell / 4));
    for (int y = 0; y < image.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        const uchar *c = coarse.constScanLine(y);
        const uchar *f = fine.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            // Each layer is mapped to ±1 and mixed 70/30, so n stays within ±1. delta is
            // n·strength rounded, which is -2..2 for strength 2.2. The same delta is added to R, G
            // and B, clamped to 0..255, and qRgb sets alpha to opaque.
            const double n = ((c[x] - 127.5) * 0.7 + (f[x] - 127.5) * 0.3) / 127.5;
            const int delta = int(std::lround(n * strength));
            line[x] = qRgb(std::clamp(qRed(line[x]) + delta, 0, 255), std::clamp(qGreen(line[x]) + delta, 0, 255),
                           std::clamp(qBlue(line[x]) + delta, 0, 255));
        }
    }
}

bool saveJpeg(const QImage &image, const QString &path, int quality)
{
    // Returns false if the writer can't write the file. The image is converted to RGB32 first,
    // because JPEG stores no alpha.
    QImageWriter writer(path, "jpeg");
    writer.setQuality(quality);
    writer.setOptimizedWrite(true);
    writer.setProgressiveScanWrite(true);
    return writer.write(image.convertToFormat(QImage::Format_RGB32));
}

bool savePng(const QImage &image, const QString &path)
{
    QImageWriter writer(path, "png");
    writer.setQuality(0); // for PNG, quality 0 asks for the strongest (lossless) compression
    return writer.write(image);
}

} // namespace art
