/*
 * Exercises a wrapping pager, a two-picture slideshow, an album box that flips its picture in
 * pieces and a comment bar, using pictures fetched from a local fixture service. The fixture
 * writes one plain-coloured PNG per number, so a test can tell which picture a view holds from a
 * single pixel. Network results are awaited with waitFor on the real clock, while animation tests
 * take over the animation clock and step it by hand. Data sources and delegates record the calls
 * they get, so the tests can check what was asked for as well as what is shown.
 */
#include "tests/widgets_controls/ControlsTestSupport.h"
#include "core/shell/RemoteImage.h"
#include "platform/foundation/Bundle.h"
#include "widgets/AddCommentView.h"
#include "widgets/BNAlbumBox.h"
#include "widgets/ScrollView.h"
#include "widgets/VBSwithImageView.h"

#include <QBuffer>
#include <QPointer>
#include <QTemporaryDir>

using namespace platform;
using testing_support::waitFor;

namespace {

// Entry i fills p<i>.png, so a position in this list is both the number for pictureUrl and the
// colour to expect. The colours have to stay distinct, or a wrong picture would pass for the right
// one.
const QList<QColor> kColours{QColor(220, 40, 40), QColor(40, 90, 220), QColor(40, 180, 70), QColor(240, 200, 30),
                             QColor(150, 60, 200)};

// Samples the pixel at half the width and half the height, which is (100, 60) for a 200 by 120
// picture. A null image gives an invalid colour that equals none of kColours, so a waitFor polling
// this goes on until the picture has arrived.
QColor centreColour(const Image& image)
{
    const QImage pixels = image.uprightPixels();
    if (pixels.isNull())
        return QColor();
    return QColor(pixels.pixel(pixels.width() / 2, pixels.height() / 2));
}

// Pictures on the fixture service, one colour each, and the page views that
// show them.
class PagerAndBoxTest : public testing_support::ServiceTest {
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        ASSERT_TRUE(m_files.isValid());
        for (int i = 0; i < kColours.size(); ++i) {
            QImage img(200, 120, QImage::Format_RGB32);
            img.fill(kColours.at(i));
            ASSERT_TRUE(img.save(m_files.filePath(QStringLiteral("p%1.png").arg(i))));
        }
        service().addFilesDirectory(m_files.path());
        m_window = std::make_unique<Window>(QRectF(0, 0, 320, 568));
        m_window->makeKeyAndVisible();
        DataCenter::setScreenSize(QSizeF(320, 568));
        // At a scale of 2 the album box test expects a box of 200 by 240 points to hold pictures
        // of 400 by 480 pixels.
        BrindleAdd::setScreenScale(2);
    }
    void TearDown() override
    {
        // The manual clock is a static setting that would carry over into the next test, so it is
        // given back here whether or not the test switched it on.
        Animations::setManualClock(false);
        m_window.reset();
        // Objects handed to deleteLater wait for an event loop. Sending the events by hand, after
        // the window has gone, destroys them before the base class does its own clearing up.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ServiceTest::TearDown();
    }
    QString pictureUrl(int i) const { return baseUrl() + QStringLiteral("/files/p%1.png").arg(i); }
    QTemporaryDir m_files;
    std::unique_ptr<Window> m_window;
};

// Data source and delegate in one, recording calls in order. Each page is tagged with its index,
// which lets slots() read back what the pager holds without looking at pictures.
class Pages : public ScrollViewDataSource, public ::ScrollViewDelegate {
public:
    Pages(int count, std::function<QString(int)> url) : m_count(count), m_url(std::move(url)) {}
    int numberOfPages() override
    {
        ++countAsks;
        return m_count;
    }
    // Makes a new view at each call, even for an index asked for before. A pager with one page
    // needs this, since its three slots all show page 0 and one view cannot lie in three places.
    // The picture load is started here and may finish after the view is already in the strip.
    View* pageAtIndex(int index) override
    {
        asked << index;
        auto* page = new ImageView(QRectF(0, 0, 320, 548));
        page->setTag(index);
        RemoteImage::setImageWithURL(page, QUrl(m_url(index)));
        return page;
    }
    void didClickPage(::ScrollView*, int index) override { taps << index; }

    int countAsks = 0;
    QList<int> asked;
    QList<int> taps;

private:
    int m_count;
    // The tests pass lambdas that hold their own this, so a Pages object must not outlive the test
    // that made it.
    std::function<QString(int)> m_url;
};

