#pragma once
#include "platform/ui/TouchMarker.h"

// The paw drawn under a touch: 70 x 100 points centred on the touch point.
// The platform's touch markers lay one under every touch and move it with
// the touch; the application gives them the paw and shows them always.
class TouchMarkerView : public platform::TouchMarkerView {
    Q_OBJECT
public:
    // The hue is not used.
    TouchMarkerView(const QPointF& point, qreal hue, QWidget* parent = nullptr);
    // Placed at (-100, -100) until a touch moves it.
    explicit TouchMarkerView(QWidget* parent = nullptr);

    // The paw picture ("commonClaw").
    static platform::Image clawImage();
    // On: a paw under every touch from now on (the start-up step after the
    // WeChat registration). Off: no markers.
    static void setShowsAlways(bool on);
};
