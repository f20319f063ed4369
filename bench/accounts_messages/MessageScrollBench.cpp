// Scrolling the message centre's comment and system segments, 1,000 messages
// each (emoji tokens in the comments, pictures already in the memory image
// cache, notices of one to four lines), through their whole length in
// 50-point steps, each frame laid out and painted offscreen at 320 x 568
// points and two pixels a point, against one full-window blit after each frame.
#include "bench/support/ScreenFrames.h"
#include <QElapsedTimer>
#include <QJsonArray>
#include <benchmark/benchmark.h>
#include <vector>

#include "accounts/messages/MessageController.h"
#include "core/shell/RemoteImage.h"
#include "platform/screens/NavigationController.h"
#include "widgets/BNEmojiCache.h"

using namespace platform;

namespace {

using namespace window_frames;
constexpr int kMessages = 1000;

// The service's reply for one segment: 1,000 messages of a kind.
fixture::Reply messages(const QString& base, int kind)
{
    const QStringList emoji = BNEmojiCache::names();
    const QString lines[] = {QStringLiteral("欢迎来到啵啵窝！"),
                             QStringLiteral("你的照片被选为今日精选，快去看看吧，大家都在夸你家宝贝可爱呢~"),
                             QStringLiteral("周末活动开始啦：晒出你家宝贝的睡姿，就有机会赢取啵啵币大礼包，快来参加吧！"
                                            "活动截止到下周日晚上十点。"),
                             QStringLiteral("系统维护通知：本周三凌晨两点到四点暂停服务，给大家带来不便敬请谅解。"
                                            "维护后会带来新的表情和更快的图片加载，也修复了一些小问题。感谢支持！")};
    QJsonArray list;
    for (int i = 0; i < kMessages; ++i) {
        QString text;
        if (kind == 2) {
            const QString token = emoji.isEmpty() ? QString() : QStringLiteral("[%1]").arg(emoji.at(i % emoji.size()));
            text = QStringLiteral("好可爱%1想抱抱%2").arg(token, i % 3 == 0 ? token : QString());
        } else {
            text = lines[i % 4];
        }
        QJsonObject m{{"id", i + 1},
                      {"content", text},
                      {"createTime", 1717000000000LL + i},
                      {"mName", QStringLiteral("啵啵%1").arg(i)},
                      {"mIcon", QStringLiteral("%1/files/demo/head%2.png").arg(base).arg(i % 6 + 1)},
                      {"normalMsgType", 6},
                      {"picId", i},
                      {"picUrl", i % 2 ? QStringLiteral("%1/files/demo/pet%2.jpg").arg(base).arg(i % 6 + 1) : QString()}};
        list.append(m);
    }
    return fixture::Reply::code(0, QString(), QJsonObject{{"messageList", list}});
}

struct Bench {
    fixture::FixtureService service;
    std::unique_ptr<Window> window;
    MessageController* centre = nullptr;

    Bench()
    {
        startService(service);
        signIn(7, 8, QStringLiteral("tok-7"));
        window = phoneWindow();
        service.enqueue(QStringLiteral("message/messageList"), fixture::Reply::code(0));
        centre = new MessageController;
        window->setRootViewController(new NavigationController(centre));
        spin(300);
    }
    // Loads a segment's 1,000 messages and scrolls it once so that every
    // picture is in the memory cache.
    void show(int segment, int kind)
    {
        service.enqueue(QStringLiteral("message/messageList"), messages(service.baseUrl(), kind));
        centre->segment()->setSelectedSegmentIndex(segment);
        centre->segmentChange();
        spinUntil([this] { return centre->messageArray().size() >= kMessages; }, 20000);
        scrollThroughOnce(centre->tableView()->tableView(), 500);
    }
};

void run(benchmark::State& state, int segment, int kind)
{
    Bench& b = sharedFixture<Bench>();
    b.show(segment, kind);
    TableView* table = b.centre->tableView()->tableView();
    runFrames(state, [table](BaselineFrame& base) { return scrollFrames(table, &base); });
}

void BM_CommentSegmentScrollFrame(benchmark::State& state) { run(state, 1, 2); }
void BM_SystemSegmentScrollFrame(benchmark::State& state) { run(state, 2, 0); }
BENCHMARK(BM_CommentSegmentScrollFrame)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SystemSegmentScrollFrame)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return window_frames::benchmarkMain(argc, argv); }
