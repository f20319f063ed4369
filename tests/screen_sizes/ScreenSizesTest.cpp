// The 3.5-inch layout: one rule says which screen is short, and every screen
// with a layout of its own for it takes that layout at 480 and only there.
#include "accounts/login/MemberController.h"
#include "accounts/login/RetrievePasswordView.h"
#include "accounts/settings/DisclaimerVC.h"
#include "accounts/settings/VBCityModifyVC.h"
#include "accounts/settings/PoboNameVC.h"
#include "accounts/settings/TucaoViewController.h"
#include "accounts/signup/CompleteController.h"
#include "accounts/signup/PetCreateVC.h"
#include "accounts/signup/RegisterController.h"
#include "app/AppDelegate.h"
#include "app/ClientSetup.h"
#include "app/AppScreens.h"
#include "core/session/DataCenter.h"
#include "core/session/VovePortal.h"
#include "core/shell/PromptManager.h"
#include "core/shell/ShellOverlay.h"
#include "core/shell/VBSideBarVC.h"
#include "groups/detail/VBGroupDetailVC.h"
#include "nearby/services/ServiceVC.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/interaction/Animation.h"
#include "platform/interaction/Keyboard.h"
#include "platform/screens/NavigationController.h"
#include "platform/screens/Window.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextInput.h"
#include "posts/help/VBExpertHomepageVC.h"
#include "posts/help/VBHelpOnlineVC.h"
#include "tests/support/ClientRoads.h"
#include "tests/support/SessionTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tools/fixture-service/DemoData.h"
#include "wall/detail/ContentDetailVC.h"
#include "wall/feed/PoBoPartnerVC.h"
#include "wall/plaza/VBPlazaViewController.h"
#include "wall/publish/ContentWallPublishVC.h"

#include <QCoreApplication>
#include <functional>
#include <gtest/gtest.h>

using namespace platform;
using testing_support::spin;

namespace {

// Checks page layouts in 320-point-wide windows at three levels: the bare tall-screen rule, single
// pages pushed on a navigation stack, and the whole client after launch. The height reaches the
// code under test through DataCenter's screen size and app window, which are process-wide, so they
// are set before a page is made. Parameterised fixtures supply the height. Tables of lambdas then
// make each page and read one measure from it, so a new page is usually one more row.
TEST(TallScreen, OnlyA568PointScreenIsTall)
{
    struct Case {
        QSizeF told;  // empty: nothing told
        QSizeF window; // empty: no window
        bool tall;
    };
    const Case cases[] = {
        {{320, 568}, {}, true},
        {{320, 480}, {}, false},
        {{320, 600}, {}, false}, // any other size takes the other branch
        {{375, 667}, {}, false},
        {{}, {}, true},          // nothing known: the default 568-point screen
        {{}, {320, 480}, false}, // nothing told: the window's size
        {{}, {320, 568}, true},
    };
    for (const Case& c : cases) {
        // A default QSizeF is -1 by -1, so an empty entry shows in the trace as "-1x-1".
        SCOPED_TRACE(QStringLiteral("told %1x%2, window %3x%4")
                         .arg(c.told.width())
                         .arg(c.told.height())
                         .arg(c.window.width())
                         .arg(c.window.height())
                         .toStdString());
        // Set for each case, even when empty: otherwise the fifth case would still see the 375x667
        // told by the fourth.
        DataCenter::setScreenSize(c.told);
        std::unique_ptr<Window> window;
        // isEmpty holds when either side is zero or less, so a case with no window size makes no
        // window.
        if (!c.window.isEmpty()) {
            window = std::make_unique<Window>(QRectF(QPointF(), c.window));
            DataCenter::setAppWindow(window.get());
        }
        EXPECT_EQ(ShellOverlay::isTallScreen(), c.tall);
        // The window dies at the end of this pass, so DataCenter lets go of it first, and the next
        // case starts with none.
        DataCenter::setAppWindow(nullptr);
    }
    DataCenter::setScreenSize({});
}

// One screen with a 3.5-inch layout: how to show it and the measure that
// differs, at 568 and at 480 points.
struct Screen {
    const char* name;
    // Decides whether the demo member or nobody is the session's user before the page is made.
    bool loggedIn;
    std::function<ViewController*()> make;
    // Runs after layout and may act on the page first, such as adding a panel or feeding it an
    // event.
    std::function<qreal(ViewController*)> measure;
    // Compared exactly, without tolerance. The first is for 568, the second for any other height.
    qreal tall, shortScreen;
};

// Gives each test the fixture service with demo data and a window it can replace as often as it
// likes. The parameter is the screen height in points.
class ScreenHeightTest : public testing_support::ServiceTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        // The base comes first: the lines below use its service and its address.
        ServiceTest::SetUp();
        fixture::installDemoData(service());
        registerAppScreens();
        DataCenter::singleton().setBaseUrlString(baseUrl());
        m_prompts = std::make_shared<testing_support::RecordingPrompts>();
        setCorePrompts(m_prompts);
        // Slides and fades land at once, so a measure reads the end position and not one on the
        // way.
        Animations::setCompletesImmediately(true);
    }
    void TearDown() override
    {
        // The switch is shared by the process, so later tests must find it off again.
        Animations::setCompletesImmediately(false);
        VovePortal::share().setUser(nullptr);
        // Same order as in showWindow: DataCenter drops the pointer, the window goes, then objects
        // waiting on deleteLater are destroyed while the service still runs.
        DataCenter::setAppWindow(nullptr);
        m_window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        PromptManager::sharedInstance()->resetForTesting();
        setCorePrompts(nullptr);
        ServiceTest::TearDown();
    }
    // A window of the height with a navigation stack, the height told as the
    // client tells it.
    NavigationController* showWindow(qreal height)
    {
        // A test calls this once per table row, so the previous window and its pages are cleared
        // away before the next height is told.
        DataCenter::setAppWindow(nullptr);
        m_window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Told before the window and any page exist, so that whatever a page asks while being
        // built already gets this height.
        DataCenter::setScreenSize(QSizeF(320, height));
        m_window = std::make_unique<Window>(QRectF(0, 0, 320, height));
        m_window->makeKeyAndVisible();
        DataCenter::setAppWindow(m_window.get());
        // The stack gets an empty page as its root, and the page under test is pushed above it.
        auto* navi = new NavigationController(new MainBaseViewController);
        m_window->setRootViewController(navi);
        return navi;
    }

    std::shared_ptr<testing_support::RecordingPrompts> m_prompts;
    // DataCenter holds only the raw pointer, so call setAppWindow(nullptr) before resetting this.
    std::unique_ptr<Window> m_window;
};

