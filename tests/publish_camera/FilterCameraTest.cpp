// The filter camera on still pictures: switching, wiring, read-back, sizes.
#include "CameraTestSupport.h"

#include "platform/imaging/FilterSet.h"
#include "publish/FilterCamera.h"

#include <future>

using namespace platform::imaging;
using testing_support::spin;
using testing_support::waitFor;

namespace {

// Drives the camera directly with still pictures, without the editor's screen around it.
class FilterCameraTest : public CameraScreenTest {
protected:
    // The caller owns the camera through the unique_ptr, which lets a test destroy it at a chosen
    // moment, even during a preparation.
    std::unique_ptr<FilterCamera> makeCamera(qreal w = 320, qreal h = 240)
    {
        return std::make_unique<FilterCamera>(FilterCamera::SessionPreset::Photo, FilterCamera::Position::Back, true, w,
                                              h);
    }
    // wiredCount() adds up over a camera's life, so a later switch is awaited with a higher number
    // than the first.
    static bool waitForWired(FilterCamera& camera, int count, int ms = 5000)
    {
        return waitFor([&] { return camera.wiredCount() >= count; }, ms);
    }
};

} // namespace

// The camera starts at type 0 with nothing rendered. A plain check for an unchanged type would
// swallow the first switch to 0, so that one must render and the second must not.
TEST_F(FilterCameraTest, FirstSwitchRendersEvenForTheStartingTypeAndARepeatDoesNothing)
{
    show();
    auto camera = makeCamera();
    const QImage raw = quarters(320, 240);
    EXPECT_EQ(camera->currentFilterType(), 0);
    EXPECT_TRUE(camera->saveCurrentStillImage().isNull()) << "no picture yet";
    camera->setRawImage(raw);
    EXPECT_TRUE(camera->saveCurrentStillImage().isNull()) << "nothing rendered before the first switch";
    camera->switchFilter(0);
    EXPECT_TRUE(camera->isStillMode());
    ASSERT_TRUE(waitForWired(*camera, 1));
    EXPECT_FALSE(camera->stillView()->isHidden());
    EXPECT_EQ(camera->stillView()->framesShown(), 1);
    EXPECT_EQ(camera->saveCurrentStillImage(), applyFilterType(0, raw));
    EXPECT_EQ(camera->filter()->lookupCount(), 2);

    camera->switchFilter(0);
    // Time for an unwanted second rendering to show up before the counters are read.
    spin(200);
    EXPECT_EQ(camera->wiredCount(), 1);
    EXPECT_EQ(camera->stillView()->framesShown(), 1);
}

// The two types bracket the attaching of lookups: one without any, then one with a single picture.
TEST_F(FilterCameraTest, TypeOneAttachesNoLookupsAndTypeSeventeenOne)
{
    show();
    auto camera = makeCamera();
    // The format needs an alpha channel, or the transparent pixel set next could not exist.
    QImage raw = quarters(64, 48).convertToFormat(QImage::Format_ARGB32);
    raw.setPixelColor(0, 0, QColor(10, 20, 30, 0));
    camera->setRawImage(raw);
    camera->switchFilter(1);
    ASSERT_TRUE(waitForWired(*camera, 1));
    EXPECT_EQ(camera->filter()->lookupCount(), 0);
    // Slots for lookup pictures count from 1, so an empty slot 1 means none is attached.
    EXPECT_EQ(camera->sourcePicture(1), nullptr);
    const QImage unchanged = camera->saveCurrentStillImage();
    ASSERT_EQ(unchanged.size(), raw.size());
    EXPECT_EQ(unchanged.pixelColor(0, 0).alpha(), 255) << "made opaque";
    EXPECT_EQ(unchanged.pixelColor(40, 30).rgb(), raw.pixelColor(40, 30).rgb());

    camera->switchFilter(17);
    ASSERT_TRUE(waitForWired(*camera, 2));
    EXPECT_EQ(camera->filter()->lookupCount(), 1);
    ASSERT_NE(camera->sourcePicture(1), nullptr);
    EXPECT_EQ(camera->sourcePicture(1)->picture(), loadLookupPicture(QStringLiteral("kelvinMap.jpg")));
    EXPECT_EQ(camera->sourcePicture(2), nullptr);
    EXPECT_EQ(camera->saveCurrentStillImage(), applyFilterType(17, raw));
    EXPECT_EQ(camera->stillView()->currentFrame(), applyFilterType(17, raw)) << "the still view follows the new filter";
    // One frame for each of the two switches, none drawn twice.
    EXPECT_EQ(camera->stillView()->framesShown(), 2);
}

