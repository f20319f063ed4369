// The photo wall tab driven as a member would: filters, paging, the stars
// page, refused and superseded replies, banners, opening items, publishing.
#include "platform/interaction/TouchSynthesizer.h"
#include "publish/PublishNotes.h"
#include "platform/foundation/NotificationCenter.h"
#include "tests/wall_tab/WallTestSupport.h"
#include "core/session/VovePortal.h"
#include "core/shell/ScreenRegistry.h"
#include "tools/fixture-service/demo/walltab.h"
#include "core/shell/RemoteImage.h"
#include "platform/foundation/Sandbox.h"
#include "wall/detail/ContentDetailVC.h"
#include "wall/tab/BNBannerScrollView.h"
#include "tools/fixture-service/demo/accounts.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <limits>

using namespace wall_tab_test;
using namespace platform;

namespace {

// Works the photo wall tab through touches, list callbacks and notifications, and checks what it
// asks the service for and what it then holds and shows. A typical test calls firstLoad, queues a
// reply if the default one will not do, acts, waits for the request with settled, and then reads
// the request sent and the wall's arrays and lists. Request counts run on from the first load, so
// the first reload of the wall is number 2. Pages are often given as bare numbers: 0 is the newest
// items, 2 the videos and 3 the stars.
const QString kWall = QStringLiteral("pic/getPicBymeng");
const QString kStars = QStringLiteral("pic/getPicByJingPin");
const QString kBanners = QStringLiteral("banner/getBannerPicList");

class ContentWallTest : public WallTest {
protected:
    // Sends a real touch, so it works only while the segment accepts touches; a test that needs
    // the page changed during a wall request calls segmentChanged itself.
    void tapSegment(int index)
    {
        SegmentedControl* segment = m_wall->segment();
        TouchSynthesizer touch(segment);
        touch.setStepDelay(20);
        // The rectangle is in the segment's own coordinates and the touch needs the window's,
        // hence the conversion.
        touch.tap(segment->convertPointToView(segment->segmentRect(index).center(), nullptr));
        spin(50);
    }
    // The entry is passed as a pointer to the menu's getter, so a table of cases can name it
    // before the wall exists. The wall must be on a filter page with its menu closed: on the stars
    // or following page the title button goes back to the last filter, and with the menu open it
    // closes it.
    void chooseInMenu(Button* (PhotoWallMenu::*entry)() const)
    {
        tap(m_wall->titleButton());
        ASSERT_FALSE(m_wall->menu()->isHidden());
        tap((m_wall->menu()->*entry)());
    }
};

TEST_F(ContentWallTest, EachFilterAsksForItsKindsFromTheFirstPage)
{
    firstLoad();
    EXPECT_EQ(lastBusiness(kWall).value("itemtype").toString(), "pic,gif,video");
    EXPECT_EQ(visibleLists(), QList<int>{0});
    struct Case {
        Button* (PhotoWallMenu::*entry)() const;
        int pageType;
        const char* itemtype;
        const char* title;
    } cases[] = {
        {&PhotoWallMenu::menuPicOnly, ContentWallVC::PhotosOnly, "pic", "照片"},
        {&PhotoWallMenu::menuVideoOnly, ContentWallVC::VideosOnly, "video", "视频"},
        {&PhotoWallMenu::menuAll, ContentWallVC::AllItems, "pic,gif,video", "最新"},
        // The filter already chosen reloads too.
        {&PhotoWallMenu::menuAll, ContentWallVC::AllItems, "pic,gif,video", "最新"},
    };
    for (const Case& c : cases) {
        // The count is taken before the choice, so only a new request satisfies the wait. That is
        // what shows the repeated "最新" case to be a real reload.
        const int before = service().requestCount(kWall);
        chooseInMenu(c.entry);
        ASSERT_TRUE(settled(kWall, before + 1)) << c.itemtype;
        const QJsonObject sent = lastBusiness(kWall);
        EXPECT_EQ(sent.value("itemtype").toString(), c.itemtype);
        EXPECT_EQ(sent.value("index").toInt(), 0);
        EXPECT_EQ(sent.value("num").toInt(), 18);
        EXPECT_EQ(m_wall->pageType(), c.pageType);
        EXPECT_EQ(m_wall->titleButton()->titleForState(ControlStateNormal), QString::fromUtf8(c.title));
        // The page type doubles as the number of the one list that may be visible.
        EXPECT_EQ(visibleLists(), QList<int>{c.pageType});
        EXPECT_TRUE(m_wall->menu()->isHidden());
        EXPECT_EQ(m_wall->isVideoOnly(), c.pageType == ContentWallVC::VideosOnly);
        // The items held must also match the kinds asked for. After the "video" filter a single
        // picture left from the page before would fail here.
        for (const QVariant& item : *m_wall->arrayWithPageType(c.pageType))
            EXPECT_TRUE(QString::fromLatin1(c.itemtype).split(',').contains(item.toMap().value("itemtype").toString()));
    }
}

// The lists are see-through: one asked for while another page shows is made
// hidden, and shows when its page is chosen.
TEST_F(ContentWallTest, AListMadeForAnotherPageStaysHiddenUntilItsPageShows)
{
    firstLoad();
    for (const int pageType : {int(ContentWallVC::StarShow), int(ContentWallVC::VideosOnly)}) {
        // Asking for a list is enough to have it made; neither of these pages has been chosen yet.
        BNPullTableView* list = m_wall->tableForPageType(pageType);
        ASSERT_TRUE(list) << pageType;
        EXPECT_TRUE(list->isHidden()) << pageType;
    }
    EXPECT_EQ(visibleLists(), QList<int>{0});
    tapSegment(1);
    ASSERT_TRUE(settled(kStars, 1));
    EXPECT_EQ(visibleLists(), QList<int>{ContentWallVC::StarShow});
}

// The tab's background picture is the wall's first subview: the lists and
// the feed lie above it, or nothing of them shows.
TEST_F(ContentWallTest, TheListsAndTheFeedLieAboveTheTabsBackground)
{
    firstLoad();
    platform::View* wall = m_wall->view();
    platform::ImageView* background = m_wall->backgroundView();
    ASSERT_TRUE(background);
    ASSERT_EQ(background->superview(), wall);
    // Later subviews are drawn over earlier ones, so a higher index means lying above.
    const auto above = [&](platform::View* v) { return wall->subviews().indexOf(v) > wall->subviews().indexOf(background); };
    for (const int pageType : {int(ContentWallVC::AllItems), int(ContentWallVC::StarShow)}) {
        BNPullTableView* list = m_wall->tableForPageType(pageType);
        ASSERT_TRUE(list) << pageType;
        EXPECT_TRUE(above(list)) << pageType;
    }
    // The feed is there after the first load, before its page was ever chosen, so its place in the
    // order can be checked now.
    platform::ViewController* feed = m_wall->partnerVC();
    ASSERT_TRUE(feed);
    EXPECT_TRUE(above(feed->view()));
}

TEST_F(ContentWallTest, NextPagesAskThePageAfterTheItemsHeld)
{
    firstLoad();
    BNPullTableView* list = m_wall->tableForPageType(0);
    // 18 held ask for page 1.
    ASSERT_EQ(m_wall->arrayWithPageType(0)->size(), 18);
    // Called directly, in place of scrolling to the footer.
    list->BNFooterViewDidTriggerNextPageLoading();
    ASSERT_TRUE(settled(kWall, 2));
    EXPECT_EQ(lastBusiness(kWall).value("index").toInt(), 1);
    EXPECT_EQ(lastBusiness(kWall).value("num").toInt(), 18);
    ASSERT_EQ(m_wall->arrayWithPageType(0)->size(), 36);
    // Index 18 is the first item of the new page. Its id follows on from the first page's, so the
    // page was added behind the items held, with no gap or overlap.
    EXPECT_EQ(m_wall->arrayWithPageType(0)->at(18).toMap().value("id").toLongLong(), fixture::wall_demo::kGridFirst + 18);

    // 19 held ask for page 2.
    enqueueList(kWall, items(19));
    // A refresh replaces the items: the 36 held become the 19 of this reply.
    list->refreshAnimated(true);
    ASSERT_TRUE(settled(kWall, 3));
    EXPECT_EQ(lastBusiness(kWall).value("index").toInt(), 0);
    ASSERT_EQ(m_wall->arrayWithPageType(0)->size(), 19);
    list->BNFooterViewDidTriggerNextPageLoading();
    ASSERT_TRUE(settled(kWall, 4));
    // The page number is the count held divided by 18 and rounded up, so 18 held give 1, while 19
    // give 2 and not 1.
    EXPECT_EQ(lastBusiness(kWall).value("index").toInt(), 2);
}

TEST_F(ContentWallTest, AShortPageEndsPagingAndAFullOneDoesNot)
{
    firstLoad();
    BNPullTableView* list = m_wall->tableForPageType(0);
    // One item short of the page size, and exactly the page size. Both fill six rows of three, so
    // the row count cannot tell them apart; only the number of items can.
    for (const int n : {17, 18}) {
        enqueueList(kWall, items(n));
        const int before = service().requestCount(kWall);
        list->refreshAnimated(true);
        ASSERT_TRUE(settled(kWall, before + 1));
        EXPECT_EQ(m_wall->arrayWithPageType(0)->size(), n);
        EXPECT_EQ(list->isAllDataGotten(), n < 18) << n;
        // Rows: the banner row and ceil(n / 3) rows of three.
        EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 1 + (n + 2) / 3);
        list->BNFooterViewDidTriggerNextPageLoading();
        // A full page asks for the next one; a short one never does.
        if (n < 18) {
            // No request is expected, so there is nothing to wait for; time has to pass before the
            // count means anything.
            spin(100);
            EXPECT_EQ(service().requestCount(kWall), before + 1) << n;
        } else {
            EXPECT_TRUE(waitFor([&] { return service().requestCount(kWall) == before + 2; }, 5000)) << n;
        }
        // After the full page, the extra request is still being answered and is awaited here, so
        // the test does not end in the middle of it. After the short page nothing new is waited
        // for.
        ASSERT_TRUE(settled(kWall, service().requestCount(kWall)));
    }
}

