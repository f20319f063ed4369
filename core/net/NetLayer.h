#pragma once
#include "core/session/VBUser.h"
#include "platform/foundation/Http.h"

#include <QHash>
#include <QObject>
#include <QTimer>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

// The member calls that many screens share: follow and unfollow, the unread
// count, the member's own data and another member's profile, the stored-login
// check, the city, the video-timeout report, the position upload, collecting
// a picture and click statistics. Each kind of call keeps its last request so
// that a new call of that kind cancels the old one. Main thread only.
class NetLayer : public QObject {
    Q_OBJECT
public:
    using Callback = std::function<void()>;

    // How a follow or unfollow ended, so that screens can show the true state.
    struct Outcome {
        // NotSent: the call had nothing to send (no member, no value), or
        // the follow waiting for a login ended without one (tips dismissed,
        // another follow made meanwhile).
        enum class Kind { Succeeded, Refused, Failed, NotSent };
        Kind kind = Kind::Failed;
        qint64 code = 0;            // the service's code when refused
        QString desc;               // the service's "desc" when refused
        platform::HttpError error;  // transport failure or cancellation
    };
    using OutcomeCallback = std::function<void(const Outcome&)>;

    struct Coordinate {
        double latitude = 0;
        double longitude = 0;
    };
    // The member's last position fix, or none.
    using LocationProvider = std::function<std::optional<Coordinate>()>;

    static NetLayer& sharedInstance();

    // "friend/addFrnd": code 0 applies the follow award, then success.
    // One call per member: a newer follow or unfollow of the same member
    // cancels this one, whose failure then tells a cancellation. Logged out,
    // the login tips show and the call waits for a login from them. While
    // the request runs, the nearby member of that id shows the state asked
    // for; a refusal or failure puts it back. Screens use FollowToggle.
    static void watchFriendWithTaId(const QVariant& taId, Callback success, OutcomeCallback failure);
    // "friend/delFrnd": code 0 shows "关注取消成功", then success.
    static void unwatchFriendWithTaId(const QVariant& taId, Callback success, OutcomeCallback failure);
    // Either of the two, with `started` run when the request goes out (at
    // once while logged in, after the login otherwise; never when the tips
    // are dismissed).
    static void followFriendWithTaId(bool watch, const QVariant& taId, Callback started, Callback success,
                                     OutcomeCallback failure);
    // "stat/doClick" with "flag" and "para"; nothing is reported back.
    static void countDoClickRequestAction(const QString& flag, const QVariant& paraId);
    // "message/unReadMsgCount", at most one a second.
    static void getUnreadMessageCount();
    // "pobo/info" for the session member: replaces it and saves its account.
    static void userInfoRequestComplete(Callback complete, Callback failure);
    // "pobo/info" for another member; the session is not touched.
    static void userInfoRequestWithWoID(const QVariant& woId, std::function<void(std::shared_ptr<VBUser>)> complete,
                                        Callback failure);
    // "user/ifLogined": complete(code) for every reply, failure on a transport
    // failure; a check cancelled by a newer one calls neither.
    static void ifUserLoginedWithWoID(const QVariant& woId, const QString& token, const QVariant& tId,
                                      std::function<void(qint64 code)> complete, Callback failure);
    // "user/setCity"; the failure tells how the call ended (a new call
    // cancels the one before it, which then ends as cancelled).
    static void setUserCityWithCityName(const QVariant& cityName, Callback complete, OutcomeCallback failure);
    static void timeoutVideosReportWithFileID(const QVariant& fileId, Callback complete, Callback failure);
    // "nearby/setLocation": success for any reply; a transport failure tries
    // again 5 s later (one retry pending at most; a cancelled upload is not
    // retried). Nothing is sent without a token or without a position fix.
    static void setUserLocationSuccess(Callback success);
    // A position's degrees as the service reads them: "%f" text.
    static QString degreesText(double degrees);
    // What "nearby/setLocation" sends for a fix (the core's upload and the
    // nearby screen's own): nothing for a fix off the globe or without a token.
    static std::optional<QVariantMap> locationParameters(double latitude, double longitude, const QString& token);
    static void collectPicWithPicOwnerWoID(const QVariant& ownerWoId, const QVariant& picId, Callback success,
                                           Callback failure);

    // The follow road while logged out: the tips, their confirm button, their
    // dismissal (the waiting call ends unsent) and the login gate's callback
    // with the member id.
    void commonPoboTipsView();
    void confirmButtonAction();
    void loginTipsDismissed();
    void loginSuccess(const QVariant& taId);

    static void setLocationProvider(LocationProvider provider);
    // Seconds before the position upload is tried again (5 by default).
    static void setLocationRetryDelay(double seconds);
    // Wires the session, the stored accounts and the coin hooks to these calls.
    static void installCoreServices();

    // The follow or unfollow request kept for a member while it waits or runs
    // (null when none).
    platform::HttpOperationPtr followRequestFor(const QVariant& taId) const;
    bool isLocationRetryPending() const { return m_locationRetry.isActive(); }

private:
    NetLayer();
    void follow(bool watch, const QVariant& taId, Callback started, Callback success, OutcomeCallback failure);
    platform::HttpOperationPtr buildFollowRequest(bool watch, const QVariant& taId, Callback success,
                                                  OutcomeCallback failure);
    void startFollow(const QString& member);
    void endWaitingFollow();
    void uploadLocation(Callback success);

    struct FollowEntry {
        bool watch = true;
        platform::HttpOperationPtr request;
        Callback started;
        Callback success;
        OutcomeCallback failure;
    };
    QHash<QString, FollowEntry> m_requests;
    QVariant m_waitingTaId;
    platform::HttpOperationPtr m_unReadMessageCountRequest;
    platform::HttpOperationPtr m_userInfoRequest;
    platform::HttpOperationPtr m_userInfoRequest2;
    platform::HttpOperationPtr m_userIfLoginedRequest;
    platform::HttpOperationPtr m_citySetRequest;
    platform::HttpOperationPtr m_timeoutVideosReportRequest;
    platform::HttpOperationPtr m_upLocationRequest;
    platform::HttpOperationPtr m_photoCollectRequest;
    QTimer m_locationRetry;
    Callback m_locationRetrySuccess;
    LocationProvider m_locationProvider;
};

inline const QString kNoteLoginPass = QStringLiteral("NOTE_LOGIN_PASS");
inline const QString kNoteUnreadMsgCountChanged = QStringLiteral("NOTE_UNREAD_MSG_COUNT_CHANGED");
