/*
 * Lets one thumb pick a step and fills the track up to it. A drag moves the thumb in points, and
 * snap() turns its centre into a step text, which the animated setter stores and uses to place the
 * thumb exactly.
 */
#include "widgets/FilterRedioSlider.h"

#include "platform/interaction/Animation.h"

using namespace platform;

FilterRedioSlider::FilterRedioSlider(const QRectF& frame, QWidget* parent) : SteppedSlider(frame, parent)
{
    m_thumbView = makeThumb();
    fitFill();
}

void FilterRedioSlider::setFilterRadio(const QString& text) { m_filterRadio = text; }

void FilterRedioSlider::setFilterRadio(const QString& text, bool animated)
{
    m_filterRadio = text;
    placeThumb(m_thumbView, indexOfStep(text), animated);
}

void FilterRedioSlider::setArrayRadio(const QStringList& steps)
{
    // The new steps go in first, so the held text is looked up in them and not in the old list.
    storeSteps(steps);
    placeThumb(m_thumbView, indexOfStep(m_filterRadio), false);
}

void FilterRedioSlider::fitFill()
{
    // The width is held at 0 when the thumb's centre lies left of the inset.
    viewSlider()->setFrame(QRectF(0, 0, qMax<qreal>(0, m_thumbView->centerX() - kInset), kTrackHeight));
}

void FilterRedioSlider::touchesMoved(const TouchSet& touches, const TouchEvent&)
{
    Touch* touch = touches.isEmpty() ? nullptr : touches.first();
    // Only a finger that came down on the thumb drags it.
    if (!touch || touch->view() != m_thumbView)
        return;
    // A glide left over from the last snap would work against the finger.
    if (Animations::isAnimating(m_thumbView))
        Animations::removeAllAnimations(m_thumbView);
    const qreal dx = touch->locationInView(m_thumbView).x() - touch->previousLocationInView(m_thumbView).x();
    // The limit is for the left edge: a thumb 30 wide in a slider 300 wide stops at 270.
    const qreal left = qBound<qreal>(0, m_thumbView->x() + dx, qMax<qreal>(0, width() - kThumbSide));
    m_thumbView->setX(left);
    fitFill();
}

void FilterRedioSlider::snap()
{
    // Without steps there is nothing to snap to, and the thumb stays where it was dropped.
    if (steps().isEmpty())
        return;
    setFilterRadio(stepText(snapIndex(m_thumbView->centerX())), true);
}

void FilterRedioSlider::touchesEnded(const TouchSet&, const TouchEvent&) { snap(); }

// A drag the system cancels snaps as if the finger had lifted there.
void FilterRedioSlider::touchesCancelled(const TouchSet&, const TouchEvent&) { snap(); }
