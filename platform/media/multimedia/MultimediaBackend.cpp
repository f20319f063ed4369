// The Qt Multimedia side of the movie player, the cameras and sound effects,
// built as a module of its own and loaded on first use.
#include <QAudioDevice>
#include <QAudioInput>
#include <QFile>
#include <QFileInfo>
#include <QMediaFormat>
#include <QPointer>
#include <QThread>

#include <gst/gst.h>
#include <QAudioOutput>
#include <QCamera>
#include <QCameraDevice>
#include <QCoreApplication>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QMediaRecorder>
#include <QSoundEffect>
#include <QVideoFrame>
#include <QVideoSink>

#include "platform/media/MediaBackend.h"

namespace {

using namespace platform;

// Passes the signals of one QMediaPlayer on to the host. The host is not owned and must outlive
// this object, destructor included, because stopping the player can still report a change of
// state.
class Movie : public MovieBackend {
public:
    explicit Movie(MovieBackendHost* host) : m_host(host)
    {
        m_player = new QMediaPlayer;
        // Without any output device there is nothing to play sound on; the
        // picture still plays.
        if (!QMediaDevices::audioOutputs().isEmpty())
            m_player->setAudioOutput(new QAudioOutput(m_player));
        // The player is the context of these connections, so they end with it; the handlers
        // capture the host and not this object.
        QObject::connect(m_player, &QMediaPlayer::mediaStatusChanged, m_player, [host](QMediaPlayer::MediaStatus s) {
            switch (s) {
            case QMediaPlayer::LoadedMedia:
            case QMediaPlayer::BufferedMedia:
            // Buffering follows loading, so the host can be told Loaded more than once for the
            // same source.
            case QMediaPlayer::BufferingMedia:
                host->movieStatusChanged(MovieBackendStatus::Loaded);
                break;
            case QMediaPlayer::EndOfMedia:
                host->movieStatusChanged(MovieBackendStatus::Ended);
                break;
            case QMediaPlayer::NoMedia:
            case QMediaPlayer::InvalidMedia:
                host->movieStatusChanged(MovieBackendStatus::Unloaded);
                break;
            case QMediaPlayer::LoadingMedia:
            // A stall during playback is reported as Loading, so that status can also come after
            // Loaded.
            case QMediaPlayer::StalledMedia:
                host->movieStatusChanged(MovieBackendStatus::Loading);
                break;
            }
        });
        QObject::connect(m_player, &QMediaPlayer::playbackStateChanged, m_player,
                         [host](QMediaPlayer::PlaybackState s) {
                             host->movieStateChanged(s == QMediaPlayer::PlayingState  ? MovieBackendState::Playing
                                                     : s == QMediaPlayer::PausedState ? MovieBackendState::Paused
                                                                                      : MovieBackendState::Stopped);
                         });
        QObject::connect(m_player, &QMediaPlayer::errorOccurred, m_player,
                         [host](QMediaPlayer::Error, const QString& text) { host->movieFailed(text); });
    }

    ~Movie() override
    {
        m_player->stop();
        // The player has no parent and must be deleted here; its audio output is its child and
        // goes with it.
        delete m_player;
    }

    void setSource(const QUrl& url) override { m_player->setSource(url); }
    QUrl source() const override { return m_player->source(); }
    void setVideoSink(QVideoSink* sink) override
    {
        // Without this, frames of the previous sink would go on being told to the host. On the
        // first call the connection is empty and disconnecting it does nothing.
        QObject::disconnect(m_frames);
        m_player->setVideoSink(sink);
        if (!sink)
            return;
        MovieBackendHost* host = m_host;
        m_frames = QObject::connect(sink, &QVideoSink::videoFrameChanged, m_player, [host](const QVideoFrame& frame) {
            // Invalid frames carry no picture and must not count as one shown.
            if (frame.isValid())
                host->movieFrameShown();
        });
    }
    void play() override { m_player->play(); }
    void pause() override { m_player->pause(); }
    void stop() override { m_player->stop(); }
    qint64 positionMs() const override { return m_player->position(); }
    qint64 durationMs() const override { return m_player->duration(); }

private:
    MovieBackendHost* m_host;
    QMediaPlayer* m_player = nullptr;
    QMetaObject::Connection m_frames;
};

// Plays the movie on a player of its own from the time asked for and keeps
// the first fitting frame.
class Thumbnailer : public ThumbnailBackend {
public:
    // No player is made yet; start() makes it on the first request and keeps it for later ones.
    explicit Thumbnailer(ThumbnailDone done) : m_done(std::move(done)) {}

