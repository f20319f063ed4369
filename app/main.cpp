#include "app/AppDelegate.h"
#include "app/AppOptions.h"
#include "app/ClientSetup.h"
#include "app/Snapshot.h"
#include "core/session/DataCenter.h"
#include "platform/foundation/FirstFrame.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/SecretStore.h"
#include "platform/foundation/Settings.h"
#include "platform/media/LocationManager.h"
#include "platform/media/MapTiles.h"
#include "platform/screens/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/View.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QScreen>
#include <QTextStream>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <optional>

namespace {

// Hands the address or push over to the client that owns the sandbox. Returns
// the exit code when this start is only a hand-over.
std::optional<int> handOver(const platform::Application::CommandLine& commandLine)
{
    const platform::HandOverResult result = platform::Application::handToRunningInstance(commandLine);
    switch (result.outcome) {
    case platform::HandOver::Handed:
        return 0;
    case platform::HandOver::Refused:
        QTextStream(stderr) << "bobowo: " << result.error << "\n";
        return 1;
    case platform::HandOver::NoClient:
        break;
    }
    return std::nullopt;
}

// A start with an address or a push first offers it to a running client,
// with nothing but the core application: no window system, fonts or
// pictures. Returns the exit code when the start ends here. A command line
// in error is left to the full start, which reads the window system's own
// options first.
std::optional<int> handOverBeforeStarting(int& argc, char** argv)
{
    // A plain start has nothing to hand over: it reads its options without
    // an application object of its own.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const auto handsSomething = [](const QStringList& arguments) {
        const app::AppOptions options = app::AppOptions::parse(arguments);
        if (!options.error.isEmpty())
            return false;
        const auto commandLine = platform::Application::parseArguments(options.applicationArguments);
        return commandLine.error.isEmpty() && (!commandLine.url.isEmpty() || commandLine.push);
    };
    if (!handsSomething(arguments))
        return std::nullopt;
    QCoreApplication core(argc, argv);
    if (!handsSomething(QCoreApplication::arguments()))
        return std::nullopt;
    const app::AppOptions options = app::AppOptions::parse(QCoreApplication::arguments());
    const auto commandLine = platform::Application::parseArguments(options.applicationArguments);
    if (!options.dataDir.isEmpty())
        platform::Sandbox::setRoot(options.dataDir);
    return handOver(commandLine);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QCoreApplication::setApplicationName(QStringLiteral("bobowo"));
    QCoreApplication::setApplicationVersion(QStringLiteral(BOBOWO_VERSION_SHORT));
    if (const std::optional<int> handed = handOverBeforeStarting(argc, argv))
        return *handed;
    QApplication application(argc, argv);

    const app::AppOptions options = app::AppOptions::parse(QCoreApplication::arguments());
    if (!options.error.isEmpty()) {
        QTextStream(stderr) << options.error << "\n";
        return 2;
    }
    const auto commandLine = platform::Application::parseArguments(options.applicationArguments);
    if (!commandLine.error.isEmpty()) {
        QTextStream(stderr) << commandLine.error << "\n";
        return 2;
    }
    if (!options.location.isEmpty() && !platform::LocationServices::applyLocationOption(options.location)) {
        QTextStream(stderr) << "--location takes LAT,LNG\n";
        return 2;
    }
    if (!options.dataDir.isEmpty())
        platform::Sandbox::setRoot(options.dataDir);
    const auto& settings = platform::Settings::instance();
    if (!settings.isValid()) {
        QTextStream(stderr) << "settings.json is missing or broken\n";
        return 1;
    }
    platform::Application app;
    // One client per sandbox. One that is still starting gets the address or
    // push once it listens; one that is ending leaves the sandbox to this one.
    if (!app.holdSandbox()) {
        const bool handing = !commandLine.url.isEmpty() || commandLine.push;
        QDeadlineTimer deadline(handing ? 10000 : 0);
        bool holding = false;
        while (!holding) {
            if (handing) {
                if (const std::optional<int> handed = handOver(commandLine))
                    return *handed;
            }
            if (deadline.hasExpired())
                break;
            QThread::msleep(100);
            holding = app.holdSandbox();
        }
        if (!holding) {
            QTextStream(stderr) << "bobowo: a client already runs on " << platform::Sandbox::root()
                                << " (--data-dir chooses another sandbox)\n";
            return 1;
        }
    }
    // Bundle pictures at the screen's own scale: a plain screen decodes a
    // quarter of the pixels. A screenshot is always drawn at scale 2.
    const QScreen* screen = QGuiApplication::primaryScreen();
    platform::Image::setPreferredScale(options.screenshotFile.isEmpty() && screen ? screen->devicePixelRatio() : 2.0);
    AppDelegate::prepareFirstFrame();
    // The door splash covers the home screen in the first frame: the home
    // screen is laid out just after it.
    platform::View::setLayoutCoveredViewsAfterFirstFrame(true);
    if (!options.baseUrl.isEmpty())
        DataCenter::singleton().setBaseUrlString(options.baseUrl);
    if (!options.mapTiles.isEmpty())
        platform::MapTiles::shared().configure(options.mapTiles, options.mapAttribution);

    app::ClientSetup client(app, QSizeF(320, options.screenHeight));
    AppDelegate& delegate = client.delegate();
    // Where the session token goes is decided (a launch with a stored
    // account already did), and told when it is a file.
    platform::first_frame::whenShown(&app, [] { platform::SecretStore::backend(); });
    if (options.quitAfterFirstFrame) {
        // The start-up benchmark stops its clock at this line.
        platform::first_frame::whenShown(&app, [] {
            QTextStream(stdout) << "first frame" << Qt::endl;
            QCoreApplication::quit();
        });
    }
    // Later launches hand over through the channel, opened once the first
    // frame is up (they wait for it meanwhile).
    platform::first_frame::whenShown(&app, [&app] {
        if (!app.listenForOtherLaunches())
            QTextStream(stderr) << "bobowo: another program answers on " << platform::Application::instanceChannelName()
                                << "; addresses and pushes of later launches cannot reach this client\n";
    });
    client.launch(commandLine.launchOptions());

    if (!options.screenshotFile.isEmpty()) {
        QTimer::singleShot(options.screenshotAfterMs, &app, [&] {
            const bool saved = delegate.window() && app::snapshot(delegate.window(), 2.0).save(options.screenshotFile, "PNG");
            if (!saved)
                QTextStream(stderr) << "cannot write " << options.screenshotFile << "\n";
            QCoreApplication::exit(saved ? 0 : 1);
        });
    }
    const int exitCode = application.exec();
    // Workers started at launch (fonts, pictures) may use the window system,
    // which goes with the application object.
    QThreadPool::globalInstance()->waitForDone();
    return exitCode;
}
