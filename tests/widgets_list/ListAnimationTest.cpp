// The frame animation, the refresh header's pictures and the running dog on
// the manual clock.
#include <gtest/gtest.h>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/interaction/Animation.h"
#include "platform/screens/Window.h"
#include "tests/support/ScrollTestSupport.h"
#include "tests/support/TestSupport.h"
#include "widgets/BNPullTableView.h"

using platform::Image;
using platform::ManualClock;

namespace {

// Spreads the hues evenly round the circle: a count of 4 gives 0, 90, 180 and 270. Each picture
// has pixel data of its own, so shownFrame() can tell the frames apart by cache key. A count of 0
// gives an empty list and never divides.
QList<Image> solidFrames(int count)
{
    QList<Image> frames;
    for (int i = 0; i < count; ++i) {
        QImage pixels(4, 4, QImage::Format_ARGB32);
        pixels.fill(QColor::fromHsv(i * 360 / count, 200, 220));
        frames << Image(pixels);
    }
    return frames;
}

// Which of `frames` the view shows; -1 for none.
int shownFrame(const BNAnimationView* view, const QList<Image>& frames)
{
    const Image now = view->image();
    if (now.isNull())
        return -1;
    // Cache keys identify the pixel data, not its colours: the first frames of solidFrames(4) and
    // solidFrames(3) both have hue 0, yet count as different pictures here.
    for (int i = 0; i < frames.size(); ++i)
        if (frames.at(i).pixels().cacheKey() == now.pixels().cacheKey())
            return i;
    // A picture from outside `frames` gets its own value, so a failing test shows it apart from a
    // cleared view.
    return -2;
}

class ClockedTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The clock comes before the window and TearDown lets it go last, so the window lives
        // wholly on the manual clock.
        clock = std::make_unique<ManualClock>();
        window = std::make_unique<platform::Window>(QRectF(0, 0, 320, 568));
        window->makeKeyAndVisible();
    }
    void TearDown() override
    {
        window.reset();
        clock.reset();
    }
    // Advances to `seconds` after the start of the test's animation.
    void at(double seconds)
    {
        // The step is taken from the present reading, so rounding does not add up over calls:
        // after at(0.24), at(0.27) moves the clock by 30000 microseconds. Times must rise between
        // two markStart() calls, as an earlier one would give a negative step.
        const qint64 target = m_startUs + qint64(seconds * 1e6);
        clock->advanceUs(target - platform::Clock::nowUs());
    }
    void markStart() { m_startUs = platform::Clock::nowUs(); }

    std::unique_ptr<ManualClock> clock;
    std::unique_ptr<platform::Window> window;
    qint64 m_startUs = 0;
};

TEST_F(ClockedTest, FramesShowAtTheirTimesAndTheRepeatCountEndsThePlay)
{
    auto* view = new BNAnimationView(QRectF(0, 0, 50, 50), window.get());
    const QList<Image> frames = solidFrames(4);
    view->setAnimationImages(frames);
    view->setAnimationDuration(1.0f);
    view->setAnimationRepeatCount(2);
    markStart();
    view->startAnimating();
    EXPECT_TRUE(view->isAnimating());
    struct Moment {
        double t;
        int frame;
    };
    // A quarter of a second a frame, and a pass of one second.
    const Moment moments[] = {{0.0, 0},  {0.24, 0}, {0.27, 1}, {0.49, 1}, {0.52, 2}, {0.77, 3},
                              {0.98, 3}, {1.04, 0}, {1.25, 0}, {1.31, 1}, {1.99, 3}};
    // The time within a pass divided by 0.25 gives the frame: 0.77 is in frame 3, and 1.31 lies
    // 0.31 into the second pass, so in frame 1. At exactly 1.25 frame 0 is still expected.
    for (const Moment& m : moments) {
        at(m.t);
        EXPECT_EQ(shownFrame(view, frames), m.frame) << m.t;
    }
    EXPECT_TRUE(view->isAnimating());
    // The second pass is the last: the view stops and clears its picture.
    at(2.1);
    EXPECT_FALSE(view->isAnimating());
    EXPECT_EQ(shownFrame(view, frames), -1);
    EXPECT_EQ(clock->pendingCount(), 0);
}