// How far the short layout moves the view up, by its transform.
qreal liftedBy(View* view) { return view->transform().dy(); }

TEST_P(ScreenHeightTest, EveryScreenTakesTheShortLayoutOnlyAt480)
{
    const qreal height = GetParam();
    // Where a row reads a height, its two values differ by the 88 points between the screens: 454
    // to 366 for the logged-out view, 660 to 748 for the disclaimer's content.
    const Screen screens[] = {
        {"login", false, [] { return new MemberController; },
         [](ViewController* s) { return liftedBy(static_cast<MemberController*>(s)->alpBgView()); }, 0, -22},
        {"register", false, [] { return new RegisterController; },
         [](ViewController* s) { return liftedBy(static_cast<RegisterController*>(s)->registerView()); }, 0, -22},
        {"pet profile", false, [] { return new PetCreateVC; },
         [](ViewController* s) { return static_cast<PetCreateVC*>(s)->petCreateView()->y(); }, 130, 108},
        {"sign-up complete", true, [] { return new CompleteController; },
         [](ViewController* s) { return liftedBy(static_cast<CompleteController*>(s)->completeView()); }, 0, -15},
        {"password panel", false, [] { return new MainBaseViewController; },
         [](ViewController* s) {
             // The panel gets a 568-point frame at both heights, so the move from 307 to 299
             // cannot come from its frame.
             auto* panel = new RetrievePasswordView(QRectF(0, 0, 320, 568));
             s->view()->addSubview(panel);
             return panel->passwordView()->y();
         },
         307, 299},
        {"signature", true, [] { return new SignViewController; },
         [](ViewController* s) { return static_cast<SignViewController*>(s)->textNum()->y(); }, 170, 160},
        {"feedback", true, [] { return new TucaoViewController; },
         [](ViewController* s) { return static_cast<TucaoViewController*>(s)->textNum()->y(); }, 244, 235},
        {"disclaimer", false, [] { return new DisclaimerVC; },
         [](ViewController* s) { return static_cast<DisclaimerVC*>(s)->disScrollView()->contentSize().height(); },
         660, 748},
        {"plaza", false, [] { return new VBPlazaViewController; },
         [](ViewController* s) { return static_cast<VBPlazaViewController*>(s)->lineTwoView()->y(); }, 216, 186},
        {"following feed, logged out", false, [] { return new PoBoPartnerVC; },
         [](ViewController* s) {
             auto* feed = static_cast<PoBoPartnerVC*>(s);
             // The view may come later than the push. If it never comes, the -1 below fails the
             // row instead of reading a null pointer.
             testing_support::waitFor([feed] { return feed->noLoginView() != nullptr; });
             return feed->noLoginView() ? feed->noLoginView()->height() : -1;
         },
         454, 366},
        {"wall publish", true, [] { return new ContentWallPublishVC; },
         [](ViewController* s) {
             auto* page = static_cast<ContentWallPublishVC*>(s);
             // Handing the page one tag directly gives it a button to measure without waiting for
             // the service.
             page->dealWithEventInfo({QVariantMap{{"id", 3}, {"tag", QStringLiteral("晒萌照")}}});
             return page->butArray().isEmpty() ? -1 : page->butArray().first()->y();
         },
         23, 5},
    };
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.name);
        // Set on every row, since the user would otherwise carry over from the row before.
        VovePortal::share().setUser(screen.loggedIn ? testing_support::demoMember(1001) : nullptr);
        NavigationController* navi = showWindow(height);
        ViewController* page = screen.make();
        navi->pushViewController(page, false);
        page->view()->layoutIfNeeded();
        // Lets queued events run after the forced layout, before the measure is read.
        spin(20);
        // An expectation, not an assertion, so one wrong page does not hide the rows after it.
        EXPECT_EQ(screen.measure(page), height == 568 ? screen.tall : screen.shortScreen);
    }
}

