// Start-up and the application's life, against the fixture service.
#include "app/AppDelegate.h"
#include "app/AppScreens.h"
#include "app/VBDoorOpenningView.h"
#include "app/VBGalaView.h"
#include "core/net/NetLayer_Coin.h"
#include "core/session/BNDB.h"
#include "core/session/DataCenter.h"
#include "core/session/VBMyCoinDetail.h"
#include "core/session/VBUserStoreEntity.h"
#include "core/session/VovePortal.h"
#include "core/shell/PromptManager.h"
#include "core/shell/ScreenRegistry.h"
#include "core/shell/VBSideBarVC.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/interaction/Animation.h"
#include "platform/media/LocationManager.h"
#include "platform/vendors/Analytics.h"
#include "tests/support/SessionTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ViewTestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QJsonObject>
#include <memory>

using testing_support::demoMember;
using testing_support::spin;
using testing_support::waitFor;

namespace {

// Gives each test its own Application and AppDelegate on top of the fixture service. The
// singletons outlive a test, so SetUp and TearDown reset by hand the values the tests change
// through them. Nothing is launched in SetUp: a test first stores an account, queues replies or
// fixes the clock, and then calls launch().
class AppDelegateTest : public testing_support::ServiceTest {
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        DataCenter::singleton().setBaseUrlString(baseUrl());
        DataCenter::singleton().setDeviceToken(QString());
        DataCenter::singleton().setRemoteNote(QString());
        // The flag starts as it is before a door has opened, so a push message fetched early in a
        // test is held back instead of being routed.
        DataCenter::singleton().setIsOpenningDoor(true);
        VovePortal::share().setUser(nullptr);
        VovePortal::share().setCurrentCoinDetail(nullptr);
        registerAppScreens();
        m_location = new platform::FakePositionSource;
        // The factory hands out the source made above instead of making one, so the test keeps a
        // handle on the very object that the location code listens to. The parent passed in takes
        // over its ownership.
        platform::LocationServices::setSourceFactory([this](QObject* parent) {
            m_location->setParent(parent);
            return m_location.data();
        });
        m_app = std::make_unique<platform::Application>();
        m_delegate = std::make_unique<AppDelegate>();
        m_app->setDelegate(m_delegate.get());
    }
    void TearDown() override
    {
        // Lets work that is still queued run while the application and the delegate exist.
        spin(50);
        // The application holds a plain pointer to the delegate, so it has to let go of it before
        // the delegate is destroyed.
        m_app->setDelegate(nullptr);
        m_delegate.reset();
        m_app.reset();
        // The factory captured this fixture; left in place, it would refer to a destroyed object
        // in the next test.
        platform::LocationServices::reset();
        VovePortal::share().setUser(nullptr);
        VovePortal::share().setCurrentCoinDetail(nullptr);
        PromptManager::sharedInstance()->resetForTesting();
        // Objects given to deleteLater() go only when their DeferredDelete event is handled. A
        // null receiver flushes these events for all objects, here before the base fixture takes
        // its own parts down.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ServiceTest::TearDown();
    }
    void launch(const platform::LaunchOptions& options = {}) { ASSERT_TRUE(m_app->launch(options)); }
    // Reads the service's record afresh on each call, so it can be used inside waitFor. The
    // entries keep the record's order, which the start-up test compares by index.
    QStringList paths() const
    {
        QStringList out;
        for (const auto& r : m_service->requests())
            out << r.path;
        return out;
    }
    // The list is a snapshot of the window's subviews. Call it again after a view has been
    // removed, rather than keeping an earlier result.
    template <class T>
    QList<T*> overlays() const
    {
        return testing_support::subviewsOfType<T>(m_delegate->window());
    }
    // Saving takes no argument: it stores whoever is the current user of VovePortal. So the member
    // is made current, saved, and then cleared again; a user found after the launch can then only
    // have come from the store. Call it before launch().
    static void storeCurrentAccount(qint64 id)
    {
        ASSERT_TRUE(BNDB::createTableIfNotExistsViaEntityClass(VBUserStoreEntity::staticClassInfo()));
        VovePortal::share().setUser(demoMember(id));
        VBUserStoreEntity::saveCurrentUserAccount();
        VovePortal::share().setUser(nullptr);
    }

