#pragma once
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>

namespace platform {

// A per-frame callback at about 60 Hz for the motions of this layer (scroll
// deceleration, push and pop slides, row animations). The step gets the
// seconds since the previous frame and returns false when the motion is over.
class FrameAnimator : public QObject {
    Q_OBJECT
public:
    using Step = std::function<bool(double dt)>;
    explicit FrameAnimator(QObject* parent = nullptr);

    void start(Step step);
    // Stops without running the step again.
    void stop();
    bool isRunning() const { return m_timer.isActive(); }

    // Eases 0..1 as the platform's default ease in and out.
    static double easeInOut(double t);
    static double easeOut(double t);

private:
    void tick();
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_lastNs = 0;
    quint64 m_generation = 0;
    Step m_step;
};

// A timed tween from 0 to 1 over `duration` seconds through a curve; calls
// `apply(progress)` each frame and `done(finished)` once at the end.
class Tween : public QObject {
    Q_OBJECT
public:
    enum class Curve { Linear, EaseInOut, EaseOut };
    explicit Tween(QObject* parent = nullptr);
    void run(double duration, Curve curve, std::function<void(double)> apply, std::function<void(bool)> done = {});
    // Jumps to the end (apply(1), done(true)).
    void finish();
    // Stops where it is (done(false)).
    void cancel();
    bool isRunning() const { return m_animator.isRunning(); }

private:
    FrameAnimator m_animator;
    double m_elapsed = 0;
    double m_duration = 0;
    Curve m_curve = Curve::EaseInOut;
    std::function<void(double)> m_apply;
    std::function<void(bool)> m_done;
};

} // namespace platform
