#include "core/net/NetLayer.h"

#include "core/net/NetLayer_Coin.h"
#include "core/net/NetOperation.h"
#include "core/session/CoinAward.h"
#include "core/session/CoreHooks.h"
#include "core/session/DataCenter.h"
#include "core/session/PoboUser.h"
#include "core/session/VBUserStoreEntity.h"
#include "core/session/VovePortal.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Values.h"

namespace {

using platform::setObject2;

QString key(const QVariant& taId) { return platform::toText(taId); }

std::shared_ptr<VBUser> sessionUser() { return VovePortal::share().user(); }

void post(const QString& name) { platform::NotificationCenter::defaultCenter().post(name); }

bool isEmptyText(const QVariant& v) { return platform::isNil(v) || platform::toText(v).isEmpty(); }

// The member of a "pobo/info" reply: only an accepted reply whose "info" is
// the member asked for.
std::shared_ptr<VBUser> memberOf(const ServiceReply& reply, qint64 code, const QVariant& askedWoId)
{
    if (code != 0 || !reply.hasDictionary(QStringLiteral("info")))
        return nullptr;
    auto member = std::make_shared<VBUser>(VBUser::userFromJsonDic(reply.value(QStringLiteral("info"))));
    if (platform::isNil(member->woid()) || platform::toInteger(member->woid()) != platform::toInteger(askedWoId))
        return nullptr;
    return member;
}

// A count as the service writes one: a number, or its digits as text.
bool isCount(const QVariant& v)
{
    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int || v.typeId() == QMetaType::Double)
        return true;
    bool ok = false;
    if (v.typeId() == QMetaType::QString)
        v.toString().trimmed().toLongLong(&ok);
    return ok;
}

// A call whose caller learns how it ended: a code-0 reply runs done; a
// refusal (with the service's code and "desc") or a transport failure reaches
// failure.
NetOperation::Success outcomeReply(NetLayer::Callback done, NetLayer::OutcomeCallback failure)
{
    return [done, failure](platform::HttpOperation&, const ServiceReply& reply, qint64 code) {
        if (code == 0) {
            if (done)
                done();
            return;
        }
        if (!failure)
            return;
        NetLayer::Outcome o;
        o.kind = NetLayer::Outcome::Kind::Refused;
        o.code = code;
        o.desc = platform::toText(reply.mapFor(QStringLiteral("bstatus")).value(QStringLiteral("desc")));
        failure(o);
    };
}

NetOperation::Failure outcomeFailure(NetLayer::OutcomeCallback failure)
{
    return [failure](platform::HttpOperation&, const platform::HttpError& error) {
        if (!failure)
            return;
        NetLayer::Outcome o;
        o.kind = NetLayer::Outcome::Kind::Failed;
        o.error = error;
        failure(o);
    };
}

double& locationRetrySeconds()
{
    static double s = 5.0;
    return s;
}

} // namespace

NetLayer& NetLayer::sharedInstance()
{
    static NetLayer* instance = new NetLayer; // lives as long as the process
    return *instance;
}

NetLayer::NetLayer()
{
    m_locationRetry.setSingleShot(true);
    connect(&m_locationRetry, &QTimer::timeout, this, [this] {
        Callback success = m_locationRetrySuccess;
        uploadLocation(success);
    });
}

void NetLayer::setLocationProvider(LocationProvider provider) { sharedInstance().m_locationProvider = std::move(provider); }

void NetLayer::setLocationRetryDelay(double seconds) { locationRetrySeconds() = seconds; }

platform::HttpOperationPtr NetLayer::followRequestFor(const QVariant& taId) const
{
    return m_requests.value(key(taId)).request;
}

// Follow and unfollow -------------------------------------------------------

void NetLayer::watchFriendWithTaId(const QVariant& taId, Callback success, OutcomeCallback failure)
{
    sharedInstance().follow(true, taId, {}, std::move(success), std::move(failure));
}

void NetLayer::unwatchFriendWithTaId(const QVariant& taId, Callback success, OutcomeCallback failure)
{
    sharedInstance().follow(false, taId, {}, std::move(success), std::move(failure));
}

void NetLayer::followFriendWithTaId(bool watch, const QVariant& taId, Callback started, Callback success,
                                    OutcomeCallback failure)
{
    sharedInstance().follow(watch, taId, std::move(started), std::move(success), std::move(failure));
}

