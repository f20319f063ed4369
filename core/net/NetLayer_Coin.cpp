/*
 * Sends the coin requests through NetOperation and turns their replies into detail objects or
 * plain complete/failure calls. A request's handle sits in a slot, and the next request of its
 * kind cancels what that slot holds before taking its place. Reads go through dataReply, which
 * needs code 0 and a "data" dictionary; reward claims and share counts look at the code alone. The
 * session's coin detail ties the parts together: the start-up fetch stores it, the single-shot
 * online timer consults it when armed, and the claim sent when the timer fires raises counters on
 * it.
 */
#include "core/net/NetLayer_Coin.h"

#include "core/net/NetOperation.h"
#include "core/session/CoinAward.h"
#include "core/session/DataCenter.h"
#include "core/session/VovePortal.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Values.h"

namespace {

// Read at the moment a timer is armed, so a changed value applies from the next arming and leaves
// a running timer as it is.
double& onlineSeconds()
{
    static double s = 300.0;
    return s;
}

QVariantMap dataOf(const ServiceReply& reply) { return reply.mapFor(QStringLiteral("data")); }

// A reply whose "data" dictionary read() turns into the result; a refused
// reply or one without that dictionary is a failure.
template <class Detail>
NetOperation::Success dataReply(std::shared_ptr<Detail> (*read)(const QVariantMap&),
                                std::function<void(std::shared_ptr<Detail>)> complete, NetLayer_Coin::Callback failure)
{
    // Code 0 alone is not enough: a reply with code 0 but no "data" dictionary goes to failure,
    // just like one with code 5.
    return [read, complete, failure](platform::HttpOperation&, const ServiceReply& reply, qint64 code) {
        if (code != 0 || !reply.hasDictionary(QStringLiteral("data"))) {
            if (failure)
                failure();
            return;
        }
        // Runs even when complete is empty, because reading the member's own detail has effects of
        // its own on the session.
        auto detail = read(dataOf(reply));
        if (complete)
            complete(detail);
    };
}

// "uscore/current" for woId, read as Detail; a new call replaces the one in its slot.
void currentDetail(platform::HttpOperationPtr& slot, const QVariant& woId, NetLayer_Coin::Callback failure,
                   NetOperation::Success success)
{
    // Tested before the slot is touched, so a call without an id fails at once and leaves a
    // request already in the slot running.
    if (platform::isNil(woId)) {
        if (failure)
            failure();
        return;
    }
    // The old request must be cancelled while the slot still holds it; once the slot is
    // overwritten below, this code has no handle left to cancel it with. Its cancellation is
    // swallowed by failureUnlessCancelled, so the replaced caller hears nothing.
    NetOperation::cancelSlot(slot);
    QVariantMap params;
    params.insert(QStringLiteral("woId"), woId);
    slot = NetOperation::operationStartImmediatelyWithPath(QStringLiteral("uscore/current"), params,
                                                          std::move(success),
                                                          NetOperation::failureUnlessCancelled(failure));
}

// The member's own detail: reading it writes the session member's balance,
// so a reply that lands once that member is no longer logged in (a logout, a
// switch of account) is dropped unread, as a cancelled one is.
void ownDetail(platform::HttpOperationPtr& slot, const QVariant& woId,
               std::function<void(std::shared_ptr<VBMyCoinDetail>)> complete, NetLayer_Coin::Callback failure)
{
    // failure is copied here because it is needed twice: for a refused reply, and below for a
    // request that does not get through.
    auto read = dataReply<VBMyCoinDetail>(&VBMyCoinDetail::objectFromCurrentDetailDictionary, std::move(complete),
                                          failure);
    // woId is captured by value and compared when the reply lands, not when the request is sent.
    // The test stands in front of read, since checking inside complete would come after the
    // balance had been written.
    auto success = [woId, read](platform::HttpOperation& op, const ServiceReply& reply, qint64 code) {
        if (VovePortal::share().isSessionMember(woId))
            read(op, reply, code);
    };
    currentDetail(slot, woId, std::move(failure), std::move(success));
}

// Needs no session check like the one in ownDetail: another member's detail stays valid whoever is
// logged in when it arrives.
void otherDetail(platform::HttpOperationPtr& slot, const QVariant& woId,
                 std::function<void(std::shared_ptr<VBHisCoinDetail>)> complete, NetLayer_Coin::Callback failure)
{
    auto success =
        dataReply<VBHisCoinDetail>(&VBHisCoinDetail::objectFromCurrentDetailDictionary, std::move(complete), failure);
    currentDetail(slot, woId, std::move(failure), std::move(success));
}

} // namespace

NetLayer_Coin& NetLayer_Coin::sharedInstance()
{
    static NetLayer_Coin* instance = new NetLayer_Coin; // lives as long as the process
    return *instance;
}

