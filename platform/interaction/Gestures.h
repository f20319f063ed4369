#pragma once
// Gesture recognizers on the view layer's touches.
//
// A recognizer is attached to a view (which owns it) and sees, before the
// views do, every touch that begins in that view or inside it. Recognizers
// that share touches compete: the first to recognize (a discrete gesture) or
// begin (a continuous one) makes the others fail, unless a
// `shouldRecognizeSimultaneously` answer lets both go on; the winner then
// cancels the touches in the views below (they get touchesCancelled) when
// `cancelsTouchesInView` is on, as on the platform. A single-finger tap on a
// control inside the recognizer's view is left to the control.

#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QTimer>
#include <functional>

#include "platform/ui/View.h"

namespace platform {

enum class GestureState { Possible, Began, Changed, Ended, Cancelled, Failed };
constexpr GestureState GestureRecognized = GestureState::Ended;

class GestureRecognizer : public QObject {
    Q_OBJECT
public:
    using Action = std::function<void(GestureRecognizer*)>;

    ~GestureRecognizer() override;

    // Attaches to the view, which takes ownership.
    void attachTo(View* view);
    void detach();
    View* view() const { return m_view.data(); }

    // The action runs on every state change worth reporting: recognized
    // (discrete), or began, changed, ended and cancelled (continuous).
    int addAction(const Action& action);
    void removeAction(int id);

    GestureState state() const { return m_state; }
    bool isEnabled() const { return m_enabled; }
    // Disabling cancels a running gesture; a disabled recognizer takes no
    // touches.
    void setEnabled(bool enabled);
    bool cancelsTouchesInView() const { return m_cancelsTouches; }
    void setCancelsTouchesInView(bool on) { m_cancelsTouches = on; }

    // Delegate answers (optional).
    std::function<bool(GestureRecognizer*)> shouldBegin;
    std::function<bool(GestureRecognizer*, Touch*)> shouldReceiveTouch;
    std::function<bool(GestureRecognizer*, GestureRecognizer* other)> shouldRecognizeSimultaneously;

    // The centroid of the gesture's touches in the view's coordinates
    // (nullptr: the window's).
    virtual QPointF locationInView(const View* view) const;
    int numberOfTouches() const { return downCount(); }
    QPointF locationOfTouch(int index, const View* view) const;

    // Used by the touch pipeline.
    void handle(TouchPhase phase, const TouchSet& touches, const TouchEvent& event);
    bool tracks(const Touch* touch) const;
    // Back to Possible with no touches (after an end, fail or cancel).
    void reset();

Q_SIGNALS:
    void stateChanged(platform::GestureState state);

protected:
    explicit GestureRecognizer(QObject* parent = nullptr);

    virtual void touchesBegan(const TouchSet& touches, const TouchEvent& event) = 0;
    virtual void touchesMoved(const TouchSet& touches, const TouchEvent& event) = 0;
    virtual void touchesEnded(const TouchSet& touches, const TouchEvent& event) = 0;
    virtual void touchesCancelled(const TouchSet& touches, const TouchEvent& event);
    // Called by reset() for subclasses to clear their own state.
    virtual void resetState() {}
    // Whether this recognizer reports Began/Changed (true) or only Ended.
    virtual bool isContinuous() const = 0;

    // Moves the state, asking the arena first for Began and discrete Ended.
    void setState(GestureState state);
    // The tracked touches' positions in the window (root) coordinates.
    QList<QPointF> touchLocations() const;
    QPointF centroidInRoot() const;
    // The touches of the event being handled that this recognizer tracks.
    QList<Touch*> currentTouches() const;

private:
    friend class GestureArena;
    struct ActionEntry {
        int id;
        Action action;
    };
    struct Tracked {
        quint64 id;
        QPointF location;  // in the root's bounds coordinates
        bool down;
    };
    void track(Touch* touch);
    void resetIfDone();
    void updateTracked(const TouchSet& touches);
    int downCount() const;

