/*
 * Acts as a camera by drawing numbered test pictures. While started, a timer pushes frames to the
 * frame callback; stills are drawn on request and returned as JPEG bytes. One shared slot holds
 * the installed camera, and counters record the calls made.
 */
#include "platform/media/TestCamera.h"

#include <QBuffer>
#include <QPainter>
#include <QPointer>

namespace platform {

namespace {
std::shared_ptr<TestCamera>& installedCamera()
{
    static std::shared_ptr<TestCamera> camera;
    return camera;
}
} // namespace

TestCamera::TestCamera(const QSize& frameSize, const QSize& stillSize) : m_frameSize(frameSize), m_stillSize(stillSize)
{
    // About 30 frames a second.
    m_timer.setInterval(33);
    connect(&m_timer, &QTimer::timeout, this, [this] { pushFrame(); });
}

TestCamera::~TestCamera() = default;

void TestCamera::install(const std::shared_ptr<TestCamera>& camera) { installedCamera() = camera; }

void TestCamera::uninstall() { installedCamera().reset(); }

std::shared_ptr<TestCamera> TestCamera::installed() { return installedCamera(); }

QImage TestCamera::drawPicture(const QSize& size, int number)
{
    QImage image(size, QImage::Format_RGB32);
    const int w = size.width(), h = size.height();
    QPainter p(&image);
    // The right and bottom quarters take the remainder, so odd sizes are fully covered: a width of
    // 5 splits into 2 and 3.
    p.fillRect(0, 0, w / 2, h / 2, QColor(220, 30, 30));
    p.fillRect(w / 2, 0, w - w / 2, h / 2, QColor(30, 200, 40));
    p.fillRect(0, h / 2, w / 2, h - h / 2, QColor(30, 40, 220));
    p.fillRect(w / 2, h / 2, w - w / 2, h - h / 2, QColor(245, 245, 245));
    const int side = std::max(4, std::min(w, h) / 10);
    // The square moves 7 pixels per number and wraps round. At 640x480 its side is 48 and the
    // range 592, so number 85 lands at 595 % 592 = 3. The inner max avoids a modulo by zero on
    // tiny pictures.
    p.fillRect((number * 7) % std::max(1, w - side), h / 2 - side / 2, side, side, QColor(250, 200, 0));
    return image;
}

void TestCamera::start()
{
    ++m_starts;
    m_timer.start();
}

void TestCamera::stop() { m_timer.stop(); }

void TestCamera::pushFrame()
{
    ++m_frames;
    if (m_onFrame)
        m_onFrame(drawPicture(m_frameSize, m_frames));
}

void TestCamera::captureStill(std::function<void(const QByteArray&)> done)
{
    ++m_stills;
    QPointer<TestCamera> self(this);
    // Queued, so done runs from the event loop after captureStill has returned.
    QMetaObject::invokeMethod(
        this,
        [self, done = std::move(done)] {
            if (!self)
                return;
            QByteArray jpeg;
            QBuffer buffer(&jpeg);
            buffer.open(QIODevice::WriteOnly);
            drawPicture(self->m_stillSize, self->m_stills).save(&buffer, "JPEG", 90);
            done(jpeg);
        },
        Qt::QueuedConnection);
}

bool TestCamera::focusAt(const QPointF& point, bool locked)
{
    // A refused request leaves the point, lock and counter as they were.
    if (!m_focusSupported)
        return false;
    m_focusPoint = point;
    m_focusLocked = locked;
    ++m_focusChanges;
    return true;
}

} // namespace platform
