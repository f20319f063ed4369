/*
 * Builds small view pieces: a cut-out of a picture, a container around an image view, and a
 * gradient or colour cover. Each function returns null for a null view. The cut-out and the
 * container are returned unattached for the caller to place, while the gradient and the cover are
 * already added to the view.
 */
#include "core/shell/KitExtras.h"

#include "core/shell/ImageCategory.h"

#include <algorithm>

namespace KitExtras {

platform::ImageView* createCrop(platform::ImageView* view, const QRectF& rect)
{
    if (!view)
        return nullptr;
    const qreal scale = BrindleAdd::screenScale();
    // Points become bitmap pixels: at scale 2, (10, 5, 20, 20) cuts (20, 10, 40, 40).
    const QRectF pixels(rect.x() * scale, rect.y() * scale, rect.width() * scale, rect.height() * scale);
    auto* piece = new platform::ImageView(BrindleAdd::croppedImageFromRect(view->image(), pixels));
    piece->setFrame(QRectF(rect.x(), rect.y() + view->frame().y(), rect.width(), rect.height()));
    return piece;
}

platform::View* createView(platform::ImageView* view)
{
    if (!view)
        return nullptr;
    auto* container = new platform::View(view->frame());
    view->setTag(kContentViewTag);
    // Must follow the container's creation, which needs the old frame.
    view->setFrame(view->bounds());
    container->addSubview(view);
    return container;
}

platform::GradientLayer* addLinearGradientWithColor(platform::View* view, const QColor& color, bool transparentToOpaque)
{
    if (!view)
        return nullptr;
    QList<QColor> colors;
    // Seven stops; the first keeps the colour's own alpha.
    for (qreal alpha : {qreal(color.alphaF()), 0.9, 0.6, 0.4, 0.3, 0.1, 0.0}) {
        QColor c = color;
        c.setAlphaF(float(alpha));
        colors << c;
    }
    if (transparentToOpaque)
        std::reverse(colors.begin(), colors.end());
    auto* layer = new platform::GradientLayer(QRectF(0, 0, view->width(), view->height()));
    layer->setColors(colors);
    view->addSubview(layer);
    return layer;
}

platform::View* addOpacityWithColor(platform::View* view, const QColor& color)
{
    if (!view)
        return nullptr;
    auto* cover = new platform::View(view->bounds());
    QColor c = color;
    c.setAlphaF(0.8f);
    cover->setBackgroundColor(c);
    view->addSubview(cover);
    return cover;
}

} // namespace KitExtras
