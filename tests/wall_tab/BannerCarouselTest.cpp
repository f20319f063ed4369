// The banner carousel: pages, turning on the clock, swipes over both wraps,
// and where a tap leads.
#include "app/VBTestVC.h"
#include "core/session/DataCenter.h"
#include "core/shell/ScreenRegistry.h"
#include "platform/foundation/Clock.h"
#include "platform/interaction/Animation.h"
#include "platform/screens/NavigationController.h"
#include "platform/screens/Window.h"
#include "tests/support/TestSupport.h"
#include "wall/tab/BNBannerScrollView.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace platform;
using testing_support::waitFor;

namespace {

// Drives the banner strip without waiting for real time: a manual clock fires its timer, offsets
// are set by hand, and its scroll and press handlers are called directly. Banner k lies on page k
// + 1 because a copy of the last banner comes first, so most checks compare the scroll offset, 320
// times the page, with the lit dot. Tests that turn the strip make the ManualClock before the
// strip. Tap tests use the navigation controller and the service's record of clicks. A null
// clickurl given to banner() is replaced by a default address, while an empty one is kept.
std::shared_ptr<VBBanner> banner(int id, int type = 1, int dataType = 0, const QString& clickurl = QString())
{
    auto b = std::make_shared<VBBanner>();
    b->ID = id;
    b->bannertype = type;
    b->dataType = dataType;
    b->clickurl = clickurl.isNull() ? QStringLiteral("http://example.test/%1").arg(id) : clickurl;
    b->path = QStringLiteral("http://127.0.0.1:9/banner%1.jpg").arg(id);
    return b;
}

// Ids run from 1 to n, so the banner at index i has ID i + 1; 0 gives an empty list.
QList<std::shared_ptr<VBBanner>> banners(int n)
{
    QList<std::shared_ptr<VBBanner>> out;
    for (int i = 0; i < n; ++i)
        out << banner(i + 1);
    return out;
}

// Gives each test a shown window of 320 by 568 points with one plain page at the root of its
// navigation controller. Slides complete at once unless a test asks otherwise.
class BannerCarouselTest : public testing_support::ServiceTest {
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        // The client's screens, as at start.
        registerAppScreens();
        DataCenter::singleton().setBaseUrlString(baseUrl());
        m_window = std::make_unique<Window>(QRectF(0, 0, 320, 568));
        m_window->makeKeyAndVisible();
        m_navi = new NavigationController(new MainBaseViewController);
        m_window->setRootViewController(m_navi);
        // Banner taps push their page on the home navigation controller, so it has to be the one
        // whose depth the tap test counts.
        BNPointers::singleton().setHomeNavi(m_navi);
        Animations::setCompletesImmediately(true);
    }
    void TearDown() override
    {
        // This switch and the home controller are shared state that would outlive the test, so
        // both are put back before the objects here are destroyed.
        Animations::setCompletesImmediately(false);
        BNPointers::singleton().setHomeNavi(nullptr);
        // A test may have taken the strip out of the window, so it is deleted by itself. The
        // QPointer makes this harmless when no strip was made or it is already gone.
        delete m_strip;
        m_window.reset();
        // Objects waiting in deleteLater are destroyed now, while the service is still up.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ServiceTest::TearDown();
    }
    BNBannerScrollView* shownStrip()
    {
        m_strip = new BNBannerScrollView(QRectF(10, 10, 100, 50));
        m_window->addSubview(m_strip);
        return m_strip;
    }
    // One turn of the timer, its slide finished.
    void turn(ManualClock& clock)
    {
        // Exactly one interval passes, so the strip turns once. Flushing then runs what waits for
        // the end of the slide, so that offset() and dot() are read in the settled state.
        clock.advanceMs(BNBannerScrollView::kTurnMs);
        Animations::flushCompletions();
    }
    qreal offset() const { return m_strip->scrollView()->contentOffset().x(); }
    int dot() const { return m_strip->pageControl()->currentPage(); }

    std::unique_ptr<Window> m_window;
    NavigationController* m_navi = nullptr;
    QPointer<BNBannerScrollView> m_strip;
};

} // namespace

