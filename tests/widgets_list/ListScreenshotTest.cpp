// Offscreen pictures of the list while it loads: the header's loading frames
// above the rows, and the dog running below the last row. Set
// BOBOWO_SCREENSHOT_DIR to keep them.
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "tests/support/ScrollTestSupport.h"
#include "tests/widgets_list/ListTestHost.h"

using testing_support::waitFor;

namespace {

const QColor kBackground(0xF5, 0xF5, 0xF5);

// Pixels of the shot (2 pixels a point) inside a rectangle of points that differ from the background.
int inkIn(const QImage& shot, const QRectF& points)
{
    int ink = 0;
    const QRect px = QRectF(points.topLeft() * 2, points.size() * 2).toRect() & shot.rect();
    for (int y = px.top(); y <= px.bottom(); ++y)
        for (int x = px.left(); x <= px.right(); ++x)
            if (shot.pixelColor(x, y) != kBackground)
                ++ink;
    return ink;
}

QImage shoot(platform::Window* window, const QString& name)
{
    const QImage shot = window->renderImage(2.0);
    if (!qEnvironmentVariableIsEmpty("BOBOWO_SCREENSHOT_DIR"))
        shot.save(qEnvironmentVariable("BOBOWO_SCREENSHOT_DIR") + QLatin1Char('/') + name);
    return shot;
}

class ListScreenshotTest : public FriendsListTest {
protected:
    void SetUp() override
    {
        FriendsListTest::SetUp();
        window->setBackgroundColor(platform::Color(kBackground));
    }
};

TEST_F(ListScreenshotTest, RefreshingListShowsTheLoadingPuppyAboveItsRows)
{
    loadFirstPage(12);
    service().enqueue(FriendsListHost::kPath, friendsPage(0, 12).withDelay(4000));
    list()->refreshAnimated(true);
    ASSERT_TRUE(waitFor([&] {
        return list()->refreshHeaderView()->state() == BNHeaderView::Loading && table()->contentOffset().y() == -140;
    }));
    testing_support::spin(300);
    const QImage shot = shoot(window.get(), QStringLiteral("list-refreshing.png"));
    ASSERT_EQ(shot.size(), QSize(640, 1136));
    // The 50 x 76 picture sits centred right above the first row (at 140 in the window).
    EXPECT_GT(inkIn(shot, QRectF(135, 64, 50, 76)), 500);
    EXPECT_EQ(inkIn(shot, QRectF(20, 64, 100, 76)), 0);
    EXPECT_EQ(inkIn(shot, QRectF(200, 64, 100, 76)), 0);
    // The first row starts below it.
    EXPECT_EQ(table()->convertPointToView(table()->rectForRowAtIndexPath({0, 0}).topLeft(), window.get()),
              QPointF(0, 140));
}

TEST_F(ListScreenshotTest, NextPageLoadingShowsTheDogRunningBelowTheLastRow)
{
    loadFirstPage(12);
    service().enqueue(FriendsListHost::kPath, friendsPage(12, 12).withDelay(5000));
    ASSERT_TRUE(waitFor([&] { return !table()->isDecelerating() && !table()->isAnimatingScroll(); }));
    table()->setContentOffset(QPointF(0, table()->maximumContentOffset().y() - 100));
    testing_support::ScrollFinger finger(table());
    finger.press(QPointF(160, 450));
    ASSERT_TRUE(finger.pushTo(table()->maximumContentOffset().y() + 10));
    testing_support::spin(100);
    finger.lift();
    ASSERT_TRUE(waitFor([&] { return !table()->isDecelerating() && !table()->isTracking(); }));
    ASSERT_TRUE(list()->nextPageFooterView()->isDogRunning());
    testing_support::spin(1200);
    const QImage shot = shoot(window.get(), QStringLiteral("list-next-page.png"));
    // The footer's top is the end of the last row; the dog runs in its top 41 points.
    const qreal footerTop = 12 * FriendsListHost::kRowHeight - table()->contentOffset().y();
    EXPECT_NEAR(footerTop, 568 - 90, 1);
    EXPECT_GT(inkIn(shot, QRectF(0, footerTop, 320, 41)), 400);
    EXPECT_EQ(inkIn(shot, QRectF(0, footerTop + 45, 320, 568 - footerTop - 45)), 0);
}

} // namespace
