#pragma once
// The main of a benchmark program that draws offscreen.
#include <QApplication>
#include <functional>

#include <benchmark/benchmark.h>

#include "platform/media/HeadlessWebEngine.h"

namespace bench_main {

// Runs the benchmarks inside an offscreen application: `ready` once the
// application stands, `done` after the last benchmark while it still does.
inline int runOffscreen(int argc, char** argv, const std::function<void()>& ready = {},
                        const std::function<void()>& done = {})
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::prepareHeadlessWebEngine();
    QApplication app(argc, argv);
    if (ready)
        ready();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (done)
        done();
    return 0;
}

} // namespace bench_main
