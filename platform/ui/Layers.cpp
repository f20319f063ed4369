/*
 * Paints a linear gradient as a view and provides an off-screen bitmap to draw into. GradientLayer
 * setters store a value and request a redraw, and drawRect builds the gradient afresh from the
 * current bounds. ImageContext opens its painter on the bitmap at construction and keeps it open
 * until destruction.
 */
#include "platform/ui/Layers.h"

#include <QLinearGradient>

namespace platform {

GradientLayer::GradientLayer(QWidget* parent) : GradientLayer(QRectF(), parent) {}

GradientLayer::GradientLayer(const QRectF& frame, QWidget* parent) : View(frame, parent)
{
    setUserInteractionEnabled(false);
}

void GradientLayer::setColors(const QList<QColor>& colors)
{
    m_colors = colors;
    setNeedsDisplay();
}

void GradientLayer::setLocations(const QList<qreal>& locations)
{
    m_locations = locations;
    setNeedsDisplay();
}

void GradientLayer::setStartPoint(const QPointF& p)
{
    m_start = p;
    setNeedsDisplay();
}

void GradientLayer::setEndPoint(const QPointF& p)
{
    m_end = p;
    setNeedsDisplay();
}

void GradientLayer::drawRect(QPainter& painter, const QRectF&)
{
    if (m_colors.isEmpty())
        return;
    const QRectF b = bounds();
    QLinearGradient g(QPointF(b.x() + m_start.x() * b.width(), b.y() + m_start.y() * b.height()),
                      QPointF(b.x() + m_end.x() * b.width(), b.y() + m_end.y() * b.height()));
    const int n = int(m_colors.size());
    for (int i = 0; i < n; ++i) {
        // Locations count only when there is one per colour; otherwise the stops are evenly
        // spaced, so three colours land at 0, 0.5 and 1. A single colour sits at 0, which avoids
        // dividing by zero.
        const qreal at = (m_locations.size() == n) ? m_locations.at(i) : (n == 1 ? 0.0 : qreal(i) / (n - 1));
        g.setColorAt(qBound<qreal>(0, at, 1), m_colors.at(i));
    }
    painter.fillRect(b, g);
}

ImageContext::ImageContext(const QSizeF& size, bool opaque, qreal scale)
    : m_size(size), m_scale(scale > 0 ? scale : kMainScreenScale)
{
    // Part pixels round up, so 10.3 points at scale 2 give 21 pixels. The minimum of 1 keeps an
    // empty size from making a null image, which a painter cannot open.
    const QSize px(qMax(1, int(std::ceil(size.width() * m_scale))), qMax(1, int(std::ceil(size.height() * m_scale))));
    m_bitmap = QImage(px, opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    m_bitmap.fill(opaque ? Qt::black : Qt::transparent);
    m_painter.begin(&m_bitmap);
    m_painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    m_painter.scale(m_scale, m_scale);
}

ImageContext::~ImageContext()
{
    if (m_painter.isActive())
        m_painter.end();
}

const QImage& ImageContext::bitmap()
{
    return m_bitmap;
}

Image ImageContext::image()
{
    // Copy the pixels so that later drawing does not change the picture.
    QImage copy = m_bitmap.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return Image(copy, m_scale);
}

} // namespace platform
