// bobowo-fixture-service: the local stand-in of the service, for the demo.
#include "tools/fixture-service/FixtureService.h"
#include "tools/fixture-service/DemoData.h"
#include "tools/fixture-service/demo/accounts.h"

#include <QCommandLineParser>
#include <QFile>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QTextStream>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// Joins the signal handler to the event loop: the handler writes to end 0 and a notifier in main
// watches end 1. Both are -1 until main creates the pair.
int g_stopPipe[2] = {-1, -1};

// A stop by signal (scripts/run ends the service so) leaves the event loop,
// so that the service and the files its members sent go in good order.
void stopOnSignal(int)
{
    // Only async-signal-safe calls are allowed in a signal handler. write() is one, Qt's functions
    // are not, so a single byte wakes the loop, which then quits.
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_stopPipe[0], &byte, 1);
}
} // namespace

int main(int argc, char** argv)
{
    // The platform plugin is chosen when QGuiApplication is constructed, so this must come first.
    // A value already in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("bobowo-fixture-service"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Local stand-in of the 啵啵窝 service on 127.0.0.1."));
    parser.addHelpOption();
    QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port to listen on (0: any free port)."), QStringLiteral("port"), QStringLiteral("0"));
    QCommandLineOption portFileOption(QStringLiteral("port-file"), QStringLiteral("Write the chosen port to this file."), QStringLiteral("file"));
    parser.addOption(portOption);
    parser.addOption(portFileOption);
    parser.process(app);

    // The handlers are set only once the pair exists; if it cannot be made, the signals keep their
    // previous handling.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_stopPipe) == 0) {
        auto* stop = new QSocketNotifier(g_stopPipe[1], QSocketNotifier::Read, &app);
        QObject::connect(stop, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
        std::signal(SIGTERM, stopOnSignal);
        std::signal(SIGINT, stopOnSignal);
        std::signal(SIGHUP, stopOnSignal);
    }

    // Declared after app, so it is destroyed before it, while the application object still exists.
    fixture::FixtureService service;
    fixture::installDemoData(service);
    // Only members who logged in act here.
    fixture::AccountsDemo::of(service).setTestMemberTokens(false);
    if (!service.start(quint16(parser.value(portOption).toUInt()))) {
        QTextStream(stderr) << "cannot listen on 127.0.0.1:" << parser.value(portOption) << "\n";
        return 1;
    }
    // Written only after start() succeeded, so the file names the port really in use, even when 0
    // was asked for.
    if (parser.isSet(portFileOption)) {
        QFile f(parser.value(portFileOption));
        if (f.open(QIODevice::WriteOnly))
            f.write(QByteArray::number(service.port()));
    }
    // Qt::endl flushes, so a reader on a pipe gets the line before exec() blocks.
    QTextStream(stdout) << "fixture service at " << service.baseUrl() << Qt::endl;
    return app.exec();
}
