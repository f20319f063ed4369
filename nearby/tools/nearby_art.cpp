// Draws the pictures of the pet-services tab: the wheel (disk, pointer, the
// twelve kind buttons and their centre pictures), the locating states as
// small animations, and the suggestion and send buttons.
#include "resources/tools/ArtTool.h"
#include "resources/tools/GifWriter.h"

#include <QtMath>

namespace {

using art::Art;
using art::word;

const QColor kPink(0xF9, 0x6B, 0x61);
const QColor kGrey(0x7B, 0x7B, 0x7B);
const QColor kCream(0xFB, 0xF4, 0xEC);

// The index is the service kind's and is shared with kKindColours and the picture numbers, so the
// two tables must keep the same order.
const char16_t* const kTitles[12] = {u"不限", u"美容", u"寄养", u"商店", u"医院", u"训练",
                                      u"娱乐", u"托运", u"摄影", u"酒店", u"狗证", u"殡葬"};
const QColor kKindColours[12] = {QColor(0xF9, 0x6B, 0x61), QColor(0xF0, 0x8C, 0xB4), QColor(0x7D, 0xCF, 0x6D),
                                 QColor(0xF5, 0xA6, 0x23), QColor(0x4A, 0x9F, 0xE0), QColor(0x9B, 0x7A, 0xD8),
                                 QColor(0xF2, 0xC1, 0x2E), QColor(0x3D, 0xB8, 0xA9), QColor(0xE0, 0x6E, 0x3C),
                                 QColor(0x6C, 0x8E, 0xBF), QColor(0xB5, 0x8B, 0x5A), QColor(0x8C, 0x8C, 0x8C)};

Art kindButton(int i)
{
    // File numbers start at 1, so kind 0 is "turnplate1" and kind 11 "turnplate12".
    return {QStringLiteral("turnplate%1").arg(i + 1), {44, 44}, [i](QPainter& p, const QSizeF& s) {
                p.setPen(QPen(Qt::white, 2));
                p.setBrush(kKindColours[i]);
                // The 2-point pen runs along the middle of the outline, from 1 to 3 points inside
                // the picture, so the white rim isn't cut off.
                p.drawEllipse(QRectF(QPointF(2, 2), s - QSizeF(4, 4)));
                word(p, QRectF(QPointF(0, 0), s), QString::fromUtf16(kTitles[i]), Qt::white, 12);
            }};
}

Art centrePicture(int i)
{
    // 100 points square, as large as the wheel's centre window, which shows its pictures centred
    // and unscaled.
    return {QStringLiteral("turnplateCenter%1").arg(i + 1), {100, 100}, [i](QPainter& p, const QSizeF& s) {
                p.setPen(Qt::NoPen);
                p.setBrush(kCream);
                p.drawEllipse(QRectF(QPointF(0, 0), s));
                p.setBrush(kKindColours[i]);
                // A disc of 80 points leaves a cream ring 10 points wide.
                p.drawEllipse(QRectF(QPointF(10, 10), s - QSizeF(20, 20)));
                word(p, QRectF(0, 20, s.width(), 40), QString::fromUtf16(kTitles[i]), Qt::white, 22);
                // Kind 0 stands for all services and gets its own second line. The line's box
                // starts at 56, a little inside the title's box, which ends at 60.
                word(p, QRectF(0, 56, s.width(), 20), i == 0 ? QStringLiteral("全部服务") : QStringLiteral("啵啵服务"),
                     Qt::white, 11, false);
            }};
}

// A map pin with a sign in its head, dropped by `lift` points.
QImage pinFrame(qreal lift, const QColor& colour, const QString& sign)
{
    const int scale = 2;
    // 120 x 170 pixels for a picture of 60 x 85 points; the painter's scale below lets the drawing
    // use points.
    QImage img(60 * scale, 85 * scale, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it has to be cleared before anything is drawn over
    // it.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawEllipse(QRectF(18, 70, 24, 7));
    QPainterPath pin;
    const qreal top = 10 - lift;
    pin.addEllipse(QRectF(12, top, 36, 36));
    QPainterPath tail;
    tail.moveTo(16, top + 26);
    tail.lineTo(30, top + 62);
    tail.lineTo(44, top + 26);
    tail.closeSubpath();
    p.setBrush(colour);
    // Head and tail overlap. Joined by united() they fill as one shape, whereas two outlines in
    // one path would leave a hole under the default odd-even rule.
    p.drawPath(pin.united(tail));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(19, top + 7, 22, 22));
    word(p, QRectF(19, top + 7, 22, 22), sign, colour, 15);
    return img;
}

bool writePinGif(const QDir& out, const QString& name, const QColor& colour, const QString& sign, bool bounce)
{
    std::vector<QImage> frames;
    std::vector<int> delays;
    // Up and down again: the last 4 leads back to the 0 of the first frame, so a repeated run has
    // no jump. Without a bounce there is a single frame at lift 0.
    const qreal lifts[] = {0, 4, 8, 4};
    for (qreal lift : bounce ? std::vector<qreal>(std::begin(lifts), std::end(lifts)) : std::vector<qreal>{0}) {
        frames.push_back(pinFrame(lift, colour, sign));
        // One delay for each frame, so both vectors have the same length.
        delays.push_back(15);
    }
    return bobowo_art::writeGif(out.filePath(name + QStringLiteral(".gif")), frames, delays);
}

Art pillButton(const QString& name, QSizeF size, const QString& text, const QColor& fill)
{
    return {name, size, [text, fill](QPainter& p, const QSizeF& s) {
                p.setPen(Qt::NoPen);
                p.setBrush(fill);
                // The radius is half the height of the inset shape, which makes the ends full half
                // circles: a height of 20 gives a shape of 18 and a radius of 9.
                p.drawRoundedRect(QRectF(QPointF(1, 1), s - QSizeF(2, 2)), s.height() / 2 - 1, s.height() / 2 - 1);
                word(p, QRectF(QPointF(0, 0), s), text, Qt::white, s.height() * 0.55);
            }};
}

// The nearby members screen: mode switch, sift button, map buttons, the
// head pin, the callout's follow and arrow, and the loading dog.
Art roundSign(const QString& name, QSizeF size, const QColor& fill, const QString& sign, const QColor& ink)
{
    return {name, size, [fill, sign, ink](QPainter& p, const QSizeF& s) {
                p.setPen(QPen(Qt::white, 1.5));
                p.setBrush(fill);
                const QRectF r(QPointF(1, 1), s - QSizeF(2, 2));
                p.drawRoundedRect(r, 6, 6);
                word(p, r, sign, ink, s.height() * 0.5);
            }};
}

QList<Art> nearbyMemberArts()
{
    QList<Art> out;
    // The list and map switch is the widget kit's.
    out << Art{QStringLiteral("siftNormal"), {60, 32}, [](QPainter& p, const QSizeF& s) {
                   p.setPen(QPen(QColor(255, 255, 255, 180), 1));
                   p.setBrush(QColor(255, 255, 255, 40));
                   p.drawRoundedRect(QRectF(QPointF(1, 1), s - QSizeF(2, 2)), 6, 6);
               }};
    out << roundSign(QStringLiteral("map_location"), {40, 40}, QColor(255, 255, 255, 235), QStringLiteral("◎"), kPink);
    out << roundSign(QStringLiteral("map_more"), {40, 40}, QColor(255, 255, 255, 235), QStringLiteral("⋯"), kPink);
    out << roundSign(QStringLiteral("poTa"), {30, 30}, kPink, QStringLiteral("+"), Qt::white);
    out << roundSign(QStringLiteral("cancelPoTA"), {30, 30}, kGrey, QStringLiteral("✓"), Qt::white);
    out << Art{QStringLiteral("arrow"), {16, 26}, [](QPainter& p, const QSizeF& s) {
                   p.setPen(QPen(kGrey, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                   // An open angle pointing right, through (5, 7), (11, 13) and (5, 19). The round
                   // caps and joins need the free margin around it.
                   p.drawPolyline(QPolygonF({QPointF(5, 7), QPointF(11, s.height() / 2), QPointF(5, s.height() - 7)}));
               }};
    // The head sits in a 41-point circle at (23, 23).
    out << Art{QStringLiteral("MapAnnotation"), {46, 58}, [](QPainter& p, const QSizeF&) {
                   QPainterPath pin;
                   pin.addEllipse(QRectF(0, 0, 46, 46));
                   QPainterPath tail;
                   tail.moveTo(14, 40);
                   tail.lineTo(23, 58);
                   tail.lineTo(32, 40);
                   tail.closeSubpath();
                   p.setPen(Qt::NoPen);
                   p.setBrush(kPink);
                   p.drawPath(pin.united(tail));
                   p.setBrush(Qt::white);
                   p.drawEllipse(QPointF(23, 23), 21.5, 21.5);
               }};
    for (int i = 1; i <= 7; ++i) {
        out << Art{QStringLiteral("dog_moving_%1").arg(i), {53, 41}, [i](QPainter& p, const QSizeF&) {
                       // The legs change between two poses. In odd frames the feet are drawn
                       // together, at x 18 and 31; in even frames they are spread, at 12 and 37.
                       const qreal step = (i % 2) ? 3 : -3;
                       p.setPen(Qt::NoPen);
                       p.setBrush(QColor(0xC8, 0x9B, 0x6D));
                       p.drawRoundedRect(QRectF(10, 14, 30, 14), 7, 7);
                       p.drawEllipse(QRectF(34, 6, 14, 14));
                       p.setBrush(QColor(0x8C, 0x64, 0x3C));
                       p.drawEllipse(QRectF(42, 4, 6, 9));
                       p.setPen(QPen(QColor(0xC8, 0x9B, 0x6D), 4, Qt::SolidLine, Qt::RoundCap));
                       p.drawLine(QPointF(15, 27), QPointF(15 + step, 38));
                       p.drawLine(QPointF(34, 27), QPointF(34 - step, 38));
                       // The tail sinks by a point a frame: its end goes from y 11 in frame 1 to y
                       // 17 in frame 7, level with its root.
                       p.drawLine(QPointF(11, 17), QPointF(4, 10 + i));
                   }};
    }
    return out;
}

QList<Art> arts()
{
    QList<Art> out;
    for (int i = 0; i < 12; ++i) {
        out << kindButton(i);
        out << centrePicture(i);
    }
    // Drawn at the wheel's own disk size, so a point here is a point there.
    out << Art{QStringLiteral("turnplate_baseDisk"), {285, 285}, [](QPainter& p, const QSizeF& s) {
                   const QRectF r(QPointF(0, 0), s);
                   p.setPen(Qt::NoPen);
                   p.setBrush(QColor(0xFF, 0xFF, 0xFF, 200));
                   p.drawEllipse(r.adjusted(1, 1, -1, -1));
                   p.setPen(QPen(QColor(0xF9, 0x6B, 0x61, 90), 2, Qt::DotLine));
                   // Without this the two circles below would each lay the translucent white over
                   // the disk again.
                   p.setBrush(Qt::NoBrush);
                   // The dotted ring has the radius of TurnplateView::kRadius, so it runs through
                   // the centres of the kind buttons. The two values have to change together.
                   p.drawEllipse(r.center(), 110, 110);
                   p.setPen(QPen(QColor(0xE5, 0xDD, 0xD6), 3));
                   p.drawEllipse(r.adjusted(4, 4, -4, -4));
               }};
    // The pointer stands upright at rest: its tip at the top reaches the ring.
    out << Art{QStringLiteral("turnplate_point"), {160, 160}, [](QPainter& p, const QSizeF& s) {
                   const QPointF c(s.width() / 2, s.height() / 2);
                   QPainterPath arrow;
                   // The tip is 78 points from the centre, while the 44-point kind buttons begin
                   // at 110 - 22 = 88, so the turning pointer doesn't touch them.
                   arrow.moveTo(c.x(), 2);
                   arrow.lineTo(c.x() + 16, c.y() - 40);
                   arrow.lineTo(c.x() - 16, c.y() - 40);
                   arrow.closeSubpath();
                   p.setPen(Qt::NoPen);
                   p.setBrush(kPink);
                   p.drawPath(arrow);
                   // The hub hides the arrow's base. It is 8 points wider in radius than the
                   // centre window, which leaves a pink rim around the kind's picture.
                   p.drawEllipse(c, 58, 58);
               }};
    out << pillButton(QStringLiteral("btn_suggest"), {45, 20}, QStringLiteral("建议"), kPink);
    // darker(130) divides the colour's brightness by 1.3; shape and text stay the same.
    out << pillButton(QStringLiteral("btn_suggest_press"), {45, 20}, QStringLiteral("建议"), kPink.darker(130));
    out << Art{QStringLiteral("btn_send"), {50, 44}, [](QPainter& p, const QSizeF& s) {
                   word(p, QRectF(QPointF(0, 0), s), QStringLiteral("发送"), Qt::white, 16);
               }};
    out << Art{QStringLiteral("btn_send_press"), {50, 44}, [](QPainter& p, const QSizeF& s) {
                   word(p, QRectF(QPointF(0, 0), s), QStringLiteral("发送"), QColor(255, 255, 255, 150), 16);
               }};
    out << nearbyMemberArts();
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    // The single argument is the output folder. With any other count no GIF is written and
    // writeArts alone deals with the arguments.
    if (argc == 2) {
        // Drawing text into a QImage needs a running application object. This one ends with the
        // block, before writeArts is called.
        QGuiApplication app(argc, argv);
        const QDir out(QString::fromLocal8Bit(argv[1]) + QStringLiteral("/images"));
        // Opening a file doesn't create its folder, so the folder must exist before the first GIF.
        QDir().mkpath(out.path());
        // The chain stops at the first GIF that can't be written, and the program then ends with 1
        // before the still pictures are begun. Only "locating" moves.
        const bool ok = writePinGif(out, QStringLiteral("locating"), kPink, QStringLiteral("…"), true)
                        && writePinGif(out, QStringLiteral("located"), QColor(0x7D, 0xCF, 0x6D), QStringLiteral("✓"), false)
                        && writePinGif(out, QStringLiteral("unlocated"), kGrey, QStringLiteral("?"), false)
                        && writePinGif(out, QStringLiteral("locatedenied"), kGrey, QStringLiteral("✕"), false);
        if (!ok) {
            std::fprintf(stderr, "cannot write the locating pictures\n");
            return 1;
        }
    }
    // Passes the function itself, not its list: the pictures are put together when writeArts calls
    // it.
    return art::writeArts(argc, argv, arts);
}
