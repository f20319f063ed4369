#pragma once
// Pictures placed between device pixels (a row whose height is not a whole
// number of pixels, a pin standing on a coordinate) are resampled span by
// span on every paint, and Qt hands even small ones to its thread pool.
// Moved to the nearest device pixels they are blits.
#include <QPainter>
#include <QRectF>
#include <QTransform>
#include <cmath>

namespace platform {

// `rect` (in the painter's coordinates) with its edges on the nearest device
// pixels; `rect` itself under a turn or when nothing would be left of it.
inline QRectF pixelAlignedRect(const QPainter& painter, const QRectF& rect)
{
    const QTransform t = painter.combinedTransform();
    if (t.type() > QTransform::TxScale || t.m11() <= 0 || t.m22() <= 0)
        return rect;
    const QRectF d = t.mapRect(rect);
    const QRectF snapped(QPointF(std::round(d.left()), std::round(d.top())),
                         QPointF(std::round(d.right()), std::round(d.bottom())));
    if (snapped.isEmpty())
        return rect;
    return t.inverted().mapRect(snapped);
}

} // namespace platform
