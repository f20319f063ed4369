/*
 * Drives RemoteImage against a test service and checks where a view's picture comes from: memory
 * at once, then disk in the background, then a download. The tests point an ImageView at an
 * address, run the event loop until the view, the service's request log or the cache file shows
 * the result, and judge pictures by colour. Loads of one address share an operation as long as
 * some view still waits for it, and a view that has moved on must not receive the old result.
 * Memory cache and request log are shared state, so the order of clearing, waiting and counting
 * matters.
 */
#include "core/shell/RemoteImage.h"
#include "platform/foundation/Sandbox.h"
#include "tests/support/TestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <algorithm>
#include <memory>
#include <set>
#include <vector>

using fixture::Reply;

namespace {

// Fills one colour and encodes it into memory through a QBuffer that writes straight into bytes.
// JPEG is lossy, so the decoded colour may be off by a little, which looksLike allows for.
QByteArray jpegOf(const QColor& color, int size = 64)
{
    QImage img(size, size, QImage::Format_RGB32);
    img.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "JPEG", 95);
    return bytes;
}

// Compares the centre pixel alone, each channel within 11 steps: a red decoded as 254, 0, 0 passes
// for 255, 0, 0, while yellow differs by 255 in green. A null image is false for any colour, so
// the function can be polled before a picture is there.
bool looksLike(const platform::Image& image, const QColor& color)
{
    if (image.isNull())
        return false;
    const QColor c = image.pixels().pixelColor(image.pixels().width() / 2, image.pixels().height() / 2);
    return qAbs(c.red() - color.red()) < 12 && qAbs(c.green() - color.green()) < 12 && qAbs(c.blue() - color.blue()) < 12;
}

// Pictures served under "/img/<name>.jpg": red, green or blue; "slow-" ones
// answer after a while; anything else is not a picture.
class RemoteImageTest : public testing_support::ServiceTest {
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        // The memory cache lives as long as the process; a picture left by an earlier test could
        // answer a load that should reach the service.
        RemoteImageCache::shared().removeAllObjects();
        VBUtility::createImageCacheDirectoryIfNotExists();
        service().setRawHandler("/img/", [](const fixture::HttpRequest& r) {
            // Drops the five characters of "/img/". The colour is taken from the rest, red before
            // green, with blue for a name that has neither.
            const QString name = r.path.mid(5);
            QColor color = name.contains("red") ? QColor(Qt::red) : name.contains("green") ? QColor(Qt::green) : QColor(Qt::blue);
            if (name.contains("broken"))
                return Reply::raw("not a picture", "image/jpeg");
            if (name.contains("missing"))
                return Reply::httpStatus(404);
            Reply reply = Reply::raw(jpegOf(color), "image/jpeg");
            // 1200 ms leave room to act after the request has arrived and before its answer; waits
            // that must outlast it have to be longer.
            if (name.startsWith("slow-"))
                reply.delayMs = 1200;
            return reply;
        });
    }
    void TearDown() override
    {
        // Lets results still under way land first, so that they do not refill the cache after it
        // is emptied.
        testing_support::spin(100);
        RemoteImageCache::shared().removeAllObjects();
        ServiceTest::TearDown();
    }
    QUrl url(const QString& name) const { return QUrl(baseUrl() + "/img/" + name); }
    // Counts requests in the service's log, which grows when a request arrives, not when it is
    // answered. That is why a count of 1 is used below as the sign that a slow download is
    // running.
    int downloads(const QString& name) const
    {
        int n = 0;
        for (const auto& r : m_service->httpRequests())
            if (r.path == "/img/" + name)
                ++n;
        return n;
    }
    // Keeps overwriting last, so the latest match wins; without a match the caller gets a
    // default-made request.
    fixture::HttpRequest lastDownload(const QString& name) const
    {
        fixture::HttpRequest last;
        for (const auto& r : m_service->httpRequests())
            if (r.path == "/img/" + name)
                last = r;
        return last;
    }
    static bool cachedOnDisk(const QUrl& u)
    {
        return QFileInfo::exists(VBUtility::imageLocalCachePathFromURLRequest(ImageRequest::imageRequest(u)));
    }
};

