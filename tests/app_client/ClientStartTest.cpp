// The client as `main` starts it (app::ClientSetup), against the fixture
// service: what its start-up installs, and how it takes malformed replies.
#include "timemachine/drawer/MyTimelineGuides.h"
#include "timemachine/screens/MyTimeMachineVC.h"
#include "platform/foundation/UserDefaults.h"
#include "app/AppDelegate.h"
#include "app/ClientSetup.h"
#include "app/Snapshot.h"
#include "core/net/NetLayer.h"
#include "core/net/NetLayer_Coin.h"
#include "core/session/BNDB.h"
#include "core/session/DataCenter.h"
#include "core/session/VBMyCoinDetail.h"
#include "core/session/VBUserStoreEntity.h"
#include "core/session/VovePortal.h"
#include "core/shell/CoinPopups.h"
#include "accounts/login/MemberController.h"
#include "accounts/login/SinaWeiboSession.h"
#include "accounts/settings/LoginedSettingVC.h"
#include "accounts/settings/SettingMainVC.h"
#include "core/session/PropertyList.h"
#include "core/shell/VBPoboTipsViews.h"
#include "platform/foundation/SecretStore.h"
#include "platform/vendors/SinaWeibo.h"
#include "platform/screens/NavigationController.h"
#include "core/shell/PromptManager.h"
#include "core/shell/ScreenRegistry.h"
#include "core/shell/VBSideBarVC.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/media/LocationManager.h"
#include "platform/screens/NavigationController.h"
#include "platform/screens/TabBarController.h"
#include "platform/vendors/Analytics.h"
#include "tests/support/SessionTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ViewTestSupport.h"
#include "tools/fixture-service/demo/accounts.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>

using testing_support::demoMember;
using testing_support::memberInfoReply;
using testing_support::spin;
using testing_support::waitFor;

