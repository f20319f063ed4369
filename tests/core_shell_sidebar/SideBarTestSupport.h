/*
 * Puts the process-wide session, counters, prompts and window into a known state around each test,
 * then hands the test a live side bar. SetUp clears the session first, installs the recording
 * presenter next and creates the controller last, so the controller comes up against a logged-out
 * user and zero counts. Tests act through logIn and selectRow and read the result from the index,
 * position and type-lookup helpers, with the wait helpers covering requests and slides that end
 * later. TearDown takes the globals back before the base fixture goes down.
 */
#pragma once
// A shown 320 x 568 window with the side bar as its root, the client's
// screens and the placeholders registered, the fixture service as the service and a login
// presenter that records what it is asked.
#include "platform/foundation/UserDefaults.h"
#include "accounts/settings/SettingMainVC.h"
#include "app/AppScreens.h"
#include "wall/publish/ContentWallPublishVC.h"
#include "publish/PhotoFilterViewController.h"
#include "publish/VBCameraMenu.h"
#include "core/net/NetLayer.h"
#include "core/session/DataCenter.h"
#include "core/session/VovePortal.h"
#include "tests/support/PlaceholderLoginScreen.h"
#include "core/shell/PromptManager.h"
#include "core/shell/ScreenRegistry.h"
#include "core/shell/VBPoboTipsViews.h"
#include "core/shell/VBSideBarVC.h"
#include "platform/interaction/Animation.h"
#include "platform/screens/Window.h"
#include "tests/support/SessionTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ViewTestSupport.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <memory>

// Counts first and then forwards to the placeholder, so the login screen still comes and goes as
// usual while a test asserts how often each was asked for. TearDown calls dismissLoginScreen
// itself, so dismissed is meaningful only inside the test body.
class RecordingLoginPresenter : public PlaceholderLoginPresenter {
public:
    void presentLoginScreen() override
    {
        ++presented;
        PlaceholderLoginPresenter::presentLoginScreen();
    }
    void dismissLoginScreen() override
    {
        ++dismissed;
        PlaceholderLoginPresenter::dismissLoginScreen();
    }
    int presented = 0;
    int dismissed = 0;
};

