/*
 * Animates views by running a caller's change block, noting which view properties differ
 * afterwards, putting the old values back and moving them to the new ones over time. Each moving
 * property, layer animation or view transition becomes one track in a single engine shared by the
 * whole process. A timer, or a clock advanced by hand, ticks the engine. Each tick turns elapsed
 * time into progress, passes that to the track's apply function and retires tracks whose time is
 * up. Completions are not called in place but queued, and run at the end of a tick, from the event
 * loop or on an explicit flush.
 */
#include "platform/interaction/Animation.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <map>
#include <memory>
#include <vector>

namespace platform {

// --- Timing curves -----------------------------------------------------------

namespace {

// The platform's cubic Bézier timing functions from (0,0) to (1,1).
double bezier(double x1, double y1, double x2, double y2, double x)
{
    // One coordinate of the curve at parameter t. The end points 0 and 1 are built into the
    // formula, so only the two control values are passed.
    auto sample = [](double a1, double a2, double t) {
        return 3 * a1 * t * (1 - t) * (1 - t) + 3 * a2 * t * t * (1 - t) + t * t * t;
    };
    // Derivative of sample with respect to t, needed for the Newton steps below.
    auto slope = [](double a1, double a2, double t) {
        return 3 * a1 * (1 - t) * (1 - t) + 6 * (a2 - a1) * t * (1 - t) + 3 * (1 - a2) * t * t;
    };
    // The curve is given by a parameter, not by x, so first find the t whose x coordinate equals
    // the input and then read y there. With both x controls between 0 and 1, x itself is a close
    // first guess.
    double t = x;
    for (int i = 0; i < 8; ++i) {
        const double err = sample(x1, x2, t) - x;
        if (std::abs(err) < 1e-7)
            break;
        const double d = slope(x1, x2, t);
        // A nearly flat slope would throw t far away in the division. Leaving the loop here lets
        // the error check below decide whether bisection is needed.
        if (std::abs(d) < 1e-6)
            break;
        t -= err / d;
    }
    if (t < 0 || t > 1 || std::abs(sample(x1, x2, t) - x) > 1e-5) {
        // Bisection where Newton's method strays.
        double lo = 0, hi = 1;
        t = x;
        // x rises with t for the control points used here, so the root stays between lo and hi.
        // Forty halvings narrow the interval well below the tolerance.
        for (int i = 0; i < 40; ++i) {
            const double v = sample(x1, x2, t);
            if (std::abs(v - x) < 1e-7)
                break;
            (v < x ? lo : hi) = t;
            t = (lo + hi) / 2;
        }
    }
    return sample(y1, y2, t);
}

} // namespace

double curveValue(AnimationCurve curve, double t)
{
    // Clamping makes times before the start give 0 and times past the end give 1, and keeps bezier
    // within the range it can solve.
    t = std::clamp(t, 0.0, 1.0);
    switch (curve) {
    case AnimationCurve::EaseInOut:
        return bezier(0.42, 0, 0.58, 1, t);
    case AnimationCurve::EaseIn:
        return bezier(0.42, 0, 1, 1, t);
    case AnimationCurve::EaseOut:
        return bezier(0, 0, 0.58, 1, t);
    case AnimationCurve::Linear:
        return t;
    }
    return t;
}

// Progress of a damped spring released at 0 and settling at 1. Below a damping of 1 the result can
// pass 1 and swing back, so whatever consumes it must cope with progress beyond the end.
double springValue(double t, double duration, double damping, double initialVelocity)
{
    if (duration <= 0 || t >= duration)
        return 1.0;
    if (t <= 0)
        return 0.0;
    // A damping of zero would divide by zero in the next step, and values above 1 have no branch
    // below, so both are pulled into range.
    const double zeta = std::clamp(damping, 0.01, 1.0);
    // Stiffness chosen so that the motion has died down to 0.1% at the end.
    const double omega = std::log(1000.0) / (zeta * duration);
    // The sign flips because x is the distance still to go: a positive velocity towards the target
    // makes x shrink. At t = 0 the derivative of x in both branches is v0.
    const double v0 = -initialVelocity;  // displacement x = 1 - progress starts at 1
    double x;
    if (zeta < 1.0) {
        // The envelope decays at zeta * omega = ln(1000) / duration, whatever the damping. For a
        // duration of 0.5 and damping of 0.5, omega is about 27.6 and the rate about 13.8, so the
        // envelope at 0.5 s is exp(-6.9) = 0.001.
        const double wd = omega * std::sqrt(1 - zeta * zeta);
        x = std::exp(-zeta * omega * t) * (std::cos(wd * t) + (zeta * omega + v0) / wd * std::sin(wd * t));
    } else {
        // Critical damping has its own formula because wd would be 0 in the branch above and the
        // sine term would divide by it.
        x = std::exp(-omega * t) * (1 + (omega + v0) * t);
    }
    return 1.0 - x;
}

// --- The engine ------------------------------------------------------------------

namespace {

enum class Prop { Center, Bounds, Transform, Alpha, Background, Custom };

// Shared by all tracks of one call, so that its completion runs once, after the last of them ends.
// One interrupted track makes the result false for the whole group: if alpha is taken over while
// the centre runs to its end, the completion gets false.
struct Group {
    int remaining = 0;
    bool finished = true;
    AnimationCompletion completion;
};

// One running animation. For view properties prop says what is moved; layer animations and
// transitions are both Custom and differ in that only the former have a layerKey and a view.
struct Track {
    quint64 id = 0;
    QPointer<View> view;
    Prop prop = Prop::Custom;
    QString layerKey;  // non-empty for layer animations
    double begin = 0;  // absolute start time, after the delay
    double duration = 0;
    // Maps seconds since begin to progress. When empty, tick uses elapsed / duration.
    std::function<double(double elapsed)> progress;
    std::function<void(double p)> apply;
    // Called once at the end (true) or on removal (false), after the last apply.
    std::function<void(bool finished)> end;
    std::shared_ptr<Group> group;
    // End values, for the target accessors.
    QPointF endCenter;
    QRectF endBounds;
    QTransform endTransform;
    qreal endAlpha = 1;
    bool infinite = false;
};

QPointF lerp(const QPointF& a, const QPointF& b, double p)
{
    return a + (b - a) * p;
}

QRectF lerp(const QRectF& a, const QRectF& b, double p)
{
    return QRectF(a.x() + (b.x() - a.x()) * p, a.y() + (b.y() - a.y()) * p, a.width() + (b.width() - a.width()) * p,
                  a.height() + (b.height() - a.height()) * p);
}

QColor lerp(const QColor& a, const QColor& b, double p)
{
    // The clamp matters for springs, whose progress can exceed 1 and would push a channel out of
    // the range fromRgbF accepts.
    auto mix = [p](double x, double y) { return std::clamp(x + (y - x) * p, 0.0, 1.0); };
    return QColor::fromRgbF(float(mix(a.redF(), b.redF())), float(mix(a.greenF(), b.greenF())),
                            float(mix(a.blueF(), b.blueF())), float(mix(a.alphaF(), b.alphaF())));
}

struct Decomposed {
    double tx, ty, sx, sy, angle;
};

bool affineNoShear(const QTransform& t)
{
    if (!t.isAffine())
        return false;
    // Columns orthogonal: no shear.
    return std::abs(t.m11() * t.m21() + t.m12() * t.m22()) < 1e-9;
}

Decomposed decompose(const QTransform& t)
{
    Decomposed d;
    d.tx = t.dx();
    d.ty = t.dy();
    d.sx = std::hypot(t.m11(), t.m12());
    d.angle = std::atan2(t.m12(), t.m11());
    // Taking sy from the determinant keeps mirroring. A scale of (-1, 1) gives sx = 1, angle = pi
    // and sy = -1, which compose turns back into the same matrix. When sx is 0 there is nothing to
    // divide by and m22 is used.
    d.sy = d.sx > 0 ? (t.m11() * t.m22() - t.m12() * t.m21()) / d.sx : t.m22();
    return d;
}

QTransform compose(const Decomposed& d)
{
    const double c = std::cos(d.angle), s = std::sin(d.angle);
    return QTransform(d.sx * c, d.sx * s, -d.sy * s, d.sy * c, d.tx, d.ty);
}

// Interpolates the parts rather than the matrix entries where possible, since blending entries
// would shrink a view halfway through a rotation.
QTransform lerp(const QTransform& a, const QTransform& b, double p)
{
    if (affineNoShear(a) && affineNoShear(b)) {
        Decomposed da = decompose(a), db = decompose(b);
        double delta = db.angle - da.angle;
        // Brings the turn into -180 to 180 degrees so the view takes the short way round. From 170
        // to -170 degrees the raw difference is -340, which becomes +20.
        while (delta > M_PI)
            delta -= 2 * M_PI;
        while (delta < -M_PI)
            delta += 2 * M_PI;
        Decomposed r{da.tx + (db.tx - da.tx) * p, da.ty + (db.ty - da.ty) * p, da.sx + (db.sx - da.sx) * p,
                     da.sy + (db.sy - da.sy) * p, da.angle + delta * p};
        return compose(r);
    }
    // Matrices with shear or perspective have no such decomposition here, so their nine entries
    // are blended directly.
    auto m = [p](double x, double y) { return x + (y - x) * p; };
    return QTransform(m(a.m11(), b.m11()), m(a.m12(), b.m12()), m(a.m13(), b.m13()), m(a.m21(), b.m21()),
                      m(a.m22(), b.m22()), m(a.m23(), b.m23()), m(a.m31(), b.m31()), m(a.m32(), b.m32()),
                      m(a.m33(), b.m33()));
}

// The animatable values of one view at one moment. The brace initializers depend on this field
// order, and depth stays 0 until the view is found to have changed.
struct Snapshot {
    QPointer<View> view;
    int depth = 0;
    QPointF center;
    QRectF bounds;
    QTransform transform;
    qreal alpha = 1;
    Color background;
};

// Counts the superviews above v, so a view without one has depth 0 and a parent sorts before its
// children.
int depthOf(const View* v)
{
    int d = 0;
    for (; v && v->superview(); v = v->superview())
        ++d;
    return d;
}

class Engine {
public:
    static Engine& instance()
    {
        static Engine* engine = new Engine;  // lives for the process
        return *engine;
    }

