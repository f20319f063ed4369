#pragma once
// Synthesised finger sequences for tests and demos: real Qt touch events sent
// to the window (render root) of a view tree, so they go through the same
// pipeline as a touch screen (touch observers, recognizers, hit testing,
// touchesBegan/Moved/Ended).

#include <QHash>
#include <QPointF>
#include <QPointer>

#include "platform/ui/View.h"

namespace platform {

class TouchSynthesizer {
public:
    // Targets the tree `view` belongs to.
    explicit TouchSynthesizer(View* view);

    // Points are in `in`'s coordinates (nullptr: the window's). Fingers are
    // numbered by the caller (0, 1, ...).
    void press(int finger, const QPointF& point, const View* in = nullptr);
    void move(int finger, const QPointF& point, const View* in = nullptr);
    // Moves several fingers in one event.
    void moveAll(const QHash<int, QPointF>& points, const View* in = nullptr);
    void release(int finger);
    void releaseAll();
    void cancel();
    int fingersDown() const { return int(m_down.size()); }

    // Milliseconds of event loop between the steps of the sequences below
    // (0: none), for gestures that look at speed.
    void setStepDelay(int ms) { m_stepDelay = ms; }

    void tap(const QPointF& point, const View* in = nullptr, int taps = 1);
    void drag(const QPointF& from, const QPointF& to, int steps = 10, const View* in = nullptr);
    // Holds a finger still for `ms` (running the event loop), then lifts it.
    void longPress(const QPointF& point, int ms, const View* in = nullptr);
    // Two fingers either side of `center` along x, from `startDistance`
    // apart to `endDistance` apart.
    void pinch(const QPointF& center, qreal startDistance, qreal endDistance, int steps = 10,
               const View* in = nullptr);
    void twoFingerDrag(const QPointF& from, const QPointF& to, qreal spacing = 40, int steps = 10,
                       const View* in = nullptr);

private:
    enum class Change { Press, Move, Release };
    QPointF toRoot(const QPointF& point, const View* in) const;
    void send(const QHash<int, Change>& changes);
    void step();

    QPointer<View> m_root;
    QHash<int, QPointF> m_down;  // root coordinates
    int m_stepDelay = 0;
};

} // namespace platform