TEST_F(RemoteImageTest, DownloadThenMemoryThenDiskAfterARestart)
{
    platform::ImageView view;
    const platform::Image placeholder = platform::Image::fromColor(Qt::yellow);
    RemoteImage::setImageWithURL(&view, url("red.jpg"), placeholder);
    EXPECT_TRUE(looksLike(view.image(), Qt::yellow)); // the placeholder while downloading
    ASSERT_TRUE(testing_support::waitFor([&] { return looksLike(view.image(), Qt::red); }));
    EXPECT_EQ(lastDownload("red.jpg").header("accept"), "image/*");
    EXPECT_FALSE(RemoteImage::isLoading(&view));
    // The file may appear later than the picture in the view. Without this wait, clearing the
    // memory below could leave neither cache with the picture and cause a second download.
    ASSERT_TRUE(testing_support::waitFor([&] { return cachedOnDisk(url("red.jpg")); }));

    // Memory: at once, no download.
    platform::ImageView second;
    RemoteImage::setImageWithURL(&second, url("red.jpg"), placeholder);
    // Checked without running the event loop: a memory hit sets the picture inside the call.
    EXPECT_TRUE(looksLike(second.image(), Qt::red));
    EXPECT_EQ(downloads("red.jpg"), 1);

    // A restart empties the memory; the disk answers, without the placeholder.
    RemoteImageCache::shared().removeAllObjects();
    platform::ImageView third;
    RemoteImage::setImageWithURL(&third, url("red.jpg"), placeholder);
    // Still null right after the call: the disk read has not come back, and a load served from
    // disk does not show the placeholder.
    EXPECT_TRUE(third.image().isNull());
    ASSERT_TRUE(testing_support::waitFor([&] { return looksLike(third.image(), Qt::red); }));
    EXPECT_EQ(downloads("red.jpg"), 1);
    EXPECT_EQ(RemoteImageCache::shared().count(), 1);
}

TEST_F(RemoteImageTest, AReloadPolicySkipsTheMemory)
{
    platform::ImageView view;
    RemoteImage::setImageWithURL(&view, url("green.jpg"));
    ASSERT_TRUE(testing_support::waitFor([&] { return looksLike(view.image(), Qt::green); }));
    ASSERT_TRUE(testing_support::waitFor([&] { return cachedOnDisk(url("green.jpg")); }));
    // With the file gone, memory alone holds the picture, so a second download proves that policy
    // 1 passed it over.
    QFile::remove(VBUtility::imageLocalCachePathFromURLRequest(ImageRequest::imageRequest(url("green.jpg"))));
    platform::ImageView other;
    RemoteImage::setImageWithURL(&other, url("green.jpg"), platform::Image(), 1);
    ASSERT_TRUE(testing_support::waitFor([&] { return looksLike(other.image(), Qt::green); }));
    EXPECT_EQ(downloads("green.jpg"), 2);
}

TEST_F(RemoteImageTest, ALateResultNeverReachesAViewThatMovedOn)
{
    platform::ImageView view;
    RemoteImage::setImageWithURL(&view, url("slow-red.jpg"));
    ASSERT_TRUE(testing_support::waitFor([&] { return downloads("slow-red.jpg") == 1; }));
    auto slowOp = RemoteImage::pendingOperation(&view);
    ASSERT_TRUE(slowOp);
    // Another view fetches the same slow picture and keeps waiting for it:
    // the download goes on for it alone.
    platform::ImageView keeper;
    RemoteImage::setImageWithURL(&keeper, url("slow-red.jpg"));
    RemoteImage::setImageWithURL(&view, url("blue.jpg"));
    // Asking for blue took view off the operation, but keeper still counts as waiting.
    EXPECT_FALSE(slowOp->isCancelled());
    ASSERT_TRUE(testing_support::waitFor([&] { return looksLike(keeper.image(), Qt::red); }, 8000));
    testing_support::spin(200);
    EXPECT_TRUE(looksLike(view.image(), Qt::blue));
    EXPECT_EQ(downloads("slow-red.jpg"), 1);

    // Once the last view waiting for a download moves on, it is cancelled.
    RemoteImageCache::shared().removeAllObjects();
    platform::ImageView alone;
    RemoteImage::setImageWithURL(&alone, url("slow-green.jpg"));
    ASSERT_TRUE(testing_support::waitFor([&] { return downloads("slow-green.jpg") == 1; }));
    auto lonelyOp = RemoteImage::pendingOperation(&alone);
    ASSERT_TRUE(lonelyOp);
    RemoteImage::setImageWithURL(&alone, url("blue.jpg"));
    EXPECT_TRUE(lonelyOp->isCancelled());

    // The disk path too: a read that finishes after the view moved on is dropped.
    RemoteImageCache::shared().removeAllObjects();
    platform::ImageView diskView;
    RemoteImage::setImageWithURL(&diskView, url("slow-red.jpg")); // on disk now: a background read
    // A disk read counts as loading too, though no download is running.
    EXPECT_TRUE(RemoteImage::isLoading(&diskView));
    RemoteImage::setImageWithURL(&diskView, url("blue.jpg"));   // also on disk
    ASSERT_TRUE(testing_support::waitFor([&] { return looksLike(diskView.image(), Qt::blue); }, 8000));
    testing_support::spin(500);
    EXPECT_TRUE(looksLike(diskView.image(), Qt::blue));
}

