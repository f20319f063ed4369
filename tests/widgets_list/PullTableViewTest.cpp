// The paged list in a host that pages "share/myFriends" through the fixture
// service, driven with a finger as a member would.
#include <gtest/gtest.h>

#include "platform/interaction/Animation.h"
#include "platform/interaction/TouchSynthesizer.h"
#include "tests/support/ScrollTestSupport.h"
#include "tests/widgets_list/ListTestHost.h"

using fixture::Reply;
using testing_support::ScrollFinger;
using testing_support::waitFor;

namespace {

class PullTableViewTest : public FriendsListTest {
protected:
    qreal maxOffset() const { return table()->maximumContentOffset().y(); }
    // The member scrolls to the end of the list and past it, then lets go.
    void scrollToEnd()
    {
        ASSERT_TRUE(waitFor([&] { return atRest(); }));
        table()->setContentOffset(QPointF(0, qMax<qreal>(-64, maxOffset() - 120)));
        ScrollFinger finger(table());
        finger.press(QPointF(160, 450));
        ASSERT_TRUE(finger.pushTo(maxOffset() + 20));
        testing_support::spin(120);
        finger.lift();
        ASSERT_TRUE(waitFor([&] { return atRest(); }));
    }
    // The member pulls the list down to `y` (and, if given, back to `back`),
    // holds still and lets go.
    void pull(qreal y, std::optional<qreal> back = std::nullopt)
    {
        ASSERT_TRUE(waitFor([&] { return atRest(); }));
        ScrollFinger finger(table());
        finger.press(QPointF(160, 150));
        ASSERT_TRUE(finger.pullTo(y));
        statesWhileDragging << list()->refreshHeaderView()->state();
        if (back) {
            ASSERT_TRUE(finger.pushTo(*back));
            statesWhileDragging << list()->refreshHeaderView()->state();
        }
        testing_support::spin(120);
        finger.lift();
    }
    bool insetSettledAt(qreal top)
    {
        return waitFor([&] { return atRest() && table()->contentInset().top == top; });
    }
    bool dogRuns() const { return list()->nextPageFooterView()->isDogRunning(); }
    QList<qint32> statesWhileDragging;
};

TEST_F(PullTableViewTest, FirstPageShowsTheListAndFullFullShortPagesEndThePaging)
{
    // Rows that come into view near the end while the member is down the list
    // ask for the following page ahead, so the replies wait in order.
    service().enqueue(FriendsListHost::kPath, friendsPage(0, 12));
    service().enqueue(FriendsListHost::kPath, friendsPage(12, 12));
    service().enqueue(FriendsListHost::kPath, friendsPage(24, 5));
    EXPECT_EQ(table()->alpha(), 0);  // nothing shows before the first page
    list()->refreshAnimated(false);
    ASSERT_TRUE(waitFor([&] { return !list()->isLoading(); }));
    EXPECT_EQ(table()->alpha(), 1);
    EXPECT_EQ(table()->numberOfRowsInSection(0), 12);
    EXPECT_FALSE(list()->isAllDataGotten());  // exactly a page: more may follow

    scrollToEnd();
    ASSERT_TRUE(waitFor([&] { return !list()->isLoading() && host->friends.size() >= 24; }));
    EXPECT_FALSE(host->friends.size() == 24 && list()->isAllDataGotten());
    scrollToEnd();
    ASSERT_TRUE(waitFor([&] { return !list()->isLoading() && host->friends.size() == 29; }));
    EXPECT_EQ(table()->numberOfRowsInSection(0), 29);
    EXPECT_TRUE(list()->isAllDataGotten());
    EXPECT_FALSE(dogRuns());

    // All pages are in: the end asks for nothing and the dog stays.
    scrollToEnd();
    testing_support::spin(200);
    EXPECT_FALSE(dogRuns());
    EXPECT_EQ(host->asked, (QStringList{"refresh", "next", "next"}));
    ASSERT_EQ(requests(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(request(i).value("index").toInt(), 12 * i) << i;
        EXPECT_EQ(request(i).value("num").toInt(), 12) << i;
    }
}

TEST_F(PullTableViewTest, SlowNextPageWhileTheMemberReachesTheEndAgainIsAskedOnce)
{
    loadFirstPage(12);
    service().enqueue(FriendsListHost::kPath, friendsPage(12, 12).withDelay(4000));
    service().enqueue(FriendsListHost::kPath, friendsPage(24, 3));
    scrollToEnd();
    EXPECT_TRUE(list()->isLoading());
    EXPECT_TRUE(dogRuns());
    // Back up and to the end again while the page is on its way.
    table()->setContentOffset(QPointF(0, 0));
    scrollToEnd();
    EXPECT_TRUE(list()->isLoading());
    EXPECT_EQ(host->asked, (QStringList{"refresh", "next"}));
    EXPECT_EQ(requests(), 2);
    ASSERT_TRUE(waitFor([&] { return host->friends.size() == 27 && !list()->isLoading(); }));
    EXPECT_EQ(request(1).value("index").toInt(), 12);
    EXPECT_EQ(request(2).value("index").toInt(), 24);
    EXPECT_FALSE(dogRuns());
}

TEST_F(PullTableViewTest, PullDuringANextPageLoadStillRefreshes)
{
    loadFirstPage(12);
    service().enqueue(FriendsListHost::kPath, friendsPage(12, 12).withDelay(4000));
    service().enqueue(FriendsListHost::kPath, friendsPage(50, 12));
    scrollToEnd();
    ASSERT_TRUE(list()->isLoading());
    table()->setContentOffset(QPointF(0, -64));
    pull(-150);
    EXPECT_EQ(host->asked, (QStringList{"refresh", "next", "refresh"}));
    EXPECT_EQ(list()->refreshHeaderView()->state(), BNHeaderView::Loading);
    ASSERT_TRUE(waitFor([&] { return requests() == 3; }));
    EXPECT_EQ(request(2).value("index").toInt(), 0);
}

TEST_F(PullTableViewTest, FailedRefreshKeepsTheRowsAndClosesTheHeader)
{
    loadFirstPage(12);
    const QList<Reply> failures{Reply::httpStatus(500), Reply::code(7, QStringLiteral("系统繁忙")),
                                Reply::dropConnection(),
                                Reply::code(0, QString(), QJsonObject{{"friends", "none"}})};
    int n = 0;
    for (const Reply& failure : failures) {
        SCOPED_TRACE(n++);
        service().enqueue(FriendsListHost::kPath, failure);
        pull(-150);
        EXPECT_EQ(list()->refreshHeaderView()->state(), BNHeaderView::Loading);
        ASSERT_TRUE(waitFor([&] { return !list()->isLoading(); }));
        EXPECT_EQ(host->friends.size(), 12);
        EXPECT_EQ(table()->numberOfRowsInSection(0), 12);
        EXPECT_FALSE(list()->isAllDataGotten());
        EXPECT_EQ(list()->refreshHeaderView()->state(), BNHeaderView::Normal);
        ASSERT_TRUE(insetSettledAt(64));
        EXPECT_EQ(table()->contentOffset().y(), -64);
    }
    EXPECT_EQ(requests(), 1 + int(failures.size()));
}

TEST_F(PullTableViewTest, FailedNextPageKeepsTheDogAndTheNextScrollAsksAgain)
{
    loadFirstPage(12);
    // The failure comes after the list has come to rest at its end.
    service().enqueue(FriendsListHost::kPath, Reply::dropConnection().withDelay(2500));
    scrollToEnd();
    ASSERT_TRUE(waitFor([&] { return !list()->isLoading(); }));
    EXPECT_EQ(requests(), 2);
    EXPECT_TRUE(dogRuns());
    EXPECT_FALSE(list()->isAllDataGotten());
    EXPECT_EQ(table()->numberOfRowsInSection(0), 12);

    service().enqueue(FriendsListHost::kPath, friendsPage(12, 12));
    service().enqueue(FriendsListHost::kPath, friendsPage(24, 1));
    scrollToEnd();
    ASSERT_TRUE(waitFor([&] { return host->friends.size() == 25 && !list()->isLoading(); }));
    EXPECT_EQ(requests(), 4);
    EXPECT_EQ(request(2).value("index").toInt(), 12);
    EXPECT_FALSE(dogRuns());
}

TEST_F(PullTableViewTest, OnlyAPullLetGoPastTheThresholdRefreshes)
{
    loadFirstPage(12);

    // Not far enough: the header stays normal and nothing is asked.
    pull(-130);
    EXPECT_EQ(statesWhileDragging.takeLast(), BNHeaderView::Normal);
    ASSERT_TRUE(waitFor([&] { return atRest(); }));
    EXPECT_EQ(host->asked, QStringList{"refresh"});
    EXPECT_EQ(table()->contentOffset().y(), -64);

    // Past the threshold and back to -100 before letting go: normal again.
    pull(-141, -100);
    EXPECT_EQ(statesWhileDragging, (QList<qint32>{BNHeaderView::Critical, BNHeaderView::Normal}));
    ASSERT_TRUE(waitFor([&] { return atRest(); }));
    EXPECT_EQ(host->asked, QStringList{"refresh"});
    statesWhileDragging.clear();

    // Far enough: let go asks for the first page, the header loads meanwhile
    // and holds the content at -140.
    service().enqueue(FriendsListHost::kPath, friendsPage(100, 12).withDelay(3000));
    pull(-150);
    EXPECT_EQ(statesWhileDragging, QList<qint32>{BNHeaderView::Critical});
    EXPECT_EQ(list()->refreshHeaderView()->state(), BNHeaderView::Loading);
    EXPECT_EQ(host->asked, (QStringList{"refresh", "refresh"}));
    ASSERT_TRUE(insetSettledAt(140));
    EXPECT_EQ(table()->contentOffset().y(), -140);
    // A further pull while loading asks for nothing more.
    pull(-170);
    EXPECT_EQ(host->asked, (QStringList{"refresh", "refresh"}));
    ASSERT_TRUE(waitFor([&] { return !list()->isLoading(); }, 5000));
    EXPECT_EQ(host->friends.value(0).value("name").toString(), QStringLiteral("啵友100"));
    EXPECT_EQ(list()->refreshHeaderView()->state(), BNHeaderView::Normal);
    ASSERT_TRUE(insetSettledAt(64));
    EXPECT_EQ(table()->contentOffset().y(), -64);
    EXPECT_EQ(requests(), 2);
}

TEST_F(PullTableViewTest, RefreshAnimatedSlidesTheHeaderInFirstAndWithoutAnimationAsksAtOnce)
{
    loadFirstPage(5);
    table()->setContentOffset(QPointF(0, 200));

    // Animated: the content glides to -140, then the header loads and the host is asked.
    service().enqueue(FriendsListHost::kPath, friendsPage(0, 5).withDelay(800));
    list()->refreshAnimated(true);
    EXPECT_EQ(host->asked, QStringList{"refresh"});
    ASSERT_TRUE(waitFor([&] { return host->asked.size() == 2; }));
    EXPECT_EQ(list()->refreshHeaderView()->state(), BNHeaderView::Loading);
    EXPECT_EQ(table()->contentOffset().y(), -140);
    ASSERT_TRUE(insetSettledAt(140));
    ASSERT_TRUE(waitFor([&] { return !list()->isLoading(); }));
    EXPECT_EQ(list()->refreshHeaderView()->state(), BNHeaderView::Normal);
    ASSERT_TRUE(insetSettledAt(64));

    // Not animated: at rest at once, asked at once, no loading header.
    table()->setContentOffset(QPointF(0, 200));
    service().enqueue(FriendsListHost::kPath, friendsPage(0, 5).withDelay(300));
    list()->refreshAnimated(false);
    EXPECT_EQ(host->asked.size(), 3);
    EXPECT_EQ(table()->contentOffset().y(), -64);
    EXPECT_EQ(list()->refreshHeaderView()->state(), BNHeaderView::Normal);
    EXPECT_EQ(table()->contentInset().top, 64);
    EXPECT_TRUE(list()->isLoading());
    ASSERT_TRUE(waitFor([&] { return !list()->isLoading(); }));
    EXPECT_EQ(requests(), 3);
}

TEST_F(PullTableViewTest, NotFoundCountKeepsTheRowsAndLeavesPagingOpen)
{
    loadFirstPage(5);
    EXPECT_TRUE(list()->isAllDataGotten());
    // The host says the rows stay as they are, though its array changed.
    host->friends.clear();
    list()->refreshAnimated(false);
    list()->didEndRefreshmentWithRequestFinished(true, NSNotFound);
    EXPECT_EQ(table()->numberOfRowsInSection(0), 5);
    EXPECT_FALSE(list()->isAllDataGotten());
    EXPECT_FALSE(list()->isLoading());
    // Any other count reloads.
    list()->didEndRefreshmentWithRequestFinished(true, 0);
    EXPECT_EQ(table()->numberOfRowsInSection(0), 0);
    EXPECT_TRUE(list()->isAllDataGotten());
}

TEST_F(PullTableViewTest, EmptyListShowsTheEmptyViewCentredAndItsTapReachesNoHost)
{
    auto* none = new platform::View(QRectF(0, 0, 200, 80));
    none->setBackgroundColor(platform::colorWithHex(0xF96B61));
    list()->setNothingView(none);
    loadFirstPage(0);
    ASSERT_EQ(table()->numberOfRowsInSection(0), 1);
    EXPECT_TRUE(list()->noGoods());
    EXPECT_TRUE(list()->isAllDataGotten());
    EXPECT_EQ(table()->rectForRowAtIndexPath({0, 0}).height(), 568 - 64);
    table()->layoutVisibleRows();
    ASSERT_NE(none->superview(), nullptr);
    EXPECT_EQ(none->convertRectToView(none->bounds(), table()), QRectF(60, 252 - 40, 200, 80));

    platform::TouchSynthesizer(window.get()).tap(QPointF(160, 300));
    testing_support::spin(100);
    EXPECT_TRUE(host->selected.isEmpty());

    // Rows arrive: the empty view leaves and stays the list's for later.
    service().enqueue(FriendsListHost::kPath, friendsPage(0, 3));
    list()->refreshAnimated(false);
    ASSERT_TRUE(waitFor([&] { return !list()->isLoading(); }));
    table()->layoutVisibleRows();
    EXPECT_EQ(table()->numberOfRowsInSection(0), 3);
    EXPECT_FALSE(list()->noGoods());
    testing_support::spin(50);  // the empty row's cell is deleted later
    ASSERT_FALSE(none == nullptr);
    EXPECT_EQ(list()->nothingView(), none);
    platform::TouchSynthesizer(window.get()).tap(QPointF(160, 64 + 65 + 30));
    testing_support::spin(100);
    EXPECT_EQ(host->selected, QList<platform::IndexPath>{platform::IndexPath::forRow(1, 0)});
}

TEST_F(PullTableViewTest, EmptyViewSitsAboveTheBottomBarAndWithoutOneTheListShowsNoRow)
{
    auto* bar = new platform::View(QRectF(0, 519, 320, 49), window.get());
    list()->setBottomBar(bar);
    QPointer<platform::View> none = new platform::View(QRectF(0, 0, 100, 40));
    list()->setNothingView(none);
    loadFirstPage(0);
    table()->layoutVisibleRows();
    ASSERT_TRUE(none && none->superview());
    EXPECT_EQ(none->convertPointToView(QPointF(50, 20), table()), QPointF(160, (504 - 49) / 2.0));

    list()->setNothingView(nullptr);
    service().enqueue(FriendsListHost::kPath, friendsPage(0, 0));
    list()->refreshAnimated(false);
    ASSERT_TRUE(waitFor([&] { return !list()->isLoading(); }));
    EXPECT_EQ(table()->numberOfRowsInSection(0), 0);
}

TEST_F(PullTableViewTest, BottomBarSlidesOutAfterScrollingDownAndBackWhenScrollingUp)
{
    platform::Animations::setCompletesImmediately(true);
    auto* bar = new platform::View(QRectF(0, 519, 320, 49), window.get());
    list()->setBottomBar(bar);
    list()->setCountPerPage(10);
    loadFirstPage(30);
    ASSERT_TRUE(waitFor([&] { return atRest(); }));
    table()->setContentOffset(QPointF(0, 100));
    ScrollFinger finger(table());
    finger.press(QPointF(160, 400));
    ASSERT_TRUE(finger.pushTo(101));
    list()->showToolBarAnimated();
    platform::Animations::flushCompletions();
    // The drag begins at 100; 40 further down keeps the bar, 60 hides it,
    // coming back up keeps it hidden until above where the drag began.
    struct Step {
        qreal to;
        qreal barCenterY;
    };
    const Step steps[] = {{140, 543.5}, {160, 568 + 24.5}, {120, 568 + 24.5}, {95, 543.5}};
    for (const Step& s : steps) {
        ASSERT_TRUE(s.to > table()->contentOffset().y() ? finger.pushTo(s.to) : finger.pullTo(s.to));
        platform::Animations::flushCompletions();
        EXPECT_EQ(bar->center().y(), s.barCenterY) << s.to;
    }
    EXPECT_NEAR(list()->dragStartOffsetY(), 100, 2);
    finger.lift();
    platform::Animations::setCompletesImmediately(false);
    EXPECT_EQ(host->asked, QStringList{"refresh"});
}

} // namespace