platform::HttpOperationPtr NetLayer::buildFollowRequest(bool watch, const QVariant& taId, Callback success,
                                                        OutcomeCallback failure)
{
    QVariantMap params;
    if (auto user = sessionUser()) {
        setObject2(params, QStringLiteral("woId"), user->woid());
        setObject2(params, QStringLiteral("tId"), user->tId());
    }
    setObject2(params, QStringLiteral("friendWoId"), taId);

    // The kept entry ends with its own call, never with a newer one's.
    const QString member = key(taId);
    auto release = [member](platform::HttpOperation& op) {
        QHash<QString, FollowEntry>& requests = sharedInstance().m_requests;
        auto it = requests.find(member);
        if (it != requests.end() && it->request.get() == &op)
            requests.erase(it);
    };
    // The caller's success comes after the award (follow) or the prompt
    // (unfollow); every other end tells the caller how it ended, and puts the
    // nearby member back unless a newer call took over.
    auto succeeded = [watch, success] {
        if (watch)
            CoinAward::awardAt(CoinAwardPlace::Follow);
        else
            corePrompts().promptJustText(QStringLiteral("关注取消成功"));
        if (success)
            success();
    };
    auto ended = [member, watch, failure](const Outcome& outcome) {
        if (!(outcome.kind == Outcome::Kind::Failed && outcome.error.isCancellation()))
            if (auto pobo = DataCenter::poboUserWithID(member))
                pobo->isfriend = !watch;
        if (failure)
            failure(outcome);
    };
    return NetOperation::operationWithPath(
        watch ? QStringLiteral("friend/addFrnd") : QStringLiteral("friend/delFrnd"), params,
        [release, reply = outcomeReply(succeeded, ended)](platform::HttpOperation& op, const ServiceReply& r,
                                                           qint64 code) {
            release(op);
            reply(op, r, code);
        },
        [release, fail = outcomeFailure(ended)](platform::HttpOperation& op, const platform::HttpError& error) {
            release(op);
            fail(op, error);
        });
}

void NetLayer::follow(bool watch, const QVariant& taId, Callback started, Callback success, OutcomeCallback failure)
{
    const QString member = key(taId);
    // A newer call for the member replaces the older one, whose failure
    // tells the cancellation.
    if (auto it = m_requests.find(member); it != m_requests.end()) {
        const platform::HttpOperationPtr older = it->request;
        m_requests.erase(it);
        if (older)
            older->cancel();
    }
    // One call waits for a login at a time: the tips and the gate answer
    // only the latest. A call made logged in means the waiting one's login
    // came some other way, and the gate will not hand it back.
    endWaitingFollow();
    const bool loggedIn = VovePortal::share().isLogin();
    FollowEntry entry{watch, buildFollowRequest(watch, taId, success, failure), std::move(started), success, failure};
    m_requests.insert(member, std::move(entry));

    if (loggedIn) {
        startFollow(member);
        post(kNoteLoginPass);
    } else {
        m_waitingTaId = taId;
        commonPoboTipsView();
    }
}

void NetLayer::startFollow(const QString& member)
{
    auto it = m_requests.find(member);
    if (it == m_requests.end() || !it->request)
        return;
    const FollowEntry entry = *it;
    entry.request->start();
    if (auto pobo = DataCenter::poboUserWithID(member))
        pobo->isfriend = entry.watch;
    if (entry.started)
        entry.started();
}

void NetLayer::endWaitingFollow()
{
    if (platform::isNil(m_waitingTaId))
        return;
    const QString member = key(m_waitingTaId);
    m_waitingTaId = QVariant();
    auto it = m_requests.find(member);
    if (it == m_requests.end() || !it->request || it->request->state() != platform::HttpOperation::State::Ready)
        return;
    const OutcomeCallback failure = it->failure;
    m_requests.erase(it);
    if (failure) {
        Outcome o;
        o.kind = Outcome::Kind::NotSent;
        failure(o);
    }
}

void NetLayer::commonPoboTipsView()
{
    corePrompts().showLoginTips([this] { confirmButtonAction(); }, [this] { loginTipsDismissed(); });
}

