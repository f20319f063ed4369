// Scrolling the photo wall's "all" grid (three thumbnails a row) and its
// videos grid (two a row, with descriptions), 1,000 items each with the
// banner row on top, through their whole length in 50-point steps. The
// thumbnails are in the memory image cache; each frame lays the list out,
// runs the rows' deferred fills and paints offscreen at 320 x 568 points and
// two pixels a point, against one full-window blit painted after each frame.
#include "bench/support/ScreenFrames.h"
#include <QElapsedTimer>
#include <QJsonArray>
#include <benchmark/benchmark.h>
#include <vector>

#include "core/shell/ImageCache.h"
#include "core/shell/RemoteImage.h"
#include "platform/interaction/Animation.h"
#include "platform/screens/NavigationController.h"
#include "tools/fixture-service/demo/wall.h"
#include "wall/tab/ContentWallVC.h"

using namespace platform;

namespace {

using namespace window_frames;
constexpr int kItems = 1000;
const QString kWallPath = QStringLiteral("pic/getPicBymeng");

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
        startService(service);
        VBUtility::createImageCacheDirectoryIfNotExists();
        Animations::setCompletesImmediately(true);
        window = phoneWindow();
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
        spinUntil([&] { return wall->arrayWithPageType(pageType)->size() >= kItems && !wall->isGridRequestRunning(); },
                  20000);
        spinUntil([] { return RemoteImage::prefetchOperations().isEmpty(); }, int(40000 - t.elapsed()));
        BNPullTableView* list = wall->tableForPageType(pageType);
        // Every item is held: no further page is asked for while scrolling.
        list->setAllDataGotten(true);
        scrollThroughOnce(list->tableView(), 500);
        // Painted by the frames below only, not also by the window's own repaint.
        window->hide();
        spin(50);
        return list;
    }
};

void run(benchmark::State& state, int pageType, const QString& kinds)
{
    Bench& b = sharedFixture<Bench>();
    TableView* table = b.show(pageType, kinds)->tableView();
    runFrames(state, [table](BaselineFrame& base) {
        // The rows' fills queued behind each layout pass.
        return scrollFrames(table, &base, [] { QCoreApplication::processEvents(); });
    });
    state.counters["items"] = double(b.wall->arrayWithPageType(pageType)->size());
}

void BM_WallAllGridScrollFrame(benchmark::State& state) { run(state, ContentWallVC::AllItems, QString()); }
void BM_WallVideoGridScrollFrame(benchmark::State& state)
{
    run(state, ContentWallVC::VideosOnly, QStringLiteral("video"));
}
BENCHMARK(BM_WallAllGridScrollFrame)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WallVideoGridScrollFrame)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return window_frames::benchmarkMain(argc, argv); }
