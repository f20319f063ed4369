/*
 * Wires an application object, owned or borrowed, to the screens, the delegate and the outside
 * libraries' address router. Both constructors end in setUp(), launch() then hands over to the
 * application, and the destructor undoes the wiring.
 */
#include "app/ClientSetup.h"

#include "app/AppDelegate.h"
#include "app/AppScreens.h"
#include "platform/foundation/Settings.h"
#include "platform/vendors/OutsideConfig.h"

namespace app {

ClientSetup::ClientSetup(const QSizeF& screenSize)
    : m_ownApplication(std::make_unique<platform::Application>()), m_application(m_ownApplication.get())
{
    setUp(screenSize);
}

ClientSetup::ClientSetup(platform::Application& application, const QSizeF& screenSize) : m_application(&application)
{
    setUp(screenSize);
}

void ClientSetup::setUp(const QSizeF& screenSize)
{
    const auto& settings = platform::Settings::instance();
    // QUrl reports schemes in lower case, so an id like "wxAB" has to be given as "wxab" to match
    // one.
    m_application->setOwnURLSchemes({settings.outside(QStringLiteral("wechatAppId")).toLower(),
                                     QStringLiteral("sinaweibosso.") + settings.outside(QStringLiteral("weiboAppKey")),
                                     QStringLiteral("tencent") + settings.outside(QStringLiteral("qqAppId"))});
    registerAppScreens();
    m_delegate = std::make_unique<AppDelegate>(screenSize);
    m_application->setDelegate(m_delegate.get());
    // The outside libraries' answers (WeChat's share result) come back
    // through the application's own address path.
    platform::Application* app = m_application;
    platform::vendors::setOpenUrlRouter([app](const QUrl& url) { return app->openURL(url); });
}

ClientSetup::~ClientSetup()
{
    // The router holds a raw application pointer, so it goes first. The delegate is detached
    // before it is destroyed, and a borrowed application must still be alive here.
    platform::vendors::setOpenUrlRouter({});
    m_application->setDelegate(nullptr);
    m_delegate.reset();
    m_ownApplication.reset();
}

bool ClientSetup::launch(const platform::LaunchOptions& options) { return m_application->launch(options); }

} // namespace app