    ~Thumbnailer() override
    {
        // The player may be the one calling in: it goes when control returns
        // to the event loop, and its signals reach nothing here any more.
        if (m_player) {
            // Must come before stop(), whose signals would otherwise run handlers that use this
            // half-destroyed object.
            m_context.reset();
            m_player->stop();
            m_player->deleteLater();
        }
    }

    void grab(const QUrl& url, double seconds, bool exact) override
    {
        m_atHalfLength = false;
        start(url, seconds, exact);
    }

    void grabAtHalfLength(const QUrl& url) override
    {
        m_atHalfLength = true;
        // The 0 is a placeholder: the length is unknown until the movie has loaded, and
        // seekAndPlay() fills in the real time.
        start(url, 0, true);
    }

    // Begins a request on the shared player. One that is still pending is replaced and gets no
    // answer of its own.
    void start(const QUrl& url, double seconds, bool exact)
    {
        m_pending = true;
        // Until seekAndPlay() sets this again, frameArrived() drops what comes, so pictures left
        // from an earlier request or source are not taken.
        m_seeked = false;
        m_seconds = seconds;
        m_exact = exact;
        if (!m_player)
            makePlayer();
        const QMediaPlayer::MediaStatus status = m_player->mediaStatus();
        // A new source is followed by status signals that carry the request on. The same source
        // already loaded would send no new LoadedMedia, so that case seeks at once, while one
        // still loading is left to the handler.
        if (m_player->source() != url || status == QMediaPlayer::NoMedia) {
            m_player->setSource(url);
        } else if (status == QMediaPlayer::InvalidMedia) {
            // The receiver is called here before grab() has returned.
            finish(QImage(), m_player->errorString());
        } else if (status != QMediaPlayer::LoadingMedia) {
            seekAndPlay();
        }
    }

    // Clearing m_pending silences the handlers, and the receiver is not called. The player keeps
    // its source, so another request for the same movie can skip loading.
    void cancel() override
    {
        m_pending = false;
        if (m_player)
            m_player->pause();
    }

private:
    void makePlayer()
    {
        // Separate from the player so that the destructor can cut the connections at once while
        // the player itself lives until the event loop deletes it.
        m_context = std::make_unique<QObject>();
        // No audio output is set, so playing for a thumbnail makes no sound.
        m_player = new QMediaPlayer;
        auto* sink = new QVideoSink(m_player);
        m_player->setVideoOutput(sink);
        QObject* context = m_context.get();
        QObject::connect(sink, &QVideoSink::videoFrameChanged, context,
                         [this](const QVideoFrame& frame) { frameArrived(frame); });
        QObject::connect(m_player, &QMediaPlayer::mediaStatusChanged, context, [this](QMediaPlayer::MediaStatus s) {
            if (!m_pending)
                return;
            // LoadedMedia can be reported again later, and m_seeked keeps that from starting a
            // second seek. Reaching the end while still pending means no frame fitted.
            if (s == QMediaPlayer::LoadedMedia && !m_seeked)
                seekAndPlay();
            else if (s == QMediaPlayer::InvalidMedia)
                finish(QImage(), m_player->errorString());
            else if (s == QMediaPlayer::EndOfMedia)
                finish(QImage(), QStringLiteral("time past the end of the movie"));
        });
        // A broken movie may raise both this signal and InvalidMedia; the first one clears
        // m_pending, so the receiver hears of it once.
        QObject::connect(m_player, &QMediaPlayer::errorOccurred, context,
                         [this](QMediaPlayer::Error, const QString& text) {
                             if (m_pending)
                                 finish(QImage(), text);
                         });
    }

