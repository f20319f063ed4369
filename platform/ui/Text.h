#pragma once
// Text layout shared by measuring and drawing, so that a measured size is
// exactly the size drawn: lines are laid by QTextLayout with the same font,
// width, line limit and break mode either way.

#include <QColor>
#include <QList>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <optional>

#include "platform/ui/Font.h"

namespace platform {

enum class LineBreakMode {
    WordWrap,
    CharWrap,
    Clip,
    TruncateHead,
    TruncateTail,
    TruncateMiddle,
};

enum class TextAlignment { Left, Center, Right, Justified, Natural };

// Text with ranges set differently (colour, font, underline).
class AttributedString {
public:
    struct Run {
        int start = 0;
        int length = 0;
        std::optional<Font> font;
        std::optional<QColor> color;
        bool underline = false;
        bool strikethrough = false;
    };

    AttributedString() = default;
    AttributedString(const QString& text) : m_text(text) {}
    const QString& text() const { return m_text; }
    int length() const { return int(m_text.size()); }
    const QList<Run>& runs() const { return m_runs; }
    void append(const QString& text, const std::optional<Font>& font = std::nullopt,
                const std::optional<QColor>& color = std::nullopt);
    void setColor(int start, int length, const QColor& color);
    void setFont(int start, int length, const Font& font);
    void setUnderline(int start, int length, bool on = true);
    void addRun(const Run& run);

private:
    QString m_text;
    QList<Run> m_runs;
};

struct TextStyle {
    Font font;
    QColor color = Qt::black;
    TextAlignment alignment = TextAlignment::Left;
    LineBreakMode lineBreakMode = LineBreakMode::WordWrap;
    int numberOfLines = 0;  // 0: no limit
};

// Lines of text laid in a box of a given width (and height limit).
class TextLayout {
public:
    // `maxSize` width is the wrapping width; its height limits the lines
    // kept (only whole lines). Use a huge number for "no limit".
    TextLayout(const AttributedString& text, const TextStyle& style, const QSizeF& maxSize);
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    // The size the text takes: the widest line and the lines' height,
    // each rounded up to whole points.
    QSizeF size() const { return m_size; }
    int lineCount() const;
    bool truncated() const { return m_truncated; }
    // Draws into `rect` (the lines start at its top; alignment within its
    // width).
    void draw(QPainter& painter, const QRectF& rect, const std::optional<QColor>& overrideColor = std::nullopt) const;

private:
    struct Impl;
    Impl* d;
    QSizeF m_size;
    bool m_truncated = false;
};

// The size of a plain text in a font within a box, as drawn.
QSizeF sizeOfText(const QString& text, const Font& font, const QSizeF& maxSize,
                  LineBreakMode mode = LineBreakMode::WordWrap, int numberOfLines = 0);
// Draws a plain text in a rect; returns the size used.
QSizeF drawText(QPainter& painter, const QString& text, const Font& font, const QColor& color, const QRectF& rect,
                LineBreakMode mode = LineBreakMode::WordWrap, TextAlignment alignment = TextAlignment::Left,
                int numberOfLines = 0);

constexpr qreal kTextNoLimit = 1e7;

} // namespace platform
