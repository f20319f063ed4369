/*
 * Holds the replaceable prompt and notification implementations, with working defaults until
 * others are installed. Each sits in a function-local static, so it is created on first use
 * whatever the start-up order. The default scheduler arms a clock timer per notification; when one
 * fires, its user info goes through `deliverLocalNotification` to the installed handler.
 */
#include "core/session/CoreHooks.h"

#include "platform/foundation/Clock.h"

#include <QSet>

CorePrompts::~CorePrompts() = default;
LocalNotificationScheduler::~LocalNotificationScheduler() = default;

namespace {

class SilentPrompts : public CorePrompts {
public:
    void promptJustText(const QString&) override {}
    void showCoinPrompt(int) override {}
    void showCoinPopup(int) override {}
    void showCapHint(int) override {}
    void showLoginTips(std::function<void()>, std::function<void()>) override {}
};

std::shared_ptr<CorePrompts>& promptsRef()
{
    static std::shared_ptr<CorePrompts> p = std::make_shared<SilentPrompts>();
    return p;
}

class TimerScheduler : public LocalNotificationScheduler {
public:
    // Pending callbacks capture `this`, so they must be cancelled before the scheduler goes, for
    // instance when another one replaces it.
    ~TimerScheduler() override { cancelAllLocalNotifications(); }
    void cancelAllLocalNotifications() override
    {
        for (quint64 id : std::as_const(m_pending))
            platform::Clock::cancel(id);
        m_pending.clear();
    }
    quint64 scheduleLocalNotification(const QDateTime& fireDate, const QVariantMap& userInfo) override
    {
        // The id is known only after callAt returns, when the callback has already been built; the
        // shared box lets the callback read it later.
        auto id = std::make_shared<quint64>(0);
        *id = platform::Clock::callAt(fireDate.toMSecsSinceEpoch() * 1000, [this, id, userInfo] {
            // Forgotten before delivery, so a handler that cancels or schedules no longer finds
            // the fired timer among the pending ones.
            m_pending.remove(*id);
            deliverLocalNotification(userInfo);
        });
        m_pending.insert(*id);
        return *id;
    }

private:
    QSet<quint64> m_pending;
};

std::shared_ptr<LocalNotificationScheduler>& schedulerRef()
{
    // Never destroyed: at exit the clock's timer table may already be gone,
    // and the default scheduler's destructor would cancel into it.
    static auto* s = new std::shared_ptr<LocalNotificationScheduler>(std::make_shared<TimerScheduler>());
    return *s;
}

std::function<void(const QVariantMap&)>& deliveryRef()
{
    static std::function<void(const QVariantMap&)> h;
    return h;
}

} // namespace

void setCorePrompts(std::shared_ptr<CorePrompts> prompts)
{
    // Null restores the silent default, which is why `corePrompts` can dereference without a test.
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
    // With no handler installed the notification is dropped, not kept for later.
    if (deliveryRef())
        deliveryRef()(userInfo);
}
