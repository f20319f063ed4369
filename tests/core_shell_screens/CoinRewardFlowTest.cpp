// The login reward and the login popup against the fixture service.
#include "core/net/NetLayer.h"
#include "core/net/NetLayer_Coin.h"
#include "core/shell/CoinPopups.h"
#include "tests/core_shell_screens/ShellTestSupport.h"

#include <QJsonObject>

namespace {

class CoinRewardFlowTest : public testing_support::ServiceTest {
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        // Has to follow the base SetUp, which provides the service whose address is used here.
        DataCenter::singleton().setBaseUrlString(baseUrl());
        NetLayer::installCoreServices();
        PromptManager::installAsCorePrompts();
        m_window = std::make_unique<platform::Window>(QRectF(0, 0, 320, 568));
        m_window->makeKeyAndVisible();
        DataCenter::setAppWindow(m_window.get());
        DataCenter::setScreenSize(QSizeF(320, 568));
        // The prompt manager and VovePortal outlive each test, so their state is reset here and
        // again in TearDown.
        PromptManager::sharedInstance()->resetForTesting();
        // Member 7 is the one whose id the detail requests are expected to carry.
        VovePortal::share().setUser(testing_support::demoMember(7));
        VovePortal::share().setCurrentCoinDetail(nullptr);
    }
    void TearDown() override
    {
        // Gives late replies time to arrive while the window and the member still exist.
        testing_support::spin(50);
        PromptManager::sharedInstance()->resetForTesting();
        VovePortal::share().setUser(nullptr);
        VovePortal::share().setCurrentCoinDetail(nullptr);
        // Cleared before the window is destroyed, so DataCenter is not left pointing at a deleted
        // window.
        DataCenter::setAppWindow(nullptr);
        m_window.reset();
        // Carries out pending deleteLater() calls now, before the service is taken down.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ServiceTest::TearDown();
    }
    QList<CoinCommonPromptView*> popups() const
    {
        return testing_support::subviewsOfType<CoinCommonPromptView>(m_window.get());
    }
    std::unique_ptr<platform::Window> m_window;
};

TEST_F(CoinRewardFlowTest, ClaimFirstThenAwardAndPopup)
{
    // The login item starts at 0 coins taken, with 5 per login and a daily limit of 5.
    auto detail = testing_support::coinDetailWith(VBHisCoinDetail::Login, 0, 5, 5);
    auto item = detail->item(VBHisCoinDetail::Login);
    VovePortal::share().setCurrentCoinDetail(detail);

    // The delay holds the reply back for 300 ms, which leaves time to check below that the request
    // alone changes nothing.
    service().enqueue(QStringLiteral("uscore/add"), fixture::Reply::code(0).withDelay(300));
    PromptManager::showCoinLoginRewardPromptView();
    // Nothing is awarded or shown before the service has taken the claim.
    ASSERT_TRUE(testing_support::waitFor([&] { return service().requestCount(QStringLiteral("uscore/add")) == 1; }));
    EXPECT_EQ(item->score(), 0);
    EXPECT_TRUE(popups().isEmpty());
    EXPECT_EQ(service().requests(QStringLiteral("uscore/add")).last().business.value("type").toString(),
              QStringLiteral("login"));

    ASSERT_TRUE(testing_support::waitFor([&] { return !popups().isEmpty(); }));
    // Only the accepted claim moves the score, from 0 to 5, and brings up the popup with the same
    // amount.
    EXPECT_EQ(item->score(), 5);
    EXPECT_EQ(popups().first()->type(), 1);
    EXPECT_EQ(popups().first()->coinCountLab()->text(), QStringLiteral("+5"));
}

TEST_F(CoinRewardFlowTest, RefusedClaimOrCapReachedShowsNothing)
{
    auto detail = testing_support::coinDetailWith(VBHisCoinDetail::Login, 0, 5, 5);
    auto item = detail->item(VBHisCoinDetail::Login);
    VovePortal::share().setCurrentCoinDetail(detail);

    // A code other than 0 is a refusal: the claim was sent, but the score must stay at 0 and no
    // popup may appear.
    service().enqueue(QStringLiteral("uscore/add"), fixture::Reply::code(120, QStringLiteral("already")));
    PromptManager::showCoinLoginRewardPromptView();
    ASSERT_TRUE(testing_support::waitFor([&] { return service().requestCount(QStringLiteral("uscore/add")) == 1; }));
    // That nothing appears can only be shown by waiting, so the test lets events run for a while
    // before looking.
    testing_support::spin(200);
    EXPECT_TRUE(popups().isEmpty());
    EXPECT_EQ(item->score(), 0);

    // Today's login coins already taken: no claim at all.
    item->setScore(5);
    PromptManager::showCoinLoginRewardPromptView();
    testing_support::spin(200);
    EXPECT_EQ(service().requestCount(QStringLiteral("uscore/add")), 1);
    EXPECT_TRUE(popups().isEmpty());
}