void NetLayer::confirmButtonAction()
{
    // The gate hands back the member id, so that the waiting request is found.
    VovePortal::share().loginConfigDelegate(LoginCallback(this, &NetLayer::loginSuccess), m_waitingTaId);
}

void NetLayer::loginTipsDismissed() { endWaitingFollow(); }

void NetLayer::loginSuccess(const QVariant& taId)
{
    const QString member = key(taId);
    auto it = m_requests.find(member);
    if (!platform::isNil(taId) && it != m_requests.end() && it->request
        && it->request->state() == platform::HttpOperation::State::Ready) {
        // The waiting request was built while logged out; it is built again
        // with the member who has just logged in.
        it->request = buildFollowRequest(it->watch, taId, it->success, it->failure);
        startFollow(member);
    }
    m_waitingTaId = QVariant();
    post(kNoteLoginPass);
}

// Click statistics -----------------------------------------------------------

void NetLayer::countDoClickRequestAction(const QString& flag, const QVariant& paraId)
{
    QVariantMap params;
    setObject2(params, QStringLiteral("flag"), flag.isNull() ? QVariant() : QVariant(flag));
    setObject2(params, QStringLiteral("para"), paraId);
    NetOperation::operationStartImmediatelyWithPath(QStringLiteral("stat/doClick"), params, {}, {});
}

// Unread count ---------------------------------------------------------------

void NetLayer::getUnreadMessageCount()
{
    NetLayer& self = sharedInstance();
    DataCenter& center = DataCenter::singleton();
    auto user = sessionUser();
    if (!user || platform::isNil(user->woid())) {
        center.setUnreadMsgCount(0);
        post(kNoteUnreadMsgCountChanged);
        return;
    }
    const QDateTime now = platform::Clock::now();
    const QDateTime last = center.unreadMsgCountLastFetchDate();
    if (last.isValid() && last.msecsTo(now) < 1000)
        return;
    center.setUnreadMsgCountLastFetchDate(now);
    QVariantMap params;
    setObject2(params, QStringLiteral("woId"), user->woid());
    self.m_unReadMessageCountRequest = NetOperation::operationStartImmediatelyWithPath(
        QStringLiteral("message/unReadMsgCount"), params,
        [](platform::HttpOperation&, const ServiceReply& reply, qint64 code) {
            // Counts the reply does not hold are not zeroes: the badges stay.
            const QVariant unread = reply.value(QStringLiteral("unReadMsgCount"));
            const QVariant groupNews = reply.value(QStringLiteral("grupNewsNum"));
            if (code != 0 || !isCount(unread) || !isCount(groupNews))
                return;
            DataCenter& c = DataCenter::singleton();
            c.setUnreadMsgCount(platform::toInt(unread));
            c.setGroupNewsNum(platform::toInt(groupNews));
            post(kNoteUnreadMsgCountChanged);
        },
        {});
}

// Member data ----------------------------------------------------------------

void NetLayer::userInfoRequestComplete(Callback complete, Callback failure)
{
    NetLayer& self = sharedInstance();
    auto user = sessionUser();
    if (!user || platform::isNil(user->woid()))
        return;
    NetOperation::cancelSlot(self.m_userInfoRequest);
    QVariantMap params;
    setObject2(params, QStringLiteral("woId"), user->woid());
    self.m_userInfoRequest = NetOperation::operationStartImmediatelyWithPath(
        QStringLiteral("pobo/info"), params,
        [complete, failure, asked = user->woid()](platform::HttpOperation&, const ServiceReply& reply, qint64 code) {
            // A reply without the member asked for, or for a member who is no
            // longer the session's, keeps the session as it is.
            auto fresh = memberOf(reply, code, asked);
            const auto now = sessionUser();
            if (!fresh || !now || platform::toInteger(now->woid()) != platform::toInteger(asked)) {
                if (failure)
                    failure();
                return;
            }
            // The reply need not repeat the session's credentials.
            if (auto old = sessionUser()) {
                if (fresh->token().isEmpty() && !old->token().isEmpty())
                    fresh->setToken(old->token());
                if (platform::isNil(fresh->tId()))
                    fresh->setTId(old->tId());
            }
            VovePortal::share().setUser(fresh);
            VBUserStoreEntity::saveCurrentUserAccount();
            if (complete)
                complete();
        },
        [failure](platform::HttpOperation&, const platform::HttpError&) {
            if (failure)
                failure();
        });
}

