#pragma once
#include <QImage>
#include <QRect>
#include <QSize>

namespace platform::imaging {

enum class InterpolationQuality { None = 0, Low = 1, Medium = 2, High = 3 };

// The picture drawn into a new bitmap of the given size (aspect not kept).
// None samples the nearest pixel; the others filter. Empty size: null picture.
QImage resized(const QImage& picture, const QSize& size, InterpolationQuality quality);

// The picture turned clockwise by the given degrees, drawn into a new upright
// bitmap just large enough to hold it (quarter turns swap width and height
// and lose nothing).
QImage rotated(const QImage& picture, qreal degrees);

// The part of the picture inside the rectangle (clipped to the picture); an
// empty intersection gives a null picture.
QImage cropped(const QImage& picture, const QRect& rect);

} // namespace platform::imaging
