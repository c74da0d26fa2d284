/*
 * Paints three pictures at fixed pixel sizes: a welcome backdrop, a banner and a certificate
 * ground. Each is built from layers made with the Paint.h helpers: gradients, wave bands, strand
 * bands and emblems. Each function paints back to front with one painter, ends it, then adds
 * seeded paper grain to the finished image. The grain therefore lies over every layer, and each
 * run gives the same picture. emblem() composes a round engraved seal whose parts and pen widths
 * are all fractions of one radius, so it scales as a whole.
 */
#include "Pictures.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include "Icons.h"
#include "Paint.h"

namespace art {

void emblem(QPainter &painter, QPointF centre, double radius, const QColor &colour)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    const double R = radius;
    painter.setPen(QPen(colour, R * 0.012));
    painter.drawEllipse(centre, R, R);
    painter.setPen(QPen(colour, R * 0.005));
    painter.drawEllipse(centre, R * 0.965, R * 0.965);
    guillocheRing(painter, centre, R * 0.80, R * 0.94, 48, 6, colour, R * 0.0035);
    painter.setPen(QPen(colour, R * 0.006));
    painter.drawEllipse(centre, R * 0.78, R * 0.78);
    // Fine radial ticks between the band and the wreath.
    for (int i = 0; i < 120; ++i) {
        const double a = 2.0 * M_PI * i / 120;
        const QPointF dir(std::cos(a), std::sin(a));
        painter.drawLine(centre + dir * R * 0.73, centre + dir * R * 0.76);
    }
    // Nine leaves per side at 16% of R; the rose below has 9 loops in 3 copies.
    wreath(painter, centre, R * 0.60, R * 0.16, 9, colour);
    guillocheRose(painter, centre, R * 0.40, 9, 3, colour, R * 0.004);
    painter.setPen(QPen(colour, R * 0.006));
    painter.drawEllipse(centre, R * 0.43, R * 0.43);
    painter.restore();
}

