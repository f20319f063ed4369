// The nearby members screen with 1,000 members: the list scrolled through
// in 50-point steps (head pictures in the memory cache, each row's member
// handed over on the pass after its layout, inside the frame), and the map
// with 500 head pins (their pictures loaded) panned 16 points a frame; each
// frame laid out and painted offscreen at 320 x 568 points and two pixels a
// point, against one full-window blit in the same run (goal: 3 times); the
// map pan also over the demo's map tiles, fetched before (goal: 3 times).
#include "bench/support/MapFrames.h"
#include <benchmark/benchmark.h>
#include <atomic>
#include <memory>

#include "core/session/DataCenter.h"
#include "nearby/members/NearbyViewController.h"
#include "platform/media/MapTiles.h"
#include "platform/media/MapView.h"
#include "tools/fixture-service/demo/maptiles.h"
#include "platform/screens/NavigationController.h"
#include "widgets/SegControl.h"

using namespace platform;

namespace {

using namespace window_frames;
constexpr double kLatitude = 39.9042;
constexpr double kLongitude = 116.4074;

// `count` members around the centre, head pictures of the demo files.
QJsonArray manyMembers(const QString& base, int count)
{
    QJsonArray users;
    for (int i = 0; i < count; ++i)
        users.append(QJsonObject{{"id", QString::number(20000 + i)},
                                 {"name", QStringLiteral("啵啵%1").arg(i)},
                                 {"icon", QStringLiteral("%1/files/demo/pet%2.jpg").arg(base).arg(i % 6 + 1)},
                                 {"sex", i % 2},
                                 {"agemonth", i % 40},
                                 {"familyname", QStringLiteral("泰迪")},
                                 {"distance", 100 + i * 37},
                                 {"geolat", kLatitude + ((i * 37) % 200 - 100) * 0.0004},
                                 {"geolong", kLongitude + ((i * 53) % 200 - 100) * 0.0004},
                                 {"isfriend", i % 7 == 0 ? 1 : 0}});
    return users;
}

// The screen at the root of the phone window holding `count` members; once
// it holds them the service refuses further searches, so the frames measure
// the screen and not a new page arriving behind them.
struct NearbyBench {
    fixture::FixtureService service;
    std::unique_ptr<Window> window;
    NearbyViewController* page = nullptr;
    std::shared_ptr<std::atomic<bool>> answer = std::make_shared<std::atomic<bool>>(true);

    explicit NearbyBench(int count)
    {
        startService(service);
        signIn(1001, 1002, QStringLiteral("tok-1001"));
        const QJsonArray users = manyMembers(service.baseUrl(), count);
        auto answer_ = answer;
        service.setHandler(QStringLiteral("nearby/search"), [users, answer_](const fixture::DecodedRequest&) {
            if (!*answer_)
                return fixture::Reply::code(1);
            return fixture::Reply::code(0, QString(), QJsonObject{{"data", QJsonObject{{"users", users}}}});
        });
        window = phoneWindow();
        page = new NearbyViewController;
        window->setRootViewController(new NavigationController(page));
        QCoreApplication::processEvents();
        page->mapView()->setRegion({{kLatitude, kLongitude}, {0.1, 0.1}});
        spinUntil([count] { return DataCenter::singleton().nearbyUsers().size() == qsizetype(count); }, 20000);
        *answer = false;
        spin(1200); // the pin rebuild the reply asked for
        page->displayAnnotations();
        // The pins' head pictures loaded, as a member sees the map before
        // panning it: the frames measure the pan, not 500 downloads queued
        // behind it (each pin leaving the map would cancel its own).
        spinUntil([] { return RemoteImage::sharedImageRequestOperationQueue().operationCount() == 0; }, 120000);
        spin(300);
    }
};

struct ListOfAThousand : NearbyBench {
    ListOfAThousand() : NearbyBench(1000) {}
};

struct MapOfFiveHundred : NearbyBench {
    MapOfFiveHundred() : NearbyBench(500) {}
};

void BM_NearbyListScrollFrame(benchmark::State& state)
{
    NearbyBench& b = sharedFixture<ListOfAThousand>();
    SegControl* mode = b.page->segment();
    if (mode->curSelectedIndex() != 0) {
        mode->setSegSelectedIndex(0);
        b.page->changeSegmentValue(mode);
        spinUntil([&b] { return !b.page->tableView()->isHidden(); }, 5000);
        scrollThroughOnce(b.page->tableView(), 500);
    }
    TableView* table = b.page->tableView();
    // Each frame is painted once, by the measure: the pass that hands each
    // row its member would otherwise repaint the window as well.
    b.window->setUpdatesEnabled(false);
    runFrames(state, [table](BaselineFrame& base) {
        return scrollFrames(table, &base, [] { QCoreApplication::processEvents(); });
    });
    b.window->setUpdatesEnabled(true);
}

void BM_NearbyMapPanFrame(benchmark::State& state)
{
    NearbyBench& b = sharedFixture<MapOfFiveHundred>();
    MapView* map = b.page->mapView();
    runFrames(state, [map](BaselineFrame& base) {
        return panFrames(map, {{kLatitude, kLongitude - 0.05}, {0.1, 0.1}}, base);
    });
}

// The same pan over the demo's map tiles, already fetched and on disk: a
// member's second look at the map.
void BM_NearbyMapPanOverTilesFrame(benchmark::State& state)
{
    NearbyBench& b = sharedFixture<MapOfFiveHundred>();
    fixture::installMapTilesDemo(b.service);
    MapTiles::shared().configure(b.service.baseUrl() + QStringLiteral("/tiles/{z}/{x}/{y}.png"), QStringLiteral("示例地图"));
    MapView* map = b.page->mapView();
    const CoordinateRegion start{{kLatitude, kLongitude - 0.05}, {0.1, 0.1}};
    // One pan to fetch the tiles, then the measured ones over them.
    BaselineFrame warm;
    panFrames(map, start, warm);
    spinUntil([] { return MapTiles::shared().pendingCount() == 0; }, 60000);
    panFrames(map, start, warm);
    spinUntil([] { return MapTiles::shared().pendingCount() == 0; }, 60000);
    if (!map->drewMapTiles())
        qFatal("the pan drew no map tile");
    runFrames(state, [map, start](BaselineFrame& base) { return panFrames(map, start, base); });
    MapTiles::shared().configure(QString(), QString());
}

BENCHMARK(BM_NearbyListScrollFrame)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NearbyMapPanFrame)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NearbyMapPanOverTilesFrame)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return window_frames::benchmarkMain(argc, argv); }
