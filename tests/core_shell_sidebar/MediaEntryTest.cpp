// The side bar's media entry: the camera menu, the pickers it opens and what
// becomes of a picked picture or movie.
#include "SideBarTestSupport.h"
#include "tests/support/PictureSupport.h"

#include "platform/media/PhotoAlbum.h"

#include <QFile>
#include <QPainter>

using namespace platform;
using testing_support::spin;
using testing_support::waitFor;

// PulseAudio's client library keeps a few allocations to the end of the
// process; that is not ours to report.
extern "C" const char* __asan_default_options()
{
    // Turns off leak reports alone; the other address checks stay on. The sanitizer's runtime
    // looks this function up by name at start, and a build without the sanitizer never calls it.
    return "detect_leaks=0";
}

namespace {

// The folder macro must expand to a string literal, since it is joined to the file name at compile
// time.
QString clipPath() { return QStringLiteral(BOBOWO_SIDEBAR_MEDIA_DIR "/clip.mp4"); }

class MediaEntryTest : public SideBarTest {
protected:
    // The screen that fills the window presents for the asking screen.
    VBImagePickerScreen* presentedPicker()
    {
        // Gives the picker up to two seconds to appear. If nothing, or a screen of another class,
        // is presented by then, the cast below gives null, so callers assert the result before
        // using it.
        waitFor([&] { return qobject_cast<VBImagePickerScreen*>(m_sideBar->presentedViewController()) != nullptr; },
                2000);
        return qobject_cast<VBImagePickerScreen*>(m_sideBar->presentedViewController());
    }
    // True as soon as the side bar presents nothing at all, whatever the class of the screen that
    // was up.
    bool waitForPickerGone(int ms = 5000)
    {
        return waitFor([&] { return m_sideBar->presentedViewController() == nullptr; }, ms);
    }
    // Waits until a T is on top and the push has ended, because the stack names its new top screen
    // while it is still sliding in. The cast is made once more after the wait: another class on
    // top gives null, but a T still in transition at the time limit is returned.
    template <class T>
    T* waitForPushed(NavigationController* navi)
    {
        waitFor([&] { return qobject_cast<T*>(navi->topViewController()) != nullptr && !navi->isTransitioning(); },
                8000);
        return qobject_cast<T*>(navi->topViewController());
    }
};

} // namespace

TEST_F(MediaEntryTest, CameraMenuChoiceOpensTheAlbumAndAPictureGoesToTheFilterEditor)
{
    auto* wall = tab<ViewController>(0);
    // Editors and publish pages are pushed onto the home stack, so that is the stack to watch.
    NavigationController* home = m_sideBar->sideStack(0);
    m_sideBar->cameraTrueActionWithDelegate(wall);
    EXPECT_EQ(m_sideBar->cameraDelegate(), wall);
    QList<VBCameraMenu*> menus = onWindow<VBCameraMenu>();
    ASSERT_EQ(menus.size(), 1);
    EXPECT_EQ(menus.first()->delegate(), m_sideBar);
    EXPECT_EQ(menus.first()->frame(), QRectF(0, 0, 320, 568));
    menus.first()->menuViewNoBG()->buttons().at(1)->sendActionsForControlEvents(ControlEventTouchUpInside); // 本地相册

    VBImagePickerScreen* pickerScreen = presentedPicker();
    ASSERT_TRUE(pickerScreen);
    ImagePicker* picker = pickerScreen->picker();
    EXPECT_EQ(picker->sourceType(), ImagePickerSource::PhotoLibrary);
    EXPECT_EQ(picker->mediaTypes(), QList<ImagePickerMedia>{ImagePickerMedia::Image});
    EXPECT_FALSE(picker->allowsEditing());

    // The picture is stored before the call returns, so its path can be chosen in the very next
    // step.
    const QString path = PhotoAlbum::saveImageNow(testing_support::halvesPicture(1000, 800));
    ASSERT_TRUE(picker->choose(path));
    auto* filter = waitForPushed<PhotoFilterViewController>(home);
    ASSERT_TRUE(filter);
    // Fitted into the screen in pixels (640 x 1136): 1000 x 800 becomes 640 x 512.
    EXPECT_EQ(filter->image().size(), QSize(640, 512));
    // The editor is told which stack it was pushed on.
    EXPECT_EQ(filter->cameraNavi(), home);
    EXPECT_TRUE(waitForPickerGone());
}

