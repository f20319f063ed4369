#pragma once
// What the screen scrolling benchmarks share beyond the window frames: the
// fixture service and the phone-sized window a screen is shown in, a signed-in
// member, a first pass through a list that fills the memory image cache, the
// measured scroll through a table, the run that turns frames into counters
// and the program's main.
#include "bench/support/BenchMain.h"
#include "bench/support/WindowFrames.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <vector>

#include "core/session/DataCenter.h"
#include "core/session/VBUser.h"
#include "core/session/VovePortal.h"
#include "core/shell/RemoteImage.h"
#include "platform/foundation/Sandbox.h"
#include "platform/screens/TableView.h"
#include "platform/screens/Window.h"
#include "tools/fixture-service/DemoData.h"
#include "tools/fixture-service/FixtureService.h"

namespace window_frames {

// Runs the main loop for ms milliseconds.
inline void spin(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Runs the main loop until done() or for ms milliseconds at most.
inline void spinUntil(const std::function<bool()>& done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        spin(20);
}

// The demo service, the client pointed at it at the phone's 320 x 568 points.
inline void startService(fixture::FixtureService& service)
{
    service.start();
    fixture::installDemoData(service);
    DataCenter::singleton().setBaseUrlString(service.baseUrl());
    DataCenter::setScreenSize(QSizeF(320, 568));
}

inline void signIn(int woId, int tId, const QString& token)
{
    VovePortal::share().setUser(std::make_shared<VBUser>(
        VBUser::userFromJsonDic(QVariantMap{{"id", woId}, {"tId", tId}, {"token", token}})));
}

// The phone-sized key window.
inline std::unique_ptr<platform::Window> phoneWindow()
{
    auto window = std::make_unique<platform::Window>(QRectF(0, 0, 320, 568));
    window->makeKeyAndVisible();
    return window;
}

// Scrolls the table through once so that every picture it shows is in the
// memory cache, waits for the picture downloads to end and settleMs more for
// their last decodes, and goes back to the top. A long list asks for far more
// downloads than a pass takes; the frames would measure them, not the list.
inline void scrollThroughOnce(platform::TableView* table, int settleMs)
{
    for (qreal y = 0; y < table->contentSize().height(); y += 284) {
        table->setContentOffset(QPointF(0, y));
        table->layoutIfNeeded();
        spin(5);
    }
    spinUntil([] { return RemoteImage::sharedImageRequestOperationQueue().operationCount() == 0; }, 120000);
    spin(settleMs);
    table->setContentOffset(QPointF(0, -table->contentInset().top));
}

// Paints the table where it stands in its window into the window-sized target.
inline void paintTable(QImage& out, platform::TableView* table)
{
    QPainter p(&out);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    p.translate(-table->frame().topLeft());
    table->renderInSuperview(p);
    p.end();
    benchmark::DoNotOptimize(out.constBits());
}

// The measured scroll: from the top to the end in 50-point steps, each frame
// the offset, a layout, settle() (the work the screen queues behind its
// layout) and the paint. With a baseline, one baseline frame is painted after
// each measured frame.
template <class Settle>
std::vector<double> scrollFrames(platform::TableView* table, BaselineFrame* base, Settle&& settle)
{
    QImage out = target();
    std::vector<double> times;
    QElapsedTimer t;
    const qreal end = table->contentSize().height() - table->height();
    for (qreal y = -table->contentInset().top; y <= end; y += 50) {
        t.start();
        table->setContentOffset(QPointF(0, y));
        table->layoutIfNeeded();
        settle();
        paintTable(out, table);
        times.push_back(double(t.nsecsElapsed()) / 1e6);
        if (base)
            base->paint();
    }
    return times;
}

inline std::vector<double> scrollFrames(platform::TableView* table, BaselineFrame* base)
{
    return scrollFrames(table, base, [] {});
}

// Each iteration runs frames(baseline) with a fresh baseline; the last one's
// figures are reported against the goal.
inline void runFrames(benchmark::State& state, const std::function<std::vector<double>(BaselineFrame&)>& frames,
                      double goal = 3)
{
    Stats frame, base;
    int count = 0;
    for (auto _ : state) {
        BaselineFrame baseline;
        const auto f = frames(baseline);
        count = int(f.size());
        frame = stats(f);
        base = stats(baseline.times);
    }
    reportFrames(state, frame, base, count, goal);
}

// One row's height query against one blit: each iteration asks `page` for
// the height of every row from `first` to `last` in turn, as a reload asks
// them, and paints as many baseline blits; the last one's figures are
// reported against the goal.
template <class Page>
void runRowHeightQueries(benchmark::State& state, Page* page, platform::TableView* table, int first, int last,
                         double goal = 1)
{
    Stats measure, base;
    int count = 0;
    for (auto _ : state) {
        std::vector<double> times;
        QElapsedTimer t;
        for (int row = first; row <= last; ++row) {
            t.start();
            const qreal h = page->heightForRowAtIndexPath(table, platform::IndexPath{0, row});
            times.push_back(double(t.nsecsElapsed()) / 1e6);
            benchmark::DoNotOptimize(h);
        }
        count = int(times.size());
        measure = stats(times);
        base = stats(baselineFrames(count));
    }
    reportFrames(state, measure, base, count, goal);
}

// One fixture for all of a program's benchmarks, made on first use and
// dropped by benchmarkMain() while the application still stands.
template <class Fixture>
std::unique_ptr<Fixture>& fixtureSlot()
{
    static std::unique_ptr<Fixture> slot;
    return slot;
}

inline std::vector<std::function<void()>>& fixtureDrops()
{
    static std::vector<std::function<void()>> drops;
    return drops;
}

template <class Fixture>
Fixture& sharedFixture()
{
    auto& slot = fixtureSlot<Fixture>();
    if (!slot) {
        slot = std::make_unique<Fixture>();
        fixtureDrops().push_back([] { fixtureSlot<Fixture>().reset(); });
    }
    return *slot;
}

// Offscreen application over a throw-away sandbox; runs the benchmarks.
inline int benchmarkMain(int argc, char** argv)
{
    std::unique_ptr<QTemporaryDir> sandbox;
    return bench_main::runOffscreen(
        argc, argv,
        [&sandbox] {
            sandbox = std::make_unique<QTemporaryDir>();
            platform::Sandbox::setRoot(sandbox->path());
        },
        [] {
            for (auto& drop : fixtureDrops())
                drop();
            fixtureDrops().clear();
        });
}

} // namespace window_frames
