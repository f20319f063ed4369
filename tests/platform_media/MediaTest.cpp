/*
 * Drives the movie player, photo album, image picker and system sounds with a real clip, mostly by
 * starting an operation and then running the event loop through waitFor until a state or a
 * notification shows up. NoteLog gathers what a player posts to the notification centre, while
 * PickerRecorder takes the picker's results as its delegate. The MediaTest fixture holds a fresh
 * sandbox around each of its tests, so the album starts empty there and exact file counts can be
 * compared. An ASSERT usually guards a collected list before it is indexed, because a missing
 * entry would otherwise be read out of bounds.
 */
#include <QLabel>
#include <QTest>
#include <QAudioDevice>
#include <QCameraDevice>
#include <QMediaDevices>
#include <QPainter>
#include <QVBoxLayout>
#include <QVideoWidget>
#include <gtest/gtest.h>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Sandbox.h"
#include "platform/media/ImagePicker.h"
#include "platform/media/MoviePlayer.h"
#include "platform/media/PhotoAlbum.h"
#include "platform/media/SystemSound.h"
#include "tests/support/PictureSupport.h"
#include "tests/support/TestSupport.h"

// PulseAudio's client library keeps a few allocations to the end of the
// process; that is not ours to report.
extern "C" const char* __asan_default_options()
{
    // The AddressSanitizer runtime finds this function by its name, hence the C linkage. Only leak
    // detection is switched off; the other memory checks stay on.
    return "detect_leaks=0";
}

using namespace platform;
using testing_support::spin;
using testing_support::waitFor;

namespace {

QString clipPath()
{
    // The macro has to expand to a string literal, since it is joined to the file name at compile
    // time.
    return QStringLiteral(BOBOWO_TEST_MEDIA_DIR "/clip.mp4");
}

QString hlsDir()
{
    return QStringLiteral(BOBOWO_TEST_MEDIA_DIR "/hls");
}

// Both lists grow by one for each notification, so an index found in names is also the index of
// the full notification in notes.
struct NoteLog {
    QStringList names;
    QList<Notification> notes;
    // The observer the callback is registered under. Being a QObject it also makes the struct
    // impossible to copy, which matters because the callback keeps a pointer to this.
    QObject owner;
    explicit NoteLog(QObject* from)
    {
        // No particular name is asked for, so one registration collects the different
        // notifications of a single sender, in the order they are posted.
        NotificationCenter::defaultCenter().addObserver(&owner, QString(), from, [this](const Notification& n) {
            names << n.name;
            notes << n;
        });
    }
};

class MediaTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test and destroys it after the body, so a test's
    // local players and pickers are gone before the sandbox is.
    testing_support::FreshSandbox sandbox;
};

} // namespace

TEST_F(MediaTest, TestClipExists)
{
    // The size of a file that does not exist is 0, so this one check catches both a missing clip
    // and an empty one.
    ASSERT_TRUE(QFileInfo(clipPath()).size() > 1000) << "the test clip is made at build time with ffmpeg";
}

