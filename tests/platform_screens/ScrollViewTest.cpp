/*
 * Feeds mouse drags, taps and wheel events to a scroll view and checks where its content comes to
 * rest and in which order the delegate is told. Screen builds a window fully covered by the scroll
 * view, with a Recorder as delegate. The gestures run in real time: holding still before the
 * release takes the speed away, while releasing at once makes a flick. Motion goes on after the
 * release, so the final offset is read only once the view has come to rest.
 */
#include <QWheelEvent>
#include <gtest/gtest.h>

#include "platform/foundation/RunLoop.h"
#include "platform/screens/ScrollView.h"
#include "tests/platform_screens/ScreensTestHelpers.h"

using namespace platform;
using testing_support::spin;
using testing_support::waitFor;

namespace {

// Logs the delegate calls, folding runs of didScroll into one entry.
class Recorder : public ScrollViewDelegate {
public:
    QStringList log;
    // Every reported offset, including those whose log entry was folded away, so that a test can
    // look for the extremes of a movement.
    QList<qreal> scrolledY;
    // Lets a test react inside the callback, while the scroll view has not yet settled.
    std::function<void(ScrollView*)> onEndDragging;
    View* zoomView = nullptr;
    int zooms = 0;

    // Folds only neighbouring "scroll" entries: scroll, scroll, didEndDragging, scroll becomes
    // scroll, didEndDragging, scroll. The expected lists thus do not depend on how many steps or
    // frames a movement took.
    void add(const QString& s)
    {
        if (s == "scroll" && !log.isEmpty() && log.last() == "scroll")
            return;
        log << s;
    }
    void scrollViewDidScroll(ScrollView* sv) override
    {
        add("scroll");
        scrolledY << sv->contentOffset().y();
    }
    void scrollViewWillBeginDragging(ScrollView*) override { add("willBeginDragging"); }
    // The target offset is left untouched, so the recorder does not influence where the scroll
    // ends.
    void scrollViewWillEndDragging(ScrollView*, const QPointF&, QPointF*) override { add("willEndDragging"); }
    void scrollViewDidEndDragging(ScrollView* sv, bool decelerate) override
    {
        add(decelerate ? "didEndDragging(decelerate)" : "didEndDragging");
        // Most tests leave the hook empty, and calling an empty std::function throws.
        if (onEndDragging)
            onEndDragging(sv);
    }
    void scrollViewWillBeginDecelerating(ScrollView*) override { add("willBeginDecelerating"); }
    void scrollViewDidEndDecelerating(ScrollView*) override { add("didEndDecelerating"); }
    void scrollViewDidEndScrollingAnimation(ScrollView*) override { add("didEndScrollingAnimation"); }
    View* viewForZoomingInScrollView(ScrollView*) override { return zoomView; }
    void scrollViewDidZoom(ScrollView*) override { ++zooms; }
};

struct Screen {
    // Declared before the scroll view, which takes its address as parent; members are initialised
    // in the order of declaration.
    View window{QRectF(0, 0, 320, 568)};
    ScrollView* scroll = new ScrollView(QRectF(0, 0, 320, 568), &window);
    Recorder recorder;
    Screen()
    {
        scroll->setDelegate(&recorder);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // True when no finger is down, no drag runs and no deceleration is left. An animated scroll
    // started in code is not covered; isAnimatingScroll tells about that.
    bool atRest() const { return !scroll->isDragging() && !scroll->isDecelerating() && !scroll->isTracking(); }
};

} // namespace

TEST(ScrollViewTest, PullPastTheTopGoesNegativeAndSpringsBackWithCallsInOrder)
{
    Screen s;
    s.scroll->setContentSize(QSizeF(320, 2000));
    // A slow pull down by 200 points, held still before letting go.
    screens_test::drag(&s.window, QPoint(160, 100), QPoint(160, 300), 20, 5, 150);
    // The content has sprung back by the end of the test, so the depth of the pull can only be
    // read from the recorded offsets. The smallest one is the furthest pull.
    const qreal pulled = *std::min_element(s.recorder.scrolledY.cbegin(), s.recorder.scrolledY.cend());
    EXPECT_LT(pulled, -40);
    EXPECT_GT(pulled, -190);  // the rubber band gives less than the finger moved
    ASSERT_TRUE(waitFor([&] { return s.atRest(); }, 5000));
    EXPECT_EQ(s.scroll->contentOffset(), QPointF(0, 0));
    // The finger was held still, yet the drag ends with "decelerate": the spring back to the edge
    // counts as deceleration and brings its begin and end calls.
    EXPECT_EQ(s.recorder.log,
              (QStringList{"willBeginDragging", "scroll", "willEndDragging", "didEndDragging(decelerate)",
                           "willBeginDecelerating", "scroll", "didEndDecelerating"}));
}

TEST(ScrollViewTest, TopInsetIsTheRestingOffsetAndARefreshInsetHoldsThePull)
{
    Screen s;
    s.scroll->setContentSize(QSizeF(320, 2000));
    s.scroll->setContentInset(EdgeInsets{64, 0, 90, 0});
    s.scroll->setContentOffset(QPointF(0, -64));
    EXPECT_EQ(s.scroll->minimumContentOffset(), QPointF(0, -64));
    // The bottom inset extends the range: 2000 + 90 - 568 = 1522. The top inset moves its start to
    // -64.
    EXPECT_EQ(s.scroll->maximumContentOffset(), QPointF(0, 2000 + 90 - 568));
    // Like a refresh header: past -140 when let go, the inset grows to 140.
    s.recorder.onEndDragging = [](ScrollView* sv) {
        // Runs during didEndDragging, and the pull then settles at the enlarged inset, -140,
        // instead of going back to -64.
        if (sv->contentOffset().y() < -140)
            sv->setContentInsetTop(140);
    };
    screens_test::drag(&s.window, QPoint(160, 50), QPoint(160, 500), 30, 5, 150);
    ASSERT_TRUE(waitFor([&] { return s.atRest(); }, 5000));
    EXPECT_EQ(s.scroll->contentOffset(), QPointF(0, -140));
    // The refresh ends: the inset goes back and the content follows.
    s.scroll->setContentInsetTop(64);
    // No wait here: shrinking the inset moves the offset back into range at once.
    EXPECT_EQ(s.scroll->contentOffset(), QPointF(0, -64));
}

TEST(ScrollViewTest, PagingStopsOnPageBoundaries)
{
    Screen s;
    // Five pages with boundaries at 0, 320, 640, 960 and 1280. The height equals the window's, so
    // there is nothing to scroll vertically.
    s.scroll->setContentSize(QSizeF(320 * 5, 568));
    s.scroll->setPagingEnabled(true);
    // The cases share one scroll view, so each starts on the page where the previous one stopped
    // and their order matters. Roughly: 0 + 200 settles on 320; 320 + 50 goes back to 320; the
    // same 50 points as a flick turn to 640; 640 - 200 = 440 is nearest to 320.
    struct Case {
        QPoint from, to;
        int hold;
        qreal page;
    };
    // Slow drags settle on the nearest page; a short flick turns one page.
    const Case cases[] = {
        {QPoint(300, 200), QPoint(100, 200), 150, 320},  // dragged past half a page
        {QPoint(300, 200), QPoint(250, 200), 150, 320},  // not far enough: back
        {QPoint(200, 200), QPoint(150, 200), 0, 640},    // a quick flick
        {QPoint(100, 200), QPoint(300, 200), 150, 320},  // from the third page, most of a page back
    };
    for (const Case& c : cases) {
        // The hold also selects the pace: with 0 the steps follow each other without a pause,
        // which makes the drag a flick.
        screens_test::drag(&s.window, c.from, c.to, 5, c.hold ? 5 : 0, c.hold);
        ASSERT_TRUE(waitFor([&] { return s.atRest(); }, 5000));
        EXPECT_EQ(s.scroll->contentOffset(), QPointF(c.page, 0)) << c.from.x() << "->" << c.to.x();
    }
}

TEST(ScrollViewTest, AFlickDeceleratesBeyondWhereTheFingerLetGo)
{
    Screen s;
    s.scroll->setContentSize(QSizeF(320, 20000));
    screens_test::drag(&s.window, QPoint(160, 400), QPoint(160, 300), 5, 0, 0);
    const qreal released = s.scroll->contentOffset().y();
    EXPECT_TRUE(s.scroll->isDecelerating());
    ASSERT_TRUE(waitFor([&] { return s.atRest(); }, 8000));
    // The margin of 50 points makes sure that the content really travelled on, not just settled by
    // a fraction.
    EXPECT_GT(s.scroll->contentOffset().y(), released + 50);
    EXPECT_EQ(s.recorder.log.last(), "didEndDecelerating");
    EXPECT_TRUE(s.recorder.log.contains("didEndDragging(decelerate)"));
}

TEST(ScrollViewTest, ATouchStopsDecelerationAndTrackingModeFollowsTheFinger)
{
    Screen s;
    s.scroll->setContentSize(QSizeF(320, 20000));
    QList<bool> modes;
    // Context object of the connection. It is destroyed before modes, which ends the connection
    // while the list the lambda refers to still exists; the main run loop lives on after the test.
    QObject guard;
    QObject::connect(&RunLoop::main(), &RunLoop::trackingChanged, &guard, [&](bool t) { modes << t; });
    screens_test::drag(&s.window, QPoint(160, 400), QPoint(160, 300), 5, 0, 0);
    ASSERT_TRUE(s.scroll->isDecelerating());
    // Pressed without a release, so that the state can be checked while the finger rests on the
    // moving content.
    QTest::mousePress(&s.window, Qt::LeftButton, {}, QPoint(160, 200));
    EXPECT_TRUE(RunLoop::main().isTracking());
    EXPECT_TRUE(s.scroll->isTracking());
    EXPECT_FALSE(s.scroll->isDecelerating());
    const QPointF held = s.scroll->contentOffset();
    spin(100);
    // The offset stays put while the event loop runs for 100 ms, so the deceleration has stopped
    // and not merely been reported as stopped.
    EXPECT_EQ(s.scroll->contentOffset(), held);
    QTest::mouseRelease(&s.window, Qt::LeftButton, {}, QPoint(160, 200));
    EXPECT_FALSE(RunLoop::main().isTracking());
    // One pair for the drag and one for the press. The first false comes while the content still
    // decelerates, so coasting is not tracking.
    EXPECT_EQ(modes, (QList<bool>{true, false, true, false}));
}

TEST(ScrollViewTest, DraggingCancelsTheTouchOfTheContentUnderTheFinger)
{
    // Stands for touchable content inside the scroll view and logs how each touch on it ends.
    struct Content : View {
        using View::View;
        QStringList log;
        void touchesBegan(const TouchSet&, const TouchEvent&) override { log << "began"; }
        void touchesEnded(const TouchSet&, const TouchEvent&) override { log << "ended"; }
        void touchesCancelled(const TouchSet&, const TouchEvent&) override { log << "cancelled"; }
    };
    Screen s;
    s.scroll->setContentSize(QSizeF(320, 2000));
    auto* content = new Content(QRectF(0, 0, 320, 2000), s.scroll);
    screens_test::tap(&s.window, QPoint(100, 100));
    EXPECT_EQ(content->log, (QStringList{"began", "ended"}));
    content->log.clear();
    screens_test::drag(&s.window, QPoint(100, 300), QPoint(100, 200), 10, 0, 150);
    // The content gets the touch first and loses it when the drag takes over. It sees "cancelled"
    // in place of "ended", so it does not take the drag for a tap.
    EXPECT_EQ(content->log, (QStringList{"began", "cancelled"}));
    ASSERT_TRUE(waitFor([&] { return s.atRest(); }, 5000));
}

TEST(ScrollViewTest, AnimatedOffsetEndsWithScrollingAnimationCall)
{
    Screen s;
    s.scroll->setContentSize(QSizeF(320, 2000));
    s.scroll->setContentOffset(QPointF(0, 500), true);
    EXPECT_TRUE(s.scroll->isAnimatingScroll());
    ASSERT_TRUE(waitFor([&] { return s.recorder.log.contains("didEndScrollingAnimation"); }, 3000));
    EXPECT_EQ(s.scroll->contentOffset(), QPointF(0, 500));
    // A scroll started in code brings neither dragging nor decelerating calls, only the offsets
    // and its own end call.
    EXPECT_EQ(s.recorder.log, (QStringList{"scroll", "didEndScrollingAnimation"}));
    // Scrolls-to-top returns to the top inset.
    s.scroll->setContentInsetTop(64);
    EXPECT_TRUE(s.scroll->scrollToTopFromStatusBar());
    // The top is minus the inset, -64, not 0.
    ASSERT_TRUE(waitFor([&] { return s.scroll->contentOffset().y() == -64; }, 3000));
}

TEST(ScrollViewTest, WheelScrollsWithinTheLimits)
{
    Screen s;
    s.scroll->setContentSize(QSizeF(320, 1000));
    auto wheel = [&](int notches) {
        // Qt reports 120 units for one notch of a common wheel, and a negative y means turning
        // towards the user, which moves the content offset up in value.
        QWheelEvent e(QPointF(100, 100), s.window.mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, -120 * notches),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(s.scroll, &e);
    };
    wheel(3);
    // Three notches give 120 points, 40 for each. The offset gets there over time, hence the wait
    // and the small tolerance.
    ASSERT_TRUE(waitFor([&] { return std::abs(s.scroll->contentOffset().y() - 120) < 0.01; }, 3000));
    wheel(100);
    // 100 notches would be 4000 points, but the offset stops at the end of the content, 1000 - 568
    // = 432.
    ASSERT_TRUE(waitFor([&] { return std::abs(s.scroll->contentOffset().y() - (1000 - 568)) < 0.01; }, 3000));
    EXPECT_TRUE(s.recorder.log.contains("scroll"));
}

TEST(ScrollViewTest, ZoomScalesTheZoomViewWithinItsLimits)
{
    Screen s;
    auto* photo = new View(QRectF(0, 0, 320, 400), s.scroll);
    s.recorder.zoomView = photo;
    s.scroll->setMinimumZoomScale(1);
    s.scroll->setMaximumZoomScale(3);
    s.scroll->setContentSize(QSizeF(320, 400));
    s.scroll->setZoomScale(2);
    EXPECT_EQ(s.scroll->zoomScale(), 2);
    // The content size grows with the scale, 320 x 400 times 2, and so does the frame of the view
    // the delegate named.
    EXPECT_EQ(s.scroll->contentSize(), QSizeF(640, 800));
    EXPECT_EQ(photo->frame(), QRectF(0, 0, 640, 800));
    EXPECT_EQ(s.recorder.zooms, 1);
    s.scroll->setZoomScale(10);
    // Limited to the maximum scale of 3 set above.
    EXPECT_EQ(s.scroll->zoomScale(), 3);
    s.scroll->zoomToRect(QRectF(0, 0, 160, 200), false);
    // The rectangle would fit 320 / 160 = 2 times in width and 568 / 200 = 2.84 times in height;
    // the smaller factor wins, so that all of it stays visible.
    EXPECT_EQ(s.scroll->zoomScale(), 2);
}
