#pragma once
// The wall publish and share pages in a shown window over a plain screen,
// against the fixture service, with the client's own screens registered and
// a member who has Sina Weibo and Tencent bound logged in.
#include "app/AppScreens.h"
#include "core/shell/BaseScreens.h"
#include "core/shell/PromptManager.h"
#include "core/shell/ScreenRegistry.h"
#include "platform/interaction/Animation.h"
#include "platform/screens/NavigationController.h"
#include "platform/screens/Window.h"
#include "tests/publish/PublishTestSupport.h"
#include "tests/support/ShotSupport.h"

#include "tools/fixture-service/demo/wallpublish.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>

// In place of the accounts folder's binding page, reached by class name: a
// plain page that keeps what its opener hands it.
class BindingPageStandIn : public MainBaseViewController {
    Q_OBJECT
    Q_PROPERTY(QString urlString MEMBER urlString)
    Q_PROPERTY(int buttonType MEMBER buttonType)
    Q_PROPERTY(QObject* delegate MEMBER delegate)
public:
    QString urlString;
    int buttonType = -1;
    QObject* delegate = nullptr;
    static void install()
    {
        ScreenRegistry::registerScreen(QStringLiteral("BindController"), [] { return new BindingPageStandIn; });
    }
};

class WallPageTest : public PublishTest {
protected:
    void SetUp() override
    {
        PublishTest::SetUp();
        fixture::installWallPublishDemo(service());
        registerAppScreens();
        m_window = std::make_unique<platform::Window>(QRectF(0, 0, 320, screenHeight()));
        m_window->makeKeyAndVisible();
        QApplication::setActiveWindow(m_window.get());
        DataCenter::setAppWindow(m_window.get());
        DataCenter::setScreenSize(QSizeF(320, screenHeight()));
        PromptManager::sharedInstance()->resetForTesting();
        VovePortal::share().setNewCoinCount(0);
        m_navi = new platform::NavigationController(new MainBaseViewController);
        m_window->setRootViewController(m_navi);
        platform::Animations::setCompletesImmediately(true);
    }
    void TearDown() override
    {
        platform::Animations::setCompletesImmediately(false);
        PromptManager::sharedInstance()->resetForTesting();
        DataCenter::setAppWindow(nullptr);
        m_window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        PublishTest::TearDown();
    }

    virtual qreal screenHeight() const { return 568; }

    // A screen of the client by class name, filled and pushed.
    template <class T>
    T* push(const char* className, const QVariantMap& properties)
    {
        platform::ViewController* vc = ScreenRegistry::create(QString::fromLatin1(className));
        // Registered by the client's own screen set-up.
        EXPECT_TRUE(ScreenRegistry::isExactly(vc, className));
        auto* page = qobject_cast<T*>(vc);
        EXPECT_TRUE(page);
        if (!page)
            return nullptr;
        for (auto it = properties.cbegin(); it != properties.cend(); ++it)
            EXPECT_TRUE(ScreenRegistry::set(page, it.key().toLatin1().constData(), it.value()))
                << it.key().toStdString();
        m_navi->pushViewController(page, false);
        return page;
    }
    bool shown(platform::ViewController* page) const { return m_navi->topViewController() == page; }
    QString textPrompt() const
    {
        PromptView* v = PromptManager::sharedInstance()->textPromptView();
        return v ? v->label()->text() : QString();
    }
    static void tap(platform::Button* b) { b->sendActionsForControlEvents(platform::ControlEventTouchUpInside); }
    // The window drawn at the phone's scale; kept in BOBOWO_SHOTS_DIR when set.
    QImage shot(const QString& name) const
    {
        return testing_support::keptShot(m_window.get(), name, int(screenHeight()));
    }

    std::unique_ptr<platform::Window> m_window;
    platform::NavigationController* m_navi = nullptr;
};
