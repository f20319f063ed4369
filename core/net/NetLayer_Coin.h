#pragma once
#include "core/session/VBMyCoinDetail.h"
#include "platform/foundation/Http.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <functional>
#include <memory>

// The coin calls: the member's detail and the rules, the login and online
// rewards, the share count; and the online-time timer. Each kind keeps its
// last request (the two reward claims share one slot); the detail reads also
// come in a form that takes the caller's slot, so that a page's read never
// cancels the session's. A cancelled request calls neither block. Main
// thread only.
class NetLayer_Coin : public QObject {
    Q_OBJECT
public:
    using Callback = std::function<void()>;

    // Creating it arms the online-time timer when the rule allows.
    static NetLayer_Coin& sharedInstance();

    // "uscore/current" for the member: complete(detail); building the detail
    // sets the member's balance and schedules the daily reset. A reply that
    // lands once that member is no longer logged in calls nothing. Without a
    // slot it takes the session's own (the start-up and login fetches).
    static void getUserCoinDetailViaUserID(const QVariant& woId,
                                           std::function<void(std::shared_ptr<VBMyCoinDetail>)> complete,
                                           Callback failure);
    static void getUserCoinDetailViaUserID(platform::HttpOperationPtr& slot, const QVariant& woId,
                                           std::function<void(std::shared_ptr<VBMyCoinDetail>)> complete,
                                           Callback failure);
    // "uscore/current" for another member; no session state changes.
    static void getUserCoinDetailUserID(const QVariant& woId,
                                        std::function<void(std::shared_ptr<VBHisCoinDetail>)> complete,
                                        Callback failure);
    static void getUserCoinDetailUserID(platform::HttpOperationPtr& slot, const QVariant& woId,
                                        std::function<void(std::shared_ptr<VBHisCoinDetail>)> complete,
                                        Callback failure);
    // "uscore/config": the rules while no member detail is at hand.
    static void getUserCoinConfigComplete(std::function<void(std::shared_ptr<VBMyCoinDetail>)> complete,
                                          Callback failure);
    // "uscore/add" with "type" "login" or "duration".
    static void userCoinLoginRewardAddRequestComplete(Callback complete, Callback failure);
    static void userCoinOnlineRewardAddRequestComplete(Callback complete, Callback failure);
    // "share/addShareTimes" for exactly one of a post id and a wall-item id
    // while logged in; otherwise failure without sending.
    static void shareTimesAddRequestWithTopicID(const QVariant& topicId, const QVariant& picId, int platform,
                                                Callback complete, Callback failure);
    // Start-up: the member's detail (or the rules when logged out) becomes
    // the session's, "NOTE_USER_INFO_REFRESHED" is posted, then `complete`;
    // nothing when the session's member has changed meanwhile.
    static void firstCoinDetailOrConfigRequestComplete(Callback complete);

    // The online-time timer: armed (300 s) only while logged in and the
    // online kind is eligible; on firing it claims once and raises the
    // counters without a prompt.
    static void resetOnlineDurationTimer();
    static void invalidateOnlineDurationTimer();
    void onlineDurationArrivedAction();
    bool isOnlineDurationTimerArmed() const { return m_onlineDurationTimer && m_onlineDurationTimer->isActive(); }
    // Seconds of the timer (300 by default).
    static void setOnlineDuration(double seconds);

private:
    NetLayer_Coin();
    void armOnlineTimer();
    void stopOnlineTimer();
    QPointer<QTimer> m_onlineDurationTimer;
    platform::HttpOperationPtr m_userCoinDetailRequest;
    platform::HttpOperationPtr m_userCoinConfigRequest;
    platform::HttpOperationPtr m_userCoinOnlineRequest;
    platform::HttpOperationPtr m_userCoinBaseInfoRequest;
    platform::HttpOperationPtr m_shareTimesAddRequest;
};