QImage welcomePicture()
{
    // The picture is a fixed 1920×1080. The wave baselines and emblem positions below are in these
    // pixels.
    const int W = 1920;
    const int H = 1080;
    QImage image(W, H, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient base(0, 0, 0, H);
    base.setColorAt(0.0, QColor(240, 243, 236));
    base.setColorAt(0.30, QColor(250, 249, 243));
    base.setColorAt(0.70, QColor(251, 250, 244));
    base.setColorAt(1.0, QColor(236, 242, 234));
    p.fillRect(image.rect(), base);

    // A faint sheen behind the title keeps the middle calm and bright.
    QRadialGradient sheen(QPointF(W / 2.0, H * 0.50), W * 0.42);
    sheen.setColorAt(0.0, QColor(255, 255, 252, 200));
    sheen.setColorAt(1.0, QColor(255, 255, 252, 0));
    p.fillRect(image.rect(), sheen);

    // Emblems at the edges, pale enough to sit behind nothing in particular.
    emblem(p, QPointF(235, 585), 300, withAlpha(palette::teal, 0.13));
    // The right emblem is gold. The teal ring around the same centre spans 230..330, just outside
    // the emblem's radius of 210.
    emblem(p, QPointF(W - 150, 520), 210, withAlpha(palette::gold, 0.16));
    guillocheRing(p, QPointF(W - 150, 520), 230, 330, 36, 5, withAlpha(palette::teal, 0.07), 1.0);

    // Header: deep teal with a woven band of light strands and two softer waves beneath.
    const std::vector<Harmonic> headerWave{{22, 1.0, 0.6}, {9, 2.3, 2.0}};
    // The mint and teal waves have lower baselines, 232 and 206, than the header's edge at 176.
    // They are drawn first, so the header covers their upper parts and they show as bands beneath
    // it.
    p.fillPath(waveArea(W, 232, {{26, 1.0, 0.9}, {10, 2.6, 1.2}}, 0), withAlpha(palette::mint, 0.45));
    p.fillPath(waveArea(W, 206, {{24, 1.1, 0.4}, {8, 2.1, 2.6}}, 0), withAlpha(palette::teal, 0.45));
    QLinearGradient header(0, 0, W, 0);
    header.setColorAt(0.0, palette::deepTeal);
    header.setColorAt(0.55, QColor(24, 104, 92));
    header.setColorAt(1.0, QColor(20, 90, 82));
    // The same headerWave defines this fill and the gold line stroked after it, so the line
    // follows the header's edge exactly.
    const QPainterPath headerArea = waveArea(W, 176, headerWave, 0);
    p.fillPath(headerArea, header);
    p.save();
    // The clip keeps the light strand bands inside the dark header area.
    p.setClipPath(headerArea);
    for (int i = 0; i < 3; ++i) {
        // Three tracks 34 pixels apart, from y 70. Each has its own phase and period count, so the
        // bands don't run in step.
        const QPainterPath track = waveLine(W, 70 + i * 34, {{14, 1.0, 0.6 + i * 0.5}, {6, 3.0, 1.0}});
        strandBand(p, track, 5, 13, 42 + i * 6, QColor(255, 255, 255, 20), 1.0);
    }
    emblem(p, QPointF(W - 150, 520), 210, QColor(255, 255, 255, 28));
    p.restore();
    p.strokePath(waveLine(W, 176, headerWave), QPen(palette::gold, 2.5));
    // A fainter, thinner gold line about 14 pixels lower, with slightly shifted phases, echoes the
    // edge.
    p.strokePath(waveLine(W, 190, {{22, 1.0, 0.75}, {9, 2.3, 2.2}}), QPen(withAlpha(palette::gold, 0.45), 1.2));

    // Footer: layered hills of mint and teal with a thin gold line.
    p.fillPath(waveArea(W, 918, {{26, 1.0, 3.6}, {10, 2.4, 0.4}}, H), withAlpha(palette::mint, 0.40));
    // The footer mirrors the header: edgeY = H closes each area at the bottom, and the lighter
    // hills are drawn before the dark footer area.
    p.fillPath(waveArea(W, 962, {{22, 0.9, 2.6}, {8, 2.7, 1.5}}, H), withAlpha(palette::teal, 0.35));
    const std::vector<Harmonic> footerWave{{18, 1.0, 3.1}, {7, 2.2, 0.9}};
    QLinearGradient footer(0, 0, W, 0);
    footer.setColorAt(0.0, QColor(20, 90, 82));
    footer.setColorAt(1.0, palette::deepTeal);
    const QPainterPath footerArea = waveArea(W, 1008, footerWave, H);
    p.fillPath(footerArea, footer);
    p.save();
    p.setClipPath(footerArea);
    // A single strand band, clipped to the dark footer area.
    strandBand(p, waveLine(W, 1045, {{8, 1.0, 3.0}}), 5, 10, 50, QColor(255, 255, 255, 22), 1.0);
    p.restore();
    p.strokePath(waveLine(W, 1008, footerWave), QPen(palette::gold, 2.0));
    p.end();

    // The grain is added after p.end(), so it works on the finished pixels of every layer.
    paperGrain(image, 20140301, 6, 2.2);
    return image;
}

QImage bannerPicture()
{
    const int W = 960;
    const int H = 320;
    QImage image(W, H, QImage::Format_RGB32);
    // 3780 dots per metre is about 96 dots per inch.
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient base(0, 0, W, H);
    base.setColorAt(0.0, QColor(12, 64, 60));
    base.setColorAt(0.55, QColor(22, 100, 90));
    base.setColorAt(1.0, QColor(34, 124, 108));
    p.fillRect(image.rect(), base);
    QRadialGradient glow(QPointF(W * 0.78, H * 0.35), W * 0.45);
    glow.setColorAt(0.0, QColor(255, 255, 255, 40));
    glow.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.fillRect(image.rect(), glow);

    // A faint white emblem at the upper right, partly outside the image.
    emblem(p, QPointF(W - 120, 130), 200, QColor(255, 255, 255, 34));
    for (int i = 0; i < 4; ++i) {
        // Four faint strand bands 66 pixels apart, each with its own phases and period count.
        const QPainterPath track = waveLine(W, 48 + i * 66, {{10, 1.0, 0.8 + i * 0.7}, {5, 2.6, 1.4 + i}});
        strandBand(p, track, 4, 9, 36 + i * 4, QColor(255, 255, 255, 16), 0.9);
    }

    // The lower edge: a mint wave and a gold line. The login window cuts the banner at about 270.
    const std::vector<Harmonic> edge{{7, 1.0, 2.2}, {3, 2.5, 0.3}};
    // The mint wave at 286 is drawn before the pale fill at 298, so a mint strip stays between the
    // gold line and the pale bottom.
    p.fillPath(waveArea(W, 286, edge, H), withAlpha(palette::mint, 0.85));
    p.fillPath(waveArea(W, 298, {{6, 1.0, 2.6}, {3, 2.2, 1.0}}, H), QColor(236, 244, 238));
    p.strokePath(waveLine(W, 286, edge), QPen(palette::gold, 2.2));

    // The card sits at the left, and the text starts at x 236, just right of it.
    licenceCard(p, QRectF(28, 34, 176, 206), -6);

    // "serif" with the Serif style hint lets the font system pick any serif face. A pixel size
    // keeps the lettering 112 pixels tall whatever the image's dots per metre.
    QFont name(QStringLiteral("serif"));
    name.setStyleHint(QFont::Serif);
    name.setPixelSize(112);
    name.setWeight(QFont::Normal);
    name.setLetterSpacing(QFont::AbsoluteSpacing, 4);
    p.setFont(name);
    const QPointF at(236, 178);
    // A black copy 3 pixels lower at alpha 60 goes down first as a shadow.
    p.setPen(QColor(0, 0, 0, 60));
    p.drawText(at + QPointF(0, 3), QStringLiteral("Veskaro"));
    p.setPen(QColor(255, 253, 246));
    p.drawText(at, QStringLiteral("Veskaro"));
    // The text is measured against the image as paint device, so the width matches the drawn word.
    // The gold rule under it fades to transparent toward its right end.
    const double width = QFontMetricsF(name, &image).horizontalAdvance(QStringLiteral("Veskaro"));
    QLinearGradient rule(at.x(), 0, at.x() + width, 0);
    rule.setColorAt(0.0, palette::gold);
    rule.setColorAt(1.0, withAlpha(palette::gold, 0.0));
    p.fillRect(QRectF(at.x() + 4, 204, width, 2.5), rule);
    p.setBrush(palette::gold);
    p.setPen(Qt::NoPen);
    // A 10×12 gold diamond marks the rule's left end. It is centred at y 205.2, the middle of the
    // rule's band from 204 to 206.5.
    p.drawPolygon(QPolygonF{QPointF(at.x() + 4, 199.2), QPointF(at.x() + 9, 205.2), QPointF(at.x() + 4, 211.2),
                            QPointF(at.x() - 1, 205.2)});
    p.end();

    paperGrain(image, 20140302, 4, 1.6);
    return image;
}

QImage certificatePicture()
{
    const int W = 1000;
    const int H = 700;
    QImage image(W, H, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    QRadialGradient base(QPointF(W / 2.0, H / 2.0), W * 0.65);
    base.setColorAt(0.0, QColor(253, 252, 247));
    base.setColorAt(1.0, QColor(246, 244, 234));
    p.fillRect(image.rect(), base);

    // Security-paper ground: fine wavy lines, barely there, so labels and boxes stay crisp on top.
    for (int y = -10; y < H + 10; y += 7) {
        // Lines run every 7 pixels from y -10 to past the bottom, so both edges are covered. The
        // phases depend on y, so neighbouring lines drift against one another instead of running
        // parallel.
        const QPainterPath line = waveLine(W, y, {{2.2, 9.0, y * 0.05}, {1.2, 23.0, y * 0.11}});
        p.strokePath(line, QPen(withAlpha(palette::teal, 0.045), 0.8));
    }

    // The watermark seal in the middle.
    emblem(p, QPointF(W / 2.0, H / 2.0), 235, withAlpha(palette::teal, 0.075));
    // A gold ring spanning 250..300 sits just outside the watermark emblem's radius of 235.
    guillocheRing(p, QPointF(W / 2.0, H / 2.0), 250, 300, 40, 4, withAlpha(palette::gold, 0.10), 0.8);

    // Border: a thin outer rule, a woven band in teal and gold, a fine double inner rule.
    p.setBrush(Qt::NoBrush);
    // Rules and band are nested: the outer rule is inset 16, the band's track 34, and the double
    // inner rule 52 and 57.
    p.setPen(QPen(withAlpha(palette::teal, 0.45), 1.6));
    p.drawRoundedRect(QRectF(16, 16, W - 32, H - 32), 10, 10);
    QPainterPath band;
    band.addRoundedRect(QRectF(34, 34, W - 68, H - 68), 14, 14);
    // Two braids share one track. The teal and gold use different strand and period counts, so
    // they interleave instead of overlapping exactly.
    strandBand(p, band, 6, 9.5, 180, withAlpha(palette::teal, 0.30), 0.8);
    strandBand(p, band, 3, 6.5, 120, withAlpha(palette::gold, 0.40), 0.8);
    p.setPen(QPen(withAlpha(palette::gold, 0.55), 1.3));
    p.drawRoundedRect(QRectF(52, 52, W - 104, H - 104), 6, 6);
    p.setPen(QPen(withAlpha(palette::gold, 0.35), 0.8));
    p.drawRoundedRect(QRectF(57, 57, W - 114, H - 114), 4, 4);

    // Corner rosettes sit over the band on small discs of paper.
    for (const QPointF c : {QPointF(38, 38), QPointF(W - 38, 38), QPointF(38, H - 38), QPointF(W - 38, H - 38)}) {
        // Each corner disc sits on the band's corner at 38 pixels. Its paper-coloured fill hides
        // the band beneath before a small rose is drawn inside.
        p.setPen(QPen(withAlpha(palette::gold, 0.6), 1.2));
        p.setBrush(QColor(251, 249, 241));
        p.drawEllipse(c, 22, 22);
        guillocheRose(p, c, 18, 7, 3, withAlpha(palette::teal, 0.45), 0.7);
    }
    // Midpoint ornaments on the long sides.
    for (const QPointF c : {QPointF(W / 2.0, 38), QPointF(W / 2.0, H - 38)}) {
        // At the middle of the top and bottom edges, a smaller paper disc holds a translucent gold
        // star.
        p.setPen(QPen(withAlpha(palette::gold, 0.6), 1.2));
        p.setBrush(QColor(251, 249, 241));
        p.drawEllipse(c, 15, 15);
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(palette::gold, 0.45));
        // The star uses the default rotation, so one point faces up.
        p.drawPath(star(c, 10, 4.2));
    }
    p.end();

    // Grain with its own seed, added to the finished certificate.
    paperGrain(image, 20140303, 5, 1.4);
    return image;
}

} // namespace art
