// A store's review list with 500 reviews (short texts and texts of three
// lines and more, every seventh long one opened), scrolled through in
// 50-point steps, each frame laid out and painted offscreen at 320 x 568
// points and two pixels a point, against one full-window blit in the same
// run (goal: 3 times).
#include "bench/support/ScreenFrames.h"
#include <benchmark/benchmark.h>

#include "nearby/services/SCommentListVC.h"
#include "platform/screens/NavigationController.h"

using namespace platform;

namespace {

using namespace window_frames;
constexpr int kReviews = 500;

QJsonArray manyReviews()
{
    const QString texts[] = {QStringLiteral("环境很好，店员很耐心。"),
                             QStringLiteral("第二次来了，洗得很干净，吹毛也很仔细，狗狗出来香香的，价格也公道。"
                                            "下次还来，也推荐给了小区里的朋友。"),
                             QStringLiteral("预约很方便，到店不用等。美容师会先问狗狗的习惯再动手，剪完的造型很可爱，"
                                            "回家一路上都有人夸。唯一的不足是停车位少，周末去要早一点，不然只能停到"
                                            "对面的商场。")};
    QJsonArray comments;
    for (int i = 0; i < kReviews; ++i)
        comments.append(QJsonObject{{"username", QStringLiteral("啵友%1").arg(i)},
                                    {"createtime", 1700000000000LL - qint64(i) * 60000},
                                    {"rate", 10 * (i % 6)},
                                    {"content", texts[i % 3]}});
    return comments;
}

// The list at the root of the phone window holding all 500 reviews in one
// page (the count says there are no more), every seventh long one opened.
struct ReviewsBench {
    fixture::FixtureService service;
    std::unique_ptr<Window> window;
    SCommentListVC* list = nullptr;

    ReviewsBench()
    {
        startService(service);
        const QJsonArray comments = manyReviews();
        // Everything from the start asked for: one page of 500, then none.
        service.setHandler(QStringLiteral("store/comments"), [comments](const fixture::DecodedRequest& r) {
            const int start = r.business.value("start").toInt();
            QJsonArray page;
            for (int i = start; i < comments.size(); ++i)
                page.append(comments.at(i));
            return fixture::Reply::code(0, QString(), QJsonObject{{"data", QJsonObject{{"comments", page}}}});
        });
        window = phoneWindow();
        list = new SCommentListVC;
        list->setStoreId(QStringLiteral("9001"));
        list->setPrice(35);
        list->setRate(45);
        list->setCommentNum(kReviews);
        window->setRootViewController(new NavigationController(list));
        spinUntil([this] { return list->arrayComments().size() == kReviews && !list->tableView()->isLoading(); },
                  20000);
        for (int row = 2; row < kReviews; row += 21)
            list->expandStart(row);
        scrollThroughOnce(list->tableView()->tableView(), 300);
    }
};

void BM_StoreReviewsScrollFrame(benchmark::State& state)
{
    ReviewsBench& b = sharedFixture<ReviewsBench>();
    TableView* table = b.list->tableView()->tableView();
    runFrames(state, [table](BaselineFrame& base) { return scrollFrames(table, &base); });
}
BENCHMARK(BM_StoreReviewsScrollFrame)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return window_frames::benchmarkMain(argc, argv); }
