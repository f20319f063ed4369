/*
 * Plays synthesized fingers and real mouse events against a small view tree and checks which
 * gesture recognizers fire, in which states and with which values. The fixture supplies a root
 * view with a touch-logging box inside it; a test hangs recognizers on that box or on a child,
 * plays a stroke in the box's coordinates, then compares the callbacks' records with the raw
 * phases the view saw. The two records belong together: a recognized gesture takes the touch away
 * from the view, which shows as "cancelled" instead of "ended". Some tests depend on real elapsed
 * time, so their waits and step delays are part of what they check.
 */
#include <QCoreApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include "platform/interaction/Gestures.h"
#include "platform/interaction/TouchSynthesizer.h"
#include "platform/ui/Button.h"
#include "tests/support/TestSupport.h"

using namespace platform;
using testing_support::spin;
using testing_support::waitFor;

namespace {

// Records the raw touches it is given.
class TouchLog : public View {
public:
    using View::View;
    // One row per touch and callback, with the values read at delivery time. The view is a plain
    // pointer, fit for comparing only while that view lives.
    struct Entry {
        QString phase;
        QPointF location;
        QPointF previous;
        View* view;
        // Counts the touches of the whole event, not just those handed to this callback, so a
        // second finger going down is logged with 2.
        int all;
    };
    QList<Entry> entries;
    QStringList phases() const
    {
        QStringList out;
        for (const Entry& e : entries)
            out << e.phase;
        return out;
    }

protected:
    void record(const QString& phase, const TouchSet& touches, const TouchEvent& event)
    {
        // A callback that carries several touches adds one row for each, so the number of rows can
        // exceed the number of callbacks.
        for (Touch* t : touches)
            entries.append({phase, t->locationInView(this), t->previousLocationInView(this), t->view(),
                            int(event.allTouches.size())});
    }
    void touchesBegan(const TouchSet& t, const TouchEvent& e) override { record("began", t, e); }
    void touchesMoved(const TouchSet& t, const TouchEvent& e) override { record("moved", t, e); }
    void touchesEnded(const TouchSet& t, const TouchEvent& e) override { record("ended", t, e); }
    void touchesCancelled(const TouchSet& t, const TouchEvent& e) override { record("cancelled", t, e); }
};

class GestureTest : public ::testing::Test {
protected:
    // The box is a child of the root and is destroyed with it, which is why it is never deleted
    // here. Its offset of (20, 100) makes box and root coordinates differ, so a mixed-up
    // conversion shows: (10, 20) in the box is (30, 120) in the root.
    GestureTest() : root(QRectF(0, 0, 320, 568))
    {
        box = new TouchLog(QRectF(20, 100, 280, 300), &root);
        // The raw touch test and the pinch test put a second finger on this box.
        box->setMultipleTouchEnabled(true);
    }
    View root;
    TouchLog* box;
};

} // namespace

TEST_F(GestureTest, RawTouchesCarryLocationsAndTheirView)
{
    TouchSynthesizer fingers(box);
    fingers.press(0, QPointF(10, 20), box);
    fingers.move(0, QPointF(15, 30), box);
    fingers.press(1, QPointF(100, 100), box);
    fingers.release(0);
    fingers.release(1);
    // This has to be an ASSERT, because the checks below index up to entries[4].
    ASSERT_EQ(box->phases(), QStringList({"began", "moved", "began", "ended", "ended"}));
    EXPECT_EQ(box->entries[0].location, QPointF(10, 20));
    EXPECT_EQ(box->entries[0].view, box);
    EXPECT_EQ(box->entries[1].location, QPointF(15, 30));
    EXPECT_EQ(box->entries[1].previous, QPointF(10, 20));
    EXPECT_EQ(box->entries[2].all, 2);  // two fingers down at once
    EXPECT_EQ(box->entries[2].location, QPointF(100, 100));
    // The first finger is already gone by now, yet the one being lifted still counts in its own
    // ended event, hence 1 and not 0.
    EXPECT_EQ(box->entries[4].all, 1);
}

TEST_F(GestureTest, TapReportsItsLocationAndNotAfterADrag)
{
    QList<QPointF> taps;
    // The recognizer belongs to the view and dies with it, so nothing deletes it here. The
    // callback captures locals by reference while the recognizer outlives the test body, so no
    // touch may be sent to the box after the body returns.
    auto* tap = new TapGestureRecognizer(box, [&](GestureRecognizer* g) { taps << g->locationInView(box); });
    TouchSynthesizer fingers(box);
    fingers.tap(QPointF(50, 60), box);
    ASSERT_EQ(taps.size(), 1);
    EXPECT_EQ(taps[0], QPointF(50, 60));
    EXPECT_EQ(tap->state(), GestureState::Possible);  // ready again
    // The view saw the touch begin and then lose it to the tap.
    EXPECT_EQ(box->phases(), QStringList({"began", "cancelled"}));
    // A drag of 40 points is too far for a tap. A recognizer that failed takes nothing from the
    // view, so this touch ends normally.
    fingers.drag(QPointF(50, 60), QPointF(90, 60), 5, box);
    EXPECT_EQ(taps.size(), 1);
    EXPECT_EQ(box->phases().last(), "ended");
}

