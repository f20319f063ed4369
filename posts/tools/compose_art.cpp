// Draws the post composer's pictures into the bundle: the first-use guide
// to the copy-to-wall switch, for the 4-inch and the 3.5-inch screen.
#include "resources/tools/ArtTool.h"

namespace {

using art::Art;

const QColor kPink(0xFF, 0x81, 0x88);

// The screen dimmed, a ring round the switch beside the picture, a line of
// text and a "知道了" button at the right, inside the zone that closes the
// guide (x above 260, `closeTop` to `closeTop` + 60 down).
Art guide(const QString& name, qreal height, qreal closeTop)
{
    return {name, {320, height}, [closeTop](QPainter& p, const QSizeF& s) {
                p.fillRect(QRectF(QPointF(0, 0), s), QColor(0, 0, 0, 170));
                // Where the switch stands on both screens.
                const QPointF ring(274.5, 202.5);
                p.setPen(QPen(Qt::white, 2, Qt::DashLine));
                p.setBrush(Qt::NoBrush);
                p.drawEllipse(ring, 22, 22);
                p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
                p.drawLine(QPointF(250, ring.y() + 4), QPointF(200, ring.y() + 30));
                QFont f = p.font();
                f.setPixelSize(15);
                p.setFont(f);
                // Right-aligned under the line, wrapped inside the screen's
                // margins where a wide font would run past them.
                p.drawText(QRectF(16, ring.y() + 32, 288, 44), Qt::AlignRight | Qt::AlignTop | Qt::TextWordWrap,
                           QStringLiteral("选中它，帖子里的图片也会发到照片墙哦~"));
                const QRectF button(264, closeTop + 14, 50, 32);
                p.setPen(Qt::NoPen);
                p.setBrush(kPink);
                p.drawRoundedRect(button, 6, 6);
                p.setPen(Qt::white);
                f.setPixelSize(13);
                p.setFont(f);
                p.drawText(button, Qt::AlignCenter, QStringLiteral("知道了"));
            }};
}

QList<Art> arts()
{
    return {guide(QStringLiteral("copiedToWallGuideImageI5"), 568, 264),
            guide(QStringLiteral("copiedToWallGuideImageI4"), 480, 178)};
}

} // namespace

int main(int argc, char** argv) { return art::writeArts(argc, argv, arts); }