TEST_F(MediaTest, MoviePlaysAndReportsPreparedAndReady)
{
    MoviePlayer player(QUrl::fromLocalFile(clipPath()));
    NoteLog log(&player);
    QWidget screen;
    auto* layout = new QVBoxLayout(&screen);
    // The layout makes the view a child of screen. As screen is declared after player it is
    // destroyed first, so the player has to cope with its view going before it does.
    layout->addWidget(player.view());
    screen.resize(320, 240);
    screen.show();
    player.play();
    ASSERT_TRUE(waitFor([&] { return player.isPreparedToPlay(); }, 8000)) << player.lastError().toStdString();
    ASSERT_TRUE(waitFor([&] { return player.playbackState() == MoviePlayer::PlaybackState::Playing; }, 5000));
    // Being in the Playing state does not yet mean there is a picture, so the first frame is
    // waited for separately before currentImage is read.
    ASSERT_TRUE(waitFor([&] { return player.readyForDisplay(); }, 8000));
    EXPECT_FALSE(player.view()->videoWidget()->currentImage().isNull());
    EXPECT_TRUE(log.names.contains(MoviePlayer::kPreparedToPlayDidChangeNotification));
    EXPECT_TRUE(log.names.contains(MoviePlayer::kReadyForDisplayDidChangeNotification));
    EXPECT_TRUE(log.names.contains(MoviePlayer::kPlaybackStateDidChangeNotification));
    // The length may be known only once playing has begun.
    ASSERT_TRUE(waitFor([&] { return player.duration() > 1.0; }, 5000)) << player.duration();
    // Container and decoder may round the length differently, so anything from 1.7 to 2.3 seconds
    // passes.
    EXPECT_NEAR(player.duration(), 2.0, 0.3);
    // Pausing only after the position has moved makes sure that a movie really under way is
    // paused, still well before its two seconds are up.
    ASSERT_TRUE(waitFor([&] { return player.currentPlaybackTime() > 0.2; }, 5000));
    player.pause();
    ASSERT_TRUE(waitFor([&] { return player.playbackState() == MoviePlayer::PlaybackState::Paused; }, 3000));
    player.play();
    // Played to its end.
    ASSERT_TRUE(waitFor([&] { return log.names.contains(MoviePlayer::kPlaybackDidFinishNotification); }, 8000));
    // indexOf cannot give -1 here because the wait above saw the name. The reference stays good as
    // long as no further notification is appended, and the event loop is not run again.
    const Notification& end = log.notes[log.names.indexOf(MoviePlayer::kPlaybackDidFinishNotification)];
    EXPECT_EQ(end.userInfo.value(MoviePlayer::kFinishReasonKey).toInt(), int(MoviePlayer::FinishReason::PlaybackEnded));
}

TEST_F(MediaTest, PlayerStopsWhenItsViewLeavesTheWindow)
{
    MoviePlayer player(QUrl::fromLocalFile(clipPath()));
    QWidget screen;
    auto* layout = new QVBoxLayout(&screen);
    layout->addWidget(player.view());
    screen.show();
    player.play();
    ASSERT_TRUE(waitFor([&] { return player.playbackState() == MoviePlayer::PlaybackState::Playing; }, 8000));
    // Taking the view out of its parent is what stops the player. The state is read on the next
    // line without running the event loop, so the stop has to happen inside this call.
    player.view()->setParent(nullptr);
    EXPECT_EQ(player.playbackState(), MoviePlayer::PlaybackState::Stopped);
}

TEST_F(MediaTest, FullScreenPostsItsFourNotifications)
{
    MoviePlayer player(QUrl::fromLocalFile(clipPath()));
    NoteLog log(&player);
    QWidget screen;
    auto* layout = new QVBoxLayout(&screen);
    layout->addWidget(player.view());
    screen.show();
    // Nothing waits after either call, so the state, the window change and the notifications must
    // all be complete when setFullscreen returns, even with animation asked for.
    player.setFullscreen(true, true);
    EXPECT_TRUE(player.isFullscreen());
    // In full screen the video widget lives in another top-level window; on leaving, it must be
    // back inside screen.
    EXPECT_NE(player.view()->videoWidget()->window(), &screen);
    EXPECT_TRUE(player.view()->videoWidget()->window()->isFullScreen());
    player.setFullscreen(false, true);
    EXPECT_FALSE(player.isFullscreen());
    EXPECT_EQ(player.view()->videoWidget()->window(), &screen);
    // The whole list is compared, so a wrong order, a repeat or an extra notification fails too.
    // The movie is never played here, which keeps playback notifications out of the log.
    EXPECT_EQ(log.names, (QStringList{MoviePlayer::kWillEnterFullscreenNotification,
                                      MoviePlayer::kDidEnterFullscreenNotification,
                                      MoviePlayer::kWillExitFullscreenNotification,
                                      MoviePlayer::kDidExitFullscreenNotification}));
}