// Arms through the member function. resetOnlineDurationTimer() would call sharedInstance() again
// while its static is still being initialised.
NetLayer_Coin::NetLayer_Coin() { armOnlineTimer(); }

// Does not create the shared instance, so a duration set before first use already holds for the
// timer the constructor arms.
void NetLayer_Coin::setOnlineDuration(double seconds) { onlineSeconds() = seconds; }

void NetLayer_Coin::getUserCoinDetailViaUserID(const QVariant& woId,
                                               std::function<void(std::shared_ptr<VBMyCoinDetail>)> complete,
                                               Callback failure)
{
    ownDetail(sharedInstance().m_userCoinDetailRequest, woId, std::move(complete), std::move(failure));
}

void NetLayer_Coin::getUserCoinDetailViaUserID(platform::HttpOperationPtr& slot, const QVariant& woId,
                                               std::function<void(std::shared_ptr<VBMyCoinDetail>)> complete,
                                               Callback failure)
{
    // The slot is used only during this call and no callback keeps a reference to it, so it need
    // not outlive the request.
    ownDetail(slot, woId, std::move(complete), std::move(failure));
}

void NetLayer_Coin::getUserCoinDetailUserID(const QVariant& woId,
                                            std::function<void(std::shared_ptr<VBHisCoinDetail>)> complete,
                                            Callback failure)
{
    // A slot apart from the one for the member's own detail, so looking at somebody else does not
    // cancel the session's fetch.
    otherDetail(sharedInstance().m_userCoinBaseInfoRequest, woId, std::move(complete), std::move(failure));
}

void NetLayer_Coin::getUserCoinDetailUserID(platform::HttpOperationPtr& slot, const QVariant& woId,
                                            std::function<void(std::shared_ptr<VBHisCoinDetail>)> complete,
                                            Callback failure)
{
    otherDetail(slot, woId, std::move(complete), std::move(failure));
}

void NetLayer_Coin::getUserCoinConfigComplete(std::function<void(std::shared_ptr<VBMyCoinDetail>)> complete,
                                              Callback failure)
{
    NetLayer_Coin& self = sharedInstance();
    // Passing std::nullopt makes the business parameters a bare "{}", without the token and tId
    // that a parameter map would be given.
    NetOperation::cancelSlot(self.m_userCoinConfigRequest);
    self.m_userCoinConfigRequest = NetOperation::operationStartImmediatelyWithPath(
        QStringLiteral("uscore/config"), std::nullopt,
        dataReply<VBMyCoinDetail>(&VBMyCoinDetail::objectFromConfigDictionary, std::move(complete), failure),
        NetOperation::failureUnlessCancelled(failure));
}

namespace {

// Only "type" is set here; businessParameters adds the logged-in member's token and tId. For a
// login claim {"type": "login"} thus grows to three entries when the member has a token.
void claim(const QString& type, NetLayer_Coin::Callback complete, NetLayer_Coin::Callback failure,
           platform::HttpOperationPtr& slot)
{
    NetOperation::cancelSlot(slot);
    QVariantMap params;
    params.insert(QStringLiteral("type"), type);
    slot = NetOperation::operationStartImmediatelyWithPath(QStringLiteral("uscore/add"), params,
                                                          NetOperation::codeZeroOr(complete, failure),
                                                          NetOperation::failureUnlessCancelled(failure));
}

} // namespace

void NetLayer_Coin::userCoinLoginRewardAddRequestComplete(Callback complete, Callback failure)
{
    // Takes the same slot as the duration claim, so whichever claim starts later cancels the other
    // and the earlier caller's blocks are not run.
    claim(QStringLiteral("login"), std::move(complete), std::move(failure), sharedInstance().m_userCoinOnlineRequest);
}

void NetLayer_Coin::userCoinOnlineRewardAddRequestComplete(Callback complete, Callback failure)
{
    claim(QStringLiteral("duration"), std::move(complete), std::move(failure),
          sharedInstance().m_userCoinOnlineRequest);
}

void NetLayer_Coin::shareTimesAddRequestWithTopicID(const QVariant& topicId, const QVariant& picId, int platformNo,
                                                    Callback complete, Callback failure)
{
    const bool hasTopic = !platform::isNil(topicId);
    const bool hasPic = !platform::isNil(picId);
    auto user = VovePortal::share().user();
    // The two flags are equal when both ids are given or neither is, and both cases are refused.
    // Past this point exactly one id is present, which the choice of key below relies on.
    if (!user || hasTopic == hasPic) {
        if (failure)
            failure();
        return;
    }
    QVariantMap params;
    platform::setObject2(params, QStringLiteral("woId"), user->woid());
    platform::setObject2(params, QStringLiteral("tId"), user->tId());
    // Once the map holds "token", businessParameters passes it on unchanged; without one it sets
    // tId from the session again.
    if (!user->token().isNull())
        platform::setObject2(params, QStringLiteral("token"), user->token());
    platform::setObject2(params, hasTopic ? QStringLiteral("topicId") : QStringLiteral("picId"),
                         hasTopic ? topicId : picId);
    params.insert(QStringLiteral("platform"), platformNo);
    NetLayer_Coin& self = sharedInstance();
    NetOperation::cancelSlot(self.m_shareTimesAddRequest);
    self.m_shareTimesAddRequest = NetOperation::operationStartImmediatelyWithPath(
        QStringLiteral("share/addShareTimes"), params, NetOperation::codeZeroOr(complete, failure),
        NetOperation::failureUnlessCancelled(failure));
}

