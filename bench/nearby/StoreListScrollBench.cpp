// The store list of a kind in Beijing: 1,000 stores in the list (logos in the
// memory cache; names, kinds, stars, distances, prices and marks varied)
// scrolled through in 50-point steps, and the map after ten pages of the more
// button (200 store pins) panned 16 points a frame; each frame laid out and
// painted offscreen at 320 x 568 points and two pixels a point, against one
// full-window blit in the same run (goal: 3 times).
#include "bench/support/MapFrames.h"
#include <benchmark/benchmark.h>

#include "nearby/services/StoreListVC.h"
#include "platform/media/MapView.h"
#include "platform/screens/NavigationController.h"
#include "tools/fixture-service/demo/stores.h"
#include "widgets/SegControl.h"

#include <QtMath>

using namespace platform;

namespace {

using namespace window_frames;
constexpr double kLatitude = 39.9042;
constexpr double kLongitude = 116.4074;
constexpr int kStores = 1000;

const char16_t* const kKinds[] = {u"美容", u"寄养", u"商店", u"医院", u"训练", u"娱乐"};

// `count` stores spiralling out from the centre, positions in BD-09 as the
// service sends them.
QJsonArray manyStores(const QString& base, int count)
{
    QJsonArray stores;
    for (int i = 0; i < count; ++i) {
        const QString kind = QString::fromUtf16(kKinds[i % 6]);
        const double ring = 200 + i * 9.0;
        const double bearing = qDegreesToRadians(i * 137.5);
        double lat = 0;
        double lng = 0;
        fixture::stores_demo::baiduFromEarth(kLatitude + ring * std::cos(bearing) / 111320.0,
                                             kLongitude + ring * std::sin(bearing) / 85300.0, &lat, &lng);
        QJsonObject store{{"storeId", 50000 + i},
                          {"storeName", i % 5 == 0 ? QStringLiteral("啵啵宠物%1%2号连锁旗舰店").arg(kind).arg(i)
                                                   : QStringLiteral("啵啵%1%2号店").arg(kind).arg(i)},
                          {"storeLogo", QStringLiteral("%1/files/demo/head%2.png").arg(base).arg(i % 6 + 1)},
                          {"tags", i % 3 == 0 ? kind + QStringLiteral(",") + QString::fromUtf16(kKinds[(i + 2) % 6]) : kind},
                          {"praiseRate", (i * 7) % 51},
                          {"address", QStringLiteral("北京市朝阳区宠物街%1号").arg(i * 3 + 1)},
                          {"isAuth", i % 4 == 0 ? 1 : 0},
                          {"geolat", lat},
                          {"geolong", lng}};
        if (i % 9 != 4)
            store.insert("distance", int(ring));
        if (i % 7 != 6)
            store.insert("price", 30 + (i * 37) % 470);
        stores.append(store);
    }
    return stores;
}

// The list at the root of the phone window over a service holding `count`
// stores. A first page takes `firstPage` of them, every later one 20.
struct StoreListBench {
    fixture::FixtureService service;
    std::unique_ptr<Window> window;
    StoreListVC* list = nullptr;

    StoreListBench(int count, int firstPage)
    {
        startService(service);
        const QJsonArray stores = manyStores(service.baseUrl(), count);
        service.setHandler(QStringLiteral("store/search"), [stores, firstPage](const fixture::DecodedRequest& r) {
            const int start = r.business.value("start").toVariant().toInt();
            const int num = start == 0 ? firstPage : 20;
            QJsonArray page;
            for (int i = start; i < stores.size() && page.size() < num; ++i)
                page.append(stores.at(i));
            return fixture::Reply::code(
                0, QString(), QJsonObject{{"data", QJsonObject{{"stores", page}, {"totalNum", int(stores.size())}}}});
        });
        window = phoneWindow();
        list = new StoreListVC;
        list->setSelectedMenu(QStringLiteral("不限"));
        list->setDicChooseCity({{QStringLiteral("title"), QStringLiteral("北京市")},
                                {QStringLiteral("areaId"), QStringLiteral("2")},
                                {QStringLiteral("status"), QStringLiteral("1")}});
        window->setRootViewController(new NavigationController(list));
        spinUntil([this, firstPage] { return loaded(firstPage); }, 20000);
    }

    bool loaded(int count) const
    {
        return list->arrayList().size() >= count && !list->requestSearch() && !list->tableView()->isLoading();
    }
};

struct ListOfAThousand : StoreListBench {
    ListOfAThousand() : StoreListBench(kStores, kStores)
    {
        scrollThroughOnce(list->tableView()->tableView(), 500);
    }
};

struct MapOfTwoHundred : StoreListBench {
    MapOfTwoHundred() : StoreListBench(kStores, 20)
    {
        SegControl* mode = list->segment();
        mode->setSegSelectedIndex(1);
        list->changeSegmentValue(mode);
        spinUntil([this] { return !list->mapView()->isHidden() && list->tableView()->isHidden(); }, 5000);
        for (int page = 2; page <= 10; ++page) {
            list->getMapMore();
            spinUntil([this, page] { return loaded(page * 20); }, 20000);
        }
        spinUntil([] { return RemoteImage::sharedImageRequestOperationQueue().operationCount() == 0; }, 60000);
        spin(800); // the last logos' decodes and the map's region move
    }
};

void BM_StoreListScrollFrame(benchmark::State& state)
{
    StoreListBench& b = sharedFixture<ListOfAThousand>();
    TableView* table = b.list->tableView()->tableView();
    runFrames(state, [table](BaselineFrame& base) { return scrollFrames(table, &base); });
}

void BM_StoreMapPanFrame(benchmark::State& state)
{
    StoreListBench& b = sharedFixture<MapOfTwoHundred>();
    MapView* map = b.list->mapView();
    if (b.list->storePins().size() != 200)
        state.SkipWithError("the map holds no 200 store pins");
    runFrames(state, [map](BaselineFrame& base) {
        return panFrames(map, {{kLatitude, kLongitude - 0.03}, {0.06, 0.06}}, base);
    });
}

BENCHMARK(BM_StoreListScrollFrame)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreMapPanFrame)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return window_frames::benchmarkMain(argc, argv); }
