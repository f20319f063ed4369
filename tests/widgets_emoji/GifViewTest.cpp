/*
 * Tests the emoji table and the GIF view that plays its pictures, from raw bytes to the frame on
 * show. Bytes handed to a view are decoded in the background into frame items, a list of frames
 * with their start times, which the view then plays inside a window. Most playback tests replace
 * real time with a manual clock and advance it in steps, so the frame due at each moment can be
 * worked out from the delays. Decoding still takes real time, so a test has to wait for it before
 * it looks at frames. The main run loop's tracking state is shared by the tests and must be put
 * back after use.
 */
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <cfloat>
#include <gtest/gtest.h>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "tests/support/TestSupport.h"
#include "tests/support/PictureSupport.h"
#include "tests/widgets_emoji/GifTestSupport.h"
#include "widgets/BNEmojiCache.h"
#include "widgets/BNGifView.h"

using platform::ManualClock;
using platform::View;

namespace {

// A shown top-level view: what is inside it is in a window.
struct ShownWindow {
    View window{QRectF(0, 0, 100, 100)};
    ShownWindow() { window.show(); }
};

// Bytes are decoded off the main thread: hands them over and waits for the
// decode to end.
bool setDataAndWait(BNGifView& view, const QByteArray& data)
{
    view.setData(data);
    // True means only that decoding ended before the wait gave up. Bytes that are no picture also
    // return true, so callers check isPreparedToPlay() for the outcome.
    return testing_support::waitFor([&] { return !view.isDecoding(); });
}

// Start times match to float precision (they are running sums in single precision).
void expectStartTimes(const BNGifView& v, const std::vector<double>& expected)
{
    // The list has one entry more than there are frames, and the last entry is the end of the
    // pass. Delays of 10, 20 and 10 hundredths give 0, 0.1, 0.3 and 0.4.
    const QList<float> t = v.frameStartTimes();
    // A failed ASSERT leaves only this helper, not the calling test. It keeps the loop from
    // reading past the end of a shorter list.
    ASSERT_EQ(size_t(t.size()), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(double(t[qsizetype(i)]), expected[i], 1e-6) << "entry " << i;
}

} // namespace

TEST(EmojiTableTest, NamesInTableOrderAndLookupByBareName)
{
    const QStringList& names = BNEmojiCache::sharedInstance().emojiNames();
    ASSERT_EQ(names.size(), 40);
    EXPECT_EQ(names.first(), QStringLiteral("生气"));
    EXPECT_EQ(names[26], QStringLiteral("挤眼"));
    EXPECT_EQ(names[27], QStringLiteral("撅嘴"));
    EXPECT_EQ(names.last(), QStringLiteral("鲜花"));
    // A set drops duplicates, so a size of 40 proves that no name appears twice.
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), 40);
    EXPECT_TRUE(BNEmojiCache::frameItemsForKey(QStringLiteral("微笑")));
    EXPECT_FALSE(BNEmojiCache::frameItemsForKey(QStringLiteral("微")));
    // Keys carry no brackets, unlike the tokens in a text, so a token must be stripped before the
    // lookup. A part of a name does not match either.
    EXPECT_FALSE(BNEmojiCache::frameItemsForKey(QStringLiteral("[微笑]")));
    EXPECT_FALSE(BNEmojiCache::frameItemsForKey(QStringLiteral("你好")));
    // Decoded once: every lookup shares the same frames.
    EXPECT_EQ(BNEmojiCache::frameItemsForKey(QStringLiteral("微笑")).get(),
              BNEmojiCache::frameItemsForKey(QStringLiteral("微笑")).get());
}

