#pragma once
#include <QImage>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <array>
#include <atomic>
#include <functional>
#include <memory>

#include "platform/imaging/CameraSource.h"
#include "platform/imaging/FilterPipeline.h"

namespace platform {
class SoundRecorder;
namespace imaging {
class MovieWriter;
}
} // namespace platform

class FilterCamera;

// What the camera tells its delegate; every call is optional.
class FilterCameraDelegate {
public:
    virtual ~FilterCameraDelegate() = default;
    virtual void FilterCameraWillStartCaptureStillImage(FilterCamera*) {}
    virtual void FilterCameraDidFinishCaptureStillImage(FilterCamera*) {}
    virtual void FilterCameraDidSaveStillImage(FilterCamera*) {}
    virtual bool canFilterCameraStartRecordingMovie(FilterCamera*) { return false; }
    virtual void FilterCameraWillStartProcessingMovie(FilterCamera*) {}
    virtual void FilterCameraDidFinishProcessingMovie(FilterCamera*) {}
};

// The picture-filter engine: 18 filter types over a still picture (still
// mode) or the camera's frames (live mode). A filter and its lookup pictures
// are prepared on a serial worker and wired and rendered on the main thread.
class FilterCamera : public QObject {
    Q_OBJECT
public:
    enum class SessionPreset { Photo, High, Medium, Low };
    using Position = platform::imaging::CameraSource::Position;
    static constexpr int kLookupSlots = 5;

    // Width and height in points of the preview. Made with or without a
    // camera device (still mode needs none).
    FilterCamera(SessionPreset preset, Position position, bool highVideoQuality, qreal imageWidth,
                 qreal imageHeight, QObject* parent = nullptr);
    ~FilterCamera() override;

    // --- Still and live filtering -------------------------------------------------
    void switchFilter(int type);
    void forceSwitchToNewFilter(int type);
    QImage saveCurrentStillImage() const;
    static QSizeF properSizeForResizingLargeImage(const QImage& image);

    void setRawImage(const QImage& image) { m_rawImage = image; }
    QImage rawImage() const { return m_rawImage; }
    int currentFilterType() const { return m_currentFilterType; }
    bool isStillMode() const { return m_stillImageSource != nullptr; }

    // The preview the screen shows (owned by whoever takes it into a view
    // tree; until then by the camera) and the still view inside it.
    platform::imaging::PictureView* previewView() const { return m_previewView; }
    platform::imaging::PictureView* stillView() const { return m_stillView; }
    platform::imaging::PictureFilter* filter() const { return m_filter.get(); }
    platform::imaging::PictureSource* sourcePicture(int index) const; // 1..5
    platform::imaging::RotationFilter* rotationFilter() const { return m_rotationFilter.get(); }
    platform::imaging::CameraSource* cameraSource() const { return m_camera.get(); }
    QString prepareFilterQueueLabel() const;
    // Preparations queued or running, of every camera (tests).
    static int preparationsUnderWay();
    // Tests: a block run on the preparations' worker, in turn with them (one
    // that waits holds every preparation queued after it).
    static void runInTurnWithPreparations(std::function<void()> block);
    // Preparations handed over and wired (tests and the benchmark).
    int wiredCount() const { return m_wired; }

    void setDelegate(FilterCameraDelegate* delegate) { m_delegate = delegate; }
    FilterCameraDelegate* delegate() const { return m_delegate; }

    // --- Live mode ------------------------------------------------------------------
    void startCameraCapture();
    void stopCameraCapture();
    void takePhoto();
    void cancelAlbumPhotoAndGoBackToNormal();
    void focusAndLockAtPoint(const QPointF& point);
    void focusAndAutoContinuousFocusAtPoint(const QPointF& point);
    bool canStartRecordingMovie();
    void startRecordingMovie();
    void stopRecordingMovie();
    bool isRecordingMovie() const { return m_isRecordingMovie; }
    void prepareToRecordSound();
    void initializeSoundRecorder() {}
    void startRecordingSound();
    void stopRecordingSound();
    void combineSoundAndMovie();
    static void removeFile(const QString& path);
    static QString fileURLForTempMovie();
    static QString fileURLForTempSound();
    static QString fileURLForFinalMixedAsset();

private:
    // A filter, its lookup pictures and the type they were made for travel
    // from the worker to the main thread together.
    struct Prepared {
        int type = 0;
        quint64 request = 0;
        std::shared_ptr<platform::imaging::PictureFilter> filter;
        std::array<std::shared_ptr<platform::imaging::PictureSource>, kLookupSlots> lookups;
    };
    void switchToNewFilter(const Prepared& prepared);
    void focusAt(const QPointF& point, bool locked);
    void movieSaved(const QString& error);
    void combineWhenSoundIsWritten(int attempts);
    void finishMovieProcessing();

    std::unique_ptr<platform::imaging::CameraSource> m_camera;
    std::unique_ptr<platform::imaging::RotationFilter> m_rotationFilter;
    std::shared_ptr<platform::imaging::PictureFilter> m_filter;
    std::array<std::shared_ptr<platform::imaging::PictureSource>, kLookupSlots> m_sourcePictures;
    std::unique_ptr<platform::imaging::PictureSource> m_stillImageSource;
    QPointer<platform::imaging::PictureView> m_previewView;
    QPointer<platform::imaging::PictureView> m_stillView;
    int m_currentFilterType = 0;
    quint64 m_requests = 0;
    int m_wired = 0;
    QImage m_rawImage;
    // Cleared when the camera goes: its preparations not begun are dropped.
    std::shared_ptr<std::atomic<bool>> m_alive;
    FilterCameraDelegate* m_delegate = nullptr;
    std::unique_ptr<platform::imaging::MovieWriter> m_movieWriter;
    std::unique_ptr<platform::SoundRecorder> m_soundRecorder;
    std::unique_ptr<platform::SoundRecorder> m_stoppingSound;
    bool m_isRecordingMovie = false;
};
