// Draws the plaza's pictures: the six hub buttons (a round emblem over its
// caption) and the grids' refresh button.
#include "resources/tools/ArtTool.h"

#include <QPainterPath>
#include <cmath>

namespace {

using Emblem = std::function<void(QPainter&, const QPointF& centre, qreal r)>;

// Places ten corners 36 degrees apart, alternating between an outer radius of 0.62 r and an inner
// one of 0.28 r, which gives five points.
void star(QPainter& p, const QPointF& c, qreal r)
{
    QPolygonF poly;
    for (int i = 0; i < 10; ++i) {
        // Starting at minus 90 degrees puts the first outer corner straight up, since y grows
        // downwards.
        const qreal a = -M_PI / 2 + i * M_PI / 5;
        const qreal rr = (i % 2 ? 0.28 : 0.62) * r;
        poly << QPointF(c.x() + rr * std::cos(a), c.y() + rr * std::sin(a));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPolygon(poly);
}

void tv(QPainter& p, const QPointF& c, qreal r)
{
    // The pen width is a fraction of r, so the lines keep their proportion to the disc.
    p.setPen(QPen(Qt::white, r * 0.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(c.x() - r * 0.55, c.y() - r * 0.3, r * 1.1, r * 0.8), r * 0.12, r * 0.12);
    // Both aerials end at 0.32 r above the centre, just over the frame's top edge at 0.3 r.
    p.drawLine(QPointF(c.x() - r * 0.25, c.y() - r * 0.6), QPointF(c.x(), c.y() - r * 0.32));
    p.drawLine(QPointF(c.x() + r * 0.25, c.y() - r * 0.6), QPointF(c.x(), c.y() - r * 0.32));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF({QPointF(c.x() - r * 0.12, c.y() - r * 0.1), QPointF(c.x() - r * 0.12, c.y() + r * 0.3),
                             QPointF(c.x() + r * 0.22, c.y() + r * 0.1)}));
}

// Only builds the outline; the caller sets pen and brush. The tip lies r below c but the notch
// just 0.35 r above it, so c is not the middle of the shape's height.
QPainterPath heart(const QPointF& c, qreal r)
{
    QPainterPath path;
    path.moveTo(c.x(), c.y() + r);
    path.cubicTo(c.x() - r * 1.3, c.y() + r * 0.1, c.x() - r * 0.9, c.y() - r * 0.95, c.x(), c.y() - r * 0.35);
    path.cubicTo(c.x() + r * 0.9, c.y() - r * 0.95, c.x() + r * 1.3, c.y() + r * 0.1, c.x(), c.y() + r);
    return path;
}

void pairing(QPainter& p, const QPointF& c, qreal r)
{
    p.setPen(Qt::NoPen);
    // The rear heart is drawn first and partly transparent, so the solid one reads as lying in
    // front where they overlap.
    p.setBrush(QColor(255, 255, 255, 170));
    p.drawPath(heart(QPointF(c.x() - r * 0.18, c.y()), r * 0.42));
    p.setBrush(Qt::white);
    p.drawPath(heart(QPointF(c.x() + r * 0.2, c.y() + r * 0.05), r * 0.42));
}

void adopt(QPainter& p, const QPointF& c, qreal r)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    QPainterPath house;
    // Runs clockwise from the roof's peak. The eaves at 0.6 r stand out 0.15 r beyond the walls at
    // 0.45 r.
    house.moveTo(c.x(), c.y() - r * 0.6);
    house.lineTo(c.x() + r * 0.6, c.y() - r * 0.05);
    house.lineTo(c.x() + r * 0.45, c.y() - r * 0.05);
    house.lineTo(c.x() + r * 0.45, c.y() + r * 0.55);
    house.lineTo(c.x() - r * 0.45, c.y() + r * 0.55);
    house.lineTo(c.x() - r * 0.45, c.y() - r * 0.05);
    house.lineTo(c.x() - r * 0.6, c.y() - r * 0.05);
    house.closeSubpath();
    p.drawPath(house);
    // The same colour as the plazaAdopt disc in arts(), which makes the heart look cut out of the
    // house; change the two together.
    p.setBrush(QColor(0xF2, 0x9B, 0x6B));
    p.drawPath(heart(QPointF(c.x(), c.y() + r * 0.14), r * 0.22));
}

void service(QPainter& p, const QPointF& c, qreal r)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // A bone.
    const qreal w = r * 0.5, h = r * 0.16, k = r * 0.17;
    // The bone is drawn around the origin and turned as a whole. Without the matching restore, the
    // shift and rotation would carry over to the caption that hubButton draws next with the same
    // painter.
    p.save();
    p.translate(c);
    p.rotate(-35);
    p.drawRect(QRectF(-w, -h, 2 * w, 2 * h));
    // One knob at each corner of the shaft. With r = 33 the centres lie at 16.5 across and about
    // 5.8 up or down, each knob with a radius of about 5.6.
    for (int sx : {-1, 1})
        for (int sy : {-1, 1})
            p.drawEllipse(QPointF(sx * w, sy * h * 1.1), k, k);
    p.restore();
}

