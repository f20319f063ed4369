// The head row's media: the GIF download and its cache, the inline videos,
// the event badge; and offscreen pictures of the page.
#include "tests/wall_detail/DetailTestSupport.h"
#include "tests/support/PictureSupport.h"

#include "platform/foundation/Clock.h"
#include "platform/media/MoviePlayer.h"
#include "widgets/BNGifView.h"
#include "widgets/BNRotatingImageView.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>

using namespace platform;
using namespace wall_detail_test;
using testing_support::waitFor;

namespace {

// Gives an empty array when the fixture file cannot be opened. A test that needs the real bytes
// checks for that first, or it would serve an empty body and fail later for an unclear reason.
QByteArray demoGif()
{
    QFile f(fixture::demoFilesDirectory() + QStringLiteral("/demo/dance.gif"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Builds a complete code-0 reply for pic/getPicByid, in which just the path varies. The 320 x 240
// size matches the width of the page, so the media is laid out unscaled, and the id 88 is the one
// the tests open.
QJsonObject gifItem(const QString& path)
{
    return {{"bstatus", QJsonObject{{"code", 0}}},
            {"obj", QJsonObject{{"id", 88}, {"woid", 5}, {"itemtype", "gif"}, {"width", 320}, {"height", 240},
                                {"path", path}}}};
}

} // namespace

TEST_F(DetailTest, GifDownloadCountsUpAndIsPlayedFromTheCacheNextTime)
{
    const QByteArray gif = demoGif();
    ASSERT_FALSE(gif.isEmpty());
    int hits = 0;
    service().setRawHandler(QStringLiteral("/slow/"), [&hits, gif](const fixture::HttpRequest&) {
        ++hits;
        fixture::Reply r = fixture::Reply::raw(gif, "image/gif");
        // The rounding up gives at most four chunks: 1000 bytes go out as 251, 251, 251 and 247.
        // With 60 ms between them the percentage has time to show values on the way to 100.
        r.chunkSize = int(gif.size() / 4 + 1);
        r.chunkDelayMs = 60;
        return r;
    });
    const QString path = baseUrl() + QStringLiteral("/slow/dance.gif");
    service().enqueue(QStringLiteral("pic/getPicByid"), fixture::Reply::json(gifItem(path)));
    auto* page = open(88);
    ContentDetailCell* cell = head(page);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->gifView()->frame(), QRectF(0, 61, 320, 240));
    EXPECT_TRUE(cell->activityIndicator()->isAnimating());
    QStringList seen;
    // The condition also samples the label: each poll notes the text when it differs from the last
    // one noted. Polling can miss a value, so the checks below pin just the final one to 100 and
    // hold the others to the range 0 to 100.
    ASSERT_TRUE(waitFor([&] {
        const QString t = cell->percentLabel()->text();
        if (!t.isEmpty() && (seen.isEmpty() || seen.last() != t))
            seen << t;
        return cell->gifView()->isPreparedToPlay();
    }));
    EXPECT_EQ(seen.last(), QStringLiteral("100"));
    for (const QString& s : seen) {
        bool ok = false;
        const int v = s.toInt(&ok);
        EXPECT_TRUE(ok && v >= 0 && v <= 100) << s.toStdString();
    }
    EXPECT_FALSE(cell->activityIndicator()->isAnimating());
    const QString cached = VBUtility::localCachePathFromURLRequest(ImageRequest::imageRequest(QUrl(path)));
    // The view being ready does not prove that the cache file is in place, so the file is waited
    // for before its bytes are compared with what was served.
    ASSERT_TRUE(waitFor([&] { return QFile::exists(cached); }));
    QFile f(cached);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), gif);
    m_navi->popViewController(false);

    // The next opening plays the file with no request and no spinner left turning.
    service().enqueue(QStringLiteral("pic/getPicByid"), fixture::Reply::json(gifItem(path)));
    page = open(88);
    cell = head(page);
    ASSERT_TRUE(waitFor([&] { return cell->gifView()->isPreparedToPlay(); }));
    EXPECT_FALSE(cell->activityIndicator()->isAnimating());
    // Still one hit after two openings: the handler counts the requests that reach the service, so
    // this shows that the second page played from the file.
    EXPECT_EQ(hits, 1);
}

