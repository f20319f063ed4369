// A store's album: the grid asks for as many pictures as the store says,
// lays them two a row and opens the pager on the tapped one; the pager
// wraps at both ends and a picture paged away comes back unzoomed.
#include "tests/nearby/NearbyTestSupport.h"

#include "core/shell/RemoteImage.h"
#include "nearby/services/SPictureListVC.h"
#include "nearby/services/SPictureVC.h"
#include "tools/fixture-service/demo/storereviews.h"

using namespace platform;
using namespace nearby_test;
using testing_support::waitFor;
namespace demo = fixture::storereviews_demo;

namespace {

// Opens a store's picture grid and its full-screen pager the way the client does, by class name
// with properties set before the push, and checks them against the fixture service. Grid tests
// wait on answered, which needs both the request counted and the reply handled, then reach squares
// by row and column. Pager tests build their own picture list and page by moving the strip's
// offset. The path below names the request for counting, inspecting and queueing replies.
const QString kPics = QStringLiteral("store/pics");

class StoreAlbumTest : public NearbyWindowTest {
protected:
    // As the store's page opens it: by class name, with its properties.
    SPictureListVC* openGrid(int picNum, const QString& storeId = demo::kReviewedStore)
    {
        auto* grid = qobject_cast<SPictureListVC*>(ScreenRegistry::create(QStringLiteral("SPictureListVC")));
        // Both values travel in the request that the push sets off, so they have to be set first.
        EXPECT_TRUE(ScreenRegistry::set(grid, "storeId", storeId));
        EXPECT_TRUE(ScreenRegistry::set(grid, "picNum", picNum));
        m_navi->pushViewController(grid, false);
        QCoreApplication::processEvents();
        return grid;
    }
    bool answered(SPictureListVC* grid, int asked)
    {
        // Both halves are needed: the count alone is reached while the reply is still on its way,
        // and no pending request alone is also true before one was sent. The count runs over the
        // whole test, so a second grid waits for 2.
        return waitFor([&] { return service().requestCount(kPics) >= asked && !grid->requestPictures(); });
    }
    static ImageView* square(SPictureListVC* grid, int row, int column)
    {
        grid->tableView()->layoutVisibleRows();
        TableViewCell* cell = grid->tableView()->cellForRowAtIndexPath(IndexPath::forRow(row, 0));
        // The squares of a row carry the tags 1 and 2, left to right. A row with no cell gives
        // null.
        return cell ? qobject_cast<ImageView*>(cell->contentView()->viewWithTag(column + 1)) : nullptr;
    }
    SPictureVC* openPager(int count, int selected)
    {
        QVariantList images;
        for (int i = 0; i < count; ++i)
            images << QVariantMap{{"picPath", QStringLiteral("%1/files/demo/pet%2.jpg").arg(baseUrl()).arg(i + 1)},
                                  {"smallPicPath", QString()}};
        auto* pager = qobject_cast<SPictureVC*>(ScreenRegistry::create(QStringLiteral("SPictureVC")));
        pager->setArrayImage(images);
        pager->setSelectedIndex(selected);
        m_navi->pushViewController(pager, false);
        QCoreApplication::processEvents();
        return pager;
    }
    // A swipe's end: the strip rests on the next (+1) or the previous (-1) slot.
    static void swipe(SPictureVC* pager, int direction)
    {
        platform::ScrollView* strip = pager->scrollView()->scrollView();
        // The strip holds three slots with the current page in the middle, so on a strip 320 wide
        // the offset 640 is the next page and 0 the previous one.
        strip->setContentOffset(QPointF(direction > 0 ? 2 * strip->width() : 0, 0));
        QCoreApplication::processEvents();
    }
    static bool picturesLoaded(const QList<ImageView*>& views)
    {
        for (ImageView* v : views)
            if (v && RemoteImage::isLoading(v))
                return false;
        return true;
    }
};

} // namespace

