/*
 * Holds text with runs of font, colour and decoration, lays it out, measures it and draws it. The
 * TextLayout constructor does most of the work: it wraps the paragraphs into pieces, drops those
 * past the line and height limits, elides the last one where the mode asks for it, then shapes
 * each piece as one unwrapped line and stacks the lines. Runs keep their positions in the whole
 * text; formatsFor() shifts them to a line's own positions when it is shaped. draw() reuses the
 * shaped lines unless a colour overrides them, and sizeOfText() and drawText() build a layout for
 * a single call.
 */
#include "platform/ui/Text.h"

#include <QTextLayout>
#include <QtMath>
#include <memory>
#include <vector>

namespace platform {

void AttributedString::append(const QString& text, const std::optional<Font>& font, const std::optional<QColor>& color)
{
    Run run;
    // Taken before the text grows, so the run begins where the new text will stand. Without a font
    // or colour no run is added, and the layout's style applies there.
    run.start = int(m_text.size());
    run.length = int(text.size());
    run.font = font;
    run.color = color;
    m_text += text;
    if (font || color)
        m_runs << run;
}

void AttributedString::setColor(int start, int length, const QColor& color)
{
    Run run;
    run.start = start;
    run.length = length;
    run.color = color;
    addRun(run);
}

void AttributedString::setFont(int start, int length, const Font& font)
{
    Run run;
    run.start = start;
    run.length = length;
    run.font = font;
    addRun(run);
}

void AttributedString::setUnderline(int start, int length, bool on)
{
    Run run;
    run.start = start;
    run.length = length;
    run.underline = on;
    addRun(run);
}

void AttributedString::addRun(const Run& run)
{
    // Ranges outside the text are cut to it; empty ones are dropped.
    Run r = run;
    // The end comes from the start as given, before that is cut: in a text of 10, start -2 and
    // length 5 become 0 and 3, and start 8 with length 5 becomes 8 and 2.
    const int end = qMin(int(m_text.size()), r.start + r.length);
    r.start = qBound(0, r.start, int(m_text.size()));
    r.length = end - r.start;
    if (r.length > 0)
        m_runs << r;
}

namespace {

const QChar kEllipsis(0x2026);

// Cuts the runs to [from, from + length) and counts them from `from`: a run at 5 of length 7,
// asked for from 8 on, comes out at 0 with length 4. Without colour it serves measuring, and
// drawing in an override colour, where a run's own foreground would win over the pen.
QList<QTextLayout::FormatRange> formatsFor(const AttributedString& text, int from, int length, bool withColor)
{
    QList<QTextLayout::FormatRange> out;
    for (const AttributedString::Run& run : text.runs()) {
        const int s = qMax(run.start, from);
        const int e = qMin(run.start + run.length, from + length);
        if (e <= s)
            continue;
        QTextLayout::FormatRange fr;
        fr.start = s - from;
        fr.length = e - s;
        if (run.font)
            fr.format.setFont(run.font->qfont());
        if (run.color && withColor)
            fr.format.setForeground(*run.color);
        if (run.underline)
            fr.format.setFontUnderline(true);
        if (run.strikethrough)
            fr.format.setFontStrikeOut(true);
        out << fr;
    }
    return out;
}

// One line to be. With an ellipsis, `start` and `length` still span all the source text it stands
// for, so `shown` can be much shorter than `length`; lineLayout() relies on this to find the
// formats of the text after the ellipsis.
struct Piece {
    int start = 0;   // in the whole text
    int length = 0;
    QString shown;   // what is drawn (may carry an ellipsis)
    int ellipsisAt = -1;  // where the ellipsis sits in `shown`, or -1
};

} // namespace

struct TextLayout::Impl {
    AttributedString text;
    TextStyle style;
    // The limit for wrapping and eliding, never negative.
    qreal width = 0;
    struct Line {
        std::unique_ptr<QTextLayout> layout;
        Piece piece;
        qreal y = 0;
        // The width before any cut to the box; draw() aligns by it.
        qreal naturalWidth = 0;
    };
    std::vector<Line> lines;
    // The whole text's line as elide() measured it when it fitted: the line
    // drawn is the same one, and shaping it costs more than the rest of a
    // short label's layout.
    std::unique_ptr<QTextLayout> fitted;
    // Compared with the pieces at the end of the constructor, so that `fitted` goes only to the
    // text it was shaped for.
    Piece fittedPiece;

