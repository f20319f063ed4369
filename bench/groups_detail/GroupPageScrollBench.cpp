// Scrolling the group page with 300 posts (pictures and videos, badges,
// tags, titles of one to three lines, the header with its tags, pictures
// already in the memory image cache) through its whole length in 50-point
// steps, each frame laid out and painted offscreen at 320 x 568 points and
// two pixels a point, against one full-window blit in the same run. Also one
// row's height query (every follow or share reloads all rows) against that
// blit.
#include "bench/support/ScreenFrames.h"
#include "bench/support/ManyPosts.h"
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <vector>

#include "groups/detail/VBGroupDetailVC.h"
#include "platform/screens/NavigationController.h"
#include "tools/fixture-service/demo/groups.h"

using namespace platform;

namespace {

using namespace window_frames;
constexpr int kPosts = 300;

struct Bench {
    fixture::FixtureService service;
    std::unique_ptr<Window> window;
    VBGroupDetailVC* page = nullptr;

    Bench()
    {
        startService(service);
        signIn(1001, 1002, QStringLiteral("tok-1001"));
        window = phoneWindow();
        service.enqueue(QStringLiteral("topic/getList"), listPage(manyPosts(service.baseUrl(), kPosts)));
        page = new VBGroupDetailVC;
        page->setGroupID(fixture::groups_demo::kSixteenTagsGroup);
        window->setRootViewController(new NavigationController(page));
        spinUntil([this] { return page->array().size() >= kPosts && page->group(); }, 20000);
        // Once through, so that every picture is in the memory cache.
        scrollThroughOnce(page->tableView()->tableView(), 500);
        spin(50);
    }
    std::vector<double> frames(BaselineFrame& base) { return scrollFrames(page->tableView()->tableView(), &base); }
};

void BM_GroupPageScrollFrame(benchmark::State& state)
{
    Bench& b = sharedFixture<Bench>();
    runFrames(state, [&b](BaselineFrame& base) { return b.frames(base); });
}

void BM_GroupRowHeightQuery(benchmark::State& state)
{
    Bench& b = sharedFixture<Bench>();
    runRowHeightQueries(state, b.page, b.page->tableView()->tableView(), 1, kPosts);
}

BENCHMARK(BM_GroupPageScrollFrame)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GroupRowHeightQuery)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return window_frames::benchmarkMain(argc, argv); }
