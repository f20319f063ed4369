// Draws the pictures of the small settings pages (push switches, the
// feedback page's clear and send buttons) into the bundle.
#include "resources/tools/ArtTool.h"

#include <QPainterPath>

namespace {

const QColor kPink(0xFF, 0x81, 0x88);

// A round badge in the house colour with a white sign drawn on it.
art::Art badge(const QString& name, const std::function<void(QPainter&, const QRectF&)>& sign)
{
    return {name, {31, 31}, [sign](QPainter& p, const QSizeF& s) {
                p.setPen(Qt::NoPen);
                p.setBrush(kPink);
                p.drawEllipse(QRectF(QPointF(0.5, 0.5), s - QSizeF(1, 1)));
                sign(p, QRectF(QPointF(0, 0), s).adjusted(8, 8, -8, -8));
            }};
}

void heart(QPainter& p, const QRectF& r)
{
    QPainterPath path;
    path.moveTo(r.center().x(), r.bottom());
    path.cubicTo(r.left() - 2, r.center().y(), r.left() + 2, r.top() - 2, r.center().x(), r.top() + r.height() * 0.3);
    path.cubicTo(r.right() - 2, r.top() - 2, r.right() + 2, r.center().y(), r.center().x(), r.bottom());
    p.setBrush(Qt::white);
    p.drawPath(path);
}

QList<art::Art> arts()
{
    QList<art::Art> out;
    out << badge(QStringLiteral("pushFriendsImage"), [](QPainter& p, const QRectF& r) {
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(r.center().x() - 3.5, r.top(), 7, 7));
        p.drawChord(QRectF(r.left(), r.top() + 8, r.width(), r.height() + 2), 0, 180 * 16);
    });
    out << badge(QStringLiteral("pushComentImage"), [](QPainter& p, const QRectF& r) {
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(r.left(), r.top(), r.width(), r.height() - 4), 3, 3);
        p.drawPolygon(QPolygonF({QPointF(r.left() + 4, r.bottom() - 5), QPointF(r.left() + 4, r.bottom()),
                                 QPointF(r.left() + 9, r.bottom() - 5)}));
    });
    out << badge(QStringLiteral("pushPraiseImage"), heart);
    out << art::Art{QStringLiteral("revokeWord"), {12, 12}, [](QPainter& p, const QSizeF& s) {
                        p.setPen(QPen(QColor(0x99, 0x99, 0x99), 1.6, Qt::SolidLine, Qt::RoundCap));
                        p.drawLine(QPointF(2, 2), QPointF(s.width() - 2, s.height() - 2));
                        p.drawLine(QPointF(s.width() - 2, 2), QPointF(2, s.height() - 2));
                    }};
    // The send button of the feedback page: a paper plane.
    auto plane = [](const QColor& c) {
        return [c](QPainter& p, const QSizeF& s) {
            p.setPen(Qt::NoPen);
            p.setBrush(c);
            p.drawPolygon(QPolygonF({QPointF(1, s.height() * 0.45), QPointF(s.width() - 1, 2),
                                     QPointF(s.width() * 0.62, s.height() - 2), QPointF(s.width() * 0.45, s.height() * 0.58)}));
        };
    };
    out << art::Art{QStringLiteral("navigationShare"), {22, 22}, plane(Qt::white)};
    out << art::Art{QStringLiteral("navigationShareSelect"), {22, 22}, plane(QColor(255, 255, 255, 120))};
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    return art::writeArts(argc, argv, arts);
}
