// Draws the pictures of the store list: the store pins by kind, the kind
// menu's buttons, the stars, the row's marks, the menu button and the
// no-result picture.
#include "resources/tools/ArtTool.h"

#include <QtMath>
#include <algorithm>
#include <cmath>

namespace {

using art::Art;
using art::word;

// Pin 0 and the kind buttons share this pink, so a change here recolours them together.
const QColor kPink(0xF9, 0x6B, 0x61);
const QColor kRose(0xFF, 0x77, 0x88);
const QColor kGrey(0x9B, 0x9B, 0x9B);
const QColor kGold(0xF5, 0xB3, 0x23);

// Pin numbers 1 to 11 by their kind (the list's own order, not the wheel's).
const char16_t* const kPinSigns[12] = {u"店", u"美", u"医", u"商", u"训", u"摄",
                                        u"证", u"娱", u"酒", u"寄", u"殡", u"运"};
// The order differs from kPinSigns: index 2 is 寄养 here but 医 there, so one index must not be
// carried from one table to the other. Both tables need twelve entries, because arts() walks 0 to
// 11 through each without a bounds check.
const char16_t* const kKindTitles[12] = {u"不限", u"美容", u"寄养", u"商店", u"医院", u"训练",
                                          u"娱乐", u"托运", u"摄影", u"酒店", u"狗证", u"殡葬"};

// Five stars across the picture.
Art stars(const QString& name, QSizeF size, const QColor& colour)
{
    // The colour is captured by value, since the drawing runs after stars() has returned and its
    // arguments are gone.
    return {name, size, [colour](QPainter& p, const QSizeF& s) {
                const qreal step = s.width() / 5;
                // The smaller of the step and the height limits the radius, and the half pixel
                // keeps neighbours apart. For 75 x 15 the step is 15 and r is 7; for 50 x 10 the
                // step is 10 and r is 4.5.
                const qreal r = std::min(step, s.height()) / 2 - 0.5;
                p.setPen(Qt::NoPen);
                p.setBrush(colour);
                for (int i = 0; i < 5; ++i)
                    p.drawPath(art::starPath(QPointF(step * (i + 0.5), s.height() / 2), r, r * 0.45));
            }};
}

// A store pin: a drop 25 x 40 with its foot at the bottom centre.
Art storePin(int number)
{
    return {QStringLiteral("annotation%1").arg(number), {25, 40}, [number](QPainter& p, const QSizeF& s) {
                QPainterPath pin;
                pin.addEllipse(QRectF(1, 1, s.width() - 2, s.width() - 2));
                QPainterPath tail;
                // The tail starts at 0.7 of the width, y = 17.5, where the head's circle spans
                // about 2.1 to 22.9. Its corners at x = 4 and x = 21 therefore lie inside the head
                // and leave no notch at the join.
                tail.moveTo(4, s.width() * 0.7);
                tail.lineTo(s.width() / 2, s.height() - 1);
                tail.lineTo(s.width() - 4, s.width() * 0.7);
                tail.closeSubpath();
                p.setPen(QPen(Qt::white, 1.2));
                // Pin 0 keeps the list's pink; the others step round the colour wheel by 31
                // degrees, from 31 for pin 1 to 341 for pin 11. With these numbers the modulo
                // never wraps, so no two hues are equal.
                p.setBrush(number == 0 ? kPink : QColor::fromHsv((number * 31) % 360, 170, 220));
                // Head and tail are united first, so the white outline follows the outer edge and
                // does not cross the inside of the pin.
                p.drawPath(pin.united(tail));
                // The sign gets the head's square and not the whole picture, so the tail does not
                // affect its place.
                word(p, QRectF(1, 1, s.width() - 2, s.width() - 2), QString::fromUtf16(kPinSigns[number]), Qt::white,
                     12);
            }};
}

// The pressed picture swaps the colours of the normal one: a pink disc with white ring and title.
// File names count from 1 while the titles count from 0, so index 0 (不限) becomes "turnplate_btn1"
// or "turnplate_btn_press1".
Art kindButton(int index, bool pressed)
{
    const QString name = pressed ? QStringLiteral("turnplate_btn_press%1") : QStringLiteral("turnplate_btn%1");
    return {name.arg(index + 1), {60, 60}, [index, pressed](QPainter& p, const QSizeF& s) {
                p.setPen(QPen(pressed ? Qt::white : kPink, 2));
                p.setBrush(pressed ? kPink : QColor(0xFB, 0xF4, 0xEC));
                p.drawEllipse(QRectF(QPointF(4, 4), s - QSizeF(8, 8)));
                word(p, QRectF(QPointF(0, 0), s), QString::fromUtf16(kKindTitles[index]), pressed ? Qt::white : kPink,
                     15);
            }};
}

QList<Art> arts()
{
    QList<Art> out;
    // Each turn adds one pin and both states of one button, 36 pictures in all; the pins are named
    // from 0 to 11.
    for (int i = 0; i < 12; ++i) {
        out << storePin(i);
        out << kindButton(i, false);
        out << kindButton(i, true);
    }
    // This track and "star5" have the same size and so the same star positions; gold laid over
    // grey matches star for star. The 50 x 10 pair below works the same way.
    out << stars(QStringLiteral("star5_bg"), {75, 15}, QColor(0xDD, 0xDD, 0xDD));
    out << stars(QStringLiteral("star5"), {75, 15}, kGold);
    out << stars(QStringLiteral("star5_bg_gray"), {50, 10}, QColor(0xBB, 0xBB, 0xBB));
    out << stars(QStringLiteral("star5_small"), {50, 10}, kGold);
    out << Art{QStringLiteral("icon_graylocation"), {10, 14}, [](QPainter& p, const QSizeF& s) {
                   QPainterPath drop;
                   drop.addEllipse(QRectF(0.5, 0.5, s.width() - 1, s.width() - 1));
                   QPainterPath tail;
                   tail.moveTo(1.5, s.width() * 0.7);
                   tail.lineTo(s.width() / 2, s.height());
                   tail.lineTo(s.width() - 1.5, s.width() * 0.7);
                   tail.closeSubpath();
                   p.setPen(Qt::NoPen);
                   p.setBrush(kGrey);
                   p.drawPath(drop.united(tail));
                   // The white dot comes after the drop, or the grey would cover it. It sits at
                   // (5, 5), the centre of the round head.
                   p.setBrush(Qt::white);
                   p.drawEllipse(QPointF(s.width() / 2, s.width() / 2), 2, 2);
               }};
    out << Art{QStringLiteral("icon_auth"), {35, 16}, [](QPainter& p, const QSizeF& s) {
                   p.setPen(Qt::NoPen);
                   p.setBrush(QColor(0x3A, 0x97, 0xFF));
                   p.drawRoundedRect(QRectF(QPointF(0, 0), s), 3, 3);
                   word(p, QRectF(QPointF(0, 0), s), QStringLiteral("认证"), Qt::white, 11);
               }};
    out << Art{QStringLiteral("icon_header"), {65, 65}, [](QPainter& p, const QSizeF& s) {
                   p.setPen(Qt::NoPen);
                   p.setBrush(QColor(0xEE, 0xE6, 0xDF));
                   p.drawRect(QRectF(QPointF(0, 0), s));
                   word(p, QRectF(QPointF(0, 0), s), QStringLiteral("店"), QColor(0xC8, 0xB8, 0xAA), 30);
               }};
    out << Art{QStringLiteral("btn_menu_bg"), {60, 44}, [](QPainter& p, const QSizeF& s) {
                   // Edge and fill are both translucent white, so the bar behind the button shows
                   // through.
                   p.setPen(QPen(QColor(255, 255, 255, 170), 1));
                   p.setBrush(QColor(255, 255, 255, 40));
                   p.drawRoundedRect(QRectF(3, 7, s.width() - 6, s.height() - 14), 6, 6);
               }};
    out << Art{QStringLiteral("map_arrow"), {8, 14}, [](QPainter& p, const QSizeF& s) {
                   p.setPen(QPen(kGrey, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                   // The round pen reaches 1 beyond its points, so the inset of 1.5 keeps the tips
                   // from being cut at the edge.
                   p.drawPolyline(QPolygonF({QPointF(1.5, 1.5), QPointF(s.width() - 1.5, s.height() / 2),
                                             QPointF(1.5, s.height() - 1.5)}));
               }};
    out << Art{QStringLiteral("service_noresult_bg"), {140, 110}, [](QPainter& p, const QSizeF& s) {
                   p.setPen(Qt::NoPen);
                   p.setBrush(QColor(0xF2, 0xE9, 0xE1));
                   p.drawEllipse(QRectF(10, 10, s.width() - 20, s.height() - 20));
                   p.setBrush(kRose);
                   // The house uses fixed coordinates for a 140 x 110 picture, unlike the ellipse
                   // behind it, so a new size needs new numbers here. The wall starts at y = 48
                   // and the roof ends at 50; this overlap hides the seam.
                   p.drawRect(QRectF(40, 48, 60, 34));
                   QPainterPath roof;
                   roof.moveTo(32, 50);
                   roof.lineTo(70, 24);
                   roof.lineTo(108, 50);
                   roof.closeSubpath();
                   p.drawPath(roof);
                   p.setBrush(Qt::white);
                   p.drawRect(QRectF(62, 60, 16, 22));
               }};
    return out;
}

} // namespace

int main(int argc, char** argv) { return art::writeArts(argc, argv, arts); }
