#include "app/AppUpdateCheck.h"

#include <QUrl>

#include "core/net/NetOperation.h"
#include "core/shell/VBUtility.h"
#include "platform/foundation/Values.h"
#include "platform/screens/Application.h"

namespace {
const char* const kAlertTypeProperty = "updateAlertType";
}

AppUpdateCheck& AppUpdateCheck::sharedInstance()
{
    static AppUpdateCheck* instance = new AppUpdateCheck;
    return *instance;
}

AppUpdateCheck::AppUpdateCheck() = default;

void AppUpdateCheck::checkNow()
{
    // No business parameters ("{}"), no loading prompt, nothing on failure.
    m_updateAppRequest = NetOperation::operationStartImmediatelyWithPath(
        QStringLiteral("mobile/mobileLogin"), std::nullopt,
        [this](platform::HttpOperation&, const QVariant& reply, qint64) { handleReply(reply); },
        [](platform::HttpOperation&, const platform::HttpError&) {});
}

void AppUpdateCheck::handleReply(const QVariant& reply)
{
    const QVariantMap map = reply.toMap();
    if (platform::integerFor(map, QStringLiteral("upgProduct")) == 0)
        return;
    m_alertType = AlertForced;
    m_updateAddr = platform::textFor(map, QStringLiteral("upgAddress"));
    const QString title = platform::textFor(map, QStringLiteral("title"));
    const QString note = platform::textFor(map, QStringLiteral("upgNote"));
    platform::AlertView* alert = nullptr;
    if (platform::integerFor(map, QStringLiteral("forceUpg")) != 0) {
        alert = new platform::AlertView(title, note, this, QString(), {QStringLiteral("更新")});
    } else {
        m_alertType = AlertOptional;
        alert = new platform::AlertView(title, note, this, QStringLiteral("取消"), {QStringLiteral("更新")});
    }
    // Each alert answers by the kind it was shown as, even after a later
    // check has changed alertType.
    alert->setProperty(kAlertTypeProperty, m_alertType);
    m_alert = alert;
    alert->show();
}

void AppUpdateCheck::alertViewClickedButtonAtIndex(platform::AlertView* alert, int index)
{
    const int type = alert ? alert->property(kAlertTypeProperty).toInt() : m_alertType;
    if (type == AlertForced || (type == AlertOptional && index == 1))
        openUpdateAddress();
}

bool AppUpdateCheck::openUpdateAddress()
{
    // The reply is outside input: only web addresses leave the client.
    return VBUtility::openWebAddress(m_updateAddr);
}
