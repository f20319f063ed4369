// A filter switch of the filter camera on a 640 x 640 picture, from the
// switch to the filtered picture read back (preparation on the worker,
// wiring and rendering on the main thread), against the pipeline filtering
// the same picture with the same type and reading its lookup pictures from
// the bundle, measured in the same run and alternating with it. Each
// reports the best of its runs as "baseline_ms" and "ms", and "ratio"
// (switch time / baseline time; the goal is at most 1.3); the best run is
// the one least disturbed by other work on the machine.
#include "bench/support/BenchMain.h"
#include "platform/imaging/FilterSet.h"
#include "publish/FilterCamera.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <vector>

using namespace platform::imaging;

namespace {

constexpr int kSide = 640;

QImage photo()
{
    QImage img(kSide, kSide, QImage::Format_RGB32);
    uint32_t s = 777;
    for (int y = 0; y < kSide; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < kSide; ++x) {
            s = s * 1664525u + 1013904223u;
            const int grain = int(s >> 28) - 8;
            line[x] = qRgb(std::clamp(90 + x / 5 + grain, 0, 255), std::clamp(60 + y / 4 + grain, 0, 255),
                           std::clamp(200 - (x + y) / 8 + grain, 0, 255));
        }
    }
    return img;
}

double best(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

// Runs the event loop until the camera has wired one more preparation.
void waitForWiring(FilterCamera& camera, int count)
{
    while (camera.wiredCount() < count)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
}

void BM_FilterSwitch(benchmark::State& state)
{
    const int type = int(state.range(0));
    const QImage picture = photo();
    FilterCamera camera(FilterCamera::SessionPreset::Photo, FilterCamera::Position::Back, true, 320, 320);
    camera.setRawImage(picture);
    camera.switchFilter(1);
    waitForWiring(camera, 1);

    std::vector<double> switches, baselines;
    for (auto _ : state) {
        // Alternate: the baseline, the switch, then back to the unchanged
        // picture (untimed).
        auto t0 = std::chrono::steady_clock::now();
        QImage direct = applyFilterType(type, picture);
        benchmark::DoNotOptimize(direct.constBits());
        baselines.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());

        const int wired = camera.wiredCount();
        t0 = std::chrono::steady_clock::now();
        camera.switchFilter(type);
        waitForWiring(camera, wired + 1);
        QImage readBack = camera.saveCurrentStillImage();
        benchmark::DoNotOptimize(readBack.constBits());
        switches.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        if (readBack != direct)
            state.SkipWithError("the switch did not give the pipeline's picture");
        camera.switchFilter(1);
        waitForWiring(camera, wired + 2);
    }
    const double base = best(baselines), ms = best(switches);
    state.counters["baseline_ms"] = base;
    state.counters["ms"] = ms;
    state.counters["ratio"] = ms / base;
}
BENCHMARK(BM_FilterSwitch)->Arg(2)->Arg(9)->Iterations(40)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return bench_main::runOffscreen(argc, argv); }
