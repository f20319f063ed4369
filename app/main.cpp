#include "app/AppOptions.h"
#include "app/PhoneWindow.h"
#include "app/PlaceholderScreen.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Settings.h"

#include <QApplication>
#include <QTextStream>
#include <QTimer>

int main(int argc, char** argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("bobowo"));
    QCoreApplication::setApplicationVersion(QStringLiteral(BOBOWO_VERSION_SHORT));

    const app::AppOptions options = app::AppOptions::parse(QCoreApplication::arguments());
    if (!options.error.isEmpty()) {
        QTextStream(stderr) << options.error << "\n";
        return 2;
    }
    if (!options.dataDir.isEmpty())
        platform::Sandbox::setRoot(options.dataDir);

    const auto& settings = platform::Settings::instance();
    if (!settings.isValid()) {
        QTextStream(stderr) << "settings.json is missing or broken\n";
        return 1;
    }
    QString baseUrl = options.baseUrl;
    if (baseUrl.isEmpty())
        baseUrl = settings.appPublish() ? settings.releaseBaseUrl() : settings.testBaseUrl();

    app::PhoneWindow window(options.screenHeight);
    window.setContent(new app::PlaceholderScreen(baseUrl));
    window.show();

    if (!options.screenshotFile.isEmpty()) {
        QTimer::singleShot(options.screenshotAfterMs, &window, [&] {
            const bool saved = window.snapshot(2.0).save(options.screenshotFile, "PNG");
            if (!saved)
                QTextStream(stderr) << "cannot write " << options.screenshotFile << "\n";
            QCoreApplication::exit(saved ? 0 : 1);
        });
    }
    return application.exec();
}
