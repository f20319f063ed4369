#pragma once
// The member's roads through the running client (app::ClientSetup): logging
// in with the login screen the side bar presents, and logging out from the
// settings page (tests that include this link app_lib).
#include "accounts/login/MemberController.h"
#include "accounts/settings/LoginedSettingVC.h"
#include "accounts/settings/SettingMainVC.h"
#include "app/AppDelegate.h"
#include "app/ClientSetup.h"
#include "core/session/VovePortal.h"
#include "core/session/DataCenter.h"
#include "core/shell/VBPoboTipsViews.h"
#include "core/shell/VBSideBarVC.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/screens/NavigationController.h"
#include "platform/screens/Window.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ViewTestSupport.h"
#include "tools/fixture-service/DemoData.h"
#include "wall/tab/ContentWallVC.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <memory>

namespace testing_support {

// The login screen presented over the side bar, once it is up (null when
// none came).
inline MemberController* shownLoginScreen(VBSideBarVC* bar)
{
    if (!waitFor([bar] { return bar->presentedViewController() != nullptr; }))
        return nullptr;
    auto* stack = qobject_cast<platform::NavigationController*>(bar->presentedViewController());
    auto* login = stack ? qobject_cast<MemberController*>(stack->viewControllers().value(0)) : nullptr;
    // A screen still sliding in is not dismissed: the member types once it is up.
    if (login && !waitFor([login] { return login->isVisible(); }))
        return nullptr;
    return login;
}

// Types the mail and password into the login screen on show and logs in;
// true once the member is the session's and the screen has gone.
inline bool logInOnTheScreen(VBSideBarVC* bar, const QString& mail, const QString& password)
{
    MemberController* login = shownLoginScreen(bar);
    if (!login)
        return false;
    login->accountText()->setText(mail);
    login->passwordText()->setText(password);
    login->login();
    return waitFor([bar, mail] {
        const auto user = VovePortal::share().user();
        return user && user->email() == mail && bar->presentedViewController() == nullptr;
    });
}

// The side bar's login button, then the login screen.
inline bool logInThroughTheSideBar(AppDelegate& delegate, const QString& mail, const QString& password)
{
    delegate.sideBar()->loginAction();
    return logInOnTheScreen(delegate.sideBar(), mail, password);
}

// The demo member with a pet profile (10086).
inline bool logInWangcai(AppDelegate& delegate)
{
    return logInThroughTheSideBar(delegate, QStringLiteral("wangcai@bobowo.cn"), QStringLiteral("wangwang123"));
}

// The settings page from the side bar's header, its logout button and the
// tips' "确定"; then back to the home tab bar, as the member goes back.
inline void logOutFromSettings(AppDelegate& delegate)
{
    VBSideBarVC* bar = delegate.sideBar();
    bar->sideBarHeaderPartnerButtonAction();
    spin(50);
    auto* settings = qobject_cast<SettingMainVC*>(BNPointers::singleton().sideBarSettingVC());
    ASSERT_TRUE(settings && settings->loginVC());
    settings->loginVC()->exitButtonPressed();
    const auto tips = subviewsOfType<VBPoboOperateTipsView>(delegate.window());
    ASSERT_FALSE(tips.isEmpty());
    tips.last()->rightButtonAction();
    ASSERT_TRUE(waitFor([] { return !VovePortal::share().isLogin(); }));
    bar->selectSideBarTabBarIndex(VBSideBarVC::sideTabIndex_Home);
    spin(50);
}

// The running client, as `main` starts it, against the demo data, its door
// splash passed, nobody logged in.
class RunningClientTest : public ServiceTest {
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        // The publishing guide that follows the door splash would queue every
        // later overlay behind it.
        platform::UserDefaults::standard().setBool(ContentWallVC::kGuideShownKey, true);
        fixture::installDemoData(service());
        DataCenter::singleton().setBaseUrlString(baseUrl());
        VovePortal::share().setUser(nullptr);
        m_client = std::make_unique<app::ClientSetup>(QSizeF(320, screenHeight()));
        ASSERT_TRUE(m_client->launch());
        DataCenter::singleton().setIsOpenningDoor(false);
    }
    void TearDown() override
    {
        spin(50);
        m_client.reset();
        VovePortal::share().setUser(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ServiceTest::TearDown();
    }
    virtual qreal screenHeight() const { return 568; }
    std::unique_ptr<app::ClientSetup> m_client;
};

} // namespace testing_support