TEST_F(BannerCarouselTest, PagesWrapCopiesAndStandsOnTheFirstBanner)
{
    auto* strip = shownStrip();
    EXPECT_EQ(strip->frame(), QRectF(0, 0, 320, 125)); // whatever frame it was made with
    EXPECT_EQ(strip->pageControl()->frame(), QRectF(0, 115, 320, 5));
    strip->setBannerWithArray(banners(3));
    // Three banners and two wrap copies make five pages.
    EXPECT_EQ(strip->scrollView()->contentSize(), QSizeF(5 * 320, 125));
    EXPECT_EQ(strip->pageControl()->numberOfPages(), 3);
    QList<int> tags;
    for (View* page : strip->scrollView()->subviews())
        if (auto* image = qobject_cast<ImageView*>(page))
            tags << image->tag();
    // A page's tag is the index of its banner, not its ID. In page order they are the copy of the
    // last, the three banners, and the copy of the first, so offset 320 is banner 0.
    EXPECT_EQ(tags, (QList<int>{2, 0, 1, 2, 0}));
    EXPECT_EQ(offset(), 320);
    EXPECT_EQ(dot(), 0);
    // A refill with fewer banners stands on banner 0 again.
    strip->scrollView()->setContentOffset(QPointF(3 * 320, 0));
    // The strip now stands on the third banner. One banner with its copies is only 960 points
    // wide, so the old offset of 960 would lie past its end.
    strip->pageControl()->setCurrentPage(2);
    strip->setBannerWithArray(banners(1));
    EXPECT_EQ(offset(), 320);
    EXPECT_EQ(dot(), 0);
    strip->setBannerWithArray({});
    // With no banners there are no copies either, and the strip rests at offset 0 instead of 320.
    EXPECT_EQ(strip->pageControl()->numberOfPages(), 0);
    EXPECT_EQ(offset(), 0);
}

TEST_F(BannerCarouselTest, TimerTurnsThroughTheBannersAndJumpsOffTheWrapCopy)
{
    ManualClock clock;
    auto* strip = shownStrip();
    // The timer already runs in the window before the strip has banners.
    ASSERT_TRUE(strip->isTurning());
    strip->setBannerWithArray(banners(3));
    QList<int> dots;
    // From banner 0 the first two turns reach offsets 640 and 960. The third slides onto the copy
    // at 1280 and jumps back to 320, and the fourth goes on to 640 as if nothing had happened.
    for (int i = 0; i < 4; ++i) {
        turn(clock);
        dots << dot();
        EXPECT_EQ(offset(), 320 + 320 * dot()) << i;
    }
    EXPECT_EQ(dots, (QList<int>{1, 2, 0, 1}));

    // One banner: slides onto its copy and back, dot 0 stays lit.
    strip->setBannerWithArray(banners(1));
    turn(clock);
    EXPECT_EQ(dot(), 0);
    EXPECT_EQ(offset(), 320);

    // None: nothing turns.
    strip->setBannerWithArray({});
    turn(clock);
    EXPECT_EQ(offset(), 0);
    EXPECT_EQ(strip->currentBannerPage(), 0);
}

TEST_F(BannerCarouselTest, ARefillStopsTheRunningSlide)
{
    ManualClock clock;
    auto* strip = shownStrip();
    strip->setBannerWithArray(banners(3));
    turn(clock);
    ASSERT_EQ(dot(), 1);
    // The slide to the third banner is under way when one banner comes.
    Animations::setCompletesImmediately(false);
    // Slides now move only by Animations::advance, so one can be caught halfway.
    Animations::setManualClock(true);
    clock.advanceMs(BNBannerScrollView::kTurnMs);
    // 0.3 seconds into the slide the strip lies between the second banner at 640 and the third at
    // 960.
    Animations::advance(0.3);
    ASSERT_GT(offset(), 640);
    ASSERT_LT(offset(), 960);
    strip->setBannerWithArray(banners(1));
    // More than enough time for the old slide to end. Had it survived the refill, it would have
    // moved the strip away from 320.
    Animations::advance(1.0);
    EXPECT_EQ(offset(), 320);
    EXPECT_EQ(dot(), 0);
    EXPECT_EQ(strip->currentBannerPage(), 0);
    // The next turn slides onto the one banner's copy and back.
    clock.advanceMs(BNBannerScrollView::kTurnMs);
    Animations::advance(1.0);
    EXPECT_EQ(offset(), 320);
    EXPECT_EQ(dot(), 0);
    // Another shared switch, and one TearDown does not touch, so it is handed back here.
    Animations::setManualClock(false);
}

TEST_F(BannerCarouselTest, TimerRunsOnlyInAWindow)
{
    ManualClock clock;
    auto* strip = shownStrip();
    strip->setBannerWithArray(banners(3));
    strip->removeFromSuperview();
    EXPECT_FALSE(strip->isTurning());
    // A whole interval passes outside the window without a turn. It is not made up for later
    // either: once back in the window, one interval gives one turn, to dot 1.
    turn(clock);
    EXPECT_EQ(dot(), 0);
    m_window->addSubview(strip);
    EXPECT_TRUE(strip->isTurning());
    turn(clock);
    EXPECT_EQ(dot(), 1);
}

