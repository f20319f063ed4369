/*
 * Checks view animations, springs, transitions and layer animations by stepping a manual clock and
 * reading the views between steps. Changes made inside an animation block become targets: the view
 * goes back to its start values and moves towards them as time advances. Completion callbacks tell
 * by a bool whether the animation ran to its end or was cut short. The clock and the immediate
 * switch are shared by all animations, so the fixture sets and resets them around each test.
 */
#include <gtest/gtest.h>

#include <QtMath>

#include "platform/interaction/Animation.h"
#include "tests/support/TestSupport.h"

using namespace platform;

namespace {

// Every test steps time by hand, so nothing depends on the machine's speed.
class AnimationTest : public ::testing::Test {
protected:
    void SetUp() override { Animations::setManualClock(true); }
    void TearDown() override
    {
        // Drains completions that are still queued, so none is left over for the next test, before
        // the shared switches go back to normal.
        Animations::flushCompletions();
        Animations::setCompletesImmediately(false);
        Animations::setManualClock(false);
    }
};

} // namespace

TEST(AnimationCurveTest, CurvesKeepTheirShape)
{
    // Bounds instead of exact values, because these points check the character of a curve and not
    // one particular formula.
    struct Case {
        AnimationCurve curve;
        double at;
        double low, high;
    };
    // Easing in lags behind linear at half time and easing out runs ahead of it; at 0 and 1 the
    // curves must meet the ends, or animations would jump there.
    const Case cases[] = {
        {AnimationCurve::Linear, 0.25, 0.2499, 0.2501},
        {AnimationCurve::EaseInOut, 0.5, 0.4999, 0.5001},
        {AnimationCurve::EaseInOut, 0.2, 0.05, 0.15},
        {AnimationCurve::EaseIn, 0.5, 0.2, 0.4},
        {AnimationCurve::EaseOut, 0.5, 0.6, 0.8},
        {AnimationCurve::EaseIn, 1.0, 0.9999, 1.0001},
        {AnimationCurve::EaseOut, 0.0, -0.0001, 0.0001},
    };
    for (const Case& c : cases) {
        const double v = curveValue(c.curve, c.at);
        EXPECT_GE(v, c.low) << int(c.curve) << " at " << c.at;
        EXPECT_LE(v, c.high) << int(c.curve) << " at " << c.at;
    }
}

TEST_F(AnimationTest, FrameAlphaAndColourReachTheirTargets)
{
    View root(QRectF(0, 0, 320, 568));
    auto* panel = new View(QRectF(0, 0, 100, 50), &root);
    panel->setBackgroundColor(QColor(0, 0, 0));
    bool finished = false;
    int calls = 0;
    animate(1.0, 0, AnimationCurve::Linear,
            [&] {
                panel->setFrame(QRectF(100, 200, 200, 50));
                panel->setAlpha(0.0);
                panel->setBackgroundColor(QColor(255, 255, 255));
            },
            [&](bool f) {
                finished = f;
                ++calls;
            });
    // The start values are back until time passes.
    EXPECT_EQ(panel->frame(), QRectF(0, 0, 100, 50));
    EXPECT_DOUBLE_EQ(panel->alpha(), 1.0);
    // While the view reports its current value, the frame it is heading for is available only from
    // targetFrame().
    EXPECT_EQ(Animations::targetFrame(panel), QRectF(100, 200, 200, 50));
    Animations::advance(0.5);
    // Half of a linear second: x from 0 to 100 gives 50, width from 100 to 200 gives 150, red from
    // 0 to 255 gives about 128.
    EXPECT_NEAR(panel->x(), 50, 1.0);
    EXPECT_NEAR(panel->width(), 150, 1.5);
    EXPECT_NEAR(panel->alpha(), 0.5, 0.02);
    EXPECT_NEAR(panel->backgroundColor().qcolor().red(), 128, 4);
    EXPECT_EQ(calls, 0);
    // Steps to 1.1 seconds, past the end, where the targets must be met exactly and the completion
    // must have run once.
    Animations::advance(0.6);
    EXPECT_EQ(panel->frame(), QRectF(100, 200, 200, 50));
    EXPECT_DOUBLE_EQ(panel->alpha(), 0.0);
    EXPECT_EQ(panel->backgroundColor().qcolor(), QColor(255, 255, 255));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(finished);
    EXPECT_FALSE(Animations::isAnimating(panel));
}

