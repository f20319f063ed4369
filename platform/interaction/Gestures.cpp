/*
 * Turns the view layer's touches into taps, long presses, swipes, pans and pinches. A process-wide
 * arena observes touches, offers each new one to the recognizers on the hit view and its
 * ancestors, and passes later events to those that took it. handle() refreshes the tracked
 * positions and then calls the subclass, which reports progress through setState(). Leaving
 * Possible for a first success needs the arena's claim(), which fails the waiting rivals.
 * Positions stay in root coordinates until a caller asks for a view's. A finished recognizer goes
 * back to Possible only when its last finger is up, so each tracked touch has to end or be
 * cancelled.
 */
#include "platform/interaction/Gestures.h"

#include <QHash>
#include <QLineF>
#include <algorithm>
#include <cmath>

#include "platform/ui/Control.h"

namespace platform {

// Hands touches to the recognizers of the views they begin in and settles
// which recognizer wins.
class GestureArena : public TouchObserver {
public:
    static GestureArena& instance()
    {
        // The first call registers the arena as touch observer, so it sees no touches until a
        // recognizer has been attached or looked up.
        static GestureArena* arena = [] {
            auto* a = new GestureArena;  // lives for the process
            View::addTouchObserver(a);
            return a;
        }();
        return *arena;
    }

    // Keyed by address; an entry turns null when its recognizer dies, so readers must test each
    // one.
    QHash<const View*, QList<QPointer<GestureRecognizer>>> attached;

    void touchEvent(TouchPhase phase, const TouchSet& touches, const TouchEvent& event) override
    {
        // Touches are handed on one at a time. Two fingers moving in one event therefore give a
        // pinch or a pan two calls, the first with the second finger still at its old position.
        for (Touch* t : touches) {
            if (phase == TouchPhase::Began)
                began(t);
            // The recognizers tracking this touch, in attachment order.
            QList<QPointer<GestureRecognizer>> interested;
            // Collected before any handler runs: actions may attach, detach or delete recognizers,
            // which would change the hash during iteration.
            for (auto it = attached.cbegin(); it != attached.cend(); ++it)
                for (const auto& r : it.value())
                    if (r && r->tracks(t))
                        interested << r;
            for (const auto& r : interested)
                if (r)
                    r->handle(phase, {t}, event);
        }
    }

    void began(Touch* t)
    {
        View* root = t->root();
        View* hit = t->view();
        if (!hit && root) {
            // A view busy with another touch got none; recognizers still do.
            hit = root->hitTest(root->convertPointFromView(t->locationInView(nullptr), root));
        }
        // Walking up from the hit view lets a recognizer on a container see touches that land in
        // its subviews.
        for (View* v = hit; v; v = v->superview()) {
            // A copy, because shouldReceiveTouch is caller code and may alter the attached lists.
            const auto list = attached.value(v);
            for (const auto& r : list) {
                if (!r || !r->isEnabled() || !v->isUserInteractionEnabled())
                    continue;
                const GestureState s = r->state();
                // A recognizer that has finished but still has a finger down takes no new touches
                // until it resets.
                if (s != GestureState::Possible && s != GestureState::Began && s != GestureState::Changed)
                    continue;
                if (leftToControl(r, hit))
                    continue;
                if (r->shouldReceiveTouch && !r->shouldReceiveTouch(r, t))
                    continue;
                // This only records the touch; touchEvent() then finds it through tracks() and
                // delivers Began.
                r->track(t);
            }
        }
    }

    // Applies to one-finger single taps only. With such a tap on a panel, a touch on a button
    // inside the panel is left to the button, while a touch on a plain label goes to the tap.
    static bool leftToControl(GestureRecognizer* r, View* hit)
    {
        auto* tap = qobject_cast<TapGestureRecognizer*>(r);
        if (!tap || tap->numberOfTouchesRequired() != 1 || tap->numberOfTapsRequired() != 1)
            return false;
        // The walk stops below the recognizer's own view, so a tap attached directly to a control
        // still works.
        for (View* v = hit; v && v != r->view(); v = v->superview())
            if (qobject_cast<Control*>(v))
                return true;
        return false;
    }

