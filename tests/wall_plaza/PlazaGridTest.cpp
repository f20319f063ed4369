// The plaza's grids as a member pages through them: what each asks, how
// paging moves, what refused, failed and cancelled requests leave, the
// first-use tips of pairing and adoption, and taps on thumbnails.
#include "core/shell/VBPoboTipsViews.h"
#include "core/shell/ShellOverlay.h"
#include "tests/wall_plaza/PlazaTestSupport.h"
#include "wall/detail/ContentDetailVC.h"
#include "wall/plaza/AdoptViewController.h"
#include "wall/plaza/CollectionVC.h"
#include "wall/plaza/DereDadAdadER.h"
#include "wall/plaza/PairViewController.h"
#include "wall/plaza/StarShowVC.h"

using namespace platform;
using testing_support::waitFor;

namespace {

// A curated-list answer with its items at data.images. A code other than 0 makes it a refusal that
// still carries a full page, so a grid that ignored the code would show those items and be caught.
fixture::Reply gjPage(const QString& base, int offset, int count, int code = 0)
{
    return fixture::Reply::code(code, QString(),
                                QJsonObject{{"data", QJsonObject{{"images", plaza_test::items(base, offset, count)}}}});
}

// Helpers for pages derived from DereDadAdadER_SUPER. The parameterised suites further down
// inherit them.
class PlazaGridTest : public PlazaTest {
protected:
    // Both conditions are needed: a list left in its loading state after its request is gone fails
    // here too. The result is returned and not asserted, so callers can stop the test themselves.
    bool idle(DereDadAdadER_SUPER* page)
    {
        return waitFor([&] { return !page->tableRequest() && !page->tableView()->isLoading(); });
    }
    // The curated grid shown with its first page of ten.
    DereDadAdadER* shownGrid()
    {
        // Queued before the push, because the grid sends its first request once push loads the
        // view. Callers start with one request already counted, so their next one is number 2.
        service().enqueue(QStringLiteral("pic/getGjList"), gjPage(baseUrl(), 0, 10));
        auto* page = push(new DereDadAdadER);
        EXPECT_TRUE(idle(page));
        return page;
    }
    // The ids of the items the grid holds.
    static QList<qint64> ids(const DereDadAdadER_SUPER* page)
    {
        QList<qint64> out;
        for (const QVariant& v : page->tableArray())
            out << v.toMap().value(QStringLiteral("id")).toLongLong();
        return out;
    }
    // The same ids taken from generated items, in order, so that a comparison with ids() checks
    // content, order and count at once.
    static QList<qint64> idsFrom(const QJsonArray& items)
    {
        QList<qint64> out;
        for (const QJsonValue& v : items)
            out << v.toObject().value("id").toVariant().toLongLong();
        return out;
    }
};

} // namespace