TEST_F(GestureTest, DoubleTapNeedsTwoTaps)
{
    int doubles = 0;
    // The last argument is the number of taps required.
    auto* tap = new TapGestureRecognizer(box, [&](GestureRecognizer*) { ++doubles; }, 2);
    TouchSynthesizer fingers(box);
    fingers.tap(QPointF(50, 60), box, 2);
    EXPECT_EQ(doubles, 1);
    // A pair that has already fired must not lend its second tap to this one, or the count would
    // go to 2.
    fingers.tap(QPointF(50, 60), box, 1);
    EXPECT_EQ(doubles, 1);
    // The lone tap fails once the wait for a second one is over.
    EXPECT_TRUE(waitFor([&] { return tap->state() == GestureState::Possible; }, 3000));
    // Keeps the next tap well apart from the lone one above, so that the two cannot be taken for a
    // pair.
    spin(450);
    fingers.tap(QPointF(50, 60), box, 1);
    EXPECT_EQ(doubles, 1);
}

TEST_F(GestureTest, LongPressIsNotATapAndATapIsNotALongPress)
{
    int taps = 0;
    QList<GestureState> presses;
    new TapGestureRecognizer(box, [&](GestureRecognizer*) { ++taps; });
    auto* press = new LongPressGestureRecognizer(box, [&](GestureRecognizer* g) { presses << g->state(); });
    // Shortened to 0.2 s, so the waits of 400 ms and the press of 600 ms below lie clearly beyond
    // it.
    press->setMinimumPressDuration(0.2);
    TouchSynthesizer fingers(box);
    fingers.tap(QPointF(40, 40), box);
    // Waits for twice the press duration after the finger is up, so a timer left running by the
    // tap would show itself in presses.
    spin(400);
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(presses.isEmpty());
    fingers.longPress(QPointF(40, 40), 600, box);
    EXPECT_EQ(taps, 1);
    // The finger rests in one place, so no Changed state comes between the two.
    EXPECT_EQ(presses, QList<GestureState>({GestureState::Began, GestureState::Ended}));
    // Moving away before the time is up is no long press.
    fingers.press(0, QPointF(40, 40), box);
    // The 40 points are covered before the 0.2 s have passed. The wait that follows then outlasts
    // the duration with the finger still down, so it is the movement that rules the press out, not
    // an early release.
    fingers.move(0, QPointF(80, 40), box);
    spin(400);
    fingers.release(0);
    // These two are the Began and Ended of the press above.
    EXPECT_EQ(presses.size(), 2);
}

// All three recognizers sit on the same box and see every stroke, so each comparison of the whole
// list also proves that the other directions stayed silent.
TEST_F(GestureTest, SwipeFollowsItsDirectionAndAShortDragIsNoSwipe)
{
    QStringList seen;
    new SwipeGestureRecognizer(box, SwipeDirectionRight, [&](GestureRecognizer*) { seen << "right"; });
    new SwipeGestureRecognizer(box, SwipeDirectionLeft, [&](GestureRecognizer*) { seen << "left"; });
    auto* up = new SwipeGestureRecognizer(box, SwipeDirectionUp, [&](GestureRecognizer*) { seen << "up"; });
    TouchSynthesizer fingers(box);
    fingers.drag(QPointF(20, 150), QPointF(200, 150), 6, box);
    EXPECT_EQ(seen, QStringList({"right"}));
    // Drifts 10 points down over 180 points to the left; that much slant is still a swipe.
    fingers.drag(QPointF(200, 150), QPointF(20, 160), 6, box);
    EXPECT_EQ(seen, QStringList({"right", "left"}));
    fingers.drag(QPointF(100, 250), QPointF(100, 150), 6, box);
    EXPECT_EQ(seen, QStringList({"right", "left", "up"}));
    fingers.drag(QPointF(100, 150), QPointF(130, 150), 6, box);  // 30 points
    // Goes 100 points right and 100 down, long enough but with no main direction.
    fingers.drag(QPointF(50, 150), QPointF(150, 250), 6, box);   // diagonal
    EXPECT_EQ(seen.size(), 3);
    // A disabled recognizer ignores the stroke that fired it before, and enabling it again is
    // enough to bring it back.
    up->setEnabled(false);
    fingers.drag(QPointF(100, 250), QPointF(100, 150), 6, box);
    EXPECT_EQ(seen.size(), 3);
    up->setEnabled(true);
    fingers.drag(QPointF(100, 250), QPointF(100, 150), 6, box);
    EXPECT_EQ(seen.size(), 4);
}