TEST_F(StoreAlbumTest, FivePicturesMakeThreeRowsWhoseLastRightSquareIsInert)
{
    SPictureListVC* grid = openGrid(5);
    EXPECT_EQ(grid->navigationItem()->title(), QStringLiteral("商家相册"));
    ASSERT_TRUE(answered(grid, 1));
    const QJsonObject sent = service().requests(kPics).last().business;
    EXPECT_EQ(sent.value("storeId").toString(), demo::kReviewedStore);
    EXPECT_EQ(sent.value("start").toInt(), 0);
    EXPECT_EQ(sent.value("num").toInt(), 5);
    ASSERT_EQ(grid->arrayPicture().size(), 5);
    // Two to a row, rounded up: five pictures need three rows.
    EXPECT_EQ(grid->tableView()->numberOfRowsInSection(0), 3);
    // A square of 150 plus a gap of 7, the same gap that lies between the columns: 6 + 150 + 7 =
    // 163.
    EXPECT_EQ(grid->tableView()->rectForRowAtIndexPath(IndexPath::forRow(0, 0)).height(), 157);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 2; ++column) {
            SCOPED_TRACE(row * 2 + column);
            ImageView* v = square(grid, row, column);
            ASSERT_NE(v, nullptr);
            EXPECT_EQ(v->frame(), QRectF(column == 0 ? 6 : 163, 0, 150, 150));
            // The last row still has its right-hand view, but index 2 * 2 + 1 = 5 is past the last
            // picture, so it takes no touches.
            EXPECT_EQ(v->isUserInteractionEnabled(), row * 2 + column < 5);
        }
    }
}

TEST_F(StoreAlbumTest, TheGridAsksForTheStoresCountAndARefusedReplyLeavesItEmpty)
{
    SPictureListVC* four = openGrid(4);
    ASSERT_TRUE(answered(four, 1));
    // A second count shows that the number asked for comes from picNum and is not fixed.
    EXPECT_EQ(service().requests(kPics).last().business.value("num").toInt(), 4);
    EXPECT_EQ(four->arrayPicture().size(), 4);
    EXPECT_EQ(four->tableView()->numberOfRowsInSection(0), 2);
    m_navi->popViewController(false);

    const struct {
        const char* name;
        fixture::Reply reply;
    } cases[] = {{"refused", fixture::Reply::code(3, QStringLiteral("no"))},
                 {"no images", fixture::Reply::code(0)},
                 {"failed", fixture::Reply::dropConnection()}};
    // The grid of four has already made one request, so the first case waits for the second.
    int asked = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The reply is queued before the grid opens, because opening is what sends the request
        // that uses it up.
        service().enqueue(kPics, c.reply);
        SPictureListVC* grid = openGrid(5);
        ASSERT_TRUE(answered(grid, ++asked));
        // A refusal, a success without pictures and a dropped connection all end the same way,
        // with the request over and no rows.
        EXPECT_TRUE(grid->arrayPicture().isEmpty());
        EXPECT_EQ(grid->tableView()->numberOfRowsInSection(0), 0);
        m_navi->popViewController(false);
    }
}

TEST_F(StoreAlbumTest, TheTappedSquareOpensThePagerOnItsPicture)
{
    SPictureListVC* grid = openGrid(5);
    ASSERT_TRUE(answered(grid, 1));
    // Row 1, column 1 is picture 1 * 2 + 1 = 3, counted from zero.
    ImageView* right = square(grid, 1, 1);
    ASSERT_NE(right, nullptr);
    tap(right);
    // The pager is on top straight after the tap, with no wait. That is why the same immediate
    // look further down is enough to show that the inert square opened nothing.
    auto* pager = qobject_cast<SPictureVC*>(top());
    ASSERT_NE(pager, nullptr);
    EXPECT_EQ(pager->selectedIndex(), 3);
    EXPECT_EQ(pager->arrayImage(), grid->arrayPicture());
    EXPECT_EQ(pager->scrollView()->currentPage(), 3);
    EXPECT_EQ(pager->navigationItem()->title(), QStringLiteral("商家相册"));

    // The inert square opens nothing.
    m_navi->popViewController(false);
    ASSERT_EQ(top(), grid);
    tap(square(grid, 2, 1));
    EXPECT_EQ(top(), grid);
}