namespace {

class ClientStartTest : public testing_support::ServiceTest {
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        fixture::installAccountsDemo(service());
        DataCenter::singleton().setBaseUrlString(baseUrl());
        VovePortal::share().setUser(nullptr);
        VovePortal::share().setCurrentCoinDetail(nullptr);
        platform::LocationServices::setSourceFactory([this](QObject* parent) {
            m_location = new platform::FakePositionSource(parent);
            return m_location.data();
        });
    }
    void TearDown() override
    {
        spin(50);
        m_client.reset();
        platform::LocationServices::reset();
        VovePortal::share().setUser(nullptr);
        VovePortal::share().setCurrentCoinDetail(nullptr);
        PromptManager::sharedInstance()->resetForTesting();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ServiceTest::TearDown();
    }
    AppDelegate& start(qreal height = 568)
    {
        m_client = std::make_unique<app::ClientSetup>(QSizeF(320, height));
        EXPECT_TRUE(m_client->launch());
        return m_client->delegate();
    }
    platform::Window* window() { return m_client->delegate().window(); }
    template <class T>
    QList<T*> onWindow()
    {
        return testing_support::subviewsOfType<T>(window());
    }
    static void storeAccount(const std::shared_ptr<VBUser>& member,
                             const std::shared_ptr<VBMyCoinDetail>& detail = nullptr)
    {
        ASSERT_TRUE(BNDB::createTableIfNotExistsViaEntityClass(VBUserStoreEntity::staticClassInfo()));
        VovePortal::share().setUser(member);
        VovePortal::share().setCurrentCoinDetail(detail);
        VBUserStoreEntity::saveCurrentUserAccount();
        VovePortal::share().setUser(nullptr);
        VovePortal::share().setCurrentCoinDetail(nullptr);
    }
    static QList<std::shared_ptr<VBUserStoreEntity>> storedRows()
    {
        return BNDB::selectWhereAs(VBUserStoreEntity()).value_or(QList<std::shared_ptr<VBUserStoreEntity>>());
    }
    // The fixture's coin detail with the day's login reward not yet taken.
    static fixture::Reply coinDetailWithLoginOpen()
    {
        QFile file(service_fixture("uscore/current"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QJsonObject reply = QJsonDocument::fromJson(file.readAll()).object();
        QJsonObject data = reply.value("data").toObject();
        QJsonObject current = data.value("current").toObject();
        QJsonObject login = current.value("login").toObject();
        login.insert("score", 0);
        current.insert("login", login);
        data.insert("current", current);
        reply.insert("data", data);
        return fixture::Reply::json(reply);
    }
    static QString service_fixture(const QString& path)
    {
        return QStringLiteral(BOBOWO_FIXTURE_DIR "/service/%1.json").arg(path);
    }

    std::unique_ptr<app::ClientSetup> m_client;
    QPointer<platform::FakePositionSource> m_location;
};

TEST_F(ClientStartTest, StartInstallsWhatTheRunningClientNeeds)
{
    AppDelegate& delegate = start();

    // A reply takes the loading prompt away, whatever it says.
    for (const fixture::Reply& reply : {fixture::Reply::code(0), fixture::Reply::code(9), fixture::Reply::jsonText("x")}) {
        PromptManager::showLoadingPromptView();
        ASSERT_NE(PromptManager::sharedInstance()->loadingPromptView(), nullptr);
        service().enqueue("stat/doClick", reply);
        NetLayer::countDoClickRequestAction(QStringLiteral("pbgc_btn_zpq"), QVariant());
        EXPECT_TRUE(waitFor([] { return PromptManager::sharedInstance()->loadingPromptView() == nullptr; }));
    }

    EXPECT_EQ(delegate.locationManager()->desiredAccuracy(), platform::LocationManager::kAccuracyHundredMeters);
    EXPECT_EQ(delegate.locationManager()->distanceFilter(), 1.0);

    platform::vendors::Analytics::instance()->event(QStringLiteral("probe"));
    const auto log = platform::vendors::Analytics::readLog();
    ASSERT_FALSE(log.isEmpty());
    EXPECT_EQ(log.last().value("channel").toString(), QStringLiteral("PNTXC7110"));

    // The debugging aid: an alert titled "deviceToken" with "确定".
    platform::AlertView* alert = AppDelegate::deviceTokenAlert(QStringLiteral("abc"));
    EXPECT_EQ(alert->title(), QStringLiteral("deviceToken"));
    EXPECT_EQ(alert->buttonTitleAtIndex(0), QStringLiteral("确定"));
    alert->tapButton(0);
    PromptRegisterLeadDelegate* lead = &delegate;
    lead->coinStoreButtonPressedAction();
    EXPECT_EQ(delegate.sideBar()->sideBarTabBarCtrl()->selectedIndex(), VBSideBarVC::sideTabIndex_Store);
}

TEST_F(ClientStartTest, LoginThroughTheGateClaimsTheDailyRewardAndShowsIt)
{
    start();
    service().enqueue("uscore/current", coinDetailWithLoginOpen());
    QObject asking;
    bool called = false;
    VovePortal::share().loginConfigDelegate(LoginCallback(&asking, [&](const QVariant&) { called = true; }));
    // The login screen is over the side bar; the demo member logs in with it.
    VBSideBarVC* sideBar = m_client->delegate().sideBar();
    ASSERT_TRUE(waitFor([&] { return sideBar->presentedViewController() != nullptr; }));
    auto* stack = qobject_cast<platform::NavigationController*>(sideBar->presentedViewController());
    ASSERT_TRUE(stack);
    auto* login = qobject_cast<MemberController*>(stack->viewControllers().value(0));
    ASSERT_TRUE(login);
    login->accountText()->setText(QStringLiteral("wangcai@bobowo.cn"));
    login->passwordText()->setText(QStringLiteral("wangwang123"));
    login->login();
    ASSERT_TRUE(waitFor([&] { return called; }));
    ASSERT_TRUE(waitFor([&] { return service().requestCount("uscore/add") == 1; }));
    EXPECT_EQ(service().requests("uscore/add").last().business.value("type").toString(), QStringLiteral("login"));
    ASSERT_TRUE(waitFor([&] { return !onWindow<CoinCommonPromptView>().isEmpty(); }));
    EXPECT_EQ(onWindow<CoinCommonPromptView>().first()->titleLab()->text(), QStringLiteral("恭喜您获得5啵啵币"));
    EXPECT_EQ(storedRows().size(), 1);

    // A registration lays the registration popup on the window as well.
    service().enqueue("uscore/current", coinDetailWithLoginOpen());
    VovePortal::share().loginConfigDelegate(LoginCallback(&asking, [&](const QVariant&) {}));
    platform::NotificationCenter::defaultCenter().post(kNoteRegisterSuccess);
    EXPECT_TRUE(waitFor([&] { return !onWindow<PromptCoinRegisterCompleteView>().isEmpty(); }));
}

TEST_F(ClientStartTest, AccountSwitchOpensTheOwnTimeline)
{
    AppDelegate& delegate = start();
    fixture::AccountsDemo::of(service()).setMemberToken(10001, QStringLiteral("tok-10001"));
    storeAccount(demoMember(10001, {{"tId", 1}})); // the device the demo profile names
    VovePortal::share().setUser(demoMember(10086));
    VBSideBarVC* bar = delegate.sideBar();
    bar->homeTabBarCtrl()->setSelectedIndex(VBSideBarVC::homeTabIndex_ContentWall);
    bool switched = false;
    VBUserStoreEntity::databaseSwitchUserTo(storedRows().first(), [&](bool ok) { switched = ok; });
    ASSERT_TRUE(waitFor([&] { return switched; }));
    EXPECT_EQ(VovePortal::share().user()->woid().toLongLong(), 10001);
    EXPECT_EQ(bar->homeTabBarCtrl()->selectedIndex(), VBSideBarVC::homeTabIndex_MyTimeline);
}

// Logging in and out through the client's own screens: no token of a member
// who logged out stays in the secret store, on either logout.
TEST_F(ClientStartTest, LogoutLeavesNoSecretOfTheMemberBehind)
{
    AppDelegate& delegate = start();
    // The time machine's first-use guides seen before: the logout tip does
    // not wait behind them.
    for (const char* key : {MyTimelineGuides::kMemberAddDone, MyTimelineGuides::kDrawerDone,
                            MyTimelineGuides::kPublishDone, MyTimeMachineVC::kDeleteHintDone})
        platform::UserDefaults::standard().setBool(QString::fromLatin1(key), true);
    VBSideBarVC* bar = delegate.sideBar();
    auto logInThroughTheScreen = [&](const QString& mail, const QString& password, qint64 withoutProfile = 0) {
        bar->loginAction();
        EXPECT_TRUE(waitFor([&] { return bar->presentedViewController() != nullptr; }));
        auto* stack = qobject_cast<platform::NavigationController*>(bar->presentedViewController());
        auto* login = stack ? qobject_cast<MemberController*>(stack->viewControllers().value(0)) : nullptr;
        if (!login)
            return;
        // A screen still sliding in is not dismissed: the member types once it is up.
        EXPECT_TRUE(waitFor([&] { return login->isVisible(); }));
        login->accountText()->setText(mail);
        login->passwordText()->setText(password);
        login->login();
        if (withoutProfile) {
            // A member without a profile is led to create a pet first; the
            // road ends in the login the gate asked for, with the member's token.
            EXPECT_TRUE(waitFor([&] { return stack->viewControllers().size() == 2; }));
            const QString token = fixture::AccountsDemo::of(service()).memberToken(withoutProfile);
            EXPECT_FALSE(token.isEmpty());
            VovePortal::share().setUser(demoMember(withoutProfile, {{"tId", 12}, {"token", token}, {"email", mail}}));
            platform::NotificationCenter::defaultCenter().post(kNoteLoginSuccess);
        }
        EXPECT_TRUE(waitFor([&] {
            const auto user = VovePortal::share().user();
            return user && user->email() == mail && bar->presentedViewController() == nullptr;
        }));
    };
    auto tokenOf = [](qint64 id) {
        return platform::SecretStore::secret(secretKey(VBUser::staticClassInfo(), QStringLiteral("token"), QString::number(id)));
    };
    auto confirmLogout = [&] {
        bar->sideBarHeaderPartnerButtonAction();
        spin(50);
        auto* settings = qobject_cast<SettingMainVC*>(BNPointers::singleton().sideBarSettingVC());
        ASSERT_TRUE(settings && settings->loginVC());
        settings->loginVC()->exitButtonPressed();
        const auto tips = testing_support::subviewsOfType<VBPoboOperateTipsView>(window());
        ASSERT_FALSE(tips.isEmpty());
        tips.last()->rightButtonAction();
    };
    logInThroughTheScreen(QStringLiteral("wangcai@bobowo.cn"), QStringLiteral("wangwang123"));
    logInThroughTheScreen(QStringLiteral("xiaobai@bobowo.cn"), QStringLiteral("xiaobai123"), 10090);
    ASSERT_EQ(storedRows().size(), 2);
    const QString wangcai = fixture::AccountsDemo::of(service()).memberToken(10086);
    ASSERT_EQ(tokenOf(10086), wangcai);
    ASSERT_EQ(tokenOf(10090), fixture::AccountsDemo::of(service()).memberToken(10090));
    // A Sina Weibo session of the member.
    auto* weibo = platform::vendors::SinaWeibo::shareSinaWeibo();
    weibo->setAccessToken(QStringLiteral("weibo-access"));
    weibo->setRefreshToken(QStringLiteral("weibo-refresh"));
    weibo->setUserID(QStringLiteral("42"));
    weibo->setExpirationDate(QDateTime::currentDateTimeUtc().addDays(30));
    SinaWeiboSession::storeAuthData(*weibo);

    // One of two: xiaobai's secrets go at once, the service's check moves the
    // session on to wangcai.
    confirmLogout();
    EXPECT_TRUE(tokenOf(10090).isNull());
    EXPECT_TRUE(platform::SecretStore::secret(QString::fromLatin1(SinaWeiboSession::kAccessTokenSecret)).isNull());
    EXPECT_TRUE(platform::SecretStore::secret(QString::fromLatin1(SinaWeiboSession::kRefreshTokenSecret)).isNull());
    ASSERT_TRUE(waitFor([] { return VovePortal::share().user() && VovePortal::share().user()->woid().toLongLong() == 10086; }));
    EXPECT_EQ(service().requests("user/ifLogined").last().business.value("token").toString(), wangcai);
    EXPECT_EQ(tokenOf(10086), wangcai);

    // The last one: nothing of wangcai stays.
    confirmLogout();
    EXPECT_FALSE(VovePortal::share().isLogin());
    EXPECT_TRUE(storedRows().isEmpty());
    EXPECT_TRUE(tokenOf(10086).isNull());
    EXPECT_TRUE(tokenOf(10090).isNull());
}

// Member replies that do not hold the member asked for leave the stored
// account and the session as they were; the fixture service answers the
// member asked for and refuses one it does not know.
TEST_F(ClientStartTest, StoredAccountSurvivesMemberRepliesThatAreNotItsOwn)
{
    const struct {
        qint64 id;
        std::optional<fixture::Reply> reply;
        QString name;
    } cases[] = {
        {10001, fixture::Reply::code(0), QStringLiteral("旧名字")},          // code 0 without "info"
        {10001, memberInfoReply(10086), QStringLiteral("旧名字")},           // another member's profile
        {42, std::nullopt, QStringLiteral("旧名字")},                         // unknown to the service
        {10001, std::nullopt, QStringLiteral("豆豆")},                        // the service's own answer
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        BNDB::createTableIfNotExistsViaEntityClass(VBUserStoreEntity::staticClassInfo());
        for (const auto& row : storedRows())
            BNDB::deleteWhere(*row);
        storeAccount(demoMember(c.id, {{"name", QStringLiteral("旧名字")}}));
        service().clearRequests();
        if (c.reply)
            service().enqueue("pobo/info", *c.reply);
        start();
        ASSERT_TRUE(waitFor([&] { return service().requestCount("pobo/info") == 1; }));
        spin(300);
        ASSERT_NE(VovePortal::share().user(), nullptr);
        EXPECT_EQ(VovePortal::share().user()->woid().toLongLong(), c.id);
        EXPECT_EQ(VovePortal::share().user()->nickname(), c.name);
        const auto rows = storedRows();
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows.first()->woID().toLongLong(), c.id);
        EXPECT_EQ(rows.first()->nickname(), c.name);
        // The next request still carries the member.
        NetLayer::countDoClickRequestAction(QStringLiteral("probe"), QVariant());
        ASSERT_TRUE(waitFor([&] { return service().requestCount("stat/doClick") == 1; }));
        EXPECT_EQ(service().requests("stat/doClick").last().common.value("woid").toInteger(), c.id);
        m_client.reset();
        VovePortal::share().setUser(nullptr);
    }
}

// The demo service answers the profile asked for, refuses an unknown id, and
// hands a member's token only to that member.
TEST_F(ClientStartTest, DemoProfilesAreTheMembersAskedFor)
{
    start();
    const struct {
        QString token;
        qint64 asked;
        bool found;
        bool withToken;
    } cases[] = {
        {QStringLiteral("demo-2b61d0a9c5e3"), 10001, true, true},
        {QStringLiteral("tok-guess"), 10001, true, false},
        {QStringLiteral("demo-2b61d0a9c5e3"), 10086, true, false},
        {QStringLiteral("demo-2b61d0a9c5e3"), 42, false, false},
    };
    for (const auto& c : cases) {
        VovePortal::share().setUser(demoMember(10001, {{"token", c.token}}));
        std::shared_ptr<VBUser> member;
        bool failed = false;
        NetLayer::userInfoRequestWithWoID(c.asked, [&](auto m) { member = m; }, [&] { failed = true; });
        ASSERT_TRUE(waitFor([&] { return member || failed; })) << c.asked;
        ASSERT_EQ(bool(member), c.found) << c.asked;
        if (!member)
            continue;
        EXPECT_EQ(member->woid().toLongLong(), c.asked);
        EXPECT_EQ(!member->token().isEmpty(), c.withToken) << c.asked << " " << c.token.toStdString();
    }
}

// The first start after the daily reset: the stored detail is emptied, and
// the online-time timer is armed all the same.
TEST_F(ClientStartTest, OnlineTimerIsArmedOnTheFirstStartAfterTheDailyReset)
{
    {
        platform::ManualClock yesterday(QDateTime::currentDateTimeUtc().addDays(-1));
        // Yesterday the online reward had reached its cap.
        auto detail = testing_support::coinDetailWith(VBHisCoinDetail::Online, 10, 2, 10);
        detail->setExpiredTime(3600);
        storeAccount(demoMember(10001), detail);
    }
    service().enqueue("pobo/info", fixture::Reply::code(0).withDelay(2000)); // nothing known for a while
    start();
    auto detail = VovePortal::share().currentCoinDetail();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->online()->limit, 0) << "restored after the reset time: emptied";
    EXPECT_TRUE(NetLayer_Coin::sharedInstance().isOnlineDurationTimerArmed());
}