    // Seconds, either set by hand or counted from the engine's creation. Track start times use the
    // same scale.
    double now() const { return m_manual ? m_manualNow : m_clock.nsecsElapsed() / 1e9; }

    // Covers every View in the application, because the change block may touch views the engine is
    // not told about. Views created inside the block are missing from the first snapshot and so
    // appear without animation.
    std::vector<Snapshot> snapshotAll()
    {
        std::vector<Snapshot> all;
        const QWidgetList widgets = QApplication::allWidgets();
        all.reserve(size_t(widgets.size()));
        for (QWidget* w : widgets) {
            View* v = qobject_cast<View*>(w);
            if (!v)
                continue;
            all.push_back({v, 0, v->center(), v->bounds(), v->transform(), v->alpha(), v->backgroundColor()});
        }
        return all;
    }

    void animateChanges(double duration, double delay, std::function<double(double)> progress,
                        const std::function<void()>& changes, AnimationCompletion completion)
    {
        // Without time to animate, the changes simply stay applied. The completion is still
        // queued, so callers see the same order as with a real animation: animate returns first.
        if (m_immediate || duration <= 0) {
            if (changes)
                changes();
            // A property still moving stops where its new animation ends.
            queueCompletion(std::move(completion), true);
            return;
        }
        std::vector<Snapshot> before = snapshotAll();
        if (changes)
            changes();
        struct Change {
            Snapshot start;
            Snapshot end;
        };
        std::vector<Change> changed;
        for (Snapshot& s : before) {
            View* v = s.view.data();
            if (!v)
                continue;
            Snapshot e{v, 0, v->center(), v->bounds(), v->transform(), v->alpha(), v->backgroundColor()};
            if (e.center != s.center || e.bounds != s.bounds || e.transform != s.transform || e.alpha != s.alpha
                || !(e.background == s.background)) {
                // Depth is taken after the changes have run, so the sort follows the hierarchy as
                // the block left it.
                s.depth = depthOf(v);
                changed.push_back({s, e});
            }
        }
        // With nothing to move there is no track to wait for, so the completion is queued at once
        // and not after the duration.
        if (changed.empty()) {
            queueCompletion(std::move(completion), true);
            return;
        }
        // Parents before children: a parent's bounds moves its autoresizing
        // children, which then get their own values.
        std::stable_sort(changed.begin(), changed.end(),
                         [](const Change& a, const Change& b) { return a.start.depth < b.start.depth; });
        // Back to the start values (a property already moving starts where
        // it is now).
        for (const Change& c : changed) {
            View* v = c.start.view.data();
            if (c.end.bounds != c.start.bounds)
                v->setBounds(c.start.bounds);
            if (c.end.center != c.start.center)
                v->setCenter(c.start.center);
            if (c.end.transform != c.start.transform)
                v->setTransform(c.start.transform);
            if (c.end.alpha != c.start.alpha)
                v->setAlpha(c.start.alpha);
            if (!(c.end.background == c.start.background))
                v->setBackgroundColor(c.start.background);
        }
        auto group = std::make_shared<Group>();
        group->completion = std::move(completion);
        // One start time for all tracks keeps them in step. During a delay tick skips them, so the
        // view goes on showing the start values restored above.
        const double begin = now() + qMax(0.0, delay);
        // Captures by reference, which holds only because it is called before this function
        // returns. The progress function is copied into each track.
        auto add = [&](View* v, Prop prop, std::function<void(double)> apply, std::function<void(bool)> end,
                       const Snapshot& endValues) {
            Track t;
            t.view = v;
            t.prop = prop;
            t.begin = begin;
            t.duration = duration;
            t.progress = progress;
            t.apply = std::move(apply);
            t.end = std::move(end);
            t.group = group;
            t.endCenter = endValues.center;
            t.endBounds = endValues.bounds;
            t.endTransform = endValues.transform;
            t.endAlpha = endValues.alpha;
            addTrack(std::move(t));
        };
        for (const Change& c : changed) {
            View* v = c.start.view.data();
            // The closures outlive this call and the view may be deleted meanwhile, so they check
            // a QPointer instead of holding a raw pointer.
            QPointer<View> guard(v);
            if (c.end.bounds != c.start.bounds) {
                const QRectF a = c.start.bounds, b = c.end.bounds;
                // The end function sets the exact target, because tick does not call apply for the
                // final moment and the last frame usually falls short of it.
                add(v, Prop::Bounds, [guard, a, b](double p) { if (guard) guard->setBounds(lerp(a, b, p)); },
                    [guard, b](bool) { if (guard) guard->setBounds(b); }, c.end);
            }
            if (c.end.center != c.start.center) {
                const QPointF a = c.start.center, b = c.end.center;
                add(v, Prop::Center, [guard, a, b](double p) { if (guard) guard->setCenter(lerp(a, b, p)); },
                    [guard, b](bool) { if (guard) guard->setCenter(b); }, c.end);
            }
            if (c.end.transform != c.start.transform) {
                const QTransform a = c.start.transform, b = c.end.transform;
                add(v, Prop::Transform, [guard, a, b](double p) { if (guard) guard->setTransform(lerp(a, b, p)); },
                    [guard, b](bool) { if (guard) guard->setTransform(b); }, c.end);
            }
            if (c.end.alpha != c.start.alpha) {
                const qreal a = c.start.alpha, b = c.end.alpha;
                add(v, Prop::Alpha, [guard, a, b](double p) { if (guard) guard->setAlpha(a + (b - a) * p); },
                    [guard, b](bool) { if (guard) guard->setAlpha(b); }, c.end);
            }
            if (!(c.end.background == c.start.background)) {
                const Color a = c.start.background, b = c.end.background;
                // Patterns cannot be blended, so if either side is one, the start background stays
                // until the end function switches to the new one.
                const bool plain = !a.isPattern() && !b.isPattern();
                add(v, Prop::Background,
                    [guard, a, b, plain](double p) {
                        if (guard && plain)
                            guard->setBackgroundColor(Color(lerp(a.qcolor(), b.qcolor(), p)));
                    },
                    [guard, b](bool) { if (guard) guard->setBackgroundColor(b); }, c.end);
            }
        }
    }