    std::unique_ptr<platform::Application> m_app;
    std::unique_ptr<AppDelegate> m_delegate;
    // Guarded because the factory's caller owns the object: the pointer turns null when that
    // parent is destroyed.
    QPointer<platform::FakePositionSource> m_location;
};

TEST_F(AppDelegateTest, LaunchRestoresTheAccountAndStartsInOrder)
{
    storeCurrentAccount(42);
    // Queued before the launch, since the member refresh it answers is sent as part of the start.
    m_service->enqueue("pobo/info", testing_support::memberInfoReply(42));
    launch();
    ASSERT_NE(VovePortal::share().user(), nullptr);
    // Checked with no wait in between: the account is restored by the time launch() returns, not
    // when the refresh is answered.
    EXPECT_EQ(VovePortal::share().user()->woid().toLongLong(), 42);
    // The door is up as the launch returns; it opens and goes within seconds,
    // before a slow machine's waits below end.
    EXPECT_EQ(overlays<VBDoorOpenningView>().size(), 1);

    // The member refresh, then its coin detail; the update check after the
    // window is up.
    ASSERT_TRUE(waitFor([&] { return paths().contains("uscore/current") && paths().contains("mobile/mobileLogin"); }));
    const QStringList log = paths();
    EXPECT_LT(log.indexOf("pobo/info"), log.indexOf("uscore/current"));
    // Going through QVariant accepts the id whether it was sent as a JSON number or as a string.
    EXPECT_EQ(m_service->requests("pobo/info").last().business.value("woId").toVariant().toLongLong(), 42);
    // The update check has no parameters, and its body is still a JSON object, an empty one.
    EXPECT_EQ(m_service->requests("mobile/mobileLogin").last().businessText, QByteArray("{}"));

    ASSERT_NE(m_delegate->window(), nullptr);
    EXPECT_NE(m_delegate->sideBar(), nullptr);
    EXPECT_EQ(DataCenter::appWindow(), m_delegate->window());
    EXPECT_TRUE(platform::vendors::Analytics::instance()->isStarted());
    // The online timer waits for the member's coin detail to be known.
    ASSERT_TRUE(waitFor([] { return NetLayer_Coin::sharedInstance().isOnlineDurationTimerArmed(); }));
    EXPECT_TRUE(platform::vendors::WeChatClient::instance()->isRegistered());
    // The push token arrives later and loses its brackets and blanks.
    ASSERT_TRUE(waitFor([] { return !DataCenter::singleton().deviceToken().isEmpty(); }));
    // A token of 32 bytes gives 64 hex digits; anchoring the pattern at both ends rules out a
    // leftover bracket or blank.
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{64}$").match(DataCenter::singleton().deviceToken()).hasMatch());
}

TEST_F(AppDelegateTest, LaunchWithoutAccountSendsNoMemberCalls)
{
    launch();
    // An absence cannot be waited for. The update check shows that the start has reached its
    // network calls, and the extra 200 ms then give a stray member request time to show up.
    ASSERT_TRUE(waitFor([&] { return paths().contains("mobile/mobileLogin"); }));
    spin(200);
    EXPECT_FALSE(paths().contains("pobo/info"));
    EXPECT_EQ(VovePortal::share().user(), nullptr);
}

