/*
 * Keeps a stack of screens, shows the top one under a navigation bar and slides between them.
 * Push, pop and replacement first finish a slide still running, then change the stack, then call
 * transition(), which places the views, gives the bar its new item and back item, and leaves the
 * clean-up to one closure run at the end. Before the view is loaded only the stack changes, and
 * loadView() later shows whatever is on top. The bar rebuilds its buttons whenever its item
 * changes, and its back button pops through the controller.
 */
#include "platform/screens/NavigationController.h"

#include <QPainter>

#include "platform/screens/TabBarController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace platform {

namespace {
constexpr qreal kItemMargin = 16;
constexpr double kSlideSeconds = 0.35;
} // namespace

NavigationControllerDelegate::~NavigationControllerDelegate() = default;

// --- NavigationBar -----------------------------------------------------------------

NavigationBar::NavigationBar(QWidget* parent)
    : View(QRectF(0, kStatusBarHeight, 320, kHeight), parent)
{
    m_titleLabel = new Label(this);
    m_titleLabel->setFont(Font::boldSystemFont(17));
    m_titleLabel->setTextAlignment(TextAlignment::Center);
    m_titleLabel->setUserInteractionEnabled(false);
}

Image NavigationBar::backgroundImageForBarMetrics(BarMetrics metrics) const
{
    return m_backgrounds.value(int(metrics));
}

void NavigationBar::setBackgroundImage(const Image& image, BarMetrics metrics)
{
    // A null image removes the entry, so drawing falls back to the plain colour.
    if (image.isNull())
        m_backgrounds.remove(int(metrics));
    else
        m_backgrounds.insert(int(metrics), image);
    setNeedsDisplay();
}

void NavigationBar::setBarTintColor(const QColor& color)
{
    m_barTint = color;
    setNeedsDisplay();
}

void NavigationBar::setTintColor(const QColor& color)
{
    m_tint = color;
    // Buttons take the tint when they are made, so they have to be rebuilt rather than redrawn.
    refresh();
}

void NavigationBar::setTranslucent(bool on)
{
    m_translucent = on;
    setNeedsDisplay();
}

void NavigationBar::setTitleTextAttributes(const BarTitleTextAttributes& attributes)
{
    m_titleAttributes = attributes;
    applyTitleAttributes();
    setNeedsLayout();
}

void NavigationBar::setShadowImage(const Image& image)
{
    m_shadowImage = image;
    setNeedsDisplay();
}

void NavigationBar::applyTitleAttributes()
{
    m_titleLabel->setFont(m_titleAttributes.font.value_or(Font::boldSystemFont(17)));
    m_titleLabel->setTextColor(m_titleAttributes.color.value_or(QColor(Qt::black)));
    m_titleLabel->setTextShadowColor(m_titleAttributes.shadowColor);
    m_titleLabel->setTextShadowOffset(m_titleAttributes.shadowOffset);
}

QColor NavigationBar::effectiveBackgroundColor() const
{
    // An invalid tint means the default light grey. Translucency scales the colour's own alpha: an
    // opaque tint ends at 0.9, one at 0.5 ends at 0.45.
    QColor c = m_barTint.isValid() ? m_barTint : QColor(0xF7, 0xF7, 0xF7);
    if (m_translucent)
        c.setAlphaF(c.alphaF() * 0.9);
    return c;
}

void NavigationBar::drawRect(QPainter& p, const QRectF& r)
{
    // The bar's background runs up under the status bar.
    const QRectF full(r.x(), r.y() - kStatusBarHeight, r.width(), r.height() + kStatusBarHeight);
    const Image bg = m_backgrounds.value(int(BarMetrics::Default));
    if (!bg.isNull()) {
        // An image within half a point of the bar's height covers the bar alone; one of another
        // height is drawn over the bar and the status bar together.
        const bool barOnly = std::abs(bg.height() - kHeight) < 0.5;
        bg.draw(p, barOnly ? r : full);
    } else {
        p.fillRect(full, effectiveBackgroundColor());
    }
    const qreal hair = 1.0 / kMainScreenScale;
    // A shadow image hangs below the bar's bottom edge. The default hairline, one device pixel
    // thick, lies inside the edge and is left out when a background image is set.
    if (!m_shadowImage.isNull())
        m_shadowImage.draw(p, QRectF(r.x(), r.bottom(), r.width(), m_shadowImage.height()));
    else if (bg.isNull())
        p.fillRect(QRectF(r.x(), r.bottom() - hair, r.width(), hair), QColor(0, 0, 0, 77));
}