// Pins and rows showing one picture ask for it at once: one download and one
// decode serve them all, whenever they joined; one that moved on, was
// cancelled or went away changes nothing for the others.
TEST_F(RemoteImageTest, AskersOfOneAddressShareOneDownloadAndItsDecode)
{
    const platform::Image placeholder = platform::Image::fromColor(Qt::yellow);
    constexpr int kAskers = 40;
    std::vector<std::unique_ptr<platform::ImageView>> views;
    // Both blocks of an asker add to the same counter, so exactly 1 means one outcome, and a
    // success followed by a failure would show as 2.
    std::vector<int> blockCalls(kAskers, 0);
    std::vector<platform::Image> blockImages(kAskers);
    std::vector<bool> blockGotRequest(kAskers, false);
    auto ask = [&](int i) {
        // Every fourth asker, 1, 5, 9 up to 37, brings blocks: ten of the 40. For the other thirty
        // the view itself takes the picture.
        if (i % 4 == 1) {
            RemoteImage::setImageWithURL(
                views[i].get(), url("slow-red.jpg"), placeholder,
                [&, i](const ImageRequest* req, const platform::HttpOperation* resp, const platform::Image& img) {
                    ++blockCalls[i];
                    blockImages[i] = img;
                    blockGotRequest[i] = req && req->url == url("slow-red.jpg") && resp;
                },
                [&, i](auto&&...) { ++blockCalls[i]; });
        } else {
            RemoteImage::setImageWithURL(views[i].get(), url("slow-red.jpg"), placeholder);
        }
    };
    for (int i = 0; i < kAskers; ++i)
        views.push_back(std::make_unique<platform::ImageView>());
    for (int i = 0; i < kAskers / 2; ++i)
        ask(i);
    ASSERT_TRUE(testing_support::waitFor([&] { return downloads("slow-red.jpg") == 1; }));
    // Late askers join the running download.
    for (int i = kAskers / 2; i < kAskers; ++i)
        ask(i);
    for (int i = 0; i < kAskers; ++i) {
        EXPECT_TRUE(looksLike(views[i]->image(), Qt::yellow)) << i;
        EXPECT_TRUE(RemoteImage::isLoading(views[i].get())) << i;
    }
    const auto op = RemoteImage::pendingOperation(views[0].get());
    ASSERT_TRUE(op);

    // The first asker moves on, one is cancelled, one with a block moves on,
    // one goes away.
    const std::set<int> left = {0, 5, 9, 22};
    RemoteImage::setImageWithURL(views[0].get(), url("blue.jpg"));
    RemoteImage::cancelImageRequestOperation(views[5].get());
    RemoteImage::setImageWithURL(views[9].get(), url("green.jpg"));
    views[22].reset();
    EXPECT_FALSE(op->isCancelled());

    ASSERT_TRUE(testing_support::waitFor(
        [&] {
            // The check against left comes first because views[22] is null by now and must not be
            // read.
            for (int i = 0; i < kAskers; ++i)
                if (!left.count(i) && RemoteImage::isLoading(views[i].get()))
                    return false;
            return true;
        },
        8000));
    testing_support::spin(300);
    EXPECT_EQ(downloads("slow-red.jpg"), 1);
    // QImage copies that share their data have one cacheKey, whereas two separate decodes of the
    // same bytes get different ones. The first plain asker that stayed, i = 2, sets the reference
    // (0 left and 1 has blocks); the later plain ones must match it.
    qint64 decoded = 0;
    for (int i = 0; i < kAskers; ++i) {
        if (left.count(i))
            continue;
        SCOPED_TRACE(i);
        if (i % 4 == 1) {
            EXPECT_EQ(blockCalls[i], 1);
            EXPECT_TRUE(blockGotRequest[i]);
            EXPECT_TRUE(looksLike(blockImages[i], Qt::red));
            EXPECT_TRUE(looksLike(views[i]->image(), Qt::yellow)); // the block took it
            continue;
        }
        ASSERT_TRUE(looksLike(views[i]->image(), Qt::red));
        // One decode: every view holds the same pixels.
        if (!decoded)
            decoded = views[i]->image().pixels().cacheKey();
        EXPECT_EQ(views[i]->image().pixels().cacheKey(), decoded);
    }
    EXPECT_TRUE(looksLike(views[0]->image(), Qt::blue));
    EXPECT_TRUE(looksLike(views[5]->image(), Qt::yellow));
    EXPECT_EQ(blockCalls[5], 0);
    EXPECT_EQ(blockCalls[9], 0);
    EXPECT_TRUE(looksLike(views[9]->image(), Qt::green));

    // A failure reaches every asker from one request.
    int failures = 0;
    std::vector<std::unique_ptr<platform::ImageView>> failing;
    for (int i = 0; i < 5; ++i) {
        failing.push_back(std::make_unique<platform::ImageView>());
        RemoteImage::setImageWithURL(failing.back().get(), url("missing.jpg"), placeholder, {},
                                     [&](const ImageRequest&, auto, const platform::HttpError& e) {
                                         // A 404 adds 1 and any other status 100, so 5 can only
                                         // mean five failures with 404; one wrong status among the
                                         // five makes 104.
                                         failures += e.httpStatus == 404 ? 1 : 100;
                                     });
    }
    // Waits for 5 or more, so a wrong sum ends the wait too and is caught by the exact check after
    // the pause.
    ASSERT_TRUE(testing_support::waitFor([&] { return failures >= 5; }));
    testing_support::spin(200);
    EXPECT_EQ(failures, 5);
    EXPECT_EQ(downloads("missing.jpg"), 1);

    // After a restart the disk answers them all, from one read.
    ASSERT_TRUE(testing_support::waitFor([&] { return cachedOnDisk(url("slow-red.jpg")); }));
    RemoteImageCache::shared().removeAllObjects();
    std::vector<std::unique_ptr<platform::ImageView>> again;
    for (int i = 0; i < 10; ++i) {
        again.push_back(std::make_unique<platform::ImageView>());
        RemoteImage::setImageWithURL(again.back().get(), url("slow-red.jpg"), placeholder);
    }
    ASSERT_TRUE(testing_support::waitFor([&] {
        return std::all_of(again.begin(), again.end(), [](const auto& v) { return looksLike(v->image(), Qt::red); });
    }));
    for (const auto& v : again)
        EXPECT_EQ(v->image().pixels().cacheKey(), again.front()->image().pixels().cacheKey());
    EXPECT_EQ(downloads("slow-red.jpg"), 1);
}

