// Draws the pictures of the wall's grids and following feed (thumbnail
// placeholder, play mark, GIF mark, view-count badge and eye, the feed's arrow
// and praise buttons) into the bundle.
#include "resources/tools/ArtTool.h"

#include <QPainterPath>

namespace {

const QColor kPink(0xFF, 0x81, 0x88);
const QColor kGrey(0xB8, 0xB8, 0xB8);

// The feed's praise buttons: a round face in the kind's sign, pink when given.
art::Art praise(const QString& name, bool given, const std::function<void(QPainter&, const QRectF&)>& sign)
{
    // The flag and the sign are copied into the painter, so a sign passed as a temporary
    // std::function still exists when the picture is drawn.
    return {name, {22, 22}, [given, sign](QPainter& p, const QSizeF& s) {
                const QColor c = given ? kPink : kGrey;
                p.setPen(QPen(c, 1.5));
                // Red is already at 255 in kPink, so lighter(130) cannot raise the brightness and
                // takes the excess off the saturation: the fill is a paler pink than the ring.
                p.setBrush(given ? kPink.lighter(130) : QColor(Qt::white));
                p.drawEllipse(QRectF(QPointF(1, 1), s - QSizeF(2, 2)));
                // The signs draw with this pen: white on the pink face, grey on the white one. The
                // round caps turn single points into round dots.
                p.setPen(QPen(given ? QColor(Qt::white) : c, 1.6, Qt::SolidLine, Qt::RoundCap));
                // Taking 6 off each side of the 22 by 22 canvas gives the sign a square of 10 by
                // 10, from (6, 6) to (16, 16).
                sign(p, QRectF(QPointF(0, 0), s).adjusted(6, 6, -6, -6));
            }};
}

QList<art::Art> arts()
{
    QList<art::Art> out;
    out << art::Art{QStringLiteral("starDefaultImage"), {160, 160}, [](QPainter& p, const QSizeF& s) {
                        p.fillRect(QRectF(QPointF(0, 0), s), QColor(0xF4, 0xEE, 0xEA));
                        p.setPen(Qt::NoPen);
                        p.setBrush(QColor(0xE2, 0xD6, 0xCF));
                        const QPointF c(s.width() / 2, s.height() / 2);
                        // With the centre at (80, 80) the paw's pad spans x 64 to 96 and y 74 to
                        // 100.
                        p.drawEllipse(QRectF(c.x() - 16, c.y() - 6, 32, 26));
                        // The four toes are 12 wide and 15 apart, starting at x 54, 69, 84 and 99.
                        // The outer two have their top at y 66 and the inner two at y 56, which
                        // gives the arch.
                        for (int i = 0; i < 4; ++i)
                            p.drawEllipse(QRectF(c.x() - 26 + i * 15, c.y() - 24 + (i == 0 || i == 3 ? 10 : 0), 12, 14));
                    }};
    out << art::Art{QStringLiteral("pbTvPlayButtonView"), {37, 37}, [](QPainter& p, const QSizeF& s) {
                        p.setPen(QPen(Qt::white, 2));
                        p.setBrush(QColor(0, 0, 0, 90));
                        // The inset of 1.5 leaves room for the half of the pen, 1 wide, that falls
                        // outside the circle.
                        p.drawEllipse(QRectF(QPointF(1.5, 1.5), s - QSizeF(3, 3)));
                        p.setPen(Qt::NoPen);
                        p.setBrush(Qt::white);
                        // These points are fixed for a canvas of 37: the tip's y of 18.5 is half
                        // of it. A new size needs new points, while the circle follows by itself.
                        p.drawPolygon(QPolygonF({QPointF(14, 10), QPointF(14, 27), QPointF(27, 18.5)}));
                    }};
    out << art::Art{QStringLiteral("common_gif_mark"), {25, 25}, [](QPainter& p, const QSizeF& s) {
                        p.setPen(Qt::NoPen);
                        p.setBrush(QColor(0, 0, 0, 120));
                        p.drawRoundedRect(QRectF(QPointF(0, 0), s), 4, 4);
                        p.setPen(Qt::white);
                        QFont f = p.font();
                        f.setPixelSize(9);
                        f.setBold(true);
                        p.setFont(f);
                        p.drawText(QRectF(QPointF(0, 0), s), Qt::AlignCenter, QStringLiteral("GIF"));
                    }};
    out << art::Art{QStringLiteral("viewSmallImage"), {58, 18}, [](QPainter& p, const QSizeF& s) {
                        p.setPen(Qt::NoPen);
                        p.setBrush(QColor(0, 0, 0, 100));
                        // A radius of 9 is half the height of 18, so the ends are full half
                        // circles.
                        p.drawRoundedRect(QRectF(QPointF(0, 0), s), 9, 9);
                    }};
    out << art::Art{QStringLiteral("viewNumImage"), {16, 10}, [](QPainter& p, const QSizeF& s) {
                        p.setPen(QPen(Qt::white, 1.2));
                        p.setBrush(Qt::NoBrush);
                        QPainterPath eye;
                        eye.moveTo(1, s.height() / 2);
                        // The control points lie outside the canvas, at y -2 and 12, but a
                        // quadratic curve with level ends comes only halfway to its control point.
                        // From y 5 the lids therefore reach 1.5 and 8.5.
                        eye.quadTo(s.width() / 2, -2, s.width() - 1, s.height() / 2);
                        eye.quadTo(s.width() / 2, s.height() + 2, 1, s.height() / 2);
                        p.drawPath(eye);
                        p.setBrush(Qt::white);
                        p.drawEllipse(QPointF(s.width() / 2, s.height() / 2), 2, 2);
                    }};
    out << art::Art{QStringLiteral("pbFriendArrow"), {9, 13}, [](QPainter& p, const QSizeF& s) {
                        p.setPen(QPen(QColor(0x9A, 0x9A, 0x9A), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                        p.drawPolyline(QPolygonF({QPointF(2, 1.5), QPointF(s.width() - 2, s.height() / 2),
                                                  QPointF(2, s.height() - 1.5)}));
                    }};
    // In the square from (6, 6) to (16, 16) the eyes are dots at (8, 9) and (14, 9), with the
    // smile's arc below them.
    auto cute = [](QPainter& p, const QRectF& r) {
        p.drawPoint(QPointF(r.left() + 2, r.top() + 3));
        p.drawPoint(QPointF(r.right() - 2, r.top() + 3));
        p.drawArc(QRectF(r.left() + 2, r.top() + 4, r.width() - 4, r.height() - 5), 200 * 16, 140 * 16);
    };
    // Glasses and a straight mouth: the bar runs at y 9, the lenses hang from it, and the mouth is
    // at y 15. The lenses are filled with the face's own brush, so they show as outlines.
    auto handsome = [](QPainter& p, const QRectF& r) {
        p.drawLine(QPointF(r.left(), r.top() + 3), QPointF(r.right(), r.top() + 3));
        p.drawRect(QRectF(r.left() + 0.5, r.top() + 3, 3.5, 2.5));
        p.drawRect(QRectF(r.right() - 4, r.top() + 3, 3.5, 2.5));
        p.drawLine(QPointF(r.left() + 3, r.bottom() - 1), QPointF(r.right() - 3, r.bottom() - 1));
    };
    // The heart takes its fill from the pen praise() has set, so it is white when given and grey
    // when not.
    auto love = [](QPainter& p, const QRectF& r) {
        p.setBrush(p.pen().color());
        p.drawPath(art::heartPath(r));
    };
    // Three signs in two states give six pictures, with the state appended to the name, as in
    // pbFriendCuteHighlighted.
    for (const bool given : {true, false}) {
        const QString state = given ? QStringLiteral("Highlighted") : QStringLiteral("Normal");
        out << praise(QStringLiteral("pbFriendCute") + state, given, cute);
        out << praise(QStringLiteral("pbFriendHandsome") + state, given, handsome);
        out << praise(QStringLiteral("pbFriendPraise") + state, given, love);
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    return art::writeArts(argc, argv, arts);
}
