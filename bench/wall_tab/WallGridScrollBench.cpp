// Scrolling the photo wall's "all" grid (three thumbnails a row) and its
// videos grid (two a row, with descriptions), 1,000 items each with the
// banner row on top, through their whole length in 50-point steps. The
// thumbnails are in the memory image cache; each frame lays the list out,
// runs the rows' deferred fills and paints offscreen at 320 x 568 points and
// two pixels a point, against one full-window blit painted after each frame.
#include "bench/support/WindowFrames.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <vector>

#include "core/session/DataCenter.h"
#include "core/shell/ImageCache.h"
#include "core/shell/RemoteImage.h"
#include "platform/foundation/Sandbox.h"
#include "platform/interaction/Animation.h"
#include "platform/screens/NavigationController.h"
#include "platform/screens/Window.h"
#include "tools/fixture-service/DemoData.h"
#include "tools/fixture-service/FixtureService.h"
#include "tools/fixture-service/demo/wall.h"
#include "wall/tab/ContentWallVC.h"

using namespace platform;

namespace {

using namespace window_frames;
constexpr int kItems = 1000;
const QString kWallPath = QStringLiteral("pic/getPicBymeng");

void spin(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// 1,000 items of the kinds, the demo catalogue's repeated under new ids.
fixture::Reply page(const QString& base, const QString& kinds)
{
    const QJsonArray catalogue = fixture::wall_demo::gridItems(base, kinds, 0, fixture::wall_demo::kGridCount);
    QJsonArray list;
    for (int i = 0; i < kItems && !catalogue.isEmpty(); ++i) {
        QJsonObject item = catalogue.at(i % catalogue.size()).toObject();
        item.insert("id", fixture::wall_demo::kGridFirst + i);
        list.append(item);
    }
    return fixture::Reply::code(0, QString(), QJsonObject{{"list", list}});
}

struct Bench {
    fixture::FixtureService service;
    std::unique_ptr<Window> window;
    ContentWallVC* wall = nullptr;

    Bench()
    {
        service.start();
        fixture::installDemoData(service);
        DataCenter::singleton().setBaseUrlString(service.baseUrl());
        DataCenter::setScreenSize(QSizeF(320, 568));
        VBUtility::createImageCacheDirectoryIfNotExists();
        Animations::setCompletesImmediately(true);
        window = std::make_unique<Window>(QRectF(0, 0, 320, 568));
        window->makeKeyAndVisible();
        wall = new ContentWallVC;
        window->setRootViewController(new NavigationController(wall));
        spin(300);
    }
    // Loads the filter's 1,000 items and scrolls them once so that every
    // thumbnail is in the memory cache.
    BNPullTableView* show(int pageType, const QString& kinds)
    {
        service.enqueue(kWallPath, page(service.baseUrl(), kinds));
        window->show();
        if (pageType == ContentWallVC::VideosOnly)
            wall->menuVideoOnlyPressed();
        else
            wall->menuAllPressed();
        QElapsedTimer t;
        t.start();
        while ((wall->arrayWithPageType(pageType)->size() < kItems || wall->isGridRequestRunning()) && t.elapsed() < 20000)
            spin(20);
        while (!RemoteImage::prefetchOperations().isEmpty() && t.elapsed() < 40000)
            spin(20);
        BNPullTableView* list = wall->tableForPageType(pageType);
        // Every item is held: no further page is asked for while scrolling.
        list->setAllDataGotten(true);
        TableView* table = list->tableView();
        for (qreal y = 0; y < table->contentSize().height(); y += 284) {
            table->setContentOffset(QPointF(0, y));
            table->layoutIfNeeded();
            spin(5);
        }
        spin(500);
        table->setContentOffset(QPointF(0, -table->contentInset().top));
        // Painted by the frames below only, not also by the window's own repaint.
        window->hide();
        spin(50);
        return list;
    }
    std::vector<double> frames(BNPullTableView* list, BaselineFrame& base)
    {
        TableView* table = list->tableView();
        QImage out = target();
        std::vector<double> times;
        QElapsedTimer t;
        const qreal end = table->contentSize().height() - table->height();
        for (qreal y = -table->contentInset().top; y <= end; y += 50) {
            t.start();
            table->setContentOffset(QPointF(0, y));
            table->layoutIfNeeded();
            // The rows' fills queued behind this pass.
            QCoreApplication::processEvents();
            QPainter p(&out);
            p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
            p.translate(-table->frame().topLeft());
            table->renderInSuperview(p);
            p.end();
            times.push_back(double(t.nsecsElapsed()) / 1e6);
            benchmark::DoNotOptimize(out.constBits());
            base.paint();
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

void run(benchmark::State& state, int pageType, const QString& kinds)
{
    Bench& b = bench();
    BNPullTableView* list = b.show(pageType, kinds);
    Stats frame, base;
    int count = 0;
    for (auto _ : state) {
        BaselineFrame baseline;
        const auto f = b.frames(list, baseline);
        count = int(f.size());
        frame = stats(f);
        base = stats(baseline.times);
    }
    state.counters["items"] = double(b.wall->arrayWithPageType(pageType)->size());
    reportFrames(state, frame, base, count);
}

void BM_WallAllGridScrollFrame(benchmark::State& state) { run(state, ContentWallVC::AllItems, QString()); }
void BM_WallVideoGridScrollFrame(benchmark::State& state)
{
    run(state, ContentWallVC::VideosOnly, QStringLiteral("video"));
}
BENCHMARK(BM_WallAllGridScrollFrame)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WallVideoGridScrollFrame)->Iterations(3)->Unit(benchmark::kMillisecond);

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