TEST_F(ClockedTest, CountsOfMinusOneAndZeroPlayUntilStopped)
{
    // Five seconds are ten passes of half a second, so a count of -3 taken as three passes would
    // have ended at 1.5 seconds.
    for (qint32 count : {-1, 0, -3}) {
        auto* view = new BNAnimationView(QRectF(0, 0, 50, 50), window.get());
        view->setAnimationImages(solidFrames(2));
        view->setAnimationDuration(0.5f);
        view->setAnimationRepeatCount(count);
        view->startAnimating();
        clock->advanceSeconds(5);
        EXPECT_TRUE(view->isAnimating()) << count;
        view->stopAnimating();
        EXPECT_FALSE(view->isAnimating());
        delete view;
    }
}

TEST_F(ClockedTest, PauseResumesWhereItWasAndNewFramesRestartFromTheFirst)
{
    auto* view = new BNAnimationView(QRectF(0, 0, 50, 50), window.get());
    const QList<Image> frames = solidFrames(4);
    view->setAnimationImages(frames);
    view->setAnimationDuration(1.0f);
    markStart();
    view->startAnimating();
    at(0.55);
    ASSERT_EQ(shownFrame(view, frames), 2);
    view->pauseAnimating();
    EXPECT_FALSE(view->isAnimating());
    clock->advanceSeconds(3);
    EXPECT_EQ(shownFrame(view, frames), 2);
    view->startAnimating();
    markStart();
    // The play had reached 0.55 when it paused, so 0.3 more gives 0.85, in frame 3. A play from
    // the start would show frame 1 now.
    at(0.3);
    EXPECT_EQ(shownFrame(view, frames), 3);

    // New frames while playing stop it and clear the picture; a start then
    // begins at their first frame.
    const QList<Image> others = solidFrames(3);
    view->setAnimationImages(others);
    EXPECT_FALSE(view->isAnimating());
    EXPECT_TRUE(view->image().isNull());
    view->startAnimating();
    EXPECT_EQ(shownFrame(view, others), 0);
    // Only the start of the text is compared. This test sets no repeat count, so -1 is the view's
    // own default.
    EXPECT_EQ(view->description().left(40), QStringLiteral("repeat count = -1, frame count = 3, fram"));
}

TEST_F(ClockedTest, WithoutFramesOrDurationNothingStarts)
{
    // This view has no window, and the last check shows that it can play without one. As a local
    // it ends with the test body, before TearDown drops the clock.
    BNAnimationView view(QRectF(0, 0, 50, 50));
    view.startAnimating();
    EXPECT_FALSE(view.isAnimating());
    view.setAnimationImages(solidFrames(2));
    view.startAnimating();
    EXPECT_FALSE(view.isAnimating());  // a duration of 0
    view.setAnimationDuration(0.4f);
    view.startAnimating();
    EXPECT_TRUE(view.isAnimating());
}

TEST_F(ClockedTest, LeavingTheWindowStopsAndComingBackPlaysFromTheFirstFrame)
{
    auto* view = new BNAnimationView(QRectF(0, 0, 50, 50), window.get());
    const QList<Image> frames = solidFrames(4);
    view->setAnimationImages(frames);
    view->setAnimationDuration(1.0f);
    markStart();
    view->startAnimating();
    at(0.6);
    ASSERT_EQ(shownFrame(view, frames), 2);
    // Frame 2 shows when the view leaves, so frame 0 after its return proves a fresh start and not
    // a resume. Nothing calls startAnimating() again: joining the window does it.
    view->removeFromSuperview();
    EXPECT_FALSE(view->isAnimating());
    EXPECT_EQ(clock->pendingCount(), 0);  // no display link left waiting
    window->addSubview(view);
    EXPECT_TRUE(view->isAnimating());
    EXPECT_EQ(shownFrame(view, frames), 0);
}

