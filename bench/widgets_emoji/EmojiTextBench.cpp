// Setting, sizing and drawing a run-by-run emoji text view holding a
// 140-character comment with 10 emoji tokens at width 250 (two pixels a
// point), against QTextLayout laying out and drawing the same text with each
// token replaced by one Han character, both measured in the same run.
#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

#include "widgets/BNEmojiCache.h"
#include "widgets/BNEmojiTextView_LITE.h"

using namespace platform;

namespace {

// Points to pixels: the 320 x 200 point target becomes 640 x 400 pixels.
constexpr qreal kScale = 2.0;
constexpr qreal kWidth = 250;
// An even count, so each of the two texts is timed 150 times in an iteration. The alternation also
// holds from one iteration to the next, as the last round takes text 1 and the first takes text 0.
constexpr int kRounds = 300;

// Two comments of 140 units with ten tokens each (two, so that each round
// sets a new text).
QString comment(int variant)
{
    // The token indices below run up to 39, so the cache must hold at least 40 names.
    const QStringList names = BNEmojiCache::names();
    const QString words = variant ? QStringLiteral("今天带狗狗去公园玩了一下午，它特别开心！abc")
                                  : QStringLiteral("我家豆豆第一次洗澡，吓得一直发抖，好可怜。xyz");
    QString text;
    int tokens = 0;
    int at = 0;
    while (text.size() < 140) {
        // Near the end of the phrase mid() gives fewer than six characters: variant 1 has 23, so a
        // start of 18 yields five. The next piece wraps round by the modulo.
        text += words.mid(at % words.size(), 6);
        at += 6;
        // Since 7 and 40 share no factor, the ten indices all differ: variant 0 takes 0, 7, 14,
        // 21, 28, 35, 2, 9, 16 and 23, and variant 1 the name after each.
        if (tokens < 10)
            text += QLatin1Char('[') + names[(tokens++ * 7 + variant) % 40] + QLatin1Char(']');
    }
    return text.left(140);
}

QString withHanInPlaceOfTokens(QString text)
{
    // Matching with both brackets keeps a name from being replaced inside a longer one.
    for (const QString& name : BNEmojiCache::names())
        text.replace(QLatin1Char('[') + name + QLatin1Char(']'), QStringLiteral("笑"));
    return text;
}

double median(std::vector<double> v)
{
    // The vector came by value, so sorting leaves the caller's samples in order. For an even count
    // the upper middle is taken: index 150 of 300.
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

QImage target()
{
    QImage img(QSize(int(320 * kScale), int(200 * kScale)), QImage::Format_ARGB32_Premultiplied);
    // With the ratio set, painters on this image work in points, so both halves of the benchmark
    // can use the same coordinates.
    img.setDevicePixelRatio(kScale);
    img.fill(Qt::white);
    return img;
}

void BM_EmojiTextLiteSetSizeDraw(benchmark::State& state)
{
    const QString texts[2] = {comment(0), comment(1)};
    const QString plain[2] = {withHanInPlaceOfTokens(texts[0]), withHanInPlaceOfTokens(texts[1])};
    View host(QRectF(0, 0, 320, 200));
    auto* view = new BNEmojiTextView_LITE(QRectF(35, 0, kWidth, 0));
    host.addSubview(view);
    const Font font = view->font();
    const QColor colour = view->textColor();
    QImage out = target();

    std::vector<double> lite, baseline;
    QElapsedTimer t;
    for (auto _ : state) {
        // Samples start afresh here, so the counters describe the last iteration alone.
        lite.clear();
        baseline.clear();
        for (int i = 0; i < kRounds; ++i) {
            const int v = i % 2;
            t.start();
            // Text, layout and painting are timed together, since the baseline below also lays out
            // from nothing in every round.
            view->setEmojiString(texts[v]);
            view->layoutIfNeeded();
            {
                // The inner scope ends the painter before the clock is read, so its teardown
                // counts in both measurements.
                QPainter p(&out);
                p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
                view->renderInSuperview(p);
            }
            lite.push_back(double(t.nsecsElapsed()) / 1e6);
            benchmark::DoNotOptimize(out.constBits());

            t.start();
            {
                QTextLayout layout(plain[v], font.qfont());
                layout.beginLayout();
                qreal y = 0;
                for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                    line.setLineWidth(kWidth);
                    line.setPosition(QPointF(0, y));
                    y += line.height();
                }
                layout.endLayout();
                QPainter p(&out);
                p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
                p.setPen(colour);
                // The same left edge of 35 as the view's frame.
                layout.draw(&p, QPointF(35, 0));
                benchmark::DoNotOptimize(y);
            }
            baseline.push_back(double(t.nsecsElapsed()) / 1e6);
            benchmark::DoNotOptimize(out.constBits());
        }
    }
    const double l = median(lite);
    const double b = median(baseline);
    state.counters["lite_median_ms"] = l;
    state.counters["qtextlayout_median_ms"] = b;
    // The framework's own time covers both halves together; the comparison is in these counters.
    // The goal is only reported beside the ratio, nothing here enforces it.
    state.counters["ratio_median"] = b > 0 ? l / b : 0;
    state.counters["goal_ratio_median"] = 2;
    state.counters["height"] = view->height();
    state.counters["emoji_views"] = double(view->emojiViews().size());
}
BENCHMARK(BM_EmojiTextLiteSetSizeDraw)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Must be set before the application object is made, because Qt picks its platform plugin
    // there.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The emoji table is decoded once per process, before anything is timed.
    BNEmojiCache::sharedInstance();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
