// The photo filter editor in a shown window: layout, preview sizes, the
// strip, turns, the crop screen, confirming and cancelling.
#include "CameraTestSupport.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/imaging/FilterSet.h"
#include "platform/imaging/ImageOps.h"
#include "platform/interaction/TouchSynthesizer.h"
#include "publish/PhotoFilterViewController.h"
#include "publish/PhotoTailorViewController.h"

using namespace platform;
using testing_support::spin;
using testing_support::waitFor;

namespace {

// Stands in for the editor's caller. The constructor's flag is the answer given for a picture:
// true accepts it and the editor leaves, false sends the editor on to the wall publish page. The
// picture is recorded either way.
class TakingDelegate : public QObject, public PhotoFilterViewControllerDelegate {
public:
    explicit TakingDelegate(bool takes) : m_takes(takes) {}
    bool PhotoFilterViewControllerHasResultImage(const QImage& image) override
    {
        results << image;
        return m_takes;
    }
    QList<QImage> results;

private:
    bool m_takes;
};

class EditorTest : public CameraScreenTest {
protected:
    // Builds the editor by its registered name and sets its properties by name too, so a changed
    // name shows up here as a failed expectation. Without waitRender it returns right after the
    // push has begun, for tests of the time before the first picture is filtered.
    PhotoFilterViewController* openEditor(const QImage& image, qreal height = 568, bool waitRender = true)
    {
        show(height);
        auto* editor = qobject_cast<PhotoFilterViewController*>(
            ScreenRegistry::create(QStringLiteral("PhotoFilterViewController")));
        EXPECT_TRUE(ScreenRegistry::set(editor, "image", QVariant::fromValue(image)));
        EXPECT_TRUE(ScreenRegistry::set(editor, "cameraNavi", QVariant::fromValue<QObject*>(m_navi)));
        m_navi->pushViewController(editor, true);
        // The results of these waits are not checked, so a timeout shows in the caller's own
        // checks.
        if (waitRender) {
            waitForTop<PhotoFilterViewController>();
            rendered(editor);
        }
        return editor;
    }
    // Waits for the current camera's picture to be filtered.
    static bool rendered(PhotoFilterViewController* editor)
    {
        // The camera is fetched anew in each poll, because it may not exist yet when the waiting
        // starts. Both a shown frame and a completed wiring are required.
        return waitFor([editor] {
            FilterCamera* c = editor->videoCamera();
            return c && c->stillView()->framesShown() > 0 && c->wiredCount() > 0;
        });
    }
    // The type number changes as soon as a switch is asked for, while the lookup pictures arrive
    // later. Comparing their count with the list for the type keeps the wait going until the
    // filter has its pictures.
    static bool renderedType(PhotoFilterViewController* editor, int type)
    {
        return waitFor([editor, type] {
            FilterCamera* c = editor->videoCamera();
            return c && c->currentFilterType() == type && c->stillView()->framesShown() > 0
                && c->filter()->lookupCount() == imaging::lookupPicturesForType(type).size();
        });
    }
};

} // namespace