// A list with forty rows in the window, for the header and the footer.
class ClockedListTest : public ClockedTest, public BNPullTableViewDelegate {
protected:
    void SetUp() override
    {
        ClockedTest::SetUp();
        list = new BNPullTableView(QRectF(0, 0, 320, 568), window.get());
        list->setDelegate(this);
        list->setDataSourceArray(&items);
        list->setCountPerPage(20);
        // Ends a refresh that no one began, which brings the rows in without a service. A count
        // equal to the page size of 20 leaves further pages open.
        list->didEndRefreshmentWithRequestFinished(true, 20);
        list->tableView()->setContentOffset(QPointF(0, -64));
        list->tableView()->layoutVisibleRows();
    }
    void TearDown() override
    {
        // The switch is static and would carry over into the next test. TearDown also runs after a
        // failed ASSERT, so the reset is here and not at the end of the test that turns it on.
        platform::Animations::setManualClock(false);
        ClockedTest::TearDown();
    }
    // The two triggers only count. Neither reports an end to the list, so a load that starts stays
    // open, and isLoading() holds at the end of the last test.
    void BNPullTableViewDidTriggerRefreshment() override { ++refreshes; }
    void BNPullTableViewDidTriggerNextPageLoading() override { ++nextPages; }
    int numberOfRowsInSection(platform::TableView*, int) override { return int(items.size()); }
    BNAnimationView* headerAnimation() const { return list->refreshHeaderView()->animationView(); }
    int headerFrame(const QList<Image>& frames) const { return shownFrame(headerAnimation(), frames); }

    // Parentheses make forty zeros, not one element of value 40. Only the number of entries
    // matters.
    QList<int> items = QList<int>(40);
    BNPullTableView* list = nullptr;
    int refreshes = 0;
    int nextPages = 0;
};

TEST_F(ClockedListTest, HeaderKeepsPlayingWhileTheFingerScrollsTheList)
{
    BNHeaderView* header = list->refreshHeaderView();
    const QList<Image> pull = header->normalImages();
    ASSERT_EQ(pull.size(), 3);
    for (const Image& frame : pull)
        ASSERT_FALSE(frame.isNull());
    // The pictures sit 50 x 76 at the middle of the screen, on the header's bottom.
    EXPECT_EQ(headerAnimation()->frame(), QRectF(135, 568 - 76, 50, 76));
    // The header ends where the rows begin, so its picture covers the content from -76 to 0. Below
    // the top inset of 64 it is wholly in view at an offset of -140.
    EXPECT_EQ(header->frame(), QRectF(0, -568, 320, 568));
    markStart();
    EXPECT_EQ(headerFrame(pull), 0);

    testing_support::ScrollFinger finger(list->tableView());
    finger.press(QPointF(160, 150));
    // -100 is too short a pull to make the header Critical, so the normal pictures play on.
    ASSERT_TRUE(finger.pullTo(-100));
    ASSERT_TRUE(platform::RunLoop::main().isTracking());
    // A third of a second a picture, also while the run loop tracks the finger.
    at(0.36);
    EXPECT_EQ(headerFrame(pull), 1);
    at(0.69);
    EXPECT_EQ(headerFrame(pull), 2);
    finger.lift();
}

TEST_F(ClockedListTest, EachHeaderStateStartsItsPicturesAtTheFirstFrame)
{
    BNHeaderView* header = list->refreshHeaderView();
    markStart();
    at(0.7);
    ASSERT_EQ(headerFrame(header->normalImages()), 2);
    header->setState(BNHeaderView::Critical);
    EXPECT_EQ(headerFrame(header->criticalImages()), 0);
    markStart();
    at(0.55);
    EXPECT_EQ(headerFrame(header->criticalImages()), 1);
    header->setState(BNHeaderView::Loading);
    EXPECT_EQ(headerFrame(header->loadingImages()), 0);
    markStart();
    at(0.3);
    // Frame 1 must show first, since a needless restart would be seen only by a return to frame 0.
    ASSERT_EQ(headerFrame(header->loadingImages()), 1);
    // The same state again changes nothing.
    header->setState(BNHeaderView::Loading);
    EXPECT_EQ(headerFrame(header->loadingImages()), 1);
    header->setState(BNHeaderView::Normal);
    EXPECT_EQ(headerFrame(header->normalImages()), 0);
    // An unknown state is only kept.
    header->setState(7);
    EXPECT_EQ(header->state(), 7);
    EXPECT_EQ(headerFrame(header->normalImages()), 0);
}