// Walks the boot counter through its turning point: 3 to 4 shows nothing, 4 to 5 shows the request
// and sets the flag, and a further call leaves the counter at 5.
TEST_F(AppDelegateTest, RatingRequestOnTheFifthCountedStartOnly)
{
    launch();
    auto& defaults = platform::UserDefaults::standard();
    const QString version = platform::Bundle::versionShort();
    // Both keys contain the app version, so the count and the flag belong to one version, and
    // another version would start from its own empty keys.
    const QString countKey = QStringLiteral("KEY_APP_BOOT_COUNT %1").arg(version);
    const QString flagKey = QStringLiteral("KEY_APP_ENCOURAGE_DISPLAYED %1").arg(version);
    EXPECT_EQ(defaults.integerForKey(countKey), 1); // the launch itself counted
    auto tips = [&] { return overlays<VBPoboOperateTipsView>(); };

    // Sets the counter directly to stand just before the fifth start, instead of launching several
    // times.
    defaults.setObject(countKey, 3);
    m_delegate->everyBootViewAddAction();
    EXPECT_EQ(defaults.integerForKey(countKey), 4);
    EXPECT_TRUE(tips().isEmpty());

    m_delegate->everyBootViewAddAction();
    EXPECT_EQ(defaults.integerForKey(countKey), 5);
    EXPECT_TRUE(defaults.boolForKey(flagKey));
    ASSERT_EQ(tips().size(), 1);
    VBPoboOperateTipsView* shown = tips().first();
    EXPECT_EQ(shown->leftButton()->titleForState(0), QStringLiteral("下次吧"));
    EXPECT_EQ(shown->rightButton()->titleForState(0), QStringLiteral("鼓励一下"));
    // A run of four blanks would mean that indentation from the source text had slipped into the
    // message.
    EXPECT_FALSE(shown->tipsLab()->text().contains(QStringLiteral("    ")));
    EXPECT_TRUE(shown->tipsLab()->text().contains(QStringLiteral("啵啵窝会继续努力的哟")));
    EXPECT_EQ(shown->tipsLab()->textAlignment(), platform::TextAlignment::Left);

    // "鼓励一下" opens the store page.
    QUrl opened;
    // Replaces the system's opener, so the address is recorded and no browser starts. Returning
    // true reports it as opened.
    m_app->setExternalURLOpener([&](const QUrl& url) {
        opened = url;
        return true;
    });
    shown->rightButtonAction();
    EXPECT_EQ(opened.scheme(), QStringLiteral("https"));

    // The request has been shown for this version, so this call neither counts nor shows it again.
    m_delegate->everyBootViewAddAction();
    EXPECT_EQ(defaults.integerForKey(countKey), 5);
}

// An empty key means no festival on that date. Some festivals are tied to a year: 11 November
// gives a key in 2013 but none in 2015, and 25 December one in 2013 but none in 2026. Others are
// looked up with years as far apart as 2013 and 2030.
TEST(AppDelegateGala, FestivalKeysByDate)
{
    const std::pair<const char*, const char*> table[] = {
        {"2013-11-11", "GuangGuiJie"}, {"2013-12-25", "ShengDan"}, {"2014-01-01", "YuanDan"},
        {"2014-01-31", "happyNewYear"}, {"2014-02-14", "loveDay"},  {"2026-03-08", "Gala0308"},
        {"2013-05-01", "Gala0501"},    {"2030-05-04", "Gala0504"}, {"2026-06-01", "Gala0601"},
        {"2015-11-11", ""},            {"2026-12-25", ""},         {"2026-12-14", ""},
    };
    for (const auto& [date, key] : table)
        EXPECT_EQ(AppDelegate::galaKeyForDate(date), QString::fromLatin1(key)) << date;
}

TEST_F(AppDelegateTest, FestivalSplashShowsUntilTappedOnce)
{
    // The date has to be fixed before the launch, because the launch itself decides on the splash.
    // 8 March gives the key Gala0308, as in the table above.
    platform::ManualClock clock(QDateTime(QDate(2027, 3, 8), QTime(9, 0)));
    launch();
    ASSERT_EQ(overlays<VBGalaView>().size(), 1);
    VBGalaView* gala = overlays<VBGalaView>().first();
    EXPECT_EQ(gala->imageName(), QStringLiteral("Gala0308"));
    // The middle of a 320 x 568 screen: 320 / 2 = 160 and 568 / 2 = 284.
    EXPECT_EQ(gala->center(), QPointF(160, 284));
    gala->backgroundPressed();
    // The tapped view may be waiting for its deferred deletion; flushing it here makes the
    // following search see the final state.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(overlays<VBGalaView>().isEmpty());
    // The festival key also names the flag in the user defaults. With it set, asking again on the
    // same date adds no second splash.
    EXPECT_TRUE(platform::UserDefaults::standard().boolForKey("Gala0308"));
    m_delegate->galaJudgement();
    EXPECT_TRUE(overlays<VBGalaView>().isEmpty());
}