    void seekAndPlay()
    {
        m_seeked = true;
        // Halved in whole milliseconds: a movie of 9001 ms gives 4500 ms, so m_seconds becomes
        // 4.5.
        if (m_atHalfLength)
            m_seconds = double(m_player->duration() / 2) / 1000.0;
        m_player->setPosition(qint64(m_seconds * 1000));
        // Playing is what makes frames reach the sink; frameArrived() picks one and finish()
        // pauses again.
        m_player->play();
    }

    // Takes the first frame that fits the time asked for. Frames that do not fit are dropped and
    // the movie plays on, so the request ends with a match, an error or the end of the movie.
    void frameArrived(const QVideoFrame& frame)
    {
        if (!m_pending || !m_seeked || !frame.isValid())
            return;
        // Frame times are in microseconds: 2.5 seconds becomes 2500000.
        const qint64 target = qint64(m_seconds * 1e6);
        // A negative start time means the frame carries none; it cannot be compared and is
        // accepted.
        if (frame.startTime() >= 0) {
            if (m_exact) {
                // The frame that covers the target is wanted. For 2500000, one from 2440000 to
                // 2480000 is skipped and one from 2480000 to 2520000 is taken. A frame without a
                // usable end counts as one microsecond long, so it must start at the target or
                // later.
                const qint64 end = frame.endTime() > frame.startTime() ? frame.endTime() : frame.startTime() + 1;
                if (end <= target)
                    return;
            } else if (frame.startTime() < target - 2000000) {
                // Still a frame from before the seek.
                return;
            }
        }
        const QImage image = frame.toImage();
        // A frame that cannot be converted leaves the request pending, and the next one is tried.
        if (image.isNull())
            return;
        finish(image.convertToFormat(QImage::Format_RGB32), QString());
    }

    void finish(const QImage& image, const QString& error)
    {
        // Cleared before pause() and the callback: signals raised by the pause then find nothing
        // to answer, and a new request made inside the callback is not cancelled afterwards.
        m_pending = false;
        m_player->pause();
        // The answer may end this grabber; nothing of it is touched after.
        const ThumbnailDone done = m_done;
        done(image, error);
    }

    ThumbnailDone m_done;
    std::unique_ptr<QObject> m_context; // receives the player's signals
    QMediaPlayer* m_player = nullptr;
    double m_seconds = 0;
    bool m_exact = false;
    // True from start() until the answer or cancel(); the handlers check it, which keeps a request
    // to one answer at most.
    bool m_pending = false;
    bool m_seeked = false;
    bool m_atHalfLength = false;
};

// One camera in a capture session. With a host it can also take stills and record movies; without
// one it only feeds the viewfinder, and captureImage() and startRecording() do nothing. The host
// is not owned and must outlive this object.
class Camera : public CameraCapture {
public:
    Camera(const QCameraDevice& device, QVideoSink* viewfinder, CameraCaptureHost* host)
    {
        m_session = std::make_unique<QMediaCaptureSession>();
        m_camera = std::make_unique<QCamera>(device);
        m_session->setCamera(m_camera.get());
        if (viewfinder)
            m_session->setVideoSink(viewfinder);
        if (!host)
            return;
        m_imageCapture = std::make_unique<QImageCapture>();
        m_session->setImageCapture(m_imageCapture.get());
        m_recorder = std::make_unique<QMediaRecorder>();
        m_session->setRecorder(m_recorder.get());
        QMediaRecorder* recorder = m_recorder.get();
        QObject::connect(m_imageCapture.get(), &QImageCapture::imageCaptured, m_imageCapture.get(),
                         [host](int, const QImage& image) { host->cameraImageCaptured(image); });
        QObject::connect(recorder, &QMediaRecorder::recorderStateChanged, recorder,
                         [host, recorder](QMediaRecorder::RecorderState s) {
                             // A paused recorder is told as not recording. When it stops, this
                             // call comes first and the file's address after it, provided the
                             // recorder has one.
                             host->cameraRecordingChanged(s == QMediaRecorder::RecordingState);
                             if (s == QMediaRecorder::StoppedState && !recorder->actualLocation().isEmpty())
                                 host->cameraMovieRecorded(recorder->actualLocation());
                         });
    }

