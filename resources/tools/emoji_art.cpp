// Draws the 40 animated emoji pictures ("<name>.gif", 44 x 44 pixels, a few
// frames each with unequal delays, one transparent colour) and the emoji
// board's delete key ("backFace") into the bundle. Qt writes no GIF, so the
// frames are drawn with QPainter and written with giflib.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <cstdio>
#include <functional>
#include <vector>

#include "resources/tools/ArtTool.h"
#include "resources/tools/GifWriter.h"

namespace {

// Only the canvas follows this constant. The drawings use fixed coordinates made for 44 pixels,
// with (22, 22) as the middle, so another side would need them redrawn.
constexpr int kSide = 44;

// Colours on the palette's grid, so that large areas stay flat.
const QColor kFace(255, 212, 51);
const QColor kFaceEdge(204, 128, 0);
const QColor kInk(51, 42, 0);
const QColor kRedC(255, 42, 51);
const QColor kPink(255, 128, 153);
const QColor kBlueC(51, 170, 255);
const QColor kWhite(255, 255, 255);
const QColor kGreenC(102, 212, 51);

enum Eyes { Dots, Closed, Happy, Crosses, Wide, Hearts, Wink, Shades, Spirals, Angry, Sad, Sideways };
enum Mouth { Smile, Frown, OpenO, Flat, Grin, Kiss, Pout, Zip, Wavy, Tongue, BigOpen };
enum Extra { None, Tears, Blush, Zzz, Sweat, FloatHearts, Clap, Question, Shock, Green, Steam, Flowers };

// The member order matters: main's table fills it by position, as in {Wink, Tongue, None}.
struct FaceSpec {
    Eyes eyes;
    Mouth mouth;
    Extra extra;
};

// Leaves the painter without a pen and with `col` as its brush, so a caller that strokes a line
// afterwards must set its pen again.
void dot(QPainter& p, QPointF c, qreal r, const QColor& col)
{
    p.setPen(Qt::NoPen);
    p.setBrush(col);
    p.drawEllipse(c, r, r);
}

// `c` is near the middle and `s` sets the scale: the notch lies 0.4 s above `c` and the tip 0.9 s
// below. For s = 12 at (22, 22) that is y = 17.2 and y = 32.8.
void heartPath(QPainter& p, QPointF c, qreal s, const QColor& col)
{
    QPainterPath h;
    h.moveTo(c.x(), c.y() + s * 0.9);
    h.cubicTo(c.x() - s * 1.4, c.y() - s * 0.2, c.x() - s * 0.6, c.y() - s * 1.2, c.x(), c.y() - s * 0.4);
    h.cubicTo(c.x() + s * 0.6, c.y() - s * 1.2, c.x() + s * 1.4, c.y() - s * 0.2, c.x(), c.y() + s * 0.9);
    p.setPen(Qt::NoPen);
    p.fillPath(h, col);
}

// Draws one eye around `c`. `left` mirrors the shapes that differ between the two sides, and `t`,
// 0 to 1 over the animation, moves or swells some of them. Each case sets its pen, itself or
// through a helper, because earlier drawing leaves its own behind.
void drawEye(QPainter& p, Eyes eyes, QPointF c, bool left, qreal t, bool blink)
{
    QPen ink(kInk, 1.8, Qt::SolidLine, Qt::RoundCap);
    p.setBrush(Qt::NoBrush);
    // Only these eyes can blink, as a short flat line; the others, such as closed, winking or
    // heart eyes, go on to their own shape.
    if (blink && (eyes == Dots || eyes == Wide || eyes == Angry || eyes == Sad || eyes == Sideways)) {
        p.setPen(ink);
        p.drawLine(c + QPointF(-2.5, 0), c + QPointF(2.5, 0));
        return;
    }
    switch (eyes) {
    case Dots: dot(p, c, 2.2, kInk); break;
    case Sideways: dot(p, c + QPointF(left ? -1.2 : 1.2, 0) * (1 + t), 2.2, kInk); break;
    // A negative span runs clockwise from three o'clock through the bottom, so the lid sags;
    // Happy's positive span takes the upper half instead.
    case Closed: p.setPen(ink); p.drawArc(QRectF(c.x() - 3, c.y() - 1, 6, 4), 0, -180 * 16); break;
    case Happy: p.setPen(ink); p.drawArc(QRectF(c.x() - 3, c.y() - 1, 6, 5), 0, 180 * 16); break;
    case Crosses:
        p.setPen(ink);
        p.drawLine(c + QPointF(-2.5, -2.5), c + QPointF(2.5, 2.5));
        p.drawLine(c + QPointF(-2.5, 2.5), c + QPointF(2.5, -2.5));
        break;
    case Wide: dot(p, c, 3.6, kWhite); dot(p, c, 1.8 + t, kInk); break;
    case Hearts: heartPath(p, c, 3.2 + t, kRedC); break;
    case Wink:
        if (left) dot(p, c, 2.2, kInk);
        else { p.setPen(ink); p.drawArc(QRectF(c.x() - 3, c.y() - 2, 6, 5), 0, 180 * 16); }
        break;
    case Shades: p.setPen(Qt::NoPen); p.setBrush(kInk); p.drawRoundedRect(QRectF(c.x() - 5, c.y() - 3, 10, 6), 2, 2); break;
    case Spirals:
        // Three nested arcs of 270 degrees, each starting a quarter turn after the one inside it.
        // One full turn over `t` brings the last frame back to the first frame's picture, so the
        // loop closes.
        p.setPen(QPen(kInk, 1.2));
        for (int i = 0; i < 3; ++i)
            p.drawArc(QRectF(c.x() - 1 - i * 1.2, c.y() - 1 - i * 1.2, 2 + i * 2.4, 2 + i * 2.4), int(t * 360 * 16) + i * 90 * 16, 270 * 16);
        break;
    case Angry:
        dot(p, c + QPointF(0, 1), 2, kInk);
        p.setPen(ink);
        // The brow's inner end is the lower one here and the higher one for Sad. The signs mirror
        // it for the other eye.
        p.drawLine(c + QPointF(left ? -4 : 4, -4), c + QPointF(left ? 2 : -2, -2));
        break;
    case Sad:
        dot(p, c + QPointF(0, 1), 2, kInk);
        p.setPen(ink);
        p.drawLine(c + QPointF(left ? -4 : 4, -2), c + QPointF(left ? 2 : -2, -4.5));
        break;
    }
}

void drawMouth(QPainter& p, Mouth mouth, QPointF c, qreal t)
{
    QPen ink(kInk, 1.8, Qt::SolidLine, Qt::RoundCap);
    p.setBrush(Qt::NoBrush);
    switch (mouth) {
    case Smile: p.setPen(ink); p.drawArc(QRectF(c.x() - 6, c.y() - 5, 12, 8), 200 * 16, 140 * 16); break;
    case Frown: p.setPen(ink); p.drawArc(QRectF(c.x() - 5, c.y(), 10, 7), 20 * 16, 140 * 16); break;
    case OpenO: p.setPen(Qt::NoPen); p.setBrush(kInk); p.drawEllipse(c + QPointF(0, 1), 2.5 + t, 3 + t); break;
    case BigOpen: p.setPen(Qt::NoPen); p.setBrush(kInk); p.drawEllipse(c + QPointF(0, 1), 4, 3.5 + 1.5 * t); break;
    case Flat: p.setPen(ink); p.drawLine(c + QPointF(-4, 1), c + QPointF(4, 1)); break;
    case Grin: {
        QPainterPath d;
        d.moveTo(c.x() - 7, c.y() - 2);
        d.quadTo(c.x(), c.y() + 9 + 2 * t, c.x() + 7, c.y() - 2);
        d.closeSubpath();
        p.fillPath(d, kInk);
        p.fillRect(QRectF(c.x() - 5, c.y() - 1.5, 10, 2), kWhite);
        break;
    }
    case Kiss: heartPath(p, c + QPointF(0, 1), 2.5 + t, kRedC); break;
    case Pout: p.setPen(ink); p.drawArc(QRectF(c.x() - 3, c.y() - 2, 6, 6), 90 * 16, 180 * 16); p.drawArc(QRectF(c.x() - 3, c.y() + 1, 6, 6), 90 * 16, 180 * 16); break;
    case Zip:
        p.setPen(ink);
        p.drawLine(c + QPointF(-6, 1), c + QPointF(6, 1));
        for (int i = -5; i <= 5; i += 2)
            p.drawLine(c + QPointF(i, -1), c + QPointF(i, 3));
        break;
    case Wavy: {
        p.setPen(ink);
        QPainterPath w;
        w.moveTo(c.x() - 6, c.y() + 1);
        // Four curves of width 3 bend in turn above and below the line, each control point 2.5 off
        // it. int(t * 2) is 0, then 1 from t = 0.5, then 2 at t = 1, so the wave flips in the
        // middle of the animation and is back at its end.
        for (int i = 0; i < 4; ++i)
            w.quadTo(c.x() - 4.5 + i * 3, c.y() + ((i + int(t * 2)) % 2 ? 3.5 : -1.5), c.x() - 3 + i * 3, c.y() + 1);
        p.drawPath(w);
        break;
    }
    case Tongue:
        p.setPen(ink);
        p.drawArc(QRectF(c.x() - 6, c.y() - 5, 12, 8), 200 * 16, 140 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(kPink);
        p.drawEllipse(QRectF(c.x() - 2.5, c.y() + 1, 5, 4 + 2 * t));
        break;
    }
}

// Coordinates here are the picture's own, not relative to the face. Blush stays still and Flowers
// uses the frame number; the other extras move or grow one way with `t`, so they jump back when
// the loop restarts.
void drawExtra(QPainter& p, Extra extra, qreal t, int frame)
{
    switch (extra) {
    case None: break;
    case Tears: dot(p, QPointF(13, 24 + 10 * t), 2.2, kBlueC); dot(p, QPointF(31, 26 + 10 * t), 2.2, kBlueC); break;
    case Blush: dot(p, QPointF(11, 26), 3, QColor(255, 128, 102)); dot(p, QPointF(33, 26), 3, QColor(255, 128, 102)); break;
    case Zzz: {
        QPen pen(kBlueC, 1.6);
        p.setPen(pen);
        const qreal y = 12 - 8 * t;
        QPolygonF z({QPointF(32, y), QPointF(38, y), QPointF(32, y + 6), QPointF(38, y + 6)});
        p.drawPolyline(z);
        break;
    }
    case Sweat: dot(p, QPointF(34, 11 + 6 * t), 2.5, kBlueC); break;
    case FloatHearts: heartPath(p, QPointF(36, 12 - 8 * t), 3.5, kRedC); break;
    case Clap:
        p.setPen(QPen(kFaceEdge, 1));
        p.setBrush(kFace);
        p.drawEllipse(QPointF(16 + 4 * t, 37), 4.5, 4);
        p.drawEllipse(QPointF(28 - 4 * t, 37), 4.5, 4);
        break;
    case Question: {
        p.setPen(QPen(kBlueC, 2.2, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        const qreal y = 2 + 2 * t;
        // Starting at the left and running 270 degrees clockwise, the hook ends at its bottom,
        // (37, y + 7), where the stem begins.
        p.drawArc(QRectF(33, y, 8, 7), 180 * 16, -270 * 16);
        p.drawLine(QPointF(37, y + 7), QPointF(37, y + 9));
        dot(p, QPointF(37, y + 12), 1.2, kBlueC);
        break;
    }
    case Shock:
        p.setPen(QPen(kRedC, 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(38, 2 + 2 * t), QPointF(38, 9 + 2 * t));
        dot(p, QPointF(38, 12.5 + 2 * t), 1.3, kRedC);
        break;
    case Green: {
        QColor g = kGreenC;
        g.setAlpha(255);
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(QRectF(17, 30, 10, 4 + 6 * t));
        break;
    }
    case Steam:
        p.setPen(QPen(QColor(170, 170, 170), 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(QRectF(3, 2 - 3 * t, 6, 6), 0, 180 * 16);
        p.drawArc(QRectF(35, 2 - 3 * t, 6, 6), 0, 180 * 16);
        break;
    case Flowers: dot(p, QPointF(8 + frame % 2, 8), 3, kPink); dot(p, QPointF(8 + frame % 2, 8), 1.3, kFace); break;
    }
}

// Builds one frame: the face disc, eyes, mouth, then the extra over them all. `frame` must lie in
// 0 to frames - 1, which keeps t in 0 to 1.
QImage faceFrame(const FaceSpec& spec, int frame, int frames)
{
    QImage img(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels. Those left transparent here become palette index 0 in
    // writeGif.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Four frames give 0, 1/3, 2/3 and 1; a single frame takes 0, which avoids a division by zero.
    const qreal t = frames > 1 ? qreal(frame) / (frames - 1) : 0;
    // Half a sine wave: the face rises by up to 1.5 pixels on the way and is back in place on the
    // last frame, so the loop has no jump.
    const qreal bob = qSin(t * M_PI) * 1.5;
    p.translate(0, -bob);
    p.setPen(QPen(kFaceEdge, 1.5));
    p.setBrush(kFace);
    p.drawEllipse(QRectF(4, 5, 36, 36));
    // The blink falls on the last frame of faces with four or five frames; faces with three do not
    // blink.
    const bool blink = frame == frames - 1 && frames > 3;
    drawEye(p, spec.eyes, QPointF(16, 19), true, t, blink);
    drawEye(p, spec.eyes, QPointF(28, 19), false, t, blink);
    drawMouth(p, spec.mouth, QPointF(22, 30), t);
    // Takes the extra out of the bob, since its coordinates are absolute.
    p.resetTransform();
    drawExtra(p, spec.extra, t, frame);
    return img;
}

using Painter = std::function<void(QPainter&, qreal t, int frame)>;

// Gives `draw` the same t as faceFrame computes, but no bob or blink. The painter is new for each
// frame, so a drawing may leave it moved or turned.
QImage objectFrame(const Painter& draw, int frame, int frames)
{
    QImage img(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p, frames > 1 ? qreal(frame) / (frames - 1) : 0, frame);
    return img;
}

void fish(QPainter& p, qreal t, int)
{
    // Both movements use t - 0.5, so the swing is centred: x runs from 20 to 24 and the tilt from
    // -4 to 4 degrees.
    p.translate(22 + 4 * (t - 0.5), 22);
    p.rotate(8 * (t - 0.5));
    QPainterPath body;
    body.addEllipse(QPointF(-3, 0), 13, 8);
    QPainterPath tail;
    tail.moveTo(8, 0);
    tail.lineTo(19, -8 + 3 * t);
    tail.lineTo(19, 8 - 3 * t);
    tail.closeSubpath();
    p.fillPath(tail, QColor(255, 128, 0));
    p.fillPath(body, QColor(255, 170, 51));
    dot(p, QPointF(-10, -2), 1.8, kInk);
}

void tennisBall(QPainter& p, qreal t, int)
{
    // The ball goes up from y = 24 to 16 and down again, as the sine is 0 at both ends.
    p.translate(22, 24 - 8 * qSin(t * M_PI));
    p.rotate(60 * t);
    p.setPen(QPen(QColor(153, 170, 0), 1));
    p.setBrush(QColor(204, 255, 51));
    p.drawEllipse(QPointF(0, 0), 13, 13);
    p.setPen(QPen(kWhite, 2));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(-22, -10, 18, 20), -60 * 16, 120 * 16);
    p.drawArc(QRectF(4, -10, 18, 20), 120 * 16, 120 * 16);
}

void cake(QPainter& p, qreal t, int frame)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 212, 153));
    p.drawRoundedRect(QRectF(8, 24, 28, 14), 3, 3);
    p.setBrush(QColor(255, 128, 153));
    p.drawRoundedRect(QRectF(8, 22, 28, 6), 3, 3);
    p.fillRect(QRectF(21, 12, 2.5, 10), kBlueC);
    QPainterPath flame;
    const qreal sway = frame % 2 ? 1.5 : -1.5;
    flame.moveTo(22 + sway, 3 + 2 * t);
    flame.quadTo(26, 9, 22.2, 12);
    flame.quadTo(18.5, 9, 22 + sway, 3 + 2 * t);
    p.fillPath(flame, QColor(255, 170, 0));
}

void bone(QPainter& p, qreal t, int)
{
    p.translate(22, 22);
    p.rotate(-30 + 25 * t);
    p.setPen(QPen(QColor(170, 170, 153), 1));
    p.setBrush(QColor(255, 255, 204));
    QPainterPath b;
    // With winding fill the overlapping knobs and shaft form one solid shape, and simplified()
    // merges their outlines so that no inner edges are stroked.
    b.setFillRule(Qt::WindingFill);
    b.addRoundedRect(QRectF(-12, -3.5, 24, 7), 3, 3);
    for (int sx : {-1, 1})
        for (int sy : {-1, 1})
            b.addEllipse(QPointF(sx * 13, sy * 4), 4.5, 4.5);
    p.drawPath(b.simplified());
}

void fishBone(QPainter& p, qreal t, int)
{
    // A whole sine wave, down, up and back. With this picture's four frames the offsets are 0,
    // 1.7, -1.7 and 0; three frames would land on 0 each time.
    p.translate(22, 22 + 2 * qSin(t * M_PI * 2));
    p.setPen(QPen(QColor(102, 128, 153), 2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(-12, 0), QPointF(10, 0));
    for (int i = -8; i <= 4; i += 4) {
        p.drawLine(QPointF(i, 0), QPointF(i + 3, -6));
        p.drawLine(QPointF(i, 0), QPointF(i + 3, 6));
    }
    p.drawLine(QPointF(10, 0), QPointF(16, -6 + 2 * t));
    p.drawLine(QPointF(10, 0), QPointF(16, 6 - 2 * t));
    p.setBrush(QColor(153, 170, 204));
    p.drawEllipse(QPointF(-15, 0), 5, 5);
    dot(p, QPointF(-16, -1), 1.3, kInk);
}

void sunnyDay(QPainter& p, qreal t, int)
{
    p.translate(22, 22);
    p.rotate(30 * t);
    p.setPen(QPen(QColor(255, 170, 0), 2.5, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 8; ++i) {
        p.drawLine(QPointF(0, -13), QPointF(0, -19));
        // Eight turns of 45 degrees add up to a full circle, so the painter ends at the angle it
        // began with.
        p.rotate(45);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 212, 0));
    p.drawEllipse(QPointF(0, 0), 10, 10);
}

void heart(QPainter& p, qreal t, int)
{
    heartPath(p, QPointF(22, 22), 12 + 3 * qSin(t * M_PI), kRedC);
}

void balloon(QPainter& p, qreal t, int)
{
    p.translate(22 + 3 * (t - 0.5), 0);
    p.setPen(QPen(QColor(102, 102, 102), 1));
    p.drawLine(QPointF(0, 30), QPointF(-2 + 4 * t, 43));
    p.setPen(Qt::NoPen);
    p.setBrush(kRedC);
    p.drawEllipse(QRectF(-10, 4 - 2 * t, 20, 24));
    dot(p, QPointF(-4, 11 - 2 * t), 2.5, QColor(255, 170, 170));
}

void cloud(QPainter& p, qreal t, int)
{
    p.translate(4 * (t - 0.5), 0);
    QPainterPath c;
    c.setFillRule(Qt::WindingFill);
    c.addEllipse(QPointF(15, 25), 8, 7);
    c.addEllipse(QPointF(23, 19), 10, 9);
    c.addEllipse(QPointF(31, 25), 8, 7);
    // The rectangle fills the space between the lower puffs; its bottom edge, y = 32, matches
    // their lowest points and gives the cloud a flat base.
    c.addRect(QRectF(15, 25, 16, 7));
    p.setPen(QPen(QColor(153, 170, 204), 1.2));
    p.setBrush(kWhite);
    p.drawPath(c.simplified());
}

void flowers(QPainter& p, qreal t, int)
{
    p.setPen(QPen(kGreenC, 2));
    for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(22, 42), QPointF(12 + i * 10 + 2 * (t - 0.5), 16 + (i == 1 ? -4 : 2)));
    const QColor petals[3] = {kPink, kRedC, QColor(255, 170, 0)};
    for (int i = 0; i < 3; ++i) {
        // The sway term is the same as for the stems, which end 2 below each head's centre, so
        // heads and stems move together. Drawn later, the heads cover the stem ends.
        const QPointF c(12 + i * 10 + 2 * (t - 0.5), 14 + (i == 1 ? -4 : 2));
        for (int k = 0; k < 5; ++k) {
            const qreal a = k * 72 + 20 * t;
            dot(p, c + QPointF(3.5 * qCos(qDegreesToRadians(a)), 3.5 * qSin(qDegreesToRadians(a))), 3, petals[i]);
        }
        dot(p, c, 2, QColor(255, 255, 102));
    }
}

// The delete key: a tag pointing left with a cross, light on the dark board.
void backFace(QPainter& p, const QSizeF&)
{
    QPainterPath tag;
    tag.moveTo(1, 11);
    tag.lineTo(7, 4);
    tag.lineTo(20, 4);
    tag.quadTo(21, 4, 21, 5);
    tag.lineTo(21, 17);
    tag.quadTo(21, 18, 20, 18);
    tag.lineTo(7, 18);
    tag.closeSubpath();
    p.setPen(QPen(QColor(230, 230, 230), 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tag);
    p.drawLine(QPointF(10.5, 8), QPointF(16.5, 14));
    p.drawLine(QPointF(16.5, 8), QPointF(10.5, 14));
}

} // namespace

// The GIFs go to the bundle's "emoji" folder, the delete key to its "images" folder. The
// QGuiApplication exists only once writeArts runs, so the emoji drawings must not draw text, which
// needs one.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s BUNDLE_DIR\n", argv[0]);
        return 2;
    }
    QDir out(QString::fromLocal8Bit(argv[1]));
    out.mkpath(QStringLiteral("emoji"));
    const QString dir = out.filePath(QStringLiteral("emoji"));

    // The table's order: 30 faces, then 10 things.
    const QStringList names{
        QStringLiteral("生气"), QStringLiteral("疑问"), QStringLiteral("睡觉"), QStringLiteral("耍帅"),
        QStringLiteral("花心"), QStringLiteral("鼓掌"), QStringLiteral("亲亲"), QStringLiteral("伤心"),
        QStringLiteral("偷笑"), QStringLiteral("发呆"), QStringLiteral("可怜"), QStringLiteral("可爱"),
        QStringLiteral("呵呵"), QStringLiteral("哭泣"), QStringLiteral("嘻嘻"), QStringLiteral("害羞"),
        QStringLiteral("悲伤"), QStringLiteral("想吐"), QStringLiteral("撇嘴"), QStringLiteral("闭嘴"),
        QStringLiteral("吃惊"), QStringLiteral("哈哈"), QStringLiteral("哈喽"), QStringLiteral("委屈"),
        QStringLiteral("微笑"), QStringLiteral("抓狂"), QStringLiteral("挤眼"), QStringLiteral("撅嘴"),
        QStringLiteral("文艺"), QStringLiteral("犯晕"), QStringLiteral("小鱼"), QStringLiteral("网球"),
        QStringLiteral("蛋糕"), QStringLiteral("骨头"), QStringLiteral("鱼骨"), QStringLiteral("晴天"),
        QStringLiteral("桃心"), QStringLiteral("气球"), QStringLiteral("浮云"), QStringLiteral("鲜花"),
    };
    // Row i belongs to names[i], and `things` continues from name 30. A new emoji needs its name
    // and its entry at matching places; a new face also moves the 30 that the loop uses to tell
    // the two tables apart.
    const FaceSpec faces[30] = {
        {Angry, Frown, Steam},     {Dots, Flat, Question},   {Closed, Flat, Zzz},      {Shades, Smile, None},
        {Hearts, Smile, None},     {Happy, Grin, Clap},      {Closed, Kiss, FloatHearts}, {Sad, Frown, Tears},
        {Happy, Smile, Blush},     {Dots, OpenO, None},      {Wide, Frown, Sweat},     {Wide, Smile, Blush},
        {Happy, Flat, None},       {Closed, BigOpen, Tears}, {Happy, Grin, None},      {Closed, Smile, Blush},
        {Sad, Wavy, Tears},        {Crosses, OpenO, Green},  {Sideways, Wavy, None},   {Dots, Zip, None},
        {Wide, BigOpen, Shock},    {Happy, BigOpen, None},   {Dots, Grin, Flowers},    {Sad, Pout, Sweat},
        {Dots, Smile, None},       {Crosses, BigOpen, Steam}, {Wink, Tongue, None},    {Dots, Pout, None},
        {Shades, Flat, Flowers},   {Spirals, Wavy, None},
    };
    const Painter things[10] = {fish, tennisBall, cake, bone, fishBone, sunnyDay, heart, balloon, cloud, flowers};
    // Unequal delays (hundredths of a second), shifted per emoji.
    const int delays[5] = {30, 12, 20, 8, 25};

    int failed = 0;
    for (int i = 0; i < names.size(); ++i) {
        // Three, four or five frames in turn. faceFrame blinks only with more than three, so every
        // third face, starting with the first, never does.
        const int frames = 3 + i % 3;
        std::vector<QImage> images;
        std::vector<int> times;
        for (int f = 0; f < frames; ++f) {
            images.push_back(i < 30 ? faceFrame(faces[i], f, frames) : objectFrame(things[i - 30], f, frames));
            // The offset `i` starts each emoji elsewhere in the cycle: at i = 4 there are four
            // frames, lasting 25, 30, 12 and 20. With five frames at most, no delay is used twice
            // within one picture.
            times.push_back(delays[(f + i) % 5]);
        }
        const QString path = QDir(dir).filePath(names[i] + QStringLiteral(".gif"));
        // One failure does not stop the loop, so a run names each picture it could not write. The
        // exit code is then 1 and the delete key is not drawn.
        if (!bobowo_art::writeGif(path, images, times)) {
            std::fprintf(stderr, "could not write %s\n", qPrintable(path));
            ++failed;
        }
    }
    // The delete key goes with the other tools' pictures.
    if (failed)
        return 1;
    return art::writeArts(argc, argv,
                          [] { return QList<art::Art>{{QStringLiteral("backFace"), QSizeF(22, 22), backFace}}; });
}
