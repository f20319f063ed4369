// Scrolling a post thread of 200 floors (quotes, pictures already in the
// memory image cache, emoji in the texts, a few deleted floors) through its
// whole length in 50-point steps, each frame laid out and painted offscreen
// at 320 x 568 points and two pixels a point, against one full-window blit
// in the same run. Also one floor's height query against that blit.
#include "bench/support/ScreenFrames.h"
#include <QJsonArray>
#include <benchmark/benchmark.h>
#include <vector>

#include "platform/screens/NavigationController.h"
#include "posts/thread/VBPostDetailVC.h"
#include "tools/fixture-service/demo/posts.h"

using namespace platform;

namespace {

using namespace window_frames;
constexpr int kFloors = 200;

QJsonObject member(const QString& base, int i)
{
    return {{"id", 1002 + i % 4},
            {"name", QStringLiteral("球球%1").arg(i % 4)},
            {"sex", i % 2},
            {"family", QJsonObject{{"name", QStringLiteral("泰迪")}}},
            {"agemonth", 8 + i % 30},
            {"cityname", i % 3 ? QStringLiteral("上海") : QString()},
            {"icon", QStringLiteral("%1/files/demo/head%2.png").arg(base).arg(i % 6 + 1)}};
}

fixture::Reply floors(const QString& base)
{
    QJsonArray list;
    for (int i = 0; i < kFloors; ++i) {
        QString text = QStringLiteral("%1楼：说得好[开心]").arg(i + 2);
        for (int k = 0; k < i % 3; ++k)
            text += QStringLiteral("，我家的也是这样[可爱]，每天早上都要出去跑一圈");
        QJsonObject floor{{"id", 70000 + i},
                          {"content", text},
                          {"cwoid", 1002 + i % 4},
                          {"ctime", 1401580800000LL + i * 60000LL},
                          {"floor", i + 2},
                          {"isdelete", i % 25 == 24 ? 1 : 0},
                          {"cuser", member(base, i)}};
        if (i % 3 == 1) {
            floor.insert("pcmcontent", QStringLiteral("上一楼说的[哈哈]我也同意"));
            floor.insert("user", member(base, i + 1));
        }
        if (i % 4 == 2)
            floor.insert("pics", QJsonArray{QJsonObject{
                                     {"id", i},
                                     {"itemtype", QStringLiteral("pic")},
                                     {"width", 640},
                                     {"height", 480},
                                     {"path", QStringLiteral("%1/files/demo/pet%2.jpg").arg(base).arg(i % 6 + 1)}}});
        list << floor;
    }
    return fixture::Reply::code(0, QString(), {{"data", QJsonObject{{"list", list}, {"totalNum", kFloors}}}});
}

struct Bench {
    fixture::FixtureService service;
    std::unique_ptr<Window> window;
    VBPostDetailVC* page = nullptr;

    Bench()
    {
        startService(service);
        signIn(1001, 1002, QStringLiteral("tok-1001"));
        window = phoneWindow();
        service.enqueue(QStringLiteral("topic/getComments"), floors(service.baseUrl()));
        page = new VBPostDetailVC;
        page->setPostID(fixture::posts_demo::kThreadPost);
        window->setRootViewController(new NavigationController(page));
        spinUntil([this] { return page->comments().size() >= kFloors; }, 20000);
        // Once through, so that every picture is in the memory cache.
        scrollThroughOnce(page->tableView()->tableView(), 500);
        spin(50);
    }
    std::vector<double> frames(BaselineFrame& base) { return scrollFrames(page->tableView()->tableView(), &base); }
};

void BM_ThreadScrollFrame(benchmark::State& state)
{
    Bench& b = sharedFixture<Bench>();
    runFrames(state, [&b](BaselineFrame& base) { return b.frames(base); });
}

void BM_FloorHeightQuery(benchmark::State& state)
{
    Bench& b = sharedFixture<Bench>();
    runRowHeightQueries(state, b.page, b.page->tableView()->tableView(), 2, kFloors + 1);
}

BENCHMARK(BM_ThreadScrollFrame)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorHeightQuery)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return window_frames::benchmarkMain(argc, argv); }
