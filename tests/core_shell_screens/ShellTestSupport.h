/*
 * Gives the screen tests a common fixture: a visible window, registered as the application window,
 * and a session with no user, coin detail or new coins. The state lies in shared objects that
 * outlive a test, so it is cleared both before and after each one.
 */
#pragma once
#include "core/session/DataCenter.h"
#include "core/session/VBMyCoinDetail.h"
#include "core/session/VovePortal.h"
#include "core/shell/PromptManager.h"
#include "platform/screens/Window.h"
#include "platform/interaction/Animation.h"
#include "tests/support/SessionTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ViewTestSupport.h"

#include <QCoreApplication>
#include <memory>

// A shown 320 x 568 application window and a clean session around each test.
class ShellWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_window = std::make_unique<platform::Window>(QRectF(0, 0, 320, 568));
        m_window->makeKeyAndVisible();
        // DataCenter is given a plain pointer while m_window keeps ownership, so TearDown clears
        // it before the window is destroyed.
        DataCenter::setAppWindow(m_window.get());
        DataCenter::setScreenSize(QSizeF(320, 568));
        PromptManager::sharedInstance()->resetForTesting();
        VovePortal::share().setUser(nullptr);
        VovePortal::share().setCurrentCoinDetail(nullptr);
        VovePortal::share().setNewCoinCount(0);
    }
    void TearDown() override
    {
        PromptManager::sharedInstance()->resetForTesting();
        VovePortal::share().setUser(nullptr);
        VovePortal::share().setCurrentCoinDetail(nullptr);
        DataCenter::setAppWindow(nullptr);
        m_window.reset();
        // Views and controllers released with deleteLater are destroyed here, so they do not
        // linger into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    template <class T>
    QList<T*> onWindow() const
    {
        // Finds views by type, so a test can count popups without holding pointers to them.
        return testing_support::subviewsOfType<T>(m_window.get());
    }
    static std::shared_ptr<VBUser> member(qint64 id) { return testing_support::demoMember(id); }
    static std::shared_ptr<VBMyCoinDetail> detailWith(VBHisCoinDetail::Item item, int score, int once, int limit)
    {
        return testing_support::coinDetailWith(item, score, once, limit);
    }
    std::unique_ptr<platform::Window> m_window;
};