    // `keep` holds on to the shaped glyphs so that drawing the line again
    // does not shape it again (Qt drops them at endLayout otherwise).
    std::unique_ptr<QTextLayout> lineLayout(const Piece& p, bool withColor, bool keep = false) const
    {
        auto layout = std::make_unique<QTextLayout>(p.shown, style.font.qfont());
        layout->setCacheEnabled(keep);
        QList<QTextLayout::FormatRange> formats;
        if (p.ellipsisAt < 0) {
            formats = formatsFor(text, p.start, p.length, withColor);
        } else {
            // The text before and after the ellipsis keep their formats; the
            // ellipsis takes the format of the text it replaces.
            const int before = p.ellipsisAt;
            const int after = int(p.shown.size()) - before - 1;
            formats = formatsFor(text, p.start, before, withColor);
            QList<QTextLayout::FormatRange> ell = formatsFor(text, p.start + before, 1, withColor);
            for (auto& f : ell) {
                f.start += before;
                f.length = 1;
            }
            formats += ell;
            if (after > 0) {
                // The tail is counted back from the end of the source range. For ten characters
                // shown as three, an ellipsis and two, `after` is 2: the formats come from source
                // position 8 and move to position 4 of the shown text.
                QList<QTextLayout::FormatRange> tail = formatsFor(text, p.start + p.length - after, after, withColor);
                for (auto& f : tail)
                    f.start += before + 1;
                formats += tail;
            }
        }
        layout->setFormats(formats);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        layout->setTextOption(option);
        layout->beginLayout();
        QTextLine line = layout->createLine();
        // Wrapping is already done, so the line gets no real limit and its natural width can be
        // measured even where it exceeds the box.
        if (line.isValid())
            line.setLineWidth(kTextNoLimit);
        layout->endLayout();
        return layout;
    }

    qreal widthOf(const Piece& p) const
    {
        // Colours don't change the width and are left out. Each call shapes the text anew, which
        // is why elide() halves its range instead of trying every length.
        auto layout = lineLayout(p, false);
        return layout->lineCount() ? layout->lineAt(0).naturalTextWidth() : 0;
    }

