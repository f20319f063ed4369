#pragma once
// Where overlays go: the keyboard panel, alerts and action sheets lie over
// the top-level window of the view they are shown from, so they work with
// any window class (a plain widget or a view as the window).

#include <QPointer>
#include <QRectF>
#include <QWidget>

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

} // namespace platform
