#include "platform/ui/PixelCache.h"

#include <cmath>
#include <utility>

namespace platform {

namespace {

QList<QRect> inkedParts(const QImage& pixels)
{
    // Blank lines fewer than this between inked ones are blitted with them:
    // one more blit costs about as much as a few blank lines.
    constexpr int kGapWorthSplitting = 3;
    QList<QRect> inked;
    const int width = pixels.width();
    QRect band;
    int blank = 0;
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* line = reinterpret_cast<const quint32*>(pixels.constScanLine(y));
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
                inked << band;
            band = span;
        } else {
            band |= span;
        }
        blank = 0;
    }
    if (!band.isNull())
        inked << band;
    return inked;
}

// The painter of the cleared picture being drawn, while its drawing runs.
thread_local const QPainter* t_ontoClear = nullptr;

// What is drawn past the picture goes onto whatever the painter holds.
void paintDirectly(QPainter& painter, const std::function<void(QPainter&)>& paint)
{
    const QPainter* outer = std::exchange(t_ontoClear, nullptr);
    paint(painter);
    t_ontoClear = outer;
}

} // namespace

bool PixelCache::paintsOntoClear(const QPainter& painter) { return t_ontoClear == &painter; }

void PixelCache::invalidate()
{
    for (Entry& e : m_entries) {
        e.valid = false;
        e.drawn = false;
    }
}

PixelCache::Entry& PixelCache::entryFor(const QTransform& moved, const QRectF& area, QPainter::RenderHints hints)
{
    for (Entry& e : m_entries) {
        if (e.valid && e.transform == moved && e.area == area && e.hints == hints)
            return e;
    }
    // Another phase at the same scale takes that scale's picture; a new
    // scale takes the one painted longest ago.
    for (Entry& e : m_entries) {
        if (e.valid && e.transform.m11() == moved.m11() && e.transform.m22() == moved.m22())
            return e;
    }
    return m_entries[0].used <= m_entries[1].used ? m_entries[0] : m_entries[1];
}

void PixelCache::draw(QPainter& painter, const QRectF& area, const std::function<void(QPainter&)>& paint)
{
    const QTransform t = painter.combinedTransform();
    const QRectF d = t.mapRect(area);
    // Points placed through centres carry rounding errors far below a pixel:
    // they must not move the picture to another phase and draw it again.
    const auto snap = [](qreal v) { return std::round(v * 4096) / 4096; };
    const QPoint origin(int(std::floor(snap(d.left()))), int(std::floor(snap(d.top()))));
    const QSize size(int(std::ceil(d.right())) - origin.x(), int(std::ceil(d.bottom())) - origin.y());
    if (t.type() > QTransform::TxScale || t.m11() <= 0 || t.m22() <= 0 || size.isEmpty()
        || qint64(size.width()) * size.height() > 2048 * 2048
        || painter.compositionMode() != QPainter::CompositionMode_SourceOver) {
        paintDirectly(painter, paint);
        return;
    }
    const QTransform moved(t.m11(), 0, 0, t.m22(), snap(t.dx() - origin.x()), snap(t.dy() - origin.y()));
    const QPainter::RenderHints hints = painter.renderHints();
    Entry& e = entryFor(moved, area, hints);
    e.used = ++m_paints;
    if (!e.valid || e.transform != moved || e.area != area || e.hints != hints) {
        e.valid = true;
        e.transform = moved;
        e.area = area;
        e.hints = hints;
        e.drawn = false;
        if (m_start == Start::SecondPaint) {
            paintDirectly(painter, paint);
            return;
        }
    }
    if (!e.drawn || e.pixels.size() != size) {
        // A row given a new text of the same size draws into the same
        // pixels: a picture this large is a fresh mapping of memory.
        if (e.pixels.size() != size)
            e.pixels = QImage(size, QImage::Format_ARGB32_Premultiplied);
        e.pixels.fill(Qt::transparent);
        QPainter p(&e.pixels);
        p.setRenderHints(hints);
        p.setTransform(moved);
        const QPainter* outer = std::exchange(t_ontoClear, &p);
        paint(p);
        t_ontoClear = outer;
        p.end();
        e.drawn = true;
        e.inked = inkedParts(e.pixels);
    }
    // A fully transparent pixel leaves what lies under it as it is, so only
    // the inked parts are blitted.
    const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QTransform back = t.inverted();
    for (const QRect& piece : std::as_const(e.inked))
        painter.drawImage(back.mapRect(QRectF(piece.translated(origin))), e.pixels, QRectF(piece));
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

} // namespace platform
