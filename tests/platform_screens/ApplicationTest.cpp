/*
 * Tests the client's application object: handing arguments from a second start to the running
 * client, opening addresses, notifications and the change to and from the background. A recording
 * delegate stands at the end of these paths and keeps what arrives. Each test makes a fresh
 * sandbox first, so the channel, token and scheduled notifications start out empty. Hand-overs run
 * on a thread of their own while the test's thread keeps processing events in waitFor, because the
 * running client lives there and has to answer. Their results are read only after the join.
 */
#include <QFile>
#include <QLocalSocket>
#include <atomic>
#include <thread>
#include <gtest/gtest.h>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Sandbox.h"
#include "platform/screens/Application.h"
#include "platform/screens/Window.h"
#include "tests/platform_screens/ScreensTestHelpers.h"

using namespace platform;
using testing_support::waitFor;

namespace {

// Keeps what the application reports. State changes, launch and local notifications share one log
// so that their order can be compared; addresses and pushes have only their own lists.
class DelegateRecorder : public ApplicationDelegate {
public:
    QStringList log;
    QList<QUrl> urls;
    QList<QVariantMap> pushes;
    QList<LocalNotification> locals;
    QByteArray token;
    // Empty until the launch call has come, which tells "not launched" from "launched with empty
    // options".
    std::optional<LaunchOptions> launchOptions;
    bool acceptUrls = true;

    bool didFinishLaunchingWithOptions(Application*, const LaunchOptions& o) override
    {
        log << "launch";
        launchOptions = o;
        return true;
    }
    void applicationDidEnterBackground(Application*) override { log << "didEnterBackground"; }
    void applicationWillEnterForeground(Application*) override { log << "willEnterForeground"; }
    void applicationDidBecomeActive(Application*) override { log << "didBecomeActive"; }
    void applicationWillResignActive(Application*) override { log << "willResignActive"; }
    void didRegisterForRemoteNotificationsWithDeviceToken(Application*, const QByteArray& t) override { token = t; }
    void didReceiveRemoteNotification(Application* app, const QVariantMap& p) override { pushes << p; }
    void didReceiveLocalNotification(Application*, const LocalNotification& n) override
    {
        log << "local";
        locals << n;
    }
    bool handleOpenURL(Application*, const QUrl& url) override
    {
        urls << url;
        return acceptUrls;
    }
};

} // namespace

TEST(ApplicationTest, AUrlHandedToASecondLaunchReachesTheRunningClient)
{
    testing_support::FreshSandbox sandbox;
    DelegateRecorder recorder;
    Application app;
    app.setDelegate(&recorder);
    app.setOwnURLSchemes({"wx123", "tencent100"});
    ASSERT_TRUE(app.listenForOtherLaunches());
    app.launch();

    // What `bobowo wx123://pay?x=1` does in a second process.
    const auto cmd = Application::parseArguments({"bobowo", "wx123://pay?x=1"});
    ASSERT_TRUE(cmd.error.isEmpty());
    HandOverResult handed;
    std::thread second([&] { handed = Application::handToRunningInstance(cmd); });
    // Processes events while waiting, so the client can receive the message sent by the other
    // thread. Joining first would block the thread that has to answer.
    ASSERT_TRUE(waitFor([&] { return !recorder.urls.isEmpty(); }, 5000));
    // The result is a plain variable written by the other thread, so it may be read only after
    // this.
    second.join();
    EXPECT_EQ(handed.outcome, HandOver::Handed);
    EXPECT_EQ(recorder.urls, (QList<QUrl>{QUrl("wx123://pay?x=1")}));

    // A scheme that is not the client's is not handed to the outside libraries.
    const auto other = Application::parseArguments({"bobowo", "evil://x"});
    std::thread third([&] { Application::handToRunningInstance(other); });
    // There is no event to wait for when an address is ignored, so the client just gets time in
    // which it could wrongly deliver it.
    testing_support::spin(300);
    third.join();
    EXPECT_EQ(recorder.urls.size(), 1);

    // `bobowo --push JSON` delivers the payload.
    const auto push = Application::parseArguments({"bobowo", "--push", R"({"aps":{"sound":"d"},"msgId":"42"})"});
    // The payload is set only if the argument was accepted as JSON, so this guards the hand-over
    // that follows.
    ASSERT_TRUE(push.push);
    std::thread fourth([&] { Application::handToRunningInstance(push); });
    ASSERT_TRUE(waitFor([&] { return !recorder.pushes.isEmpty(); }, 5000));
    fourth.join();
    EXPECT_EQ(recorder.pushes.first().value("msgId").toString(), "42");
    EXPECT_EQ(recorder.pushes.first().value("aps").toMap().value("sound").toString(), "d");
}

