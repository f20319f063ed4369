#pragma once
// What a program that runs without a display, perhaps as root (the tests,
// the benchmarks), settles before its application object for the web engine,
// which is opened as a module only when the first page view is made.
#include <QCoreApplication>
#include <QtGlobal>

namespace platform {

inline void prepareHeadlessWebEngine()
{
    // Chromium refuses to start as root with its sandbox; there is no GPU.
    // The environment may already say otherwise.
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
    // The engine draws through a context shared with the application's, which
    // exists only when asked for before the application object: without it
    // the first page view crashes the process.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

} // namespace platform