    static bool shareTouches(const GestureRecognizer* a, const GestureRecognizer* b)
    {
        // Lifted touches stay in m_touches until reset, so recognizers also compete over a finger
        // that is already up.
        for (const auto& x : a->m_touches)
            for (const auto& y : b->m_touches)
                if (x.id == y.id)
                    return true;
        return false;
    }

    // A yes from either side is enough; a recognizer without the callback counts as no.
    static bool simultaneous(GestureRecognizer* a, GestureRecognizer* b)
    {
        return (a->shouldRecognizeSimultaneously && a->shouldRecognizeSimultaneously(a, b))
            || (b->shouldRecognizeSimultaneously && b->shouldRecognizeSimultaneously(b, a));
    }

    QList<GestureRecognizer*> rivals(GestureRecognizer* r)
    {
        QList<GestureRecognizer*> out;
        for (auto it = attached.cbegin(); it != attached.cend(); ++it)
            for (const auto& o : it.value())
                if (o && o != r && shareTouches(r, o) && !simultaneous(r, o))
                    out << o.data();
        return out;
    }

    // Whether r may begin (or recognize); on yes its rivals fail.
    bool claim(GestureRecognizer* r)
    {
        // Both refusals, a rival already running and a no from shouldBegin, come before any rival
        // is changed, so a refused claim leaves the others as they were.
        const QList<GestureRecognizer*> others = rivals(r);
        for (GestureRecognizer* o : others)
            if (o->m_state == GestureState::Began || o->m_state == GestureState::Changed)
                return false;
        if (r->shouldBegin && !r->shouldBegin(r))
            return false;
        for (GestureRecognizer* o : others) {
            if (o->m_state == GestureState::Possible) {
                // Written directly, so the loser runs no actions and emits no signal.
                o->m_state = GestureState::Failed;
                // A rival with no finger down, such as a double tap between its taps, is reset
                // here because no event of its old touches will come to do it. One with fingers
                // down stays Failed until they lift.
                o->resetIfDone();
            }
        }
        return true;
    }
};

// --- GestureRecognizer ---------------------------------------------------------------

GestureRecognizer::GestureRecognizer(QObject* parent) : QObject(parent) {}

GestureRecognizer::~GestureRecognizer()
{
    // When the view itself is being destroyed, m_view is already null here and the destroyed
    // handler has dropped the list.
    detach();
}

// A recognizer sits on one view at a time, so attaching again moves it. Null just detaches it.
void GestureRecognizer::attachTo(View* view)
{
    detach();
    if (!view)
        return;
    m_view = view;
    setParent(view);
    auto& arena = GestureArena::instance();
    arena.attached[view] << this;
    // The list entry goes with the view.
    connect(view, &QObject::destroyed, this, [key = static_cast<const View*>(view)] {
        // The pointer serves only as a hash key, since the view is being torn down. Each
        // recognizer of the view has such a handler; the first removes the whole list and the rest
        // find nothing.
        GestureArena::instance().attached.remove(key);
    });
}

// Leaves the QObject parent alone: the old view still owns the recognizer until it is attached
// elsewhere or given another parent.
void GestureRecognizer::detach()
{
    if (!m_view)
        return;
    auto& arena = GestureArena::instance();
    auto it = arena.attached.find(m_view.data());
    if (it != arena.attached.end()) {
        it->removeAll(QPointer<GestureRecognizer>(this));
        // Drop dead entries as well.
        it->removeAll(QPointer<GestureRecognizer>());
        if (it->isEmpty())
            arena.attached.erase(it);
    }
    // Without this, attaching to the same view again would add a second handler.
    disconnect(m_view.data(), &QObject::destroyed, this, nullptr);
    m_view = nullptr;
}

QList<GestureRecognizer*> gestureRecognizers(const View* view)
{
    QList<GestureRecognizer*> out;
    for (const auto& r : GestureArena::instance().attached.value(view))
        if (r)
            out << r.data();
    return out;
}

int GestureRecognizer::addAction(const Action& action)
{
    // Ids count up from 1 and are not reused when an action is removed, so an old id cannot remove
    // a newer action.
    m_actions.append({m_nextAction, action});
    return m_nextAction++;
}

void GestureRecognizer::removeAction(int id)
{
    m_actions.removeIf([id](const ActionEntry& e) { return e.id == id; });
}

void GestureRecognizer::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    if (!enabled) {
        // Cancelled is reported while the touches are still tracked, so actions can read the
        // location; reset() then forgets them.
        if (m_state == GestureState::Began || m_state == GestureState::Changed)
            setState(GestureState::Cancelled);
        reset();
    }
}