TEST_F(ContentWallTest, RefusedMalformedOrFailedRefreshesKeepTheItems)
{
    firstLoad();
    // A copy, so it stays as it was and can be compared with the wall's array after each failure.
    const QVariantList held = *m_wall->arrayWithPageType(0);
    ASSERT_EQ(held.size(), 18);
    BNPullTableView* list = m_wall->tableForPageType(0);
    // In order: a refusal by the service, a list that is not an array, an accepted reply without a
    // list, an HTTP error, and a connection dropped without an answer.
    const fixture::Reply replies[] = {
        fixture::Reply::code(1, QStringLiteral("服务器忙")),
        fixture::Reply::code(0, QString(), {{"list", QStringLiteral("none")}}),
        fixture::Reply::code(0),
        fixture::Reply::httpStatus(500),
        fixture::Reply::dropConnection(),
    };
    for (const fixture::Reply& reply : replies) {
        service().enqueue(kWall, reply);
        const int before = service().requestCount(kWall);
        list->refreshAnimated(true);
        ASSERT_TRUE(settled(kWall, before + 1));
        EXPECT_EQ(*m_wall->arrayWithPageType(0), held);
        // Whatever went wrong, the loading state must end and the title must take touches again,
        // or the member could not try once more.
        EXPECT_FALSE(list->isLoading());
        // A failed refresh is not a short page, so paging stays open.
        EXPECT_FALSE(list->isAllDataGotten());
        EXPECT_TRUE(m_wall->titleControlEnabled());
    }
    // A failed next page is asked again at the same page.
    service().enqueue(kWall, fixture::Reply::code(3));
    list->BNFooterViewDidTriggerNextPageLoading();
    // The first load and the five failed refreshes make six requests, so the failed next page is
    // the seventh and its repeat the eighth.
    ASSERT_TRUE(settled(kWall, 7));
    EXPECT_EQ(lastBusiness(kWall).value("index").toInt(), 1);
    list->BNFooterViewDidTriggerNextPageLoading();
    ASSERT_TRUE(settled(kWall, 8));
    EXPECT_EQ(lastBusiness(kWall).value("index").toInt(), 1);
    // The eighth request succeeded and its 18 items were added to the 18 kept all along.
    EXPECT_EQ(m_wall->arrayWithPageType(0)->size(), 36);
}

