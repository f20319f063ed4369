// Draws the pictures of the photo wall tab (the camera button, the title's
// triangles, the filter menu's icons and the first-use guide) into the bundle.
#include "resources/tools/ArtTool.h"

#include <QPainterPath>

namespace {

const QColor kRed(0xF9, 0x6B, 0x61);
const QColor kPink(245, 157, 148);
const QColor kGrey(123, 123, 123);

// The proportions follow the size, so the icons and the guide can share this drawing. The caller's
// pen and brush are changed and not put back.
void camera(QPainter& p, const QSizeF& s, const QColor& c)
{
    p.setPen(QPen(c, 1.8));
    p.setBrush(Qt::NoBrush);
    const QRectF body(1.5, s.height() * 0.3, s.width() - 3, s.height() * 0.58);
    p.drawRoundedRect(body, 3, 3);
    // The finder stands on the body: 0.16 + 0.14 of the height is 0.30, where the body starts. At
    // 22 by 22 both edges are at y 6.6.
    p.drawRect(QRectF(s.width() * 0.35, s.height() * 0.16, s.width() * 0.3, s.height() * 0.14));
    p.drawEllipse(body.center(), s.width() * 0.17, s.width() * 0.17);
}

void triangle(QPainter& p, const QSizeF& s, const QColor& c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    // At 11 by 9 the corners are (0, 0), (11, 0) and (5.5, 9), so the tip points down.
    p.drawPolygon(QPolygonF{{0, 0}, {s.width(), 0}, {s.width() / 2, s.height()}});
}

void picture(QPainter& p, const QSizeF& s, const QColor& c)
{
    p.setPen(QPen(c, 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(1, 2, s.width() - 2, s.height() - 4));
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    // At 16 by 16 the hill runs from (2, 13) over (6.4, 7.2) to (10.4, 13), just above the frame's
    // lower edge at y 14. The dot beside its peak is the sun.
    p.drawPolygon(QPolygonF{{2, s.height() - 3}, {s.width() * 0.4, s.height() * 0.45}, {s.width() * 0.65, s.height() - 3}});
    p.drawEllipse(QPointF(s.width() * 0.7, s.height() * 0.35), 1.6, 1.6);
}

void video(QPainter& p, const QSizeF& s, const QColor& c)
{
    p.setPen(QPen(c, 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(1, 3, s.width() * 0.66, s.height() - 6), 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    // The lens narrows towards the body. At 16 by 16 its tip is at x 11.2 and the body ends at
    // 11.56, so the two touch.
    p.drawPolygon(QPolygonF{{s.width() * 0.7, s.height() / 2}, {s.width() - 1, 4}, {s.width() - 1, s.height() - 4}});
}

// The guide: the screen dimmed, the camera button ringed, and a note.
void guide(QPainter& p, const QSizeF& s)
{
    p.fillRect(QRectF(QPointF(0, 0), s), QColor(0, 0, 0, 160));
    // The ring's place is counted from the right edge: at a width of 320 the centre is (298, 42).
    const QPointF button(s.width() - 22, 42);
    p.setPen(QPen(Qt::white, 2, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(button, 24, 24);
    // camera() draws from the origin, so the painter is moved by half the icon's 22 to centre it
    // in the ring. The restore brings back page coordinates and also NoBrush, without which the
    // open curve below could be filled.
    p.save();
    p.translate(button - QPointF(11, 11));
    camera(p, QSizeF(22, 22), Qt::white);
    p.restore();
    QPainterPath arrow;
    arrow.moveTo(s.width() - 40, 70);
    arrow.cubicTo(s.width() - 60, 120, s.width() - 110, 140, s.width() - 150, 150);
    p.setPen(QPen(Qt::white, 2));
    p.drawPath(arrow);
    // The two short strokes meet where the curve starts, at (280, 70), so the arrow points up at
    // the ring and its tail leads down to the note.
    p.drawLine(QPointF(s.width() - 40, 70), QPointF(s.width() - 48, 80));
    p.drawLine(QPointF(s.width() - 40, 70), QPointF(s.width() - 30, 78));
    QFont f = p.font();
    f.setPixelSize(18);
    p.setFont(f);
    p.drawText(QRectF(20, 150, s.width() - 40, 30), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("点这里，晒晒你的萌宠"));
    f.setPixelSize(13);
    p.setFont(f);
    p.setPen(QColor(255, 255, 255, 200));
    // The second line starts at y 180, where the first one's box of 150 to 180 ends, so a taller
    // first line must move this one too.
    p.drawText(QRectF(20, 180, s.width() - 40, 24), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("拍照、相册、视频，都可以发布到照片墙"));
}

QList<art::Art> arts()
{
    QList<art::Art> out;
    out << art::Art{QStringLiteral("camera_unselected"), {22, 22}, [](QPainter& p, const QSizeF& s) { camera(p, s, Qt::white); }};
    out << art::Art{QStringLiteral("camera_selected"), {22, 22}, [](QPainter& p, const QSizeF& s) { camera(p, s, kPink); }};
    out << art::Art{QStringLiteral("triangleDownRed"), {11, 9}, [](QPainter& p, const QSizeF& s) { triangle(p, s, kRed); }};
    out << art::Art{QStringLiteral("triangleDownWhite"), {11, 9}, [](QPainter& p, const QSizeF& s) { triangle(p, s, Qt::white); }};
    out << art::Art{QStringLiteral("picIcon_normal"), {16, 16}, [](QPainter& p, const QSizeF& s) { picture(p, s, kGrey); }};
    out << art::Art{QStringLiteral("picIcon_selected"), {16, 16}, [](QPainter& p, const QSizeF& s) { picture(p, s, kPink); }};
    out << art::Art{QStringLiteral("videoIcon_normal"), {16, 16}, [](QPainter& p, const QSizeF& s) { video(p, s, kGrey); }};
    out << art::Art{QStringLiteral("videoIcon_selected"), {16, 16}, [](QPainter& p, const QSizeF& s) { video(p, s, kPink); }};
    // guide already has the painter's signature and picks its own colours, so it needs no lambda
    // around it.
    out << art::Art{QStringLiteral("contentPublishGuideImage"), {320, 568}, guide};
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    return art::writeArts(argc, argv, arts);
}