TEST_F(PlazaGridTest, CuratedShowPagesByOffsetUntilAShortPage)
{
    const QString base = baseUrl();
    // Answers are handed out in the order queued: a full page of 10, then one of 9, which is one
    // short of the 10 asked for and so ends the paging.
    service().enqueue(QStringLiteral("pic/getGjList"), gjPage(base, 0, 10));
    service().enqueue(QStringLiteral("pic/getGjList"), gjPage(base, 10, 9));
    auto* page = push(new DereDadAdadER);
    EXPECT_EQ(page->navigationItem()->title(), QStringLiteral("啵啵精选"));
    EXPECT_EQ(page->tableView()->frame(), QRectF(0, 0, 320, 568));
    EXPECT_EQ(page->maskView()->superview(), nullptr);
    EXPECT_FALSE(page->rightNaviButton()->imageForState(ControlStateNormal).isNull());
    ASSERT_TRUE(idle(page));
    QJsonObject first = lastSent(QStringLiteral("pic/getGjList"));
    // start goes out as a string here and num as a number. QJsonValue compares the type too, so a
    // numeric 0 would fail.
    EXPECT_EQ(first.value("start"), QJsonValue(QStringLiteral("0")));
    EXPECT_EQ(first.value("num"), QJsonValue(10));
    EXPECT_EQ(first.value("itemtype"), QJsonValue(QStringLiteral("pic,gif")));
    EXPECT_EQ(page->tableArray().size(), 10);
    // Two items a row: 10 items make 5 rows, and the 19 further down make 10, the last one half
    // full.
    EXPECT_EQ(page->numberOfRowsInSection(page->tableView()->tableView(), 0), 5);
    EXPECT_FALSE(page->tableView()->isAllDataGotten());
    shot(QStringLiteral("plaza-grid"));

    page->tableNextPageLoadingAction();
    ASSERT_TRUE(idle(page));
    EXPECT_EQ(lastSent(QStringLiteral("pic/getGjList")).value("start"), QJsonValue(QStringLiteral("10")));
    EXPECT_EQ(page->tableArray().size(), 19);
    // The index is the offset of the last page accepted, 10, and not the item count of 19.
    EXPECT_EQ(page->currentIndex(), 10);
    EXPECT_TRUE(page->tableView()->isAllDataGotten());
    EXPECT_EQ(page->numberOfRowsInSection(page->tableView()->tableView(), 0), 10);

    // The last row of an odd count shows its left tray only.
    TableView* table = page->tableView()->tableView();
    // Row 9 is the tenth and last. It starts at item 18, the last of the 19, so it has nothing for
    // its right column.
    table->scrollToRowAtIndexPath(IndexPath::forRow(9, 0), TableViewScrollPosition::Bottom, false);
    QCoreApplication::processEvents();
    // The cell is looked up afresh on each poll, since the row may have no cell yet or one that is
    // still unfilled.
    ASSERT_TRUE(waitFor([&] {
        auto* cell = qobject_cast<MengPetShowCell*>(table->cellForRowAtIndexPath(IndexPath::forRow(9, 0)));
        return cell && cell->contents().size() == 1;
    }));
    auto* last = qobject_cast<MengPetShowCell*>(table->cellForRowAtIndexPath(IndexPath::forRow(9, 0)));
    EXPECT_FALSE(last->columns().at(0).tray->isHidden());
    EXPECT_TRUE(last->columns().at(1).tray->isHidden());

    // Rows scrolled in reuse cells, which show nothing of the row they were
    // until their own fill on the next pass.
    table->scrollToRowAtIndexPath(IndexPath::forRow(0, 0), TableViewScrollPosition::Top, false);
    testing_support::spin(100);
    // The number of cells made so far, the base for telling reused cells from new ones below.
    const auto made = page->cells().size();
    // The placeholder for a missing cell is a non-empty list, so such a row is not counted as
    // cleared and fails the comparison with its items instead.
    auto rowShows = [&](const IndexPath& p) {
        auto* cell = qobject_cast<MengPetShowCell*>(table->cellForRowAtIndexPath(p));
        return cell ? cell->contents() : QVariantList{QStringLiteral("no cell")};
    };
    // Two row heights bring new rows in at the bottom while others leave at the top.
    // layoutIfNeeded places them without returning to the event loop, so their fill is still
    // pending when they are looked at.
    table->setContentOffset(table->contentOffset() + QPointF(0, 2 * MengPetShowCell::kRowHeight));
    table->layoutIfNeeded();
    int cleared = 0;
    for (const IndexPath& p : table->indexPathsForVisibleRows()) {
        // A row is either still empty or shows its own pair: row 3 must hold items 6 and 7. Other
        // contents would be left over from the row the cell showed before.
        const QVariantList shows = rowShows(p);
        if (shows.isEmpty())
            ++cleared;
        else
            EXPECT_EQ(shows, page->tableArray().mid(p.row * 2, 2)) << p.row;
    }
    // At least one of the rows that came in took a cell of a row that left.
    EXPECT_GE(cleared, 1);
    // Had each empty row been given a new cell, the count would be made + cleared, for example 7 +
    // 2 = 9. A lower count means that a cell was reused.
    EXPECT_LT(page->cells().size(), made + cleared);
    // Once the event loop runs, the empty rows get their items as well.
    ASSERT_TRUE(waitFor([&] {
        for (const IndexPath& p : table->indexPathsForVisibleRows())
            if (rowShows(p) != page->tableArray().mid(p.row * 2, 2))
                return false;
        return true;
    }));

    // The refresh button starts from the first offset again and replaces the grid.
    service().enqueue(QStringLiteral("pic/getGjList"), gjPage(base, 40, 10));
    // The queued items start at 40 so that the new page can be told from the 19 shown.
    page->rightButtonTapAction();
    // Waiting for the third request first keeps idle and lastSent from looking at the state before
    // the refresh.
    ASSERT_TRUE(waitForRequests(QStringLiteral("pic/getGjList"), 3));
    ASSERT_TRUE(idle(page));
    EXPECT_EQ(lastSent(QStringLiteral("pic/getGjList")).value("start"), QJsonValue(QStringLiteral("0")));
    // Exactly ten ids, so the old 19 were replaced and not added to.
    EXPECT_EQ(ids(page), idsFrom(plaza_test::items(base, 40, 10)));
}