TEST(ApplicationTest, WithoutARunningClientNothingIsHandedOver)
{
    testing_support::FreshSandbox sandbox;
    EXPECT_EQ(Application::handToRunningInstance(Application::parseArguments({"bobowo", "wx1://a"}), 500).outcome,
              HandOver::NoClient);
    // A payload must be a JSON object: an array is an error, and so is the switch without a value.
    EXPECT_FALSE(Application::parseArguments({"bobowo", "--push", "[1]"}).error.isEmpty());
    EXPECT_FALSE(Application::parseArguments({"bobowo", "--push"}).error.isEmpty());
    // The first launch gets the address in its options and then as an open.
    DelegateRecorder recorder;
    Application app;
    app.setDelegate(&recorder);
    app.setOwnURLSchemes({"wx1"});
    // The switch takes "/x" as its value, so the address after it is still recognised as the one
    // to open.
    app.launch(Application::parseArguments({"bobowo", "--data-dir", "/x", "wx1://a"}).launchOptions());
    ASSERT_TRUE(recorder.launchOptions);
    EXPECT_EQ(recorder.launchOptions->url, QUrl("wx1://a"));
    // Exactly one open, although the address is in the launch options as well.
    EXPECT_EQ(recorder.urls, (QList<QUrl>{QUrl("wx1://a")}));
}

// One client owns a sandbox: a second one neither takes over its channel
// nor listens beside it, and the first still gets what later starts hand over.
TEST(ApplicationTest, ASecondClientOfTheSandboxDoesNotTakeOverTheChannel)
{
    testing_support::FreshSandbox sandbox;
    // A socket file left by a client that crashed does not count.
    QFile leftover(Application::instanceChannelName());
    // A plain file under the channel's name takes the place of the dead client's socket. Listening
    // must get past it, yet must not push aside a live client.
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.close();
    DelegateRecorder first;
    Application app;
    app.setDelegate(&first);
    app.setOwnURLSchemes({"wx1"});
    ASSERT_TRUE(app.listenForOtherLaunches());
    app.launch();
    {
        // Lives only within this block. Its destruction must leave the first client's channel
        // working, which the hand-over afterwards proves.
        Application second;
        EXPECT_FALSE(second.listenForOtherLaunches());
        EXPECT_FALSE(second.isListening());
    }
    HandOverResult handed;
    std::thread later([&] { handed = Application::handToRunningInstance(Application::parseArguments({"bobowo", "wx1://b"})); });
    waitFor([&] { return !first.urls.isEmpty(); }, 5000);
    later.join();
    EXPECT_EQ(handed.outcome, HandOver::Handed);
    EXPECT_EQ(first.urls, (QList<QUrl>{QUrl("wx1://b")}));
}