TEST_F(MediaEntryTest, LibraryMovieOpensThePublishPageWithItsFirstFrameAndIsNotSavedAgain)
{
    // Catches an absent or nearly empty clip early, before it looks like a fault of the picker.
    ASSERT_TRUE(QFileInfo(clipPath()).size() > 1000) << "the clip is made with ffmpeg at build time";
    auto* timeline = tab<ViewController>(2);
    NavigationController* home = m_sideBar->sideStack(0);
    m_sideBar->openMovieLibraryWithDelegate(timeline);
    EXPECT_EQ(m_sideBar->cameraDelegate(), timeline);
    VBImagePickerScreen* pickerScreen = presentedPicker();
    ASSERT_TRUE(pickerScreen);
    ImagePicker* picker = pickerScreen->picker();
    EXPECT_EQ(picker->sourceType(), ImagePickerSource::SavedPhotosAlbum);
    EXPECT_EQ(picker->mediaTypes(), QList<ImagePickerMedia>{ImagePickerMedia::Movie});
    EXPECT_EQ(picker->videoQuality(), ImagePickerVideoQuality::High);

    ASSERT_TRUE(picker->choose(clipPath()));
    auto* publish = waitForPushed<ContentWallPublishVC>(home);
    ASSERT_TRUE(publish);
    EXPECT_TRUE(publish->isVideo());
    EXPECT_FALSE(publish->img().isNull());
    // The macro's folder may be written with relative parts, so the expected address is made
    // absolute before comparing.
    EXPECT_EQ(publish->movieURL(), QUrl::fromLocalFile(QFileInfo(clipPath()).absoluteFilePath()));
    EXPECT_EQ(publish->cameraNavi(), home);
    EXPECT_TRUE(waitForPickerGone());
    ASSERT_TRUE(m_sideBar->moviePC());
    // The player that served for the first frame is kept, but it has let go of the movie by the
    // time the page is up.
    EXPECT_TRUE(m_sideBar->moviePC()->contentUrl().isEmpty());
    // A save would happen in the background; without this pause an empty album would prove
    // nothing.
    spin(200);
    EXPECT_TRUE(PhotoAlbum::movies().isEmpty());
}

TEST_F(MediaEntryTest, CameraMovieIsAlsoSavedToTheAlbum)
{
    auto* wall = tab<ViewController>(0);
    NavigationController* home = m_sideBar->sideStack(0);
    // This machine may have no camera; the finished pick is handed over as the
    // camera would hand it.
    m_sideBar->openCameraToCaptureVideoWithDelegate(wall);
    EXPECT_EQ(m_sideBar->cameraDelegate(), wall);
    PickedMedia media;
    media.mediaType = ImagePickerMedia::Movie;
    // Together with the library test this pins the rule: a movie from the camera is saved to the
    // album, one picked from the saved ones is not.
    media.source = ImagePickerSource::Camera;
    media.mediaUrl = QUrl::fromLocalFile(clipPath());
    m_sideBar->imagePickerDidFinishPicking(nullptr, media);
    // Saving and opening the page both finish later and in no promised order, so each is waited
    // for on its own.
    EXPECT_TRUE(waitFor([] { return PhotoAlbum::movies().size() == 1; }));
    auto* publish = waitForPushed<ContentWallPublishVC>(home);
    ASSERT_TRUE(publish);
    EXPECT_FALSE(publish->img().isNull());
}

TEST_F(MediaEntryTest, WithoutACameraTheCameraChoicesDoNothing)
{
    if (ImagePicker::isSourceTypeAvailable(ImagePickerSource::Camera))
        GTEST_SKIP() << "this machine has a camera";
    auto* wall = tab<ViewController>(0);
    m_sideBar->openCameraToCapturePhotoWithDelegate(wall);
    m_sideBar->cameraTrueActionWithDelegate(wall);
    // The menu itself still comes up without a camera; it is its camera choice that must lead
    // nowhere.
    ASSERT_EQ(onWindow<VBCameraMenu>().size(), 1);
    onWindow<VBCameraMenu>().first()->pictureTakenButtonPressed();
    spin(100);
    EXPECT_FALSE(m_sideBar->presentedViewController());
}

TEST_F(MediaEntryTest, CancelledPickerGoesAwayAndABrokenMovieOpensNothing)
{
    auto* wall = tab<ViewController>(0);
    // Holds one screen at the start, the home tab bar; the last check of the test relies on that.
    NavigationController* home = m_sideBar->sideStack(0);
    // Screens that do not link the shell ask by name.
    ASSERT_TRUE(QMetaObject::invokeMethod(m_sideBar, "openPhotoLibraryWithDelegate",
                                          Q_ARG(platform::ViewController*, wall)));
    EXPECT_EQ(m_sideBar->cameraDelegate(), wall);
    VBImagePickerScreen* pickerScreen = presentedPicker();
    ASSERT_TRUE(pickerScreen);
    pickerScreen->picker()->cancel();
    EXPECT_TRUE(waitForPickerGone());

    // Not a movie at all, whatever its name says.
    const QString broken = QDir(PhotoAlbum::folderPath()).filePath("broken.mp4");
    // Opening a file for writing does not create its folder, and no picture or movie has been
    // saved in this test to create it.
    QDir().mkpath(PhotoAlbum::folderPath());
    {
        // The block closes the file, so its text is on disk before the picker is given the path.
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a movie");
    }
    m_sideBar->openMovieLibraryWithDelegate(wall);
    // The first picker has been cancelled and has left, so its pointer is replaced with the new
    // screen's.
    pickerScreen = presentedPicker();
    ASSERT_TRUE(pickerScreen);
    ASSERT_TRUE(pickerScreen->picker()->choose(broken));
    // The page for a good movie gets 8 seconds to open; a movie that cannot be read gets 15 to be
    // given up.
    EXPECT_TRUE(waitForPickerGone(15000));
    // Still the tab bar alone: no publish page was pushed for the unreadable file.
    EXPECT_EQ(home->viewControllers().size(), 1);
}
