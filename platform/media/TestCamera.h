#pragma once
#include <QImage>
#include <QObject>
#include <QPointF>
#include <QSize>
#include <QTimer>
#include <functional>
#include <memory>

namespace platform {

// A camera that tests install in place of the machine's (the imaging camera
// source uses it while installed): drawn 4:3 frames at about 30 a second
// while started, drawn stills, and a focus point that keeps what was set.
class TestCamera : public QObject {
    Q_OBJECT
public:
    explicit TestCamera(const QSize& frameSize = QSize(640, 480), const QSize& stillSize = QSize(2592, 1936));
    ~TestCamera() override;

    static void install(const std::shared_ptr<TestCamera>& camera);
    static void uninstall();
    static std::shared_ptr<TestCamera> installed();

    QSize frameSize() const { return m_frameSize; }
    QSize stillSize() const { return m_stillSize; }
    // The pictures it draws: four coloured quarters (red top left, green top
    // right, blue bottom left, white bottom right) and a mark that moves
    // with the number.
    static QImage drawPicture(const QSize& size, int number);

    // Where the frames go (one receiver at a time).
    void setFrameHandler(std::function<void(const QImage&)> handler) { m_onFrame = std::move(handler); }
    void start();
    void stop();
    bool isActive() const { return m_timer.isActive(); }
    int startCount() const { return m_starts; }
    int framesDelivered() const { return m_frames; }
    // One frame now, whether started or not.
    void pushFrame();

    // A still comes back on a later turn of the event loop as JPEG data.
    void captureStill(std::function<void(const QByteArray& jpeg)> done);
    int stillsTaken() const { return m_stills; }

    bool supportsFocusPoint() const { return m_focusSupported; }
    void setSupportsFocusPoint(bool on) { m_focusSupported = on; }
    bool focusAt(const QPointF& point, bool locked);
    QPointF focusPoint() const { return m_focusPoint; }
    bool focusLocked() const { return m_focusLocked; }
    int focusChanges() const { return m_focusChanges; }

private:
    QSize m_frameSize;
    QSize m_stillSize;
    QTimer m_timer;
    std::function<void(const QImage&)> m_onFrame;
    int m_starts = 0;
    int m_frames = 0;
    int m_stills = 0;
    bool m_focusSupported = true;
    QPointF m_focusPoint{0.5, 0.5};
    bool m_focusLocked = false;
    int m_focusChanges = 0;
};

} // namespace platform