// Lists the held pages from left to right by tag. In {4, 0, 1} the middle entry, 0, is the page on
// show.
QList<int> slots(const ::ScrollView& pager)
{
    QList<int> out;
    for (View* v : pager.curViews())
        out << v->tag();
    return out;
}

// With pages 320 wide this reads 0, 320, 640 whichever page is current, because a page turn puts
// other views in the slots and brings the offset back to the middle one.
QList<qreal> slotXs(const ::ScrollView& pager)
{
    QList<qreal> out;
    for (View* v : pager.curViews())
        out << v->x();
    return out;
}

} // namespace

// The strip holds the previous, the current and the next page, and the neighbours wrap round the
// count: with five pages, 4 comes before 0 and 0 comes after 4. The offset rests at 320, on the
// middle slot, so there is room to swipe either way from any page.
TEST_F(PagerAndBoxTest, PagerSlotsWrapBothWaysForFivePages)
{
    Pages pages(5, [this](int i) { return pictureUrl(i); });
    auto* pager = new ::ScrollView(QRectF(0, 20, 320, 548));
    m_window->addSubview(pager);
    pager->setDelegate(&pages);
    pager->setDataSource(&pages);
    EXPECT_EQ(pager->totalPages(), 5);
    EXPECT_EQ(slots(*pager), (QList<int>{4, 0, 1}));
    EXPECT_EQ(slotXs(*pager), (QList<qreal>{0, 320, 640}));
    // Three slots of 320 make the width of 960, and the height is the pager's own 548 less 64,
    // which is 484.
    EXPECT_EQ(pager->scrollView()->contentSize(), QSizeF(960, 548 - 64));
    EXPECT_EQ(pager->scrollView()->contentOffset(), QPointF(320, 0));
    EXPECT_FALSE(pager->scrollView()->showsHorizontalScrollIndicator());
    EXPECT_TRUE(pager->scrollView()->isPagingEnabled());
    // The pictures come from the service.
    View* current = pager->curViews().at(1);
    ASSERT_TRUE(waitFor([&] { return !qobject_cast<ImageView*>(current)->image().isNull(); }));
    EXPECT_EQ(centreColour(qobject_cast<ImageView*>(current)->image()), kColours.at(0));

    // A swipe to the left shows the next page.
    TouchSynthesizer finger(pager);
    finger.drag(QPointF(280, 200), QPointF(40, 200), 8, pager);
    // The page number can change while the strip is still moving. Waiting for the deceleration to
    // end as well keeps the offset check below from reading a value on its way to 320.
    ASSERT_TRUE(waitFor([&] { return pager->currentPage() == 1 && !pager->scrollView()->isDecelerating(); }));
    EXPECT_EQ(slots(*pager), (QList<int>{0, 1, 2}));
    EXPECT_EQ(pager->scrollView()->contentOffset().x(), 320);
    // A tap reports the page on show.
    finger.tap(QPointF(160, 200), pager);
    EXPECT_EQ(pages.taps, QList<int>{1});
    // Two swipes to the right: back to 0, then round to 4.
    finger.drag(QPointF(40, 200), QPointF(280, 200), 8, pager);
    ASSERT_TRUE(waitFor([&] { return pager->currentPage() == 0 && !pager->scrollView()->isDecelerating(); }));
    EXPECT_EQ(slots(*pager), (QList<int>{4, 0, 1}));
    finger.drag(QPointF(40, 200), QPointF(280, 200), 8, pager);
    ASSERT_TRUE(waitFor([&] { return pager->currentPage() == 4 && !pager->scrollView()->isDecelerating(); }));
    EXPECT_EQ(slots(*pager), (QList<int>{3, 4, 0}));
    EXPECT_EQ(slotXs(*pager), (QList<qreal>{0, 320, 640}));
    finger.tap(QPointF(160, 200), pager);
    EXPECT_EQ(pages.taps, (QList<int>{1, 4}));
    // Only the pages on show stay in the strip.
    EXPECT_EQ(testing_support::subviewsOfType<ImageView>(pager->scrollView()).size(), 3);
}