// previewSize() needs no editor, so the fitting rules are checked as plain numbers for both
// heights.
TEST(EditorPreviewSize, FitsThePictureAboveTheBarOnBothScreens)
{
    struct Case {
        qreal screen;
        QSize picture;
        QSizeF preview;
    };
    // 640 x 853 is taken to 320 wide: 853 * 320 / 640 = 426.5, which fits under both 518 and 430.
    // 640 x 1136 at that width would be 568 high, so the height decides and the width follows: 518
    // * 640 / 1136. 300 x 500 fits as it is on the tall screen but becomes 300 * 430 / 500 = 258
    // wide on the short one. 400 x 450 fitted to 430 would be 382 wide, past 320, so it becomes
    // 320 x 360.
    const Case cases[] = {
        {568, {640, 480}, {320, 240}},     {568, {640, 1136}, {518.0 * 640 / 1136, 518}},
        {568, {640, 853}, {320, 426.5}},   {568, {300, 500}, {300, 500}},
        {568, {400, 450}, {400, 450}},     {568, {1200, 1200}, {320, 320}},
        {568, {200, 100}, {200, 100}},     {568, {0, 0}, {320, 320}},
        {480, {640, 480}, {320, 240}},     {480, {640, 1136}, {430.0 * 640 / 1136, 430}},
        {480, {640, 853}, {320, 426.5}},   {480, {300, 500}, {258, 430}},
        {480, {400, 450}, {320, 360}},     {480, {100, 100}, {320, 320}},
    };
    for (const Case& c : cases) {
        // The 0 x 0 row means a missing picture, for which the preview is a 320 square. The pixels
        // stay unfilled, as only the size is read.
        const QImage picture = c.picture.isEmpty() ? QImage() : QImage(c.picture, QImage::Format_RGB32);
        const QSizeF got = PhotoFilterViewController::previewSize(picture, c.screen);
        EXPECT_NEAR(got.width(), c.preview.width(), 0.01) << c.screen << " " << c.picture.width() << "x" << c.picture.height();
        EXPECT_NEAR(got.height(), c.preview.height(), 0.01) << c.screen << " " << c.picture.width() << "x" << c.picture.height();
    }
}

// Repeats the layout checks at both heights; the strip and its thumbnails must keep the same inner
// geometry on either.
TEST_F(EditorTest, LaysOutThePictureStripAndBarAndRendersTypeZero)
{
    for (qreal height : {568.0, 480.0}) {
        const QImage picture = quarters(640, 480);
        PhotoFilterViewController* editor = openEditor(picture, height);
        ASSERT_TRUE(editor);
        const qreal area = height - 50;
        EXPECT_EQ(editor->camerabgView()->frame(), QRectF(0, 0, 320, area));
        // The strip is 70 high and ends where the bar begins: 518 - 70 = 448 on the tall screen,
        // 430 - 70 = 360 on the short one. Its translucent background shares the position.
        EXPECT_EQ(editor->filterTypeView()->y(), area - 70);
        EXPECT_EQ(editor->filterbgAlphaView()->y(), area - 70);
        EXPECT_EQ(editor->filterActionButbgView()->y(), area);
        EXPECT_TRUE(m_navi->isNavigationBarHidden());
        EXPECT_TRUE(editor->isFiltersViewVisible());
        ASSERT_TRUE(editor->videoCamera());
        EXPECT_EQ(editor->videoCamera()->previewView()->superview(), editor->camerabgView());
        EXPECT_EQ(editor->videoCamera()->previewView()->frame(), QRectF(0, (area - 240) / 2, 320, 240));
        // The result has the picture's full 640 x 480 pixels, not the 320 x 240 of the preview.
        EXPECT_EQ(editor->videoCamera()->saveCurrentStillImage(), imaging::applyFilterType(0, picture));

        ScrollView* strip = editor->filterScrollView();
        EXPECT_EQ(strip->frame(), QRectF(0, 0, 320, 70));
        // 17 columns of 50 after a margin of 10: 10 + 17 * 50 = 860.
        EXPECT_EQ(strip->contentSize(), QSizeF(860, 70));
        QList<ImageView*> thumbs;
        QList<Label*> labels;
        // Thumbnails and labels are told apart by class, and their order among the subviews gives
        // the index n below, so they must be added in the order of the types.
        for (View* v : strip->subviews()) {
            if (auto* t = qobject_cast<ImageView*>(v))
                thumbs << t;
            else if (auto* l = qobject_cast<Label*>(v))
                labels << l;
        }
        ASSERT_EQ(thumbs.size(), 17);
        ASSERT_EQ(labels.size(), 17);
        for (int n = 0; n < 17; ++n) {
            EXPECT_EQ(thumbs[n]->frame(), QRectF(10 + 50 * n, 10, 40, 40));
            // The tag carries the filter type of the thumbnail.
            EXPECT_EQ(thumbs[n]->tag(), n);
            EXPECT_FALSE(thumbs[n]->image().isNull()) << n;
            EXPECT_EQ(labels[n]->frame(), QRectF(10 + 50 * n, 55, 40, 10));
        }
        EXPECT_EQ(labels[0]->text(), QStringLiteral("拍立得"));
        EXPECT_EQ(labels[16]->text(), QStringLiteral("回忆"));
        shoot(QStringLiteral("editor-%1").arg(int(height)));
        // Leaves the editor before the next height is opened; the short spin gives the navigation
        // bar time to come back.
        m_navi->popViewController(false);
        spin(50);
        EXPECT_FALSE(m_navi->isNavigationBarHidden());
    }
}