void NetLayer::userInfoRequestWithWoID(const QVariant& woId, std::function<void(std::shared_ptr<VBUser>)> complete,
                                       Callback failure)
{
    if (platform::isNil(woId))
        return;
    NetLayer& self = sharedInstance();
    NetOperation::cancelSlot(self.m_userInfoRequest2);
    QVariantMap params;
    setObject2(params, QStringLiteral("woId"), woId);
    self.m_userInfoRequest2 = NetOperation::operationStartImmediatelyWithPath(
        QStringLiteral("pobo/info"), params,
        [complete, failure, woId](platform::HttpOperation&, const ServiceReply& reply, qint64 code) {
            auto member = memberOf(reply, code, woId);
            if (!member) {
                if (failure)
                    failure();
                return;
            }
            if (complete)
                complete(member);
        },
        [failure](platform::HttpOperation&, const platform::HttpError&) {
            if (failure)
                failure();
        });
}

void NetLayer::ifUserLoginedWithWoID(const QVariant& woId, const QString& token, const QVariant& tId,
                                     std::function<void(qint64)> complete, Callback failure)
{
    NetLayer& self = sharedInstance();
    NetOperation::cancelSlot(self.m_userIfLoginedRequest);
    QVariantMap params;
    setObject2(params, QStringLiteral("woId"), woId);
    // Always sent: without it the request would carry the session's own token,
    // and the check would be about the logged-in member instead.
    params.insert(QStringLiteral("token"), token.isNull() ? QString(QLatin1String("")) : token);
    setObject2(params, QStringLiteral("tId"), tId);
    self.m_userIfLoginedRequest = NetOperation::operationStartImmediatelyWithPath(
        QStringLiteral("user/ifLogined"), params,
        [complete](platform::HttpOperation&, const ServiceReply&, qint64 code) {
            if (complete)
                complete(code);
        },
        // A check cancelled by a newer one is no transport failure.
        NetOperation::failureUnlessCancelled(std::move(failure)));
}

// City, video report, collect --------------------------------------------------

namespace {

NetOperation::Failure transportFailure(NetLayer::Callback failure)
{
    return [failure](platform::HttpOperation&, const platform::HttpError&) {
        if (failure)
            failure();
    };
}

} // namespace

void NetLayer::setUserCityWithCityName(const QVariant& cityName, Callback complete, OutcomeCallback failure)
{
    auto notSent = [failure] {
        if (!failure)
            return;
        Outcome o;
        o.kind = Outcome::Kind::NotSent;
        failure(o);
    };
    auto user = sessionUser();
    if (isEmptyText(cityName) || !user) {
        notSent();
        return;
    }
    QVariant tId = user->tId();
    const QString token = user->token();
    if (platform::isNil(tId)) {
        if (token.isEmpty()) {
            notSent();
            return;
        }
        tId = 0;
    }
    NetLayer& self = sharedInstance();
    NetOperation::cancelSlot(self.m_citySetRequest);
    QVariantMap params;
    setObject2(params, QStringLiteral("tId"), tId);
    setObject2(params, QStringLiteral("token"), token.isEmpty() ? QString(QLatin1String("")) : token);
    setObject2(params, QStringLiteral("cityName"), cityName);
    self.m_citySetRequest = NetOperation::operationStartImmediatelyWithPath(
        QStringLiteral("user/setCity"), params,
        outcomeReply(complete, failure), outcomeFailure(failure));
}

void NetLayer::timeoutVideosReportWithFileID(const QVariant& fileId, Callback complete, Callback failure)
{
    if (platform::isNil(fileId))
        return;
    NetLayer& self = sharedInstance();
    NetOperation::cancelSlot(self.m_timeoutVideosReportRequest);
    QVariantMap params;
    params.insert(QStringLiteral("mtype"), QStringLiteral("video"));
    params.insert(QStringLiteral("stype"), QStringLiteral("timeout"));
    setObject2(params, QStringLiteral("itemId"), fileId);
    self.m_timeoutVideosReportRequest = NetOperation::operationStartImmediatelyWithPath(
        QStringLiteral("common/report"), params, NetOperation::codeZeroOr(complete, failure),
        transportFailure(failure));
}

