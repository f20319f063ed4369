#pragma once
// Where overlays go: the keyboard panel, alerts and action sheets lie over
// the top-level window of the view they are shown from, so they work with
// any window class (a plain widget or a view as the window).

#include <QPointer>
#include <QRectF>
#include <QWidget>
#include <functional>

#include "platform/ui/View.h"

namespace platform {

// The window of `from`; without one, the window set as the default, else the
// active window, else the first shown top-level widget.
QWidget* overlayWindow(QWidget* from = nullptr);
void setDefaultOverlayWindow(QWidget* window);
// The window's area in its own coordinates (points).
QRectF windowBounds(QWidget* window);
// Puts the overlay on top of everything in the window (its frame is left as
// it is, in window coordinates).
void layOver(QWidget* window, View* overlay);

// Overlays that take their turn (first-use guides, hints, tips) show one at
// a time: laid over the window now when none is up or waiting, else kept off
// every window until the ones asked before it have closed (left their window
// or gone). Ones asked in the same turn of the event loop show top-most
// first, as they would have lain: the later takes the earlier's place, which
// then waits first in line. One whose window is gone by its turn is released.
void layOverInTurn(QWidget* window, View* overlay);
bool isWaitingTurn(const View* overlay);

// What the keyboard's Escape does to an overlay: what the tap that closes it
// does. Escape goes to the top-most overlay with an action in the window that
// has the key; with none there the key goes on as usual, so Escape never
// closes a screen (nor what is typed in it). An empty action removes it.
void setEscapeAction(View* overlay, std::function<void()> action);
// Runs the Escape of the top-most such overlay in `window`; false when there
// is none.
bool escapeTopOverlay(QWidget* window);

} // namespace platform