// With fewer pages than slots the same index fills several slots, each with a view of its own.
// With no pages the pager has to stay empty and ask for nothing, however it is moved.
TEST_F(PagerAndBoxTest, PagerWithTwoOneAndNoPages)
{
    {
        Pages pages(2, [this](int i) { return pictureUrl(i); });
        ::ScrollView pager(QRectF(0, 0, 320, 548));
        // Set ahead of the data source, so the first load already has page 1 in the middle, with
        // page 0 on both sides of it.
        pager.setCurrentPage(1);
        pager.setDataSource(&pages);
        EXPECT_EQ(slots(pager), (QList<int>{0, 1, 0}));
    }
    {
        Pages pages(1, [this](int i) { return pictureUrl(i); });
        ::ScrollView pager(QRectF(0, 0, 320, 548));
        pager.setDataSource(&pages);
        EXPECT_EQ(slots(pager), (QList<int>{0, 0, 0}));
        EXPECT_EQ(slotXs(pager), (QList<qreal>{0, 320, 640}));
        // An offset of 640 is one page past the resting place of 320 and turns the page without a
        // gesture. The next index wraps from 0 to 0, yet the slots are filled anew: three pages
        // asked for at the start and three more here make six.
        pager.scrollView()->setContentOffset(QPointF(640, 0));
        EXPECT_EQ(pager.currentPage(), 0);
        EXPECT_EQ(pages.asked.size(), 6);
    }
    {
        Pages pages(0, [this](int i) { return pictureUrl(i); });
        auto* pager = new ::ScrollView(QRectF(0, 20, 320, 548));
        m_window->addSubview(pager);
        pager->setDataSource(&pages);
        EXPECT_EQ(pages.countAsks, 1);
        EXPECT_TRUE(pager->curViews().isEmpty());
        EXPECT_TRUE(testing_support::subviewsOfType<ImageView>(pager->scrollView()).isEmpty());
        // Swiped either way, it still asks for nothing.
        TouchSynthesizer finger(pager);
        finger.drag(QPointF(280, 200), QPointF(20, 200), 8, pager);
        // Lets the movement left over from the swipe run out before the offset is set directly.
        testing_support::spin(600);
        // These are the two ends of a strip of three slots. With a count of 0 there is nothing to
        // wrap around, so the index stays at 0 and no page is requested.
        pager->scrollView()->setContentOffset(QPointF(0, 0));
        pager->scrollView()->setContentOffset(QPointF(640, 0));
        EXPECT_TRUE(pages.asked.isEmpty());
        EXPECT_EQ(pager->currentPage(), 0);
    }
}

TEST_F(PagerAndBoxTest, PagerReloadedWithNoPagesShowsNothingAndDropsThePagesItHeld)
{
    int count = 5;
    struct Source : ScrollViewDataSource {
        // Points at the local count of the test, which can so change the number of pages between
        // two reloads without replacing the source.
        int* count;
        // A QPointer turns null once its view is destroyed, so the test can check that a page was
        // deleted without touching freed memory.
        QList<QPointer<View>> made;
        int numberOfPages() override { return *count; }
        View* pageAtIndex(int index) override
        {
            auto* page = new View(QRectF(0, 0, 320, 548));
            page->setTag(index);
            made << page;
            return page;
        }
    } source;
    source.count = &count;
    auto* pager = new ::ScrollView(QRectF(0, 20, 320, 548));
    m_window->addSubview(pager);
    pager->setDataSource(&source);
    ASSERT_EQ(slots(*pager), (QList<int>{4, 0, 1}));
    // Copied now because made goes on growing with the later reloads, and the check at the end is
    // about the pages of the first load.
    const QList<QPointer<View>> first = source.made;

    // A negative count has to be treated like an empty one: totalPages reads 0 for -3 too. Going
    // back to 5 after each shows that the pager recovers from both.
    for (int broken : {0, -3}) {
        SCOPED_TRACE(broken);
        count = broken;
        pager->reloadData();
        EXPECT_EQ(pager->totalPages(), 0);
        EXPECT_TRUE(pager->curViews().isEmpty());
        EXPECT_TRUE(pager->scrollView()->subviews().isEmpty()) << "the earlier pages are gone from the strip";
        count = 5;
        pager->reloadData();
        EXPECT_EQ(slots(*pager), (QList<int>{4, 0, 1}));
    }
    // The pager deletes the page views it was handed once they leave it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const QPointer<View>& page : first)
        EXPECT_TRUE(page.isNull());
}

