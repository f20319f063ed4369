#pragma once
#include <QBrush>
#include <QColor>
#include <QImage>

namespace platform {

// A colour as views take it: a plain RGBA colour, or a pattern of a picture
// tiled from the view's origin. Plain QColors convert implicitly.
class Color {
public:
    Color() : m_color(Qt::transparent) {}
    Color(const QColor& color) : m_color(color) {}
    Color(Qt::GlobalColor color) : m_color(color) {}

    // Red from bits 16-23, green 8-15, blue 0-7; higher bits are ignored.
    static Color colorWithHex(quint32 hex);
    static Color colorWithHex(quint32 hex, qreal alpha);
    // A pattern colour tiling the picture (at its point size).
    static Color colorWithPatternImage(const QImage& pixels, qreal scale = 1.0);
    static Color clearColor() { return Color(QColor(0, 0, 0, 0)); }
    static Color whiteColor() { return Color(QColor(255, 255, 255)); }
    static Color blackColor() { return Color(QColor(0, 0, 0)); }
    static Color white(qreal level, qreal alpha);
    // The platform's named greys, with the original platform's levels.
    static Color grayColor() { return white(0.5, 1); }
    static Color darkGrayColor() { return white(1.0 / 3, 1); }
    static Color lightGrayColor() { return white(2.0 / 3, 1); }

    // The same colour with its alpha replaced.
    Color withAlpha(qreal alpha) const;
    bool isPattern() const { return !m_pattern.isNull(); }
    // Nothing to draw: fully transparent and no pattern.
    bool isClear() const { return !isPattern() && m_color.alpha() == 0; }
    QColor qcolor() const { return m_color; }
    operator QColor() const { return m_color; }
    qreal alphaF() const { return m_color.alphaF(); }
    // A brush for painting in points.
    QBrush brush() const;
    bool operator==(const Color& other) const;

private:
    QColor m_color;
    QImage m_pattern;
    qreal m_patternScale = 1.0;
};

// The colour of a 0xRRGGBB number with an alpha.
inline Color colorWithHex(quint32 hex, qreal alpha = 1.0) { return Color::colorWithHex(hex, alpha); }

} // namespace platform
