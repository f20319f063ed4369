// Draws the pictures of the pet TV's comment bar into the bundle: the emoji
// switch at rest and the keyboard switch.
#include "resources/tools/ArtTool.h"

namespace {

const QColor kGrey(0x9B, 0x9B, 0x9B);
const QColor kPink(0xFF, 0x81, 0x88);

QList<art::Art> arts()
{
    QList<art::Art> out;
    // The emoji switch at rest: a grey smiling face.
    out << art::Art{QStringLiteral("commonPhizBut"), {36, 36}, [](QPainter& p, const QSizeF& s) {
                        p.setRenderHint(QPainter::Antialiasing);
                        const QRectF face(QPointF(5, 5), s - QSizeF(10, 10));
                        p.setPen(QPen(kGrey, 2));
                        p.setBrush(Qt::NoBrush);
                        p.drawEllipse(face);
                        p.setBrush(kGrey);
                        p.drawEllipse(QPointF(face.left() + face.width() * 0.33, face.top() + face.height() * 0.38), 1.6, 1.6);
                        p.drawEllipse(QPointF(face.left() + face.width() * 0.67, face.top() + face.height() * 0.38), 1.6, 1.6);
                        p.setBrush(Qt::NoBrush);
                        p.drawArc(face.adjusted(6, 6, -6, -5), 200 * 16, 140 * 16);
                    }};
    // The keyboard switch: a rounded key block with three rows of keys.
    out << art::Art{QStringLiteral("keyboardHighlighted"), {36, 36}, [](QPainter& p, const QSizeF& s) {
                        p.setRenderHint(QPainter::Antialiasing);
                        const QRectF body(4, 9, s.width() - 8, s.height() - 18);
                        p.setPen(QPen(kPink, 2));
                        p.setBrush(Qt::NoBrush);
                        p.drawRoundedRect(body, 3, 3);
                        p.setPen(Qt::NoPen);
                        p.setBrush(kPink);
                        for (int row = 0; row < 2; ++row)
                            for (int k = 0; k < 5; ++k)
                                p.drawRect(QRectF(body.left() + 3.5 + k * 5.2, body.top() + 3.5 + row * 4.5, 3, 2.5));
                        p.drawRect(QRectF(body.left() + 8, body.bottom() - 5, body.width() - 16, 2.5));
                    }};
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    return art::writeArts(argc, argv, arts);
}
