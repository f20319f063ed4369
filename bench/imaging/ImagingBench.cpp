// Lookup filter and box blur against straightforward versions of the same
// work, measured in the same run. Each fast benchmark reports
// "baseline_ms", "ms" and "speedup" (baseline time / fast time).
#include "platform/imaging/BoxBlur.h"
#include "platform/imaging/FilterSet.h"
#include "platform/imaging/LookupTable.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

using namespace platform::imaging;

namespace {

// Times two image kernels, a colour lookup and a triple box blur, on one generated square picture.
// Each benchmark function first times the slow reference through millisecondsOf, then runs the
// fast kernel inside the framework's loop with its own clock around the kernel alone, and hands
// both figures to report. Buffers are refilled before each timed run because the kernels overwrite
// them. The blur benchmark also compares the two outputs byte for byte, while the lookup benchmark
// compares times only.
constexpr int kSide = 640;

// A photo-like picture: soft gradients with fine grain.
QImage photo()
{
    QImage img(kSide, kSide, QImage::Format_RGBA8888);
    uint32_t s = 12345;
    for (int y = 0; y < kSide; ++y) {
        uint8_t* p = img.scanLine(y);
        for (int x = 0; x < kSide; ++x, p += 4) {
            // Unsigned arithmetic wraps modulo 2^32, and the fixed seed makes every call return
            // the same picture, so both sides work on equal pixels.
            s = s * 1664525u + 1013904223u;
            // The top four bits give 0 to 15, so grain runs from -8 to 7. The low bits of such a
            // generator repeat after short periods and would show as a pattern.
            const int grain = int(s >> 28) - 8;
            p[0] = uint8_t(std::clamp(90 + x / 5 + grain, 0, 255));
            p[1] = uint8_t(std::clamp(60 + y / 4 + grain, 0, 255));
            p[2] = uint8_t(std::clamp(200 - (x + y) / 8 + grain, 0, 255));
            p[3] = 255;
        }
    }
    return img;
}

// Keeps the fastest of the repeats, since interruptions only ever add time. With repeats at zero
// the work never runs and 1e300 comes back.
double millisecondsOf(const std::function<void()>& work, int repeats)
{
    double best = 1e300;
    for (int i = 0; i < repeats; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        work();
        const auto t1 = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    return best;
}

void report(benchmark::State& state, double baselineMs, double fastTotalMs, int64_t iterations)
{
    // The fast figure is a mean over the iterations, whereas the baseline is a minimum. The max
    // keeps a run without iterations from dividing by zero.
    const double fastMs = fastTotalMs / double(std::max<int64_t>(1, iterations));
    state.counters["baseline_ms"] = baselineMs;
    state.counters["ms"] = fastMs;
    state.counters["speedup"] = baselineMs / fastMs;
}

// ---------------------------------------------------------------- lookup

// The lookup filter as a fragment shader would run it, one pixel at a time in
// floating point: two tiles chosen by blue, each sampled bilinearly.
void naiveLookup(const QImage& lut, QImage& picture)
{
    auto texel = [&](int x, int y, int c) { return float(lut.constScanLine(y)[x * 4 + c]); };
    auto sample = [&](float u, float v, float out[3]) {
        // Texel centres lie at half positions, so u = 0.5/512 lands exactly on texel 0 with no
        // blending.
        const float fx = u * 512.0f - 0.5f, fy = v * 512.0f - 0.5f;
        const int x0 = std::clamp(int(std::floor(fx)), 0, 511), y0 = std::clamp(int(std::floor(fy)), 0, 511);
        const int x1 = std::min(x0 + 1, 511), y1 = std::min(y0 + 1, 511);
        const float ax = fx - std::floor(fx), ay = fy - std::floor(fy);
        for (int c = 0; c < 3; ++c) {
            const float top = texel(x0, y0, c) * (1 - ax) + texel(x1, y0, c) * ax;
            const float bottom = texel(x0, y1, c) * (1 - ax) + texel(x1, y1, c) * ax;
            out[c] = top * (1 - ay) + bottom * ay;
        }
    };
    for (int y = 0; y < picture.height(); ++y) {
        uint8_t* p = picture.scanLine(y);
        for (int x = 0; x < picture.width(); ++x, p += 4) {
            const float r = p[0] / 255.0f, g = p[1] / 255.0f, b = p[2] / 255.0f;
            // Blue picks a place among 64 tiles laid out eight by eight. For a blue byte of 100
            // this is about 24.7: tile 24 is column 0, row 3, tile 25 is column 1, row 3, and f
            // weights the second by about 0.7. At 255 both are tile 63 and f is 0.
            const float blue = b * 63.0f;
            const float q1y = std::floor(std::floor(blue) / 8.0f), q1x = std::floor(blue) - q1y * 8.0f;
            const float q2y = std::floor(std::ceil(blue) / 8.0f), q2x = std::ceil(blue) - q2y * 8.0f;
            // Maps red 0 to 1 onto texel centres 0 to 63 of a 64-texel tile, so the bilinear
            // sample does not bleed into the neighbouring tile.
            const float ox = 0.5f / 512.0f + (0.125f - 1.0f / 512.0f) * r;
            const float oy = 0.5f / 512.0f + (0.125f - 1.0f / 512.0f) * g;
            float c1[3], c2[3];
            sample(q1x * 0.125f + ox, q1y * 0.125f + oy, c1);
            sample(q2x * 0.125f + ox, q2y * 0.125f + oy, c2);
            const float f = blue - std::floor(blue);
            for (int c = 0; c < 3; ++c)
                p[c] = uint8_t(std::lround(std::clamp(c1[c] * (1 - f) + c2[c] * f, 0.0f, 255.0f)));
        }
    }
}

void BM_LookupFilter640(benchmark::State& state)
{
    // The reference reads channel c at byte c of four, which holds only in this format.
    const QImage lutPicture = drawLookupPicture("nashvilleMap.jpg").convertToFormat(QImage::Format_RGBA8888);
    const QImage source = photo();
    const double baseline = millisecondsOf([&] {
        QImage work = source.copy();
        naiveLookup(lutPicture, work);
        benchmark::DoNotOptimize(work.constBits());
    }, 3);
    LookupTable lut;
    lut.load(lutPicture);
    QImage work = source.copy();
    double total = 0;
    for (auto _ : state) {
        // Restores the unfiltered pixels before the clock starts, so the filter never runs on its
        // own output and the copy stays out of "ms". The framework's own time column does include
        // it.
        std::copy_n(source.constBits(), source.sizeInBytes(), work.bits());
        const auto t0 = std::chrono::steady_clock::now();
        lut.apply(work.bits(), std::size_t(kSide) * kSide);
        benchmark::DoNotOptimize(work.constBits());
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    report(state, baseline, total, state.iterations());
}
BENCHMARK(BM_LookupFilter640)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- box blur

// Every window summed anew, one direction at a time, edges repeated; the
// result is the same as the fast kernel's.
void naiveBox(const uint8_t* src, uint8_t* dst, int w, int h, int k)
{
    // k must be odd: 11 gives r = 5 and eleven samples, matching the divisor k * k below.
    const int r = k / 2;
    std::vector<uint32_t> rows(std::size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c) {
                uint32_t sum = 0;
                for (int i = -r; i <= r; ++i)
                    sum += src[(std::size_t(y) * w + std::clamp(x + i, 0, w - 1)) * 4 + c];
                // Row sums stay undivided so that rounding happens once per pass. The largest
                // total, 199 * 199 * 255, is about 10.1 million and fits 32 bits.
                rows[(std::size_t(y) * w + x) * 4 + c] = sum;
            }
    const uint32_t area = uint32_t(k) * uint32_t(k);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c) {
                uint32_t sum = 0;
                for (int j = -r; j <= r; ++j)
                    sum += rows[(std::size_t(std::clamp(y + j, 0, h - 1)) * w + x) * 4 + c];
                // Adding half the area rounds to nearest: with k = 11, a sum of 1030 gives (1030 +
                // 60) / 121 = 9.
                dst[(std::size_t(y) * w + x) * 4 + c] = uint8_t((sum + area / 2) / area);
            }
}

// Three passes, as the blur effects and the plain blur do.
void naiveTriple(std::vector<uint8_t>& in, std::vector<uint8_t>& out, int k)
{
    naiveBox(in.data(), out.data(), kSide, kSide, k);
    // The second pass writes back into the input, so callers must refill it before another run;
    // the result ends up in out.
    naiveBox(out.data(), in.data(), kSide, kSide, k);
    naiveBox(in.data(), out.data(), kSide, kSide, k);
}

void fastTriple(std::vector<uint8_t>& in, std::vector<uint8_t>& out, int k)
{
    // Rows are tightly packed, 2560 bytes each, as naiveBox assumes in its indexing.
    const std::ptrdiff_t rb = kSide * 4;
    boxConvolve({in.data(), kSide, kSide, rb}, {out.data(), kSide, kSide, rb}, k, k);
    boxConvolve({out.data(), kSide, kSide, rb}, {in.data(), kSide, kSide, rb}, k, k);
    boxConvolve({in.data(), kSide, kSide, rb}, {out.data(), kSide, kSide, rb}, k, k);
}

void BM_BoxBlurPreset640(benchmark::State& state)
{
    const int k = int(state.range(0));
    const QImage source = photo();
    const std::vector<uint8_t> pixels(source.constBits(), source.constBits() + source.sizeInBytes());
    std::vector<uint8_t> in = pixels, out(pixels.size()), naiveOut;
    // Timed once only, as the reference's cost grows with k: at 199 it reads 398 samples per
    // channel in each pass.
    const double baseline = millisecondsOf([&] {
        in = pixels;
        naiveTriple(in, out, k);
        // The fast runs reuse out, so the reference result is kept apart for the comparison.
        naiveOut = out;
    }, 1);
    double total = 0;
    for (auto _ : state) {
        in = pixels;
        const auto t0 = std::chrono::steady_clock::now();
        fastTriple(in, out, k);
        benchmark::DoNotOptimize(out.data());
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    // Checks the output of the last iteration; a single differing byte marks the run as failed.
    if (out != naiveOut)
        state.SkipWithError("the fast blur differs from the naive one");
    report(state, baseline, total, state.iterations());
}
// Kernel sizes of the presets on a screen of scale 2: lumaro blur (radius 3)
// 11, tint effect (10) 39, extra light and dark effects (20) 75, light effect
// (30) 113; the plain blur's levels 0.25, default, 1.0 and 2.0 give 23, 49,
// 99 and 199.
BENCHMARK(BM_BoxBlurPreset640)->Arg(11)->Arg(23)->Arg(39)->Arg(49)->Arg(75)->Arg(99)->Arg(113)->Arg(199)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