TEST_F(ContentWallTest, AStarsRequestCancellingADelayedWallRequestKeepsTheTitleControlOffUntilItsOwnReply)
{
    firstLoad();
    const QVariantList held = *m_wall->arrayWithPageType(0);
    // Five videos are easy to tell from the 18 items held, should this reply get through after
    // all. The delay leaves time to change the page before it comes.
    enqueueList(kWall, items(5, QStringLiteral("video")), 600);
    m_wall->refresh();
    // The request must have reached the service before the page changes; otherwise there would be
    // nothing under way to cancel.
    ASSERT_TRUE(waitFor([&] { return service().requestCount(kWall) == 2; }));
    EXPECT_FALSE(m_wall->titleControlEnabled());

    // The segment takes no touches now; the stars page is chosen all the same.
    enqueueList(kStars, items(4), 1500);
    m_wall->segment()->setSelectedSegmentIndex(1);
    m_wall->segmentChanged();
    EXPECT_EQ(m_wall->pageType(), ContentWallVC::StarShow);
    EXPECT_EQ(visibleLists(), QList<int>{3});
    ASSERT_TRUE(waitFor([&] { return service().requestCount(kStars) == 1; }));
    EXPECT_EQ(lastBusiness(kStars).value("index").toInt(), 0);
    // The stars are asked for by page number only; the kinds of a filter must not leak into this
    // request.
    EXPECT_FALSE(lastBusiness(kStars).contains("itemtype"));
    // The wait ends after the wall's 600 ms and before the stars' 1500 ms, so what is read next
    // belongs to the time between the two replies.
    spin(900); // the wall's reply would have come by now
    // The end of the cancelled request must not switch the title control on, as the stars' reply
    // is still to come.
    EXPECT_FALSE(m_wall->titleControlEnabled());
    EXPECT_EQ(*m_wall->arrayWithPageType(0), held);
    EXPECT_TRUE(m_wall->arrayWithPageType(3)->isEmpty());
    ASSERT_TRUE(waitFor([&] { return m_wall->titleControlEnabled(); }, 5000));
    EXPECT_EQ(m_wall->arrayWithPageType(3)->size(), 4);
    // The wall's list is compared once more, now that both replies have had their time: the five
    // videos never replaced it.
    EXPECT_EQ(*m_wall->arrayWithPageType(0), held);
    // The stars: two per row, no banner row.
    EXPECT_EQ(m_wall->tableForPageType(3)->tableView()->numberOfRowsInSection(0), 2);
}

