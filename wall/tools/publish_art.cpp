// Draws the wall publish page's pictures into the bundle (the share page
// uses the same): the network buttons in their on and off states, the emoji
// and keyboard buttons, the event mark button and the event tag backgrounds.
#include "resources/tools/ArtTool.h"

namespace {

const QColor kPink(0xFF, 0x81, 0x88);
const QColor kGrey(0xA8, 0xA8, 0xA8);

// A round button in the network's colour with its initial; off is grey.
// Drawn at the sign-up summary's size; the composers' row shows it smaller.
art::Art network(const QString& name, const QString& letter, const QColor& colour)
{
    return {name, {44, 44}, [letter, colour](QPainter& p, const QSizeF& s) {
                p.setPen(Qt::NoPen);
                p.setBrush(colour);
                p.drawEllipse(QRectF(QPointF(2, 2), s - QSizeF(4, 4)));
                QFont f = p.font();
                f.setPixelSize(int(s.height() * 0.42));
                f.setBold(true);
                p.setFont(f);
                p.setPen(Qt::white);
                p.drawText(QRectF(QPointF(0, 0), s), Qt::AlignCenter, letter);
            }};
}

// A smiling face.
art::Art face(const QString& name, const QColor& colour)
{
    return {name, {36, 36}, [colour](QPainter& p, const QSizeF& s) {
                const QRectF f(QPointF(7, 7), s - QSizeF(14, 14));
                p.setPen(QPen(colour, 2));
                p.setBrush(Qt::NoBrush);
                p.drawEllipse(f);
                p.setBrush(colour);
                p.drawEllipse(QPointF(f.left() + f.width() * 0.33, f.top() + f.height() * 0.38), 1.6, 1.6);
                p.drawEllipse(QPointF(f.left() + f.width() * 0.67, f.top() + f.height() * 0.38), 1.6, 1.6);
                p.setBrush(Qt::NoBrush);
                p.drawArc(f.adjusted(5, 5, -5, -4), 200 * 16, 140 * 16);
            }};
}

// A keyboard: a rounded frame with two rows of keys and a space bar.
art::Art keyboard(const QString& name, const QColor& colour)
{
    return {name, {36, 36}, [colour](QPainter& p, const QSizeF&) {
                p.setPen(QPen(colour, 1.6));
                p.setBrush(Qt::NoBrush);
                p.drawRoundedRect(QRectF(6, 10, 24, 16), 3, 3);
                p.setPen(Qt::NoPen);
                p.setBrush(colour);
                for (int r = 0; r < 2; ++r)
                    for (int c = 0; c < 4; ++c)
                        p.drawRect(QRectF(9.5 + c * 4.8, 13 + r * 4, 2.6, 2.4));
                p.drawRect(QRectF(12, 21.5, 12, 2.2));
            }};
}

// The event mark: a "#" in a circle.
art::Art eventMark(const QString& name, const QColor& colour)
{
    return {name, {36, 36}, [colour](QPainter& p, const QSizeF& s) {
                p.setPen(QPen(colour, 2));
                p.setBrush(Qt::NoBrush);
                p.drawEllipse(QRectF(QPointF(7, 7), s - QSizeF(14, 14)));
                QFont f = p.font();
                f.setPixelSize(14);
                f.setBold(true);
                p.setFont(f);
                p.drawText(QRectF(QPointF(0, 0), s), Qt::AlignCenter, QStringLiteral("#"));
            }};
}

// An event tag's square: white with a border, pink when chosen.
art::Art tag(const QString& name, const QColor& border, const QColor& fill)
{
    return {name, {46, 46}, [border, fill](QPainter& p, const QSizeF& s) {
                p.setPen(QPen(border, 1.5));
                p.setBrush(fill);
                p.drawRoundedRect(QRectF(QPointF(1, 1), s - QSizeF(2, 2)), 5, 5);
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
        out << network(QString::fromLatin1(n.on), QString::fromLatin1(n.letter), n.colour);
        out << network(QString::fromLatin1(n.offName), QString::fromLatin1(n.letter), off);
    }
    out << face(QStringLiteral("commonPhizButHighlighted"), kPink) << face(QStringLiteral("commonPhizBut"), kGrey);
    out << keyboard(QStringLiteral("keyboardHighlighted"), kPink) << keyboard(QStringLiteral("keyboard"), kGrey);
    out << eventMark(QStringLiteral("eventMarkViewHighlighted"), kPink)
        << eventMark(QStringLiteral("eventMarkViewNormal"), kGrey);
    out << tag(QStringLiteral("sharePhotoEventNormal"), QColor(0xD8, 0xD8, 0xD8), Qt::white)
        << tag(QStringLiteral("sharePhotoEventHighlighted"), kPink, QColor(0xFF, 0xE4, 0xE6));
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    return art::writeArts(argc, argv, arts);
}