TEST(EmojiTableTest, EveryEmojiFileDecodesAsAnAnimationWithOneTransparentColour)
{
    for (const QString& name : BNEmojiCache::names()) {
        // The ASSERTs below end the whole test at the first bad file; the trace tells which name
        // it was.
        SCOPED_TRACE(name.toStdString());
        const QString path = platform::Bundle::pathForResource(name, QStringLiteral("gif"));
        ASSERT_FALSE(path.isEmpty());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_TRUE(bytes.startsWith("GIF89a"));
        const BNFrameItemsRef items = BNEmojiCache::frameItemsForKey(name);
        ASSERT_TRUE(items);
        EXPECT_EQ(items->mediaType, BNFrameItems::Animated);
        ASSERT_GE(items->frameImages.size(), 3);
        ASSERT_EQ(items->frameStartTimes.size(), items->frameImages.size() + 1);
        QSet<int> delays;
        for (qsizetype i = 0; i < items->frameImages.size(); ++i) {
            EXPECT_GT(items->frameStartTimes[i + 1], items->frameStartTimes[i]);
            // Start times are float sums, so a difference such as 0.3 - 0.1 may miss 0.2 slightly.
            // Rounding to whole hundredths gives 20 and keeps equal delays from counting as
            // different ones in the set.
            delays << qRound((items->frameStartTimes[i + 1] - items->frameStartTimes[i]) * 100);
            const QImage px = items->frameImages[i].pixels();
            EXPECT_EQ(px.size(), QSize(44, 44));
            // Corners are the transparent colour; the middle is drawn.
            EXPECT_EQ(qAlpha(px.pixel(0, 0)), 0);
            EXPECT_EQ(qAlpha(px.pixel(43, 43)), 0);
        }
        EXPECT_GT(delays.size(), 1) << "the delays should differ";
    }
    EXPECT_FALSE(platform::Bundle::imageNamed(QStringLiteral("backFace")).isNull());
}

TEST(GifViewTest, DecodesStartTimesAndDurationAndTheDescription)
{
    BNGifView view(QRectF(0, 0, 44, 44));
    ASSERT_TRUE(setDataAndWait(view, emoji_test::gifBytes({10, 20, 10})));
    ASSERT_TRUE(view.isPreparedToPlay());
    expectStartTimes(view, {0, 0.1, 0.3, 0.4});
    // The duration is the last start-time entry, the sum of the delays. The float comparison
    // allows for the rounding of that sum.
    EXPECT_FLOAT_EQ(view.duration(), 0.4f);
    EXPECT_EQ(view.frameItems()->mediaType, BNFrameItems::Animated);
    EXPECT_TRUE(view.image().isNull()) << "an animation shows nothing before start";
    EXPECT_FALSE(view.isUserInteractionEnabled());
    EXPECT_EQ(view.repeatCount(), -1);
    EXPECT_TRUE(view.description().startsWith(QStringLiteral("repeat count = -1, frame count = 3, frame items = ")));

    // Zero delays play as 0.1 s.
    ASSERT_TRUE(setDataAndWait(view, emoji_test::gifBytes({0, 0})));
    expectStartTimes(view, {0, 0.1, 0.2});
}

TEST(GifViewTest, StillPicturesShowAtOnceWithoutATimer)
{
    ShownWindow w;
    auto* view = new BNGifView(QRectF(0, 0, 44, 44));
    w.window.addSubview(view);
    // A GIF with a single frame counts as a still, whatever its delay. The 10 hundredths are
    // dropped and the duration becomes FLT_MAX, so the frame never falls due for replacement.
    ASSERT_TRUE(setDataAndWait(*view, emoji_test::gifBytes({10})));
    EXPECT_FALSE(view->image().isNull());
    EXPECT_EQ(view->frameItems()->mediaType, BNFrameItems::Still);
    EXPECT_EQ(view->duration(), FLT_MAX);
    view->start();
    EXPECT_FALSE(view->isAnimating());
    view->stop();
    // Stopping clears even a still that never animated, because clearWhenStop is on unless a test
    // turns it off.
    EXPECT_TRUE(view->image().isNull());
}

