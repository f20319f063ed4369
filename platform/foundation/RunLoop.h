#pragma once
#include <QObject>
#include <QPointer>
#include <functional>

// The main run loop's modes and what waits on them: timers, delayed blocks and
// display links. While a scroll view follows a finger the loop is "tracking":
// work in the default mode waits (a timer that falls due then fires once when
// tracking ends; a default-mode display link skips its frames), work in the
// common modes goes on. Everything here is main-thread only and waits on
// platform::Clock, so a ManualClock drives it in tests.
namespace platform {

enum class RunLoopMode { Default, Common };

class RunLoop : public QObject {
    Q_OBJECT
public:
    static RunLoop& main();
    // Scroll views call this when a finger starts and stops moving them.
    void setTracking(bool tracking);
    bool isTracking() const { return m_tracking; }
    // Whether work of the mode may run now.
    bool runs(RunLoopMode mode) const { return mode == RunLoopMode::Common || !m_tracking; }

Q_SIGNALS:
    void trackingChanged(bool tracking);

private:
    bool m_tracking = false;
};

// A one-shot or repeating timer. It belongs to its owner (a QObject parent)
// and never fires after the owner has gone. A repeating timer fires every
// interval from its start (late fires are not made up twice).
class Timer : public QObject {
    Q_OBJECT
public:
    explicit Timer(QObject* owner = nullptr);
    ~Timer() override;

    // Creates a started timer owned by owner. A one-shot timer deletes itself
    // after firing. The pointer is for stop(); it dies with the owner.
    static Timer* singleShot(QObject* owner, int ms, std::function<void()> block,
                             RunLoopMode mode = RunLoopMode::Default);
    static Timer* repeating(QObject* owner, int ms, std::function<void()> block,
                            RunLoopMode mode = RunLoopMode::Default);

    void setInterval(int ms) { m_intervalMs = qMax(0, ms); }
    int interval() const { return m_intervalMs; }
    void setRepeating(bool repeating) { m_repeating = repeating; }
    bool isRepeating() const { return m_repeating; }
    void setMode(RunLoopMode mode) { m_mode = mode; }
    void setHandler(std::function<void()> block) { m_block = std::move(block); }

    // (Re)starts from now.
    void start();
    void stop();
    bool isActive() const { return m_active; }

private:
    void arm(qint64 dueUs);
    void due();
    void fire();

    std::function<void()> m_block;
    int m_intervalMs = 0;
    bool m_repeating = false;
    bool m_deleteAfterFire = false;
    RunLoopMode m_mode = RunLoopMode::Default;
    bool m_active = false;
    bool m_deferred = false;
    quint64 m_pending = 0;
    qint64 m_nextUs = 0;
};

// Runs the block once after the delay on the main run loop (default mode),
// unless the owner has gone by then. A null owner means no owner.
void performAfterDelay(QObject* owner, double seconds, std::function<void()> block);

// A per-frame callback at 60 frames a second while running. Paused or in the
// default mode while tracking, frames are skipped, not queued. The frame
// callback gets the frame's time stamp in seconds (platform::Clock).
class DisplayLink : public QObject {
    Q_OBJECT
public:
    static constexpr int kFramesPerSecond = 60;

    DisplayLink(QObject* owner, std::function<void(double timestamp)> frame,
                RunLoopMode mode = RunLoopMode::Default);
    ~DisplayLink() override;

    void setMode(RunLoopMode mode) { m_mode = mode; }
    RunLoopMode mode() const { return m_mode; }
    // Frames per callback (1 = every frame).
    void setFrameInterval(int frames) { m_frameInterval = qMax(1, frames); }
    int frameInterval() const { return m_frameInterval; }

    void start();
    void stop();
    bool isRunning() const { return m_running; }
    void setPaused(bool paused) { m_paused = paused; }
    bool isPaused() const { return m_paused; }
    // The time stamp of the last delivered frame, 0 before the first.
    double timestamp() const { return m_timestamp; }

private:
    void scheduleNext();
    void tick();

    std::function<void(double)> m_frame;
    RunLoopMode m_mode;
    int m_frameInterval = 1;
    bool m_running = false;
    bool m_paused = false;
    quint64 m_pending = 0;
    qint64 m_originUs = 0;
    qint64 m_frameIndex = 0;
    double m_timestamp = 0;
};

} // namespace platform
