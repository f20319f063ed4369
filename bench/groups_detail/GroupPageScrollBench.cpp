// Scrolling the group page with 300 posts (pictures and videos, badges,
// tags, titles of one to three lines, the header with its tags, pictures
// already in the memory image cache) through its whole length in 50-point
// steps, each frame laid out and painted offscreen at 320 x 568 points and
// two pixels a point, against one full-window blit in the same run. Also one
// row's height query (every follow or share reloads all rows) against that
// blit.
#include "bench/support/ScreenFrames.h"
#include <QElapsedTimer>
#include <QJsonArray>
#include <benchmark/benchmark.h>
#include <vector>

#include "groups/detail/VBGroupDetailVC.h"
#include "platform/screens/NavigationController.h"
#include "tools/fixture-service/demo/groups.h"

using namespace platform;

namespace {

using namespace window_frames;
constexpr int kPosts = 300;

fixture::Reply posts(const QString& base)
{
    static const char* const kinds[] = {"normal", "best", "top,question", "event,best", "event,best,top,question",
                                        "new"};
    QJsonArray list;
    for (int i = 0; i < kPosts; ++i) {
        QString title = QStringLiteral("第%1个帖子：带狗狗去公园").arg(i + 1);
        for (int k = 0; k < i % 3; ++k)
            title += QStringLiteral("，回来以后它累得一动不动地睡到了晚上，第二天又精神了");
        QJsonObject post{{"id", 50000 + i},
                         {"groupid", fixture::groups_demo::kMainGroup},
                         {"createrid", 1002 + i % 4},
                         {"topictype", QString::fromLatin1(kinds[i % 6])},
                         {"title", title},
                         {"content", QStringLiteral("和大家分享一下今天的照片[开心]")},
                         {"commnum", i % 9},
                         {"sharnum", i % 4},
                         {"ctime", 1401580800000LL - i * 60000LL},
                         {"creater", QJsonObject{{"id", 1002 + i % 4},
                                                 {"name", QStringLiteral("球球%1").arg(i % 4)},
                                                 {"sex", i % 2},
                                                 {"family", QJsonObject{{"name", QStringLiteral("泰迪")}}},
                                                 {"agemonth", 8 + i % 30},
                                                 {"cityname", i % 3 ? QStringLiteral("上海") : QString()},
                                                 {"icon", QStringLiteral("%1/files/demo/head%2.png").arg(base).arg(i % 6 + 1)},
                                                 {"isMyFriend", i % 2}}}};
        if (i % 4 != 3)
            post.insert("tag", QJsonObject{{"id", 21 + i % 4}, {"name", QStringLiteral("狗狗")}});
        if (i % 2 == 0)
            post.insert("pics", QJsonArray{QJsonObject{
                                    {"id", i},
                                    {"itemtype", i % 6 == 0 ? QStringLiteral("video") : QStringLiteral("pic")},
                                    {"status", i % 12 == 0 ? 4 : 0},
                                    {"smallpath", QStringLiteral("%1/files/demo/pet%2.jpg").arg(base).arg(i % 6 + 1)}}});
        list << post;
    }
    return fixture::Reply::code(0, QString(), {{"data", QJsonObject{{"list", list}}}});
}

struct Bench {
    fixture::FixtureService service;
    std::unique_ptr<Window> window;
    VBGroupDetailVC* page = nullptr;

    Bench()
    {
        startService(service);
        signIn(1001, 1002, QStringLiteral("tok-1001"));
        window = phoneWindow();
        service.enqueue(QStringLiteral("topic/getList"), posts(service.baseUrl()));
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
