#pragma once
#include <QObject>
#include <memory>

#include "platform/imaging/FilterPipeline.h"

class QMediaCaptureSession;
class QVideoSink;

namespace platform {
class CameraCapture;
}

namespace platform::imaging {

// A live camera as a picture source: each camera frame goes to the targets
// on the thread that owns the source. Only made when a camera is present and
// the media module is there.
class CameraSource : public QObject, public ImageProducer {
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
    QMediaCaptureSession* captureSession() const;

private:
    CameraSource();
    QVideoSink* m_sink = nullptr; // a child of the source
    std::unique_ptr<CameraCapture> m_camera;
};

} // namespace platform::imaging