bool GestureRecognizer::tracks(const Touch* touch) const
{
    // Matching goes by identifier, so no Touch pointer has to be kept between events.
    for (const auto& t : m_touches)
        if (t.id == touch->identifier())
            return true;
    return false;
}

void GestureRecognizer::track(Touch* touch)
{
    if (tracks(touch))
        return;
    m_root = touch->root();
    m_touches.append({touch->identifier(), touch->locationInView(nullptr), true});
}

void GestureRecognizer::updateTracked(const TouchSet& touches)
{
    for (Touch* t : touches)
        for (auto& tr : m_touches)
            if (tr.id == t->identifier()) {
                tr.location = t->locationInView(nullptr);
                // A lifted touch is marked, not removed: shareTouches() and touchLocations() still
                // need it until reset.
                if (t->phase() == TouchPhase::Ended || t->phase() == TouchPhase::Cancelled)
                    tr.down = false;
            }
}

int GestureRecognizer::downCount() const
{
    int n = 0;
    for (const auto& t : m_touches)
        n += t.down ? 1 : 0;
    return n;
}

QList<QPointF> GestureRecognizer::touchLocations() const
{
    QList<QPointF> out;
    for (const auto& t : m_touches)
        if (t.down)
            out << t.location;
    // With all fingers up, the last known positions are used, so an action run on Ended can still
    // ask where the gesture was.
    if (out.isEmpty())
        for (const auto& t : m_touches)
            out << t.location;
    return out;
}

QPointF GestureRecognizer::centroidInRoot() const
{
    const QList<QPointF> pts = touchLocations();
    // No touches gives (0, 0), which also avoids a division by zero.
    if (pts.isEmpty())
        return {};
    QPointF sum;
    for (const QPointF& p : pts)
        sum += p;
    return sum / qreal(pts.size());
}

QPointF GestureRecognizer::locationInView(const View* view) const
{
    const QPointF p = centroidInRoot();
    // If the root view is gone, the point comes back in window coordinates.
    return m_root ? m_root->convertPointToView(p, view) : p;
}

QPointF GestureRecognizer::locationOfTouch(int index, const View* view) const
{
    // The index counts fingers still down, in the order they were tracked, so it can shift when
    // one lifts.
    const QList<QPointF> pts = touchLocations();
    if (index < 0 || index >= pts.size())
        return {};
    return m_root ? m_root->convertPointToView(pts[index], view) : pts[index];
}

QList<Touch*> GestureRecognizer::currentTouches() const
{
    QList<Touch*> out;
    // The event is set only inside handle(). When a timer begins a long press the list is empty,
    // and setState() then cancels no deliveries.
    if (!m_event)
        return out;
    for (Touch* t : m_event->allTouches)
        if (tracks(t))
            out << t;
    return out;
}

