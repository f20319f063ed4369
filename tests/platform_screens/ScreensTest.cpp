/*
 * Drives a shown window through pushes, pops, presentations, child flips, tab changes and
 * overlays, and checks what each screen is told and in which order. The test screens and the
 * navigation delegate write to one shared journal, so the order between them is checked as well as
 * the order within each. A typical test builds a Shell, clears the journal, starts a transition,
 * waits for it to end and compares the journal with a literal list. The journal is static and
 * outlives each test, so it has to be cleared just before the step under test.
 */
#include <gtest/gtest.h>

#include "platform/interaction/Animation.h"
#include "platform/screens/NavigationController.h"
#include "platform/screens/TabBarController.h"
#include "platform/screens/Window.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "tests/platform_screens/ScreensTestHelpers.h"

using namespace platform;
using testing_support::waitFor;

namespace {

// Screens are dropped with deleteLater; run those deletions now.
bool deleted(const QPointer<ViewController>& p)
{
    // A null receiver flushes the pending deletions of all objects, not just of this screen, so a
    // raw pointer to any other dropped screen is dead afterwards too. The QPointer turns null by
    // itself once its screen is destroyed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return p.isNull();
}

// Returned by reference so that callers append to, compare and clear the same list. Entries stay
// until somebody clears them, even from one test to the next.
QStringList& journal()
{
    static QStringList log;
    return log;
}

// Writes every lifecycle call to the journal as "name.call".
class NamedScreen : public ViewController {
public:
    // The title equals the name, so the entries NavWatcher builds from titles and the bar's label
    // can be matched to the same screen.
    explicit NamedScreen(const QString& name) : m_name(name) { setTitle(name); }

protected:
    void viewDidLoad() override { journal() << m_name + ".didLoad"; }
    // An animated call gets the suffix "(a)": screen B called with true writes "B.willAppear(a)".
    // The parentheses are needed because + binds tighter than ?:, which would otherwise take the
    // whole sum as its condition.
    void viewWillAppear(bool a) override { journal() << m_name + ".willAppear" + (a ? "(a)" : ""); }
    void viewDidAppear(bool a) override { journal() << m_name + ".didAppear" + (a ? "(a)" : ""); }
    void viewWillDisappear(bool a) override { journal() << m_name + ".willDisappear" + (a ? "(a)" : ""); }
    void viewDidDisappear(bool a) override { journal() << m_name + ".didDisappear" + (a ? "(a)" : ""); }
    void didReceiveMemoryWarning() override { journal() << m_name + ".memoryWarning"; }

private:
    QString m_name;
};

// Writes into the screens' journal, which fixes where the delegate's calls fall between the
// lifecycle calls. The animated flag is dropped, so these entries have no "(a)" in animated runs
// either.
class NavWatcher : public NavigationControllerDelegate {
public:
    void willShowViewController(NavigationController*, ViewController* vc, bool) override
    {
        journal() << "nav.willShow " + vc->title();
    }
    void didShowViewController(NavigationController*, ViewController* vc, bool) override
    {
        journal() << "nav.didShow " + vc->title();
    }
};

// Window with a navigation stack whose root is screen A, already on screen when the constructor
// returns. The journal then holds A's first appearance, so a test that compares the list for a
// later step clears it first.
struct Shell {
    Window window;
    NavigationController* nav = new NavigationController(new NamedScreen("A"));
    NavWatcher watcher;
    Shell()
    {
        // Cleared before the window is shown, so that A's loading and appearance become the first
        // entries.
        journal().clear();
        nav->setDelegate(&watcher);
        window.setRootViewController(nav);
        window.makeKeyAndVisible();
        // EXPECT rather than ASSERT: a fatal gtest assertion returns from the function, which a
        // constructor does not allow.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
};

} // namespace

TEST(ScreensTest, WindowShowsTheRootScreenWithItsCallsInOrder)
{
    Shell s;
    // The delegate is already set at this point, yet no "nav." entry is expected: showing the root
    // along with the window is not reported as a navigation.
    EXPECT_EQ(journal(), (QStringList{"A.didLoad", "A.willAppear", "A.didAppear"}));
    EXPECT_EQ(s.nav->topViewController()->view()->frame(), QRectF(0, 0, 320, 568));
    // The screen's view fills the whole window while the bar lies over it, from 20 to 20 + 44 = 64
    // points.
    EXPECT_EQ(s.nav->navigationBar()->frame(), QRectF(0, 20, 320, 44));
    EXPECT_EQ(s.nav->navigationBar()->titleLabel()->text(), "A");
}

TEST(ScreensTest, PushAndPopCallTheLifecycleInPlatformOrder)
{
    Shell s;
    // Both rounds use the same stack, so the first has to end with A alone on it again for the
    // second to start from the same state.
    for (bool animated : {false, true}) {
        journal().clear();
        auto* b = new NamedScreen("B");
        s.nav->pushViewController(b, animated);
        ASSERT_TRUE(waitFor([&] { return !s.nav->isTransitioning(); }, 3000));
        const QString a = animated ? "(a)" : "";
        // B's view is loaded before A hears anything. In each half the screens are told first and
        // the delegate last, and the "did" half starts only after the whole "will" half.
        EXPECT_EQ(journal(), (QStringList{"B.didLoad", "A.willDisappear" + a, "B.willAppear" + a, "nav.willShow B",
                                          "A.didDisappear" + a, "B.didAppear" + a, "nav.didShow B"}));
        EXPECT_EQ(b->view()->frame(), QRectF(0, 0, 320, 568));
        // The covered screen stays in the stack with its view loaded but hidden, which is why the
        // pop below expects no "A.didLoad".
        EXPECT_TRUE(s.nav->viewControllers().first()->view()->isHidden());
        // The bar shows B's title and a back button.
        EXPECT_EQ(s.nav->navigationBar()->titleLabel()->text(), "B");
        ASSERT_TRUE(s.nav->navigationBar()->backButton());
        journal().clear();
        // Taken before the pop, because b may not be used once the popped screen has been deleted.
        // The QPointer can still be asked.
        QPointer<ViewController> gone = b;
        // The popped screen is returned at once, even when the animation is still to run.
        EXPECT_EQ(s.nav->popViewController(animated), b);
        ASSERT_TRUE(waitFor([&] { return !s.nav->isTransitioning(); }, 3000));
        EXPECT_EQ(journal(), (QStringList{"B.willDisappear" + a, "A.willAppear" + a, "nav.willShow A",
                                          "B.didDisappear" + a, "A.didAppear" + a, "nav.didShow A"}));
        ASSERT_TRUE(waitFor([&] { return deleted(gone); }, 1000));  // popped screens go
    }
}

// A container that flips one child's view for another's: the children hear
// their appearance calls around the flip, in the platform's order, while the
// container is on screen; a child flipped out hears nothing of the
// container's own calls, and one flipped back in appears again.
TEST(ScreensTest, AFlipBetweenChildViewsBracketsItWithTheChildrensAppearanceCalls)
{
    Shell s;
    auto* host = new NamedScreen("H");
    s.nav->pushViewController(host, false);
    auto* c1 = new NamedScreen("C1");
    auto* c2 = new NamedScreen("C2");
    for (ViewController* child : {static_cast<ViewController*>(c1), static_cast<ViewController*>(c2)})
        host->addChildViewController(child);
    // Asking for C1's view loads it here, before the journal is cleared, so "C1.didLoad" is not in
    // the lists below. C2's view stays unloaded until the first flip.
    c1->view()->setFrame(host->view()->bounds());
    host->view()->addSubview(c1->view());
    // Shown while the host is: C1 appears with it from here on.
    c1->beginAppearanceTransition(true, false);
    c1->endAppearanceTransition();
    for (bool animated : {false, true}) {
        // Adds the flag to each failure message, which tells the two rounds apart.
        SCOPED_TRACE(animated);
        const QString a = animated ? "(a)" : "";
        journal().clear();
        bool done = false;
        // The duration decides the flag the children get: 0 gives plain calls, 0.2 gives calls
        // marked "(a)".
        host->transitionFromViewController(c1, c2, animated ? 0.2 : 0, TransitionStyle::FlipFromLeft,
                                           [&](bool) { done = true; });
        ASSERT_TRUE(waitFor([&] { return done; }, 3000));
        QStringList expected{"C1.willDisappear" + a, "C2.willAppear" + a, "C1.didDisappear" + a, "C2.didAppear" + a};
        // Only the first flip loads C2's view. Inserting at index 1 gives C1.willDisappear,
        // C2.didLoad, C2.willAppear, C1.didDisappear, C2.didAppear; in the animated round the view
        // is already there.
        if (!animated)
            expected.insert(1, "C2.didLoad");
        EXPECT_EQ(journal(), expected);
        EXPECT_EQ(c1->view()->superview(), nullptr);
        // The flip itself moves the views: C1's is taken out of the host and C2's put in, with no
        // addSubview call by the test.
        EXPECT_EQ(c2->view()->superview(), host->view());
        // Another screen over the host: only the child on show disappears.
        journal().clear();
        s.nav->pushViewController(new NamedScreen("B"), false);
        ASSERT_TRUE(waitFor([&] { return !s.nav->isTransitioning(); }, 3000));
        // Only membership is checked, since H, B and the navigation delegate write to the journal
        // as well.
        EXPECT_TRUE(journal().contains("C2.willDisappear"));
        // QStringList::contains matches whole entries, so the list is joined first to search for
        // any entry that starts with "C1.".
        EXPECT_FALSE(journal().join(',').contains("C1."));
        s.nav->popViewController(false);
        ASSERT_TRUE(waitFor([&] { return !s.nav->isTransitioning(); }, 3000));
        EXPECT_TRUE(journal().contains("C2.didAppear"));
        // The journal was not cleared between the push and the pop, so this covers both.
        EXPECT_FALSE(journal().join(',').contains("C1."));
        // And back: C1 appears again.
        journal().clear();
        done = false;
        // The way back has duration 0 in both rounds, so its calls have no suffix even in the
        // animated one. It also leaves C1 on show, which the next round starts from.
        host->transitionFromViewController(c2, c1, 0, TransitionStyle::FlipFromRight, [&](bool) { done = true; });
        ASSERT_TRUE(waitFor([&] { return done; }, 3000));
        EXPECT_EQ(journal(), (QStringList{"C2.willDisappear", "C1.willAppear", "C2.didDisappear", "C1.didAppear"}));
    }
}

TEST(ScreensTest, PopToRootSkipsTheScreensInBetween)
{
    Shell s;
    s.nav->pushViewController(new NamedScreen("B"), false);
    s.nav->pushViewController(new NamedScreen("C"), false);
    journal().clear();
    const auto removed = s.nav->popToRootViewController(false);
    // B and C are both removed, though only C was visible.
    EXPECT_EQ(removed.size(), 2);
    // B hears nothing, because it was neither on show before nor after. The lifecycle pair is C
    // and A, as if C had lain directly on A.
    EXPECT_EQ(journal(), (QStringList{"C.willDisappear", "A.willAppear", "nav.willShow A", "C.didDisappear",
                                      "A.didAppear", "nav.didShow A"}));
    EXPECT_EQ(s.nav->viewControllers().size(), 1);
    // The bar's back button pops.
    s.nav->pushViewController(new NamedScreen("D"), false);
    Button* back = s.nav->navigationBar()->backButton();
    ASSERT_TRUE(back);
    // Fires the button's actions directly, without a touch, so this checks the wiring of the
    // button and not hit testing.
    back->sendActionsForControlEvents(ControlEventTouchUpInside);
    // Waits for the transition as well as for the count, so that nothing is still moving when the
    // test ends.
    ASSERT_TRUE(waitFor([&] { return s.nav->viewControllers().size() == 1 && !s.nav->isTransitioning(); }, 3000));
}

TEST(ScreensTest, PresentAndDismissCallTheLifecycleInOrder)
{
    Shell s;
    for (bool animated : {false, true}) {
        journal().clear();
        auto* m = new NamedScreen("M");
        bool presented = false;
        s.nav->topViewController()->presentViewController(m, animated, [&] { presented = true; });
        ASSERT_TRUE(waitFor([&] { return presented; }, 3000));
        const QString a = animated ? "(a)" : "";
        // Same order as for a push, but without "nav." entries: a presentation does not go through
        // the navigation delegate.
        EXPECT_EQ(journal(), (QStringList{"M.didLoad", "A.willDisappear" + a, "M.willAppear" + a,
                                          "A.didDisappear" + a, "M.didAppear" + a}));
        EXPECT_EQ(m->view()->frame(), QRectF(0, 0, 320, 568));
        // The presentation was asked of A, but the presenter on record is the navigation
        // controller that contains it.
        EXPECT_EQ(m->presentingViewController(), s.nav);
        EXPECT_EQ(s.window.frontViewController(), m);
        journal().clear();
        QPointer<ViewController> gone = m;
        bool dismissed = false;
        // The dismissal is asked of the presented screen itself, not of its presenter.
        m->dismissViewController(animated, [&] { dismissed = true; });
        ASSERT_TRUE(waitFor([&] { return dismissed; }, 3000));
        // A's view was kept while it was covered, so it appears again without a second "didLoad".
        EXPECT_EQ(journal(), (QStringList{"M.willDisappear" + a, "A.willAppear" + a, "M.didDisappear" + a,
                                          "A.didAppear" + a}));
        EXPECT_FALSE(s.nav->presentedViewController());
        ASSERT_TRUE(waitFor([&] { return deleted(gone); }, 1000));
    }
}

TEST(ScreensTest, ADismissalAskedForWhileThePresentationRunsHappensWhenItEnds)
{
    Shell s;
    auto* m = new NamedScreen("M");
    QPointer<ViewController> gone = m;
    bool presented = false;
    bool dismissed = false;
    s.nav->presentViewController(m, true, [&] { presented = true; });
    // The screen answers before it has finished sliding in.
    m->dismissViewController(false, [&] { dismissed = true; });
    // Although the dismissal is not animated, it has not run when the call returns: it is held
    // back until the presentation is over.
    EXPECT_FALSE(dismissed);
    ASSERT_TRUE(waitFor([&] { return dismissed; }, 3000));
    // Shows that the presentation ran to its end and called its completion, rather than being cut
    // short by the dismissal.
    EXPECT_TRUE(presented);
    EXPECT_FALSE(s.nav->presentedViewController());
    // The front is the screen inside the navigation controller, not the container.
    EXPECT_EQ(s.window.frontViewController(), s.nav->topViewController());
    ASSERT_TRUE(waitFor([&] { return deleted(gone); }, 1000));
}

TEST(ScreensTest, ACustomAnimatorGetsTheContainerViewsAndFinalFrame)
{
    // Records what the context hands out and finishes within the same call.
    struct Fade : TransitionAnimator {
        // A legal member name: final is special only after a class name or a virtual function's
        // declarator.
        QRectF final;
        View* container = nullptr;
        void animateTransition(TransitionContext& ctx) override
        {
            container = ctx.containerView();
            final = ctx.finalFrameForViewController(ctx.toViewController());
            ctx.toView()->setFrame(final);
            // Completing here ends the transition before presentViewController returns, so the
            // checks below need no wait although the presentation is animated.
            ctx.completeTransition(true);
        }
    };
    Shell s;
    auto fade = std::make_shared<Fade>();
    auto* m = new NamedScreen("M");
    m->setTransitionAnimator(fade);
    s.nav->presentViewController(m, true);
    // For a presentation the container is the window itself.
    EXPECT_EQ(fade->container, &s.window);
    EXPECT_EQ(fade->final, QRectF(0, 0, 320, 568));
    EXPECT_TRUE(m->isVisible());
}

TEST(ScreensTest, ATransitioningDelegateHandsOutAnAnimatorForEachWayAndTheBarFollowsTheFront)
{
    // Notes the direction of each run in a list it does not own. Each transition gets a new
    // animator, so the results have to be kept outside it.
    struct Counting : TransitionAnimator {
        QList<bool>* ways = nullptr;
        void animateTransition(TransitionContext& ctx) override
        {
            *ways << ctx.isPresenting();
            // Only the presented view needs to be placed; on the way back the frame is left as it
            // is.
            if (ctx.isPresenting())
                ctx.toView()->setFrame(ctx.finalFrameForViewController(ctx.toViewController()));
            ctx.completeTransition(true);
        }
    };
    struct Delegate : QObject, TransitioningDelegate {
        QList<bool> ways;
        // Counts both kinds of request, so one presentation and one dismissal make 2.
        int asked = 0;
        std::shared_ptr<TransitionAnimator> animationControllerForPresentedController(ViewController*, ViewController*,
                                                                                      ViewController*) override
        {
            ++asked;
            auto a = std::make_shared<Counting>();
            a->ways = &ways;
            return a;
        }
        std::shared_ptr<TransitionAnimator> animationControllerForDismissedController(ViewController*) override
        {
            ++asked;
            auto a = std::make_shared<Counting>();
            a->ways = &ways;
            return a;
        }
    };
    Shell s;
    Delegate delegate;
    auto* m = new NamedScreen("M");
    m->setTransitioningDelegate(&delegate);
    m->setPrefersStatusBarHidden(true);
    // Not animated: the animator runs all the same.
    s.nav->presentViewController(m, false);
    EXPECT_TRUE(m->isVisible());
    // The bar follows the wish of the screen in front: hidden while M is there, back once A is in
    // front again.
    EXPECT_TRUE(s.window.statusBar()->isHidden());
    bool dismissed = false;
    m->dismissViewController(false, [&] { dismissed = true; });
    ASSERT_TRUE(waitFor([&] { return dismissed; }, 1000));
    EXPECT_EQ(delegate.asked, 2);
    // One entry for each way, presenting first. This also shows that neither transition skipped
    // the animator for being unanimated.
    EXPECT_EQ(delegate.ways, (QList<bool>{true, false}));
    EXPECT_FALSE(s.window.statusBar()->isHidden());
}

TEST(ScreensTest, NavigationBarLooksAndHides)
{
    Shell s;
    NavigationBar* bar = s.nav->navigationBar();
    bar->setBackgroundImage(Image::fromColor(QColor(0xF9, 0x6B, 0x61)));
    bar->setTitleTextAttributes(BarTitleTextAttributes{Font::systemFont(18), QColor(Qt::white), std::nullopt, {}});
    EXPECT_EQ(bar->titleLabel()->textColor(), QColor(Qt::white));
    // The bar's background covers the status bar area: the top 64 points.
    const QImage shot = s.window.renderImage(1.0);
    // At scale 1.0 one pixel is one point. Both samples lie inside the bar, which spans 20 to 64:
    // one near its left edge, one just above its bottom.
    EXPECT_EQ(shot.pixelColor(5, 30), QColor(0xF9, 0x6B, 0x61));
    EXPECT_EQ(shot.pixelColor(300, 62), QColor(0xF9, 0x6B, 0x61));
    // Items with custom views.
    auto* right = new Button(QRectF(0, 0, 44, 44));
    int taps = 0;
    right->addAction(ControlEventTouchUpInside, [&](Control*) { ++taps; });
    s.nav->topViewController()->navigationItem()->setRightBarButtonItem(new BarButtonItem(right));
    EXPECT_EQ(bar->rightView(), right);
    // In the bar's coordinates: a margin of 16 on the right and a width of 44 put the left edge at
    // 320 - 16 - 44 = 260.
    EXPECT_EQ(right->frame(), QRectF(320 - 16 - 44, 0, 44, 44));
    // The middle of the button in window coordinates: x is 304 - 22 = 282, and y is the bar's top
    // plus half its height, 20 + 22 = 42.
    screens_test::tap(&s.window, QPoint(320 - 16 - 22, 42));
    EXPECT_EQ(taps, 1);
    s.nav->setNavigationBarHidden(true, true);
    // An animated hide sets isHidden only later, so the test waits; the unanimated show below
    // takes effect at once.
    ASSERT_TRUE(waitFor([&] { return bar->isHidden(); }, 2000));
    // The bar has also slid up out of the window, with its bottom at the upper edge.
    EXPECT_LT(bar->frame().bottom(), 1);
    s.nav->setNavigationBarHidden(false, false);
    EXPECT_FALSE(bar->isHidden());
    EXPECT_EQ(bar->frame().top(), 20);
}

TEST(ScreensTest, TabBarAsksShouldSelectWhichCanRefuse)
{
    // Refuses T1 until allowSecond is set and lets the other tabs through. Both calls go into one
    // log, which shows whether an ask was followed by a selection.
    struct Gate : TabBarControllerDelegate {
        QStringList log;
        bool allowSecond = false;
        bool shouldSelectViewController(TabBarController* t, ViewController* vc) override
        {
            log << "should " + vc->title();
            return vc->title() != "T1" || allowSecond;
        }
        void didSelectViewController(TabBarController*, ViewController* vc) override { log << "did " + vc->title(); }
    } gate;
    Window window;
    auto* tabs = new TabBarController;
    tabs->setViewControllers({new NamedScreen("T0"), new NamedScreen("T1"), new NamedScreen("T2")});
    tabs->setDelegate(&gate);
    journal().clear();
    window.setRootViewController(tabs);
    window.makeKeyAndVisible();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Only the selected tab loads its view; T1 and T2 stay unloaded until they are chosen.
    EXPECT_EQ(journal(), (QStringList{"T0.didLoad", "T0.willAppear", "T0.didAppear"}));
    const QRectF item1 = tabs->tabBar()->rectForItem(1);
    // The item's rectangle is in the tab bar's coordinates, while the tap needs window
    // coordinates; a null target view asks for those.
    const QPoint at = tabs->tabBar()->convertPointToView(item1.center(), nullptr).toPoint();
    screens_test::tap(&window, at);
    EXPECT_EQ(tabs->selectedIndex(), 0);  // refused
    EXPECT_EQ(gate.log, (QStringList{"should T1"}));
    gate.allowSecond = true;
    journal().clear();
    screens_test::tap(&window, at);
    EXPECT_EQ(tabs->selectedIndex(), 1);
    // The log was not cleared, so it still starts with the refused attempt. "did" follows only the
    // accepted one.
    EXPECT_EQ(gate.log, (QStringList{"should T1", "should T1", "did T1"}));
    EXPECT_EQ(journal(), (QStringList{"T1.didLoad", "T0.willDisappear", "T1.willAppear", "T0.didDisappear",
                                      "T1.didAppear"}));
    // Selecting in code asks nobody.
    tabs->setSelectedIndex(2);
    // Still the three entries from the taps: neither "should" nor "did" was called for T2.
    EXPECT_EQ(gate.log.size(), 3);
    EXPECT_EQ(tabs->selectedViewController()->title(), "T2");
    // A memory warning reaches the screens.
    journal().clear();
    tabs->sendMemoryWarning();
    // T1 is no longer selected but its view has been loaded, so the warning reaches more than the
    // screen in front.
    EXPECT_TRUE(journal().contains("T1.memoryWarning"));
}

TEST(ScreensTest, PushesHideTheTabBarOnlyWhileAScreenAsksAndLeaveAHiddenBarHidden)
{
    Window window;
    auto* stack = new NavigationController(new NamedScreen("R"));
    auto* tabs = new TabBarController;
    tabs->setViewControllers({stack, new NamedScreen("T1")});
    window.setRootViewController(tabs);
    window.makeKeyAndVisible();
    auto* hiding = new NamedScreen("H");
    // Set before the push, since the stack acts on it when the screen goes in.
    hiding->setHidesBottomBarWhenPushed(true);
    stack->pushViewController(hiding, false);
    EXPECT_TRUE(tabs->isTabBarHidden());
    stack->popViewController(false);
    // The bar was hidden only for the sake of H, so it returns when H leaves.
    EXPECT_FALSE(tabs->isTabBarHidden());
    // A bar its owner hid stays hidden whatever is pushed and popped.
    tabs->setTabBarHidden(true);
    stack->pushViewController(new NamedScreen("P"), false);
    EXPECT_TRUE(tabs->isTabBarHidden());
    stack->popViewController(false);
    // Popping P must not bring the bar back: hiding for a pushed screen and hiding by the owner
    // are kept apart.
    EXPECT_TRUE(tabs->isTabBarHidden());
}

TEST(ScreensTest, OverlaysStackInOrderUnderTheStatusBar)
{
    Shell s;
    auto* prompt = new View(QRectF(0, 0, 320, 568));
    auto* tips = new View(QRectF(0, 0, 320, 568));
    s.window.addOverlay(prompt);
    s.window.addOverlay(tips);
    EXPECT_EQ(s.window.overlays(), (QList<View*>{prompt, tips}));
    // Later subviews are drawn on top, so the status bar has to stay last even after overlays are
    // added.
    EXPECT_EQ(s.window.subviews().last(), s.window.statusBar());
    s.window.statusBar()->setNetworkActivityIndicatorVisible(true);
    const int phase = s.window.statusBar()->spinnerPhase();
    // Waits for a change and not for a given phase, as the phase at the moment of reading depends
    // on timing.
    ASSERT_TRUE(waitFor([&] { return s.window.statusBar()->spinnerPhase() != phase; }, 2000));
    // Status bar style follows the screen in front.
    s.nav->topViewController()->setPreferredStatusBarStyle(StatusBarStyle::LightContent);
    // Changing the preference of the screen in front is enough; no separate update call is needed.
    EXPECT_EQ(s.window.statusBar()->style(), StatusBarStyle::LightContent);
}
