#pragma once
// Wheel and touchpad turns sent to a shown top-level window as the window
// system sends them: Qt hands each to the widget it finds under the pointer
// and on to the widgets around while they ignore it.
#include <QCoreApplication>
#include <cstdlib>
#include <QSpontaneKeyEvent>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

namespace testing_support {

// `angle` in eighths of a degree (120 a notch, negative: toward the member,
// which scrolls the content up); `pixels` as a touchpad reports them.
inline void wheelWindowAt(QWidget* window, const QPointF& at, const QPoint& angle, const QPoint& pixels = QPoint(),
                          Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                          Qt::ScrollPhase phase = Qt::NoScrollPhase)
{
    QCoreApplication::processEvents();
    QWheelEvent event(at, window->mapToGlobal(at), pixels, angle, Qt::NoButton, modifiers, phase, false);
    QSpontaneKeyEvent::setSpontaneous(&event);
    QCoreApplication::sendEvent(window->windowHandle(), &event);
}

// Notches down (positive) or up (negative), one event each.
inline void wheelNotches(QWidget* window, const QPointF& at, int notches,
                         Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    for (int i = 0; i < std::abs(notches); ++i)
        wheelWindowAt(window, at, QPoint(0, notches > 0 ? -120 : 120), QPoint(), modifiers);
}

// A two-finger swipe of `pixels` in `steps` touchpad events (content moves
// by +pixels: positive y scrolls down).
inline void touchpadSwipe(QWidget* window, const QPointF& at, const QPointF& pixels, int steps = 10)
{
    for (int i = 0; i < steps; ++i) {
        const Qt::ScrollPhase phase = i == 0 ? Qt::ScrollBegin : Qt::ScrollUpdate;
        const QPoint step = (-pixels / steps).toPoint();
        wheelWindowAt(window, at, step * 8 / 5, step, Qt::NoModifier, phase);
    }
    wheelWindowAt(window, at, QPoint(), QPoint(), Qt::NoModifier, Qt::ScrollEnd);
}

} // namespace testing_support
