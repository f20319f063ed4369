// Draws the paged list's pictures into the bundle at scales 1 and 2: the
// refresh header's frames (a puppy that asks to be pulled, to be let go, and
// that waits while loading) and the eight frames of the dog that runs below
// the last row while the next page loads.
#include <QFont>
#include <QPainterPath>
#include <QtMath>

#include "resources/tools/ArtTool.h"

using art::Art;

namespace {

const QColor kHouse(0xF9, 0x6B, 0x61);
const QColor kFur(0xE8, 0xB0, 0x6A);
const QColor kFurDark(0xA8, 0x6A, 0x32);
const QColor kEar(0x8E, 0x55, 0x26);
const QColor kInk(0x4A, 0x33, 0x26);
const QColor kHint(0x99, 0x99, 0x99);

// A round puppy face centred at c, r points across half; `tilt` in degrees,
// `mouthOpen` for the happy face, `earLift` raises the ears.
void puppyFace(QPainter& p, const QPointF& c, qreal r, qreal tilt, bool mouthOpen, qreal earLift)
{
    p.save();
    p.translate(c);
    p.rotate(tilt);
    p.setPen(Qt::NoPen);
    // Ears hang on both sides.
    for (int side : {-1, 1}) {
        QPainterPath ear;
        ear.moveTo(side * r * 0.55, -r * 0.75);
        ear.cubicTo(side * r * 1.35, -r * (0.9 + earLift), side * r * 1.35, r * (0.35 - earLift),
                    side * r * 0.95, r * (0.45 - earLift));
        ear.cubicTo(side * r * 0.75, r * 0.2, side * r * 0.7, -r * 0.3, side * r * 0.55, -r * 0.75);
        p.setBrush(kEar);
        p.drawPath(ear);
    }
    p.setBrush(kFur);
    p.drawEllipse(QPointF(0, 0), r, r * 0.92);
    // The light muzzle.
    p.setBrush(QColor(0xFB, 0xE3, 0xC2));
    p.drawEllipse(QPointF(0, r * 0.38), r * 0.52, r * 0.4);
    // Eyes with a glint.
    p.setBrush(kInk);
    for (int side : {-1, 1})
        p.drawEllipse(QPointF(side * r * 0.38, -r * 0.12), r * 0.12, r * 0.14);
    p.setBrush(Qt::white);
    for (int side : {-1, 1})
        p.drawEllipse(QPointF(side * r * 0.38 + r * 0.04, -r * 0.17), r * 0.04, r * 0.04);
    // Nose and mouth.
    p.setBrush(kInk);
    p.drawEllipse(QPointF(0, r * 0.24), r * 0.13, r * 0.09);
    if (mouthOpen) {
        QPainterPath mouth;
        mouth.moveTo(-r * 0.2, r * 0.42);
        mouth.quadTo(0, r * 0.78, r * 0.2, r * 0.42);
        mouth.closeSubpath();
        p.setBrush(kHouse);
        p.drawPath(mouth);
    } else {
        p.setPen(QPen(kInk, qMax<qreal>(1.0, r * 0.07), Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(-r * 0.22, r * 0.28, r * 0.22, r * 0.2), 180 * 16, 180 * 16);
        p.drawArc(QRectF(0, r * 0.28, r * 0.22, r * 0.2), 180 * 16, 180 * 16);
    }
    // Blush.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF9, 0x6B, 0x61, 90));
    for (int side : {-1, 1})
        p.drawEllipse(QPointF(side * r * 0.62, r * 0.2), r * 0.13, r * 0.08);
    p.restore();
}

void arrow(QPainter& p, const QPointF& tip, bool down, qreal size)
{
    QPen pen(kHouse, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const qreal dir = down ? 1 : -1;
    p.drawLine(tip, tip - QPointF(0, dir * size));
    p.drawPolyline(QPolygonF({tip + QPointF(-size * 0.4, -dir * size * 0.4), tip,
                              tip + QPointF(size * 0.4, -dir * size * 0.4)}));
}

void caption(QPainter& p, const QSizeF& s, const QString& text)
{
    QFont f(QStringLiteral("Noto Sans CJK SC"));
    f.setPixelSize(10);
    p.setFont(f);
    p.setPen(kHint);
    p.drawText(QRectF(-10, s.height() - 16, s.width() + 20, 14), Qt::AlignCenter, text);
}

// The header's pictures, 50 x 76 points: the face in the upper part, a sign
// of what to do below it, the words at the bottom.
QList<Art> headerArts()
{
    QList<Art> out;
    const QSizeF size(50, 76);
    for (int i = 0; i < 3; ++i) {
        out << Art{QStringLiteral("refreshPull%1").arg(i + 1), size, [i](QPainter& p, const QSizeF& s) {
                       puppyFace(p, QPointF(s.width() / 2, 22), 14, 0, false, 0.08 * i);
                       arrow(p, QPointF(s.width() / 2, 52 + 2 * i), true, 10);
                       caption(p, s, QStringLiteral("下拉刷新"));
                   }};
    }
    for (int i = 0; i < 2; ++i) {
        out << Art{QStringLiteral("refreshRelease%1").arg(i + 1), size, [i](QPainter& p, const QSizeF& s) {
                       puppyFace(p, QPointF(s.width() / 2, 24 - 2 * i), 14, i ? 6 : -6, true, 0.25);
                       arrow(p, QPointF(s.width() / 2, 43), false, 8);
                       caption(p, s, QStringLiteral("松开刷新"));
                   }};
    }
    for (int i = 0; i < 4; ++i) {
        out << Art{QStringLiteral("refreshLoading%1").arg(i + 1), size, [i](QPainter& p, const QSizeF& s) {
                       static const qreal tilts[] = {-8, 0, 8, 0};
                       puppyFace(p, QPointF(s.width() / 2, 24), 14, tilts[i], true, 0.15);
                       // Three dots light up one after another.
                       p.setPen(Qt::NoPen);
                       for (int d = 0; d < 3; ++d) {
                           p.setBrush(d <= i % 4 && i < 3 ? kHouse : QColor(0xF9, 0x6B, 0x61, 70));
                           p.drawEllipse(QPointF(s.width() / 2 + (d - 1) * 8, 49), 2.4, 2.4);
                       }
                       caption(p, s, QStringLiteral("正在加载"));
                   }};
    }
    return out;
}

// One frame of the running dog, 53 x 41 points, facing left; `k` of 8.
void runningDog(QPainter& p, const QSizeF& s, int k)
{
    const qreal phase = 2 * M_PI * k / 8.0;
    const qreal bob = -1.6 * std::abs(std::sin(phase));
    const qreal swing = 32 * std::sin(phase);
    const QPointF body(29, 21 + bob);
    p.setPen(Qt::NoPen);
    auto leg = [&](const QPointF& hip, qreal angle, const QColor& col) {
        p.save();
        p.translate(hip);
        p.rotate(angle);
        QPainterPath path;
        path.addRoundedRect(QRectF(-2.2, 0, 4.4, 11), 2.2, 2.2);
        p.fillPath(path, col);
        p.setBrush(col.darker(120));
        p.drawEllipse(QPointF(-0.8, 11), 2.8, 1.8);
        p.restore();
    };
    // Far legs first, a shade darker.
    leg(body + QPointF(-9, 4), -swing, kFurDark);
    leg(body + QPointF(10, 4), swing, kFurDark);
    // The tail wags with the stride.
    QPainterPath tail;
    tail.moveTo(body + QPointF(13, -3));
    tail.quadTo(body + QPointF(20, -8 - swing / 8), body + QPointF(22, -14 - swing / 6));
    p.setPen(QPen(kFurDark, 3, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tail);
    p.setPen(Qt::NoPen);
    p.setBrush(kFur);
    p.drawEllipse(body, 15, 8.5);
    leg(body + QPointF(-7, 5), swing, kFur);
    leg(body + QPointF(12, 5), -swing, kFur);
    // Head, snout, ear, eye and nose, to the left.
    const QPointF head = body + QPointF(-15, -8);
    p.setBrush(kFur);
    p.drawEllipse(head, 8, 7.5);
    p.drawEllipse(head + QPointF(-6.5, 2.5), 5, 3.8);
    p.setBrush(kEar);
    QPainterPath ear;
    ear.moveTo(head + QPointF(1, -6));
    ear.quadTo(head + QPointF(8, -4 - swing / 16), head + QPointF(6, 5));
    ear.quadTo(head + QPointF(2, 0), head + QPointF(1, -6));
    p.drawPath(ear);
    p.setBrush(kInk);
    p.drawEllipse(head + QPointF(-3, -1.5), 1.4, 1.6);
    p.drawEllipse(head + QPointF(-11.2, 1.6), 1.7, 1.4);
    // A red collar, the house colour.
    p.setPen(QPen(kHouse, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(head + QPointF(3.5, 4), head + QPointF(6.5, 7.5));
    Q_UNUSED(s);
}

QList<Art> dogArts()
{
    QList<Art> out;
    for (int k = 0; k < 8; ++k)
        out << Art{QStringLiteral("dog_moving_left_%1").arg(k + 1), QSizeF(53, 41),
                   [k](QPainter& p, const QSizeF& s) { runningDog(p, s, k); }};
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    return art::writeArts(argc, argv, [] { return headerArts() + dogArts(); });
}
