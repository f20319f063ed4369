#pragma once
#include <QTest>
#include <QWidget>

#include "tests/support/TestSupport.h"

namespace screens_test {

// A finger drag with the mouse: press, move in steps, optionally rest, lift.
inline void drag(QWidget* window, QPoint from, QPoint to, int steps = 10, int stepMs = 0, int holdMs = 0)
{
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    for (int i = 1; i <= steps; ++i) {
        const QPoint p = from + (to - from) * i / steps;
        QTest::mouseMove(window, p);
        if (stepMs > 0)
            QTest::qWait(stepMs);
    }
    if (holdMs > 0)
        testing_support::spin(holdMs);
    QTest::mouseRelease(window, Qt::LeftButton, {}, to);
}

inline void tap(QWidget* window, QPoint at)
{
    QTest::mouseClick(window, Qt::LeftButton, {}, at);
    // Keep two taps apart so they do not count as a double tap.
    testing_support::spin(400);
}

} // namespace screens_test