TEST_F(MediaTest, ThumbnailAtATenthOfASecond)
{
    MoviePlayer player(QUrl::fromLocalFile(clipPath()));
    NoteLog log(&player);
    // Thumbnails need neither play() nor a view in a window; the request alone has to load the
    // movie.
    player.requestThumbnailImagesAtTimes({0.1}, MoviePlayer::ThumbnailOption::NearestKeyFrame);
    ASSERT_TRUE(waitFor([&] { return log.names.contains(MoviePlayer::kThumbnailImageRequestDidFinishNotification); },
                        15000));
    const Notification& n = log.notes[log.names.indexOf(MoviePlayer::kThumbnailImageRequestDidFinishNotification)];
    EXPECT_FALSE(n.userInfo.contains(MoviePlayer::kThumbnailErrorKey))
        << n.userInfo.value(MoviePlayer::kThumbnailErrorKey).toString().toStdString();
    const QImage thumb = n.userInfo.value(MoviePlayer::kThumbnailImageKey).value<QImage>();
    ASSERT_FALSE(thumb.isNull());
    EXPECT_EQ(thumb.size(), QSize(160, 120));
    // The time reported is the one asked for, not that of the key frame chosen, so a caller can
    // match the answer to its request.
    EXPECT_DOUBLE_EQ(n.userInfo.value(MoviePlayer::kThumbnailTimeKey).toDouble(), 0.1);
    // The test pattern is colourful, not a blank frame.
    QSet<QRgb> colours;
    // Takes 20 samples along one row of the 160 pixel wide picture. The mask drops the low four
    // bits of each channel, so slight compression noise does not count as a new colour; a blank
    // frame would give a single one.
    for (int x = 0; x < thumb.width(); x += 8)
        colours.insert(thumb.pixel(x, thumb.height() / 4) & 0xF0F0F0);
    EXPECT_GT(colours.size(), 3);
}

TEST_F(MediaTest, ThumbnailOfAMissingMovieReportsAnError)
{
    MoviePlayer player(QUrl::fromLocalFile(QStringLiteral("/nonexistent/movie.mp4")));
    QString error;
    bool done = false;
    // A failure also ends in thumbnailFinished, with a null image and an error text, so whoever
    // waits for the signal is not left hanging.
    QObject::connect(&player, &MoviePlayer::thumbnailFinished, [&](const QImage& image, double, const QString& e) {
        done = true;
        error = e;
        EXPECT_TRUE(image.isNull());
    });
    player.requestThumbnailImagesAtTimes({0.1}, MoviePlayer::ThumbnailOption::NearestKeyFrame);
    ASSERT_TRUE(waitFor([&] { return done; }, 20000));
    EXPECT_FALSE(error.isEmpty());
}

class MediaServiceTest : public testing_support::ServiceTest {};

TEST_F(MediaServiceTest, HlsPlaylistOverHttpPlays)
{
    // The directory's files are served below /files, which is where the playlist address in the
    // next line points.
    service().addFilesDirectory(hlsDir());
    MoviePlayer player(QUrl(baseUrl() + QStringLiteral("/files/clip.m3u8")));
    QWidget screen;
    auto* layout = new QVBoxLayout(&screen);
    layout->addWidget(player.view());
    screen.show();
    player.play();
    // A picture on display means the playlist and at least some media data came over HTTP, so
    // being prepared can be checked afterwards without a wait.
    ASSERT_TRUE(waitFor([&] { return player.readyForDisplay(); }, 15000)) << player.lastError().toStdString();
    EXPECT_TRUE(player.isPreparedToPlay());
}