TEST_F(AnimationTest, DelayHoldsTheStartValue)
{
    View root(QRectF(0, 0, 320, 568));
    auto* v = new View(QRectF(0, 0, 10, 10), &root);
    // Half a second of delay, then half a second of movement. At 0.4 the centre is still 5, at
    // 0.75 it is on its way, at 1.25 it has arrived.
    animate(0.5, 0.5, AnimationCurve::EaseOut, [&] { v->setCenterY(305); });
    Animations::advance(0.4);
    EXPECT_DOUBLE_EQ(v->centerY(), 5);
    Animations::advance(0.35);
    EXPECT_GT(v->centerY(), 5);
    EXPECT_LT(v->centerY(), 305);
    Animations::advance(0.5);
    EXPECT_DOUBLE_EQ(v->centerY(), 305);
}

TEST_F(AnimationTest, CompletionsRunInTheOrderTheAnimationsEnd)
{
    View root(QRectF(0, 0, 320, 568));
    auto* a = new View(QRectF(0, 0, 10, 10), &root);
    auto* b = new View(QRectF(0, 0, 10, 10), &root);
    QStringList order;
    animate(0.6, [&] { a->setX(50); }, [&](bool) { order << "a"; });
    animate(0.2, [&] { b->setX(50); }, [&](bool) { order << "b"; });
    // A block that changes nothing has nothing to wait for, so its completion comes first and not
    // after 0.4 seconds, and still reports true.
    animate(0.4, [] {}, [&](bool f) { order << (f ? "empty" : "bad"); });
    // One step covers all the ends, yet the callbacks must come by end time, b at 0.2 before a at
    // 0.6, and not in starting order.
    Animations::advance(1.0);
    EXPECT_EQ(order, QStringList({"empty", "b", "a"}));
}

TEST_F(AnimationTest, ImmediateSwitchEndsAtOnceInStartOrder)
{
    // In this mode durations and delays are ignored: values are set at once, but completions are
    // still queued, so callers never get a callback inside animate().
    Animations::setCompletesImmediately(true);
    View root(QRectF(0, 0, 320, 568));
    auto* a = new View(QRectF(0, 0, 10, 10), &root);
    QStringList order;
    animate(2.0, 1.0, AnimationCurve::EaseIn, [&] { a->setX(199); }, [&](bool f) {
        order << "first";
        EXPECT_TRUE(f);
        // Chained animations end at once too, after the ones already queued.
        animate(0.25, [&] { a->setAlpha(0.5); }, [&](bool) { order << "chained"; });
    });
    animateWithSpring(0.5, 0, 0.5, 0, [&] { a->setY(40); }, [&](bool) { order << "second"; });
    EXPECT_DOUBLE_EQ(a->x(), 199);
    EXPECT_DOUBLE_EQ(a->y(), 40);
    EXPECT_TRUE(order.isEmpty());  // completions come on the next turn
    // Queued completions need the event loop to turn, which waitFor() allows until all three have
    // arrived.
    EXPECT_TRUE(testing_support::waitFor([&] { return order.size() == 3; }, 2000));
    // "chained" is queued while "first" runs, when "second" is already waiting, so it comes last.
    EXPECT_EQ(order, QStringList({"first", "second", "chained"}));
    EXPECT_DOUBLE_EQ(a->alpha(), 0.5);
}

TEST_F(AnimationTest, AnimatingAgainTakesOverFromTheCurrentValue)
{
    View root(QRectF(0, 0, 320, 568));
    auto* v = new View(QRectF(0, 0, 10, 10), &root);
    QList<bool> results;
    animate(1.0, 0, AnimationCurve::Linear, [&] { v->setX(100); }, [&](bool f) { results << f; });
    Animations::advance(0.5);
    const qreal midway = v->x();
    EXPECT_NEAR(midway, 50, 1.0);
    // The new animation starts from the value on screen and ends the old one, whose completion
    // then gets false.
    animate(1.0, 0, AnimationCurve::Linear, [&] { v->setX(0); }, [&](bool f) { results << f; });
    EXPECT_DOUBLE_EQ(v->x(), midway);  // no jump to either end
    Animations::advance(0.5);
    // Half way from about 50 to 0 is about 25; starting again from 100 would give 50.
    EXPECT_NEAR(v->x(), midway / 2, 1.0);
    Animations::advance(0.6);
    EXPECT_DOUBLE_EQ(v->x(), 0);
    EXPECT_EQ(results, QList<bool>({false, true}));
}