TEST_F(ClockedListTest, DogRunsToAndFroFourSecondsAWayUntilStopped)
{
    // Two hand-driven clocks are at work: Animations::advance() moves the dog along its way, while
    // at() turns its pictures.
    platform::Animations::setManualClock(true);
    BNFooterView* footer = list->nextPageFooterView();
    BNAnimationView* dog = footer->dogRunningIV();
    EXPECT_TRUE(dog->isHidden());
    EXPECT_EQ(dog->bounds().size(), QSizeF(53, 41));
    // The footer sits right below the last row.
    EXPECT_EQ(footer->frame(), QRectF(0, 40 * 44, 320, 568));

    markStart();
    footer->startDogRunning();
    EXPECT_TRUE(footer->isDogRunning());
    EXPECT_FALSE(dog->isHidden());
    EXPECT_TRUE(dog->isAnimating());
    EXPECT_EQ(footer->direct(), BNFooterView::Left);
    EXPECT_TRUE(platform::Animations::hasLayerAnimation(dog, BNFooterView::kAnimLeft));
    EXPECT_TRUE(dog->transform().isIdentity());
    // Eight pictures, a tenth of a second each.
    const QList<Image> frames = dog->animationImages();
    ASSERT_EQ(frames.size(), 8);
    at(0.12);
    EXPECT_EQ(shownFrame(dog, frames), 1);

    // 4.05 seconds pass the end of the first way of 4 seconds, and 4.0 more make 8.05, past the
    // end of the second.
    platform::Animations::advance(4.05);
    EXPECT_EQ(footer->direct(), BNFooterView::Right);
    EXPECT_TRUE(platform::Animations::hasLayerAnimation(dog, BNFooterView::kAnimRight));
    EXPECT_EQ(dog->transform().m11(), -1);  // mirrored: the dog faces right
    platform::Animations::advance(4.0);
    EXPECT_EQ(footer->direct(), BNFooterView::Left);
    EXPECT_TRUE(dog->transform().isIdentity());

    footer->stopDogRunning();
    EXPECT_FALSE(footer->isDogRunning());
    EXPECT_TRUE(dog->isHidden());
    EXPECT_FALSE(dog->isAnimating());
    EXPECT_TRUE(platform::Animations::layerAnimationKeys(dog).isEmpty());
    // Longer than one way: a turn still scheduled after the stop would change the direction to
    // Right.
    platform::Animations::advance(5);
    EXPECT_EQ(footer->direct(), BNFooterView::Left);

    // Out of the window the dog stops too.
    footer->startDogRunning();
    list->removeFromSuperview();
    EXPECT_FALSE(footer->isDogRunning());
    window->addSubview(list);
}

TEST_F(ClockedListTest, DogStaysWhenAllDataIsInAndAnEmptyListNeverStartsIt)
{
    BNFooterView* footer = list->nextPageFooterView();
    list->setAllDataGotten(true);
    footer->startDogRunning();
    EXPECT_FALSE(footer->isDogRunning());
    list->setAllDataGotten(false);

    // No rows: no content to pass, no dog and no page, however far it scrolls.
    items.clear();
    // The reported count of 20 and the cleared flag leave paging open, so the lack of rows alone
    // must hold back the dog and the request.
    list->didEndRefreshmentWithRequestFinished(true, 20);
    list->setAllDataGotten(false);
    EXPECT_EQ(footer->frame().y(), 568);  // below the visible area
    list->tableView()->setContentOffset(QPointF(0, 300));
    EXPECT_FALSE(footer->isDogRunning());
    EXPECT_EQ(nextPages, 0);

    // Three rows: the visible bottom lies past their end, so any scroll runs the dog.
    items.resize(3);
    list->didEndRefreshmentWithRequestFinished(true, 20);
    list->setAllDataGotten(false);
    // Three rows of 44 end at 132, short of the list's height of 568, so the footer stays at 568
    // instead of following the rows.
    EXPECT_EQ(footer->frame().y(), 568);
    // At -60 the visible bottom is at 568 - 60 = 508, well past 132.
    list->tableView()->setContentOffset(QPointF(0, -60));
    EXPECT_TRUE(footer->isDogRunning());
    EXPECT_TRUE(list->isLoading());
    EXPECT_GE(nextPages, 1);
}

} // namespace