TEST_F(DetailTest, AGifOverTheDecodeBudgetShowsItsFirstFrameWithoutHoldingThePage)
{
    // A few kilobytes that would expand to 500 frames of 16 million pixels
    // each: the page shows the first frame and stays live meanwhile.
    const QByteArray bomb = testing_support::canvasGif(4000, 4000, 500);
    // At four bytes a pixel one such frame takes 64 MB and the 500 together 32 GB, so decoding
    // them in full is out of the question on an ordinary machine.
    service().setRawHandler(QStringLiteral("/bomb/"), [bomb](const fixture::HttpRequest&) {
        return fixture::Reply::raw(bomb, "image/gif");
    });
    const QString path = baseUrl() + QStringLiteral("/bomb/x.gif");
    service().enqueue(QStringLiteral("pic/getPicByid"), fixture::Reply::json(gifItem(path)));
    auto* page = open(88);
    ContentDetailCell* cell = head(page);
    ASSERT_NE(cell, nullptr);
    // While the frames are decoded the main thread goes on: timers fire.
    int ticks = 0;
    // The timer fires on this thread's event loop, so ticks are counted only while that loop
    // turns. The check below asks just for more than zero, because the number depends on the speed
    // of the machine.
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(5);
    // Even the first frame has 16 million pixels to decode and scale down, hence a wait of 20
    // seconds.
    ASSERT_TRUE(waitFor([&] { return cell->gifView()->isPreparedToPlay(); }, 20000));
    EXPECT_EQ(cell->gifView()->frameItems()->mediaType, BNFrameItems::Still);
    EXPECT_EQ(cell->gifView()->frameImages().size(), 1);
    // 320 points at two pixels a point make 640 pixels, the widest picture the view can use.
    EXPECT_LE(cell->gifView()->frameImages().first().pixels().width(), 640) << "scaled to the 320-point view";
    EXPECT_FALSE(cell->gifView()->image().isNull());
    EXPECT_FALSE(cell->activityIndicator()->isAnimating());
    EXPECT_GT(ticks, 0);
    // Going over the budget is no failure: the member sees a still picture and no message, unlike
    // the broken downloads further down.
    EXPECT_TRUE(m_prompts->shown.isEmpty());
}

TEST_F(DetailTest, ReloadsLeaveAPlayingOrAFailedGifAsItIs)
{
    const QByteArray gif = demoGif();
    int hits = 0;
    // One handler serves both halves of the test and counts both addresses together. The total is
    // therefore 1 after the playing gif and 2 after the missing one.
    service().setRawHandler(QStringLiteral("/gifs/"), [&hits, gif](const fixture::HttpRequest& r) {
        ++hits;
        if (r.path.endsWith(QLatin1String("gone.gif")))
            return fixture::Reply::httpStatus(404, "none");
        return fixture::Reply::raw(gif, "image/gif");
    });
    // Playing: a praise's reload neither reads nor decodes the file again.
    service().enqueue(QStringLiteral("pic/getPicByid"), fixture::Reply::json(gifItem(baseUrl() + "/gifs/dance.gif")));
    // Without a member the tap on the praise button would lead to the login tips and there would
    // be no reload to test.
    logIn(1001);
    auto* page = open(88);
    ContentDetailCell* cell = head(page);
    ASSERT_TRUE(waitFor([&] { return cell->gifView()->isPreparedToPlay(); }));
    // The handle to the frames is kept and compared after the reloads. Equal handles mean the same
    // frame set is still in use, where a second decoding would have made a new one.
    const auto frames = cell->gifView()->frameItems();
    tap(cell->mengButtonView());
    settle(page);
    // A second reload asked of the table directly, so that the result does not hang on the praise
    // alone.
    page->detailTable()->reloadData();
    settle(page);
    EXPECT_EQ(head(page), cell);
    EXPECT_EQ(cell->gifView()->frameItems(), frames);
    EXPECT_TRUE(cell->gifView()->isAnimating());
    EXPECT_FALSE(cell->activityIndicator()->isAnimating());
    EXPECT_EQ(hits, 1);
    m_navi->popViewController(false);

    // Failed: reloads neither fetch it again nor say so again.
    m_prompts->shown.clear();
    service().enqueue(QStringLiteral("pic/getPicByid"), fixture::Reply::json(gifItem(baseUrl() + "/gifs/gone.gif")));
    page = open(88);
    ASSERT_TRUE(waitFor([&] { return !m_prompts->shown.isEmpty(); }));
    for (int i = 0; i < 3; ++i) {
        page->detailTable()->reloadData();
        settle(page);
    }
    // That something does not happen cannot be waited for, so the test gives a late request or
    // prompt 200 ms to show up before it counts.
    testing_support::spin(200);
    EXPECT_EQ(hits, 2);
    EXPECT_EQ(m_prompts->shown.count(QStringLiteral("text:GIF获取失败，请检查网络~")), 1);
    EXPECT_FALSE(head(page)->activityIndicator()->isAnimating());
}

