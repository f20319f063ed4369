#pragma once
#include "platform/ui/ImageView.h"
#include "platform/ui/Layers.h"
#include "platform/ui/View.h"

#include <QColor>
#include <QRectF>

// View helpers of the widget kit: cutting an image view into pieces that can
// be flipped one by one, and the shading laid over a picture.
namespace KitExtras {

// The tag of the content view inside a container made by createView().
constexpr int kContentViewTag = 999;

// A new image view (added nowhere) showing the part of `view`'s bitmap under
// `rect` (points; the bitmap is read at the main screen's scale); its frame is
// the rectangle moved down by `view`'s frame y (x is not offset).
platform::ImageView* createCrop(platform::ImageView* view, const QRectF& rect);
// A plain container with `view`'s frame holding `view` at (0, 0), whose tag
// becomes kContentViewTag.
platform::View* createView(platform::ImageView* view);
// A seven-step gradient over the view's bounds, from the colour to fully
// transparent (top to bottom), or the reverse when transparentToOpaque is
// set; laid above everything the view holds and returned.
platform::GradientLayer* addLinearGradientWithColor(platform::View* view, const QColor& color, bool transparentToOpaque);
// A sub-view over the view's bounds in the colour at alpha 0.8.
platform::View* addOpacityWithColor(platform::View* view, const QColor& color);

} // namespace KitExtras