TEST_F(PlazaGridTest, AFailedOrRefusedNextPageIsAskedAgainAndKeepsTheGrid)
{
    const QString base = baseUrl();
    auto* page = shownGrid();
    const QList<qint64> shown = ids(page);

    // The next page fails at the HTTP level. The index staying at 0 is what makes the retry ask
    // for offset 10 again and not for 20.
    service().enqueue(QStringLiteral("pic/getGjList"), fixture::Reply::httpStatus(500));
    page->tableNextPageLoadingAction();
    ASSERT_TRUE(waitForRequests(QStringLiteral("pic/getGjList"), 2));
    ASSERT_TRUE(idle(page));
    EXPECT_EQ(ids(page), shown);
    EXPECT_EQ(page->currentIndex(), 0);

    // Refused with code 3 although ten items come along; they must not be added.
    service().enqueue(QStringLiteral("pic/getGjList"), gjPage(base, 10, 10, 3));
    page->tableNextPageLoadingAction();
    ASSERT_TRUE(waitForRequests(QStringLiteral("pic/getGjList"), 3));
    ASSERT_TRUE(idle(page));
    EXPECT_EQ(lastSent(QStringLiteral("pic/getGjList")).value("start"), QJsonValue(QStringLiteral("10")));
    EXPECT_EQ(ids(page), shown);

    // The third try for the same offset is accepted: the grid grows to 10 + 10 items and the index
    // moves to 10.
    service().enqueue(QStringLiteral("pic/getGjList"), gjPage(base, 10, 10));
    page->tableNextPageLoadingAction();
    ASSERT_TRUE(waitForRequests(QStringLiteral("pic/getGjList"), 4));
    ASSERT_TRUE(idle(page));
    EXPECT_EQ(lastSent(QStringLiteral("pic/getGjList")).value("start"), QJsonValue(QStringLiteral("10")));
    EXPECT_EQ(page->tableArray().size(), 20);
    EXPECT_EQ(page->currentIndex(), 10);
}

TEST_F(PlazaGridTest, ARefusedOrMalformedRefreshKeepsTheItemsShown)
{
    const QString base = baseUrl();
    auto* page = shownGrid();
    const QList<qint64> shown = ids(page);
    // Four ways to get no usable list: a refusal that carries items, images sent as a string, no
    // data at all, and a dropped connection.
    const fixture::Reply bad[] = {
        gjPage(base, 30, 10, 1),
        fixture::Reply::code(0, QString(), QJsonObject{{"data", QJsonObject{{"images", "none"}}}}),
        fixture::Reply::code(0),
        fixture::Reply::dropConnection(),
    };
    // Starts at 1 for the request shownGrid has sent. It also labels the trace, so a failure in
    // the first case reads 1.
    int sentSoFar = 1;
    for (const fixture::Reply& reply : bad) {
        SCOPED_TRACE(sentSoFar);
        service().enqueue(QStringLiteral("pic/getGjList"), reply);
        page->tableRefreshAction();
        // Incremented before the comparison: the first bad refresh waits for request 2, the fourth
        // for request 5.
        ASSERT_TRUE(waitForRequests(QStringLiteral("pic/getGjList"), ++sentSoFar));
        ASSERT_TRUE(idle(page));
        EXPECT_EQ(ids(page), shown);
        // An answer without items must not pass for a short page, which would end the paging.
        EXPECT_FALSE(page->tableView()->isAllDataGotten());
    }
}

