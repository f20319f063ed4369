// Wheel notches and touchpad swipes sent to the top-level window: the scroll
// view under the pointer moves by the desktop's step, smoothly, shows its
// indicator, stops at its ends and hands what it cannot take to the scroll
// view around it.
#include <QTest>
#include <gtest/gtest.h>

#include "platform/screens/ScrollView.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WheelSupport.h"

using namespace platform;
using testing_support::touchpadSwipe;
using testing_support::waitFor;
using testing_support::wheelNotches;
using testing_support::wheelWindowAt;

namespace {

constexpr qreal kNotch = 40;  // at the desktop's default of three lines

class Offsets : public ScrollViewDelegate {
public:
    QList<qreal> seen;
    void scrollViewDidScroll(ScrollView* sv) override { seen << sv->contentOffset().y(); }
};

class WheelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        scroll = new ScrollView(QRectF(0, 0, 320, 568), &window);
        scroll->setContentSize(QSizeF(320, 2000));
        scroll->setDelegate(&offsets);
        for (int i = 0; i < 20; ++i) {
            auto* row = new View(QRectF(0, i * 100, 320, 99), scroll);
            row->setBackgroundColor(Color(QColor(i % 2 ? Qt::yellow : Qt::cyan)));
        }
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    bool restsAt(ScrollView* sv, qreal y, qreal x = 0)
    {
        return waitFor([&] {
            return std::abs(sv->contentOffset().y() - y) < 0.01 && std::abs(sv->contentOffset().x() - x) < 0.01
                && !sv->isAnimatingScroll();
        }, 3000);
    }

    View window{QRectF(0, 0, 320, 568)};
    ScrollView* scroll = nullptr;
    Offsets offsets;
};

} // namespace

TEST_F(WheelTest, NotchesGlideThereAndPixelsFollowAtOnce)
{
    wheelNotches(&window, QPointF(160, 300), 10);
    EXPECT_TRUE(scroll->isShowingVerticalIndicator());
    ASSERT_TRUE(restsAt(scroll, 10 * kNotch));
    // Smoothly: through offsets between the start and the end.
    ASSERT_GE(offsets.seen.size(), 3);
    EXPECT_GT(offsets.seen.first(), 0);
    EXPECT_LT(offsets.seen.first(), 10 * kNotch);
    EXPECT_TRUE(waitFor([&] { return !scroll->isShowingVerticalIndicator(); }, 3000)) << "the indicator goes";

    // Back up three notches.
    wheelNotches(&window, QPointF(160, 300), -3);
    EXPECT_TRUE(restsAt(scroll, 7 * kNotch));

    // A touchpad's pixels move the content as they come.
    touchpadSwipe(&window, QPointF(160, 300), QPointF(0, 200));
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y(), 7 * kNotch + 200);
    touchpadSwipe(&window, QPointF(160, 300), QPointF(0, -100), 4);
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y(), 7 * kNotch + 100);
}

// The view's Qt widget can lie elsewhere than the view is drawn (a view slid
// away by a transform, as the opening door is): the turn goes where the
// view tree's hit test finds the pointer, as a finger does.
TEST_F(WheelTest, TheTurnGoesToTheViewUnderThePointerNotToTheWidgetLeftThere)
{
    auto* door = new View(QRectF(0, 0, 320, 568), &window);
    door->setBackgroundColor(Color(QColor(Qt::red)));
    door->setTransform(QTransform::fromTranslate(-320, 0));
    View* hit = window.hitTest(QPointF(160, 300));
    ASSERT_TRUE(hit && hit->isDescendantOfView(scroll));
    EXPECT_NE(window.childAt(160, 300), hit) << "Qt finds the door's widget there";
    wheelNotches(&window, QPointF(160, 300), 2);
    EXPECT_TRUE(restsAt(scroll, 2 * kNotch));

    // A view that lies there and takes touches takes the turn too.
    door->setTransform(QTransform());
    wheelNotches(&window, QPointF(160, 300), 2);
    QTest::qWait(200);
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y(), 2 * kNotch);
    // One that lets touches through lets the turn through.
    door->setUserInteractionEnabled(false);
    wheelNotches(&window, QPointF(160, 300), 2);
    EXPECT_TRUE(restsAt(scroll, 4 * kNotch));
}

