// The media classes reach Qt Multimedia only through the module opened on
// first use: this binary links the media and imaging libraries but not Qt
// Multimedia itself.
#include <QDir>
#include <optional>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/imaging/CameraSource.h"
#include "platform/media/ImagePicker.h"
#include "platform/media/SoundRecorder.h"
#include "platform/media/TestCamera.h"
#include "platform/media/MediaBackend.h"
#include "platform/foundation/ModuleLoader.h"
#include "platform/media/MoviePlayer.h"
#include "platform/media/SystemSound.h"
#include "platform/foundation/NotificationCenter.h"
#include "tests/support/TestSupport.h"

// PulseAudio's client library keeps a few allocations to the end of the
// process; that is not ours to report.
extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0";
}

using namespace platform;
using testing_support::waitFor;

namespace {

QString clipPath()
{
    return QStringLiteral(BOBOWO_TEST_MEDIA_DIR "/clip.mp4");
}

QString modulePath()
{
    return QStringLiteral(BOBOWO_TEST_MEDIA_MODULE);
}

// Looks for the library among the files mapped into this process, which Linux lists in
// /proc/self/maps. The slash ties the match to the start of a file name, while the end stays open,
// so "libQt6Multimedia.so" also matches a name with a version behind it. An unreadable list counts
// as not loaded, which makes the positive checks below fail instead of passing unnoticed.
bool processHasLoaded(const QString& library)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    return QString::fromLocal8Bit(maps.readAll()).contains(QLatin1Char('/') + library);
}

// While alive, the media module counts as missing.
struct ModuleHidden {
    ModuleHidden() { hideMediaModuleForTesting(true); }
    // Done in the destructor so that the module comes back even when a failed ASSERT leaves the
    // test early; later tests in the same process need it.
    ~ModuleHidden() { hideMediaModuleForTesting(false); }
};

} // namespace

// Declared first: when the whole binary runs in one process this runs before
// anything else has asked for the module (each ctest entry is a process of
// its own anyway).
TEST(MediaModule, QtMultimediaIsLoadedWithTheFirstMovieAndNotBefore)
{
    // An ASSERT, because with the library already mapped the rest of the test could prove nothing
    // about when it is loaded.
    ASSERT_FALSE(processHasLoaded(QStringLiteral("libQt6Multimedia.so"))) << "linked into the media libraries";
    ASSERT_FALSE(processHasLoaded(QStringLiteral("libbobowo_multimedia.so")));
    testing_support::FreshSandbox sandbox;
    {
        // What needs no playback or camera leaves the module alone.
        ImagePicker picker;
        // Showing the saved pictures and movies, and asking for sounds, must work without loading
        // the module.
        picker.setSourceType(ImagePickerSource::SavedPhotosAlbum);
        picker.setMediaTypes({ImagePickerMedia::Image, ImagePickerMedia::Movie});
        picker.show();
        SystemSound::vibrate();
        SystemSound::playFile(QStringLiteral("/nonexistent.caf"));
    }
    EXPECT_FALSE(processHasLoaded(QStringLiteral("libQt6Multimedia.so")));
    // Just the beginning of the name is given, so any library whose file name starts this way
    // counts, whatever its suffix.
    EXPECT_FALSE(processHasLoaded(QStringLiteral("libpulse")));

    // Constructing the player with a movie is enough to bring the module in: the checks follow at
    // once, before play() or any turn of the event loop.
    MoviePlayer player(QUrl::fromLocalFile(clipPath()));
    EXPECT_TRUE(processHasLoaded(QStringLiteral("libbobowo_multimedia.so")));
    EXPECT_TRUE(processHasLoaded(QStringLiteral("libQt6Multimedia.so")));
    ASSERT_NE(mediaModule(), nullptr);
    // Through the module, the movie loads as before.
    EXPECT_TRUE(waitFor([&] { return player.isPreparedToPlay(); }, 8000)) << player.lastError().toStdString();
}

TEST(MediaModule, BuiltBesideTheWebModuleAndItsEntryResolves)
{
    const QFileInfo module(modulePath());
    ASSERT_TRUE(module.isFile()) << module.filePath().toStdString();
    EXPECT_EQ(module.dir().dirName(), QStringLiteral("modules"));
    EXPECT_NE(resolveModuleSymbol(modulePath(), kMediaModuleSymbol), nullptr);
    // A module that loads but lacks the entry and a file that does not exist give the same answer,
    // a null pointer, so callers have one case to handle.
    EXPECT_EQ(resolveModuleSymbol(modulePath(), "bobowo_no_such_entry"), nullptr);
    EXPECT_EQ(resolveModuleSymbol(QStringLiteral("/nonexistent/libbobowo_nothing.so"), kMediaModuleSymbol), nullptr);
}

