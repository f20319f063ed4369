// Scrolling the member's own album of 1,000 pictures and videos (three
// thumbnails a row, event badges, play marks and review strips) through its
// whole length in 50-point steps, thumbnails and badges already in the
// memory image cache; each frame lays the grid out, runs the rows' deferred
// fills and paints offscreen at 320 x 568 points and two pixels a point,
// against one full-window blit painted after each frame.
#include "bench/support/ScreenFrames.h"
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <benchmark/benchmark.h>
#include <vector>

#include "core/shell/RemoteImage.h"
#include "core/shell/VBUtility.h"
#include "platform/interaction/Animation.h"
#include "platform/screens/NavigationController.h"
#include "timemachine/album/AlbumVC.h"

using namespace platform;

namespace {

using namespace window_frames;
constexpr int kItems = 1000;
const QString kPhotosPath = QStringLiteral("share/myPhotos");

// The album's items: every sixth a video, every fourth with its event badge,
// a few under review; six thumbnails and six badges in turn.
fixture::Reply album(const QString& base)
{
    QJsonArray photos;
    for (int i = 0; i < kItems; ++i) {
        const bool video = i % 6 == 5;
        QJsonObject photo{{"picId", 20000 + i},
                          {"smallPath", QStringLiteral("%1/files/demo/pet%2.jpg").arg(base).arg(i % 6 + 1)},
                          {"itemtype", video ? "video" : "pic"},
                          {"status", i % 23 == 22 ? 5 : (video && i % 29 == 11) ? 4 : 0}};
        if (i % 4 == 1)
            photo.insert("event", QJsonObject{{"id", 31},
                                              {"icon", QStringLiteral("%1/files/demo/head%2.png").arg(base).arg(i % 6 + 1)}});
        photos.append(photo);
    }
    return fixture::Reply::code(0, QString(), QJsonObject{{"photos", photos}});
}

struct Bench {
    fixture::FixtureService service;
    std::unique_ptr<Window> window;
    AlbumVC* page = nullptr;

    Bench()
    {
        startService(service);
        VBUtility::createImageCacheDirectoryIfNotExists();
        Animations::setCompletesImmediately(true);
        signIn(10086, 10087, QStringLiteral("tok-10086"));
        service.enqueue(kPhotosPath, album(service.baseUrl()));
        window = phoneWindow();
        page = new AlbumVC;
        page->setType(0);
        window->setRootViewController(new NavigationController(page));
        QElapsedTimer t;
        t.start();
        spinUntil([this] { return page->photoInfos().size() >= kItems && !page->myphotoRequest(); }, 20000);
        spinUntil([] { return RemoteImage::prefetchOperations().isEmpty(); }, int(40000 - t.elapsed()));
        // Every item is held: no further page is asked for while scrolling.
        page->tableView()->setAllDataGotten(true);
        // Once through, so that every thumbnail and badge is in the memory cache.
        scrollThroughOnce(table(), 500);
        // Painted by the frames below only, not also by the window's own repaint.
        window->hide();
        spin(50);
    }
    TableView* table() const { return page->tableView()->tableView(); }
};

void BM_AlbumGridScrollFrame(benchmark::State& state)
{
    Bench& b = sharedFixture<Bench>();
    TableView* table = b.table();
    runFrames(state, [table](BaselineFrame& base) {
        // The rows' fills queued behind each layout pass.
        return scrollFrames(table, &base, [] { QCoreApplication::processEvents(); });
    });
    state.counters["items"] = double(b.page->photoInfos().size());
}

BENCHMARK(BM_AlbumGridScrollFrame)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return window_frames::benchmarkMain(argc, argv); }