void GestureRecognizer::handle(TouchPhase phase, const TouchSet& touches, const TouchEvent& event)
{
    if (!m_enabled)
        return;
    // Must come before the subclass call: in touchesEnded() the lifted finger is then already left
    // out of numberOfTouches().
    updateTracked(touches);
    // Saved and put back so that a nested handle() call leaves the outer event in place.
    const TouchEvent* saved = m_event;
    m_event = &event;
    // Actions may delete the recognizer; after the switch no member may be touched unless this
    // guard still holds.
    QPointer<GestureRecognizer> self(this);
    // A finished recognizer skips the subclass but still had its touches updated, which is how it
    // notices the last lift and resets.
    const bool live = m_state == GestureState::Possible || m_state == GestureState::Began
        || m_state == GestureState::Changed;
    if (live) {
        switch (phase) {
        case TouchPhase::Began:
            touchesBegan(touches, event);
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            touchesMoved(touches, event);
            break;
        case TouchPhase::Ended:
            touchesEnded(touches, event);
            break;
        case TouchPhase::Cancelled:
            touchesCancelled(touches, event);
            break;
        }
    }
    if (!self)
        return;
    m_event = saved;
    resetIfDone();
}

void GestureRecognizer::resetIfDone()
{
    const bool terminal = m_state == GestureState::Ended || m_state == GestureState::Failed
        || m_state == GestureState::Cancelled;
    // Waiting for the last finger keeps a leftover one from starting a new gesture halfway.
    if (terminal && downCount() == 0)
        reset();
}

void GestureRecognizer::touchesCancelled(const TouchSet&, const TouchEvent&)
{
    // Only a running gesture becomes Cancelled, which continuous recognizers report. One still
    // waiting fails silently.
    if (m_state == GestureState::Began || m_state == GestureState::Changed)
        setState(GestureState::Cancelled);
    else
        setState(GestureState::Failed);
}

void GestureRecognizer::reset()
{
    // Set directly, so going back to Possible runs no actions and emits no signal.
    m_state = GestureState::Possible;
    m_touches.clear();
    resetState();
}

void GestureRecognizer::setState(GestureState state)
{
    // Changed may repeat, since each movement is news; other repeats are dropped.
    if (state == m_state && state != GestureState::Changed)
        return;
    // A continuous gesture claims at Began, a discrete one at Ended. The Ended of a running
    // continuous gesture needs no claim, as it has already won.
    const bool claiming = m_state == GestureState::Possible
        && (state == GestureState::Began || (state == GestureState::Ended && !isContinuous()));
    if (claiming && !GestureArena::instance().claim(this)) {
        // A refused claim ends in Failed without a report, so callers must not assume they got the
        // state they asked for.
        m_state = GestureState::Failed;
        return;
    }
    // Stored before deliveries are cancelled and actions run, so code called from there reads the
    // new state.
    m_state = state;
    if (claiming && m_cancelsTouches) {
        for (Touch* t : currentTouches())
            t->cancelDelivery();
        // Touches of this gesture that the current event does not carry
        // stay with their views; they end on their own.
    }
    const bool report = state == GestureState::Began || state == GestureState::Changed
        || state == GestureState::Ended || (state == GestureState::Cancelled && isContinuous());
    if (!report)
        return;
    QPointer<GestureRecognizer> self(this);
    Q_EMIT stateChanged(state);
    // A copy, so actions may add or remove actions. One removed during this loop still runs this
    // time.
    const QList<ActionEntry> actions = m_actions;
    for (const ActionEntry& e : actions) {
        if (!self)
            return;
        e.action(this);
    }
}

// --- Tap ------------------------------------------------------------------------------------

namespace {
constexpr qreal kTapSlop = 10;
constexpr qreal kNextTapSlop = 40;
// Counted from lifting one tap to touching down for the next; the time a finger is held does not
// count.
constexpr int kMultiTapWaitMs = 350;
} // namespace

TapGestureRecognizer::TapGestureRecognizer(QObject* parent) : GestureRecognizer(parent)
{
    m_wait.setSingleShot(true);
    m_wait.setInterval(kMultiTapWaitMs);
    connect(&m_wait, &QTimer::timeout, this, [this] {
        if (state() == GestureState::Possible && m_tapsDone > 0) {
            setState(GestureState::Failed);
            // No finger is down between taps, so no event would trigger resetIfDone(); the reset
            // is done by hand.
            reset();
        }
    });
}

