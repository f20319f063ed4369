#include "core/session/CoreHooks.h"

#include <QHash>
#include <QObject>
#include <QTimer>

CorePrompts::~CorePrompts() = default;
LocalNotificationScheduler::~LocalNotificationScheduler() = default;

namespace {

class SilentPrompts : public CorePrompts {
public:
    void promptJustText(const QString&) override {}
    void showCoinPrompt(int) override {}
    void showCoinPopup(int) override {}
    void showCapHint(int) override {}
    void showLoginTips(std::function<void()>) override {}
};

std::shared_ptr<CorePrompts>& promptsRef()
{
    static std::shared_ptr<CorePrompts> p = std::make_shared<SilentPrompts>();
    return p;
}

std::function<QDateTime()>& clockRef()
{
    static std::function<QDateTime()> c;
    return c;
}

class TimerScheduler : public LocalNotificationScheduler {
public:
    ~TimerScheduler() override { cancelAllLocalNotifications(); }
    void cancelAllLocalNotifications() override
    {
        for (QTimer* t : std::as_const(m_timers))
            t->deleteLater();
        m_timers.clear();
    }
    quint64 scheduleLocalNotification(const QDateTime& fireDate, const QVariantMap& userInfo) override
    {
        const quint64 id = ++m_next;
        auto* timer = new QTimer;
        timer->setSingleShot(true);
        const qint64 ms = qMax<qint64>(0, coreNow().msecsTo(fireDate));
        timer->setInterval(int(qMin<qint64>(ms, std::numeric_limits<int>::max())));
        QObject::connect(timer, &QTimer::timeout, timer, [this, id, timer, userInfo] {
            m_timers.remove(id);
            timer->deleteLater();
            deliverLocalNotification(userInfo);
        });
        m_timers.insert(id, timer);
        timer->start();
        return id;
    }

private:
    QHash<quint64, QTimer*> m_timers;
    quint64 m_next = 0;
};

std::shared_ptr<LocalNotificationScheduler>& schedulerRef()
{
    static std::shared_ptr<LocalNotificationScheduler> s = std::make_shared<TimerScheduler>();
    return s;
}

std::function<void(const QVariantMap&)>& deliveryRef()
{
    static std::function<void(const QVariantMap&)> h;
    return h;
}

} // namespace

void setCorePrompts(std::shared_ptr<CorePrompts> prompts)
{
    promptsRef() = prompts ? std::move(prompts) : std::make_shared<SilentPrompts>();
}

CorePrompts& corePrompts() { return *promptsRef(); }

void setLocalNotificationScheduler(std::shared_ptr<LocalNotificationScheduler> scheduler)
{
    schedulerRef() = scheduler ? std::move(scheduler) : std::make_shared<TimerScheduler>();
}

LocalNotificationScheduler& localNotificationScheduler() { return *schedulerRef(); }

void setLocalNotificationDeliveryHandler(std::function<void(const QVariantMap&)> handler)
{
    deliveryRef() = std::move(handler);
}

void deliverLocalNotification(const QVariantMap& userInfo)
{
    if (deliveryRef())
        deliveryRef()(userInfo);
}

QDateTime coreNow() { return clockRef() ? clockRef()() : QDateTime::currentDateTimeUtc(); }

void setCoreClock(std::function<QDateTime()> now) { clockRef() = std::move(now); }
