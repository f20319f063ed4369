#pragma once
#include <QImage>
#include <QPointF>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

class QObject;
class QVideoSink;
class QMediaCaptureSession;

namespace platform {

// The Qt Multimedia side of the movie player, the picker's camera, the
// imaging camera source and sound effects. Qt Multimedia brings the sound
// server's client and a dozen codec libraries with it, so it lives in a
// module loaded on first use rather than at start.

enum class MovieBackendStatus { Loading, Loaded, Ended, Unloaded };
enum class MovieBackendState { Stopped, Playing, Paused };

// What a playing movie reports back to its player.
class MovieBackendHost {
public:
    virtual ~MovieBackendHost() = default;
    virtual void movieStatusChanged(MovieBackendStatus status) = 0;
    virtual void movieStateChanged(MovieBackendState state) = 0;
    virtual void movieFailed(const QString& error) = 0;
    // A picture reached the sink the movie plays into.
    virtual void movieFrameShown() = 0;
};

class MovieBackend {
public:
    virtual ~MovieBackend() = default;
    virtual void setSource(const QUrl& url) = 0;
    virtual QUrl source() const = 0;
    // The sink made by MediaModule::createFrameSink that shows the pictures.
    virtual void setVideoSink(QVideoSink* sink) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual qint64 positionMs() const = 0;
    virtual qint64 durationMs() const = 0;
};

// Takes still pictures from a movie, one grab at a time. Each grab is
// answered once through the callback given at creation (a null picture with
// the reason when none came), unless it is cancelled first.
class ThumbnailBackend {
public:
    virtual ~ThumbnailBackend() = default;
    // Exact: the frame showing at that time; otherwise any frame close after
    // the nearest key frame will do.
    virtual void grab(const QUrl& url, double seconds, bool exact) = 0;
    // The frame showing at half the movie's length (known once it is open).
    virtual void grabAtHalfLength(const QUrl& url) = 0;
    virtual void cancel() = 0;
};
using ThumbnailDone = std::function<void(const QImage& image, const QString& error)>;

enum class CameraFacing { Back, Front };
enum class RecordingQuality { High, Normal, Low };

// What a camera with stills and recording reports back.
class CameraCaptureHost {
public:
    virtual ~CameraCaptureHost() = default;
    virtual void cameraImageCaptured(const QImage& image) = 0;
    virtual void cameraRecordingChanged(bool recording) = 0;
    // Recording stopped with this file written.
    virtual void cameraMovieRecorded(const QUrl& file) = 0;
};

class CameraCapture {
public:
    virtual ~CameraCapture() = default;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
    virtual void captureImage() = 0;
    virtual void startRecording(const QUrl& file, RecordingQuality quality) = 0;
    virtual void stopRecording() = 0;
    virtual bool isRecording() const = 0;
    virtual QMediaCaptureSession* session() const = 0;
    // Focus at a point of the picture (0..1 each way), locked there or
    // following continuously; false when the device cannot focus on a point.
    virtual bool supportsFocusPoint() const { return false; }
    virtual bool focusAt(const QPointF& point, bool locked) { return false; }
};

// Records the default audio input into a sound file (44.1 kHz, one channel,
// lossless). Made only when an audio input exists.
class SoundRecordingBackend {
public:
    virtual ~SoundRecordingBackend() = default;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isRecording() const = 0;
};

// Ends on the main thread: true with the joined file written, or false with
// the reason.
using JoinDone = std::function<void(bool ok, const QString& error)>;

class MediaModule {
public:
    virtual ~MediaModule() = default;
    // A video sink owned by parent; each picture reaches onImage on parent's
    // thread.
    virtual QVideoSink* createFrameSink(QObject* parent, std::function<void(const QImage&)> onImage) = 0;
    virtual std::unique_ptr<MovieBackend> createMovie(MovieBackendHost* host) = 0;
    virtual std::unique_ptr<ThumbnailBackend> createThumbnailer(ThumbnailDone done) = 0;
    virtual bool hasCamera() = 0;
    // Null without a camera. The host may be null (frames only); then
    // stills and recording are not set up.
    virtual std::unique_ptr<CameraCapture> createCamera(CameraFacing facing, QVideoSink* viewfinder,
                                                        CameraCaptureHost* host) = 0;
    // Plays a sound file once; silent where there is no output.
    virtual void playSoundFile(const QString& path) = 0;
    // Null without an audio input.
    virtual std::unique_ptr<SoundRecordingBackend> createSoundRecorder(const QString& path) = 0;
    // Puts the picture of a movie file and the sound of a sound file, both
    // from their start and unchanged, into one QuickTime file (on a worker
    // thread). Without a readable sound file the movie is joined alone.
    virtual void joinMovieAndSound(const QString& moviePath, const QString& soundPath, const QString& outputPath,
                                   JoinDone done) = 0;
};

// The entry point the module exports (C linkage, looked up by name): its one
// instance, kept for the life of the process.
using MediaModuleEntry = MediaModule* (*)();
inline constexpr const char* kMediaModuleSymbol = "bobowo_media_module";

// The module, loaded on the first call; null when it cannot be found, and
// then every use fails politely.
MediaModule* mediaModule();
// Tests of that polite failure: while hidden, mediaModule() answers null.
void hideMediaModuleForTesting(bool hidden);

// Why a movie or a thumbnail fails when the module is missing.
inline QString mediaModuleMissingText()
{
    return QStringLiteral("the media module is not available");
}

} // namespace platform