TapGestureRecognizer::TapGestureRecognizer(View* view, const Action& action, int taps)
    : TapGestureRecognizer(static_cast<QObject*>(nullptr))
{
    // Values below 1 become 1. The view given to attachTo() becomes the owner, hence the null
    // parent above.
    setNumberOfTapsRequired(taps);
    addAction(action);
    attachTo(view);
}

void TapGestureRecognizer::touchesBegan(const TouchSet& touches, const TouchEvent&)
{
    m_wait.stop();
    // The first finger of the first tap sets the reference point. After a tap at (100, 100), one
    // at (130, 120) is about 36 points away and passes this check; one at (140, 110) is about 41
    // away and fails.
    if (m_down == 0 && m_tapsDone == 0)
        m_start = touches.first()->locationInView(nullptr);
    else if (m_down == 0 && QLineF(m_start, touches.first()->locationInView(nullptr)).length() > kNextTapSlop) {
        // The next tap landed too far from the first.
        setState(GestureState::Failed);
        return;
    }
    m_down += int(touches.size());
    // The most fingers down together in this tap; touchesEnded() needs it because m_down is back
    // at 0 by then.
    m_maxDown = qMax(m_maxDown, m_down);
    if (m_down > m_fingers)
        setState(GestureState::Failed);
}

void TapGestureRecognizer::touchesMoved(const TouchSet& touches, const TouchEvent&)
{
    // Movement is measured from where the fingers went down.
    for (Touch* t : touches) {
        const QPointF p = t->locationInView(nullptr);
        if (m_fingers == 1 && QLineF(m_start, p).length() > kTapSlop) {
            setState(GestureState::Failed);
            return;
        }
    }
}

void TapGestureRecognizer::touchesEnded(const TouchSet& touches, const TouchEvent&)
{
    m_down -= int(touches.size());
    if (m_down > 0)
        return;
    m_down = 0;
    // A two-finger tap made with one finger has a maximum of 1 and fails here; too many fingers
    // already failed at touch-down.
    if (m_maxDown != m_fingers) {
        setState(GestureState::Failed);
        return;
    }
    m_maxDown = 0;
    ++m_tapsDone;
    // With two taps required, the first lift makes the count 1 and starts the wait, still in
    // Possible; the second makes it 2 and ends the gesture.
    if (m_tapsDone >= m_taps) {
        setState(GestureState::Ended);
        return;
    }
    m_wait.start();
}

void TapGestureRecognizer::resetState()
{
    m_wait.stop();
    m_tapsDone = 0;
    m_down = 0;
    m_maxDown = 0;
}

// --- Long press -------------------------------------------------------------------------------

LongPressGestureRecognizer::LongPressGestureRecognizer(QObject* parent) : GestureRecognizer(parent)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // The timer may fire after a rival's claim() failed this recognizer, which does not stop
        // the timer, so the state is checked again.
        if (state() == GestureState::Possible && numberOfTouches() == m_fingers)
            setState(GestureState::Began);
    });
}

LongPressGestureRecognizer::LongPressGestureRecognizer(View* view, const Action& action)
    : LongPressGestureRecognizer(static_cast<QObject*>(nullptr))
{
    addAction(action);
    attachTo(view);
}

void LongPressGestureRecognizer::touchesBegan(const TouchSet&, const TouchEvent&)
{
    if (numberOfTouches() > m_fingers) {
        setState(GestureState::Failed);
        return;
    }
    // The hold is timed from the moment the last required finger lands, and drift is measured from
    // the centroid at that moment. A duration of 0.5 gives 500 ms.
    if (numberOfTouches() == m_fingers) {
        m_start = centroidInRoot();
        m_timer.start(int(m_duration * 1000));
    }
}

