/*
 * Draws the artwork with QPainter vector paths: nine toolbar icons on a 64-unit grid, plus the
 * licence card mark and the program icon on a 256-unit grid. Small helpers build the shapes, such
 * as rounded rectangles, circles, arrows and gears. solid() gives each shape the shared look: an
 * optional two-step drop shadow, a top-to-bottom gradient and a round-joined outline. Icon
 * painters are looked up by name in a static map, and toolbarIcon scales the painter so that each
 * one draws in fixed 64-unit coordinates whatever the output size. The card and the program icon
 * reuse the seal from here and the engraved patterns from Paint.h.
 */
#include "Icons.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <functional>
#include <map>

#include "Paint.h"
#include "Pictures.h"

namespace art {

namespace {

// All icons share one light from above, one outline weight and one soft shadow, so they read as a family.
const double kOutline = 2.0;

// With the default factor of 150, QColor::darker divides the colour's value by 1.5, giving a
// matching outline colour at two-thirds of the brightness.
QColor darker(const QColor &c, int factor = 150)
{
    return c.darker(factor);
}

// Two translucent copies of the path, shifted 1 and 2 units down, stack into a soft shadow. It
// must be drawn before the shape, which then covers everything but the lower rim. It clears the
// pen, so callers must set their own pen afterwards.
void dropShadow(QPainter &p, const QPainterPath &path)
{
    p.setPen(Qt::NoPen);
    p.fillPath(path.translated(0, 2.0), QColor(0, 0, 0, 26));
    p.fillPath(path.translated(0, 1.0), QColor(0, 0, 0, 30));
}

// The gradient spans the path's own bounding box, so the top and bottom colours fall on the
// shape's top and bottom edges wherever it sits. The painter is left with this brush and the
// outline pen, so any later plain draw must set its own. Pass shadow=false for parts laid over a
// shape that already cast a shadow.
void solid(QPainter &p, const QPainterPath &path, const QColor &top, const QColor &bottom, const QColor &outline,
           bool shadow = true)
{
    if (shadow)
        dropShadow(p, path);
    const QRectF box = path.boundingRect();
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    fill.setColorAt(0.0, top);
    fill.setColorAt(1.0, bottom);
    p.setBrush(fill);
    p.setPen(QPen(outline, kOutline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
}

QPainterPath roundedRect(double x, double y, double w, double h, double r)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(x, y, w, h), r, r);
    return path;
}

// r is a radius, not a diameter: the ellipse spans 2r around c.
QPainterPath circle(QPointF c, double r)
{
    QPainterPath path;
    path.addEllipse(c, r, r);
    return path;
}

// Each hue has a lighter top stop and a darker bottom stop for solid()'s vertical gradient. The
// paper and text greys are used for sheets and tables.
const QColor kPaperTop(255, 255, 255);
const QColor kPaperBottom(226, 234, 230);
const QColor kPaperLine(78, 98, 108);
const QColor kTextLine(150, 166, 172);
const QColor kTealTop(58, 163, 143);
const QColor kTealBottom(22, 110, 97);
const QColor kGoldTop(247, 208, 110);
const QColor kGoldBottom(204, 148, 40);
const QColor kRedTop(236, 98, 86);
const QColor kRedBottom(186, 44, 38);
const QColor kBlueTop(88, 160, 222);
const QColor kBlueBottom(30, 96, 160);
const QColor kSlateTop(112, 128, 140);
const QColor kSlateBottom(56, 70, 82);

// A portrait sheet with a teal heading and text lines: the licence itself.
void sheet(QPainter &p, const QRectF &r)
{
    // The heading bar is inset 5 units and is 7 units tall, so it ends 12 units down. The text
    // lines start 19 units down, at 19, 25.5 and 32, and clear the bar.
    solid(p, roundedRect(r.x(), r.y(), r.width(), r.height(), 4), kPaperTop, kPaperBottom, kPaperLine);
    p.setPen(Qt::NoPen);
    p.setBrush(kTealBottom);
    p.drawRoundedRect(QRectF(r.x() + 5, r.y() + 5, r.width() - 10, 7), 1.5, 1.5);
    p.setPen(QPen(kTextLine, 2.5, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 3; ++i) {
        const double y = r.y() + 19 + i * 6.5;
        // The third line is cut short by 30% of the width, like the end of a paragraph. For the
        // licence icon's sheet at x 10..50, the first two lines end at 44 and the last one at 32.
        const double right = r.right() - 6 - (i == 2 ? r.width() * 0.3 : 0);
        p.drawLine(QPointF(r.x() + 6, y), QPointF(right, y));
    }
}

// A gold rosette with two red ribbon tails.
void seal(QPainter &p, QPointF c, double r)
{
    // The left tail runs from the rosette's edge down to a notched end about 2r below the centre.
    // With r = 9.5 the tails hang about 19 units below it. The rosette drawn afterwards hides
    // their upper ends.
    QPainterPath ribbons;
    ribbons.moveTo(c + QPointF(-r * 0.75, 0));
    ribbons.lineTo(c + QPointF(-r * 1.0, r * 2.0));
    ribbons.lineTo(c + QPointF(-r * 0.45, r * 1.6));
    ribbons.lineTo(c + QPointF(-r * 0.1, r * 2.1));
    ribbons.lineTo(c + QPointF(0, 0));
    ribbons.closeSubpath();
    // The right tail mirrors the left. Uniting the two paths gives one shape, so solid() draws a
    // single shadow and a single gradient across both tails.
    QPainterPath right;
    right.moveTo(c);
    right.lineTo(c + QPointF(r * 0.1, r * 2.1));
    right.lineTo(c + QPointF(r * 0.45, r * 1.6));
    right.lineTo(c + QPointF(r * 1.0, r * 2.0));
    right.lineTo(c + QPointF(r * 0.75, 0));
    right.closeSubpath();
    solid(p, ribbons.united(right), kRedTop, kRedBottom, darker(kRedBottom, 140));
    // Scalloped edge: a disc with small bumps.
    QPainterPath rosette;
    // The outline takes 8 samples per bump, 96 in all, and i runs to 96 so the last point repeats
    // the first. The radius swings between 0.84r and r, so with r = 9.5 each bump stands about 1.5
    // units proud.
    const int bumps = 12;
    for (int i = 0; i <= bumps * 8; ++i) {
        const double a = 2.0 * M_PI * i / (bumps * 8);
        const double rr = r * (0.92 + 0.08 * std::cos(bumps * a));
        const QPointF q = c + QPointF(rr * std::cos(a), rr * std::sin(a));
        i == 0 ? rosette.moveTo(q) : rosette.lineTo(q);
    }
    rosette.closeSubpath();
    solid(p, rosette, kGoldTop, kGoldBottom, darker(kGoldBottom, 150));
    p.setBrush(Qt::NoBrush);
    // The brush is cleared first so the gradient left by solid() doesn't fill this inner cream
    // ring, which sits at 55% of the radius.
    p.setPen(QPen(QColor(255, 246, 214, 200), 1.2));
    p.drawEllipse(c, r * 0.55, r * 0.55);
}

// The seal at (44,43) overlaps the sheet's lower right corner (the sheet ends at x 50, y 57), so
// it has to be drawn after the sheet.
void drawLicence(QPainter &p)
{
    sheet(p, QRectF(10, 5, 40, 52));
    seal(p, QPointF(44, 43), 9.5);
}

void drawReissue(QPainter &p)
{
    // A second sheet behind the first and a teal disc with two chasing arrows: the same licence issued again.
    solid(p, roundedRect(17, 3, 38, 48, 4), kPaperBottom, QColor(200, 212, 208), kPaperLine);
    // The front sheet is offset down and to the left of the back one, so the darker back sheet
    // shows along the top and right edges.
    sheet(p, QRectF(7, 9, 38, 50));
    const QPointF c(45, 46);
    solid(p, circle(c, 15), kTealTop, kTealBottom, darker(kTealBottom, 140));
    p.setPen(QPen(Qt::white, 3.2, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    // The arrows run on a 16-unit box, which is radius 8 around c. Qt arc angles are in sixteenths
    // of a degree, counting counter-clockwise from 3 o'clock. The two 120-degree arcs cover
    // 30..150 and 210..330 degrees, leaving 60-degree gaps for the heads.
    const QRectF arc(c.x() - 8, c.y() - 8, 16, 16);
    p.drawArc(arc, 30 * 16, 120 * 16);
    p.drawArc(arc, 210 * 16, 120 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // Places a triangle at the given angle on the radius-8 circle. Its y is negated because screen
    // y grows downward while the arc angles count counter-clockwise. The tip lies 5 units along
    // the tangent, and the base spans 4.5 units either side along the radius. direction flips the
    // tangent, and both calls pass 1.
    const auto head = [&](double angleDegrees, double direction) {
        const double a = qDegreesToRadians(angleDegrees);
        const QPointF at = c + QPointF(8 * std::cos(a), -8 * std::sin(a));
        // Tangent in the direction the arrow travels (counter-clockwise on screen).
        const QPointF t(-std::sin(a) * direction, -std::cos(a) * direction);
        const QPointF n(std::cos(a), -std::sin(a));
        QPolygonF tri{at + t * 5.0, at + n * 4.5, at - n * 4.5};
        p.drawPolygon(tri);
    };
    // 150 and 330 degrees are the counter-clockwise ends of the two arcs, so each head points into
    // a gap, toward the other arc.
    head(150, 1);
    head(330, 1);
}

void drawModify(QPainter &p)
{
    sheet(p, QRectF(8, 5, 40, 52));
    // A pencil across the sheet's lower right corner.
    p.save();
    p.translate(40, 40);
    // Qt's rotate turns clockwise on screen, so -45 points local +x up and to the right. The
    // pencil is built along x with its point at x = -27, so the point lands down and to the left
    // of (40,40), toward the sheet's text.
    p.rotate(-45);
    // The parts lie end to end along x: the body at -18..12, the ferrule at 12..17, the eraser at
    // 17..23, the bare wood cone at -18..-27 and the graphite at -23.5..-27. Only the body casts a
    // shadow, so it doesn't darken the parts joined to it.
    QPainterPath body = roundedRect(-18, -5.5, 30, 11, 1.5);
    solid(p, body, kGoldTop, kGoldBottom, darker(kGoldBottom, 160));
    QPainterPath ferrule = roundedRect(12, -5.5, 5, 11, 1);
    solid(p, ferrule, QColor(220, 226, 230), QColor(150, 160, 168), kPaperLine, false);
    QPainterPath eraser = roundedRect(17, -5.5, 6, 11, 2.5);
    solid(p, eraser, kRedTop, kRedBottom, darker(kRedBottom, 140), false);
    QPainterPath wood;
    wood.moveTo(-18, -5.5);
    wood.lineTo(-27, 0);
    wood.lineTo(-18, 5.5);
    wood.closeSubpath();
    solid(p, wood, QColor(250, 226, 190), QColor(226, 190, 140), darker(kGoldBottom, 160), false);
    // The graphite's base half-height of 2.1 matches the cone's width at x = -23.5 (5.5 × 3.5 / 9
    // ≈ 2.14), so the dark tip fills the cone's end.
    QPainterPath tip;
    tip.moveTo(-23.5, -2.1);
    tip.lineTo(-27, 0);
    tip.lineTo(-23.5, 2.1);
    tip.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(kSlateBottom);
    p.drawPath(tip);
    // A translucent cream line along the upper side of the body gives the gold a highlight.
    p.setPen(QPen(QColor(255, 240, 200, 170), 1.5));
    p.drawLine(QPointF(-17, -2.2), QPointF(11, -2.2));
    p.restore();
}

// A small table: a white sheet with a teal header row and grid lines.
void table(QPainter &p, const QRectF &r)
{
    // The header is a plain square rectangle inset 1 unit, so it pokes past the 3.5-unit rounded
    // corners. That is why the outline is drawn again at the end.
    solid(p, roundedRect(r.x(), r.y(), r.width(), r.height(), 3.5), kPaperTop, kPaperBottom, kPaperLine);
    p.setPen(Qt::NoPen);
    p.setBrush(kTealBottom);
    p.drawRect(QRectF(r.x() + 1, r.y() + 1, r.width() - 2, 9));
    p.setPen(QPen(kTextLine, 1.6));
    // Rows begin 8 units below the 10-unit header and stop once they come within 3 units of the
    // bottom. For the export table at y 6..56, that gives lines at 24, 32, 40 and 48.
    for (double y = r.y() + 10 + 8; y < r.bottom() - 3; y += 8)
        p.drawLine(QPointF(r.x() + 2, y), QPointF(r.right() - 2, y));
    // A single column divider at 38% of the width runs from the header's foot to 2 units above the
    // bottom.
    const double col = r.x() + r.width() * 0.38;
    p.drawLine(QPointF(col, r.y() + 10), QPointF(col, r.bottom() - 2));
    // Redraw the outline over the header's square corners.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kPaperLine, kOutline));
    p.drawRoundedRect(r, 3.5, 3.5);
}

// from is the middle of the arrow's tail end. The outline is seven points: a shaft of height shaft
// up to length - headLength, then a head widening to headWidth and meeting at the tip. For
// drawExport's values the shaft spans x 26..46 at y 35.5..44.5, and the tip is at x 61, past the
// table.
QPainterPath arrowRight(QPointF from, double length, double shaft, double headLength, double headWidth)
{
    QPainterPath path;
    const double x = from.x();
    const double y = from.y();
    path.moveTo(x, y - shaft / 2);
    path.lineTo(x + length - headLength, y - shaft / 2);
    path.lineTo(x + length - headLength, y - headWidth / 2);
    path.lineTo(x + length, y);
    path.lineTo(x + length - headLength, y + headWidth / 2);
    path.lineTo(x + length - headLength, y + shaft / 2);
    path.lineTo(x, y + shaft / 2);
    path.closeSubpath();
    return path;
}

void drawExport(QPainter &p)
{
    table(p, QRectF(5, 6, 38, 50));
    const QPainterPath arrow = arrowRight(QPointF(26, 40), 35, 9, 15, 22);
    // The white pen is 3 units wide against solid()'s 2-unit outline. Both are centred on the
    // path, so a 0.5-unit white rim stays visible outside the gold outline.
    p.setPen(QPen(Qt::white, 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(arrow); // a white halo keeps the arrow apart from the table
    solid(p, arrow, kGoldTop, kGoldBottom, darker(kGoldBottom, 160), false);
}

// Paint order gives the depth: the paper feeding in at the top, the slate body over its lower
// part, a dark slot, a green light, then the printed sheet over the slot with two text lines.
void drawPrint(QPainter &p)
{
    solid(p, roundedRect(17, 5, 30, 22, 2), kPaperTop, kPaperBottom, kPaperLine);
    solid(p, roundedRect(5, 21, 54, 26, 6), kSlateTop, kSlateBottom, darker(kSlateBottom, 150));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(38, 48, 56));
    p.drawRoundedRect(QRectF(14, 38, 36, 5), 2, 2);
    p.setBrush(QColor(120, 230, 170));
    p.drawEllipse(QPointF(50, 29), 2.6, 2.6);
    QPainterPath out = roundedRect(16, 40, 32, 19, 2);
    solid(p, out, kPaperTop, kPaperBottom, kPaperLine, false);
    p.setPen(QPen(kTextLine, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(21, 48), QPointF(43, 48));
    p.drawLine(QPointF(21, 53), QPointF(36, 53));
}

// The rim is traced in polar form with 24 samples per tooth, and i runs to steps so the outline
// returns to its start. sin(teeth·a) is scaled by 2.2 and clamped to ±1, which gives flat tops and
// roots with short flanks. That value is mapped from -1..1 to root..outer. The centre hole is
// subtracted from the path, so it shows the background through it.
QPainterPath gear(QPointF c, double outer, double root, int teeth, double hole)
{
    QPainterPath path;
    const int steps = teeth * 24;
    for (int i = 0; i <= steps; ++i) {
        const double a = 2.0 * M_PI * i / steps;
        // A rounded square wave: flat tops and bottoms with eased flanks.
        const double s = std::sin(teeth * a);
        const double shape = std::clamp(s * 2.2, -1.0, 1.0);
        const double r = root + (outer - root) * (0.5 + 0.5 * shape);
        const QPointF q = c + QPointF(r * std::cos(a), r * std::sin(a));
        i == 0 ? path.moveTo(q) : path.lineTo(q);
    }
    path.closeSubpath();
    return path.subtracted(circle(c, hole));
}

// The small gold gear comes first so the larger teal gear at the top left overlaps it. Their
// centres are about 25 units apart, less than the two outer radii together.
void drawSettings(QPainter &p)
{
    solid(p, gear(QPointF(42, 43), 15, 11.5, 8, 5), kGoldTop, kGoldBottom, darker(kGoldBottom, 160));
    solid(p, gear(QPointF(25, 25), 21, 16, 9, 7), kTealTop, kTealBottom, darker(kTealBottom, 140));
}

// The handle goes down before the lens, so the lens ring covers its inner end. A thinner, lighter
// stroke laid slightly off the wide dark one gives the handle a highlight.
void drawQuery(QPainter &p)
{
    table(p, QRectF(5, 5, 38, 48));
    const QPointF c(37, 36);
    p.setPen(QPen(kSlateBottom, 8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(11, 11), QPointF(57, 57));
    p.setPen(QPen(kSlateTop, 3.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(13, 12), QPointF(55.5, 54.5));
    p.setPen(Qt::NoPen);
    // This fill is translucent, so the table lines still show inside the ring.
    p.setBrush(QColor(215, 238, 250, 190));
    p.drawEllipse(c, 12, 12);
    QPainterPath ring = circle(c, 15).subtracted(circle(c, 10.5));
    solid(p, ring, kTealTop, kTealBottom, darker(kTealBottom, 140));
    p.setPen(QPen(QColor(255, 255, 255, 220), 2.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // A 70-degree arc starting at 100 degrees sits at the upper left of the glass as a glint.
    p.drawArc(QRectF(c.x() - 7, c.y() - 7, 14, 14), 100 * 16, 70 * 16);
}

// Draws an "i" in white on a blue disc: a dot, a stem, a short serif at the stem's upper left and
// a base bar.
void drawAbout(QPainter &p)
{
    const QPointF c(32, 32);
    solid(p, circle(c, 27), kBlueTop, kBlueBottom, darker(kBlueBottom, 140));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(32, 18.5), 4.6, 4.6);
    p.drawRoundedRect(QRectF(27.5, 27, 9, 22), 2.5, 2.5);
    p.drawRoundedRect(QRectF(24.5, 27, 8, 4.5), 1.5, 1.5);
    p.drawRoundedRect(QRectF(24, 45.5, 16, 4.5), 1.5, 1.5);
}

// The arc starts at 120 degrees and spans 300, ending at 60. That leaves a gap at the top, where
// the vertical bar from y 14 to 31 stands.
void drawQuit(QPainter &p)
{
    const QPointF c(32, 32);
    solid(p, circle(c, 27), kRedTop, kRedBottom, darker(kRedBottom, 140));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 5.0, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(c.x() - 14, c.y() - 13, 28, 28), 120 * 16, 300 * 16);
    p.drawLine(QPointF(32, 14), QPointF(32, 31));
}

// A function-local static, built on the first call. toolbarIcon looks names up with at(), which
// throws std::out_of_range for a name missing here. So every name in toolbarIconNames() needs an
// entry in this map.
const std::map<QString, std::function<void(QPainter &)>> &painters()
{
    static const std::map<QString, std::function<void(QPainter &)>> all{
            {QStringLiteral("licence"), drawLicence}, {QStringLiteral("reissue"), drawReissue},
            {QStringLiteral("modify"), drawModify},   {QStringLiteral("export"), drawExport},
            {QStringLiteral("print"), drawPrint},     {QStringLiteral("settings"), drawSettings},
            {QStringLiteral("query"), drawQuery},     {QStringLiteral("about"), drawAbout},
            {QStringLiteral("quit"), drawQuit},
    };
    return all;
}

} // namespace

// The order here is the toolbar order, and each name is a key of painters().
QStringList toolbarIconNames()
{
    return {QStringLiteral("licence"), QStringLiteral("reissue"), QStringLiteral("modify"),
            QStringLiteral("export"),  QStringLiteral("print"),   QStringLiteral("settings"),
            QStringLiteral("query"),   QStringLiteral("about"),   QStringLiteral("quit")};
}

// The painter is scaled by size/64 so the painters' fixed 64-unit coordinates fill the image; size
// 32 halves every coordinate. The transparent fill leaves undrawn areas clear. p.end() finishes
// painting before the image is converted from premultiplied to plain ARGB32.
QImage toolbarIcon(const QString &name, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 64.0, size / 64.0);
    painters().at(name)(p);
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

// Transforms apply in this order: the origin moves to rect's centre, the drawing is scaled, it is
// rotated about that centre, and finally it is shifted back by half the 160×200 card, so the card
// draws from 0,0. The scale divides by 200 and 220, not 160 and 200, which leaves room for the
// tilted card and its shadow. For the program icon's 184×196 rect, s = min(0.92, 0.891) = 0.891.
void licenceCard(QPainter &p, const QRectF &rect, double rotationDegrees)
{
    // Designed on a 160 x 200 card; scaled into rect.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(rect.center());
    const double s = std::min(rect.width() / 200.0, rect.height() / 220.0);
    p.scale(s, s);
    p.rotate(rotationDegrees);
    p.translate(-80, -100);
    p.setPen(Qt::NoPen);
    // Six fills of the card shape, each shifted a further 0.6 right and 1.4 down at alpha 14,
    // build a shadow that is densest close to the card.
    for (int i = 1; i <= 6; ++i)
        p.fillPath(roundedRect(0, 0, 160, 200, 10).translated(i * 0.6, i * 1.4), QColor(0, 0, 0, 14));
    QLinearGradient paper(0, 0, 0, 200);
    paper.setColorAt(0, QColor(255, 255, 252));
    paper.setColorAt(1, QColor(236, 242, 236));
    p.setBrush(paper);
    p.setPen(QPen(QColor(190, 200, 196), 1.5));
    p.drawRoundedRect(QRectF(0, 0, 160, 200), 10, 10);
    // A fine engraved frame.
    QPainterPath frame;
    frame.addRoundedRect(QRectF(10, 10, 140, 180), 6, 6);
    // Three strands woven along a frame 10 units inside the card's edge.
    strandBand(p, frame, 3, 2.4, 60, QColor(31, 122, 108, 150), 0.7);
    // Heading: a bowl with rising steam, the sign of a catering licence.
    const QPointF bowl(80, 50);
    p.setPen(Qt::NoPen);
    // The gradient covers only the bowl's height, from just above the rim to the bottom, so the
    // teal shades across the bowl itself.
    QLinearGradient bowlFill(0, bowl.y() - 4, 0, bowl.y() + 22);
    bowlFill.setColorAt(0, kTealTop);
    bowlFill.setColorAt(1, kTealBottom);
    p.setBrush(bowlFill);
    QPainterPath cup;
    cup.moveTo(bowl + QPointF(-26, 0));
    cup.lineTo(bowl + QPointF(26, 0));
    // The rim is flat from -26 to 26, and two curves meet 22 units below the centre. The foot is
    // drawn directly under that point.
    cup.cubicTo(bowl + QPointF(26, 16), bowl + QPointF(14, 22), bowl + QPointF(0, 22));
    cup.cubicTo(bowl + QPointF(-14, 22), bowl + QPointF(-26, 16), bowl + QPointF(-26, 0));
    p.drawPath(cup);
    p.drawRoundedRect(QRectF(bowl.x() - 11, bowl.y() + 22, 22, 5), 2, 2);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kTealBottom, 3.2, Qt::SolidLine, Qt::RoundCap));
    // Three wisps 11 units apart, each an S-curve rising from 6 to 27 units above the rim.
    for (int i = -1; i <= 1; ++i) {
        QPainterPath steam;
        const double x = bowl.x() + i * 11;
        steam.moveTo(x, bowl.y() - 6);
        steam.cubicTo(x - 6, bowl.y() - 13, x + 6, bowl.y() - 19, x, bowl.y() - 27);
        p.drawPath(steam);
    }
    p.setPen(QPen(QColor(150, 166, 172), 5, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 4; ++i) {
        const double y = 100 + i * 16;
        p.drawLine(QPointF(28, y), QPointF(i == 3 ? 86 : 132, y));
    }
    // The same seal as the licence icon's, at radius 30, over the card's lower right.
    seal(p, QPointF(126, 158), 30);
    p.restore();
}

// Drawn on a 256-unit grid: a 228-unit tile with 50-unit corners. The guilloche ring and the gloss
// on the top half are drawn inside a clip, so they stay within the tile's rounded shape. The clip
// is restored before the tile's rim is stroked and the tilted card is drawn.
QImage programIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 256.0, size / 256.0);
    const QRectF tile(14, 14, 228, 228);
    QPainterPath tilePath;
    tilePath.addRoundedRect(tile, 50, 50);
    // Six fills, each 0.8 units lower at alpha 10, form the tile's shadow before the tile itself
    // covers its upper part.
    for (int i = 1; i <= 6; ++i)
        p.fillPath(tilePath.translated(0, i * 0.8), QColor(0, 0, 0, 10));
    QLinearGradient fill(tile.topLeft(), tile.bottomLeft());
    fill.setColorAt(0, QColor(46, 150, 130));
    fill.setColorAt(1, palette::deepTeal);
    p.fillPath(tilePath, fill);
    p.save();
    p.setClipPath(tilePath);
    guillocheRing(p, QPointF(128, 128), 70, 150, 24, 5, QColor(255, 255, 255, 26), 1.0);
    QLinearGradient gloss(0, tile.top(), 0, tile.center().y());
    gloss.setColorAt(0, QColor(255, 255, 255, 46));
    gloss.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(QRectF(tile.left(), tile.top(), tile.width(), tile.height() / 2), gloss);
    p.restore();
    p.setPen(QPen(QColor(255, 255, 255, 60), 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tilePath);
    licenceCard(p, QRectF(36, 30, 184, 196), -6);
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace art