View* NavigationBar::viewForItem(BarButtonItem* item)
{
    if (!item)
        return nullptr;
    // A custom view belongs to its item and is not listed in m_madeViews, so refresh() hides it
    // but does not delete it. Buttons made below are the bar's own and are thrown away on the next
    // refresh.
    if (View* custom = item->customView())
        return custom;
    Button* b = item->createButton(m_tint);
    b->sizeToFit();
    b->setSize(QSizeF(std::max<qreal>(44, b->width()), kHeight));
    m_madeViews << b;
    return b;
}

void NavigationBar::showItem(NavigationItem* item, NavigationItem* backItem)
{
    // Without this the previous item's changes would still rebuild the bar, and showing the same
    // item twice would connect it twice. The back item is not listened to, so a change of its
    // title appears only at the next refresh.
    if (m_item)
        disconnect(m_item, nullptr, this, nullptr);
    m_item = item;
    m_backItem = backItem;
    if (item)
        connect(item, &NavigationItem::changed, this, &NavigationBar::refresh);
    refresh();
}

void NavigationBar::refresh()
{
    // Take down what the previous item showed; custom views stay their
    // item's and wait hidden until it shows again or goes.
    for (View* v : {m_leftView.data(), m_rightView.data(), m_titleView.data()}) {
        // A custom view may have been moved to another parent since; then its visibility is no
        // longer the bar's to change.
        if (v && v->superview() == this)
            v->setHidden(true);
    }
    for (auto& v : m_madeViews) {
        if (v)
            v->deleteLater();
    }
    m_madeViews.clear();
    if (m_backButton) {
        // Deletion is deferred because a tap on this very button can lead here: its action pops,
        // the transition calls showItem(), and that refreshes while the button is still handling
        // the touch.
        m_backButton->deleteLater();
        m_backButton->removeFromSuperview();
        m_backButton = nullptr;
    }
    m_leftView = m_rightView = m_titleView = nullptr;
    applyTitleAttributes();
    if (!m_item) {
        m_titleLabel->setText(QString());
        return;
    }
    m_leftView = viewForItem(m_item->leftBarButtonItem());
    // A left item of the screen's own takes the place of the back button.
    if (!m_leftView && m_backItem && !m_item->hidesBackButton()) {
        QString title = m_backItem->backBarButtonItem() ? m_backItem->backBarButtonItem()->title() : m_backItem->title();
        // A title of 8 characters is kept; an empty one or one of 9 gives way to the general word
        // for "back".
        if (title.isEmpty() || title.size() > 8)
            title = QStringLiteral("返回");
        m_backButton = new Button(ButtonType::System);
        m_backButton->setTitle(QStringLiteral("‹ ") + title);
        m_backButton->setTitleColor(m_tint);
        m_backButton->titleLabel()->setFont(Font::systemFont(17));
        m_backButton->addAction(ControlEventTouchUpInside, [this](Control*) {
            if (m_controller)
                m_controller->popViewController(true);
        });
        m_backButton->sizeToFit();
        m_backButton->setSize(QSizeF(std::max<qreal>(44, m_backButton->width()), kHeight));
        m_leftView = m_backButton;
    }
    m_rightView = viewForItem(m_item->rightBarButtonItem());
    m_titleView = m_item->titleView();
    for (View* v : {m_leftView.data(), m_rightView.data(), m_titleView.data()}) {
        if (!v)
            continue;
        if (v->superview() != this)
            addSubview(v);
        v->setHidden(false);
    }
    m_titleLabel->setText(m_item->title());
    m_titleLabel->setHidden(m_titleView != nullptr);
    setNeedsLayout();
    layoutIfNeeded();
}

void NavigationBar::layoutSubviews()
{
    const qreal w = width();
    const qreal h = height();
    qreal left = 0;
    qreal right = w;
    // left and right close in on the space free for the title. With a back button 60 wide and no
    // right item in a bar 320 wide, left becomes 8 + 60 = 68 and right stays 320.
    if (m_leftView && !m_leftView->isHidden()) {
        const QSizeF s = m_leftView->size();
        const qreal margin = m_leftView == m_backButton ? 8 : kItemMargin;
        m_leftView->setFrame(QRectF(margin, std::floor((h - s.height()) / 2), s.width(), s.height()));
        left = margin + s.width();
    }
    if (m_rightView && !m_rightView->isHidden()) {
        const QSizeF s = m_rightView->size();
        m_rightView->setFrame(QRectF(w - kItemMargin - s.width(), std::floor((h - s.height()) / 2), s.width(), s.height()));
        right = w - kItemMargin - s.width();
    }
    if (m_titleView) {
        const QSizeF s = m_titleView->size();
        const qreal tw = std::min(s.width(), std::max<qreal>(0, right - left));
        // Centred in the bar if it fits, else moved clear of the left view and then back from the
        // right one. With left 60, right 224 and a width of 150 in a bar of 320, x starts at 85,
        // overruns by 11 and ends at 74.
        qreal x = std::max(left, w / 2 - tw / 2);
        x -= std::max<qreal>(0, x + tw - right);
        m_titleView->setFrame(QRectF(x, std::floor((h - s.height()) / 2), tw, s.height()));
    } else {
        // The label keeps 8 points free on both sides. With left 68 and right 320 a text 200 wide
        // has 236 available; centring would give 60, so it starts at 76 instead.
        const qreal avail = std::max<qreal>(0, right - left - 16);
        const qreal tw = std::min(m_titleLabel->sizeThatFits(QSizeF(avail, h)).width(), avail);
        qreal x = std::max(left + 8, w / 2 - tw / 2);
        x -= std::max<qreal>(0, x + tw - (right - 8));
        m_titleLabel->setFrame(QRectF(x, 0, tw, h));
    }
}

