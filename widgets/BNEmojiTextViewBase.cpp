/*
 * Manages one kept layout for subclasses that supply relayout, heightAt and emojiPlaces. A change
 * of text, font, colour or interval drops it, and the next sizeToFit or layout pass has
 * ensureLayout make it anew at the bounds width. The layout pass then places the pictures, at most
 * once per kept layout.
 */
#include "widgets/BNEmojiTextViewBase.h"

#include "widgets/BNEmojiPlacement.h"
#include "widgets/BNGifView.h"

BNEmojiTextViewBase::BNEmojiTextViewBase(const QRectF& frame, QWidget* parent, bool keepSameText)
    : View(frame, parent)
    , m_font(platform::Font::helveticaLight(15))
    , m_textColor(123, 123, 123)
    , m_keepSameText(keepSameText)
{
    setClipsToBounds(true);
    setBackgroundColor(platform::Color::clearColor());
}

BNEmojiTextViewBase::~BNEmojiTextViewBase() = default;

// Nothing is measured here: contentHeight and nextGlyphCenter keep their old values until
// ensureLayout runs again.
void BNEmojiTextViewBase::invalidate()
{
    m_layoutValid = false;
    m_placed = false;
    layoutDropped();
    setNeedsLayout();
    setNeedsDisplay();
}

void BNEmojiTextViewBase::setFont(const platform::Font& font)
{
    m_font = font;
    invalidate();
}

void BNEmojiTextViewBase::setTextColor(const QColor& color)
{
    m_textColor = color;
    invalidate();
}

void BNEmojiTextViewBase::setRowInterval(float points)
{
    m_rowInterval = points;
    invalidate();
}

void BNEmojiTextViewBase::setCharacterInterval(float points)
{
    m_characterInterval = points;
    invalidate();
}

void BNEmojiTextViewBase::setEmojiString(const QString& text)
{
    if (!m_keepSameText || text != m_emojiString || !m_layoutValid) {
        m_emojiString = text;
        invalidate();
    }
    if (!superview())
        return;
    if (m_heightAutosizing)
        sizeToFit();
    setNeedsDisplay();
}

void BNEmojiTextViewBase::ensureLayout()
{
    const qreal width = bounds().width();
    if (m_layoutValid && width == m_layoutWidth)
        return;
    const Outcome outcome = relayout(width);
    m_layoutWidth = width;
    m_layoutValid = true;
    // A new width moves pictures as well as text, so the placement is stale here even when no
    // property has changed.
    m_placed = false;
    layoutDropped();
    m_nextGlyphCenter = outcome.nextGlyphCenter;
    m_contentHeight = float(outcome.contentHeight);
}

void BNEmojiTextViewBase::sizeToFit()
{
    ensureLayout();
    // Only the height changes, so the layout just made for this width stays valid.
    setHeight(qreal(m_contentHeight));
}

QSizeF BNEmojiTextViewBase::sizeThatFits(const QSizeF& size) const
{
    return QSizeF(size.width(), heightAt(size.width()));
}

void BNEmojiTextViewBase::layoutSubviews()
{
    View::layoutSubviews();
    ensureLayout();
    if (m_placed)
        return;
    m_placed = true;
    BNEmojiPlacement::place(this, m_emojiViews, emojiPlaces());
}