// A view is accepted when its index is that of the page on show. Page 0 is current, so the call
// for index 3 changes nothing and the same view can be offered again for index 0, where it takes
// the middle slot and its x of 320.
TEST_F(PagerAndBoxTest, PagerReplacesTheCurrentPageOnly)
{
    Pages pages(5, [this](int i) { return pictureUrl(i); });
    ::ScrollView pager(QRectF(0, 0, 320, 548));
    pager.setDataSource(&pages);
    auto* fresh = new View(QRectF(0, 0, 320, 548));
    fresh->setTag(77);
    pager.setViewContent(fresh, 3);
    EXPECT_EQ(slots(pager), (QList<int>{4, 0, 1}));
    pager.setViewContent(fresh, 0);
    EXPECT_EQ(slots(pager), (QList<int>{4, 77, 1}));
    EXPECT_EQ(fresh->x(), 320);
    EXPECT_EQ(fresh->superview(), pager.scrollView());
}

// Two image views take turns. The front one zooms to 1.5 times its size over 4 s and fades during
// the next half second, then the views swap and the one now behind loads the following picture.
TEST_F(PagerAndBoxTest, SlideshowAlternatesTwoPicturesEveryFourAndAHalfSeconds)
{
    auto* show = new VBSwithImageView(QRectF(10, 10, 100, 100));
    // The rectangle passed in is not kept: the view comes out at the origin, 320 by 175.
    EXPECT_EQ(show->frame(), QRectF(0, 0, 320, 175));
    EXPECT_TRUE(show->clipsToBounds());
    EXPECT_EQ(show->frontIV()->image(), Image::named(QStringLiteral("starShowDefaultBanner")));
    show->setImageURLs({QUrl(pictureUrl(0)), QUrl(pictureUrl(1))});
    // The index names the picture to load next, not the one on show. Picture 0 has gone to the
    // front view, so 1 is due.
    EXPECT_EQ(show->nextImageIndex(), 1);
    ASSERT_TRUE(waitFor([&] { return centreColour(show->frontIV()->image()) == kColours.at(0); }));

    // Switched on before the view enters the window, because entering starts the zoom and its time
    // has to be counted from zero. Pictures still arrive through waitFor, which does not depend on
    // this clock.
    Animations::setManualClock(true);
    m_window->addSubview(show);
    EXPECT_TRUE(show->isAnimating());
    EXPECT_FALSE(show->canStart());
    // Starting the cycle has given picture 1 to the back view, so of two pictures the next one
    // wraps to 0.
    EXPECT_EQ(show->nextImageIndex(), 0);
    ASSERT_TRUE(waitFor([&] { return centreColour(show->backgroundIV()->image()) == kColours.at(1); }));
    ImageView* first = show->frontIV();
    Animations::advance(2.0);
    EXPECT_GT(first->transform().m11(), 1.0);
    Animations::advance(2.0);
    EXPECT_NEAR(first->transform().m11(), 1.5, 1e-9);
    Animations::advance(0.4);
    EXPECT_EQ(show->frontIV(), first);
    EXPECT_LT(first->alpha(), 1.0);
    // The steps add up to 2.0 + 2.0 + 0.4 + 0.11 = 4.51 s, just beyond the cycle of 4.5 s.
    Animations::advance(0.11);
    // Swapped: the second picture is in front and on top, the first reloads.
    EXPECT_NE(show->frontIV(), first);
    EXPECT_EQ(show->subviews().last(), show->frontIV());
    EXPECT_EQ(centreColour(show->frontIV()->image()), kColours.at(1));
    EXPECT_EQ(show->nextImageIndex(), 1);
    ASSERT_TRUE(waitFor([&] { return centreColour(show->backgroundIV()->image()) == kColours.at(0); }));
    EXPECT_DOUBLE_EQ(show->backgroundIV()->alpha(), 1.0);
    // This brings the time to 8.91 s, shortly before the second swap at about 9 s, so the front
    // must not have changed yet. The 0.2 s after it lead past that point.
    Animations::advance(4.4);
    EXPECT_EQ(centreColour(show->frontIV()->image()), kColours.at(1));
    Animations::advance(0.2);
    EXPECT_EQ(centreColour(show->frontIV()->image()), kColours.at(0));
    EXPECT_EQ(show->nextImageIndex(), 0);
}

