#include "platform/ui/PixelCache.h"

#include <cmath>

namespace platform {

void PixelCache::invalidate()
{
    m_valid = false;
    m_drawn = false;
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
        m_drawn = false;
        if (m_start == Start::SecondPaint) {
            paint(painter);
            return;
        }
    }
    if (!m_drawn || m_pixels.size() != size) {
        // A row given a new text of the same size draws into the same
        // pixels: a picture this large is a fresh mapping of memory.
        if (m_pixels.size() != size)
            m_pixels = QImage(size, QImage::Format_ARGB32_Premultiplied);
        m_pixels.fill(Qt::transparent);
        QPainter p(&m_pixels);
        p.setRenderHints(hints);
        p.setTransform(moved);
        paint(p);
        p.end();
        m_drawn = true;
    }
    const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(t.inverted().mapRect(QRectF(QPointF(origin), QSizeF(size))), m_pixels);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

} // namespace platform