// A message over the channel's limit is refused by the sender, whether or not
// a client runs; one that reaches the client anyway is answered, not dropped.
TEST(ApplicationTest, AHandOverOverTheLimitIsRefusedWithAReason)
{
    testing_support::FreshSandbox sandbox;
    // Builds a push whose text has a chosen length, so that the size of the whole message can be
    // set to the byte.
    const auto pushOf = [](qsizetype textLength) {
        return Application::parseArguments(
            {"bobowo", "--push", QStringLiteral(R"({"msgId":1,"text":"%1"})").arg(QString(textLength, QLatin1Char('x')))});
    };
    // The message around an empty text is 30 bytes, and the newline that ends it makes 31. A text
    // of the limit minus 31 therefore fills the limit exactly, and one more character goes over
    // it.
    const qsizetype overhead = qsizetype(QByteArrayLiteral(R"({"push":{"msgId":1,"text":""}})").size()) + 1;
    const auto atLimit = pushOf(Application::kMaxHandOverBytes - overhead);
    const auto overLimit = pushOf(Application::kMaxHandOverBytes - overhead + 1);
    const auto longUrl = Application::parseArguments({"bobowo", "wx1://a?x=" + QString(70000, QLatin1Char('y'))});
    // Parsing accepts the messages that are too long as well; the size is judged only when they
    // are sent.
    ASSERT_TRUE(atLimit.push && overLimit.push && !longUrl.url.isEmpty());

    // No client is listening yet, and still the answer is Refused and not NoClient, so the length
    // is checked ahead of the connection. The reason names the limit less one, the room left
    // beside the newline.
    for (const auto* cmd : {&overLimit, &longUrl}) {
        const HandOverResult r = Application::handToRunningInstance(*cmd, 500);
        EXPECT_EQ(r.outcome, HandOver::Refused);
        EXPECT_TRUE(r.error.contains(QString::number(Application::kMaxHandOverBytes - 1))) << r.error.toStdString();
    }
    EXPECT_EQ(Application::handToRunningInstance(atLimit, 500).outcome, HandOver::NoClient);

    DelegateRecorder recorder;
    Application app;
    app.setDelegate(&recorder);
    app.setOwnURLSchemes({"wx1"});
    ASSERT_TRUE(app.listenForOtherLaunches());
    app.launch();
    HandOverResult atLimitResult, overLimitResult;
    // Atomic because this thread polls it while the sender runs. The two results are plain and are
    // read after the join.
    std::atomic<bool> sent{false};
    std::thread sender([&] {
        atLimitResult = Application::handToRunningInstance(atLimit);
        overLimitResult = Application::handToRunningInstance(overLimit);
        sent = true;
    });
    // Waits for both sends and not for the first push, so that events go on being processed until
    // the second call has returned too.
    waitFor([&] { return sent.load(); }, 8000);
    sender.join();
    ASSERT_EQ(recorder.pushes.size(), 1);
    EXPECT_EQ(atLimitResult.outcome, HandOver::Handed);
    EXPECT_EQ(recorder.pushes.first().value("text").toString().size(), Application::kMaxHandOverBytes - overhead);
    EXPECT_EQ(overLimitResult.outcome, HandOver::Refused);

    // Another program writing a longer line directly gets an answer.
    QByteArray answer;
    std::atomic<bool> answered{false};
    std::thread raw([&] {
        QLocalSocket socket;
        // Writes to the channel directly and so passes by the sender's length check, leaving the
        // client's own to respond.
        socket.connectToServer(Application::instanceChannelName());
        if (!socket.waitForConnected(3000))
            return;
        socket.write(QByteArray(Application::kMaxHandOverBytes + 10, 'z') + '\n');
        socket.waitForBytesWritten(3000);
        // This thread runs no event loop, so the socket is driven by blocking waits. The loop ends
        // with a whole line, or when nothing arrives for three seconds.
        while (!socket.canReadLine() && socket.waitForReadyRead(3000)) {
        }
        answer = socket.readLine().trimmed();
        answered = true;
    });
    waitFor([&] { return answered.load(); }, 5000);
    raw.join();
    EXPECT_EQ(answer, "too long");
    // Still the one push from before: the overlong line was answered but not delivered.
    EXPECT_EQ(recorder.pushes.size(), 1);
}

