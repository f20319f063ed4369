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
    sharedInstance().follow(true, taId, std::move(success), std::move(failure));
}

void NetLayer::unwatchFriendWithTaId(const QVariant& taId, Callback success, OutcomeCallback failure)
{
    sharedInstance().follow(false, taId, std::move(success), std::move(failure));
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

    // The caller's success comes after the award (follow) or the prompt
    // (unfollow); every other end tells the caller how it ended.
    auto succeeded = [watch, success] {
        if (watch)
            CoinAward::awardAt(CoinAwardPlace::Follow);
        else
            corePrompts().promptJustText(QStringLiteral("关注取消成功"));
        if (success)
            success();
    };
    return NetOperation::operationWithPath(
        watch ? QStringLiteral("friend/addFrnd") : QStringLiteral("friend/delFrnd"), params,
        outcomeReply(succeeded, failure), outcomeFailure(failure));
}

void NetLayer::follow(bool watch, const QVariant& taId, Callback success, OutcomeCallback failure)
{
    platform::HttpOperationPtr request = buildFollowRequest(watch, taId, success, failure);
    auto it = m_requests.find(key(taId));
    if (it != m_requests.end()) {
        if (it->request)
            it->request->cancel();
        m_requests.erase(it);
    }
    m_requests.insert(key(taId), FollowEntry{watch, request, std::move(success), std::move(failure)});

    if (VovePortal::share().isLogin()) {
        request->start();
        post(kNoteLoginPass);
    } else {
        m_waitingTaId = taId;
        commonPoboTipsView();
    }
}

void NetLayer::commonPoboTipsView()
{
    corePrompts().showLoginTips([this] { confirmButtonAction(); });
}

void NetLayer::confirmButtonAction()
{
    // The gate hands back the member id, so that the waiting request is found.
    VovePortal::share().loginConfigDelegate(LoginCallback(this, &NetLayer::loginSuccess), m_waitingTaId);
}

void NetLayer::loginSuccess(const QVariant& taId)
{
    auto it = m_requests.find(key(taId));
    if (!platform::isNil(taId) && it != m_requests.end() && it->request && it->request->state() == platform::HttpOperation::State::Ready) {
        // The waiting request was built while logged out; it is built again
        // with the member who has just logged in.
        FollowEntry entry = *it;
        entry.request = buildFollowRequest(entry.watch, taId, entry.success, entry.failure);
        *it = entry;
        entry.request->start();
        if (auto pobo = DataCenter::poboUserWithID(key(taId)))
            pobo->isfriend = entry.watch;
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

void NetLayer::uploadLocation(Callback success)
{
    auto user = sessionUser();
    if (!user || user->token().isEmpty())
        return;
    // No fix, no upload: a missing position is not sent as 0, 0.
    const std::optional<Coordinate> fix = m_locationProvider ? m_locationProvider() : std::nullopt;
    if (!fix || !(fix->latitude >= -90 && fix->latitude <= 90 && fix->longitude >= -180 && fix->longitude <= 180))
        return;
    QVariantMap params;
    params.insert(QStringLiteral("geolat"), QString::asprintf("%f", fix->latitude));
    params.insert(QStringLiteral("geolong"), QString::asprintf("%f", fix->longitude));
    params.insert(QStringLiteral("token"), user->token());
    NetOperation::cancelSlot(m_upLocationRequest);
    m_locationRetry.stop();
    m_upLocationRequest = NetOperation::operationStartImmediatelyWithPath(
        QStringLiteral("nearby/setLocation"), params,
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
