#pragma once
// Screens: a view controller owns one view (made on first use, in code or
// from a layout resource) and hears the appearance calls in the platform's
// order. Containers (navigation, tab bar, window, presentation) drive them:
// the screen going away hears willDisappear before the coming one hears
// willAppear, and the did-calls follow in the same order after the
// transition.

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

#include "platform/screens/FrameAnimator.h"
#include "platform/ui/Bars.h"
#include "platform/ui/Image.h"
#include "platform/ui/View.h"

namespace platform {

class NavigationController;
class TabBarController;
class ViewController;
enum class TransitionStyle;

enum class StatusBarStyle { Default, LightContent };

// What a screen shows in a navigation bar.
class NavigationItem : public QObject {
    Q_OBJECT
public:
    explicit NavigationItem(QObject* parent = nullptr);
    ~NavigationItem() override;
    QString title() const { return m_title; }
    void setTitle(const QString& title);
    View* titleView() const { return m_titleView; }
    // The item owns its title view: a new one deletes the old.
    void setTitleView(View* view);
    // Shows a title view that another item owns (the tab bar showing its
    // front tab's): replacing it later deletes nothing.
    void setBorrowedTitleView(View* view);
    BarButtonItem* leftBarButtonItem() const { return m_left; }
    void setLeftBarButtonItem(BarButtonItem* item, bool animated = false);
    BarButtonItem* rightBarButtonItem() const { return m_right; }
    void setRightBarButtonItem(BarButtonItem* item, bool animated = false);
    // The item the next screen's back button shows (else a back button with this title).
    BarButtonItem* backBarButtonItem() const { return m_back; }
    void setBackBarButtonItem(BarButtonItem* item);
    bool hidesBackButton() const { return m_hidesBack; }
    void setHidesBackButton(bool hides);

Q_SIGNALS:
    void changed();

private:
    void adopt(BarButtonItem* item);
    QString m_title;
    QPointer<View> m_titleView;
    bool m_titleViewBorrowed = false;
    QPointer<BarButtonItem> m_left;
    QPointer<BarButtonItem> m_right;
    QPointer<BarButtonItem> m_back;
    bool m_hidesBack = false;
};

class TransitionAnimator;

// What a custom presentation animator gets.
class TransitionContext {
public:
    View* containerView() const { return m_container; }
    ViewController* fromViewController() const { return m_from; }
    ViewController* toViewController() const { return m_to; }
    View* fromView() const;
    View* toView() const;
    QRectF finalFrameForViewController(ViewController* vc) const;
    QRectF initialFrameForViewController(ViewController* vc) const;
    bool isAnimated() const { return m_animated; }
    // The "to" screen is being presented (false: the "from" one is dismissed).
    bool isPresenting() const { return m_presenting; }
    // The animator calls this once when its animation is over.
    void completeTransition(bool didComplete);

private:
    friend class ViewController;
    QPointer<View> m_container;
    QPointer<ViewController> m_from;
    QPointer<ViewController> m_to;
    QRectF m_final;
    bool m_animated = true;
    bool m_presenting = true;
    bool m_completed = false;
    std::function<void(bool)> m_done;
    // Kept until the transition is over.
    std::shared_ptr<TransitionAnimator> m_animator;
};

class TransitionAnimator {
public:
    virtual ~TransitionAnimator();
    virtual double transitionDuration(TransitionContext& context) { return 0.3; }
    virtual void animateTransition(TransitionContext& context) = 0;
};

// Hands out the animators of a screen's presentation and dismissal, asked
// anew for each; null leaves the screen's own animator (or none).
class TransitioningDelegate {
public:
    virtual ~TransitioningDelegate();
    virtual std::shared_ptr<TransitionAnimator> animationControllerForPresentedController(ViewController* presented,
                                                                                          ViewController* presenting,
                                                                                          ViewController* source)
    {
        Q_UNUSED(presented) Q_UNUSED(presenting) Q_UNUSED(source)
        return {};
    }
    virtual std::shared_ptr<TransitionAnimator> animationControllerForDismissedController(ViewController* dismissed)
    {
        Q_UNUSED(dismissed)
        return {};
    }
};

class ViewController : public QObject {
    Q_OBJECT
public:
    explicit ViewController(QObject* parent = nullptr);
    ~ViewController() override;

    // --- View ---------------------------------------------------------------------
    // Loads the view on first use (loadView, then viewDidLoad).
    View* view();
    bool isViewLoaded() const { return m_view != nullptr; }
    void setView(View* view);
    // The layout resource loadView takes the view from (empty: a plain view).
    QString nibName() const { return m_nibName; }
    void setNibName(const QString& name) { m_nibName = name; }
    // How layout resources become views (installed by the layout-resource code).
    using LayoutLoader = std::function<View*(const QString& name, ViewController* owner)>;
    static void setLayoutLoader(LayoutLoader loader);

