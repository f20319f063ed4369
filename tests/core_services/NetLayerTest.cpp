/*
 * Drives NetLayer against the fixture service and checks what calls send, which callback ends them
 * and what they leave in the session, the prompts, the stored account and the nearby list. A test
 * queues replies per path with enqueue(); later requests to that path take them in turn, and after
 * that the fixture's own reply is used. Calls that are sent end through the event loop, so tests
 * wait with waitFor() for a result and use spin() to show that nothing more comes. The outcomes
 * seen here are NotSent, Refused by a reply's code, and Failed, which includes cancellation.
 */
#include "CoreServiceTest.h"

#include "core/net/FollowToggle.h"
#include "core/session/CoinAward.h"
#include "core/session/PoboUser.h"

#include <QJsonArray>

using fixture::Reply;
using Outcome = NetLayer::Outcome;

namespace {

// Location provider and retry delay are static settings of NetLayer, so they are put back both
// before and after a test. m_passes counts the kNoteLoginPass posts, which show that a follow got
// past the login check and started.
class NetLayerTest : public CoreServiceTest {
protected:
    void SetUp() override
    {
        CoreServiceTest::SetUp();
        NetLayer::setLocationProvider({});
        NetLayer::setLocationRetryDelay(5.0);
        m_passes = 0;
        m_observer = platform::NotificationCenter::defaultCenter().addObserver(
            nullptr, kNoteLoginPass, [this](const platform::Notification&) { ++m_passes; });
    }
    void TearDown() override
    {
        platform::NotificationCenter::defaultCenter().removeObserver(m_observer);
        NetLayer::setLocationProvider({});
        NetLayer::setLocationRetryDelay(5.0);
        CoreServiceTest::TearDown();
    }
    int m_passes = 0;
    platform::NotificationCenter::ObserverId m_observer = 0;
};

TEST_F(NetLayerTest, FollowWhileLoggedInSendsAwardsAndTellsSuccess)
{
    logIn(demoMember(10086));
    // A score of 3 with 1 coin per follow and a limit of 10: the accepted follow raises it to 4,
    // adds 1 to the new-coin count and shows "coin:1".
    VovePortal::share().setCurrentCoinDetail(detailWith(VBHisCoinDetail::FollowUser, 3, 1, 10));
    bool ok = false;
    NetLayer::watchFriendWithTaId(20001, [&] { ok = true; }, [](const Outcome&) { FAIL(); });
    EXPECT_EQ(m_passes, 1); // posted when the request starts, before the reply
    ASSERT_TRUE(testing_support::waitFor([&] { return ok; }));
    const QJsonObject b = lastBusiness("friend/addFrnd");
    EXPECT_EQ(b.value("woId").toInteger(), 10086);
    EXPECT_EQ(b.value("tId").toInteger(), 10087);
    EXPECT_EQ(b.value("friendWoId").toInteger(), 20001);
    EXPECT_EQ(m_prompts->shown, QStringList{"coin:1"});
    EXPECT_EQ(VovePortal::share().currentCoinDetail()->followUser()->score(), 4);
    EXPECT_EQ(VovePortal::share().newCoinCount(), 1);
}

TEST_F(NetLayerTest, FollowAndUnfollowTellTheOutcome)
{
    logIn(demoMember(10086));
    // The two paths have separate queues, so both calls can run at once and still get the reply
    // meant for them.
    service().enqueue("friend/addFrnd", Reply::code(301, QStringLiteral("不能关注自己")));
    service().enqueue("friend/delFrnd", Reply::httpStatus(500));
    std::optional<Outcome> follow, unfollow;
    NetLayer::watchFriendWithTaId(10086, [] { FAIL(); }, [&](const Outcome& o) { follow = o; });
    NetLayer::unwatchFriendWithTaId(20002, [] { FAIL(); }, [&](const Outcome& o) { unfollow = o; });
    ASSERT_TRUE(testing_support::waitFor([&] { return follow && unfollow; }));
    // A reply with a code other than 0 is Refused and carries the code. HTTP 500 is Failed, and
    // its error must not look like a cancellation, which isCancellation() tells apart.
    EXPECT_EQ(follow->kind, Outcome::Kind::Refused);
    EXPECT_EQ(follow->code, 301);
    EXPECT_EQ(unfollow->kind, Outcome::Kind::Failed);
    EXPECT_FALSE(unfollow->error.isCancellation());
    EXPECT_TRUE(m_prompts->shown.isEmpty());

    bool done = false;
    // The queued reply is used up, so the fixture's own reply accepts this one. An unfollow shows
    // a text and, unlike a follow, no coin.
    NetLayer::unwatchFriendWithTaId(20002, [&] { done = true; }, {});
    ASSERT_TRUE(testing_support::waitFor([&] { return done; }));
    EXPECT_EQ(m_prompts->shown, QStringList{"text:关注取消成功"});
}

TEST_F(NetLayerTest, SecondTapCancelsTheFirstRequest)
{
    logIn(demoMember(10086));
    service().enqueue("friend/addFrnd", Reply::code(0).withDelay(1500));
    std::optional<Outcome> first;
    int successes = 0;
    NetLayer::watchFriendWithTaId(20001, [&] { ++successes; }, [&](const Outcome& o) { first = o; });
    NetLayer::watchFriendWithTaId(20001, [&] { ++successes; }, [](const Outcome&) { FAIL(); });
    ASSERT_TRUE(testing_support::waitFor([&] { return first && successes == 1; }));
    EXPECT_EQ(first->kind, Outcome::Kind::Failed);
    EXPECT_TRUE(first->error.isCancellation());
    EXPECT_EQ(m_passes, 2);
}

TEST_F(NetLayerTest, FollowWhileLoggedOutShowsTipsSendsNothingAndGoesAfterLogin)
{
    bool ok = false;
    NetLayer::watchFriendWithTaId(20001, [&] { ok = true; }, {});
    EXPECT_EQ(m_prompts->shown, QStringList{"tips"});
    EXPECT_EQ(m_passes, 0);
    // The request is kept as built but not started, and it is found by the id of the member to
    // follow.
    auto waiting = NetLayer::sharedInstance().followRequestFor(20001);
    ASSERT_TRUE(waiting);
    EXPECT_EQ(waiting->state(), platform::HttpOperation::State::Ready);
    // Gives a request sent by mistake time to arrive before the count is read.
    testing_support::spin(200);
    EXPECT_EQ(count("friend/addFrnd"), 0);

    // The tips' button opens the login gate; a login hands the member id back.
    auto pobo = std::make_shared<PoboUser>();
    pobo->ID = QStringLiteral("20001");
    // This list is shared by the whole process and is emptied at the end; the text id "20001" must
    // match the number given to the call.
    DataCenter::singleton().nearbyUsers().append(pobo);
    ASSERT_TRUE(m_prompts->tipsConfirm);
    m_prompts->tipsConfirm();
    // The member enters the session before the note is posted, as the waiting request takes its
    // woId from there: 30003, though nobody was logged in when the follow was asked for.
    logIn(demoMember(30003));
    platform::NotificationCenter::defaultCenter().post(kNoteLoginSuccess);
    ASSERT_TRUE(testing_support::waitFor([&] { return ok; }));
    EXPECT_EQ(lastBusiness("friend/addFrnd").value("woId").toInteger(), 30003); // built again after the login
    EXPECT_EQ(count("friend/addFrnd"), 1);
    EXPECT_TRUE(pobo->isfriend);
    EXPECT_EQ(m_passes, 1);
    DataCenter::singleton().nearbyUsers().clear();
}

TEST_F(NetLayerTest, AKeptFollowEndsWithItsOwnCall)
{
    logIn(demoMember(10086));
    struct Case {
        const char* name;
        Reply reply;
    };
    const Case cases[] = {{"accepted", Reply::code(0)}, {"refused", Reply::code(5, QStringLiteral("no"))},
                          {"failed", Reply::httpStatus(500)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reply reply = c.reply;
        service().enqueue("friend/addFrnd", reply.withDelay(200));
        bool ended = false;
        NetLayer::watchFriendWithTaId(20001, [&] { ended = true; }, [&](const Outcome&) { ended = true; });
        EXPECT_TRUE(NetLayer::sharedInstance().followRequestFor(20001));
        ASSERT_TRUE(testing_support::waitFor([&] { return ended; }));
        // All three ways of ending drop the kept request; left behind, it would look like a follow
        // still in progress.
        EXPECT_FALSE(NetLayer::sharedInstance().followRequestFor(20001));
    }
    // A cancelled call leaves the newer one kept.
    service().enqueue("friend/addFrnd", Reply::code(0).withDelay(300));
    service().enqueue("friend/addFrnd", Reply::code(0).withDelay(300));
    bool second = false;
    NetLayer::watchFriendWithTaId(20001, {}, {});
    NetLayer::watchFriendWithTaId(20001, [&] { second = true; }, {});
    const auto kept = NetLayer::sharedInstance().followRequestFor(20001);
    ASSERT_TRUE(kept);
    // 50 ms lets the end of the cancelled call arrive while the second, delayed by 300 ms, still
    // runs. Going by the member id alone, its clean-up would drop the newer request.
    testing_support::spin(50);
    EXPECT_EQ(NetLayer::sharedInstance().followRequestFor(20001), kept);
    ASSERT_TRUE(testing_support::waitFor([&] { return second; }));
    EXPECT_FALSE(NetLayer::sharedInstance().followRequestFor(20001));
}

TEST_F(NetLayerTest, AFollowWaitingForALoginEndsUnsentWhenItsTipsAreClosed)
{
    std::optional<Outcome> first;
    NetLayer::watchFriendWithTaId(20001, [] { FAIL(); }, [&](const Outcome& o) { first = o; });
    ASSERT_TRUE(m_prompts->tipsDismissed);
    // Closing the tips ends the call at once, so the result is read without waiting.
    m_prompts->tipsDismissed();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->kind, Outcome::Kind::NotSent);
    EXPECT_FALSE(NetLayer::sharedInstance().followRequestFor(20001));

    // One follow waits at a time: a second one ends the first unsent.
    std::optional<Outcome> older;
    bool newer = false;
    NetLayer::unwatchFriendWithTaId(20002, [] { FAIL(); }, [&](const Outcome& o) { older = o; });
    // Another member and the other direction make no difference: follows and unfollows share a
    // single waiting place.
    NetLayer::watchFriendWithTaId(20003, [&] { newer = true; }, {});
    ASSERT_TRUE(older);
    EXPECT_EQ(older->kind, Outcome::Kind::NotSent);
    EXPECT_FALSE(NetLayer::sharedInstance().followRequestFor(20002));

    // A late login for the ended one sends nothing; the kept one goes.
    logIn(demoMember(30003));
    // loginSuccess() is given an id whose request is gone, so it finds nothing to send; the kept
    // id below does send.
    NetLayer::sharedInstance().loginSuccess(20002);
    testing_support::spin(150);
    EXPECT_EQ(count("friend/delFrnd"), 0);
    NetLayer::sharedInstance().loginSuccess(20003);
    ASSERT_TRUE(testing_support::waitFor([&] { return newer; }));
    EXPECT_EQ(count("friend/addFrnd"), 1);
    EXPECT_EQ(lastBusiness("friend/addFrnd").value("friendWoId").toInteger(), 20003);
}

TEST_F(NetLayerTest, TheNearbyMemberFollowsTheCallsOutcome)
{
    logIn(demoMember(10086));
    auto pobo = std::make_shared<PoboUser>();
    pobo->ID = QStringLiteral("20001");
    DataCenter::singleton().nearbyUsers().append(pobo);
    struct Case {
        const char* name;
        bool follow;
        Reply reply;
        bool before, during, after;
    };
    // isfriend changes as soon as the call starts and is put back if the call does not succeed.
    // "unfollow refused" starts at true, reads false while the reply is awaited and ends at true
    // again. A dropped connection goes the same way; an accepted call keeps the new value.
    const Case cases[] = {
        {"follow accepted", true, Reply::code(0), false, true, true},
        {"unfollow refused", false, Reply::code(5, QStringLiteral("no")), true, false, true},
        {"unfollow failed", false, Reply::dropConnection(), true, false, true},
        {"unfollow accepted", false, Reply::code(0), true, false, false},
        {"follow refused", true, Reply::code(5, QStringLiteral("no")), false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pobo->isfriend = c.before;
        const char* path = c.follow ? "friend/addFrnd" : "friend/delFrnd";
        Reply reply = c.reply;
        service().enqueue(path, reply.withDelay(200));
        bool ended = false;
        NetLayer::followFriendWithTaId(c.follow, 20001, {}, [&] { ended = true; }, [&](const Outcome&) { ended = true; });
        EXPECT_EQ(pobo->isfriend, c.during);
        ASSERT_TRUE(testing_support::waitFor([&] { return ended; }));
        EXPECT_EQ(pobo->isfriend, c.after);
    }
    // A call cancelled by a newer one leaves the newer one's state.
    service().enqueue("friend/addFrnd", Reply::code(0).withDelay(300));
    // The flag goes from false to true with the follow, then back to false with the unfollow. The
    // end of the cancelled follow comes later and must not write its own state over that.
    service().enqueue("friend/delFrnd", Reply::code(0).withDelay(300));
    pobo->isfriend = false;
    bool ended = false;
    NetLayer::watchFriendWithTaId(20001, {}, {});
    NetLayer::unwatchFriendWithTaId(20001, [&] { ended = true; }, {});
    EXPECT_FALSE(pobo->isfriend);
    ASSERT_TRUE(testing_support::waitFor([&] { return ended; }));
    testing_support::spin(100);
    EXPECT_FALSE(pobo->isfriend);
    DataCenter::singleton().nearbyUsers().clear();
}

// What a follow button is told, by the way its call ends.
TEST_F(NetLayerTest, TheFollowToggleShowsTheCallsOwnOutcome)
{
    using Shown = QList<bool>;
    struct Case {
        const char* name;
        bool loggedIn;
        std::optional<Reply> reply;            // none: the tips are closed
        std::function<void(int sent)> afterTap; // while the call waits; `sent`: follows sent before
        Shown shown;
    };
    // In the shown lists the first value is given at the tap and the second when the call ends. A
    // cancelled call reports no second value, since the newer call decides the state, and a
    // logged-out tap shows nothing until a login starts the request.
    const Case cases[] = {
        {"accepted", true, Reply::code(0), {}, {true, true}},
        {"refused", true, Reply::code(5, QStringLiteral("no")), {}, {true, false}},
        {"failed", true, Reply::dropConnection(), {}, {true, false}},
        {"cancelled by a newer tap elsewhere", true, Reply::code(0),
         [this](int sent) {
             // Waits until the service has the first request. Cancelled earlier, it could leave
             // its queued reply for the next case to take.
             waitForRequests("friend/addFrnd", sent + 1);
             NetLayer::unwatchFriendWithTaId(20001, {}, {});
         },
         {true}},
        {"logged out, tips closed", false, std::nullopt, [this](int) { m_prompts->tipsDismissed(); }, {}},
        {"logged out, then logged in", false, Reply::code(0),
         [](int) {
             VovePortal::share().setUser(demoMember(10086));
             NetLayer::sharedInstance().loginSuccess(20001);
         },
         {true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VovePortal::share().setUser(c.loggedIn ? demoMember(10086) : nullptr);
        // The case with closed tips sends nothing, so a reply queued for it would answer the next
        // case.
        if (c.reply) {
            Reply reply = *c.reply;
            service().enqueue("friend/addFrnd", reply.withDelay(150));
        }
        QObject screen;
        Shown shown;
        // The service's count runs on through the cases, so afterTap adds to this start value.
        const int sent = count("friend/addFrnd");
        FollowToggle::toggle(&screen, 20001, true, [&](bool followed) { shown << followed; });
        if (c.afterTap)
            c.afterTap(sent);
        // The wait ends when no request for the member is kept any more; the 250 ms after it would
        // reveal a value shown too late or once too often.
        testing_support::waitFor([] { return !NetLayer::sharedInstance().followRequestFor(20001); });
        testing_support::spin(250);
        EXPECT_EQ(shown, c.shown);
    }

    // Nothing reaches a screen that has gone.
    logIn(demoMember(10086));
    // A refusal is used because it would call back with false if the screen were still there.
    service().enqueue("friend/addFrnd", Reply::code(5, QStringLiteral("no")).withDelay(150));
    int calls = 0;
    auto screen = std::make_unique<QObject>();
    FollowToggle::toggle(screen.get(), 20001, true, [&](bool) { ++calls; });
    // The one call is made at the tap; destroying the screen must hold back the second.
    EXPECT_EQ(calls, 1);
    screen.reset();
    ASSERT_TRUE(testing_support::waitFor([] { return !NetLayer::sharedInstance().followRequestFor(20001); }));
    testing_support::spin(50);
    EXPECT_EQ(calls, 1);
}

TEST_F(NetLayerTest, UnreadCountIsThrottledToOneASecond)
{
    platform::ManualClock clock(QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC));
    int notes = 0;
    auto id = platform::NotificationCenter::defaultCenter().addObserver(
        nullptr, kNoteUnreadMsgCountChanged, [&](const platform::Notification&) { ++notes; });

    // Logged out: 0 and the notification, nothing sent.
    DataCenter::singleton().setUnreadMsgCount(5);
    // Ends at once with 0 and one note. It does not start the throttle: the next call comes at the
    // same clock time and is sent.
    NetLayer::getUnreadMessageCount();
    EXPECT_EQ(DataCenter::singleton().unreadMsgCount(), 0);
    EXPECT_EQ(notes, 1);

    logIn(demoMember(10086));
    NetLayer::getUnreadMessageCount();
    ASSERT_TRUE(testing_support::waitFor([&] { return notes == 2; }));
    EXPECT_EQ(DataCenter::singleton().unreadMsgCount(), 3);
    EXPECT_EQ(DataCenter::singleton().groupNewsNum(), 2);
    // 500 + 499 = 999 ms after the request: both calls are dropped. One more millisecond makes
    // 1000 and the call goes, so a dropped call does not start the second afresh.
    clock.setNow(platform::Clock::now().addMSecs(500));
    NetLayer::getUnreadMessageCount();
    clock.setNow(platform::Clock::now().addMSecs(499));
    NetLayer::getUnreadMessageCount();
    testing_support::spin(200);
    EXPECT_EQ(count("message/unReadMsgCount"), 1);
    clock.setNow(platform::Clock::now().addMSecs(1));
    service().enqueue("message/unReadMsgCount", Reply::code(9));
    NetLayer::getUnreadMessageCount();
    ASSERT_TRUE(waitForRequests("message/unReadMsgCount", 2));
    testing_support::spin(200);
    EXPECT_EQ(notes, 2); // a refused reply changes nothing
    // Accepted replies without both counts change nothing either.
    for (const Reply& malformed : {Reply::code(0), Reply::code(0, QString(), QJsonObject{{"unReadMsgCount", 4}}),
                                   Reply::code(0, QString(), QJsonObject{{"unReadMsgCount", "many"}, {"grupNewsNum", 1}})}) {
        // A full second is added so that the throttle lets the call through. The three replies in
        // turn lack both counts, lack grupNewsNum, and hold a text where a number belongs.
        clock.setNow(platform::Clock::now().addMSecs(1000));
        const int before = count("message/unReadMsgCount");
        service().enqueue("message/unReadMsgCount", malformed);
        NetLayer::getUnreadMessageCount();
        ASSERT_TRUE(waitForRequests("message/unReadMsgCount", before + 1));
        testing_support::spin(150);
        EXPECT_EQ(notes, 2);
        EXPECT_EQ(DataCenter::singleton().unreadMsgCount(), 3);
        EXPECT_EQ(DataCenter::singleton().groupNewsNum(), 2);
    }
    EXPECT_EQ(lastBusiness("message/unReadMsgCount").value("woId").toInteger(), 10086);
    platform::NotificationCenter::defaultCenter().removeObserver(id);
}

TEST_F(NetLayerTest, MemberRefreshReplacesTheSessionAndSavesTheAccount)
{
    logIn(demoMember(10086, QStringLiteral("旧名字")));
    bool done = false;
    NetLayer::userInfoRequestComplete([&] { done = true; }, [] { FAIL(); });
    ASSERT_TRUE(testing_support::waitFor([&] { return done; }));
    auto user = VovePortal::share().user();
    EXPECT_EQ(user->nickname(), QStringLiteral("旺财"));
    EXPECT_EQ(user->city(), QStringLiteral("上海"));
    const auto rows = BNDB::selectWhereAs(VBUserStoreEntity()).value_or(QList<std::shared_ptr<VBUserStoreEntity>>());
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0]->nickname(), QStringLiteral("旺财"));
    EXPECT_EQ(rows[0]->isCurrentUser().toDouble(), 1.0);

    // Another member's profile leaves the session alone; a nil id sends nothing.
    std::shared_ptr<VBUser> other;
    service().enqueue("pobo/info", testing_support::memberInfoReply(20001));
    NetLayer::userInfoRequestWithWoID(20001, [&](std::shared_ptr<VBUser> u) { other = u; }, {});
    // Neither callback may run for a null id, hence FAIL() in both; the 2 requests counted below
    // are the refresh and the one for 20001.
    NetLayer::userInfoRequestWithWoID(QVariant(), [](auto) { FAIL(); }, [] { FAIL(); });
    ASSERT_TRUE(testing_support::waitFor([&] { return bool(other); }));
    EXPECT_EQ(lastBusiness("pobo/info").value("woId").toInteger(), 20001);
    // Pointers are compared: the session must still hold the same object, not an equal copy.
    EXPECT_EQ(VovePortal::share().user(), user);
    EXPECT_EQ(count("pobo/info"), 2);
}

// A reply that does not hold the member asked for is a failure: the session
// keeps its member, its stored row stays, and the next requests still carry
// the member's "woid".
TEST_F(NetLayerTest, MalformedMemberRepliesKeepTheSessionAndItsStoredRow)
{
    logIn(demoMember(10086, QStringLiteral("旧名字")));
    // Puts a row in place, so that the check after the loop would notice one that was overwritten.
    VBUserStoreEntity::saveCurrentUserAccount();
    const auto kept = VovePortal::share().user();
    // The first five hold no member 10086 in "info"; the sixth does but lacks bstatus, and the
    // last two are a refusal and an HTTP error. All must end the same way.
    const struct {
        Reply reply;
        const char* what;
    } cases[] = {
        {Reply::code(0), "no info"},
        {Reply::code(0, QString(), QJsonObject{{"info", "旺财"}}), "info a text"},
        {Reply::code(0, QString(), QJsonObject{{"info", QJsonArray{1, 2}}}), "info a list"},
        {Reply::code(0, QString(), QJsonObject{{"info", QJsonObject{{"name", "无名"}}}}), "info without id"},
        {testing_support::memberInfoReply(20001), "another member"},
        {Reply::jsonText(R"({"info":{"id":10086,"name":"x"}})"), "no bstatus"},
        {Reply::code(120), "refused"},
        {Reply::httpStatus(500), "HTTP 500"},
    };
    for (const auto& c : cases) {
        service().enqueue("pobo/info", c.reply);
        bool failed = false;
        NetLayer::userInfoRequestComplete([&] { ADD_FAILURE() << c.what; }, [&] { failed = true; });
        ASSERT_TRUE(testing_support::waitFor([&] { return failed; })) << c.what;
        EXPECT_EQ(VovePortal::share().user(), kept) << c.what;
        std::shared_ptr<VBUser> asked;
        bool askFailed = false;
        // The same reply is queued a second time because the first call used it up.
        service().enqueue("pobo/info", c.reply);
        NetLayer::userInfoRequestWithWoID(10086, [&](auto u) { asked = u; }, [&] { askFailed = true; });
        ASSERT_TRUE(testing_support::waitFor([&] { return askFailed; })) << c.what;
        EXPECT_EQ(asked, nullptr) << c.what;
    }
    const auto rows = BNDB::selectWhereAs(VBUserStoreEntity()).value_or(QList<std::shared_ptr<VBUserStoreEntity>>());
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0]->nickname(), QStringLiteral("旧名字"));
    // The request's common part names the member by "woid" and the body by "woId"; both still
    // being 10086 shows that the session was kept.
    NetLayer::getUnreadMessageCount();
    ASSERT_TRUE(waitForRequests("message/unReadMsgCount", 1));
    const auto last = service().requests("message/unReadMsgCount").last();
    EXPECT_EQ(last.common.value("woid").toInteger(), 10086);
    EXPECT_EQ(last.business.value("woId").toInteger(), 10086);
}

