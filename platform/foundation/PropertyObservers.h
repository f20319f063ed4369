#pragma once
#include "platform/foundation/NotificationCenter.h"

#include <QVariant>

// Observation of a few named values of one object ("contentSize",
// "currentReachabilityStatus", the unread counters). The object owns one
// PropertyObservers and announces each set of an observed value through
// didChange(); observers bound to an owner go away with it.
namespace platform {

struct PropertyChange {
    QString key;
    QVariant oldValue;
    QVariant newValue;
};

class PropertyObservers {
public:
    using Handler = std::function<void(const PropertyChange&)>;
    using ObserverId = NotificationCenter::ObserverId;

    // With initial, the handler runs at once with the current value as both
    // old and new.
    ObserverId observe(QObject* owner, const QString& key, Handler handler, bool initial = false,
                       const QVariant& current = QVariant());
    void removeObserver(ObserverId id) { m_center.removeObserver(id); }
    void removeObserver(QObject* owner, const QString& key = QString()) { m_center.removeObserver(owner, key); }
    int observerCount(const QString& key) const { return m_center.observerCount(key); }

    // Announces a set of the value, on the calling thread.
    void didChange(const QString& key, const QVariant& oldValue, const QVariant& newValue);

private:
    NotificationCenter m_center;
};

} // namespace platform