TEST_F(RemoteImageTest, BlocksOfALoadLeftBehindAreNeverCalled)
{
    platform::ImageView view;
    int calls = 0;
    RemoteImage::setImageWithURL(
        &view, url("slow-green.jpg"), platform::Image(), [&](auto, auto, const platform::Image&) { ++calls; },
        [&](auto&&...) { ++calls; });
    ASSERT_TRUE(testing_support::waitFor([&] { return downloads("slow-green.jpg") == 1; }));
    RemoteImage::setImageWithURL(&view, url("red.jpg"));
    ASSERT_TRUE(testing_support::waitFor([&] { return looksLike(view.image(), Qt::red); }));
    // Longer than the 1200 ms delay, so the abandoned answer would have arrived by now if it were
    // still delivered.
    testing_support::spin(1500);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(looksLike(view.image(), Qt::red));
}

TEST_F(RemoteImageTest, BlocksEmptyUrlsAndFailures)
{
    platform::ImageView view;
    const platform::Image placeholder = platform::Image::fromColor(Qt::yellow);
    // An empty URL is settled inside the call: placeholder shown, no operation kept, nothing sent.
    RemoteImage::setImageWithURL(&view, QUrl(), placeholder);
    EXPECT_TRUE(looksLike(view.image(), Qt::yellow));
    EXPECT_FALSE(RemoteImage::pendingOperation(&view));
    EXPECT_EQ(m_service->httpRequests().size(), 0);

    // A memory hit with a success block leaves the view alone.
    RemoteImage::cacheImage(platform::Image::fromColor(Qt::red), ImageRequest::imageRequest(url("red.jpg")));
    // Sets a colour other than the cached one, so that a view wrongly updated by the hit would be
    // seen.
    view.setImage(placeholder);
    bool noRequest = false;
    platform::Image got;
    RemoteImage::setImageWithURL(&view, url("red.jpg"), placeholder,
                                 [&](const ImageRequest* req, const platform::HttpOperation* resp, const platform::Image& img) {
                                     // On a memory hit the success block gets null for request and
                                     // response, unlike after a download, so a block must check
                                     // both pointers before use.
                                     noRequest = !req && !resp;
                                     got = img;
                                 },
                                 {});
    EXPECT_TRUE(noRequest);
    EXPECT_TRUE(looksLike(got, Qt::red));
    EXPECT_TRUE(looksLike(view.image(), Qt::yellow));

    // A failed download calls the failure block and keeps the placeholder.
    std::optional<platform::HttpError> error;
    RemoteImage::setImageWithURL(&view, url("missing.jpg"), placeholder, {}, [&](const ImageRequest&, auto, const platform::HttpError& e) { error = e; });
    ASSERT_TRUE(testing_support::waitFor([&] { return error.has_value(); }));
    EXPECT_EQ(error->httpStatus, 404);
    EXPECT_TRUE(looksLike(view.image(), Qt::yellow));
    EXPECT_FALSE(cachedOnDisk(url("missing.jpg")));

    // Bytes that are not a picture: nothing cached, the placeholder stays.
    RemoteImage::setImageWithURL(&view, url("broken.jpg"), placeholder);
    // There is no block to report the end, so the wait watches isLoading; the pause after it would
    // let a wrongly written file appear.
    ASSERT_TRUE(testing_support::waitFor([&] { return !RemoteImage::isLoading(&view); }));
    testing_support::spin(200);
    EXPECT_TRUE(looksLike(view.image(), Qt::yellow));
    EXPECT_FALSE(cachedOnDisk(url("broken.jpg")));
}