    // Keeps at most one track per view and property, or per view and layer key. New tracks go to
    // the back, so each tick serves them in the order added, parents before children.
    quint64 addTrack(Track t)
    {
        t.id = m_nextId++;
        if (t.group)
            ++t.group->remaining;
        // A property animated again is taken over from where it is.
        if (t.view) {
            for (size_t i = 0; i < m_tracks.size(); ++i) {
                Track& o = m_tracks[i];
                // Custom tracks without a key are exempt from replacement, since nothing tells
                // which of them are the same.
                if (o.view == t.view && o.prop == t.prop && o.layerKey == t.layerKey
                    && (t.prop != Prop::Custom || !t.layerKey.isEmpty())) {
                    // Moved out and erased before finishing, because a layer animation's stop
                    // callback may itself add or remove tracks. A replaced layer animation gets
                    // its end call and restores the view; a replaced property track does not, so
                    // the value stays where the new track picks it up.
                    Track old = std::move(o);
                    m_tracks.erase(m_tracks.begin() + long(i));
                    finishTrack(old, false, /*applyEnd=*/!old.layerKey.isEmpty());
                    break;
                }
            }
        }
        m_tracks.push_back(std::move(t));
        ensureTimer();
        return m_tracks.back().id;
    }

    // Removes in two passes: the end functions run only once the list is consistent, as they may
    // change it. They are told false, which makes view properties jump to their end values and
    // layer animations put the original value back.
    void removeTracks(const std::function<bool(const Track&)>& match)
    {
        std::vector<Track> removed;
        for (size_t i = 0; i < m_tracks.size();) {
            if (match(m_tracks[i])) {
                removed.push_back(std::move(m_tracks[i]));
                m_tracks.erase(m_tracks.begin() + long(i));
            } else {
                ++i;
            }
        }
        for (Track& t : removed)
            finishTrack(t, false, true);
    }