TEST_F(BannerCarouselTest, SwipesOverBothWrapsLandOnTheRealPages)
{
    auto* strip = shownStrip();
    strip->setBannerWithArray(banners(3));
    // endOffset is where the swipe comes to rest, settledOffset where the strip must stand
    // afterwards. Resting at 0, on the copy of the last banner, moves to the real one at 960;
    // resting at 640, on a real page, moves nothing.
    struct Case {
        qreal endOffset, settledOffset;
        int dot;
    };
    // Left of the first banner is the copy of the last; right of the last the copy of the first.
    for (const Case c : {Case{0, 960, 2}, Case{4 * 320, 320, 0}, Case{640, 640, 1}}) {
        strip->scrollView()->setContentOffset(QPointF(c.endOffset, 0));
        strip->scrollViewDidEndDecelerating(strip->scrollView());
        EXPECT_EQ(offset(), c.settledOffset) << c.endOffset;
        EXPECT_EQ(dot(), c.dot) << c.endOffset;
    }
}

TEST_F(BannerCarouselTest, TapsOpenTheirTargetAndAreAlwaysCounted)
{
    struct Case {
        int type, dataType;
        QString clickurl;
        const char* opens; // nullptr: nothing
        const char* property;
        QVariant given;
    };
    // Type 1 opens clickurl as a web page, and the javascript and file addresses are refused. Type
    // 4 reads clickurl as an id, and dataType picks the screen. The id must be ASCII digits only
    // and fit a signed 64-bit number: 9223372036854775807 opens its post and one more opens
    // nothing. Leading zeros are accepted; a sign, trailing letters and full-width digits are not.
    // Types 2 and 0 open nothing.
    const Case cases[] = {
        {1, 0, QStringLiteral("https://act.example.test/spring"), "ActivityPageVC", "urlString", QStringLiteral("https://act.example.test/spring")},
        {1, 0, QStringLiteral("javascript:alert(1)"), nullptr, nullptr, {}},
        {1, 0, QStringLiteral("file:///etc/passwd"), nullptr, nullptr, {}},
        {4, 5, QStringLiteral("88"), "VBPostDetailVC", "postID", qint64(88)},
        {4, 4, QStringLiteral("12"), "VBGroupDetailVC", "groupID", qint64(12)},
        {4, 7, QStringLiteral("3"), "VBExpertHomepageVC", "groupID", qint64(3)},
        {4, 6, QStringLiteral("41"), "VBHelpOnlineDetailVC", "postID", qint64(41)},
        {4, 9, QStringLiteral("10086"), "HisTimeMachineVC", "taId", qint64(10086)},
        {4, 5, QStringLiteral("88abc"), nullptr, nullptr, {}},
        {4, 9, QStringLiteral("-5"), nullptr, nullptr, {}},
        {4, 5, QStringLiteral("9223372036854775807"), "VBPostDetailVC", "postID", qint64(9223372036854775807)},
        {4, 5, QStringLiteral("9223372036854775808"), nullptr, nullptr, {}},
        {4, 9, QStringLiteral("000000000000000000000000000007"), "HisTimeMachineVC", "taId", qint64(7)},
        {4, 9, QStringLiteral("１２"), nullptr, nullptr, {}},
        {2, 0, QStringLiteral("http://example.test/"), nullptr, nullptr, {}},
        {0, 0, QString(), nullptr, nullptr, {}},
    };
    auto* strip = shownStrip();
    // Ids start at 101, so id - 100 is the number of banners tapped so far. In the third case the
    // id is 103 and three clicks must have been reported.
    int id = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clickurl.toStdString());
        ++id;
        // banner() would fill in its default address for a null text, so null is turned into a
        // non-null empty text first.
        strip->setBannerWithArray({banner(id, c.type, c.dataType, c.clickurl.isNull() ? QStringLiteral("") : c.clickurl)});
        const int before = int(m_navi->viewControllers().size());
        strip->buttonPress(0);
        if (c.opens) {
            // Fatal on purpose: without a new page, the checks below would look at the root page.
            ASSERT_EQ(m_navi->viewControllers().size(), before + 1);
            ViewController* page = m_navi->topViewController();
            EXPECT_TRUE(ScreenRegistry::isExactly(page, c.opens)) << page->metaObject()->className();
            EXPECT_EQ(page->property(c.property), c.given);
            // Back to the root, so that each case starts from the same depth.
            m_navi->popToRootViewController(false);
        } else {
            EXPECT_EQ(m_navi->viewControllers().size(), before);
        }
        ASSERT_TRUE(waitFor([&] { return service().requests(QStringLiteral("stat/doClick")).size() == id - 100; }));
        const QJsonObject click = service().requests(QStringLiteral("stat/doClick")).last().business;
        EXPECT_EQ(click.value(QStringLiteral("flag")).toString(), QStringLiteral("pbgc_banner"));
        // The ID ties the last report to this case, whether or not the tap opened a page.
        EXPECT_EQ(click.value(QStringLiteral("para")).toVariant().toInt(), id);
    }
}