TEST_F(ContentWallTest, StarsPagesAskPageNumbersAndTheTitleButtonReturnsToTheLastFilter)
{
    firstLoad();
    // A filter other than the default is chosen first; otherwise a return to the last filter could
    // not be told from a return to "最新".
    chooseInMenu(&PhotoWallMenu::menuVideoOnly);
    ASSERT_TRUE(settled(kWall, 2));
    tapSegment(1);
    ASSERT_TRUE(settled(kStars, 1));
    EXPECT_EQ(m_wall->pageType(), ContentWallVC::StarShow);
    // The title is white while the stars show and takes its highlight colour again on a filter
    // page, as checked at the end.
    EXPECT_EQ(m_wall->titleButton()->titleColorForState(ControlStateNormal), QColor(Qt::white));
    ASSERT_EQ(m_wall->arrayWithPageType(3)->size(), 18);
    // 18 stars held ask for index 1, and 36 for index 2.
    m_wall->tableForPageType(3)->BNFooterViewDidTriggerNextPageLoading();
    ASSERT_TRUE(settled(kStars, 2));
    EXPECT_EQ(lastBusiness(kStars).value("index").toInt(), 1);
    ASSERT_EQ(m_wall->arrayWithPageType(3)->size(), 36);
    m_wall->tableForPageType(3)->BNFooterViewDidTriggerNextPageLoading();
    ASSERT_TRUE(settled(kStars, 3));
    EXPECT_EQ(lastBusiness(kStars).value("index").toInt(), 2);

    // The following page shows the feed and has it refresh.
    // With the demo member's own token: another would be asked to log in, and the tips would cover the title.
    VovePortal::share().setUser(
        testing_support::demoMember(10086, {{"token", fixture::AccountsDemo::of(service()).memberToken(10086)}}));
    // The feed may have loaded before, so only a rise over this count shows that choosing its page
    // refreshed it.
    const int feedLoads = service().requestCount(QStringLiteral("share/friendNew"));
    tapSegment(2);
    EXPECT_EQ(m_wall->pageType(), ContentWallVC::Following);
    // The following page uses none of the wall's lists; the feed's own view lies in the wall's
    // view instead.
    EXPECT_TRUE(visibleLists().isEmpty());
    ASSERT_TRUE(ScreenRegistry::isExactly(m_wall->partnerVC(), "PoBoPartnerVC"));
    EXPECT_FALSE(m_wall->partnerVC()->view()->isHidden());
    EXPECT_EQ(m_wall->partnerVC()->view()->superview(), m_wall->view());
    EXPECT_TRUE(waitFor([&] { return service().requestCount(QStringLiteral("share/friendNew")) > feedLoads; }));
    // The portal is shared, so the member is taken out again once the feed has been checked.
    VovePortal::share().setUser(nullptr);

    // Back to the videos, not to "最新".
    const int before = service().requestCount(kWall);
    // From the following page the title button goes back to the filter and reloads it without
    // opening the menu, which is why the menu is still hidden below.
    tap(m_wall->titleButton());
    ASSERT_TRUE(settled(kWall, before + 1));
    EXPECT_EQ(m_wall->pageType(), ContentWallVC::VideosOnly);
    EXPECT_EQ(lastBusiness(kWall).value("itemtype").toString(), "video");
    EXPECT_EQ(m_wall->segment()->selectedSegmentIndex(), 0);
    EXPECT_EQ(visibleLists(), QList<int>{2});
    EXPECT_TRUE(m_wall->menu()->isHidden());
    EXPECT_EQ(m_wall->titleButton()->titleColorForState(ControlStateNormal), QColor(0xF9, 0x6B, 0x61));
}

