#pragma once
// The pet TV page on a window against the fixture service with the demo
// data: opening the feed, reading its rows, tapping their buttons.
#include "app/PlaceholderScreens.h"
#include "app/VBTestVC.h"
#include "core/session/CoreHooks.h"
#include "core/session/DataCenter.h"
#include "core/session/VovePortal.h"
#include "core/shell/ImageCache.h"
#include "core/shell/PromptManager.h"
#include "core/shell/ScreenRegistry.h"
#include "core/shell/VBUtility.h"
#include "platform/foundation/Values.h"
#include "platform/interaction/Animation.h"
#include "platform/screens/NavigationController.h"
#include "platform/screens/Window.h"
#include "platform/vendors/OutsideConfig.h"
#include "tests/support/SessionTestSupport.h"
#include "tests/support/TapSupport.h"
#include "tests/support/TestSupport.h"
#include "tools/fixture-service/DemoData.h"
#include "tools/fixture-service/FixtureService.h"
#include "tools/fixture-service/demo/tv.h"
#include "wall/WallScreens.h"
#include "wall/share/WallShareScreens.h"
#include "wall/tv/PoboTVViewController.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <gtest/gtest.h>

namespace wall_tv_test {

using namespace fixture::tv_demo;

class TvTest : public testing_support::ServiceTest {
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        qputenv("TZ", "UTC");
        tzset();
        fixture::installDemoData(service());
        registerPlaceholderScreens();
        registerWallShareScreens();
        registerWallScreens();
        DataCenter::singleton().setBaseUrlString(baseUrl());
        DataCenter::setScreenSize(QSizeF(320, screenHeight()));
        platform::vendors::setOutsideBaseUrl(QUrl(baseUrl()));
        VBUtility::createImageCacheDirectoryIfNotExists();
        m_prompts = std::make_shared<testing_support::RecordingPrompts>();
        setCorePrompts(m_prompts);
        VovePortal::share().setCurrentCoinDetail(nullptr);
        m_window = std::make_unique<platform::Window>(QRectF(0, 0, 320, screenHeight()));
        m_window->makeKeyAndVisible();
        m_navi = new platform::NavigationController(new MainBaseViewController);
        m_window->setRootViewController(m_navi);
        platform::Animations::setCompletesImmediately(true);
    }
    void TearDown() override
    {
        platform::Animations::setCompletesImmediately(false);
        VovePortal::share().setUser(nullptr);
        VovePortal::share().setCurrentCoinDetail(nullptr);
        m_window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        PromptManager::sharedInstance()->resetForTesting();
        setCorePrompts(nullptr);
        ServiceTest::TearDown();
    }
    virtual qreal screenHeight() const { return 568; }

    void logIn(qint64 id, const QVariantMap& extra = {})
    {
        QVariantMap more{{"name", QStringLiteral("会员%1").arg(id)},
                         {"icon", QStringLiteral("%1/files/demo/head2.png").arg(baseUrl())}};
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            more.insert(it.key(), it.value());
        VovePortal::share().setUser(testing_support::demoMember(id, more));
    }

    // Pushes the page; `loaded`: waits for the first page of the feed.
    PoboTVViewController* open(bool loaded = true)
    {
        auto* page = new PoboTVViewController;
        m_navi->pushViewController(page, false);
        page->view()->layoutIfNeeded();
        if (loaded) {
            EXPECT_TRUE(testing_support::waitFor([page] { return !page->tableArray().isEmpty(); }));
            settle(page);
        }
        return page;
    }
    // Lets the deferred row configuration run and lays the rows out.
    void settle(PoboTVViewController* page)
    {
        testing_support::spin(30);
        page->tableView()->tableView()->layoutVisibleRows();
        testing_support::spin(30);
    }
    // Waits for the feed request count to reach `n` and its reply to land.
    void waitForFeed(PoboTVViewController* page, int n)
    {
        EXPECT_TRUE(testing_support::waitFor([this, n, page] {
            return service().requestCount(QStringLiteral("pic/getGjDetailList")) == n && !page->getTVDetaiRequest();
        })) << n;
        settle(page);
    }
    PoboTVCell* row(PoboTVViewController* page, int r)
    {
        platform::TableView* table = page->tableView()->tableView();
        table->scrollToRowAtIndexPath(platform::IndexPath{0, r}, platform::TableViewScrollPosition::Top, false);
        settle(page);
        return qobject_cast<PoboTVCell*>(table->cellForRowAtIndexPath(platform::IndexPath{0, r}));
    }
    // Scrolls the list so that the view (inside a row) sits in the window.
    void reveal(PoboTVViewController* page, platform::View* view)
    {
        platform::TableView* table = page->tableView()->tableView();
        const QPointF inTable = view->convertPointToView(view->bounds().center(), table);
        table->setContentOffset(QPointF(0, inTable.y() - screenHeight() / 2));
        settle(page);
    }
    // The comment bar is open: its cover takes the page's taps.
    static bool barOpen(const TVCommentBar* bar)
    {
        return bar && bar->isBuilt() && bar->bgControl()->alpha() > 0;
    }
    // A tap as the member makes it once the prompts of the last one are gone.
    void tap(platform::View* view)
    {
        PromptManager::sharedInstance()->resetForTesting();
        testing_support::tapView(view);
    }
    platform::ViewController* top() const { return m_navi->topViewController(); }

    std::shared_ptr<testing_support::RecordingPrompts> m_prompts;
    std::unique_ptr<platform::Window> m_window;
    platform::NavigationController* m_navi = nullptr;
};

} // namespace wall_tv_test
