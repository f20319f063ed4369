/*
 * Exercises the coin requests of NetLayer_Coin against the fixture service: details, rules, share
 * counts, reward claims and the online timer. Calls of one kind share a request slot in which a
 * newer call cancels the older one, and a cancelled call runs neither of its callbacks. A reply
 * that lands after the member has changed is dropped too. To prove such silence, a test delays a
 * reply, waits until the request has reached the service, acts, and then spins past the delay.
 */
#include "CoreServiceTest.h"

#include "core/net/NetLayer_Coin.h"
#include "core/session/CoinAward.h"

using fixture::Reply;
using D = VBHisCoinDetail;

namespace {

// The online timer and its duration are reached through static calls and so outlive a test; both
// are put back on the way in and on the way out.
class CoinCallsTest : public CoreServiceTest {
protected:
    void SetUp() override
    {
        CoreServiceTest::SetUp();
        NetLayer_Coin::invalidateOnlineDurationTimer();
        NetLayer_Coin::setOnlineDuration(300);
    }
    void TearDown() override
    {
        NetLayer_Coin::invalidateOnlineDurationTimer();
        NetLayer_Coin::setOnlineDuration(300);
        CoreServiceTest::TearDown();
    }
};

TEST_F(CoinCallsTest, OwnDetailOtherDetailAndRules)
{
    logIn(demoMember(10086));
    std::shared_ptr<VBMyCoinDetail> mine;
    // Fetching one's own detail also updates the balance and schedules one reset, but leaves the
    // session's current detail unset.
    NetLayer_Coin::getUserCoinDetailViaUserID(10086, [&](auto d) { mine = d; }, [] { FAIL(); });
    ASSERT_TRUE(testing_support::waitFor([&] { return bool(mine); }));
    EXPECT_EQ(lastBusiness("uscore/current").value("woId").toInteger(), 10086);
    EXPECT_EQ(mine->picPraise()->score(), 9);
    EXPECT_EQ(VovePortal::share().user()->score(), 1280);
    EXPECT_EQ(m_scheduler->scheduled.size(), 1);
    EXPECT_FALSE(VovePortal::share().currentCoinDetail()); // the caller decides

    std::shared_ptr<VBHisCoinDetail> his;
    NetLayer_Coin::getUserCoinDetailUserID(20001, [&](auto d) { his = d; }, {});
    std::shared_ptr<VBMyCoinDetail> rules;
    NetLayer_Coin::getUserCoinConfigComplete([&](auto d) { rules = d; }, {});
    // These two run side by side: another member's detail and the rules do not cancel each other.
    ASSERT_TRUE(testing_support::waitFor([&] { return his && rules; }));
    EXPECT_EQ(his->userName, QStringLiteral("旺财"));
    EXPECT_EQ(rules->expiredTime(), -1);
    EXPECT_EQ(rules->followUser()->once, 1);
    EXPECT_EQ(rules->followUser()->score(), 0);
    EXPECT_TRUE(service().requests("uscore/config").last().business.isEmpty());

    bool failed = false;
    // A null id is refused before the call returns, so no waiting is needed.
    NetLayer_Coin::getUserCoinDetailViaUserID(QVariant(), {}, [&] { failed = true; });
    EXPECT_TRUE(failed);
}

TEST_F(CoinCallsTest, StartUpFetchBecomesTheSessionDetail)
{
    int refreshed = 0;
    auto id = platform::NotificationCenter::defaultCenter().addObserver(
        nullptr, kNoteUserInfoRefreshed, [&](const platform::Notification&) { ++refreshed; });
    bool done = false;
    NetLayer_Coin::firstCoinDetailOrConfigRequestComplete([&] { done = true; }); // logged out: the rules
    ASSERT_TRUE(testing_support::waitFor([&] { return done; }));
    EXPECT_EQ(count("uscore/config"), 1);
    ASSERT_TRUE(VovePortal::share().currentCoinDetail());

    logIn(demoMember(10086));
    // With a member logged in the same call asks for the detail instead, and that replaces the
    // rules as the session's detail.
    done = false;
    NetLayer_Coin::firstCoinDetailOrConfigRequestComplete([&] { done = true; });
    ASSERT_TRUE(testing_support::waitFor([&] { return done; }));
    EXPECT_EQ(VovePortal::share().currentCoinDetail()->coinTotal, 1280);
    EXPECT_EQ(refreshed, 2);

    // A failed fetch changes nothing and skips the completion.
    service().enqueue("uscore/current", Reply::code(1));
    done = false;
    NetLayer_Coin::firstCoinDetailOrConfigRequestComplete([&] { done = true; });
    // No callback will come to wait for, so the test waits for the request and then leaves time
    // for the reply.
    ASSERT_TRUE(waitForRequests("uscore/current", 2));
    testing_support::spin(200);
    EXPECT_FALSE(done);
    EXPECT_EQ(refreshed, 2);
    platform::NotificationCenter::defaultCenter().removeObserver(id);
}

TEST_F(CoinCallsTest, ShareCountNeedsALoginAndExactlyOneId)
{
    int failures = 0, completes = 0;
    // Refused because nobody is logged in, though the ids are right; the next two calls have a
    // login but give both ids, then neither.
    NetLayer_Coin::shareTimesAddRequestWithTopicID(QVariant(), 5, 4, [&] { ++completes; }, [&] { ++failures; });
    logIn(demoMember(10086));
    NetLayer_Coin::shareTimesAddRequestWithTopicID(3, 5, 4, [&] { ++completes; }, [&] { ++failures; });
    NetLayer_Coin::shareTimesAddRequestWithTopicID(QVariant(), QVariant(), 4, [&] { ++completes; }, [&] { ++failures; });
    EXPECT_EQ(failures, 3);
    NetLayer_Coin::shareTimesAddRequestWithTopicID(QVariant(), 5, 4, [&] { ++completes; }, [&] { ++failures; });
    ASSERT_TRUE(testing_support::waitFor([&] { return completes == 1; }));
    // One request in all: the refused calls were not sent.
    EXPECT_EQ(count("share/addShareTimes"), 1);
    const QJsonObject b = lastBusiness("share/addShareTimes");
    EXPECT_EQ(b.value("picId").toInteger(), 5);
    EXPECT_FALSE(b.contains("topicId"));
    EXPECT_EQ(b.value("platform").toInteger(), 4);
    EXPECT_EQ(b.value("woId").toInteger(), 10086);
    EXPECT_EQ(b.value("token").toString(), "tok-10086");
}

TEST_F(CoinCallsTest, LoginAndOnlineClaimsShareOneSlotAndACancelledClaimIsNoFailure)
{
    logIn(demoMember(10086));
    service().enqueue("uscore/add", Reply::code(0).withDelay(800));
    bool loginFailed = false, onlineDone = false;
    NetLayer_Coin::userCoinLoginRewardAddRequestComplete([] { FAIL(); }, [&] { loginFailed = true; });
    // The delayed reply has to belong to the login claim, so the online claim starts after that
    // request has arrived.
    ASSERT_TRUE(waitForRequests("uscore/add", 1));
    NetLayer_Coin::userCoinOnlineRewardAddRequestComplete([&] { onlineDone = true; }, {});
    ASSERT_TRUE(testing_support::waitFor([&] { return onlineDone; }));
    // 900 outlasts the 800 delay; the success callback would fail the test too, so the older claim
    // must stay silent both ways.
    testing_support::spin(900);
    EXPECT_FALSE(loginFailed) << "the claim was cancelled by a newer one, not refused";
    const auto reqs = service().requests("uscore/add");
    EXPECT_EQ(reqs.first().business.value("type").toString(), "login");
    EXPECT_EQ(reqs.last().business.value("type").toString(), "duration");
}

TEST_F(CoinCallsTest, CancelledCallsCallNeitherBlock)
{
    // Each call of a slot cancelled by the next of its kind: only the newer
    // one hears, whatever the older one's reply would have been.
    logIn(demoMember(10086));
    struct Row {
        const char* name;
        const char* path;
        // A common shape for the calls: the wrappers drop the detail or rules they receive and
        // pass on just success or failure.
        std::function<void(std::function<void()> ok, std::function<void()> failed)> call;
    };
    const QList<Row> rows = {
        {"share count", "share/addShareTimes",
         [](auto ok, auto failed) { NetLayer_Coin::shareTimesAddRequestWithTopicID(QVariant(), 5, 4, ok, failed); }},
        {"own detail", "uscore/current",
         [](auto ok, auto failed) { NetLayer_Coin::getUserCoinDetailViaUserID(10086, [ok](auto) { ok(); }, failed); }},
        {"another member's detail", "uscore/current",
         [](auto ok, auto failed) { NetLayer_Coin::getUserCoinDetailUserID(20001, [ok](auto) { ok(); }, failed); }},
        {"rules", "uscore/config",
         [](auto ok, auto failed) { NetLayer_Coin::getUserCoinConfigComplete([ok](auto) { ok(); }, failed); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Three rows follow an earlier one or share a path with it, so requests are counted from
        // here, not from zero.
        const int before = count(row.path);
        // Both replies are failures, so an older call that was not cancelled would show up in
        // firstFailed.
        service().enqueue(row.path, Reply::code(1).withDelay(500));
        service().enqueue(row.path, Reply::code(1).withDelay(500));
        int firstOk = 0, firstFailed = 0, secondFailed = 0;
        row.call([&] { ++firstOk; }, [&] { ++firstFailed; });
        ASSERT_TRUE(waitForRequests(row.path, before + 1));
        row.call([] {}, [&] { ++secondFailed; });
        ASSERT_TRUE(testing_support::waitFor([&] { return secondFailed == 1; }));
        testing_support::spin(300);
        EXPECT_EQ(firstOk + firstFailed, 0);
    }
}

TEST_F(CoinCallsTest, ADetailThatLandsAfterTheMemberLeftChangesNothing)
{
    // The test keeps this object, so it can check the balance of a member who is no longer in the
    // session.
    auto member = demoMember(10086);
    member->setScore(7);
    logIn(member);
    struct Row {
        const char* name;
        std::function<void()> leave;
    };
    const QList<Row> rows = {
        {"logged out", [] { VovePortal::share().resetUserData(); }},
        {"another member logged in", [] { VovePortal::share().setUser(demoMember(20001)); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        logIn(member);
        const int scheduledBefore = int(m_scheduler->scheduled.size());
        const int asked = count("uscore/current");
        // 999 is a total neither member has here, so finding it would mean the late reply was
        // applied.
        service().enqueue("uscore/current",
                          Reply::code(0, "", {{"data", QJsonObject{{"coinTotal", 999}, {"duration", 60}}}}).withDelay(400));
        bool heard = false;
        NetLayer_Coin::getUserCoinDetailViaUserID(10086, [&](auto) { heard = true; }, [&] { heard = true; });
        ASSERT_TRUE(waitForRequests("uscore/current", asked + 1));
        // The member leaves while the request is in flight: after it reached the service, before
        // the 400 delay ends.
        row.leave();
        testing_support::spin(700);
        EXPECT_FALSE(heard);
        EXPECT_EQ(member->score(), 7);
        EXPECT_NE(VovePortal::share().user() ? VovePortal::share().user()->score() : 0, 999);
        EXPECT_EQ(int(m_scheduler->scheduled.size()), scheduledBefore) << "no daily reset scheduled for nobody";
    }
    // The start-up fetch's rules asked for while logged out are not the
    // detail of a member who has logged in since.
    VovePortal::share().setUser(nullptr);
    service().enqueue("uscore/config", Reply::code(0, "", {{"data", QJsonObject{}}}).withDelay(400));
    bool done = false;
    NetLayer_Coin::firstCoinDetailOrConfigRequestComplete([&] { done = true; });
    ASSERT_TRUE(waitForRequests("uscore/config", 1));
    // The login falls between the request for the rules and their reply, which must then be
    // dropped without a completion.
    logIn(member);
    testing_support::spin(700);
    EXPECT_FALSE(done);
    EXPECT_EQ(VovePortal::share().currentCoinDetail(), nullptr);
}

TEST_F(CoinCallsTest, APageReadsInItsOwnSlotAndNeverCancelsTheStartUpFetch)
{
    logIn(demoMember(10086));
    service().enqueue("uscore/current", Reply::code(0, "", {{"data", QJsonObject{{"coinTotal", 1280}}}}).withDelay(500));
    bool startUpDone = false;
    NetLayer_Coin::firstCoinDetailOrConfigRequestComplete([&] { startUpDone = true; });
    ASSERT_TRUE(waitForRequests("uscore/current", 1));
    // Slots owned by the caller. Passing one keeps a read apart from the start-up fetch and from
    // the other page slot.
    platform::HttpOperationPtr mine, his;
    std::shared_ptr<VBMyCoinDetail> pageDetail;
    std::shared_ptr<VBHisCoinDetail> otherDetail;
    NetLayer_Coin::getUserCoinDetailViaUserID(mine, 10086, [&](auto d) { pageDetail = d; }, {});
    NetLayer_Coin::getUserCoinDetailUserID(his, 20001, [&](auto d) { otherDetail = d; }, {});
    ASSERT_TRUE(testing_support::waitFor([&] { return startUpDone && pageDetail && otherDetail; }));
    EXPECT_TRUE(VovePortal::share().currentCoinDetail());
    EXPECT_EQ(count("uscore/current"), 3);

    // A second read in the same slot replaces the page's first.
    service().enqueue("uscore/current", Reply::code(0).withDelay(400));
    int first = 0, second = 0;
    // Both callbacks raise the same counter, so it stays 0 just if neither ran.
    NetLayer_Coin::getUserCoinDetailViaUserID(mine, 10086, [&](auto) { ++first; }, [&] { ++first; });
    NetLayer_Coin::getUserCoinDetailViaUserID(mine, 10086, [&](auto) { ++second; }, [&] { ++second; });
    ASSERT_TRUE(testing_support::waitFor([&] { return second == 1; }));
    testing_support::spin(500);
    EXPECT_EQ(first, 0);
}

TEST_F(CoinCallsTest, OnlineTimerIsArmedOnlyWhenEligibleAndClaimsOnce)
{
    NetLayer_Coin::resetOnlineDurationTimer(); // logged out
    EXPECT_FALSE(NetLayer_Coin::sharedInstance().isOnlineDurationTimerArmed());
    logIn(demoMember(10086));
    // No detail yet (the start-up reset runs before it comes back): armed,
    // and a detail that arrives later judges the next reset.
    NetLayer_Coin::resetOnlineDurationTimer();
    EXPECT_TRUE(NetLayer_Coin::sharedInstance().isOnlineDurationTimerArmed());
    NetLayer_Coin::invalidateOnlineDurationTimer();
    // 10 + 2 is over 10, so the detail rules out an award and the timer is not armed.
    VovePortal::share().setCurrentCoinDetail(detailWith(D::Online, 10, 2, 10)); // at the cap
    NetLayer_Coin::resetOnlineDurationTimer();
    EXPECT_FALSE(NetLayer_Coin::sharedInstance().isOnlineDurationTimerArmed());
    // After the daily reset the amounts are not known yet: armed, so that the
    // day's online reward is not lost.
    VovePortal::share().setCurrentCoinDetail(detailWith(D::Online, 0, 0, 0));
    // An award with amounts of 0 is refused, but here they count as unknown and must not stop the
    // timer.
    NetLayer_Coin::resetOnlineDurationTimer();
    EXPECT_TRUE(NetLayer_Coin::sharedInstance().isOnlineDurationTimerArmed());
    NetLayer_Coin::invalidateOnlineDurationTimer();

    auto detail = detailWith(D::Online, 6, 2, 10);
    VovePortal::share().setCurrentCoinDetail(detail);
    NetLayer_Coin::setOnlineDuration(0.3);
    NetLayer_Coin::resetOnlineDurationTimer();
    EXPECT_TRUE(NetLayer_Coin::sharedInstance().isOnlineDurationTimerArmed());
    NetLayer_Coin::resetOnlineDurationTimer(); // re-arming replaces, never two
    // The claim's success pays through the award: 6 + 2 = 8 for the item, 2 new coins, and 100 + 2
    // for the balance, without a prompt.
    ASSERT_TRUE(testing_support::waitFor([&] { return detail->online()->score() == 8; }));
    // Firing does not arm the timer again; that takes another reset.
    EXPECT_FALSE(NetLayer_Coin::sharedInstance().isOnlineDurationTimerArmed());
    EXPECT_EQ(VovePortal::share().newCoinCount(), 2);
    EXPECT_EQ(VovePortal::share().user()->score(), 102);
    EXPECT_TRUE(m_prompts->shown.isEmpty());
    // Long enough for a second timer to fire, had the repeated reset left one behind.
    testing_support::spin(600);
    EXPECT_EQ(count("uscore/add"), 1);
    EXPECT_EQ(lastBusiness("uscore/add").value("type").toString(), "duration");

    // Stopped before it fires: no claim.
    NetLayer_Coin::resetOnlineDurationTimer();
    NetLayer_Coin::invalidateOnlineDurationTimer();
    testing_support::spin(600);
    EXPECT_EQ(count("uscore/add"), 1);
}

TEST_F(CoinCallsTest, LoginThroughTheGateFetchesTheDetail)
{
    bool called = false;
    QObject target;
    VovePortal::share().loginConfigDelegate(LoginCallback(&target, [&](const QVariant&) { called = true; }));
    logIn(demoMember(10086));
    // Posting runs the callback at once, which is why called is checked without waiting; the
    // detail arrives later by request.
    platform::NotificationCenter::defaultCenter().post(kNoteLoginSuccess);
    EXPECT_TRUE(called);
    ASSERT_TRUE(testing_support::waitFor([&] { return bool(VovePortal::share().currentCoinDetail()); }));
    EXPECT_EQ(VovePortal::share().currentCoinDetail()->coinTotal, 1280);
    const auto rows = BNDB::selectWhereAs(VBUserStoreEntity()).value_or(QList<std::shared_ptr<VBUserStoreEntity>>());
    EXPECT_EQ(rows.size(), 1); // the gate saved the account
}

} // namespace
