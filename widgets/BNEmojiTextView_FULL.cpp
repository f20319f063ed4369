/*
 * Walks the text once, giving each character, token or emoji a top-left point, and keeps the
 * result in m_layout. Drawing paints the text items from it, while emojiPlaces hands the emoji
 * items to the base class, which shows them as subviews. Measuring at another width runs the same
 * walk without touching m_layout.
 */
#include "widgets/BNEmojiTextView_FULL.h"

#include <QFontMetricsF>
#include <QPainter>

#include "widgets/BNEmojiCache.h"
#include "widgets/BNEmojiMetrics.h"
#include "widgets/BNGifView.h"

BNEmojiTextView_FULL::BNEmojiTextView_FULL(const QRectF& frame, QWidget* parent)
    : BNEmojiTextViewBase(frame, parent, false)
{
}

BNEmojiTextView_FULL::~BNEmojiTextView_FULL() = default;

BNEmojiTextView_FULL::Layout BNEmojiTextView_FULL::computeLayout(qreal width) const
{
    Layout out;
    if (!m_textColor.isValid())
        return out;
    const qreal rowHeight = BNEmojiMetrics::hanSize(m_font).height;
    const qreal step = rowHeight + qreal(m_rowInterval);
    const qreal limit = width - 2 * kCapHorizontal;
    const QFontMetricsF fm(m_font.qfont());
    const QString& text = m_emojiString;
    qreal x = kCapHorizontal;
    qreal y = kCapTop;
    auto newRow = [&] {
        x = kCapHorizontal;
        y += step;
    };
    qsizetype i = 0;
    while (i < text.size()) {
        qsizetype length = 1;
        bool emoji = false;
        // A token is exactly two UTF-16 units between brackets. In "[[呵呵]" the first bracket has
        // no closing one three units on, so it becomes a plain character and the token is found
        // from the second. An unknown name still takes all four units as one piece, so it does not
        // break across rows.
        if (text[i] == QLatin1Char('[') && i + 3 < text.size() && text[i + 3] == QLatin1Char(']')) {
            length = 4;
            emoji = bool(BNEmojiCache::frameItemsForKey(text.mid(i + 1, 2)));
        } else if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            length = 2;
        }
        // A row keeps at least one item, however narrow the view.
        const bool rowStart = x <= kCapHorizontal;
        if (emoji) {
            // With a limit of 308 and a row height of 18, an emoji at x 294 would end at 312 and
            // goes to the next row.
            if (!rowStart && x + rowHeight > limit)
                newRow();
            out.items << Item{QPointF(x, y), text.mid(i + 1, 2), true};
            x += rowHeight + qreal(m_characterInterval);
        } else if (length == 1 && text[i] == QLatin1Char('\n')) {
            // A line break leaves no item, only a lower y, so consecutive breaks give empty rows.
            newRow();
        } else {
            const QString piece = text.mid(i, length);
            const qreal w = fm.horizontalAdvance(piece);
            if (!rowStart && x + w > limit)
                newRow();
            out.items << Item{QPointF(x, y), piece, false};
            // The gap follows the item and is not part of the fit test, so an item may end exactly
            // on the limit.
            x += w + qreal(m_characterInterval);
        }
        i += length;
    }
    out.nextGlyphCenter = QPointF(x + rowHeight / 2, y + rowHeight / 2);
    // y is the top of the last row, so one more step closes it. With a row height of 18 and no
    // interval, "a" gives 2 + 18 = 20, and "a" with a trailing line break gives 38.
    out.contentHeight = text.isEmpty() ? 0 : y + step;
    return out;
}

const BNEmojiTextView_FULL::Layout& BNEmojiTextView_FULL::layout()
{
    ensureLayout();
    return m_layout;
}

BNEmojiTextViewBase::Outcome BNEmojiTextView_FULL::relayout(qreal width)
{
    m_layout = computeLayout(width);
    return Outcome{m_layout.nextGlyphCenter, m_layout.contentHeight};
}

qreal BNEmojiTextView_FULL::heightAt(qreal width) const
{
    return computeLayout(width).contentHeight;
}

const BNEmojiTextView_FULL::Layout& BNEmojiTextView_FULL::drawRectSimulation()
{
    return layout();
}

// Reads m_layout as it stands; the base class's layout pass calls ensureLayout first.
QList<QPair<QString, QRectF>> BNEmojiTextView_FULL::emojiPlaces() const
{
    const qreal side = BNEmojiMetrics::hanSize(m_font).height;
    QList<QPair<QString, QRectF>> places;
    for (const Item& item : m_layout.items)
        if (item.isEmoji)
            places << qMakePair(item.text, QRectF(item.origin, QSizeF(side, side)));
    return places;
}

void BNEmojiTextView_FULL::drawRect(QPainter& painter, const QRectF& rect)
{
    const Layout& l = layout();
    const qreal ascent = BNEmojiMetrics::hanSize(m_font).ascent;
    painter.setFont(m_font.qfont());
    painter.setPen(m_textColor);
    for (const Item& item : l.items) {
        // Items starting below the dirty area are skipped; those above it are still drawn.
        if (item.isEmoji || item.origin.y() > rect.bottom())
            continue;
        // drawText takes the baseline, while an item's origin is its top, hence the added ascent.
        painter.drawText(QPointF(item.origin.x(), item.origin.y() + ascent), item.text);
    }
}
