#include "app/AppDelegate.h"
#include "app/AppOptions.h"
#include "app/ClientSetup.h"
#include "app/Snapshot.h"
#include "core/session/DataCenter.h"
#include "platform/foundation/FirstFrame.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Settings.h"
#include "platform/media/LocationManager.h"
#include "platform/screens/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/View.h"

#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QTextStream>
#include <QTimer>

int main(int argc, char** argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("bobowo"));
    QCoreApplication::setApplicationVersion(QStringLiteral(BOBOWO_VERSION_SHORT));

    const QStringList arguments = QCoreApplication::arguments();
    const app::AppOptions options = app::AppOptions::parse(arguments);
    if (!options.error.isEmpty()) {
        QTextStream(stderr) << options.error << "\n";
        return 2;
    }
    const platform::Application::CommandLine commandLine = platform::Application::parseArguments(arguments);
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
    // Bundle pictures at the screen's own scale: a plain screen decodes a
    // quarter of the pixels. A screenshot is always drawn at scale 2.
    const QScreen* screen = QGuiApplication::primaryScreen();
    platform::Image::setPreferredScale(options.screenshotFile.isEmpty() && screen ? screen->devicePixelRatio() : 2.0);
    AppDelegate::prepareFirstFrame();
    // The door splash covers the home screen in the first frame: the home
    // screen is laid out just after it.
    platform::View::setLayoutCoveredViewsAfterFirstFrame(true);

    const auto& settings = platform::Settings::instance();
    if (!settings.isValid()) {
        QTextStream(stderr) << "settings.json is missing or broken\n";
        return 1;
    }
    // A second start hands its address or push to the client already running.
    if (platform::Application::handToRunningInstance(commandLine))
        return 0;
    if (!options.baseUrl.isEmpty())
        DataCenter::singleton().setBaseUrlString(options.baseUrl);

    app::ClientSetup client(QSizeF(320, options.screenHeight));
    platform::Application& app = client.application();
    AppDelegate& delegate = client.delegate();
    app.listenForOtherLaunches();
    if (options.quitAfterFirstFrame) {
        // The start-up benchmark stops its clock at this line.
        platform::first_frame::whenShown(&app, [] {
            QTextStream(stdout) << "first frame" << Qt::endl;
            QCoreApplication::quit();
        });
    }
    client.launch(commandLine.launchOptions());

    if (!options.screenshotFile.isEmpty()) {
        QTimer::singleShot(options.screenshotAfterMs, &app, [&] {
            const bool saved = delegate.window() && app::snapshot(delegate.window(), 2.0).save(options.screenshotFile, "PNG");
            if (!saved)
                QTextStream(stderr) << "cannot write " << options.screenshotFile << "\n";
            QCoreApplication::exit(saved ? 0 : 1);
        });
    }
    return application.exec();
}
