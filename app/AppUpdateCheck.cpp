#include "app/AppUpdateCheck.h"

#include <QUrl>
#include <optional>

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
        [this](platform::HttpOperation&, const QVariant& reply, qint64 code) {
            if (code == 0)
                handleReply(reply);
        },
        [](platform::HttpOperation&, const platform::HttpError&) {});
}

namespace {

// An integer as the service writes one: a JSON integer or its digits as text.
std::optional<qint64> strictInteger(const QVariant& v)
{
    bool ok = false;
    qint64 n = 0;
    if (v.typeId() == QMetaType::QString) {
        n = v.toString().trimmed().toLongLong(&ok);
    } else if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int) {
        n = v.toLongLong(&ok);
    } else if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        ok = d == double(qint64(d));
        n = qint64(d);
    }
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

bool isTextOrAbsent(const QVariantMap& map, const QString& key)
{
    return !map.contains(key) || map.value(key).typeId() == QMetaType::QString;
}

} // namespace

void AppUpdateCheck::handleReply(const QVariant& reply)
{
    const QVariantMap map = reply.toMap();
    // Only a well-formed reply asking for an upgrade shows the alert: a
    // malformed one cannot force the member to an address.
    const std::optional<qint64> product = strictInteger(map.value(QStringLiteral("upgProduct")));
    if (!product || *product == 0)
        return;
    const QVariant force = map.value(QStringLiteral("forceUpg"));
    if (map.contains(QStringLiteral("forceUpg")) && !strictInteger(force))
        return;
    for (const char* key : {"upgAddress", "upgNote", "title"})
        if (!isTextOrAbsent(map, QString::fromLatin1(key)))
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
