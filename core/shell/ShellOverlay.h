#pragma once
#include <QList>
#include <QRectF>
#include <QWidget>
#include <functional>

#include "platform/ui/View.h"

// Where prompts, tips and popups go: over the application window
// (DataCenter::appWindow), or over the running app's top-level window when
// the shell has not named one. They remove themselves; removal releases them.
namespace ShellOverlay {

QWidget* appWindow();
// The window's area in its own coordinates; empty without a window.
QRectF appWindowBounds();
// The main screen's size the tips and popups centre on (the window's when
// the shell has not told it; 320 x 568 without either).
QSizeF screenSize();
inline qreal screenHeight() { return screenSize().height(); }
// Whether layouts take their 4-inch branch: the screen above is 320 x 568.
// Every other size takes the other (3.5-inch) branch.
bool isTallScreen();
// On top of everything in the window.
void addToAppWindow(platform::View* view);
// First-use guides, hints and tips: one at a time over the window, each in
// its turn (platform::layOverInTurn); `escape` is what the tap that closes it
// does, run by the keyboard's Escape.
void addInTurn(platform::View* view, std::function<void()> escape);
// A first-use overlay as its maker hands it over: the view and its escape.
struct InTurn {
    platform::View* view = nullptr;
    std::function<void()> escape;
};
// First-use guides, hints and tips shown once per installation: the first
// ask under `key` builds the overlay with `make` and lays it in its turn;
// the key is then marked and written out at once, so later asks build
// nothing, however the first one ends. A maker that builds nothing leaves
// the key unmarked. Answers the view laid, else null.
platform::View* addOnceInTurn(const QString& key, const std::function<InTurn()>& make);
// The views laid on the window, bottom to top.
QList<platform::View*> appWindowSubviews();
void insertBelow(platform::View* view, platform::View* sibling);
void bringToFront(platform::View* view);
// Takes the view off the window and releases it once control returns to the
// event loop.
void removeAndRelease(platform::View* view);

} // namespace ShellOverlay