TEST_F(PlazaGridTest, ACancelledRequestChangesNothing)
{
    const QString base = baseUrl();
    service().enqueue(QStringLiteral("pic/getGjList"), gjPage(base, 0, 10).withDelay(600));
    auto* page = push(new DereDadAdadER);
    // The first request has to reach the service before the refresh. Otherwise nothing would be
    // under way to cancel, and the two delayed answers could go to the wrong requests.
    ASSERT_TRUE(waitForRequests(QStringLiteral("pic/getGjList"), 1));
    // A newer refresh cancels the slow one; its own reply comes later still.
    // Long enough that a busy machine still looks while it is on its way.
    service().enqueue(QStringLiteral("pic/getGjList"), gjPage(base, 20, 10).withDelay(3000));
    page->tableRefreshAction();
    ASSERT_TRUE(waitForRequests(QStringLiteral("pic/getGjList"), 2));
    // 900 ms is past the 600 of the cancelled answer and well short of the 3000 of the new one, so
    // an empty grid that is still loading shows that the old items were dropped.
    testing_support::spin(900);
    EXPECT_TRUE(page->tableView()->isLoading());
    EXPECT_TRUE(page->tableArray().isEmpty());
    ASSERT_TRUE(idle(page));
    // The ids run from 20 on, so the answer taken is the second one.
    EXPECT_EQ(ids(page), idsFrom(plaza_test::items(base, 20, 10)));
}

TEST_F(PlazaGridTest, ARefreshCancellingANextPageEndsTheLoadAndKeepsTheGrid)
{
    const QString base = baseUrl();
    auto* page = shownGrid();
    const QList<qint64> shown = ids(page);
    BNPullTableView* list = page->tableView();

    // Both rounds can expect the same ids: a failed refresh keeps the ten items, and the accepted
    // one returns the same ten from offset 0.
    for (bool refreshFails : {true, false}) {
        SCOPED_TRACE(refreshFails ? "the refresh fails" : "the refresh is accepted");
        // The member scrolls to the end: the next page is asked for and the dog runs.
        const int asked = service().requestCount(QStringLiteral("pic/getGjList"));
        service().enqueue(QStringLiteral("pic/getGjList"), gjPage(base, 10, 10).withDelay(700));
        TableView* table = list->tableView();
        // 20 points past the last scroll position. The max keeps the base at 0 when the content is
        // shorter than the table: a height of 300 in a table of 568 gives 0 and not -268, so the
        // offset is 20.
        table->setContentOffset(QPointF(0, std::max<qreal>(0, table->contentSize().height() - table->height()) + 20));
        // asked is read anew in each round, 1 in the first and 3 in the second, since a round
        // sends two requests.
        ASSERT_TRUE(waitForRequests(QStringLiteral("pic/getGjList"), asked + 1));
        ASSERT_TRUE(list->isLoading());
        ASSERT_TRUE(list->nextPageFooterView()->isDogRunning());
        // Still 10 in the second round, because the page cancelled in the first did not move the
        // index.
        EXPECT_EQ(lastSent(QStringLiteral("pic/getGjList")).value("start"), QJsonValue(QStringLiteral("10")));

        // A refresh, pulled at the top as a member does, cancels it.
        table->setContentOffset(QPointF(0, 0));
        // Queued after the next page's request has arrived, so that this answer goes to the
        // refresh.
        service().enqueue(QStringLiteral("pic/getGjList"),
                          refreshFails ? fixture::Reply::httpStatus(500) : gjPage(base, 0, 10));
        page->tableRefreshAction();
        ASSERT_TRUE(waitForRequests(QStringLiteral("pic/getGjList"), asked + 2));
        ASSERT_TRUE(idle(page));
        EXPECT_FALSE(list->nextPageFooterView()->isDogRunning()) << "the refresh ends the next page's load too";
        EXPECT_EQ(ids(page), shown);
        // The cancelled page's own answer changes nothing when it would have come.
        testing_support::spin(800);
        // The 800 ms are longer than the 700 of the delayed answer, so twenty ids here would mean
        // that it was still taken.
        EXPECT_EQ(ids(page), shown);
        EXPECT_EQ(page->currentIndex(), 0);
        EXPECT_FALSE(list->isLoading());
    }
}

