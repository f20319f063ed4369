/*
 * Shows a list of pictures in turn, driven by a display link that calls step on each tick. step
 * adds up the time of the current pass and changes the picture when the next frame is due. A
 * paused view keeps its link, time and frame index, while a stopped one gives up the link, so the
 * state of m_link decides whether startAnimating resumes or begins again. Leaving the window stops
 * a running animation and notes that it should restart.
 */
#include "widgets/BNAnimationView.h"

using platform::DisplayLink;
using platform::Image;

BNAnimationView::BNAnimationView(const QRectF& frame, QWidget* parent) : platform::View(frame, parent)
{
    m_imageView = new platform::ImageView(QRectF(QPointF(0, 0), frame.size()), this);
    m_imageView->setContentMode(platform::ContentMode::ScaleAspectFit);
    m_imageView->setAutoresizingMask(platform::FlexibleWidth | platform::FlexibleHeight);
    setUserInteractionEnabled(false);
}

BNAnimationView::~BNAnimationView()
{
    if (m_link)
        m_link->stop();
}

void BNAnimationView::setAnimationImages(const QList<Image>& images)
{
    stopAnimating();
    m_animationImages = images;
}

void BNAnimationView::setRunLoopMode(platform::RunLoopMode mode)
{
    m_runLoopMode = mode;
    if (m_link)
        m_link->setMode(mode);
}

Image BNAnimationView::image() const { return m_imageView->image(); }

void BNAnimationView::setImage(const Image& image) { m_imageView->setImage(image); }

bool BNAnimationView::isPreparedToPlay() const
{
    return !m_animationImages.isEmpty() && m_animationDuration != 0;
}

void BNAnimationView::startAnimating()
{
    if (!isPreparedToPlay())
        return;
    if (m_link && m_link->isPaused()) {
        m_link->setPaused(false);
        // A paused link may also have been stopped when the view left its window, so clearing the
        // pause alone would not make it tick again.
        if (!m_link->isRunning())
            m_link->start();
    } else {
        m_currentTimePoint = 0;
        m_decreasingCount = m_animationRepeatCount;
        m_imageView->setImage(m_animationImages.first());
        // Frame 0 is already on show, so the next one to wait for is 1.
        m_comparedFrameIndex = 1;
        // A link that is still running is replaced, so a second start begins the animation again.
        if (m_link) {
            m_link->stop();
            m_link->deleteLater();
        }
        m_link = new DisplayLink(this, [this](double) { step(); }, m_runLoopMode);
        m_link->start();
    }
    m_isAnimating = true;
}

void BNAnimationView::stopAnimating()
{
    if (m_link) {
        m_link->stop();
        m_link->deleteLater();
        m_link = nullptr;
    }
    // On by default, so the view goes blank after the last pass and also when new frames are set.
    if (m_clearWhenStop)
        m_imageView->setImage(Image());
    m_isAnimating = false;
}

void BNAnimationView::pauseAnimating()
{
    if (m_link)
        m_link->setPaused(true);
    m_isAnimating = false;
}

void BNAnimationView::step()
{
    if (!m_link)
        return;
    // The pass time grows by the link's frame duration, not by the wall clock.
    m_currentTimePoint += double(m_link->frameInterval()) / DisplayLink::kFramesPerSecond;
    const qint32 count = qint32(m_animationImages.size());
    if (count == 0)
        return;
    // Four frames in one second last 0.25 each: frame 1 is due at 0.25, frame 3 at 0.75, and index
    // 4, reached at 1.0, marks the end of the pass.
    const float frameTime = m_animationDuration / float(count);
    qint32 i = m_comparedFrameIndex;
    if (m_currentTimePoint < double(frameTime) * i)
        return;
    if (i >= count) {
        if (m_animationRepeatCount != -1) {
            --m_decreasingCount;
            // With a repeat count of 2 the counter falls to 1 after the first pass and to 0 after
            // the second, which ends the animation.
            if (m_decreasingCount == 0) {
                stopAnimating();
                return;
            }
        }
        i = 0;
        m_currentTimePoint = 0;
    }
    m_imageView->setImage(m_animationImages.at(i));
    m_comparedFrameIndex = i + 1;
}

QString BNAnimationView::description() const
{
    QStringList items;
    for (const Image& frame : m_animationImages)
        items << QStringLiteral("<Image %1x%2@%3x>").arg(frame.width()).arg(frame.height()).arg(frame.scale());
    return QStringLiteral("repeat count = %1, frame count = %2, frame items = (%3)")
        .arg(m_animationRepeatCount)
        .arg(m_animationImages.size())
        .arg(items.join(QStringLiteral(", ")));
}

void BNAnimationView::didMoveToWindow()
{
    platform::View::didMoveToWindow();
    // Out of a window nothing holds a running display link; back in, the
    // animation starts again from its first frame.
    if (!isInWindow()) {
        if (m_isAnimating) {
            stopAnimating();
            // stopAnimating has cleared m_isAnimating by now, so this flag is what remembers to
            // start again.
            m_canRestart = true;
        } else if (m_link) {
            m_link->stop();  // paused: kept, but not ticking
        }
    } else if (m_canRestart) {
        m_canRestart = false;
        startAnimating();
    }
}
