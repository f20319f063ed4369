/*
 * Finds the window that overlays belong to, then lays, orders, lists and removes views on it. The
 * window is looked up afresh on each call, so a change in DataCenter takes effect at once.
 * Ordering and removal handle two cases: a view inside another View goes through its superview,
 * and one laid straight on a plain QWidget uses Qt's own stacking and parenting.
 */
#include "core/shell/ShellOverlay.h"
#include "core/shell/GuidePicture.h"

#include "core/session/DataCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/interaction/Gestures.h"
#include "platform/interaction/Overlay.h"

using platform::UserDefaults;
using platform::View;

namespace ShellOverlay {

QWidget* appWindow()
{
    if (auto* w = qobject_cast<QWidget*>(DataCenter::appWindow()))
        return w;
    return platform::overlayWindow();
}

QRectF appWindowBounds() { return platform::windowBounds(appWindow()); }

QSizeF screenSize()
{
    const QSizeF told = DataCenter::screenSize();
    if (!told.isEmpty())
        return told;
    const QRectF b = appWindowBounds();
    if (!b.isEmpty())
        return b.size();
    return QSizeF(320, 568);
}

bool isTallScreen() { return screenSize() == QSizeF(320, 568); }

void addToAppWindow(View* view)
{
    if (QWidget* w = appWindow())
        platform::layOver(w, view);
}

void addInTurn(View* view, std::function<void()> escape)
{
    if (!view)
        return;
    platform::setEscapeAction(view, std::move(escape));
    platform::layOverInTurn(appWindow(), view);
}

View* addOnceInTurn(const QString& key, const std::function<InTurn()>& make)
{
    UserDefaults& defaults = UserDefaults::standard();
    // An empty key is turned away like one already marked, before the maker runs.
    if (key.isEmpty() || defaults.boolForKey(key))
        return nullptr;
    InTurn overlay = make();
    if (!overlay.view)
        return nullptr;
    defaults.setBool(key, true);
    defaults.synchronize();
    addInTurn(overlay.view, std::move(overlay.escape));
    return overlay.view;
}

InTurn guidePicture(platform::ImageView* picture, std::function<void(const QPointF&)> tapped, const QPointF& escapeAt)
{
    picture->setUserInteractionEnabled(true);
    // The recognizer's callback holds a guarded pointer, so it does nothing once the picture is
    // destroyed. Escape has no touch to locate, so it reports the fixed point escapeAt instead.
    QPointer<platform::ImageView> guard(picture);
    new platform::TapGestureRecognizer(picture, [guard, tapped](platform::GestureRecognizer* tap) {
        if (guard)
            tapped(tap->locationInView(guard));
    });
    return {picture, [tapped, escapeAt] { tapped(escapeAt); }};
}

QList<View*> appWindowSubviews()
{
    QWidget* w = appWindow();
    if (!w)
        return {};
    if (auto* v = qobject_cast<View*>(w))
        return v->subviews();
    QList<View*> out;
    // A plain widget's children can include layouts, other objects and ordinary widgets; the cast
    // keeps only Views.
    for (QObject* child : w->children())
        if (auto* v = qobject_cast<View*>(child); v && !v->superview())
            out << v;
    return out;
}

void insertBelow(View* view, View* sibling)
{
    if (!view || !sibling || view == sibling)
        return;
    if (View* parent = sibling->superview()) {
        parent->insertSubviewBelow(view, sibling);
        return;
    }
    // stackUnder only works between widgets with the same parent, so for any other pair the order
    // stays as it is.
    if (view->parentWidget() == sibling->parentWidget())
        view->stackUnder(sibling);
}

void bringToFront(View* view)
{
    if (!view)
        return;
    if (View* parent = view->superview())
        parent->bringSubviewToFront(view);
    else
        view->raise();
}

void removeAndRelease(View* view)
{
    if (!view)
        return;
    if (view->superview()) {
        view->removeFromSuperview();
    } else if (view->parentWidget()) {
        view->hide();
        view->setParent(nullptr);
    }
    // Deletion is deferred, so a view can ask for its own removal from inside one of its handlers.
    view->deleteLater();
}

} // namespace ShellOverlay
