// The full-size picture view: opened from the item detail page, collecting,
// closing, saving; and its zoom transition.
#include "tests/wall_comments/CommentsTestSupport.h"

#include "core/shell/ImageCategory.h"
#include "platform/interaction/Animation.h"
#include "platform/interaction/TouchSynthesizer.h"
#include "platform/media/PhotoAlbum.h"
#include "platform/screens/Window.h"
#include "wall/detail/CollectVC.h"
#include "wall/detail/CollectZoomAnimationController.h"

using namespace platform;
using namespace wall_comments_test;
using namespace fixture::wall_demo;
using testing_support::waitFor;

namespace {

// One flat colour is enough, as the tests here care about the picture's size and proportions; the
// zoom's fitted rectangle follows from them.
Image picture(int w, int h)
{
    QImage pixels(w, h, QImage::Format_RGB32);
    pixels.fill(QColor(0x33, 0x99, 0xCC));
    return Image(pixels);
}

} // namespace

class CollectViewTest : public CommentsTest {
protected:
    // The detail page with its picture shown, and the full-size view opened
    // from a tap on it.
    CollectVC* openCollect(ContentDetailVC*& page)
    {
        // The page is handed back through the reference before anything can fail, so the caller
        // has it even when the result is null.
        page = open(kPictureItem, picture(64, 64));
        ContentDetailCell* cell = head(page);
        EXPECT_TRUE(cell);
        // ASSERT cannot be used in a function that returns a value, hence the EXPECT followed by
        // an early return. Callers assert the pointer they get.
        if (!cell)
            return nullptr;
        cell->contentImageTapped();
        // Finishes the opening transition, so callers find the full-size view in place. The test
        // of a second tap avoids this helper for that very reason.
        Animations::flushCompletions();
        return qobject_cast<CollectVC*>(m_navi->presentedViewController());
    }
    // Closing may need the event loop, so this polls; it returns false if the view is still
    // presented when the wait runs out.
    bool closed() { return waitFor([this] { return m_navi->presentedViewController() == nullptr; }); }
};

TEST_F(CollectViewTest, ATapOnThePictureOpensItFullScreenWithTheItemAndItsOwner)
{
    ContentDetailVC* page = nullptr;
    CollectVC* collect = openCollect(page);
    ASSERT_TRUE(collect);
    // The very same view object, not a copy.
    EXPECT_EQ(page->collentImage(), head(page)->contentImageView());
    EXPECT_EQ(page->collentImage()->contentMode(), ContentMode::ScaleAspectFill);
    EXPECT_EQ(toInteger(collect->picId()), kPictureItem);
    EXPECT_EQ(toInteger(collect->taId()), kOwner);
    EXPECT_EQ(collect->transitioningDelegate(), page);
    EXPECT_EQ(collect->imageView()->image().uprightPixels(), page->collentImage()->image().uprightPixels());
    EXPECT_EQ(collect->imageView()->frame(), QRectF(0, 0, 320, screenHeight()));
    // Measured from the bottom edge: on a screen 568 high the button starts at 500.
    EXPECT_EQ(collect->collectButton()->y(), screenHeight() - 68);
    EXPECT_TRUE(collect->isVisible());
    EXPECT_TRUE(collect->view()->superview() != nullptr);
    // A tap anywhere on the picture closes it.
    tap(collect->imageView());
    Animations::flushCompletions();
    EXPECT_TRUE(closed());
    EXPECT_EQ(service().requestCount(QStringLiteral("share/favorite")), 0);
}