// --- NavigationController -------------------------------------------------------------

NavigationController::NavigationController(ViewController* root, QObject* parent) : ViewController(parent)
{
    if (root) {
        addChildViewController(root);
        m_stack << root;
        root->didMoveToParentViewController(this);
    }
}

NavigationControllerDelegate* NavigationController::delegate() const
{
    // A delegate that is a QObject is tracked and reads as null once destroyed. For any other kind
    // the raw pointer is returned, so it must be reset with setDelegate(nullptr) before the
    // delegate dies.
    if (m_delegateIsObject && !m_delegateObject)
        return nullptr;
    return m_delegate;
}

void NavigationController::setDelegate(NavigationControllerDelegate* delegate)
{
    m_delegate = delegate;
    m_delegateObject = dynamic_cast<QObject*>(delegate);
    m_delegateIsObject = m_delegateObject != nullptr;
}

QList<ViewController*> NavigationController::viewControllers() const
{
    QList<ViewController*> out;
    // Entries can turn null when a controller is destroyed elsewhere, so positions in this list
    // may differ from those in m_stack. The methods here compute their indexes on this filtered
    // list.
    for (const auto& vc : m_stack)
        if (vc)
            out << vc.data();
    return out;
}

ViewController* NavigationController::topViewController() const
{
    for (auto it = m_stack.crbegin(); it != m_stack.crend(); ++it)
        if (*it)
            return it->data();
    return nullptr;
}

ViewController* NavigationController::visibleViewController() const
{
    if (presentedViewController())
        return presentedViewController();
    return topViewController();
}

NavigationBar* NavigationController::navigationBar()
{
    // Asking for the view loads it, and loading creates m_bar.
    view();
    return m_bar;
}

QRectF NavigationController::contentFrame() const
{
    // The content fills the whole view and runs beneath the bar; screens are not shortened to make
    // room for it.
    return QRectF(QPointF(), m_view ? m_view->size() : QSizeF(320, 568));
}

void NavigationController::loadView()
{
    auto* v = new View(QRectF(0, 0, 320, 568));
    setView(v);
    m_bar = new NavigationBar(v);
    m_bar->m_controller = this;
    m_bar->setAutoresizingMask(FlexibleWidth);
    connect(v, &View::frameChanged, this, [this] { layoutBar(); });
    if (ViewController* top = topViewController()) {
        View* tv = top->view();
        // The bar was added first, so the screen has to go in explicitly below it or it would
        // cover the bar.
        v->insertSubviewBelow(tv, m_bar);
        tv->setFrame(contentFrame());
        tv->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
        const auto stack = viewControllers();
        m_bar->showItem(top->navigationItem(), stack.size() > 1 ? stack[stack.size() - 2]->navigationItem() : nullptr);
    }
    layoutBar();
}

void NavigationController::layoutBar()
{
    // A resize during the bar's slide must not snap it to its end position. The tween stops its
    // animator before calling done, so the layout asked for there does get through.
    if (!m_bar || m_barTween.isRunning())
        return;
    m_bar->setFrame(QRectF(0, m_barHidden ? -NavigationBar::kHeight : NavigationBar::kStatusBarHeight,
                           m_view->width(), NavigationBar::kHeight));
    m_bar->setHidden(m_barHidden);
}

QList<ViewController*> NavigationController::childrenForAppearance() const
{
    if (ViewController* top = topViewController())
        return {top};
    return {};
}

