// Draws the pictures of the group page: the post kinds' badges, the tag
// buttons in their two looks, the join button's two backgrounds, the
// header's default logo, the new-post button, the post bar's icons, the
// rows' video mark, the reply bar's camera and copy-to-wall buttons, the
// member list's lord mark, the group banners' default and the group tab's
// first-use guide.
#include "resources/tools/ArtTool.h"

#include <QPainterPath>

namespace {

using art::Art;
using art::word;

const QColor kPink(0xF9, 0x6B, 0x61);
const QColor kGrey(0x7B, 0x7B, 0x7B);
const QColor kLightGrey(0xB7, 0xB7, 0xB7);

// A small rounded badge with one character.
Art badge(const QString& name, const QColor& colour, const QString& text)
{
    return {name, {16, 16}, [colour, text](QPainter& p, const QSizeF& s) {
                p.setPen(Qt::NoPen);
                p.setBrush(colour);
                p.drawRoundedRect(QRectF(QPointF(0, 0), s), 3, 3);
                word(p, QRectF(QPointF(0, 0), s), text, Qt::white, 11);
            }};
}

// A rounded square behind a tag's name.
Art tagBack(const QString& name, const QColor& fill, const QColor& edge)
{
    return {name, {50, 50}, [fill, edge](QPainter& p, const QSizeF& s) {
                p.setPen(QPen(edge, 1));
                p.setBrush(fill);
                p.drawRoundedRect(QRectF(QPointF(0.5, 0.5), s - QSizeF(1, 1)), 8, 8);
            }};
}

Art pill(const QString& name, const QColor& fill, const QColor& edge)
{
    return {name, {64, 28}, [fill, edge](QPainter& p, const QSizeF& s) {
                p.setPen(QPen(edge, 1));
                p.setBrush(fill);
                p.drawRoundedRect(QRectF(QPointF(0.5, 0.5), s - QSizeF(1, 1)), 6, 6);
            }};
}

Art camera(const QString& name, const QColor& ink)
{
    return {name, {22, 22}, [ink](QPainter& p, const QSizeF&) {
                p.setPen(QPen(ink, 1.6));
                p.setBrush(Qt::NoBrush);
                p.drawRoundedRect(QRectF(2, 6, 18, 13), 2.5, 2.5);
                p.drawRect(QRectF(7, 3.5, 8, 2.5));
                p.drawEllipse(QPointF(11, 12.5), 3.8, 3.8);
            }};
}

Art copiedToWall(const QString& name, bool on)
{
    return {name, {25, 25}, [on](QPainter& p, const QSizeF& s) {
                const QColor ink = on ? kPink : kLightGrey;
                p.setPen(QPen(ink, 1.5));
                p.setBrush(on ? ink : QColor(Qt::white));
                p.drawRoundedRect(QRectF(QPointF(2, 2), s - QSizeF(4, 4)), 4, 4);
                word(p, QRectF(QPointF(0, 0), s), QStringLiteral("墙"), on ? QColor(Qt::white) : ink, 12);
            }};
}

QList<Art> arts()
{
    QList<Art> out;
    out << badge(QStringLiteral("groupActivity"), QColor(0xF5, 0xA6, 0x23), QStringLiteral("活"));
    out << badge(QStringLiteral("grouphandpick"), kPink, QStringLiteral("精"));
    out << badge(QStringLiteral("groupNewPost"), QColor(0x6C, 0xC0, 0x4A), QStringLiteral("新"));
    out << badge(QStringLiteral("groupTop"), QColor(0x4F, 0xA3, 0xD9), QStringLiteral("顶"));
    out << badge(QStringLiteral("zixunIcon"), QColor(0x8E, 0xC6, 0x4F), QStringLiteral("问"));
    // The group lord's mark on the member list.
    out << Art{QStringLiteral("groupLordTag"), {30, 16}, [](QPainter& p, const QSizeF& s) {
                   p.setPen(Qt::NoPen);
                   p.setBrush(QColor(0xF5, 0xA6, 0x23));
                   p.drawRoundedRect(QRectF(QPointF(0, 0), s), 3, 3);
                   word(p, QRectF(QPointF(0, 0), s), QStringLiteral("群主"), Qt::white, 10);
               }};
    out << tagBack(QStringLiteral("groupDetailsGray"), QColor(0xF2, 0xF2, 0xF2), QColor(0xDD, 0xDD, 0xDD));
    out << tagBack(QStringLiteral("groupDetailsPink"), kPink, kPink);
    out << pill(QStringLiteral("buttonSelected"), kPink, kPink);
    out << pill(QStringLiteral("buttonUnselected"), QColor(0xEE, 0xEE, 0xEE), QColor(0xD0, 0xD0, 0xD0));
    // The group header's logo until the group's own arrives: a paw.
    out << Art{QStringLiteral("sideBarHeaderDefault"), {70, 70}, [](QPainter& p, const QSizeF& s) {
                   p.setPen(Qt::NoPen);
                   p.setBrush(QColor(0xF2, 0xE6, 0xDA));
                   p.drawEllipse(QRectF(QPointF(0, 0), s));
                   p.setBrush(QColor(0xD9, 0x90, 0x4A));
                   p.drawEllipse(QRectF(24, 34, 22, 18));
                   for (const QPointF& c : {QPointF(22, 28), QPointF(30, 21), QPointF(40, 21), QPointF(48, 28)})
                       p.drawEllipse(c, 5, 6);
               }};
    // The new-post button: a pen over a sheet.
    for (bool lit : {false, true}) {
        out << Art{lit ? QStringLiteral("addPostHighlighted") : QStringLiteral("addPostNormal"), {30, 30},
                   [lit](QPainter& p, const QSizeF&) {
                       const QColor ink = lit ? QColor(255, 255, 255, 150) : QColor(Qt::white);
                       p.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                       p.setBrush(Qt::NoBrush);
                       p.drawRoundedRect(QRectF(5, 6, 16, 19), 2, 2);
                       p.drawLine(QPointF(13, 19), QPointF(25, 7));
                       p.drawLine(QPointF(22, 5), QPointF(27, 10));
                   }};
    }
    // The post bar: a speech bubble, an arrow out of a tray, a bin.
    out << Art{QStringLiteral("groupReplyIcon"), {18, 18}, [](QPainter& p, const QSizeF&) {
                   p.setPen(QPen(kGrey, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                   p.setBrush(Qt::NoBrush);
                   QPainterPath bubble;
                   bubble.addRoundedRect(QRectF(2, 3, 14, 10), 3, 3);
                   p.drawPath(bubble);
                   p.drawPolyline(QPolygonF({QPointF(6, 13), QPointF(5, 16.5), QPointF(9.5, 13)}));
               }};
    out << Art{QStringLiteral("groupShareIcon"), {18, 18}, [](QPainter& p, const QSizeF&) {
                   p.setPen(QPen(kGrey, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                   p.setBrush(Qt::NoBrush);
                   p.drawPolyline(QPolygonF({QPointF(3, 9), QPointF(3, 16), QPointF(15, 16), QPointF(15, 9)}));
                   p.drawLine(QPointF(9, 12), QPointF(9, 2));
                   p.drawPolyline(QPolygonF({QPointF(5.5, 5.5), QPointF(9, 2), QPointF(12.5, 5.5)}));
               }};
    out << Art{QStringLiteral("groupDeleteIcon"), {18, 18}, [](QPainter& p, const QSizeF&) {
                   p.setPen(QPen(kGrey, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                   p.setBrush(Qt::NoBrush);
                   p.drawLine(QPointF(2.5, 4.5), QPointF(15.5, 4.5));
                   p.drawRect(QRectF(7, 2, 4, 2.5));
                   p.drawPolyline(QPolygonF({QPointF(4, 5), QPointF(5, 16), QPointF(13, 16), QPointF(14, 5)}));
               }};
    out << Art{QStringLiteral("groupVideoPlay"), {40, 40}, [](QPainter& p, const QSizeF& s) {
                   p.setPen(QPen(Qt::white, 2));
                   p.setBrush(QColor(0, 0, 0, 100));
                   p.drawEllipse(QRectF(QPointF(2, 2), s - QSizeF(4, 4)));
                   p.setPen(Qt::NoPen);
                   p.setBrush(Qt::white);
                   p.drawPolygon(QPolygonF({QPointF(16, 12), QPointF(29, 20), QPointF(16, 28)}));
               }};
    out << camera(QStringLiteral("cameraPublishBtnNormal"), kGrey);
    out << camera(QStringLiteral("cameraPublishBtnHighlighted"), kPink);
    out << copiedToWall(QStringLiteral("copiedToWall_highlighted"), true);
    out << copiedToWall(QStringLiteral("copiedToWall_normal"), false);
    // A group banner until its picture arrives: a grey picture sign.
    out << Art{QStringLiteral("photoWallDefault"), {60, 60}, [](QPainter& p, const QSizeF&) {
                   p.setPen(QPen(kLightGrey, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                   p.setBrush(Qt::NoBrush);
                   p.drawRoundedRect(QRectF(12, 16, 36, 28), 3, 3);
                   p.drawPolyline(QPolygonF({QPointF(16, 40), QPointF(26, 28), QPointF(33, 35), QPointF(37, 31),
                                             QPointF(44, 40)}));
                   p.drawEllipse(QPointF(38, 23), 3, 3);
               }};
    // The first-use guide of the group tab: the screen dimmed, a ring round
    // the new-post button at the top right and a line of text under it. A
    // tap on the ring (x above 260, y below 60) closes it.
    out << Art{QStringLiteral("postPublishGuideImage"), {320, 568}, [](QPainter& p, const QSizeF& s) {
                   p.fillRect(QRectF(QPointF(0, 0), s), QColor(0, 0, 0, 170));
                   p.setPen(QPen(Qt::white, 2, Qt::DashLine));
                   p.setBrush(Qt::NoBrush);
                   p.drawEllipse(QPointF(291, 42), 22, 22);
                   p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                   p.drawPolyline(QPolygonF({QPointF(280, 70), QPointF(250, 110), QPointF(220, 120)}));
                   p.drawPolyline(QPolygonF({QPointF(272, 72), QPointF(280, 70), QPointF(282, 79)}));
                   word(p, QRectF(40, 110, 180, 30), QStringLiteral("点这里发帖"), Qt::white, 18);
                   word(p, QRectF(40, 140, 180, 24), QStringLiteral("先选一个群组，再写下你的帖子"), Qt::white, 12, false);
               }};
    return out;
}

} // namespace

int main(int argc, char** argv) { return art::writeArts(argc, argv, arts); }