TEST(MediaModule, TheModuleDirectoryIsSearchedFirstAndABrokenFileThereIsPassedOver)
{
    // The address found by the plain path serves as the reference: the links below lead to the
    // same file, so a lookup that succeeds through them must give this same address.
    const QFunctionPointer entry = resolveModuleSymbol(modulePath(), kMediaModuleSymbol);
    ASSERT_NE(entry, nullptr);
    // Links to the built module under names of their own (the same file, so
    // the same loaded module), and a broken file in the module directory.
    QTemporaryDir moduleDir;
    QTemporaryDir buildDir;
    ASSERT_TRUE(moduleDir.isValid() && buildDir.isValid());
    // This name exists only in the module directory, so finding it proves that the directory is
    // searched.
    ASSERT_TRUE(QFile::link(modulePath(), moduleDir.filePath(QStringLiteral("libbobowo_media_first.so"))));
    // This name exists in both places: a good link here and, below, a broken file in the module
    // directory that is met first.
    ASSERT_TRUE(QFile::link(modulePath(), buildDir.filePath(QStringLiteral("libbobowo_media_second.so"))));
    QFile broken(moduleDir.filePath(QStringLiteral("libbobowo_media_second.so")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a library");
    broken.close();

    // Set only around the three lookups. They are stored first and checked after the variable is
    // removed, so no failing check can leave it set for later tests.
    qputenv("BOBOWO_MODULE_DIR", moduleDir.path().toLocal8Bit());
    // The path given does not exist; just its file name is looked for in the module directory,
    // where the link is.
    const QFunctionPointer first =
        resolveModuleSymbol(QStringLiteral("/nonexistent/libbobowo_media_first.so"), kMediaModuleSymbol);
    // The directory's file of this name cannot be loaded, so the search has to go on to the path
    // given, which leads to the real module.
    const QFunctionPointer second =
        resolveModuleSymbol(buildDir.filePath(QStringLiteral("libbobowo_media_second.so")), kMediaModuleSymbol);
    // Found neither in the directory nor at its path, so the result is null even with the variable
    // set.
    const QFunctionPointer missing =
        resolveModuleSymbol(QStringLiteral("/nonexistent/libbobowo_media_missing.so"), kMediaModuleSymbol);
    qunsetenv("BOBOWO_MODULE_DIR");
    EXPECT_EQ(first, entry);
    EXPECT_EQ(second, entry);
    EXPECT_EQ(missing, nullptr);
    // Answers are kept: the first one is found again without the directory.
    EXPECT_EQ(resolveModuleSymbol(QStringLiteral("/nonexistent/libbobowo_media_first.so"), kMediaModuleSymbol),
              entry);
}

TEST(MediaModule, WithoutItAMovieFinishesWithAnErrorAndThumbnailsComeBackEmpty)
{
    // Declared before the player and so destroyed after it, which keeps the module hidden for the
    // player's whole life.
    ModuleHidden hidden;
    MoviePlayer player(QUrl::fromLocalFile(clipPath()));
    QList<Notification> finished;
    QObject owner;
    NotificationCenter::defaultCenter().addObserver(&owner, MoviePlayer::kPlaybackDidFinishNotification, &player,
                                                    [&](const Notification& n) { finished << n; });
    QList<QPair<QImage, QString>> thumbs;
    // The connection is tied to owner, which is declared before thumbs, but what matters for the
    // count is that one signal comes for each time requested.
    QObject::connect(&player, &MoviePlayer::thumbnailFinished, &owner,
                     [&](const QImage& image, double, const QString& error) { thumbs.append({image, error}); });
    QWidget screen;
    player.view()->setParent(&screen);
    screen.show();
    player.play();
    player.requestThumbnailImagesAtTimes({0.1, 0.5}, MoviePlayer::ThumbnailOption::Exact);
    // Both kinds of failure arrive through the event loop, not inside play() or the request, so
    // they have to be waited for.
    ASSERT_TRUE(waitFor([&] { return !finished.isEmpty() && thumbs.size() == 2; }, 5000));
    // One attempt to play gives exactly one finish notification, with the error as its reason.
    EXPECT_EQ(finished.size(), 1);
    EXPECT_EQ(finished.first().userInfo.value(MoviePlayer::kFinishReasonKey).toInt(),
              int(MoviePlayer::FinishReason::PlaybackError));
    EXPECT_EQ(player.lastError(), mediaModuleMissingText());
    EXPECT_FALSE(player.isPreparedToPlay());
    EXPECT_FALSE(player.readyForDisplay());
    EXPECT_EQ(player.playbackState(), MoviePlayer::PlaybackState::Stopped);
    EXPECT_EQ(player.duration(), 0.0);
    // The view and its video widget exist without the module too; just the sink is missing, so
    // code using it must expect null.
    EXPECT_EQ(player.view()->videoWidget()->videoSink(), nullptr);
    for (const auto& [image, error] : thumbs) {
        EXPECT_TRUE(image.isNull());
        EXPECT_EQ(error, mediaModuleMissingText());
    }
    // A movie taken away before the failure is told reports nothing.
    player.setContentUrl(QUrl::fromLocalFile(clipPath() + QStringLiteral(".other")));
    // Clearing the movie before the event loop runs withdraws the failure still pending for the
    // one set just above, so the count stays at 1.
    player.setContentUrl(QUrl());
    testing_support::spin(50);
    EXPECT_EQ(finished.size(), 1);
}

TEST(MediaModule, WithoutItTheCameraIsUnavailableAndSoundsAreSilent)
{
    ModuleHidden hidden;
    testing_support::FreshSandbox sandbox;
    EXPECT_FALSE(ImagePicker::isSourceTypeAvailable(ImagePickerSource::Camera));
    EXPECT_TRUE(ImagePicker::availableMediaTypes(ImagePickerSource::Camera).isEmpty());
    EXPECT_TRUE(ImagePicker::isSourceTypeAvailable(ImagePickerSource::PhotoLibrary));
    // The imaging library asks for the camera by way of the same module, so hiding it has to show
    // here as well as in the picker.
    EXPECT_FALSE(imaging::CameraSource::isCameraAvailable());
    EXPECT_EQ(imaging::CameraSource::create(imaging::CameraSource::Position::Front), nullptr);

    // The camera page, opened anyway, only says there is none.
    ImagePicker picker;
    picker.setSourceType(ImagePickerSource::Camera);
    picker.show();
    QStringList texts;
    // The search goes through nested children too, and hidden labels are left out, so the text
    // must be one the user would actually see.
    for (QLabel* label : picker.findChildren<QLabel*>())
        if (label->isVisible())
            texts << label->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("没有可用的相机"))) << texts.join(QLatin1Char('|')).toStdString();
    picker.cancel();

    QList<int> played;
    SystemSound::setObserver([&](int id) { played << id; });
    // The file exists this time, and the observer is still told id 0: the report does not depend
    // on a sound being heard.
    SystemSound::playFile(clipPath());
    SystemSound::setObserver({});
    EXPECT_EQ(played, QList<int>{0});
}

