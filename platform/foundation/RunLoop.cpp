/*
 * Schedules timers and display links on Clock and holds back default-mode work while the main loop
 * is tracking. Each object has at most one pending Clock call, which leads to due() or tick();
 * that step arms the next call if there is one, then asks RunLoop whether the mode may run. A
 * timer held back is remembered and fires when tracking ends, while a display link drops the
 * frame.
 */
#include "platform/foundation/RunLoop.h"

#include "platform/foundation/Clock.h"

namespace platform {

RunLoop& RunLoop::main()
{
    static RunLoop loop;
    return loop;
}

void RunLoop::setTracking(bool tracking)
{
    if (m_tracking == tracking)
        return;
    m_tracking = tracking;
    Q_EMIT trackingChanged(tracking);
}

// --- Timer ---------------------------------------------------------------

Timer::Timer(QObject* owner)
    : QObject(owner)
{
    // However many intervals passed during tracking, m_deferred is a single flag, so the block
    // runs once here.
    connect(&RunLoop::main(), &RunLoop::trackingChanged, this, [this](bool tracking) {
        if (!tracking && m_deferred) {
            m_deferred = false;
            fire();
        }
    });
}

Timer::~Timer() { Clock::cancel(m_pending); }

Timer* Timer::singleShot(QObject* owner, int ms, std::function<void()> block, RunLoopMode mode)
{
    auto* t = new Timer(owner);
    t->m_intervalMs = qMax(0, ms);
    t->m_block = std::move(block);
    t->m_mode = mode;
    t->m_deleteAfterFire = true;
    t->start();
    return t;
}

Timer* Timer::repeating(QObject* owner, int ms, std::function<void()> block, RunLoopMode mode)
{
    auto* t = new Timer(owner);
    t->m_intervalMs = qMax(0, ms);
    t->m_block = std::move(block);
    t->m_mode = mode;
    t->m_repeating = true;
    t->start();
    return t;
}

void Timer::start()
{
    // Cancels the earlier call and a deferred fire, so a restart cannot fire twice.
    stop();
    m_active = true;
    arm(Clock::nowUs() + qint64(m_intervalMs) * 1000);
}

void Timer::stop()
{
    Clock::cancel(m_pending);
    m_pending = 0;
    m_active = false;
    m_deferred = false;
}

void Timer::arm(qint64 dueUs)
{
    m_nextUs = dueUs;
    // The guard makes the callback do nothing once the timer is deleted.
    QPointer<Timer> self(this);
    m_pending = Clock::callAt(dueUs, [self] {
        if (self)
            self->due();
    });
}

void Timer::due()
{
    m_pending = 0;
    if (!m_active)
        return;
    if (m_repeating) {
        // Next fire on the interval grid; fires missed while away are dropped.
        const qint64 step = qMax<qint64>(1000, qint64(m_intervalMs) * 1000);
        // With a 100 ms step, a due time of 1000 ms and now at 1350 ms, next is 1100, then gains
        // (250 / 100 + 1) * 100 = 300 and lands on 1400. The 1 ms minimum step keeps the division
        // valid for a zero interval.
        qint64 next = m_nextUs + step;
        const qint64 now = Clock::nowUs();
        if (next <= now)
            next += ((now - next) / step + 1) * step;
        // Armed before the block runs, so that stop() inside the block cancels this call too.
        arm(next);
    }
    if (!RunLoop::main().runs(m_mode)) {
        m_deferred = true;
        return;
    }
    fire();
}

void Timer::fire()
{
    if (!m_active)
        return;
    // Cleared before the block, so a start() inside it stays in force.
    if (!m_repeating)
        m_active = false;
    QPointer<Timer> self(this);
    const auto block = m_block; // the block may delete or restart this timer
    if (block)
        block();
    // self is null if the block deleted the timer, and m_active is true if it restarted it;
    // neither case may delete here.
    if (self && m_deleteAfterFire && !m_active)
        deleteLater();
}

void performAfterDelay(QObject* owner, double seconds, std::function<void()> block)
{
    if (!block)
        return;
    // Rounds to the nearest millisecond: 0.0126 s gives 12.6 + 0.5, cut to 13. Negative delays
    // become 0.
    const int ms = int(qMax(0.0, seconds) * 1000.0 + 0.5);
    if (owner) {
        Timer::singleShot(owner, ms, std::move(block));
        return;
    }
    Timer::singleShot(nullptr, ms, std::move(block));
}

// --- DisplayLink ---------------------------------------------------------

DisplayLink::DisplayLink(QObject* owner, std::function<void(double)> frame, RunLoopMode mode)
    : QObject(owner)
    , m_frame(std::move(frame))
    , m_mode(mode)
{
}

DisplayLink::~DisplayLink() { Clock::cancel(m_pending); }

void DisplayLink::start()
{
    if (m_running)
        return;
    m_running = true;
    m_originUs = Clock::nowUs();
    m_frameIndex = 0;
    scheduleNext();
}

void DisplayLink::stop()
{
    m_running = false;
    Clock::cancel(m_pending);
    m_pending = 0;
}

void DisplayLink::scheduleNext()
{
    // Frames sit on a fixed 60 Hz grid from the start; a late frame does not
    // shift the ones after it, and frames missed are skipped.
    const qint64 now = Clock::nowUs();
    qint64 index = m_frameIndex + m_frameInterval;
    // Multiplying before dividing keeps rounding from adding up: frame 1 is at 16666 us, frame 3
    // at exactly 50000.
    auto at = [this](qint64 i) { return m_originUs + i * 1000000 / kFramesPerSecond; };
    while (at(index) < now)
        index += m_frameInterval;
    m_frameIndex = index;
    QPointer<DisplayLink> self(this);
    m_pending = Clock::callAt(at(index), [self] {
        if (self)
            self->tick();
    });
}

void DisplayLink::tick()
{
    m_pending = 0;
    if (!m_running)
        return;
    // Comes before the mode check, so a paused or held-back link keeps ticking and resumes on the
    // same grid.
    scheduleNext();
    if (m_paused || !RunLoop::main().runs(m_mode))
        return;
    m_timestamp = Clock::nowSeconds();
    // A copy, because the callback may delete the link; no member is touched after it.
    const auto frame = m_frame;
    if (frame)
        frame(m_timestamp);
}

} // namespace platform