// A bare file name is looked up among the packaged resources and a web address is fetched. The
// addresses in the refused table leave the default banner in place.
TEST_F(PagerAndBoxTest, SlideshowReadsOnlyShippedNamesAndWebAddresses)
{
    const Image placeholder = Image::named(QStringLiteral("starShowDefaultBanner"));
    const QString packaged = Bundle::pathForResource(QStringLiteral("switchImage1.jpg"));
    ASSERT_FALSE(packaged.isEmpty());
    VBSwithImageView show;
    show.setImageURLs({QUrl(QStringLiteral("switchImage1.jpg")), QUrl(QStringLiteral("switchImage1.jpg"))});
    EXPECT_FALSE(show.frontIV()->image().isNull());
    EXPECT_FALSE(show.frontIV()->image() == placeholder);
    EXPECT_EQ(show.frontIV()->image().pixels().size(), QSize(640, 350));

    const QString outside = m_files.filePath(QStringLiteral("p0.png"));
    // The path begins with the package's own folder and then climbs with "..", so comparing the
    // leading part alone would take it for a packaged file.
    const QString sneaky = QFileInfo(packaged).absolutePath() + QStringLiteral("/../../../") +
                           QDir(QStringLiteral("/")).relativeFilePath(outside);
    const struct {
        QUrl url;
        const char* why;
    } refused[] = {{QUrl::fromLocalFile(packaged), "a file inside the package"},
                   {QUrl(QStringLiteral("../switchImage1.jpg")), "a name with a folder"},
                   {QUrl::fromLocalFile(outside), "a file outside the package"},
                   {QUrl::fromLocalFile(sneaky), "a path climbing out of the package"},
                   {QUrl::fromLocalFile(QStringLiteral("/etc/hostname")), "a system file"},
                   {QUrl(QStringLiteral("ftp://127.0.0.1/p0.png")), "another scheme"},
                   {QUrl(QStringLiteral("data:image/png;base64,AAAA")), "inline data"}};
    for (const auto& row : refused) {
        VBSwithImageView other;
        other.setImageURLs({row.url, row.url});
        EXPECT_EQ(other.frontIV()->image(), placeholder) << row.why;
    }
    // A remote picture still loads after a refused one.
    VBSwithImageView mixed;
    mixed.setImageURLs({QUrl::fromLocalFile(outside), QUrl(pictureUrl(2))});
    EXPECT_EQ(mixed.frontIV()->image(), placeholder);
    // A new list starts again from its first entry, so the single web picture goes to the front
    // view.
    mixed.setImageURLs({QUrl(pictureUrl(2))});
    ASSERT_TRUE(waitFor([&] { return centreColour(mixed.frontIV()->image()) == kColours.at(2); }));
}

// Leaving the window cuts the zoom short, but the cycle under way still ends with its fade and
// swap. Coming back before that swap must not leave two cycles running side by side.
TEST_F(PagerAndBoxTest, SlideshowStopsOutOfItsWindowAndRunsOneCycleWhenBack)
{
    Animations::setManualClock(true);
    auto* show = new VBSwithImageView;
    show->setImageURLs({QUrl(QStringLiteral("switchImage1.jpg")), QUrl(QStringLiteral("switchImage2.jpg"))});
    Animations::advance(5.0);
    EXPECT_FALSE(show->isAnimating());  // idle until it enters a window
    m_window->addSubview(show);
    ImageView* first = show->frontIV();
    Animations::advance(2.0);
    // Leaving mid-zoom stops it; the fade and the swap still follow.
    show->removeFromSuperview();
    EXPECT_FALSE(show->isAnimating());
    EXPECT_TRUE(show->canStart());
    EXPECT_EQ(first->transform(), QTransform());
    // Delivers the completion of the zoom that was cut short, from which the fade follows. The 0.6
    // s after it outlast the fade of half a second, so the swap is done by the check.
    Animations::flushCompletions();
    Animations::advance(0.6);
    EXPECT_NE(show->frontIV(), first);
    const int afterSwap = show->nextImageIndex();
    // Ten seconds would be enough for two more cycles, so an unchanged index shows that none was
    // started outside the window.
    Animations::advance(10.0);
    EXPECT_EQ(show->nextImageIndex(), afterSwap);
    EXPECT_EQ(show->frontIV()->transform(), QTransform());

    // Back in the window it cycles again.
    m_window->addSubview(show);
    EXPECT_TRUE(show->isAnimating());
    Animations::advance(2.0);
    EXPECT_GT(show->frontIV()->transform().m11(), 1.0);

    // Out and straight back in before the swap: one cycle, not two.
    show->removeFromSuperview();
    m_window->addSubview(show);
    EXPECT_TRUE(show->isAnimating());
    QList<int> indexes;
    // Each turn lasts 0.6 + 3.9 = 4.5 s, one full cycle, and reads the index after the fade has
    // ended. With two pictures a doubled cycle would move the index twice and back to the same
    // value, which the comparison of neighbours below would catch.
    for (int i = 0; i < 4; ++i) {
        Animations::flushCompletions();
        Animations::advance(0.6);
        indexes << show->nextImageIndex();
        Animations::advance(3.9);
    }
    EXPECT_EQ(indexes.size(), 4);
    // Each 4.5 s moves the index once: it alternates.
    for (int i = 1; i < indexes.size(); ++i)
        EXPECT_NE(indexes.at(i), indexes.at(i - 1)) << i;
}

