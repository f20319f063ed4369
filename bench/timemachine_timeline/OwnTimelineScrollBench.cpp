// Scrolling the member's own timeline of 600 points of every kind (pictures,
// videos, GIFs, posts, groups, followed members, each record kind and the
// settled-in point) with their day separators through its whole length in
// 50-point steps, pictures already in the memory image cache, each frame laid
// out and painted offscreen at 320 x 568 points and two pixels a point,
// against one full-window blit in the same run.
#include "bench/support/ScreenFrames.h"
#include <QJsonArray>
#include <benchmark/benchmark.h>
#include <vector>

#include "platform/foundation/UserDefaults.h"
#include "platform/screens/NavigationController.h"
#include "timemachine/screens/MyTimeMachineVC.h"

using namespace platform;

namespace {

using namespace window_frames;
constexpr int kPoints = 600;
// The LL makes products 64-bit: the 400 days used below are 34,560,000,000 ms, more than a 32-bit
// int holds.
constexpr qint64 kHourMs = 3600 * 1000LL;

// Builds point i as a type name plus an object under a key that depends on the type, with the
// common fields merged into that object. The same base and i give the same point.
QJsonObject point(const QString& base, int i)
{
    const QString picture = QStringLiteral("%1/files/demo/pet%2.jpg").arg(base).arg(i % 6 + 1);
    const QString head = QStringLiteral("%1/files/demo/head%2.png").arg(base).arg(i % 6 + 1);
    // Three points a day, newest first.
    const qint64 time = 1797251400000LL - qint64(i) * 8 * kHourMs;
    QJsonObject fields{{"id", 70000 + i}, {"ctime", time}, {"rtime", time - 2 * kHourMs}};
    // Adds a kind's own fields to the common ones; on an equal key the new value wins. It changes
    // fields itself and returns a copy, so a point calls it once: a second call would still carry
    // the first one's keys.
    auto with = [&fields](const QJsonObject& more) {
        for (auto it = more.begin(); it != more.end(); ++it)
            fields.insert(it.key(), it.value());
        return fields;
    };
    // Tested before the switch, since index 599 would otherwise reach the default case (599 % 8 is
    // 7). It compares with kPoints, so a shorter timeline has no such point.
    if (i == kPoints - 1)
        return {{"type", "idcard"},
                {"id", 10010},
                {"user", with({{"birthday", time - 400 * 24 * kHourMs},
                               {"name", QStringLiteral("旺财")},
                               {"familyname", QStringLiteral("金毛")},
                               {"racename", QStringLiteral("狗狗")},
                               {"icon", head}})}};
    switch (i % 8) {
    case 0:
    case 1:
    case 2: {
        // The case label does not settle the kind, i % 3 does: 8 enters as case 0 yet is a gif,
        // and 9 enters as case 1 yet is a pic.
        const char* kinds[] = {"pic", "video", "gif"};
        QJsonObject pic{{"itemtype", kinds[i % 3]}, {"status", i % 5 == 0 ? 4 : 1}, {"width", 640},
                        {"height", 480},            {"title", QStringLiteral("第%1张").arg(i)},
                        {"info", QStringLiteral("今天也很开心[可爱]")}, {"path", picture}};
        // Of these three cases only case 0 can meet this, every second time: 0, 16 and 32, but not
        // 8 or 24.
        if (i % 16 == 0)
            pic.insert("event", QJsonObject{{"id", 88}, {"tag", QStringLiteral("晒萌宠")}, {"icon", head}});
        return {{"type", "pic"}, {"pic", with(pic)}};
    }
    case 3:
        return {{"type", "topic"},
                {"topic", with({{"title", QStringLiteral("周末一起去公园")},
                                {"content", QStringLiteral("有没有一起的小伙伴，带上狗狗一起玩")},
                                {"groupid", 10006},
                                {"smallpath", picture}})}};
    case 4:
        return {{"type", "member"},
                {"group", with({{"logo", head}, {"title", QStringLiteral("群组%1").arg(i)}})}};
    case 5:
        return {{"type", "friend"},
                {"user", with({{"icon", head},
                               {"name", QStringLiteral("啵友%1").arg(i)},
                               {"sex", i % 2},
                               {"woname", QStringLiteral("窝主")},
                               {"familyname", QStringLiteral("泰迪")}})}};
    default: {
        const int ecode = i % 4 + 1;
        const qint64 cate[] = {11, 21, 31, 3};
        return {{"type", "entity"},
                {"entity", with({{"ecode", ecode},
                                 {"cateid", cate[ecode - 1]},
                                 {"title", QStringLiteral("记录%1").arg(i)},
                                 {"content", QStringLiteral("记录一下")},
                                 {"smallpath", picture}})}};
    }
    }
}

fixture::Reply timeline(const QString& base, int count)
{
    QJsonArray points;
    for (int i = 0; i < count; ++i)
        points << point(base, i);
    return fixture::Reply::code(0, QString(),
                                {{"data", QJsonObject{{"timelines", points}, {"timelinenum", count}}}});
}

// The service is declared first and so destroyed last, after the window. sharedFixture builds one
// Bench and keeps it for all iterations, so loading stays out of the measured frames.
struct Bench {
    fixture::FixtureService service;
    std::unique_ptr<Window> window;
    MyTimeMachineVC* page = nullptr;

    Bench()
    {
        startService(service);
        signIn(1001, 1002, QStringLiteral("tok-1001"));
        // The one-time delete hint would cover the window mid-scroll.
        UserDefaults::standard().setBool(QString::fromLatin1(MyTimeMachineVC::kDeleteHintDone), true);
        window = phoneWindow();
        // Both replies are queued before the page goes into the window, so they stand ready when
        // it loads: the 600 points, then an empty list for a further request.
        service.enqueue(QStringLiteral("timeline/mine"), timeline(service.baseUrl(), kPoints));
        service.enqueue(QStringLiteral("timeline/mine"), timeline(service.baseUrl(), 0));
        page = new MyTimeMachineVC;
        window->setRootViewController(new NavigationController(page));
        // The null check covers the time before the page has a timeline. The wait ends after about
        // 20 seconds at the latest, and the setup then goes on with what the page holds.
        spinUntil([this] { return page->timeline() && page->timeline()->array().size() >= kPoints; }, 20000);
        // Once through, so that every picture is in the memory cache.
        scrollThroughOnce(table(), 500);
        spin(50);
    }
    TableView* table() const { return page->tableView()->tableView(); }
    // Passes no settle step, so scrollFrames gives the event loop no turn between layout and
    // paint.
    std::vector<double> frames(BaselineFrame& base) { return scrollFrames(table(), &base); }
};

void BM_OwnTimelineScrollFrame(benchmark::State& state)
{
    Bench& b = sharedFixture<Bench>();
    runFrames(state, [&b](BaselineFrame& base) { return b.frames(base); });
}

// Each iteration is one full scroll, and runFrames reports the last one's figures. The library's
// own time covers the whole scroll with its blits, so frame times are read from the counters.
BENCHMARK(BM_OwnTimelineScrollFrame)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return window_frames::benchmarkMain(argc, argv); }
