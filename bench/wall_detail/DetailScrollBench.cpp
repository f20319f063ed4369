// The item detail page of an item with 200 emoji comments: scrolled through
// its whole length in 50-point steps, each frame laid out (rows configured
// as the page configures them, a turn of the main loop later) and painted
// offscreen at 320 x 568 points and two pixels a point; and the frame after a
// praise, which reloads every row. Both against one full-window blit painted
// after each frame.
#include "bench/support/WindowFrames.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

#include "core/session/DataCenter.h"
#include "core/session/VBUser.h"
#include "core/session/VovePortal.h"
#include "core/shell/VBUtility.h"
#include "platform/foundation/Sandbox.h"
#include "platform/screens/NavigationController.h"
#include "platform/screens/Window.h"
#include "tools/fixture-service/DemoData.h"
#include "tools/fixture-service/FixtureService.h"
#include "tools/fixture-service/demo/wall.h"
#include "wall/detail/ContentDetailVC.h"

using namespace platform;

namespace {

using namespace window_frames;

void spin(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

struct Bench {
    fixture::FixtureService service;
    std::unique_ptr<Window> window;
    ContentDetailVC* page = nullptr;

    Bench()
    {
        service.start();
        fixture::installDemoData(service);
        DataCenter::singleton().setBaseUrlString(service.baseUrl());
        DataCenter::setScreenSize(QSizeF(320, 568));
        VBUtility::createImageCacheDirectoryIfNotExists();
        VovePortal::share().setUser(std::make_shared<VBUser>(
            VBUser::userFromJsonDic(QVariantMap{{"id", 1001}, {"tId", 1002}, {"token", "tok-1001"}})));
        window = std::make_unique<Window>(QRectF(0, 0, 320, 568));
        window->makeKeyAndVisible();
        page = new ContentDetailVC;
        page->setContentID(fixture::wall_demo::kManyCommentsItem);
        window->setRootViewController(new NavigationController(page));
        QElapsedTimer t;
        t.start();
        while (page->commentArray().size() < 200 && t.elapsed() < 20000)
            spin(20);
        // Once through, so that every head picture is in the memory cache.
        TableView* table = page->detailTable();
        for (qreal y = 0; y < table->contentSize().height(); y += 284) {
            table->setContentOffset(QPointF(0, y));
            table->layoutIfNeeded();
            spin(5);
        }
        spin(800);
        table->setContentOffset(QPointF(0, -table->contentInset().top));
        spin(100);
    }
    // Lays out, lets the deferred row configuration run, and paints.
    void frame(QImage& out)
    {
        TableView* table = page->detailTable();
        table->layoutIfNeeded();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        table->layoutIfNeeded();
        QPainter p(&out);
        p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
        p.translate(-table->frame().topLeft());
        table->renderInSuperview(p);
        p.end();
        benchmark::DoNotOptimize(out.constBits());
    }
    std::vector<double> scrollFrames(BaselineFrame& base)
    {
        TableView* table = page->detailTable();
        QImage out = target();
        std::vector<double> times;
        QElapsedTimer t;
        const qreal end = table->contentSize().height() - table->height();
        for (qreal y = -table->contentInset().top; y <= end; y += 50) {
            t.start();
            table->setContentOffset(QPointF(0, y));
            frame(out);
            times.push_back(double(t.nsecsElapsed()) / 1e6);
            base.paint();
        }
        table->setContentOffset(QPointF(0, -table->contentInset().top));
        return times;
    }
    // A praise at the top of the page: the page's model changes and every
    // row is reloaded.
    std::vector<double> praiseFrames(int count, BaselineFrame& base)
    {
        TableView* table = page->detailTable();
        table->setContentOffset(QPointF(0, -table->contentInset().top));
        QImage out = target();
        frame(out);
        auto* head = qobject_cast<ContentDetailCell*>(table->cellForRowAtIndexPath(IndexPath{0, 0}));
        std::vector<double> times;
        QElapsedTimer t;
        for (int i = 0; i < count; ++i) {
            t.start();
            page->mengButtonPressed(head);
            frame(out);
            times.push_back(double(t.nsecsElapsed()) / 1e6);
            base.paint();
            // The praise request's answer is not part of the frame.
            spin(2);
        }
        return times;
    }
};

std::unique_ptr<Bench> g_bench;

Bench& bench()
{
    if (!g_bench)
        g_bench = std::make_unique<Bench>();
    return *g_bench;
}

void BM_DetailScrollFrame(benchmark::State& state)
{
    Bench& b = bench();
    Stats frame, base;
    int count = 0;
    for (auto _ : state) {
        BaselineFrame baseline;
        const auto f = b.scrollFrames(baseline);
        count = int(f.size());
        frame = stats(f);
        base = stats(baseline.times);
    }
    reportFrames(state, frame, base, count);
}

void BM_DetailReloadAfterPraise(benchmark::State& state)
{
    Bench& b = bench();
    Stats frame, base;
    int count = 0;
    for (auto _ : state) {
        BaselineFrame baseline;
        const auto f = b.praiseFrames(30, baseline);
        count = int(f.size());
        frame = stats(f);
        base = stats(baseline.times);
    }
    reportFrames(state, frame, base, count);
}

BENCHMARK(BM_DetailScrollFrame)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DetailReloadAfterPraise)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir sandbox;
    Sandbox::setRoot(sandbox.path());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_bench.reset();
    return 0;
}
