#pragma once
// Test programs that show web pages: include this in exactly one source file
// of the program (it defines the address checker's options).
#include <QCoreApplication>
#include <QPoint>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <optional>

#include "platform/media/WebView.h"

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

// A point of an element of the page shown, in the page's own units: `element`
// is a script expression for an element of the top-level document (a frame
// of another site cannot be looked into), `inside` a point of its box from
// its top-left corner, its middle when not given. Nothing when it is not there.
inline std::optional<QPointF> pagePoint(platform::WebView* web, const QString& element,
                                        std::optional<QPointF> inside = std::nullopt)
{
    const QStringList box = web->stringByEvaluatingJavaScript(
                                   QStringLiteral("(function(){var e=%1;if(!e)return '';var r=e.getBoundingClientRect();"
                                                  "return [r.left,r.top,r.width,r.height].join(',');})()")
                                       .arg(element))
                               .split(QLatin1Char(','));
    if (box.size() != 4)
        return std::nullopt;
    const QPointF topLeft(box[0].toDouble(), box[1].toDouble());
    return topLeft + inside.value_or(QPointF(box[2].toDouble() / 2, box[3].toDouble() / 2));
}

// A member's tap at a point of the page shown (in the page's own units),
// through the engine's widget as the window system sends one.
inline bool tapPage(platform::WebView* web, const QPointF& point)
{
    QWidget* target = web->pageWidget() ? web->pageWidget()->focusProxy() : nullptr;
    if (!target)
        return false;
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, (point * web->zoomFactor()).toPoint());
    return true;
}

} // namespace testing_support