void NavigationController::setNavigationBarHidden(bool hidden, bool animated)
{
    if (m_barHidden == hidden)
        return;
    m_barHidden = hidden;
    if (!m_bar)
        return;
    m_barTween.cancel();
    if (!animated) {
        layoutBar();
        return;
    }
    // The bar has to be visible for the whole slide in both directions; when it is being hidden,
    // the completion callback hides it at the end.
    m_bar->setHidden(false);
    const qreal from = m_bar->y();
    const qreal to = hidden ? -NavigationBar::kHeight : NavigationBar::kStatusBarHeight;
    m_barTween.run(
        0.2, Tween::Curve::EaseInOut, [this, from, to](double p) { m_bar->setY(from + (to - from) * p); },
        [this](bool) {
            m_bar->setHidden(m_barHidden);
            layoutBar();
        });
}

void NavigationController::pushViewController(ViewController* vc, bool animated)
{
    if (!vc || m_stack.contains(vc))
        return;
    // Finishing runs the old transition's clean-up and delegate call now, so the top screen is
    // read only afterwards.
    if (m_transitionTween.isRunning())
        m_transitionTween.finish();
    // Read before the append below, or the new controller would be its own predecessor.
    ViewController* from = topViewController();
    addChildViewController(vc);
    m_stack << vc;
    if (!isViewLoaded()) {
        vc->didMoveToParentViewController(this);
        return;
    }
    transition(from, vc, true, animated, {});
    vc->didMoveToParentViewController(this);
}

ViewController* NavigationController::popViewController(bool animated)
{
    if (m_transitionTween.isRunning())
        m_transitionTween.finish();
    // Copied after the running slide is finished, because its callbacks may change the stack. The
    // last element is returned although it is due for deletion once the pop ends, so callers
    // should not keep the pointer.
    const auto stack = viewControllers();
    if (stack.size() < 2)
        return nullptr;
    popToViewController(stack[stack.size() - 2], animated);
    return stack.last();
}

QList<ViewController*> NavigationController::popToRootViewController(bool animated)
{
    const auto stack = viewControllers();
    if (stack.isEmpty())
        return {};
    return popToViewController(stack.first(), animated);
}

QList<ViewController*> NavigationController::popToViewController(ViewController* vc, bool animated)
{
    if (m_transitionTween.isRunning())
        m_transitionTween.finish();
    const auto stack = viewControllers();
    const int index = int(stack.indexOf(vc));
    // An unknown controller or the one already on top leaves the stack alone; popping to the root
    // from the root ends here too.
    if (index < 0 || index == stack.size() - 1)
        return {};
    // With A, B, C, D and B as the target, the index is 1, C and D are removed and A, B stay. The
    // slide then runs from D straight to B, and C is not shown.
    QList<ViewController*> removed = stack.mid(index + 1);
    m_stack.clear();
    for (int i = 0; i <= index; ++i)
        m_stack << stack[i];
    if (!isViewLoaded()) {
        for (ViewController* r : removed) {
            r->removeFromParentViewController();
            r->deleteLater();
        }
        return removed;
    }
    transition(removed.last(), vc, false, animated, removed);
    return removed;
}

void NavigationController::setViewControllers(const QList<ViewController*>& controllers, bool animated)
{
    if (m_transitionTween.isRunning())
        m_transitionTween.finish();
    ViewController* oldTop = topViewController();
    const auto old = viewControllers();
    QList<ViewController*> removed;
    for (ViewController* vc : old) {
        // Only controllers missing from the new list are let go; those in both lists keep their
        // parent and are not added again.
        if (!controllers.contains(vc))
            removed << vc;
    }
    m_stack.clear();
    for (ViewController* vc : controllers) {
        if (!vc)
            continue;
        if (vc->parentViewController() != this)
            addChildViewController(vc);
        m_stack << vc;
    }
    ViewController* newTop = topViewController();
    // With the same screen on top there is nothing to slide, so dropped controllers go at once.
    // The bar is still updated, since the screen below, and with it the back button, may have
    // changed.
    if (!isViewLoaded() || oldTop == newTop) {
        for (ViewController* r : removed) {
            r->removeFromParentViewController();
            r->deleteLater();
        }
        if (isViewLoaded() && newTop) {
            const auto stack = viewControllers();
            m_bar->showItem(newTop->navigationItem(), stack.size() > 1 ? stack[stack.size() - 2]->navigationItem() : nullptr);
        }
        return;
    }
    // The direction follows from whether the new top was already on the stack: A, B, C replaced by
    // A, B slides like a pop, while A, B replaced by A, C slides like a push.
    transition(oldTop, newTop, !old.contains(newTop), animated, removed);
}

