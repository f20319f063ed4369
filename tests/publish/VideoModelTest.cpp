// The video-cloud gate against the video cloud beside the fixture service.
#include "platform/foundation/UserDefaults.h"
#include "tests/publish/PublishTestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>

using testing_support::spin;
using testing_support::waitFor;

namespace {

// Drives a VBVideoModel through uploads, play-address lookups, token refreshes and logout, then
// compares what its callbacks, the recorded prompts and the video cloud's own counters say. A test
// builds its own model, whose constructor takes up whatever authorisation the secret store holds,
// so a second model in the same test stands for a restart. Operations are asynchronous: a helper
// starts one, the callbacks fill a local record, and the test waits for its ended() before
// checking. Several tests first store a video so that the model already holds a token when the
// cloud begins to refuse it.
const QString kAuthorizeFailed = "text:视频服务器认证错误，请检查网络";
const QString kUploadFailed = "text:视频上传失败，请检查网络~~~";
const QString kAddressFailed = "text:视频地址获取失败~";

// One upload's reports.
struct Upload {
    // One id per start, so an upload that begins anew leaves two entries here.
    QStringList started;
    QList<double> fractions;
    QString completedId;
    QJsonObject result;
    int failures = 0;
    // Either outcome ends the wait. A completion with an empty id would not count, and the wait
    // would time out.
    bool ended() const { return !completedId.isEmpty() || failures > 0; }
};

class VideoModelTest : public PublishTest {
protected:
    // Starts an upload and returns at once. The callbacks hold a reference to `u`, so it has to
    // outlive the operation.
    void upload(VBVideoModel& model, const QUrl& movie, Upload& u, const QString& description = QString())
    {
        // Small parts make even short movies report progress several times: 50000 bytes are three
        // full parts of 16384 and a rest of 848.
        model.client()->setPartSize(16 * 1024);
        model.videoTrueUploadWithParams(
            {{"filePath", movie.toLocalFile()}, {"fileType", "clip.mov"}, {"description", description}},
            [&u](const QString&, const QString& id) { u.started << id; },
            [&u](const QString&, double f) { u.fractions << f; },
            [&u](const QString& id, const QJsonObject& result) {
                u.completedId = id;
                u.result = result;
            },
            [&u](const QString&, const platform::vendors::VideoCloudError&) { ++u.failures; });
    }
    // A video stored in the cloud, by file id.
    QString storedVideo(VBVideoModel& model)
    {
        Upload u;
        // The counter gives each source movie its own name, stored1.mov, then stored2.mov, so a
        // second call does not overwrite the first file.
        upload(model, movieFile(20000, QStringLiteral("stored%1.mov").arg(++m_stored)), u);
        EXPECT_TRUE(waitFor([&] { return u.ended(); }));
        // Empty when the upload failed, since ended() is also true after a failure. As a side
        // effect, success leaves the model authorised.
        return u.completedId;
    }
    struct Lookup {
        QString address;
        int failures = 0;
        // An empty address is not an answer, so a lookup ends only with a real address or a
        // failure.
        bool ended() const { return !address.isEmpty() || failures > 0; }
    };
    void lookUp(VBVideoModel& model, const QString& fileId, Lookup& l)
    {
        model.videoURLFromFileID(fileId, [&l](const QString& a) { l.address = a; }, [&l] { ++l.failures; });
    }
    // Counts from the service's request log, which keeps growing during a test, so callers compare
    // the number before and after a lookup.
    int resolveRequests() const
    {
        int n = 0;
        // The comparison adds 1 for a matching path and 0 otherwise. A prefix match also takes
        // paths that continue after it.
        for (const auto& r : m_service->httpRequests())
            n += r.path.startsWith(QLatin1String("/vcop/file/resolve"));
        return n;
    }
    int m_stored = 0;
};

TEST_F(VideoModelTest, AuthorisesFirstAndKeepsTheTokensInTheSecretStore)
{
    VBVideoModel model;
    // The sandbox starts without stored tokens, so the single authorisation counted below must
    // come from the upload itself.
    EXPECT_TRUE(model.client()->accessToken().isEmpty());
    const QUrl movie = movieFile(50000);
    Upload u;
    upload(model, movie, u);
    ASSERT_TRUE(waitFor([&] { return u.ended(); }));
    EXPECT_EQ(m_outside->authorizeCount(), 1);
    ASSERT_EQ(u.started.size(), 1);
    EXPECT_EQ(u.completedId, u.started.first());
    EXPECT_EQ(u.result.value("code").toString(), "A00000");
    EXPECT_FALSE(u.fractions.isEmpty());
    EXPECT_EQ(m_outside->storedFile(u.completedId).size(), 50000);
    // No description: the default one names the file too.
    const auto meta = m_outside->uploadMetadata(u.completedId);
    EXPECT_EQ(meta.value("file_name"), VBVideoModel::kDefaultDescription);
    EXPECT_EQ(meta.value("description"), VBVideoModel::kDefaultDescription);
    EXPECT_TRUE(prompts().isEmpty());

    // The tokens are secrets: in the secret store, not in the defaults.
    const QString stored = platform::SecretStore::secret(VBVideoModel::kAuthDataKey);
    const QJsonObject auth = QJsonDocument::fromJson(stored.toUtf8()).object();
    EXPECT_EQ(auth.value("access_token").toString(), model.client()->accessToken());
    EXPECT_FALSE(platform::UserDefaults::standard().objectForKey(VBVideoModel::kAuthDataKey).isValid());
    // Writes the defaults out first, so the file read next shows their present state and not an
    // older one.
    platform::UserDefaults::standard().synchronize();
    QFile defaults(platform::UserDefaults::standard().filePath());
    // The file may not exist when nothing was written to the defaults; there is then nothing to
    // search for the token.
    if (defaults.open(QIODevice::ReadOnly)) {
        EXPECT_FALSE(defaults.readAll().contains(model.client()->accessToken().toUtf8()));
    }

    // The next start applies them again and needs no authorisation.
    VBVideoModel next;
    EXPECT_EQ(next.client()->accessToken(), model.client()->accessToken());
    EXPECT_EQ(next.client()->refreshToken(), model.client()->refreshToken());
    Upload second;
    upload(next, movie, second, QStringLiteral("散步"));
    ASSERT_TRUE(waitFor([&] { return second.ended(); }));
    // Still 1, as before the second model was made: its upload ran on the stored token.
    EXPECT_EQ(m_outside->authorizeCount(), 1);
    EXPECT_EQ(m_outside->uploadMetadata(second.completedId).value("description"), "散步");
}

TEST_F(VideoModelTest, ASecretStoreThatRefusesKeepsTheTokensInMemory)
{
    // The store refuses every write: a file stands where its folder should be.
    const QString folder = QFileInfo(platform::SecretStore::filePath()).absolutePath();
    // The folder has to go first, because a file cannot be created under a name that a directory
    // holds.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Proves that the setup works. If this write succeeded, the rest of the test would pass
    // without meeting a refusing store.
    ASSERT_FALSE(platform::SecretStore::setSecret(QStringLiteral("probe"), QStringLiteral("x")));

    VBVideoModel model;
    Upload u;
    upload(model, movieFile(50000), u);
    ASSERT_TRUE(waitFor([&] { return u.ended(); }));
    EXPECT_EQ(m_outside->authorizeCount(), 1);
    EXPECT_EQ(u.failures, 0);
    EXPECT_EQ(u.result.value("code").toString(), "A00000");
    EXPECT_FALSE(model.client()->accessToken().isEmpty());
    // Applying the authorisation again keeps the delivered one.
    const QString token = model.client()->accessToken();
    // The store has nothing to offer here, so this call must not replace the token in memory with
    // an empty one.
    model.configVCOPAuthData();
    EXPECT_EQ(model.client()->accessToken(), token);
    Upload second;
    upload(model, movieFile(30000, QStringLiteral("second.mov")), second);
    ASSERT_TRUE(waitFor([&] { return second.ended(); }));
    EXPECT_EQ(second.failures, 0);
    EXPECT_EQ(m_outside->authorizeCount(), 1);
    // The refused write stays silent: the member sees no prompt while uploads still work.
    EXPECT_TRUE(prompts().isEmpty());
}

TEST_F(VideoModelTest, OneRejectedTokenGivesOneRefreshAndANewUpload)
{
    VBVideoModel model;
    // Gets the token beforehand, so that the rejection below meets an upload already under way and
    // not the first authorisation.
    storedVideo(model);
    // The token is refused in the middle of the upload: the upload starts anew.
    m_outside->setPartDelayMs(30);
    Upload u;
    upload(model, movieFile(200000), u);
    // Three progress reports show that parts are going through, while 200000 bytes at 16384 a part
    // need thirteen, so the rejection falls well before the end.
    ASSERT_TRUE(waitFor([&] { return u.started.size() == 1 && u.fractions.size() > 2; }));
    m_outside->rejectTokenOnce();
    // A longer limit, as the movie is sent almost twice with a delay on the parts.
    ASSERT_TRUE(waitFor([&] { return u.ended(); }, 15000));
    EXPECT_EQ(m_outside->refreshCount(), 1);
    ASSERT_EQ(u.started.size(), 2);
    // The new attempt gets a new file id, and completion reports that one. The full size stored
    // under it shows that the parts sent before the rejection were sent again.
    EXPECT_NE(u.started.at(0), u.started.at(1));
    EXPECT_EQ(u.completedId, u.started.at(1));
    EXPECT_EQ(u.failures, 0);
    EXPECT_EQ(m_outside->storedFile(u.completedId).size(), 200000);
    EXPECT_TRUE(prompts().isEmpty());
}

TEST_F(VideoModelTest, ALastingRejectionEndsWithOnePromptAndOneFailure)
{
    VBVideoModel model;
    storedVideo(model);
    m_outside->setRejectTokens(true);
    Upload u;
    upload(model, movieFile(20000), u);
    ASSERT_TRUE(waitFor([&] { return u.ended(); }));
    // ended() turns true at the first failure. The extra time lets a second failure or prompt
    // arrive and be counted.
    spin(200);
    EXPECT_EQ(u.failures, 1);
    // One refresh per operation: when the renewed token is refused too, the model gives up instead
    // of refreshing in a loop.
    EXPECT_EQ(m_outside->refreshCount(), 1);
    EXPECT_EQ(prompts(), QStringList{kUploadFailed});

    // A lookup the same: one refresh, then its own prompt.
    Lookup l;
    lookUp(model, QStringLiteral("vf00000001"), l);
    ASSERT_TRUE(waitFor([&] { return l.ended(); }));
    spin(100);
    EXPECT_EQ(l.failures, 1);
    EXPECT_EQ(m_outside->refreshCount(), 2);
    // Only the last prompt is compared, because the upload's prompt is still in the list.
    EXPECT_EQ(prompts().last(), kAddressFailed);
}

TEST_F(VideoModelTest, AFailedAuthorisationEndsTheOperationOnce)
{
    m_outside->setAuthorizeFails(true);
    VBVideoModel model;
    Lookup l;
    lookUp(model, QStringLiteral("vf1"), l);
    ASSERT_TRUE(waitFor([&] { return l.ended(); }));
    spin(100);
    EXPECT_EQ(l.failures, 1);
    // The lookup shows the authorisation prompt alone, without the address prompt on top of it.
    EXPECT_EQ(prompts(), QStringList{kAuthorizeFailed});

    Upload u;
    upload(model, movieFile(5000), u);
    ASSERT_TRUE(waitFor([&] { return u.ended(); }));
    EXPECT_EQ(u.failures, 1);
    // The upload fails before the cloud has given it an id, so the start callback never runs.
    EXPECT_TRUE(u.started.isEmpty());

    // An authorisation that leaves no token is no authorisation either.
    m_outside->setAuthorizeFails(false);
    // The reply carries the same code as a successful upload, but its data has no access token.
    // The model therefore has to look at the token and not just at the code.
    m_service->setRawHandler("/vcop/oauth2/authorize", [](const fixture::HttpRequest&) {
        return fixture::Reply::raw(R"({"code":"A00000","data":{"refresh_token":"r"}})", "application/json");
    });
    Lookup again;
    lookUp(model, QStringLiteral("vf1"), again);
    ASSERT_TRUE(waitFor([&] { return again.ended(); }));
    spin(100);
    EXPECT_EQ(again.failures, 1);
    EXPECT_EQ(prompts().last(), kAuthorizeFailed);
}

TEST_F(VideoModelTest, ARefusedRefreshTokenLeadsToANewAuthorisation)
{
    VBVideoModel model;
    storedVideo(model);
    const int authorised = m_outside->authorizeCount();
    // The next refresh is refused once. The model must authorise anew and still report success to
    // the caller who asked for the refresh.
    m_outside->rejectRefreshOnce();
    bool refreshed = false;
    // The failure callback is left empty, so a failure shows up as the wait below timing out.
    model.refreshTokenSuccess([&](const QString&, const QJsonObject&) { refreshed = true; }, {});
    ASSERT_TRUE(waitFor([&] { return refreshed; }));
    EXPECT_EQ(m_outside->authorizeCount(), authorised + 1);
    EXPECT_TRUE(prompts().isEmpty());

    // A stored authorisation without refresh token: authorise, then refresh.
    platform::SecretStore::setSecret(VBVideoModel::kAuthDataKey,
                                     R"({"access_token":"vcop-access-1","refresh_token":null,"expires_in":5})");
    // The constructor reads the record just stored: the null refresh token becomes an empty
    // string, and the expiry comes through as 5.
    VBVideoModel restarted;
    EXPECT_TRUE(restarted.client()->refreshToken().isEmpty());
    EXPECT_EQ(restarted.client()->expiry().toInt(), 5);
    // Taken after the refused refresh above, so the last check counts only what the restarted
    // model does.
    const int refreshes = m_outside->refreshCount();
    refreshed = false;
    restarted.refreshTokenSuccess([&](const QString&, const QJsonObject&) { refreshed = true; }, {});
    ASSERT_TRUE(waitFor([&] { return refreshed; }));
    // Counted from the same starting value: one authorisation after the refused refresh, one more
    // for the missing refresh token.
    EXPECT_EQ(m_outside->authorizeCount(), authorised + 2);
    EXPECT_EQ(m_outside->refreshCount(), refreshes + 1);
}

TEST_F(VideoModelTest, PlayAddressLookups)
{
    VBVideoModel model;
    const QString fileId = storedVideo(model);
    ASSERT_FALSE(fileId.isEmpty());
    const QString play = baseUrl() + "/vcop/play/" + fileId + ".mp4";
    // One lookup: the addresses the cloud offers, those of them that do not resolve, and how many
    // resolve requests the model may make. An empty candidate list means the cloud's default ones;
    // `none` is what makes it offer nothing.
    struct Row {
        const char* name;
        QStringList candidates;
        QStringList broken;
        bool none;
        QString expected; // empty: failure
        int resolves;
    };
    const QString v = baseUrl() + "/vcop/virtual/" + fileId;
    // Candidates are tried in order until one resolves: with /a and /b broken, /c is the third
    // request and gives the play address. An http .m3u8 address is the answer itself and costs no
    // request, and an rtmp one is skipped without a request.
    const QList<Row> rows = {
        {"the default candidates", {}, {}, false, play, 1},
        {"a stream address as it is", {"http://cdn.example/live/a.m3u8", v + "/x"}, {}, false,
         "http://cdn.example/live/a.m3u8", 0},
        {"broken candidates, then a good one", {v + "/a", v + "/b", v + "/c"}, {v + "/a", v + "/b"}, false, play, 3},
        {"a stream address that is not http is passed over", {"rtmp://cdn.example/a.m3u8", v + "/c"}, {}, false, play, 1},
        {"every candidate broken", {v + "/a", v + "/b"}, {v + "/a", v + "/b"}, false, {}, 2},
        {"no candidate", {}, {}, true, {}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The rows share one model and one prompt list, so an earlier row's failure prompt would
        // spoil the exact comparison below.
        m_prompts->shown.clear();
        m_outside->setVirtualAddresses(row.candidates);
        m_outside->setBrokenVirtualAddresses(row.broken);
        m_outside->setNoVirtualAddresses(row.none);
        const int resolvesBefore = resolveRequests();
        Lookup l;
        lookUp(model, fileId, l);
        ASSERT_TRUE(waitFor([&] { return l.ended(); }));
        spin(50);
        EXPECT_EQ(l.address, row.expected);
        EXPECT_EQ(l.failures, row.expected.isEmpty() ? 1 : 0);
        EXPECT_EQ(resolveRequests() - resolvesBefore, row.resolves);
        EXPECT_EQ(prompts(), row.expected.isEmpty() ? QStringList{kAddressFailed} : QStringList{});
    }
}

TEST_F(VideoModelTest, LookupsAtOnceKeepTheirOwnCandidates)
{
    VBVideoModel model;
    const QString first = storedVideo(model);
    const QString second = storedVideo(model);
    const QString v = baseUrl() + "/vcop/virtual/";
    // The first candidate of each is broken: each must go on to its own second.
    m_outside->setNoVirtualAddresses(false);
    // Builds the candidates from the requested file id, so the two lookups receive different
    // lists. `v` is captured by value because the handler runs after this statement.
    m_service->setRawHandler("/vcop/file/urls", [v](const fixture::HttpRequest& r) {
        const QString id = r.queryValue("file_id");
        const QJsonObject inner{{"1", v + id + "/broken"}, {"2", v + id + "/good"}};
        return fixture::Reply::raw(QJsonDocument(QJsonObject{{"code", "A00000"}, {"data", QJsonObject{{"mp4", inner}}}})
                                       .toJson(QJsonDocument::Compact),
                                   "application/json");
    });
    m_outside->setBrokenVirtualAddresses({v + first + "/broken", v + second + "/broken"});
    Lookup a, b;
    lookUp(model, first, a);
    // Started before the first has been answered. If the model kept one candidate list for both, a
    // lookup could go on to the other's second candidate and end with the wrong video's address.
    lookUp(model, second, b);
    ASSERT_TRUE(waitFor([&] { return a.ended() && b.ended(); }));
    EXPECT_EQ(a.address, baseUrl() + "/vcop/play/" + first + ".mp4");
    EXPECT_EQ(b.address, baseUrl() + "/vcop/play/" + second + ".mp4");
    EXPECT_TRUE(prompts().isEmpty());
}

TEST_F(VideoModelTest, AfterLogoutTheNextOperationAuthorises)
{
    VBVideoModel model;
    const QString fileId = storedVideo(model);
    // Copied before the logout, which empties the client's token.
    const QString token = model.client()->accessToken();
    bool out = false;
    model.VCOPLogoutSuccess([&] { out = true; });
    // Checked without waiting: the logout calls back before it returns.
    EXPECT_TRUE(out);
    EXPECT_TRUE(model.client()->accessToken().isEmpty());
    EXPECT_TRUE(model.client()->refreshToken().isEmpty());
    // The stored authorisation stays for the next launch.
    EXPECT_TRUE(platform::SecretStore::secret(VBVideoModel::kAuthDataKey).contains(token));
    const int authorised = m_outside->authorizeCount();
    Lookup l;
    lookUp(model, fileId, l);
    ASSERT_TRUE(waitFor([&] { return l.ended(); }));
    EXPECT_FALSE(l.address.isEmpty());
    // The lookup authorises anew, although the old authorisation is still in the secret store. A
    // logout is not undone by reading it back.
    EXPECT_EQ(m_outside->authorizeCount(), authorised + 1);
}

} // namespace