TEST_F(GestureTest, AMouseDragIsASwipeAtAnySpeedAndAFingerKeepsTheTimeLimit)
{
    QStringList seen;
    new SwipeGestureRecognizer(box, SwipeDirectionLeft, [&](GestureRecognizer*) { seen << "left"; });
    // The left button held from `from` to `to` in ten steps, `stepMs` apart.
    const auto mouseDrag = [&](QPointF from, QPointF to, int stepMs) {
        const auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
            // The event goes to the root, so the point must be in the root's coordinates: (250,
            // 150) in the box becomes (270, 250).
            const QPointF local = box->convertPointToView(at, &root);
            // Qt's convention for mouse events: a move names no button of its own and reports the
            // held one in buttons, while a release names the left button and reports none as held.
            QMouseEvent e(type, local, root.mapToGlobal(local), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          buttons, Qt::NoModifier);
            QCoreApplication::sendEvent(&root, &e);
        };
        send(QEvent::MouseButtonPress, from, Qt::LeftButton);
        for (int i = 1; i <= 10; ++i) {
            // Spins the event loop instead of merely sleeping, so timers can fire between the
            // moves as they would in a real drag.
            spin(stepMs);
            send(QEvent::MouseMove, from + (to - from) * i / 10.0, Qt::LeftButton);
        }
        send(QEvent::MouseButtonRelease, to, Qt::NoButton);
    };
    struct Case {
        const char* name;
        bool mouse;
        QPointF from, to;
        bool swipe;
    };
    // The first two rows share the same path and pace and differ only in the device, which
    // isolates the time limit. The other rows each break one other condition for the mouse: 40
    // points are too few, the stroke runs right, or it goes 150 down against 60 left.
    const Case cases[] = {
        {"slow mouse drag to the left", true, {250, 150}, {190, 155}, true},
        {"slow finger drag to the left", false, {250, 150}, {190, 155}, false},
        {"slow mouse drag, too short", true, {250, 150}, {210, 150}, false},
        {"slow mouse drag, the wrong way", true, {100, 150}, {160, 150}, false},
        {"slow mouse drag, mostly down", true, {250, 100}, {190, 250}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seen.clear();
        // Ten steps of 70 ms: the 50 points are covered after the half
        // second a finger has.
        if (c.mouse) {
            // In the first row each step covers 6 points, so 50 are passed at the ninth step,
            // after about 630 ms.
            mouseDrag(c.from, c.to, 70);
        } else {
            TouchSynthesizer fingers(box);
            fingers.setStepDelay(70);
            fingers.drag(c.from, c.to, 10, box);
        }
        EXPECT_EQ(seen.size(), c.swipe ? 1 : 0);
    }
    // A quick finger stroke is still a swipe.
    seen.clear();
    // Uses a new synthesizer, so the 70 ms delay set in the loop does not apply here.
    TouchSynthesizer(box).drag(QPointF(250, 150), QPointF(100, 150), 6, box);
    EXPECT_EQ(seen, QStringList({"left"}));
}

TEST_F(GestureTest, PanReportsTranslationAndVelocity)
{
    // The callback overwrites translation and velocity each time, so after the drag they hold what
    // the final Ended call reported.
    QList<GestureState> states;
    QPointF translation, velocity;
    auto* pan = new PanGestureRecognizer(box, [&](GestureRecognizer* g) {
        states << g->state();
        auto* p = static_cast<PanGestureRecognizer*>(g);
        translation = p->translationInView(box);
        velocity = p->velocityInView(box);
    });
    TouchSynthesizer fingers(box);
    fingers.setStepDelay(10);
    fingers.drag(QPointF(20, 20), QPointF(100, 50), 8, box);
    // Guards the access to states[1] and makes sure there was a Changed between Began and Ended.
    ASSERT_GE(states.size(), 3);
    EXPECT_EQ(states.first(), GestureState::Began);
    EXPECT_EQ(states[1], GestureState::Changed);
    EXPECT_EQ(states.last(), GestureState::Ended);
    EXPECT_NEAR(translation.x(), 80, 0.01);
    EXPECT_NEAR(translation.y(), 30, 0.01);
    EXPECT_GT(velocity.x(), 0);
    EXPECT_GT(velocity.y(), 0);
    // The stroke covers 80 points across and 30 down in the same time, so the horizontal speed
    // must be the larger one.
    EXPECT_GT(velocity.x(), velocity.y());
    // A scaled view sees the translation in its own points.
    auto* half = new View(QRectF(0, 0, 100, 100), box);
    half->setTransform(QTransform::fromScale(2, 2));
    // The recognizer keeps its translation after the gesture has ended. At a scale of 2 the 80
    // points of the box are 40 of this view's own.
    EXPECT_NEAR(pan->translationInView(half).x(), 40, 0.01);
    // A tiny move never begins.
    states.clear();
    // Moves about 5.4 points in all.
    fingers.drag(QPointF(20, 20), QPointF(25, 22), 3, box);
    EXPECT_TRUE(states.isEmpty());
}

