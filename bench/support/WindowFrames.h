#pragma once
// What the scrolling benchmarks share: a window-sized target at the phone's
// scale, the baseline of one full-window blit per frame, and the median and
// 99th percentile of frame times.
#include <QElapsedTimer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <ctime>
#include <vector>

#include <benchmark/benchmark.h>

namespace window_frames {

constexpr qreal kScale = 2.0;
const QSize kPixels(int(320 * kScale), int(568 * kScale));

struct Stats {
    double median = 0;
    double p99 = 0;
};

inline Stats stats(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    Stats s;
    if (v.empty())
        return s;
    s.median = v[v.size() / 2];
    s.p99 = v[std::min(v.size() - 1, size_t(std::ceil(v.size() * 0.99)) - 1)];
    return s;
}

inline QImage target()
{
    QImage img(kPixels, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(kScale);
    return img;
}

// Milliseconds of processor time the calling thread has used: frame costs
// that other work on a busy machine does not inflate.
inline double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// One static full-window picture painted into the window-sized target; in
// wall time, or with `threadCpu` in the thread's processor time.
inline std::vector<double> baselineFrames(int frames, bool threadCpu = false)
{
    QImage still(kPixels, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter p(&still);
        QLinearGradient g(0, 0, 0, kPixels.height());
        g.setColorAt(0, QColor(0xF9, 0x6B, 0x61));
        g.setColorAt(1, QColor(0x4A, 0x90, 0xE2));
        p.fillRect(still.rect(), g);
    }
    still.setDevicePixelRatio(kScale);
    QImage out = target();
    std::vector<double> times;
    QElapsedTimer t;
    for (int i = 0; i < frames; ++i) {
        t.start();
        const double cpu = threadCpu ? threadCpuMs() : 0;
        QPainter p(&out);
        p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
        p.drawImage(QRectF(0, 0, 320, 568), still);
        p.end();
        times.push_back(threadCpu ? threadCpuMs() - cpu : double(t.nsecsElapsed()) / 1e6);
        benchmark::DoNotOptimize(out.constBits());
    }
    return times;
}

} // namespace window_frames
