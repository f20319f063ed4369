/*
 * Builds colours from numbers or pictures and turns them into brushes. A pattern keeps its picture
 * and scale beside a plain colour, and brush() picks between them.
 */
#include "platform/ui/Color.h"

#include <QtMath>

namespace platform {

Color Color::colorWithHex(quint32 hex)
{
    return colorWithHex(hex, 1.0);
}

Color Color::colorWithHex(quint32 hex, qreal alpha)
{
    QColor c;
    // 0x007AFF splits into 0, 122 and 255, each divided by 255.
    c.setRgbF(((hex >> 16) & 0xFF) / 255.0f, ((hex >> 8) & 0xFF) / 255.0f, (hex & 0xFF) / 255.0f,
              float(qBound<qreal>(0.0, alpha, 1.0)));
    return Color(c);
}

Color Color::colorWithPatternImage(const QImage& pixels, qreal scale)
{
    Color c(QColor(0, 0, 0, 255));
    c.m_pattern = pixels;
    // brush() divides by the scale, so zero and negative values become 1.
    c.m_patternScale = scale > 0 ? scale : 1.0;
    return c;
}

Color Color::white(qreal level, qreal alpha)
{
    QColor c;
    c.setRgbF(float(level), float(level), float(level), float(alpha));
    return Color(c);
}

Color Color::withAlpha(qreal alpha) const
{
    Color c(*this);
    c.m_color.setAlphaF(float(qBound<qreal>(0.0, alpha, 1.0)));
    return c;
}

QBrush Color::brush() const
{
    if (!isPattern())
        return QBrush(m_color);
    QBrush b(m_pattern);
    // At scale 2 a 64 pixel tile covers 32 points.
    if (m_patternScale != 1.0)
        b.setTransform(QTransform::fromScale(1.0 / m_patternScale, 1.0 / m_patternScale));
    return b;
}

bool Color::operator==(const Color& other) const
{
    // Cache keys compare picture identity, so equal pixels loaded twice differ.
    return m_color == other.m_color && m_pattern.cacheKey() == other.m_pattern.cacheKey()
        && m_patternScale == other.m_patternScale;
}

} // namespace platform