TEST(GifViewTest, NonPictureBytesLeaveTheViewWithoutFrames)
{
    // Locals are destroyed in reverse order, so the window goes first and the clock outlives it.
    // Keep the clock declared above the window.
    ManualClock clock;
    ShownWindow w;
    auto* view = new BNGifView(QRectF(0, 0, 44, 44));
    w.window.addSubview(view);
    // The three inputs are no bytes at all, text in place of a picture, and a GIF signature
    // followed by only two bytes. The last one looks like a GIF from its start but cannot be
    // decoded.
    for (const QByteArray& bad : {QByteArray(), QByteArray("<html>not found</html>"), QByteArray("GIF89a\x01\x02", 8)}) {
        // Each round first loads and starts a working animation, so the bad bytes have something
        // to replace.
        ASSERT_TRUE(setDataAndWait(*view, emoji_test::gifBytes({10, 10})));
        view->start();
        ASSERT_TRUE(view->isAnimating());
        // The old frames go at once, before the new bytes are decoded.
        view->setData(bad);
        EXPECT_FALSE(view->isPreparedToPlay());
        EXPECT_FALSE(view->isAnimating());
        EXPECT_TRUE(view->image().isNull());
        ASSERT_TRUE(testing_support::waitFor([&] { return !view->isDecoding(); }));
        EXPECT_FALSE(view->isPreparedToPlay());
        EXPECT_TRUE(view->image().isNull());
        // With no frames and no decode running, a start has nothing to play. The 200 ms would be
        // enough for a leftover timer to show itself.
        view->start();
        clock.advanceMs(200);
        EXPECT_FALSE(view->isAnimating());
    }
    // A path or name that cannot be found ends at once without a background decode, so no wait is
    // needed before these checks.
    view->setFilePath(QStringLiteral("/nonexistent/x.gif"));
    EXPECT_FALSE(view->isPreparedToPlay());
    EXPECT_FALSE(view->isDecoding());
    view->setFileName(QStringLiteral("no-such-picture"));
    EXPECT_FALSE(view->isPreparedToPlay());
    EXPECT_FALSE(view->isDecoding());
}

TEST(GifViewTest, FramesFollowTheDisplayLinkAndRepeatCountsStopAndClear)
{
    ManualClock clock;
    ShownWindow w;
    auto* view = new BNGifView(QRectF(0, 0, 44, 44));
    w.window.addSubview(view);
    ASSERT_TRUE(setDataAndWait(*view, emoji_test::gifBytes({10, 20, 10})));
    view->setRepeatCount(2);
    view->start();
    EXPECT_TRUE(view->isAnimating());
    // (time since start in ms, frame shown): frames at 0, 0.1, 0.3; a pass is 0.4 s.
    const std::vector<std::pair<int, int>> timeline{
        {50, 0}, {150, 1}, {250, 1}, {350, 2}, {450, 0}, {550, 1}, {750, 2}};
    int now = 0;
    for (const auto& [at, frame] : timeline) {
        clock.advanceMs(at - now);
        now = at;
        EXPECT_EQ(view->shownFrameIndex(), frame) << "at " << at << " ms";
        EXPECT_TRUE(view->isAnimating());
    }
    // Two passes of 0.4 s end at 800 ms, so at 900 the view has stopped by itself and cleared its
    // picture.
    clock.advanceMs(900 - now);
    EXPECT_FALSE(view->isAnimating()) << "two passes played";
    EXPECT_TRUE(view->image().isNull());

    // Without end it keeps going.
    view->setRepeatCount(-1);
    view->start();
    clock.advanceMs(3800);  // nine whole passes and a little
    EXPECT_TRUE(view->isAnimating());
    EXPECT_EQ(view->shownFrameIndex(), 0);
    // clearWhenStop off keeps the last picture.
    view->setClearWhenStop(false);
    // The other half of the clearing rule: this stop leaves the image in place, while the end of
    // the counted passes above removed it.
    view->stop();
    EXPECT_FALSE(view->image().isNull());
}

