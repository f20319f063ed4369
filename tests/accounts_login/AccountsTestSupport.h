#pragma once
// A shown window with the side bar as its root, the accounts screens and the
// placeholders registered, the login gate's own presenter, and the fixture
// service with its demo accounts as the service.
#include "accounts/settings/SettingsScreens.h"
#include "accounts/AccountsScreens.h"
#include "accounts/login/LoginGate.h"
#include "accounts/login/MemberController.h"
#include "core/net/NetLayer.h"
#include "core/session/BNDB.h"
#include "core/session/DataCenter.h"
#include "core/session/VBUserStoreEntity.h"
#include "core/session/VovePortal.h"
#include "core/shell/PromptManager.h"
#include "core/shell/ScreenRegistry.h"
#include "core/shell/ShellOverlay.h"
#include "core/shell/VBSideBarVC.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SecretStore.h"
#include "platform/interaction/Alerts.h"
#include "platform/interaction/Animation.h"
#include "platform/interaction/TouchSynthesizer.h"
#include "platform/screens/Window.h"
#include "platform/vendors/OutsideConfig.h"
#include "tests/support/SessionTestSupport.h"
#include "tests/support/ShotSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ViewTestSupport.h"
#include "tools/fixture-service/demo/accounts.h"

#include <QCoreApplication>
#include <memory>

namespace accounts_testing {

// A screen that asks the login gate and counts its callback.
class AskingScreen : public QObject {
public:
    void loggedIn() { ++calls; }
    int calls = 0;
};

class AccountsTest : public testing_support::ServiceTest {
protected:
    // The screen height of the window (568 or 480).
    virtual qreal screenHeight() const { return 568; }

    void SetUp() override
    {
        ServiceTest::SetUp();
        platform::SecretStore::setBackend(platform::SecretStore::Backend::File);
        fixture::installAccountsDemo(service());
        DataCenter::singleton().setBaseUrlString(baseUrl());
        platform::vendors::setOutsideBaseUrl(QUrl(baseUrl()));
        registerAccountsScreens();
        registerSettingsScreens();
        NetLayer::installCoreServices();
        PromptManager::installAsCorePrompts();
        PromptManager::sharedInstance()->resetForTesting();
        ASSERT_TRUE(BNDB::createTableIfNotExistsViaEntityClass(VBUserStoreEntity::staticClassInfo()));
        platform::Animations::setCompletesImmediately(true);
        const QSizeF screen(320, screenHeight());
        DataCenter::setScreenSize(screen);
        m_window = std::make_unique<platform::Window>(QRectF(QPointF(0, 0), screen));
        m_window->makeKeyAndVisible();
        DataCenter::setAppWindow(m_window.get());
        VovePortal::share().loginConfigDelegate(LoginCallback()); // an idle gate
        VovePortal::share().setUser(nullptr);
        m_sideBar = new VBSideBarVC;
        m_window->setRootViewController(m_sideBar);
        // What the client installs at start, with a presenter the test can see.
        installAccountsServices();
        m_presenter = std::make_shared<MemberLoginPresenter>();
        VovePortal::setLoginPresenter(m_presenter);
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        testing_support::spin(20);
        m_presenter->dismissLoginScreen();
        VovePortal::setLoginPresenter(nullptr);
        VovePortal::share().loginConfigDelegate(LoginCallback());
        VovePortal::share().setUser(nullptr);
        platform::vendors::setWebAuthorizationPresenter(nullptr);
        VBUserStoreEntity::services().toMyTimeline = nullptr;
        PromptManager::sharedInstance()->resetForTesting();
        DataCenter::setAppWindow(nullptr);
        m_window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::Animations::setCompletesImmediately(false);
        ServiceTest::TearDown();
    }

    // The gate asked by a screen: the login screen comes up over the side bar.
    MemberController* openLoginGate()
    {
        VovePortal::share().loginConfigDelegate(LoginCallback(&m_asker, &AskingScreen::loggedIn));
        testing_support::waitFor([&] { return m_presenter->loginScreen() && m_presenter->loginScreen()->isVisible(); });
        return m_presenter->loginScreen();
    }
    platform::NavigationController* loginStack() const { return m_presenter->presentedStack(); }

    // A tap at the middle of a view, through the window's touch handling.
    void tap(platform::View* view)
    {
        ASSERT_TRUE(view);
        platform::View* root = m_window.get();
        const QRectF inRoot = view->convertRectToView(view->bounds(), root);
        platform::TouchSynthesizer(root).tap(inRoot.center(), root);
        QCoreApplication::processEvents();
    }

    // The service's decoded requests of a path.
    QList<fixture::DecodedRequest> sent(const QString& path) { return service().requests(path); }
    bool waitForRequest(const QString& path, int count = 1)
    {
        return testing_support::waitFor([&] { return service().requestCount(path) >= count; });
    }
    // The transient text prompt's text, empty when none shows.
    static QString promptText()
    {
        PromptView* p = PromptManager::sharedInstance()->textPromptView();
        return p && p->label() ? p->label()->text() : QString();
    }
    // Alerts laid over the window.
    QList<platform::AlertView*> alerts() const
    {
        return m_window->findChildren<platform::AlertView*>();
    }

    // A member in session whose token the service takes.
    void logInAs(qint64 id)
    {
        auto member = testing_support::demoMember(id);
        fixture::AccountsDemo::of(service()).setMemberToken(id, member->token());
        VovePortal::share().setUser(member);
    }

    std::unique_ptr<platform::Window> m_window;
    VBSideBarVC* m_sideBar = nullptr;
    std::shared_ptr<MemberLoginPresenter> m_presenter;
    AskingScreen m_asker;
};

// The account screens drawn offscreen at each screen height the test is given.
class AccountsShotTest : public AccountsTest, public ::testing::WithParamInterface<int> {
protected:
    qreal screenHeight() const override { return GetParam(); }
    // The window once what moves has settled; kept in BOBOWO_SHOTS_DIR when set.
    QImage shoot(const QString& name)
    {
        testing_support::spin(150);
        return testing_support::keptShot(m_window.get(), name, GetParam());
    }
    static QColor at(const QImage& image, qreal x, qreal y) { return testing_support::shotPixel(image, x, y); }
};

} // namespace accounts_testing