void LongPressGestureRecognizer::touchesMoved(const TouchSet&, const TouchEvent&)
{
    // The drift limit applies only before the press begins; after that each move is reported as
    // Changed.
    if (state() == GestureState::Possible) {
        if (QLineF(m_start, centroidInRoot()).length() > m_allowable) {
            m_timer.stop();
            setState(GestureState::Failed);
        }
        return;
    }
    setState(GestureState::Changed);
}

void LongPressGestureRecognizer::touchesEnded(const TouchSet&, const TouchEvent&)
{
    m_timer.stop();
    // Any finger lifting ends the press, even if others stay down; before the timer has fired it
    // is a failure.
    if (state() == GestureState::Began || state() == GestureState::Changed)
        setState(GestureState::Ended);
    else
        setState(GestureState::Failed);
}

void LongPressGestureRecognizer::resetState()
{
    m_timer.stop();
}

// --- Swipe -------------------------------------------------------------------------------------

SwipeGestureRecognizer::SwipeGestureRecognizer(QObject* parent) : GestureRecognizer(parent) {}

SwipeGestureRecognizer::SwipeGestureRecognizer(View* view, unsigned direction, const Action& action)
    : SwipeGestureRecognizer(static_cast<QObject*>(nullptr))
{
    m_direction = direction;
    addAction(action);
    attachTo(view);
}

void SwipeGestureRecognizer::touchesBegan(const TouchSet&, const TouchEvent& event)
{
    if (numberOfTouches() > m_fingers) {
        setState(GestureState::Failed);
        return;
    }
    // Each added finger restarts both stroke and clock, so distance and time count from the last
    // finger down.
    m_start = centroidInRoot();
    m_startTime = event.timestamp;
}

// A mouse drag has no time limit: one that covers the stroke in its
// direction is a swipe at any speed (the mouse cannot flick as a finger can).
void SwipeGestureRecognizer::check(const TouchEvent& event)
{
    if (numberOfTouches() != m_fingers)
        return;
    // The touch router numbers the mouse's touch 0, fingers from 1000.
    const QList<Touch*> touches = currentTouches();
    // The empty test matters because all_of is true for an empty list.
    const bool mouse = !touches.isEmpty()
        && std::all_of(touches.begin(), touches.end(), [](const Touch* t) { return t->identifier() == 0; });
    const QPointF d = centroidInRoot() - m_start;
    struct Dir {
        unsigned bit;
        qreal along, across;
    };
    // For each direction, along is the distance covered that way and across the sideways drift; y
    // grows downwards.
    const Dir dirs[] = {
        {SwipeDirectionRight, d.x(), d.y()},
        {SwipeDirectionLeft, -d.x(), d.y()},
        {SwipeDirectionDown, d.y(), d.x()},
        {SwipeDirectionUp, -d.y(), d.x()},
    };
    for (const Dir& dir : dirs) {
        if (!(m_direction & dir.bit))
            continue;
        // A move of (60, 20) counts as right, since 60 reaches 50 and 20 is within half of 60. A
        // move of (60, 40) drifts too far.
        if (dir.along >= kMinimumDistance && std::abs(dir.across) <= dir.along / 2) {
            if (mouse || event.timestamp - m_startTime <= kMaximumDuration)
                setState(GestureState::Ended);
            else
                setState(GestureState::Failed);
            return;
        }
    }
    // There is no timer, so a finger that has run out of time fails at its next move.
    if (!mouse && event.timestamp - m_startTime > kMaximumDuration)
        setState(GestureState::Failed);
}

void SwipeGestureRecognizer::touchesMoved(const TouchSet&, const TouchEvent& event)
{
    check(event);
}

void SwipeGestureRecognizer::touchesEnded(const TouchSet&, const TouchEvent& event)
{
    check(event);
    if (state() == GestureState::Possible)
        setState(GestureState::Failed);
}

void SwipeGestureRecognizer::resetState()
{
    m_startTime = 0;
}

// --- Pan ----------------------------------------------------------------------------------------