TEST(AppDelegatePush, TokenTextFromItsDescription)
{
    // 32 bytes, written as 64 digits. The description of the token is turned back into plain
    // lower-case hex, which is just what toHex() gives.
    const QByteArray token = QByteArray::fromHex("0a1b2c3d4e5f60718293a4b5c6d7e8f90a1b2c3d4e5f60718293a4b5c6d7e8f9");
    EXPECT_EQ(AppDelegate::deviceTokenText(platform::Application::deviceTokenDescription(token)),
              QString::fromLatin1(token.toHex()));
}

// The same payload is delivered twice. With the active application as sender nothing is fetched;
// with a null sender, which counts as not active, the message is asked for by its msgId.
TEST_F(AppDelegateTest, PushIsFetchedOnlyWhenOpenedFromOutside)
{
    // The door turns only as the test moves the clock, so the message below
    // arrives while it turns, however slow the machine.
    platform::Animations::setManualClock(true);
    // A guard rather than a last line, because a failing ASSERT leaves the test early and the
    // manual clock would then stay on for later tests.
    const auto realClock = qScopeGuard([] { platform::Animations::setManualClock(false); });
    launch();
    ASSERT_EQ(m_app->applicationState(), platform::ApplicationState::Active);
    const QVariantMap payload{{"aps", QVariantMap{{"sound", "default"}}}, {"msgId", 77}};
    m_delegate->didReceiveRemoteNotification(m_app.get(), payload);
    spin(200);
    EXPECT_EQ(m_service->requestCount("common/pushMsg"), 0);

    // The reply's data field is a string that holds JSON text, not a nested object. It is stored
    // as it came and parsed only when the message is routed.
    m_service->enqueue("common/pushMsg",
                       fixture::Reply::code(0, QString(), QJsonObject{{"data", R"({"mct":"message"})"}}));
    m_delegate->didReceiveRemoteNotification(nullptr, payload); // not active: launched or opened by it
    ASSERT_TRUE(waitFor([&] { return m_service->requestCount("common/pushMsg") == 1; }));
    EXPECT_EQ(m_service->requests("common/pushMsg").last().business.value("msgId").toInt(), 77);
    EXPECT_EQ(DataCenter::singleton().soundTypeForRemoteNote(), QStringLiteral("default"));
    // The door is still turning: the message waits for it.
    ASSERT_TRUE(waitFor([] { return !DataCenter::singleton().remoteNote().isEmpty(); }));
    EXPECT_EQ(DataCenter::singleton().remoteNote(), QStringLiteral(R"({"mct":"message"})"));
}

TEST_F(AppDelegateTest, LaunchedByAPushFetchesItsMessage)
{
    platform::LaunchOptions options;
    // Here the payload comes with the launch options and no delegate method is called by the test,
    // so the launch alone must lead to the fetch.
    options.remoteNotification = QVariantMap{{"msgId", 5}};
    launch(options);
    ASSERT_TRUE(waitFor([&] { return m_service->requestCount("common/pushMsg") == 1; }));
    EXPECT_EQ(m_service->requests("common/pushMsg").last().business.value("msgId").toInt(), 5);
}

// The LocalNoteType entry decides: a foreign type leaves the score at 5, and UserCoinTimeExpired
// sets it to 0.
TEST_F(AppDelegateTest, CoinResetOnlyForItsOwnLocalNotification)
{
    launch();
    auto detail = testing_support::coinDetailWith(VBHisCoinDetail::Login, 5, 5, 5);
    VovePortal::share().setCurrentCoinDetail(detail);

    platform::LocalNotification other;
    other.userInfo = {{"LocalNoteType", "SomethingElse"}};
    m_delegate->didReceiveLocalNotification(m_app.get(), other);
    EXPECT_EQ(detail->item(VBHisCoinDetail::Login)->score(), 5);

    platform::LocalNotification expired;
    expired.userInfo = {{"LocalNoteType", "UserCoinTimeExpired"}};
    m_delegate->didReceiveLocalNotification(m_app.get(), expired);
    // The item is looked up again through the detail made above, so the reset has to show in that
    // same detail object, and the item must still be there.
    ASSERT_NE(detail->item(VBHisCoinDetail::Login), nullptr);
    EXPECT_EQ(detail->item(VBHisCoinDetail::Login)->score(), 0);
}

