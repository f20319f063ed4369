// Draws the pictures of the item detail page's head row: the praise kinds in
// their normal and given forms, their small marks on the praisers' heads, the
// share picture, the event mark and the video's play mark.
#include "resources/tools/ArtTool.h"

#include <QPainterPath>

namespace {

using art::word;

const QColor kPink(0xFD, 0x81, 0x88);
const QColor kGrey(0xB7, 0xB7, 0xB7);

void heart(QPainter& p, const QRectF& r, const QColor& colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(art::heartPath(r));
}

// A round badge: outlined grey when not given, filled pink once given.
art::Art kind(const QString& name, bool given, qreal size, const QString& text)
{
    // The lambda is stored in the returned Art and runs after this function has ended, so it
    // captures its values by copy; references would dangle.
    return {name, {size, size}, [given, text](QPainter& p, const QSizeF& s) {
                // The one-point inset leaves room for the outline, whose 1.5-point pen reaches
                // 0.75 outside the ellipse.
                const QRectF r(QPointF(1, 1), s - QSizeF(2, 2));
                if (given) {
                    p.setPen(Qt::NoPen);
                    p.setBrush(kPink);
                    p.drawEllipse(r);
                } else {
                    p.setPen(QPen(kGrey, 1.5));
                    p.setBrush(Qt::white);
                    p.drawEllipse(r);
                }
                // The ink contrasts with the fill: white on pink, grey on white.
                const QColor ink = given ? Qt::white : kGrey;
                // A kind without text gets the heart instead. At size 24 the badge is 22 across,
                // and the insets leave a heart box 11 by 11, from 6.5 to 17.5 across and 7.16 to
                // 18.16 down.
                if (text.isEmpty())
                    heart(p, r.adjusted(r.width() * 0.25, r.height() * 0.28, -r.width() * 0.25, -r.height() * 0.22), ink);
                else
                    word(p, r, text, ink, s.height() * 0.55);
            }};
}

QList<art::Art> arts()
{
    QList<art::Art> out;
    // Three kinds in two forms give six pictures; the form becomes the end of the name, as in
    // "meng_detail_normal".
    for (bool given : {false, true}) {
        const QString form = given ? QStringLiteral("highlighted") : QStringLiteral("normal");
        out << kind(QStringLiteral("meng_detail_") + form, given, 24, QStringLiteral("萌"));
        out << kind(QStringLiteral("shuai_detail_") + form, given, 24, QStringLiteral("帅"));
        out << kind(QStringLiteral("xihuan_detail_") + form, given, 24, QString());
    }
    // The small marks are drawn in the given form only.
    out << kind(QStringLiteral("meng_mark_highlighted"), true, 16, QStringLiteral("萌"));
    out << kind(QStringLiteral("shuai_mark_highlighted"), true, 16, QStringLiteral("帅"));
    out << kind(QStringLiteral("xihuan_mark_highlighted"), true, 16, QString());
    // Share: an arrow leaving a tray.
    out << art::Art{QStringLiteral("share_detail_highlighted"), {24, 24}, [](QPainter& p, const QSizeF& s) {
                        p.setPen(QPen(kPink, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                        p.setBrush(Qt::NoBrush);
                        // The tray is an open line, down from (4, 12), along y = 20 and up again
                        // at x = 20, which leaves the top free for the arrow.
                        p.drawPolyline(QPolygonF({QPointF(4, 12), QPointF(4, s.height() - 4),
                                                  QPointF(s.width() - 4, s.height() - 4), QPointF(s.width() - 4, 12)}));
                        // The shaft runs from y = 15 up to 3; the head's two strokes meet at that
                        // same point, so the three coordinates must move together.
                        p.drawLine(QPointF(s.width() / 2, 15), QPointF(s.width() / 2, 3));
                        p.drawPolyline(QPolygonF({QPointF(s.width() / 2 - 5, 8), QPointF(s.width() / 2, 3),
                                                  QPointF(s.width() / 2 + 5, 8)}));
                    }};
    // The event mark: a small pink flag.
    out << art::Art{QStringLiteral("sharePhotoEventMark"), {19, 10.5}, [](QPainter& p, const QSizeF& s) {
                        p.setPen(Qt::NoPen);
                        p.setBrush(kPink);
                        // The third point is the notch of the flag's tail, 4 points in from the
                        // right edge at half height: (15, 5.25) in a 19 by 10.5 picture.
                        p.drawPolygon(QPolygonF({QPointF(0, 0), QPointF(s.width(), 0),
                                                 QPointF(s.width() - 4, s.height() / 2), QPointF(s.width(), s.height()),
                                                 QPointF(0, s.height())}));
                    }};
    // The play mark over a video's poster.
    out << art::Art{QStringLiteral("detailVideoPlay"), {60, 60}, [](QPainter& p, const QSizeF& s) {
                        p.setPen(QPen(Qt::white, 2.5));
                        // An alpha of 90 out of 255, about 35 percent, lets the poster show
                        // through the disc.
                        p.setBrush(QColor(0, 0, 0, 90));
                        p.drawEllipse(QRectF(QPointF(2, 2), s - QSizeF(4, 4)));
                        p.setPen(Qt::NoPen);
                        p.setBrush(Qt::white);
                        // The corners fall at (24, 18), (43.2, 30) and (24, 42). Their mean x is
                        // 30.4, so the triangle's weight sits almost on the disc's centre although
                        // its box lies to the right.
                        p.drawPolygon(QPolygonF({QPointF(s.width() * 0.40, s.height() * 0.30),
                                                 QPointF(s.width() * 0.72, s.height() * 0.50),
                                                 QPointF(s.width() * 0.40, s.height() * 0.70)}));
                    }};
    return out;
}

} // namespace

// Passes the function itself, so the list is built only when writeArts calls it.
int main(int argc, char** argv) { return art::writeArts(argc, argv, arts); }