    // Finds view property tracks only, not layer animations. The pointer refers into m_tracks and
    // must not be kept across any call that adds or removes tracks.
    const Track* findTrack(const View* v, Prop prop) const
    {
        for (const Track& t : m_tracks)
            if (t.view == v && t.prop == prop && t.layerKey.isEmpty())
                return &t;
        return nullptr;
    }

    // Stops at the first match. A predicate that returns false each time therefore visits all
    // tracks, which layerAnimationKeys relies on.
    bool hasTrack(const std::function<bool(const Track&)>& match) const
    {
        return std::any_of(m_tracks.begin(), m_tracks.end(), match);
    }

    int count() const { return int(m_tracks.size()); }

    void queueCompletion(AnimationCompletion completion, bool finished)
    {
        if (!completion)
            return;
        m_pending.push_back([completion = std::move(completion), finished] { completion(finished); });
        schedulePendingFlush();
    }

    void queue(std::function<void()> block)
    {
        m_pending.push_back(std::move(block));
        schedulePendingFlush();
    }

    void flushPending()
    {
        // Each block is taken off the queue before it runs, so it may queue more or flush again;
        // anything it adds is run by this same loop.
        while (!m_pending.empty()) {
            auto block = std::move(m_pending.front());
            m_pending.pop_front();
            block();
        }
    }