    // The longest form of text [start, start+length) with an ellipsis that
    // fits the width.
    Piece elide(int start, int length, LineBreakMode mode)
    {
        const QString all = text.text().mid(start, length);
        Piece whole{start, length, all, -1};
        // Shaped with colours and kept glyphs although it is only measured here: if it fits, this
        // very layout can be drawn.
        auto layout = lineLayout(whole, true, true);
        if ((layout->lineCount() ? layout->lineAt(0).naturalTextWidth() : 0) <= width + 0.01) {
            fitted = std::move(layout);
            fittedPiece = whole;
            return whole;
        }
        // `keep` counts the characters of the source left beside the ellipsis.
        auto make = [&](int keep) {
            Piece p;
            p.start = start;
            p.length = length;
            if (mode == LineBreakMode::TruncateHead) {
                p.shown = QString(kEllipsis) + all.right(keep);
                p.ellipsisAt = 0;
            } else if (mode == LineBreakMode::TruncateMiddle) {
                // An odd count gives the extra character to the head: 5 splits into 3 and 2.
                const int head = (keep + 1) / 2;
                const int tail = keep - head;
                p.shown = all.left(head) + kEllipsis + all.right(tail);
                p.ellipsisAt = head;
            } else {
                p.shown = all.left(keep) + kEllipsis;
                p.ellipsisAt = keep;
            }
            return p;
        };
        // Finds the largest count that fits. `mid` rounds up because `lo = mid` must make
        // progress: with 3 and 4 left it tries 4, where rounding down would try 3 forever. A count
        // of 0 is never measured, so in a very narrow box the ellipsis stands alone even if it is
        // too wide.
        int lo = 0, hi = int(all.size());
        while (lo < hi) {
            const int mid = (lo + hi + 1) / 2;
            if (widthOf(make(mid)) <= width + 0.01)
                lo = mid;
            else
                hi = mid - 1;
        }
        // Keep surrogate pairs whole.
        Piece p = make(lo);
        // Counts are UTF-16 units, so the cut can fall inside one character. If the last unit kept
        // is the first half of a pair, it goes too, and 5 becomes 4.
        if (lo > 0 && mode == LineBreakMode::TruncateTail && all.at(lo - 1).isHighSurrogate())
            p = make(lo - 1);
        return p;
    }
};

TextLayout::TextLayout(const AttributedString& text, const TextStyle& style, const QSizeF& maxSize) : d(new Impl)
{
    d->text = text;
    d->style = style;
    d->width = qMax<qreal>(0, maxSize.width());
    const QString& s = text.text();
    // Empty text has no lines and no size, and draw() paints nothing for it.
    if (s.isEmpty()) {
        m_size = QSizeF(0, 0);
        return;
    }
    const bool singleLine = style.numberOfLines == 1;
    const LineBreakMode mode = style.lineBreakMode;
    const bool truncating = mode == LineBreakMode::TruncateHead || mode == LineBreakMode::TruncateTail
        || mode == LineBreakMode::TruncateMiddle;

    // Lay every paragraph into wrapped pieces.
    std::vector<Piece> pieces;
    std::vector<bool> paragraphEnd;
    int paraStart = 0;
    // The `<=` lets a text that ends in a new line give a last, empty paragraph: "a\n" makes two
    // lines. The break at the end of the body stops the loop after the last paragraph.
    while (paraStart <= s.size()) {
        int nl = int(s.indexOf(QLatin1Char('\n'), paraStart));
        if (nl < 0)
            nl = int(s.size());
        int paraLen = nl - paraStart;
        // A carriage return before the new line is not shown. Positions still hold, since the next
        // paragraph starts from `nl`.
        if (paraLen > 0 && s.at(paraStart + paraLen - 1) == QLatin1Char('\r'))
            --paraLen;
        const QString para = s.mid(paraStart, paraLen);
        // Each new line is replaced by exactly one space, so the runs' positions still match the
        // shown text.
        if (singleLine) {
            // One line: the paragraphs run on (new lines read as spaces).
            pieces.push_back(Piece{0, int(s.size()), QString(s).replace(QLatin1Char('\n'), QLatin1Char(' ')), -1});
            paragraphEnd.push_back(true);
            break;
        }
        if (para.isEmpty()) {
            pieces.push_back(Piece{paraStart, 0, QString(), -1});
            paragraphEnd.push_back(true);
        } else {
            QTextLayout layout(para, style.font.qfont());
            // Fonts decide where lines break, colours don't.
            layout.setFormats(formatsFor(text, paraStart, paraLen, false));
            QTextOption option;
            option.setWrapMode(mode == LineBreakMode::CharWrap ? QTextOption::WrapAnywhere
                                                               : QTextOption::WrapAtWordBoundaryOrAnywhere);
            layout.setTextOption(option);
            layout.beginLayout();
            for (;;) {
                QTextLine line = layout.createLine();
                if (!line.isValid())
                    break;
                line.setLineWidth(d->width);
            }
            layout.endLayout();
            for (int i = 0; i < layout.lineCount(); ++i) {
                const QTextLine line = layout.lineAt(i);
                // QTextLayout counts from the paragraph's start, a piece from the start of the
                // whole text.
                Piece p{paraStart + line.textStart(), line.textLength(), para.mid(line.textStart(), line.textLength()), -1};
                pieces.push_back(p);
                paragraphEnd.push_back(i == layout.lineCount() - 1);
            }
        }
        if (nl >= s.size())
            break;
        paraStart = nl + 1;
    }

    // Keep the lines the limit and the height allow.
    size_t keep = pieces.size();
    // Zero or less sets no limit on the lines.
    if (style.numberOfLines > 0)
        keep = qMin(keep, size_t(style.numberOfLines));
    // The height only decides how many lines stay: 50 with lines of 20 gives floor(2.5) = 2. The
    // 0.01 keeps rounding from costing a line when the height is an exact multiple.
    const qreal maxHeight = maxSize.height();
    const qreal lineHeight = style.font.lineHeight();
    if (maxHeight < kTextNoLimit && lineHeight > 0) {
        // Line heights may differ with mixed fonts; this is checked below.
        keep = qMin(keep, size_t(qMax<qreal>(1, std::floor((maxHeight + 0.01) / lineHeight))));
    }
    // At least one line stays, even in a box lower than a line. The text isn't empty, so there is
    // a piece to keep and the resize never adds blank ones.
    keep = qMax<size_t>(1, keep);
    const bool cut = keep < pieces.size();
    pieces.resize(keep);

    // The last line takes the truncation: all the text from its start.
    if (!pieces.empty() && truncating) {
        Piece& last = pieces.back();
        // The last kept piece ends where wrapping broke it. Taking the text beyond that lets
        // elide() fill the line right up to the ellipsis, with part of a word if need be.
        const int restLen = singleLine ? last.length : int(s.size()) - last.start;
        if (cut || singleLine) {
            QString rest = s.mid(last.start, restLen);
            // The rest of the text on one line: further paragraphs run on.
            int shownLen = int(rest.size());
            if (!singleLine) {
                // Tail mode shows the beginning of the rest, so it stops at the paragraph's end:
                // of "two words\nmore" it passes on 9 characters. Head and middle mode show the
                // end of the text and take all of it.
                const int nl = int(rest.indexOf(QLatin1Char('\n')));
                if (nl >= 0 && mode == LineBreakMode::TruncateTail)
                    shownLen = nl;
            }
            Piece e = d->elide(last.start, shownLen, mode);
            e.shown.replace(QLatin1Char('\n'), QLatin1Char(' '));
            if (cut && e.ellipsisAt < 0 && mode == LineBreakMode::TruncateTail) {
                // The line fits but text follows: mark it cut.
                Piece marked = d->elide(last.start, shownLen, mode);
                marked.shown += kEllipsis;
                marked.ellipsisAt = int(marked.shown.size()) - 1;
                if (d->widthOf(marked) > d->width + 0.01 && shownLen > 0)
                    marked = d->elide(last.start, shownLen, mode);
                e = marked;
            }
            m_truncated = e.ellipsisAt >= 0;
            last = e;
        }
    }

    qreal y = 0, widest = 0;
    for (const Piece& p : pieces) {
        Impl::Line line;
        line.piece = p;
        // The shown text is compared too: where new lines became spaces after elide(), the kept
        // layout no longer matches and the line is shaped again. Moving `fitted` empties it, so
        // one line at most takes it.
        const Piece& f = d->fittedPiece;
        if (d->fitted && p.ellipsisAt < 0 && p.start == f.start && p.length == f.length && p.shown == f.shown)
            line.layout = std::move(d->fitted);
        else
            line.layout = d->lineLayout(p, true, true);
        // The style's font sets the least height, also for blank lines; a run with a larger font
        // makes its line taller, 23.4 counting as 24.
        qreal h = lineHeight;
        if (line.layout->lineCount()) {
            const QTextLine tl = line.layout->lineAt(0);
            line.naturalWidth = tl.naturalTextWidth();
            h = qMax(h, std::ceil(tl.height()));
        }
        line.y = y;
        y += h;
        widest = qMax(widest, qMin(line.naturalWidth, singleLine || mode == LineBreakMode::Clip ? kTextNoLimit : d->width));
        d->lines.push_back(std::move(line));
    }
    // Lines wider than the box (a single word in clip mode) still count
    // only the box's width when a width was given.
    if (d->width > 0 && d->width < kTextNoLimit)
        widest = qMin(widest, d->width);
    // Rounded up to whole units so that the text fits a box of this size; the 0.001 keeps a stray
    // 40.0004 from becoming 41.
    m_size = QSizeF(std::ceil(widest - 0.001), std::ceil(y - 0.001));
}

TextLayout::~TextLayout()
{
    delete d;
}

int TextLayout::lineCount() const
{
    return int(d->lines.size());
}

void TextLayout::draw(QPainter& painter, const QRectF& rect, const std::optional<QColor>& overrideColor) const
{
    painter.save();
    // Colours the text that has no run colour of its own.
    painter.setPen(overrideColor ? *overrideColor : d->style.color);
    for (const Impl::Line& line : d->lines) {
        if (!line.layout->lineCount())
            continue;
        qreal dx = 0;
        // Cut to the rectangle so that `dx` doesn't go negative: in 100, a line of 60 is centred
        // at 20, while one of 130 starts at the left edge and runs out on the right.
        const qreal w = qMin(line.naturalWidth, rect.width() >= kTextNoLimit ? line.naturalWidth : rect.width());
        switch (d->style.alignment) {
        case TextAlignment::Center:
            dx = (rect.width() - w) / 2;
            break;
        case TextAlignment::Right:
            dx = rect.width() - w;
            break;
        default:
            break;
        }
        const QPointF at(rect.x() + dx, rect.y() + line.y);
        // The kept layout has the run colours in its formats, so the line is shaped again without
        // them on each such draw. Fonts and underlines stay.
        if (overrideColor) {
            auto plain = d->lineLayout(line.piece, false);
            plain->draw(&painter, at);
        } else {
            line.layout->draw(&painter, at);
        }
    }
    painter.restore();
}

// Lays the text out in full just to measure it. Neither colour nor alignment affects the size, so
// drawText() with the same font, limits and mode comes to the same one.
QSizeF sizeOfText(const QString& text, const Font& font, const QSizeF& maxSize, LineBreakMode mode, int numberOfLines)
{
    TextStyle style;
    style.font = font;
    style.lineBreakMode = mode;
    style.numberOfLines = numberOfLines;
    return TextLayout(AttributedString(text), style, maxSize).size();
}

QSizeF drawText(QPainter& painter, const QString& text, const Font& font, const QColor& color, const QRectF& rect,
                LineBreakMode mode, TextAlignment alignment, int numberOfLines)
{
    TextStyle style;
    style.font = font;
    style.color = color;
    style.lineBreakMode = mode;
    style.alignment = alignment;
    style.numberOfLines = numberOfLines;
    // The rectangle's height limits the lines as well as its width. The size returned is that of
    // the text laid out, not of the rectangle.
    TextLayout layout(AttributedString(text), style, rect.size());
    layout.draw(painter, rect);
    return layout.size();
}

} // namespace platform
