/*
 * Gives page tests a way to put one page on a fresh navigation stack at a chosen screen height,
 * then look at its frames, its requests and its picture. SetUp() has to run before push(), which
 * replaces the stack and the two pointers to it. The request helpers read the fixture service's
 * log, and the pointers are null until the first push.
 */
#pragma once
// A navigation stack in a shown window with the social pages registered and
// the demo community on the fixture service.
#include "accounts/social/SocialScreens.h"
#include "app/Snapshot.h"
#include "platform/screens/NavigationController.h"
#include "tests/core_shell_sidebar/SideBarTestSupport.h"
#include "tools/fixture-service/DemoData.h"

class SocialPageTest : public SideBarTest {
protected:
    void SetUp() override
    {
        registerSocialScreens();
        SideBarTest::SetUp();
        fixture::installDemoData(service()); // the community and its pictures
        // Transitions end at once, so frames can be compared without waiting for them.
        platform::Animations::setCompletesImmediately(true);
    }
    template <class T>
    T* push(T* page, qreal screenHeight = 568)
    {
        // The screen size is set before any controller is built, because pages may take their
        // layout from DataCenter while loading.
        DataCenter::setScreenSize(QSizeF(320, screenHeight));
        m_window->setFrame(QRectF(0, 0, 320, screenHeight));
        m_root = new MainBaseViewController;
        m_navi = new platform::NavigationController(m_root);
        m_window->setRootViewController(m_navi);
        m_navi->pushViewController(page, false);
        // Asking for the view makes the page load it now, before the events are processed.
        page->view();
        QCoreApplication::processEvents();
        return page;
    }
    platform::ViewController* top() const { return m_navi->viewControllers().last(); }
    int depth() const { return int(m_navi->viewControllers().size()); }
    QJsonObject lastSent(const QString& path) const
    {
        const auto r = m_service->requests(path);
        return r.isEmpty() ? QJsonObject() : r.last().business;
    }
    bool waitForRequests(const QString& path, int count)
    {
        // More requests than `count` also satisfy this, so it cannot prove that a request was sent
        // only once.
        return testing_support::waitFor([&] { return m_service->requestCount(path) >= count; });
    }
    // With BOBOWO_SHOT_DIR set, the window is also saved there as <name>.png.
    void shot(const QString& name)
    {
        const QString dir = qEnvironmentVariable("BOBOWO_SHOT_DIR");
        if (!dir.isEmpty())
            app::snapshot(m_window.get()).save(dir + QStringLiteral("/") + name + QStringLiteral(".png"), "PNG");
    }
    platform::NavigationController* m_navi = nullptr;
    MainBaseViewController* m_root = nullptr;
};