TEST_F(AnimationTest, SpringOvershootsThenSettles)
{
    View root(QRectF(0, 0, 320, 568));
    auto* v = new View(QRectF(0, 0, 10, 10), &root);
    bool done = false;
    animateWithSpring(1.0, 0, 0.3, 0, [&] { v->setX(100); }, [&](bool f) { done = f; });
    qreal most = 0;
    // 58 steps of 1/60 make 0.97 seconds, just short of the end, so the peak is taken while the
    // spring is still moving.
    for (int i = 0; i < 58; ++i) {
        Animations::advance(1.0 / 60);
        most = qMax(most, v->x());
    }
    EXPECT_GT(most, 110);  // past the target
    Animations::advance(0.1);
    EXPECT_DOUBLE_EQ(v->x(), 100);
    EXPECT_TRUE(done);
    // A critically damped spring does not overshoot.
    most = 0;
    animateWithSpring(1.0, 0, 1.0, 0, [&] { v->setX(200); });
    // 70 steps make 1.17 seconds, which takes the spring past its end and includes the final value
    // in the maximum.
    for (int i = 0; i < 70; ++i) {
        Animations::advance(1.0 / 60);
        most = qMax(most, v->x());
    }
    EXPECT_LE(most, 200.0001);
    EXPECT_DOUBLE_EQ(v->x(), 200);
}

TEST_F(AnimationTest, TransformAnimatesThroughRotation)
{
    View root(QRectF(0, 0, 320, 568));
    auto* v = new View(QRectF(100, 100, 40, 20), &root);
    animate(1.0, 0, AnimationCurve::Linear, [&] { v->setTransform(QTransform().rotate(90)); });
    Animations::advance(0.5);
    // Half way is a 45 degree turn, not a squashed matrix.
    const QTransform t = v->transform();
    // A pure rotation keeps the first row at length 1. Blending the matrix entries half way to 90
    // degrees would give (0.5, 0.5), a length of only 0.71.
    EXPECT_NEAR(std::hypot(t.m11(), t.m12()), 1.0, 1e-6);
    EXPECT_NEAR(qRadiansToDegrees(std::atan2(t.m12(), t.m11())), 45, 0.5);
    Animations::advance(0.6);
    EXPECT_EQ(v->transform(), QTransform().rotate(90));
}

TEST_F(AnimationTest, FlipSwapsTheViews)
{
    View root(QRectF(0, 0, 320, 568));
    auto* front = new View(QRectF(10, 20, 100, 80), &root);
    // Starts without a parent and with an unrelated frame, so both must come from the view it
    // replaces.
    View* back = new View(QRectF(0, 0, 5, 5));
    bool done = false;
    transitionFromView(front, back, 0.6, TransitionStyle::FlipFromLeft, [&](bool f) { done = f; });
    EXPECT_EQ(back->superview(), &root);
    EXPECT_EQ(back->frame(), QRectF(10, 20, 100, 80));
    // At 0.15 of 0.6 seconds the front is still turning away. The views change over at half time,
    // so at 0.45 the back is visible.
    Animations::advance(0.15);
    EXPECT_TRUE(back->isHidden());
    EXPECT_FALSE(front->transform().isIdentity());
    EXPECT_NE(front->transform().m13(), 0.0);  // a perspective turn
    Animations::advance(0.3);
    EXPECT_FALSE(back->isHidden());
    Animations::advance(0.3);
    EXPECT_TRUE(done);
    EXPECT_EQ(front->superview(), nullptr);
    EXPECT_TRUE(front->transform().isIdentity());
    EXPECT_TRUE(back->transform().isIdentity());
    EXPECT_EQ(root.subviews(), QList<View*>({back}));
    // The transition took this view out of the root, so the root no longer deletes it and the test
    // has to.
    delete front;
}

