// Time from process start to the first painted frame of the home screen,
// against a minimal Qt Widgets program that shows one window and paints once.
// Both run offscreen as separate processes; the client talks to the fixture
// service running in this process.
#include "tools/fixture-service/FixtureService.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>
#include <memory>

namespace {

std::unique_ptr<fixture::FixtureService> g_service;
std::unique_ptr<QTemporaryDir> g_dataDir;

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

QStringList clientArguments()
{
    return {QStringLiteral("--base-url"), g_service->baseUrl(), QStringLiteral("--data-dir"), g_dataDir->path(),
            QStringLiteral("--quit-after-first-frame")};
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : (n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2);
}

void BM_MinimalWidgetsProgram(benchmark::State& state)
{
    runOnce(QStringLiteral(BOBOWO_MINIMAL_WINDOW), {}); // warm the file cache
    for (auto _ : state) {
        const double ms = runOnce(QStringLiteral(BOBOWO_MINIMAL_WINDOW), {});
        if (ms < 0) {
            state.SkipWithError("the program failed");
            return;
        }
        state.SetIterationTime(ms / 1000.0);
    }
}

// Each iteration starts the minimal program and then the client, so that
// both see the machine as it is at that moment; the ratio is of the medians.
void BM_ClientToFirstHomeFrame(benchmark::State& state)
{
    runOnce(QStringLiteral(BOBOWO_EXECUTABLE), clientArguments()); // warm the file cache and the data folder
    std::vector<double> minimal, client;
    for (auto _ : state) {
        const double baseline = runOnce(QStringLiteral(BOBOWO_MINIMAL_WINDOW), {});
        const double ms = runOnce(QStringLiteral(BOBOWO_EXECUTABLE), clientArguments());
        if (baseline < 0 || ms < 0) {
            state.SkipWithError("a program failed");
            return;
        }
        state.SetIterationTime(ms / 1000.0);
        minimal.push_back(baseline);
        client.push_back(ms);
    }
    state.counters["client_median_ms"] = median(client);
    state.counters["minimal_median_ms"] = median(minimal);
    state.counters["ratio_vs_minimal"] = median(client) / median(minimal);
    state.counters["goal_ratio"] = 1.5;
}

BENCHMARK(BM_MinimalWidgetsProgram)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClientToFirstHomeFrame)->UseManualTime()->Iterations(21)->Unit(benchmark::kMillisecond);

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
