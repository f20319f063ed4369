/*
 * Lays overlay views over a top-level window, at once or one at a time, and routes the Escape key
 * to them. Requests to take turns go through one shared object that holds the current overlay and
 * a waiting list; it learns of a close from an event filter or the destroyed signal and shows the
 * next from the event loop. A second shared object maps overlays to Escape actions and searches
 * the window's widget tree when the key arrives. Both are created on first use with qApp as
 * parent, so the application object must exist by then.
 */
#include "platform/interaction/Overlay.h"

#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QTimer>
#include <algorithm>

namespace platform {

namespace {
QPointer<QWidget>& defaultWindow()
{
    static QPointer<QWidget> window;
    return window;
}
} // namespace

void setDefaultOverlayWindow(QWidget* window)
{
    defaultWindow() = window;
}

QWidget* overlayWindow(QWidget* from)
{
    if (from)
        return from->window();
    if (defaultWindow())
        return defaultWindow().data();
    if (QWidget* w = QApplication::activeWindow())
        return w;
    const QWidgetList tops = QApplication::topLevelWidgets();
    for (QWidget* w : tops)
        if (w->isVisible() && !(w->windowFlags() & Qt::ToolTip) && w->windowType() != Qt::Popup)
            return w;
    return nullptr;
}

// A view's bounds are returned as they are, since a scrolled view's need not start at the origin;
// a plain widget's start at (0, 0). A null window gives an empty rectangle.
QRectF windowBounds(QWidget* window)
{
    if (!window)
        return {};
    if (auto* v = qobject_cast<View*>(window))
        return v->bounds();
    return QRectF(QPointF(0, 0), QSizeF(window->size()));
}

void layOver(QWidget* window, View* overlay)
{
    if (!window || !overlay)
        return;
    if (auto* v = qobject_cast<View*>(window)) {
        v->addSubview(overlay);  // on top of the tree it paints
        return;
    }
    // A plain widget window: the overlay paints itself as a child widget.
    if (overlay->superview())
        overlay->removeFromSuperview();
    if (overlay->parentWidget() != window)
        overlay->setParent(window);
    overlay->setFrame(overlay->frame());
    // setParent hides a widget, so the overlay has to be shown again before it is raised above its
    // siblings.
    overlay->show();
    overlay->raise();
}

// --- One at a time -------------------------------------------------------------------------------

namespace {

class Turns : public QObject {
public:
    static Turns& shared()
    {
        static Turns* turns = new Turns(qApp);
        return *turns;
    }

    void ask(QWidget* window, View* overlay)
    {
        if (!window || !overlay)
            return;
        if (overlay == m_current.view && isUp())
            return;
        // An overlay that is already waiting loses its old place here, so it is never listed
        // twice.
        drop(overlay);
        prune();
        const Entry entry{overlay, window, moment()};
        if (!isUp() && m_waiting.isEmpty()) {
            show(entry);
            return;
        }
        // When A, B and C are asked in one turn, B replaces A, then C replaces B: C is up and the
        // line reads B, A.
        if (isUp() && m_current.moment == entry.moment) {
            // Laid in the same turn, the newer would have lain on top: it
            // shows first and the older waits at the head of the line.
            const Entry older = m_current;
            // Cleared before the older overlay is taken off; otherwise eventFilter would see the
            // current view lose its parent and treat that as a close.
            m_current = {};
            takeOff(older.view);
            m_waiting.prepend(older);
            show(entry);
            return;
        }
        watch(overlay);
        m_waiting.append(entry);
    }

    bool isWaiting(const View* overlay) const
    {
        return std::any_of(m_waiting.begin(), m_waiting.end(), [&](const Entry& e) { return e.view == overlay; });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // ParentChange arrives after the parent has changed, so a null parent means the overlay
        // has left its window. A move to another parent is not a close.
        if (event->type() == QEvent::ParentChange && watched == m_current.view && !m_current.view->parentWidget())
            closed();
        return false;
    }

private:
    struct Entry {
        QPointer<View> view;
        QPointer<QWidget> window;
        quint64 moment = 0;
    };

    explicit Turns(QObject* parent) : QObject(parent) {}

    bool isUp() const { return m_current.view && m_current.view->parentWidget(); }

    // The turn of the event loop this runs in.
    quint64 moment()
    {
        // The first call in a turn arms a zero timer, and calls before it fires get the same
        // number: two asks in a row both read 1, one after the timer reads 2.
        if (!m_momentEnds) {
            m_momentEnds = true;
            QTimer::singleShot(0, this, [this] {
                ++m_moment;
                m_momentEnds = false;
            });
        }
        return m_moment;
    }