// A switch cuts the picture into 40 pieces and flips them in turn. Afterwards the piece images are
// dropped and two subviews remain, with the image view on top.
TEST_F(PagerAndBoxTest, AlbumBoxFlipsThroughItsPicturesInPieces)
{
    BothClocks clocks;
    auto* box = new BNAlbumBox(QRectF(60, 100, 200, 240));
    box->setTag(3);
    m_window->addSubview(box);
    const Image fallback = Image::named(QStringLiteral("starShowDefaultBanner"));
    box->setImagePaths({pictureUrl(0)}, fallback);
    EXPECT_EQ(box->imageCount(), 1);
    EXPECT_EQ(box->image(), fallback);
    // One picture leaves nothing to switch to, so the call returns false and the index stays where
    // it was.
    EXPECT_FALSE(box->switchOnePicture());
    EXPECT_EQ(box->currentImageIndex(), 0);

    box->setImagePaths({pictureUrl(0), pictureUrl(1), pictureUrl(2)}, fallback);
    // Each place holds the fallback until its own picture arrives, so once none equals the
    // fallback all three have loaded.
    ASSERT_TRUE(waitFor([&] {
        for (const Image& i : box->images())
            if (i == fallback)
                return false;
        return true;
    }));
    // Stretched to the box at the screen's scale.
    EXPECT_EQ(box->images().at(1).pixels().size(), QSize(400, 480));
    EXPECT_EQ(centreColour(box->image()), kColours.at(0));

    QList<QColor> shown;
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(box->switchOnePicture());
        EXPECT_EQ(box->fromViewImagesArray().size(), 40);
        clocks.advance(0.35);
        EXPECT_GT(box->subviews().size(), 2);  // pieces on show mid-flip
        clocks.advance(0.7);
        // Views discarded through deleteLater would still be counted as subviews, so the pending
        // deletes are run before the count.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        shown << centreColour(box->image());
        EXPECT_TRUE(box->fromViewImagesArray().isEmpty());
        EXPECT_EQ(box->subviews().size(), 2) << "pieces left after switch " << i;
        EXPECT_EQ(box->subviews().last(), box->imageView());
    }
    EXPECT_EQ(shown, (QList<QColor>{kColours.at(1), kColours.at(2), kColours.at(0), kColours.at(1)}));
    // The index counts the switches and does not wrap with the pictures. After four switches it is
    // 4, while the picture on show is the remainder of 4 by 3, number 1.
    EXPECT_EQ(box->currentImageIndex(), 4);
}

