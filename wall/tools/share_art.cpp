// Draws the wall share page's pictures into the bundle: the network buttons
// in their on and off states and the emoji button.
#include "resources/tools/ArtTool.h"

namespace {

// A round button in the network's colour with its initial; off is grey.
art::Art network(const QString& name, const QString& letter, const QColor& colour)
{
    // The painter captures the letter and the colour by value, because it is run after this
    // function has returned and its arguments are gone.
    return {name, {44, 44}, [letter, colour](QPainter& p, const QSizeF& s) {
                p.setRenderHint(QPainter::Antialiasing);
                p.setPen(Qt::NoPen);
                p.setBrush(colour);
                // On the 44 by 44 canvas this leaves a margin of 2 round a disc 40 across.
                p.drawEllipse(QRectF(QPointF(2, 2), s - QSizeF(4, 4)));
                QFont f = p.font();
                // 44 * 0.42 is 18.48, which the cast cuts to 18 pixels.
                f.setPixelSize(int(s.height() * 0.42));
                f.setBold(true);
                p.setFont(f);
                // Text is drawn with the pen, so the NoPen that kept the disc free of an outline
                // has to be replaced first.
                p.setPen(Qt::white);
                p.drawText(QRectF(QPointF(0, 0), s), Qt::AlignCenter, letter);
            }};
}

QList<art::Art> arts()
{
    const QColor off(0xC8, 0xC8, 0xC8);
    struct Net {
        const char* on;
        const char* offName;
        const char* letter;
        QColor colour;
    };
    const QList<Net> nets{
        {"sharePhotoSinaWeiboSelect", "sharePhotoSinaWeibo", "S", QColor(0xE6, 0x16, 0x2D)},
        {"sharePhotoDoubanSelect", "sharePhotoDouban", "D", QColor(0x2E, 0x96, 0x3D)},
        {"sharePhotoTenWeiboSelect", "sharePhotoTenWeibo", "T", QColor(0x3A, 0x8F, 0xD8)},
        {"sharePhotoQQSpaceSelect", "sharePhotoQQSpace", "Q", QColor(0xF5, 0xB4, 0x00)},
        {"sharePhotoWeixFriendHighlighted", "sharePhotoWeixFriendNormal", "W", QColor(0x44, 0xB5, 0x49)},
        {"sharePhotoWeixCircFriendHighlighted", "sharePhotoWeixCircFriendNormal", "C", QColor(0x44, 0xB5, 0x49)},
    };
    QList<art::Art> out;
    for (const Net& n : nets) {
        // Six rows give twelve pictures: the on form in the network's colour, then the off form
        // with the same letter on the shared grey.
        out << network(QString::fromLatin1(n.on), QString::fromLatin1(n.letter), n.colour);
        out << network(QString::fromLatin1(n.offName), QString::fromLatin1(n.letter), off);
    }
    // The emoji button: a smiling face.
    out << art::Art{QStringLiteral("commonPhizButHighlighted"), {36, 36}, [](QPainter& p, const QSizeF& s) {
                        p.setRenderHint(QPainter::Antialiasing);
                        const QRectF face(QPointF(5, 5), s - QSizeF(10, 10));
                        p.setPen(QPen(QColor(0xFF, 0x81, 0x88), 2));
                        p.setBrush(Qt::NoBrush);
                        p.drawEllipse(face);
                        p.setBrush(QColor(0xFF, 0x81, 0x88));
                        // The face is 26 wide from (5, 5), so the eyes sit at x 13.58 and 22.42,
                        // both at y 14.88. The pen of width 2 is still set and widens the radius
                        // of 1.6 to 2.6.
                        p.drawEllipse(QPointF(face.left() + face.width() * 0.33, face.top() + face.height() * 0.38), 1.6, 1.6);
                        p.drawEllipse(QPointF(face.left() + face.width() * 0.67, face.top() + face.height() * 0.38), 1.6, 1.6);
                        p.setBrush(Qt::NoBrush);
                        // Qt counts angles in sixteenths of a degree, anticlockwise from three
                        // o'clock. A start at 200 with a sweep of 140 ends at 340 and passes 270,
                        // the bottom, so the arc is a smile.
                        p.drawArc(face.adjusted(6, 6, -6, -5), 200 * 16, 140 * 16);
                    }};
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    return art::writeArts(argc, argv, arts);
}