TEST_F(NetLayerTest, CityRules)
{
    int failures = 0, completes = 0;
    QList<Outcome> outcomes;
    auto complete = [&] { ++completes; };
    auto failure = [&](const Outcome& o) {
        ++failures;
        outcomes << o;
    };
    // With nobody logged in, with an empty name and with a null one the call fails before anything
    // is sent, so the 3 failures are there without waiting.
    NetLayer::setUserCityWithCityName(QStringLiteral("北京"), complete, failure); // logged out
    logIn(demoMember(10086));
    NetLayer::setUserCityWithCityName(QString(""), complete, failure);
    NetLayer::setUserCityWithCityName(QVariant(), complete, failure);
    EXPECT_EQ(failures, 3);

    // A token without a tId is enough: tId goes out as 0. Without a token, as for the member
    // further down, the call ends as NotSent.
    auto noTid = std::make_shared<VBUser>(VBUser::userFromJsonDic(QVariantMap{{"id", 1}, {"token", "abc"}}));
    logIn(noTid);
    NetLayer::setUserCityWithCityName(QStringLiteral("杭州"), complete, failure);
    ASSERT_TRUE(testing_support::waitFor([&] { return completes == 1; }));
    EXPECT_EQ(lastBusiness("user/setCity").value("tId").toInteger(), 0);
    EXPECT_EQ(lastBusiness("user/setCity").value("cityName").toString(), QStringLiteral("杭州"));

    logIn(std::make_shared<VBUser>(VBUser::userFromJsonDic(QVariantMap{{"id", 1}})));
    NetLayer::setUserCityWithCityName(QStringLiteral("杭州"), complete, failure);
    EXPECT_EQ(failures, 4);
    EXPECT_EQ(count("user/setCity"), 1);
    for (const Outcome& o : outcomes)
        EXPECT_EQ(o.kind, Outcome::Kind::NotSent);

    // A refusal carries its code and "desc"; a second call cancels the first.
    logIn(demoMember(10086));
    outcomes.clear();
    service().enqueue("user/setCity", Reply::code(3, QStringLiteral("城市不存在")).withDelay(300));
    // Both queued replies are the same refusal, so the second call gets code 3 whichever of them
    // it takes.
    service().enqueue("user/setCity", Reply::code(3, QStringLiteral("城市不存在")));
    NetLayer::setUserCityWithCityName(QStringLiteral("杭州"), complete, failure);
    NetLayer::setUserCityWithCityName(QStringLiteral("苏州"), complete, failure);
    ASSERT_TRUE(testing_support::waitFor([&] { return outcomes.size() == 2; }));
    // The cancelled call reports before the newer one's reply, which fixes the order of the list.
    EXPECT_EQ(outcomes[0].kind, Outcome::Kind::Failed);
    EXPECT_TRUE(outcomes[0].error.isCancellation());
    EXPECT_EQ(outcomes[1].kind, Outcome::Kind::Refused);
    EXPECT_EQ(outcomes[1].code, 3);
    EXPECT_EQ(outcomes[1].desc, QStringLiteral("城市不存在"));
}

