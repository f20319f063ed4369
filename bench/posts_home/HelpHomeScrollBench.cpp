// Scrolling the help home's question feed of 300 questions (pictures
// already in the memory image cache, one in five a video, tags, long and
// empty texts) through its whole length in 50-point steps, each frame laid
// out and painted offscreen at 320 x 568 points and two pixels a point,
// against one full-window blit in the same run.
#include "bench/support/ScreenFrames.h"
#include <QJsonArray>
#include <benchmark/benchmark.h>
#include <vector>

#include "platform/screens/NavigationController.h"
#include "posts/help/VBHelpOnlineVC.h"
#include "widgets/BNPullTableView.h"

using namespace platform;

namespace {

using namespace window_frames;
constexpr int kQuestions = 300;

// The id and name repeat after five questions and the icon after six, so one id can appear with
// different icons: i = 2 gives id 1004 with head3.png, i = 7 gives id 1004 with head2.png.
QJsonObject creater(const QString& base, int i)
{
    return {{"id", 1002 + i % 5},
            {"name", QStringLiteral("啵友%1").arg(i % 5)},
            {"sex", i % 2},
            {"family", QJsonObject{{"name", QStringLiteral("泰迪")}}},
            {"agemonth", 6 + i % 40},
            {"cityname", QStringLiteral("北京")},
            {"icon", QStringLiteral("%1/files/demo/head%2.png").arg(base).arg(i % 6 + 1)}};
}

// Each property follows its own remainder of i, which mixes the row layouts while keeping the data
// the same in each run. Question i = 5 has group 10007, one picture that is a video, two added
// sentences and no tag.
fixture::Reply questions(const QString& base)
{
    QJsonArray list;
    for (int i = 0; i < kQuestions; ++i) {
        const int group = 10006 + i % 4;
        QJsonArray pics;
        // A question has zero to three pictures, and only the first can be a video. So i = 5 gets
        // one, while i = 20 divides by five too but has no pictures to mark.
        for (int k = 0; k < i % 4; ++k) {
            const bool video = i % 5 == 0 && k == 0;
            // With k at most 2, i * 10 + k stays unique across the whole feed.
            pics << QJsonObject{{"id", i * 10 + k},
                                {"groupid", group},
                                {"itemid", 50000 + i},
                                {"path", QStringLiteral("%1/files/demo/pet%2.jpg").arg(base).arg((i + k) % 6 + 1)},
                                {"smallpath", QStringLiteral("%1/files/demo/pet%2.jpg").arg(base).arg((i + k) % 6 + 1)},
                                {"width", 640},
                                {"height", 640},
                                {"status", video ? 5 : 1},
                                {"itemtype", video ? QStringLiteral("video") : QStringLiteral("pic")},
                                {"ptype", 1}};
        }
        // An empty start does not always leave the text empty, because the loop below may still
        // add to it: i = 3 stays empty, but i = 10 gets one sentence.
        QString content = i % 7 == 3 ? QString() : QStringLiteral("我家狗狗最近不爱吃饭[难过]");
        for (int k = 0; k < i % 3; ++k)
            content += QStringLiteral("，精神也不太好，早上吐了一次，请问需要去医院吗");
        // The picture count and the hasPic flag are both taken from the array just built, so they
        // can't disagree with it. The creation time falls by one hour per question, which puts the
        // newest first.
        QJsonObject q{{"id", 50000 + i},
                      {"groupid", group},
                      {"groupname", QStringLiteral("专家%1").arg(group)},
                      {"createrid", 1002 + i % 5},
                      {"topictype", 2},
                      {"title", QStringLiteral("第%1个问题：狗狗不吃饭怎么办").arg(i + 1)},
                      {"content", content},
                      {"sharnum", i % 9},
                      {"picsnum", int(pics.size())},
                      {"viewnum", 10 + i},
                      {"commnum", i % 11},
                      {"isdelete", 0},
                      {"ctime", 1401580800000LL - i * 3600000LL},
                      {"hasPic", pics.isEmpty() ? 0 : 1},
                      {"commented", i % 6 == 0 ? 1 : 0},
                      {"creater", creater(base, i)},
                      {"pics", pics}};
        // The tag id and the tag object go in together; the other questions have neither key.
        if (i % 3 == 0) {
            q.insert("tagid", 7);
            q.insert("tag", QJsonObject{{"id", 7}, {"name", QStringLiteral("饮食")}, {"gtype", 2}});
        }
        list << q;
    }
    // All 300 questions go out in this single reply, although the total it states is higher.
    return fixture::Reply::code(0, QString(), {{"data", QJsonObject{{"list", list}, {"totalNum", 1024}}}});
}

// The service is declared before the window, so the window is destroyed while the service still
// exists.
struct Bench {
    fixture::FixtureService service;
    std::unique_ptr<Window> window;
    VBHelpOnlineVC* page = nullptr;

    Bench()
    {
        // The service must be running before its base URL is used for the picture addresses.
        startService(service);
        signIn(1001, 1002, QStringLiteral("tok-1001"));
        window = phoneWindow();
        // The reply is queued before the page exists, so the page's first feed request already
        // finds it.
        service.enqueue(QStringLiteral("topic/helpNewFeeds"), questions(service.baseUrl()));
        page = new VBHelpOnlineVC;
        window->setRootViewController(new NavigationController(page));
        // Scrolling before the rows have arrived would measure a short or empty table, so the
        // constructor waits for the full feed.
        spinUntil([this] { return page->array().size() >= kQuestions; }, 20000);
        // Once through, so that every picture is in the memory cache.
        scrollThroughOnce(page->tableView()->tableView(), 500);
        spin(50);
    }
    // The caller's baseline goes along into the scroll, so page frames and comparison blits are
    // gathered in the same pass.
    std::vector<double> frames(BaselineFrame& base) { return scrollFrames(page->tableView()->tableView(), &base); }
};

void BM_HelpHomeScrollFrame(benchmark::State& state)
{
    // Held by reference, since the window, the page and the warmed picture cache belong to the
    // shared fixture and are too costly to rebuild for each run.
    Bench& b = sharedFixture<Bench>();
    runFrames(state, [&b](BaselineFrame& base) { return b.frames(base); });
}

BENCHMARK(BM_HelpHomeScrollFrame)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return window_frames::benchmarkMain(argc, argv); }
