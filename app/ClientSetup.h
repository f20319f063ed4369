#pragma once
// What `main` puts together once the command line is read: the application
// object with the client's own address schemes, every screen by class name,
// the application delegate and what it installs. Tests start the client
// through it, so that they run the start-up the executable runs.

#include <QSizeF>
#include <memory>

#include "platform/screens/Application.h"

class AppDelegate;

namespace app {

class ClientSetup {
public:
    // With an application object of its own (tests).
    explicit ClientSetup(const QSizeF& screenSize = QSizeF(320, 568));
    // On the process's application object, made earlier (main makes it first
    // to claim the sandbox's channel).
    ClientSetup(platform::Application& application, const QSizeF& screenSize);
    ~ClientSetup();
    ClientSetup(const ClientSetup&) = delete;
    ClientSetup& operator=(const ClientSetup&) = delete;

    // The launch sequence (the delegate's launch, the options' address or push).
    bool launch(const platform::LaunchOptions& options = {});

    platform::Application& application() { return *m_application; }
    AppDelegate& delegate() { return *m_delegate; }

private:
    void setUp(const QSizeF& screenSize);
    std::unique_ptr<platform::Application> m_ownApplication;
    platform::Application* m_application = nullptr;
    std::unique_ptr<AppDelegate> m_delegate;
};

} // namespace app
