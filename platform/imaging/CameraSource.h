#pragma once
#include <QObject>
#include <memory>

#include "platform/imaging/FilterPipeline.h"

class QCamera;
class QMediaCaptureSession;
class QVideoSink;
class QVideoFrame;

namespace platform::imaging {

// A live camera as a picture source: each camera frame goes to the targets
// on the thread that owns the source. Only made when a camera is present.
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
    QMediaCaptureSession* captureSession() const { return m_session.get(); }

private:
    CameraSource();
    std::unique_ptr<QMediaCaptureSession> m_session;
    std::unique_ptr<QCamera> m_camera;
    std::unique_ptr<QVideoSink> m_sink;
    void frameArrived(const QVideoFrame& frame);
};

} // namespace platform::imaging
