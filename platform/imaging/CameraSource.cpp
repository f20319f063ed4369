#include "platform/imaging/CameraSource.h"

#include "platform/media/MediaBackend.h"

namespace platform::imaging {

bool CameraSource::isCameraAvailable()
{
    MediaModule* module = mediaModule();
    return module && module->hasCamera();
}

CameraSource::CameraSource() = default;

std::unique_ptr<CameraSource> CameraSource::create(Position position)
{
    MediaModule* module = mediaModule();
    if (!module || !module->hasCamera())
        return nullptr;
    std::unique_ptr<CameraSource> source(new CameraSource);
    CameraSource* raw = source.get();
    source->m_sink = module->createFrameSink(raw, [raw](const QImage& image) { raw->deliver(image); });
    source->m_camera = module->createCamera(position == Position::Front ? CameraFacing::Front : CameraFacing::Back,
                                            source->m_sink, nullptr);
    if (!source->m_camera)
        return nullptr;
    return source;
}

// The camera stops and goes before the sink it fills.
CameraSource::~CameraSource() = default;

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

QMediaCaptureSession* CameraSource::captureSession() const { return m_camera ? m_camera->session() : nullptr; }

} // namespace platform::imaging
