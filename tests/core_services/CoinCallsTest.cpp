#include "CoreServiceTest.h"

#include "core/net/NetLayer_Coin.h"
#include "core/session/CoinAward.h"

using fixture::Reply;
using D = VBHisCoinDetail;

namespace {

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
    ASSERT_TRUE(testing_support::waitFor([&] { return his && rules; }));
    EXPECT_EQ(his->userName, QStringLiteral("旺财"));
    EXPECT_EQ(rules->expiredTime(), -1);
    EXPECT_EQ(rules->followUser()->once, 1);
    EXPECT_EQ(rules->followUser()->score(), 0);
    EXPECT_TRUE(service().requests("uscore/config").last().business.isEmpty());

    bool failed = false;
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
    done = false;
    NetLayer_Coin::firstCoinDetailOrConfigRequestComplete([&] { done = true; });
    ASSERT_TRUE(testing_support::waitFor([&] { return done; }));
    EXPECT_EQ(VovePortal::share().currentCoinDetail()->coinTotal, 1280);
    EXPECT_EQ(refreshed, 2);

    // A failed fetch changes nothing and skips the completion.
    service().enqueue("uscore/current", Reply::code(1));
    done = false;
    NetLayer_Coin::firstCoinDetailOrConfigRequestComplete([&] { done = true; });
    ASSERT_TRUE(waitForRequests("uscore/current", 2));
    testing_support::spin(200);
    EXPECT_FALSE(done);
    EXPECT_EQ(refreshed, 2);
    platform::NotificationCenter::defaultCenter().removeObserver(id);
}

TEST_F(CoinCallsTest, ShareCountNeedsALoginAndExactlyOneId)
{
    int failures = 0, completes = 0;
    NetLayer_Coin::shareTimesAddRequestWithTopicID(QVariant(), 5, 4, [&] { ++completes; }, [&] { ++failures; });
    logIn(demoMember(10086));
    NetLayer_Coin::shareTimesAddRequestWithTopicID(3, 5, 4, [&] { ++completes; }, [&] { ++failures; });
    NetLayer_Coin::shareTimesAddRequestWithTopicID(QVariant(), QVariant(), 4, [&] { ++completes; }, [&] { ++failures; });
    EXPECT_EQ(failures, 3);
    NetLayer_Coin::shareTimesAddRequestWithTopicID(QVariant(), 5, 4, [&] { ++completes; }, [&] { ++failures; });
    ASSERT_TRUE(testing_support::waitFor([&] { return completes == 1; }));
    EXPECT_EQ(count("share/addShareTimes"), 1);
    const QJsonObject b = lastBusiness("share/addShareTimes");
    EXPECT_EQ(b.value("picId").toInteger(), 5);
    EXPECT_FALSE(b.contains("topicId"));
    EXPECT_EQ(b.value("platform").toInteger(), 4);
    EXPECT_EQ(b.value("woId").toInteger(), 10086);
    EXPECT_EQ(b.value("token").toString(), "tok-10086");
}

TEST_F(CoinCallsTest, LoginAndOnlineClaimsShareOneSlot)
{
    logIn(demoMember(10086));
    service().enqueue("uscore/add", Reply::code(0).withDelay(800));
    bool loginFailed = false, onlineDone = false;
    NetLayer_Coin::userCoinLoginRewardAddRequestComplete([] { FAIL(); }, [&] { loginFailed = true; });
    ASSERT_TRUE(waitForRequests("uscore/add", 1));
    NetLayer_Coin::userCoinOnlineRewardAddRequestComplete([&] { onlineDone = true; }, {});
    ASSERT_TRUE(testing_support::waitFor([&] { return loginFailed && onlineDone; }));
    const auto reqs = service().requests("uscore/add");
    EXPECT_EQ(reqs.first().business.value("type").toString(), "login");
    EXPECT_EQ(reqs.last().business.value("type").toString(), "duration");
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
    VovePortal::share().setCurrentCoinDetail(detailWith(D::Online, 10, 2, 10)); // at the cap
    NetLayer_Coin::resetOnlineDurationTimer();
    EXPECT_FALSE(NetLayer_Coin::sharedInstance().isOnlineDurationTimerArmed());
    // After the daily reset the amounts are not known yet: armed, so that the
    // day's online reward is not lost.
    VovePortal::share().setCurrentCoinDetail(detailWith(D::Online, 0, 0, 0));
    NetLayer_Coin::resetOnlineDurationTimer();
    EXPECT_TRUE(NetLayer_Coin::sharedInstance().isOnlineDurationTimerArmed());
    NetLayer_Coin::invalidateOnlineDurationTimer();

    auto detail = detailWith(D::Online, 6, 2, 10);
    VovePortal::share().setCurrentCoinDetail(detail);
    NetLayer_Coin::setOnlineDuration(0.3);
    NetLayer_Coin::resetOnlineDurationTimer();
    EXPECT_TRUE(NetLayer_Coin::sharedInstance().isOnlineDurationTimerArmed());
    NetLayer_Coin::resetOnlineDurationTimer(); // re-arming replaces, never two
    ASSERT_TRUE(testing_support::waitFor([&] { return detail->online()->score() == 8; }));
    EXPECT_FALSE(NetLayer_Coin::sharedInstance().isOnlineDurationTimerArmed());
    EXPECT_EQ(VovePortal::share().newCoinCount(), 2);
    EXPECT_EQ(VovePortal::share().user()->score(), 102);
    EXPECT_TRUE(m_prompts->shown.isEmpty());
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
    platform::NotificationCenter::defaultCenter().post(kNoteLoginSuccess);
    EXPECT_TRUE(called);
    ASSERT_TRUE(testing_support::waitFor([&] { return bool(VovePortal::share().currentCoinDetail()); }));
    EXPECT_EQ(VovePortal::share().currentCoinDetail()->coinTotal, 1280);
    const auto rows = BNDB::selectWhereAs(VBUserStoreEntity()).value_or(QList<std::shared_ptr<VBUserStoreEntity>>());
    EXPECT_EQ(rows.size(), 1); // the gate saved the account
}

} // namespace
