#pragma once
#include <QByteArray>
#include <QObject>
#include <QPointF>
#include <functional>
#include <memory>

#include "platform/imaging/FilterPipeline.h"
#include "platform/media/MediaBackend.h"

class QMediaCaptureSession;
class QVideoSink;

namespace platform {
class CameraCapture;
class TestCamera;
}

namespace platform::imaging {

// A live camera as a picture source: each camera frame goes to the targets
// on the thread that owns the source. Only made when a camera is present and
// the media module is there, or when tests installed a TestCamera.
class CameraSource : public QObject, public ImageProducer, private CameraCaptureHost {
    Q_OBJECT
public:
    enum class Position { Back, Front };

    static bool isCameraAvailable();
    // Null when no camera device exists.
    static std::unique_ptr<CameraSource> create(Position position);
    ~CameraSource() override;

    void startCapture();
    void stopCapture();
    bool isCapturing() const;
    // Null for a test camera.
    QMediaCaptureSession* captureSession() const;

    // A still picture as JPEG data, later on this thread; empty data when the
    // camera gave none.
    void captureStill(std::function<void(const QByteArray& jpeg)> done);
    bool supportsFocusPoint() const;
    // Point in 0..1 of the picture; locked or continuous auto-focus.
    bool focusAt(const QPointF& point, bool locked);

private:
    CameraSource();
    void cameraImageCaptured(const QImage& image) override;
    void cameraRecordingChanged(bool) override {}
    void cameraMovieRecorded(const QUrl&) override {}

    QVideoSink* m_sink = nullptr; // a child of the source
    std::unique_ptr<CameraCapture> m_camera;
    std::shared_ptr<TestCamera> m_testCamera;
    QList<std::function<void(const QByteArray&)>> m_stillsWaiting;
};

} // namespace platform::imaging
