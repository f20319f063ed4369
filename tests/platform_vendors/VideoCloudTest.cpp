/*
 * Uploads a generated movie in parts to a local cloud fixture and checks tokens, progress,
 * pausing, cancelling, failures and playback. Each test first obtains a token, since an upload
 * without one is rejected, then starts an upload whose callbacks fill an UploadRecord. The
 * client's work is asynchronous, so tests wait on that record or on flags set by callbacks before
 * checking anything. The cloud object is the service side of the same exchange: tests use it to
 * delay or fail steps and to compare the stored bytes with the original.
 */
#include "platform/vendors/OutsideConfig.h"
#include "platform/vendors/VideoCloud.h"

#include "platform/foundation/Settings.h"
#include "tests/support/TestSupport.h"
#include "tools/fixture-service/outside/OutsideServices.h"

#include <QCoreApplication>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QThread>

using namespace platform::vendors;
using namespace testing_support;

namespace {

// Collects what the callbacks of one upload report. They write to it by reference, so it has to
// outlive the upload it was given to.
struct UploadRecord {
    QStringList started;
    QList<double> progress;
    QString completedId;
    QJsonObject result;
    QList<VideoCloudError> failures;
    bool offMainThread = false;
    // True after success or failure alike, so a wait on it also returns when the upload fails. A
    // paused or cancelled upload does not count as ended.
    bool ended() const { return !completedId.isEmpty() || !failures.isEmpty(); }
};

class VideoCloudTest : public ServiceTest {
protected:
    std::unique_ptr<VideoCloudClient> client;
    fixture::OutsideServices* cloud = nullptr;
    QString movie;
    QByteArray movieBytes;

    void SetUp() override
    {
        ServiceTest::SetUp();
        cloud = &fixture::OutsideServices::of(service());
        setOutsideBaseUrl(QUrl(baseUrl()));
        const auto& s = platform::Settings::instance();
        client = std::make_unique<VideoCloudClient>(s.outside("videoCloudKey"), s.outside("videoCloudSecret"));
        client->setPartSize(16 * 1024);
        movie = m_sandbox->root() + "/Documents/movie.mov";
        // With parts of 16384 bytes this gives 164617 bytes: ten full parts and a last one of 777.
        // The remainder brings a short final part into play.
        movieBytes.resize(10 * 16 * 1024 + 777);
        // The product alone repeats every 256 bytes, which would make all full parts identical.
        // Mixing in i >> 8 makes neighbouring parts differ, so swapped or repeated neighbours show
        // up when the stored file is compared.
        for (int i = 0; i < movieBytes.size(); ++i)
            movieBytes[i] = char((i * 131) ^ (i >> 8));
        QFile f(movie);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(movieBytes);
    }
    void TearDown() override
    {
        // The client goes first, while the service it talks to is still there.
        client.reset();
        ServiceTest::TearDown();
    }

    // Waits until the success callback has run and returns false if the wait runs out. A refusal
    // has no callback here and so also shows as false.
    bool authorize()
    {
        bool done = false;
        client->authorize([&](const QString&, const QJsonObject&) { done = true; }, {});
        return waitFor([&] { return done; });
    }