void NetLayer::collectPicWithPicOwnerWoID(const QVariant& ownerWoId, const QVariant& picId, Callback success,
                                          Callback failure)
{
    NetLayer& self = sharedInstance();
    NetOperation::cancelSlot(self.m_photoCollectRequest);
    QVariantMap params;
    if (auto user = sessionUser()) {
        setObject2(params, QStringLiteral("fWoId"), user->woid());
        if (!user->token().isEmpty())
            setObject2(params, QStringLiteral("token"), user->token());
        setObject2(params, QStringLiteral("tId"), user->tId());
    }
    setObject2(params, QStringLiteral("woId"), ownerWoId);
    setObject2(params, QStringLiteral("picId"), picId);
    self.m_photoCollectRequest = NetOperation::operationStartImmediatelyWithPath(
        QStringLiteral("share/favorite"), params,
        [success, failure](platform::HttpOperation&, const ServiceReply&, qint64 code) {
            if (code == 0) {
                corePrompts().promptJustText(QStringLiteral("收藏成功"));
                if (success)
                    success();
                return;
            }
            corePrompts().promptJustText(code == 204 ? QStringLiteral("早已收藏") : QStringLiteral("收藏失败"));
            if (failure)
                failure();
        },
        [failure](platform::HttpOperation&, const platform::HttpError&) {
            corePrompts().promptJustText(QStringLiteral("收藏失败"));
            if (failure)
                failure();
        });
}

// Position upload --------------------------------------------------------------

void NetLayer::setUserLocationSuccess(Callback success) { sharedInstance().uploadLocation(std::move(success)); }

QString NetLayer::degreesText(double degrees) { return QString::asprintf("%f", degrees); }

std::optional<QVariantMap> NetLayer::locationParameters(double latitude, double longitude, const QString& token)
{
    if (token.isEmpty() || !(latitude >= -90 && latitude <= 90 && longitude >= -180 && longitude <= 180))
        return std::nullopt;
    return QVariantMap{{QStringLiteral("geolat"), degreesText(latitude)},
                       {QStringLiteral("geolong"), degreesText(longitude)},
                       {QStringLiteral("token"), token}};
}

void NetLayer::uploadLocation(Callback success)
{
    auto user = sessionUser();
    // No fix, no upload: a missing position is not sent as 0, 0.
    const std::optional<Coordinate> fix = m_locationProvider ? m_locationProvider() : std::nullopt;
    if (!user || !fix)
        return;
    const std::optional<QVariantMap> params = locationParameters(fix->latitude, fix->longitude, user->token());
    if (!params)
        return;
    NetOperation::cancelSlot(m_upLocationRequest);
    m_locationRetry.stop();
    m_upLocationRequest = NetOperation::operationStartImmediatelyWithPath(
        QStringLiteral("nearby/setLocation"), *params,
        [success](platform::HttpOperation&, const ServiceReply&, qint64) {
            if (success)
                success();
        },
        [this, success](platform::HttpOperation&, const platform::HttpError& error) {
            // A cancelled upload was replaced by a newer one: no retry for it.
            if (error.isCancellation())
                return;
            m_locationRetrySuccess = success;
            m_locationRetry.start(int(locationRetrySeconds() * 1000));
        });
}

// Wiring --------------------------------------------------------------------------

void NetLayer::installCoreServices()
{
    CoinAward::installSessionServices();
    SessionServices& s = VovePortal::services();
    s.saveCurrentUserAccount = [] { VBUserStoreEntity::saveCurrentUserAccount(); };
    s.fetchCoinDetail = [](const QVariant& woid, std::function<void(std::shared_ptr<VBMyCoinDetail>)> done) {
        NetLayer_Coin::getUserCoinDetailViaUserID(woid, std::move(done), {});
    };
    StoredAccountServices& a = VBUserStoreEntity::services();
    a.ifUserLogined = [](const QVariant& woid, const QString& token, const QVariant& tId,
                         std::function<void(int)> complete, std::function<void()> failure) {
        ifUserLoginedWithWoID(woid, token, tId, [complete](qint64 code) { complete(int(code)); }, std::move(failure));
    };
    a.userInfo = [](const QVariant& woid, std::function<void(std::shared_ptr<VBUser>)> complete,
                    std::function<void()> failure) { userInfoRequestWithWoID(woid, std::move(complete), std::move(failure)); };
}
