/*
 * Puts a 320-point-wide window with a navigation controller on screen, backed by the fixture
 * service, and gives tests the helpers to log in, push pages and reach their rows. The service's
 * address, the screen size, the prompts and the current member are shared by the whole process, so
 * SetUp sets them before the window is made and TearDown puts several back once it is gone. A test
 * that needs a member calls logIn before push, so that the user is in place when the page loads.
 * push lays the page out at once, and taskCell and rows then read its table.
 */
#pragma once
// The coin screens, as the client registers them, in a shown phone window
// against the fixture service with its demo data; a demo member whose token
// the service knows.
#include "coins/CoinScreens.h"
#include "coins/pages/GoldDetailVC.h"
#include "coins/pages/HisGoldViewController.h"
#include "coins/pages/MyGoldCell.h"
#include "coins/pages/MyGoldViewController.h"
#include "core/session/DataCenter.h"
#include "core/session/VovePortal.h"
#include "core/shell/PromptManager.h"
#include "core/shell/ScreenRegistry.h"
#include "core/shell/ImageCache.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/interaction/Animation.h"
#include "platform/screens/NavigationController.h"
#include "platform/screens/Window.h"
#include "tests/support/SessionTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ViewTestSupport.h"
#include "tools/fixture-service/DemoData.h"
#include "tools/fixture-service/demo/accounts.h"

#include <QCoreApplication>

namespace coins_test {

using namespace testing_support;

class CoinWindowTest : public ServiceTest {
protected:
    // The screen's height in points: 568, or 480 for the small phone.
    virtual qreal screenHeight() const { return 568; }
    void SetUp() override
    {
        // The base class goes first because service() and baseUrl() are used in the lines below.
        ServiceTest::SetUp();
        fixture::installDemoData(service());
        registerCoinScreens();
        DataCenter::singleton().setBaseUrlString(baseUrl());
        DataCenter::setScreenSize(QSizeF(320, screenHeight()));
        VBUtility::createImageCacheDirectoryIfNotExists();
        setCorePrompts(std::make_shared<RecordingPrompts>());
        VovePortal::share().setCurrentCoinDetail(nullptr);
        platform::UserDefaults::standard().removeObject(MyGoldViewController::kEnteredKey);
        platform::Animations::setCompletesImmediately(true);
        m_window = std::make_unique<platform::Window>(QRectF(0, 0, 320, screenHeight()));
        m_window->makeKeyAndVisible();
        // Tips and prompts are laid over this window.
        DataCenter::setAppWindow(m_window.get());
        m_navi = new platform::NavigationController(new MainBaseViewController);
        m_window->setRootViewController(m_navi);
    }
    void TearDown() override
    {
        DataCenter::setAppWindow(nullptr);
        m_window.reset();
        // A null receiver means every object: whatever called deleteLater while the window was
        // closing is destroyed here, before the user and the service are taken away.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        VovePortal::share().setUser(nullptr);
        VovePortal::share().setCurrentCoinDetail(nullptr);
        platform::Animations::setCompletesImmediately(false);
        PromptManager::sharedInstance()->resetForTesting();
        setCorePrompts(nullptr);
        ServiceTest::TearDown();
    }

    void logIn(qint64 id, const QVariantMap& extra = {})
    {
        fixture::AccountsDemo::of(service()).setMemberToken(id, QStringLiteral("tok-%1").arg(id));
        VovePortal::share().setUser(demoMember(id, extra));
    }

    template <class T>
    T* push(T* page)
    {
        m_navi->pushViewController(page, false);
        page->view()->layoutIfNeeded();
        return page;
    }
    platform::ViewController* top() const { return m_navi->topViewController(); }

    // The task row `row` (1 … 11) as the page shows it.
    static MyGoldCell* taskCell(CoinPageVC* page, int row)
    {
        const auto path = platform::IndexPath::forRow(row, 0);
        // The row is scrolled into view before its cell is asked for. A row that yields no cell,
        // or one of another class, gives nullptr from the cast, so callers check the result.
        page->tableView()->scrollToRowAtIndexPath(path, platform::TableViewScrollPosition::Middle, false);
        return qobject_cast<MyGoldCell*>(page->tableView()->cellForRowAtIndexPath(path));
    }
    static int rows(CoinPageVC* page) { return page->tableView()->numberOfRowsInSection(0); }

    std::unique_ptr<platform::Window> m_window;
    platform::NavigationController* m_navi = nullptr;
};

} // namespace coins_test