    void upload(UploadRecord& r, const QString& description = "豆豆的视频")
    {
        const QJsonObject metadata{{"file_name", description}, {"description", description}};
        // Each callback compares its thread with the one the application object belongs to. The
        // flag is never reset, so a single stray call is enough to fail the check.
        auto onMain = [&r] {
            if (QThread::currentThread() != QCoreApplication::instance()->thread())
                r.offMainThread = true;
        };
        client->upload(movie, "movie.mov", metadata, 3,
            [&r, onMain](const QString&, const QString& id) { onMain(); r.started << id; },
            [&r, onMain](const QString&, double f) { onMain(); r.progress << f; },
            [&r, onMain](const QString& id, const QJsonObject& result) { onMain(); r.completedId = id; r.result = result; },
            [&r, onMain](const QString&, const VideoCloudError& e) { onMain(); r.failures << e; });
    }
};

TEST_F(VideoCloudTest, UploadsWithRisingProgressAndCallbacksOnTheMainThread)
{
    ASSERT_TRUE(authorize());
    EXPECT_FALSE(client->accessToken().isEmpty());
    EXPECT_FALSE(client->refreshToken().isEmpty());
    EXPECT_EQ(client->expiry().toInt(), 86400);
    UploadRecord r;
    upload(r);
    ASSERT_TRUE(waitFor([&] { return r.ended(); }, 8000));
    ASSERT_TRUE(r.failures.isEmpty()) << r.failures[0].code.toStdString();
    ASSERT_EQ(r.started.size(), 1);
    EXPECT_EQ(r.completedId, r.started[0]);
    EXPECT_EQ(r.result.value("code").toString(), kVideoCloudOk);
    EXPECT_FALSE(r.offMainThread);
    // Eleven parts must give at least eleven reports. The checks below also demand that they rise
    // strictly from exactly 0.0 to exactly 1.0, so a repeated value fails.
    ASSERT_GE(r.progress.size(), 11);
    for (int i = 1; i < r.progress.size(); ++i)
        EXPECT_GT(r.progress[i], r.progress[i - 1]);
    EXPECT_EQ(r.progress.first(), 0.0);
    EXPECT_EQ(r.progress.last(), 1.0);
    EXPECT_EQ(cloud->storedFile(r.completedId), movieBytes);
    EXPECT_EQ(cloud->uploadMetadata(r.completedId).value("file_name"), "豆豆的视频");
    EXPECT_EQ(cloud->uploadMetadata(r.completedId).value("file_type"), "movie.mov");
    // A completed upload leaves the client's list, which holds unfinished ones.
    EXPECT_TRUE(client->uploads().isEmpty());
}

TEST_F(VideoCloudTest, SurvivesOneTokenRejectionByRefreshingOnce)
{
    ASSERT_TRUE(authorize());
    // Set after authorize, so that the rejection falls on the upload.
    cloud->rejectTokenOnce();
    UploadRecord first;
    upload(first);
    ASSERT_TRUE(waitFor([&] { return first.ended(); }));
    ASSERT_EQ(first.failures.size(), 1);
    EXPECT_EQ(first.failures[0].code, kVideoCloudTokenRejected);
    EXPECT_EQ(first.failures[0].userInfo().value("code").toString(), "A21327");

    const QString oldToken = client->accessToken();
    bool refreshed = false;
    // The client does not renew the token by itself: the first upload simply fails, and the count
    // of 1 below comes from this explicit call. The second upload then succeeds without another
    // refresh or authorization.
    client->refresh(client->refreshToken(), [&](const QString&, const QJsonObject&) { refreshed = true; }, {});
    ASSERT_TRUE(waitFor([&] { return refreshed; }));
    EXPECT_NE(client->accessToken(), oldToken);
    EXPECT_EQ(cloud->refreshCount(), 1);

    UploadRecord second;
    upload(second);
    ASSERT_TRUE(waitFor([&] { return second.ended(); }, 8000));
    ASSERT_TRUE(second.failures.isEmpty());
    EXPECT_EQ(second.result.value("code").toString(), "A00000");
    EXPECT_EQ(cloud->refreshCount(), 1);
    EXPECT_EQ(cloud->authorizeCount(), 1);
}

TEST_F(VideoCloudTest, PausesResumesAndFinishes)
{
    ASSERT_TRUE(authorize());
    cloud->setPartDelayMs(120);
    UploadRecord r;
    upload(r);
    // The opening report of 0.0 does not satisfy this. One full part is 16384 / 164617, about 0.1
    // of the file, so the pause comes after real data has been sent but well before the end.
    ASSERT_TRUE(waitFor([&] { return !r.progress.isEmpty() && r.progress.last() > 0.05; }, 8000));
    bool paused = false;
    client->pause(r.started.value(0), [&] { paused = true; }, {});
    ASSERT_TRUE(waitFor([&] { return paused; }, 8000));
    const int partsAtPause = cloud->partCount();
    const int reportsAtPause = int(r.progress.size());
    // 500 ms is more than four part delays of 120 ms, so an upload that was still running would
    // have changed the counts.
    spin(500);
    EXPECT_EQ(cloud->partCount(), partsAtPause);
    EXPECT_EQ(int(r.progress.size()), reportsAtPause);
    EXPECT_FALSE(r.ended());

    cloud->setPartDelayMs(0);
    bool resumed = false;
    client->resume(r.started.value(0), [&] { resumed = true; }, {});
    // Checked without a wait, because resume calls its success callback before it returns. Pause,
    // by contrast, is waited for.
    EXPECT_TRUE(resumed);
    ASSERT_TRUE(waitFor([&] { return r.ended(); }, 8000));
    ASSERT_TRUE(r.failures.isEmpty());
    EXPECT_EQ(cloud->storedFile(r.completedId), movieBytes);
}

TEST_F(VideoCloudTest, CancelsAnUploadInFlight)
{
    ASSERT_TRUE(authorize());
    cloud->setPartDelayMs(150);
    UploadRecord r;
    upload(r);
    ASSERT_TRUE(waitFor([&] { return !r.started.isEmpty(); }, 8000));
    bool cancelled = false;
    client->cancel(r.started[0], [&] { cancelled = true; }, {});
    ASSERT_TRUE(waitFor([&] { return cancelled; }, 8000));
    EXPECT_EQ(cloud->cancelCount(), 1);
    // Two part delays of 150 ms, time enough for a leftover part or a late callback to show
    // itself.
    spin(300);
    EXPECT_FALSE(r.ended());
    EXPECT_TRUE(client->uploads().isEmpty());
    EXPECT_TRUE(cloud->storedFile(r.started[0]).isEmpty());
    // Nothing left to cancel, pause or resume.
    QString error;
    // The unknown id is reported within the call itself, so the error can be compared at once.
    client->cancel(r.started[0], {}, [&](const VideoCloudError& e) { error = e.code; });
    EXPECT_EQ(error, kVideoCloudNoSuchUpload);
}

TEST_F(VideoCloudTest, ARefusedCancelLeavesTheUploadRunningToItsEnd)
{
    ASSERT_TRUE(authorize());
    cloud->setPartDelayMs(60);
    UploadRecord r;
    upload(r);
    ASSERT_TRUE(waitFor([&] { return !r.started.isEmpty(); }, 8000));
    cloud->setCancelFails(true);
    QString refused;
    // Both outcomes fill the string, so the wait ends either way and an unexpected success shows
    // up as "ok" in the comparison.
    client->cancel(r.started[0], [&] { refused = "ok"; }, [&](const VideoCloudError& e) { refused = e.code; });
    ASSERT_TRUE(waitFor([&] { return !refused.isEmpty(); }, 8000));
    EXPECT_EQ(refused, "A00500");
    EXPECT_EQ(client->uploads(), QStringList{r.started[0]});
    // It goes on where it stood, every byte once.
    ASSERT_TRUE(waitFor([&] { return r.ended(); }, 8000));
    ASSERT_TRUE(r.failures.isEmpty()) << r.failures[0].code.toStdString();
    EXPECT_EQ(r.completedId, r.started[0]);
    EXPECT_EQ(cloud->storedFile(r.completedId), movieBytes);
    EXPECT_TRUE(client->uploads().isEmpty());
    // The finished file can still be dropped.
    cloud->setCancelFails(false);
    bool cancelled = false;
    client->cancel(r.completedId, [&] { cancelled = true; }, {});
    ASSERT_TRUE(waitFor([&] { return cancelled; }));
    EXPECT_TRUE(cloud->storedFile(r.completedId).isEmpty());
    // The refused request counts as well: one during the upload, one for the finished file.
    EXPECT_EQ(cloud->cancelCount(), 2);
}

TEST_F(VideoCloudTest, FailureMidUploadEndsTheUpload)
{
    ASSERT_TRUE(authorize());
    cloud->failUploadPartOnce(3);
    UploadRecord r;
    upload(r);
    ASSERT_TRUE(waitFor([&] { return r.ended(); }, 8000));
    ASSERT_EQ(r.failures.size(), 1);
    EXPECT_EQ(r.failures[0].code, kVideoCloudNetworkError);
    EXPECT_TRUE(r.completedId.isEmpty());
    // Even with three full parts sent, progress would be 49152 / 164617, about 0.3, so a failure
    // around the third part stays below one half.
    EXPECT_LT(r.progress.last(), 0.5);
    EXPECT_TRUE(client->uploads().isEmpty());
}

TEST_F(VideoCloudTest, ResolvesPlayAddressesOfAStoredFile)
{
    ASSERT_TRUE(authorize());
    UploadRecord r;
    upload(r);
    ASSERT_TRUE(waitFor([&] { return r.ended(); }, 8000));
    ASSERT_FALSE(r.completedId.isEmpty());

    QJsonObject addresses;
    client->fetchPlayAddresses(r.completedId, "1", [&](const QString&, const QJsonObject& a) { addresses = a; }, {});
    ASSERT_TRUE(waitFor([&] { return !addresses.isEmpty(); }));
    QStringList candidates;
    // The answer is an object of groups, each an object whose values are addresses. Flattening
    // them yields two candidates in all.
    for (const QJsonValue& group : addresses)
        for (const QJsonValue& v : group.toObject())
            candidates << v.toString();
    ASSERT_EQ(candidates.size(), 2);

    // Only the first candidate is broken, so one answer can show both a failing resolution and a
    // working one.
    cloud->setBrokenVirtualAddresses({candidates[0]});
    QString failed;
    client->fetchTrueAddress(candidates[0], r.completedId, {}, [&](const VideoCloudError& e) { failed = e.code; });
    ASSERT_TRUE(waitFor([&] { return !failed.isEmpty(); }));
    EXPECT_NE(failed, kVideoCloudOk);

    QString play;
    client->fetchTrueAddress(candidates[1], r.completedId, [&](const QString&, const QString& url) { play = url; }, {});
    ASSERT_TRUE(waitFor([&] { return !play.isEmpty(); }));
    QNetworkAccessManager nam;
    QNetworkReply* reply = nam.get(QNetworkRequest(QUrl(play)));
    ASSERT_TRUE(waitFor([&] { return reply->isFinished(); }));
    // Fetching the resolved address with a plain network manager proves that it leads to the very
    // bytes uploaded.
    EXPECT_EQ(reply->readAll(), movieBytes);
    reply->deleteLater();

    QString unknown;
    client->fetchPlayAddresses("nosuchfile", "1", {}, [&](const VideoCloudError& e) { unknown = e.code; });
    ASSERT_TRUE(waitFor([&] { return !unknown.isEmpty(); }));
    // An unknown file must not look like a rejected token, or a caller could not tell that a
    // refresh will not help.
    EXPECT_NE(unknown, kVideoCloudTokenRejected);
}

TEST_F(VideoCloudTest, LogoutRefusalsAndBadFiles)
{
    cloud->setAuthorizeFails(true);
    QString code;
    client->authorize({}, [&](const QString&, const VideoCloudError& e) { code = e.code; });
    ASSERT_TRUE(waitFor([&] { return !code.isEmpty(); }));
    EXPECT_NE(code, kVideoCloudOk);
    EXPECT_TRUE(client->accessToken().isEmpty());
    cloud->setAuthorizeFails(false);

    ASSERT_TRUE(authorize());
    bool out = false;
    client->logout([&] { out = true; });
    // Logout finishes within the call, clearing both tokens and the expiry, so nothing is waited
    // for.
    EXPECT_TRUE(out);
    EXPECT_TRUE(client->accessToken().isEmpty());
    EXPECT_TRUE(client->refreshToken().isEmpty());
    EXPECT_FALSE(client->expiry().isValid());
    // Without a token the cloud answers "A21327".
    UploadRecord r;
    upload(r);
    ASSERT_TRUE(waitFor([&] { return r.ended(); }));
    // value(0) yields a default error when the list is empty, so the comparison fails instead of
    // the index going out of range.
    EXPECT_EQ(r.failures.value(0).code, kVideoCloudTokenRejected);
    // A refresh token the cloud does not know.
    code.clear();
    // The code was emptied just before, because the wait below looks for a non-empty string and
    // would otherwise end on the earlier error.
    client->refresh("bogus", {}, [&](const QString&, const VideoCloudError& e) { code = e.code; });
    ASSERT_TRUE(waitFor([&] { return !code.isEmpty(); }));
    EXPECT_EQ(code, kVideoCloudTokenRejected);
    // A missing movie file.
    ASSERT_TRUE(authorize());
    // upload() reads this member when called, so changing it redirects the helper. The new
    // authorization before it restores the token lost at logout; without that the failure could
    // come from the token and not from the file.
    movie = m_sandbox->root() + "/nothing.mov";
    UploadRecord missing;
    upload(missing);
    ASSERT_TRUE(waitFor([&] { return missing.ended(); }));
    EXPECT_EQ(missing.failures.value(0).code, kVideoCloudFileError);
}

} // namespace