// A grid closed while its page is on the way is never called back: the
// request it leaves is cancelled and its answer finds nothing.
TEST_F(PlazaGridTest, AGridClosedWhileItsPageLoadsIsNotCalledBack)
{
    const QString base = baseUrl();
    // make builds the page inside the loop, just before its push, and not while the table of cases
    // is set up.
    struct Case {
        const char* path;
        fixture::Reply reply;
        std::function<ViewController*()> make;
    };
    // The second grid is answered with photos at the top level instead of data.images. Its title
    // and member id are set before the push, because the push loads the view and with it the
    // request goes out.
    const Case cases[] = {
        {"pic/getGjList", gjPage(base, 0, 10), [] { return new DereDadAdadER; }},
        {"share/myFriendFavorite",
         fixture::Reply::code(0, QString(), QJsonObject{{"photos", plaza_test::items(base, 0, 3)}}),
         [] {
             auto* page = new CollectionVC;
             page->setCollectTitle(QStringLiteral("TA的收藏"));
             page->setMfriendId(1002);
             return page;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const QString path = QString::fromLatin1(c.path);
        const int asked = m_service->requestCount(path);
        fixture::Reply slow = c.reply;
        service().enqueue(path, slow.withDelay(500));
        // QPointer turns null when the page is destroyed, which is what the wait below watches
        // for.
        QPointer<ViewController> page = push(c.make());
        ASSERT_TRUE(waitForRequests(path, asked + 1));
        homeNavi()->popViewController(false);
        // An object passed to deleteLater goes with a DeferredDelete event, which plain event
        // processing can leave queued at this loop level. It is sent by hand so that the page is
        // really gone.
        ASSERT_TRUE(waitFor([&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return page.isNull();
        }));
        // The answer was due at 500 ms. Running on for 700 gives a late callback the time to reach
        // the deleted page and show itself.
        testing_support::spin(700);
    }
    // The list is still there to page: a new grid loads as usual.
    auto* again = push(new DereDadAdadER);
    // Nothing is queued for this grid, as the delayed answer went to the closed one, so the
    // installed demo data answers it.
    ASSERT_TRUE(idle(again));
    EXPECT_FALSE(again->tableArray().isEmpty());
}

TEST_F(PlazaGridTest, StarsShowAsksByPageNumber)
{
    const QString base = baseUrl();
    // Three full pages, with the items in a top-level list this time. Page p starts at item p *
    // 10: 0, 10 and 20.
    for (int p = 0; p < 3; ++p)
        service().enqueue(QStringLiteral("pic/getPicByJingPin"),
                          fixture::Reply::code(0, QString(), QJsonObject{{"list", plaza_test::items(base, p * 10, 10)}}));
    auto* page = push(new StarShowVC);
    EXPECT_EQ(page->navigationItem()->title(), QStringLiteral("啵啵达人秀"));
    ASSERT_TRUE(idle(page));
    page->tableNextPageLoadingAction();
    ASSERT_TRUE(waitForRequests(QStringLiteral("pic/getPicByJingPin"), 2));
    ASSERT_TRUE(idle(page));
    page->tableNextPageLoadingAction();
    ASSERT_TRUE(waitForRequests(QStringLiteral("pic/getPicByJingPin"), 3));
    ASSERT_TRUE(idle(page));
    const QList<QJsonObject> asked = sent(QStringLiteral("pic/getPicByJingPin"));
    ASSERT_EQ(asked.size(), 3);
    for (int p = 0; p < 3; ++p) {
        // index is the page number 0, 1, 2, where the curated grid would send the offsets 0, 10,
        // 20.
        EXPECT_EQ(asked[p].value("index"), QJsonValue(p));
        EXPECT_EQ(asked[p].value("num"), QJsonValue(10));
    }
    EXPECT_EQ(page->tableArray().size(), 30);
    EXPECT_EQ(page->currentIndex(), 2);
}

// className is the name the grid is registered under, path the list it asks for, and total the
// number of items the demo data holds there.
struct TaggedCase {
    const char* className;
    const char* path;
    const char* title;
    int total;
};

class TaggedGrids : public PlazaGridTest, public ::testing::WithParamInterface<TaggedCase> {};

TEST_P(TaggedGrids, PageByOffsetOverTheServiceList)
{
    const TaggedCase c = GetParam();
    auto* page = push(qobject_cast<DereDadAdadER_SUPER*>(ScreenRegistry::create(QString::fromLatin1(c.className))));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->navigationItem()->title(), QString::fromUtf8(c.title));
    ASSERT_TRUE(idle(page));
    // Pages until a short page arrives. For 25 items that takes two more requests after the first.
    // The cap of 5 stops the loop if the end is not reported.
    while (!page->tableView()->isAllDataGotten()) {
        const int asked = m_service->requestCount(QString::fromLatin1(c.path));
        ASSERT_LT(asked, 5);
        page->tableNextPageLoadingAction();
        ASSERT_TRUE(waitForRequests(QString::fromLatin1(c.path), asked + 1));
        ASSERT_TRUE(idle(page));
    }
    const QList<QJsonObject> asked = sent(QString::fromLatin1(c.path));
    // The division rounds down: 25 items give 3 requests and 17 give 2. A total of 20 would give 3
    // as well, since two full pages do not show the end and an empty third one has to.
    ASSERT_EQ(asked.size(), (c.total + 10) / 10);
    for (int i = 0; i < asked.size(); ++i) {
        // Unlike the curated list, these grids send start as a number.
        EXPECT_EQ(asked[i].value("start"), QJsonValue(i * 10));
        EXPECT_EQ(asked[i].value("num"), QJsonValue(10));
    }
    EXPECT_EQ(page->tableArray().size(), c.total);
    // The grid cell reads the thumbnail these lists send as "smallPath".
    const QVariantMap first = page->tableArray().first().toMap();
    // The items carry the path under both spellings. The check for content is needed too, because
    // two missing keys would compare equal.
    EXPECT_EQ(first.value("smallpath"), first.value("smallPath"));
    EXPECT_FALSE(first.value("smallpath").toString().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(PairingAndAdoption, TaggedGrids,
                         ::testing::Values(TaggedCase{"PairViewController", "common/pdPics", "啵啵配对", 25},
                                           TaggedCase{"AdoptViewController", "common/lyPics", "啵啵领养", 17}),
                         [](const auto& info) { return std::string(info.param.className); });

// A character of shown belongs to the character of visits at the same place: PPP with 110 means
// that the third pairing visit shows no tip.
struct TipCase {
    const char* name;
    const char* visits;  // P pairing, A adoption
    const char* shown;   // 1 where the visit shows its tip
};

class FirstUseTips : public PlazaGridTest, public ::testing::WithParamInterface<TipCase> {};

TEST_P(FirstUseTips, ShowByTheSharedMarker)
{
    const TipCase c = GetParam();
    const QString visits = QString::fromLatin1(c.visits);
    QString shown;
    for (const QChar v : visits) {
        // A tip left from the visit before would be counted for this one.
        clearTips();
        // The cast gives the conditional expression one type, as pointers to two different page
        // classes have none in common by themselves.
        DereDadAdadER_SUPER* page = v == QLatin1Char('P') ? static_cast<DereDadAdadER_SUPER*>(new PairViewController)
                                                          : new AdoptViewController;
        push(page);
        shown += tipShown() ? QLatin1Char('1') : QLatin1Char('0');
        // The next visit starts from the same stack, while the stored marker stays and carries
        // over from visit to visit.
        homeNavi()->popViewController(false);
    }
    // In PAPAPAPA the tips show on visits 1, 2, 3 and 5: three times for pairing and once for
    // adoption. Adoption alone gets two, so what a page shows depends on visits to the other one
    // as well.
    EXPECT_EQ(shown, QString::fromLatin1(c.shown));
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, FirstUseTips,
    ::testing::Values(TipCase{"PairingAlone", "PPP", "110"}, TipCase{"PairingAdoptionPairing", "PAP", "111"},
                      TipCase{"AtMostThreeTimes", "PAPAPAPA", "11101000"}, TipCase{"AdoptionAlone", "AAA", "110"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlazaGridTest, TipTextAndStoredMarker)
{
    push(new AdoptViewController);
    VBPoboTipsView* tip = nullptr;
    for (View* v : ShellOverlay::appWindowSubviews())
        if (auto* t = qobject_cast<VBPoboTipsView*>(v))
            tip = t;
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->text(), QStringLiteral("啵啵们，发布图片或视频时在发布页选择领养标签即可参加啵啵领养哦~"));
    UserDefaults& d = UserDefaults::standard();
    // SetUp removed promptCount, so this is a first visit. The flag it sets ends in (null), the
    // ending for no stored marker, and the marker has then become asecond.
    EXPECT_EQ(d.objectForKey(QStringLiteral("promptCount")).toString(), QStringLiteral("asecond"));
    EXPECT_TRUE(d.boolForKey(QStringLiteral("isFirstAdoptPrompt(null)")));
}

TEST_F(PlazaGridTest, ThumbnailTapsOpenTheItemUnlessUnderReview)
{
    const QString base = baseUrl();
    QJsonArray list;
    list.append(fixture::wall_demo::demoItem(base, fixture::wall_demo::kPictureItem));
    QJsonObject review = fixture::wall_demo::demoItem(base, fixture::wall_demo::kCloudVideoItem);
    // Status 5 puts the item under review, as the prompt checked below confirms. Being second in
    // the list, it lands in the right column of row 0.
    review.insert("status", 5);
    list.append(review);
    service().enqueue(QStringLiteral("pic/getGjList"),
                      fixture::Reply::code(0, QString(), QJsonObject{{"data", QJsonObject{{"images", list}}}}));
    auto* page = push(new DereDadAdadER);
    ASSERT_TRUE(idle(page));
    TableView* table = page->tableView()->tableView();
    // Cells are filled after they are laid out, so the taps wait until this one holds both items.
    ASSERT_TRUE(waitFor([&] {
        auto* cell = qobject_cast<MengPetShowCell*>(table->cellForRowAtIndexPath(IndexPath::forRow(0, 0)));
        return cell && cell->contents().size() == 2;
    }));
    auto* cell = qobject_cast<MengPetShowCell*>(table->cellForRowAtIndexPath(IndexPath::forRow(0, 0)));
    EXPECT_EQ(page->cells().size(), 1);

    // The blocked item is tapped first, while the grid is still on top; the later tap pushes the
    // detail page over it.
    cell->imageViewPressed(1);
    EXPECT_EQ(textPrompt(), QStringLiteral("视频正在审核中\n请稍后刷新"));
    EXPECT_EQ(top(), page);

    cell->imageViewPressed(0);
    auto* detail = qobject_cast<ContentDetailVC*>(top());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->contentID().toLongLong(), fixture::wall_demo::kPictureItem);
    // Checked without waiting: the detail page has a small image as soon as it is pushed.
    EXPECT_FALSE(detail->smallImage().isNull());
}
