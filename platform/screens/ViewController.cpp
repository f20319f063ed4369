/*
 * Runs a screen's life: the view is made on first use, the appearance state moves through will and
 * did calls, and one screen can be put over another and taken down again. Presenting and
 * dismissing both go through runPresentation, which places the views, begins the appearance calls,
 * picks a custom animator, no animation or the default slide, and ends in one shared finish
 * closure. That closure ends the appearance calls and, after a dismissal, unlinks and deletes the
 * screen that left. While a presenter's m_transition is set, it refuses a further presentation and
 * parks a dismissal until the closure has run.
 */
#include "platform/screens/ViewController.h"

#include <QCoreApplication>

#include "platform/interaction/Animation.h"
#include "platform/screens/NavigationController.h"
#include "platform/screens/TabBarController.h"
#include "platform/screens/Window.h"

namespace platform {

namespace {

// Dismissals asked for while a presentation runs, by presenter: done when it
// ends. Dropping one would leave the screen up for good (a chooser that
// answers before it has finished sliding in).
QHash<const ViewController*, std::function<void()>>& pendingDismissals()
{
    static QHash<const ViewController*, std::function<void()>> pending;
    return pending;
}

// One loader serves every controller. It is empty until setLayoutLoader runs, which is why
// loadView tests it before calling.
ViewController::LayoutLoader& layoutLoader()
{
    static ViewController::LayoutLoader loader;
    return loader;
}

} // namespace

// --- NavigationItem ---------------------------------------------------------------

NavigationItem::NavigationItem(QObject* parent) : QObject(parent) {}

// m_titleView is a QPointer, so a title view already destroyed along with a bar reads as null and
// is not deleted twice. A borrowed one is left to its owner.
NavigationItem::~NavigationItem()
{
    // The title view is this item's, wherever a bar shows it.
    if (m_titleView && !m_titleViewBorrowed)
        delete m_titleView.data();
}

void NavigationItem::setTitle(const QString& title)
{
    if (m_title == title)
        return;
    m_title = title;
    Q_EMIT changed();
}

void NavigationItem::setTitleView(View* view)
{
    // Only a view this item already owns counts as unchanged. Passing the view that is currently
    // borrowed goes on, and the item takes ownership of it.
    if (m_titleView == view && !m_titleViewBorrowed)
        return;
    // Deletion is deferred so that the old view still exists while listeners to changed() swap it
    // out.
    if (m_titleView && !m_titleViewBorrowed && m_titleView != view)
        m_titleView->deleteLater();
    m_titleView = view;
    m_titleViewBorrowed = false;
    Q_EMIT changed();
}

void NavigationItem::setBorrowedTitleView(View* view)
{
    // The reverse of setTitleView: borrowing a view that the item owns gives up ownership without
    // deleting it, because the test below spares the same view.
    if (m_titleView == view && m_titleViewBorrowed)
        return;
    if (m_titleView && !m_titleViewBorrowed && m_titleView != view)
        m_titleView->deleteLater();
    m_titleView = view;
    m_titleViewBorrowed = true;
    Q_EMIT changed();
}

void NavigationItem::adopt(BarButtonItem* item)
{
    if (!item)
        return;
    // An item that already has a parent stays with it; only an unowned one becomes this item's
    // child and dies with it.
    if (!item->parent())
        item->setParent(this);
    // Edits to a button surface as this item's own changed(), so a bar needs to watch one object.
    // The unique connection keeps a button that is set twice from being forwarded twice.
    connect(item, &BarButtonItem::changed, this, &NavigationItem::changed, Qt::UniqueConnection);
    // A custom view is its item's, wherever a bar shows it.
    if (View* custom = item->customView()) {
        // The view may die before the button. The guard then reads null, and naming the view as
        // the connection's context also drops the connection with it.
        QPointer<View> guard(custom);
        connect(item, &QObject::destroyed, custom, [guard] {
            if (guard)
                guard->deleteLater();
        });
    }
}

void NavigationItem::setLeftBarButtonItem(BarButtonItem* item, bool)
{
    if (m_left == item)
        return;
    // The replaced button is not deleted: it stays with its parent and can be set again later.
    adopt(item);
    m_left = item;
    Q_EMIT changed();
}

void NavigationItem::setRightBarButtonItem(BarButtonItem* item, bool)
{
    if (m_right == item)
        return;
    adopt(item);
    m_right = item;
    Q_EMIT changed();
}

void NavigationItem::setBackBarButtonItem(BarButtonItem* item)
{
    adopt(item);
    m_back = item;
    Q_EMIT changed();
}

void NavigationItem::setHidesBackButton(bool hides)
{
    m_hidesBack = hides;
    Q_EMIT changed();
}

// --- Transition context ----------------------------------------------------------

TransitionAnimator::~TransitionAnimator() = default;
TransitioningDelegate::~TransitioningDelegate() = default;

// Goes through view(), so asking loads a view that does not exist yet. Null means the controller
// itself is gone.
View* TransitionContext::fromView() const
{
    return m_from ? m_from->view() : nullptr;
}

View* TransitionContext::toView() const
{
    return m_to ? m_to->view() : nullptr;
}

// The destination gets m_final in both directions. The leaving controller gets an empty rectangle,
// so an animator that slides it out works out the end position itself.
QRectF TransitionContext::finalFrameForViewController(ViewController* vc) const
{
    if (vc == m_to && m_presenting)
        return m_final;
    if (vc == m_to && !m_presenting)
        return m_final;
    return QRectF();
}

// Reads the leaving view's frame as it is now, so an animator has to ask before it moves that
// view. A view that is not loaded gives an empty rectangle and is not loaded for the question.
QRectF TransitionContext::initialFrameForViewController(ViewController* vc) const
{
    if (vc == m_from && m_from && m_from->isViewLoaded())
        return m_from->view()->frame();
    return QRectF();
}

void TransitionContext::completeTransition(bool didComplete)
{
    if (m_completed)
        return;
    m_completed = true;
    if (m_done) {
        // The callback resets the presenter's m_transition, which destroys this context. Moving
        // the closure to the stack keeps it alive while it runs, and no member may be touched
        // after the call.
        auto done = std::move(m_done);
        done(didComplete);
    }
}

// --- ViewController ------------------------------------------------------------------

ViewController::ViewController(QObject* parent) : QObject(parent) {}

ViewController::~ViewController()
{
    // The table is keyed by address. A leftover entry could otherwise be found by a later
    // controller created at the same address.
    pendingDismissals().remove(this);
    if (m_view)
        delete m_view.data();
}

void ViewController::setLayoutLoader(LayoutLoader loader)
{
    layoutLoader() = std::move(loader);
}

// m_loading stops recursion: a loadView that calls view() before setting one gets null back. It is
// cleared before viewDidLoad, which can therefore use view() normally. As m_view is a QPointer, a
// view destroyed elsewhere is loaded again, viewDidLoad included, on the next call.
View* ViewController::view()
{
    if (!m_view && !m_loading) {
        m_loading = true;
        loadView();
        // Covers an override of loadView that sets no view, so callers still get one.
        if (!m_view)
            m_view = new View(QRectF(0, 0, 320, 568));
        m_loading = false;
        viewDidLoad();
    }
    return m_view;
}

void ViewController::setView(View* view)
{
    if (m_view == view)
        return;
    // A view replaced during loading is not deleted here; outside loading the old one goes.
    // Setting a view before the first view() call means loadView and viewDidLoad do not run, since
    // view() finds one present.
    if (m_view && !m_loading)
        m_view->deleteLater();
    m_view = view;
}

void ViewController::loadView()
{
    View* v = nullptr;
    // The loader is asked only when a layout name is set. If it returns null, the plain view below
    // stands in.
    if (!m_nibName.isEmpty() && layoutLoader())
        v = layoutLoader()(m_nibName, this);
    if (!v)
        v = new View(QRectF(0, 0, 320, 568));
    m_view = v;
}

void ViewController::setTitle(const QString& title)
{
    m_title = title;
    // The title is pushed one way, into the navigation item; a title set on the item directly does
    // not come back here. The item stays silent when the text is equal, while titleChanged is
    // emitted every time.
    navigationItem()->setTitle(title);
    Q_EMIT titleChanged(title);
}

NavigationItem* ViewController::navigationItem()
{
    if (!m_navigationItem)
        m_navigationItem = new NavigationItem(this);
    return m_navigationItem;
}

NavigationController* ViewController::navigationController() const
{
    // The search starts at the parent, so a navigation controller does not find itself, and the
    // nearest enclosing one wins.
    for (ViewController* p = m_parent; p; p = p->m_parent) {
        if (auto* nav = qobject_cast<NavigationController*>(p))
            return nav;
    }
    return nullptr;
}

TabBarController* ViewController::tabBarController() const
{
    for (ViewController* p = m_parent; p; p = p->m_parent) {
        if (auto* tab = qobject_cast<TabBarController*>(p))
            return tab;
    }
    return nullptr;
}

QList<ViewController*> ViewController::childViewControllers() const
{
    // Builds a fresh list without children that have been deleted, so a caller can add or remove
    // children while walking it.
    QList<ViewController*> out;
    for (const auto& c : m_children)
        if (c)
            out << c.data();
    return out;
}

// Keeps the container link and the QObject parent in step; the second makes the parent delete its
// children.
void ViewController::setParentController(ViewController* parent)
{
    m_parent = parent;
    QObject::setParent(parent);
}

void ViewController::addChildViewController(ViewController* child)
{
    if (!child || child == this || child->m_parent == this)
        return;
    // A child has one parent at a time, so it leaves the old one before it is told about the new
    // one. willMoveToParentViewController runs while m_parent is still unset. Views are not
    // touched here.
    if (child->m_parent)
        child->removeFromParentViewController();
    child->willMoveToParentViewController(this);
    child->setParentController(this);
    m_children << child;
}

void ViewController::removeFromParentViewController()
{
    ViewController* parent = m_parent;
    if (!parent)
        return;
    parent->m_children.removeAll(this);
    m_parent = nullptr;
    // From here on nobody owns the controller, so the caller has to delete it or add it elsewhere.
    // Its view stays where it is, and the did-move hook runs last, with the links already cleared.
    QObject::setParent(nullptr);
    didMoveToParentViewController(nullptr);
}

void ViewController::transitionFromViewController(ViewController* from, ViewController* to, double duration,
                                                  TransitionStyle style, std::function<void(bool)> completion)
{
    if (!from || !to || from == to || from->m_parent != this || to->m_parent != this) {
        // Unfit arguments still hand the completion on, with null views and no duration, instead
        // of dropping it.
        transitionFromView(nullptr, nullptr, 0, style, std::move(completion));
        return;
    }
    // A child whose view is off screen hears nothing of this screen's own
    // appearance calls: the flip is when it comes and goes.
    const bool shown = isAppearing();
    const bool animated = duration > 0 && style != TransitionStyle::None;
    // The value of shown is captured for the end of the flip too. Begin and end calls then stay
    // paired even if this screen comes or goes in between.
    if (shown) {
        from->beginAppearanceTransition(false, animated);
        to->beginAppearanceTransition(true, animated);
    }
    // Either child may be deleted while the flip runs, so the closure holds weak pointers to them.
    QPointer<ViewController> gone(from), coming(to);
    transitionFromView(from->view(), to->view(), duration, style,
                       [shown, gone, coming, completion = std::move(completion)](bool finished) {
                           if (shown) {
                               if (gone)
                                   gone->endAppearanceTransition();
                               if (coming)
                                   coming->endAppearanceTransition();
                           }
                           if (completion)
                               completion(finished);
                       });
}

// A child counts only once its view is loaded and sits somewhere inside this screen's view. The
// list is worked out anew at both begin and end, so a child whose view was taken out in between
// does not hear the did-call from here.
QList<ViewController*> ViewController::childrenForAppearance() const
{
    QList<ViewController*> out;
    if (!m_view)
        return out;
    for (const auto& c : m_children) {
        if (c && c->m_view && c->m_view->isDescendantOfView(m_view))
            out << c.data();
    }
    return out;
}

// Moves the state to Appearing or Disappearing and tells this screen before its children. A
// repeated call in the same direction is ignored. A turn halfway is allowed: begin(true),
// begin(false), end gives willAppear, willDisappear, didDisappear, with no didAppear.
void ViewController::beginAppearanceTransition(bool appearing, bool animated)
{
    if (appearing) {
        if (m_appearance == Appearance::Appearing || m_appearance == Appearance::Appeared)
            return;
        // Loading comes first so that viewDidLoad runs before viewWillAppear.
        view();
        m_appearance = Appearance::Appearing;
        m_appearingAnimated = animated;
        viewWillAppear(animated);
    } else {
        if (m_appearance == Appearance::Disappearing || m_appearance == Appearance::Disappeared)
            return;
        m_appearance = Appearance::Disappearing;
        m_appearingAnimated = animated;
        viewWillDisappear(animated);
    }
    for (ViewController* c : childrenForAppearance())
        c->beginAppearanceTransition(appearing, animated);
}

// Settles what beginAppearanceTransition started and repeats its animated flag. In a state that is
// already settled it returns without telling the children, so an unmatched call does nothing.
void ViewController::endAppearanceTransition()
{
    if (m_appearance == Appearance::Appearing) {
        m_appearance = Appearance::Appeared;
        viewDidAppear(m_appearingAnimated);
    } else if (m_appearance == Appearance::Disappearing) {
        m_appearance = Appearance::Disappeared;
        viewDidDisappear(m_appearingAnimated);
    } else {
        return;
    }
    for (ViewController* c : childrenForAppearance())
        c->endAppearanceTransition();
}

void ViewController::sendMemoryWarning()
{
    didReceiveMemoryWarning();
    for (ViewController* c : childViewControllers())
        c->sendMemoryWarning();
    // The presented screen passes the warning on in turn, so one call reaches the whole chain
    // above this screen.
    if (m_presented)
        m_presented->sendMemoryWarning();
}

void ViewController::setPreferredStatusBarStyle(StatusBarStyle style)
{
    m_statusBarStyle = style;
    setNeedsStatusBarAppearanceUpdate();
}

void ViewController::setPrefersStatusBarHidden(bool hidden)
{
    m_statusBarHidden = hidden;
    setNeedsStatusBarAppearanceUpdate();
}

void ViewController::setNeedsStatusBarAppearanceUpdate()
{
    // A screen without a view is not on show, and asking about the status bar should not load one.
    // The window works out for itself which controller decides, so any screen may call this.
    if (!m_view)
        return;
    if (auto* window = qobject_cast<Window*>(m_view->renderRoot()))
        window->updateStatusBarAppearance();
}

// --- Presentation ------------------------------------------------------------------

void ViewController::setTransitioningDelegate(TransitioningDelegate* delegate)
{
    m_transitioningDelegate = delegate;
    auto* object = dynamic_cast<QObject*>(delegate);
    // The guard is null both for a delegate that is no QObject and for one that has been deleted;
    // the flag tells the two apart. A delegate that is no QObject cannot be watched, so it has to
    // outlive its use here.
    m_transitioningGuard = object;
    m_transitioningIsObject = object != nullptr;
}

TransitioningDelegate* ViewController::transitioningDelegate() const
{
    if (m_transitioningIsObject && !m_transitioningGuard)
        return nullptr;
    return m_transitioningDelegate;
}

void ViewController::presentViewController(ViewController* vc, bool animated, std::function<void()> completion)
{
    if (!vc || vc == this)
        return;
    // The screen that fills the window presents, on top of what it already shows.
    ViewController* presenter = this;
    while (presenter->m_parent)
        presenter = presenter->m_parent;
    // First up to the outermost container, then to the top of what it presents. If a child of N
    // calls this while N already shows P, the presenter is P.
    while (presenter->m_presented)
        presenter = presenter->m_presented;
    // Tested before any link changes, so a refused call leaves both screens as they were. A
    // controller that is already presented is refused as well.
    if (presenter->m_transition || vc->m_presenting) {
        qWarning("ViewController: a presentation is already running; ignored");
        return;
    }
    presenter->m_presented = vc;
    vc->m_presenting = presenter;
    // The presenter now owns the screen. m_parent is left alone, so container lookups do not climb
    // from a presented screen into its presenter.
    vc->QObject::setParent(presenter);
    presenter->runPresentation(presenter, vc, true, animated, std::move(completion));
}

void ViewController::dismissViewController(bool animated, std::function<void()> completion)
{
    // A screen that presents something dismisses that; otherwise it dismisses itself. With A
    // showing B and B showing C, a call on B takes down C, and a call on A takes down B and C.
    ViewController* presenter = m_presented ? this : m_presenting.data();
    if (!presenter || !presenter->m_presented) {
        if (completion)
            completion();
        return;
    }
    if (presenter->m_transition) {
        QPointer<ViewController> self(this);
        // Each presenter has one slot, so a later request during the same transition replaces the
        // earlier one. The request runs this method afresh when the transition ends, and lapses if
        // the screen it was made on is gone by then.
        pendingDismissals()[presenter] = [self, animated, completion = std::move(completion)]() mutable {
            if (self)
                self->dismissViewController(animated, std::move(completion));
        };
        return;
    }
    // Screens presented on top of the one going away go with it, unseen.
    ViewController* gone = presenter->m_presented;
    QList<ViewController*> above;
    for (ViewController* p = gone->m_presented; p; p = p->m_presented)
        above << p;
    // Taken down from the top: if A shows B, C and D in a stack and B goes, above is C, D and D is
    // handled first. Only a screen in the Appeared state hears the disappearance calls.
    for (auto it = above.rbegin(); it != above.rend(); ++it) {
        ViewController* p = *it;
        if (p->isVisible()) {
            p->beginAppearanceTransition(false, false);
            p->endAppearanceTransition();
        }
        if (p->m_view)
            p->m_view->setHidden(true);
        if (p->m_presenting)
            p->m_presenting->m_presented = nullptr;
        p->deleteLater();
    }
    // A screen above may have caused this view to be hidden; it has to show again for its own way
    // out to be seen.
    if (gone->m_view)
        gone->m_view->setHidden(false);
    presenter->runPresentation(gone, presenter, false, animated, std::move(completion));
}

void ViewController::runPresentation(ViewController* from, ViewController* to, bool presenting, bool animated,
                                     std::function<void()> completion)
{
    View* fromView = from->view();
    View* toView = to->view();
    // Without a superview the from view holds the other view itself, and the final frame is its
    // own area from 0,0. Otherwise the two are siblings, and the final frame is the from view's.
    View* container = fromView->superview() ? fromView->superview() : fromView;
    QRectF final = container == fromView ? QRectF(QPointF(), fromView->size()) : fromView->frame();
    if (presenting) {
        if (container == fromView)
            container->addSubview(toView);
        else
            container->insertSubviewAbove(toView, fromView);
    } else {
        toView->setHidden(false);
    }
    // Fixed at the start and reused in finish, so begin and end calls match. A from screen that is
    // not on show changes places silently.
    const bool visible = from->isVisible() || from->m_appearance == Appearance::Appearing;
    if (visible) {
        from->beginAppearanceTransition(false, animated);
        to->beginAppearanceTransition(true, animated);
    }
    // The screen that comes or goes supplies the animator, not its presenter. Its delegate is
    // asked first, and a null answer falls back to the screen's own animator.
    ViewController* animatedOne = presenting ? to : from;
    std::shared_ptr<TransitionAnimator> animator = animatedOne->m_animator;
    if (TransitioningDelegate* delegate = animatedOne->transitioningDelegate()) {
        auto asked = presenting ? delegate->animationControllerForPresentedController(to, from, from)
                                : delegate->animationControllerForDismissedController(from);
        if (asked)
            animator = std::move(asked);
    }
    const bool custom = animator != nullptr;
    QPointer<ViewController> fromGuard(from);
    QPointer<ViewController> toGuard(to);
    QPointer<ViewController> self(this);
    auto finish = [self, fromGuard, toGuard, presenting, visible, custom, completion](bool) {
        // Cleared first, so that the did-calls and the completion below can start a new
        // presentation or dismissal without finding this one still running.
        if (self)
            self->m_transition.reset();
        if (visible) {
            if (fromGuard)
                fromGuard->endAppearanceTransition();
            if (toGuard)
                toGuard->endAppearanceTransition();
        }
        // After a custom animator the presenter's view is left showing, as the presented one may
        // not cover it. A view that contains the presented one is left too, because hiding it
        // would hide both.
        if (presenting) {
            // The presenter's view stays under a full-screen presentation, unseen.
            if (fromGuard && toGuard && !custom && fromGuard->m_view && toGuard->m_view
                && fromGuard->m_view != toGuard->m_view->superview())
                fromGuard->m_view->setHidden(true);
        } else if (fromGuard) {
            // Unlinked before the completion runs, so the completion already sees no presented
            // screen and can present another. Deletion is deferred because this may run from
            // within the screen's own code.
            if (fromGuard->m_presenting)
                fromGuard->m_presenting->m_presented = nullptr;
            fromGuard->m_presenting = nullptr;
            if (fromGuard->m_view)
                fromGuard->m_view->setHidden(true);
            fromGuard->deleteLater();
        }
        // The screen now in front decides about the status bar.
        if (toGuard && toGuard->m_view)
            toGuard->setNeedsStatusBarAppearanceUpdate();
        if (completion)
            completion();
        // The completion may have begun another transition; the parked dismissal then waits for
        // that one. take() empties the slot before the call, so the request can park itself again.
        if (self && !self->m_transition) {
            if (auto pending = pendingDismissals().take(self.data()))
                pending();
        }
    };
    if (animator) {
        m_transition = std::make_unique<TransitionContext>();
        TransitionContext& ctx = *m_transition;
        ctx.m_container = container;
        ctx.m_from = from;
        ctx.m_to = to;
        ctx.m_final = final;
        // A custom animator runs even when no animation was asked for; it learns that from this
        // flag.
        ctx.m_animated = animated;
        ctx.m_presenting = presenting;
        ctx.m_done = finish;
        ctx.m_animator = animator;
        // The animator may complete at once, which destroys ctx inside this call, so ctx is not
        // used afterwards. The local pointer keeps the animator alive until the call returns.
        animator->animateTransition(ctx);
        return;
    }
    if (!animated) {
        if (presenting)
            toView->setFrame(final);
        finish(true);
        return;
    }
    // The platform's default: the presented screen slides up from the bottom
    // and back down.
    m_transition = std::make_unique<TransitionContext>();
    // The context made above stays empty here and only marks the presenter as busy until finish
    // resets it.
    View* moving = presenting ? toView : fromView;
    // One height lower: a final frame of 0,0 320x568 gives an off-screen frame of 0,568 with the
    // same size.
    const QRectF offscreen = final.translated(0, final.height());
    QPointer<View> movingGuard(moving);
    moving->setFrame(presenting ? offscreen : final);
    m_presentTween.run(
        0.4, Tween::Curve::EaseInOut,
        [movingGuard, presenting, offscreen, final](double p) {
            if (!movingGuard)
                return;
            const QRectF a = presenting ? offscreen : final;
            const QRectF b = presenting ? final : offscreen;
            // Only the corner moves. Presenting from y 568 to 0, p = 0.5 gives 568 + (0 - 568) *
            // 0.5 = 284.
            movingGuard->setFrame(QRectF(a.topLeft() + (b.topLeft() - a.topLeft()) * p, a.size()));
        },
        finish);
}

} // namespace platform