// Expects m_stack to hold the new order already, as the bar's back item and the bottom bar are
// worked out from it. Controllers in removed stay children until the end, so an outgoing screen
// can still be shown while it slides.
void NavigationController::transition(ViewController* from, ViewController* to, bool push, bool animated,
                                      QList<ViewController*> removed)
{
    View* container = view();
    View* toView = to->view();
    const QRectF frame = contentFrame();
    toView->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    // A pushed screen lies over the old one; a screen returned to lies under it and is uncovered
    // as the old one moves off.
    if (push || !from || !from->isViewLoaded())
        container->insertSubviewBelow(toView, m_bar);
    else
        container->insertSubviewBelow(toView, from->view());
    toView->setFrame(frame);
    // A screen covered earlier was hidden by the clean-up of that transition.
    toView->setHidden(false);

    // Taken once and kept for the closure, so that each begin call is matched by an end call even
    // if the controller's own appearance changes during the slide.
    const bool visible = isAppearing();
    if (visible) {
        if (from)
            from->beginAppearanceTransition(false, animated);
        to->beginAppearanceTransition(true, animated);
    }
    if (NavigationControllerDelegate* d = delegate())
        d->willShowViewController(this, to, animated);
    const auto stack = viewControllers();
    m_bar->showItem(to->navigationItem(), stack.size() > 1 ? stack[stack.size() - 2]->navigationItem() : nullptr);
    updateBottomBar();

    // Controllers may be destroyed during the slide or by one of the callbacks, so the closure
    // holds guarded pointers and tests them again before use.
    QPointer<ViewController> fromGuard(from);
    QPointer<ViewController> toGuard(to);
    QList<QPointer<ViewController>> gone;
    for (ViewController* r : removed)
        gone << r;
    auto finish = [this, fromGuard, toGuard, gone, visible, animated, push, frame](bool) {
        if (fromGuard && fromGuard->isViewLoaded()) {
            fromGuard->view()->setHidden(true);
            // The slide leaves the old view displaced, at -96 after a push in a width of 320. It
            // is put back while hidden, so it is in place when shown again.
            fromGuard->view()->setFrame(frame);
            fromGuard->view()->setAlpha(1);
        }
        if (toGuard && toGuard->isViewLoaded())
            toGuard->view()->setFrame(frame);
        if (visible) {
            if (fromGuard)
                fromGuard->endAppearanceTransition();
            if (toGuard)
                toGuard->endAppearanceTransition();
        }
        for (const auto& r : gone) {
            if (!r)
                continue;
            r->willMoveToParentViewController(nullptr);
            r->removeFromParentViewController();
            r->deleteLater();
        }
        if (toGuard) {
            if (NavigationControllerDelegate* d = delegate())
                d->didShowViewController(this, toGuard, animated);
        }
        (void)push;
    };
    // With no slide the clean-up runs right here, and the delegate hears of the shown screen
    // before the calling push or pop returns.
    if (!animated || !from || !from->isViewLoaded()) {
        finish(true);
        return;
    }
    View* fromView = from->view();
    const qreal w = frame.width();
    QPointer<View> fv(fromView), tv(toView);
    m_transitionTween.run(
        kSlideSeconds, Tween::Curve::EaseOut,
        [fv, tv, push, w, frame](double p) {
            // The screen on top moves a full width; the one beneath a third.
            const qreal topX = push ? w * (1 - p) : w * p;
            // In a width of 320 at progress 0.25, a push has the new screen at 240 and the old one
            // at -24; a pop has the old screen at 80 and the one beneath at -72.
            const qreal underX = push ? -w * 0.3 * p : -w * 0.3 * (1 - p);
            View* top = push ? tv.data() : fv.data();
            View* under = push ? fv.data() : tv.data();
            if (top)
                top->setFrame(frame.translated(topX, 0));
            if (under)
                under->setFrame(frame.translated(underX, 0));
        },
        finish);
}

void NavigationController::updateBottomBar()
{
    TabBarController* tab = tabBarController();
    if (!tab)
        return;
    const auto stack = viewControllers();
    bool hide = false;
    // The root's own flag is ignored, since the root was not pushed. One flagged screen above it
    // is enough: the bar stays hidden when an unflagged screen is pushed on top, and can return
    // only when no flagged one is left.
    for (int i = 1; i < stack.size(); ++i)
        hide = hide || stack[i]->hidesBottomBarWhenPushed();
    // Only a bar this stack hid comes back: one hidden by its owner stays so.
    if (hide && !tab->isTabBarHidden()) {
        tab->setTabBarHidden(true);
        m_hidBottomBar = true;
    } else if (!hide && m_hidBottomBar) {
        tab->setTabBarHidden(false);
        m_hidBottomBar = false;
    }
}

} // namespace platform
