#pragma once
// A wheel or touchpad turn on its way through the views under the pointer.
// The tree's own hit test picks them, as it does for a finger (Qt's widget
// stacking can differ from the view order), and each gets the turn in turn,
// innermost first, until one accepts it. A view that scrolls takes what it
// can of `remaining` and leaves the rest to the views around it.

#include <QPointF>
#include <Qt>

class QWheelEvent;

namespace platform {

struct WheelPass {
    // Points the content is to move: positive down and to the right.
    QPointF remaining;
    // Notches of a wheel (a scroll view glides there) rather than the pixels
    // of a touchpad (it follows at once).
    bool notches = true;
    Qt::ScrollPhase phase = Qt::NoScrollPhase;

    // The pass under way, or null when a view is sent a turn directly.
    static WheelPass* current();
    // The turn in points: the desktop's step per notch (three lines at the
    // default setting), pixels as they come; with Shift a vertical turn
    // goes sideways.
    static WheelPass of(const QWheelEvent* event);
};

} // namespace platform
