// Draws the pictures of the pet TV page's comment bar: the emoji button at
// rest and its keyboard form.
#include "resources/tools/ArtTool.h"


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

QList<art::Art> arts()
{
    QList<art::Art> out;
    out << art::Art{QStringLiteral("commonPhizBut"), {36, 36}, [](QPainter& p, const QSizeF& s) { face(p, s, kGrey); }};
    out << art::Art{QStringLiteral("keyboardHighlighted"), {36, 36},
                    [](QPainter& p, const QSizeF& s) { keyboard(p, s, kPink); }};
    return out;
}

} // namespace

int main(int argc, char** argv) { return art::writeArts(argc, argv, arts); }
