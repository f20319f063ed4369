/*
 * Runs still pictures or live camera frames through a chosen filter and records filtered movies
 * with sound. Producers and targets form a chain: the camera feeds the rotation filter, which
 * feeds the current filter, which feeds the preview; in still mode the raw picture takes the
 * rotation filter's place. A switch prepares a filter on the shared worker and hands it to the
 * main thread, which rewires the chain for the newest request alone. Recording hangs a writer on
 * the filter, keeps the sound in a second file and joins the two after the stop.
 */
#include "publish/FilterCamera.h"

#include <QDir>
#include <QFile>
#include <QTimer>
#include <atomic>
#include <future>
#include <mutex>
#include <vector>

#include "core/shell/ShellOverlay.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Sandbox.h"
#include "platform/imaging/FilterSet.h"
#include "platform/imaging/ImageOps.h"
#include "platform/imaging/MovieWriter.h"
#include "platform/interaction/Alerts.h"
#include "platform/media/PhotoAlbum.h"
#include "platform/media/SoundRecorder.h"

using namespace platform;
using namespace platform::imaging;

namespace {
constexpr auto kBundleIdentifier = "com.bobowo.bobowo";
constexpr int kMovieSide = 480;

void showAlert(const QString& title, const QString& message, const QString& button)
{
    auto* alert = new AlertView(title, message, nullptr, button, {});
    alert->show();
}

// Raised when a preparation is queued and lowered when its block ends on the worker, hence atomic.
// Zero means the worker is done, not that the last filter is wired, as the hand-over may still be
// waiting for the main thread.
std::atomic<int> g_preparations{0};

// One worker for every camera, kept for the process: a camera that goes
// leaves its running preparation to finish here, off the main thread, instead
// of waiting for it (a rotate or a crop makes a new camera each time).
SerialQueue& prepareQueue()
{
    static SerialQueue queue(QString::fromLatin1(kBundleIdentifier) + QStringLiteral(".prepareFilterQueue"));
    return queue;
}
} // namespace

FilterCamera::FilterCamera(SessionPreset, Position position, bool highVideoQuality, qreal imageWidth,
                           qreal imageHeight, QObject* parent)
    : QObject(parent)
{
    // The capture session is prepared but not started; without a device the
    // camera works on still pictures only.
    m_camera = CameraSource::create(position);
    m_alive = std::make_shared<std::atomic<bool>>(true);
    m_rotationFilter = std::make_unique<RotationFilter>(1);
    if (m_camera)
        m_camera->addTarget(m_rotationFilter.get());
    // The chain starts with the unchanged picture although the type says 0.
    m_filter = std::shared_ptr<PictureFilter>(createFilter(1));
    m_rotationFilter->addTarget(m_filter.get());

    const qreal screenHeight = ShellOverlay::screenHeight();
    m_previewView = new PictureView;
    // Centred on a width of 320 and on the screen height less 50 points: a 320 by 320 preview on a
    // screen 568 high lands at x 0, y 99.
    m_previewView->setFrame(QRectF((320 - imageWidth) * 0.5, (screenHeight - 50 - imageHeight) * 0.5, imageWidth,
                                   imageHeight));
    m_previewView->setContentsScale(highVideoQuality ? 2.0 : 1.0);
    m_filter->addTarget(m_previewView.data());

    // Lies over the whole preview and stays hidden until a filter is wired in still mode.
    m_stillView = new PictureView(m_previewView);
    m_stillView->setFrame(m_previewView->bounds());
    m_stillView->setHidden(true);
    m_previewView->addSubview(m_stillView);
}

FilterCamera::~FilterCamera()
{
    // Closes the movie file of a recording still running; that movie is neither joined with its
    // sound nor saved.
    if (m_isRecordingMovie && m_movieWriter)
        m_movieWriter->finishRecording();
    // Preparations not begun are dropped; a running one ends off the main
    // thread and its hand-over finds no camera.
    *m_alive = false;
    if (m_previewView && !m_previewView->superview())
        delete m_previewView.data();
}

QString FilterCamera::prepareFilterQueueLabel() const
{
    return prepareQueue().label();
}

int FilterCamera::preparationsUnderWay() { return g_preparations.load(); }

void FilterCamera::runInTurnWithPreparations(std::function<void()> block) { prepareQueue().async(std::move(block)); }

PictureSource* FilterCamera::sourcePicture(int index) const
{
    // Counted from 1, as the filter's inputs are: index 1 reads slot 0. A slot the current filter
    // does not use also gives null.
    if (index < 1 || index > kLookupSlots)
        return nullptr;
    return m_sourcePictures[std::size_t(index - 1)].get();
}

// --- Switching ---------------------------------------------------------------------------

