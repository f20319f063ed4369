#pragma once
#include <QPointF>
#include <functional>

#include "core/shell/ShellOverlay.h"
#include "platform/ui/ImageView.h"

namespace ShellOverlay {

// A first-use guide drawn as one picture over the screen: it takes touches,
// a tap reports where it fell (in the picture's coordinates) and Escape
// reports `escapeAt`, a point of its close zone. `tapped` decides whether
// the guide goes.
InTurn guidePicture(platform::ImageView* picture, std::function<void(const QPointF&)> tapped, const QPointF& escapeAt);

} // namespace ShellOverlay
