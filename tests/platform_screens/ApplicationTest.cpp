#include <QFile>
#include <gtest/gtest.h>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Sandbox.h"
#include "platform/screens/Application.h"
#include "platform/screens/Window.h"
#include "tests/platform_screens/ScreensTestHelpers.h"

using namespace platform;
using testing_support::waitFor;

namespace {

class Recorder : public ApplicationDelegate {
public:
    QStringList log;
    QList<QUrl> urls;
    QList<QVariantMap> pushes;
    QList<LocalNotification> locals;
    QByteArray token;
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
    Recorder recorder;
    Application app;
    app.setDelegate(&recorder);
    app.setOwnURLSchemes({"wx123", "tencent100"});
    ASSERT_TRUE(app.listenForOtherLaunches());
    app.launch();

    // What `bobowo wx123://pay?x=1` does in a second process.
    const auto cmd = Application::parseArguments({"bobowo", "wx123://pay?x=1"});
    ASSERT_TRUE(cmd.error.isEmpty());
    bool handed = false;
    std::thread second([&] { handed = Application::handToRunningInstance(cmd); });
    ASSERT_TRUE(waitFor([&] { return !recorder.urls.isEmpty(); }, 5000));
    second.join();
    EXPECT_TRUE(handed);
    EXPECT_EQ(recorder.urls, (QList<QUrl>{QUrl("wx123://pay?x=1")}));

    // A scheme that is not the client's is not handed to the outside libraries.
    const auto other = Application::parseArguments({"bobowo", "evil://x"});
    std::thread third([&] { Application::handToRunningInstance(other); });
    testing_support::spin(300);
    third.join();
    EXPECT_EQ(recorder.urls.size(), 1);