// The filter change goes through a real tap, the strip's toggle through its handler.
TEST_F(EditorTest, TappingAThumbnailFiltersAndTheToggleHidesTheStrip)
{
    const QImage picture = quarters(640, 480);
    PhotoFilterViewController* editor = openEditor(picture);
    TouchSynthesizer fingers(editor->view());
    // Thumbnail 2 spans x from 10 + 50 * 2 = 110 to 150 and y from 10 to 50, so this point is its
    // centre.
    fingers.tap(QPointF(130, 30), editor->filterScrollView()); // row 2
    // The type changes with the tap itself, and the rendering is waited for afterwards.
    EXPECT_EQ(editor->currentType(), 2);
    ASSERT_TRUE(renderedType(editor, 2));
    EXPECT_EQ(editor->videoCamera()->saveCurrentStillImage(), imaging::applyFilterType(2, picture));

    // With animations finished at once, the positions can be read straight after each toggle.
    Animations::setCompletesImmediately(true);
    const qreal shownY = editor->filterTypeView()->y();
    editor->filterBtnPress();
    EXPECT_FALSE(editor->isFiltersViewVisible());
    // Hiding moves the strip down by its own height, to where the bar starts.
    EXPECT_EQ(editor->filterTypeView()->y(), shownY + 70);
    EXPECT_EQ(editor->filterbgAlphaView()->y(), shownY + 70);
    editor->filterBtnPress();
    EXPECT_TRUE(editor->isFiltersViewVisible());
    EXPECT_EQ(editor->filterTypeView()->y(), shownY);
    // A tap on the picture only hides.
    fingers.tap(editor->videoCamera()->previewView()->bounds().center(), editor->videoCamera()->previewView());
    EXPECT_FALSE(editor->isFiltersViewVisible());
    // Hiding a strip that is already hidden must not push it down another 70 points.
    editor->hideFilterScrollView();
    EXPECT_EQ(editor->filterTypeView()->y(), shownY + 70);
}

// Each turn works on the picture as last turned, while the picture handed in is left alone, so two
// quarter turns must add up to one exact half turn.
TEST_F(EditorTest, TwoTurnsMakeAHalfTurnKeepingTheFilter)
{
    const QImage picture = quarters(640, 480);
    PhotoFilterViewController* editor = openEditor(picture);
    editor->filterImagePressed(5);
    ASSERT_TRUE(renderedType(editor, 5));
    editor->rotateBtnPress();
    // The chosen type has to survive the turn, although the picture under it is a new one.
    ASSERT_TRUE(renderedType(editor, 5));
    EXPECT_EQ(editor->videoCamera()->rawImage().size(), QSize(480, 640));
    // Portrait 480 x 640 fitted to 518 high would pass 320 wide: 320 wide instead.
    EXPECT_EQ(editor->filterWidth(), 320);
    // 320 * 640 / 480 = 426.67. Fitting to the height would have given 518 * 480 / 640 = 388.5
    // wide.
    EXPECT_NEAR(editor->filterHeight(), 320.0 * 640 / 480, 0.01);
    EXPECT_EQ(editor->videoCamera()->rawImage().pixelColor(470, 10), QColor(220, 30, 30)) << "top left went right";
    editor->rotateBtnPress();
    ASSERT_TRUE(renderedType(editor, 5));
    const QImage halfTurn = imaging::rotated(picture, 180);
    // The whole images are compared, so the two turns may not cost a single pixel.
    EXPECT_EQ(editor->videoCamera()->rawImage(), halfTurn);
    EXPECT_EQ(editor->videoCamera()->saveCurrentStillImage(), imaging::applyFilterType(5, halfTurn));
    EXPECT_EQ(editor->image(), picture) << "the picture handed in stays";
    // Counts the subviews because a turn brings a new preview, and the former one has to leave the
    // background view.
    EXPECT_EQ(editor->camerabgView()->subviews().size(), 1) << "one preview at a time";
}

