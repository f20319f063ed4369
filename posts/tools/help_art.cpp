// Draws the help tab's pictures into the bundle: the ask button, the top
// card's icon and kind buttons, and the first-use guide to the ask button.
#include "resources/tools/ArtTool.h"

namespace {

using art::Art;

const QColor kRose(0xF4, 0x6B, 0x5F);

// Leaves its font size and pen set on the painter, so a caller that draws shapes afterwards must
// set its own pen again.
void words(QPainter& p, const QRectF& box, const QString& text, int size, const QColor& colour, int flags)
{
    QFont f = p.font();
    f.setPixelSize(size);
    p.setFont(f);
    p.setPen(colour);
    p.drawText(box, flags, text);
}

// The kind's initial in a tinted disc.
void disc(QPainter& p, const QRectF& box, const QString& initial, const QColor& tint)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(tint);
    p.drawEllipse(box);
    // The initial is half the disc's height: 25 pixels in the 50-pixel head, 20 in the button's
    // 40-pixel disc. The pen was off for the fill; words() sets a white one, so the text still
    // shows.
    words(p, box, initial, int(box.height() / 2), Qt::white, Qt::AlignCenter);
}

// The pop-up's head of a kind.
Art kindHead(const QString& name, const QString& initial, const QColor& tint)
{
    // Captured by value, because the drawing function is returned inside the Art and outlives the
    // reference parameters.
    return {name, {50, 50}, [initial, tint](QPainter& p, const QSizeF& s) {
                disc(p, QRectF(QPointF(0, 0), s), initial, tint);
            }};
}

// A kind button: a tinted card with the kind's disc and its name.
Art kindButton(const QString& name, const QString& title, const QString& initial, const QColor& tint)
{
    return {name, {135, 74}, [title, initial, tint](QPainter& p, const QSizeF& s) {
                p.setRenderHint(QPainter::Antialiasing);
                p.setPen(Qt::NoPen);
                // Lightening past full brightness takes the excess off the saturation, which gives
                // a pale card. The doctor's blue has value 232; 232 × 1.75 = 406, and the 151
                // above 255 comes off a saturation of about 168.
                p.setBrush(tint.lighter(175));
                p.drawRoundedRect(QRectF(QPointF(0, 0), s), 10, 10);
                // Centred down the card: (74 - 40) / 2 = 17. The disc ends at x 50, six short of
                // the title.
                disc(p, QRectF(10, 17, 40, 40), initial, tint);
                // The title's box runs from x 56 to 133, 77 wide; five full-width characters at 13
                // pixels take about 65.
                words(p, QRectF(56, 0, s.width() - 58, s.height()), title, 13, tint.darker(130),
                      Qt::AlignVCenter | Qt::AlignLeft);
            }};
}

QList<Art> arts()
{
    // A kind's initial and tint are written out twice, in its button and in its head, so a change
    // to one must be made in the other too.
    return {
        {QStringLiteral("onlineHelpAskIcon"), {44, 44}, [](QPainter& p, const QSizeF&) {
             p.setRenderHint(QPainter::Antialiasing);
             p.setPen(QPen(Qt::white, 2));
             p.setBrush(Qt::NoBrush);
             p.drawRoundedRect(QRectF(10, 11, 24, 18), 5, 5);
             // The bubble's tail: both strokes meet at (14, 35) and start from the bottom edge, y
             // 11 + 18 = 29.
             p.drawLine(QPointF(16, 29), QPointF(14, 35));
             p.drawLine(QPointF(14, 35), QPointF(21, 29));
             words(p, QRectF(10, 11, 24, 18), QStringLiteral("?"), 14, Qt::white, Qt::AlignCenter);
         }},
        {QStringLiteral("helpTopCardIcon"), {40, 40}, [](QPainter& p, const QSizeF& s) {
             p.setRenderHint(QPainter::Antialiasing);
             p.setPen(Qt::NoPen);
             p.setBrush(kRose);
             p.drawEllipse(QRectF(QPointF(0, 0), s));
             words(p, QRectF(QPointF(0, 0), s), QStringLiteral("问"), 20, Qt::white, Qt::AlignCenter);
         }},
        kindButton(QStringLiteral("helpKindDoctor"), QStringLiteral("啵啵小医生"), QStringLiteral("医"),
                   QColor(0x4F, 0xB8, 0xE8)),
        kindButton(QStringLiteral("helpKindTrainer"), QStringLiteral("啵啵训练师"), QStringLiteral("训"),
                   QColor(0x7C, 0xD1, 0x6C)),
        kindButton(QStringLiteral("helpKindStylist"), QStringLiteral("啵啵造型师"), QStringLiteral("型"),
                   QColor(0xE8, 0x8A, 0xC8)),
        kindButton(QStringLiteral("helpKindDietitian"), QStringLiteral("啵啵营养师"), QStringLiteral("营"),
                   QColor(0xF0, 0xA0, 0x40)),
        kindHead(QStringLiteral("helpKindHeadDoctor"), QStringLiteral("医"), QColor(0x4F, 0xB8, 0xE8)),
        kindHead(QStringLiteral("helpKindHeadTrainer"), QStringLiteral("训"), QColor(0x7C, 0xD1, 0x6C)),
        kindHead(QStringLiteral("helpKindHeadStylist"), QStringLiteral("型"), QColor(0xE8, 0x8A, 0xC8)),
        kindHead(QStringLiteral("helpKindHeadDietitian"), QStringLiteral("营"), QColor(0xF0, 0xA0, 0x40)),
        // The screen dimmed, a ring round the ask button (top right, the zone
        // that closes the guide) and a line of text under it.
        {QStringLiteral("helpGuide"), {320, 568}, [](QPainter& p, const QSizeF& s) {
             p.setRenderHint(QPainter::Antialiasing);
             p.fillRect(QRectF(QPointF(0, 0), s), QColor(0, 0, 0, 170));
             p.setPen(QPen(Qt::white, 2, Qt::DashLine));
             p.setBrush(Qt::NoBrush);
             // Spans x 270 to 314 and y 20 to 64, inside the 320-wide picture. The pointer line
             // starts just below it at y 66 and stops at 110, above the text box at 112.
             p.drawEllipse(QPointF(292, 42), 22, 22);
             p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
             p.drawLine(QPointF(280, 66), QPointF(240, 110));
             // No wrap flag here, so the text must fit on one line: 14 full-width characters at 15
             // pixels take about 210 of the 260.
             words(p, QRectF(40, 112, 260, 48), QStringLiteral("有问题？点这里向啵啵专家提问"), 15, Qt::white,
                   Qt::AlignRight | Qt::AlignTop);
         }},
    };
}

} // namespace

int main(int argc, char** argv) { return art::writeArts(argc, argv, arts); }