TEST(GifViewTest, NewFramesRestartAPlayingViewAndLeaveAStoppedOneStopped)
{
    ManualClock clock;
    ShownWindow w;
    auto* view = new BNGifView(QRectF(0, 0, 44, 44));
    w.window.addSubview(view);
    ASSERT_TRUE(setDataAndWait(*view, emoji_test::gifBytes({10, 20, 10})));
    view->start();
    clock.advanceMs(350);
    ASSERT_EQ(view->shownFrameIndex(), 2);

    const BNFrameItemsRef other = BNGifView::decode(emoji_test::gifBytes({30, 30}));
    // These frames are already decoded, so they take effect within the call. The second one starts
    // at 0.3 s; had the 350 ms already played carried over, frame 1 would show at once instead of
    // frame 0.
    view->setFrameItems(other);
    EXPECT_TRUE(view->isAnimating());
    EXPECT_EQ(view->shownFrameIndex(), 0);
    EXPECT_EQ(view->frameItems(), other);
    clock.advanceMs(250);
    EXPECT_EQ(view->shownFrameIndex(), 0) << "the new frames play from their own start";
    clock.advanceMs(100);
    EXPECT_EQ(view->shownFrameIndex(), 1);

    view->stop();
    // Loading frames does not start a view that was stopped. The index stays at -1, which stands
    // for no frame on show, even after 300 ms.
    ASSERT_TRUE(setDataAndWait(*view, emoji_test::gifBytes({10, 10, 10})));
    EXPECT_TRUE(view->isPreparedToPlay());
    EXPECT_FALSE(view->isAnimating());
    clock.advanceMs(300);
    EXPECT_FALSE(view->isAnimating());
    EXPECT_EQ(view->shownFrameIndex(), -1);
}

TEST(GifViewTest, LeavingTheWindowStopsAndComingBackPlaysFromTheFirstFrame)
{
    ManualClock clock;
    ShownWindow w;
    auto* view = new BNGifView(QRectF(0, 0, 44, 44));
    w.window.addSubview(view);
    ASSERT_TRUE(setDataAndWait(*view, emoji_test::gifBytes({10, 20, 10})));
    view->start();
    clock.advanceMs(350);
    ASSERT_EQ(view->shownFrameIndex(), 2);

    // The pointer is used again below, so the test relies on removal leaving the view alive.
    view->removeFromSuperview();
    EXPECT_FALSE(view->isAnimating());
    EXPECT_TRUE(view->image().isNull());
    clock.advanceMs(1000);
    EXPECT_FALSE(view->isAnimating());

    // No second start() is needed: the view remembers that it was playing when it left. It begins
    // a new pass, so 150 ms later frame 1 is due, as after a first start.
    w.window.addSubview(view);
    EXPECT_TRUE(view->isAnimating());
    EXPECT_EQ(view->shownFrameIndex(), 0);
    clock.advanceMs(150);
    EXPECT_EQ(view->shownFrameIndex(), 1);

    // A view started outside any window shows its first frame and waits.
    BNGifView* later = BNGifView::initWithFrameItems(view->frameItems());
    later->start();
    EXPECT_EQ(later->shownFrameIndex(), 0);
    EXPECT_FALSE(later->isAnimating());
    // Had the view been playing, 500 ms would put it 100 ms into the second pass, where frame 1
    // begins. It must still show frame 0.
    clock.advanceMs(500);
    EXPECT_EQ(later->shownFrameIndex(), 0);
    w.window.addSubview(later);
    EXPECT_TRUE(later->isAnimating());
    clock.advanceMs(150);
    EXPECT_EQ(later->shownFrameIndex(), 1);
}

