// Draws the shell's pictures (prompts, tips, coin popups, navigation buttons,
// screen background) into the bundle at scales 1 and 2, from code, so that
// they stay consistent with the house colour 0xF96B61.
#include "resources/tools/ArtTool.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <cstdio>
#include <functional>

namespace {

// Changing this value alone does not recolour everything: the translucent loading dots, the touch
// paw, the background paws and several festival motifs spell out the same three numbers, some with
// their own alpha.
const QColor kHouse(0xF9, 0x6B, 0x61);
const QColor kGold(0xFF, 0xC2, 0x3D);
const QColor kGoldDark(0xE0, 0x96, 0x1A);

using art::Art;

// fillPath paints with the colour it is given and leaves the painter's pen and brush as they were.
// Alpha 185 of 255 lets roughly a quarter of what lies behind show through, and the corners
// outside the 10-point rounding stay unpainted.
void darkBox(QPainter& p, const QSizeF& s)
{
    QPainterPath box;
    box.addRoundedRect(QRectF(QPointF(0, 0), s), 10, 10);
    p.fillPath(box, QColor(0, 0, 0, 185));
}

void loadingFrame(QPainter& p, const QSizeF& s, int frame)
{
    // Eight dots on a ring; the lit one walks round, its two followers fade.
    const QPointF c(s.width() / 2, s.height() / 2);
    // The dots have radius 4, so the ring reaches 18 points from the centre. That fits the 53 by
    // 41 picture, whose half height is 20.5; a larger ring or dot would soon be cut at top and
    // bottom.
    const qreal ring = 14;
    for (int i = 0; i < 8; ++i) {
        // Dot 0 sits at the top. As y grows downwards, rising angles go clockwise, 45 degrees per
        // dot.
        const qreal a = qDegreesToRadians(-90.0 + i * 45.0);
        const QPointF at(c.x() + ring * qCos(a), c.y() + ring * qSin(a));
        // Counts how many steps dot i trails the lit one. The + 8 keeps the left side of % from
        // going negative: for frame 0 and i = 7 it gives 1, the first follower, where -7 % 8 would
        // be -7 and match no follower. This holds for frames 0 to 7.
        const int behind = (frame - i + 8) % 8;
        QColor col = behind == 0 ? kHouse : behind == 1 ? QColor(0xF9, 0x6B, 0x61, 170)
                                       : behind == 2 ? QColor(0xF9, 0x6B, 0x61, 110)
                                                     : QColor(255, 255, 255, 90);
        p.setBrush(col);
        p.setPen(Qt::NoPen);
        p.drawEllipse(at, 4, 4);
    }
}

// The middle point lies further left than the two ends, so the arrow points left. In a 22-point
// picture the tip is at x 6.6 and both ends are at x 13.64. The normal and highlighted back
// buttons differ only in the colour passed in.
void chevron(QPainter& p, const QSizeF& s, const QColor& col)
{
    QPen pen(col, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const qreal h = s.height();
    p.drawPolyline(QPolygonF({QPointF(s.width() * 0.62, h * 0.18), QPointF(s.width() * 0.3, h * 0.5),
                              QPointF(s.width() * 0.62, h * 0.82)}));
}

void menuLines(QPainter& p, const QSizeF& s, const QColor& col)
{
    QPen pen(col, 2.2, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    for (int i = 0; i < 3; ++i) {
        // Gives 0.28, 0.50 and 0.72 of the height, so the three lines are evenly spaced around the
        // middle: 6.16, 11 and 15.84 for 22 points.
        const qreal y = s.height() * (0.28 + 0.22 * i);
        p.drawLine(QPointF(s.width() * 0.18, y), QPointF(s.width() * 0.82, y));
    }
}

void coin(QPainter& p, const QSizeF& s)
{
    // The rim is inset by 1 point on each side, so a 40-point picture holds a 38-point coin.
    const QRectF r(QPointF(1, 1), s - QSizeF(2, 2));
    p.setPen(Qt::NoPen);
    p.setBrush(kGoldDark);
    p.drawEllipse(r);
    p.setBrush(kGold);
    p.drawEllipse(r.adjusted(2.5, 2.5, -2.5, -2.5));
    // A paw print in the middle, the client's mark.
    p.setBrush(kGoldDark);
    const QPointF c = r.center();
    // The paw's measures are for a coin 40 wide, and u scales them to the real one: here 38 / 40 =
    // 0.95.
    const qreal u = r.width() / 40.0;
    p.drawEllipse(QPointF(c.x(), c.y() + 4 * u), 7 * u, 6 * u);
    for (int i = 0; i < 4; ++i) {
        // The toes stand at -150, -110, -70 and -30 degrees, a fan symmetric about straight up
        // (-90). The other paws in these pictures use the same four angles, with their own radii
        // and toe sizes.
        const qreal a = qDegreesToRadians(-150.0 + i * 40.0);
        p.drawEllipse(QPointF(c.x() + 11 * u * qCos(a), c.y() + 2 * u + 11 * u * qSin(a)), 3 * u, 3.5 * u);
    }
}

// The header argument is the height of the coloured band, measured from the top. The paw on it has
// a fixed size and only its centre follows the header, so a band lower than about 55 points would
// push the toes over the card's top edge.
void card(QPainter& p, const QSizeF& s, qreal header)
{
    QPainterPath box;
    box.addRoundedRect(QRectF(QPointF(0, 0), s), 12, 12);
    p.fillPath(box, Qt::white);
    p.save();
    // The clip makes the square-cornered band follow the card's rounded top corners. The save and
    // restore around it end the clip before the paw is drawn.
    p.setClipPath(box);
    p.fillRect(QRectF(0, 0, s.width(), header), kHouse);
    p.restore();
    // A soft paw on the coloured header.
    p.setBrush(QColor(255, 255, 255, 70));
    p.setPen(Qt::NoPen);
    // The toes rise further above this centre than the pad falls below it, so the centre is moved
    // 6 points down to balance the paw. With a 94-point header it is at y 53, and the paw spans
    // about 19 to 66.
    const QPointF c(s.width() / 2, header / 2 + 6);
    p.drawEllipse(c, 16, 13);
    for (int i = 0; i < 4; ++i) {
        const qreal a = qDegreesToRadians(-150.0 + i * 40.0);
        p.drawEllipse(QPointF(c.x() + 24 * qCos(a), c.y() - 4 + 24 * qSin(a)), 6, 7);
    }
}

// --- Start-up pictures: the door of the opening splash, the touch paw and
// the festival splashes.

void pawPrint(QPainter& p, const QPointF& c, qreal u, const QColor& col)
{
    // Pen and brush stay changed after the call, so a caller that goes on to outline a shape has
    // to reset the brush itself.
    p.setPen(Qt::NoPen);
    p.setBrush(col);
    // In units of u, the whole print reaches about 15.7 to each side of c, 19.6 above it and 8
    // below it. Use these numbers when choosing u and c for a new place.
    p.drawEllipse(c, 9 * u, 8 * u);
    for (int i = 0; i < 4; ++i) {
        const qreal a = qDegreesToRadians(-150.0 + i * 40.0);
        p.drawEllipse(QPointF(c.x() + 14 * u * qCos(a), c.y() - 2 * u + 14 * u * qSin(a)), 3.6 * u, 4.4 * u);
    }
}

// The layers are painted back to front: wood, grain, panels, sign, knob and frame. Each covers
// what lies under it, so the panels hide the grain, and the frame drawn last hides the ends of the
// grain lines.
void door(QPainter& p, const QSizeF& s)
{
    const QRectF r(QPointF(0, 0), s);
    // The gradient runs from x 0 to the full width at a constant y, so the shading changes from
    // left to right only.
    QLinearGradient wood(0, 0, s.width(), 0);
    wood.setColorAt(0, QColor(0xB8, 0x6B, 0x3F));
    wood.setColorAt(0.5, QColor(0xCF, 0x83, 0x52));
    wood.setColorAt(1, QColor(0xA5, 0x5C, 0x33));
    p.fillRect(r, wood);
    // Grain.
    p.setPen(QPen(QColor(0x8A, 0x4B, 0x28, 60), 1));
    // Each line ends 3 points further right than it starts, which gives the grain a slight slant.
    for (qreal x = 6; x < s.width(); x += 11)
        p.drawLine(QPointF(x, 0), QPointF(x + 3, s.height()));
    // Four sunk panels.
    const qreal m = 28, gap = 22;
    const qreal pw = (s.width() - 2 * m - gap) / 2;
    // Each row gives up 40 points of height to open a strip across the middle for the sign and the
    // knob. For 290 by 546 the panels come out 106 wide and 194 high.
    const qreal ph = (s.height() - 2 * m - gap) / 2 - 40;
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 2; ++col) {
            // The extra 80 is the two rows' 40 points put back between them, so the lower row
            // still ends one margin above the bottom. The upper row spans y 28 to 222 and the
            // lower one 324 to 518, leaving a strip of 102.
            const QRectF panel(m + col * (pw + gap), m + row * (ph + gap + 80), pw, ph);
            p.setPen(QPen(QColor(0x7A, 0x3F, 0x1F), 3));
            p.setBrush(QColor(0xC2, 0x77, 0x47));
            p.drawRoundedRect(panel, 6, 6);
            p.setPen(QPen(QColor(0xE3, 0x9B, 0x6A), 1.5));
            // Without clearing the brush, the highlight line's rectangle would be filled as well,
            // not just outlined.
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(panel.adjusted(6, 6, -6, -6), 4, 4);
        }
    // A paw-shaped sign between the panels, the house mark.
    pawPrint(p, QPointF(s.width() / 2, s.height() / 2 - 6), 1.6, kHouse);
    // The knob on the free (right) side.
    const QPointF knob(s.width() - 30, s.height() / 2 + 40);
    // The bright centre is moved 3 points up and left, as if lit from there. Past its radius of 12
    // the gradient keeps its last colour, so the knob's lower right edge is plain dark gold.
    QRadialGradient brass(knob - QPointF(3, 3), 12);
    brass.setColorAt(0, QColor(0xFF, 0xE6, 0x8A));
    brass.setColorAt(1, kGoldDark);
    p.setPen(QPen(QColor(0x80, 0x55, 0x10), 1));
    p.setBrush(brass);
    p.drawEllipse(knob, 10, 10);
    // Frame.
    p.setPen(QPen(QColor(0x6B, 0x36, 0x1A), 4));
    // The brass brush is still set from the knob; left in place, drawRect would fill the inside of
    // the frame with it and cover the door.
    p.setBrush(Qt::NoBrush);
    // A pen is centred on its line, so a 4-point pen on a rectangle inset by 2 covers exactly the
    // outer 4 points.
    p.drawRect(r.adjusted(2, 2, -2, -2));
}

void claw(QPainter& p, const QSizeF& s)
{
    // The print is about 31.4 u wide, so dividing the width by 34 leaves a small margin: at 70
    // points u is about 2.06 and the paw about 65 wide. The centre is lowered by 10 because the
    // toes reach much higher than the pad reaches down.
    pawPrint(p, QPointF(s.width() / 2, s.height() / 2 + 10), s.width() / 34, QColor(0xF9, 0x6B, 0x61, 150));
}

void star(QPainter& p, const QPointF& c, qreal r, const QColor& col)
{
    QPolygonF poly;
    for (int i = 0; i < 10; ++i) {
        const qreal a = qDegreesToRadians(-90.0 + i * 36.0);
        // Even corners are the points and odd ones the notches between them, at 0.45 of the
        // radius. A star of radius 14 has its notches 6.3 from the centre, and since i starts at
        // -90 degrees one point faces straight up.
        const qreal rr = i % 2 ? r * 0.45 : r;
        poly << QPointF(c.x() + rr * qCos(a), c.y() + rr * qSin(a));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(col);
    p.drawPolygon(poly);
}

void heart(QPainter& p, const QPointF& c, qreal r, const QColor& col)
{
    QPainterPath h;
    // The outline starts at the bottom tip, climbs the left side to the notch at half r above c,
    // and returns down the mirrored right side. For c.y 150 and r 60 the tip is at y 210 and the
    // notch at y 120.
    h.moveTo(c.x(), c.y() + r);
    h.cubicTo(c.x() - 1.6 * r, c.y() - 0.2 * r, c.x() - 0.8 * r, c.y() - 1.3 * r, c.x(), c.y() - 0.5 * r);
    h.cubicTo(c.x() + 0.8 * r, c.y() - 1.3 * r, c.x() + 1.6 * r, c.y() - 0.2 * r, c.x(), c.y() + r);
    p.fillPath(h, col);
}

void burst(QPainter& p, const QPointF& c, qreal r, const QColor& col)
{
    p.setPen(QPen(col, 2, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 12; ++i) {
        const qreal a = qDegreesToRadians(i * 30.0);
        // The rays start at 0.3 r, which leaves the middle open: with r 50 each runs from 15 to 50
        // points out.
        p.drawLine(QPointF(c.x() + 0.3 * r * qCos(a), c.y() + 0.3 * r * qSin(a)),
                   QPointF(c.x() + r * qCos(a), c.y() + r * qSin(a)));
    }
}

// A festival card: a rounded picture with a coloured sky, the festival's
// motif and the house paw at the bottom.
void galaCard(QPainter& p, const QSizeF& s, const QColor& top, const QColor& bottom,
              const std::function<void(QPainter&, const QSizeF&)>& motif)
{
    QPainterPath box;
    box.addRoundedRect(QRectF(QPointF(0, 0), s), 16, 16);
    QLinearGradient sky(0, 0, 0, s.height());
    sky.setColorAt(0, top);
    sky.setColorAt(1, bottom);
    p.fillPath(box, sky);
    p.save();
    // The clip lets a motif draw up to or past the card's edge, such as the lantern cords or the
    // Labour Day ground, without spoiling the rounded corners. The restore after it also undoes
    // whatever pen and brush the motif left set.
    p.setClipPath(box);
    motif(p, s);
    p.restore();
    // Drawn after the motif, so the paw lies on top of it. For a card 380 high it is centred at y
    // 340 and its toes begin near y 313; motif details meant to be seen there should end above
    // that.
    pawPrint(p, QPointF(s.width() / 2, s.height() - 40), 1.4, QColor(255, 255, 255, 200));
    p.setPen(QPen(QColor(255, 255, 255, 180), 3));
    // pawPrint left its whitish brush set, and drawPath would fill the whole card with it.
    p.setBrush(Qt::NoBrush);
    p.drawPath(box);
}

QList<Art> startupArts()
{
    QList<Art> out;
    // door and claw already take a painter and a size, so they go in directly; the festival
    // entries wrap galaCard in a lambda to supply the sky colours and the motif.
    out << Art{QStringLiteral("door"), {290, 546}, door};
    out << Art{QStringLiteral("commonClaw"), {70, 100}, claw};
    // Inside this function the name hides the card() function above. The motifs below use many
    // fixed coordinates laid out for this size, so changing it means checking each of them.
    const QSizeF card(260, 380);
    // 11 November: four sticks, one each "1".
    out << Art{QStringLiteral("GuangGuiJie"), card, [](QPainter& p, const QSizeF& s) {
                   galaCard(p, s, QColor(0x5B, 0x6E, 0xA8), QColor(0xA7, 0xB6, 0xE0), [](QPainter& p, const QSizeF& s) {
                       for (int i = 0; i < 4; ++i)
                           p.fillRect(QRectF(52 + i * 44, 90, 18, 170), QColor(255, 255, 255, 220));
                       star(p, QPointF(s.width() - 40, 50), 14, QColor(0xFF, 0xE0, 0x70));
                   });
               }};
    // Christmas: a tree with a star.
    out << Art{QStringLiteral("ShengDan"), card, [](QPainter& p, const QSizeF& s) {
                   galaCard(p, s, QColor(0x1F, 0x5E, 0x3A), QColor(0x9C, 0xD3, 0xA9), [](QPainter& p, const QSizeF& s) {
                       const qreal cx = s.width() / 2;
                       for (int i = 0; i < 3; ++i) {
                           // The tiers start at y 80, 135 and 190 with half widths 60, 90 and 120.
                           // Each is 80 high, so neighbours overlap by 25, and the last ends at
                           // 270, where the trunk begins.
                           const qreal y = 80 + i * 55, w = 60 + i * 30;
                           p.setPen(Qt::NoPen);
                           p.setBrush(QColor(0x2E, 0x8B, 0x57));
                           p.drawPolygon(QPolygonF({QPointF(cx, y), QPointF(cx - w, y + 80), QPointF(cx + w, y + 80)}));
                       }
                       p.fillRect(QRectF(cx - 12, 270, 24, 30), QColor(0x8B, 0x5A, 0x2B));
                       star(p, QPointF(cx, 76), 18, QColor(0xFF, 0xD7, 0x00));
                       // These baubles set no colour of their own: they are gold and have no
                       // outline because star() has just left its brush and pen that way. Anything
                       // drawn between the two that changes the brush changes the baubles too.
                       for (int i = 0; i < 6; ++i)
                           p.drawEllipse(QPointF(cx - 50 + i * 20, 170 + (i % 3) * 30), 4, 4);
                   });
               }};
    // New Year's Day: fireworks.
    out << Art{QStringLiteral("YuanDan"), card, [](QPainter& p, const QSizeF& s) {
                   galaCard(p, s, QColor(0x1A, 0x1F, 0x4D), QColor(0x4A, 0x3F, 0x8F), [](QPainter& p, const QSizeF&) {
                       burst(p, QPointF(80, 100), 50, QColor(0xFF, 0xD1, 0x66));
                       burst(p, QPointF(180, 160), 60, QColor(0xF9, 0x6B, 0x61));
                       burst(p, QPointF(100, 230), 40, QColor(0x7F, 0xDB, 0xFF));
                   });
               }};
    // Spring Festival: two red lanterns.
    out << Art{QStringLiteral("happyNewYear"), card, [](QPainter& p, const QSizeF& s) {
                   galaCard(p, s, QColor(0xB3, 0x1B, 0x1B), QColor(0xF2, 0x6B, 0x4F), [](QPainter& p, const QSizeF& s) {
                       for (int i = 0; i < 2; ++i) {
                           // The lanterns hang at x 78 and 182 on a 260-point card, the second one
                           // 40 points lower.
                           const QPointF c(s.width() * (0.3 + 0.4 * i), 150 + i * 40);
                           p.setPen(QPen(kGold, 2));
                           // The cord ends at 45 above the centre, inside the gold cap that covers
                           // 48 to 40 above it, so no gap shows between the two.
                           p.drawLine(QPointF(c.x(), 0), QPointF(c.x(), c.y() - 45));
                           p.setPen(Qt::NoPen);
                           p.setBrush(QColor(0xE5, 0x1C, 0x23));
                           p.drawEllipse(c, 50, 42);
                           p.setBrush(kGold);
                           p.drawRect(QRectF(c.x() - 20, c.y() - 48, 40, 8));
                           p.drawRect(QRectF(c.x() - 20, c.y() + 40, 40, 8));
                       }
                   });
               }};
    // Valentine's Day: hearts.
    out << Art{QStringLiteral("loveDay"), card, [](QPainter& p, const QSizeF& s) {
                   galaCard(p, s, QColor(0xFF, 0x9A, 0xB5), QColor(0xFF, 0xE3, 0xEA), [](QPainter& p, const QSizeF& s) {
                       heart(p, QPointF(s.width() / 2 - 30, 150), 60, QColor(0xE8, 0x3E, 0x6C));
                       heart(p, QPointF(s.width() / 2 + 40, 200), 45, QColor(0xF9, 0x6B, 0x61));
                   });
               }};
    // Women's Day: a flower.
    out << Art{QStringLiteral("Gala0308"), card, [](QPainter& p, const QSizeF& s) {
                   galaCard(p, s, QColor(0xF7, 0xA8, 0xC4), QColor(0xFD, 0xF0, 0xF5), [](QPainter& p, const QSizeF& s) {
                       const QPointF c(s.width() / 2, 160);
                       p.setPen(QPen(QColor(0x4C, 0x9A, 0x50), 5));
                       // The stem goes in first and starts at the flower's centre, so the petals
                       // and the yellow middle hide its upper end.
                       p.drawLine(c, QPointF(c.x(), 300));
                       p.setPen(Qt::NoPen);
                       p.setBrush(QColor(0xE9, 0x4F, 0x86));
                       for (int i = 0; i < 6; ++i) {
                           const qreal a = qDegreesToRadians(i * 60.0);
                           // The petal centres are 30 points apart and the radius is 24, so
                           // neighbours overlap. Their inner edges stop 6 points from the flower's
                           // centre, and the 18-point disc drawn last covers the hole that
                           // remains.
                           p.drawEllipse(QPointF(c.x() + 30 * qCos(a), c.y() + 30 * qSin(a)), 24, 24);
                       }
                       p.setBrush(QColor(0xFF, 0xD1, 0x66));
                       p.drawEllipse(c, 18, 18);
                   });
               }};
    // Labour Day: a rising sun.
    out << Art{QStringLiteral("Gala0501"), card, [](QPainter& p, const QSizeF& s) {
                   galaCard(p, s, QColor(0xFF, 0xB3, 0x47), QColor(0xFF, 0xF0, 0xC9), [](QPainter& p, const QSizeF& s) {
                       // The sun's centre lies on the line where the ground starts. The green
                       // rectangle is painted last and hides the lower half of the sun and its
                       // rays, which makes it seem to rise.
                       const QPointF c(s.width() / 2, 250);
                       burst(p, c, 120, QColor(255, 255, 255, 160));
                       p.setPen(Qt::NoPen);
                       p.setBrush(QColor(0xF9, 0x6B, 0x61));
                       p.drawEllipse(c, 60, 60);
                       p.fillRect(QRectF(0, 250, s.width(), 130), QColor(0x7C, 0xB3, 0x42));
                   });
               }};
    // Youth Day: a waving flag with stars.
    out << Art{QStringLiteral("Gala0504"), card, [](QPainter& p, const QSizeF& s) {
                   galaCard(p, s, QColor(0x4F, 0xC3, 0xF7), QColor(0xE1, 0xF5, 0xFE), [](QPainter& p, const QSizeF&) {
                       p.fillRect(QRectF(60, 80, 6, 220), QColor(0x8D, 0x6E, 0x63));
                       QPainterPath flag;
                       flag.moveTo(66, 84);
                       flag.cubicTo(120, 60, 150, 120, 210, 90);
                       flag.lineTo(210, 190);
                       // The lower edge is the upper curve moved down by 100 and run backwards, so
                       // the cloth keeps the same height along the wave. Change both curves
                       // together.
                       flag.cubicTo(150, 220, 120, 160, 66, 184);
                       flag.closeSubpath();
                       p.fillPath(flag, QColor(0xE5, 0x39, 0x35));
                       star(p, QPointF(100, 120), 16, QColor(0xFF, 0xD6, 0x00));
                   });
               }};
    // Children's Day: balloons.
    out << Art{QStringLiteral("Gala0601"), card, [](QPainter& p, const QSizeF&) {
                   // The size is written out instead of taken from s, so it must be kept equal to
                   // the card size above.
                   galaCard(p, QSizeF(260, 380), QColor(0x81, 0xD4, 0xFA), QColor(0xFF, 0xF9, 0xC4),
                            [](QPainter& p, const QSizeF&) {
                                const QColor cols[] = {QColor(0xF9, 0x6B, 0x61), QColor(0xFF, 0xD5, 0x4F),
                                                       QColor(0x66, 0xBB, 0x6A), QColor(0x5C, 0x6B, 0xC0)};
                                for (int i = 0; i < 4; ++i) {
                                    const QPointF c(60 + i * 46, 110 + (i % 2) * 40);
                                    p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1));
                                    // Each string starts at the lowest point of its balloon, 36
                                    // below the centre, and all four meet at (130, 290).
                                    p.drawLine(QPointF(c.x(), c.y() + 36), QPointF(130, 290));
                                    p.setPen(Qt::NoPen);
                                    p.setBrush(cols[i]);
                                    p.drawEllipse(c, 28, 36);
                                }
                            });
               }};
    return out;
}

// The side bar's paw mark centred near `c`; `u` scales it (1 fits a 50-point disc).
void sideBarPaw(QPainter& p, const QPointF& c, qreal u, const QColor& col)
{
    p.setPen(Qt::NoPen);
    p.setBrush(col);
    // Unlike pawPrint, the pad sits 4 u below c, so c is closer to the middle of the whole figure.
    // The print reaches about 16.4 u above c, 11.5 u below it and 15.6 u to each side.
    p.drawEllipse(QPointF(c.x(), c.y() + 4 * u), 9 * u, 7.5 * u);
    for (int i = 0; i < 4; ++i) {
        const qreal a = qDegreesToRadians(-150.0 + i * 40.0);
        p.drawEllipse(QPointF(c.x() + 14 * u * qCos(a), c.y() + 1 * u + 14 * u * qSin(a)), 3.5 * u, 4.2 * u);
    }
}

// The list only describes the pictures: each entry pairs a name and a size in points with a
// function that paints it when called. The functions therefore run after this one has returned and
// may hold its local values only by copy. A new picture needs an entry here or in startupArts.
QList<Art> arts()
{
    QList<Art> out;
    out << Art{QStringLiteral("loading_bg"), {185, 115}, darkBox};
    out << Art{QStringLiteral("commonLinkErbackground"), {185, 115}, [](QPainter& p, const QSizeF& s) {
                   darkBox(p, s);
                   // A broken link above the text.
                   QPen pen(kHouse, 3, Qt::SolidLine, Qt::RoundCap);
                   p.setPen(pen);
                   p.setBrush(Qt::NoBrush);
                   // drawArc counts in sixteenths of a degree, anticlockwise from three o'clock.
                   // Starting at the top and sweeping 180 degrees gives the left half of the oval;
                   // the next call starts at the bottom and gives the right half.
                   p.drawArc(QRectF(s.width() / 2 - 26, 22, 20, 14), 90 * 16, 180 * 16);
                   p.drawArc(QRectF(s.width() / 2 + 6, 22, 20, 14), -90 * 16, 180 * 16);
                   // One stub leaves the top of the left arc and the other the bottom of the right
                   // arc. The 12 points between them are the break in the link.
                   p.drawLine(QPointF(s.width() / 2 - 16, 22), QPointF(s.width() / 2 - 6, 22));
                   p.drawLine(QPointF(s.width() / 2 + 6, 36), QPointF(s.width() / 2 + 16, 36));
               }};
    // The names count from 1 but loadingFrame counts from 0, hence i - 1. The eight pictures match
    // the eight dots, so playing them in a loop returns from loading_8 to loading_1 without a
    // jump. i is captured by value because the loop variable is gone when the painting happens.
    for (int i = 1; i <= 8; ++i)
        out << Art{QStringLiteral("loading_%1").arg(i), {53, 41},
                   [i](QPainter& p, const QSizeF& s) { loadingFrame(p, s, i - 1); }};
    out << Art{QStringLiteral("37x-Checkmark"), {37, 37}, [](QPainter& p, const QSizeF& s) {
                   QPen pen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
                   p.setPen(pen);
                   p.drawPolyline(QPolygonF({QPointF(s.width() * 0.16, s.height() * 0.52),
                                             QPointF(s.width() * 0.4, s.height() * 0.76),
                                             QPointF(s.width() * 0.86, s.height() * 0.26)}));
               }};
    out << Art{QStringLiteral("commonLoadingClose"), {22, 22}, [](QPainter& p, const QSizeF& s) {
                   p.setPen(QPen(QColor(255, 255, 255, 200), 1.5));
                   p.setBrush(Qt::NoBrush);
                   // The 1-point inset leaves room for the outer half of the 1.5-point pen, which
                   // is 0.75.
                   p.drawEllipse(QRectF(QPointF(1, 1), s - QSizeF(2, 2)));
                   p.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap));
                   p.drawLine(QPointF(7, 7), QPointF(s.width() - 7, s.height() - 7));
                   p.drawLine(QPointF(s.width() - 7, 7), QPointF(7, s.height() - 7));
               }};
    out << Art{QStringLiteral("goldBigImage"), {40, 40}, coin};
    out << Art{QStringLiteral("navigationBack"), {22, 22},
               [](QPainter& p, const QSizeF& s) { chevron(p, s, Qt::white); }};
    out << Art{QStringLiteral("navigationBackHighLighted"), {22, 22},
               [](QPainter& p, const QSizeF& s) { chevron(p, s, QColor(255, 255, 255, 120)); }};
    out << Art{QStringLiteral("Nav_menuUnselected"), {22, 22},
               [](QPainter& p, const QSizeF& s) { menuLines(p, s, Qt::white); }};
    out << Art{QStringLiteral("Nav_menuSelected"), {22, 22},
               [](QPainter& p, const QSizeF& s) { menuLines(p, s, QColor(255, 255, 255, 120)); }};
    out << Art{QStringLiteral("view_bg"), {320, 568}, [](QPainter& p, const QSizeF& s) {
                   QLinearGradient g(0, 0, 0, s.height());
                   g.setColorAt(0, QColor(0xFD, 0xE4, 0xE1));
                   g.setColorAt(1, QColor(0xFF, 0xF7, 0xF0));
                   p.fillRect(QRectF(QPointF(0, 0), s), g);
                   p.setPen(Qt::NoPen);
                   p.setBrush(QColor(0xF9, 0x6B, 0x61, 40));
                   for (int row = 0; row < 8; ++row)
                       for (int col = 0; col < 4; ++col) {
                           // Odd rows shift right by 40, half the column step, which staggers the
                           // paws. Their last one is centred on x 320, the right edge of the
                           // picture, so only its left half shows.
                           const QPointF c(40 + col * 80 + (row % 2) * 40, 36 + row * 72);
                           p.drawEllipse(c, 9, 7);
                           for (int i = 0; i < 4; ++i) {
                               const qreal a = qDegreesToRadians(-150.0 + i * 40.0);
                               p.drawEllipse(QPointF(c.x() + 14 * qCos(a), c.y() - 2 + 14 * qSin(a)), 3.5, 4);
                           }
                       }
               }};
    // Tips: a card whose coloured top is 94 points high (the content lies below it).
    out << Art{QStringLiteral("poboTipsBg"), {280, 300}, [](QPainter& p, const QSizeF& s) { card(p, s, 94); }};
    // Coin popups: a card with a coloured top for the title and count.
    out << Art{QStringLiteral("coinPromptBg"), {280, 320}, [](QPainter& p, const QSizeF& s) { card(p, s, 110); }};
    // Appends all the start-up entries in their own order.
    out << startupArts();
    // Side bar and home tab bar.
    out << Art{QStringLiteral("myTimeMachineTabbarItemIcon"), {100, 64}, [](QPainter& p, const QSizeF& s) {
                   // A raised disc over the tab bar, its ring in the house colour.
                   const QPointF c(s.width() / 2, 33);
                   p.setPen(Qt::NoPen);
                   p.setBrush(QColor(0, 0, 0, 40));
                   // The shadow disc is 1 point larger and 1 point lower than the white one, so it
                   // shows mostly as a thin edge underneath.
                   p.drawEllipse(c + QPointF(0, 1), 31, 31);
                   p.setBrush(Qt::white);
                   p.drawEllipse(c, 30, 30);
                   p.setBrush(kHouse);
                   // Radius 27 on top of 30 leaves a 3-point white rim around the house colour.
                   p.drawEllipse(c, 27, 27);
               }};
    out << Art{QStringLiteral("petCreateDefaultHead"), {50, 50}, [](QPainter& p, const QSizeF& s) {
                   p.setPen(Qt::NoPen);
                   p.setBrush(QColor(0xFD, 0xE4, 0xE1));
                   p.drawEllipse(QRectF(QPointF(0, 0), s));
                   // u is 1 at 50 points and follows the width. The centre is lowered by 2 because
                   // the print reaches higher above it than below.
                   sideBarPaw(p, QPointF(s.width() / 2, s.height() / 2 + 2), s.width() / 50.0, kHouse);
               }};
    out << Art{QStringLiteral("myTMIconMore"), {50, 50}, [](QPainter& p, const QSizeF& s) {
                   // The publish hint: a plus on the house colour.
                   p.setPen(Qt::NoPen);
                   p.setBrush(kHouse);
                   p.drawEllipse(QRectF(QPointF(0, 0), s));
                   p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
                   // Both strokes stop 13 points from the edges, so in a 50-point disc each arm of
                   // the plus runs from 13 to 37, plus the round caps.
                   p.drawLine(QPointF(s.width() / 2, 13), QPointF(s.width() / 2, s.height() - 13));
                   p.drawLine(QPointF(13, s.height() / 2), QPointF(s.width() - 13, s.height() / 2));
               }};
    out << Art{QStringLiteral("userSexMale"), {16, 16}, [](QPainter& p, const QSizeF& s) {
                   p.setPen(QPen(QColor(0x4A, 0x9B, 0xE8), 2, Qt::SolidLine, Qt::RoundCap));
                   p.setBrush(Qt::NoBrush);
                   p.drawEllipse(QRectF(2, 5, 9, 9));
                   // The shaft begins on the ring's upper right side and ends at (14, 2). The next
                   // two strokes share that end and form the arrow head, so all three must move
                   // together.
                   p.drawLine(QPointF(9.5, 6.5), QPointF(s.width() - 2, 2));
                   p.drawLine(QPointF(s.width() - 6, 2), QPointF(s.width() - 2, 2));
                   p.drawLine(QPointF(s.width() - 2, 2), QPointF(s.width() - 2, 6));
               }};
    out << Art{QStringLiteral("userSexFemale"), {16, 16}, [](QPainter& p, const QSizeF& s) {
                   p.setPen(QPen(QColor(0xF2, 0x6D, 0xA5), 2, Qt::SolidLine, Qt::RoundCap));
                   p.setBrush(Qt::NoBrush);
                   p.drawEllipse(QRectF(3.5, 1, 9, 9));
                   // The stem starts at y 10, exactly the bottom of the ring.
                   p.drawLine(QPointF(s.width() / 2, 10), QPointF(s.width() / 2, s.height() - 1));
                   p.drawLine(QPointF(s.width() / 2 - 3, 13), QPointF(s.width() / 2 + 3, 13));
               }};
    // Tab items, drawn in grey; the bar tints the selected one.
    const QColor tabGrey(0x8E, 0x8E, 0x93);
    // tabGrey is a local of arts(), so each tab lambda takes a copy; a reference would be dangling
    // by the time the picture is painted. kHouse needs no capture because it is defined outside
    // any function.
    out << Art{QStringLiteral("second_unselected"), {30, 30}, [tabGrey](QPainter& p, const QSizeF& s) {
                   // Photo wall: a picture frame with a hill and a sun.
                   p.setPen(QPen(tabGrey, 2));
                   p.setBrush(Qt::NoBrush);
                   p.drawRoundedRect(QRectF(4, 6, s.width() - 8, s.height() - 12), 3, 3);
                   p.drawPolyline(QPolygonF({QPointF(6, 21), QPointF(12, 14), QPointF(17, 19), QPointF(20, 16),
                                             QPointF(24, 21)}));
                   p.setPen(Qt::NoPen);
                   p.setBrush(tabGrey);
                   p.drawEllipse(QPointF(20, 11), 2, 2);
               }};
    out << Art{QStringLiteral("tabIcon_help_normal"), {30, 30}, [tabGrey](QPainter& p, const QSizeF& s) {
                   // Online help: a speech bubble with a question mark.
                   QPainterPath bubble;
                   bubble.addRoundedRect(QRectF(3, 5, s.width() - 6, 16), 6, 6);
                   // The tail is an open second part of the same path, starting just above the
                   // bubble's lower edge at y 21. With no brush set, only its two sides are drawn.
                   bubble.moveTo(9, 20);
                   bubble.lineTo(8, 26);
                   bubble.lineTo(14, 21);
                   p.setPen(QPen(tabGrey, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                   p.setBrush(Qt::NoBrush);
                   p.drawPath(bubble);
                   QFont f = p.font();
                   // A pixel size ties the letter to the drawing's own units and not to the
                   // screen's resolution. This is the one picture with text, and Qt needs a
                   // QGuiApplication in place before fonts can be used.
                   f.setPixelSize(12);
                   f.setBold(true);
                   p.setFont(f);
                   p.drawText(QRectF(3, 5, s.width() - 6, 16), Qt::AlignCenter, QStringLiteral("?"));
               }};
    out << Art{QStringLiteral("fourth_unselected"), {30, 30}, [tabGrey](QPainter& p, const QSizeF&) {
                   // Groups: three heads.
                   p.setPen(QPen(tabGrey, 2));
                   p.setBrush(Qt::NoBrush);
                   p.drawEllipse(QPointF(15, 10), 4, 4);
                   // Starting at three o'clock and sweeping 180 degrees draws the upper half of
                   // the oval, the shoulders under the middle head.
                   p.drawArc(QRectF(8, 16, 14, 12), 0, 180 * 16);
                   p.drawEllipse(QPointF(7, 13), 3, 3);
                   p.drawEllipse(QPointF(23, 13), 3, 3);
               }};
    // At 0.6 the paw is about 19 points wide, which leaves a margin in the 30-point icon.
    out << Art{QStringLiteral("first_unselected"), {30, 30}, [tabGrey](QPainter& p, const QSizeF& s) {
                   // Plaza: a paw print.
                   sideBarPaw(p, QPointF(s.width() / 2, s.height() / 2 + 2), 0.6, tabGrey);
               }};
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    // arts is handed over as a function and not as a finished list, so no entry is built before
    // writeArts calls it. The return value of writeArts becomes the program's exit status.
    return art::writeArts(argc, argv, arts);
}
