/*
 * Moves content by shifting the origin of the view's bounds, under the control of finger drags,
 * wheel turns, tweens and a per-frame deceleration. A single touch observer, shared by the scroll
 * views, watches one finger at a time, picks the view that should move and calls its pan methods
 * in order: panTouchBegan, panBegan, panMoved, panEnded. The release either leaves the content at
 * rest or hands its velocity to startDeceleration, whose steps coast with friction or spring
 * toward an edge or target. Changes of origin reach originMaybeChanged, which redraws the
 * indicators and then tells the subclass, the signal's listeners and the delegate, in that order.
 * The count of tracking views is shared by the whole program and switches the run loop's tracking
 * mode.
 */
#include "platform/screens/ScrollView.h"

#include <QLineF>
#include <QWheelEvent>
#include <cmath>
#include <map>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/WheelPass.h"

namespace platform {

namespace {

// Straight-line distance in points, not per axis: a finger that moved 6 across and 8 down has gone
// exactly 10 and counts as dragging.
constexpr qreal kTouchSlop = 10.0;
constexpr qreal kIndicatorThickness = 2.5;
constexpr qreal kIndicatorMargin = 2.5;
// Stiffness of the spring that pulls a bounced or paged offset home
// (critically damped, so it settles in about half a second).
constexpr qreal kSpringStiffness = 170.0;
// In points per second, for each axis on its own, so a diagonal fling may be faster overall.
constexpr qreal kMaxVelocity = 6000.0;
// Points per second below which a decelerating axis may come to rest. Five times this, 20 points
// per second, is the least release speed that starts a coast.
constexpr qreal kStopVelocity = 4.0;

// Kept in a function-local static, so it is built on first use and does not depend on the order in
// which other globals are set up.
std::function<void(bool)>& trackingHandler()
{
    static std::function<void(bool)> handler;
    return handler;
}

// Number of scroll views whose m_tracking is set. One finger on nested scroll views raises it by
// one for each view in the chain, so it is not a count of fingers.
int& trackingCount()
{
    static int count = 0;
    return count;
}

// The platform's rubber band: the further past the edge, the less it gives.
qreal rubberBand(qreal overshoot, qreal dimension)
{
    // The result approaches dimension but does not reach it, however far the pull. With a
    // dimension of 500, an overshoot of 100 gives (1 - 1 / 1.11) * 500, about 49.5 points.
    // panMoved holds the inverse of this formula, so the two must change together.
    if (dimension <= 0)
        return 0;
    return (1.0 - 1.0 / (overshoot * 0.55 / dimension + 1.0)) * dimension;
}

// Where a scroll indicator lies along its track, on either axis.
struct IndicatorSpan {
    qreal start = 0;
    qreal length = 0;
};

// The offset is counted from the resting position at the start edge, so 0 is the top or left and
// total - visible is the far end. For a track of 495, 500 visible of 2000 and an offset of 750,
// the bar is 123.75 long and sits at half of the 371.25 points left over, 185.6 past trackStart.
IndicatorSpan indicatorSpan(qreal trackStart, qreal track, qreal visible, qreal total, qreal offset)
{
    qreal len = std::max<qreal>(36, track * visible / total);
    const qreal range = total - visible;
    const qreal pos = range > 0 ? offset / range : 0;
    // Past an edge the bar shrinks, as the platform's does.
    const qreal over = pos < 0 ? -pos * range : pos > 1 ? (pos - 1) * range : 0;
    // An overshoot is taken off the length point for point, down to three times the thickness
    // (7.5). The bar above at an offset of -50 is 73.75 long, and the clamp on the next line keeps
    // it against the end of the track.
    len = std::max<qreal>(kIndicatorThickness * 3, len - over);
    return {trackStart + std::clamp<qreal>(pos, 0, 1) * (track - len), len};
}

} // namespace

ScrollViewDelegate::~ScrollViewDelegate() = default;

// Sees every touch first (as the platform's pan recogniser does) and gives a
// drag to the scroll view that should move.
class ScrollPanTracker : public TouchObserver {
public:
    static ScrollPanTracker& instance()
    {
        // Never destroyed: it must outlive the observer list it sits in.
        static auto* tracker = new ScrollPanTracker;
        return *tracker;
    }

    // Called from each scroll view's init; the flag keeps the tracker from being registered more
    // than once, which would handle each touch twice.
    void ensureInstalled()
    {
        if (!m_installed) {
            View::addTouchObserver(this);
            m_installed = true;
        }
    }

    void touchEvent(TouchPhase phase, const TouchSet& touches, const TouchEvent&) override
    {
        for (Touch* t : touches)
            handle(phase, t);
    }

private:
    // State of one finger from touch down to lift. The views are held through QPointer because
    // delegate callbacks or other code may delete a scroll view while the finger is still down;
    // each use has to allow for null.
    struct Track {
        QList<QPointer<ScrollView>> chain;  // innermost first
        QPointer<ScrollView> owner;
        bool cross = false;
        // Set once the finger has passed the slop, even when no view took the drag. Decided with a
        // null owner means the rest of this touch is ignored, and its end does not count as a tap.
        bool decided = false;
        QPointer<View> hit;
    };

    // Measures in the superview's coordinates where there is one. The scroll view's own
    // coordinates move with its content, so a drag measured there would change its own distance as
    // it scrolled.
    static QPointF fixedPoint(ScrollView* sv, Touch* t)
    {
        if (View* s = sv->superview())
            return t->locationInView(s);
        return t->locationInView(nullptr) - sv->bounds().topLeft();
    }