TEST_F(MediaTest, AlbumKeepsWhatIsSaved)
{
    EXPECT_TRUE(PhotoAlbum::items().isEmpty());
    QObject context;
    QStringList saved;
    QStringList errors;
    // Runs once for each save, failed or not, and on the main thread. It appends to both lists, so
    // one index describes one save.
    auto done = [&](const QString& path, const QString& error) {
        EXPECT_TRUE(QThread::currentThread() == QCoreApplication::instance()->thread());
        saved << path;
        errors << error;
    };
    PhotoAlbum::saveImage(testing_support::halvesPicture(64, 48), &context, done);
    // Waiting for each good save before starting the next fixes the order: index 0 is the picture,
    // index 1 the movie.
    ASSERT_TRUE(waitFor([&] { return saved.size() == 1; }, 5000));
    PhotoAlbum::saveVideo(clipPath(), &context, done);
    ASSERT_TRUE(waitFor([&] { return saved.size() == 2; }, 5000));
    // These two failures may finish in either order, as they are started together; both are
    // expected to carry an error text.
    PhotoAlbum::saveVideo(QStringLiteral("/nonexistent.mp4"), &context, done);
    PhotoAlbum::saveImage(QImage(), &context, done);
    ASSERT_TRUE(waitFor([&] { return saved.size() == 4; }, 5000));
    EXPECT_TRUE(errors[0].isEmpty());
    EXPECT_TRUE(errors[1].isEmpty());
    EXPECT_TRUE(saved[2].isEmpty() || saved[3].isEmpty());
    EXPECT_FALSE(errors[2].isEmpty());
    EXPECT_FALSE(errors[3].isEmpty());

    // Four requests but only one picture and one movie: a failed save leaves no entry in the
    // album.
    ASSERT_EQ(PhotoAlbum::images().size(), 1);
    ASSERT_EQ(PhotoAlbum::movies().size(), 1);
    EXPECT_TRUE(PhotoAlbum::images().first().path.startsWith(Sandbox::root()));
    EXPECT_EQ(QImage(PhotoAlbum::images().first().path).size(), QSize(64, 48));
    EXPECT_EQ(QFileInfo(PhotoAlbum::movies().first().path).size(), QFileInfo(clipPath()).size());
    // Several saves at once each get their own file.
    for (int i = 0; i < 6; ++i)
        PhotoAlbum::saveImage(testing_support::halvesPicture(8, 8), &context, done);
    // Four earlier completions and six new ones make 10, and the one picture already there plus
    // six makes 7. Saves overwriting each other would lower the second number.
    ASSERT_TRUE(waitFor([&] { return saved.size() == 10; }, 5000));
    EXPECT_EQ(PhotoAlbum::images().size(), 7);
}

TEST_F(MediaTest, AlbumCompletionIsDroppedWhenItsContextWentAway)
{
    bool called = false;
    {
        QObject context;
        PhotoAlbum::saveImage(testing_support::halvesPicture(8, 8), &context, [&](const QString&, const QString&) { called = true; });
    }
    // The context died before the event loop ran, yet the file must still be written: only the
    // completion depends on the context.
    ASSERT_TRUE(waitFor([&] { return PhotoAlbum::images().size() == 1; }, 5000));
    // The file can appear before its completion would be delivered, so a late call is given time
    // to arrive while called still exists.
    spin(100);
    EXPECT_FALSE(called);
}

namespace {
struct PickerRecorder : ImagePickerDelegate {
    QList<PickedMedia> picked;
    int cancels = 0;
    void imagePickerDidFinishPicking(ImagePicker*, const PickedMedia& m) override { picked << m; }
    void imagePickerDidCancel(ImagePicker*) override { ++cancels; }
};
} // namespace

TEST_F(MediaTest, CameraIsAvailableOnlyWithACameraDevice)
{
    // The expectation is taken from the machine itself, so the test holds both with and without a
    // camera.
    const bool hasCamera = !QMediaDevices::videoInputs().isEmpty();
    EXPECT_EQ(ImagePicker::isSourceTypeAvailable(ImagePickerSource::Camera), hasCamera);
    EXPECT_TRUE(ImagePicker::isSourceTypeAvailable(ImagePickerSource::PhotoLibrary));
    EXPECT_TRUE(ImagePicker::isSourceTypeAvailable(ImagePickerSource::SavedPhotosAlbum));
    EXPECT_EQ(ImagePicker::availableMediaTypes(ImagePickerSource::Camera).isEmpty(), !hasCamera);
}

TEST_F(MediaTest, PickerOffersTheAlbumByKindAndPicksAMovie)
{
    // The Now variants finish before they return, so the picker below can list the files without
    // waiting.
    PhotoAlbum::saveImageNow(testing_support::halvesPicture(40, 30));
    PhotoAlbum::saveVideoNow(clipPath());
    ImagePicker picker;
    PickerRecorder recorder;
    picker.setDelegate(&recorder);
    picker.setSourceType(ImagePickerSource::SavedPhotosAlbum);
    picker.setMediaTypes({ImagePickerMedia::Movie});
    picker.setVideoQuality(ImagePickerVideoQuality::High);
    picker.show();
    const QStringList movies = picker.libraryFiles();
    ASSERT_EQ(movies.size(), 1);
    EXPECT_TRUE(movies.first().endsWith(QStringLiteral(".mp4")));
    // A refused file returns false and does not reach the delegate, which is why exactly one pick
    // is counted below.
    EXPECT_FALSE(picker.choose(PhotoAlbum::images().first().path)) << "a picture is not offered for movies";
    ASSERT_TRUE(picker.choose(movies.first()));
    ASSERT_EQ(recorder.picked.size(), 1);
    EXPECT_EQ(recorder.picked.first().mediaType, ImagePickerMedia::Movie);
    EXPECT_EQ(recorder.picked.first().source, ImagePickerSource::SavedPhotosAlbum);
    EXPECT_EQ(recorder.picked.first().mediaUrl.toLocalFile(), movies.first());
    // A pick does not use up the picker: cancelling afterwards is still reported.
    picker.cancel();
    EXPECT_EQ(recorder.cancels, 1);
}

