#pragma once
// A shown window of either screen height with a navigation stack whose root
// is a plain screen, the client's screens and the placeholders registered,
// the core prompts installed and a fresh sandbox.
#include "app/AppScreens.h"
#include "wall/publish/ContentWallPublishVC.h"
#include "core/session/DataCenter.h"
#include "core/shell/PromptManager.h"
#include "core/shell/PromptView.h"
#include "core/shell/ScreenRegistry.h"
#include "platform/interaction/Animation.h"
#include "platform/screens/NavigationController.h"
#include "platform/screens/Window.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QPainter>
#include <memory>

class CameraHostVC : public BaseViewController {
public:
    using BaseViewController::BaseViewController;
};

class CameraScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_sandbox = std::make_unique<testing_support::FreshSandbox>();
        registerAppScreens();
        PromptManager::installAsCorePrompts();
        PromptManager::sharedInstance()->resetForTesting();
    }
    void TearDown() override
    {
        platform::Animations::setCompletesImmediately(false);
        testing_support::spin(20);
        PromptManager::sharedInstance()->resetForTesting();
        DataCenter::setAppWindow(nullptr);
        m_window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_sandbox.reset();
    }
    // A window of the height with the stack shown.
    void show(qreal height = 568)
    {
        DataCenter::setScreenSize(QSizeF(320, height));
        m_window = std::make_unique<platform::Window>(QRectF(0, 0, 320, height));
        m_window->makeKeyAndVisible();
        DataCenter::setAppWindow(m_window.get());
        m_host = new CameraHostVC;
        m_navi = new platform::NavigationController(m_host);
        m_window->setRootViewController(m_navi);
        QCoreApplication::processEvents();
    }
    template <class T>
    T* waitForTop(int ms = 5000)
    {
        testing_support::waitFor(
            [&] { return qobject_cast<T*>(m_navi->topViewController()) != nullptr && !m_navi->isTransitioning(); }, ms);
        return qobject_cast<T*>(m_navi->topViewController());
    }
    bool waitForSettled(int ms = 5000)
    {
        return testing_support::waitFor([&] { return !m_navi->isTransitioning(); }, ms);
    }
    QString shownPrompt() const
    {
        PromptView* p = PromptManager::sharedInstance()->textPromptView();
        return p ? p->label()->text() : QString();
    }
    // Saves the window when BOBOWO_CAMERA_SHOTS names a folder (looking at
    // the screens by eye).
    void shoot(const QString& name)
    {
        const QString dir = qEnvironmentVariable("BOBOWO_CAMERA_SHOTS");
        if (dir.isEmpty() || !m_window)
            return;
        QDir().mkpath(dir);
        QImage image(QSize(320, int(m_window->height())) * 2, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(2);
        image.fill(Qt::white);
        m_window->render(&image);
        image.save(QDir(dir).filePath(name + QStringLiteral(".png")));
    }

    std::unique_ptr<testing_support::FreshSandbox> m_sandbox;
    std::unique_ptr<platform::Window> m_window;
    CameraHostVC* m_host = nullptr;
    platform::NavigationController* m_navi = nullptr;
};

// A picture with four coloured quarters, so turns and cuts can be told apart.
inline QImage quarters(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(0, 0, w / 2, h / 2, QColor(220, 30, 30));
    p.fillRect(w / 2, 0, w - w / 2, h / 2, QColor(30, 200, 40));
    p.fillRect(0, h / 2, w / 2, h - h / 2, QColor(30, 40, 220));
    p.fillRect(w / 2, h / 2, w - w / 2, h - h / 2, QColor(245, 245, 245));
    return image;
}
