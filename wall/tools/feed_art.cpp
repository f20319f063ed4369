// Draws the following feed's pictures into the bundle: the invitation to log
// in with its button, and the large empty-feed picture.
#include "resources/tools/ArtTool.h"

#include <QPainterPath>

namespace {

const QColor kRose(0xF9, 0x6B, 0x61);
const QColor kBlush(0xFF, 0xD6, 0xD6);

// Two pets side by side, a cat and a dog, over a soft round ground.
void drawPartners(QPainter& p, const QSizeF& s)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kBlush);
    p.drawEllipse(QRectF(8, s.height() - 34, s.width() - 16, 24));
    // Draws one head of radius r around c. The ears come first so that the head covers their inner
    // parts; the face goes on last. All measures are fractions of r, so a pet scales with that one
    // number.
    const auto pet = [&p](const QPointF& c, qreal r, const QColor& fur, bool cat) {
        p.setBrush(fur.darker(112));
        if (cat) {
            // The ear tips reach 1.25 r above the centre, past the head's 0.92 r, so they stay
            // visible over it.
            p.drawPolygon(QPolygonF({c + QPointF(-r * 0.9, -r * 0.3), c + QPointF(-r * 0.7, -r * 1.25),
                                     c + QPointF(-r * 0.2, -r * 0.8)}));
            p.drawPolygon(QPolygonF({c + QPointF(r * 0.9, -r * 0.3), c + QPointF(r * 0.7, -r * 1.25),
                                     c + QPointF(r * 0.2, -r * 0.8)}));
        } else {
            // The dog's ears hang at the sides, from 0.6 r to 1.15 r on either hand; the right one
            // starts at 0.6 r because a rectangle is placed by its left edge.
            p.drawEllipse(QRectF(c.x() - r * 1.15, c.y() - r * 0.6, r * 0.55, r * 1.1));
            p.drawEllipse(QRectF(c.x() + r * 0.6, c.y() - r * 0.6, r * 0.55, r * 1.1));
        }
        p.setBrush(fur);
        p.drawEllipse(c, r, r * 0.92);
        p.setBrush(QColor(0x44, 0x33, 0x33));
        p.drawEllipse(c + QPointF(-r * 0.38, -r * 0.1), r * 0.11, r * 0.13);
        p.drawEllipse(c + QPointF(r * 0.38, -r * 0.1), r * 0.11, r * 0.13);
        p.setBrush(kRose);
        p.drawEllipse(c + QPointF(0, r * 0.25), r * 0.12, r * 0.08);
    };
    // In the 154 by 178 picture the dog's head spans about 17 to 85 across and the cat's about 80
    // to 136. They overlap by some 5 points, and the cat, drawn second, lies in front.
    pet(QPointF(s.width() * 0.33, s.height() * 0.58), 34, QColor(0xF2, 0xC0, 0x8A), false);
    pet(QPointF(s.width() * 0.70, s.height() * 0.62), 28, QColor(0xE8, 0xE8, 0xE8), true);
    // A small heart between them.
    QPainterPath heart;
    const QRectF h(s.width() / 2 - 9, 22, 18, 16);
    // Starts at the bottom tip, goes up the left side to the notch 30 percent down the box, and
    // returns by mirrored control points. Changing one curve alone would make the heart lopsided.
    heart.moveTo(h.center().x(), h.bottom());
    heart.cubicTo(h.left() - 2, h.center().y(), h.left() + 2, h.top() - 2, h.center().x(), h.top() + h.height() * 0.3);
    heart.cubicTo(h.right() - 2, h.top() - 2, h.right() + 2, h.center().y(), h.center().x(), h.bottom());
    p.setBrush(kRose);
    p.drawPath(heart);
}

QList<art::Art> arts()
{
    QList<art::Art> out;
    out << art::Art{QStringLiteral("poboNologinImage"), {154, 178}, drawPartners};
    out << art::Art{QStringLiteral("poboNologinBut"), {200, 40}, [](QPainter& p, const QSizeF& s) {
                        p.setPen(Qt::NoPen);
                        p.setBrush(kRose);
                        // A corner radius of half the height, here 20, turns the short ends into
                        // half circles.
                        p.drawRoundedRect(QRectF(QPointF(0, 0), s), s.height() / 2, s.height() / 2);
                    }};
    // The empty feed: a bowl with nothing in it, larger than the search's.
    out << art::Art{QStringLiteral("commonNoDataBig"), {160, 180}, [](QPainter& p, const QSizeF& s) {
                        p.setPen(Qt::NoPen);
                        p.setBrush(kBlush);
                        p.drawEllipse(QRectF(14, s.height() - 40, s.width() - 28, 26));
                        p.setBrush(QColor(0xFF, 0x9A, 0xA0));
                        // Qt counts these angles in sixteenths of a degree, anticlockwise from
                        // three o'clock, so this is the lower half of the ellipse. Its box runs
                        // from y = 40 to 146, which puts the flat top at 93.
                        p.drawChord(QRectF(20, 40, s.width() - 40, 106), 180 * 16, 180 * 16);
                        p.setBrush(Qt::white);
                        // The bowl's opening: this ellipse spans y = 80 to 106, centred on the
                        // chord's flat edge at 93 and covering it. Moving the bowl means moving
                        // both.
                        p.drawEllipse(QRectF(20, 80, s.width() - 40, 26));
                    }};
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    return art::writeArts(argc, argv, arts);
}