TEST_F(AnimationTest, CrossDissolveFadesFromAPicture)
{
    View root(QRectF(0, 0, 320, 568));
    auto* v = new View(QRectF(0, 0, 50, 50), &root);
    v->setBackgroundColor(QColor(Qt::red));
    bool done = false;
    transitionWithView(v, 0.4, TransitionStyle::CrossDissolve, [&] { v->setBackgroundColor(QColor(Qt::blue)); },
                       [&](bool f) { done = f; });
    // The second subview is a cover on top that holds a picture of the old look. It fades out over
    // the already changed view and is removed at the end.
    ASSERT_EQ(root.subviews().size(), 2);
    View* cover = root.subviews().last();
    EXPECT_EQ(cover->layerContents().size(), QSizeF(50, 50));
    Animations::advance(0.2);
    EXPECT_GT(cover->alpha(), 0.1);
    EXPECT_LT(cover->alpha(), 0.9);
    Animations::advance(0.3);
    EXPECT_TRUE(done);
    EXPECT_EQ(root.subviews(), QList<View*>({v}));
    EXPECT_EQ(v->backgroundColor().qcolor(), QColor(Qt::blue));
}

TEST_F(AnimationTest, LayerAnimationsEndTheirWay)
{
    View root(QRectF(0, 0, 320, 568));
    auto* dog = new View(QRectF(0, 0, 53, 41), &root);
    QList<bool> stops;
    LayerAnimation run;
    run.property = LayerAnimation::Property::Position;
    run.fromPoint = QPointF(293.5, 20.5);
    run.toPoint = QPointF(26.5, 20.5);
    run.duration = 4.0;
    run.onStop = [&](bool f) { stops << f; };
    Animations::addLayerAnimation(dog, "KEY_ANIM_LEFT", run);
    // The start point applies as soon as the animation is added, before time moves.
    EXPECT_DOUBLE_EQ(dog->centerX(), 293.5);
    Animations::advance(2.0);
    // Half way between 293.5 and 26.5 is 160.
    EXPECT_NEAR(dog->centerX(), 160, 1.0);
    Animations::advance(2.1);
    EXPECT_EQ(stops, QList<bool>({true}));
    // The frame is 53x41 at the origin, so its centre equals the end point of the run and the view
    // does not jump when the animation is dropped.
    EXPECT_EQ(dog->center(), QPointF(26.5, 20.5));  // back to the view's own centre
    EXPECT_FALSE(Animations::hasLayerAnimation(dog, "KEY_ANIM_LEFT"));

    // Kept end state, then a removed endless spin.
    LayerAnimation turn;
    turn.property = LayerAnimation::Property::TurnY;
    turn.from = 0;
    turn.to = M_PI / 3;
    turn.duration = 0.5;
    turn.keepEndState = true;
    Animations::addLayerAnimation(dog, "turn", turn);
    Animations::advance(0.6);
    // The angle is given in radians, pi / 3, while perspectiveTurnY() takes the same turn as 60
    // degrees.
    EXPECT_EQ(dog->transform(), perspectiveTurnY(60, 500));

    LayerAnimation spin;
    spin.property = LayerAnimation::Property::RotationZ;
    spin.to = 2 * M_PI;
    spin.duration = 1.0;
    spin.repeatCount = std::numeric_limits<double>::infinity();
    spin.onStop = [&](bool f) { stops << f; };
    Animations::addLayerAnimation(dog, "spin", spin);
    // Ten full turns and a quarter, so the angle reads pi / 2 although the spin has no end of its
    // own.
    Animations::advance(10.25);
    EXPECT_TRUE(Animations::hasLayerAnimation(dog, "spin"));
    EXPECT_NEAR(std::atan2(dog->transform().m12(), dog->transform().m11()), M_PI / 2, 0.05);
    Animations::removeAllLayerAnimations(dog);
    // Removal counts as being cut short, so the spin adds false after the true of the finished
    // run; the kept turn has no onStop and adds nothing.
    EXPECT_EQ(stops, QList<bool>({true, false}));
    EXPECT_EQ(dog->transform(), perspectiveTurnY(60, 500));  // the kept state is the view's own now
}

TEST_F(AnimationTest, DeletedViewEndsItsAnimation)
{
    View root(QRectF(0, 0, 320, 568));
    auto* v = new View(QRectF(0, 0, 10, 10), &root);
    QList<bool> results;
    animate(0.5, [&] { v->setAlpha(0); }, [&](bool f) { results << f; });
    // Deleting a view in mid-animation must still deliver the completion, with false, and leave no
    // running entry that refers to it.
    delete v;
    Animations::advance(0.6);
    EXPECT_EQ(results, QList<bool>({false}));
    EXPECT_EQ(Animations::runningCount(), 0);
}