TEST_F(GestureTest, TwoFingerPinchReportsScale)
{
    QList<qreal> scales;
    GestureState last = GestureState::Possible;
    new PinchGestureRecognizer(box, [&](GestureRecognizer* g) {
        scales << static_cast<PinchGestureRecognizer*>(g)->scale();
        last = g->state();
    });
    TouchSynthesizer fingers(box);
    // The finger distance grows from 100 to 200, so the final scale is 200 / 100 = 2.
    fingers.pinch(QPointF(140, 150), 100, 200, 10, box);
    ASSERT_FALSE(scales.isEmpty());
    EXPECT_NEAR(scales.last(), 2.0, 0.01);
    EXPECT_EQ(last, GestureState::Ended);
    scales.clear();
    fingers.pinch(QPointF(140, 150), 200, 50, 10, box);
    // The scale starts afresh with each pinch: 50 / 200 = 0.25, not a continuation of the 2.0
    // before.
    EXPECT_NEAR(scales.last(), 0.25, 0.01);
    // One finger is no pinch.
    scales.clear();
    fingers.drag(QPointF(20, 20), QPointF(120, 20), 5, box);
    EXPECT_TRUE(scales.isEmpty());
}

TEST_F(GestureTest, WinnerCancelsTheTouchesOfTheViewBelow)
{
    // The recognizers sit on the box, but the finger lands on this child: (20, 20) in the box is
    // (10, 10) in here.
    auto* inner = new TouchLog(QRectF(10, 10, 200, 200), box);
    int pans = 0;
    QStringList order;
    new PanGestureRecognizer(box, [&](GestureRecognizer* g) {
        if (g->state() == GestureState::Began)
            order << QString("pan began after %1").arg(inner->phases().join(","));
        ++pans;
    });
    int taps = 0;
    new TapGestureRecognizer(box, [&](GestureRecognizer*) { ++taps; });
    TouchSynthesizer fingers(box);
    // Each step is 13 points, enough for the pan to begin at the first move. The child has logged
    // only "began" when the callback runs, so its cancellation comes after the Began call.
    fingers.drag(QPointF(20, 20), QPointF(150, 20), 10, box);
    EXPECT_GT(pans, 0);
    EXPECT_EQ(taps, 0);  // the pan won; the tap failed
    EXPECT_EQ(order, QStringList({"pan began after began"}));  // the move went to the pan
    EXPECT_EQ(inner->phases().last(), "cancelled");
    EXPECT_FALSE(inner->phases().contains("ended"));
}

TEST_F(GestureTest, ATapOnAButtonIsLeftToTheButton)
{
    // The button covers (10, 10) to (110, 54) of the box, so the first tap hits it and the second,
    // at (200, 200), hits the bare box.
    auto* button = new Button(QRectF(10, 10, 100, 44), box);
    int presses = 0, taps = 0;
    button->addAction(ControlEventTouchUpInside, [&](Control*) { ++presses; });
    new TapGestureRecognizer(box, [&](GestureRecognizer*) { ++taps; });
    TouchSynthesizer fingers(box);
    fingers.tap(QPointF(50, 30), box);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(taps, 0);
    fingers.tap(QPointF(200, 200), box);
    EXPECT_EQ(taps, 1);
}

TEST_F(GestureTest, RecognizersGoWithTheirView)
{
    auto* inner = new View(QRectF(0, 0, 50, 50), box);
    QPointer<GestureRecognizer> tap = new TapGestureRecognizer(inner, [](GestureRecognizer*) {});
    // Compares the view's list with exactly this one recognizer, which shows that constructing it
    // is enough to attach it.
    EXPECT_EQ(gestureRecognizers(inner), QList<GestureRecognizer*>({tap.data()}));
    delete inner;
    EXPECT_TRUE(tap.isNull());
    TouchSynthesizer fingers(box);
    // Taps where the deleted child was, so the box itself now gets the touch and keeps it to the
    // end.
    fingers.tap(QPointF(10, 10), box);  // nothing left to call
    EXPECT_EQ(box->phases(), QStringList({"began", "ended"}));
}
