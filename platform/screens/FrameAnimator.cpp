/*
 * Drives motions from a repeating timer and builds timed tweens on top of it. Each tick hands the
 * measured seconds to the step, which ends the run by returning false; a tween's step adds them
 * up, maps them through a curve and reports completion. Tween callbacks are taken out of the
 * members before completion is reported, so that callback may start the next run.
 */
#include "platform/screens/FrameAnimator.h"

#include <cmath>

namespace platform {

FrameAnimator::FrameAnimator(QObject* parent) : QObject(parent)
{
    m_timer.setInterval(16);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &FrameAnimator::tick);
}

void FrameAnimator::start(Step step)
{
    ++m_generation;
    m_step = std::move(step);
    m_clock.restart();
    m_lastNs = 0;
    m_timer.start();
}

void FrameAnimator::stop()
{
    ++m_generation;
    m_timer.stop();
    m_step = nullptr;
}

void FrameAnimator::tick()
{
    const qint64 now = m_clock.nsecsElapsed();
    // A stalled loop (a loaded machine) must not throw the motion far ahead.
    const double dt = std::min(0.05, double(now - m_lastNs) / 1e9);
    // Moving on to now drops the excess: after a 120 ms gap the step gets 0.05 and the other 70 ms
    // are lost.
    m_lastNs = now;
    if (!m_step) {
        m_timer.stop();
        return;
    }
    // The step may restart or stop this animator; keep it alive meanwhile.
    const quint64 generation = m_generation;
    // A copy is called because start() or stop() inside the step replaces m_step; the changed
    // generation then keeps a false result from ending the new run.
    Step step = m_step;
    if (!step(dt) && generation == m_generation) {
        m_timer.stop();
        m_step = nullptr;
    }
}

double FrameAnimator::easeInOut(double t)
{
    t = std::clamp(t, 0.0, 1.0);
    // 0.25 gives 0.125 and 0.75 gives 0.875.
    return t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2;
}

double FrameAnimator::easeOut(double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return 1 - (1 - t) * (1 - t);
}

Tween::Tween(QObject* parent) : QObject(parent) {}

void Tween::run(double duration, Curve curve, std::function<void(double)> apply, std::function<void(bool)> done)
{
    if (isRunning())
        cancel();
    m_elapsed = 0;
    m_duration = duration;
    m_curve = curve;
    m_apply = std::move(apply);
    m_done = std::move(done);
    // Ends before run() returns, and keeps the step from dividing by zero.
    if (duration <= 0) {
        finish();
        return;
    }
    m_animator.start([this](double dt) {
        m_elapsed += dt;
        const double t = std::min(1.0, m_elapsed / m_duration);
        const double p = m_curve == Curve::Linear ? t
            : m_curve == Curve::EaseOut           ? FrameAnimator::easeOut(t)
                                                  : FrameAnimator::easeInOut(t);
        if (m_apply)
            m_apply(p);
        if (t >= 1.0) {
            m_animator.stop();
            auto done = std::move(m_done);
            m_done = nullptr;
            m_apply = nullptr;
            if (done)
                done(true);
            return false;
        }
        return true;
    });
}

void Tween::finish()
{
    m_animator.stop();
    auto apply = std::move(m_apply);
    auto done = std::move(m_done);
    m_apply = nullptr;
    m_done = nullptr;
    if (apply)
        apply(1.0);
    if (done)
        done(true);
}

void Tween::cancel()
{
    m_animator.stop();
    auto done = std::move(m_done);
    m_apply = nullptr;
    m_done = nullptr;
    if (done)
        done(false);
}

} // namespace platform
