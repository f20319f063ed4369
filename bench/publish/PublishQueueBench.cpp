// One 5 MB video item through the publish queue against the fixture service
// (the video-cloud upload, "pic/publicPic" with its 640 x 640 first frame, the
// end of the item), against the platform's video-cloud client uploading the
// same file alone with the same part size and threads, measured in the same
// run and alternately. Goal: "ratio" (queue time / upload time) at most 1.3.
#include "core/session/DataCenter.h"
#include "core/session/VBUser.h"
#include "core/session/VovePortal.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/SecretStore.h"
#include "platform/foundation/Settings.h"
#include "platform/vendors/OutsideConfig.h"
#include "platform/vendors/VideoCloud.h"
#include "publish/PublishNotes.h"
#include "publish/VBContentWallPublishEntity.h"
#include "publish/VBPublishModel.h"
#include "publish/VBVideoModel.h"
#include "tools/fixture-service/FixtureService.h"
#include "tools/fixture-service/demo/publish.h"
#include "tools/fixture-service/outside/OutsideServices.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;
// 5,242,880 bytes, exactly 80 parts of 64 KB. The file is also written in 64 KB chunks, so a size
// that is not a multiple of that would leave the file longer than this constant.
constexpr qint64 kMovieBytes = 5 * 1024 * 1024;
constexpr int kPartSize = 64 * 1024;
// Handed to the lone upload only. The part size, by contrast, is set on both clients.
constexpr int kThreads = 3;

fixture::FixtureService* g_service = nullptr;
// Filled in by main before the benchmarks run; both the queue item and the lone upload read this
// one file.
QString g_movie;

// Runs the event loop until the condition holds (false after 60 s).
bool runUntil(const std::function<bool()>& done)
{
    QDeadlineTimer deadline(60000);
    while (!done()) {
        // The condition is tested before the deadline, so work that finishes just as time runs out
        // still counts as done.
        if (deadline.hasExpired())
            return false;
        // The 5 ms limit brings control back regularly to test the condition and the deadline
        // again.
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

// Returns seconds, or -1 if the queue has not drained in time. A status note with empty user info
// is taken as the sign that the queue is drained, and the flag stays set whatever notes follow.
double publishOneVideo(const QImage& frame)
{
    bool drained = false;
    QObject observer;
    // Registered before the item is queued, so that no early note is missed.
    platform::NotificationCenter::defaultCenter().addObserver(
        &observer, kNotePublishStatusChanged,
        [&drained](const platform::Notification& note) { drained = drained || note.userInfo.isEmpty(); });
    auto item = std::make_shared<VBContentWallPublishEntity>();
    item->setType(2);
    item->setText(QStringLiteral("跑起来"));
    item->setThumbnail(platform::Image(frame));
    item->setMovieURL(QUrl::fromLocalFile(g_movie));
    // The clock starts once the item is complete, so building it and wrapping its thumbnail are
    // not counted.
    const auto t0 = Clock::now();
    VBPublishModel::addTaskToPublishQueue(item);
    if (!runUntil([&] { return drained; }))
        return -1;
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// Returns seconds, or -1 on failure. Both callbacks set done, so a refused upload ends the wait at
// once instead of running into the timeout; only the expected result code sets ok.
double uploadAlone(platform::vendors::VideoCloudClient& client)
{
    bool done = false;
    bool ok = false;
    const QJsonObject metadata{{"file_name", "跑起来"}, {"description", "跑起来"}};
    const auto t0 = Clock::now();
    client.upload(g_movie, QStringLiteral("movie.mov"), metadata, kThreads, {}, {},
                  [&](const QString&, const QJsonObject& result) {
                      ok = result.value("code").toString() == platform::vendors::kVideoCloudOk;
                      done = true;
                  },
                  [&](const QString&, const platform::vendors::VideoCloudError&) { done = true; });
    if (!runUntil([&] { return done; }) || !ok)
        return -1;
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

void BM_VideoItemThroughTheQueueVsUploadAlone(benchmark::State& state)
{
    QImage frame(640, 640, QImage::Format_RGB32);
    frame.fill(QColor(0x30, 0x90, 0x40));
    // Both clients get the same part size, otherwise the ratio would compare different numbers of
    // requests.
    VBVideoModel::singleton().client()->setPartSize(kPartSize);
    // The baseline client, authorised like the queue's.
    platform::vendors::VideoCloudClient alone(platform::Settings::instance().outside("videoCloudKey"),
                                              platform::Settings::instance().outside("videoCloudSecret"));
    alone.setPartSize(kPartSize);
    bool authorised = false;
    alone.authorize([&](const QString&, const QJsonObject&) { authorised = true; }, {});
    runUntil([&] { return authorised; });
    // The queue's first item authorises its video cloud: not timed.
    publishOneVideo(frame);

    // Sums over all iterations, so the ratio is total over total: 4.8 s of queue time against 4.0
    // s of uploads gives 1.2.
    double ours = 0;
    double base = 0;
    for (auto _ : state) {
        // Running the pair back to back exposes both to much the same load on the machine.
        const double o = publishOneVideo(frame);
        const double b = uploadAlone(alone);
        // Left before the sums are touched, since a -1 would falsify them.
        if (o < 0 || b < 0) {
            state.SkipWithError("an upload did not finish");
            return;
        }
        ours += o;
        base += b;
        // Manual timing makes the queue's seconds the iteration time, which keeps the lone upload
        // out of the reported figure and out of the byte rate below.
        state.SetIterationTime(o);
    }
    state.counters["baseline_s"] = base / double(state.iterations());
    state.counters["ratio"] = base > 0 ? ours / base : 0;
    state.SetBytesProcessed(state.iterations() * kMovieBytes);
}
BENCHMARK(BM_VideoItemThroughTheQueueVsUploadAlone)->Iterations(8)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

// Order matters here: the sandbox, the service addresses, the signed-in user and the movie file
// must all be in place before the benchmarks start, as the publish path depends on them.
int main(int argc, char** argv)
{
    // Must come before QApplication, which picks its platform plugin when constructed. A value
    // already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Deletes its directory, movie included, at the end of main. The service is declared later and
    // so is gone by then.
    QTemporaryDir sandbox;
    platform::Sandbox::setRoot(sandbox.path());
    platform::SecretStore::setBackend(platform::SecretStore::Backend::File);

    fixture::FixtureService service;
    if (!service.start())
        return 1;
    g_service = &service;
    fixture::installPublishDemo(service);
    fixture::OutsideServices::of(service);
    // The app's own requests and the outside services are both pointed at the one local service.
    DataCenter::singleton().setBaseUrlString(service.baseUrl());
    platform::vendors::setOutsideBaseUrl(QUrl(service.baseUrl()));
    VovePortal::share().setUser(std::make_shared<VBUser>(VBUser::userFromJsonDic(
        QVariantMap{{"id", 1001}, {"tId", 1002}, {"token", QStringLiteral("tok-1001")}, {"name", "豆豆"}})));

    g_movie = sandbox.path() + QStringLiteral("/movie.mov");
    QFile f(g_movie);
    if (!f.open(QIODevice::WriteOnly))
        return 1;
    // A fixed pattern gives the same file in each run. As 131 is odd, each stretch of 256 bytes
    // holds every byte value once.
    QByteArray chunk(64 * 1024, '\0');
    for (int i = 0; i < chunk.size(); ++i)
        chunk[i] = char(i * 131 + 17);
    for (qint64 written = 0; written < kMovieBytes; written += chunk.size())
        f.write(chunk);
    // Closing flushes the buffered writes, so the uploads find the file at full length.
    f.close();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