    QString title() const { return m_title; }
    void setTitle(const QString& title);
    NavigationItem* navigationItem();

    // --- Containers -----------------------------------------------------------------
    ViewController* parentViewController() const { return m_parent; }
    NavigationController* navigationController() const;
    TabBarController* tabBarController() const;
    QList<ViewController*> childViewControllers() const;
    void addChildViewController(ViewController* child);
    void removeFromParentViewController();
    // Flips one child's view for another's (the view-to-view transition:
    // `to` takes `from`'s place, `from` leaves this view). While this screen
    // is on screen the two children hear their appearance calls around the
    // flip, as screens a container changes do.
    void transitionFromViewController(ViewController* from, ViewController* to, double duration,
                                      TransitionStyle style, std::function<void(bool finished)> completion = {});
    virtual void willMoveToParentViewController(ViewController* parent) {}
    virtual void didMoveToParentViewController(ViewController* parent) {}
    bool hidesBottomBarWhenPushed() const { return m_hidesBottomBar; }
    void setHidesBottomBarWhenPushed(bool hides) { m_hidesBottomBar = hides; }

    // --- Presentation -----------------------------------------------------------------
    void presentViewController(ViewController* vc, bool animated, std::function<void()> completion = {});
    // On a presented screen (or its presenter): takes the presented screen
    // down; it is deleted afterwards.
    void dismissViewController(bool animated, std::function<void()> completion = {});
    ViewController* presentedViewController() const { return m_presented; }
    ViewController* presentingViewController() const { return m_presenting; }
    // A custom animator for presenting and dismissing this screen.
    void setTransitionAnimator(std::shared_ptr<TransitionAnimator> animator) { m_animator = std::move(animator); }
    // Held weakly (a delegate that is a QObject is dropped once it is gone).
    void setTransitioningDelegate(TransitioningDelegate* delegate);
    TransitioningDelegate* transitioningDelegate() const;

    // --- Status bar -------------------------------------------------------------------
    virtual StatusBarStyle preferredStatusBarStyle() const { return m_statusBarStyle; }
    void setPreferredStatusBarStyle(StatusBarStyle style);
    virtual bool prefersStatusBarHidden() const { return m_statusBarHidden; }
    void setPrefersStatusBarHidden(bool hidden);
    void setNeedsStatusBarAppearanceUpdate();
    // The child whose status-bar wishes count instead (a container's top screen).
    virtual ViewController* childViewControllerForStatusBarStyle() const { return nullptr; }

    // --- Appearance ----------------------------------------------------------------
    bool isAppearing() const { return m_appearance == Appearance::Appearing || m_appearance == Appearance::Appeared; }
    bool isVisible() const { return m_appearance == Appearance::Appeared; }
    // Containers call these around putting the view on or off screen.
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();

    // Tells the screen and its children (and presented screens).
    void sendMemoryWarning();

Q_SIGNALS:
    void titleChanged(const QString& title);

protected:
    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool animated) {}
    virtual void viewDidAppear(bool animated) {}
    virtual void viewWillDisappear(bool animated) {}
    virtual void viewDidDisappear(bool animated) {}
    virtual void didReceiveMemoryWarning() {}
    // Which child screens hear the appearance calls with this one.
    virtual QList<ViewController*> childrenForAppearance() const;

private:
    friend class NavigationController;
    friend class TabBarController;
    friend class Window;
    enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };
    void setParentController(ViewController* parent);
    void runPresentation(ViewController* from, ViewController* to, bool presenting, bool animated,
                         std::function<void()> completion);

    QPointer<View> m_view;
    bool m_loading = false;
    QString m_nibName;
    QString m_title;
    NavigationItem* m_navigationItem = nullptr;
    QPointer<ViewController> m_parent;
    QList<QPointer<ViewController>> m_children;
    QPointer<ViewController> m_presented;
    QPointer<ViewController> m_presenting;
    std::shared_ptr<TransitionAnimator> m_animator;
    TransitioningDelegate* m_transitioningDelegate = nullptr;
    QPointer<QObject> m_transitioningGuard;
    bool m_transitioningIsObject = false;
    StatusBarStyle m_statusBarStyle = StatusBarStyle::Default;
    bool m_statusBarHidden = false;
    bool m_hidesBottomBar = false;
    Appearance m_appearance = Appearance::Disappeared;
    bool m_appearingAnimated = false;
    std::unique_ptr<TransitionContext> m_transition;
    Tween m_presentTween;
};

} // namespace platform