namespace {
// The distance is not taken off afterwards: a pan that begins after 12 points reports a
// translation of 12 at once.
constexpr qreal kPanHysteresis = 10;
} // namespace

PanGestureRecognizer::PanGestureRecognizer(QObject* parent) : GestureRecognizer(parent) {}

PanGestureRecognizer::PanGestureRecognizer(View* view, const Action& action)
    : PanGestureRecognizer(static_cast<QObject*>(nullptr))
{
    addAction(action);
    attachTo(view);
}

QPointF PanGestureRecognizer::centroid() const
{
    return centroidInRoot();
}

void PanGestureRecognizer::touchesBegan(const TouchSet&, const TouchEvent& event)
{
    if (numberOfTouches() > m_max) {
        if (state() == GestureState::Possible)
            setState(GestureState::Failed);
        return;
    }
    // Adding a finger moves the centroid, not the translation.
    const QPointF c = centroid();
    // The first finger sets the origin. A later one shifts it by the centroid's jump: with origin
    // x 0 and a finger at 20, a second at 60 moves the centroid to 40 and the origin to 20, so the
    // translation stays 20.
    if (state() == GestureState::Possible && m_count == 0) {
        m_origin = c;
        m_velocity = QPointF();
    }
    else
        m_origin += c - m_lastCentroid;
    m_lastCentroid = c;
    m_lastTime = event.timestamp;
    m_count = numberOfTouches();
}

void PanGestureRecognizer::touchesMoved(const TouchSet&, const TouchEvent& event)
{
    const QPointF c = centroid();
    // At least 1 ms, so two events with the same timestamp do not divide by zero.
    const double dt = qMax(event.timestamp - m_lastTime, 0.001);
    const QPointF v = (c - m_lastCentroid) / dt;
    // Smoothed, so one odd frame does not dominate the release velocity.
    m_velocity = m_velocity.isNull() ? v : m_velocity * 0.3 + v * 0.7;
    m_lastCentroid = c;
    m_lastTime = event.timestamp;
    if (state() == GestureState::Possible) {
        // Centroid and velocity are kept up to date even while too few fingers are down to begin.
        if (numberOfTouches() < m_min)
            return;
        if (QLineF(m_origin, c).length() >= kPanHysteresis)
            setState(GestureState::Began);
        return;
    }
    setState(GestureState::Changed);
}

void PanGestureRecognizer::touchesEnded(const TouchSet&, const TouchEvent& event)
{
    if (numberOfTouches() > 0) {
        // A finger lifted: keep the translation continuous.
        const QPointF c = centroid();
        m_origin += c - m_lastCentroid;
        m_lastCentroid = c;
        m_count = numberOfTouches();
        // The pan goes on while enough fingers remain; otherwise it ends now, without waiting for
        // the rest to lift.
        if (m_count >= m_min)
            return;
    }
    // Fingers that rested over 0.1 s since the last move release with no speed.
    if (event.timestamp - m_lastTime > 0.1)
        m_velocity = QPointF();
    if (state() == GestureState::Began || state() == GestureState::Changed)
        setState(GestureState::Ended);
    else
        setState(GestureState::Failed);
}

void PanGestureRecognizer::resetState()
{
    // Translation and velocity stay readable until the next gesture starts.
    m_count = 0;
}

QPointF PanGestureRecognizer::vectorInView(const QPointF& v, const View* view) const
{
    View* root = view ? view->renderRoot() : nullptr;
    if (!view || !root)
        return v;
    // Subtracting the converted zero point cancels the view's offset and leaves its scale and
    // rotation. In a view at (100, 50) drawn at twice its size, (20, 0) becomes (-40, -25) minus
    // (-50, -25), which is (10, 0).
    return root->convertPointToView(v, view) - root->convertPointToView(QPointF(0, 0), view);
}

QPointF PanGestureRecognizer::translationInView(const View* view) const
{
    return vectorInView(m_lastCentroid - m_origin, view);
}