// `bobowo --push` hands over a tapped notification: a client in front
// resigns active, fetches the message, and becomes active again; a push
// that merely arrives while it is in front is dropped.
TEST_F(ClientStartTest, TappedPushReachesTheActiveClient)
{
    start();
    platform::Application& app = m_client->application();
    ASSERT_TRUE(waitFor([&] { return app.applicationState() == platform::ApplicationState::Active; }));
    QStringList states;
    const auto note = [&](const platform::Notification& n) { states << n.name; };
    platform::NotificationCenter::defaultCenter().addObserver(&app, platform::kApplicationWillResignActiveNotification, note);
    platform::NotificationCenter::defaultCenter().addObserver(&app, platform::kApplicationDidBecomeActiveNotification, note);

    service().clearRequests();
    app.receiveRemoteNotification(QVariantMap{{"msgId", 3}});
    spin(200);
    EXPECT_EQ(service().requestCount("common/pushMsg"), 0);

    service().clearRequests();
    states.clear();
    app.receiveTappedNotification(QVariantMap{{"msgId", 7}, {"aps", QVariantMap{{"sound", "default"}}}});
    ASSERT_TRUE(waitFor([&] { return service().requestCount("common/pushMsg") == 1; }));
    EXPECT_EQ(service().requests("common/pushMsg").last().business.value("msgId").toInt(), 7);
    EXPECT_EQ(DataCenter::singleton().soundTypeForRemoteNote(), QStringLiteral("default"));
    EXPECT_EQ(states, (QStringList{platform::kApplicationWillResignActiveNotification,
                                   platform::kApplicationDidBecomeActiveNotification}));
    EXPECT_EQ(app.applicationState(), platform::ApplicationState::Active);
    // The message ("ottopic", a comment) is routed to the message centre
    // once the door has opened.
    const auto routed = [] {
        auto* navi = qobject_cast<platform::NavigationController*>(BNPointers::singleton().currentNavi());
        return navi && ScreenRegistry::isExactly(navi->topViewController(), "MessageController");
    };
    ASSERT_TRUE(waitFor(routed, 6000));
    auto* navi = qobject_cast<platform::NavigationController*>(BNPointers::singleton().currentNavi());
    EXPECT_EQ(navi->topViewController()->property("messageType_FirstPage").toInt(), 2);
    platform::NotificationCenter::defaultCenter().removeObserver(&app);
}

