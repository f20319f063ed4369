// The filter camera's live mode with the test camera: frames, a photo, a
// recording saved to the album, and back to live.
#include "CameraTestSupport.h"

#include "platform/imaging/FilterSet.h"
#include "platform/interaction/Alerts.h"
#include "platform/media/PhotoAlbum.h"
#include "platform/media/TestCamera.h"
#include "publish/FilterCamera.h"

#include <QFileInfo>
#include <cmath>
#include <optional>

#include "platform/foundation/Sandbox.h"
#include "platform/imaging/MovieWriter.h"
#include "platform/media/SoundRecorder.h"

using namespace platform;
using testing_support::spin;
using testing_support::waitFor;

// The sound server's client library keeps a few allocations to the end of
// the process; that is not ours to report.
extern "C" const char* __asan_default_options()
{
    // AddressSanitizer's runtime looks this function up by its exact name when the process starts,
    // so the C linkage and the spelling must stay. Leak detection alone is turned off; reads and
    // writes out of bounds are still reported.
    return "detect_leaks=0";
}

namespace {

// Appends a short word per callback, so a test can compare the whole sequence and catch a missing,
// repeated or misplaced call. The list is not cleared, but GoogleTest builds a new fixture, and
// with it a new delegate, for every test.
class RecordingDelegate : public FilterCameraDelegate {
public:
    void FilterCameraWillStartCaptureStillImage(FilterCamera*) override { calls << "willCapture"; }
    void FilterCameraDidFinishCaptureStillImage(FilterCamera*) override { calls << "didCapture"; }
    void FilterCameraDidSaveStillImage(FilterCamera*) override { calls << "didSave"; }
    bool canFilterCameraStartRecordingMovie(FilterCamera*) override
    {
        // The question is noted before the answer is given, so a refused start leaves a mark too.
        calls << "canRecord";
        return allowRecording;
    }
    void FilterCameraWillStartProcessingMovie(FilterCamera*) override { calls << "willProcess"; }
    void FilterCameraDidFinishProcessingMovie(FilterCamera*) override { calls << "didProcess"; }
    QStringList calls;
    bool allowRecording = true;
};

class LiveModeTest : public CameraScreenTest {
protected:
    void SetUp() override
    {
        CameraScreenTest::SetUp();
        m_testCamera = std::make_shared<TestCamera>();
        // The test camera goes in before the FilterCamera is made, so that the FilterCamera finds
        // it as its source. The tests then read from m_testCamera what was asked of the hardware.
        TestCamera::install(m_testCamera);
        show();
        m_camera = std::make_unique<FilterCamera>(FilterCamera::SessionPreset::Photo, FilterCamera::Position::Back,
                                                  true, 320, 320);
        m_camera->setDelegate(&m_delegate);
        m_host->view()->addSubview(m_camera->previewView());
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp: the FilterCamera goes while its source, its
        // delegate and the window still stand.
        m_camera.reset();
        TestCamera::uninstall();
        m_testCamera.reset();
        CameraScreenTest::TearDown();
    }
    QList<AlertView*> alerts() const { return m_window->findChildren<AlertView*>(); }

    std::shared_ptr<TestCamera> m_testCamera;
    std::unique_ptr<FilterCamera> m_camera;
    // Handed to the camera as a plain pointer. It stays valid because TearDown destroys the camera
    // before the fixture's members go.
    RecordingDelegate m_delegate;
};

} // namespace

