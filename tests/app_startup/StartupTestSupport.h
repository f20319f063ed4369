#pragma once
#include <QCoreApplication>
#include <QObject>
#include <QStringList>
#include <memory>

#include "accounts/social/SocialScreens.h"
#include "app/AppScreens.h"
#include "core/session/DataCenter.h"
#include "core/shell/BaseScreens.h"
#include "core/session/VovePortal.h"
#include "platform/interaction/Animation.h"
#include "platform/screens/Application.h"
#include "platform/screens/NavigationController.h"
#include "platform/screens/Window.h"
#include "tests/support/TestSupport.h"

// Stands in for the side bar: pushes hide its menu by method name.
class SideBarRecorder : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE void hideSideBarAnimated() { calls << QStringLiteral("hideSideBarAnimated"); }
    QStringList calls;
};

// A shown window, an application object, the client's screens and a
// navigation stack in front that push routing pushes onto.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_sandbox = std::make_unique<testing_support::FreshSandbox>();
        m_window = std::make_unique<platform::Window>(QRectF(0, 0, 320, 568));
        m_window->makeKeyAndVisible();
        DataCenter::setAppWindow(m_window.get());
        DataCenter::setScreenSize(QSizeF(320, 568));
        // The client's screens, as at start.
        registerAppScreens();
        registerSocialScreens(); // the client's own message centre and add-friends page
        m_app = std::make_unique<platform::Application>();
        m_openedUrls.clear();
        m_app->setExternalURLOpener([this](const QUrl& url) {
            m_openedUrls << url;
            return true;
        });
        // The navigation stack's view is not loaded, so pushes land at once.
        m_navi = std::make_unique<platform::NavigationController>(
            new TabBarMainBaseVC);
        BNPointers::singleton().setCurrentNavi(m_navi.get());
        BNPointers::singleton().setSideBarVC(&m_sideBar);
        DataCenter::singleton().setRemoteNote(QString());
        DataCenter::singleton().setIsOpenningDoor(false);
        VovePortal::share().setUser(nullptr);
    }
    void TearDown() override
    {
        platform::Animations::setManualClock(false);
        platform::Animations::setCompletesImmediately(false);
        BNPointers::singleton().setCurrentNavi(nullptr);
        BNPointers::singleton().setSideBarVC(nullptr);
        DataCenter::singleton().setRemoteNote(QString());
        DataCenter::singleton().setIsOpenningDoor(true);
        VovePortal::share().setUser(nullptr);
        m_navi.reset();
        m_app.reset();
        DataCenter::setAppWindow(nullptr);
        m_window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_sandbox.reset();
    }

    // The application comes to the front (launched with its window shown).
    void makeActive()
    {
        m_app->launch();
        ASSERT_EQ(m_app->applicationState(), platform::ApplicationState::Active);
    }
    static void logIn(qint64 woid, qint64 raceId)
    {
        VovePortal::share().setUser(std::make_shared<VBUser>(VBUser::userFromJsonDic(
            QVariantMap{{"id", woid}, {"tId", woid + 1}, {"token", QStringLiteral("tok")}, {"raceId", raceId}})));
    }
    platform::ViewController* top() const { return m_navi->topViewController(); }
    int stackSize() const { return int(m_navi->viewControllers().size()); }

    std::unique_ptr<testing_support::FreshSandbox> m_sandbox;
    std::unique_ptr<platform::Window> m_window;
    std::unique_ptr<platform::Application> m_app;
    std::unique_ptr<platform::NavigationController> m_navi;
    SideBarRecorder m_sideBar;
    QList<QUrl> m_openedUrls;
};
