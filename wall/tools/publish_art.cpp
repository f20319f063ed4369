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

// The emoji and keyboard switches are drawn once, here, for every comment bar
// and composer: 22 points, the room the comment bars' insets leave.

// A smiling face.
art::Art face(const QString& name, const QColor& colour)
{
    return {name, {22, 22}, [colour](QPainter& p, const QSizeF& s) {
                const QRectF f(QPointF(1.5, 1.5), s - QSizeF(3, 3));
                p.setPen(QPen(colour, 1.5));
                p.setBrush(Qt::NoBrush);
                p.drawEllipse(f);
                p.setPen(Qt::NoPen);
                p.setBrush(colour);
                p.drawEllipse(QPointF(f.left() + f.width() * 0.33, f.top() + f.height() * 0.38), 1.3, 1.3);
                p.drawEllipse(QPointF(f.left() + f.width() * 0.67, f.top() + f.height() * 0.38), 1.3, 1.3);
                p.setPen(QPen(colour, 1.5));
                p.setBrush(Qt::NoBrush);
                p.drawArc(f.adjusted(5, 5, -5, -4), 200 * 16, 140 * 16);
            }};
}

// A keyboard: a rounded frame with two rows of keys and a space bar.
art::Art keyboard(const QString& name, const QColor& colour)
{
    return {name, {22, 22}, [colour](QPainter& p, const QSizeF& s) {
                const QRectF body(QPointF(1, 4), QSizeF(s.width() - 2, s.height() - 8));
                p.setPen(QPen(colour, 1.5));
                p.setBrush(Qt::NoBrush);
                p.drawRoundedRect(body, 2.5, 2.5);
                p.setPen(Qt::NoPen);
                p.setBrush(colour);
                for (int row = 0; row < 2; ++row)
                    for (int col = 0; col < 5; ++col)
                        p.drawRect(QRectF(body.left() + 2.5 + col * 3.6, body.top() + 2.5 + row * 3.4, 2.2, 2.2));
                p.drawRect(QRectF(body.left() + 5, body.bottom() - 4.2, body.width() - 10, 2));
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