    QPointer<View> m_view;
    GestureState m_state = GestureState::Possible;
    bool m_enabled = true;
    bool m_cancelsTouches = true;
    QList<ActionEntry> m_actions;
    int m_nextAction = 1;
    QList<Tracked> m_touches;
    QPointer<View> m_root;
    const TouchEvent* m_event = nullptr;  // while handling
};

// Tap: `numberOfTapsRequired` quick taps (each within 0.35 s of the last) of
// `numberOfTouchesRequired` fingers that move less than 10 points.
class TapGestureRecognizer : public GestureRecognizer {
    Q_OBJECT
public:
    explicit TapGestureRecognizer(QObject* parent = nullptr);
    TapGestureRecognizer(View* view, const Action& action, int taps = 1);
    int numberOfTapsRequired() const { return m_taps; }
    void setNumberOfTapsRequired(int taps) { m_taps = qMax(1, taps); }
    int numberOfTouchesRequired() const { return m_fingers; }
    void setNumberOfTouchesRequired(int n) { m_fingers = qMax(1, n); }

protected:
    void touchesBegan(const TouchSet& touches, const TouchEvent& event) override;
    void touchesMoved(const TouchSet& touches, const TouchEvent& event) override;
    void touchesEnded(const TouchSet& touches, const TouchEvent& event) override;
    void resetState() override;
    bool isContinuous() const override { return false; }

private:
    int m_taps = 1;
    int m_fingers = 1;
    int m_tapsDone = 0;
    int m_down = 0;
    int m_maxDown = 0;
    QPointF m_start;  // root coordinates
    QTimer m_wait;
};

// Long press: fingers held `minimumPressDuration` seconds without moving
// more than `allowableMovement` points; then changes as they move and ends
// when lifted.
class LongPressGestureRecognizer : public GestureRecognizer {
    Q_OBJECT
public:
    explicit LongPressGestureRecognizer(QObject* parent = nullptr);
    LongPressGestureRecognizer(View* view, const Action& action);
    double minimumPressDuration() const { return m_duration; }
    void setMinimumPressDuration(double seconds) { m_duration = seconds; }
    qreal allowableMovement() const { return m_allowable; }
    void setAllowableMovement(qreal points) { m_allowable = points; }
    int numberOfTouchesRequired() const { return m_fingers; }
    void setNumberOfTouchesRequired(int n) { m_fingers = qMax(1, n); }

protected:
    void touchesBegan(const TouchSet& touches, const TouchEvent& event) override;
    void touchesMoved(const TouchSet& touches, const TouchEvent& event) override;
    void touchesEnded(const TouchSet& touches, const TouchEvent& event) override;
    void resetState() override;
    bool isContinuous() const override { return true; }

private:
    double m_duration = 0.5;
    qreal m_allowable = 10;
    int m_fingers = 1;
    QPointF m_start;
    QTimer m_timer;
};

enum SwipeDirection : unsigned {
    SwipeDirectionRight = 1u << 0,
    SwipeDirectionLeft = 1u << 1,
    SwipeDirectionUp = 1u << 2,
    SwipeDirectionDown = 1u << 3,
};

// Swipe: a quick stroke of at least 50 points in one of the allowed
// directions, mostly straight (sideways drift under half the stroke) and
// within 0.5 s of touch-down.
class SwipeGestureRecognizer : public GestureRecognizer {
    Q_OBJECT
public:
    explicit SwipeGestureRecognizer(QObject* parent = nullptr);
    SwipeGestureRecognizer(View* view, unsigned direction, const Action& action);
    unsigned direction() const { return m_direction; }
    void setDirection(unsigned direction) { m_direction = direction; }
    int numberOfTouchesRequired() const { return m_fingers; }
    void setNumberOfTouchesRequired(int n) { m_fingers = qMax(1, n); }
    static constexpr qreal kMinimumDistance = 50;
    static constexpr double kMaximumDuration = 0.5;

protected:
    void touchesBegan(const TouchSet& touches, const TouchEvent& event) override;
    void touchesMoved(const TouchSet& touches, const TouchEvent& event) override;
    void touchesEnded(const TouchSet& touches, const TouchEvent& event) override;
    void resetState() override;
    bool isContinuous() const override { return false; }

private:
    void check(const TouchEvent& event);
    unsigned m_direction = SwipeDirectionRight;
    int m_fingers = 1;
    QPointF m_start;
    double m_startTime = 0;
};

// Pan: begins once the fingers have moved 10 points; reports translation
// and velocity (points per second) in a view's coordinates.
class PanGestureRecognizer : public GestureRecognizer {
    Q_OBJECT
public:
    explicit PanGestureRecognizer(QObject* parent = nullptr);
    PanGestureRecognizer(View* view, const Action& action);
    int minimumNumberOfTouches() const { return m_min; }
    void setMinimumNumberOfTouches(int n) { m_min = qMax(1, n); }
    int maximumNumberOfTouches() const { return m_max; }
    void setMaximumNumberOfTouches(int n) { m_max = qMax(1, n); }

    QPointF translationInView(const View* view) const;
    void setTranslation(const QPointF& translation, const View* view);
    QPointF velocityInView(const View* view) const;

protected:
    void touchesBegan(const TouchSet& touches, const TouchEvent& event) override;
    void touchesMoved(const TouchSet& touches, const TouchEvent& event) override;
    void touchesEnded(const TouchSet& touches, const TouchEvent& event) override;
    void resetState() override;
    bool isContinuous() const override { return true; }

private:
    QPointF centroid() const;
    QPointF vectorInView(const QPointF& rootVector, const View* view) const;
    int m_min = 1;
    int m_max = 1 << 20;
    QPointF m_origin;    // root coordinates, where translation is zero
    QPointF m_lastCentroid;
    double m_lastTime = 0;
    QPointF m_velocity;  // root points per second
    int m_count = 0;
};

// Pinch: two fingers; scale is the distance between them over the distance
// when the gesture began; velocity in scale per second.
class PinchGestureRecognizer : public GestureRecognizer {
    Q_OBJECT
public:
    explicit PinchGestureRecognizer(QObject* parent = nullptr);
    PinchGestureRecognizer(View* view, const Action& action);
    qreal scale() const { return m_scale; }
    void setScale(qreal scale);
    qreal velocity() const { return m_velocity; }

protected:
    void touchesBegan(const TouchSet& touches, const TouchEvent& event) override;
    void touchesMoved(const TouchSet& touches, const TouchEvent& event) override;
    void touchesEnded(const TouchSet& touches, const TouchEvent& event) override;
    void resetState() override;
    bool isContinuous() const override { return true; }

private:
    qreal distance() const;
    qreal m_startDistance = 0;
    qreal m_scale = 1;
    qreal m_velocity = 0;
    double m_lastTime = 0;
};

// The recognizers attached to a view, in the order they were added.
QList<GestureRecognizer*> gestureRecognizers(const View* view);

} // namespace platform
