#pragma once
// What the scrolling benchmarks share: a window-sized target at the phone's
// scale, the baseline of one full-window blit per frame, and the median and
// 99th percentile of frame times. A benchmark that paints a baseline frame
// after each of its own frames compares the two under the same machine load:
// this machine's speed drifts within a run.
#include <QElapsedTimer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <string>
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

// Touched once before any frame: a window's backing store is memory the
// process already holds, while a fresh picture's pages are found by the
// kernel on first write, which would charge a whole window of page faults to
// the first frame painted into it.
inline QImage target()
{
    QImage img(kPixels, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    img.setDevicePixelRatio(kScale);
    return img;
}

// The baseline frame: one static full-window picture painted into the
// window-sized target.
class BaselineFrame {
public:
    BaselineFrame() : m_still(kPixels, QImage::Format_ARGB32_Premultiplied), m_out(target())
    {
        QPainter p(&m_still);
        QLinearGradient g(0, 0, 0, kPixels.height());
        g.setColorAt(0, QColor(0xF9, 0x6B, 0x61));
        g.setColorAt(1, QColor(0x4A, 0x90, 0xE2));
        p.fillRect(m_still.rect(), g);
        p.end();
        m_still.setDevicePixelRatio(kScale);
    }
    // Paints one baseline frame and keeps its time. An untimed frame first
    // brings the pictures back into the caches the measured frames evicted,
    // so the baseline stays a blit from warm memory.
    void paint()
    {
        draw();
        QElapsedTimer t;
        t.start();
        draw();
        times.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::vector<double> times;

private:
    void draw()
    {
        QPainter p(&m_out);
        p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
        p.drawImage(QRectF(0, 0, 320, 568), m_still);
        p.end();
        benchmark::DoNotOptimize(m_out.constBits());
    }
    QImage m_still;
    QImage m_out;
};

// The counters every scrolling benchmark reports: frame figures, the
// baseline and their ratios, against a goal (times the blit).
inline void reportFrames(benchmark::State& state, const Stats& frame, const Stats& base, int frames, double goal = 3)
{
    state.counters["frames"] = frames;
    state.counters["frame_median_ms"] = frame.median;
    state.counters["frame_p99_ms"] = frame.p99;
    state.counters["baseline_median_ms"] = base.median;
    state.counters["ratio_median"] = base.median > 0 ? frame.median / base.median : 0;
    state.counters["ratio_p99"] = base.median > 0 ? frame.p99 / base.median : 0;
    state.counters["goal_ratio_median"] = goal;
}

// The counters of a frame measured against another series of frames in the
// same run (`other` names it: "plain", "fewer"); a goal of 0 reports none.
inline void reportAgainst(benchmark::State& state, const Stats& frame, const Stats& other, const std::string& name,
                          int frames, double goal = 0)
{
    state.counters["frames"] = frames;
    state.counters["frame_median_ms"] = frame.median;
    state.counters["frame_p99_ms"] = frame.p99;
    state.counters[name + "_frame_median_ms"] = other.median;
    state.counters[name + "_frame_p99_ms"] = other.p99;
    state.counters["ratio_median"] = other.median > 0 ? frame.median / other.median : 0;
    state.counters["ratio_p99"] = other.p99 > 0 ? frame.p99 / other.p99 : 0;
    if (goal > 0)
        state.counters["goal_ratio_median"] = goal;
}

inline std::vector<double> baselineFrames(int frames)
{
    BaselineFrame base;
    for (int i = 0; i < frames; ++i)
        base.paint();
    return base.times;
}

} // namespace window_frames