TEST_F(RemoteImageTest, OnlyWebAddressesLoadFromMemoryDiskOrTheNetwork)
{
    // A red picture on the device and inline: none of these addresses may
    // reach it, not even through a cache entry under its name.
    const QString local = platform::Sandbox::root() + QStringLiteral("/tmp/secret.jpg");
    QDir().mkpath(QFileInfo(local).path());
    QFile file(local);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(jpegOf(Qt::red));
    file.close();
    // Three schemes that could give local or inline data, one network scheme other than http, and
    // an http address without a host: the scheme alone does not make an address acceptable.
    const QList<QUrl> refused = {
        QUrl::fromLocalFile(local),
        QUrl(QStringLiteral("qrc:/pictures/commonDefaultBaseImg.png")),
        QUrl(QStringLiteral("data:image/jpeg;base64,") + QString::fromLatin1(jpegOf(Qt::red).toBase64())),
        QUrl(QStringLiteral("ftp://127.0.0.1/red.jpg")),
        QUrl(QStringLiteral("http:///red.jpg")),
    };
    const platform::Image placeholder = platform::Image::fromColor(Qt::yellow);
    for (const QUrl& address : refused) {
        SCOPED_TRACE(address.toString().left(60).toStdString());
        const ImageRequest request = ImageRequest::imageRequest(address);
        // Red is planted on disk and offered to memory under the address itself, so a refusal that
        // came only after a cache lookup would still show red.
        VBUtility::writeFileAtomically(VBUtility::imageLocalCachePathFromURLRequest(request), jpegOf(Qt::red));
        RemoteImageCache::shared().cacheImage(platform::Image::fromColor(Qt::red), request);

        platform::ImageView view;
        RemoteImage::setImageWithURL(&view, address, placeholder);
        EXPECT_TRUE(looksLike(view.image(), Qt::yellow));
        EXPECT_FALSE(RemoteImage::isLoading(&view));
        platform::Image got;
        RemoteImage::setImageWithURL(&view, address, placeholder,
                                     [&](const ImageRequest*, const platform::HttpOperation*, const platform::Image& i) { got = i; },
                                     {});
        // A refused address still calls the success block, within the call, and hands it the
        // placeholder.
        EXPECT_TRUE(looksLike(got, Qt::yellow));

        platform::ImageView prefetch;
        // A prefetch is given no placeholder, so a refusal leaves its view without a picture and
        // no operation behind.
        RemoteImage::setImageForPrefetchWithURL(&prefetch, address);
        EXPECT_FALSE(RemoteImage::isLoading(&prefetch));
        EXPECT_TRUE(prefetch.image().isNull());
        EXPECT_TRUE(RemoteImage::prefetchOperations().isEmpty());
        testing_support::spin(100);
        EXPECT_TRUE(looksLike(view.image(), Qt::yellow));
    }
    EXPECT_EQ(m_service->httpRequests().size(), 0);
}

