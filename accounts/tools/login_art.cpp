// Draws the pictures of the login, binding and account pages into the bundle:
// the dialog buttons, the outside services' badges, the bind buttons, the
// login logo, the account mark and the default head.
#include "resources/tools/ArtTool.h"

#include <QLinearGradient>

namespace {

const QColor kHouse(0xF9, 0x6B, 0x61);

// The gradient is laid out in the picture's own height, so a pill of 30 or of 35 units runs
// through the whole range from top to bottom colour.
void pill(QPainter& p, const QSizeF& s, const QColor& top, const QColor& bottom)
{
    QLinearGradient g(0, 0, 0, s.height());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    // The half-unit inset keeps the rounded edge inside the canvas: a 120 by 35 button is drawn
    // from 0.5 to 119.5 across and from 0.5 to 34.5 down.
    p.drawRoundedRect(QRectF(QPointF(0.5, 0.5), s - QSizeF(1, 1)), 6, 6);
}

void badge(QPainter& p, const QSizeF& s, const QColor& colour, const QString& letter, int pixelSize)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(QRectF(QPointF(1, 1), s - QSizeF(2, 2)));
    QFont f = p.font();
    f.setPixelSize(pixelSize);
    f.setBold(true);
    p.setFont(f);
    // Text is drawn with the pen, which was switched off for the disc; without a new pen the
    // letter would not appear.
    p.setPen(Qt::white);
    p.drawText(QRectF(QPointF(0, 0), s), Qt::AlignCenter, letter);
}

void paw(QPainter& p, const QPointF& c, qreal u, const QColor& col)
{
    p.setPen(Qt::NoPen);
    p.setBrush(col);
    // This overload takes radii, not sizes: the large pad is 22u wide and 18u high.
    p.drawEllipse(c + QPointF(0, 6 * u), 11 * u, 9 * u);
    p.drawEllipse(c + QPointF(-12 * u, -6 * u), 4.5 * u, 5.5 * u);
    p.drawEllipse(c + QPointF(-4.5 * u, -12 * u), 4.5 * u, 5.5 * u);
    p.drawEllipse(c + QPointF(4.5 * u, -12 * u), 4.5 * u, 5.5 * u);
    p.drawEllipse(c + QPointF(12 * u, -6 * u), 4.5 * u, 5.5 * u);
}

// Each entry joins a picture's name and size with the painter that draws it; the painter receives
// that size as s.
QList<art::Art> arts()
{
    QList<art::Art> out;
    // Dialog buttons of the forgotten-password panel.
    out << art::Art{QStringLiteral("commonCancelbutNormal"), {120, 35},
               [](QPainter& p, const QSizeF& s) { pill(p, s, QColor(0xC4, 0xC4, 0xC4), QColor(0xAA, 0xAA, 0xAA)); }};
    out << art::Art{QStringLiteral("commonOKbutNormal"), {120, 35},
               [](QPainter& p, const QSizeF& s) { pill(p, s, QColor(0xFF, 0x8A, 0x80), kHouse); }};
    // Bind ("绑定") and unbind ("取消绑定") buttons of the binding rows.
    out << art::Art{QStringLiteral("commonButImagHighlighted"), {80, 30},
               [](QPainter& p, const QSizeF& s) { pill(p, s, QColor(0xFF, 0x8A, 0x80), kHouse); }};
    out << art::Art{QStringLiteral("commonButbImageNormal"), {80, 30}, [](QPainter& p, const QSizeF& s) {
                   p.setPen(QPen(QColor(0xB7, 0xB7, 0xB7), 1));
                   p.setBrush(Qt::white);
                   // A one-unit pen is centred on the path, so the inset of 0.5 puts the whole
                   // border inside the canvas instead of cutting half of it off.
                   p.drawRoundedRect(QRectF(QPointF(0.5, 0.5), s - QSizeF(1, 1)), 6, 6);
               }};
    // The outside services' badges.
    out << art::Art{QStringLiteral("memberSinaWeibo"), {40, 40},
               [](QPainter& p, const QSizeF& s) { badge(p, s, QColor(0xE6, 0x16, 0x2D), QStringLiteral("微"), 18); }};
    out << art::Art{QStringLiteral("memberLoginQQ"), {40, 40},
               [](QPainter& p, const QSizeF& s) { badge(p, s, QColor(0x12, 0xB7, 0xF5), QStringLiteral("Q"), 20); }};
    out << art::Art{QStringLiteral("memberdoubanselect"), {40, 40},
               [](QPainter& p, const QSizeF& s) { badge(p, s, QColor(0x2E, 0x96, 0x3D), QStringLiteral("豆"), 18); }};
    // The login page's logo: a paw in a white disc.
    out << art::Art{QStringLiteral("memberLoginLogo"), {80, 80}, [](QPainter& p, const QSizeF& s) {
                   p.setPen(Qt::NoPen);
                   p.setBrush(QColor(255, 255, 255, 235));
                   p.drawEllipse(QRectF(QPointF(1, 1), s - QSizeF(2, 2)));
                   // With 80 units the scale is 80 / 60 = 1.33, and the paw around y 43 runs from
                   // about 19.7 to 63, well within the disc.
                   paw(p, QPointF(s.width() / 2, s.height() / 2 + 3), s.width() / 60.0, kHouse);
               }};
    // The current account's mark.
    out << art::Art{QStringLiteral("accountSelectedFlag"), {22, 22}, [](QPainter& p, const QSizeF& s) {
                   p.setPen(Qt::NoPen);
                   p.setBrush(QColor(0x6E, 0xDB, 0x32));
                   p.drawEllipse(QRectF(QPointF(1, 1), s - QSizeF(2, 2)));
                   p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                   // These points are fixed numbers for a 22 by 22 canvas and do not follow s; a
                   // new size needs new points.
                   p.drawPolyline(QPolygonF({QPointF(6, 11.5), QPointF(9.5, 15), QPointF(16, 7.5)}));
               }};
    // A head picture not loaded yet.
    out << art::Art{QStringLiteral("commonDefaultBaseImg"), {60, 60}, [](QPainter& p, const QSizeF& s) {
                   p.fillRect(QRectF(QPointF(0, 0), s), QColor(0xFD, 0xE4, 0xE1));
                   // The scale is 1 at this size. This is the tone of kHouse written out again
                   // with an alpha of 120, so a change of that colour has to be made here too.
                   paw(p, QPointF(s.width() / 2, s.height() / 2 + 2), s.width() / 60.0, QColor(0xF9, 0x6B, 0x61, 120));
               }};
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    // The function itself is passed, not its result, so the list is built when writeArts calls for
    // it.
    return art::writeArts(argc, argv, arts);
}