TEST_F(NetLayerTest, CollectPromptsByCode)
{
    logIn(demoMember(10086));
    service().enqueue("share/favorite", Reply::code(204));
    service().enqueue("share/favorite", Reply::code(500));
    service().enqueue("share/favorite", Reply::httpStatus(502));
    int ok = 0, failed = 0;
    for (int i = 0; i < 4; ++i) {
        const int before = ok + failed;
        NetLayer::collectPicWithPicOwnerWoID(20001, 777, [&] { ++ok; }, [&] { ++failed; });
        // Waiting in each round keeps replies and prompts in order. Code 204 counts as failed
        // although its text says that the picture is already in the collection.
        ASSERT_TRUE(testing_support::waitFor([&] { return ok + failed > before; }));
    }
    EXPECT_EQ(m_prompts->shown, (QStringList{"text:早已收藏", "text:收藏失败", "text:收藏失败", "text:收藏成功"}));
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(failed, 3);
    const QJsonObject b = lastBusiness("share/favorite");
    EXPECT_EQ(b.value("fWoId").toInteger(), 10086);
    EXPECT_EQ(b.value("woId").toInteger(), 20001);
    EXPECT_EQ(b.value("picId").toInteger(), 777);
}

TEST_F(NetLayerTest, ReportStoredLoginCheckAndClicks)
{
    logIn(demoMember(10086));
    bool reported = false;
    NetLayer::timeoutVideosReportWithFileID(QStringLiteral("f00d"), [&] { reported = true; }, {});
    NetLayer::countDoClickRequestAction(QStringLiteral("pbgc_banner"), 12);
    service().enqueue("user/ifLogined", Reply::code(120));
    qint64 code = -1;
    // The code goes to the success callback even when it is not 0, so the caller has to judge 120
    // itself. The id and token come from the arguments, not from the logged-in member 10086.
    NetLayer::ifUserLoginedWithWoID(20001, QStringLiteral("stored-token"), 5, [&](qint64 c) { code = c; }, {});
    ASSERT_TRUE(testing_support::waitFor([&] { return reported && code == 120 && count("stat/doClick") == 1; }));
    const QJsonObject report = lastBusiness("common/report");
    EXPECT_EQ(report.value("mtype").toString(), "video");
    EXPECT_EQ(report.value("stype").toString(), "timeout");
    EXPECT_EQ(report.value("itemId").toString(), "f00d");
    EXPECT_EQ(lastBusiness("stat/doClick").value("flag").toString(), "pbgc_banner");
    EXPECT_EQ(lastBusiness("stat/doClick").value("para").toInteger(), 12);
    EXPECT_EQ(lastBusiness("user/ifLogined").value("token").toString(), "stored-token");
    EXPECT_EQ(lastBusiness("user/ifLogined").value("woId").toInteger(), 20001);
}

