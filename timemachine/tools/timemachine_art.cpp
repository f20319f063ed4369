// Draws the pictures of the time machine: the rows' delete button and the
// record kinds' icons, the card's account and city signs, the count row's
// "+" button, the drawer's counters and handle, the guide's three hints and
// the settled-in head of the demo timeline and the settings button.
#include "resources/tools/ArtTool.h"

#include <QPainterPath>
#include <cmath>

namespace {

using art::Art;
using art::word;

const QColor kPink(0xF9, 0x6B, 0x61);
const QColor kGrey(0x7B, 0x7B, 0x7B);
const QColor kLightGrey(0xB7, 0xB7, 0xB7);

// A round icon in a colour with one character, as the record kinds show.
Art roundIcon(const QString& name, qreal side, const QColor& colour, const QString& text)
{
    return {name, {side, side}, [colour, text](QPainter& p, const QSizeF& s) {
                p.setPen(Qt::NoPen);
                p.setBrush(colour);
                p.drawEllipse(QRectF(QPointF(1, 1), s - QSizeF(2, 2)));
                word(p, QRectF(QPointF(0, 0), s), text, Qt::white, s.height() * 0.42);
            }};
}

// A hint of the guide: a white line of text with an arrow towards the top
// (up) or the bottom of its box.
Art hint(const QString& name, const QString& text, bool arrowUp)
{
    return {name, {220, 80}, [text, arrowUp](QPainter& p, const QSizeF& s) {
                p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                p.setBrush(Qt::NoBrush);
                const qreal tipY = arrowUp ? 4 : s.height() - 4;
                const qreal tailY = arrowUp ? 30 : s.height() - 30;
                const qreal x = s.width() - 30;
                p.drawLine(QPointF(x, tailY), QPointF(x, tipY));
                const qreal wing = arrowUp ? 8 : -8;
                p.drawPolyline(QPolygonF({QPointF(x - 7, tipY + wing), QPointF(x, tipY), QPointF(x + 7, tipY + wing)}));
                const QRectF box(0, arrowUp ? 32 : 0, s.width(), s.height() - 32);
                QFont f = p.font();
                f.setPixelSize(14);
                p.setFont(f);
                p.drawText(box, Qt::AlignCenter | Qt::TextWordWrap, text);
            }};
}

QList<Art> arts()
{
    QList<Art> out;
    // The delete button a swipe uncovers: a red disc with a white bin.
    out << Art{QStringLiteral("cellDel"), {40, 40}, [](QPainter& p, const QSizeF& s) {
                   p.setPen(Qt::NoPen);
                   p.setBrush(kPink);
                   p.drawEllipse(QRectF(QPointF(2, 2), s - QSizeF(4, 4)));
                   p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                   p.setBrush(Qt::NoBrush);
                   p.drawLine(QPointF(12, 14), QPointF(28, 14));
                   p.drawRect(QRectF(17, 11, 6, 3));
                   p.drawPolyline(QPolygonF({QPointF(14, 15), QPointF(15.5, 29), QPointF(24.5, 29), QPointF(26, 15)}));
               }};
    // The record kinds and a post, as the rows and the tray show them.
    out << roundIcon(QStringLiteral("myTMPostIcon"), 50, QColor(0x4F, 0xA3, 0xD9), QStringLiteral("帖"));
    out << roundIcon(QStringLiteral("myTMDisease"), 50, QColor(0xE8, 0x6A, 0x5C), QStringLiteral("病"));
    out << roundIcon(QStringLiteral("myTMYongYao"), 50, QColor(0x8E, 0xC6, 0x4F), QStringLiteral("药"));
    out << roundIcon(QStringLiteral("myTMYiMiao"), 50, QColor(0x36, 0xD0, 0xFC), QStringLiteral("苗"));
    out << roundIcon(QStringLiteral("myTMMemorialDay"), 50, QColor(0xF5, 0xA6, 0x23), QStringLiteral("纪"));
    out << roundIcon(QStringLiteral("myTMBirthdy"), 50, QColor(0xF0, 0x7C, 0xB0), QStringLiteral("生"));
    out << roundIcon(QStringLiteral("myTMDogRegistration"), 50, QColor(0x9B, 0x7B, 0xD1), QStringLiteral("证"));
    // The more-accounts picture: one plus, or a plus over a second head.
    for (int heads : {1, 2}) {
        out << Art{QStringLiteral("accountPlus%1").arg(heads), {32, 32}, [heads](QPainter& p, const QSizeF& s) {
                       p.setPen(QPen(kLightGrey, 1.5, Qt::DashLine));
                       p.setBrush(Qt::white);
                       p.drawEllipse(QRectF(QPointF(1, 1), s - QSizeF(2, 2)));
                       p.setPen(QPen(kPink, 2.2, Qt::SolidLine, Qt::RoundCap));
                       p.drawLine(QPointF(16, 9), QPointF(16, 23));
                       p.drawLine(QPointF(9, 16), QPointF(23, 16));
                       if (heads == 2) {
                           p.setPen(Qt::NoPen);
                           p.setBrush(kPink);
                           p.drawEllipse(QPointF(26, 6), 5, 5);
                           word(p, QRectF(21, 1, 10, 10), QStringLiteral("…"), Qt::white, 8);
                       }
                   }};
    }
    // The city's pin before the card's city button.
    out << Art{QStringLiteral("myTMLocationIcon"), {10, 14}, [](QPainter& p, const QSizeF&) {
                   QPainterPath pin;
                   pin.moveTo(5, 13.5);
                   pin.cubicTo(1, 8, 0.5, 6, 0.5, 5);
                   pin.arcTo(QRectF(0.5, 0.5, 9, 9), 180, -180);
                   pin.cubicTo(9.5, 6, 9, 8, 5, 13.5);
                   p.setPen(Qt::NoPen);
                   p.setBrush(kGrey);
                   p.drawPath(pin);
                   p.setBrush(Qt::white);
                   p.drawEllipse(QPointF(5, 5), 1.8, 1.8);
               }};
    // The count row's button that opens the "+" tray.
    out << Art{QStringLiteral("myTMRecordButton"), {48, 36}, [](QPainter& p, const QSizeF& s) {
                   p.setPen(Qt::NoPen);
                   p.setBrush(kPink);
                   p.drawRoundedRect(QRectF(QPointF(4, 3), s - QSizeF(8, 6)), 15, 15);
                   p.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap));
                   p.drawLine(QPointF(24, 11), QPointF(24, 25));
                   p.drawLine(QPointF(17, 18), QPointF(31, 18));
               }};
    // The drawer's counters.
    const std::pair<const char*, const char*> counters[] = {
        {"Fans", "粉"}, {"Coin", "币"}, {"Post", "帖"}, {"Illness", "病"},
        {"Friend", "友"}, {"Album", "图"}, {"Collection", "藏"}, {"Group", "群"},
    };
    for (const auto& [key, text] : counters)
        out << roundIcon(QStringLiteral("myTMDrawer") + QLatin1String(key), 24, kPink, QString::fromUtf8(text));
    // The drawer's handle: a tab with two grip lines.
    out << Art{QStringLiteral("myTMDrawerHandle"), {60, 18}, [](QPainter& p, const QSizeF& s) {
                   QPainterPath tab;
                   tab.moveTo(0, 0);
                   tab.lineTo(s.width(), 0);
                   tab.lineTo(s.width() - 8, s.height() - 4);
                   tab.quadTo(s.width() - 10, s.height(), s.width() - 14, s.height());
                   tab.lineTo(14, s.height());
                   tab.quadTo(10, s.height(), 8, s.height() - 4);
                   tab.closeSubpath();
                   p.setPen(Qt::NoPen);
                   p.setBrush(QColor(0xED, 0xED, 0xED));
                   p.drawPath(tab);
                   p.setPen(QPen(kLightGrey, 1.5, Qt::SolidLine, Qt::RoundCap));
                   p.drawLine(QPointF(22, 6), QPointF(38, 6));
                   p.drawLine(QPointF(22, 10), QPointF(38, 10));
               }};
    out << hint(QStringLiteral("myTMGuideMemberAdd"), QStringLiteral("点这里添加或切换你的其他啵啵"), true);
    out << hint(QStringLiteral("myTMGuideDrawer"), QStringLiteral("往下拉，看看你的粉丝、啵啵币和相册"), true);
    out << hint(QStringLiteral("myTMGuidePublish"), QStringLiteral("点“+”发照片、视频、帖子，记下疫苗和纪念日"), false);
    // The settled-in head of the demo timeline: a pet's face on a warm ground.
    out << Art{QStringLiteral("myTMHeaderImageNotLogin"), {60, 60},
               [](QPainter& p, const QSizeF& s) {
                   p.fillRect(QRectF(QPointF(0, 0), s), QColor(0xF7, 0xD9, 0xB5));
                   p.setPen(Qt::NoPen);
                   p.setBrush(QColor(0xC9, 0x8A, 0x4E));
                   p.drawEllipse(QRectF(8, 6, 14, 22));
                   p.drawEllipse(QRectF(38, 6, 14, 22));
                   p.setBrush(QColor(0xE3, 0xA8, 0x6B));
                   p.drawEllipse(QRectF(12, 14, 36, 36));
                   p.setBrush(QColor(0x3A, 0x2A, 0x20));
                   p.drawEllipse(QPointF(23, 29), 2.5, 2.5);
                   p.drawEllipse(QPointF(37, 29), 2.5, 2.5);
                   p.drawEllipse(QPointF(30, 37), 3.5, 2.5);
               },
               true};
    // The own timeline's settings button: a white cog on the bar.
    out << Art{QStringLiteral("myTMSettingIcon"), {30, 30}, [](QPainter& p, const QSizeF& s) {
                   const QPointF c(s.width() / 2, s.height() / 2);
                   p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
                   for (int i = 0; i < 8; ++i) {
                       const qreal a = i * M_PI / 4;
                       p.drawLine(c + QPointF(std::cos(a), std::sin(a)) * 8, c + QPointF(std::cos(a), std::sin(a)) * 12);
                   }
                   p.setPen(QPen(Qt::white, 2.5));
                   p.setBrush(Qt::NoBrush);
                   p.drawEllipse(c, 7, 7);
               }};
    return out;
}

} // namespace

int main(int argc, char** argv) { return art::writeArts(argc, argv, arts); }