// Follows a picture out to the crop screen and back, with a filter already chosen.
TEST_F(EditorTest, ACropComesBackIntoTheEditor)
{
    const QImage picture = quarters(640, 480);
    PhotoFilterViewController* editor = openEditor(picture);
    editor->filterImagePressed(2);
    ASSERT_TRUE(renderedType(editor, 2));
    editor->tailorBtnPress();
    auto* tailor = waitForTop<PhotoTailorViewController>();
    ASSERT_TRUE(tailor);
    // The crop screen gets the unfiltered picture. The filter is applied to the cut afterwards; a
    // filtered one would be filtered twice.
    EXPECT_EQ(tailor->tailorImage(), picture);
    // The editor is itself the delegate that receives the cut.
    EXPECT_EQ(tailor->delegate(), editor);
    tailor->okBtnPress(); // the centred square
    // It must be the same editor instance that comes back, not a new one.
    ASSERT_EQ(waitForTop<PhotoFilterViewController>(), editor);
    ASSERT_TRUE(renderedType(editor, 2));
    EXPECT_EQ(editor->videoCamera()->rawImage().size(), QSize(480, 480));
    // The square's side is the shorter 480, and x is (640 - 480) / 2 = 80.
    EXPECT_EQ(editor->videoCamera()->rawImage(), picture.copy(80, 0, 480, 480));
    EXPECT_EQ(editor->filterWidth(), 320);
    EXPECT_EQ(editor->filterHeight(), 320);
}

// When the delegate returns true, the editor's work is done and it leaves the stack.
TEST_F(EditorTest, ConfirmingHandsThePictureToADelegateThatTakesIt)
{
    const QImage picture = quarters(320, 240);
    PhotoFilterViewController* editor = openEditor(picture);
    TakingDelegate delegate(true);
    editor->setDelegate(&delegate);
    editor->filterImagePressed(9);
    ASSERT_TRUE(renderedType(editor, 9));
    editor->okBtnPress();
    // The delegate is called within okBtnPress(), so the result can be checked without waiting.
    ASSERT_EQ(delegate.results.size(), 1);
    EXPECT_EQ(delegate.results.first(), imaging::applyFilterType(9, picture));
    EXPECT_EQ(editor->filterImage(), delegate.results.first());
    ASSERT_TRUE(waitForSettled());
    EXPECT_EQ(m_navi->viewControllers().size(), 1) << "popped, and no wall publish page";
}