TEST_F(CollectViewTest, CollectingShowsTheOutcomeAfterThePageHasGone)
{
    struct Case {
        const char* name;
        // Dereferenced below without a check, so every row has to supply a reply.
        std::optional<fixture::Reply> reply;
        QString prompt;
    };
    // Code 204 shows the text that came with the reply, while code 5 drops its own text for the
    // general failure prompt. A lost connection ends in that same prompt.
    const QList<Case> cases{
        {"accepted", fixture::Reply::code(0), QStringLiteral("收藏成功")},
        {"already collected", fixture::Reply::code(204, QStringLiteral("早已收藏")), QStringLiteral("早已收藏")},
        {"another code", fixture::Reply::code(5, QStringLiteral("出错了")), QStringLiteral("收藏失败")},
        {"transport failure", fixture::Reply::dropConnection(), QStringLiteral("收藏失败")},
    };
    logIn(1001);
    // The service counts requests over the whole test, so the expected total rises by one per
    // case. This also catches a press that sends twice.
    int sentSoFar = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last two cases expect the same text; without clearing, the prompt of the third would
        // satisfy the wait of the fourth.
        m_prompts->shown.clear();
        ContentDetailVC* page = nullptr;
        CollectVC* collect = openCollect(page);
        ASSERT_TRUE(collect);
        // Queued before the press, so that the request finds this case's reply waiting.
        service().enqueue(QStringLiteral("share/favorite"), *c.reply);
        collect->collectBtnPressed();
        Animations::flushCompletions();
        ASSERT_TRUE(closed());
        ASSERT_TRUE(waitFor([&] { return m_prompts->shown.contains("text:" + c.prompt); }));
        ASSERT_EQ(service().requestCount(QStringLiteral("share/favorite")), ++sentSoFar);
        const QJsonObject b = service().requests(QStringLiteral("share/favorite")).last().business;
        // fWoId carries the member who collects, woId the owner of the picture; the two differ
        // here, so a swap would show.
        EXPECT_EQ(b.value("fWoId").toInteger(), 1001);
        EXPECT_EQ(b.value("woId").toInteger(), kOwner);
        EXPECT_EQ(b.value("picId").toInteger(), kPictureItem);
        // Takes the detail page off again, so the next case opens its own from the same stack.
        m_navi->popViewController(false);
    }
}

TEST_F(CollectViewTest, LoggedOutCollectingShowsTheLoginTipsAndKeepsThePicture)
{
    ContentDetailVC* page = nullptr;
    CollectVC* collect = openCollect(page);
    ASSERT_TRUE(collect);
    collect->collectBtnPressed();
    EXPECT_EQ(m_prompts->shown, QStringList{"tips"});
    // Gives an unwanted dismissal or request time to appear before the two checks that nothing
    // happened.
    testing_support::spin(100);
    EXPECT_EQ(m_navi->presentedViewController(), collect);
    EXPECT_EQ(service().requestCount(QStringLiteral("share/favorite")), 0);
    // The tips open the gate for the page; after the login the member taps again.
    m_prompts->tipsConfirm();
    EXPECT_EQ(VovePortal::share().loginCallback().target(), collect);
}

TEST_F(CollectViewTest, ALongPressSavesThePictureToTheAlbum)
{
    ContentDetailVC* page = nullptr;
    CollectVC* collect = openCollect(page);
    ASSERT_TRUE(collect);
    // The album may already hold pictures, so the test looks for one more than before rather than
    // for a fixed number.
    const int before = PhotoAlbum::images().size();
    TouchSynthesizer touch(collect->imageView());
    // The point is given in the picture's own coordinates and converted to the window's, where the
    // touch is made.
    touch.longPress(collect->imageView()->convertPointToView(QPointF(160, 200), nullptr), 800);
    ASSERT_TRUE(waitFor([&] { return PhotoAlbum::images().size() == before + 1; }));
    const QImage saved(PhotoAlbum::images().last().path);
    // Compares pixel dimensions with the source image, so saving a version scaled to the
    // 320-point-wide view would fail.
    EXPECT_EQ(saved.size(), collect->imageView()->image().uprightPixels().size());
    // Saving leaves the picture on screen, and tells nothing.
    testing_support::spin(100);
    EXPECT_EQ(m_navi->presentedViewController(), collect);
    EXPECT_TRUE(m_prompts->shown.isEmpty());
}

// --- The zoom ---------------------------------------------------------------------------------