TEST_F(ContentWallTest, ABannerReplyFillsAllThreeCarouselsAndARefusedOneChangesNothing)
{
    firstLoad();
    // One reply serves three carousels, numbered 0 to 2. The stars page has no banner row and so
    // needs none.
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(m_wall->bannerScrollView(i)->bannerArray().size(), fixture::walltab_demo::kBannerCount);
        EXPECT_EQ(m_wall->bannerScrollView(i)->bannerArray().at(0)->ID.toInt(), 41);
    }
    EXPECT_EQ(lastBusiness(kBanners).value("type").toString(), "1");
    // The banner row is row 0 of each wall list, 125 high, holding its own carousel.
    auto* bannerCell = row(0, 0);
    ASSERT_TRUE(bannerCell);
    EXPECT_EQ(bannerCell->height(), 125);
    // A view has only one superview, so one carousel could not stand in several lists at once.
    EXPECT_EQ(m_wall->bannerScrollView(0)->superview(), bannerCell->contentView());

    // Queued replies are used in order: the first refresh meets the refusal, which must change
    // nothing, and the second meets an accepted but empty list, which must clear all the
    // carousels.
    service().enqueue(kBanners, fixture::Reply::code(2));
    service().enqueue(kBanners, fixture::Reply::code(0, QString(), {{"list", QJsonArray()}}));
    m_wall->refresh();
    ASSERT_TRUE(waitFor([&] { return service().requestCount(kBanners) == 2 && !m_wall->isGridRequestRunning(); }));
    // The count shows only that the request arrived. The pause gives the refusal time to reach the
    // wall before the banners are checked.
    spin(200);
    EXPECT_EQ(m_wall->bannerScrollView(1)->bannerArray().size(), fixture::walltab_demo::kBannerCount);
    m_wall->refresh();
    ASSERT_TRUE(waitFor([&] { return m_wall->bannerArray().isEmpty(); }));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(m_wall->bannerScrollView(i)->bannerArray().isEmpty());
}