TEST_F(DetailTest, GifFailuresStopTheSpinnerAndPromptOnce)
{
    const QByteArray gif = demoGif();
    // The reply is a function rather than a value because a row may be asked for more than one:
    // the cut connection is answered three times.
    struct Row {
        const char* name;
        std::function<fixture::Reply()> reply;
        // A dropped connection is asked for again twice, which makes three hits. A 404, a body
        // that is no picture and a body over the cap are answers, and those are not asked for
        // again.
        int expectedHits;
        bool plays;
    };
    // The last row is one byte longer than kGifMaxBytes, the smallest body that goes over the cap.
    const Row rows[] = {
        {"not_found", [] { return fixture::Reply::httpStatus(404, "none"); }, 1, false},
        {"cut_short", [] { return fixture::Reply::dropConnection(); }, 3, false},
        {"not_a_picture", [] { return fixture::Reply::raw("hello", "image/gif"); }, 1, false},
        {"over_the_cap",
         [] { return fixture::Reply::raw(QByteArray(ContentDetailCell::kGifMaxBytes + 1, 'G'), "image/gif"); }, 1,
         false},
    };
    int n = 0;
    for (const Row& r : rows) {
        int hits = 0;
        // A prefix for each row keeps the handlers apart, since each one counts into its own row's
        // variable. It also gives each row a new address, so nothing cached for an earlier row can
        // answer.
        const QString prefix = QStringLiteral("/bad%1/").arg(n++);
        auto reply = r.reply;
        service().setRawHandler(prefix, [&hits, reply](const fixture::HttpRequest&) {
            ++hits;
            return reply();
        });
        m_prompts->shown.clear();
        service().enqueue(QStringLiteral("pic/getPicByid"), fixture::Reply::json(gifItem(baseUrl() + prefix + "x.gif")));
        auto* page = open(88);
        ContentDetailCell* cell = head(page);
        // The dropped connection prompts after its third attempt, so the wait is longer than
        // usual.
        ASSERT_TRUE(waitFor([&] { return !m_prompts->shown.isEmpty(); }, 8000)) << r.name;
        testing_support::spin(200);
        // Comparing the whole list after the extra 200 ms catches a repeated prompt as well as a
        // different one.
        EXPECT_EQ(m_prompts->shown, QStringList{QStringLiteral("text:GIF获取失败，请检查网络~")}) << r.name;
        EXPECT_FALSE(cell->activityIndicator()->isAnimating()) << r.name;
        EXPECT_FALSE(cell->gifView()->isPreparedToPlay()) << r.name;
        EXPECT_EQ(hits, r.expectedHits) << r.name;
        m_navi->popViewController(false);
    }
    // An address that is neither http nor https is not fetched.
    for (const char* address : {"file:///etc/passwd", "qrc:/dance.gif", "data:image/gif;base64,R0lGODlhAQABAAAAACw="}) {
        SCOPED_TRACE(address);
        m_prompts->shown.clear();
        service().enqueue(QStringLiteral("pic/getPicByid"), fixture::Reply::json(gifItem(QString::fromLatin1(address))));
        auto* page = open(88);
        // There is no wait for the prompt here: with no download to go through, the refusal has
        // been shown by the time open returns.
        EXPECT_EQ(m_prompts->shown, QStringList{QStringLiteral("text:GIF获取失败，请检查网络~")});
        EXPECT_FALSE(head(page)->gifView()->isPreparedToPlay());
        m_navi->popViewController(false);
    }
}

