// Time from process start to the first painted frame of the home screen,
// against a minimal Qt Widgets program that shows one window and paints once.
// Both run offscreen as separate processes; the client talks to the fixture
// service running in this process.
#include "tools/fixture-service/FixtureService.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

std::unique_ptr<fixture::FixtureService> g_service;
std::unique_ptr<QTemporaryDir> g_dataDir;
double g_minimalMs = 0;

QProcessEnvironment offscreen()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

// Wall milliseconds from start to the program's "first frame" line (said
// once its window has painted); negative when the program failed. The time
// it then takes to shut down is not counted.
double runOnce(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessEnvironment(offscreen());
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    double ms = -1;
    while (ms < 0 && process.waitForReadyRead(60000)) {
        if (process.canReadLine() && process.readLine().startsWith("first frame"))
            ms = double(timer.nsecsElapsed()) / 1e6;
    }
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return -1;
    return ms;
}

double measure(benchmark::State& state, const QString& program, const QStringList& arguments)
{
    runOnce(program, arguments); // warm the file cache
    double total = 0;
    for (auto _ : state) {
        const double ms = runOnce(program, arguments);
        if (ms < 0) {
            state.SkipWithError("the program failed");
            return 0;
        }
        state.SetIterationTime(ms / 1000.0);
        total += ms;
    }
    return total / double(state.iterations());
}

void BM_MinimalWidgetsProgram(benchmark::State& state)
{
    g_minimalMs = measure(state, QStringLiteral(BOBOWO_MINIMAL_WINDOW), {});
}

void BM_ClientToFirstHomeFrame(benchmark::State& state)
{
    const double ms = measure(state, QStringLiteral(BOBOWO_EXECUTABLE),
                              {QStringLiteral("--base-url"), g_service->baseUrl(), QStringLiteral("--data-dir"),
                               g_dataDir->path(), QStringLiteral("--quit-after-first-frame")});
    if (g_minimalMs > 0 && ms > 0) {
        state.counters["minimal_program_ms"] = g_minimalMs;
        state.counters["ratio_vs_minimal"] = ms / g_minimalMs;
        state.counters["goal_ratio"] = 1.5;
    }
}

BENCHMARK(BM_MinimalWidgetsProgram)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClientToFirstHomeFrame)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    g_service = std::make_unique<fixture::FixtureService>();
    if (!g_service->start())
        return 1;
    g_dataDir = std::make_unique<QTemporaryDir>();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_service.reset();
    return 0;
}
