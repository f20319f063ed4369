// What other programs hand the client: a push payload (`bobowo --push JSON`
// and the message the push names, routed to a screen) and an address handed
// back by an outside library on its registered scheme.
#include "app/AppScreens.h"
#include "app/PushNotificationModule.h"
#include "fuzz/FuzzSupport.h"
#include "platform/screens/Application.h"
#include "platform/vendors/QQClient.h"
#include "platform/vendors/SinaWeibo.h"
#include "platform/vendors/WeChat.h"
#include "platform/vendors/WebLogin.h"

#include <QUrl>

namespace {

struct Shares : platform::vendors::WeChatDelegate {
    void onSendResponse(const platform::vendors::WeChatSendResponse&) override {}
};

platform::vendors::SinaWeibo* weibo = nullptr;
platform::vendors::QQClient* qq = nullptr;
Shares shares;

} // namespace

[[maybe_unused]] const bool g_setUp = fuzz::onStart([] {
    registerAppScreens();
    weibo = new platform::vendors::SinaWeibo(QStringLiteral("2045436852"), QStringLiteral("secret"),
                                             QStringLiteral("http://127.0.0.1/sina"));
    qq = new platform::vendors::QQClient(QStringLiteral("100371282"), nullptr);
    platform::vendors::WeChatClient::instance()->registerApp(QStringLiteral("wx5a6bc7d8e9f01234"));
});

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(fuzz::bytes(data, size));

    // The command line of a second start, with a payload or an address.
    const auto push = platform::Application::parseArguments(
        {QStringLiteral("bobowo"), QStringLiteral("--push"), text});
    if (push.error.isEmpty() != push.push.has_value())
        abort();
    const auto address = platform::Application::parseArguments({QStringLiteral("bobowo"), text});
    (void)address.launchOptions();

    // The pushed message, routed as a tapped notification routes it (with no
    // screen stack up, a screen it opens is made and let go).
    PushNotificationModule::JsonPushNoteResponse(text);
    if (push.push)
        PushNotificationModule::JsonPushNoteResponse(
            push.push->value(QStringLiteral("data")).toString());
    (void)PushNotificationModule::raceIdForWord(text);

    // An address handed back, on each library's scheme.
    const QUrl url = address.url.isValid() ? address.url : QUrl(text);
    static const QString schemes[] = {QStringLiteral("wx5a6bc7d8e9f01234"),
                                      QStringLiteral("sinaweibosso.2045436852"),
                                      QStringLiteral("tencent100371282")};
    for (const QString& scheme : schemes) {
        QUrl own = url;
        own.setScheme(scheme);
        (void)platform::vendors::WeChatClient::instance()->handleOpenURL(own, &shares);
        (void)weibo->handleOpenURL(own);
        (void)qq->handleOpenURL(own);
        (void)platform::vendors::WebLogin::handBackValues(own);
    }
    (void)platform::Application::isExternalScheme(url);
    fuzz::drain();
    return 0;
}