class ZoomTest : public CommentsTest {
protected:
    // The base goes first because it provides the navigation stack used below. Animations are then
    // put on a manual clock: they stand still until advance() moves them by a number of seconds,
    // so a zoom can be examined midway.
    void SetUp() override
    {
        CommentsTest::SetUp();
        Animations::setCompletesImmediately(false);
        Animations::setManualClock(true);
        m_screen = new MainBaseViewController;
        m_navi->pushViewController(m_screen, false);
        m_reference = new ImageView(QRectF(40, 120, 100, 80));
        m_screen->view()->addSubview(m_reference);
    }
    void TearDown() override
    {
        // Two seconds outlast either zoom, so an animation left running by a failed test ends
        // while the window still exists and before the manual clock is switched off.
        Animations::advance(2);
        Animations::setManualClock(false);
        CommentsTest::TearDown();
    }
    // Shows the image in the reference view and presents it through an animator tied to that view.
    // The false does not suppress the zoom: the custom animator still runs, and the caller gets
    // the view while the picture is at its starting frame.
    CollectVC* present(const Image& image)
    {
        m_reference->setImage(image);
        auto* collect = new CollectVC(image);
        collect->setTransitionAnimator(std::make_shared<CollectZoomAnimationController>(m_reference));
        m_screen->presentViewController(collect, false);
        return collect;
    }
    // The picture that moves during the zoom: the window's last image view.
    ImageView* moving() const
    {
        // Looks at direct subviews of the window only, so the reference, which sits inside the
        // screen's view, is never picked up. Null means no zoom picture is there.
        ImageView* last = nullptr;
        for (View* v : m_window->subviews())
            if (auto* iv = qobject_cast<ImageView*>(v))
                last = iv;
        return last;
    }
    QRectF referenceInWindow() const { return m_reference->convertRectToView(m_reference->bounds(), m_window.get()); }

    MainBaseViewController* m_screen = nullptr;
    // A QPointer because one test deletes the view; the pointer then turns null by itself instead
    // of dangling.
    QPointer<ImageView> m_reference;
};