TEST_F(PagerAndBoxTest, AlbumBoxPieceOrders)
{
    QList<int> indexes;
    for (int i = 0; i < 40; ++i)
        indexes << i;
    // Read the 40 numbers as eight rows of five. Forward goes down the columns from the left: 0,
    // 5, up to 35, then 1, 6 and so on to 39. Backward starts at the other corner and climbs: 39,
    // 34 down to 4, then 38 as the ninth piece.
    const QList<int> forward = BNAlbumBox::sortFrom(true, indexes);
    EXPECT_EQ(forward.mid(0, 10), (QList<int>{0, 5, 10, 15, 20, 25, 30, 35, 1, 6}));
    EXPECT_EQ(forward.last(), 39);
    const QList<int> backward = BNAlbumBox::sortFrom(false, indexes);
    EXPECT_EQ(backward.mid(0, 4), (QList<int>{39, 34, 29, 24}));
    EXPECT_EQ(backward.at(8), 38);

    BNAlbumBox box(QRectF(0, 0, 100, 160));
    EXPECT_EQ(box.sortMethod(), 1);
    EXPECT_FALSE(box.pushingVC());
    // Under sort method 1 the direction follows pushingVC, which is false at first and gives the
    // backward order. Method 2, further down, keeps the order it is given.
    EXPECT_EQ(box.shuffleArray(indexes), backward);
    box.setPushingVC(true);
    EXPECT_EQ(box.shuffleArray(indexes), forward);
    box.setSortMethod(2);
    EXPECT_EQ(box.shuffleArray(indexes), indexes);
    box.setSortMethod(0);
    // Method 0 has no fixed order to compare with. Sorting the result and getting 0 to 39 back
    // shows that no piece was lost or doubled.
    QList<int> random = box.shuffleArray(indexes);
    std::sort(random.begin(), random.end());
    EXPECT_EQ(random, indexes);
    for (int i = 0; i < 100; ++i) {
        const float r = BNAlbumBox::getRandomFloat01();
        EXPECT_GE(r, 0.0f);
        EXPECT_LT(r, 1.0f);
    }
}

// Replies to an earlier setImagePaths must not land in the set that replaced it. The first set is
// answered after 400 ms with black pictures, a colour that kColours does not contain.
TEST_F(PagerAndBoxTest, AlbumBoxIgnoresTheEarlierSetsLatePictures)
{
    QImage late(200, 120, QImage::Format_RGB32);
    late.fill(Qt::black);
    QByteArray bytes;
    {
        // The buffer writes straight into bytes, and the handler below captures a copy, so the PNG
        // has to be complete before the handler is made.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        late.save(&buffer, "PNG");
    }
    service().setRawHandler(QStringLiteral("/files/slow/"),
                            [bytes](const fixture::HttpRequest&) { return fixture::Reply::raw(bytes, "image/png").withDelay(400); });
    auto* box = new BNAlbumBox(QRectF(0, 100, 100, 120));
    m_window->addSubview(box);
    const Image fallback = Image::named(QStringLiteral("starShowDefaultBanner"));
    const QString slow = baseUrl() + QStringLiteral("/files/slow/a.png");
    box->setImagePaths({slow, slow, slow}, fallback);
    // Called at once, while the slow requests are still open. The new set is also shorter, so a
    // late third picture would have no place in it.
    box->setImagePaths({pictureUrl(3), pictureUrl(4)}, fallback);
    ASSERT_TRUE(waitFor([&] { return centreColour(box->images().at(1)) == kColours.at(4); }));
    // Waits longer than the delay of 400 ms, so that the late replies have had time to come in
    // before the pictures are checked.
    testing_support::spin(700);
    EXPECT_EQ(box->imageCount(), 2);
    EXPECT_EQ(centreColour(box->images().at(0)), kColours.at(3));
    EXPECT_EQ(centreColour(box->image()), kColours.at(3));
}

TEST_F(PagerAndBoxTest, AlbumBoxLoadsOnlyWebAddresses)
{
    // A picture of the device and one inline keep the default picture; the
    // web picture beside them arrives.
    QImage red(200, 120, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString local = m_files.filePath(QStringLiteral("device.png"));
    // The local file does exist and the inline data further down is a complete PNG, so a default
    // picture that stays cannot be put down to unreadable bytes.
    ASSERT_TRUE(red.save(local));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");
    auto* box = new BNAlbumBox(QRectF(0, 100, 100, 120));
    m_window->addSubview(box);
    const Image fallback = Image::named(QStringLiteral("starShowDefaultBanner"));
    box->setImagePaths({QUrl::fromLocalFile(local).toString(), QStringLiteral("qrc:/device.png"),
                        QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64()), pictureUrl(2)},
                       fallback);
    EXPECT_EQ(box->imageCount(), 4);
    ASSERT_TRUE(waitFor([&] { return centreColour(box->images().at(3)) == kColours.at(2); }));
    // The web picture is already there; the extra time would let a wrongly started load of one of
    // the other three show itself.
    testing_support::spin(200);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(box->images().at(i), fallback) << i;
}

