/*
 * Builds touch events from a table of held fingers and sends them straight to the render root.
 * Press, move and release update m_down, which keeps positions in root coordinates, and send turns
 * the whole table into one event. The gestures further down are sequences of these calls on finger
 * 0, plus finger 1 for two-finger ones, so those numbers should be free when a gesture starts. The
 * root is held by a guarded pointer, because handlers run during a sequence may delete the tree.
 */
#include "platform/interaction/TouchSynthesizer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointingDevice>
#include <QTouchEvent>

namespace platform {

namespace {

const QPointingDevice* synthesizedTouchScreen()
{
    static QPointingDevice* device = new QPointingDevice(
        QStringLiteral("synthesized touch screen"), 0x7001, QInputDevice::DeviceType::TouchScreen,
        QPointingDevice::PointerType::Finger, QInputDevice::Capability::Position, 10, 0);
    return device;
}

void runEventLoop(int ms)
{
    QElapsedTimer t;
    t.start();
    // Events are processed at least once, even for 0 ms, and then until the time is up.
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    } while (t.elapsed() < ms);
}

} // namespace

TouchSynthesizer::TouchSynthesizer(View* view) : m_root(view ? view->renderRoot() : nullptr) {}

QPointF TouchSynthesizer::toRoot(const QPointF& point, const View* in) const
{
    if (!m_root || !in)
        return point;
    return in->convertPointToView(point, m_root);
}

void TouchSynthesizer::send(const QHash<int, Change>& changes)
{
    if (!m_root)
        return;
    View* root = m_root.data();
    // With bounds starting at (0, 100), a root point of (50, 130) becomes the widget position (50,
    // 30).
    const QPointF origin = root->bounds().topLeft();
    QList<QEventPoint> points;
    int pressed = 0, released = 0;
    for (auto it = m_down.cbegin(); it != m_down.cend(); ++it) {
        // A held finger that is not in the changes still goes into the event, as stationary, so
        // each event describes all the fingers down.
        QEventPoint::State state = QEventPoint::State::Stationary;
        if (changes.contains(it.key())) {
            switch (changes.value(it.key())) {
            case Change::Press:
                state = QEventPoint::State::Pressed;
                ++pressed;
                break;
            case Change::Move:
                state = QEventPoint::State::Updated;
                break;
            case Change::Release:
                state = QEventPoint::State::Released;
                ++released;
                break;
            }
        }
        // Widget coordinates start at the frame's top-left, bounds may be scrolled.
        const QPointF local = it.value() - origin;
        const QPointF global = root->mapToGlobal(local);
        points << QEventPoint(it.key(), state, local, global);
    }
    if (points.isEmpty())
        return;
    QEvent::Type type = QEvent::TouchUpdate;
    // Begin and end need every point to agree. Pressing a second finger gives one pressed and one
    // stationary point, which is an update; so is lifting one of two.
    if (pressed == int(points.size()))
        type = QEvent::TouchBegin;
    else if (released == int(points.size()))
        type = QEvent::TouchEnd;
    QTouchEvent event(type, synthesizedTouchScreen(), Qt::NoModifier, points);
    QCoreApplication::sendEvent(root, &event);
}

void TouchSynthesizer::press(int finger, const QPointF& point, const View* in)
{
    if (m_down.contains(finger))
        return;
    // Recorded before sending, because send takes its points from m_down alone.
    m_down.insert(finger, toRoot(point, in));
    send({{finger, Change::Press}});
}

void TouchSynthesizer::move(int finger, const QPointF& point, const View* in)
{
    moveAll({{finger, point}}, in);
}

void TouchSynthesizer::moveAll(const QHash<int, QPointF>& points, const View* in)
{
    QHash<int, Change> changes;
    for (auto it = points.cbegin(); it != points.cend(); ++it) {
        // Fingers that are not down are skipped, and if none is left no event is sent.
        if (!m_down.contains(it.key()))
            continue;
        m_down[it.key()] = toRoot(it.value(), in);
        changes.insert(it.key(), Change::Move);
    }
    if (!changes.isEmpty())
        send(changes);
}

void TouchSynthesizer::release(int finger)
{
    if (!m_down.contains(finger))
        return;
    // Sent while the finger is still in the table; removed first, its released point would be
    // missing from the event.
    send({{finger, Change::Release}});
    m_down.remove(finger);
}

void TouchSynthesizer::releaseAll()
{
    QHash<int, Change> changes;
    for (auto it = m_down.cbegin(); it != m_down.cend(); ++it)
        changes.insert(it.key(), Change::Release);
    if (!changes.isEmpty())
        send(changes);
    m_down.clear();
}

void TouchSynthesizer::cancel()
{
    if (!m_root || m_down.isEmpty())
        return;
    QTouchEvent event(QEvent::TouchCancel, synthesizedTouchScreen(), Qt::NoModifier, QList<QEventPoint>());
    QCoreApplication::sendEvent(m_root.data(), &event);
    m_down.clear();
}

void TouchSynthesizer::step()
{
    if (m_stepDelay > 0)
        runEventLoop(m_stepDelay);
}

void TouchSynthesizer::tap(const QPointF& point, const View* in, int taps)
{
    for (int i = 0; i < taps; ++i) {
        press(0, point, in);
        release(0);
        step();
    }
}

void TouchSynthesizer::drag(const QPointF& from, const QPointF& to, int steps, const View* in)
{
    // At least one step avoids a division by zero and makes sure the finger reaches the end point.
    // From (0, 0) to (100, 0) in 4 steps it moves to x = 25, 50, 75 and 100.
    steps = qMax(1, steps);
    press(0, from, in);
    for (int i = 1; i <= steps; ++i) {
        step();
        move(0, from + (to - from) * (qreal(i) / steps), in);
    }
    step();
    release(0);
}

void TouchSynthesizer::longPress(const QPointF& point, int ms, const View* in)
{
    press(0, point, in);
    // Waits for ms whatever the step delay is, so recognizer timers can fire while the finger is
    // down.
    runEventLoop(ms);
    release(0);
}

void TouchSynthesizer::pinch(const QPointF& center, qreal startDistance, qreal endDistance, int steps,
                             const View* in)
{
    steps = qMax(1, steps);
    const QPointF half(startDistance / 2, 0);
    press(0, center - half, in);
    press(1, center + half, in);
    for (int i = 1; i <= steps; ++i) {
        step();
        // From 100 to 200 in 4 steps, d is 125, 150, 175 and 200; at the first step the fingers
        // lie 62.5 either side of the center.
        const qreal d = startDistance + (endDistance - startDistance) * (qreal(i) / steps);
        moveAll({{0, center - QPointF(d / 2, 0)}, {1, center + QPointF(d / 2, 0)}}, in);
    }
    step();
    // Both fingers lift in one event, which makes it a touch end rather than an update followed by
    // an end.
    releaseAll();
}

void TouchSynthesizer::twoFingerDrag(const QPointF& from, const QPointF& to, qreal spacing, int steps,
                                     const View* in)
{
    steps = qMax(1, steps);
    const QPointF half(spacing / 2, 0);
    press(0, from - half, in);
    press(1, from + half, in);
    for (int i = 1; i <= steps; ++i) {
        step();
        const QPointF c = from + (to - from) * (qreal(i) / steps);
        // The half spacing stays constant, so the fingers travel in parallel and the gesture has
        // no pinch in it.
        moveAll({{0, c - half}, {1, c + half}}, in);
    }
    step();
    releaseAll();
}

} // namespace platform