TEST_F(MediaTest, PickedPictureGoesThroughTheSquareCropWhenEditingIsAllowed)
{
    const QString path = PhotoAlbum::saveImageNow(testing_support::halvesPicture(600, 400));
    ImagePicker picker;
    PickerRecorder recorder;
    picker.setDelegate(&recorder);
    picker.setMediaTypes({ImagePickerMedia::Image});
    EXPECT_EQ(picker.libraryFiles(), QStringList{path});

    // Without editing: the picture as it is.
    ASSERT_TRUE(picker.choose(path));
    ASSERT_EQ(recorder.picked.size(), 1);
    EXPECT_EQ(recorder.picked[0].originalImage.size(), QSize(600, 400));
    EXPECT_TRUE(recorder.picked[0].editedImage.isNull());

    picker.setAllowsEditing(true);
    ASSERT_TRUE(picker.choose(path));
    // With editing allowed, choose() only opens the crop; the delegate hears of the picture from
    // confirmEdit().
    EXPECT_EQ(recorder.picked.size(), 1) << "waits for the crop";
    ASSERT_TRUE(picker.isEditing());
    // The first crop is the largest centred square: the side is the shorter edge, 400, and x is
    // (600 - 400) / 2 = 100.
    EXPECT_EQ(picker.cropRect(), QRect(100, 0, 400, 400));
    // The size is kept and the position is clamped: x = 500 becomes 600 - 400 = 200, and y = -20
    // becomes 0.
    picker.setCropRect(QRect(500, -20, 400, 400)); // kept inside the picture
    EXPECT_EQ(picker.cropRect(), QRect(200, 0, 400, 400));
    picker.confirmEdit();
    ASSERT_EQ(recorder.picked.size(), 2);
    const PickedMedia& m = recorder.picked[1];
    EXPECT_EQ(m.editedImage.size(), QSize(400, 400));
    EXPECT_EQ(m.cropRect, QRect(200, 0, 400, 400));
    // The crop's left part lies in the blue half, its right in the red half.
    EXPECT_NEAR(QColor(m.editedImage.pixel(10, 10)).blue(), 200, 8);
    // The crop starts at column 200, so its pixel 390 is column 590 of the picture, and pixel 10
    // above is column 210, left of the middle at 300.
    EXPECT_NEAR(QColor(m.editedImage.pixel(390, 10)).red(), 200, 8);
    EXPECT_FALSE(picker.isEditing());

    // A broken file is refused without harm.
    QFile broken(QDir(Sandbox::root()).filePath(QStringLiteral("broken.jpg")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    EXPECT_FALSE(picker.choose(broken.fileName()));
    EXPECT_FALSE(picker.choose(QStringLiteral("/nonexistent.png")));
    // Neither refused file reached the delegate, so the count is still that of the two good picks.
    EXPECT_EQ(recorder.picked.size(), 2);
}

TEST(SystemSoundTest, VibrationPlaysTheVibrateSound)
{
    QList<int> played;
    // The observer refers to the local list, so it is cleared again before the test ends;
    // otherwise a later sound would write to a dead object.
    SystemSound::setObserver([&](int id) { played << id; });
    SystemSound::vibrate();
    SystemSound::play(1007);
    SystemSound::playFile(QStringLiteral("/nonexistent.caf"));
    SystemSound::setObserver({});
    // A sound played from a file is reported as id 0, even when the file does not exist. Reports
    // come within the call, as nothing waits for them.
    EXPECT_EQ(played, (QList<int>{SystemSound::kVibrate, 1007, 0}));
    EXPECT_EQ(SystemSound::kVibrate, 4095);
}