    ~Camera() override
    {
        // The recorder is stopped while the camera still runs, so the recording is ended before
        // its source goes away.
        if (m_recorder && m_recorder->recorderState() != QMediaRecorder::StoppedState)
            m_recorder->stop();
        m_camera->stop();
    }

    void start() override { m_camera->start(); }
    void stop() override { m_camera->stop(); }
    bool isActive() const override { return m_camera->isActive(); }
    void captureImage() override
    {
        if (m_imageCapture)
            m_imageCapture->capture();
    }
    void startRecording(const QUrl& file, RecordingQuality quality) override
    {
        if (!m_recorder)
            return;
        m_recorder->setQuality(quality == RecordingQuality::High  ? QMediaRecorder::HighQuality
                               : quality == RecordingQuality::Low ? QMediaRecorder::LowQuality
                                                                  : QMediaRecorder::NormalQuality);
        // The recorder reads its location when recording begins, so this has to precede record().
        m_recorder->setOutputLocation(file);
        m_recorder->record();
    }
    void stopRecording() override
    {
        if (m_recorder)
            m_recorder->stop();
    }
    bool isRecording() const override
    {
        return m_recorder && m_recorder->recorderState() == QMediaRecorder::RecordingState;
    }
    QMediaCaptureSession* session() const override { return m_session.get(); }
    bool supportsFocusPoint() const override
    {
        // Automatic focus is required as well, because focusAt() falls back to it.
        return (m_camera->supportedFeatures() & QCamera::Feature::CustomFocusPoint)
            && m_camera->isFocusModeSupported(QCamera::FocusModeAuto);
    }
    bool focusAt(const QPointF& point, bool locked) override
    {
        if (!supportsFocusPoint())
            return false;
        m_camera->setCustomFocusPoint(point);
        // The condition covers both tests: manual mode is chosen when a lock is wanted and the
        // camera has that mode, automatic otherwise. A true result therefore means the point was
        // set, not that the focus is locked.
        const auto mode = locked && m_camera->isFocusModeSupported(QCamera::FocusModeManual) ? QCamera::FocusModeManual
                                                                                             : QCamera::FocusModeAuto;
        m_camera->setFocusMode(mode);
        return true;
    }

private:
    // Declared first and so destroyed last: the recorder, the image capture and the camera go
    // while the session they are attached to still exists.
    std::unique_ptr<QMediaCaptureSession> m_session;
    std::unique_ptr<QCamera> m_camera;
    std::unique_ptr<QImageCapture> m_imageCapture;
    std::unique_ptr<QMediaRecorder> m_recorder;
};

// Records the given input into one file. Format and location are fixed at construction, so start()
// has nothing left to set up.
class SoundRecorder : public SoundRecordingBackend {
public:
    SoundRecorder(const QAudioDevice& device, const QString& path)
    {
        m_input = std::make_unique<QAudioInput>(device);
        m_session.setAudioInput(m_input.get());
        m_session.setRecorder(&m_recorder);
        // Uncompressed mono wave at 44100 samples a second, a kind of file that wavparse in
        // runJoin() can read.
        QMediaFormat format(QMediaFormat::Wave);
        format.setAudioCodec(QMediaFormat::AudioCodec::Wave);
        m_recorder.setMediaFormat(format);
        m_recorder.setAudioSampleRate(44100);
        m_recorder.setAudioChannelCount(1);
        m_recorder.setQuality(QMediaRecorder::VeryHighQuality);
        m_recorder.setOutputLocation(QUrl::fromLocalFile(path));
    }
    ~SoundRecorder() override
    {
        if (isRecording())
            m_recorder.stop();
    }
    void start() override { m_recorder.record(); }
    void stop() override { m_recorder.stop(); }
    bool isRecording() const override { return m_recorder.recorderState() == QMediaRecorder::RecordingState; }

private:
    // Members are destroyed in reverse order, the recorder first and the session last, so the
    // session never holds a part that is already gone.
    QMediaCaptureSession m_session;
    std::unique_ptr<QAudioInput> m_input;
    QMediaRecorder m_recorder;
};

// GStreamer's own pipeline: the picture of our movie files (Motion-JPEG in
// AVI) and the sound of a wave file pass unchanged into a QuickTime file.
bool runJoin(const QString& moviePath, const QString& soundPath, const QString& outputPath, QString* error)
{
    // Repeated calls do nothing after the first, so each join may make its own. This function
    // blocks for up to a minute and belongs on a worker thread.
    gst_init(nullptr, nullptr);
    // A missing file has size 0, so it is treated like an empty path and the picture is joined
    // alone.
    const bool withSound = !soundPath.isEmpty() && QFileInfo(soundPath).size() > 44;
    // The names movie, sound and out are how the file elements are found again below. Each queue
    // gives its branch a thread of its own, so the muxer can wait for one stream without holding
    // up the other.
    const char* description = withSound
        ? "qtmux name=mux ! filesink name=out filesrc name=movie ! avidemux ! queue ! mux.video_0 "
          "filesrc name=sound ! wavparse ! queue ! mux.audio_0"
        : "qtmux name=mux ! filesink name=out filesrc name=movie ! avidemux ! queue ! mux.video_0";
    GError* parseError = nullptr;
    GstElement* pipeline = gst_parse_launch(description, &parseError);
    if (!pipeline) {
        *error = QString::fromUtf8(parseError ? parseError->message : "no pipeline");
        if (parseError)
            g_error_free(parseError);
        return false;
    }
    // The parser can return a usable pipeline together with an error; the join then goes on, and
    // the error still has to be freed.
    if (parseError)
        g_error_free(parseError);
    // Paths are set as properties rather than written into the description, where spaces or quotes
    // would be parsed. The lookup returns a reference of its own, which is released here.
    auto setLocation = [pipeline](const char* name, const QString& path) {
        if (GstElement* e = gst_bin_get_by_name(GST_BIN(pipeline), name)) {
            g_object_set(e, "location", QFile::encodeName(path).constData(), nullptr);
            gst_object_unref(e);
        }
    };
    setLocation("movie", moviePath);
    setLocation("out", outputPath);
    if (withSound)
        setLocation("sound", soundPath);
    // A change that is still in progress is not a failure; trouble after this point arrives on the
    // bus.
    bool ok = gst_element_set_state(pipeline, GST_STATE_PLAYING) != GST_STATE_CHANGE_FAILURE;
    if (ok) {
        GstBus* bus = gst_element_get_bus(pipeline);
        // The end of the stream must be awaited because the muxer completes the file's index then.
        // After 60 seconds without an end or an error the result is null.
        GstMessage* message = gst_bus_timed_pop_filtered(bus, 60 * GST_SECOND,
                                                         GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
        if (!message) {
            ok = false;
            *error = QStringLiteral("the join did not end");
        } else if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
            ok = false;
            GError* e = nullptr;
            gst_message_parse_error(message, &e, nullptr);
            *error = QString::fromUtf8(e ? e->message : "join failed");
            if (e)
                g_error_free(e);
        }
        if (message)
            gst_message_unref(message);
        gst_object_unref(bus);
    } else {
        *error = QStringLiteral("the join could not start");
    }
    // An element must be back in the NULL state before its last reference goes; this also closes
    // the files. It is done after a failed start too.
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
    return ok;
}

class Module : public MediaModule {
public:
    QVideoSink* createFrameSink(QObject* parent, std::function<void(const QImage&)> onImage) override
    {
        auto* sink = new QVideoSink(parent);
        // The handler ends with the parent when there is one, otherwise with the sink. A sink made
        // without a parent belongs to the caller.
        QObject::connect(sink, &QVideoSink::videoFrameChanged, parent ? parent : sink,
                         [onImage = std::move(onImage)](const QVideoFrame& frame) {
                             if (!frame.isValid())
                                 return;
                             const QImage image = frame.toImage();
                             if (!image.isNull())
                                 onImage(image);
                         });
        return sink;
    }