TEST(ApplicationTest, OpeningAddressesGoesToTheSystemOpenerOrTheClientOrNowhere)
{
    testing_support::FreshSandbox sandbox;
    DelegateRecorder recorder;
    Application app;
    app.setDelegate(&recorder);
    app.setOwnURLSchemes({"wx1"});
    QList<QUrl> browser;
    // Replaces the system's opener, so the test starts no browser and can count what would have
    // gone there.
    app.setExternalURLOpener([&](const QUrl& u) {
        browser << u;
        return true;
    });
    struct Case {
        const char* url;
        bool opened;
        int toBrowser;
        int toClient;
    };
    // Web and telephone addresses go to the opener, the client's own scheme goes to its delegate,
    // and the rest go nowhere. QUrl turns a scheme into lower case, so "TEL:" counts as "tel:".
    const Case cases[] = {
        {"http://bobowo.cn/a", true, 1, 0},
        {"https://bobowo.cn/b", true, 1, 0},
        {"wx1://back", true, 0, 1},
        {"tel:10086", true, 1, 0},
        {"TEL:+86-10-1234", true, 1, 0},
        {"file:///etc/passwd", false, 0, 0},
        {"itms-apps://x", false, 0, 0},
    };
    for (const Case& c : cases) {
        browser.clear();
        recorder.urls.clear();
        EXPECT_EQ(app.openURL(QUrl(c.url)), c.opened) << c.url;
        // Asked before the counts are compared, so it must not open anything itself: for a web
        // address the opener would then have been called twice instead of once.
        EXPECT_EQ(app.canOpenURL(QUrl(c.url)), c.opened) << c.url;
        EXPECT_EQ(browser.size(), c.toBrowser) << c.url;
        EXPECT_EQ(recorder.urls.size(), c.toClient) << c.url;
    }
}

TEST(ApplicationTest, DeviceTokenIsThirtyTwoBytesAndStable)
{
    testing_support::FreshSandbox sandbox;
    QByteArray first;
    {
        // The block ends this client before the next is made, so an equal token later has to come
        // from the sandbox and not from shared memory.
        DelegateRecorder recorder;
        Application app;
        app.setDelegate(&recorder);
        app.registerForRemoteNotificationTypes(RemoteNotificationTypeBadge | RemoteNotificationTypeSound
                                               | RemoteNotificationTypeAlert);
        EXPECT_TRUE(recorder.token.isEmpty());  // answered later, not inside the call
        ASSERT_TRUE(waitFor([&] { return !recorder.token.isEmpty(); }, 2000));
        first = recorder.token;
        EXPECT_EQ(first.size(), 32);
        // 7 is the three types put together, and the second client below registers with that
        // number directly.
        EXPECT_EQ(app.enabledRemoteNotificationTypes(), 7);
    }
    DelegateRecorder again;
    Application app;
    app.setDelegate(&again);
    app.registerForRemoteNotificationTypes(7);
    ASSERT_TRUE(waitFor([&] { return !again.token.isEmpty(); }, 2000));
    EXPECT_EQ(again.token, first);
    const QString text = Application::deviceTokenDescription(first);
    // 32 bytes make 64 hex digits; seven spaces between groups and one character at either end
    // bring the text to 73.
    EXPECT_EQ(text.size(), 1 + 64 + 7 + 1);
    // Drops the first and last character and then the spaces, which leaves just the 64 digits to
    // compare.
    EXPECT_EQ(text.mid(1, text.size() - 2).remove(' '), QString::fromLatin1(first.toHex()));
}