TEST(GifViewTest, PicturesStandStillDuringAScrollAndResumeWhereTheyWere)
{
    ManualClock clock;
    ShownWindow w;
    auto* still = new BNGifView(QRectF(0, 0, 44, 44));
    auto* common = new BNGifView(QRectF(50, 0, 44, 44));
    w.window.addSubview(still);
    w.window.addSubview(common);
    // Decoding directly gives both views the same items, so they differ only in their run loop
    // mode.
    const BNFrameItemsRef items = BNGifView::decode(emoji_test::gifBytes({10, 20, 10}));
    still->setFrameItems(items);
    common->setFrameItems(items);
    common->setRunLoopMode(platform::RunLoopMode::Common);
    still->start();
    common->start();
    clock.advanceMs(150);
    ASSERT_EQ(still->shownFrameIndex(), 1);

    // Tracking belongs to the main run loop, not to this test. Only EXPECTs stand between
    // switching it on and off, so a failed check cannot leave it on for later tests.
    platform::RunLoop::main().setTracking(true);
    clock.advanceMs(1000);
    EXPECT_EQ(still->shownFrameIndex(), 1) << "default-mode pictures wait while a finger scrolls";
    EXPECT_NE(common->shownFrameIndex(), -1);
    platform::RunLoop::main().setTracking(false);

    // 0.15 s played before the scroll: frame 2 is due after 0.15 s more, not at once.
    clock.advanceMs(100);
    EXPECT_EQ(still->shownFrameIndex(), 1);
    clock.advanceMs(100);
    EXPECT_EQ(still->shownFrameIndex(), 2);
}

TEST(GifViewTest, CommonModePicturesPlayDuringAScroll)
{
    ManualClock clock;
    ShownWindow w;
    auto* view = new BNGifView(QRectF(0, 0, 44, 44));
    w.window.addSubview(view);
    // The mode is set before the frames arrive here, while the test above sets it on a view that
    // already holds them.
    view->setRunLoopMode(platform::RunLoopMode::Common);
    ASSERT_TRUE(setDataAndWait(*view, emoji_test::gifBytes({10, 20, 10})));
    view->start();
    platform::RunLoop::main().setTracking(true);
    clock.advanceMs(150);
    EXPECT_EQ(view->shownFrameIndex(), 1);
    platform::RunLoop::main().setTracking(false);
}

TEST(GifViewTest, PauseHoldsTheFrameAndStartResumes)
{
    ManualClock clock;
    ShownWindow w;
    auto* view = new BNGifView(QRectF(0, 0, 44, 44));
    w.window.addSubview(view);
    ASSERT_TRUE(setDataAndWait(*view, emoji_test::gifBytes({10, 20, 10})));
    view->start();
    clock.advanceMs(150);
    // Unlike stop(), a pause keeps both the picture and the position within the pass, and the next
    // start() picks up from there.
    view->pause();
    EXPECT_FALSE(view->isAnimating());
    clock.advanceMs(1000);
    EXPECT_EQ(view->shownFrameIndex(), 1);
    view->start();
    EXPECT_TRUE(view->isAnimating());
    clock.advanceMs(100);
    EXPECT_EQ(view->shownFrameIndex(), 1) << "resumed, not restarted";
    clock.advanceMs(100);
    // This check tells resuming from restarting: 150 + 200 = 350 ms is frame 2, while a restarted
    // pass would be at 200 ms and still show frame 1.
    EXPECT_EQ(view->shownFrameIndex(), 2);
}

TEST(GifViewTest, BundlePicturesByNameWithOrWithoutTheExtension)
{
    // These views never join a window, so the test owns them and frees them itself. Both load in
    // the background, hence the joint wait.
    std::unique_ptr<BNGifView> a(BNGifView::initWithFileName(QStringLiteral("微笑")));
    std::unique_ptr<BNGifView> b(BNGifView::initWithFileName(QStringLiteral("微笑.gif")));
    ASSERT_TRUE(testing_support::waitFor([&] { return !a->isDecoding() && !b->isDecoding(); }));
    ASSERT_TRUE(a->isPreparedToPlay());
    ASSERT_TRUE(b->isPreparedToPlay());
    EXPECT_EQ(a->frameImages().size(), BNEmojiCache::frameItemsForKey(QStringLiteral("微笑"))->frameImages.size());
    // Both names lead to the same file, so the times must match exactly, without the tolerance
    // used elsewhere.
    EXPECT_EQ(a->frameStartTimes(), b->frameStartTimes());
}