// The session's alert: the message with "关闭", with or without a title.
TEST_F(ClientStartTest, SessionDialogShowsOnTheWindow)
{
    start();
    VovePortal::showDialog(QStringLiteral("标题"), QStringLiteral("内容"));
    VovePortal::showDialog(QStringLiteral("只有内容"));
    const auto alerts = window()->findChildren<platform::AlertView*>();
    ASSERT_EQ(alerts.size(), 2);
    EXPECT_EQ(alerts[0]->title(), QStringLiteral("标题"));
    EXPECT_EQ(alerts[0]->message(), QStringLiteral("内容"));
    EXPECT_EQ(alerts[1]->title(), QString());
    EXPECT_EQ(alerts[1]->message(), QStringLiteral("只有内容"));
    for (platform::AlertView* alert : alerts) {
        EXPECT_EQ(alert->numberOfButtons(), 1);
        EXPECT_EQ(alert->buttonTitleAtIndex(0), QStringLiteral("关闭"));
        alert->tapButton(0);
    }
}

// The 3.5-inch screen: the tab bar and its raised centre button are drawn at
// the bottom of the window, as on the 4-inch one.
TEST_F(ClientStartTest, TabBarIsDrawnAtTheBottomOfBothScreens)
{
    for (const qreal height : {568.0, 480.0}) {
        SCOPED_TRACE(height);
        AppDelegate& delegate = start(height);
        DataCenter::singleton().setIsOpenningDoor(false);
        VBSideBarVC* bar = delegate.sideBar();
        platform::TabBar* tabs = bar->homeTabBarCtrl()->tabBar();
        const QRectF tabFrame = tabs->convertRectToView(tabs->bounds(), window());
        EXPECT_EQ(tabFrame, QRectF(0, height - platform::TabBar::kHeight, 320, platform::TabBar::kHeight));
        platform::Button* centre = bar->myTimeMachineButton();
        const QRectF centreFrame = centre->convertRectToView(centre->bounds(), window());
        EXPECT_EQ(centreFrame.bottom(), height);
        EXPECT_EQ(centreFrame.center().x(), 160);

        // What is drawn: the selected first item and the centre button, both
        // in the tab tint, in the bottom rows of the window.
        for (auto* overlay : window()->findChildren<platform::View*>())
            if (overlay->metaObject()->className() == QByteArray("VBDoorOpenningView"))
                overlay->setHidden(true);
        const QImage shot = app::snapshot(window(), 1.0);
        ASSERT_EQ(shot.height(), int(height));
        const auto tinted = [&](int x0, int x1, int y0) {
            int n = 0;
            for (int y = y0; y < shot.height(); ++y)
                for (int x = x0; x < x1; ++x) {
                    const QColor c = shot.pixelColor(x, y);
                    if (c.red() > 200 && c.green() < 160 && c.blue() < 160)
                        ++n;
                }
            return n;
        };
        EXPECT_GT(tinted(0, 64, int(height) - 49), 60) << "the first tab item is not drawn";
        EXPECT_GT(tinted(128, 192, int(height) - 64), 300) << "the centre button is not drawn";
        m_client.reset();
    }
}

} // namespace