    void watch(View* overlay)
    {
        overlay->removeEventFilter(this);
        overlay->installEventFilter(this);
        // An overlay that waited is watched again when shown; the unique connection keeps gone
        // from running twice for one deletion.
        connect(overlay, &QObject::destroyed, this, &Turns::gone, Qt::UniqueConnection);
    }

    void show(const Entry& entry)
    {
        m_current = entry;
        watch(entry.view);
        layOver(entry.window, entry.view);
    }

    static void takeOff(View* overlay)
    {
        if (!overlay)
            return;
        // Undoes whichever way layOver attached it: as a subview, or as a child of a plain widget.
        if (overlay->superview()) {
            overlay->removeFromSuperview();
        } else {
            overlay->hide();
            overlay->setParent(nullptr);
        }
    }

    void drop(const View* overlay)
    {
        m_waiting.removeIf([&](const Entry& e) { return !e.view || e.view == overlay; });
    }

    // Ones whose window went are released with it.
    void prune()
    {
        m_waiting.removeIf([](const Entry& e) {
            if (e.view && !e.window)
                e.view->deleteLater();
            return !e.view || !e.window;
        });
    }

    void gone(QObject* object)
    {
        // Guarded pointers already read null when destroyed is emitted, so the null test is what
        // finds the entry of the dying overlay.
        m_waiting.removeIf([&](const Entry& e) { return !e.view || e.view == object; });
        if (!m_current.view || m_current.view == object)
            closed();
    }

    void closed()
    {
        m_current = {};
        // From the event loop, not from inside the closing tap or a window
        // that is being torn down.
        QTimer::singleShot(0, this, [this] { next(); });
    }

    void next()
    {
        prune();
        // Another overlay may have been laid between the close and this call, so isUp is checked
        // again to keep two from showing together.
        if (!isUp() && !m_waiting.isEmpty())
            show(m_waiting.takeFirst());
    }

    Entry m_current;
    QList<Entry> m_waiting;
    quint64 m_moment = 1;
    bool m_momentEnds = false;
};

// --- Escape ---------------------------------------------------------------------------------------

class EscapeKey : public QObject {
public:
    static EscapeKey& shared()
    {
        static EscapeKey* key = [] {
            auto* k = new EscapeKey(qApp);
            qApp->installEventFilter(k);
            return k;
        }();
        return *key;
    }

    void set(View* overlay, std::function<void()> action)
    {
        if (!action) {
            m_actions.remove(overlay);
            return;
        }
        if (!m_actions.contains(overlay))
            connect(overlay, &QObject::destroyed, this, [this, overlay] { m_actions.remove(overlay); });
        m_actions.insert(overlay, std::move(action));
    }

    bool escape(QWidget* window)
    {
        if (!window)
            return false;
        View* top = nullptr;
        visit(window, top);
        if (!top)
            return false;
        // A copy: the action may release the overlay.
        const std::function<void()> action = m_actions.value(top);
        action();
        return true;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // Escape with Shift, Ctrl or the like is left alone; only the keypad flag is tolerated.
        if (key->key() != Qt::Key_Escape || (key->modifiers() & ~Qt::KeypadModifier))
            return false;
        return escape(static_cast<QWidget*>(watched)->window());
    }

private:
    explicit EscapeKey(QObject* parent) : QObject(parent) {}

    // In drawing order, so the last one met is the top-most.
    void visit(QWidget* widget, View*& top) const
    {
        if (auto* view = qobject_cast<View*>(widget)) {
            // A hidden or almost transparent view takes its whole subtree out of the search.
            if (view->isHidden() || view->alpha() <= 0.01)
                return;
            // Set before the subviews are visited, so a subview with its own action wins over this
            // view.
            if (m_actions.contains(view))
                top = view;
            for (View* sub : view->subviews())
                visit(sub, top);
            return;
        }
        if (!widget->isVisible())
            return;
        for (QObject* child : widget->children()) {
            auto* w = qobject_cast<QWidget*>(child);
            if (w && !w->isWindow())
                visit(w, top);
        }
    }

    QHash<View*, std::function<void()>> m_actions;
};

} // namespace

void layOverInTurn(QWidget* window, View* overlay)
{
    Turns::shared().ask(window, overlay);
}

bool isWaitingTurn(const View* overlay)
{
    return Turns::shared().isWaiting(overlay);
}

void setEscapeAction(View* overlay, std::function<void()> action)
{
    if (overlay)
        EscapeKey::shared().set(overlay, std::move(action));
}

bool escapeTopOverlay(QWidget* window)
{
    return EscapeKey::shared().escape(window);
}

} // namespace platform
