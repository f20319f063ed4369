/*
 * Carries value changes over a private notification centre: the key serves as the notification
 * name, and both values travel in the user-info map until the wrapped handler unpacks them.
 */
#include "platform/foundation/PropertyObservers.h"

namespace platform {

namespace {
const QString kOld = QStringLiteral("old");
const QString kNew = QStringLiteral("new");
} // namespace

PropertyObservers::ObserverId PropertyObservers::observe(QObject* owner, const QString& key, Handler handler,
                                                         bool initial, const QVariant& current)
{
    if (!handler || key.isEmpty())
        return 0;
    // Must come before the move below, which empties handler. The observer is not registered yet,
    // so a change announced from this call does not reach it.
    if (initial)
        handler(PropertyChange{key, current, current});
    return m_center.addObserver(owner, key, [handler = std::move(handler)](const Notification& n) {
        handler(PropertyChange{n.name, n.userInfo.value(kOld), n.userInfo.value(kNew)});
    });
}

void PropertyObservers::didChange(const QString& key, const QVariant& oldValue, const QVariant& newValue)
{
    QVariantMap info;
    info.insert(kOld, oldValue);
    info.insert(kNew, newValue);
    m_center.post(key, nullptr, info);
}

} // namespace platform
