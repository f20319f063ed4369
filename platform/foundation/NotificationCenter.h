#pragma once
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <vector>

// The notification centre: broadcasts by name, with the posting object and a
// user-info dictionary. Delivery is synchronous, on the posting thread, in the
// order the observers were added. An observer bound to an owner goes away
// with the owner; observers that must touch views while notifications come
// from a background queue hop to the main thread themselves (asyncMain).
namespace platform {

struct Notification {
    QString name;
    QObject* object = nullptr; // the poster, may be null
    QVariantMap userInfo;
};

class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;
    using ObserverId = quint64;

    static NotificationCenter& defaultCenter();

    NotificationCenter();
    ~NotificationCenter();
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    // Observes notifications of the name (every name when null) from the
    // object (any poster when null). The observer is removed when the owner is
    // destroyed; with no owner it stays until removed by id.
    ObserverId addObserver(QObject* owner, const QString& name, QObject* object, Handler handler);
    ObserverId addObserver(QObject* owner, const QString& name, Handler handler)
    {
        return addObserver(owner, name, nullptr, std::move(handler));
    }
    void removeObserver(ObserverId id);
    // Every observer of the owner, or only those for the name.
    void removeObserver(QObject* owner, const QString& name = QString());

    void post(const QString& name, QObject* object = nullptr, const QVariantMap& userInfo = {});
    void post(const Notification& note);

    int observerCount(const QString& name = QString()) const;

private:
    struct Entry {
        ObserverId id;
        QObject* owner;
        QPointer<QObject> ownerGuard;
        QString name;
        QObject* object;
        std::shared_ptr<Handler> handler;
        QMetaObject::Connection ownerDeath;
    };
    mutable QMutex m_mutex;
    std::vector<Entry> m_entries;
    ObserverId m_next = 1;
};

} // namespace platform
