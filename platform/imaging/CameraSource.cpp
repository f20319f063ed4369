#include "platform/imaging/CameraSource.h"

#include <QCamera>
#include <QCameraDevice>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>

namespace platform::imaging {

bool CameraSource::isCameraAvailable() { return !QMediaDevices::videoInputs().isEmpty(); }

CameraSource::CameraSource() = default;

std::unique_ptr<CameraSource> CameraSource::create(Position position)
{
    const QList<QCameraDevice> devices = QMediaDevices::videoInputs();
    if (devices.isEmpty())
        return nullptr;
    QCameraDevice chosen = devices.first();
    const auto wanted = position == Position::Front ? QCameraDevice::FrontFace : QCameraDevice::BackFace;
    for (const QCameraDevice& d : devices)
        if (d.position() == wanted) {
            chosen = d;
            break;
        }
    std::unique_ptr<CameraSource> source(new CameraSource);
    source->m_session = std::make_unique<QMediaCaptureSession>();
    source->m_camera = std::make_unique<QCamera>(chosen);
    source->m_sink = std::make_unique<QVideoSink>();
    source->m_session->setCamera(source->m_camera.get());
    source->m_session->setVideoSink(source->m_sink.get());
    CameraSource* raw = source.get();
    connect(source->m_sink.get(), &QVideoSink::videoFrameChanged, raw, [raw](const QVideoFrame& f) { raw->frameArrived(f); });
    return source;
}

CameraSource::~CameraSource()
{
    if (m_camera)
        m_camera->stop();
}

void CameraSource::startCapture()
{
    if (m_camera)
        m_camera->start();
}

void CameraSource::stopCapture()
{
    if (m_camera)
        m_camera->stop();
}

bool CameraSource::isCapturing() const { return m_camera && m_camera->isActive(); }

void CameraSource::frameArrived(const QVideoFrame& frame)
{
    const QImage image = frame.toImage();
    if (!image.isNull())
        deliver(image);
}

} // namespace platform::imaging