TEST_F(RemoteImageTest, ANormalLoadTakesOverAPendingPrefetch)
{
    platform::ImageView* prefetch = RemoteImage::prefetchIV();
    RemoteImage::setImageForPrefetchWithURL(prefetch, url("slow-blue.jpg"));
    RemoteImage::setImageForPrefetchWithURL(prefetch, url("green.jpg")); // chained behind it
    ASSERT_TRUE(RemoteImage::prefetchOperations().contains(url("slow-blue.jpg").toString(QUrl::FullyEncoded)));
    // The operation is taken out of the map now, because the normal load removes the entry, which
    // is keyed by the fully encoded address.
    auto prefetchOp = RemoteImage::prefetchOperations().value(url("slow-blue.jpg").toString(QUrl::FullyEncoded));
    ASSERT_TRUE(testing_support::waitFor([&] { return downloads("slow-blue.jpg") == 1; }));
    EXPECT_EQ(downloads("green.jpg"), 0); // one prefetch at a time

    platform::ImageView view;
    RemoteImage::setImageWithURL(&view, url("slow-blue.jpg"));
    // A normal load does not join a prefetch as it would another view's load: it cancels it and
    // starts its own, hence two requests for slow-blue.jpg.
    EXPECT_TRUE(prefetchOp->isCancelled());
    EXPECT_FALSE(RemoteImage::prefetchOperations().contains(url("slow-blue.jpg").toString(QUrl::FullyEncoded)));
    ASSERT_TRUE(testing_support::waitFor([&] { return looksLike(view.image(), Qt::blue); }, 8000));
    EXPECT_EQ(downloads("slow-blue.jpg"), 2);

    // The chain goes on: the last prefetch lands on the prefetch view and in the caches.
    ASSERT_TRUE(testing_support::waitFor([&] { return looksLike(prefetch->image(), Qt::green); }));
    EXPECT_TRUE(RemoteImage::prefetchOperations().isEmpty());
    ASSERT_TRUE(testing_support::waitFor([&] { return cachedOnDisk(url("green.jpg")); }));
    EXPECT_FALSE(RemoteImageCache::shared().cachedImageForRequest(ImageRequest::imageRequest(url("green.jpg"))).isNull());
}

TEST_F(RemoteImageTest, AViewThatGoesAwayIsNeverTouched)
{
    auto* view = new platform::ImageView;
    RemoteImage::setImageWithURL(view, url("slow-red.jpg"));
    // Unlike a view given a new address, a deleted one does not cancel its download: the file
    // still reaches the disk.
    delete view;
    testing_support::spin(1500); // the picture arrives for nobody
    ASSERT_TRUE(testing_support::waitFor([&] { return cachedOnDisk(url("slow-red.jpg")); }));
}

} // namespace