void FilterCamera::switchFilter(int type)
{
    // The first switch after a raw picture was set enters still mode, whatever the type. The
    // rotation filter is unhooked so that live frames no longer reach the filter.
    if (!m_rawImage.isNull() && !m_stillImageSource) {
        m_rotationFilter->removeTarget(m_filter.get());
        // The picture reaches a filter only when the prepared one is wired:
        // until then nothing filtered exists to read back.
        m_stillImageSource = std::make_unique<PictureSource>(m_rawImage);
        forceSwitchToNewFilter(type);
        return;
    }
    // Asking for the current type again costs nothing. Callers that need the same type rebuilt go
    // to forceSwitchToNewFilter directly.
    if (type == m_currentFilterType)
        return;
    forceSwitchToNewFilter(type);
}

void FilterCamera::forceSwitchToNewFilter(int type)
{
    // Recorded at once, so currentFilterType names the filter asked for while the one before it
    // may still be in the chain.
    m_currentFilterType = type;
    // Numbers the requests so that late results can be told apart: with two quick switches
    // numbered 1 and 2, the first arrives when m_requests is already 2 and is dropped.
    const quint64 request = ++m_requests;
    QPointer<FilterCamera> self(this);
    ++g_preparations;
    // The camera may go while this runs, so the worker looks only at the shared flag, which its
    // own copy of the pointer keeps alive; self is followed on the main thread alone.
    prepareQueue().async([self, type, request, alive = m_alive] {
        // Lowers the count on every way out of the block, the early return included.
        struct Ended {
            ~Ended() { --g_preparations; }
        } ended;
        if (!*alive)
            return;
        Prepared prepared;
        prepared.type = type;
        prepared.request = request;
        prepared.filter = std::shared_ptr<PictureFilter>(createFilter(type));
        // The lookup pictures are read side by side; the preparation ends
        // when all are in.
        const QList<LookupPictureName> names = lookupPicturesForType(type);
        // Lookups beyond the five slots are not loaded.
        const int count = std::min(int(names.size()), kLookupSlots);
        std::vector<std::future<QImage>> reads;
        for (int i = 1; i < count; ++i)
            reads.push_back(std::async(std::launch::async, [file = names[i].fileName()] { return loadLookupPicture(file); }));
        // Read on the worker itself after the other reads have been started, so that all overlap:
        // three pictures take two extra threads. The loop below then waits for each of those.
        if (count > 0)
            prepared.lookups[0] = std::make_shared<PictureSource>(loadLookupPicture(names[0].fileName()));
        for (int i = 1; i < count; ++i)
            prepared.lookups[std::size_t(i)] = std::make_shared<PictureSource>(reads[std::size_t(i - 1)].get());
        asyncMain([self, prepared] {
            // A camera released or replaced meanwhile takes nothing.
            if (self)
                self->switchToNewFilter(prepared);
        });
    });
}

void FilterCamera::switchToNewFilter(const Prepared& prepared)
{
    // Only the latest request is wired; earlier ones were overtaken.
    if (prepared.request != m_requests || !prepared.filter)
        return;
    // Both places that change the mode also queue a new request, so the preparation that passes
    // the test above fits the feed found here.
    ImageProducer* feed = m_stillImageSource ? static_cast<ImageProducer*>(m_stillImageSource.get())
                                             : static_cast<ImageProducer*>(m_rotationFilter.get());
    feed->removeTarget(m_filter.get());
    // Held to the end of the method, because a running recording still has to be unhooked from it
    // below.
    const std::shared_ptr<PictureFilter> old = m_filter;
    m_filter = prepared.filter;
    m_sourcePictures = {};
    const int count = std::min(int(lookupPicturesForType(prepared.type).size()), kLookupSlots);
    for (int i = 0; i < count; ++i) {
        m_sourcePictures[std::size_t(i)] = prepared.lookups[std::size_t(i)];
        // Input 0 is the picture being filtered, so the lookup in slot 0 goes to input 1 and the
        // one in slot 4 to input 5.
        if (m_sourcePictures[std::size_t(i)])
            m_sourcePictures[std::size_t(i)]->addTarget(m_filter.get(), i + 1);
    }
    if (m_movieWriter && m_isRecordingMovie) {
        if (old)
            old->removeTarget(m_movieWriter.get());
        // The writer moves along with the switch, so a recording goes on in the same file with the
        // new filter.
        m_filter->addTarget(m_movieWriter.get(), 0);
    }
    ++m_wired;
    if (m_stillImageSource) {
        m_stillView->setHidden(false);
        // The view and the lookups have to be attached by now, because the next step renders at
        // once.
        m_filter->addTarget(m_stillView.data(), 0);
        // Attaching the filter hands it the picture: this is the render.
        m_stillImageSource->addTarget(m_filter.get(), 0);
    } else {
        m_rotationFilter->addTarget(m_filter.get(), 0);
        m_filter->addTarget(m_previewView.data(), 0);
    }
}