class GifFromServiceTest : public testing_support::ServiceTest {};

TEST_F(GifFromServiceTest, AGifServedUnderFilesPlaysThroughSetData)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("pics"));
    QFile out(dir.filePath(QStringLiteral("pics/dance.gif")));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(emoji_test::gifBytes({10, 20, 10, 5}));
    // Closing writes out buffered data, so the service reads a complete file. The temporary
    // directory has to outlive both fetches.
    out.close();
    service().addFilesDirectory(dir.path());

    auto fetch = [&](const QString& path) {
        QNetworkAccessManager net;
        QNetworkReply* reply = net.get(QNetworkRequest(QUrl(baseUrl() + path)));
        // EXPECT, because a failed ASSERT returns without a value and does not compile in a lambda
        // that returns one. A reply that ends in an error also counts as finished, which the
        // missing file below depends on.
        EXPECT_TRUE(testing_support::waitFor([&] { return reply->isFinished(); }));
        // The body is copied out before the return, since the reply belongs to the manager and
        // goes with it at the end of the lambda.
        const QByteArray body = reply->readAll();
        reply->deleteLater();
        return body;
    };
    const QByteArray bytes = fetch(QStringLiteral("/files/pics/dance.gif"));
    ASSERT_FALSE(bytes.isEmpty());

    ShownWindow w;
    auto* view = new BNGifView(QRectF(0, 0, 44, 44));
    w.window.addSubview(view);
    ASSERT_TRUE(setDataAndWait(*view, bytes));
    ASSERT_TRUE(view->isPreparedToPlay());
    EXPECT_EQ(view->frameImages().size(), 4);
    expectStartTimes(*view, {0, 0.1, 0.3, 0.4, 0.45});
    view->start();
    EXPECT_TRUE(view->isAnimating());

    // A missing file's answer is no picture: the view holds no frames.
    ASSERT_TRUE(setDataAndWait(*view, fetch(QStringLiteral("/files/pics/missing.gif"))));
    EXPECT_FALSE(view->isPreparedToPlay());
    EXPECT_FALSE(view->isAnimating());
}

TEST(GifViewTest, BytesDecodeOffTheMainThreadAndAStartWaitsForTheirFrames)
{
    ManualClock clock;
    ShownWindow w;
    auto* view = new BNGifView(QRectF(0, 0, 44, 44));
    w.window.addSubview(view);
    view->setData(emoji_test::gifBytes({10, 20, 10}));
    EXPECT_TRUE(view->isDecoding()) << "setData returns before the frames are decoded";
    EXPECT_FALSE(view->isPreparedToPlay());
    // A start before the frames exist is kept as a request. Nothing animates yet, and the wait
    // below succeeds without a second start().
    view->start();
    EXPECT_FALSE(view->isAnimating());
    ASSERT_TRUE(testing_support::waitFor([&] { return view->isAnimating(); }));
    EXPECT_EQ(view->shownFrameIndex(), 0);
    clock.advanceMs(150);
    EXPECT_EQ(view->shownFrameIndex(), 1);

    // Newer bytes win over older ones still decoding, and only they are told.
    QList<bool> told;
    // Both callbacks write to the same list, so its length shows how many were called. The second
    // call replaces the first before its result is delivered, which leaves a single true and two
    // frames instead of four.
    view->setData(emoji_test::gifBytes({10, 10, 10, 10}), [&](bool ok) { told << ok; });
    view->setData(emoji_test::gifBytes({10, 10}), [&](bool ok) { told << ok; });
    ASSERT_TRUE(testing_support::waitFor([&] { return !view->isDecoding(); }));
    // Time for the replaced decode to finish as well, so that a late callback from it would be
    // caught.
    testing_support::spin(50);
    EXPECT_EQ(told, QList<bool>{true});
    EXPECT_EQ(view->frameImages().size(), 2);
    EXPECT_TRUE(view->isAnimating()) << "the play carried over to the new frames";

    // A view gone before its frames arrive is never touched.
    auto* gone = new BNGifView(QRectF(0, 0, 44, 44));
    bool goneTold = false;
    gone->setData(emoji_test::gifBytes({10, 10}), [&](bool) { goneTold = true; });
    delete gone;
    // The decode may still be running when its view is deleted. Spinning the event loop gives a
    // result time to arrive, and the callback must stay silent.
    testing_support::spin(200);
    EXPECT_FALSE(goneTold);
}

