#pragma once
// The item detail page on a window against the fixture service with the demo
// data: opening an item, reading its rows, tapping its buttons.
#include "app/PlaceholderScreens.h"
#include "app/VBTestVC.h"
#include "core/session/CoreHooks.h"
#include "core/session/DataCenter.h"
#include "core/session/VovePortal.h"
#include "core/shell/ImageCache.h"
#include "core/shell/PromptManager.h"
#include "core/shell/ScreenRegistry.h"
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
#include "tools/fixture-service/demo/wall.h"
#include "wall/WallScreens.h"
#include "wall/share/WallShareScreens.h"
#include "wall/detail/ContentDetailVC.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace wall_detail_test {

using namespace fixture::wall_demo;

class DetailTest : public testing_support::ServiceTest {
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
        VBUtility::createImageCacheDirectoryIfNotExists();
        m_prompts = std::make_shared<testing_support::RecordingPrompts>();
        setCorePrompts(m_prompts);
        ContentDetailVC::setQuietReloadFlag(0);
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
        m_window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        setCorePrompts(nullptr);
        ServiceTest::TearDown();
    }
    virtual qreal screenHeight() const { return 568; }

    void logIn(qint64 id) { VovePortal::share().setUser(testing_support::demoMember(id)); }

    // Pushes a page for the item; `loaded`: waits for the item to arrive.
    ContentDetailVC* open(qint64 id, const platform::Image& thumbnail = platform::Image(), bool loaded = true)
    {
        auto* page = new ContentDetailVC;
        page->setContentID(id);
        page->setSmallImage(thumbnail);
        m_navi->pushViewController(page, false);
        page->view()->layoutIfNeeded();
        if (!loaded) {
            page->detailTable()->layoutVisibleRows();
            return page;
        }
        EXPECT_TRUE(testing_support::waitFor([page] { return page->contetDetail() != nullptr; })) << id;
        settle(page);
        return page;
    }
    // Lets the deferred row configuration run and lays the rows out.
    void settle(ContentDetailVC* page)
    {
        testing_support::spin(30);
        page->detailTable()->layoutVisibleRows();
        testing_support::spin(30);
    }
    ContentDetailCell* head(ContentDetailVC* page)
    {
        return qobject_cast<ContentDetailCell*>(page->detailTable()->cellForRowAtIndexPath(platform::IndexPath{0, 0}));
    }
    // A tap as the member makes it once the prompts of the last one are gone
    // (a prompt on screen takes the touches).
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

} // namespace wall_detail_test