TEST_F(LiveModeTest, SquareCameraFramesReachThePreviewThroughTheChosenFilter)
{
    ASSERT_NE(m_camera->cameraSource(), nullptr);
    EXPECT_FALSE(m_testCamera->isActive()) << "made idle";
    EXPECT_FALSE(m_camera->isStillMode());
    m_camera->startCameraCapture();
    ASSERT_TRUE(waitFor([&] { return m_camera->previewView()->framesShown() >= 3; }));
    EXPECT_EQ(m_camera->previewView()->currentFrame().size(), QSize(480, 480));

    m_camera->switchFilter(2);
    // The switch takes effect a little later, not inside switchFilter; wiredCount() reaching 1
    // tells that the filter is in the chain.
    ASSERT_TRUE(waitFor([&] { return m_camera->wiredCount() == 1; }));
    const int before = m_camera->previewView()->framesShown();
    // Needs at least three more frames, so that a frame already on its way when the filter changed
    // is not the one compared below.
    ASSERT_TRUE(waitFor([&] { return m_camera->previewView()->framesShown() > before + 2; }));
    // The frame shown is the turned camera frame through type 2.
    const QImage shown = m_camera->previewView()->currentFrame();
    // The expected picture is drawn as number 1, while the frame shown is a later one. That is why
    // the size and one pixel near the corner are compared and not the whole image: the spot has to
    // look the same in both.
    const QImage expected = imaging::applyFilterType(
        2, imaging::RotationFilter::rotate(TestCamera::drawPicture(m_testCamera->frameSize(), 1), 1));
    EXPECT_EQ(shown.size(), expected.size());
    EXPECT_EQ(shown.pixelColor(5, 5), expected.pixelColor(5, 5));
    EXPECT_TRUE(m_camera->saveCurrentStillImage().isNull()) << "live mode has no still picture";
}

TEST_F(LiveModeTest, APhotoBecomesASquareStillAndGoingBackReturnsToLive)
{
    m_camera->startCameraCapture();
    m_camera->switchFilter(7);
    m_camera->takePhoto();
    // Checked straight after the call: the first callback has come by then, while the picture
    // itself arrives later and is waited for.
    EXPECT_EQ(m_delegate.calls, QStringList{"willCapture"});
    ASSERT_TRUE(waitFor([&] { return m_delegate.calls.contains("didCapture"); }));
    EXPECT_EQ(m_testCamera->stillsTaken(), 1);
    EXPECT_TRUE(m_camera->isStillMode());
    EXPECT_EQ(m_camera->rawImage().size(), QSize(640, 640));
    ASSERT_TRUE(waitFor([&] { return m_camera->stillView()->framesShown() == 1; }));
    const QImage still = m_camera->saveCurrentStillImage();
    EXPECT_EQ(still.size(), QSize(640, 640));
    // Whole images can be compared here, unlike in live mode, because the raw picture stands still
    // and can be filtered again by the test.
    EXPECT_EQ(still, imaging::applyFilterType(7, m_camera->rawImage()));

    m_camera->cancelAlbumPhotoAndGoBackToNormal();
    EXPECT_FALSE(m_camera->isStillMode());
    EXPECT_TRUE(m_camera->rawImage().isNull());
    EXPECT_TRUE(m_camera->stillView()->isHidden());
    EXPECT_TRUE(m_testCamera->isActive());
    // The count is read after going back, because the live chain is wired again later. Waiting for
    // a rise rather than for a fixed number keeps the test independent of how often it was wired
    // before.
    const int wired = m_camera->wiredCount();
    ASSERT_TRUE(waitFor([&] { return m_camera->wiredCount() > wired; }));
    const int before = m_camera->previewView()->framesShown();
    ASSERT_TRUE(waitFor([&] { return m_camera->previewView()->framesShown() > before; }));
    // The filter chosen before the photo must survive the round trip; the two lookups show that
    // its pictures are in the new chain as well.
    EXPECT_EQ(m_camera->currentFilterType(), 7);
    EXPECT_EQ(m_camera->filter()->lookupCount(), 2);
}

TEST_F(LiveModeTest, FocusLocksForRecordingAndFollowsAgainAfter)
{
    m_camera->focusAndLockAtPoint(QPointF(0.2, 0.7));
    EXPECT_EQ(m_testCamera->focusPoint(), QPointF(0.2, 0.7));
    EXPECT_TRUE(m_testCamera->focusLocked());
    m_camera->focusAndAutoContinuousFocusAtPoint(QPointF(0.4, 0.4));
    EXPECT_FALSE(m_testCamera->focusLocked());
    // Without support for a focus point the next request must be dropped whole, so the point stays
    // at (0.4, 0.4) from the call before.
    m_testCamera->setSupportsFocusPoint(false);
    m_camera->focusAndLockAtPoint(QPointF(0.9, 0.9));
    EXPECT_EQ(m_testCamera->focusPoint(), QPointF(0.4, 0.4));
}