TEST_F(CoinRewardFlowTest, NoClaimWhileTheAmountIsUnknownOrNothing)
{
    // No detail (its fetch failed or gave a malformed reply), the daily reset's
    // empty amounts, a broken negative amount: the day's reward is not
    // claimed and "0" or "-1" coins are never told.
    service().enqueue(QStringLiteral("uscore/current"), fixture::Reply::code(0)); // no "data"
    bool fetchFailed = false;
    // Must not fire for a reply without data; if it does, the test fails inside the callback.
    NetLayer_Coin::firstCoinDetailOrConfigRequestComplete([] { FAIL() << "a reply without data is not a detail"; });
    NetLayer_Coin::getUserCoinDetailViaUserID(7, {}, [&] { fetchFailed = true; });
    ASSERT_TRUE(testing_support::waitFor([&] { return fetchFailed; }));
    EXPECT_EQ(VovePortal::share().currentCoinDetail(), nullptr);

    // No detail, an amount of 0, and a negative amount with a limit above zero, so a check of the
    // limit alone would not be enough.
    const std::shared_ptr<VBMyCoinDetail> details[] = {
        nullptr,
        testing_support::coinDetailWith(VBHisCoinDetail::Login, 0, 0, 0),
        testing_support::coinDetailWith(VBHisCoinDetail::Login, 0, -1, 5),
    };
    for (const auto& detail : details) {
        VovePortal::share().setCurrentCoinDetail(detail);
        PromptManager::showCoinLoginRewardPromptView();
    }
    // One wait covers all three attempts, because the request count adds up over them.
    testing_support::spin(300);
    EXPECT_EQ(service().requestCount(QStringLiteral("uscore/add")), 0);
    EXPECT_TRUE(popups().isEmpty());
}

TEST_F(CoinRewardFlowTest, PopupWithoutAmountFetchesTheDetailAndTellsItAgain)
{
    // A popup laid without a known amount asks for the member's detail (the
    // fixture's login amount is 5).
    CoinCommonPromptView* popup = PromptManager::sharedInstance()->showCoinPopup(1);
    ASSERT_TRUE(testing_support::waitFor([&] { return service().requestCount(QStringLiteral("uscore/current")) == 1; }));
    EXPECT_EQ(service().requests(QStringLiteral("uscore/current")).last().business.value("woId").toVariant().toLongLong(), 7);
    // The popup already on screen is updated in place: the same object goes on to show 5 and
    // rewrites its texts.
    ASSERT_TRUE(testing_support::waitFor([&] { return popup->coinOnce() == 5; }));
    EXPECT_EQ(popup->desLab()->text(), QStringLiteral("今日登录啵啵窝，获得5啵啵币"));
    EXPECT_EQ(popup->titleLab()->text(), QStringLiteral("恭喜您获得5啵啵币"));
    // The fetched detail is also kept as the member's current one, so later popups can use it.
    ASSERT_NE(VovePortal::share().currentCoinDetail(), nullptr);
}

TEST_F(CoinRewardFlowTest, TwoPopupsWithoutAmountEachTellTheirOwnRead)
{
    // The first read is still on its way when the second popup sends its own:
    // neither cancels the other.
    const QJsonObject login{{"type", "login"}, {"once", 5}, {"limit", 5}, {"score", 5}};
    // Only the first request takes this delayed reply. The second is answered by the fixture's own
    // one without the delay, so the replies can arrive in reverse order.
    service().enqueue(QStringLiteral("uscore/current"),
                      fixture::Reply::code(0, QString(), QJsonObject{{"data", QJsonObject{{"current", QJsonObject{{"login", login}}}}}})
                          .withDelay(400));
    CoinCommonPromptView* first = PromptManager::sharedInstance()->showCoinPopup(1);
    ASSERT_TRUE(testing_support::waitFor([&] { return service().requestCount(QStringLiteral("uscore/current")) == 1; }));
    // Still 0 while its read is on the way, which makes the second popup start with an unknown
    // amount too.
    EXPECT_EQ(first->coinOnce(), 0);
    CoinCommonPromptView* second = PromptManager::sharedInstance()->showCoinPopup(1);
    ASSERT_TRUE(testing_support::waitFor([&] { return service().requestCount(QStringLiteral("uscore/current")) == 2; }));
    ASSERT_EQ(popups().size(), 2);

    // The later popup is filled first; the earlier one must still get its own reply afterwards.
    ASSERT_TRUE(testing_support::waitFor([&] { return second->coinOnce() == 5; }));
    ASSERT_TRUE(testing_support::waitFor([&] { return first->coinOnce() == 5; }));
    for (CoinCommonPromptView* popup : {first, second}) {
        EXPECT_EQ(popup->coinCountLab()->text(), QStringLiteral("+5"));
        EXPECT_EQ(popup->desLab()->text(), QStringLiteral("今日登录啵啵窝，获得5啵啵币"));
    }
    // Exactly one read for each popup: none was cancelled and sent again.
    EXPECT_EQ(service().requestCount(QStringLiteral("uscore/current")), 2);
}

TEST_F(CoinRewardFlowTest, PopupWithKnownAmountDoesNotRefetch)
{
    // The amount 3 differs from the fixture's 5, so a popup showing 3 can only have taken it from
    // the stored detail.
    VovePortal::share().setCurrentCoinDetail(testing_support::coinDetailWith(VBHisCoinDetail::Login, 0, 3, 3));
    auto* popup = PromptManager::sharedInstance()->showCoinPopup(1);
    testing_support::spin(200);
    EXPECT_EQ(service().requestCount(QStringLiteral("uscore/current")), 0);
    EXPECT_EQ(popup->coinOnce(), 3);
}

} // namespace
