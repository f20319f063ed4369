/*
 * Keeps a list of observers and calls the matching ones in turn on the posting thread.
 * addObserver() files an entry and ties it to the owner's destroyed signal, the removeObserver()
 * overloads take entries out, and post() works from a copy of the matches. One non-recursive mutex
 * guards the list; post() releases it before a handler runs, so a handler may itself add, remove
 * or post.
 */
#include "platform/foundation/NotificationCenter.h"

#include <QMutexLocker>

namespace platform {

NotificationCenter& NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

NotificationCenter::NotificationCenter() = default;

NotificationCenter::~NotificationCenter()
{
    // The connections capture this, so an owner that outlives the centre must not keep one.
    QMutexLocker lock(&m_mutex);
    for (Entry& e : m_entries)
        QObject::disconnect(e.ownerDeath);
}

NotificationCenter::ObserverId NotificationCenter::addObserver(QObject* owner, const QString& name, QObject* object,
                                                               Handler handler)
{
    // 0 means nothing was added; m_next starts at 1.
    if (!handler)
        return 0;
    QMutexLocker lock(&m_mutex);
    Entry e;
    e.id = m_next++;
    e.owner = owner;
    // The raw pointer is compared on removal. The guard turns null before destroyed is emitted, so
    // post() already skips an entry whose owner is going away.
    e.ownerGuard = owner;
    e.name = name;
    e.object = object;
    e.handler = std::make_shared<Handler>(std::move(handler));
    if (owner) {
        // Direct: the owner's destructor runs on its thread, and the entry
        // must be gone before the owner's memory is.
        e.ownerDeath = QObject::connect(owner, &QObject::destroyed, [this, id = e.id] { removeObserver(id); });
    }
    m_entries.push_back(std::move(e));
    return m_entries.back().id;
}

void NotificationCenter::removeObserver(ObserverId id)
{
    QMutexLocker lock(&m_mutex);
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->id == id) {
            QObject::disconnect(it->ownerDeath);
            m_entries.erase(it);
            return;
        }
    }
}

void NotificationCenter::removeObserver(QObject* owner, const QString& name)
{
    if (!owner)
        return;
    QMutexLocker lock(&m_mutex);
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->owner == owner && (name.isNull() || it->name == name)) {
            QObject::disconnect(it->ownerDeath);
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
}

void NotificationCenter::post(const QString& name, QObject* object, const QVariantMap& userInfo)
{
    post(Notification{name, object, userInfo});
}

void NotificationCenter::post(const Notification& note)
{
    // The shared pointer keeps a handler alive while it runs, even if it removes its own entry.
    // Observers added during the round wait for the next post.
    std::vector<std::pair<ObserverId, std::shared_ptr<Handler>>> targets;
    {
        QMutexLocker lock(&m_mutex);
        for (const Entry& e : m_entries) {
            if ((e.name.isNull() || e.name == note.name) && (!e.object || e.object == note.object)
                && (!e.owner || e.ownerGuard))
                targets.emplace_back(e.id, e.handler);
        }
    }
    for (const auto& [id, handler] : targets) {
        // An observer removed by an earlier one in this round is skipped.
        bool stillThere = false;
        {
            QMutexLocker lock(&m_mutex);
            for (const Entry& e : m_entries) {
                if (e.id == id) {
                    stillThere = true;
                    break;
                }
            }
        }
        if (stillThere)
            (*handler)(note);
    }
}

int NotificationCenter::observerCount(const QString& name) const
{
    QMutexLocker lock(&m_mutex);
    int n = 0;
    // With a name given, observers of every name are not counted, although post() reaches them.
    for (const Entry& e : m_entries)
        if (name.isNull() || e.name == name)
            ++n;
    return n;
}

} // namespace platform
