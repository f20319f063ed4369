#pragma once
#include "platform/ui/Image.h"

#include <QColor>
#include <QRectF>
#include <QSizeF>
#include <optional>

// The in-house picture operations: drawing into a new size (stretched or
// fitted), crops, orientation normalising, the aspect-fit rectangle and the
// two blur families. Every operation returns a new picture.
namespace BrindleAdd {

// The main screen's scale (pixels a point) that the blur effects draw at; the
// phone window's is 2.
qreal screenScale();
void setScreenScale(qreal scale);

// A picture file of the bundle by its full name, bypassing any picture cache.
platform::Image imageNamedFixed(const QString& name);
// Drawn into `size` (scale 1), filling it whatever the aspect ratio.
platform::Image stretchToSize(const platform::Image& image, const QSizeF& size);
// Scaled up or down to fit inside `size`, aspect kept, at scale 1.
platform::Image scaleAspectFitToSize(const platform::Image& image, const QSizeF& size);
// The centred square of side min(w, h) of the bitmap, for a size in pixels.
platform::Image imageWithSquare(const platform::Image& image, const QSizeF& size);
// The bitmap cropped to a rectangle in pixels (scale 1).
platform::Image croppedImageFromRect(const platform::Image& image, const QRectF& pixelRect);
// The picture itself when its orientation is `orientation`; otherwise redrawn
// upright at its size and scale.
platform::Image imageWithOrientation(const platform::Image& image, platform::ImageOrientation orientation);
// The picture itself when up; otherwise a new upright bitmap (scale 1).
platform::Image imageWithOrientationUp(const platform::Image& image);

// Blur with saturation, tint and mask; a null picture when the picture is
// under one point wide or high, or has no bitmap, or the mask has none.
platform::Image applyBlurWithRadius(const platform::Image& image, qreal radius, const std::optional<QColor>& tintColor,
                                    qreal saturationDeltaFactor, const platform::Image* maskImage = nullptr);
platform::Image applyLightEffect(const platform::Image& image);
platform::Image applyExtraLightEffect(const platform::Image& image);
platform::Image applyDarkEffect(const platform::Image& image);
platform::Image applyTintEffectWithColor(const platform::Image& image, const QColor& color);
platform::Image lumaroBlur(const platform::Image& image);
// The box kernel of a blur radius in points at a screen scale (odd).
int blurKernelSize(qreal radius, qreal scale);

// A plain triple box blur of the bitmap; `blur` from 0.1 to 2.0 (else 0.5).
platform::Image blurryImageWithBlur(const platform::Image& image, qreal blur);
// The kernel the level uses: 2.0 -> 199, 1.0 -> 99, 0.25 -> 23, out of range -> 49.
int blurryKernelSize(qreal blur);

// The rectangle the picture takes when fitted into a box, aspect kept; sizes
// and offsets rounded up.
QRectF fit_aspectFitRectForSize(const platform::Image& image, const QSizeF& box);

} // namespace BrindleAdd
