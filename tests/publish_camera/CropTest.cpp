// The crop screen and its crop view: geometry on both screen heights, the
// constraint loop, the mask, one- and two-finger touches, the cut.
#include "CameraTestSupport.h"

#include "core/shell/VBSideBarVC.h"
#include "platform/interaction/TouchSynthesizer.h"
#include "publish/PhotoTailorViewController.h"

#include <QWheelEvent>

using namespace platform;
using testing_support::spin;
using testing_support::waitFor;

namespace {

// Keeps the delivered images in order, so a test can check both how often a cut was reported and
// what it holds.
class CutRecorder : public TailorImageFilterdelegate {
public:
    void tailorImage(const QImage& image) override { cuts << image; }
    QList<QImage> cuts;
};

// The recorder belongs to the fixture and not to one screen, so its count runs on when a test
// opens a second crop screen.
class CropTest : public CameraScreenTest {
protected:
    // Opens the crop screen on the fixture's navigation stack and returns once the wait for it to
    // be on top has ended. The default height of 568 leaves 518 points above the 50-point bar.
    PhotoTailorViewController* openCrop(const QImage& image, qreal height = 568)
    {
        show(height);
        auto* tailor = new PhotoTailorViewController;
        // Image and delegate are set before the push, so the screen already has both when its
        // views are built for display.
        tailor->setTailorImage(image);
        tailor->setDelegate(&m_recorder);
        m_navi->pushViewController(tailor, false);
        waitForTop<PhotoTailorViewController>();
        return tailor;
    }
    // A point of the photo (imageView points) in the window.
    QPointF at(ImageTailorCropView* v, qreal x, qreal y) const { return v->imageView()->convertPointToView(QPointF(x, y), nullptr); }
    CutRecorder m_recorder;
};

// Compares the four values one by one with a tolerance, because scaled sizes such as 428.43 are
// rounded in the tables. The text names the rectangle in a failure.
void expectRect(const QRectF& got, const QRectF& want, const char* what)
{
    EXPECT_NEAR(got.x(), want.x(), 0.01) << what;
    EXPECT_NEAR(got.y(), want.y(), 0.01) << what;
    EXPECT_NEAR(got.width(), want.width(), 0.01) << what;
    EXPECT_NEAR(got.height(), want.height(), 0.01) << what;
}

} // namespace

// Runs the crop view alone, with no screen or window around it, against worked-out geometry. The
// areas 518 and 430 are the screen heights 568 and 480 less 50.
TEST(CropGeometry, ThePhotoSitsInTheCropAreaOnBothScreens)
{
    struct Case {
        qreal area; // the screen less the bar
        QSize photo;
        int type;
        QSizeF shown;
        // The offsets place the shown photo in the area, and scale is points per photo pixel: 320
        // / 1936 = 0.16529.
        qreal leftX, topY, scale;
        // The crop view's own frame, the photo's frame inside it, and the crop rectangle measured
        // from the photo's corner and not from the view's.
        QRectF frame, imageView, rect;
    };
    // First row: 2592 * 320 / 1936 = 428.43 high, topY (518 - 428.43) / 2 = 44.79, and a centred
    // 320 square starting at (428.43 - 320) / 2 = 54.21. The 200 x 100 photo stays unscaled at
    // ((320 - 200) / 2, (518 - 100) / 2) = (60, 209). For 100 x 100 the shown size is 320 x 320,
    // so topY is (518 - 320) / 2 = 99, while the view is 99 + 100 + 99 = 298 high. Type 1 starts
    // with the whole photo selected instead of a square.
    const Case cases[] = {
        {518, {1936, 2592}, 0, {320, 428.43}, 0, 44.79, 0.16529, {0, 0, 320, 518}, {0, 44.79, 320, 428.43}, {0, 54.21, 320, 320}},
        {518, {200, 100}, 0, {200, 100}, 60, 209, 1, {0, 0, 320, 518}, {60, 209, 200, 100}, {50, 0, 100, 100}},
        {518, {100, 100}, 0, {320, 320}, 0, 99, 1, {0, 0, 100, 298}, {0, 99, 100, 100}, {0, 0, 100, 100}},
        {518, {640, 480}, 1, {320, 240}, 0, 139, 0.5, {0, 0, 320, 518}, {0, 139, 320, 240}, {0, 0, 320, 240}},
        {430, {1936, 2592}, 0, {320, 428.43}, 0, 0.785, 0.16529, {0, 0, 320, 430}, {0, 0.785, 320, 428.43}, {0, 54.21, 320, 320}},
        {430, {200, 100}, 0, {200, 100}, 60, 165, 1, {0, 0, 320, 430}, {60, 165, 200, 100}, {50, 0, 100, 100}},
        {430, {100, 100}, 0, {320, 320}, 0, 55, 1, {0, 0, 100, 210}, {0, 55, 100, 100}, {0, 0, 100, 100}},
    };
    for (const Case& c : cases) {
        QImage photo(c.photo, QImage::Format_RGB32);
        photo.fill(Qt::gray);
        ImageTailorCropView view(photo, QSizeF(320, c.area), c.type);
        const QString what = QStringLiteral("%1 %2x%3").arg(c.area).arg(c.photo.width()).arg(c.photo.height());
        // Held in a variable because constData() points into these bytes, which must outlive the
        // checks below.
        const QByteArray w = what.toUtf8();
        EXPECT_NEAR(view.maxWidth(), c.shown.width(), 0.1) << w.constData();
        EXPECT_NEAR(view.maxHeight(), c.shown.height(), 0.01) << w.constData();
        EXPECT_NEAR(view.leftX(), c.leftX, 0.1) << w.constData();
        EXPECT_NEAR(view.topY(), c.topY, 0.01) << w.constData();
        // The scale needs a much finer tolerance than the sizes: an error of 0.01 on 0.16529 would
        // already shift the photo's height by about 26 points.
        EXPECT_NEAR(view.imageScale(), c.scale, 0.0001) << w.constData();
        expectRect(view.frame(), c.frame, w.constData());
        expectRect(view.imageView()->frame(), c.imageView, w.constData());
        expectRect(view.cropView()->frame(), c.rect, w.constData());
    }
}

