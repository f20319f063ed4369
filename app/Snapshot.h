#pragma once
#include <QImage>

class QWidget;

namespace app {

// The widget rendered at a device pixel ratio, on white.
QImage snapshot(QWidget* widget, qreal devicePixelRatio = 2.0);

} // namespace app