TEST_F(ContentWallTest, BannersFromTheServiceLoadOnlyWebPicturesAndAnOverlongIdOpensNothing)
{
    firstLoad();
    // A red picture on the device, and the same inline.
    QImage red(64, 25, QImage::Format_RGB32);
    // Plain red can be recognised from the middle pixel of a picture alone.
    red.fill(Qt::red);
    // The picture really is saved on the device, so if it does not show, that is because the
    // address was not followed and not because the file was missing.
    const QString local = platform::Sandbox::root() + QStringLiteral("/tmp/banner-red.png");
    QDir().mkpath(QFileInfo(local).path());
    ASSERT_TRUE(red.save(local, "PNG"));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");
    const QString web = baseUrl() + QStringLiteral("/files/demo/banner1.jpg");
    // Builds a banner as the service sends it. def1 chooses the screen for type 4: with 5,
    // clickurl is the id of a post.
    auto banner = [](int id, const QString& path, int type, int def1, const QString& clickurl) {
        return QJsonObject{{"id", id}, {"path", path}, {"bannertype", type}, {"def1", def1}, {"clickurl", clickurl}};
    };
    const QJsonArray list{
        banner(51, QUrl::fromLocalFile(local).toString(), 1, 0, QStringLiteral("file:///etc/passwd")),
        banner(52, QStringLiteral("qrc:/banner-red.png"), 4, 5, QStringLiteral("99999999999999999999")),
        banner(53, QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64()), 4, 9,
               QStringLiteral("18446744073709551616")),
        banner(54, web, 4, 5, QStringLiteral("9223372036854775807")),
    };
    service().enqueue(kBanners, fixture::Reply::code(0, QString(), {{"list", list}}));
    m_wall->refresh();
    ASSERT_TRUE(waitFor([&] { return m_wall->bannerArray().size() == 4; }));

    BNBannerScrollView* strip = m_wall->bannerScrollView(0);
    // Returns the pages that show one banner. The first and the last banner have two each, the
    // page itself and its wrap copy, so the colour check covers the copies too.
    auto pagesOf = [&](int index) {
        QList<ImageView*> out;
        for (View* v : strip->scrollView()->subviews())
            if (auto* page = qobject_cast<ImageView*>(v); page && page->tag() == index)
                out << page;
        return out;
    };
    auto isRed = [](const Image& image) {
        if (image.isNull())
            return false;
        const QColor c = image.pixels().pixelColor(image.pixels().width() / 2, image.pixels().height() / 2);
        return c.red() > 200 && c.green() < 60 && c.blue() < 60;
    };
    // The web banner's picture arrives; the others keep the default picture.
    ASSERT_TRUE(waitFor([&] {
        // Banner 3 has the only web address. When its load has ended, the others have had the same
        // time to start one.
        const QList<ImageView*> pages = pagesOf(3);
        return !pages.isEmpty() && !RemoteImage::isLoading(pages.first());
    }));
    spin(200);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const QList<ImageView*> pages = pagesOf(i);
        ASSERT_FALSE(pages.isEmpty());
        for (ImageView* page : pages) {
            EXPECT_FALSE(isRed(page->image()));
            // Not showing red is not enough: a load still under way could bring the picture later.
            EXPECT_FALSE(RemoteImage::isLoading(page));
        }
    }

    // Ids too long for 64 bits open nothing; the largest that fits opens its post.
    const auto depth = m_navi->viewControllers().size();
    // These are a file address, a number of twenty nines, and 18446744073709551616. The last is 2
    // to the power 64, which would turn into 0 if it were merely cut to 64 bits.
    for (int i = 0; i < 3; ++i)
        strip->buttonPress(i);
    EXPECT_EQ(m_navi->viewControllers().size(), depth);
    strip->buttonPress(3);
    ASSERT_EQ(m_navi->viewControllers().size(), depth + 1);
    ViewController* post = m_navi->topViewController();
    EXPECT_TRUE(ScreenRegistry::isExactly(post, "VBPostDetailVC"));
    EXPECT_EQ(post->property("postID"), QVariant(std::numeric_limits<qint64>::max()));
    // All four presses are reported, including the three that opened nothing.
    ASSERT_TRUE(waitFor([&] { return service().requests(QStringLiteral("stat/doClick")).size() >= 4; }));
}