TEST_F(ZoomTest, ZoomingInGrowsThePictureToItsFittedRectangleInHalfASecond)
{
    struct Case {
        const char* name;
        int w, h;
    };
    // One picture for each limiting side. On a 320 by 568 screen, 100x400 scales by 1.42 to
    // 142x568 at x = 89, and 400x100 scales by 0.8 to 320x80 at y = 244.
    for (const Case& c : {Case{"tall", 100, 400}, Case{"wide", 400, 100}}) {
        SCOPED_TRACE(c.name);
        const Image image = picture(c.w, c.h);
        CollectVC* collect = present(image);
        ImageView* zoom = moving();
        ASSERT_TRUE(zoom);
        EXPECT_EQ(zoom->contentMode(), ContentMode::ScaleAspectFill);
        EXPECT_TRUE(zoom->clipsToBounds());
        EXPECT_EQ(zoom->frame(), referenceInWindow());
        // The clock has not moved yet, so frame() still gives the start of the zoom; the end has
        // to be asked from the running animation.
        const QRectF target = Animations::targetFrame(zoom);
        const qreal h = screenHeight();
        if (c.h > c.w) {
            // Full height, centred across.
            EXPECT_EQ(target.height(), h);
            EXPECT_NEAR(target.center().x(), 160, 1);
        } else {
            EXPECT_EQ(target.width(), 320);
            EXPECT_NEAR(target.center().y(), h / 2, 1);
        }
        EXPECT_EQ(target, BrindleAdd::fit_aspectFitRectForSize(image, QSizeF(320, h)));
        EXPECT_EQ(collect->view()->superview(), nullptr) << "joins when the picture has grown";
        // The two steps bracket the half second: at 0.45 the zoom must still be running, at 0.55
        // it must be over.
        Animations::advance(0.45);
        EXPECT_FALSE(collect->isVisible());
        Animations::advance(0.1);
        EXPECT_TRUE(collect->isVisible());
        EXPECT_EQ(collect->view()->superview(), m_window.get());
        EXPECT_EQ(m_navi->view()->alpha(), 1);
        EXPECT_FALSE(zoom->superview());

        // Out in a quarter of a second, back onto the reference.
        collect->dismissViewController(false);
        // Looked up afresh, since the picture of the zoom in has already left the window.
        ImageView* back = moving();
        ASSERT_TRUE(back);
        EXPECT_EQ(Animations::targetFrame(back), referenceInWindow());
        EXPECT_EQ(m_navi->view()->alpha(), 0);
        // Brackets the quarter second in the same way, at 0.2 and 0.3. The view counts as
        // presented until the zoom out has ended.
        Animations::advance(0.2);
        EXPECT_EQ(m_navi->presentedViewController(), collect);
        Animations::advance(0.1);
        EXPECT_EQ(m_navi->presentedViewController(), nullptr);
        EXPECT_EQ(m_navi->view()->alpha(), 1);
        // Deletions posted with deleteLater wait for an event loop, and none runs in this test
        // body. Carrying them out here keeps the first case's objects out of the second.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(ZoomTest, UnderAHiddenStatusBarThePictureLands20PointsLower)
{
    CollectVC* collect = present(picture(300, 200));
    // One second is more than the half that the zoom in takes, so the dismissal starts from a
    // settled view.
    Animations::advance(1);
    // The full-size view hides the bar; the screen under it shows it.
    collect->setPrefersStatusBarHidden(true);
    // The premise of the test: without a hidden bar at this moment, no shift would be due.
    ASSERT_TRUE(m_window->statusBar()->isHidden());
    collect->dismissViewController(false);
    ImageView* back = moving();
    ASSERT_TRUE(back);
    EXPECT_EQ(Animations::targetFrame(back), referenceInWindow().translated(0, 20));
    Animations::advance(1);
    EXPECT_FALSE(m_window->statusBar()->isHidden());
    // The rule itself: only when the screen returned to shows the bar.
    const QRectF r(1, 2, 3, 4);
    // The first flag says the bar is hidden now, the second that it is also hidden on the screen
    // returned to. Only true with false moves the rectangle, here from y = 2 to y = 22; its size
    // stays as it is.
    EXPECT_EQ(CollectZoomAnimationController::zoomOutEndRect(r, true, false), r.translated(0, 20));
    EXPECT_EQ(CollectZoomAnimationController::zoomOutEndRect(r, true, true), r);
    EXPECT_EQ(CollectZoomAnimationController::zoomOutEndRect(r, false, false), r);
}

TEST_F(ZoomTest, AReferenceThatHasGoneZoomsFromAndToAZeroRectangle)
{
    CollectVC* collect = present(picture(300, 200));
    Animations::advance(1);
    // Deleted while the animator is still tied to it. m_reference is null from here on, so neither
    // referenceInWindow() nor present() may be used in the rest of this test.
    delete m_reference.data();
    collect->dismissViewController(false);
    ImageView* back = moving();
    ASSERT_TRUE(back);
    // With no place to return to, the picture heads for an empty rectangle at the origin, and the
    // dismissal still has to complete.
    EXPECT_EQ(Animations::targetFrame(back), QRectF());
    Animations::advance(1);
    EXPECT_EQ(m_navi->presentedViewController(), nullptr);

    // Zooming in from nothing.
    auto* again = new CollectVC(picture(300, 200));
    // Built by hand because present() would set the image on the deleted reference.
    again->setTransitionAnimator(std::make_shared<CollectZoomAnimationController>(nullptr));
    m_screen->presentViewController(again, false);
    ImageView* zoom = moving();
    ASSERT_TRUE(zoom);
    EXPECT_EQ(zoom->frame(), QRectF());
    Animations::advance(1);
    EXPECT_TRUE(again->isVisible());
}

TEST_F(CollectViewTest, ASecondTapWhileThePictureZoomsOpensNothingMore)
{
    auto* page = open(kPictureItem, picture(64, 64));
    ContentDetailCell* cell = head(page);
    ASSERT_TRUE(cell);
    cell->contentImageTapped();
    auto* first = qobject_cast<CollectVC*>(m_navi->presentedViewController());
    ASSERT_TRUE(first);
    // Nothing has been flushed since the first tap, so this one arrives while the opening is still
    // under way.
    cell->contentImageTapped();
    Animations::flushCompletions();
    EXPECT_EQ(m_navi->presentedViewController(), first);
    EXPECT_EQ(first->presentedViewController(), nullptr);
    // findChildren() searches the whole object tree, so a second view held anywhere below the
    // navigation controller would be counted even if it was never presented.
    EXPECT_EQ(m_navi->findChildren<CollectVC*>().size(), 1);
}
