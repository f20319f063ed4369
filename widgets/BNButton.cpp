/*
 * Makes buttons by a type number: type 1 is built and styled here, with imageFromColor painting
 * its pressed background, and the others come from the platform.
 */
#include "widgets/BNButton.h"

#include "platform/ui/Layers.h"

using namespace platform;

BNButton::BNButton(const QRectF& frame, QWidget* parent) : Button(frame, parent) {}

Button* BNButton::buttonWithType(int type)
{
    if (type != 1)
        return Button::buttonWithType(type == 0 ? ButtonType::Custom : ButtonType::System);
    // Made without a parent, so the caller must add it to a view or delete it.
    auto* button = new BNButton;
    button->setClipsToBounds(true);
    button->setCornerRadius(7);
    button->setShowsTouchWhenHighlighted(true);
    button->setTitleShadowColor(Qt::black, ControlStateNormal);
    button->titleLabel()->setTextShadowOffset(QSizeF(0, 0.3));
    button->setBackgroundImage(imageFromColor(QColor(40, 215, 240)), ControlStateHighlighted);
    return button;
}

Image BNButton::imageFromColor(const QColor& color)
{
    ImageContext context(QSizeF(1, 1), false, 0);
    context.painter().fillRect(QRectF(0, 0, 1, 1), color);
    return context.image();
}
