#pragma once
#include <memory>

#include "platform/ui/PixelCache.h"
#include "platform/ui/Text.h"
#include "platform/ui/View.h"

namespace platform {

// A label: text drawn vertically centred in its bounds, laid by the shared
// text engine so that `sizeThatFits` is what is drawn. The text shadow is
// `textShadowColor` / `textShadowOffset` (the view's own shadow is the
// layer's).
class Label : public View {
    Q_OBJECT
public:
    explicit Label(QWidget* parent = nullptr);
    explicit Label(const QRectF& frame, QWidget* parent = nullptr);
    // The small constructors of the client: a transparent label with white
    // highlighted text, then what is given.
    Label(const QRectF& frame, const Font& font, const QString& text, QWidget* parent = nullptr);
    Label(const QRectF& frame, const Font& font, const QString& text, int tag, QWidget* parent = nullptr);
    Label(const QRectF& frame, const Font& font, int tag, QWidget* parent = nullptr);
    Label(const QRectF& frame, const QString& text, int tag, QWidget* parent = nullptr);

    QString text() const { return m_text.text(); }
    void setText(const QString& text);
    const AttributedString& attributedText() const { return m_text; }
    void setAttributedText(const AttributedString& text);
    Font font() const { return m_font; }
    void setFont(const Font& font);
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor& color);
    std::optional<QColor> highlightedTextColor() const { return m_highlightedTextColor; }
    void setHighlightedTextColor(const std::optional<QColor>& color);
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    TextAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(TextAlignment alignment);
    int numberOfLines() const { return m_numberOfLines; }
    void setNumberOfLines(int lines);
    LineBreakMode lineBreakMode() const { return m_lineBreakMode; }
    void setLineBreakMode(LineBreakMode mode);
    std::optional<QColor> textShadowColor() const { return m_textShadowColor; }
    void setTextShadowColor(const std::optional<QColor>& color);
    QSizeF textShadowOffset() const { return m_textShadowOffset; }
    void setTextShadowOffset(const QSizeF& offset);
    bool adjustsFontSizeToFitWidth() const { return m_adjustsFontSize; }
    void setAdjustsFontSizeToFitWidth(bool on);
    qreal minimumFontSize() const { return m_minimumFontSize; }
    void setMinimumFontSize(qreal size);
    qreal minimumScaleFactor() const { return m_minimumScaleFactor; }
    void setMinimumScaleFactor(qreal factor);
    // Width available for the text at most (for wrapping in sizeThatFits).
    qreal preferredMaxLayoutWidth() const { return m_preferredMaxLayoutWidth; }
    void setPreferredMaxLayoutWidth(qreal width) { m_preferredMaxLayoutWidth = width; }

    // The font actually drawn (smaller when shrunk to fit the width).
    Font effectiveFont() const;
    // Where the text is drawn, in bounds coordinates.
    QRectF textRect() const;

    QSizeF sizeThatFits(const QSizeF& size) const override;

protected:
    void drawRect(QPainter& painter, const QRectF& rect) override;

private:
    TextStyle style(const Font& font) const;
    // The text laid for the current bounds, kept until the text, its look or
    // the size changes: laying it (and eliding it) costs far more than
    // drawing it, and a label is drawn on every frame of a scroll.
    const TextLayout& laidText() const;
    void textChanged();
    mutable std::unique_ptr<TextLayout> m_laid;
    // The last measure: rows measure their unchanged labels on every reload.
    mutable qreal m_fittedWidth = -1;
    mutable QSizeF m_fitted;
    // Labels in list rows are painted on every frame of a scroll.
    PixelCache m_drawn;
    mutable QSizeF m_laidSize;
    AttributedString m_text;
    Font m_font = Font::systemFont(17);
    QColor m_textColor = Qt::black;
    std::optional<QColor> m_highlightedTextColor;
    bool m_highlighted = false;
    bool m_enabled = true;
    TextAlignment m_alignment = TextAlignment::Left;
    int m_numberOfLines = 1;
    LineBreakMode m_lineBreakMode = LineBreakMode::TruncateTail;
    std::optional<QColor> m_textShadowColor;
    QSizeF m_textShadowOffset{0, -1};
    bool m_adjustsFontSize = false;
    qreal m_minimumFontSize = 0;
    qreal m_minimumScaleFactor = 0;
    qreal m_preferredMaxLayoutWidth = 0;
};

} // namespace platform
