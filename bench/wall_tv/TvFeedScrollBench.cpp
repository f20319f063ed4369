// Scrolling the pet TV feed with 100 items (every row with its inline player
// in place, row heights from the one measuring row, pictures already in the
// memory image cache) through its whole length in 50-point steps, each frame
// laid out and painted offscreen at 320 x 568 points and two pixels a point,
// against one full-window blit in the same run. Also one row's measuring
// pass (every praise or comment reloads all rows) against that blit.
#include "bench/support/ScreenFrames.h"
#include <QElapsedTimer>
#include <QJsonArray>
#include <benchmark/benchmark.h>
#include <vector>

#include "platform/screens/NavigationController.h"
#include "platform/vendors/OutsideConfig.h"
#include "wall/tv/PoboTVViewController.h"
#include "widgets/BNEmojiCache.h"

using namespace platform;

namespace {

using namespace window_frames;
constexpr int kItems = 100;

// One reply with the whole feed: videos of three shapes, descriptions with
// emoji of one to three lines, none to nine praisers, a comment, a reply or
// none.
fixture::Reply feed(const QString& base)
{
    const QStringList emoji = BNEmojiCache::names();
    auto token = [&emoji](int i) { return emoji.isEmpty() ? QString() : QStringLiteral("[%1]").arg(emoji.at(i % emoji.size())); };
    const int sizes[][2] = {{1280, 720}, {640, 480}, {640, 640}};
    QJsonArray images;
    for (int i = 0; i < kItems; ++i) {
        QString info = QStringLiteral("今天带它去公园%1玩了一下午").arg(token(i));
        for (int k = 0; k < i % 3; ++k)
            info += QStringLiteral("，回来以后累得一动不动地睡到了晚上%1").arg(token(i + k));
        QJsonArray plist;
        for (int k = 0; k < i % 10; ++k)
            plist << QJsonObject{{"pwoid", 2000 + k}, {"menttimes", k % 3 == 0 ? 1 : 0},
                                 {"dashingtimes", k % 3 == 1 ? 1 : 0}, {"lovetimes", k % 3 == 2 ? 1 : 0},
                                 {"woIconUrl", QStringLiteral("%1/files/demo/head%2.png").arg(base).arg(k % 6 + 1)}};
        QJsonArray clist;
        if (i % 3 != 2)
            clist << QJsonObject{{"id", i}, {"cwoid", 3000 + i}, {"nickName", QStringLiteral("啵友%1").arg(i)},
                                 {"content", QStringLiteral("好可爱%1想抱抱").arg(token(i + 5))},
                                 {"pcmid", i % 3}, {"oriNickName", QStringLiteral("小黑")},
                                 {"woIconUrl", QStringLiteral("%1/files/demo/head%2.png").arg(base).arg(i % 6 + 1)},
                                 {"createtime", 1401580800000LL + i}};
        const QJsonObject obj{{"id", 8000 + i},
                              {"woid", 1002 + i % 6},
                              {"nickName", QStringLiteral("宝贝%1").arg(i)},
                              {"woIconUrl", QStringLiteral("%1/files/demo/head%2.png").arg(base).arg(i % 6 + 1)},
                              {"sex", i % 2},
                              {"agemonth", i},
                              {"familyName", QStringLiteral("柯基")},
                              {"width", sizes[i % 3][0]},
                              {"height", sizes[i % 3][1]},
                              {"path", QStringLiteral("%1/files/demo/pet%2.jpg").arg(base).arg(i % 6 + 1)},
                              {"itemurl", QStringLiteral("tv%1").arg(i)},
                              {"info", info},
                              {"createtime", 1401580800000LL + i * 1000},
                              {"mengtimes", i % 5},
                              {"dashingcount", i % 4},
                              {"lovetimes", i % 3},
                              {"sharetimes", i},
                              {"commenttimes", clist.size() * 3},
                              {"plist", plist},
                              {"clist", clist}};
        images << QJsonObject{{"obj", obj}, {"isMyFriend", i % 2}, {"picLog", QJsonObject{{"meng", i % 2}}}};
    }
    return fixture::Reply::code(0, QString(), {{"data", QJsonObject{{"images", images}}}});
}

struct Bench {
    fixture::FixtureService service;
    std::unique_ptr<Window> window;
    PoboTVViewController* page = nullptr;

    Bench()
    {
        startService(service);
        vendors::setOutsideBaseUrl(QUrl(service.baseUrl()));
        signIn(7, 8, QStringLiteral("tok-7"));
        window = phoneWindow();
        service.enqueue(QStringLiteral("pic/getGjDetailList"), feed(service.baseUrl()));
        page = new PoboTVViewController;
        window->setRootViewController(new NavigationController(page));
        spinUntil([this] { return page->tableArray().size() >= kItems; }, 20000);
        // Once through, so that every picture is in the memory cache.
        scrollThroughOnce(page->tableView()->tableView(), 500);
        spin(50);
    }
    std::vector<double> frames()
    {
        // The rows handed out are filled on the next turn of the loop.
        return scrollFrames(page->tableView()->tableView(), nullptr, [] {
            QCoreApplication::sendPostedEvents(QCoreApplication::instance(), QEvent::MetaCall);
        });
    }
};

void BM_TvFeedScrollFrame(benchmark::State& state)
{
    Bench& b = sharedFixture<Bench>();
    Stats frame, base;
    int count = 0;
    for (auto _ : state) {
        const auto f = b.frames();
        count = int(f.size());
        frame = stats(f);
        base = stats(baselineFrames(count));
    }
    reportFrames(state, frame, base, count, 3);
}

void BM_TvRowMeasuringPass(benchmark::State& state)
{
    Bench& b = sharedFixture<Bench>();
    runRowHeightQueries(state, b.page, b.page->tableView()->tableView(), 0, kItems - 1);
}

BENCHMARK(BM_TvFeedScrollFrame)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TvRowMeasuringPass)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return window_frames::benchmarkMain(argc, argv); }