TEST(MediaModule, WithoutItNoSoundIsRecordedAndNoMovieJoined)
{
    ModuleHidden hidden;
    testing_support::FreshSandbox sandbox;
    // The lack of the module shows at once as a null recorder, not as a recorder that fails when
    // started.
    EXPECT_EQ(SoundRecorder::create(QDir(sandbox.root()).filePath(QStringLiteral("s.caf"))), nullptr);
    // The empty optional tells "not called yet" apart from "called with false", which the two
    // checks below depend on.
    std::optional<std::pair<bool, QString>> result;
    joinMovieAndSound(clipPath(), QString(), QDir(sandbox.root()).filePath(QStringLiteral("out.m4v")),
                      [&](bool ok, const QString& error) { result = std::make_pair(ok, error); });
    EXPECT_FALSE(result.has_value()) << "told later, never inside the call";
    // The answer comes only once the event loop runs, so a caller can finish its own setup after
    // the call before being told.
    ASSERT_TRUE(testing_support::waitFor([&] { return result.has_value(); }));
    EXPECT_FALSE(result->first);
    EXPECT_EQ(result->second, mediaModuleMissingText());
}

TEST(MediaModule, AnInstalledTestCameraStandsInForTheMachines)
{
    // The first size is that of the live frames, the second that of a still; they differ so that
    // the checks below can tell which one was delivered. The test keeps its own shared pointer to
    // look at the camera behind the source.
    auto camera = std::make_shared<TestCamera>(QSize(64, 48), QSize(320, 240));
    TestCamera::install(camera);
    EXPECT_TRUE(imaging::CameraSource::isCameraAvailable());
    auto source = imaging::CameraSource::create(imaging::CameraSource::Position::Back);
    ASSERT_NE(source, nullptr);
    QList<QImage> frames;
    imaging::FrameSink sink([&](const QImage& frame) { frames << frame; });
    source->addTarget(&sink);
    source->startCapture();
    EXPECT_TRUE(source->isCapturing());
    // Two frames are asked for, as a single one would not show that capture keeps running.
    ASSERT_TRUE(testing_support::waitFor([&] { return frames.size() >= 2; }));
    EXPECT_EQ(frames.first().size(), QSize(64, 48));
    source->stopCapture();
    // Stopping the source has to reach the installed camera itself, not just end delivery to the
    // sink.
    EXPECT_FALSE(camera->isActive());

    QByteArray still;
    // The still is taken after capture was stopped, and arrives later as JPEG data.
    source->captureStill([&](const QByteArray& jpeg) { still = jpeg; });
    ASSERT_TRUE(testing_support::waitFor([&] { return !still.isEmpty(); }));
    EXPECT_EQ(QImage::fromData(still, "JPEG").size(), QSize(320, 240));
    EXPECT_TRUE(source->focusAt(QPointF(0.25, 0.75), true));
    // The point has to arrive at the camera unchanged, neither scaled nor mirrored.
    EXPECT_EQ(camera->focusPoint(), QPointF(0.25, 0.75));
    // The source was given the bare address of sink, so it is let go while sink and frames still
    // exist.
    source.reset();
    // The installed camera is shared by the whole process; removing it lets later tests see the
    // machine's own again.
    TestCamera::uninstall();
    EXPECT_EQ(TestCamera::installed(), nullptr);
}