TEST(GifViewTest, FramesAreScaledToTheViewAndAPictureOverTheBudgetShowsItsFirstFrame)
{
    // 3 frames of a 4000 x 4000 canvas: 48 million pixels in all, over the budget.
    const QByteArray big = testing_support::canvasGif(4000, 4000, 3);
    // Under 200 bytes unfold into 48 million pixels, so the size of the data says nothing about
    // the memory the frames need.
    ASSERT_LT(big.size(), 200);
    struct Row {
        const char* name;
        QByteArray bytes;
        QSizeF viewSize;
        unsigned mediaType;
        int frames;
        QSize framePixels;
    };
    // The first two rows use the same bytes. A 44-unit view keeps frames of 88 x 88, two pixels
    // per unit, and stays animated; a default QSizeF is invalid, gives nothing to scale to, and
    // falls back to one frame. Twenty canvases are 320 million pixels to decode, too many even
    // when scaled. The 4 x 4 rows show that small frames are not enlarged and that the frame limit
    // itself is still allowed.
    const Row rows[] = {
        {"a large canvas in a small view: scaled, every frame", big, QSizeF(44, 44), BNFrameItems::Animated, 3,
         QSize(88, 88)},
        {"the same canvas at full size: past the pixel budget", big, QSizeF(), BNFrameItems::Still, 1,
         QSize(4000, 4000)},
        {"a small view, but too many full-size frames to decode", testing_support::canvasGif(4000, 4000, 20),
         QSizeF(44, 44), BNFrameItems::Still, 1, QSize(88, 88)},
        {"more frames than the budget", testing_support::canvasGif(4, 4, BNGifView::kMaxFrames + 1), QSizeF(44, 44),
         BNFrameItems::Still, 1, QSize(4, 4)},
        {"as many frames as the budget", testing_support::canvasGif(4, 4, BNGifView::kMaxFrames), QSizeF(44, 44),
         BNFrameItems::Animated, BNGifView::kMaxFrames, QSize(4, 4)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ShownWindow w;
        auto* view = new BNGifView(QRectF(QPointF(0, 0), row.viewSize));
        w.window.addSubview(view);
        view->setData(row.bytes);
        // Started before decoding ends, so each row also covers a waiting start, for stills as
        // well as animations.
        view->start();
        // The large canvases take far longer to decode than the other pictures here, hence the
        // longer timeout.
        ASSERT_TRUE(testing_support::waitFor([&] { return !view->isDecoding(); }, 20000));
        ASSERT_TRUE(view->isPreparedToPlay());
        EXPECT_EQ(view->frameItems()->mediaType, row.mediaType);
        EXPECT_EQ(view->frameImages().size(), row.frames);
        EXPECT_EQ(view->frameImages().first().pixels().size(), row.framePixels);
        // The first frame shows; a still starts no timer.
        ASSERT_FALSE(view->image().isNull());
        EXPECT_EQ(view->shownFrameIndex(), 0);
        // Falling back to the first frame makes the picture a still, so it is shown but does not
        // animate, although its file holds several frames.
        EXPECT_EQ(view->isAnimating(), row.mediaType == BNFrameItems::Animated);
    }
}