TEST_F(NetLayerTest, LocationUploadNeedsAFixAndRetriesAfterATransportFailure)
{
    logIn(demoMember(10086));
    int successes = 0;
    NetLayer::setUserLocationSuccess([&] { ++successes; }); // no fix: nothing
    testing_support::spin(100);
    EXPECT_EQ(count("nearby/setLocation"), 0);

    NetLayer::setLocationProvider([] { return NetLayer::Coordinate{31.230416, 121.473701}; });
    NetLayer::setLocationRetryDelay(0.3);
    // HTTP 503 leads to a retry; code 7 is an answer, though a refusal, and so counts as success
    // and ends the retries. That makes 2 requests.
    service().enqueue("nearby/setLocation", Reply::httpStatus(503));
    service().enqueue("nearby/setLocation", Reply::code(7)); // any reply ends the retries
    NetLayer::setUserLocationSuccess([&] { ++successes; });
    ASSERT_TRUE(testing_support::waitFor([&] { return successes == 1; }));
    EXPECT_EQ(count("nearby/setLocation"), 2);
    const QJsonObject b = lastBusiness("nearby/setLocation");
    EXPECT_EQ(b.value("geolat").toString(), "31.230416");
    EXPECT_EQ(b.value("geolong").toString(), "121.473701");
    EXPECT_EQ(b.value("token").toString(), "tok-10086");
    // Twice the retry delay, so a third upload would show up in the count.
    testing_support::spin(600);
    EXPECT_EQ(count("nearby/setLocation"), 2);
    EXPECT_FALSE(NetLayer::sharedInstance().isLocationRetryPending());
}

