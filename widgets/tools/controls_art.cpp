// Draws the widget kit's pictures (segment switches, the pill tab bar, stars,
// the spinner, hints, the review strip's mark and the slideshow's pictures)
// into the bundle at scales 1 and 2, in the house colour 0xF96B61.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>
#include <cstdio>
#include <functional>

#include "resources/tools/ArtTool.h"

namespace {

const QColor kHouse(0xF9, 0x6B, 0x61);
const QColor kGrey(0x9A, 0x9A, 0x9A);
const QColor kGold(0xFF, 0xB8, 0x2E);

// One picture to write. draw works in points within a box of size points, and main scales the
// painter, so the same function serves both scales.
struct Art {
    QString file;  // name without "@2x" and extension
    QString ext;   // "png" or "jpg"
    QSizeF points;
    std::function<void(QPainter&, const QSizeF&)> draw;
    bool bothScales = true;  // jpg pictures are written once, at scale 2
};

// Fills the whole star grey, then the same path again in gold, clipped to the left share given by
// filled. At 20 points wide, 0.5 clips at x = 10; 0 skips the gold and 1 covers the star.
void star(QPainter& p, const QSizeF& s, qreal filled)
{
    const QPainterPath path = art::starPath(QPointF(s.width() / 2, s.height() / 2 + 0.8), s.width() / 2 - 0.5,
                                       s.width() / 5);
    p.fillPath(path, QColor(0xE2, 0xE2, 0xE2));
    if (filled > 0) {
        // The clip must not outlast the gold fill, hence the save and restore.
        p.save();
        p.setClipRect(QRectF(0, 0, s.width() * filled, s.height()));
        p.fillPath(path, kGold);
        p.restore();
    }
}

// Draws one half of a two-part switch. leftEnd says which side keeps its round corners, map
// chooses the pin instead of the list lines, and selected exchanges the colours of ground and
// sign.
void segment(QPainter& p, const QSizeF& s, bool selected, bool leftEnd, bool map)
{
    QPainterPath box;
    // Inset by half the outline's width: a 1 point pen runs along the middle of the path, so the
    // line fills the outermost point and is not cut off.
    const QRectF r(0.5, 0.5, s.width() - 1, s.height() - 1);
    box.addRoundedRect(r, 5, 5);
    // The inner ends are square where the two halves meet.
    QPainterPath square;
    // Covers the inner half: for a left end 50 wide, x from 25 to 49.5. Uniting the two paths also
    // removes the edges inside, so the outline drawn below has no line across the middle.
    square.addRect(leftEnd ? QRectF(r.center().x(), r.top(), r.width() / 2, r.height())
                           : QRectF(r.left(), r.top(), r.width() / 2, r.height()));
    box = box.united(square);
    p.fillPath(box, selected ? QColor(Qt::white) : kHouse);
    p.setPen(QPen(Qt::white, 1));
    p.drawPath(box);
    const QColor ink = selected ? kHouse : QColor(Qt::white);
    p.setPen(QPen(ink, 1.8, Qt::SolidLine, Qt::RoundCap));
    const QPointF c(s.width() / 2, s.height() / 2);
    if (!map) {
        for (int i = -1; i <= 1; ++i) {
            // The round cap turns a point into a dot 1.8 across. In a 30 high picture the rows lie
            // at y = 10, 15 and 20.
            p.drawPoint(QPointF(c.x() - 7, c.y() + i * 5));
            p.drawLine(QPointF(c.x() - 3, c.y() + i * 5), QPointF(c.x() + 8, c.y() + i * 5));
        }
    } else {
        QPainterPath pin;
        pin.addEllipse(QPointF(c.x(), c.y() - 3), 5, 5);
        // The ring stays open so that the ground shows through; the two lines below meet 8 points
        // under the centre and form the pin's tip.
        p.setBrush(Qt::NoBrush);
        p.drawPath(pin);
        p.drawLine(QPointF(c.x() - 3.5, c.y() + 1), QPointF(c.x(), c.y() + 8));
        p.drawLine(QPointF(c.x() + 3.5, c.y() + 1), QPointF(c.x(), c.y() + 8));
    }
}

// Draws a pad and four toes, with u as the scale: at u = 1 the pad is 18 by 16. The painter's pen
// and brush are left changed, so callers set their own before drawing on.
void pawPrint(QPainter& p, const QPointF& c, qreal u, const QColor& col)
{
    p.setPen(Qt::NoPen);
    p.setBrush(col);
    p.drawEllipse(c, 9 * u, 8 * u);
    for (int i = 0; i < 4; ++i) {
        // The angles are -150, -110, -70 and -30 degrees. As y grows downwards, negative angles
        // lie above the pad, evenly on both sides of the upright at -90. At u = 1 the first toe
        // sits about 12 left of c and 9 above it.
        const qreal a = qDegreesToRadians(-150.0 + i * 40.0);
        p.drawEllipse(QPointF(c.x() + 14 * u * qCos(a), c.y() - 2 * u + 14 * u * qSin(a)), 3.6 * u, 4.4 * u);
    }
}

void landscape(QPainter& p, const QSizeF& s, const QColor& sky, const QColor& hill)
{
    QLinearGradient g(0, 0, 0, s.height());
    // The sky is lightest at the top and reaches the given colour at the bottom edge.
    g.setColorAt(0, sky.lighter(130));
    g.setColorAt(1, sky);
    p.fillRect(QRectF(QPointF(0, 0), s), g);
    p.setPen(Qt::NoPen);
    p.setBrush(hill);
    QPainterPath ground;
    ground.moveTo(0, s.height() * 0.7);
    // The hill line runs from 0.7 of the height at the left edge to 0.6 at the right; the lines
    // after it close the shape along the bottom.
    ground.cubicTo(s.width() * 0.3, s.height() * 0.5, s.width() * 0.6, s.height() * 0.85, s.width(), s.height() * 0.6);
    ground.lineTo(s.width(), s.height());
    ground.lineTo(0, s.height());
    ground.closeSubpath();
    p.drawPath(ground);
    // At 320 x 175 the paw stands at about (250, 52) with a scale of about 2.9. Alpha 170 lets the
    // sky show through it.
    pawPrint(p, QPointF(s.width() * 0.78, s.height() * 0.3), s.height() / 60, QColor(255, 255, 255, 170));
}

// Builds the list that main writes out. The names are a contract with the widgets:
// groupSelectedArrow and starShowDefaultBanner, for example, are looked up by these strings, so a
// new name here needs the same change there.
QList<Art> arts()
{
    QList<Art> out;
    // The camera mark of the "审核中" strip.
    out << Art{QStringLiteral("reviewVideomark"), QStringLiteral("png"), {20, 15}, [](QPainter& p, const QSizeF& s) {
                   p.setPen(QPen(QColor(0x36, 0xD0, 0xFC), 1.4));
                   p.setBrush(Qt::NoBrush);
                   p.drawRoundedRect(QRectF(1, 2, s.width() - 7, s.height() - 4), 2, 2);
                   p.setBrush(QColor(0x36, 0xD0, 0xFC));
                   // The lens widens away from the body: in the 20 x 15 picture it spans y 5 to 10
                   // at x = 15 and 3 to 12 at x = 19. The pen is still set, so its edge is stroked
                   // as well.
                   p.drawPolygon(QPolygonF({QPointF(s.width() - 5, 5), QPointF(s.width() - 1, 3),
                                            QPointF(s.width() - 1, s.height() - 3),
                                            QPointF(s.width() - 5, s.height() - 5)}));
               }};
    out << Art{QStringLiteral("groupSelectedArrow"), QStringLiteral("png"), {12, 6}, [](QPainter& p, const QSizeF& s) {
                   QPainterPath arrow;
                   // The tip points up, towards the title above. The height of 6 equals
                   // WidthSegmentedControl's default indicator height, so under a title at least
                   // 12 wide the arrow keeps its own size.
                   arrow.moveTo(0, s.height());
                   arrow.lineTo(s.width() / 2, 0);
                   arrow.lineTo(s.width(), s.height());
                   arrow.closeSubpath();
                   p.fillPath(arrow, kHouse);
               }};
    // Writes two families of names with the same drawings. Passing !map as leftEnd puts the list
    // on the left and the map on the right. The flag is captured by value, because the drawing
    // runs in main, after this loop has ended.
    for (bool map : {false, true}) {
        const QString nearby = map ? QStringLiteral("nearbyMap") : QStringLiteral("nearbyList");
        const QString store = map ? QStringLiteral("segItem_map") : QStringLiteral("segItem_list");
        out << Art{nearby + QStringLiteral("Normal"), QStringLiteral("png"), {50, 30},
                   [map](QPainter& p, const QSizeF& s) { segment(p, s, false, !map, map); }};
        out << Art{nearby + QStringLiteral("Highlighted"), QStringLiteral("png"), {50, 30},
                   [map](QPainter& p, const QSizeF& s) { segment(p, s, true, !map, map); }};
        out << Art{store, QStringLiteral("png"), {50, 30},
                   [map](QPainter& p, const QSizeF& s) { segment(p, s, false, !map, map); }};
        out << Art{store + QStringLiteral("_press"), QStringLiteral("png"), {50, 30},
                   [map](QPainter& p, const QSizeF& s) { segment(p, s, true, !map, map); }};
    }
    out << Art{QStringLiteral("tabBar_bg"), QStringLiteral("png"), {320, 50}, [](QPainter& p, const QSizeF& s) {
                   QLinearGradient g(0, 0, 0, s.height());
                   g.setColorAt(0, QColor(0xFF, 0xFF, 0xFF));
                   g.setColorAt(1, QColor(0xF2, 0xF2, 0xF2));
                   p.fillRect(QRectF(QPointF(0, 0), s), g);
                   // Half a point is exactly one pixel at scale 2: y = 49.5 becomes pixel row 99
                   // of 100.
                   p.fillRect(QRectF(0, s.height() - 0.5, s.width(), 0.5), QColor(0xDD, 0xDD, 0xDD));
               }};
    for (bool pressed : {false, true}) {
        // A small round mark over the tab's title, with a down caret: the
        // tabs open drop-downs.
        out << Art{pressed ? QStringLiteral("tabBarItem_press") : QStringLiteral("tabBarItem"), QStringLiteral("png"),
                   {16, 16}, [pressed](QPainter& p, const QSizeF& s) {
                       const QColor rose(0xED, 0x6A, 0x71);
                       const QRectF ring(1, 1, s.width() - 2, s.height() - 2);
                       p.setPen(QPen(pressed ? rose : kGrey, 1.2));
                       // A transparent brush leaves the ring open in the normal state, so the bar
                       // behind it shows.
                       p.setBrush(pressed ? rose : QColor(Qt::transparent));
                       p.drawEllipse(ring);
                       p.setPen(QPen(pressed ? QColor(Qt::white) : kGrey, 1.5, Qt::SolidLine, Qt::RoundCap));
                       const QPointF c(s.width() / 2, s.height() / 2 + 0.5);
                       // The caret is two strokes meeting at the bottom: from y = 6.7 at 3.5
                       // points to each side down to 10.3 in the middle.
                       p.drawLine(QPointF(c.x() - 3.5, c.y() - 1.8), QPointF(c.x(), c.y() + 1.8));
                       p.drawLine(QPointF(c.x() + 3.5, c.y() - 1.8), QPointF(c.x(), c.y() + 1.8));
                   }};
    }
    // The stepped sliders' thumb: a white knob with a soft ring, centred in
    // its 40-point touch box.
    out << Art{QStringLiteral("slider_thumb"), QStringLiteral("png"), {40, 40}, [](QPainter& p, const QSizeF& s) {
                   const QPointF c(s.width() / 2, s.height() / 2);
                   QRadialGradient shade(c, 13);
                   // The fade begins at 0.75 of radius 13, that is 9.75, just inside the edge of
                   // the 10 point knob, and is gone at 13. Nearer the centre the gradient stays at
                   // its first colour, which the knob covers.
                   shade.setColorAt(0.75, QColor(0, 0, 0, 60));
                   shade.setColorAt(1, QColor(0, 0, 0, 0));
                   p.setPen(Qt::NoPen);
                   p.setBrush(shade);
                   p.drawEllipse(c, 13, 13);
                   p.setBrush(Qt::white);
                   p.setPen(QPen(QColor(0x3A, 0x97, 0xFF), 1.5));
                   p.drawEllipse(c, 10, 10);
                   p.setPen(Qt::NoPen);
                   p.setBrush(QColor(0x3A, 0x97, 0xFF));
                   p.drawEllipse(c, 3, 3);
               }};
    // The filter drop-downs' confirm button: a rounded key with a tick.
    out << Art{QStringLiteral("btn_confirm"), QStringLiteral("png"), {60, 30}, [](QPainter& p, const QSizeF& s) {
                   QPainterPath key;
                   // In 60 x 30 the key covers 44 x 24, so a radius of 12 is half its height and
                   // makes both ends full half circles.
                   key.addRoundedRect(QRectF(8, 3, s.width() - 16, s.height() - 6), 12, 12);
                   p.fillPath(key, kHouse);
                   p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                   const QPointF c(s.width() / 2, s.height() / 2);
                   QPainterPath tick;
                   tick.moveTo(c.x() - 7, c.y());
                   tick.lineTo(c.x() - 2, c.y() + 5);
                   tick.lineTo(c.x() + 8, c.y() - 5);
                   // drawPath fills an open path as if it were closed, so the tick needs an empty
                   // brush to stay a line.
                   p.setBrush(Qt::NoBrush);
                   p.drawPath(tick);
               }};
    out << Art{QStringLiteral("helpHintIV"), QStringLiteral("png"), {260, 200}, [](QPainter& p, const QSizeF& s) {
                   QPainterPath card;
                   card.addRoundedRect(QRectF(QPointF(0, 0), s), 14, 14);
                   p.fillPath(card, QColor(0, 0, 0, 170));
                   // The heights 70, 120 and 175 are fixed and fit a 200 high card, while x
                   // follows the width. At scale 2 the pad ends at y = 86, clear of the arrow's
                   // shaft, which starts at 120.
                   pawPrint(p, QPointF(s.width() / 2, 70), 2.0, kHouse);
                   p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
                   // An arrow pointing down at the ask button.
                   p.drawLine(QPointF(s.width() / 2, 120), QPointF(s.width() / 2, 175));
                   p.drawLine(QPointF(s.width() / 2 - 10, 165), QPointF(s.width() / 2, 175));
                   p.drawLine(QPointF(s.width() / 2 + 10, 165), QPointF(s.width() / 2, 175));
               }};
    out << Art{QStringLiteral("star"), QStringLiteral("png"), {20, 20},
               [](QPainter& p, const QSizeF& s) { star(p, s, 0); }};
    // A fill of 0.5 ends the gold at x = 10, the middle of the star.
    out << Art{QStringLiteral("star_half"), QStringLiteral("png"), {20, 20},
               [](QPainter& p, const QSizeF& s) { star(p, s, 0.5); }};
    out << Art{QStringLiteral("star_highlighted"), QStringLiteral("png"), {20, 20},
               [](QPainter& p, const QSizeF& s) { star(p, s, 1); }};
    out << Art{QStringLiteral("loading"), QStringLiteral("png"), {80, 80}, [](QPainter& p, const QSizeF& s) {
                   // A ring whose arc fades toward its tail, so a turn shows.
                   const QPointF c(s.width() / 2, s.height() / 2);
                   for (int i = 0; i < 12; ++i) {
                       const qreal a = qDegreesToRadians(i * 30.0);
                       QColor col = Qt::white;
                       // Alpha climbs from 0.15 for the first dot to 1 for the last. The angle
                       // grows clockwise on screen, so the brightest dot, at 330 degrees, leads a
                       // clockwise turn with the faintest right in front of it.
                       col.setAlphaF(0.15f + 0.85f * float(i) / 11.0f);
                       p.setPen(Qt::NoPen);
                       p.setBrush(col);
                       // The dots reach 28 + 5 = 33 points from the centre, inside the 40 there
                       // are, so a turning picture cuts none off.
                       p.drawEllipse(QPointF(c.x() + 28 * qCos(a), c.y() + 28 * qSin(a)), 5, 5);
                   }
               }};
    // The size is that of the VBSwithImageView header, so filling it with this placeholder crops
    // nothing.
    out << Art{QStringLiteral("starShowDefaultBanner"), QStringLiteral("png"), {320, 175},
               [](QPainter& p, const QSizeF& s) { landscape(p, s, QColor(0xF7, 0xC6, 0xC2), QColor(0xF9, 0x9B, 0x93)); }};
    out << Art{QStringLiteral("commonHeadDefaultView"), QStringLiteral("png"), {26, 26}, [](QPainter& p, const QSizeF& s) {
                   p.setPen(Qt::NoPen);
                   p.setBrush(QColor(0xE6, 0xE6, 0xE6));
                   p.drawEllipse(QRectF(QPointF(0, 0), s));
                   // The toes rise above the paw's centre, so it is set 2 points low to look
                   // centred. The scale is 26 / 50 = 0.52.
                   pawPrint(p, QPointF(s.width() / 2, s.height() / 2 + 2), s.width() / 50, kGrey);
               }};
    // The final false skips scale 1: one file of 640 x 350 pixels is written, named
    // switchImage1.jpg without "@2x".
    out << Art{QStringLiteral("switchImage1"), QStringLiteral("jpg"), {320, 175},
               [](QPainter& p, const QSizeF& s) { landscape(p, s, QColor(0x8E, 0xC9, 0xEA), QColor(0x8B, 0xC3, 0x6A)); },
               false};
    out << Art{QStringLiteral("switchImage2"), QStringLiteral("jpg"), {320, 175},
               [](QPainter& p, const QSizeF& s) { landscape(p, s, QColor(0xF4, 0xB8, 0x6A), QColor(0xC9, 0x8B, 0x5A)); },
               false};
    return out;
}

} // namespace

