#include "platform/ui/PixelCache.h"

#include <cmath>

namespace platform {

void PixelCache::invalidate()
{
    m_valid = false;
    m_pixels = QImage();
}

void PixelCache::draw(QPainter& painter, const QRectF& area, const std::function<void(QPainter&)>& paint)
{
    const QTransform t = painter.combinedTransform();
    const QRectF d = t.mapRect(area);
    const QPoint origin(int(std::floor(d.left())), int(std::floor(d.top())));
    const QSize size(int(std::ceil(d.right())) - origin.x(), int(std::ceil(d.bottom())) - origin.y());
    if (t.type() > QTransform::TxScale || t.m11() <= 0 || t.m22() <= 0 || size.isEmpty()
        || qint64(size.width()) * size.height() > 2048 * 2048
        || painter.compositionMode() != QPainter::CompositionMode_SourceOver) {
        paint(painter);
        return;
    }
    const QTransform moved(t.m11(), 0, 0, t.m22(), t.dx() - origin.x(), t.dy() - origin.y());
    const QPainter::RenderHints hints = painter.renderHints();
    if (!m_valid || m_transform != moved || m_area != area || m_hints != hints) {
        m_valid = true;
        m_transform = moved;
        m_area = area;
        m_hints = hints;
        m_pixels = QImage();
        if (m_start == Start::SecondPaint) {
            paint(painter);
            return;
        }
    }
    if (m_pixels.size() != size) {
        QImage pixels(size, QImage::Format_ARGB32_Premultiplied);
        pixels.fill(Qt::transparent);
        QPainter p(&pixels);
        p.setRenderHints(hints);
        p.setTransform(moved);
        paint(p);
        p.end();
        m_pixels = std::move(pixels);
    }
    const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(t.inverted().mapRect(QRectF(QPointF(origin), QSizeF(size))), m_pixels);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

} // namespace platform