INSTANTIATE_TEST_SUITE_P(BothHeights, ScreenHeightTest, ::testing::Values(568, 480));

// Lists made before their page has the screen's size end at the window's foot.
TEST_P(ScreenHeightTest, ListsEndAtTheFootOfTheWindow)
{
    const qreal height = GetParam();
    struct Lists {
        const char* name;
        std::function<ViewController*()> make;
        std::function<View*(ViewController*)> list;
    };
    const Lists screens[] = {
        {"group page", [] { return new VBGroupDetailVC; },
         [](ViewController* s) { return static_cast<VBGroupDetailVC*>(s)->tableView(); }},
        {"help home", [] { return new VBHelpOnlineVC; },
         [](ViewController* s) { return static_cast<VBGroupDetailVC*>(s)->tableView(); }},
        {"expert home", [] { return new VBExpertHomepageVC; },
         [](ViewController* s) { return static_cast<VBGroupDetailVC*>(s)->tableView(); }},
        {"item page", [] { return new ContentDetailVC; },
         [](ViewController* s) { return static_cast<ContentDetailVC*>(s)->detailTable(); }},
        {"city choice", [] { return new VBCityModifyVC; },
         [](ViewController* s) { return static_cast<VBCityModifyVC*>(s)->tableView(); }},
    };
    VovePortal::share().setUser(testing_support::demoMember(1001));
    for (const Lists& screen : screens) {
        SCOPED_TRACE(screen.name);
        NavigationController* navi = showWindow(height);
        ViewController* page = screen.make();
        navi->pushViewController(page, false);
        page->view()->layoutIfNeeded();
        View* list = screen.list(page);
        // A null list ends the test here, leaving the later rows unrun.
        ASSERT_TRUE(list);
        // Converting to a null view gives window coordinates, so at 480 the list's lower edge must
        // lie at exactly 480.
        EXPECT_EQ(list->convertRectToView(list->bounds(), nullptr).bottom(), height);
    }
}

// A height the client has no layout for takes the short one, by the same rule.
using OtherHeightTest = ScreenHeightTest;

// The alias registers a suite under its own name, so this test runs at 600 too, while the suite
// above keeps to two heights.
TEST_P(OtherHeightTest, ThePetServicesTabTakesTheShortLayoutOffTheTallScreen)
{
    const qreal height = GetParam();
    NavigationController* navi = showWindow(height);
    auto* tab = new ServiceVC;
    navi->pushViewController(tab, false);
    tab->view()->layoutIfNeeded();
    spin(20);
    const bool tall = height == 568;
    EXPECT_EQ(tab->suggestButton()->frame(), tall ? QRectF(260, 450, 45, 20) : QRectF(260, 446, 45, 20));
    // Off the tall screen the height is a fixed 480: at 600 the scroll view stays 480 high and
    // does not fill the tab.
    EXPECT_EQ(tab->baseScrollView()->frame().height(), tall ? tab->view()->height() : 480);
}

INSTANTIATE_TEST_SUITE_P(AnyHeight, OtherHeightTest, ::testing::Values(568, 480, 600));

} // namespace

