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
        findInked();
    }
    // A fully transparent pixel leaves what lies under it as it is, so only
    // the inked parts are blitted.
    const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QTransform back = t.inverted();
    for (const QRect& piece : std::as_const(m_inked))
        painter.drawImage(back.mapRect(QRectF(piece.translated(origin))), m_pixels, QRectF(piece));
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

void PixelCache::findInked()
{
    // Blank lines fewer than this between inked ones are blitted with them:
    // one more blit costs about as much as a few blank lines.
    constexpr int kGapWorthSplitting = 3;
    m_inked.clear();
    const int width = m_pixels.width();
    QRect band;
    int blank = 0;
    for (int y = 0; y < m_pixels.height(); ++y) {
        const auto* line = reinterpret_cast<const quint32*>(m_pixels.constScanLine(y));
        int left = 0;
        while (left < width && line[left] == 0)
            ++left;
        if (left == width) {
            ++blank;
            continue;
        }
        int right = width - 1;
        while (line[right] == 0)
            --right;
        const QRect span(left, y, right - left + 1, 1);
        if (band.isNull() || blank >= kGapWorthSplitting) {
            if (!band.isNull())
                m_inked << band;
            band = span;
        } else {
            band |= span;
        }
        blank = 0;
    }
    if (!band.isNull())
        m_inked << band;
}

} // namespace platform
