// Draws the pictures of the settings pages (backgrounds, entry fields, sex
// buttons, the save tick, push switches, the feedback page's clear and send
// buttons, the recommended-app placeholder) into the bundle.
#include "resources/tools/ArtTool.h"

#include <QPainterPath>

namespace {

// Only the round push badges use this colour. The female sign and the send-style button further
// down carry their own values.
const QColor kPink(0xFF, 0x81, 0x88);

// A round badge in the house colour with a white sign drawn on it.
art::Art badge(const QString& name, const std::function<void(QPainter&, const QRectF&)>& sign)
{
    // The sign is copied into the painter, because the painter is run after this function has
    // returned and a reference would then point to nothing.
    return {name, {31, 31}, [sign](QPainter& p, const QSizeF& s) {
                p.setPen(Qt::NoPen);
                p.setBrush(kPink);
                p.drawEllipse(QRectF(QPointF(0.5, 0.5), s - QSizeF(1, 1)));
                // The sign gets the inner box from 8 to 23, that is 15 by 15 units. The pen is
                // still off and the brush still has the badge's colour, so every sign must set its
                // own brush to be seen.
                sign(p, QRectF(QPointF(0, 0), s).adjusted(8, 8, -8, -8));
            }};
}

void heart(QPainter& p, const QRectF& r)
{
    p.setBrush(Qt::white);
    p.drawPath(art::heartPath(r));
}

QList<art::Art> arts()
{
    QList<art::Art> out;
    out << badge(QStringLiteral("pushFriendsImage"), [](QPainter& p, const QRectF& r) {
        p.setBrush(Qt::white);
        // With the box at 8 to 23 the head is a circle from x 12 to 19 and y 8 to 15.
        p.drawEllipse(QRectF(r.center().x() - 3.5, r.top(), 7, 7));
        // Angles count in sixteenths of a degree from three o'clock against the clock, so 0 to 180
        // * 16 is the upper half of the ellipse. The shoulders run from y 16 to 24.5, a little
        // below the box but still on the badge.
        p.drawChord(QRectF(r.left(), r.top() + 8, r.width(), r.height() + 2), 0, 180 * 16);
    });
    out << badge(QStringLiteral("pushComentImage"), [](QPainter& p, const QRectF& r) {
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(r.left(), r.top(), r.width(), r.height() - 4), 3, 3);
        // The tail starts at y 18 while the bubble ends at y 19; the overlap of one unit leaves no
        // gap between the two white shapes.
        p.drawPolygon(QPolygonF({QPointF(r.left() + 4, r.bottom() - 5), QPointF(r.left() + 4, r.bottom()),
                                 QPointF(r.left() + 9, r.bottom() - 5)}));
    });
    out << badge(QStringLiteral("pushPraiseImage"), heart);
    out << art::Art{QStringLiteral("revokeWord"), {12, 12}, [](QPainter& p, const QSizeF& s) {
                        // The strokes end 2 units from the edge, so their round caps, 0.8 units in
                        // radius, are not cut off.
                        p.setPen(QPen(QColor(0x99, 0x99, 0x99), 1.6, Qt::SolidLine, Qt::RoundCap));
                        p.drawLine(QPointF(2, 2), QPointF(s.width() - 2, s.height() - 2));
                        p.drawLine(QPointF(s.width() - 2, 2), QPointF(2, s.height() - 2));
                    }};
    // The send button of the feedback page: a paper plane.
    auto plane = [](const QColor& c) {
        // The colour is held by value, as the painter outlives this call. That lets one shape
        // serve both the plain and the half-transparent picture.
        return [c](QPainter& p, const QSizeF& s) {
            p.setPen(Qt::NoPen);
            p.setBrush(c);
            // At 22 by 22 the corners are (1, 9.9), (21, 2), (13.6, 20) and (9.9, 12.8); the last
            // one is the fold that pulls the lower left side inwards.
            p.drawPolygon(QPolygonF({QPointF(1, s.height() * 0.45), QPointF(s.width() - 1, 2),
                                     QPointF(s.width() * 0.62, s.height() - 2), QPointF(s.width() * 0.45, s.height() * 0.58)}));
        };
    };
    out << art::Art{QStringLiteral("navigationShare"), {22, 22}, plane(Qt::white)};
    out << art::Art{QStringLiteral("navigationShareSelect"), {22, 22}, plane(QColor(255, 255, 255, 120))};
    // The settings pages' background: a warm wash.
    out << art::Art{QStringLiteral("commonLoginbgView"), {320, 568}, [](QPainter& p, const QSizeF& s) {
                        QLinearGradient g(0, 0, 0, s.height());
                        g.setColorAt(0, QColor(0xFF, 0xF1, 0xEC));
                        g.setColorAt(1, QColor(0xFD, 0xDD, 0xD8));
                        // The rectangle covers the full canvas without an inset, so the background
                        // has no transparent rim.
                        p.fillRect(QRectF(QPointF(0, 0), s), g);
                    }};
    out << art::Art{QStringLiteral("commonButbgView"), {280, 35}, [](QPainter& p, const QSizeF& s) {
                        p.setPen(Qt::NoPen);
                        p.setBrush(QColor(0xF9, 0x6B, 0x61));
                        p.drawRoundedRect(QRectF(QPointF(0, 0), s), 5, 5);
                    }};
    // Everything is measured from s, which lets the 195 and the 120 unit wide field share this
    // painter without stretching the corners or the border. The fill has an alpha of 200, so the
    // page shows through a little.
    auto entry = [](QPainter& p, const QSizeF& s) {
        p.setPen(QPen(QColor(0xF2, 0xC4, 0xC0), 1));
        p.setBrush(QColor(255, 255, 255, 200));
        p.drawRoundedRect(QRectF(QPointF(0.5, 0.5), s - QSizeF(1, 1)), 4, 4);
    };
    out << art::Art{QStringLiteral("TextEntrybobgxImage"), {195, 30}, entry};
    out << art::Art{QStringLiteral("TextEntrybobgxShortImage"), {120, 30}, entry};
    // Sex buttons: a round badge with the sign, filled when chosen.
    auto sex = [](bool male, bool selected) {
        // Both flags are copied into the painter: male picks the colour and the sign, selected
        // decides between a coloured disc with a white sign and a white disc with a grey one.
        return [male, selected](QPainter& p, const QSizeF& s) {
            const QColor c = male ? QColor(0x5B, 0xA8, 0xE8) : QColor(0xFD, 0x81, 0x88);
            p.setPen(QPen(selected ? c : QColor(0xC8, 0xC8, 0xC8), 1.5));
            p.setBrush(selected ? c : QColor(Qt::white));
            p.drawEllipse(QRectF(QPointF(1, 1), s - QSizeF(2, 2)));
            p.setPen(QPen(selected ? QColor(Qt::white) : QColor(0xC8, 0xC8, 0xC8), 1.8, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            // The male ring sits low to leave room for the arrow, the female one high to leave
            // room for the cross. At 30 by 30 both are 9.6 units wide, from y 11.4 to 21 and from
            // y 6.6 to 16.2.
            const QRectF ring(s.width() * 0.3, s.height() * (male ? 0.38 : 0.22), s.width() * 0.32, s.height() * 0.32);
            p.drawEllipse(ring);
            if (male) {
                // The ring's box corner lies outside the circle, so the shaft starts one unit
                // inside it, at (17.6, 12.4), to meet the ring. It ends at (22.8, 7.2), where the
                // two strokes of the arrow head join.
                p.drawLine(QPointF(ring.right() - 1, ring.top() + 1), QPointF(s.width() * 0.76, s.height() * 0.24));
                p.drawLine(QPointF(s.width() * 0.6, s.height() * 0.24), QPointF(s.width() * 0.76, s.height() * 0.24));
                p.drawLine(QPointF(s.width() * 0.76, s.height() * 0.24), QPointF(s.width() * 0.76, s.height() * 0.4));
            } else {
                // The stem hangs from the ring's lowest point, from y 16.2 down to 24, and the bar
                // crosses it at y 21.
                p.drawLine(QPointF(ring.center().x(), ring.bottom()), QPointF(ring.center().x(), s.height() * 0.8));
                p.drawLine(QPointF(ring.center().x() - 4, s.height() * 0.7), QPointF(ring.center().x() + 4, s.height() * 0.7));
            }
        };
    };
    out << art::Art{QStringLiteral("petCreateMaleSelected"), {30, 30}, sex(true, true)};
    out << art::Art{QStringLiteral("petCreateMaleUnselected"), {30, 30}, sex(true, false)};
    out << art::Art{QStringLiteral("petCreateFemaleSelected"), {30, 30}, sex(false, true)};
    out << art::Art{QStringLiteral("petCreateFemaleUnselected"), {30, 30}, sex(false, false)};
    // The editors' save button: a tick.
    auto tick = [](const QColor& c) {
        return [c](QPainter& p, const QSizeF& s) {
            p.setPen(QPen(c, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            // At 22 by 22 the tick goes from (3, 12.1) down to (8.8, 17) and up to (19, 5), which
            // leaves room for the round caps of the 2.4 unit pen.
            p.drawPolyline(QPolygonF({QPointF(3, s.height() * 0.55), QPointF(s.width() * 0.4, s.height() - 5),
                                      QPointF(s.width() - 3, 5)}));
        };
    };
    out << art::Art{QStringLiteral("commonChooseNormal"), {22, 22}, tick(Qt::white)};
    out << art::Art{QStringLiteral("commonChooseHighlighted"), {22, 22}, tick(QColor(255, 255, 255, 120))};
    out << art::Art{QStringLiteral("recomAppDefalut"), {49, 49}, [](QPainter& p, const QSizeF& s) {
                        p.setPen(Qt::NoPen);
                        p.setBrush(QColor(0xEE, 0xEE, 0xEE));
                        p.drawRoundedRect(QRectF(QPointF(0, 0), s), 8, 8);
                        p.setBrush(QColor(0xD0, 0xD0, 0xD0));
                        // The grey dot is centred: 30 percent margin on either side and 40 percent
                        // across, so 14.7 to 34.3 of 49 units.
                        p.drawEllipse(QRectF(s.width() * 0.3, s.height() * 0.3, s.width() * 0.4, s.height() * 0.4));
                    }};
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    // The result of writeArts is the exit code of the tool.
    return art::writeArts(argc, argv, arts);
}
