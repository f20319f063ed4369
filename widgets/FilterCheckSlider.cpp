/*
 * Lets two thumbs pick a span of steps and fills the track between them. During a drag the thumbs
 * move freely in points; snap() then turns their centres into step indexes, which set the texts
 * and the range. Setters work the other way, from a text or a range to a thumb position through
 * placeThumb(). The step list comes from the base class and has to be stored before texts can be
 * looked up.
 */
#include "widgets/FilterCheckSlider.h"

#include "platform/interaction/Animation.h"

using namespace platform;

FilterCheckSlider::FilterCheckSlider(const QRectF& frame, QWidget* parent) : SteppedSlider(frame, parent)
{
    m_minThumbView = makeThumb();
    m_minThumbView->setMultipleTouchEnabled(true);
    // The upper thumb is made last, so it lies on top.
    m_maxThumbView = makeThumb();
    m_maxThumbView->setMultipleTouchEnabled(true);
    // fitFill() reads both thumbs, so it waits until they exist; a virtual call from the base
    // constructor could not reach this override.
    fitFill();
}

void FilterCheckSlider::setMinThumb(const QString& text) { m_minThumb = text; }
void FilterCheckSlider::setMaxThumb(const QString& text) { m_maxThumb = text; }

void FilterCheckSlider::setMinThumb(const QString& text, bool animated)
{
    m_minThumb = text;
    placeThumb(m_minThumbView, indexOfStep(text), animated);
}

void FilterCheckSlider::setMaxThumb(const QString& text, bool animated)
{
    m_maxThumb = text;
    placeThumb(m_maxThumbView, indexOfStep(text), animated);
}

void FilterCheckSlider::setArrayCheck(const QStringList& steps)
{
    storeSteps(steps);
    placeThumb(m_minThumbView, indexOfStep(m_minThumb), false);
    placeThumb(m_maxThumbView, indexOfStep(m_maxThumb), false);
    // A range set earlier wins over the places just found from the texts; the initial length of 0
    // is ignored, and the texts decide.
    setSliderRange(m_sliderRange);
}

void FilterCheckSlider::setSliderRange(const SliderRange& range)
{
    if (range.length == 0)
        return;
    m_sliderRange = range;
    placeThumb(m_minThumbView, int(range.location), false);
    // Location 2 with length 3 puts the thumbs on steps 2 and 5. The stored texts are left as they
    // are.
    placeThumb(m_maxThumbView, int(range.location + range.length), false);
}

void FilterCheckSlider::fitFill()
{
    const qreal lower = m_minThumbView->centerX();
    const qreal upper = m_maxThumbView->centerX();
    // The fill runs from centre to centre: centres at 60 and 140 give a width of 80.
    viewSlider()->setFrame(QRectF(lower - kInset, 0, qMax<qreal>(0, upper - lower), kTrackHeight));
}

void FilterCheckSlider::touchesMoved(const TouchSet& touches, const TouchEvent&)
{
    Touch* touch = touches.isEmpty() ? nullptr : touches.first();
    if (!touch)
        return;
    const bool lowerDragged = touch->view() == m_minThumbView;
    const bool upperDragged = touch->view() == m_maxThumbView;
    // A finger that came down beside the thumbs moves nothing.
    if (!lowerDragged && !upperDragged)
        return;
    // Either thumb may still be gliding to its step, and the drag can push both, so both
    // animations are stopped before positions are read.
    for (ImageView* thumb : {m_minThumbView, m_maxThumbView}) {
        if (Animations::isAnimating(thumb))
            Animations::removeAllAnimations(thumb);
    }
    ImageView* dragged = lowerDragged ? m_minThumbView : m_maxThumbView;
    const qreal dx = touch->locationInView(dragged).x() - touch->previousLocationInView(dragged).x();
    const qreal gap = interval();
    qreal lower = m_minThumbView->x();
    qreal upper = m_maxThumbView->x();
    // The dragged thumb pushes the other one ahead, a step width away.
    if (lowerDragged) {
        // With a gap of 40 and thumbs at 100 and 150, a move of 20 takes the lower to 120; that is
        // past 110, so the upper goes to 160.
        lower += dx;
        if (lower > upper - gap)
            upper = lower + gap;
    } else {
        upper += dx;
        if (lower > upper - gap)
            lower = upper - gap;
    }
    const qreal end = qMax<qreal>(0, width() - kThumbSide);
    // Each limit leaves room for the other thumb: with end 270 and gap 40, lower stays in 0 to 230
    // and upper in 40 to 270. The inner qMax and qMin keep the limits in order when the gap is
    // wider than the travel.
    lower = qBound<qreal>(0, lower, qMax<qreal>(0, end - gap));
    upper = qBound<qreal>(qMin(gap, end), upper, end);
    m_minThumbView->setX(lower);
    m_maxThumbView->setX(upper);
    fitFill();
}

void FilterCheckSlider::snap()
{
    if (steps().isEmpty())
        return;
    const int lower = snapIndex(m_minThumbView->centerX());
    const int upper = snapIndex(m_maxThumbView->centerX());
    setMinThumb(stepText(lower), true);
    setMaxThumb(stepText(upper), true);
    // Both on one step (a step width that is no whole number of points):
    // the range keeps what it was.
    if (upper > lower)
        setSliderRange(SliderRange{unsigned(lower), unsigned(upper - lower)});
}

void FilterCheckSlider::touchesEnded(const TouchSet&, const TouchEvent&) { snap(); }

// A drag the system cancels snaps as if the finger had lifted there.
void FilterCheckSlider::touchesCancelled(const TouchSet&, const TouchEvent&) { snap(); }
