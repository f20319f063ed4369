// Panning a map of 50, 500 and 5,000 pins spread over China, offscreen at
// 320 x 568 points and two pixels a point: each frame moves the centre 16
// points east (a finger's pan), lays the pins out and paints the map where
// it stands in its shown window. The view spans 2 degrees of longitude (a
// large city with its surroundings), so about one pin in a hundred is on
// screen (one in fifty has a view, with those kept just outside it). Against one full-window blit per frame (goal: 3 times at 500
// pins), and the 5,000-pin frame against the 500-pin frame panned in step
// with it (goal: twice).
#include "bench/support/BenchMain.h"
#include "bench/support/WindowFrames.h"

#include <QElapsedTimer>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <memory>
#include <random>
#include <vector>

#include "platform/media/MapView.h"
#include "platform/screens/Window.h"

using namespace platform;

namespace {

using namespace window_frames;

constexpr double kSpanDegrees = 2.0;
constexpr double kStepPoints = 16;
constexpr double kFromLongitude = 100.0;
constexpr double kToLongitude = 120.0;
constexpr double kLatitude = 31.0;

// Store pins as the store list makes them: a 25 x 40 picture, reused.
class StorePins : public MapViewDelegate {
public:
    StorePins()
    {
        QImage px(50, 80, QImage::Format_ARGB32_Premultiplied);
        px.fill(Qt::transparent);
        QPainter p(&px);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(0xF9, 0x6B, 0x61));
        p.setPen(Qt::white);
        p.drawEllipse(QRectF(4, 4, 42, 42));
        p.drawRect(QRectF(22, 44, 6, 34));
        p.end();
        m_picture = Image(px, 2.0);
    }
    AnnotationView* mapViewViewForAnnotation(MapView* map, const AnnotationPtr& a) override
    {
        const QString id = QStringLiteral("SAnnotationViewTCID");
        AnnotationView* v = map->dequeueReusableAnnotationView(id);
        if (!v) {
            v = new AnnotationView(a, id);
            v->setImage(m_picture);
            v->setCenterOffset(QPointF(0, -20));
            v->setCanShowCallout(true);
        }
        return v;
    }

private:
    Image m_picture;
};

// A shown phone window holding a map of `count` pins.
struct PinnedMap {
    explicit PinnedMap(int count) : window(std::make_unique<Window>(QRectF(0, 0, 320, 568)))
    {
        auto* screen = new ViewController;
        map = new MapView(QRectF(0, 0, 320, 568), screen->view());
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
        map->setDelegate(&pins);
        std::mt19937 rng(2024);
        std::uniform_real_distribution<double> lat(20.0, 45.0), lng(98.0, 122.0);
        QList<AnnotationPtr> annotations;
        for (int i = 0; i < count; ++i)
            annotations << std::make_shared<PointAnnotation>(Coordinate2D{lat(rng), lng(rng)}, QStringLiteral(" "));
        map->addAnnotations(annotations);
        moveTo(kFromLongitude);
        window->layoutIfNeeded();
    }
    void moveTo(double longitude)
    {
        map->setRegion({{kLatitude, longitude}, {kSpanDegrees, kSpanDegrees}});
    }
    // One pan step and the paint of the map where it stands.
    void frame(QImage& out, double longitude)
    {
        map->setCenterCoordinate({kLatitude, longitude});
        map->layoutIfNeeded();
        QPainter p(&out);
        p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
        p.translate(-map->frame().topLeft());
        map->renderInSuperview(p);
        p.end();
        benchmark::DoNotOptimize(out.constBits());
    }
    int pinsOnScreen() const
    {
        int shown = 0;
        for (View* v : map->annotationLayer()->subviews())
            shown += v->isHidden() ? 0 : 1;
        return shown;
    }

    StorePins pins;
    std::unique_ptr<Window> window;
    MapView* map = nullptr;
};

double stepDegrees()
{
    return kStepPoints / 320.0 * kSpanDegrees;
}

void BM_MapPanFrame(benchmark::State& state)
{
    PinnedMap pinned(int(state.range(0)));
    Stats frame, base;
    int count = 0;
    double shown = 0;
    for (auto _ : state) {
        BaselineFrame baseline;
        QImage out = target();
        std::vector<double> times;
        QElapsedTimer t;
        pinned.moveTo(kFromLongitude);
        shown = 0;
        for (double lng = kFromLongitude; lng <= kToLongitude; lng += stepDegrees()) {
            t.start();
            pinned.frame(out, lng);
            times.push_back(double(t.nsecsElapsed()) / 1e6);
            shown += pinned.pinsOnScreen();
            baseline.paint();
        }
        count = int(times.size());
        frame = stats(times);
        base = stats(baseline.times);
    }
    reportFrames(state, frame, base, count, 3);
    state.counters["pins_shown_mean"] = count ? shown / count : 0;
}
BENCHMARK(BM_MapPanFrame)->Arg(50)->Arg(500)->Arg(5000)->Iterations(3)->Unit(benchmark::kMillisecond);

// The 5,000-pin map and the 500-pin map panned in step, frame by frame.
void BM_MapPanFrameManyAgainstFewer(benchmark::State& state)
{
    PinnedMap many(5000);
    PinnedMap fewer(500);
    Stats manyStats, fewerStats;
    int count = 0;
    for (auto _ : state) {
        QImage out = target();
        std::vector<double> manyTimes, fewerTimes;
        QElapsedTimer t;
        many.moveTo(kFromLongitude);
        fewer.moveTo(kFromLongitude);
        for (double lng = kFromLongitude; lng <= kToLongitude; lng += stepDegrees()) {
            t.start();
            many.frame(out, lng);
            manyTimes.push_back(double(t.nsecsElapsed()) / 1e6);
            t.start();
            fewer.frame(out, lng);
            fewerTimes.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        count = int(manyTimes.size());
        manyStats = stats(manyTimes);
        fewerStats = stats(fewerTimes);
    }
    reportAgainst(state, manyStats, fewerStats, "fewer", count, 2);
}
BENCHMARK(BM_MapPanFrameManyAgainstFewer)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return bench_main::runOffscreen(argc, argv); }
