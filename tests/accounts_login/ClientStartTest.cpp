// What the client's own start-up plugs in for the accounts pages: the login
// gate's presenter, the outside libraries' web page and service address, the
// shared QQ client and the Sina Weibo session restored from the secret store.
#include "accounts/login/LoginGate.h"
#include "accounts/login/MemberController.h"
#include "accounts/login/SinaWeiboSession.h"
#include "app/AppDelegate.h"
#include "app/AppScreens.h"
#include "core/session/DataCenter.h"
#include "core/session/VovePortal.h"
#include "core/shell/PromptManager.h"
#include "core/shell/VBSideBarVC.h"
#include "platform/foundation/SecretStore.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/interaction/Animation.h"
#include "platform/media/LocationManager.h"
#include "platform/vendors/OutsideConfig.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>

using testing_support::spin;
using testing_support::waitFor;

namespace {

// Launches a real Application with an AppDelegate against the fixture service and checks what the
// launch leaves in the process-wide hooks. SetUp clears the login presenter, the web page
// presenter and the outside base address, so what a test finds there after launch() was put there
// by the launch. Each test calls launch() itself, since the session tests must first prepare
// stored state. TearDown takes everything down in reverse, delegate before application, and clears
// the hooks again for the next test.
class ClientStart : public testing_support::ServiceTest {
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        platform::SecretStore::setBackend(platform::SecretStore::Backend::File);
        // Has to be set before launch(): the launch hands this address on to the outside
        // libraries, and one test compares the two.
        DataCenter::singleton().setBaseUrlString(baseUrl());
        VovePortal::setLoginPresenter(nullptr);
        platform::vendors::setWebAuthorizationPresenter(nullptr);
        platform::vendors::setOutsideBaseUrl(QUrl());
        registerAppScreens();
        platform::Animations::setCompletesImmediately(true);
        // The factory below gives this object a parent when a source is asked for, and from then
        // on the parent deletes it.
        m_location = new platform::FakePositionSource;
        platform::LocationServices::setSourceFactory([this](QObject* parent) {
            m_location->setParent(parent);
            return m_location.data();
        });
        m_app = std::make_unique<platform::Application>();
        m_delegate = std::make_unique<AppDelegate>();
        // The application gets a plain pointer while m_delegate stays the owner, so the delegate
        // has to outlive this link.
        m_app->setDelegate(m_delegate.get());
    }
    void TearDown() override
    {
        // Lets work still queued by the test run while the application and its delegate are alive.
        spin(50);
        VovePortal::share().loginConfigDelegate(LoginCallback());
        VovePortal::setLoginPresenter(nullptr);
        platform::vendors::setWebAuthorizationPresenter(nullptr);
        // Unlinked before the reset below, otherwise the application would keep a pointer to a
        // destroyed delegate.
        m_app->setDelegate(nullptr);
        m_delegate.reset();
        m_app.reset();
        platform::LocationServices::reset();
        VovePortal::share().setUser(nullptr);
        PromptManager::sharedInstance()->resetForTesting();
        // Objects given to deleteLater() go only when this event is delivered. Sending it here
        // keeps them from reaching into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::Animations::setCompletesImmediately(false);
        ServiceTest::TearDown();
    }
    std::unique_ptr<platform::Application> m_app;
    std::unique_ptr<AppDelegate> m_delegate;
    // A QPointer turns null by itself when the parent deletes the source, so it never dangles.
    QPointer<platform::FakePositionSource> m_location;
};

TEST_F(ClientStart, TheLoginGatePresentsTheLoginScreenOverTheSideBar)
{
    ASSERT_TRUE(m_app->launch({}));
    VBSideBarVC* sideBar = m_delegate->sideBar();
    ASSERT_TRUE(sideBar);
    sideBar->loginAction();
    // The gate is awaited because the presentation need not be complete when loginAction()
    // returns.
    ASSERT_TRUE(waitFor([&] { return sideBar->presentedViewController() != nullptr; }));
    auto* stack = qobject_cast<platform::NavigationController*>(sideBar->presentedViewController());
    ASSERT_TRUE(stack);
    EXPECT_TRUE(stack->isNavigationBarHidden());
    // value(0) yields null on an empty list, so an empty stack fails the check instead of
    // crashing.
    EXPECT_TRUE(qobject_cast<MemberController*>(stack->viewControllers().value(0)));
}

TEST_F(ClientStart, OutsideLibrariesGetAWebPageTheServiceAddressAndOneQQClient)
{
    ASSERT_TRUE(m_app->launch({}));
    EXPECT_NE(platform::vendors::webAuthorizationPresenter(), nullptr);
    EXPECT_EQ(platform::vendors::outsideBaseUrl(), QUrl(baseUrl()));
    // Addresses are compared, not contents: the delegate must hand out the shared client and not a
    // second one of its own.
    EXPECT_EQ(m_delegate->qqClient(), platform::vendors::QQClient::sharedClient());
    EXPECT_EQ(m_delegate->sinaweibo(), platform::vendors::SinaWeibo::shareSinaWeibo());
}

TEST_F(ClientStart, TheSinaWeiboSessionComesBackFromTheSecretStore)
{
    platform::vendors::SinaWeibo* weibo = platform::vendors::SinaWeibo::shareSinaWeibo();
    // The shared client outlives a single test. Emptied first, it can show the stored values below
    // only if the launch restored them.
    weibo->removeAuthData();
    // A separate client only carries the values into storeAuthData(); the shared one stays empty
    // until the launch.
    platform::vendors::SinaWeibo stored(QStringLiteral("k"), QStringLiteral("s"), QStringLiteral("r"));
    stored.setUserID(QStringLiteral("3700000042"));
    stored.setAccessToken(QStringLiteral("2.00STORED"));
    stored.setRefreshToken(QStringLiteral("2.00REFRESH"));
    // Lies in the future so that isAuthValid() can hold after the restore.
    stored.setExpirationDate(QDateTime::currentDateTimeUtc().addDays(30));
    SinaWeiboSession::storeAuthData(stored);

    ASSERT_TRUE(m_app->launch({}));
    EXPECT_EQ(weibo->accessToken(), QStringLiteral("2.00STORED"));
    EXPECT_EQ(weibo->userID(), QStringLiteral("3700000042"));
    EXPECT_EQ(weibo->refreshToken(), QStringLiteral("2.00REFRESH"));
    EXPECT_TRUE(weibo->isAuthValid());
    // Both the client in memory and the stored session are cleared, as either would carry this
    // login into later tests.
    weibo->removeAuthData();
    SinaWeiboSession::removeAuthData();
}

TEST_F(ClientStart, ATokenLeftInTheUserDefaultsIsNotTaken)
{
    platform::vendors::SinaWeibo* weibo = platform::vendors::SinaWeibo::shareSinaWeibo();
    weibo->removeAuthData();
    // With the client and the stored session both emptied, the plain token written below is the
    // only one the launch could find. Its expiry is three days ahead, so being out of date cannot
    // be the reason it is ignored.
    SinaWeiboSession::removeAuthData();
    platform::UserDefaults::standard().setObject(
        QStringLiteral("SinaWeiboAuthData"),
        QVariantMap{{"AccessTokenKey", "2.00PLAIN"}, {"UserIDKey", "37"},
                    {"ExpirationDateKey", QDateTime::currentDateTimeUtc().addDays(3)}});
    ASSERT_TRUE(m_app->launch({}));
    EXPECT_TRUE(weibo->accessToken().isEmpty());
}

} // namespace