// Sets the crop rectangle directly and lets updateBounds() correct it and lay the mask around it,
// then checks the conversion between view points and photo pixels.
TEST(CropGeometry, ConstraintsMaskAndCut)
{
    QImage photo(400, 200, QImage::Format_RGB32);
    photo.fill(Qt::black);
    for (int y = 60; y < 260 && y < 200; ++y)
        for (int x = 40; x < 240; ++x)
            photo.setPixelColor(x, y, Qt::yellow);
    ImageTailorCropView view(photo, QSizeF(320, 518), 0);
    // At this scale the photo is 320 x 160 points, the limits behind the numbers of the constraint
    // and mask checks.
    ASSERT_NEAR(view.imageScale(), 0.8, 1e-9); // 320 / 400
    // Out of the photo and too small: forced back inside and to 20 x 20.
    view.cropView()->setFrame(QRectF(-30, 150, 5, 400));
    // Setting the frame alone leaves the rectangle as given; this call applies the limits.
    view.updateBounds();
    // The width 5 grows to the minimum 20 and the height 400 shrinks to the photo's 160. With the
    // full height taken, y can only be 0, and x comes back from -30 to 0.
    expectRect(view.cropView()->frame(), QRectF(0, 0, 20, 160), "constrained");
    view.cropView()->setFrame(QRectF(300, 150, 100, 5));
    view.updateBounds();
    // The height 5 grows to 20, then the rectangle moves back by its own size: x = 320 - 100 = 220
    // and y = 160 - 20 = 140. The width of 100 is kept, so the rectangle is moved here and not
    // cut.
    expectRect(view.cropView()->frame(), QRectF(220, 140, 100, 20), "pushed back");
    // The mask around (20, 30, 100, 100) in a 320 x 160 photo.
    view.cropView()->setFrame(QRectF(20, 30, 100, 100));
    // The eight mask views follow the rectangle in this same call, so a changed frame without it
    // would leave the mask behind.
    view.updateBounds();
    expectRect(view.topView()->frame(), QRectF(20, -1, 101, 30), "top");
    expectRect(view.bottomView()->frame(), QRectF(20, 130, 100, 30), "bottom");
    expectRect(view.leftView()->frame(), QRectF(-1, 30, 21, 100), "left");
    // The right part starts at 20 + 100 = 120 and takes the 200 points left of the photo's 320. In
    // the same way the bottom part starts at 130 and takes the 30 left of 160. On the left and top
    // the mask begins at -1, one point outside the photo.
    expectRect(view.rightView()->frame(), QRectF(120, 30, 200, 100), "right");
    expectRect(view.topLeftView()->frame(), QRectF(-1, -1, 21, 31), "top left");
    expectRect(view.topRightView()->frame(), QRectF(120, -1, 200, 31), "top right");
    expectRect(view.bottomLeftView()->frame(), QRectF(-1, 130, 21, 30), "bottom left");
    expectRect(view.bottomRightView()->frame(), QRectF(120, 130, 200, 30), "bottom right");
    EXPECT_EQ(view.topView()->alpha(), 0.5);
    // Corners carry a higher alpha than the sides, so one view of each kind is checked.
    EXPECT_EQ(view.topLeftView()->alpha(), 0.75);
    EXPECT_EQ(view.cropView()->borderWidth(), 2);

    // crop at scale 0.5: (20, 30, 100, 100) in the image view is (40, 60, 200, 200).
    QImage big(640, 480, QImage::Format_RGB32);
    big.fill(Qt::black);
    // The two marks sit on the first and the last pixel of the expected cut: 40 + 200 - 1 = 239
    // and 60 + 200 - 1 = 259. A cut shifted by a single pixel would lose at least one of them.
    big.setPixelColor(40, 60, Qt::red);
    big.setPixelColor(239, 259, Qt::green);
    ImageTailorCropView half(big, QSizeF(320, 518), 0);
    ASSERT_DOUBLE_EQ(half.imageScale(), 0.5);
    half.cropView()->setFrame(QRectF(20, 30, 100, 100));
    half.updateBounds();
    // crop() divides by the scale to get photo pixels, 20 / 0.5 = 40 and 100 / 0.5 = 200, while
    // unscaledCrop() stays in view points.
    EXPECT_EQ(half.crop(), QRectF(40, 60, 200, 200));
    EXPECT_EQ(half.unscaledCrop(), QRectF(20, 30, 100, 100));
    const QImage cut = half.getCroppedImage();
    ASSERT_EQ(cut.size(), QSize(200, 200));
    EXPECT_EQ(cut.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(cut.pixelColor(199, 199), QColor(Qt::green));
    // The opposite way: setCrop() takes photo pixels and multiplies by the scale, so 100 becomes
    // 50 and 80 x 60 becomes 40 x 30.
    half.setCrop(QRectF(100, 100, 80, 60));
    EXPECT_EQ(half.cropView()->frame(), QRectF(50, 50, 40, 30));

    // A null photo must still give a usable view: the width falls back to 320 and the cut is a
    // null image.
    ImageTailorCropView none(QImage(), QSizeF(320, 518), 0);
    EXPECT_EQ(none.maxWidth(), 320);
    EXPECT_TRUE(none.getCroppedImage().isNull());
}

// Checks the layout at both heights first, then builds a second setting with a side bar, because
// the swipes belong to that bar and not to the crop screen.
TEST_F(CropTest, TheScreenLaysOutItsAreaAndBarAndTurnsTheSideMenuSwipesOff)
{
    for (qreal height : {568.0, 480.0}) {
        PhotoTailorViewController* tailor = openCrop(quarters(640, 480), height);
        ASSERT_TRUE(tailor);
        EXPECT_EQ(tailor->tailorView()->frame(), QRectF(0, 0, 320, height - 50));
        EXPECT_EQ(tailor->tailoActionbgView()->frame(), QRectF(0, height - 50, 320, 50));
        EXPECT_EQ(tailor->segmentedControl()->selectedSegmentIndex(), 0);
        EXPECT_EQ(tailor->segmentedControl()->tintColor(), QColor(0xB7, 0xB7, 0xB7));
        ImageTailorCropView* crop = tailor->showImgView();
        EXPECT_EQ(crop->superview(), tailor->tailorView());
        // Centred in the area it really has.
        EXPECT_NEAR(crop->imageView()->frame().y(), (height - 50 - 240) / 2, 0.01);
        EXPECT_TRUE(m_navi->isNavigationBarHidden());
        shoot(QStringLiteral("crop-%1").arg(int(height)));
    }

    // Over the side bar's home stack: its content swipes are off while the
    // crop screen shows, and on again once it has gone.
    show(568);
    auto* bar = new VBSideBarVC;
    m_window->setRootViewController(bar);
    // Pending events run before the home stack is looked up through the shared pointers.
    QCoreApplication::processEvents();
    auto* home = BNPointers::singleton().homeNaviAs<NavigationController>();
    ASSERT_TRUE(home);
    // The shared pointer must name this very bar, otherwise the swipes checked below would not be
    // the ones the crop screen switches.
    ASSERT_EQ(BNPointers::singleton().sideBarAs<VBSideBarVC>(), bar);
    ASSERT_TRUE(bar->swipLeft() && bar->swipRight());
    EXPECT_TRUE(bar->swipLeft()->isEnabled());
    EXPECT_TRUE(bar->swipRight()->isEnabled());
    auto* tailor = new PhotoTailorViewController;
    tailor->setTailorImage(quarters(640, 480));
    home->pushViewController(tailor, false);
    // The swipes are read only after the transition has ended, when the screen counts as shown.
    ASSERT_TRUE(waitFor([&] { return home->topViewController() == tailor && !home->isTransitioning(); }));
    EXPECT_FALSE(bar->swipLeft()->isEnabled());
    EXPECT_FALSE(bar->swipRight()->isEnabled());
    home->popViewController(false);
    // After the pop the screen's pointer serves for comparison alone; it is not dereferenced
    // again.
    ASSERT_TRUE(waitFor([&] { return home->topViewController() != tailor && !home->isTransitioning(); }));
    EXPECT_TRUE(bar->swipLeft()->isEnabled());
    EXPECT_TRUE(bar->swipRight()->isEnabled());
}

// The 200 x 100 photo is shown at scale 1, so finger positions, rectangle sides and photo pixels
// share the same numbers.
TEST_F(CropTest, OneFingerDragsAreClampedAtThePhotosEdge)
{
    PhotoTailorViewController* tailor = openCrop(quarters(200, 100));
    ImageTailorCropView* v = tailor->showImgView();
    expectRect(v->cropView()->frame(), QRectF(50, 0, 100, 100), "start");
    TouchSynthesizer fingers(tailor->view());
    // The right handle, dragged 30 points beyond the photo's right edge (still in the crop view).
    fingers.press(0, at(v, 170, 50));
    // x = 170 lies beyond the rectangle's right side at 150, on the mask view there. The mask
    // views double as the handles.
    EXPECT_EQ(v->currentDragView(), v->rightView());
    // The left side stays at 50, so the width becomes 170 - 50 = 120 on the press itself, before
    // any move.
    expectRect(v->cropView()->frame(), QRectF(50, 0, 120, 100), "the side jumps to the finger");
    fingers.move(0, at(v, 230, 50));
    // The finger is at 230 but the photo ends at 200, which leaves 200 - 50 = 150.
    expectRect(v->cropView()->frame(), QRectF(50, 0, 150, 100), "stopped at the edge");
    // Left of the photo: ignored until the finger comes back.
    fingers.move(0, at(v, -20, 50));
    expectRect(v->cropView()->frame(), QRectF(50, 0, 150, 100), "ignored");
    fingers.move(0, at(v, 120, 50));
    expectRect(v->cropView()->frame(), QRectF(50, 0, 70, 100), "back on the photo");
    fingers.release(0);

    // A move from inside slides the rectangle, kept inside the photo.
    fingers.press(0, at(v, 80, 50));
    EXPECT_TRUE(v->isPanning());
    fingers.move(0, at(v, 20, 60));
    // The finger went by (-60, +10) from a rectangle at (50, 0). x would be -10 and stops at 0; y
    // cannot move because the height already fills the photo's 100 points.
    expectRect(v->cropView()->frame(), QRectF(0, 0, 70, 100), "slid");
    fingers.release(0);
    // A corner handle drags two sides.
    v->setCrop(QRectF(20, 20, 60, 50));
    fingers.press(0, at(v, 150, 85));
    // The rectangle ends at (80, 70), so (150, 85) is both right of it and below it, which picks
    // the corner view.
    EXPECT_EQ(v->currentDragView(), v->bottomRightView());
    // The top left stays at (20, 20), giving 150 - 20 = 130 and 85 - 20 = 65.
    expectRect(v->cropView()->frame(), QRectF(20, 20, 130, 65), "the corner jumps to the finger");
    fingers.move(0, at(v, 120, 90));
    expectRect(v->cropView()->frame(), QRectF(20, 20, 100, 70), "corner");
    fingers.release(0);
    // A touch on neither the rectangle nor a handle grabs nothing.
    fingers.press(0, at(v, 100, 150));
    // y = 150 is below the photo's 100 points, where neither the rectangle nor a mask view lies.
    EXPECT_EQ(v->currentDragView(), nullptr);
    fingers.release(0);
}

// A step multiplies the rectangle by the ratio of two finger distances around its centre. A step
// that would break a limit is refused whole, not reduced to the limit.
TEST_F(CropTest, PinchesKeepProportionsWithinTheirLimits)
{
    PhotoTailorViewController* tailor = openCrop(quarters(640, 480)); // 320 x 240 shown, square 240
    ImageTailorCropView* v = tailor->showImgView();
    v->cropView()->setFrame(QRectF(110, 70, 100, 100));
    v->updateBounds();
    TouchSynthesizer fingers(tailor->view());
    fingers.press(0, at(v, 140, 120));
    fingers.press(1, at(v, 180, 120));
    EXPECT_TRUE(v->isPanning());
    fingers.move(1, at(v, 190, 120)); // the first distance is only noted
    EXPECT_NEAR(v->cropView()->frame().width(), 100, 0.01);
    // 75 / 50 = 1.5, so 100 grows to 150 while the centre stays at (160, 120).
    fingers.move(1, at(v, 215, 120)); // 50 -> 75 apart
    EXPECT_NEAR(v->cropView()->frame().width(), 150, 0.01);
    EXPECT_NEAR(v->cropView()->frame().height(), 150, 0.01);
    EXPECT_NEAR(v->cropView()->frame().center().x(), 160, 0.01);
    EXPECT_NEAR(v->cropView()->frame().center().y(), 120, 0.01);
    // The fingers are now 125 apart, and 150 * 125 / 75 = 250. The refused step leaves 150 and
    // does not stop at 240.
    fingers.move(1, at(v, 265, 120)); // 250 would pass the photo's 240
    EXPECT_NEAR(v->cropView()->frame().width(), 150, 0.01);
    fingers.move(1, at(v, 150, 120)); // 12 would be under 50
    EXPECT_NEAR(v->cropView()->frame().width(), 150, 0.01);
    fingers.releaseAll();
    // The wheel is one pinch step over the rectangle and nothing beside it.
    const QRectF before = v->cropView()->frame();
    // The event is sent straight to the view, so its position has to be in the view's own
    // coordinates; at() gives window coordinates.
    const QPointF inside = v->convertPointFromView(at(v, 160, 120), nullptr);
    // An angle delta of 120 is one notch of a common mouse wheel in Qt, and the minus sign turns
    // it down, which shrinks.
    QWheelEvent down(inside, v->mapToGlobal(inside.toPoint()), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(v, &down);
    EXPECT_NEAR(v->cropView()->frame().width(), before.width() * 0.9, 0.01);
    EXPECT_NEAR(v->cropView()->frame().center().x(), before.center().x(), 0.01);
    // The rectangle is 150 * 0.9 = 135 wide here: times 0.1 gives 13.5, under 50, and times 3
    // gives 405, over the photo's 240. The return value tells whether the step was taken.
    EXPECT_FALSE(v->pinchStep(0.1)) << "below 50";
    EXPECT_FALSE(v->pinchStep(3)) << "beyond the photo";
}

TEST_F(CropTest, FreeModeReturnsTheWholePhotoAndBackReportsNothing)
{
    const QImage photo = quarters(640, 480);
    PhotoTailorViewController* tailor = openCrop(photo);
    tailor->segmentedControl()->setSelectedSegmentIndex(1);
    // Called by the test itself after the index is set, to run the mode change the way the
    // control's handler would.
    tailor->segmentChange();
    // Fetched after the mode change, so that the checks meet the view that is current in free
    // mode.
    ImageTailorCropView* v = tailor->showImgView();
    EXPECT_EQ(v->tailorType(), 1);
    EXPECT_EQ(v->crop(), QRectF(0, 0, 640, 480));
    TouchSynthesizer(tailor->view()).tap(tailor->okButton()->bounds().center(), tailor->okButton());
    // The cut must have arrived as soon as the tap returns; the wait for the pop comes later.
    ASSERT_EQ(m_recorder.cuts.size(), 1);
    EXPECT_EQ(m_recorder.cuts.first().size(), QSize(640, 480));
    EXPECT_EQ(m_recorder.cuts.first().pixelColor(10, 10), photo.pixelColor(10, 10));
    // Waits until the host alone is left, so the second crop screen is not pushed into a running
    // transition.
    ASSERT_TRUE(waitFor([&] { return m_navi->viewControllers().size() == 1 && !m_navi->isTransitioning(); }));

    PhotoTailorViewController* again = openCrop(photo);
    TouchSynthesizer(again->view()).tap(again->backButton()->bounds().center(), again->backButton());
    ASSERT_TRUE(waitFor([&] { return m_navi->viewControllers().size() == 1 && !m_navi->isTransitioning(); }));
    // Still the one cut from the first screen, as both screens report to the same recorder.
    EXPECT_EQ(m_recorder.cuts.size(), 1) << "back reports nothing";
}