QImage FilterCamera::saveCurrentStillImage() const
{
    if (m_rawImage.isNull() || !m_filter)
        return QImage();
    // Reads the filter that is wired now. Right after a switch that is still the previous one, as
    // m_filter changes only at the hand-over.
    const QImage frame = m_filter->imageFromCurrentFrame();
    if (frame.isNull())
        return QImage();
    return rotated(frame, 0);
}

// Scales the shorter side to 640 and keeps the proportions: 1200 by 1600 becomes 640 by about 853,
// and 1600 by 1200 becomes about 853 by 640. A picture without pixels gives an empty size.
QSizeF FilterCamera::properSizeForResizingLargeImage(const QImage& image)
{
    const qreal w = image.width(), h = image.height();
    if (w <= 0 || h <= 0)
        return QSizeF();
    if (w < h)
        return QSizeF(640, h * 640 / w);
    return QSizeF(w * 640 / h, 640);
}

// --- Live mode -----------------------------------------------------------------------------

void FilterCamera::startCameraCapture()
{
    if (m_camera)
        m_camera->startCapture();
}

void FilterCamera::stopCameraCapture()
{
    if (m_camera)
        m_camera->stopCapture();
}

void FilterCamera::takePhoto()
{
    if (!m_camera)
        return;
    if (m_delegate)
        m_delegate->FilterCameraWillStartCaptureStillImage(this);
    QPointer<FilterCamera> self(this);
    m_camera->captureStill([self](const QByteArray& jpeg) {
        if (!self)
            return;
        const QImage still = QImage::fromData(jpeg, "JPEG");
        if (still.isNull())
            return;
        const QSize size = properSizeForResizingLargeImage(still).toSize();
        // A 1600 by 1200 still is scaled to 853 by 640, turned to 640 by 853 and cut to its first
        // 640 rows. The square always fits because the shorter side was made 640.
        const QImage square = cropped(rotated(resized(still, size, imaging::InterpolationQuality::High), 90), QRect(0, 0, 640, 640));
        self->m_rawImage = square;
        // The type is unchanged, yet from live mode the call gets through: the new raw picture
        // makes switchFilter enter still mode before it compares types.
        self->switchFilter(self->m_currentFilterType);
        // The filter may still be in preparation here, so the delegate cannot count on
        // saveCurrentStillImage giving the filtered picture yet.
        if (self->m_delegate)
            self->m_delegate->FilterCameraDidFinishCaptureStillImage(self);
    });
}

void FilterCamera::cancelAlbumPhotoAndGoBackToNormal()
{
    if (m_stillImageSource)
        m_stillImageSource->removeTarget(m_filter.get());
    // Live frames pass through the old filter again until the fresh one is wired.
    m_rotationFilter->addTarget(m_filter.get(), 0);
    m_stillImageSource.reset();
    // If the raw picture stayed, the next switchFilter would go back to still mode.
    m_rawImage = QImage();
    m_stillView->setHidden(true);
    // Forced, because switchFilter would ignore a type that has not changed.
    forceSwitchToNewFilter(m_currentFilterType);
    startCameraCapture();
}

void FilterCamera::focusAt(const QPointF& point, bool locked)
{
    if (m_camera && m_camera->supportsFocusPoint())
        m_camera->focusAt(point, locked);
}

void FilterCamera::focusAndLockAtPoint(const QPointF& point) { focusAt(point, true); }

void FilterCamera::focusAndAutoContinuousFocusAtPoint(const QPointF& point) { focusAt(point, false); }

bool FilterCamera::canStartRecordingMovie()
{
    // Without a delegate the answer is no, and so is the delegate's default, so recording needs a
    // delegate that overrides it.
    return m_delegate && m_delegate->canFilterCameraStartRecordingMovie(this);
}

void FilterCamera::startRecordingMovie()
{
    if (!canStartRecordingMovie() || m_isRecordingMovie)
        return;
    m_isRecordingMovie = true;
    focusAndLockAtPoint(QPointF(0.5, 0.5));
    // Each recording uses the same path, so the file left by the last one goes before the writer
    // is made.
    removeFile(fileURLForTempMovie());
    m_movieWriter = std::make_unique<MovieWriter>(fileURLForTempMovie(), QSize(kMovieSide, kMovieSide));
    // The writer hangs behind the filter, so the movie holds the filtered picture and not the
    // camera's.
    m_filter->addTarget(m_movieWriter.get(), 0);
    prepareToRecordSound();
    initializeSoundRecorder();
    startRecordingSound();
    m_movieWriter->startRecording();
}