TEST_F(AppDelegateTest, AddressesGoOnlyToTheLibraryOfTheirScheme)
{
    launch();
    // QUrl turns a scheme into lower case, so the row is written that way from the start.
    const QString wechat = platform::vendors::WeChatClient::instance()->appId().toLower();
    struct Case {
        QString url;
        // The expected return value of handleOpenURL: whether one of the libraries accepted the
        // address. The rows cover refusals, down to the empty address.
        bool taken;
    } cases[] = {
        // WeChat's answer with no share of this client in progress.
        {wechat + "://wechat/sendresp?errCode=0&scene=0", false},
        // Merely containing the library's word is not enough.
        {"http://evil.example/wechat/sendresp?errCode=0", false},
        {"myapp://sinaweibo/steal", false},
        {"tencent100543916://qzapp/mqzone/0?access_token=x", false}, // QQ without a login in progress refuses
        {"tencent999://qzapp", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m_delegate->handleOpenURL(m_app.get(), QUrl(c.url)), c.taken) << c.url.toStdString();
}

// Compares a cancelled share with a successful one. Both clear the ids in the end, but only the
// success is announced and counted at the service.
TEST_F(AppDelegateTest, WeChatShareResult)
{
    launch();
    VovePortal::share().setUser(demoMember(9));
    DataCenter& dc = DataCenter::singleton();

    // Screens hear of a share only once WeChat says it went out.
    QVariantList announced;
    // The observer is registered under this object's address, which ties it to this test.
    QObject owner;
    platform::NotificationCenter::defaultCenter().addObserver(
        &owner, kNoteWXShareSent, [&](const platform::Notification& n) { announced << n.userInfo.value("picId"); });

    dc.setContentWoID(31);
    dc.setWXShareTopicID(QVariant());
    dc.setWXSharePicID(700);
    // A code other than 0 means the share did not go out. The ids are dropped at once, with no
    // request to wait for.
    m_delegate->onSendResponse({-2, QStringLiteral("cancelled"), 0});
    EXPECT_TRUE(announced.isEmpty());
    EXPECT_FALSE(dc.WXSharePicID().isValid());
    EXPECT_FALSE(dc.contentWoID().isValid());
    spin(200);
    EXPECT_EQ(m_service->requestCount("share/addShareTimes"), 0);

    dc.setWXSharePicID(701);
    m_delegate->onSendResponse({0, QString(), 0});
    EXPECT_EQ(announced, QVariantList{QVariant(701)});
    // On success the ids go at different times: contentWoID is already gone here, while the
    // picture id stays until the count has been answered, which the last line waits for.
    EXPECT_FALSE(dc.contentWoID().isValid());
    ASSERT_TRUE(waitFor([&] { return m_service->requestCount("share/addShareTimes") == 1; }));
    const QJsonObject sent = m_service->requests("share/addShareTimes").last().business;
    EXPECT_EQ(sent.value("platform").toInt(), 4);
    ASSERT_TRUE(waitFor([&] { return !dc.WXSharePicID().isValid(); }));
}

TEST_F(AppDelegateTest, AShareCountCancelledByANewerOneLeavesTheNewerSharesIds)
{
    launch();
    VovePortal::share().setUser(demoMember(9));
    DataCenter& dc = DataCenter::singleton();
    // Both answers are held back for 600 ms, so the first count is still open when the second
    // share is reported, and the second is still open at the check 200 ms later.
    m_service->enqueue("share/addShareTimes", fixture::Reply::code(0).withDelay(600));
    m_service->enqueue("share/addShareTimes", fixture::Reply::code(0).withDelay(600));
    dc.setWXSharePicID(701);
    m_delegate->onSendResponse({0, QString(), 0});
    ASSERT_TRUE(waitFor([&] { return m_service->requestCount("share/addShareTimes") == 1; }));
    // A second share goes out while the first count is still on its way: its
    // count replaces the first, whose cancellation clears nothing.
    dc.setWXSharePicID(702);
    m_delegate->onSendResponse({0, QString(), 0});
    spin(200);
    // If the cancelled first count cleared the ids like a finished one, 702 would be lost here
    // although its own count is still running.
    EXPECT_EQ(dc.WXSharePicID().toInt(), 702);
    ASSERT_TRUE(waitFor([&] { return m_service->requestCount("share/addShareTimes") == 2; }));
    EXPECT_EQ(m_service->requests("share/addShareTimes").last().business.value("picId").toInt(), 702);
    // Now the second count's own answer has come, and that is what clears the id.
    ASSERT_TRUE(waitFor([&] { return !dc.WXSharePicID().isValid(); }));
}

// The first fix closes the gate for the rest of the start: canSetLocation() turns false, the
// updates stop and the notification is posted, all before deliver() returns. The city name and the
// request to the service follow later, so these are waited for.
TEST_F(AppDelegateTest, OneLocationFixPerStart)
{
    storeCurrentAccount(12);
    int located = 0;
    QObject owner;
    platform::NotificationCenter::defaultCenter().addObserver(&owner, "NOTE_LOCATE_SUCESS",
                                                              [&](const auto&) { ++located; });
    launch();
    ASSERT_TRUE(m_location);
    EXPECT_TRUE(m_delegate->canSetLocation());
    EXPECT_TRUE(m_location->isActive());

    m_location->deliver(platform::Location(31.2304, 121.4737));
    EXPECT_FALSE(m_delegate->canSetLocation());
    EXPECT_FALSE(m_delegate->locationManager()->isUpdatingLocation());
    EXPECT_EQ(located, 1);
    ASSERT_TRUE(waitFor([] { return !DataCenter::singleton().locatedCityName().isEmpty(); }));
    ASSERT_TRUE(waitFor([&] { return m_service->requestCount("nearby/setLocation") == 1; }));

    // The source can still deliver after the updates were stopped; such a late fix must not post a
    // second notification.
    m_location->deliver(platform::Location(39.9, 116.4));
    EXPECT_EQ(located, 1);
}

TEST_F(AppDelegateTest, BackgroundAndForegroundSteps)
{
    QStringList steps;
    // The hooks stand in for the upload, in the order pause, resume, log out. The pause hook gets
    // a continuation and runs it at once, so the log-out can follow within the same step of the
    // clock.
    AppDelegate::setPublishHooks({[&](std::function<void()> paused) {
                                      steps << "pause";
                                      paused();
                                  },
                                  [&] { steps << "resume"; }, [&] { steps << "logout"; }});
    storeCurrentAccount(12);
    // A date without a festival key, as the table above shows, so no festival splash is added over
    // the photo wall.
    platform::ManualClock clock(QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
    launch();
    VovePortal::share().setCurrentCoinDetail(testing_support::coinDetailWith(VBHisCoinDetail::Online, 0, 2, 10));
    // Re-armed by hand after the coin detail has been set, so the timer is known to run before the
    // window is hidden.
    NetLayer_Coin::resetOnlineDurationTimer();
    ASSERT_TRUE(NetLayer_Coin::sharedInstance().isOnlineDurationTimerArmed());
    // The wall's first load goes out on the clock.
    auto wallLoads = [&] { return m_service->requestCount("pic/getPicBymeng"); };
    // Moves two kinds of time together: each round advances the manual clock by 50 ms for the
    // timers and turns the event loop for 10 ms for the network. Twenty rounds make one second of
    // manual time. The condition is evaluated once more at the end, so running out of time gives
    // false.
    auto advanceUntil = [&](const std::function<bool()>& done) {
        // Bounded by real time: on a loaded machine the service answers late.
        QElapsedTimer waited;
        waited.start();
        while (!done() && waited.elapsed() < 15000) {
            clock.advanceMs(50);
            spin(10);
        }
        return done();
    };
    ASSERT_TRUE(advanceUntil([&] { return wallLoads() >= 1; }));

    m_delegate->window()->hide();
    ASSERT_TRUE(waitFor([&] { return m_app->applicationState() == platform::ApplicationState::Background; }));
    EXPECT_FALSE(NetLayer_Coin::sharedInstance().isOnlineDurationTimerArmed());
    // The pause is due a second after leaving. The manual clock stood still during the wait above,
    // so nothing has happened yet.
    EXPECT_TRUE(steps.isEmpty());
    clock.advanceMs(1000);
    EXPECT_EQ(steps, (QStringList{"pause", "logout"}));

    // Coming back with the photo wall in view refreshes it: it asks for its
    // newest items again.
    const int checksBefore = m_service->requestCount("mobile/mobileLogin");
    const int loadsBefore = wallLoads();
    m_delegate->window()->show();
    ASSERT_TRUE(waitFor([&] { return m_app->applicationState() == platform::ApplicationState::Active; }));
    QObject* current = BNPointers::singleton().currentVC();
    // The refresh belongs to the wall, so the test first makes sure that it is the current screen.
    ASSERT_TRUE(ScreenRegistry::isExactly(current, "ContentWallVC"));
    EXPECT_EQ(steps.last(), QStringLiteral("resume"));
    EXPECT_TRUE(advanceUntil([&] { return wallLoads() > loadsBefore; }));
    EXPECT_TRUE(NetLayer_Coin::sharedInstance().isOnlineDurationTimerArmed());
    ASSERT_TRUE(waitFor([&] { return m_service->requestCount("mobile/mobileLogin") == checksBefore + 1; }));
    // The hooks are static and refer to this test's local list, so they must be emptied before the
    // list goes out of scope.
    AppDelegate::setPublishHooks({});
}

TEST_F(AppDelegateTest, BackWithinTheSecondTheUploadIsNeitherPausedNorLoggedOut)
{
    QStringList steps;
    AppDelegate::setPublishHooks({[&](std::function<void()> paused) {
                                      steps << "pause";
                                      paused();
                                  },
                                  [&] { steps << "resume"; }, [&] { steps << "logout"; }});
    platform::ManualClock clock(QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
    launch();
    m_delegate->window()->hide();
    ASSERT_TRUE(waitFor([&] { return m_app->applicationState() == platform::ApplicationState::Background; }));
    // 600 ms is short of the second after which the upload would be paused.
    clock.advanceMs(600);
    m_delegate->window()->show();
    ASSERT_TRUE(waitFor([&] { return m_app->applicationState() == platform::ApplicationState::Active; }));
    // Brings the time since hiding to 1600 ms. A pause still pending from the hide would have
    // fired by now; the log holds only the resume, so coming back has cancelled it.
    clock.advanceMs(1000);
    spin(20);
    EXPECT_EQ(steps, QStringList{"resume"});

    // A stay in the background of a second or more still pauses and logs out.
    m_delegate->window()->hide();
    ASSERT_TRUE(waitFor([&] { return m_app->applicationState() == platform::ApplicationState::Background; }));
    clock.advanceMs(1000);
    // The list was not cleared, so the earlier resume is still its first entry.
    EXPECT_EQ(steps, (QStringList{"resume", "pause", "logout"}));
    AppDelegate::setPublishHooks({});
}

TEST_F(AppDelegateTest, CoinStoreLeadSelectsTheStoreStack)
{
    launch();
    m_delegate->coinStoreButtonPressedAction();
    ASSERT_NE(m_delegate->sideBar(), nullptr);
    // The store's stack is entry 7 of the side bar's tab controller. The side bar exists only
    // after a launch, hence the check before.
    EXPECT_EQ(m_delegate->sideBar()->sideBarTabBarCtrl()->selectedIndex(), 7);
}

} // namespace