// A missing delegate and one that returns false must lead to the same page. The second differs
// only in having been asked once.
TEST_F(EditorTest, WithoutADelegateOrWithOneThatDeclinesTheWallPublishPageOpens)
{
    for (bool withDelegate : {false, true}) {
        const QImage picture = quarters(320, 240);
        PhotoFilterViewController* editor = openEditor(picture);
        TakingDelegate declining(false);
        if (withDelegate)
            editor->setDelegate(&declining);
        editor->okBtnPress();
        auto* publish = waitForTop<ContentWallPublishVC>();
        ASSERT_TRUE(publish) << withDelegate;
        // The host and the publish page: the editor has been taken off the stack, so going back
        // does not lead to it.
        EXPECT_EQ(m_navi->viewControllers().size(), 2);
        EXPECT_EQ(publish->img(), imaging::applyFilterType(0, picture));
        EXPECT_EQ(publish->cameraNavi(), m_navi);
        EXPECT_FALSE(publish->isVideo());
        EXPECT_EQ(declining.results.size(), withDelegate ? 1 : 0);
        // Takes the window down and runs the postponed deletions now, while the delegate of this
        // round still exists and before the next round opens a window.
        m_window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Confirming too early must be harmless: a prompt, no delivery, and a second confirm that works
// once the picture is there.
TEST_F(EditorTest, ConfirmBeforeTheFirstRenderPromptsAndStays)
{
    PhotoFilterViewController* editor = openEditor(quarters(640, 480), 568, false);
    TakingDelegate delegate(true);
    editor->setDelegate(&delegate);
    // Asking for the view loads it and starts the work without letting the event loop deliver a
    // finished filter.
    editor->view(); // loaded, the first filter still being prepared
    editor->okBtnPress();
    EXPECT_EQ(shownPrompt(), QStringLiteral("图片处理失败了~"));
    EXPECT_TRUE(delegate.results.isEmpty());
    // No half-made result may remain in the editor after the failed confirm.
    EXPECT_TRUE(editor->filterImage().isNull());
    ASSERT_EQ(waitForTop<PhotoFilterViewController>(), editor) << "the editor stays";
    ASSERT_TRUE(rendered(editor));
    editor->okBtnPress();
    EXPECT_EQ(delegate.results.size(), 1);
}

// Cancelling with a picture already rendered must not reach the delegate, although one is set and
// would accept.
TEST_F(EditorTest, CancelDeliversNothing)
{
    PhotoFilterViewController* editor = openEditor(quarters(320, 240));
    TakingDelegate delegate(true);
    editor->setDelegate(&delegate);
    TouchSynthesizer fingers(editor->view());
    fingers.tap(editor->button("cancelButton")->bounds().center(), editor->button("cancelButton"));
    ASSERT_TRUE(waitFor([&] { return m_navi->viewControllers().size() == 1 && !m_navi->isTransitioning(); }));
    EXPECT_TRUE(delegate.results.isEmpty());
    EXPECT_EQ(m_navi->topViewController(), m_host);
}

// The guide depends on a flag in the standard user defaults, so this test needs that flag unset at
// its start.
TEST_F(EditorTest, TheFirstUseGuideShowsOnceAndFades)
{
    PhotoFilterViewController* editor = openEditor(quarters(320, 240));
    editor->showPhotoEditorPrompt();
    ImageView* guide = editor->guideImageView();
    ASSERT_TRUE(guide);
    EXPECT_EQ(guide->bounds().size(), QSizeF(280, 200));
    // The middle of the area above the bar: 320 / 2 = 160 and 518 / 2 = 259.
    EXPECT_EQ(guide->center(), QPointF(160, 259));
    shoot(QStringLiteral("editor-guide"));
    TouchSynthesizer fingers(editor->view());
    fingers.tap(guide->bounds().center(), guide);
    // Already stored here, before the wait for the guide to go, so closing the editor during the
    // fade would not bring the guide back.
    EXPECT_TRUE(UserDefaults::standard().boolForKey(QStringLiteral("isFirstPhotoEditorPrompt")));
    // The pointer becomes null when the guide has gone, which the next check relies on.
    ASSERT_TRUE(waitFor([&] { return editor->guideImageView() == nullptr; }));
    editor->showPhotoEditorPrompt();
    EXPECT_EQ(editor->guideImageView(), nullptr) << "shown once";
}

// Goes through the editor's main actions with a null picture; each has to cope without one.
TEST_F(EditorTest, AMissingPictureNeverCrashesAndNeverLeaves)
{
    // Does not wait for a rendering, since there is no picture to render.
    PhotoFilterViewController* editor = openEditor(QImage(), 480, false);
    ASSERT_EQ(waitForTop<PhotoFilterViewController>(), editor);
    EXPECT_EQ(editor->filterWidth(), 320);
    EXPECT_EQ(editor->filterHeight(), 320);
    editor->rotateBtnPress();
    editor->filterImagePressed(3);
    // Gives work started by the turn and the filter change time to arrive before the confirm.
    spin(200);
    editor->okBtnPress();
    EXPECT_EQ(shownPrompt(), QStringLiteral("图片处理失败了~"));
    EXPECT_EQ(m_navi->topViewController(), editor);
    // The host and the editor, which has stayed on top.
    EXPECT_EQ(m_navi->viewControllers().size(), 2) << "no empty wall publish page";
}
