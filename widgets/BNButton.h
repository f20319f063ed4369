#pragma once
#include "platform/ui/Button.h"

// Maker of the rounded choice buttons of the nearby filter screen.
class BNButton : public platform::Button {
    Q_OBJECT
public:
    explicit BNButton(const QRectF& frame = QRectF(), QWidget* parent = nullptr);

    // Type 1: a clipped button with corner radius 7, a glow under the finger,
    // a black title shadow and a light blue pressed background; any other
    // type: the platform's button of that type (0 custom, 1 otherwise system).
    static platform::Button* buttonWithType(int type);
    // A 1 x 1 point picture of the colour.
    static platform::Image imageFromColor(const QColor& color);
};
