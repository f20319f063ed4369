#pragma once
// Test programs that show web pages: include this in exactly one source file
// of the program (it defines the address checker's options).
#include <QCoreApplication>
#include <QPoint>
#include <QTest>
#include <QWidget>
#include <QWindow>

// Debian's prebuilt Qt WebEngine frees some of Chromium's objects with a sized
// delete of the wrong size when a page goes away; that is inside the library,
// not ours, so a web test program lets the address checker pass over it.
extern "C" const char* __asan_default_options()
{
    return "new_delete_type_mismatch=0:detect_leaks=0";
}

namespace testing_support {

// A click sent to a shown top-level window at a point of it, as the window
// system sends one: Qt hands it to the widget that lies there.
inline void clickWindowAt(QWidget* window, const QPointF& point)
{
    QCoreApplication::processEvents();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, point.toPoint());
    QCoreApplication::processEvents();
}

} // namespace testing_support
