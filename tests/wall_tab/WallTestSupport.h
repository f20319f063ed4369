/*
 * Puts a live ContentWallVC at the root of a navigation controller in a key window and answers its
 * requests from a local service filled with demo data. SetUp points the client at that service and
 * registers the screens before it loads the wall's view, so nothing the view asks for can go
 * elsewhere. A test typically waits out the opening requests with firstLoad(), scripts a later
 * answer with enqueueList(), acts through tap(), and then checks settled() and lastBusiness(). The
 * raw m_navi and m_wall pointers are not to be used once TearDown has dropped the window.
 */
#pragma once
// The photo wall tab on a window against the fixture service with the demo
// data: the screen as the home stack's root, its lists, rows and requests.
#include "posts/PostScreens.h"
#include "core/session/CoreHooks.h"
#include "core/session/DataCenter.h"
#include "core/shell/ImageCache.h"
#include "core/shell/PromptManager.h"
#include "core/shell/VBUtility.h"
#include "platform/interaction/Animation.h"
#include "platform/screens/NavigationController.h"
#include "platform/screens/Window.h"
#include "tests/support/SessionTestSupport.h"
#include "tools/fixture-service/demo/walltab.h"
#include "tests/support/TapSupport.h"
#include "tests/support/TestSupport.h"
#include "tools/fixture-service/DemoData.h"
#include "tools/fixture-service/demo/wall.h"
#include "wall/WallScreens.h"
#include "wall/tab/ContentWallVC.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <gtest/gtest.h>

namespace wall_tab_test {

using testing_support::spin;
using testing_support::waitFor;

class WallTest : public testing_support::ServiceTest {
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        fixture::installDemoData(service());
        registerPostScreens();
        registerWallScreens();
        DataCenter::singleton().setBaseUrlString(baseUrl());
        DataCenter::setScreenSize(QSizeF(320, screenHeight()));
        VBUtility::createImageCacheDirectoryIfNotExists();
        m_prompts = std::make_shared<testing_support::RecordingPrompts>();
        setCorePrompts(m_prompts);
        // This switch is static and outlives the test, so TearDown sets it back for whatever runs
        // next in the process.
        platform::Animations::setCompletesImmediately(true);
        m_window = std::make_unique<platform::Window>(QRectF(0, 0, 320, screenHeight()));
        m_window->makeKeyAndVisible();
        DataCenter::setAppWindow(m_window.get());
        m_wall = new ContentWallVC;
        m_navi = new platform::NavigationController(m_wall);
        BNPointers::singleton().setHomeNavi(m_navi);
        m_window->setRootViewController(m_navi);
        m_wall->view()->layoutIfNeeded();
    }
    void TearDown() override
    {
        platform::Animations::setCompletesImmediately(false);
        m_window.reset();
        DataCenter::setAppWindow(nullptr);
        // Objects given to deleteLater wait for an event loop that may not run again in this test;
        // flushing them here destroys them while the service and the prompts still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        setCorePrompts(nullptr);
        ServiceTest::TearDown();
    }

    // SetUp asks for this, not a constructor, so an override in a derived fixture takes effect for
    // both the screen size and the window.
    virtual qreal screenHeight() const { return 568; }

    // Waits for the wall to have no grid request running and n requests of the path sent.
    bool settled(const QString& path, int sent)
    {
        // The count alone is not enough: a request is counted when it is sent, while its answer
        // may still be pending. Extra requests also pass, since the test is at least n.
        return waitFor([&] { return service().requestCount(path) >= sent && !m_wall->isGridRequestRunning(); }, 8000);
    }
    QJsonObject lastBusiness(const QString& path)
    {
        const auto sent = service().requests(path);
        return sent.isEmpty() ? QJsonObject() : sent.last().business;
    }
    // The first load ("最新") done.
    void firstLoad()
    {
        ASSERT_TRUE(settled(QStringLiteral("pic/getPicBymeng"), 1));
        ASSERT_TRUE(waitFor([&] { return m_wall->bannerArray().size() == fixture::walltab_demo::kBannerCount; }));
    }
    // n generated items of the kind, as a reply's "list".
    QJsonArray items(int n, const QString& kinds = QString(), int offset = 0)
    {
        return fixture::wall_demo::gridItems(baseUrl(), kinds, offset, n);
    }
    void enqueueList(const QString& path, const QJsonArray& list, int delayMs = 0)
    {
        service().enqueue(path, fixture::Reply::code(0, QString(), {{"list", list}}).withDelay(delayMs));
    }
    // The row's cell once its deferred fill has run.
    platform::TableViewCell* row(int pageType, int r)
    {
        BNPullTableView* list = m_wall->tableForPageType(pageType);
        list->tableView()->layoutVisibleRows();
        spin(30);
        return list->tableView()->cellForRowAtIndexPath(platform::IndexPath{0, r});
    }
    void tap(platform::View* view)
    {
        // Clears what an earlier step left in the prompt manager, so a prompt found afterwards
        // belongs to this tap.
        PromptManager::sharedInstance()->resetForTesting();
        testing_support::tapView(view);
        spin(50);
    }
    QList<int> visibleLists() const
    {
        QList<int> out;
        // Page types run from 0 to 3. A list not made yet comes back null and is skipped; with
        // just the first list showing, the result is {0}.
        for (int i = 0; i < 4; ++i)
            if (BNPullTableView* list = m_wall->madeTableForPageType(i); list && !list->isHidden())
                out << i;
        return out;
    }

    std::shared_ptr<testing_support::RecordingPrompts> m_prompts;
    std::unique_ptr<platform::Window> m_window;
    platform::NavigationController* m_navi = nullptr;
    ContentWallVC* m_wall = nullptr;
};

} // namespace wall_tab_test