TEST_F(WheelTest, EndsStopTheTurnWithNoBandLeftBehind)
{
    const qreal bottom = 2000 - 568;
    wheelNotches(&window, QPointF(160, 300), 100);
    ASSERT_TRUE(restsAt(scroll, bottom));
    for (qreal y : offsets.seen)
        EXPECT_LE(y, bottom);
    touchpadSwipe(&window, QPointF(160, 300), QPointF(0, 300));
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y(), bottom);

    touchpadSwipe(&window, QPointF(160, 300), QPointF(0, -3000));
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y(), 0);

    // Pulled past the top (a bounce under way), a turn brings it back in.
    scroll->setContentOffset(QPointF(0, -60));
    wheelNotches(&window, QPointF(160, 300), -1);
    EXPECT_TRUE(restsAt(scroll, 0));
    wheelNotches(&window, QPointF(160, 300), 1);
    EXPECT_TRUE(restsAt(scroll, kNotch));
}

TEST_F(WheelTest, AnInnerScrollViewHandsOnWhatItCannotTake)
{
    // A box of 300 points scrolling 600 of content, 100 points down the page.
    auto* inner = new ScrollView(QRectF(10, 100, 300, 300), scroll);
    inner->setContentSize(QSizeF(300, 600));
    new View(QRectF(0, 0, 300, 600), inner);

    wheelNotches(&window, QPointF(160, 250), 5);
    ASSERT_TRUE(restsAt(inner, 5 * kNotch));
    QTest::qWait(100);
    EXPECT_EQ(scroll->contentOffset().y(), 0) << "the inner one took it all";

    // Three more notches: the box has 100 points left, the page takes the rest.
    wheelNotches(&window, QPointF(160, 250), 3);
    EXPECT_TRUE(restsAt(inner, 300));
    EXPECT_TRUE(restsAt(scroll, 3 * kNotch - 100));

    // A touchpad swipe up in the box: the box first, then the page.
    touchpadSwipe(&window, QPointF(160, 230), QPointF(0, -400), 8);
    EXPECT_DOUBLE_EQ(inner->contentOffset().y(), 0);
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y(), 0);
}

TEST_F(WheelTest, APagerTurnsSidewaysWithShiftOrASidewaysSwipe)
{
    auto* pager = new ScrollView(QRectF(0, 50, 320, 200), scroll);
    pager->setPagingEnabled(true);
    pager->setContentSize(QSizeF(320 * 4, 200));
    for (int i = 0; i < 4; ++i)
        new View(QRectF(320 * i, 0, 320, 200), pager);

    // Shift turns a vertical notch sideways: a page a notch.
    wheelNotches(&window, QPointF(160, 150), 1, Qt::ShiftModifier);
    ASSERT_TRUE(restsAt(pager, 0, 320));
    wheelNotches(&window, QPointF(160, 150), 1, Qt::ShiftModifier);
    ASSERT_TRUE(restsAt(pager, 0, 640));
    EXPECT_EQ(scroll->contentOffset().y(), 0);
    // Without Shift the page around it scrolls.
    wheelNotches(&window, QPointF(160, 150), 1);
    EXPECT_TRUE(restsAt(scroll, kNotch));
    EXPECT_EQ(pager->contentOffset().x(), 640);

    // A sideways swipe follows the fingers, then settles on the nearest page.
    touchpadSwipe(&window, QPointF(160, 150 - kNotch), QPointF(-200, 0));
    EXPECT_DOUBLE_EQ(pager->contentOffset().x(), 440);
    EXPECT_TRUE(restsAt(pager, 0, 320));
    EXPECT_EQ(scroll->contentOffset().y(), kNotch);
}