TEST_F(NetLayerTest, CancelledLocationUploadIsNotRetried)
{
    logIn(demoMember(10086));
    NetLayer::setLocationProvider([] { return NetLayer::Coordinate{39.9, 116.4}; });
    NetLayer::setLocationRetryDelay(0.3);
    service().enqueue("nearby/setLocation", Reply::code(0).withDelay(800));
    int successes = 0;
    NetLayer::setUserLocationSuccess([&] { ++successes; });
    // The first upload must have reached the service and taken the delayed reply, or the second
    // could get it.
    ASSERT_TRUE(waitForRequests("nearby/setLocation", 1));
    NetLayer::setUserLocationSuccess([&] { ++successes; }); // cancels the first
    ASSERT_TRUE(testing_support::waitFor([&] { return successes == 1; }));
    // 1.2 s outlasts the 0.8 s reply and the 0.3 s retry delay, so a retry of the cancelled upload
    // would be seen.
    testing_support::spin(1200);
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(count("nearby/setLocation"), 2);
    EXPECT_FALSE(NetLayer::sharedInstance().isLocationRetryPending());
}

} // namespace

TEST(LocationUploadParameters, AFixOnTheGlobeGoesWithTheTokenAsSixDecimals)
{
    // The limits themselves are valid: -90 and 180 go out, 90.5 and -181 do not. NaN and an empty
    // token give no parameters either. Six decimals are kept even for round values, so 39.9
    // becomes "39.900000".
    const struct {
        double lat;
        double lng;
        const char* token;
        bool sent;
        const char* geolat;
        const char* geolong;
    } cases[] = {
        {39.9, 116.4, "tok", true, "39.900000", "116.400000"},
        {-90, 180, "tok", true, "-90.000000", "180.000000"},
        {90.5, 0, "tok", false, "", ""},
        {0, -181, "tok", false, "", ""},
        {qQNaN(), 0, "tok", false, "", ""},
        {39.9, 116.4, "", false, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lat << " " << c.lng << " " << c.token);
        const auto params = NetLayer::locationParameters(c.lat, c.lng, QString::fromLatin1(c.token));
        ASSERT_EQ(params.has_value(), c.sent);
        if (!params)
            continue;
        EXPECT_EQ(params->value(QStringLiteral("geolat")).toString(), QString::fromLatin1(c.geolat));
        EXPECT_EQ(params->value(QStringLiteral("geolong")).toString(), QString::fromLatin1(c.geolong));
        EXPECT_EQ(params->value(QStringLiteral("token")).toString(), QString::fromLatin1(c.token));
    }
}
