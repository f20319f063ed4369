#pragma once
// View animations without hooks in the view class.
//
// `animate(...)` records the animatable properties (centre, bounds,
// transform, alpha, background colour) of every live view, runs `changes`,
// which sets the final values, compares to find what changed, puts the start
// values back and then moves each changed property to its end value frame by
// frame (60 Hz). So, unlike the platform, a view's frame read during an
// animation is the value on screen; `Animations::targetFrame()` and friends
// give the end value where a caller must know it.
//
// A property animated again while it moves takes over from where it is; the
// earlier animation then ends with finished = false once none of its
// properties is left to it.
//
// Layer animations (rotation about z, a y-axis turn with perspective,
// position, scale, opacity) move a view's presentation only: when they end
// the view returns to its own values, unless they keep their end state.
//
// Tests: `setCompletesImmediately(true)` makes every animation and transition
// end at once (end values set at once, completions queued in the order the
// animations were started, run on the next event-loop turn or by
// `flushCompletions()`); `setManualClock(true)` with `advance(seconds)` steps
// time by hand.

#include <QColor>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QTransform>
#include <functional>

#include "platform/ui/View.h"

namespace platform {

enum class AnimationCurve { EaseInOut, EaseIn, EaseOut, Linear };

// Progress along a curve (0..1 in, 0..1 out).
double curveValue(AnimationCurve curve, double t);
// A spring's progress at `t` seconds for a duration, damping ratio (0..1)
// and initial velocity (in units of the whole distance per second); it
// overshoots for damping below 1 and ends at exactly 1 at the duration.
double springValue(double t, double duration, double damping, double initialVelocity);

using AnimationCompletion = std::function<void(bool finished)>;

// Durations and delays in seconds.
void animate(double duration, const std::function<void()>& changes, AnimationCompletion completion = {});
void animate(double duration, double delay, AnimationCurve curve, const std::function<void()>& changes,
             AnimationCompletion completion = {});
void animateWithSpring(double duration, double delay, double damping, double initialVelocity,
                       const std::function<void()>& changes, AnimationCompletion completion = {});

enum class TransitionStyle { None, FlipFromLeft, FlipFromRight, CrossDissolve };

// Replaces `from` by `to` in from's superview (to takes from's place and
// frame unless it already has a superview), turning or fading between them;
// `from` is removed from its superview at the end (the caller keeps it).
void transitionFromView(View* from, View* to, double duration, TransitionStyle style,
                        AnimationCompletion completion = {});
// Runs `changes` on a view's contents and turns or fades from a picture of
// how it looked before.
void transitionWithView(View* view, double duration, TransitionStyle style, const std::function<void()>& changes,
                        AnimationCompletion completion = {});

// A presentation-only animation of one property of a view.
struct LayerAnimation {
    enum class Property { RotationZ, TurnY, Position, Scale, Opacity };
    Property property = Property::RotationZ;
    // RotationZ and TurnY in radians, Scale as a factor, Opacity 0..1.
    double from = 0;
    double to = 0;
    // Position: the view's centre in its superview's bounds coordinates.
    QPointF fromPoint;
    QPointF toPoint;
    double duration = 0.25;
    double delay = 0;
    AnimationCurve curve = AnimationCurve::Linear;
    // Passes to play; a non-finite count plays until removed.
    double repeatCount = 1;
    bool autoreverses = false;
    // Keep the last presented value after the end (the view's own value
    // otherwise comes back).
    bool keepEndState = false;
    // For TurnY: the eye distance of the perspective.
    double eyeDistance = 500;
    // Told once: finished is false when the animation was removed.
    std::function<void(bool finished)> onStop;
};

class Animations {
public:
    static void addLayerAnimation(View* view, const QString& key, const LayerAnimation& animation);
    static void removeLayerAnimation(View* view, const QString& key);
    static void removeAllLayerAnimations(View* view);
    static bool hasLayerAnimation(View* view, const QString& key);
    static QStringList layerAnimationKeys(View* view);

    // Ends every running animation of the view's properties at its end value
    // (finished = false), as removing a layer's animations does.
    static void removeAllAnimations(View* view);
    static bool isAnimating(View* view);
    static int runningCount();

    // End values of running view animations (the current value otherwise).
    static QRectF targetFrame(View* view);
    static QPointF targetCenter(View* view);
    static qreal targetAlpha(View* view);
    static QTransform targetTransform(View* view);

    // Test switches.
    static void setCompletesImmediately(bool on);
    static bool completesImmediately();
    static void flushCompletions();
    static void setManualClock(bool on);
    static void advance(double seconds);
    static double now();
};

} // namespace platform