// Six switches are asked for without waiting in between. Results of the earlier ones may still
// arrive, and they must not replace the filter or the lookups of the last.
TEST_F(FilterCameraTest, QuickSwitchesEndWiredWithTheLastTypeAndItsLookups)
{
    show();
    auto camera = makeCamera();
    const QImage raw = quarters(160, 120);
    camera->setRawImage(raw);
    for (int type : {0, 3, 9, 2, 16, 14})
        camera->switchFilter(type);
    EXPECT_EQ(camera->currentFilterType(), 14);
    // Type 14 has five lookups; their count and a shown frame mark the end of its preparation.
    ASSERT_TRUE(waitFor([&] { return camera->filter()->lookupCount() == 5 && camera->stillView()->framesShown() > 0; }));
    spin(300); // anything still on its way
    EXPECT_EQ(camera->currentFilterType(), 14);
    const QList<LookupPictureName> names = lookupPicturesForType(14);
    for (int i = 0; i < 5; ++i) {
        // Slot i + 1 belongs to entry i of the type's list, so the order is checked as well as the
        // presence.
        ASSERT_NE(camera->sourcePicture(i + 1), nullptr) << i;
        EXPECT_EQ(camera->sourcePicture(i + 1)->picture(), loadLookupPicture(names[i].fileName())) << i;
    }
    EXPECT_EQ(camera->saveCurrentStillImage(), applyFilterType(14, raw));
    EXPECT_EQ(camera->stillView()->currentFrame(), applyFilterType(14, raw));
}

TEST_F(FilterCameraTest, ACameraReleasedWhilePreparingTakesNothingLater)
{
    show();
    auto camera = makeCamera();
    // A QPointer turns null when the view is deleted, which makes the deletion visible without
    // touching the view.
    QPointer<PictureView> preview = camera->previewView();
    camera->setRawImage(quarters(640, 480));
    camera->switchFilter(9);
    // Destroyed straight after the switch, with the preparation not yet delivered.
    camera.reset();
    EXPECT_TRUE(preview.isNull()) << "a preview nobody took goes with its camera";
    // A replacement made at once works on its own.
    auto next = makeCamera();
    next->setRawImage(quarters(64, 48));
    next->switchFilter(2);
    ASSERT_TRUE(waitForWired(*next, 1));
    // If the first camera's result still went anywhere, it would have time to disturb the counters
    // checked next.
    spin(200);
    EXPECT_EQ(next->wiredCount(), 1);
    EXPECT_EQ(next->currentFilterType(), 2);
}

// Shows that destroying a camera neither waits for its queued work nor lets that work reach
// anyone, and that the queue still serves the next camera.
TEST_F(FilterCameraTest, AGoneCamerasPreparationsEndOffTheMainThreadAndAreDropped)
{
    show();
    // The count is shared by all cameras, so leftovers from an earlier test must be gone before
    // exactly 12 can be expected.
    ASSERT_TRUE(waitFor([] { return FilterCamera::preparationsUnderWay() == 0; }));
    auto camera = makeCamera();
    camera->setRawImage(quarters(640, 480));
    // The worker is held so that a slow main thread still finds them queued.
    std::promise<void> release;
    // The shared future can be copied along with the lambda. The queue runs its jobs in turn, so
    // this one holds back whatever is added after it.
    FilterCamera::runInTurnWithPreparations([held = release.get_future().share()] { held.wait(); });
    // Quick taps: each type reads its five lookup pictures.
    for (int i = 0; i < 12; ++i)
        camera->forceSwitchToNewFilter(i % 2 ? 14 : 13);
    // Were the destructor to wait for the queue, the test would hang here, because the release
    // comes later.
    camera.reset();
    // The camera went without waiting for them.
    EXPECT_EQ(FilterCamera::preparationsUnderWay(), 12);
    // The twelve can now run. The next camera's own preparation takes its turn after them.
    release.set_value();
    auto next = makeCamera();
    next->setRawImage(quarters(64, 48));
    next->switchFilter(2);
    ASSERT_TRUE(waitForWired(*next, 1));
    ASSERT_TRUE(waitFor([] { return FilterCamera::preparationsUnderWay() == 0; }));
    spin(100);
    EXPECT_EQ(next->wiredCount(), 1);
    EXPECT_EQ(next->currentFilterType(), 2);
}