    std::unique_ptr<MovieBackend> createMovie(MovieBackendHost* host) override
    {
        return std::make_unique<Movie>(host);
    }

    std::unique_ptr<ThumbnailBackend> createThumbnailer(ThumbnailDone done) override
    {
        return std::make_unique<Thumbnailer>(std::move(done));
    }

    bool hasCamera() override { return !QMediaDevices::videoInputs().isEmpty(); }

    std::unique_ptr<CameraCapture> createCamera(CameraFacing facing, QVideoSink* viewfinder,
                                                CameraCaptureHost* host) override
    {
        const QList<QCameraDevice> devices = QMediaDevices::videoInputs();
        if (devices.isEmpty())
            return nullptr;
        // The first device stands in when none faces the wanted way, so a camera that reports no
        // position serves for front and back alike.
        QCameraDevice chosen = devices.first();
        const auto wanted = facing == CameraFacing::Front ? QCameraDevice::FrontFace : QCameraDevice::BackFace;
        for (const QCameraDevice& d : devices) {
            if (d.position() == wanted) {
                chosen = d;
                break;
            }
        }
        return std::make_unique<Camera>(chosen, viewfinder, host);
    }

    void playSoundFile(const QString& path) override
    {
        // Nobody holds the effect, so it deletes itself when playing ends or loading fails; the
        // application object owns it until then. Deletion is deferred because the effect is
        // emitting the signal at that moment.
        auto* effect = new QSoundEffect(QCoreApplication::instance());
        QObject::connect(effect, &QSoundEffect::playingChanged, effect, [effect]() {
            if (!effect->isPlaying())
                effect->deleteLater();
        });
        // A file that cannot be loaded never starts playing, so playingChanged would not clean it
        // up.
        QObject::connect(effect, &QSoundEffect::statusChanged, effect, [effect]() {
            if (effect->status() == QSoundEffect::Error)
                effect->deleteLater();
        });
        effect->setSource(QUrl::fromLocalFile(path));
        effect->play();
    }

