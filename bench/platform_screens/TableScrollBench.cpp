// Scrolling a 1,000-row table (two pictures and three labels a row) through
// its whole length in 50-point steps, each frame laid out and painted
// offscreen at 320 x 568 points and two pixels a point, against painting one
// static full-window picture of the same size.
#include "bench/support/BenchMain.h"
#include "bench/support/WindowFrames.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

#include "platform/screens/TableView.h"

using namespace platform;

namespace {

using namespace window_frames;

// The bitmap is drawn at twice the given size and wrapped with scale 2, so a size of 50 gives 100
// x 100 pixels for a 50-point view. That matches the two pixels a point of the painted frame.
Image picture(QColor colour, int size)
{
    QImage px(size * 2, size * 2, QImage::Format_ARGB32_Premultiplied);
    px.fill(colour);
    QPainter p(&px);
    p.setPen(Qt::white);
    p.drawEllipse(px.rect().adjusted(4, 4, -4, -4));
    return Image(px, 2.0);
}

// The frames are laid out by hand for the 80-point row set in tableFrames: the lowest edge is the
// photo's, at 10 + 60 = 70 points. A smaller row height would need new frames here. The members
// are public so that Feed can fill them directly.
class FeedCell : public TableViewCell {
public:
    FeedCell() : TableViewCell(TableViewCellStyle::Default, QStringLiteral("feed"))
    {
        head = new ImageView(QRectF(10, 10, 50, 50), contentView());
        photo = new ImageView(QRectF(250, 10, 60, 60), contentView());
        name = new Label(QRectF(70, 10, 170, 20), contentView());
        name->setFont(Font::boldSystemFont(15));
        text = new Label(QRectF(70, 32, 170, 18), contentView());
        text->setFont(Font::systemFont(13));
        text->setTextColor(QColor(0x66, 0x66, 0x66));
        time = new Label(QRectF(70, 54, 170, 14), contentView());
        time->setFont(Font::systemFont(11));
        time->setTextColor(QColor(0x99, 0x99, 0x99));
    }
    ImageView* head;
    ImageView* photo;
    Label* name;
    Label* text;
    Label* time;
};

// The four pictures are drawn once, in the constructor, and shared by all rows, so filling a cell
// during a timed frame draws no new bitmap.
class Feed : public TableViewDataSource {
public:
    Feed() : heads{picture(QColor(0xF9, 0x6B, 0x61), 50), picture(QColor(0x4A, 0x90, 0xE2), 50)},
             photos{picture(QColor(0x7E, 0xD3, 0x21), 60), picture(QColor(0xF5, 0xA6, 0x23), 60)}
    {
    }
    int numberOfRowsInSection(TableView*, int) override { return 1000; }
    TableViewCell* cellForRowAtIndexPath(TableView* t, const IndexPath& p) override
    {
        // The cast relies on FeedCell passing this same "feed" identifier to its base. Another
        // cell class under that identifier would make the cast invalid.
        auto* cell = static_cast<FeedCell*>(t->dequeueReusableCellWithIdentifier(QStringLiteral("feed")));
        if (!cell)
            cell = new FeedCell;
        // A reused cell still holds its former row's content, so both pictures and all three texts
        // are set on each call. Row 61, for instance, gets the second head and photo and the time
        // text for 61 % 60 = 1.
        cell->head->setImage(heads[p.row % 2]);
        cell->photo->setImage(photos[p.row % 2]);
        cell->name->setText(QStringLiteral("啵啵 %1 号").arg(p.row));
        cell->text->setText(QStringLiteral("今天带狗狗去公园玩了一下午 #%1").arg(p.row));
        cell->time->setText(QStringLiteral("%1分钟前").arg(p.row % 60));
        return cell;
    }
    Image heads[2];
    Image photos[2];
};


// The table keeps a pointer to the feed, so the feed is declared first and destroyed last. A new
// table for each call means that no cells are carried over from an earlier run.
std::vector<double> tableFrames(int* framesOut)
{
    Feed feed;
    TableView table(QRectF(0, 0, 320, 568));
    table.setRowHeight(80);
    table.setDataSource(&feed);
    QImage out = target();
    std::vector<double> times;
    QElapsedTimer t;
    // With 1,000 rows of 80 points the last offset is 80,000 - 568 = 79,432. Steps of 50 stop at
    // 79,400, which makes 1,589 frames.
    const qreal end = table.contentSize().height() - 568;
    for (qreal y = 0; y <= end; y += 50) {
        // The timed part runs from the new offset through layout to the end of painting; creating
        // the target image stays outside it.
        t.start();
        table.setContentOffset(QPointF(0, y));
        table.layoutIfNeeded();
        QPainter p(&out);
        p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
        p.translate(-table.frame().topLeft());
        table.renderInSuperview(p);
        p.end();
        times.push_back(double(t.nsecsElapsed()) / 1e6);
        benchmark::DoNotOptimize(out.constBits());
    }
    *framesOut = int(times.size());
    return times;
}

void BM_TableScrollFrame(benchmark::State& state)
{
    Stats frame, base;
    int frames = 0;
    for (auto _ : state) {
        // The table goes first because it sets the frame count that the baseline then repeats.
        // Both results are overwritten on each pass, so the report describes the last iteration.
        const auto table = tableFrames(&frames);
        const auto baseline = baselineFrames(frames);
        frame = stats(table);
        base = stats(baseline);
    }
    reportFrames(state, frame, base, frames, 5);
}
BENCHMARK(BM_TableScrollFrame)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return bench_main::runOffscreen(argc, argv); }