TEST_F(ContentWallTest, RowsHaveTheirKindAndHeightPerPage)
{
    firstLoad();
    struct Case {
        int pageType;
        qreal height;
        bool photos;
    } cases[] = {{0, 320.0 / 3, true}, {2, 201, false}};
    for (const Case& c : cases) {
        if (c.pageType == 2) {
            chooseInMenu(&PhotoWallMenu::menuVideoOnly);
            ASSERT_TRUE(settled(kWall, 2));
        }
        // Row 0 is the banner row, so row 1 is the first with items.
        TableViewCell* cell = row(c.pageType, 1);
        ASSERT_TRUE(cell) << c.pageType;
        // A third of 320 points has no exact value, hence the tolerance.
        EXPECT_NEAR(cell->height(), c.height, 0.01);
        if (c.photos) {
            auto* photos = qobject_cast<PhotosCell*>(cell);
            ASSERT_TRUE(photos);
            // Photos stand three to a row and videos two, so the same items fill a different
            // number of rows on each page.
            ASSERT_EQ(photos->content().size(), 3);
            EXPECT_EQ(photos->content().at(0).toMap().value("id"), m_wall->arrayWithPageType(0)->at(0).toMap().value("id"));
        } else {
            auto* videos = qobject_cast<MengPetShowCell*>(cell);
            ASSERT_TRUE(videos);
            ASSERT_EQ(videos->contents().size(), 2);
            EXPECT_EQ(videos->contents().at(1).toMap().value("itemtype").toString(), "video");
        }
    }
}

TEST_F(ContentWallTest, AnItemUnderReviewPromptsAndAnyOtherOpensItsDetailPage)
{
    firstLoad();
    QJsonArray list = items(3);
    QJsonObject held = list.at(1).toObject();
    held.insert("status", 5);
    // at() returns a copy, so the changed object has to be put back into the array. Items 1 and 2
    // get status 5 and 4, and item 0 is left as it came.
    list.replace(1, held);
    QJsonObject review = list.at(2).toObject();
    review.insert("status", 4);
    list.replace(2, review);
    enqueueList(kWall, list);
    m_wall->refresh();
    ASSERT_TRUE(settled(kWall, 2));
    auto* cell = qobject_cast<PhotosCell*>(row(0, 1));
    ASSERT_TRUE(cell);
    ASSERT_EQ(cell->content().size(), 3);
    for (int slot : {1, 2}) {
        // Emptied for each slot, so that the comparison shows exactly one prompt from this tap.
        m_prompts->shown.clear();
        tap(cell->slots().at(slot).imageView);
        EXPECT_EQ(m_prompts->shown, QStringList{"text:视频正在审核中\n请稍后刷新"});
        EXPECT_EQ(m_navi->topViewController(), m_wall);
    }
    // The detail page is handed the small picture already shown in the row, so that picture must
    // have arrived before the tap.
    ASSERT_TRUE(waitFor([&] { return !cell->slots().at(0).imageView->image().isNull(); }));
    tap(cell->slots().at(0).imageView);
    ASSERT_TRUE(waitFor([&] { return qobject_cast<ContentDetailVC*>(m_navi->topViewController()) != nullptr; }));
    auto* detail = qobject_cast<ContentDetailVC*>(m_navi->topViewController());
    EXPECT_EQ(detail->contentID().toLongLong(), list.at(0).toObject().value("id").toInteger());
    EXPECT_FALSE(detail->smallImage().isNull());
}