void FilterCamera::prepareToRecordSound()
{
    removeFile(fileURLForTempSound());
    // Without an audio input there is no recorder and the movie goes alone.
    m_soundRecorder = SoundRecorder::create(fileURLForTempSound());
}

void FilterCamera::startRecordingSound()
{
    if (m_soundRecorder)
        m_soundRecorder->record();
}

void FilterCamera::stopRecordingSound()
{
    if (!m_soundRecorder)
        return;
    m_soundRecorder->stop();
    // The file is complete only once the recorder has finished writing it.
    m_stoppingSound = std::move(m_soundRecorder);
}

// Looks again every 50 ms while the recorder is still writing. Started with 60 attempts, it waits
// about 3 seconds at most and then joins whatever is there; without a recorder it joins at once.
void FilterCamera::combineWhenSoundIsWritten(int attempts)
{
    if (m_stoppingSound && m_stoppingSound->isRecording() && attempts > 0) {
        QPointer<FilterCamera> self(this);
        QTimer::singleShot(50, this, [self, attempts] {
            if (self)
                self->combineWhenSoundIsWritten(attempts - 1);
        });
        return;
    }
    m_stoppingSound.reset();
    combineSoundAndMovie();
}

void FilterCamera::stopRecordingMovie()
{
    if (!m_isRecordingMovie)
        return;
    if (m_delegate)
        m_delegate->FilterCameraWillStartProcessingMovie(this);
    if (m_movieWriter) {
        // Unhooked before the writer is finished and destroyed, or the filter would keep a target
        // that no longer exists.
        if (m_filter)
            m_filter->removeTarget(m_movieWriter.get());
        m_movieWriter->finishRecording();
        m_movieWriter.reset();
    }
    stopRecordingSound();
    stopCameraCapture();
    m_isRecordingMovie = false;
    combineWhenSoundIsWritten(60);
}

void FilterCamera::combineSoundAndMovie()
{
    const QString output = fileURLForFinalMixedAsset();
    removeFile(output);
    QPointer<FilterCamera> self(this);
    // The join and the save answer later, when the camera may be gone; each callback therefore
    // checks the guarded pointer first.
    joinMovieAndSound(fileURLForTempMovie(), fileURLForTempSound(), output, [self, output](bool ok, const QString&) {
        // A join that failed ends here, as a cancelled export would.
        if (!self || !ok)
            return;
        if (PhotoAlbum::isVideoCompatible(output)) {
            PhotoAlbum::saveVideo(output, self, [self](const QString&, const QString& error) {
                if (self)
                    self->movieSaved(error);
            });
            return;
        }
        showAlert(QStringLiteral("Oops"), QStringLiteral("Was trying to save the movie but failed."),
                  QStringLiteral("Oh ok"));
        self->finishMovieProcessing();
    });
}

void FilterCamera::movieSaved(const QString& error)
{
    // A save that failed is not reported as saved.
    if (error.isEmpty())
        showAlert(QStringLiteral("Saved"), QStringLiteral("The video was saved in Camera Roll."), QStringLiteral("Sweet"));
    else
        showAlert(QStringLiteral("Oops"), QStringLiteral("Was trying to save the movie but failed."),
                  QStringLiteral("Oh ok"));
    finishMovieProcessing();
}

// The common end for a saved movie, a failed save and a movie the album cannot take: the delegate
// is told, then the camera runs again and the focus locked for the recording is released.
void FilterCamera::finishMovieProcessing()
{
    if (m_delegate)
        m_delegate->FilterCameraDidFinishProcessingMovie(this);
    startCameraCapture();
    focusAndAutoContinuousFocusAtPoint(QPointF(0.5, 0.5));
}

void FilterCamera::removeFile(const QString& path)
{
    if (!path.isEmpty() && QFile::exists(path))
        QFile::remove(path);
}

namespace {
std::mutex& tempNamesLock()
{
    static std::mutex m;
    return m;
}
// The first call makes the folder and fixes the path in the caller's static string; later calls
// return that string. All cameras share these paths, so only one recording at a time can use the
// files.
QString tempFile(QString& cache, const char* name)
{
    // The cached strings are shared by the whole process, so both the test and the filling happen
    // under the lock.
    std::lock_guard<std::mutex> lock(tempNamesLock());
    if (cache.isEmpty()) {
        QDir().mkpath(Sandbox::tmpPath());
        cache = QDir(Sandbox::tmpPath()).filePath(QString::fromLatin1(name));
    }
    return cache;
}
} // namespace

QString FilterCamera::fileURLForTempMovie()
{
    static QString path;
    return tempFile(path, "temp.m4v");
}

QString FilterCamera::fileURLForTempSound()
{
    static QString path;
    return tempFile(path, "tempSound.caf");
}

QString FilterCamera::fileURLForFinalMixedAsset()
{
    static QString path;
    return tempFile(path, "tempMix.m4v");
}