TEST_F(LiveModeTest, ARecordingLandsInTheAlbumWithItsAlertAndDelegateCalls)
{
    m_camera->startCameraCapture();
    m_camera->switchFilter(2);
    ASSERT_TRUE(waitFor([&] { return m_camera->wiredCount() == 1; }));
    m_camera->startRecordingMovie();
    ASSERT_TRUE(m_camera->isRecordingMovie());
    // Starting a recording locks the focus at the middle of the picture by itself; the test never
    // asks for it.
    EXPECT_EQ(m_testCamera->focusPoint(), QPointF(0.5, 0.5));
    EXPECT_TRUE(m_testCamera->focusLocked());
    // A second start while recording changes nothing.
    m_camera->startRecordingMovie();
    // Frames were already delivered before the recording began, so the wait counts from here: more
    // than 15 further means at least 16 for the movie.
    const int frames = m_testCamera->framesDelivered();
    ASSERT_TRUE(waitFor([&] { return m_testCamera->framesDelivered() > frames + 15; }));
    m_camera->stopRecordingMovie();
    EXPECT_FALSE(m_camera->isRecordingMovie());
    EXPECT_FALSE(m_testCamera->isActive()) << "capture stops while the movie is processed";
    // The temporary movie is complete as soon as stopRecordingMovie returns; joining and saving go
    // on afterwards, hence the long limit on the wait below.
    EXPECT_TRUE(QFileInfo(FilterCamera::fileURLForTempMovie()).size() > 1000);
    EXPECT_TRUE(FilterCamera::fileURLForTempMovie().endsWith(QStringLiteral("/temp.m4v")));
    EXPECT_TRUE(FilterCamera::fileURLForTempSound().endsWith(QStringLiteral("/tempSound.caf")));
    EXPECT_TRUE(FilterCamera::fileURLForFinalMixedAsset().endsWith(QStringLiteral("/tempMix.m4v")));

    ASSERT_TRUE(waitFor([&] { return m_delegate.calls.contains("didProcess"); }, 30000));
    // The exact list also tests the second start: two questions for two starts, but one round of
    // processing.
    EXPECT_EQ(m_delegate.calls, (QStringList{"canRecord", "canRecord", "willProcess", "didProcess"}));
    const QList<PhotoAlbum::Item> movies = PhotoAlbum::movies();
    ASSERT_EQ(movies.size(), 1);
    EXPECT_TRUE(QFileInfo(movies.first().path).size() > 1000);
    QFile saved(movies.first().path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    // A QuickTime file opens with a four-byte length followed by a four-byte type, so the type
    // lies at bytes 4 to 7.
    EXPECT_EQ(bytes.mid(4, 4), QByteArray("ftyp")) << "a QuickTime file";
    EXPECT_TRUE(bytes.contains("vide"));
    // An ASSERT, because first() below must not be called on an empty list.
    ASSERT_EQ(alerts().size(), 1);
    EXPECT_EQ(alerts().first()->title(), QStringLiteral("Saved"));
    EXPECT_EQ(alerts().first()->message(), QStringLiteral("The video was saved in Camera Roll."));
    EXPECT_EQ(alerts().first()->buttonTitleAtIndex(0), QStringLiteral("Sweet"));
    EXPECT_TRUE(m_testCamera->isActive()) << "capture starts again";
    EXPECT_FALSE(m_testCamera->focusLocked());
}

TEST_F(LiveModeTest, NoRecordingWithoutTheDelegatesConsent)
{
    m_delegate.allowRecording = false;
    m_camera->startRecordingMovie();
    EXPECT_FALSE(m_camera->isRecordingMovie());
    // No delegate counts as a refusal, just like one that answers false.
    m_camera->setDelegate(nullptr);
    EXPECT_FALSE(m_camera->canStartRecordingMovie());
    m_camera->stopRecordingMovie();
    // Gives a wrongly started save time to show its alert before the test looks for none.
    spin(100);
    EXPECT_TRUE(alerts().isEmpty());
    EXPECT_TRUE(PhotoAlbum::movies().isEmpty());
}

TEST(MovieAndSound, AMovieAndASoundFileJoinWithoutReencoding)
{
    testing_support::FreshSandbox sandbox;
    QDir().mkpath(Sandbox::tmpPath());
    const QString movie = QDir(Sandbox::tmpPath()).filePath("m.m4v");
    const QString sound = QDir(Sandbox::tmpPath()).filePath("s.caf");
    const QString output = QDir(Sandbox::tmpPath()).filePath("out.m4v");
    {
        // The inner block ends the writer's life before the file is joined.
        imaging::MovieWriter writer(movie, QSize(480, 480));
        ASSERT_TRUE(writer.startRecording());
        for (int i = 0; i < 15; ++i)
            writer.receiveFrame(TestCamera::drawPicture(QSize(480, 480), i), 0);
        ASSERT_TRUE(writer.finishRecording());
    }
    {
        // Half a second of a 440 Hz tone, 44.1 kHz, one channel, 16 bits.
        const int samples = 22050;
        // 22050 samples of 2 bytes make 44100 bytes of sound.
        QByteArray pcm;
        for (int i = 0; i < samples; ++i) {
            const qint16 v = qint16(8000 * std::sin(2 * M_PI * 440 * i / 44100.0));
            pcm.append(reinterpret_cast<const char*>(&v), 2);
        }
        QByteArray wav("RIFF");
        // Both helpers copy a value as it lies in memory, which on a little-endian machine is the
        // byte order a WAV file needs.
        auto put32 = [&wav](quint32 v) { wav.append(reinterpret_cast<const char*>(&v), 4); };
        auto put16 = [&wav](quint16 v) { wav.append(reinterpret_cast<const char*>(&v), 2); };
        // The RIFF size leaves out the first 8 bytes of the file: 36 + 44100 = 44136 for a file of
        // 44144.
        put32(quint32(36 + pcm.size()));
        wav += "WAVEfmt ";
        // The format block has 16 bytes: plain PCM, one channel, 44100 samples a second, 44100 * 2
        // = 88200 bytes a second, 2 bytes a sample and 16 bits.
        put32(16);
        put16(1);
        put16(1);
        put32(44100);
        put32(88200);
        put16(2);
        put16(16);
        wav += "data";
        put32(quint32(pcm.size()));
        wav += pcm;
        // WAV data under a .caf name, so the join has to go by the contents. The file is closed at
        // the end of the block, before it is read.
        QFile f(sound);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(wav);
    }
    for (bool withSound : {true, false}) {
        // Empty until the callback has run, which keeps "no answer yet" apart from "failed". The
        // callback writes to this local, so the wait must come before the round ends.
        std::optional<bool> result;
        joinMovieAndSound(movie, withSound ? sound : QString(), output, [&](bool ok, const QString&) { result = ok; });
        ASSERT_TRUE(waitFor([&] { return result.has_value(); }, 20000));
        EXPECT_TRUE(*result);
        QFile joined(output);
        ASSERT_TRUE(joined.open(QIODevice::ReadOnly));
        const QByteArray bytes = joined.readAll();
        EXPECT_TRUE(bytes.contains("vide")) << withSound;
        // "soun" marks a sound track; it must be there exactly when a sound file was given.
        EXPECT_EQ(bytes.contains("soun"), withSound);
        // The pictures pass unchanged.
        EXPECT_TRUE(bytes.contains("jpeg")) << withSound;
        // Removed so that the second round cannot pass on the first round's file.
        QFile::remove(output);
    }
    // A movie that does not exist must still bring an answer, and that answer is false.
    std::optional<bool> missing;
    joinMovieAndSound(QDir(Sandbox::tmpPath()).filePath("none.m4v"), QString(), output,
                      [&](bool ok, const QString&) { missing = ok; });
    ASSERT_TRUE(waitFor([&] { return missing.has_value(); }, 20000));
    EXPECT_FALSE(*missing);
}