    std::unique_ptr<SoundRecordingBackend> createSoundRecorder(const QString& path) override
    {
        const QList<QAudioDevice> inputs = QMediaDevices::audioInputs();
        if (inputs.isEmpty())
            return nullptr;
        // The list serves only to find out whether there is an input at all; the system's default
        // one does the recording.
        return std::make_unique<SoundRecorder>(QMediaDevices::defaultAudioInput(), path);
    }

    void joinMovieAndSound(const QString& moviePath, const QString& soundPath, const QString& outputPath,
                           JoinDone done) override
    {
        // The paths and the callback are copied into the thread, which may run on after the caller
        // has returned.
        QThread* worker = QThread::create([moviePath, soundPath, outputPath, done]() {
            QString error;
            const bool ok = runJoin(moviePath, soundPath, outputPath, &error);
            // Queued to the application object, so the callback runs on that object's thread and
            // not on the worker. Whatever it refers to must still be alive by then.
            QMetaObject::invokeMethod(QCoreApplication::instance(), [done, ok, error]() { done(ok, error); },
                                      Qt::QueuedConnection);
        });
        // Nothing else keeps the thread object; it is deleted once its work has ended.
        QObject::connect(worker, &QThread::finished, worker, &QObject::deleteLater);
        worker->start();
    }
};

} // namespace

// C linkage keeps the exported name plain, so it can be looked up as text. The module object is
// made on the first call and shared by later ones; callers must not delete it.
extern "C" Q_DECL_EXPORT platform::MediaModule* bobowo_media_module()
{
    static Module module;
    return &module;
}
