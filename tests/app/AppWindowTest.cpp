#include "tests/support/TestSupport.h"

#include "app/AppOptions.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/UserDefaults.h"
#include "tools/fixture-service/DemoData.h"

#include <QImage>
#include <QProcess>

using namespace testing_support;

TEST(AppOptions, ParsesAndRefuses)
{
    const auto ok = app::AppOptions::parse({"bobowo", "--base-url", "http://127.0.0.1:9000/", "--data-dir", "/tmp/x",
                                            "--screen", "480", "--screenshot", "a.png", "--after", "50"});
    EXPECT_TRUE(ok.error.isEmpty()) << ok.error.toStdString();
    EXPECT_EQ(ok.baseUrl, "http://127.0.0.1:9000");
    EXPECT_EQ(ok.dataDir, "/tmp/x");
    EXPECT_EQ(ok.screenHeight, 480);
    EXPECT_EQ(ok.screenshotFile, "a.png");
    EXPECT_EQ(ok.screenshotAfterMs, 50);
    EXPECT_TRUE(ok.mapTiles.isEmpty());

    const auto tiles = app::AppOptions::parse({"bobowo", "--map-tiles", "http://127.0.0.1:9000/tiles/{z}/{x}/{y}.png",
                                               "--map-attribution", "示例地图"});
    EXPECT_TRUE(tiles.error.isEmpty()) << tiles.error.toStdString();
    EXPECT_EQ(tiles.mapTiles, "http://127.0.0.1:9000/tiles/{z}/{x}/{y}.png");
    EXPECT_EQ(tiles.mapAttribution, QStringLiteral("示例地图"));

    // The push payload and a handed-back address belong to the application
    // object; they must not be refused here.
    const auto handed = app::AppOptions::parse({"bobowo", "--location", "31.23,121.47", "--push",
                                                "{\"msgId\":3}", "--quit-after-first-frame",
                                                "tencent100543916://qzapp/done"});
    EXPECT_TRUE(handed.error.isEmpty()) << handed.error.toStdString();
    EXPECT_EQ(handed.location, "31.23,121.47");
    EXPECT_TRUE(handed.quitAfterFirstFrame);
    EXPECT_FALSE(ok.quitAfterFirstFrame);

    const QStringList bad[] = {
        {"bobowo", "--base-url", "ftp://x"},
        {"bobowo", "--base-url", "not a url"},
        {"bobowo", "--screen", "600"},
        {"bobowo", "--after", "-5"},
        {"bobowo", "--map-tiles", "file:///tiles/{z}/{x}/{y}.png"},
        {"bobowo", "--map-tiles", "https://t.example.org/{z}/{x}.png"},
        {"bobowo", "--no-such-option"},
    };
    for (const QStringList& args : bad)
        EXPECT_FALSE(app::AppOptions::parse(args).error.isEmpty()) << args.join(' ').toStdString();
}

TEST(BobowoExecutable, ScreenshotOptionWritesPngOfWindowPixels)
{
    QTemporaryDir dir;
    const QString png = dir.path() + "/shot.png";
    // An installation that has seen the photo wall's first-use guide, which
    // would otherwise dim the window once the door has opened.
    platform::Sandbox::setRoot(dir.path() + "/data");
    platform::UserDefaults::standard().setBool(QStringLiteral("KEY_BOOTED_CONTENT_PUBLISH_TRAINING"), true);
    platform::UserDefaults::standard().synchronize();
    // The door takes about 2.5 s once the launch is done, which a loaded
    // machine's sanitized build may take seconds to reach: the shot waits well
    // past both.
    for (const auto& [screen, height] : {std::pair{"568", 1136}, std::pair{"480", 960}}) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(BOBOWO_EXECUTABLE),
                {"--base-url", "http://127.0.0.1:1", "--data-dir", dir.path() + "/data", "--screen", screen,
                 "--screenshot", png, "--after", "6000"});
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
        QImage img(png);
        ASSERT_FALSE(img.isNull());
        EXPECT_EQ(img.size(), QSize(640, height));
        EXPECT_TRUE(QFileInfo(dir.path() + "/data/Documents").isDir());
        // Once the door has opened, the tab bar's selected first item and its
        // raised centre button, both in the tab tint, are drawn at the bottom
        // of either screen.
        const auto tinted = [&](int x0, int x1, int y0) {
            int n = 0;
            for (int y = y0; y < img.height(); ++y)
                for (int x = x0; x < x1; ++x) {
                    const QColor c = img.pixelColor(x, y);
                    if (c.red() > 200 && c.green() < 160 && c.blue() < 160)
                        ++n;
                }
            return n;
        };
        EXPECT_GT(tinted(0, 128, height - 98), 240) << screen << ": no first tab item at the bottom";
        EXPECT_GT(tinted(256, 384, height - 128), 1200) << screen << ": no centre button at the bottom";
    }
}

// The start-up benchmark stops its clock at the "first frame" line; the page
// engine, the media libraries, the form loader, positioning and the network
// are opened on first use, never at start.
TEST(BobowoExecutable, SaysFirstFrameBeforeOpeningAnyModule)
{
    QTemporaryDir dir;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("LD_DEBUG", "files");
    p.setProcessEnvironment(env);
    // One stream, so that the loader's log and the line keep their order.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(BOBOWO_EXECUTABLE),
            {"--base-url", "http://127.0.0.1:1", "--data-dir", dir.path(), "--quit-after-first-frame"});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0);
    const QByteArray output = p.readAll();
    const qsizetype line = output.indexOf("first frame\n");
    ASSERT_GE(line, 0) << "no first frame line";
    EXPECT_EQ(output.indexOf("first frame\n", line + 1), -1) << "said once";
    const QByteArray beforeFrame = output.left(line);
    ASSERT_TRUE(beforeFrame.contains("libQt6Widgets")) << "the loader's log is missing";
    for (const char* library :
         {"libQt6WebEngineCore", "libQt6Multimedia", "libQt6UiTools", "libQt6Positioning", "libQt6Network", "libgssapi"})
        EXPECT_FALSE(beforeFrame.contains(library)) << library << " was opened before the first frame";
}

// `bobowo --push JSON` beside a running client: the client, in front, takes
// it as a tapped notification and fetches the message.
TEST(BobowoExecutable, HandedPushIsFetchedByTheRunningClient)
{
    fixture::FixtureService service;
    ASSERT_TRUE(service.start());
    QTemporaryDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess client;
    client.setProcessEnvironment(env);
    client.start(QStringLiteral(BOBOWO_EXECUTABLE), {"--base-url", service.baseUrl(), "--data-dir", dir.path()});
    ASSERT_TRUE(client.waitForStarted(10000));
    // Up once its update check has reached the service; the channel is open by then.
    ASSERT_TRUE(waitFor([&] { return service.requestCount("mobile/mobileLogin") >= 1; }, 30000));

    QProcess hand;
    hand.setProcessEnvironment(env);
    hand.start(QStringLiteral(BOBOWO_EXECUTABLE), {"--data-dir", dir.path(), "--push", R"({"msgId":3})"});
    ASSERT_TRUE(hand.waitForFinished(30000));
    EXPECT_EQ(hand.exitCode(), 0) << hand.readAllStandardError().constData();
    EXPECT_TRUE(waitFor([&] { return service.requestCount("common/pushMsg") == 1; }, 10000));
    if (service.requestCount("common/pushMsg") == 1) {
        EXPECT_EQ(service.requests("common/pushMsg").last().business.value("msgId").toInt(), 3);
    }
    client.terminate();
    if (!client.waitForFinished(10000)) {
        client.kill();
        client.waitForFinished(5000);
    }
}