namespace {

// The client as `main` starts it, at one screen height, its door passed.
class ClientScreenTest : public testing_support::RunningClientTest, public ::testing::WithParamInterface<int> {
protected:
    // The base reads this in SetUp, when it builds the client, so the parameter must be the height
    // from launch on.
    qreal screenHeight() const override { return GetParam(); }
    void TearDown() override
    {
        VovePortal::share().loginConfigDelegate(LoginCallback());
        RunningClientTest::TearDown();
        // Comes after the base has destroyed the client; with nothing told, the rule falls back to
        // the window or the default.
        DataCenter::setScreenSize({});
    }
    Window* window() { return m_client->delegate().window(); }
    QRectF onWindow(View* v) { return v->convertRectToView(v->bounds(), nullptr); }
};

} // namespace

// The login page and the registration page slide up for the keyboard by what
// it covers of their forms, and still fill the window above it.
TEST_P(ClientScreenTest, TheLoginAndRegistrationPagesShowTheirFormsOverTheKeyboardAndFillTheWindow)
{
    const qreal height = GetParam();
    VBSideBarVC* sideBar = m_client->delegate().sideBar();
    sideBar->loginAction();
    ASSERT_TRUE(testing_support::waitFor([&] { return sideBar->presentedViewController() != nullptr; }));
    auto* stack = qobject_cast<NavigationController*>(sideBar->presentedViewController());
    ASSERT_TRUE(stack);
    // value(0) yields null for an empty stack, so the assertion below catches that case as well.
    auto* login = qobject_cast<MemberController*>(stack->viewControllers().value(0));
    ASSERT_TRUE(login);
    // Slid up over the side bar.
    ASSERT_TRUE(testing_support::waitFor([&] {
        // Animations run in real time in this fixture, so the position counts only once the slide
        // has ended.
        return login->view()->isDescendantOfView(window()) && onWindow(login->view()).top() == 0
            && !Animations::isAnimating(stack->view());
    }));
    ASSERT_EQ(window()->height(), height);
    // The other ways in, at the foot of the page, lie on the window.
    for (const char* name : {"qqButton", "sinaButton", "doubanButton", "registerButton", "loginButton"}) {
        SCOPED_TRACE(name);
        Button* b = login->buttonNamed(QString::fromLatin1(name));
        ASSERT_TRUE(b);
        EXPECT_TRUE(window()->bounds().contains(onWindow(b))) << onWindow(b).bottom();
    }

    // The keyboard is 216 points high: its top is at 352 on the 568 screen and at 264 on the 480
    // one.
    const qreal keyboardTop = height - 216;
    bool keyboardUp = false;
    QObject listener;
    NotificationCenter::defaultCenter().addObserver(&listener, kKeyboardDidShowNotification,
                                                    [&](const Notification&) { keyboardUp = true; });
    // The assertions inside return from this lambda only; the test itself goes on after a failure.
    auto typing = [&](ViewController* page, TextField* field, View* kept) {
        // Cleared on each call, or the second page's wait would be met by the first page's
        // keyboard.
        keyboardUp = false;
        field->becomeFirstResponder();
        ASSERT_TRUE(testing_support::waitFor([&] { return keyboardUp && !Animations::isAnimating(page->view()); }))
            << page->view()->y();
        // What is typed and its button above the keyboard, and no bare window under the page.
        EXPECT_LE(onWindow(field).bottom(), keyboardTop);
        // The button is allowed one point of overlap; the field above gets none.
        EXPECT_LE(onWindow(kept).bottom(), keyboardTop + 1);
        // A page as tall as the window meets this only if it slides up by 216 or less: at 568, 568
        // - 216 = 352.
        EXPECT_GE(onWindow(page->view()).bottom(), keyboardTop);
        EXPECT_GE(onWindow(page->view()).top(), -216);
        field->resignFirstResponder();
        // The page must be back at rest before the next step starts from it.
        ASSERT_TRUE(testing_support::waitFor([&] { return page->view()->y() == 0; }));
    };
    typing(login, login->passwordText(), login->buttonNamed(QStringLiteral("loginButton")));

    login->registerMember();
    ASSERT_TRUE(testing_support::waitFor([&] {
        // The push must also have finished, or positions would be read from a page still moving.
        return qobject_cast<RegisterController*>(stack->topViewController()) && !stack->isTransitioning();
    }));
    auto* signUp = qobject_cast<RegisterController*>(stack->topViewController());
    // Searched for under this page's own view, because the login page has a button of the same
    // name.
    auto* send = signUp->view()->findChild<Button*>(QStringLiteral("registerButton"));
    ASSERT_TRUE(send);
    typing(signUp, signUp->passwordTextField(), send);
}

INSTANTIATE_TEST_SUITE_P(BothHeights, ClientScreenTest, ::testing::Values(568, 480));
