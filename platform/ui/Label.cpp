/*
 * Shows a text, plain or attributed, centred vertically in its bounds. Setters store a value and
 * drop whatever was derived from it; the layout is built again when next asked for, and painting
 * goes through a kept drawing. Measuring for a proposed size has its own one-entry cache, apart
 * from the layout used for painting. A new property that affects layout has to go through
 * textChanged, or stale results stay in use.
 */
#include "platform/ui/Label.h"

#include <cmath>

namespace platform {

Label::Label(QWidget* parent) : Label(QRectF(), parent) {}

Label::Label(const QRectF& frame, QWidget* parent) : View(frame, parent)
{
    // Every other constructor delegates here, directly or in steps, so all labels start with
    // interaction off.
    setUserInteractionEnabled(false);
}

Label::Label(const QRectF& frame, const Font& font, const QString& text, QWidget* parent) : Label(frame, parent)
{
    setBackgroundColor(Color::clearColor());
    setHighlightedTextColor(QColor(Qt::white));
    setFont(font);
    setText(text);
}

Label::Label(const QRectF& frame, const Font& font, const QString& text, int tag, QWidget* parent)
    : Label(frame, font, text, parent)
{
    setTag(tag);
}

Label::Label(const QRectF& frame, const Font& font, int tag, QWidget* parent) : Label(frame, parent)
{
    setBackgroundColor(Color::clearColor());
    setHighlightedTextColor(QColor(Qt::white));
    setFont(font);
    setTag(tag);
}

Label::Label(const QRectF& frame, const QString& text, int tag, QWidget* parent) : Label(frame, parent)
{
    setBackgroundColor(Color::clearColor());
    setHighlightedTextColor(QColor(Qt::white));
    setText(text);
    setTag(tag);
}

// Text with attribute runs is replaced even when its characters match, because setting plain text
// has to drop the runs.
void Label::setText(const QString& text)
{
    // Rows of a list are handed their texts again on every reload.
    if (m_text.runs().isEmpty() && m_text.text() == text)
        return;
    m_text = AttributedString(text);
    textChanged();
}

void Label::setAttributedText(const AttributedString& text)
{
    m_text = text;
    textChanged();
}

void Label::setFont(const Font& font)
{
    m_font = font;
    textChanged();
}

void Label::setTextColor(const QColor& color)
{
    m_textColor = color;
    textChanged();
}

void Label::setHighlightedTextColor(const std::optional<QColor>& color)
{
    m_highlightedTextColor = color;
    m_drawn.invalidate();
    m_drawn.invalidate();
    setNeedsDisplay();
}

void Label::setHighlighted(bool highlighted)
{
    // A reused row's labels are told they are not highlighted on every reload.
    if (highlighted == m_highlighted)
        return;
    m_highlighted = highlighted;
    setNeedsDisplay();
}

void Label::setEnabled(bool enabled)
{
    m_enabled = enabled;
    textChanged();
}

void Label::setTextAlignment(TextAlignment alignment)
{
    m_alignment = alignment;
    textChanged();
}

void Label::setNumberOfLines(int lines)
{
    // Negative counts are stored as 0.
    m_numberOfLines = qMax(0, lines);
    textChanged();
}

void Label::setLineBreakMode(LineBreakMode mode)
{
    m_lineBreakMode = mode;
    textChanged();
}

void Label::setTextShadowColor(const std::optional<QColor>& color)
{
    m_textShadowColor = color;
    // The shadow takes no part in layout or measuring, so only the kept drawing is dropped.
    m_drawn.invalidate();
    setNeedsDisplay();
}

void Label::setTextShadowOffset(const QSizeF& offset)
{
    m_textShadowOffset = offset;
    m_drawn.invalidate();
    setNeedsDisplay();
}

void Label::setAdjustsFontSizeToFitWidth(bool on)
{
    m_adjustsFontSize = on;
    textChanged();
}

void Label::setMinimumFontSize(qreal size)
{
    m_minimumFontSize = size;
    textChanged();
}

void Label::setMinimumScaleFactor(qreal factor)
{
    m_minimumScaleFactor = factor;
    textChanged();
}

TextStyle Label::style(const Font& font) const
{
    TextStyle s;
    s.font = font;
    // A disabled label halves the text's alpha, 255 becoming 127. The colour is part of the style
    // handed to the layout, which is why setEnabled and setTextColor drop the layout too.
    s.color = m_enabled ? m_textColor : QColor(m_textColor.red(), m_textColor.green(), m_textColor.blue(),
                                               m_textColor.alpha() / 2);
    s.alignment = m_alignment;
    s.lineBreakMode = m_lineBreakMode;
    s.numberOfLines = m_numberOfLines;
    return s;
}

// Shrinking applies only to a single, non-empty line. The result depends on the width of the
// bounds, so laidText asks again whenever the size changes.
Font Label::effectiveFont() const
{
    if (!m_adjustsFontSize || m_numberOfLines != 1 || m_text.length() == 0)
        return m_font;
    const qreal available = bounds().width();
    // The scale factor wins over the minimum size. With neither set, the minimum equals the font's
    // own size and the loop below does not run.
    qreal minimum = m_font.pointSize();
    if (m_minimumScaleFactor > 0)
        minimum = m_font.pointSize() * m_minimumScaleFactor;
    else if (m_minimumFontSize > 0)
        minimum = m_minimumFontSize;
    Font f = m_font;
    // Shrink a point at a time until the one line fits.
    while (f.pointSize() > minimum) {
        TextStyle s = style(f);
        // Clipped and without a width limit, the line reports its full width instead of one
        // already cut to fit.
        s.lineBreakMode = LineBreakMode::Clip;
        if (TextLayout(m_text, s, QSizeF(kTextNoLimit, kTextNoLimit)).size().width() <= available)
            break;
        // The last step stops at the minimum: 17 points with a factor of 0.5 goes 17, 16, down to
        // 9, then 8.5, which is returned even if the line is still too wide.
        f = f.withSize(qMax(minimum, f.pointSize() - 1));
    }
    return f;
}

void Label::textChanged()
{
    m_laid.reset();
    // No width that sizeThatFits looks up is negative, so -1 matches none and forces a new
    // measurement.
    m_fittedWidth = -1;
    m_drawn.invalidate();
    setNeedsDisplay();
}

// The reference lasts until the next textChanged or a call after the bounds have changed size,
// either of which replaces the layout.
const TextLayout& Label::laidText() const
{
    const QSizeF size = bounds().size();
    if (!m_laid || m_laidSize != size) {
        m_laid = std::make_unique<TextLayout>(m_text, style(effectiveFont()), size);
        m_laidSize = size;
    }
    return *m_laid;
}

QRectF Label::textRect() const
{
    const QRectF b = bounds();
    const QSizeF s = laidText().size();
    // Text taller than the bounds sticks out equally above and below: 30 high in 20 starts at -5.
    return QRectF(b.x(), b.y() + (b.height() - s.height()) / 2, b.width(), s.height());
}

// Measures with the set font, not the shrunk one, and ignores the proposed height. A single line
// ignores the proposed width as well; otherwise a width of zero or less falls back to the
// preferred maximum, if there is one.
QSizeF Label::sizeThatFits(const QSizeF& size) const
{
    qreal w = m_numberOfLines == 1 ? kTextNoLimit : size.width();
    if (w <= 0)
        w = m_preferredMaxLayoutWidth > 0 ? m_preferredMaxLayoutWidth : kTextNoLimit;
    if (w == m_fittedWidth)
        return m_fitted;
    TextStyle s = style(m_font);
    if (m_numberOfLines == 1)
        s.lineBreakMode = LineBreakMode::Clip;
    m_fitted = TextLayout(m_text, s, QSizeF(w, kTextNoLimit)).size();
    m_fittedWidth = w;
    return m_fitted;
}

void Label::drawRect(QPainter& painter, const QRectF&)
{
    if (m_text.length() == 0)
        return;
    const QRectF b = bounds();
    const TextLayout& layout = laidText();
    const QSizeF s = layout.size();
    const QRectF r(b.x(), b.y() + (b.height() - s.height()) / 2, b.width(), s.height());
    const bool shadow = m_textShadowColor && m_textShadowColor->alpha() > 0;
    // Glyphs reach past their line boxes (and a clipped line past the
    // bounds): the picture takes them with a margin.
    const qreal margin = std::ceil(layout.size().height() > 0 ? m_font.pointSize() / 2 + 2 : 0);
    QRectF area = QRectF(r.x(), r.y(), qMax(r.width(), s.width()), r.height()).adjusted(-margin, -margin, margin, margin);
    // The area has to cover both the text and its displaced shadow, or the shadow would be cut
    // off.
    if (shadow)
        area |= area.translated(m_textShadowOffset.width(), m_textShadowOffset.height());
    m_drawn.draw(painter, area, [&](QPainter& p) {
        // The shadow goes first so that the text lies on top of it.
        if (shadow)
            layout.draw(p, r.translated(m_textShadowOffset.width(), m_textShadowOffset.height()), *m_textShadowColor);
        std::optional<QColor> over;
        if (m_highlighted && m_highlightedTextColor)
            over = m_highlightedTextColor;
        layout.draw(p, r, over);
    });
}

} // namespace platform
