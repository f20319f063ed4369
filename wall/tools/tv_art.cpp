// Draws the pictures of the pet TV page: the comment bar's emoji button at
// rest and its keyboard form, and the navigation bar's refresh button.
#include "resources/tools/ArtTool.h"

#include <QPainterPath>

namespace {

const QColor kGrey(0xB7, 0xB7, 0xB7);
const QColor kPink(0xFF, 0x81, 0x88);

// The emoji button at rest: a grey smiling face.
void face(QPainter& p, const QSizeF& s, const QColor& ink)
{
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(QPointF(5, 5), s - QSizeF(10, 10));
    p.setPen(QPen(ink, 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(r);
    p.setBrush(ink);
    p.drawEllipse(QPointF(r.left() + r.width() * 0.33, r.top() + r.height() * 0.38), 1.6, 1.6);
    p.drawEllipse(QPointF(r.left() + r.width() * 0.67, r.top() + r.height() * 0.38), 1.6, 1.6);
    p.setBrush(Qt::NoBrush);
    p.drawArc(r.adjusted(6, 6, -6, -5), 200 * 16, 140 * 16);
}

// Back to the keyboard: a rounded key block with three rows of keys.
void keyboard(QPainter& p, const QSizeF& s, const QColor& ink)
{
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(QPointF(4, s.height() * 0.25), QSizeF(s.width() - 8, s.height() * 0.5));
    p.setPen(QPen(ink, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r, 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    const qreal key = r.width() / 9;
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 4; ++i)
            p.drawRect(QRectF(r.left() + key * (1 + 2 * i), r.top() + 3 + row * 5, key, 2.4));
    p.drawRect(QRectF(r.left() + key * 2.5, r.bottom() - 5, key * 4, 2.4));
}

// Two arrows chasing each other round a circle.
void refresh(QPainter& p, const QSizeF& s, const QColor& ink)
{
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(QPointF(s.width() * 0.22, s.height() * 0.22), s * 0.56);
    p.setPen(QPen(ink, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(r, 30 * 16, 150 * 16);
    p.drawArc(r, 210 * 16, 150 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    const QPointF c = r.center();
    const qreal rad = r.width() / 2;
    auto head = [&](qreal degrees, qreal dir) {
        const qreal a = qDegreesToRadians(degrees);
        const QPointF tip(c.x() + rad * std::cos(a), c.y() - rad * std::sin(a));
        const QPointF along(-std::sin(a) * dir, -std::cos(a) * dir);
        const QPointF out(std::cos(a), -std::sin(a));
        p.drawPolygon(QPolygonF({tip + along * 4, tip + out * 3.5, tip - out * 3.5}));
    };
    head(30, -1);
    head(210, -1);
}

QList<art::Art> arts()
{
    QList<art::Art> out;
    out << art::Art{QStringLiteral("commonPhizBut"), {36, 36}, [](QPainter& p, const QSizeF& s) { face(p, s, kGrey); }};
    out << art::Art{QStringLiteral("keyboardHighlighted"), {36, 36},
                    [](QPainter& p, const QSizeF& s) { keyboard(p, s, kPink); }};
    out << art::Art{QStringLiteral("commonNavigationRefresh"), {44, 44},
                    [](QPainter& p, const QSizeF& s) { refresh(p, s, Qt::white); }};
    out << art::Art{QStringLiteral("commonNavigationRefreshselect"), {44, 44},
                    [](QPainter& p, const QSizeF& s) { refresh(p, s, QColor(255, 255, 255, 140)); }};
    return out;
}

} // namespace

int main(int argc, char** argv) { return art::writeArts(argc, argv, arts); }