TEST_F(StoreAlbumTest, ThePagerWrapsAtBothEndsAndAPicturePagedAwayComesBackUnzoomed)
{
    // Starting on the last of five pictures puts the wrap one swipe away.
    SPictureVC* pager = openPager(5, 4);
    ASSERT_EQ(pager->scrollView()->totalPages(), 5);
    EXPECT_EQ(pager->scrollView()->currentPage(), 4);
    platform::ScrollView* page = pager->currentPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->minimumZoomScale(), 1.0);
    EXPECT_EQ(page->maximumZoomScale(), 2.0);
    EXPECT_EQ(pager->viewForZoomingInScrollView(page), SPictureVC::pictureOf(page));
    EXPECT_EQ(SPictureVC::pictureOf(page)->contentMode(), ContentMode::ScaleAspectFit);
    // The zoom is set here so that the return to this picture has something to undo.
    page->setZoomScale(2.0);
    EXPECT_EQ(page->zoomScale(), 2.0);

    // Past the last comes the first; back past the first, the last.
    swipe(pager, +1);
    EXPECT_EQ(pager->scrollView()->currentPage(), 0);
    swipe(pager, -1);
    EXPECT_EQ(pager->scrollView()->currentPage(), 4);
    ASSERT_NE(pager->currentPage(), nullptr);
    // The swipes went from 4 to 0 and back to 4, so this is the picture zoomed to 2.0 earlier, at
    // 1.0 again.
    EXPECT_EQ(pager->currentPage()->zoomScale(), 1.0);

    // A tap on a page brings the bar back.
    m_navi->setNavigationBarHidden(true, false);
    // The page's tap is reported by calling the pager's handler directly, with no touch involved.
    pager->didClickPage(pager->scrollView(), 4);
    EXPECT_FALSE(m_navi->isNavigationBarHidden());
    pager->goBack();
    // goBack takes the pager off and leaves the one screen that was under it.
    EXPECT_EQ(m_navi->viewControllers().size(), 1);
}

// With a single picture the next and the previous page are both page 0. The strip still keeps its
// three views, so a swipe has a slot to land on in either direction.
TEST_F(StoreAlbumTest, OnePictureShowsItselfEitherWay)
{
    SPictureVC* pager = openPager(1, 0);
    for (int direction : {+1, -1, -1}) {
        SCOPED_TRACE(direction);
        swipe(pager, direction);
        EXPECT_EQ(pager->scrollView()->currentPage(), 0);
        EXPECT_EQ(pager->scrollView()->curViews().size(), 3);
    }
}

using StoreAlbumShots = OnBothScreens<StoreAlbumTest>;

TEST_P(StoreAlbumShots, TheGridAndThePager)
{
    SPictureListVC* grid = openGrid(5);
    ASSERT_TRUE(answered(grid, 1));
    QList<ImageView*> squares;
    for (int i = 0; i < 6; ++i)
        squares << square(grid, i / 2, i % 2);
    // The shot is taken after all loads have ended, so the wait gets a longer limit than usual.
    ASSERT_TRUE(waitFor([&] { return picturesLoaded(squares); }, 10000));
    shot(QStringLiteral("store-album"));
    tap(square(grid, 0, 1));
    auto* pager = qobject_cast<SPictureVC*>(top());
    ASSERT_NE(pager, nullptr);
    pager->view()->layoutIfNeeded();
    // The pager's lower edge, measured on the screen, must meet the foot of the screen at either
    // height.
    EXPECT_EQ(pager->scrollView()->convertRectToView(pager->scrollView()->bounds(), nullptr).bottom(), GetParam());
    ASSERT_TRUE(waitFor([&] { return picturesLoaded({SPictureVC::pictureOf(pager->currentPage())}); }, 10000));
    shot(QStringLiteral("store-album-pager"));
}

// Just the shot test runs at both heights; the tests above belong to StoreAlbumTest, a separate
// suite, and are not repeated.
INSTANTIATE_TEST_SUITE_P(BothScreens, StoreAlbumShots, ::testing::Values(568, 480));