TEST(ApplicationTest, ALocalNotificationFiresOnceAtItsDateAndADueOneAtTheNextLaunch)
{
    testing_support::FreshSandbox sandbox;
    // Time moves only when the test advances it. The clock stands outside the inner block so that
    // both clients live on the same time line.
    ManualClock clock;
    {
        DelegateRecorder recorder;
        Application app;
        app.setDelegate(&recorder);
        app.launch();
        LocalNotification n;
        n.fireDate = Clock::now().addSecs(60);
        n.userInfo = {{"LocalNoteType", "UserCoinTimeExpired"}};
        app.scheduleLocalNotification(n);
        EXPECT_EQ(app.scheduledLocalNotifications().size(), 1);
        // The notification is due at 60 seconds: at 59 nothing may come, and at 61 it must have
        // fired.
        clock.advanceSeconds(59);
        EXPECT_TRUE(recorder.locals.isEmpty());
        clock.advanceSeconds(2);
        ASSERT_EQ(recorder.locals.size(), 1);
        EXPECT_EQ(recorder.locals.first().userInfo.value("LocalNoteType").toString(), "UserCoinTimeExpired");
        // Another ten minutes bring no repeat, and the fired notification has left the schedule.
        clock.advanceSeconds(600);
        EXPECT_EQ(recorder.locals.size(), 1);
        EXPECT_TRUE(app.scheduledLocalNotifications().isEmpty());

        // Cancel all: nothing fires.
        app.scheduleLocalNotification(n);
        // The copy scheduled just before still has its first date, by now 601 seconds past, while
        // this one is 30 seconds ahead. Cancelling has to remove the overdue one as well as the
        // coming one, or the count would rise.
        n.fireDate = Clock::now().addSecs(30);
        app.scheduleLocalNotification(n);
        app.cancelAllLocalNotifications();
        clock.advanceSeconds(3600);
        EXPECT_EQ(recorder.locals.size(), 1);

        // One left for after the client closes.
        n.fireDate = Clock::now().addSecs(120);
        n.userInfo = {{"LocalNoteType", "later"}};
        app.scheduleLocalNotification(n);
    }
    // The notification was due after 120 seconds, so it comes due while no client exists and has
    // to be kept in the sandbox until the next launch.
    clock.advanceSeconds(300);
    DelegateRecorder recorder;
    Application app;
    app.setDelegate(&recorder);
    app.launch();
    ASSERT_EQ(recorder.locals.size(), 1);
    EXPECT_EQ(recorder.locals.first().userInfo.value("LocalNoteType").toString(), "later");
    ASSERT_TRUE(recorder.launchOptions && recorder.launchOptions->localNotification);
    // The launch call comes first, so the delegate is set up before it hears of the notification.
    // The same notification is also found in the launch options.
    EXPECT_EQ(recorder.log.mid(0, 2), (QStringList{"launch", "local"}));
    EXPECT_TRUE(app.scheduledLocalNotifications().isEmpty());
}

TEST(ApplicationTest, HidingOrMinimisingTheWindowIsTheBackground)
{
    testing_support::FreshSandbox sandbox;
    Window window;
    window.makeKeyAndVisible();
    // The application is created only once the window is really on screen, so that it starts out
    // Active.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    DelegateRecorder recorder;
    Application app;
    app.setDelegate(&recorder);
    app.launch();
    EXPECT_EQ(app.applicationState(), ApplicationState::Active);
    // Removes the entries made by the launch, so that the comparison below sees only what hiding
    // causes.
    recorder.log.clear();
    window.hide();
    ASSERT_TRUE(waitFor([&] { return app.applicationState() == ApplicationState::Background; }, 2000));
    // The exact pair in this order: the client gives up being active before it enters the
    // background. Showing the window again runs the opposite way, foreground first and then
    // active.
    EXPECT_EQ(recorder.log, (QStringList{"willResignActive", "didEnterBackground"}));
    recorder.log.clear();
    window.show();
    ASSERT_TRUE(waitFor([&] { return app.applicationState() == ApplicationState::Active; }, 2000));
    EXPECT_EQ(recorder.log, (QStringList{"willEnterForeground", "didBecomeActive"}));
    recorder.log.clear();
    window.showMinimized();
    ASSERT_TRUE(waitFor([&] { return app.applicationState() == ApplicationState::Background; }, 2000));
    // For minimising only the last entry is compared, so what is reported on the way there is left
    // open.
    EXPECT_EQ(recorder.log.last(), "didEnterBackground");
    // Badge.
    app.setApplicationIconBadgeNumber(5);
    EXPECT_EQ(app.applicationIconBadgeNumber(), 5);
    app.setApplicationIconBadgeNumber(0);
    EXPECT_EQ(app.applicationIconBadgeNumber(), 0);
}