    void tick()
    {
        // Read once, so all tracks in a tick are placed at the same moment.
        const double t = now();
        // Tracks may start or remove animations from their callbacks: work
        // on ids.
        std::vector<quint64> ids;
        ids.reserve(m_tracks.size());
        for (const Track& tr : m_tracks)
            ids.push_back(tr.id);
        for (quint64 id : ids) {
            // Looked up afresh each time: a track removed by an earlier callback is skipped, and
            // one added during the tick waits for the next.
            auto it = std::find_if(m_tracks.begin(), m_tracks.end(), [id](const Track& x) { return x.id == id; });
            if (it == m_tracks.end())
                continue;
            // The view was destroyed. The track ends as unfinished, and a layer animation still
            // gets its stop callback. Transitions have no view here by design and must not be
            // caught by this test.
            if (!it->view && (it->prop != Prop::Custom || !it->layerKey.isEmpty())) {
                Track gone = std::move(*it);
                m_tracks.erase(it);
                finishTrack(gone, false, false);
                continue;
            }
            const double elapsed = t - it->begin;
            if (elapsed < 0)
                continue;
            // Clock times are sums of frame steps: allow for their rounding,
            // so a 4 s animation ends at 4 s and not one frame later.
            if (!it->infinite && elapsed >= it->duration - 1e-9) {
                Track done = std::move(*it);
                m_tracks.erase(it);
                finishTrack(done, true, true);
                continue;
            }
            if (it->apply) {
                // Called through a copy because the callback may change m_tracks, which would
                // invalidate the iterator and destroy the function while it runs.
                auto apply = it->apply;
                apply(it->progress ? it->progress(elapsed) : elapsed / it->duration);
            }
        }
        // The timer rests while there is nothing to move. A completion flushed below that starts a
        // new animation wakes it again through addTrack.
        if (m_tracks.empty())
            m_timer->stop();
        flushPending();
    }

    // Moves the manual clock in frame-sized steps so that intermediate frames and chained
    // animations occur as they would live. Advancing by 0.04 s ticks at about 0.0167, 0.0333 and
    // exactly 0.04.
    void advance(double seconds)
    {
        const double step = 1.0 / 60.0;
        const double target = m_manualNow + seconds;
        // The small margin prevents an extra tick just before the target when rounding leaves the
        // last step slightly short.
        while (m_manualNow + step < target - 1e-12) {
            m_manualNow += step;
            tick();
        }
        m_manualNow = target;
        tick();
    }

    bool m_immediate = false;
    bool m_manual = false;
    double m_manualNow = 0;

    void ensureTimer()
    {
        // With the manual clock the timer is not started; ticks then come from advance.
        if (!m_manual && !m_timer->isActive())
            m_timer->start();
    }

private:
    Engine()
    {
        m_clock.start();
        m_timer = new QTimer;
        m_timer->setTimerType(Qt::PreciseTimer);
        // About 60 ticks a second.
        m_timer->setInterval(16);
        QObject::connect(m_timer, &QTimer::timeout, [this] { tick(); });
    }

    void schedulePendingFlush()
    {
        // One posted flush serves everything queued before it runs. The flag is cleared before
        // flushing so that later blocks can post again.
        if (m_flushPosted)
            return;
        m_flushPosted = true;
        QTimer::singleShot(0, [this] {
            m_flushPosted = false;
            flushPending();
        });
    }

    // Expects a track already taken out of m_tracks, since its callbacks may alter the list.
    // Without applyEnd a property track's end function is skipped, but a layer animation's is
    // still called with false, so its stop callback is not lost.
    void finishTrack(Track& t, bool finished, bool applyEnd)
    {
        if (applyEnd && t.end)
            t.end(finished);
        else if (!applyEnd && t.end && !t.layerKey.isEmpty())
            t.end(false);
        if (t.group) {
            t.group->finished = t.group->finished && finished;
            // The last track of the group hands over the completion, which is moved out and so can
            // run only once.
            if (--t.group->remaining == 0)
                queueCompletion(std::move(t.group->completion), t.group->finished);
        }
    }

