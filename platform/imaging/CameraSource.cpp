/*
 * Passes camera frames to image targets and takes JPEG stills, using either an installed
 * TestCamera or a camera from the media module. create settles which one, and the other methods
 * ask m_testCamera first and m_camera second. Frames from both enter through a handler that calls
 * deliver on a raw pointer to the source. Module stills are asked for in captureStill and come
 * back through cameraImageCaptured.
 */
#include "platform/imaging/CameraSource.h"

#include <QBuffer>

#include "platform/media/MediaBackend.h"
#include "platform/media/TestCamera.h"

namespace platform::imaging {

bool CameraSource::isCameraAvailable()
{
    if (TestCamera::installed())
        return true;
    MediaModule* module = mediaModule();
    return module && module->hasCamera();
}

CameraSource::CameraSource() = default;

std::unique_ptr<CameraSource> CameraSource::create(Position position)
{
    if (std::shared_ptr<TestCamera> test = TestCamera::installed()) {
        std::unique_ptr<CameraSource> source(new CameraSource);
        CameraSource* raw = source.get();
        source->m_testCamera = test;
        test->setFrameHandler([raw](const QImage& image) { raw->deliver(image); });
        return source;
    }
    MediaModule* module = mediaModule();
    if (!module || !module->hasCamera())
        return nullptr;
    std::unique_ptr<CameraSource> source(new CameraSource);
    CameraSource* raw = source.get();
    // The sink comes first because the camera is given it to fill.
    source->m_sink = module->createFrameSink(raw, [raw](const QImage& image) { raw->deliver(image); });
    source->m_camera = module->createCamera(position == Position::Front ? CameraFacing::Front : CameraFacing::Back,
                                            source->m_sink, raw);
    if (!source->m_camera)
        return nullptr;
    return source;
}

// The camera stops and goes before the sink it fills.
CameraSource::~CameraSource()
{
    // The test camera is shared and can outlive the source, so its handler must be cleared or it
    // would call a dead object.
    if (m_testCamera) {
        m_testCamera->stop();
        m_testCamera->setFrameHandler({});
    }
}

void CameraSource::startCapture()
{
    if (m_testCamera)
        m_testCamera->start();
    else if (m_camera)
        m_camera->start();
}

void CameraSource::stopCapture()
{
    if (m_testCamera)
        m_testCamera->stop();
    else if (m_camera)
        m_camera->stop();
}

bool CameraSource::isCapturing() const
{
    if (m_testCamera)
        return m_testCamera->isActive();
    return m_camera && m_camera->isActive();
}

QMediaCaptureSession* CameraSource::captureSession() const { return m_camera ? m_camera->session() : nullptr; }

void CameraSource::captureStill(std::function<void(const QByteArray&)> done)
{
    if (m_testCamera) {
        m_testCamera->captureStill(std::move(done));
        return;
    }
    // Here done runs before captureStill returns.
    if (!m_camera) {
        done(QByteArray());
        return;
    }
    // Queued before the request, so the callback is in place however soon the picture comes.
    m_stillsWaiting << std::move(done);
    m_camera->captureImage();
}

void CameraSource::cameraImageCaptured(const QImage& image)
{
    if (m_stillsWaiting.isEmpty())
        return;
    // Requests are answered in the order they were made. The callback leaves the list before it
    // runs, so it may ask for another still.
    const auto done = m_stillsWaiting.takeFirst();
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    // A null image cannot be saved, and a failed save may leave partial data; both end as empty
    // data.
    if (!image.save(&buffer, "JPEG", 95))
        jpeg.clear();
    done(jpeg);
}

bool CameraSource::supportsFocusPoint() const
{
    if (m_testCamera)
        return m_testCamera->supportsFocusPoint();
    return m_camera && m_camera->supportsFocusPoint();
}

bool CameraSource::focusAt(const QPointF& point, bool locked)
{
    if (m_testCamera)
        return m_testCamera->focusAt(point, locked);
    return m_camera && m_camera->focusAt(point, locked);
}

} // namespace platform::imaging
