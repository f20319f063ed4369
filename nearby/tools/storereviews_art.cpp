// Draws the pictures of a store's reviews: the small five-star track of a
// review row, the header's strip and the corner that opens a long review
// (the add button is the social pages' "+").
#include "resources/tools/ArtTool.h"

namespace {

using art::Art;
using art::word;

const QColor kAccent(0xD3, 0x44, 0x56);

// Five stars as glyphs across the width (the rows' 50 x 10 track).
Art smallStars(const QString& name, const QColor& ink)
{
    return {name, {50, 10}, [ink](QPainter& p, const QSizeF& s) {
                word(p, QRectF(QPointF(0, -1), s + QSizeF(0, 2)), QStringLiteral("★★★★★"), ink, 10, false);
            }};
}

QList<Art> arts()
{
    QList<Art> out;
    out << smallStars(QStringLiteral("star5_bg_small"), QColor(0xDD, 0xDD, 0xDD));
    // The small gold stars are the store list's ("star5_small").
    // The header's strip, repeated across the width.
    out << Art{QStringLiteral("comment_head_bg"), {20, 65}, [](QPainter& p, const QSizeF& s) {
                   p.fillRect(QRectF(QPointF(0, 0), s), QColor(0xF6, 0xF1, 0xEC, 235));
                   p.fillRect(QRectF(0, s.height() - 1, s.width(), 1), QColor(0xE0, 0xD6, 0xCC));
               }};
    // A fold at the bottom right of the text's box: "more".
    out << Art{QStringLiteral("btn_expandcorner"), {280, 30}, [](QPainter& p, const QSizeF& s) {
                   QPainterPath fold;
                   fold.moveTo(s.width(), s.height() - 22);
                   fold.lineTo(s.width(), s.height());
                   fold.lineTo(s.width() - 22, s.height());
                   fold.closeSubpath();
                   p.fillPath(fold, kAccent);
                   word(p, QRectF(s.width() - 80, 0, 54, s.height()), QStringLiteral("展开全文"), kAccent, 11, false);
               }};
    return out;
}

} // namespace

int main(int argc, char** argv) { return art::writeArts(argc, argv, arts); }
