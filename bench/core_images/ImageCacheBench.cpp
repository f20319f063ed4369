// The image cache's hits: a memory hit, and a disk hit of a 640 x 640 JPEG
// against decoding the same file directly. The disk-hit benchmark reports
// its cost as a ratio of the direct decode measured in the same turns.
#include "core/shell/RemoteImage.h"
#include "platform/foundation/Sandbox.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

const QUrl kUrl(QStringLiteral("http://img.bobowo.cn/pic/2014/05/20/640x640_cat.jpg"));

// A photo-like picture: gradients, shapes and grain, saved as a JPEG file.
QString writeFixturePicture()
{
    QImage img(640, 640, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, 640, 640);
    g.setColorAt(0, QColor(0xF7, 0xE1, 0xD7));
    g.setColorAt(1, QColor(0x8C, 0x62, 0x39));
    p.fillRect(img.rect(), g);
    p.setRenderHint(QPainter::Antialiasing);
    QRandomGenerator rng(20140520);
    for (int i = 0; i < 120; ++i) {
        p.setBrush(QColor::fromRgb(rng.generate() | 0xFF000000));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(rng.bounded(640), rng.bounded(640)), rng.bounded(10, 80), rng.bounded(10, 80));
    }
    p.end();
    for (int y = 0; y < 640; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < 640; ++x) {
            const int n = int(rng.bounded(17)) - 8;
            const QRgb c = line[x];
            line[x] = qRgb(qBound(0, qRed(c) + n, 255), qBound(0, qGreen(c) + n, 255), qBound(0, qBlue(c) + n, 255));
        }
    }
    VBUtility::createImageCacheDirectoryIfNotExists();
    const QString path = VBUtility::imageLocalCachePathFromURLRequest(ImageRequest::imageRequest(kUrl));
    img.save(path, "JPEG", 85);
    return path;
}

QString& picturePath()
{
    static QString path;
    return path;
}

void BM_MemoryCacheHit(benchmark::State& state)
{
    RemoteImageCache::shared().removeAllObjects();
    RemoteImage::cacheImage(platform::Image::fromFile(picturePath()), ImageRequest::imageRequest(kUrl));
    platform::ImageView view;
    for (auto _ : state) {
        RemoteImage::setImageWithURL(&view, kUrl);
        benchmark::DoNotOptimize(view.image().isNull());
    }
    RemoteImageCache::shared().removeAllObjects();
}

void BM_DirectDecode(benchmark::State& state)
{
    for (auto _ : state) {
        const platform::Image image = platform::Image::fromFile(picturePath());
        benchmark::DoNotOptimize(image.isNull());
    }
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// From the call until the picture is on the view: the existence check, the
// background read and decode, the memory-cache store and the hand-back. Each
// turn decodes the file directly and then takes the disk hit, and the ratio
// is of their medians, so that a machine slowing down between two series
// does not skew it.
void BM_DiskCacheHit(benchmark::State& state)
{
    platform::ImageView view;
    std::vector<double> direct, hit;
    QElapsedTimer timer;
    for (auto _ : state) {
        timer.start();
        {
            const platform::Image image = platform::Image::fromFile(picturePath());
            benchmark::DoNotOptimize(image.isNull());
        }
        direct.push_back(double(timer.nsecsElapsed()));

        RemoteImageCache::shared().removeAllObjects();
        view.setImage(platform::Image());
        timer.start();
        RemoteImage::setImageWithURL(&view, kUrl);
        // Waits as the client's event loop does: asleep until the hand-back
        // arrives, leaving the processor to the worker.
        while (view.image().isNull())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const double ns = double(timer.nsecsElapsed());
        hit.push_back(ns);
        state.SetIterationTime(ns / 1e9);
    }
    const double directNs = median(direct);
    if (directNs > 0) {
        state.counters["direct_decode_us"] = directNs / 1000.0;
        state.counters["disk_hit_us"] = median(hit) / 1000.0;
        // The two thread hand-overs, which a loaded machine stretches.
        state.counters["hand_over_us"] = (median(hit) - directNs) / 1000.0;
        state.counters["ratio_vs_direct_decode"] = median(hit) / directNs;
        state.counters["goal_ratio"] = 1.3;
    }
}

BENCHMARK(BM_MemoryCacheHit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DirectDecode)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DiskCacheHit)->Unit(benchmark::kMicrosecond)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir sandbox;
    platform::Sandbox::setRoot(sandbox.path());
    picturePath() = writeFixturePicture();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
