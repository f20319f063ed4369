// Draws the pictures of the media menu, the photo filter editor and the crop
// screen into the bundle at scales 1 and 2: the buttons, the strip toggle,
// the first-use guide, and the filter strip's thumbnails, each one the same
// drawn sample put through its filter type so the strip shows what it does.
#include "resources/tools/ArtTool.h"

#include <QLinearGradient>
#include <QPainterPath>

#include "platform/imaging/FilterSet.h"

namespace {

const QColor kHouse(0xF9, 0x6B, 0x61);
const QColor kGrey(0x7B, 0x7B, 0x7B);

using art::Art;

// The strip's sample: a sunny meadow with a cat's face.
void sample(QPainter& p, const QSizeF& s)
{
    // All positions are fractions of the size, so the scene fits the rectangle it is given. At 40
    // x 40 points the horizon lies at y = 24 and the sun, radius 4, sits at (32, 7.2).
    const qreal w = s.width(), h = s.height();
    QLinearGradient sky(0, 0, 0, h * 0.6);
    sky.setColorAt(0, QColor(90, 160, 230));
    sky.setColorAt(1, QColor(200, 225, 245));
    p.fillRect(QRectF(0, 0, w, h * 0.6), sky);
    p.fillRect(QRectF(0, h * 0.6, w, h * 0.4), QColor(90, 170, 70));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 210, 60));
    p.drawEllipse(QPointF(w * 0.8, h * 0.18), w * 0.1, w * 0.1);
    // The cat.
    const QPointF c(w * 0.45, h * 0.58);
    // Every part of the cat is a multiple of this radius, 10.4 at a width of 40. The ears are
    // drawn before the head, which then covers their lower edges.
    const qreal r = w * 0.26;
    QPainterPath ears;
    ears.moveTo(c.x() - r * 0.9, c.y() - r * 0.3);
    ears.lineTo(c.x() - r * 0.7, c.y() - r * 1.25);
    ears.lineTo(c.x() - r * 0.15, c.y() - r * 0.8);
    ears.moveTo(c.x() + r * 0.9, c.y() - r * 0.3);
    ears.lineTo(c.x() + r * 0.7, c.y() - r * 1.25);
    ears.lineTo(c.x() + r * 0.15, c.y() - r * 0.8);
    p.setBrush(QColor(240, 150, 60));
    p.drawPath(ears);
    p.drawEllipse(c, r, r * 0.85);
    p.setBrush(QColor(40, 30, 20));
    p.drawEllipse(QPointF(c.x() - r * 0.38, c.y() - r * 0.1), r * 0.12, r * 0.16);
    p.drawEllipse(QPointF(c.x() + r * 0.38, c.y() - r * 0.1), r * 0.12, r * 0.16);
    p.setBrush(QColor(230, 100, 110));
    p.drawEllipse(QPointF(c.x(), c.y() + r * 0.2), r * 0.1, r * 0.07);
}