    QElapsedTimer m_clock;
    QTimer* m_timer = nullptr;
    std::vector<Track> m_tracks;
    std::deque<std::function<void()>> m_pending;
    bool m_flushPosted = false;
    quint64 m_nextId = 1;
};

std::function<double(double)> curveProgress(AnimationCurve curve, double duration)
{
    // The division is reached only for positive durations, because the callers handle zero and
    // negative ones before adding a track.
    return [curve, duration](double elapsed) { return curveValue(curve, elapsed / duration); };
}

// A view transition's one track, eased in and out from now over the duration;
// the completion runs after end().
void addTransitionTrack(double duration, std::function<void(double)> apply, std::function<void(bool)> end,
                        AnimationCompletion completion)
{
    auto& engine = Engine::instance();
    Track t;
    // The track is given no view, so lookups by view do not find it and no other track replaces
    // it. Its closures must check their own pointers.
    t.prop = Prop::Custom;
    t.begin = engine.now();
    t.duration = duration;
    t.progress = curveProgress(AnimationCurve::EaseInOut, duration);
    t.apply = std::move(apply);
    t.group = std::make_shared<Group>();
    t.group->completion = std::move(completion);
    t.end = std::move(end);
    engine.addTrack(std::move(t));
}

} // namespace

// --- View animations ----------------------------------------------------------------

void animate(double duration, const std::function<void()>& changes, AnimationCompletion completion)
{
    animate(duration, 0, AnimationCurve::EaseInOut, changes, std::move(completion));
}

void animate(double duration, double delay, AnimationCurve curve, const std::function<void()>& changes,
             AnimationCompletion completion)
{
    Engine::instance().animateChanges(duration, delay, curveProgress(curve, duration), changes,
                                      std::move(completion));
}

void animateWithSpring(double duration, double delay, double damping, double initialVelocity,
                       const std::function<void()>& changes, AnimationCompletion completion)
{
    Engine::instance().animateChanges(
        duration, delay,
        [duration, damping, initialVelocity](double elapsed) {
            return springValue(elapsed, duration, damping, initialVelocity);
        },
        changes, std::move(completion));
}

// --- Transitions -----------------------------------------------------------------------

void transitionFromView(View* from, View* to, double duration, TransitionStyle style, AnimationCompletion completion)
{
    auto& engine = Engine::instance();
    if (!from || !to || from == to) {
        engine.queueCompletion(std::move(completion), false);
        return;
    }
    View* super = from->superview();
    // A view that already has a superview keeps its place and frame; otherwise it takes over those
    // of `from`.
    if (!to->superview() && super) {
        super->insertSubviewAbove(to, from);
        to->setFrame(from->frame());
    }
    // Nothing to animate: `to` is already in place, so only `from` has to go.
    if (engine.m_immediate || duration <= 0 || style == TransitionStyle::None || !super) {
        from->removeFromSuperview();
        engine.queueCompletion(std::move(completion), true);
        return;
    }
    QPointer<View> pf(from), pt(to);
    // Remembered before the start state is set up, so that the end function can give both views
    // back as they were.
    const QTransform fromT = from->transform(), toT = to->transform();
    const qreal toAlpha = to->alpha();
    const bool toHidden = to->isHidden();
    std::function<void(double)> apply;
    if (style == TransitionStyle::CrossDissolve) {
        // `to` starts clear and fades in above `from`, which keeps its own alpha throughout.
        to->setAlpha(0);
        apply = [pt, toAlpha](double p) { if (pt) pt->setAlpha(toAlpha * p); };
    } else {
        // The turn: `from` turns away to edge-on, then `to` turns in.
        const double sign = style == TransitionStyle::FlipFromLeft ? 1.0 : -1.0;
        // Keeps `to` out of sight during the first half, when only `from` is turning.
        to->setHidden(true);
        apply = [pf, pt, sign, fromT, toT, toHidden](double p) {
            // At p = 0.25 `from` stands at 45 degrees. At p = 0.75 the angle is 135 and `to` is
            // drawn at -45, reaching 0, its own transform, at p = 1.
            const double angle = 180.0 * p;
            if (angle < 90.0) {
                if (pf)
                    pf->setTransform(fromT * perspectiveTurnY(sign * angle));
            } else {
                // Holds `from` edge-on during the second half, in case no frame fell exactly on 90
                // degrees and it would otherwise stay partly visible.
                if (pf && !pf->isHidden()) {
                    pf->setTransform(fromT * perspectiveTurnY(sign * 90.0));
                }
                if (pt) {
                    if (pt->isHidden() && !toHidden)
                        pt->setHidden(false);
                    pt->setTransform(toT * perspectiveTurnY(sign * (angle - 180.0)));
                }
            }
        };
    }
    // Runs the same way whether the transition finished or not. `from` gets its transform back and
    // is removed but not deleted, so its owner can use it again.
    auto end = [pf, pt, fromT, toT, toAlpha, toHidden, style](bool) {
        if (pt) {
            if (style == TransitionStyle::CrossDissolve)
                pt->setAlpha(toAlpha);
            else {
                pt->setTransform(toT);
                pt->setHidden(toHidden);
            }
        }
        if (pf) {
            pf->setTransform(fromT);
            pf->removeFromSuperview();
        }
    };
    addTransitionTrack(duration, std::move(apply), std::move(end), std::move(completion));
}

void transitionWithView(View* view, double duration, TransitionStyle style, const std::function<void()>& changes,
                        AnimationCompletion completion)
{
    auto& engine = Engine::instance();
    View* super = view ? view->superview() : nullptr;
    if (!view || !super || engine.m_immediate || duration <= 0 || style == TransitionStyle::None) {
        if (changes)
            changes();
        // The changes are made even without a view, but the completion then reports false.
        engine.queueCompletion(std::move(completion), view != nullptr);
        return;
    }
    // A picture of the view as it was stands in for it while it changes.
    const QImage before = view->renderImage(kMainScreenScale);
    auto* cover = new View(view->frame());
    cover->setTransform(view->transform());
    cover->setLayerContents(Image(before, kMainScreenScale));
    // The cover lies on top of the real view and would otherwise take its input.
    cover->setUserInteractionEnabled(false);
    super->insertSubviewAbove(cover, view);
    if (changes)
        changes();
    QPointer<View> pv(view), pc(cover);
    // Read after the changes, so a transform set by them is the one the view ends with.
    const QTransform viewT = view->transform();
    std::function<void(double)> apply;
    if (style == TransitionStyle::CrossDissolve) {
        apply = [pc](double p) { if (pc) pc->setAlpha(1.0 - p); };
    } else {
        const double sign = style == TransitionStyle::FlipFromLeft ? 1.0 : -1.0;
        // Turned edge-on at once, so the changed view does not show before the cover has turned
        // away.
        view->setTransform(viewT * perspectiveTurnY(sign * 90.0));
        apply = [pv, pc, sign, viewT](double p) {
            const double angle = 180.0 * p;
            if (angle < 90.0) {
                if (pc)
                    pc->setTransform(viewT * perspectiveTurnY(sign * angle));
            } else {
                if (pc)
                    pc->setHidden(true);
                if (pv)
                    pv->setTransform(viewT * perspectiveTurnY(sign * (angle - 180.0)));
            }
        };
    }
    auto end = [pv, pc, viewT](bool) {
        if (pv)
            pv->setTransform(viewT);
        if (pc) {
            // The cover was created for this transition alone and is disposed of here; deleteLater
            // leaves the actual deletion to the event loop.
            pc->removeFromSuperview();
            pc->deleteLater();
        }
    };
    addTransitionTrack(duration, std::move(apply), std::move(end), std::move(completion));
}

// --- Layer animations ---------------------------------------------------------------

void Animations::addLayerAnimation(View* view, const QString& key, const LayerAnimation& a)
{
    if (!view)
        return;
    auto& engine = Engine::instance();
    // An empty layerKey marks view property tracks, so an unnamed animation gets a key made from
    // the address of its description. Passing the same object again for the view replaces the
    // earlier animation.
    const QString layerKey = key.isEmpty() ? QStringLiteral("#%1").arg(quintptr(&a)) : key;
    QPointer<View> guard(view);
    // What the view shows when the animation is over, unless it keeps its end.
    const QTransform modelT = view->transform();
    const QPointF modelC = view->center();
    const qreal modelA = view->alpha();
    const bool infinite = !std::isfinite(a.repeatCount);
    // A count of zero or less plays one pass. An infinite animation also gets 1 here, but its
    // total is not used to end it.
    const double passes = infinite ? 1.0 : qMax(a.repeatCount, 0.0) > 0 ? a.repeatCount : 1.0;
    const double pass = qMax(a.duration, 1e-6);
    // With a duration of 0.5, three repeats and autoreverse this is 0.5 * 3 * 2 = 3 seconds.
    const double total = pass * passes * (a.autoreverses ? 2 : 1);

    // Sets the property outright: a rotation, turn or scale replaces the view's whole transform
    // and is not combined with the one it had.
    auto present = [guard, a](double p) {
        if (!guard)
            return;
        const double v = a.from + (a.to - a.from) * p;
        switch (a.property) {
        case LayerAnimation::Property::RotationZ:
            guard->setTransform(QTransform().rotateRadians(v));
            break;
        case LayerAnimation::Property::TurnY:
            guard->setTransform(perspectiveTurnY(qRadiansToDegrees(v), a.eyeDistance));
            break;
        case LayerAnimation::Property::Scale:
            guard->setTransform(QTransform::fromScale(v, v));
            break;
        case LayerAnimation::Property::Position:
            guard->setCenter(lerp(a.fromPoint, a.toPoint, p));
            break;
        case LayerAnimation::Property::Opacity:
            guard->setAlpha(v);
            break;
        }
    };
    // Puts back only the property this animation moved, leaving changes made to the others
    // meanwhile alone.
    auto restore = [guard, a, modelT, modelC, modelA] {
        if (!guard)
            return;
        switch (a.property) {
        case LayerAnimation::Property::RotationZ:
        case LayerAnimation::Property::TurnY:
        case LayerAnimation::Property::Scale:
            guard->setTransform(modelT);
            break;
        case LayerAnimation::Property::Position:
            guard->setCenter(modelC);
            break;
        case LayerAnimation::Property::Opacity:
            guard->setAlpha(modelA);
            break;
        }
    };
    // An autoreversed animation comes to rest at its start value, so that is the end state to
    // keep.
    const double endP = a.autoreverses ? 0.0 : 1.0;
    auto onStop = a.onStop;
    const bool keep = a.keepEndState;
    // The end state is kept only after a full run; an interrupted animation restores the view
    // regardless. The stop callback comes last, so it sees the final value.
    auto end = [present, restore, onStop, keep, endP](bool finished) {
        if (finished && keep)
            present(endP);
        else
            restore();
        if (onStop)
            onStop(finished);
    };

    // An endless animation has no end to skip to and is added as usual. For the rest, an earlier
    // one under the same key is stopped first, and the end is queued so that the callback does not
    // run inside this call.
    if (engine.m_immediate && !infinite) {
        engine.removeTracks([&](const Track& t) { return t.view == view && t.layerKey == layerKey; });
        engine.queue([end] { end(true); });
        return;
    }
    Track t;
    t.view = view;
    t.prop = Prop::Custom;
    t.layerKey = layerKey;
    t.begin = engine.now() + qMax(0.0, a.delay);
    t.duration = total;
    t.infinite = infinite;
    const AnimationCurve curve = a.curve;
    const bool autoreverses = a.autoreverses;
    // With a pass of 0.5 and autoreverse, 0.7 s gives p = 1.4, folded to 0.6 on the way back. The
    // curve is applied after folding, so the return retraces the outward motion.
    t.progress = [pass, curve, autoreverses](double elapsed) {
        const double cycle = autoreverses ? 2 * pass : pass;
        double within = std::fmod(elapsed, cycle);
        double p = within / pass;
        if (autoreverses && p > 1.0)
            p = 2.0 - p;
        return curveValue(curve, p);
    };
    t.apply = present;
    t.end = end;
    engine.addTrack(std::move(t));
    // Shows the start value at once, also during a delay, without waiting for a tick. It must
    // follow addTrack, where stopping a replaced animation restores the view's earlier value.
    present(a.autoreverses ? 0.0 : curveValue(a.curve, 0.0));
}

void Animations::removeLayerAnimation(View* view, const QString& key)
{
    Engine::instance().removeTracks([&](const Track& t) { return t.view == view && t.layerKey == key; });
}

void Animations::removeAllLayerAnimations(View* view)
{
    Engine::instance().removeTracks([&](const Track& t) { return t.view == view && !t.layerKey.isEmpty(); });
}

bool Animations::hasLayerAnimation(View* view, const QString& key)
{
    return Engine::instance().hasTrack([&](const Track& t) { return t.view == view && t.layerKey == key; });
}

QStringList Animations::layerAnimationKeys(View* view)
{
    QStringList keys;
    Engine::instance().hasTrack([&](const Track& t) {
        if (t.view == view && !t.layerKey.isEmpty())
            keys << t.layerKey;
        return false;
    });
    return keys;
}

// View properties jump to their end values, while layer animations return the view to what it
// showed before them.
void Animations::removeAllAnimations(View* view)
{
    Engine::instance().removeTracks([&](const Track& t) { return t.view == view; });
}

bool Animations::isAnimating(View* view)
{
    return Engine::instance().hasTrack([&](const Track& t) { return t.view == view; });
}

// Counts tracks, not calls: one animate call that moves both the centre and alpha of a view adds
// two.
int Animations::runningCount()
{
    return Engine::instance().count();
}

// Builds the frame from the target centre, size and transform. A 100 by 50 view centred on (200,
// 100) with a scale of 2 maps to 200 by 100 around the origin, then moves to (100, 50). A rotation
// yields the bounding rectangle.
QRectF Animations::targetFrame(View* view)
{
    if (!view)
        return {};
    const QPointF c = targetCenter(view);
    const Track* b = Engine::instance().findTrack(view, Prop::Bounds);
    const QSizeF size = b ? b->endBounds.size() : view->bounds().size();
    const QTransform t = targetTransform(view);
    const QRectF local(-size.width() / 2, -size.height() / 2, size.width(), size.height());
    return (t.isIdentity() ? local : t.mapRect(local)).translated(c);
}

// While the centre is animated, gives the value it is heading for; otherwise the current one. The
// alpha and transform accessors work alike.
QPointF Animations::targetCenter(View* view)
{
    if (!view)
        return {};
    const Track* t = Engine::instance().findTrack(view, Prop::Center);
    return t ? t->endCenter : view->center();
}

qreal Animations::targetAlpha(View* view)
{
    if (!view)
        return 0;
    const Track* t = Engine::instance().findTrack(view, Prop::Alpha);
    return t ? t->endAlpha : view->alpha();
}

QTransform Animations::targetTransform(View* view)
{
    if (!view)
        return {};
    const Track* t = Engine::instance().findTrack(view, Prop::Transform);
    return t ? t->endTransform : view->transform();
}

// Affects animations started from now on; tracks already running continue to move.
void Animations::setCompletesImmediately(bool on)
{
    Engine::instance().m_immediate = on;
}

bool Animations::completesImmediately()
{
    return Engine::instance().m_immediate;
}

// Runs queued completions now, without waiting for the event loop or a tick.
void Animations::flushCompletions()
{
    Engine::instance().flushPending();
}

void Animations::setManualClock(bool on)
{
    auto& e = Engine::instance();
    if (on == e.m_manual)
        return;
    // Keep time continuous across the switch.
    const double t = e.now();
    // The time above is read before this flag changes, because now() chooses its clock by it. The
    // manual clock thus starts at the current time and running tracks do not jump.
    e.m_manual = on;
    e.m_manualNow = t;
    // Tracks added under the manual clock did not start the timer, so it has to be started here.
    if (!on && e.count() > 0)
        e.ensureTimer();
}

void Animations::advance(double seconds)
{
    auto& e = Engine::instance();
    // Does nothing while real time is in use, as the manual time would have no effect on now().
    if (e.m_manual)
        e.advance(seconds);
}

double Animations::now()
{
    return Engine::instance().now();
}

} // namespace platform