TEST_F(DetailTest, CloudVideoPlaysAtOnceAndReportsOnceWhenNotPrepared)
{
    // Points the outside video addresses at the fixture service, so that the test does not depend
    // on the network.
    platform::vendors::setOutsideBaseUrl(QUrl(baseUrl()));
    logIn(1001);
    auto* page = open(kCloudVideoItem);
    ContentDetailCell* cell = head(page);
    ASSERT_NE(cell, nullptr);
    // The cap is the 548-point app height less 180, so a tall video gets 368 points here.
    EXPECT_EQ(cell->contentImageView()->frame(), QRectF(0, 61, 320, 548 - 180)); // capped
    EXPECT_EQ(cell->videoFileID(), kCloudVideoFileId);
    // The stream's address is not there when the page opens but arrives later, unlike that of an
    // outside video, which the next test reads at once.
    ASSERT_TRUE(waitFor([cell] { return !cell->moviePlayer()->contentUrl().isEmpty(); }, 8000));
    EXPECT_TRUE(cell->moviePlayer()->contentUrl().toString().contains(kCloudVideoFileId));
    EXPECT_TRUE(cell->isVideoTimeoutPending() || cell->moviePlayer()->isPreparedToPlay());
    // The stream either gets ready or, 5 s after the start, is reported once.
    ASSERT_TRUE(waitFor([this, cell] {
        // Either end is accepted, because whether the stream gets ready depends on the media
        // support of the machine. The contents of a report are checked only if one was sent.
        return service().requestCount(QStringLiteral("common/report")) == 1 || cell->moviePlayer()->isPreparedToPlay();
    }, 8000));
    if (service().requestCount(QStringLiteral("common/report")) == 1) {
        const auto report = service().requests(QStringLiteral("common/report"))[0].business;
        EXPECT_EQ(report.value("itemId").toString(), kCloudVideoFileId);
        EXPECT_EQ(report.value("mtype").toString(), QStringLiteral("video"));
    }
    // A praise reloads the row without touching the video.
    const QUrl playing = cell->moviePlayer()->contentUrl();
    tap(cell->mengButtonView());
    settle(page);
    EXPECT_EQ(head(page)->moviePlayer()->contentUrl(), playing);
    testing_support::spin(200);
    // At most one, not exactly one: a stream that got ready sends none. A second report would mean
    // that the reload had started the timeout again.
    EXPECT_LE(service().requestCount(QStringLiteral("common/report")), 1);
    // Back stops every head row's player and clears its address.
    page->backButtonTapAction();
    EXPECT_TRUE(cell->moviePlayer()->contentUrl().isEmpty());
}

TEST_F(DetailTest, OutsideVideoPlaysItsStreamAndNeverReports)
{
    platform::vendors::setOutsideBaseUrl(QUrl(baseUrl()));
    auto* page = open(kOutsideVideoItem);
    ContentDetailCell* cell = head(page);
    EXPECT_EQ(cell->contentImageView()->frame(), QRectF(0, 61, 320, 180));
    // Read without a wait, since the cell builds this address from the item's own data.
    EXPECT_EQ(cell->moviePlayer()->contentUrl().toString().toStdString(),
              (baseUrl() + QStringLiteral("/player/getRealM3U8/vid/") + kOutsideVideoId + QStringLiteral("/type//video.m3u8"))
                  .toStdString());
    EXPECT_FALSE(cell->isVideoTimeoutPending());
    testing_support::spin(300);
    EXPECT_EQ(service().requestCount(QStringLiteral("common/report")), 0);

    // The id is one path segment; an address without one plays nothing.
    EXPECT_EQ(ContentDetailCell::outsideStreamUrl(QStringLiteral("http://v.example/a/b?c#d")).path(QUrl::FullyEncoded),
              QStringLiteral("/player/getRealM3U8/vid/b%3Fc%23d/type//video.m3u8"));
    // Nothing follows the last slash, so there is no id and the address comes out empty.
    EXPECT_TRUE(ContentDetailCell::outsideStreamUrl(QStringLiteral("http://v.example/")).isEmpty());
    EXPECT_EQ(ContentDetailCell::outsideStreamUrl(QStringLiteral("..")).path(QUrl::FullyEncoded),
              QStringLiteral("/player/getRealM3U8/vid/../type//video.m3u8"));
}