    // `bobowo --push JSON` delivers the payload.
    const auto push = Application::parseArguments({"bobowo", "--push", R"({"aps":{"sound":"d"},"msgId":"42"})"});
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
    EXPECT_FALSE(Application::handToRunningInstance(Application::parseArguments({"bobowo", "wx1://a"}), 500));
    EXPECT_FALSE(Application::parseArguments({"bobowo", "--push", "[1]"}).error.isEmpty());
    EXPECT_FALSE(Application::parseArguments({"bobowo", "--push"}).error.isEmpty());
    // The first launch gets the address in its options and then as an open.
    Recorder recorder;
    Application app;
    app.setDelegate(&recorder);
    app.setOwnURLSchemes({"wx1"});
    app.launch(Application::parseArguments({"bobowo", "--data-dir", "/x", "wx1://a"}).launchOptions());
    ASSERT_TRUE(recorder.launchOptions);
    EXPECT_EQ(recorder.launchOptions->url, QUrl("wx1://a"));
    EXPECT_EQ(recorder.urls, (QList<QUrl>{QUrl("wx1://a")}));
}

TEST(ApplicationTest, OpeningAddressesGoesToTheBrowserOrTheClientOrNowhere)
{
    testing_support::FreshSandbox sandbox;
    Recorder recorder;
    Application app;
    app.setDelegate(&recorder);
    app.setOwnURLSchemes({"wx1"});
    QList<QUrl> browser;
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
    const Case cases[] = {
        {"http://bobowo.cn/a", true, 1, 0},
        {"https://bobowo.cn/b", true, 1, 0},
        {"wx1://back", true, 0, 1},
        {"tel:10086", false, 0, 0},
        {"file:///etc/passwd", false, 0, 0},
        {"itms-apps://x", false, 0, 0},
    };
    for (const Case& c : cases) {
        browser.clear();
        recorder.urls.clear();
        EXPECT_EQ(app.openURL(QUrl(c.url)), c.opened) << c.url;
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
        Recorder recorder;
        Application app;
        app.setDelegate(&recorder);
        app.registerForRemoteNotificationTypes(RemoteNotificationTypeBadge | RemoteNotificationTypeSound
                                               | RemoteNotificationTypeAlert);
        EXPECT_TRUE(recorder.token.isEmpty());  // answered later, not inside the call
        ASSERT_TRUE(waitFor([&] { return !recorder.token.isEmpty(); }, 2000));
        first = recorder.token;
        EXPECT_EQ(first.size(), 32);
        EXPECT_EQ(app.enabledRemoteNotificationTypes(), 7);
    }
    Recorder again;
    Application app;
    app.setDelegate(&again);
    app.registerForRemoteNotificationTypes(7);
    ASSERT_TRUE(waitFor([&] { return !again.token.isEmpty(); }, 2000));
    EXPECT_EQ(again.token, first);
    const QString text = Application::deviceTokenDescription(first);
    EXPECT_EQ(text.size(), 1 + 64 + 7 + 1);
    EXPECT_EQ(text.mid(1, text.size() - 2).remove(' '), QString::fromLatin1(first.toHex()));
}

TEST(ApplicationTest, ALocalNotificationFiresOnceAtItsDateAndADueOneAtTheNextLaunch)
{
    testing_support::FreshSandbox sandbox;
    ManualClock clock;
    {
        Recorder recorder;
        Application app;
        app.setDelegate(&recorder);
        app.launch();
        LocalNotification n;
        n.fireDate = Clock::now().addSecs(60);
        n.userInfo = {{"LocalNoteType", "UserCoinTimeExpired"}};
        app.scheduleLocalNotification(n);
        EXPECT_EQ(app.scheduledLocalNotifications().size(), 1);
        clock.advanceSeconds(59);
        EXPECT_TRUE(recorder.locals.isEmpty());
        clock.advanceSeconds(2);
        ASSERT_EQ(recorder.locals.size(), 1);
        EXPECT_EQ(recorder.locals.first().userInfo.value("LocalNoteType").toString(), "UserCoinTimeExpired");
        clock.advanceSeconds(600);
        EXPECT_EQ(recorder.locals.size(), 1);
        EXPECT_TRUE(app.scheduledLocalNotifications().isEmpty());

        // Cancel all: nothing fires.
        app.scheduleLocalNotification(n);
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
    clock.advanceSeconds(300);
    Recorder recorder;
    Application app;
    app.setDelegate(&recorder);
    app.launch();
    ASSERT_EQ(recorder.locals.size(), 1);
    EXPECT_EQ(recorder.locals.first().userInfo.value("LocalNoteType").toString(), "later");
    ASSERT_TRUE(recorder.launchOptions && recorder.launchOptions->localNotification);
    EXPECT_EQ(recorder.log.mid(0, 2), (QStringList{"launch", "local"}));
    EXPECT_TRUE(app.scheduledLocalNotifications().isEmpty());
}

TEST(ApplicationTest, HidingOrMinimisingTheWindowIsTheBackground)
{
    testing_support::FreshSandbox sandbox;
    Window window;
    window.makeKeyAndVisible();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    Recorder recorder;
    Application app;
    app.setDelegate(&recorder);
    app.launch();
    EXPECT_EQ(app.applicationState(), ApplicationState::Active);
    recorder.log.clear();
    window.hide();
    ASSERT_TRUE(waitFor([&] { return app.applicationState() == ApplicationState::Background; }, 2000));
    EXPECT_EQ(recorder.log, (QStringList{"willResignActive", "didEnterBackground"}));
    recorder.log.clear();
    window.show();
    ASSERT_TRUE(waitFor([&] { return app.applicationState() == ApplicationState::Active; }, 2000));
    EXPECT_EQ(recorder.log, (QStringList{"willEnterForeground", "didBecomeActive"}));
    recorder.log.clear();
    window.showMinimized();
    ASSERT_TRUE(waitFor([&] { return app.applicationState() == ApplicationState::Background; }, 2000));
    EXPECT_EQ(recorder.log.last(), "didEnterBackground");
    // Badge.
    app.setApplicationIconBadgeNumber(5);
    EXPECT_EQ(app.applicationIconBadgeNumber(), 5);
    app.setApplicationIconBadgeNumber(0);
    EXPECT_EQ(app.applicationIconBadgeNumber(), 0);
}