TEST_F(ContentWallTest, APublishCompletedOnTheStarsPageReloadsTheNewest)
{
    firstLoad();
    // Photos first, then the stars: the publish has to override both the page that shows and the
    // filter the wall would return to.
    chooseInMenu(&PhotoWallMenu::menuPicOnly);
    ASSERT_TRUE(settled(kWall, 2));
    tapSegment(1);
    ASSERT_TRUE(settled(kStars, 1));
    NotificationCenter::defaultCenter().post(kNotePublishComplete);
    ASSERT_TRUE(settled(kWall, 3));
    EXPECT_EQ(lastBusiness(kWall).value("itemtype").toString(), "pic,gif,video");
    EXPECT_EQ(lastBusiness(kWall).value("index").toInt(), 0);
    EXPECT_EQ(m_wall->pageType(), ContentWallVC::AllItems);
    // The remembered filter is reset as well; otherwise the title button would later lead back
    // from the stars to the photos.
    EXPECT_EQ(m_wall->lastMengChongType(), ContentWallVC::AllItems);
    EXPECT_EQ(m_wall->segment()->selectedSegmentIndex(), 0);
    EXPECT_EQ(m_wall->titleButton()->titleForState(ControlStateNormal), "最新");
    EXPECT_EQ(visibleLists(), QList<int>{0});
    // The menu's colours must follow: the highlight is on "最新", and the photos entry chosen
    // earlier is grey again.
    EXPECT_EQ(m_wall->menu()->menuAll()->titleColorForState(ControlStateNormal), QColor(245, 157, 148));
    EXPECT_EQ(m_wall->menu()->menuPicOnly()->titleColorForState(ControlStateNormal), QColor(123, 123, 123));

    // Not heard while another screen is on top.
    auto* other = new MainBaseViewController;
    // Pushed without animation; the short pause lets the change of the top screen take effect
    // before the notification is posted.
    m_navi->pushViewController(other, false);
    spin(50);
    NotificationCenter::defaultCenter().post(kNotePublishComplete);
    spin(300);
    // Still the three requests from before, after time enough for a fourth to have arrived.
    EXPECT_EQ(service().requestCount(kWall), 3);
}

TEST_F(ContentWallTest, TheMenuOpensAndClosesFromTheTitleButtonAndADragClosesIt)
{
    firstLoad();
    PhotoWallMenu* menu = m_wall->menu();
    EXPECT_TRUE(menu->isHidden());
    tap(m_wall->titleButton());
    EXPECT_FALSE(menu->isHidden());
    // The menu opens to the height the wall gives it, centred on a screen 320 points wide: its
    // left edge is 160 less half its own width.
    EXPECT_EQ(menu->height(), m_wall->menuHeight());
    EXPECT_EQ(menu->frame().topLeft(), QPointF(160 - menu->width() / 2, 69));
    tap(m_wall->titleButton());
    EXPECT_TRUE(menu->isHidden());
    tap(m_wall->titleButton());
    EXPECT_FALSE(menu->isHidden());
    // The drag is reported to the wall by calling its scroll handler. The menu was opened once
    // more just before, so there is something to close.
    m_wall->scrollViewWillBeginDragging(m_wall->tableForPageType(0)->tableView());
    spin(50);
    EXPECT_TRUE(menu->isHidden());
}

} // namespace