void NetLayer_Coin::firstCoinDetailOrConfigRequestComplete(Callback complete)
{
    // The rules asked for while logged out are not the detail of a member
    // who has logged in since.
    auto user = VovePortal::share().user();
    // Fixed before sending; a nil id stands for "logged out" and also picks the request below.
    const QVariant askedFor = user ? user->woid() : QVariant();
    // Shared by both requests. ownDetail has already made this check for a member's detail, but
    // the rules reply comes through unchecked, so it is needed here.
    auto done = [complete, askedFor](std::shared_ptr<VBMyCoinDetail> detail) {
        if (!VovePortal::share().isSessionMember(askedFor))
            return;
        // Stored before the notification is posted, so observers that read the session's detail
        // find the new one; complete comes last.
        VovePortal::share().setCurrentCoinDetail(std::move(detail));
        platform::NotificationCenter::defaultCenter().post(kNoteUserInfoRefreshed);
        if (complete)
            complete();
    };
    // The empty failure means a failed fetch leaves the stored detail alone, posts nothing and
    // does not call complete.
    if (!platform::isNil(askedFor))
        getUserCoinDetailViaUserID(askedFor, done, {});
    else
        getUserCoinConfigComplete(done, {});
}

void NetLayer_Coin::resetOnlineDurationTimer() { sharedInstance().armOnlineTimer(); }

void NetLayer_Coin::armOnlineTimer()
{
    // At start-up the reset runs before the member's coin detail has come
    // back; a member whose detail is not known yet gets the timer, and the
    // service judges the claim when it fires (counted with the amounts then
    // known).
    // After the daily reset the amounts read 0 until the new period's detail
    // comes: that is not known either.
    auto detail = VovePortal::share().currentCoinDetail();
    // Both the detail and its online item can be null, and either counts as unknown.
    auto online = detail ? detail->online() : nullptr;
    // With once 0 and limit 0 a logged-in member gets the timer without the eligibility test; with
    // once 5 the detail is known and sessionEligible decides. Logged out, this is false and
    // sessionEligible decides too.
    const bool detailUnknown = VovePortal::share().isLogin() && !(online && (online->once > 0 || online->limit > 0));
    if (!detailUnknown && !CoinAward::sessionEligible(CoinAwardPlace::OnlineTime))
        return; // an armed timer stays armed
    // Done first so that at most one timer is pending; rearming starts the full wait again.
    stopOnlineTimer();
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, [this] { onlineDurationArrivedAction(); });
    // QTimer counts in whole milliseconds: 300.0 s becomes 300000. The product has to fit an int,
    // which allows about 2147483 s.
    timer->start(int(onlineSeconds() * 1000));
    m_onlineDurationTimer = timer;
}

void NetLayer_Coin::invalidateOnlineDurationTimer() { sharedInstance().stopOnlineTimer(); }

void NetLayer_Coin::stopOnlineTimer()
{
    if (m_onlineDurationTimer) {
        // deleteLater acts only once control is back in the event loop, so the timer is stopped
        // now to keep it from firing before then.
        m_onlineDurationTimer->stop();
        m_onlineDurationTimer->deleteLater();
    }
    m_onlineDurationTimer = nullptr;
}

void NetLayer_Coin::onlineDurationArrivedAction()
{
    // The timer may be the one emitting right now, so it must not be deleted directly. It is owned
    // by an instance that is not destroyed, so without this each fired timer would pile up.
    if (m_onlineDurationTimer)
        m_onlineDurationTimer->deleteLater();
    m_onlineDurationTimer = nullptr;
    // The timer is not armed again here, and a refused or failed claim passes silently with the
    // counters untouched.
    userCoinOnlineRewardAddRequestComplete(
        [] {
            // The rule was tested when the timer was armed.
            auto detail = VovePortal::share().currentCoinDetail();
            // Looked up when the reply arrives, so the counters go up on the detail the session
            // holds then, which may have replaced the earlier one or be gone.
            if (auto item = detail ? detail->online() : nullptr)
                CoinAward::raiseCounters(*item);
        },
        {});
}
