// Scrolling a paged list of 1,000 comment rows (each a LITE emoji text of two
// or three lines holding three emoji tokens, beside a head picture) through
// its whole length in 50-point steps. The host pages twenty at a time: a page
// asked for arrives before the next frame, as a quick reply would. Each frame
// is laid out and painted offscreen at 320 x 568 points and two pixels a
// point, against painting one static full-window picture of the same size
// after each frame.
#include "bench/support/BenchMain.h"
#include "bench/support/WindowFrames.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QPainter>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>

#include "widgets/BNEmojiCache.h"
#include "widgets/BNEmojiTextView_LITE.h"
#include "widgets/BNPullTableView.h"

using namespace platform;

namespace {

using namespace window_frames;
constexpr int kItems = 1000;
constexpr int kPerPage = 20;
constexpr qreal kTextWidth = 250;
const QString kCellId = QStringLiteral("comment");

Font commentFont() { return Font::helveticaLight(14); }

// Two or three lines at 250 points, three emoji tokens each.
QStringList comments()
{
    static const QString phrases[] = {
        QStringLiteral("今天带豆豆去公园"), QStringLiteral("它第一次自己下水游泳"), QStringLiteral("回来以后累得一直睡到晚上"),
        QStringLiteral("隔壁的猫又来串门了"), QStringLiteral("新买的狗粮它很喜欢吃"), QStringLiteral("洗完澡像一团棉花糖"),
        QStringLiteral("周末一起去宠物店吧"), QStringLiteral("毛毛学会了握手和坐下")};
    const QStringList names = BNEmojiCache::names();
    QStringList out;
    for (int i = 0; i < kItems; ++i) {
        auto token = [&](int k) { return QLatin1Char('[') + names.at((i * 7 + k * 13) % names.size()) + QLatin1Char(']'); };
        QString text = phrases[i % 8] + token(0) + phrases[(i + 3) % 8] + QStringLiteral("，") + token(1)
            + phrases[(i + 5) % 8] + token(2);
        if (i % 3 == 0)
            text += phrases[(i + 1) % 8] + QStringLiteral("，好开心！");
        out << text;
    }
    return out;
}

Image headPicture()
{
    QImage px(80, 80, QImage::Format_ARGB32_Premultiplied);
    px.fill(Qt::transparent);
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0xF9, 0x6B, 0x61));
    p.setPen(Qt::NoPen);
    p.drawEllipse(px.rect());
    return Image(px, 2.0);
}

class CommentCell : public TableViewCell {
public:
    CommentCell() : TableViewCell(TableViewCellStyle::Default, kCellId)
    {
        setSelectionStyle(TableViewCellSelectionStyle::None);
        head = new ImageView(QRectF(10, 10, 40, 40), contentView());
        text = new BNEmojiTextView_LITE(QRectF(60, 10, kTextWidth, 20), contentView());
        text->setFont(commentFont());
        text->setTextColor(QColor(0x66, 0x66, 0x66));
    }
    ImageView* head;
    BNEmojiTextView_LITE* text;
};

// A comment list screen: it holds what has arrived and measures each row once.
class CommentsHost : public BNPullTableViewDelegate {
public:
    explicit CommentsHost(BNPullTableView* list) : m_list(list), m_all(comments()), m_head(headPicture())
    {
        m_measure.setFont(commentFont());
        m_measure.setTextColor(QColor(0x66, 0x66, 0x66));
    }
    // Not a QObject: it leaves the list before it goes.
    ~CommentsHost() override { m_list->setDelegate(nullptr); }
    void BNPullTableViewDidTriggerRefreshment() override {}
    void BNPullTableViewDidTriggerNextPageLoading() override { pending = true; }
    int numberOfRowsInSection(TableView*, int) override { return int(items.size()); }
    qreal heightForRowAtIndexPath(TableView*, const IndexPath& p) override
    {
        auto it = m_heights.constFind(p.row);
        if (it != m_heights.cend())
            return *it;
        m_measure.setFrame(QRectF(0, 0, kTextWidth, 0));
        m_measure.setEmojiString(items.value(p.row));
        m_measure.sizeToFit();
        const qreal h = std::max<qreal>(60, m_measure.height() + 20);
        m_heights.insert(p.row, h);
        return h;
    }
    TableViewCell* cellForRowAtIndexPath(TableView* t, const IndexPath& p) override
    {
        auto* cell = static_cast<CommentCell*>(t->dequeueReusableCellWithIdentifier(kCellId));
        if (!cell)
            cell = new CommentCell;
        cell->head->setImage(m_head);
        cell->text->setFrame(QRectF(60, 10, kTextWidth, 20));
        cell->text->setEmojiString(items.value(p.row));
        return cell;
    }
    // The page the list asked for arrives.
    void deliverPage()
    {
        pending = false;
        const int count = std::min<int>(kPerPage, int(m_all.size() - items.size()));
        items += m_all.mid(items.size(), count);
        m_list->didEndNextPageLoadingWithRequestFinished(true, count);
    }
    void deliverFirstPage()
    {
        items = m_all.mid(0, kPerPage);
        m_list->didEndRefreshmentWithRequestFinished(true, kPerPage);
    }

    QStringList items;
    bool pending = false;

private:
    BNPullTableView* m_list;
    QStringList m_all;
    Image m_head;
    BNEmojiTextView_LITE m_measure;
    QHash<int, qreal> m_heights;
};


std::vector<double> listFrames(int* framesOut, int* rowsOut, BaselineFrame& base)
{
    BNPullTableView list(QRectF(0, 0, 320, 568));
    CommentsHost host(&list);
    list.setDelegate(&host);
    list.setDataSourceArray(&host.items);
    list.setCountPerPage(kPerPage);
    list.setCountPerRow(1);
    host.deliverFirstPage();
    TableView* table = list.tableView();
    QImage out = target();
    std::vector<double> times;
    QElapsedTimer t;
    for (qreal y = -64;; y += 50) {
        const qreal end = table->maximumContentOffset().y();
        if (y > end && !host.pending)
            break;
        t.start();
        // A page asked for during the last frame has arrived meanwhile.
        if (host.pending)
            host.deliverPage();
        table->setContentOffset(QPointF(0, std::min(y, table->maximumContentOffset().y())));
        list.layoutIfNeeded();
        QPainter p(&out);
        p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
        p.fillRect(QRectF(0, 0, 320, 568), Qt::white);
        list.renderInSuperview(p);
        p.end();
        times.push_back(double(t.nsecsElapsed()) / 1e6);
        benchmark::DoNotOptimize(out.constBits());
        base.paint();
    }
    *framesOut = int(times.size());
    *rowsOut = int(host.items.size());
    return times;
}

void BM_PagedListScrollFrame(benchmark::State& state)
{
    Stats frame, base;
    int frames = 0;
    int rows = 0;
    for (auto _ : state) {
        BaselineFrame baseline;
        const auto list = listFrames(&frames, &rows, baseline);
        frame = stats(list);
        base = stats(baseline.times);
    }
    reportFrames(state, frame, base, frames);
    state.counters["rows"] = rows;
}
BENCHMARK(BM_PagedListScrollFrame)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return bench_main::runOffscreen(argc, argv); }