// Sets the painter to outlines only and clears the brush, so a drawing that wants a filled part
// must set its brush after this call, as the rotate arrow and the video triangle do.
void strokeIcon(QPainter& p, const QColor& col, qreal width = 2.0)
{
    p.setPen(QPen(col, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
}

// The drawings run later, inside writeArts: once on a device that only records text, then once per
// scale. Each must therefore draw the same on every call and work in points.
QList<Art> arts()
{
    QList<Art> out;
    // Bottom bar buttons of the editor and the crop screen (64 x 50).
    out << Art{QStringLiteral("photoEditCancel"), {44, 44}, [](QPainter& p, const QSizeF&) {
                   strokeIcon(p, kGrey, 2.5);
                   p.drawLine(QPointF(14, 14), QPointF(30, 30));
                   p.drawLine(QPointF(30, 14), QPointF(14, 30));
               }};
    out << Art{QStringLiteral("photoEditOk"), {44, 44}, [](QPainter& p, const QSizeF&) {
                   strokeIcon(p, kHouse, 3);
                   p.drawPolyline(QPolygonF({QPointF(12, 23), QPointF(19, 30), QPointF(32, 15)}));
               }};
    out << Art{QStringLiteral("photoEditRotate"), {44, 44}, [](QPainter& p, const QSizeF&) {
                   strokeIcon(p, kGrey, 2.2);
                   // Qt counts arc angles in sixteenths of a degree, anticlockwise from three
                   // o'clock. This arc starts at the top, (22, 12), and its span of -270 degrees
                   // runs clockwise to (12, 22), leaving the upper left quarter open.
                   p.drawArc(QRectF(12, 12, 20, 20), 90 * 16, -270 * 16);
                   p.setBrush(kGrey);
                   p.setPen(Qt::NoPen);
                   p.drawPolygon(QPolygonF({QPointF(22, 8), QPointF(28, 12), QPointF(22, 16)}));
               }};
    out << Art{QStringLiteral("photoEditCrop"), {44, 44}, [](QPainter& p, const QSizeF&) {
                   strokeIcon(p, kGrey, 2.2);
                   // Two L shapes with corners at (16, 28) and (28, 16) cross and close a 12-point
                   // square between them.
                   p.drawPolyline(QPolygonF({QPointF(16, 9), QPointF(16, 28), QPointF(35, 28)}));
                   p.drawPolyline(QPolygonF({QPointF(9, 16), QPointF(28, 16), QPointF(28, 35)}));
               }};
    // The strip toggle: hidden strip (normal) and shown strip (highlighted).
    for (bool lit : {false, true}) {
        // `lit` is captured by value because the drawing runs after the loop is over.
        out << Art{lit ? QStringLiteral("photoFilterHighlighted") : QStringLiteral("photoFilterNormal"),
                   {44, 44}, [lit](QPainter& p, const QSizeF&) {
                       const QColor col = lit ? kHouse : kGrey;
                       strokeIcon(p, col, 2);
                       p.drawEllipse(QPointF(18, 19), 8, 8);
                       p.drawEllipse(QPointF(26, 19), 8, 8);
                       p.drawEllipse(QPointF(22, 26), 8, 8);
                   }};
    }
    // The media menu's four choices (48 x 48).
    out << Art{QStringLiteral("cameraMenuPicture"), {48, 48}, [](QPainter& p, const QSizeF&) {
                   strokeIcon(p, kHouse, 2.5);
                   p.drawRoundedRect(QRectF(7, 14, 34, 24), 4, 4);
                   p.drawRect(QRectF(17, 9, 14, 5));
                   p.drawEllipse(QPointF(24, 26), 7, 7);
               }};
    out << Art{QStringLiteral("cameraMenuAlbum"), {48, 48}, [](QPainter& p, const QSizeF&) {
                   strokeIcon(p, kHouse, 2.5);
                   p.drawRoundedRect(QRectF(8, 10, 32, 28), 3, 3);
                   p.drawPolyline(QPolygonF({QPointF(10, 34), QPointF(20, 22), QPointF(27, 29), QPointF(31, 25),
                                             QPointF(38, 32)}));
                   p.drawEllipse(QPointF(31, 17), 3, 3);
               }};
    out << Art{QStringLiteral("cameraMenuVideo"), {48, 48}, [](QPainter& p, const QSizeF&) {
                   strokeIcon(p, kHouse, 2.5);
                   p.drawRoundedRect(QRectF(8, 10, 32, 28), 3, 3);
                   p.setBrush(kHouse);
                   p.setPen(Qt::NoPen);
                   p.drawPolygon(QPolygonF({QPointF(20, 17), QPointF(31, 24), QPointF(20, 31)}));
               }};
    out << Art{QStringLiteral("cameraMenuRecord"), {48, 48}, [](QPainter& p, const QSizeF&) {
                   strokeIcon(p, kHouse, 2.5);
                   p.drawRoundedRect(QRectF(5, 14, 26, 20), 4, 4);
                   p.drawPolygon(QPolygonF({QPointF(31, 21), QPointF(43, 15), QPointF(43, 33), QPointF(31, 27)}));
               }};
    return out;
}

// An entry's place in the list is its filter type, 0 to 16, which allArts passes on to thumbnail.
// The number inside the name is not the type: "Toaster_4" stands at 3. Reordering the list would
// put pictures under the wrong names.
const QStringList& stripNames()
{
    static const QStringList names{"proII_3",  "Normal_1",   "Nashville_2", "Toaster_4",  "Amaro_5",    "1997_6",
                                   "Lo-fi_7",  "Walden_8",   "Hudson_9",    "Hefe_10",    "Brannan_11", "Sutro_12",
                                   "Rise_13",  "Valencia_14", "Earlybird_15", "Sierra_16", "Inkwell_17"};
    return names;
}

// A strip thumbnail: the sample drawn at the picture's own pixel size, put
// through the type with lookup pictures drawn here rather than read back.
void thumbnail(QPainter& p, const QSizeF& s, int type)
{
    // Device pixels per point: an 80-pixel image for 40 points gives 2, the text-recording device
    // gives 1. The filter then works at the pixel count that is written, with no enlarging
    // afterwards.
    const qreal scale = p.device()->width() / s.width();
    QImage picture((s * scale).toSize(), QImage::Format_RGB32);
    {
        // The block ends this painter before the filter reads the picture. No fill is needed
        // first, as the sample's sky and meadow cover the whole of it.
        QPainter q(&picture);
        q.setRenderHint(QPainter::Antialiasing);
        q.scale(scale, scale);
        sample(q, s);
    }
    using namespace platform::imaging;
    QList<QImage> lookups;
    for (const LookupPictureName& n : lookupPicturesForType(type))
        lookups << drawLookupPicture(n.fileName());
    p.drawImage(QRectF(QPointF(0, 0), s), createFilter(type)->process(picture, lookups));
}

// The first-use guide.
void guide(QPainter& p, const QSizeF& s)
{
    QPainterPath box;
    box.addRoundedRect(QRectF(QPointF(0, 0), s), 12, 12);
    // At alpha 190 of 255 the box lets what lies behind show through, so writeArts finds the
    // picture not opaque and keeps its alpha channel.
    p.fillPath(box, QColor(0, 0, 0, 190));
    QFont f = p.font();
    // The size is in points, since the painter is scaled: 17 becomes 34 pixels in the @2x file.
    // `f` is a copy, so each change needs another setFont to take effect.
    f.setPixelSize(17);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(10, 24, s.width() - 20, 28), Qt::AlignCenter, QStringLiteral("照片编辑小贴士"));
    f.setPixelSize(13);
    p.setFont(f);
    p.drawText(QRectF(20, 64, s.width() - 40, 100), Qt::AlignCenter | Qt::TextWordWrap,
               QStringLiteral("点下方的滤镜给照片换个样子，\n转一转、裁一裁，\n满意了就点右下角的对勾。"));
    p.setPen(kHouse);
    p.drawText(QRectF(10, 166, s.width() - 20, 22), Qt::AlignCenter, QStringLiteral("轻点这里关闭"));
}

// The guide is the only entry that draws text, so it alone gets a ".texts.json" file from
// writeArts.
QList<Art> allArts()
{
    QList<Art> out = arts();
    for (int type = 0; type < stripNames().size(); ++type)
        out << Art{stripNames()[type], {40, 40}, [type](QPainter& p, const QSizeF& s) { thumbnail(p, s, type); }};
    // Shown at half its pixel size: the editor reads the @2x file.
    out << Art{QStringLiteral("photoEditorPromptimage"), {280, 200}, guide};
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    // The function is passed, not its list, so that the pictures are listed and drawn after
    // writeArts has created the QGuiApplication that text drawing needs. The exit code is 2 on a
    // wrong argument count and 1 when a folder or file cannot be written.
    return art::writeArts(argc, argv, allArts);
}