TEST_F(FilterCameraTest, ProperSizesAndTheQueue)
{
    struct Case {
        QSize picture;
        QSizeF proper;
    };
    // The shorter side becomes 640 and the other follows in proportion, also when that enlarges:
    // 100 x 300 gives 640 * 300 / 100 = 1920 high.
    const Case cases[] = {{{1000, 2000}, {640, 1280}}, {{2000, 1000}, {1280, 640}}, {{500, 500}, {640, 640}},
                          {{100, 300}, {640, 1920}}};
    for (const Case& c : cases)
        EXPECT_EQ(FilterCamera::properSizeForResizingLargeImage(QImage(c.picture, QImage::Format_RGB32)), c.proper)
            << c.picture.width() << "x" << c.picture.height();
    show();
    auto camera = makeCamera();
    // Made with or without a camera device; the source only with one.
    EXPECT_EQ(camera->cameraSource() != nullptr, CameraSource::isCameraAvailable());
    // Both calls must be harmless whether or not there is a camera device, and no recording may
    // start from them here.
    camera->takePhoto();
    camera->startRecordingMovie();
    EXPECT_FALSE(camera->isRecordingMovie());
    EXPECT_TRUE(camera->prepareFilterQueueLabel().endsWith(QStringLiteral(".prepareFilterQueue")));
    EXPECT_EQ(camera->previewView()->contentsScale(), 2.0);
    EXPECT_EQ(camera->stillView()->frame(), QRectF(0, 0, 320, 240));
    // The still view stays hidden until a first switch has rendered something.
    EXPECT_TRUE(camera->stillView()->isHidden());
}

TEST_F(FilterCameraTest, PreviewIsCentredAboveTheBarOnBothScreens)
{
    struct Case {
        qreal screen;
        QSizeF size;
        QPointF origin;
    };
    // The origin is half of what is left of 320 and of the area above the bar: (568 - 50 - 240) /
    // 2 = 139, (320 - 291.5) / 2 = 14.25.
    const Case cases[] = {{568, {320, 240}, {0, 139}}, {480, {320, 240}, {0, 95}}, {568, {291.5, 518}, {14.25, 0}},
                          {480, {200, 100}, {60, 165}}};
    for (const Case& c : cases) {
        // Set before the camera is made, because the preview gets its place during construction.
        DataCenter::setScreenSize(QSizeF(320, c.screen));
        auto camera = makeCamera(c.size.width(), c.size.height());
        EXPECT_EQ(camera->previewView()->frame(), QRectF(c.origin, c.size)) << c.screen;
    }
}

TEST(RotationFilter, AQuarterTurnSquaresAFourByThreeFrame)
{
    const QImage frame = quarters(640, 480);
    const QImage square = RotationFilter::rotate(frame, 1);
    // A 4:3 frame keeps a square with the side of its shorter edge, 480.
    ASSERT_EQ(square.size(), QSize(480, 480));
    // Turned clockwise: the bottom-left (blue) comes to the top left, the
    // top-left (red) to the top right.
    EXPECT_EQ(square.pixelColor(10, 10), QColor(30, 40, 220));
    EXPECT_EQ(square.pixelColor(470, 10), QColor(220, 30, 30));
    EXPECT_EQ(square.pixelColor(470, 470), QColor(30, 200, 40));
    // Without a turn the frame comes back uncut, still 640 x 480.
    EXPECT_EQ(RotationFilter::rotate(frame, 0), frame);
    // A square frame stays whole.
    EXPECT_EQ(RotationFilter::rotate(quarters(300, 300), 1).size(), QSize(300, 300));
}