// Setting zero after each report lets a caller work with increments.
void PanGestureRecognizer::setTranslation(const QPointF& translation, const View* view)
{
    const QPointF current = translationInView(view);
    const QPointF delta = translation - current;
    // Move the origin by the delta taken back into the window's coordinates.
    View* root = view ? view->renderRoot() : nullptr;
    QPointF rootDelta = delta;
    if (view && root)
        rootDelta = view->convertPointToView(delta, root) - view->convertPointToView(QPointF(0, 0), root);
    // Translation is centroid minus origin, so the origin moves the opposite way: going from 30 to
    // 0 is a delta of -30 and moves the origin by +30.
    m_origin -= rootDelta;
}

QPointF PanGestureRecognizer::velocityInView(const View* view) const
{
    return vectorInView(m_velocity, view);
}

// --- Pinch ----------------------------------------------------------------------------------------

PinchGestureRecognizer::PinchGestureRecognizer(QObject* parent) : GestureRecognizer(parent) {}

PinchGestureRecognizer::PinchGestureRecognizer(View* view, const Action& action)
    : PinchGestureRecognizer(static_cast<QObject*>(nullptr))
{
    addAction(action);
    attachTo(view);
}

qreal PinchGestureRecognizer::distance() const
{
    const QList<QPointF> pts = touchLocations();
    // Zero stands for no usable pair; touchesMoved() ignores a start distance of zero.
    if (pts.size() < 2)
        return 0;
    return QLineF(pts[0], pts[1]).length();
}

// With a start distance of 100 and a scale of 1.5, setting 1 makes the start distance 150, so
// fingers 300 apart then read 2. A value of zero or less is stored without touching the start
// distance.
void PinchGestureRecognizer::setScale(qreal scale)
{
    // Later scales are relative to the new value.
    if (m_scale > 0 && scale > 0)
        m_startDistance = m_startDistance * m_scale / scale;
    m_scale = scale;
}

void PinchGestureRecognizer::touchesBegan(const TouchSet&, const TouchEvent& event)
{
    if (numberOfTouches() > 2) {
        if (state() == GestureState::Possible)
            setState(GestureState::Failed);
        return;
    }
    if (numberOfTouches() == 2) {
        // Scale is relative to the spacing when the second finger lands, so it is already off 1
        // when the pinch begins.
        m_startDistance = distance();
        m_lastTime = event.timestamp;
    }
}

void PinchGestureRecognizer::touchesMoved(const TouchSet&, const TouchEvent& event)
{
    if (numberOfTouches() != 2 || m_startDistance <= 0)
        return;
    const qreal s = distance() / m_startDistance;
    const double dt = qMax(event.timestamp - m_lastTime, 0.001);
    if (state() == GestureState::Possible) {
        // The fingers must spread or close a little before it is a pinch.
        if (std::abs(distance() - m_startDistance) < 8)
            return;
        // Must be computed before m_scale is overwritten. m_lastTime has not moved since the
        // second finger landed, so this first velocity is an average over that whole time: 1 to
        // 1.3 in 0.1 s gives 3.
        m_velocity = (s - m_scale) / dt;
        m_scale = s;
        m_lastTime = event.timestamp;
        setState(GestureState::Began);
        return;
    }
    m_velocity = (s - m_scale) / dt;
    m_scale = s;
    m_lastTime = event.timestamp;
    setState(GestureState::Changed);
}

void PinchGestureRecognizer::touchesEnded(const TouchSet&, const TouchEvent&)
{
    // Lifting either finger ends the pinch; the other stays tracked, and blocks a new pinch here,
    // until it lifts too.
    if (state() == GestureState::Began || state() == GestureState::Changed)
        setState(GestureState::Ended);
    else
        setState(GestureState::Failed);
}

void PinchGestureRecognizer::resetState()
{
    m_startDistance = 0;
    // Unlike a pan's translation, the scale is lost on reset, so it has to be read while the
    // gesture is reported.
    m_scale = 1;
    m_velocity = 0;
}

} // namespace platform