    // Runs a touch through three stages: on Began it collects the candidate scroll views, on the
    // first move past the slop it picks an owner, and after that it forwards moves and the end to
    // that owner. Touches without a track are ignored throughout.
    void handle(TouchPhase phase, Touch* t)
    {
        const quint64 id = t->identifier();
        if (phase == TouchPhase::Began) {
            // A second finger gets no track while the first is down, and it does not take over
            // when the first lifts, since its Began has already passed.
            if (!m_tracks.empty())
                return;  // one finger drives scrolling
            Track track;
            track.hit = t->view();
            // Walks from the touched view outward, which gives the innermost-first order that the
            // choice of owner relies on. A scroll view that is disabled or refuses the touch is
            // left out, while those around it may still join.
            for (View* v = t->view(); v; v = v->superview()) {
                if (auto* sv = qobject_cast<ScrollView*>(v)) {
                    if (sv->isScrollEnabled() && sv->touchShouldScroll(t->view()))
                        track.chain << sv;
                }
            }
            if (track.chain.isEmpty())
                return;
            // Each candidate is stopped and marked as tracking at touch down, before it is known
            // which one will move. Each one therefore needs a matching panTouchEnded or panEnded
            // later, or the tracking count stays raised.
            for (auto& sv : track.chain) {
                sv->panTouchBegan();
                sv->m_dragStartPoint = fixedPoint(sv, t);
            }
            m_tracks[id] = track;
            return;
        }
        auto it = m_tracks.find(id);
        if (it == m_tracks.end())
            return;
        Track& track = it->second;
        if (phase == TouchPhase::Moved || phase == TouchPhase::Stationary) {
            if (!track.decided) {
                // The slop is judged by the innermost view still alive; the break leaves the loop
                // after that one.
                for (auto& sv : track.chain) {
                    if (!sv)
                        continue;
                    const QPointF d = fixedPoint(sv, t) - sv->m_dragStartPoint;
                    if (QLineF(QPointF(), d).length() < kTouchSlop)
                        return;
                    break;
                }
                track.decided = true;
                for (auto& sv : track.chain) {
                    if (!sv)
                        continue;
                    const QPointF d = fixedPoint(sv, t) - sv->m_dragStartPoint;
                    // The stronger direction picks the axis, and a tie counts as vertical. In a
                    // horizontal pager around a vertical list, a mostly sideways drag skips the
                    // list if it cannot scroll sideways and goes to the pager.
                    const bool horizontal = std::abs(d.x()) > std::abs(d.y());
                    if ((horizontal && sv->canScrollHorizontally()) || (!horizontal && sv->canScrollVertically())) {
                        track.owner = sv;
                        break;
                    }
                }
                // Reached when no view in the chain can scroll along the drag. The innermost one
                // may then claim it for a purpose of its own, such as sliding a row aside; outer
                // views are not asked.
                if (!track.owner) {
                    ScrollView* inner = track.chain.first();
                    if (inner && inner->beginCrossDrag(inner->m_dragStartPoint,
                                                       fixedPoint(inner, t) - inner->m_dragStartPoint, track.hit)) {
                        track.owner = inner;
                        track.cross = true;
                    }
                }
                // The views that lost are released now rather than at the lift, so one that was
                // held in mid-bounce can spring back while another view is being dragged.
                for (auto& sv : track.chain) {
                    if (sv && sv != track.owner)
                        sv->panTouchEnded();
                }
                if (!track.owner)
                    return;
                t->cancelDelivery();
                // Control falls through to the forwarding code below, so the move that decided the
                // drag is also its first panMoved.
                if (!track.cross)
                    track.owner->panBegan(fixedPoint(track.owner, t), t->timestamp());
            }
            if (!track.owner)
                return;
            if (track.cross)
                track.owner->crossDragMoved(fixedPoint(track.owner, t) - track.owner->m_dragStartPoint);
            else
                track.owner->panMoved(fixedPoint(track.owner, t), t->timestamp());
            return;
        }
        // Ended or cancelled.
        const bool cancelled = phase == TouchPhase::Cancelled;
        // Copied and erased before the end is reported. The reference into the map dies with the
        // erase, and the callbacks below then run with no track left over, so a new touch can
        // start cleanly.
        Track done = track;
        m_tracks.erase(it);
        if (done.owner) {
            if (done.cross) {
                const QPointF d = fixedPoint(done.owner, t) - done.owner->m_dragStartPoint;
                done.owner->panTouchEnded();
                done.owner->crossDragEnded(d, QPointF(), cancelled);
            } else {
                done.owner->panEnded(fixedPoint(done.owner, t), t->timestamp(), cancelled);
            }
            return;
        }
        // No view owned the touch: each candidate gives up its hold, and if the finger never
        // passed the slop and was not cancelled, it is told of a plain touch.
        for (auto& sv : done.chain) {
            if (!sv)
                continue;
            sv->panTouchEnded();
            if (!cancelled && !done.decided)
                sv->touchEndedWithoutDrag(done.hit.data());
        }
    }