// Takes the bundle folder as its one argument and writes below its images folder. Returns 0 when
// done, 2 for a wrong call and 1 at the first failure; pictures written before a failure stay on
// disk.
int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <bundle folder>\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]) + QStringLiteral("/images"));
    // mkpath creates missing parent folders too and succeeds when the folder is already there, so
    // the tool can be run again.
    if (!QDir().mkpath(out.path())) {
        std::fprintf(stderr, "cannot create %s/images\n", argv[1]);
        return 1;
    }
    for (const Art& art : arts()) {
        const bool jpeg = art.ext == QLatin1String("jpg");
        // Done for png pictures only, once for each and before its two scales; a false result ends
        // the run.
        if (!jpeg && !art::writeTextPlaces(out, art.file, art.points, art.draw))
            return 1;
        for (int scale : {1, 2}) {
            if (!art.bothScales && scale == 1)
                continue;
            // JPEG stores no transparency, so those pictures get an opaque format and a white
            // ground; the others start out transparent. A 320 x 175 picture has 640 x 350 pixels
            // at scale 2.
            QImage img((art.points * scale).toSize(), jpeg ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
            img.fill(jpeg ? Qt::white : Qt::transparent);
            {
                // The inner block ends the painter before img is saved: its destructor finishes
                // the painting on the image.
                QPainter p(&img);
                p.setRenderHint(QPainter::Antialiasing);
                // From here on one unit is one point, whatever the scale.
                p.scale(scale, scale);
                art.draw(p, art.points);
            }
            // The photographs keep their plain name; they are read by path.
            const QString file = art.file + (scale == 2 && art.bothScales ? QStringLiteral("@2x.") : QStringLiteral("."))
                                 + art.ext;
            // Quality 90 applies to JPEG; -1 leaves the choice to Qt's default.
            if (!img.save(out.filePath(file), jpeg ? "JPEG" : "PNG", jpeg ? 90 : -1)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
                return 1;
            }
        }
    }
    return 0;
}