void nearby(QPainter& p, const QPointF& c, qreal r)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    QPainterPath pin;
    pin.moveTo(c.x(), c.y() + r * 0.62);
    pin.cubicTo(c.x() - r * 0.75, c.y() - r * 0.05, c.x() - r * 0.45, c.y() - r * 0.65, c.x(), c.y() - r * 0.62);
    pin.cubicTo(c.x() + r * 0.45, c.y() - r * 0.65, c.x() + r * 0.75, c.y() - r * 0.05, c.x(), c.y() + r * 0.62);
    p.drawPath(pin);
    // Matches the plazaNearby disc in arts(), so the dot looks like a hole in the pin.
    p.setBrush(QColor(0x6C, 0xB8, 0xE6));
    p.drawEllipse(QPointF(c.x(), c.y() - r * 0.18), r * 0.2, r * 0.2);
}

// A hub button: the emblem in a coloured disc, the caption under it.
art::Art hubButton(const QString& name, const QColor& colour, const QString& caption, Emblem emblem)
{
    return {name, {120, 104}, [colour, caption, emblem](QPainter& p, const QSizeF& s) {
                const qreal r = 33;
                // The disc's centre is at y = 35, so it covers 2 to 68. The darker-edge effect
                // comes from a lighter disc drawn first, 1.5 points lower, of which a thin rim
                // stays visible below.
                const QPointF c(s.width() / 2, 2 + r);
                p.setPen(Qt::NoPen);
                p.setBrush(colour.lighter(115));
                p.drawEllipse(c + QPointF(0, 1.5), r, r);
                p.setBrush(colour);
                p.drawEllipse(c, r, r);
                // An emblem leaves its own pen and brush behind, often no pen at all, so the
                // caption's pen has to be set after this call.
                emblem(p, c, r);
                QFont f = p.font();
                f.setPixelSize(15);
                p.setFont(f);
                p.setPen(QColor(0x66, 0x55, 0x55));
                // With r = 33 the caption's box runs from y = 76 to 100, clear of the disc and
                // inside the height of 104.
                p.drawText(QRectF(0, 2 * r + 10, s.width(), 24), Qt::AlignHCenter | Qt::AlignVCenter, caption);
            }};
}

void refreshArrow(QPainter& p, const QSizeF& s, const QColor& c)
{
    p.setPen(QPen(c, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    const QRectF ring(4, 4, s.width() - 8, s.height() - 8);
    // In sixteenths of a degree: from 60 degrees anticlockwise through 290 to 350, leaving a gap
    // of 70 degrees for the arrowhead.
    p.drawArc(ring, 60 * 16, 290 * 16);
    // The point of the ring at 60 degrees, where the arc begins; M_PI / 3 must change with the 60
    // above. The sine is subtracted because y grows downwards. For a 22-point picture the radius
    // is 7 and the tip about (14.5, 4.9).
    const QPointF tip(ring.center().x() + ring.width() / 2 * std::cos(M_PI / 3),
                      ring.center().y() - ring.height() / 2 * std::sin(M_PI / 3));
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPolygon(QPolygonF({tip + QPointF(-5, -3), tip + QPointF(3, -4), tip + QPointF(1, 4)}));
}

QList<art::Art> arts()
{
    QList<art::Art> out;
    out << hubButton(QStringLiteral("plazaSelect"), QColor(0xF9, 0x6B, 0x61), QStringLiteral("啵啵精选"), star);
    out << hubButton(QStringLiteral("plazaTV"), QColor(0x8E, 0x7C, 0xD9), QStringLiteral("啵啵TV"), tv);
    out << hubButton(QStringLiteral("plazaPairing"), QColor(0xF3, 0x7E, 0xA8), QStringLiteral("啵啵配对"), pairing);
    out << hubButton(QStringLiteral("plazaAdopt"), QColor(0xF2, 0x9B, 0x6B), QStringLiteral("啵啵领养"), adopt);
    out << hubButton(QStringLiteral("plazaService"), QColor(0x5F, 0xC2, 0x9B), QStringLiteral("宠物服务"), service);
    out << hubButton(QStringLiteral("plazaNearby"), QColor(0x6C, 0xB8, 0xE6), QStringLiteral("附近的啵啵"), nearby);
    out << art::Art{QStringLiteral("commonNavigationRefresh"), {22, 22},
                    [](QPainter& p, const QSizeF& s) { refreshArrow(p, s, Qt::white); }};
    // The same arrow at an alpha of 120 out of 255, so it looks dimmer than the plain one.
    out << art::Art{QStringLiteral("commonNavigationRefreshselect"), {22, 22},
                    [](QPainter& p, const QSizeF& s) { refreshArrow(p, s, QColor(255, 255, 255, 120)); }};
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    return art::writeArts(argc, argv, arts);
}
