/*
 * Spins a picture by giving its image view a new rotation on each tick of a repeating timer.
 * start() and stop() change the timer, the hidden state and m_isAnimating together, and
 * willMoveToWindow() calls them as the view changes windows.
 */
#include "widgets/BNRotatingImageView.h"

using namespace platform;

BNRotatingImageView::BNRotatingImageView(const QRectF& frame, QWidget* parent) : View(frame, parent)
{
    m_imageView = new ImageView(bounds());
    addSubview(m_imageView);
    m_angle = 0;
    setHidden(true);
}

void BNRotatingImageView::start()
{
    // A second start() replaces the running timer; two timers would double the speed.
    if (m_rotateTimer) {
        m_rotateTimer->stop();
        m_rotateTimer->deleteLater();
    }
    setHidden(false);
    m_rotateTimer = Timer::repeating(this, 10, [this] { rotating(); }, RunLoopMode::Default);
    m_isAnimating = true;
}

void BNRotatingImageView::stop()
{
    setHidden(true);
    if (m_rotateTimer) {
        m_rotateTimer->stop();
        m_rotateTimer->deleteLater();
    }
    m_isAnimating = false;
}

void BNRotatingImageView::rotating()
{
    const double a = double(m_angle) + 0.1;
    // From about 6.2 the next step, 6.3, exceeds a full turn (2π), so the angle wraps to 0.1.
    m_angle = a > 6.283185307179586 ? 0.1f : float(a);
    m_imageView->setTransform(QTransform().rotateRadians(m_angle));
}

void BNRotatingImageView::willMoveToWindow(bool entering)
{
    View::willMoveToWindow(entering);
    if (entering && m_canRestart) {
        m_canRestart = false;
        start();
    } else if (!entering && m_isAnimating) {
        stop();
        // Only a view that was spinning as it left gets this flag.
        m_canRestart = true;
    }
}
