#pragma once
// A shown phone-sized window with a navigation stack over a plain page,
// against the fixture service with the demo data, with the photo wall's
// and posts' screens and the rest of the client's registered and core prompts
// recorded (tests that include this link wall and app_lib).
#include "app/AppScreens.h"
#include "posts/PostScreens.h"
#include "core/session/CoreHooks.h"
#include "core/session/DataCenter.h"
#include "core/session/VovePortal.h"
#include "core/shell/BaseScreens.h"
#include "core/shell/ImageCache.h"
#include "core/shell/PromptManager.h"
#include "core/shell/VBUtility.h"
#include "platform/interaction/Animation.h"
#include "platform/screens/NavigationController.h"
#include "platform/screens/Window.h"
#include "tests/support/SessionTestSupport.h"
#include "tests/support/TapSupport.h"
#include "tests/support/TestSupport.h"
#include "tools/fixture-service/DemoData.h"
#include "timemachine/TimeMachineScreens.h"
#include "wall/WallScreens.h"
#include "wall/share/WallShareScreens.h"

#include <QCoreApplication>
#include <ctime>
#include <gtest/gtest.h>

namespace testing_support {

class WallWindowTest : public ServiceTest {
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        qputenv("TZ", "UTC");
        tzset();
        fixture::installDemoData(service());
        registerTimeMachineScreens();
        registerWallShareScreens();
        registerWallScreens();
        registerPostScreens();
        DataCenter::singleton().setBaseUrlString(baseUrl());
        DataCenter::setScreenSize(QSizeF(320, screenHeight()));
        VBUtility::createImageCacheDirectoryIfNotExists();
        m_prompts = std::make_shared<RecordingPrompts>();
        setCorePrompts(m_prompts);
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
        PromptManager::sharedInstance()->resetForTesting();
        setCorePrompts(nullptr);
        ServiceTest::TearDown();
    }
    virtual qreal screenHeight() const { return 568; }

    // A tap as the member makes it once the prompts of the last one are gone
    // (a prompt on screen takes the touches).
    void tap(platform::View* view)
    {
        PromptManager::sharedInstance()->resetForTesting();
        tapView(view);
    }
    platform::ViewController* top() const { return m_navi->topViewController(); }

    std::shared_ptr<RecordingPrompts> m_prompts;
    std::unique_ptr<platform::Window> m_window;
    platform::NavigationController* m_navi = nullptr;
};

} // namespace testing_support
