// The item detail page of an item with 200 emoji comments: scrolled through
// its whole length in 50-point steps, each frame laid out (rows configured
// as the page configures them, a turn of the main loop later) and painted
// offscreen at 320 x 568 points and two pixels a point; and the frame after a
// praise, which reloads every row. Both against one full-window blit painted
// after each frame.
#include "bench/support/ScreenFrames.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

#include "core/shell/VBUtility.h"
#include "platform/screens/NavigationController.h"
#include "tools/fixture-service/demo/wall.h"
#include "wall/detail/ContentDetailVC.h"

using namespace platform;

namespace {

using namespace window_frames;

struct Bench {
    fixture::FixtureService service;
    std::unique_ptr<Window> window;
    ContentDetailVC* page = nullptr;

    Bench()
    {
        startService(service);
        VBUtility::createImageCacheDirectoryIfNotExists();
        signIn(1001, 1002, QStringLiteral("tok-1001"));
        window = phoneWindow();
        page = new ContentDetailVC;
        page->setContentID(fixture::wall_demo::kManyCommentsItem);
        window->setRootViewController(new NavigationController(page));
        spinUntil([this] { return page->commentArray().size() >= 200; }, 20000);
        // Once through, so that every head picture is in the memory cache.
        scrollThroughOnce(page->detailTable(), 800);
        spin(100);
    }
    // Lets the deferred row configuration run and lays out again.
    void settle()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        page->detailTable()->layoutIfNeeded();
    }
    // Lays out, settles and paints.
    void frame(QImage& out)
    {
        TableView* table = page->detailTable();
        table->layoutIfNeeded();
        settle();
        paintTable(out, table);
    }
    std::vector<double> scrollPage(BaselineFrame& base)
    {
        TableView* table = page->detailTable();
        auto times = scrollFrames(table, &base, [this] { settle(); });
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

void BM_DetailScrollFrame(benchmark::State& state)
{
    Bench& b = sharedFixture<Bench>();
    runFrames(state, [&b](BaselineFrame& base) { return b.scrollPage(base); });
}

void BM_DetailReloadAfterPraise(benchmark::State& state)
{
    Bench& b = sharedFixture<Bench>();
    runFrames(state, [&b](BaselineFrame& base) { return b.praiseFrames(30, base); });
}

BENCHMARK(BM_DetailScrollFrame)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DetailReloadAfterPraise)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return window_frames::benchmarkMain(argc, argv); }
