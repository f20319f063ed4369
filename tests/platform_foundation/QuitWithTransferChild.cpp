// A program that quits with a transfer still on its way, the transfer owned
// by an event the application never delivered: the application drops that
// event as it goes, under the lock every posting takes.
#include "platform/foundation/NetModule.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <cstdio>
#include <memory>
#include <unistd.h>

int main(int argc, char** argv)
{
    std::unique_ptr<platform::net::Engine> engine;
    {
        QCoreApplication app(argc, argv);
        const platform::net::Module* module = platform::net::module();
        if (!module) {
            std::fprintf(stderr, "no network module\n");
            return 2;
        }
        engine = module->createEngine(platform::net::Redirects::Follow);
        // Nothing listens on port 1: the transfer stays under way until the
        // loop runs, which it never does.
        platform::net::Request request{"GET", QUrl(QStringLiteral("http://127.0.0.1:1/")), {}, {}, {}};
        std::shared_ptr<platform::net::Transfer> transfer = engine->send(request, {});
        QMetaObject::invokeMethod(&app, [transfer] { transfer->abort(); }, Qt::QueuedConnection);
    }
    std::fputs("quit\n", stdout);
    std::fflush(stdout);
    // The engine outlives the application on purpose; nothing more to tear down.
    (void)engine.release();
    _exit(0);
}
