// Draws the pictures of the coin pages: the rule button in its two looks,
// the coin signs, the new-task badge, the coin store's long poster and the
// classroom rows' signs, and the event photos' square background.
#include "resources/tools/ArtTool.h"

namespace {

using art::Art;
using art::word;

const QColor kPink(0xF9, 0x6B, 0x61);
const QColor kGold(0xF5, 0xB8, 0x2E);
const QColor kDeepGold(0xC9, 0x8A, 0x10);

void coin(QPainter& p, const QRectF& r)
{
    p.setPen(QPen(kDeepGold, r.width() / 12));
    p.setBrush(kGold);
    p.drawEllipse(r.adjusted(1, 1, -1, -1));
    word(p, r, QStringLiteral("啵"), Qt::white, r.height() * 0.55);
}

// The rule button: a coin with a question mark.
Art ruleButton(const QString& name, bool pressed)
{
    return {name, {30, 30}, [pressed](QPainter& p, const QSizeF& s) {
                p.setPen(QPen(Qt::white, 2));
                p.setBrush(pressed ? QColor(255, 255, 255, 90) : Qt::transparent);
                p.drawEllipse(QRectF(QPointF(3, 3), s - QSizeF(6, 6)));
                word(p, QRectF(QPointF(0, 0), s), QStringLiteral("?"), Qt::white, 17);
            }};
}

QList<Art> arts()
{
    QList<Art> out;
    out << ruleButton(QStringLiteral("pbGoldBtnNormal"), false);
    out << ruleButton(QStringLiteral("pbGoldBtnHighlighted"), true);
    out << Art{QStringLiteral("coinSmallIcon"), {16, 16}, [](QPainter& p, const QSizeF& s) {
                   coin(p, QRectF(QPointF(0, 0), s));
               }};
    out << Art{QStringLiteral("coinBigIcon"), {22, 22}, [](QPainter& p, const QSizeF& s) {
                   coin(p, QRectF(QPointF(0, 0), s));
               }};
    out << Art{QStringLiteral("coinNewTaskBadge"), {26, 14}, [](QPainter& p, const QSizeF& s) {
                   p.setPen(Qt::NoPen);
                   p.setBrush(kPink);
                   p.drawRoundedRect(QRectF(QPointF(0, 0), s), 4, 4);
                   word(p, QRectF(QPointF(0, 0), s), QStringLiteral("NEW"), Qt::white, 9);
               }};
    // The classroom rows' read and comment signs.
    out << Art{QStringLiteral("classReadIcon"), {14, 14}, [](QPainter& p, const QSizeF& s) {
                   p.setPen(QPen(QColor(0x7B, 0x7B, 0x7B), 1.2));
                   p.setBrush(Qt::NoBrush);
                   p.drawEllipse(QRectF(1, 3.5, s.width() - 2, s.height() - 7));
                   p.setBrush(QColor(0x7B, 0x7B, 0x7B));
                   p.drawEllipse(QPointF(s.width() / 2, s.height() / 2), 2, 2);
               }};
    out << Art{QStringLiteral("classCommentIcon"), {14, 14}, [](QPainter& p, const QSizeF&) {
                   p.setPen(QPen(QColor(0x7B, 0x7B, 0x7B), 1.2));
                   p.setBrush(Qt::NoBrush);
                   p.drawRoundedRect(QRectF(1, 2, 12, 8.5), 2, 2);
                   p.drawLine(QPointF(4, 10.5), QPointF(3, 13));
                   p.drawLine(QPointF(3, 13), QPointF(7, 10.5));
               }};
    return out;
}

// The store's poster ships as a JPEG, drawn at four pixels per point it is
// shown at: 320 points wide, 900 high.
bool writeStorePoster(const QString& bundle)
{
    QImage poster(1280, 3600, QImage::Format_RGB32);
    poster.fill(QColor(0xFF, 0xF4, 0xF0));
    QPainter p(&poster);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(4, 4);
    p.fillRect(QRectF(0, 0, 320, 120), kPink);
    word(p, QRectF(0, 30, 320, 40), QStringLiteral("啵啵兑换商城"), Qt::white, 28);
    word(p, QRectF(0, 72, 320, 24), QStringLiteral("用啵啵币换好礼"), Qt::white, 14, false);
    const char16_t* gifts[] = {u"宠物零食礼包", u"猫抓板", u"牵引绳", u"宠物玩具球", u"定制铭牌", u"洗护套装"};
    for (int i = 0; i < 6; ++i) {
        const QRectF card(20, 140 + i * 122, 280, 108);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRoundedRect(card, 10, 10);
        coin(p, QRectF(card.x() + 16, card.y() + 30, 48, 48));
        word(p, QRectF(card.x() + 76, card.y() + 20, 190, 30), QString::fromUtf16(gifts[i]), QColor(0x50, 0x50, 0x50), 18);
        word(p, QRectF(card.x() + 76, card.y() + 56, 190, 24), QStringLiteral("%1 啵啵币").arg((i + 1) * 200), kPink, 15,
             false);
    }
    word(p, QRectF(0, 866, 320, 24), QStringLiteral("敬请期待更多好礼"), QColor(0x7B, 0x7B, 0x7B), 13, false);
    p.end();
    return poster.save(bundle + QStringLiteral("/images/pbStoreImage@2x.jpg"), "JPEG", 85);
}

// The background an event photo is centred on when it is made square: a
// soft pink with scattered paw prints, stretched to any side.
bool writeEventBackground(const QString& bundle)
{
    QImage back(640, 640, QImage::Format_RGB32);
    back.fill(QColor(0xFF, 0xF4, 0xF0));
    QPainter p(&back);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF9, 0x6B, 0x61, 40));
    for (int row = 0; row < 5; ++row) {
        for (int col = 0; col < 5; ++col) {
            const QPointF c(64 + col * 128 + (row % 2) * 32, 64 + row * 128);
            p.drawEllipse(c, 22, 18);
            for (int toe = 0; toe < 4; ++toe)
                p.drawEllipse(c + QPointF(-27 + toe * 18, toe == 0 || toe == 3 ? -26 : -36), 8, 10);
        }
    }
    p.end();
    return back.save(bundle + QStringLiteral("/images/petSam@2x.jpg"), "JPEG", 85);
}

} // namespace

int main(int argc, char** argv)
{
    bool posterWritten = false;
    // The poster needs fonts: it is drawn while the tool's application runs.
    const int written = art::writeArts(argc, argv, [&] {
        posterWritten = writeStorePoster(QString::fromLocal8Bit(argv[1]))
                        && writeEventBackground(QString::fromLocal8Bit(argv[1]));
        return arts();
    });
    if (written != 0)
        return written;
    return posterWritten ? 0 : 1;
}
