// Draws the pictures of a store's page and its map: the banner placeholder,
// the sliding tool bar and its buttons, the row icons, the five-star track,
// the map's "导航" button and the pictures of the service kinds.
#include "resources/tools/ArtTool.h"

#include <QtMath>

namespace {

using art::Art;
using art::word;

// Pink fills the larger shapes, such as the sliding bar and the heart; the darker accent draws the
// address and telephone icons.
const QColor kPink(0xF9, 0x6B, 0x61);
const QColor kAccent(0xD3, 0x44, 0x56);
const QColor kCream(0xFB, 0xF4, 0xEC);

// A round tool-bar button with a sign.
Art barButton(const QString& name, const QString& sign)
{
    return {name, {40, 40}, [sign](QPainter& p, const QSizeF& s) {
                p.setPen(QPen(Qt::white, 1.5));
                p.setBrush(QColor(255, 255, 255, 40));
                // A circle of 28 points in a 40-point picture. Its fill is mostly transparent, so
                // the bar's colour shows through.
                p.drawEllipse(QRectF(6, 6, s.width() - 12, s.height() - 12));
                word(p, QRectF(QPointF(0, 0), s), sign, Qt::white, 15);
            }};
}

// The box places the heart inside the picture independently of the picture's size: the box (7, 8,
// 16, 15) in 30 x 30 leaves 7 points free on the left, right and bottom and 8 at the top.
Art heart(const QString& name, QSizeF size, const QRectF& box, const QColor& colour)
{
    return {name, size, [box, colour](QPainter& p, const QSizeF&) {
                p.setPen(Qt::NoPen);
                p.setBrush(colour);
                p.drawPath(art::heartPath(box));
            }};
}

QList<Art> arts()
{
    QList<Art> out;
    out << Art{QStringLiteral("detail_banner"), {320, 125}, [](QPainter& p, const QSizeF& s) {
                   QLinearGradient g(0, 0, 0, s.height());
                   g.setColorAt(0, kCream);
                   g.setColorAt(1, QColor(0xEF, 0xE4, 0xD8));
                   p.fillRect(QRectF(QPointF(0, 0), s), g);
                   word(p, QRectF(QPointF(0, 0), s), QStringLiteral("啵啵服务"), QColor(0xE0, 0xCF, 0xBE), 30);
               }};
    // The bar: rounded on the left, cut on the right edge of the screen.
    for (const auto& [name, alpha] : {std::pair{QStringLiteral("extendview_bg"), 200},
                                      std::pair{QStringLiteral("extendview_bg_highlighted"), 235}}) {
        // The painter function outlives the loop's pass, so it holds its own copy of alpha. The
        // named copy is needed because C++17 doesn't let a lambda capture a structured binding
        // directly.
        out << Art{name, {40, 40}, [alpha = alpha](QPainter& p, const QSizeF& s) {
                       QColor fill = kPink;
                       fill.setAlpha(alpha);
                       p.setPen(Qt::NoPen);
                       p.setBrush(fill);
                       // 60 points wide on a 40-point picture: the right corners fall outside and
                       // are cut, leaving a straight edge, while the radius of 20 makes the left
                       // end a half circle.
                       p.drawRoundedRect(QRectF(0, 0, s.width() + 20, s.height()), 20, 20);
                   }};
    }
    out << barButton(QStringLiteral("btn_extend"), QStringLiteral("‹"));
    out << barButton(QStringLiteral("btn_extend_selected"), QStringLiteral("›"));
    out << barButton(QStringLiteral("btn_comment"), QStringLiteral("评"));
    out << barButton(QStringLiteral("btn_favour"), QStringLiteral("♥"));
    out << barButton(QStringLiteral("btn_correction"), QStringLiteral("纠"));
    out << Art{QStringLiteral("icon_auth_small"), {17, 19}, [](QPainter& p, const QSizeF& s) {
                   // Points at half distances keep the outline just inside the picture. The sides
                   // draw in slightly down to y 12 and then run to the bottom tip at (8.5, 18.5).
                   QPainterPath shield;
                   shield.moveTo(s.width() / 2, 0.5);
                   shield.lineTo(s.width() - 0.5, 3);
                   shield.lineTo(s.width() - 1.5, 12);
                   shield.lineTo(s.width() / 2, s.height() - 0.5);
                   shield.lineTo(1.5, 12);
                   shield.lineTo(0.5, 3);
                   shield.closeSubpath();
                   p.setPen(Qt::NoPen);
                   p.setBrush(QColor(0xF5, 0xA6, 0x23));
                   p.drawPath(shield);
                   // The letter's box ends at y 16, above the tip, so the letter sits in the broad
                   // part of the shield.
                   word(p, QRectF(0, 1, s.width(), s.height() - 4), QStringLiteral("V"), Qt::white, 11);
               }};
    out << Art{QStringLiteral("detail_service_icon"), {40, 68}, [](QPainter& p, const QSizeF&) {
                   p.setPen(Qt::NoPen);
                   p.setBrush(kPink);
                   // The plate has 10 points free at the sides and 14 above and below. Its 40
                   // points of height hold two square boxes of 20, one for each character.
                   p.drawRoundedRect(QRectF(10, 14, 20, 40), 4, 4);
                   word(p, QRectF(10, 14, 20, 20), QStringLiteral("服"), Qt::white, 12);
                   word(p, QRectF(10, 34, 20, 20), QStringLiteral("务"), Qt::white, 12);
               }};
    out << heart(QStringLiteral("icon_favour"), {30, 30}, QRectF(7, 8, 16, 15), kPink);
    out << Art{QStringLiteral("icon_location"), {16, 20}, [](QPainter& p, const QSizeF&) {
                   QPainterPath pin;
                   pin.addEllipse(QRectF(1, 1, 14, 14));
                   QPainterPath tail;
                   tail.moveTo(3, 11);
                   tail.lineTo(8, 19.5);
                   tail.lineTo(13, 11);
                   tail.closeSubpath();
                   p.setPen(Qt::NoPen);
                   p.setBrush(kAccent);
                   // united() makes one shape of the overlapping head and tail, so that no hole is
                   // left where they cross. The tip ends at y 19.5, just inside the 20-point
                   // picture.
                   p.drawPath(pin.united(tail));
                   p.setBrush(Qt::white);
                   p.drawEllipse(QRectF(5, 5, 6, 6));
               }};
    out << Art{QStringLiteral("icon_tel"), {18, 18}, [](QPainter& p, const QSizeF&) {
                   p.setPen(QPen(kAccent, 3, Qt::SolidLine, Qt::RoundCap));
                   p.setBrush(Qt::NoBrush);
                   // Qt counts arcs in sixteenths of a degree, anticlockwise from three o'clock:
                   // from 100 to 260 degrees, which is the left side of the circle and forms the
                   // handset's back.
                   p.drawArc(QRectF(3, 3, 14, 14), 100 * 16, 160 * 16);
                   // The wide pen has to go first, or it would thicken the two end pieces by 1.5
                   // points on each side.
                   p.setPen(Qt::NoPen);
                   p.setBrush(kAccent);
                   p.drawRoundedRect(QRectF(9, 1, 7, 5), 2, 2);
                   p.drawRoundedRect(QRectF(1, 11, 5, 7), 2, 2);
               }};
    // The stars, the menu button and the kind buttons are the store list's.
    return out;
}

} // namespace

// writeArts gets the function and calls it itself; this tool has no pictures to write beyond that
// list.
int main(int argc, char** argv) { return art::writeArts(argc, argv, arts); }