TEST_F(DetailTest, EventBadgeSitsOnThePicturesBottomLeftAtItsNaturalSize)
{
    auto* page = open(kPictureItem);
    ContentDetailCell* cell = head(page);
    ASSERT_EQ(cell->eventImageViews().size(), 1);
    ImageView* badge = cell->eventImageView();
    ASSERT_TRUE(waitFor([badge] { return !badge->image().isNull(); }));
    // The 110 x 54 pixels are shown at two pixels a point, which gives 55 x 27. The badge is a
    // subview of the picture, so y counts from the picture's top: 320 - 27 = 293.
    EXPECT_EQ(badge->frame(), QRectF(0, 320 - 27, 55, 27)); // 110 x 54 pixels
    EXPECT_EQ(badge->superview(), cell->contentImageView());
    // A reload replaces the badge rather than adding one.
    page->detailTable()->reloadData();
    settle(page);
    EXPECT_EQ(head(page)->eventImageViews().size(), 1);
}

// Offscreen pictures of the page for a look (written when BOBOWO_SHOTS is set).
class DetailShotTest : public DetailTest, public ::testing::WithParamInterface<int> {
protected:
    // Takes the place of the fixture's own screen height, so the same test runs once for each
    // height in the list at the end.
    qreal screenHeight() const override { return GetParam(); }
};

TEST_P(DetailShotTest, PictureAndVideoPages)
{
    platform::vendors::setOutsideBaseUrl(QUrl(baseUrl()));
    logIn(1001);
    // With the variable unset the directory is empty: the layout and size checks still run, but no
    // picture is written.
    const QString dir = qEnvironmentVariable("BOBOWO_SHOTS");
    for (qint64 id : {kPictureItem, kCloudVideoItem, kOutsideVideoItem}) {
        auto* page = open(id);
        // The video pages get more time than the picture page, for their player to start before
        // the shot.
        testing_support::spin(id == kPictureItem ? 600 : 1500);
        // Takes away prompts that could lie over the page in the picture.
        PromptManager::sharedInstance()->resetForTesting();
        page->detailTable()->layoutVisibleRows();
        ContentDetailCell* cell = head(page);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->contentImageView()->y(), 61);
        // The table's row and the page's own figure must agree, or the head row's blocks would be
        // cut off or leave a gap above the comments.
        EXPECT_EQ(page->detailTable()->rectForRowAtIndexPath(IndexPath{0, 0}).height(), page->headCellHight());
        const QImage shot = m_window->renderImage(2);
        // Rendered at two pixels a point: 640 x 1136 for the 568-point screen and 640 x 960 for
        // the 480-point one.
        EXPECT_EQ(shot.size(), QSize(640, int(2 * screenHeight())));
        if (!dir.isEmpty()) {
            shot.save(QStringLiteral("%1/detail-%2-%3.png").arg(dir).arg(id).arg(int(screenHeight())));
            // The lower half: praisers and comments.
            page->detailTable()->setContentOffset(QPointF(0, 380));
            page->detailTable()->layoutVisibleRows();
            testing_support::spin(300);
            m_window->renderImage(2).save(QStringLiteral("%1/detail-%2-%3-b.png").arg(dir).arg(id).arg(int(screenHeight())));
        }
        m_navi->popViewController(false);
    }
}

// The tall and the short phone screen. Less 20 points they give the app heights 548 and 460 that
// the row height tests use.
INSTANTIATE_TEST_SUITE_P(Heights, DetailShotTest, ::testing::Values(568, 480));
