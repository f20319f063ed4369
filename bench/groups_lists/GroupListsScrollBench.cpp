// Scrolling the feed of the member's groups with 300 posts and a group's
// album with 900 pictures (three squares a row, videos and pictures under
// review among them), every picture already in the memory image cache,
// through the whole length in 50-point steps, each frame laid out and painted
// offscreen at 320 x 568 points and two pixels a point, against one
// full-window blit in the same run.
#include "bench/support/ManyPosts.h"
#include "bench/support/ScreenFrames.h"
#include <benchmark/benchmark.h>
#include <functional>
#include <vector>

#include "groups/album/VBGroupPictureVC.h"
#include "groups/feed/VBMyGroupDynamicVC.h"
#include "platform/screens/NavigationController.h"
#include "tools/fixture-service/demo/groups.h"

using namespace platform;

namespace {

using namespace window_frames;
constexpr int kPosts = 300;
constexpr int kPictures = 900;

QJsonArray manyPictures(const QString& base)
{
    QJsonArray list;
    for (int i = 0; i < kPictures; ++i) {
        const QString path = QStringLiteral("%1/files/demo/pet%2.jpg").arg(base).arg(i % 6 + 1);
        const bool video = i % 5 == 0;
        QJsonObject o{{"id", 70000 + i},
                      {"groupid", fixture::groups_demo::kMainGroup},
                      {"itemid", 50000 + i / 2},
                      {"path", path},
                      {"smallpath", path},
                      {"woid", 1002 + i % 4},
                      {"width", 640},
                      {"height", 640},
                      {"createTime", 1401580800000LL - i * 60000LL},
                      {"status", i % 15 == 0 ? 4 : (i % 15 == 7 ? 5 : 0)},
                      {"itemtype", video ? QStringLiteral("video") : QStringLiteral("pic")},
                      {"ptype", 1 + i % 2}};
        if (video)
            o.insert("itemurl", QStringLiteral("iqiyi:demogroupvideo%1").arg(i));
        list << o;
    }
    return list;
}

// A list screen shown at the root of the phone window, its one page of
// items arrived and every picture loaded once.
template <class Page>
struct ListBench {
    fixture::FixtureService service;
    std::unique_ptr<Window> window;
    Page* page = nullptr;

    // items(base) is the page the service answers `path` with; held(page)
    // the count of items the page took; shown(page) runs once the page is
    // in the window (the group tab asks its feed for the first load).
    ListBench(const QString& path, const std::function<QJsonArray(const QString&)>& items, int count,
              const std::function<int(Page*)>& held, const std::function<void(Page*)>& configure,
              const std::function<void(Page*)>& shown)
    {
        startService(service);
        signIn(1001, 1002, QStringLiteral("tok-1001"));
        window = phoneWindow();
        service.enqueue(path, listPage(items(service.baseUrl())));
        page = new Page;
        if (configure)
            configure(page);
        window->setRootViewController(new NavigationController(page));
        QCoreApplication::processEvents();
        if (shown)
            shown(page);
        spinUntil([this, &held, count] { return held(page) >= count; }, 20000);
        scrollThroughOnce(table(), 500);
        spin(50);
    }
    TableView* table() const { return page->tableView()->tableView(); }
    std::vector<double> frames(BaselineFrame& base) { return scrollFrames(table(), &base); }
};

struct FeedBench : ListBench<VBMyGroupDynamicVC> {
    FeedBench()
        : ListBench(
              QStringLiteral("topic/newFeeds"), [](const QString& base) { return manyPosts(base, kPosts); }, kPosts,
              [](VBMyGroupDynamicVC* p) { return int(p->array().size()); }, {},
              [](VBMyGroupDynamicVC* p) { p->refreshAnimated(false); })
    {
    }
};

struct AlbumBench : ListBench<VBGroupPictureVC> {
    AlbumBench()
        : ListBench(
              QStringLiteral("group/getPics"), &manyPictures, kPictures,
              [](VBGroupPictureVC* p) { return int(p->photoInfos().size()); },
              [](VBGroupPictureVC* p) { p->setGroupID(fixture::groups_demo::kMainGroup); }, {})
    {
    }
};

void BM_GroupFeedScrollFrame(benchmark::State& state)
{
    FeedBench& b = sharedFixture<FeedBench>();
    runFrames(state, [&b](BaselineFrame& base) { return b.frames(base); });
}

void BM_GroupAlbumScrollFrame(benchmark::State& state)
{
    AlbumBench& b = sharedFixture<AlbumBench>();
    runFrames(state, [&b](BaselineFrame& base) { return b.frames(base); });
}

BENCHMARK(BM_GroupFeedScrollFrame)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GroupAlbumScrollFrame)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return window_frames::benchmarkMain(argc, argv); }