// The box is deleted 0.2 s into a flip and the clocks then run on past the flip's end, so steps
// still waiting must not reach the deleted box.
TEST_F(PagerAndBoxTest, AlbumBoxGoneMidFlipFlipsNothingMore)
{
    BothClocks clocks;
    QPointer<BNAlbumBox> box = new BNAlbumBox(QRectF(0, 100, 100, 160));
    m_window->addSubview(box);
    const Image a = Image::fromColor(kColours.at(0)), b = Image::fromColor(kColours.at(1));
    box->setImagePaths({}, a);
    // Two entries are enough for a switch, even while both places still hold the default picture,
    // so this test needs nothing from the service.
    box->setImagePaths({QStringLiteral("http://127.0.0.1:1/none.png"), QStringLiteral("http://127.0.0.1:1/none.png")}, a);
    ASSERT_TRUE(box->switchOnePicture());
    clocks.advance(0.2);
    delete box.data();
    clocks.advance(1.0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(box.isNull());
}

// Tags count from 1 and data indexes from 0, so a tap on the box with tag 5 reports 4.
TEST_F(PagerAndBoxTest, AlbumBoxTapReportsItsTagLessOne)
{
    struct Tapped : BNAlbumBoxDelegate {
        QList<int> indexes;
        void albumBoxPressedWithDataIndex(int index) override { indexes << index; }
    } delegate;
    auto* box = new BNAlbumBox(QRectF(0, 100, 100, 160));
    box->setTag(5);
    box->setDelegate(&delegate);
    m_window->addSubview(box);
    TouchSynthesizer(box).tap(QPointF(50, 80), box);
    EXPECT_EQ(delegate.indexes, QList<int>{4});
}

TEST_F(PagerAndBoxTest, AddCommentBarSlidesInOnceAndOutOnce)
{
    Animations::setManualClock(true);
    auto* bar = new AddCommentView(QRectF(0, 568, 320, 40));
    m_window->addSubview(bar);
    struct Asked : AddCommentDelegate {
        int count = 0;
        void AddComment() override { ++count; }
    } delegate;
    bar->setDelegate(&delegate);
    EXPECT_FALSE(bar->isShowing());
    EXPECT_EQ(bar->headImageView()->frame(), QRectF(20, 7, 26, 26));
    EXPECT_FALSE(bar->headImageView()->image().isNull());
    EXPECT_EQ(bar->addButton()->frame(), QRectF(54, 5, 240, 30));
    EXPECT_EQ(bar->addButton()->superview()->frame(), QRectF(0, 0, 320, 40));
    EXPECT_EQ(bar->addButton()->titleForState(ControlStateNormal), QStringLiteral("我也来评一个"));
    EXPECT_EQ(bar->addButton()->titleColorForState(ControlStateNormal), QColor(0xB7, 0xB7, 0xB7));
    EXPECT_EQ(bar->addButton()->cornerRadius(), 7);

    // Despite its name isHidden is a command here: false slides the bar in and true slides it out.
    // isShowing is the question, and its answer changes at once, ahead of the movement.
    bar->isHidden(false);
    EXPECT_TRUE(bar->isShowing());
    Animations::advance(0.5);
    EXPECT_GT(bar->y(), 528);
    EXPECT_LT(bar->y(), 568);
    bar->isHidden(false);  // already showing: it keeps its one animation
    // The time is now 0.5 + 0.51 = 1.01 s, just past the slide of one second. Had the second call
    // restarted the animation, the bar would not have reached 528 yet.
    Animations::advance(0.51);
    EXPECT_EQ(bar->frame(), QRectF(0, 528, 320, 40));
    EXPECT_FALSE(Animations::isAnimating(bar));

    // The point lies inside the button, which spans 54 to 294 across and 5 to 35 down.
    TouchSynthesizer(bar).tap(QPointF(170, 20), bar);
    EXPECT_EQ(delegate.count, 1);

    bar->isHidden(true);
    EXPECT_FALSE(bar->isShowing());
    bar->isHidden(true);
    // Hiding twice must not push the bar a second 40 points down: it ends at 568, where it began.
    Animations::advance(1.0);
    EXPECT_EQ(bar->frame(), QRectF(0, 568, 320, 40));
}
