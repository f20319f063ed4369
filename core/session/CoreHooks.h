#pragma once
#include <QDateTime>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>

// Seams between the core's models and data layers and the parts that show
// things or own platform services (prompts, tips, coin popups, the local
// notification of the application object). Each part installs
// its implementation at start-up; until then the defaults below stand in.

// What award places, data layers and stored accounts show.
class CorePrompts {
public:
    virtual ~CorePrompts();
    // The one-second text prompt.
    virtual void promptJustText(const QString& text) = 0;
    // The "+N" coin prompt.
    virtual void showCoinPrompt(int coinCount) = 0;
    // The coin popup of a kind (1 daily login, 8 share), kept below a
    // registration-complete view when one shows.
    virtual void showCoinPopup(int type) = 0;
    // The hint that a kind has reached its cap, kept below coin popups.
    virtual void showCapHint(int kind) = 0;
    // The login tips; `confirm` runs when the member taps their right button,
    // `dismissed` when they close them with the left one.
    virtual void showLoginTips(std::function<void()> confirm, std::function<void()> dismissed = {}) = 0;
    // An alert with one button and no delegate (an empty title shows none).
    virtual void showAlert(const QString& title, const QString& message, const QString& button)
    {
        Q_UNUSED(title) Q_UNUSED(message) Q_UNUSED(button)
    }
};
void setCorePrompts(std::shared_ptr<CorePrompts> prompts);
CorePrompts& corePrompts();

// One local notification at a time for the coin reset.
class LocalNotificationScheduler {
public:
    virtual ~LocalNotificationScheduler();
    virtual void cancelAllLocalNotifications() = 0;
    // Returns an id for the scheduled notification.
    virtual quint64 scheduleLocalNotification(const QDateTime& fireDate, const QVariantMap& userInfo) = 0;
};
// The default delivers in process on the platform clock's main-thread timer
// and hands the user info to the delivery handler.
void setLocalNotificationScheduler(std::shared_ptr<LocalNotificationScheduler> scheduler);
LocalNotificationScheduler& localNotificationScheduler();
void setLocalNotificationDeliveryHandler(std::function<void(const QVariantMap&)> handler);
void deliverLocalNotification(const QVariantMap& userInfo);