class SideBarTest : public testing_support::ServiceTest {
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        // The client's screens, as at start.
        registerAppScreens();
        // Set before the side bar exists, so requests it makes while loading already use this
        // address.
        DataCenter::singleton().setBaseUrlString(baseUrl());
        PromptManager::installAsCorePrompts();
        m_window = std::make_unique<platform::Window>(QRectF(0, 0, 320, 568));
        m_window->makeKeyAndVisible();
        DataCenter::setAppWindow(m_window.get());
        DataCenter::setScreenSize(QSizeF(320, 568));
        PromptManager::sharedInstance()->resetForTesting();
        // The old presenter is taken away while the gate and user are reset, and the recorder goes
        // in only afterwards, so the reset cannot add to its counts.
        VovePortal::setLoginPresenter(nullptr);
        VovePortal::share().loginConfigDelegate(LoginCallback()); // an idle gate
        VovePortal::share().setUser(nullptr);
        VovePortal::share().setNewCoinCount(0);
        DataCenter::singleton().setGroupNewsNum(0);
        DataCenter::singleton().setUnreadMsgCount(0);
        m_presenter = std::make_shared<RecordingLoginPresenter>();
        VovePortal::setLoginPresenter(m_presenter);
        // The group tab's first-use guide would lie over the menu's rows.
        platform::UserDefaults::standard().setObject(QStringLiteral("KEY_ENTERED_POST_PUBLISH_GUIDE"), true);
        // The fixture never deletes this pointer; it passes the controller to the window as its
        // root and keeps the pointer for access only.
        m_sideBar = new VBSideBarVC;
        m_window->setRootViewController(m_sideBar);
        // Delivers what was posted while the controller was built and installed, before the test
        // body looks at it.
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        // A test may have switched to the manual clock or to immediate completion. Both are static
        // settings that would carry over into the next test, so they are put back before the spin
        // lets remaining work run.
        platform::Animations::setManualClock(false);
        platform::Animations::setCompletesImmediately(false);
        testing_support::spin(20);
        // Called on the recorder directly, while it is still the installed presenter; the next
        // line removes it.
        m_presenter->dismissLoginScreen();
        VovePortal::setLoginPresenter(nullptr);
        VovePortal::share().loginConfigDelegate(LoginCallback());
        PromptManager::sharedInstance()->resetForTesting();
        VovePortal::share().setUser(nullptr);
        // The global holds a raw pointer to the window, so it is cleared before m_window.reset()
        // destroys the object behind it.
        DataCenter::setAppWindow(nullptr);
        m_window.reset();
        // Objects released with deleteLater() wait for the event loop, so they are flushed here
        // rather than surviving into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ServiceTest::TearDown();
    }

    static std::shared_ptr<VBUser> member(qint64 id, const QVariantMap& extra = {})
    {
        return testing_support::demoMember(id, extra);
    }
    void logIn() { VovePortal::share().setUser(member(7)); }

    // The photo wall's first load once it has ended: the count of its grid
    // requests so far.
    int wallLoadsSettled()
    {
        // Waits for the first grid request, then spins a while longer so that follow-up requests
        // are counted too. The result serves as a baseline: a test compares a later count with it.
        // The wait's outcome is not checked, so a wall that never asks gives 0.
        const QString path = QStringLiteral("pic/getPicBymeng");
        testing_support::waitFor([&] { return service().requestCount(path) >= 1; });
        testing_support::spin(300);
        return service().requestCount(path);
    }

    // Click keys the service has received, in order.
    QStringList clicks()
    {
        QStringList out;
        for (const fixture::DecodedRequest& r : service().requests(QStringLiteral("stat/doClick")))
            out << r.business.value(QStringLiteral("flag")).toString();
        return out;
    }
    // Waits until `count` clicks have arrived, then gives them.
    QStringList waitForClicks(int count)
    {
        // The wait ends at `count` or more and may also time out, so the list can be longer or
        // shorter than asked; compare the whole list, not just its start.
        testing_support::waitFor([&] { return clicks().size() >= count; });
        return clicks();
    }

    template <class T>
    QList<T*> onWindow() const
    {
        return testing_support::subviewsOfType<T>(m_window.get());
    }
    // Gives the bottom controller of a side stack. No stack, an empty stack or a first controller
    // of another type all give null, so a test should assert the pointer before using it.
    template <class T>
    T* root(int sideIndex) const
    {
        platform::NavigationController* stack = m_sideBar->sideStack(sideIndex);
        return stack ? dynamic_cast<T*>(stack->viewControllers().value(0)) : nullptr;
    }
    template <class T>
    T* tab(int homeIndex) const
    {
        return dynamic_cast<T*>(m_sideBar->homeTabBarCtrl()->viewControllers().value(homeIndex));
    }
    qreal contentX() const { return m_sideBar->contentView()->x(); }
    int sideIndex() const { return m_sideBar->sideBarTabBarCtrl()->selectedIndex(); }
    int homeIndex() const { return m_sideBar->homeTabBarCtrl()->selectedIndex(); }
    // Waits for the menu's slide to end.
    bool waitForSlide(qreal x)
    {
        // The position is compared exactly, so x must be the precise resting place. The animation
        // check is needed as well, because a matching position does not prove that the slide has
        // ended.
        return testing_support::waitFor(
            [&] { return contentX() == x && !platform::Animations::isAnimating(m_sideBar->contentView()); });
    }
    // Taps a menu row as the member would.
    void selectRow(int row)
    {
        // Calls the table's selection handler directly, with no touch or hit test, so the row need
        // not be visible. Rows are all taken from section 0.
        m_sideBar->didSelectRowAtIndexPath(m_sideBar->menuTable(), platform::IndexPath::forRow(row, 0));
    }

    std::unique_ptr<platform::Window> m_window;
    VBSideBarVC* m_sideBar = nullptr;
    std::shared_ptr<RecordingLoginPresenter> m_presenter;
};