    std::map<quint64, Track> m_tracks;
    bool m_installed = false;
};

// --- ScrollView ---------------------------------------------------------------

ScrollView::ScrollView(QWidget* parent) : View(parent)
{
    init();
}

ScrollView::ScrollView(const QRectF& frame, QWidget* parent) : View(frame, parent)
{
    init();
}

// A view destroyed under a finger has to give back its share of the tracking count; otherwise the
// run loop would stay in tracking mode with no view left to end it.
ScrollView::~ScrollView()
{
    setTracking(false);
}

void ScrollView::init()
{
    setClipsToBounds(true);
    // Starting from the present origin means a first frame change that only resizes the view is
    // not reported as scrolling.
    m_lastOrigin = bounds().topLeft();
    ScrollPanTracker::instance().ensureInstalled();
    connect(this, &View::frameChanged, this, &ScrollView::originMaybeChanged);
    m_indicatorHide.setSingleShot(true);
    m_indicatorHide.setInterval(500);
    connect(&m_indicatorHide, &QTimer::timeout, this, [this] { showIndicators(false); });
}

// Returns null once a delegate that was a QObject has been destroyed. For other delegates there is
// no way to notice this, so their owner has to reset the delegate before they go.
ScrollViewDelegate* ScrollView::delegate() const
{
    if (m_delegateIsObject && !m_delegateObject)
        return nullptr;
    return m_delegate;
}

void ScrollView::setDelegate(ScrollViewDelegate* delegate)
{
    // The cross-cast finds out whether the delegate is also a QObject. m_delegateIsObject
    // remembers the answer, because a null m_delegateObject alone could mean either a dead object
    // or a delegate that never was one.
    m_delegate = delegate;
    m_delegateObject = dynamic_cast<QObject*>(delegate);
    m_delegateIsObject = m_delegateObject != nullptr;
}

void ScrollView::setTrackingModeHandler(std::function<void(bool)> handler)
{
    trackingHandler() = std::move(handler);
}

bool ScrollView::isAnyScrollViewTracking()
{
    return trackingCount() > 0;
}

// Safe to repeat: a call that changes nothing returns before touching the count, which lets
// panTouchEnded run twice for the same view. Run loop and handler hear only of the first view to
// start and the last to stop.
void ScrollView::setTracking(bool tracking)
{
    if (m_tracking == tracking)
        return;
    m_tracking = tracking;
    int& count = trackingCount();
    count += tracking ? 1 : -1;
    // The run loop tracks while any finger holds a scroll view.
    if ((tracking && count == 1) || (!tracking && count == 0)) {
        RunLoop::main().setTracking(tracking);
        if (trackingHandler())
            trackingHandler()(tracking);
    }
}

// --- Content ---------------------------------------------------------------------

void ScrollView::setContentOffset(const QPointF& offset)
{
    // The offset is not clamped here, since bounces and rubber-banded drags need values past the
    // limits. Motion in progress is not stopped either: a running deceleration keeps its own
    // position and overwrites this offset at its next step. The form with two arguments stops
    // motion first.
    QRectF b = bounds();
    if (b.topLeft() == offset)
        return;
    b.moveTopLeft(offset);
    setBounds(b);
}

void ScrollView::setContentOffset(const QPointF& offset, bool animated)
{
    stopMotion();
    if (!animated) {
        setContentOffset(offset);
        return;
    }
    const QPointF from = contentOffset();
    // The report is put off to the event loop so that it arrives after this call has returned, as
    // it does for a real glide. With this view as the timer's context, it is dropped if the view
    // dies first.
    if (from == offset) {
        // Nothing to glide; the platform still reports the end.
        QTimer::singleShot(0, this, [this] {
            if (ScrollViewDelegate* d = delegate())
                d->scrollViewDidEndScrollingAnimation(this);
        });
        return;
    }
    showIndicators(true);
    m_scrollTween.run(
        0.3, Tween::Curve::EaseInOut,
        [this, from, offset](double p) { setContentOffset(from + (offset - from) * p); },
        [this](bool finished) {
            // An interrupted glide ends in silence: no end is reported, and hiding the indicators
            // is left to whatever took over.
            if (!finished)
                return;
            m_indicatorHide.start();
            if (ScrollViewDelegate* d = delegate())
                d->scrollViewDidEndScrollingAnimation(this);
            if (m_scrollingToTop) {
                m_scrollingToTop = false;
                if (ScrollViewDelegate* d = delegate())
                    d->scrollViewDidScrollToTop(this);
            }
        });
}

void ScrollView::setContentSize(const QSizeF& size)
{
    if (m_contentSize == size)
        return;
    // The offset stays as it is even if the content became shorter; callers that need it back
    // inside the limits, such as applyZoom, clamp it themselves.
    m_contentSize = size;
    updateIndicators();
    Q_EMIT contentSizeChanged(size);
}

void ScrollView::setContentInset(const EdgeInsets& inset)
{
    if (m_contentInset == inset)
        return;
    m_contentInset = inset;
    // At rest, an offset the new inset no longer allows is corrected at once: resting at -60 under
    // a top inset of 60, a change to 0 moves the offset to 0. During a drag, deceleration or
    // offset tween the correction is skipped, as it would fight that motion; a deceleration reads
    // the limits afresh at each step anyway.
    if (!m_tracking && !m_dragging && !m_decelerating && !m_scrollTween.isRunning()) {
        const QPointF clamped = clampedOffset(contentOffset());
        if (clamped != contentOffset())
            setContentOffset(clamped);
    }
    updateIndicators();
}

void ScrollView::setContentInset(const EdgeInsets& inset, double duration)
{
    // The start value is captured once, and each step goes through the plain setter, so the
    // clamping and indicator updates there apply along the way.
    const EdgeInsets from = m_contentInset;
    m_insetTween.run(duration, Tween::Curve::EaseInOut, [this, from, inset](double p) {
        auto mix = [p](qreal a, qreal b) { return a + (b - a) * p; };
        setContentInset(EdgeInsets{mix(from.top, inset.top), mix(from.left, inset.left), mix(from.bottom, inset.bottom),
                                   mix(from.right, inset.right)});
    });
}

QPointF ScrollView::minimumContentOffset() const
{
    return QPointF(-m_contentInset.left, -m_contentInset.top);
}

QPointF ScrollView::maximumContentOffset() const
{
    const QPointF lo = minimumContentOffset();
    const QSizeF b = bounds().size();
    // Content smaller than the view must not give a maximum below the minimum. With a top inset of
    // 64, 300 points of content in a 500-point view would give -200; the max lifts it to -64, so
    // the range is a single point. The std::clamp calls in clampedOffset need this order.
    return QPointF(std::max(lo.x(), m_contentSize.width() + m_contentInset.right - b.width()),
                   std::max(lo.y(), m_contentSize.height() + m_contentInset.bottom - b.height()));
}

QPointF ScrollView::clampedOffset(const QPointF& offset) const
{
    const QPointF lo = minimumContentOffset();
    const QPointF hi = maximumContentOffset();
    return QPointF(std::clamp(offset.x(), lo.x(), hi.x()), std::clamp(offset.y(), lo.y(), hi.y()));
}

bool ScrollView::isOutsideLimits() const
{
    return clampedOffset(contentOffset()) != contentOffset();
}

// Moves as little as possible. The far edge is handled first and the near edge second, so for a
// rectangle larger than the view the near edge wins: with 0 to 400 visible, a span of 100 to 700
// first gives 300, then 100.
void ScrollView::scrollRectToVisible(const QRectF& rect, bool animated)
{
    const QRectF visible = bounds();
    QPointF o = visible.topLeft();
    if (rect.right() > visible.right())
        o.setX(rect.right() - visible.width());
    if (rect.left() < o.x())
        o.setX(rect.left());
    if (rect.bottom() > visible.bottom())
        o.setY(rect.bottom() - visible.height());
    if (rect.top() < o.y())
        o.setY(rect.top());
    o = clampedOffset(o);
    if (o != contentOffset())
        setContentOffset(o, animated);
}

bool ScrollView::canScrollHorizontally() const
{
    if (!m_scrollEnabled)
        return false;
    const qreal span = m_contentSize.width() + m_contentInset.left + m_contentInset.right;
    // The half point of slack keeps fractional sizes from making content that fits scrollable.
    // Content that does fit can still be dragged if it bounces and is set to do so on this axis.
    return span > bounds().width() + 0.5 || (m_bounces && m_alwaysBounceHorizontal);
}

bool ScrollView::canScrollVertically() const
{
    if (!m_scrollEnabled)
        return false;
    const qreal span = m_contentSize.height() + m_contentInset.top + m_contentInset.bottom;
    return span > bounds().height() + 0.5 || (m_bounces && m_alwaysBounceVertical);
}

// Declining returns false and leaves the content alone; the delegate is asked after the view's own
// switches. The horizontal offset is kept.
bool ScrollView::scrollToTopFromStatusBar()
{
    if (!m_scrollsToTop || !m_scrollEnabled)
        return false;
    if (ScrollViewDelegate* d = delegate()) {
        if (!d->scrollViewShouldScrollToTop(this))
            return false;
    }
    const QPointF top(contentOffset().x(), minimumContentOffset().y());
    m_scrollingToTop = true;
    setContentOffset(top, true);
    return true;
}

void ScrollView::originMaybeChanged()
{
    const QPointF origin = bounds().topLeft();
    // frameChanged also arrives for changes that leave the origin alone, such as a resize. Those
    // move the indicators but are not scrolling, so no one is told.
    if (origin == m_lastOrigin) {
        updateIndicators();
        return;
    }
    m_lastOrigin = origin;
    updateIndicators();
    didChangeContentOffset();
    Q_EMIT contentOffsetChanged(origin);
    if (ScrollViewDelegate* d = delegate())
        d->scrollViewDidScroll(this);
}

// --- Touches ---------------------------------------------------------------------

bool ScrollView::touchShouldScroll(View*) const
{
    // A subclass can refuse depending on the view that was touched. The tracker asks once, at
    // touch down, and a refusal keeps this view out of the whole touch.
    return true;
}

bool ScrollView::beginCrossDrag(const QPointF&, const QPointF&, View*)
{
    // Until a subclass returns true here, the two handlers below are not called. Once it does,
    // crossDragMoved gets the full distance from the touch down each time, not the step since the
    // last move.
    return false;
}

void ScrollView::crossDragMoved(const QPointF&) {}

void ScrollView::crossDragEnded(const QPointF&, const QPointF&, bool) {}

void ScrollView::stopMotion()
{
    // Deceleration is dropped here without telling the delegate, unlike in panTouchBegan and
    // finishDeceleration. startDeceleration relies on m_decelerating being cleared here to notice
    // a delegate that stopped the motion from within its callback.
    m_decelerator.stop();
    m_wheelGlide.stop();
    m_insetTween.cancel();
    if (m_scrollTween.isRunning())
        m_scrollTween.cancel();
    m_scrollingToTop = false;
    m_decelerating = false;
}

void ScrollView::panTouchBegan()
{
    // A finger on a moving scroll view stops it where it is; a bounce in
    // progress is held, to go on when the finger lifts.
    const bool wasDecelerating = m_decelerating;
    m_decelerator.stop();
    m_wheelGlide.stop();
    if (m_scrollTween.isRunning())
        m_scrollTween.cancel();
    m_scrollingToTop = false;
    m_decelerating = false;
    // The flag is remembered above and reported only here, so the delegate is called when the
    // motion has already stopped and the view's state agrees with the message.
    if (wasDecelerating) {
        if (ScrollViewDelegate* d = delegate())
            d->scrollViewDidEndDecelerating(this);
    }
    setTracking(true);
}

// Ends a touch that did not become this view's drag. If the finger had caught the content past an
// edge, a deceleration with no velocity and no target springs it home; one already running is left
// alone.
void ScrollView::panTouchEnded()
{
    setTracking(false);
    if (!m_dragging && !m_decelerating && isOutsideLimits())
        startDeceleration(QPointF(), std::nullopt);
}

void ScrollView::panBegan(const QPointF& point, double time)
{
    m_dragging = true;
    // Taken before any movement, and it may lie past an edge if the finger caught a bounce;
    // panMoved allows for that.
    m_dragStartOffset = contentOffset();
    // The drag counts from where the finger went down (m_dragStartPoint), so
    // the content catches up with the slop at once, as on the platform.
    m_samples.clear();
    // The first sample is there from the start, so panEnded can read the last one without checking
    // for an empty list.
    m_samples << Sample{time, point};
    m_lockX = m_lockY = false;
    showIndicators(true);
    if (ScrollViewDelegate* d = delegate())
        d->scrollViewWillBeginDragging(this);
}

QPointF ScrollView::rubberBanded(const QPointF& raw) const
{
    const QPointF lo = minimumContentOffset();
    const QPointF hi = maximumContentOffset();
    // Within the limits a value passes unchanged. Past them it is rubber-banded from the nearer
    // edge, or held at that edge when bouncing is off.
    auto axis = [this](qreal v, qreal a, qreal b, qreal dim) {
        if (v < a)
            return m_bounces ? a - rubberBand(a - v, dim) : a;
        if (v > b)
            return m_bounces ? b + rubberBand(v - b, dim) : b;
        return v;
    };
    return QPointF(axis(raw.x(), lo.x(), hi.x(), bounds().width()), axis(raw.y(), lo.y(), hi.y(), bounds().height()));
}

void ScrollView::panMoved(const QPointF& point, double time)
{
    if (!m_dragging)
        return;
    QPointF d = point - m_dragStartPoint;
    // The first move settles the direction for the whole drag: m_lockY holds the vertical axis
    // still when the finger went mainly sideways, m_lockX the reverse. panBegan clears both.
    if (m_directionalLock && !m_lockX && !m_lockY) {
        if (std::abs(d.x()) > std::abs(d.y()))
            m_lockY = true;
        else
            m_lockX = true;
    }
    if (!canScrollHorizontally() || m_lockX)
        d.setX(0);
    if (!canScrollVertically() || m_lockY)
        d.setY(0);
    // Where the offset would be without the edges, measured from where the
    // drag started (inside the limits the content follows the finger 1:1).
    const QPointF start = clampedOffset(m_dragStartOffset);
    // How far past an edge the content already was when the drag began. It is a banded distance,
    // so it has to be turned back into finger travel before the new movement is added; otherwise
    // it would be banded twice and the content would jump.
    const QPointF startExcess = m_dragStartOffset - start;
    auto unband = [](qreal excess, qreal dim) {
        // Inverse of the rubber band, so a drag that starts pulled keeps its pull.
        if (dim <= 0 || excess == 0)
            return excess;
        const qreal sign = excess < 0 ? -1 : 1;
        // Keeps the divisor below from reaching zero when the excess is as large as the view. In
        // the normal range, 49.55 points of excess in a 500-point view come back as 100 points of
        // pull.
        const qreal e = std::min(std::abs(excess), dim * 0.999);
        return sign * (dim / (1 - e / dim) - dim) / 0.55;
    };
    const QPointF raw = start
        + QPointF(unband(startExcess.x(), bounds().width()), unband(startExcess.y(), bounds().height())) - d;
    // The whole distance is worked out anew on each move, not added step by step, so no error
    // builds up. From offset 0 in a 500-point view with limits of 0 to 1000, a finger 100 points
    // down gives a raw -100, shown as about -49.5.
    setContentOffset(rubberBanded(raw));
    m_samples << Sample{time, point};
    // Old samples are shed but two are kept at least; releaseVelocity applies its own, shorter
    // window.
    while (m_samples.size() > 2 && time - m_samples.first().time > 0.15)
        m_samples.removeFirst();
}

QPointF ScrollView::releaseVelocity(double endTime) const
{
    // Finger velocity over the last tenth of a second; none after a pause.
    QList<Sample> recent;
    for (const Sample& s : m_samples) {
        if (endTime - s.time <= 0.1)
            recent << s;
    }
    if (recent.size() < 2)
        return QPointF();
    // The floor of 8 ms stops two samples with nearly the same time from giving an enormous speed.
    // A finger that went up 40 points in 0.08 s moves at -500 points per second, returned as 500
    // because the offset grows.
    const double dt = std::max(0.008, recent.last().time - recent.first().time);
    QPointF v = (recent.last().point - recent.first().point) / dt;
    v.setX(std::clamp(v.x(), -kMaxVelocity, kMaxVelocity));
    v.setY(std::clamp(v.y(), -kMaxVelocity, kMaxVelocity));
    // Content moves against the finger.
    return -v;
}

QPointF ScrollView::pagingTarget(const QPointF& velocity) const
{
    const QSizeF page = bounds().size();
    const QPointF o = contentOffset();
    auto axis = [](qreal offset, qreal v, qreal size, qreal start) {
        if (size <= 0)
            return offset;
        const qreal pos = (offset - start) / size;
        qreal index;
        // A flick faster than 250 points per second goes to the next page boundary in its
        // direction; a slower release takes the nearest. With 320-point pages from 0 and an offset
        // of 400, the position is 1.25: a velocity of 300 gives page 2 at 640, while 0 or -300
        // gives page 1 at 320.
        if (v > 250)
            index = std::ceil(pos);
        else if (v < -250)
            index = std::floor(pos);
        else
            index = std::round(pos);
        return start + index * size;
    };
    // Pages are counted from the minimum offset, so a left inset of 10 puts the first one at -10.
    // The clamp keeps a flick at the last page from aiming beyond the content.
    const QPointF lo = minimumContentOffset();
    return clampedOffset(QPointF(axis(o.x(), velocity.x(), page.width(), lo.x()),
                                 axis(o.y(), velocity.y(), page.height(), lo.y())));
}

// Settles where the content goes after a drag. The delegate may move the resting point before the
// decision to decelerate is made, and is then told of that decision.
void ScrollView::panEnded(const QPointF& point, double time, bool cancelled)
{
    if (!m_dragging) {
        panTouchEnded();
        return;
    }
    // A lift at the last known point adds no sample, so after a pause the old ones fall outside
    // the velocity window and the content does not fly off. A cancelled touch neither moves the
    // content nor passes on any speed.
    if (!cancelled && point != m_samples.last().point)
        panMoved(point, time);
    QPointF velocity = cancelled ? QPointF() : releaseVelocity(time);
    if (!canScrollHorizontally() || m_lockX)
        velocity.setX(0);
    if (!canScrollVertically() || m_lockY)
        velocity.setY(0);
    setTracking(false);

    std::optional<QPointF> target;
    QPointF projected;
    if (m_pagingEnabled) {
        target = pagingTarget(velocity);
        projected = *target;
    } else {
        // Where friction alone would bring the content to rest.
        const qreal k = m_decelerationRate / (1 - m_decelerationRate) / 1000.0;
        projected = clampedOffset(contentOffset() + velocity * k);
    }
    if (ScrollViewDelegate* d = delegate()) {
        QPointF asked = projected;
        // The platform reports points per millisecond here.
        d->scrollViewWillEndDragging(this, velocity / 1000.0, &asked);
        // A target is set only if the delegate changed the value. Otherwise an unpaged view keeps
        // none and coasts by friction, so the projection is just a forecast for the delegate.
        if (asked != projected)
            target = clampedOffset(asked);
    }
    const bool moving = std::abs(velocity.x()) >= kStopVelocity * 5 || std::abs(velocity.y()) >= kStopVelocity * 5;
    // With a target, the speed does not matter, only whether there is distance left to cover.
    // Content past an edge has to return in any case.
    const bool willDecelerate = isOutsideLimits() || (target && *target != contentOffset()) || (!target && moving);
    if (ScrollViewDelegate* d = delegate())
        d->scrollViewDidEndDragging(this, willDecelerate);
    // Cleared after the callback, so an inset the delegate sets on release does not yet clamp the
    // offset. Pulled content then goes smoothly to its new resting place instead of jumping there.
    m_dragging = false;
    if (willDecelerate) {
        startDeceleration(velocity, target);
    } else {
        m_indicatorHide.start();
    }
}

void ScrollView::startDeceleration(const QPointF& velocity, std::optional<QPointF> target)
{
    m_velocity = velocity;
    // The motion runs on this copy and not on the content offset read back at each step, so it
    // depends only on its own state from here on.
    m_position = contentOffset();
    m_target = target;
    m_decelerating = true;
    showIndicators(true);
    if (ScrollViewDelegate* d = delegate())
        d->scrollViewWillBeginDecelerating(this);
    if (!m_decelerating)
        return;  // the delegate stopped it
    m_decelerator.start([this](double dt) { return decelerationStep(dt); });
}

// Advances both axes by one frame and returns false once both have come to rest. With a target
// each axis is sprung toward it; without one it is sprung from beyond an edge and slowed by
// friction inside the limits.
bool ScrollView::decelerationStep(double dt)
{
    const QPointF lo = minimumContentOffset();
    const QPointF hi = maximumContentOffset();
    const qreal omega = std::sqrt(kSpringStiffness);
    // Cuts the frame into steps of 2 ms at most, which keeps the spring stable and its path much
    // the same at different frame rates. A frame of 16.7 ms becomes 9 steps of about 1.85 ms.
    const int steps = std::max(1, int(std::ceil(dt / 0.002)));
    const double h = dt / steps;
    // An axis that cannot scroll still takes part if it lies outside the limits, for instance
    // after the content shrank; otherwise it would stay stuck there.
    const bool axisOn[2] = {canScrollHorizontally() || m_position.x() != clampedOffset(m_position).x(),
                            canScrollVertically() || m_position.y() != clampedOffset(m_position).y()};
    bool settled = true;
    for (int a = 0; a < 2; ++a) {
        qreal x = a == 0 ? m_position.x() : m_position.y();
        qreal v = a == 0 ? m_velocity.x() : m_velocity.y();
        const qreal min = a == 0 ? lo.x() : lo.y();
        const qreal max = a == 0 ? hi.x() : hi.y();
        if (!axisOn[a]) {
            v = 0;
        } else {
            for (int i = 0; i < steps; ++i) {
                // Chosen anew in each small step, so a fling can pass from friction to spring in
                // the middle of a frame as it crosses an edge.
                std::optional<qreal> home;
                if (m_target)
                    home = std::clamp(a == 0 ? m_target->x() : m_target->y(), min, max);
                else if (x < min)
                    home = min;
                else if (x > max)
                    home = max;
                if (home) {
                    // Critically damped spring toward home.
                    const qreal acc = -kSpringStiffness * (x - *home) - 2 * omega * v;
                    v += acc * h;
                    const qreal before = x;
                    x += v * h;
                    // Coming back from a bounce, stop at the edge rather than cross it.
                    if (!m_target && ((before < min && x >= min) || (before > max && x <= max))) {
                        x = *home;
                        v = 0;
                    }
                } else {
                    v *= std::pow(m_decelerationRate, h * 1000.0);
                    const qreal before = x;
                    x += v * h;
                    // Looks at the step that crosses an edge. With bouncing on, the content goes
                    // past with its speed intact and the spring takes over at the next step; with
                    // it off, it stops dead at the edge.
                    if ((x < min && before >= min) || (x > max && before <= max)) {
                        if (!m_bounces) {
                            x = std::clamp(x, min, max);
                            v = 0;
                        }
                    }
                }
            }
            const qreal rest = m_target ? std::clamp(a == 0 ? m_target->x() : m_target->y(), min, max)
                                        : std::clamp(x, min, max);
            // Both conditions are needed: a spring has no speed at its turning point far from
            // home, and passes home at full speed.
            const bool axisSettled = std::abs(v) < kStopVelocity && std::abs(x - rest) < 0.5;
            if (axisSettled) {
                // Snaps away the last half point when there is a place to be; content that merely
                // coasted to a stop stays where friction left it.
                x = (m_target || x < min || x > max) ? rest : x;
                v = 0;
            } else {
                settled = false;
            }
        }
        if (a == 0) {
            m_position.setX(x);
            m_velocity.setX(v);
        } else {
            m_position.setY(x);
            m_velocity.setY(v);
        }
    }
    if (settled) {
        // Rest on whole pixels, as the platform does.
        const QPointF p(std::round(m_position.x() * kMainScreenScale) / kMainScreenScale,
                        std::round(m_position.y() * kMainScreenScale) / kMainScreenScale);
        // Rounding to pixels happens once, at the end; at a scale of 2, 100.3 becomes 100.5.
        // Rounding during the motion would make slow movement uneven.
        setContentOffset(p);
        finishDeceleration();
        return false;
    }
    setContentOffset(m_position);
    return true;
}

void ScrollView::finishDeceleration()
{
    m_decelerator.stop();
    m_target.reset();
    // The final offset change has just called the delegate, which may have stopped the motion
    // itself; the end is then not reported. The flag is cleared before the callback, so the
    // delegate can start a new motion from there.
    if (!m_decelerating)
        return;
    m_decelerating = false;
    m_indicatorHide.start();
    if (ScrollViewDelegate* d = delegate())
        d->scrollViewDidEndDecelerating(this);
}

// --- Wheel -------------------------------------------------------------------------

void ScrollView::wheelEvent(QWheelEvent* event)
{
    // A turn can be shared among nested scroll views: each takes what it can from remaining and
    // leaves the rest to the views around it. When no pass is under way, one is made from this
    // event alone.
    WheelPass* pass = WheelPass::current();
    WheelPass own;
    if (!pass) {
        own = WheelPass::of(event);
        pass = &own;
    }
    const QPointF delta = pass->remaining;

    if ((event->modifiers() & Qt::ControlModifier) && delegate() && delegate()->viewForZoomingInScrollView(this)
        && m_maxZoom > m_minZoom) {
        // Raising a constant to the distance makes equal turns scale by equal ratios, and turning
        // back undoes a turn exactly. A remaining y of -120 enlarges by about 1.2.
        const qreal factor = std::pow(1.0015, -delta.y());
        const QPointF anchor = event->position() + bounds().topLeft();
        applyZoom(m_zoomScale * factor, anchor);
        pass->remaining = QPointF();
        event->accept();
        return;
    }
    // A finger dragging the content holds it; the turn is dropped.
    if (m_dragging) {
        event->accept();
        return;
    }
    // What this view can take of the turn, from where it is headed (a
    // bounce or a pulled edge is left at once: no band stays behind).
    const QPointF base = m_wheelGlide.isRunning() ? m_wheelTarget : clampedOffset(contentOffset());
    QPointF want = delta;
    if (!canScrollHorizontally())
        want.setX(0);
    if (!canScrollVertically())
        want.setY(0);
    QPointF target = clampedOffset(base + want);
    if (m_pagingEnabled && pass->notches) {
        // A notch turns a page.
        const QPointF lo = minimumContentOffset();
        auto page = [](qreal from, qreal step, qreal size, qreal start) {
            if (step == 0 || size <= 0)
                return from;
            // Steps one page from the nearest page, whatever the size of the notch. An axis
            // without movement keeps its place.
            return start + (std::round((from - start) / size) + (step > 0 ? 1 : -1)) * size;
        };
        target = clampedOffset(QPointF(page(base.x(), want.x(), bounds().width(), lo.x()),
                                       page(base.y(), want.y(), bounds().height(), lo.y())));
    }
    const QPointF taken = target - base;
    // With the limit at 1000 and a base of 950, a turn of 120 takes 50 and leaves 70. The event is
    // then ignored further down so that an outer view can use those 70 points.
    pass->remaining = delta - taken;
    // A page is usually longer than a notch: a 320-point page turned by a notch of 120 would leave
    // -200, which would push the outer views backwards.
    if (m_pagingEnabled && pass->notches) {
        // A page turned takes the whole notch on its axis.
        if (taken.x() != 0)
            pass->remaining.setX(0);
        if (taken.y() != 0)
            pass->remaining.setY(0);
    }
    // Less than a point left over is no turn for the views around.
    if (std::abs(pass->remaining.x()) < 0.01 && std::abs(pass->remaining.y()) < 0.01)
        pass->remaining = QPointF();
    // The second test matters for content pulled past an edge: nothing is taken from the turn, but
    // the offset still has to travel back to the limit.
    if (taken.isNull() && target == contentOffset()) {
        event->ignore();  // an outer scroll view may have it
        return;
    }
    if (pass->remaining.isNull())
        event->accept();
    else
        event->ignore();

    m_decelerator.stop();
    // Tells the delegate that the swipe's deceleration is over before the wheel begins to move the
    // content.
    if (m_decelerating)
        finishDeceleration();
    if (m_scrollTween.isRunning())
        m_scrollTween.cancel();
    showIndicators(true);
    m_wheelTarget = target;
    // Toward the target: quick start, soft stop. It ends as a swipe's
    // deceleration does (a paged view settles its page on that).
    auto glide = [this](double dt) {
        const QPointF o = contentOffset();
        const QPointF d = m_wheelTarget - o;
        if (std::abs(d.x()) < 0.5 && std::abs(d.y()) < 0.5) {
            setContentOffset(m_wheelTarget);
            m_indicatorHide.start();
            if (ScrollViewDelegate* delegate = this->delegate())
                delegate->scrollViewDidEndDecelerating(this);
            return false;
        }
        // The exponential covers the same share of the distance for the same time at any frame
        // rate, about 23 percent in a sixtieth of a second. It would never quite arrive, hence the
        // snap at half a point above.
        setContentOffset(o + d * (1.0 - std::exp(-dt * 16.0)));
        return true;
    };
    if (!pass->notches) {
        // A touchpad's pixels come in small steps already: follow them. A
        // paged view settles on the nearest page once the fingers rest.
        m_wheelGlide.stop();
        setContentOffset(target);
        m_indicatorHide.start();
        if (m_pagingEnabled) {
            // Each further pixel event stops the glide and starts again with a fresh counter, so
            // the 0.15 s run from the last movement. The counter is on the heap so that copies of
            // the callback share it.
            auto idle = std::make_shared<double>(0);
            m_wheelGlide.start([this, idle, glide](double dt) {
                if (*idle < 0.15) {
                    *idle += dt;
                    // With no velocity, pagingTarget picks the nearest page; from then on the same
                    // glide as for a notched wheel carries the content there.
                    if (*idle >= 0.15)
                        m_wheelTarget = pagingTarget(QPointF());
                    return true;
                }
                return glide(dt);
            });
        }
        return;
    }
    // A running glide is not restarted, since it reads m_wheelTarget at every frame and has
    // already been redirected.
    if (!m_wheelGlide.isRunning())
        m_wheelGlide.start(glide);
}

// --- Zoom ----------------------------------------------------------------------------

void ScrollView::applyZoom(qreal scale, const std::optional<QPointF>& anchor)
{
    // Sets transform, size and offset in one go. Needs a delegate that names a view to zoom;
    // without one nothing changes.
    ScrollViewDelegate* d = delegate();
    View* view = d ? d->viewForZoomingInScrollView(this) : nullptr;
    if (!view)
        return;
    scale = std::clamp(scale, m_minZoom, m_maxZoom);
    const qreal old = m_zoomScale;
    const QSizeF base = view->bounds().size();
    view->setTransform(QTransform::fromScale(scale, scale));
    // A transform scales about the view's centre, so the centre is moved to half the scaled size;
    // that keeps the top left corner at the content's origin.
    view->setCenter(QPointF(base.width() * scale / 2, base.height() * scale / 2));
    m_zoomScale = scale;
    setContentSize(QSizeF(base.width() * scale, base.height() * scale));
    // Keeps the content point under the anchor at the same place on screen, as far as the limits
    // allow. Going from scale 1 to 2 with the anchor at 150 and the offset at 100, the point is 50
    // into the view and moves to 300, so the offset becomes 250.
    if (anchor && old > 0) {
        const QPointF inView = *anchor - contentOffset();
        setContentOffset(clampedOffset(*anchor * (scale / old) - inView));
    } else {
        setContentOffset(clampedOffset(contentOffset()));
    }
    d->scrollViewDidZoom(this);
}

void ScrollView::setZoomScale(qreal scale, bool animated)
{
    ScrollViewDelegate* d = delegate();
    View* view = d ? d->viewForZoomingInScrollView(this) : nullptr;
    // With nothing to zoom yet, the value is only stored, without clamping or any callback.
    if (!view) {
        m_zoomScale = scale;
        return;
    }
    scale = std::clamp(scale, m_minZoom, m_maxZoom);
    if (!animated) {
        applyZoom(scale, std::nullopt);
        return;
    }
    const qreal from = m_zoomScale;
    m_zooming = true;
    d->scrollViewWillBeginZooming(this, view);
    // The zoomed view may be deleted during the animation; the delegate then gets null at the end
    // instead of a dangling pointer.
    QPointer<View> guard(view);
    m_zoomTween.run(
        0.3, Tween::Curve::EaseInOut, [this, from, scale](double p) { applyZoom(from + (scale - from) * p, std::nullopt); },
        [this, guard](bool) {
            m_zooming = false;
            if (ScrollViewDelegate* dd = delegate())
                dd->scrollViewDidEndZooming(this, guard.data(), m_zoomScale);
        });
}

void ScrollView::zoomToRect(const QRectF& rect, bool animated)
{
    // An empty rectangle would mean dividing by zero below.
    if (rect.isEmpty())
        return;
    // The smaller ratio makes the whole rectangle fit. The rectangle is in the zoomed view's own
    // unscaled coordinates: 160 by 160 in a 320 by 480 view gives ratios of 2 and 3, so the scale
    // is 2 if the zoom limits allow it.
    const qreal scale = std::clamp(std::min(bounds().width() / rect.width(), bounds().height() / rect.height()),
                                   m_minZoom, m_maxZoom);
    const QPointF target = clampedOffset(QPointF(rect.center().x() * scale - bounds().width() / 2,
                                                 rect.center().y() * scale - bounds().height() / 2));
    if (!animated) {
        applyZoom(scale, std::nullopt);
        setContentOffset(clampedOffset(target));
        return;
    }
    const qreal fromScale = m_zoomScale;
    const QPointF fromOffset = contentOffset();
    m_zoomTween.run(0.3, Tween::Curve::EaseInOut, [this, fromScale, scale, fromOffset, target](double p) {
        applyZoom(fromScale + (scale - fromScale) * p, std::nullopt);
        setContentOffset(fromOffset + (target - fromOffset) * p);
    });
}

// --- Indicators -------------------------------------------------------------------

void ScrollView::setShowsVerticalScrollIndicator(bool on)
{
    m_showsVertical = on;
    updateIndicators();
}

void ScrollView::setShowsHorizontalScrollIndicator(bool on)
{
    m_showsHorizontal = on;
    updateIndicators();
}

void ScrollView::flashScrollIndicators()
{
    showIndicators(true);
    // Has to come after showIndicators, which stops this timer.
    m_indicatorHide.start();
}

bool ScrollView::isShowingVerticalIndicator() const
{
    return m_verticalIndicator && !m_verticalIndicator->isHidden();
}

void ScrollView::showIndicators(bool show)
{
    // Stops a pending hide even when the visibility does not change, so that one left over from an
    // earlier scroll cannot hide the bars in the middle of a new one. Whoever shows them must
    // start the timer again when the motion ends.
    m_indicatorHide.stop();
    if (m_indicatorsVisible == show)
        return;
    m_indicatorsVisible = show;
    updateIndicators();
}

void ScrollView::didAddSubview(View* subview)
{
    View::didAddSubview(subview);
    // Keep the indicators above content added later.
    if (subview != m_verticalIndicator && subview != m_horizontalIndicator && m_indicatorsVisible)
        updateIndicators();
}

void ScrollView::updateIndicators()
{
    // Making or raising an indicator alters the subviews, which can lead back here through
    // didAddSubview. While make() runs, the member pointers are not yet set, so the test there
    // cannot recognise the new indicator and this flag is what ends the recursion.
    if (m_updatingIndicators)
        return;
    m_updatingIndicators = true;
    updateIndicatorFrames();
    m_updatingIndicators = false;
}

void ScrollView::updateIndicatorFrames()
{
    // The indicators are subviews and so lie in content coordinates. Their frames include the
    // bounds origin and have to be set again at each change of offset for them to seem fixed on
    // screen.
    const QRectF b = bounds();
    const bool wantV = m_indicatorsVisible && m_showsVertical && m_contentSize.height() > 0
        && m_contentSize.height() + m_contentInset.top + m_contentInset.bottom > b.height();
    const bool wantH = m_indicatorsVisible && m_showsHorizontal && m_contentSize.width() > 0
        && m_contentSize.width() + m_contentInset.left + m_contentInset.right > b.width();
    auto make = [this]() {
        auto* v = new View(this);
        v->setUserInteractionEnabled(false);
        v->setCornerRadius(kIndicatorThickness / 2);
        return v;
    };
    const QColor colour = m_indicatorStyle == ScrollIndicatorStyle::White ? QColor(255, 255, 255, 90)
                                                                          : QColor(0, 0, 0, 90);
    // Built the first time they are needed, and afterwards hidden rather than deleted.
    if (wantV && !m_verticalIndicator)
        m_verticalIndicator = make();
    if (wantH && !m_horizontalIndicator)
        m_horizontalIndicator = make();
    auto front = [this](View* v) {
        // Either indicator on top is good enough. If each insisted on being last, the two would
        // swap places at every update.
        if (!subviews().isEmpty() && subviews().last() != v && subviews().last() != m_verticalIndicator
            && subviews().last() != m_horizontalIndicator)
            bringSubviewToFront(v);
    };
    if (m_verticalIndicator) {
        if (m_verticalIndicator->isHidden() != !wantV)
            m_verticalIndicator->setHidden(!wantV);
        if (wantV) {
            // Adding the top inset to the origin makes the offset 0 at the upper resting position,
            // and the insets are part of the total, so the bar reaches the end of its track
            // exactly at maximumContentOffset.
            const IndicatorSpan s = indicatorSpan(
                b.y() + m_indicatorInsets.top + kIndicatorMargin,
                b.height() - m_indicatorInsets.top - m_indicatorInsets.bottom - 2 * kIndicatorMargin, b.height(),
                m_contentSize.height() + m_contentInset.top + m_contentInset.bottom, b.y() + m_contentInset.top);
            m_verticalIndicator->setBackgroundColor(colour);
            m_verticalIndicator->setFrame(
                QRectF(b.right() - kIndicatorThickness - kIndicatorMargin, s.start, kIndicatorThickness, s.length));
            front(m_verticalIndicator);
        }
    }
    if (m_horizontalIndicator) {
        if (m_horizontalIndicator->isHidden() != !wantH)
            m_horizontalIndicator->setHidden(!wantH);
        if (wantH) {
            const IndicatorSpan s = indicatorSpan(
                b.x() + m_indicatorInsets.left + kIndicatorMargin,
                b.width() - m_indicatorInsets.left - m_indicatorInsets.right - 2 * kIndicatorMargin, b.width(),
                m_contentSize.width() + m_contentInset.left + m_contentInset.right, b.x() + m_contentInset.left);
            m_horizontalIndicator->setBackgroundColor(colour);
            m_horizontalIndicator->setFrame(
                QRectF(s.start, b.bottom() - kIndicatorThickness - kIndicatorMargin, s.length, kIndicatorThickness));
            front(m_horizontalIndicator);
        }
    }
}

void ScrollView::layoutSubviews()
{
    View::layoutSubviews();
    updateIndicators();
}

} // namespace platform
