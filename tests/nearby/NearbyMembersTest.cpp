// The nearby members screen: what its searches send, paging, the map-centre
// rules, the pin throttle, the sift menu and its login road, the overlays
// and the privacy hint.
#include "tests/nearby/NearbyMembersSupport.h"

#include "core/session/VovePortal.h"
#include "core/shell/VBPoboTipsViews.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Values.h"
#include "tests/support/SessionTestSupport.h"
#include "widgets/SegControl.h"

#include <functional>

using namespace platform;
using namespace nearby_test;
using testing_support::waitFor;

namespace {

const QString kSearch = QStringLiteral("nearby/search");

VBPoboOperateTipsView* shownLoginTips(const Window* window)
{
    const auto tips = testing_support::subviewsOfType<VBPoboOperateTipsView>(window);
    return tips.isEmpty() ? nullptr : tips.last();
}

} // namespace

TEST_F(NearbyMembersTest, AFreshScreenSearchesAroundTheMapWithTheStartingRecords)
{
    DataCenter::singleton().setSexRecord(-1);
    DataCenter::singleton().setCityRecord(0);
    NearbyViewController* page = openLocated();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(BNPointers::singleton().nearbyVC(), page);
    EXPECT_EQ(page->segment()->curSelectedIndex(), 1);
    EXPECT_FALSE(page->mapView()->isHidden());
    EXPECT_TRUE(page->tableView()->isHidden());

    const QJsonObject sent = lastSearch();
    EXPECT_EQ(sent.value("start").toInt(-1), 0);
    EXPECT_EQ(sent.value("num").toInt(), 20);
    EXPECT_EQ(sent.value("order").toString(), "dist");
    EXPECT_EQ(sent.value("raceId").toString(), "-1");
    EXPECT_EQ(sent.value("familyId").toString(), "-1");
    EXPECT_EQ(sent.value("sex").toInt(), 1);
    EXPECT_EQ(sent.value("distance").toInt(), -1);
    EXPECT_FALSE(sent.contains("token"));
    // The map's centre as the map gives it, six decimals.
    const Coordinate2D centre = page->mapView()->centerCoordinate();
    EXPECT_EQ(sent.value("geolat").toString(), QString::asprintf("%f", centre.latitude));
    EXPECT_EQ(sent.value("geolong").toString(), QString::asprintf("%f", centre.longitude));
    // First region: 10 km around the fix moved 0.0015° north.
    EXPECT_NEAR(centre.latitude, 39.9042 + 0.0015, 1e-6);
    EXPECT_NEAR(centre.longitude, 116.4074, 1e-6);

    // Members shown as pins, the more button up for a further page.
    EXPECT_EQ(page->pins().size(), 20);
    EXPECT_TRUE(page->canNextPage());
    EXPECT_FALSE(page->moreButton()->isHidden());
    EXPECT_EQ(page->moreButton()->frame(), QRectF(280, page->mapView()->height() - 150, 40, 40));
    EXPECT_EQ(page->relocationButton()->frame(), QRectF(280, page->mapView()->height() - 200, 40, 40));
    shot(QStringLiteral("nearby-map"));
}

TEST_F(NearbyMembersTest, MoreButtonAndListEndAskForTheNextPagesAndAFailedPageIsAskedAgain)
{
    NearbyViewController* page = openLocated();
    ASSERT_NE(page, nullptr);
    // Failed, refused and malformed next pages: kept rows, the same page asked again.
    struct Case {
        const char* name;
        fixture::Reply reply;
    };
    const Case cases[] = {{"failed", fixture::Reply::dropConnection()},
                          {"refused", fixture::Reply::code(2, QStringLiteral("忙"))},
                          {"malformed", fixture::Reply::code(0)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service().clearRequests();
        service().enqueue(kSearch, c.reply);
        tap(page->moreButton());
        ASSERT_TRUE(waitFor([this] { return searchCount() == 1; }));
        ASSERT_TRUE(waitFor([page] { return !page->isSearching(); }));
        EXPECT_EQ(starts(), QList<int>({21}));
        EXPECT_EQ(page->pageNum(), 0);
        EXPECT_FALSE(page->isNextPageLoading());
        EXPECT_EQ(DataCenter::singleton().nearbyUsers().size(), 20);
        EXPECT_FALSE(page->moreButton()->isHidden());
    }

    // Two quick taps: the first (21) is cancelled, the second asks for 41.
    service().clearRequests();
    // Whether or not the first reaches the service, the one answered is a page of 20.
    service().enqueue(kSearch, membersReply(20).withDelay(300));
    service().enqueue(kSearch, membersReply(20).withDelay(300));
    tap(page->moreButton());
    tap(page->moreButton());
    ASSERT_TRUE(waitFor([page] { return !page->isSearching(); }));
    // The first may be cancelled before it reaches the service.
    EXPECT_EQ(starts().last(), 41);
    EXPECT_TRUE(starts().size() == 1 || starts() == QList<int>({21, 41}));
    ASSERT_TRUE(waitFor([] { return DataCenter::singleton().nearbyUsers().size() == 40; }));
    EXPECT_EQ(page->pageNum(), 2);
    // 40 members of three pages asked: no further page.
    EXPECT_FALSE(page->canNextPage());
    EXPECT_TRUE(page->moreButton()->isHidden());
    // The cancelled page's late reply adds nothing.
    testing_support::spin(400);
    EXPECT_EQ(DataCenter::singleton().nearbyUsers().size(), 40);
}

TEST_F(NearbyMembersTest, AFirstPageSupersedesTheNextPageAndOnlyAnAcceptedOneResetsTheCount)
{
    NearbyViewController* page = openLocated();
    ASSERT_NE(page, nullptr);
    MapView* map = page->mapView();
    // An entry drops the menu over the map; a tap on the cover lifts it.
    auto sift = [page] {
        page->siftMenuPressed(0);
        if (!page->isSiftMenuHidden())
            page->tapActionOnBlackCover();
    };
    struct Case {
        const char* name;
        std::function<void()> firstPage;
    };
    const Case cases[] = {
        {"sift entry", sift},
        {"map move",
         [map] {
             Coordinate2D centre = map->centerCoordinate();
             centre.latitude += 0.02;
             map->setCenterCoordinate(centre, false);
         }},
        {"new fix", [page] { page->locationRefreshRequest(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service().enqueue(kSearch, membersReply(20));
        sift();
        ASSERT_TRUE(waitFor([page] { return !page->isSearching() && page->pageNum() == 0; }));
        ASSERT_EQ(DataCenter::singleton().nearbyUsers().size(), 20);

        // A next page still out when a newer first page is sent changes nothing.
        service().clearRequests();
        service().enqueue(kSearch, membersReply(20).withDelay(400));
        service().enqueue(kSearch, membersReply(20));
        tap(page->moreButton());
        ASSERT_TRUE(waitFor([this] { return searchCount() == 1; }));
        c.firstPage();
        ASSERT_TRUE(waitFor([page] { return !page->isSearching(); }));
        EXPECT_EQ(starts(), QList<int>({21, 0}));
        EXPECT_EQ(DataCenter::singleton().nearbyUsers().size(), 20);
        EXPECT_EQ(page->pageNum(), 0);
        EXPECT_FALSE(page->isNextPageLoading());

        // A refused first page keeps the 40 rows and the count that goes with them.
        service().enqueue(kSearch, membersReply(20));
        tap(page->moreButton());
        ASSERT_TRUE(waitFor([] { return DataCenter::singleton().nearbyUsers().size() == 40; }));
        ASSERT_TRUE(waitFor([page] { return !page->isSearching(); }));
        service().clearRequests();
        service().enqueue(kSearch, fixture::Reply::code(5, QStringLiteral("失败")));
        c.firstPage();
        ASSERT_TRUE(waitFor([this, page] { return searchCount() == 1 && !page->isSearching(); }));
        EXPECT_EQ(DataCenter::singleton().nearbyUsers().size(), 40);
        EXPECT_EQ(page->pageNum(), 1);
        service().enqueue(kSearch, membersReply(20));
        tap(page->moreButton());
        ASSERT_TRUE(waitFor([] { return DataCenter::singleton().nearbyUsers().size() == 60; }));
        EXPECT_EQ(starts(), QList<int>({0, 41}));
    }
}

TEST_F(NearbyMembersTest, ScrollingToTheListEndAsksOnceForTheNextPage)
{
    NearbyViewController* page = openLocated();
    ASSERT_NE(page, nullptr);
    page->segment()->setSegSelectedIndex(0);
    page->changeSegmentValue(page->segment());
    ASSERT_TRUE(waitFor([page] { return !page->tableView()->isHidden() && page->mapView()->isHidden(); }));
    TableView* table = page->tableView();
    EXPECT_EQ(table->contentInset().top, 64);
    // 20 rows and the loading row.
    EXPECT_EQ(page->numberOfRowsInSection(table, 0), 21);
    service().clearRequests();
    service().enqueue(kSearch, fixture::Reply::dropConnection());
    table->setContentOffset(QPointF(0, 20 * 68 - table->height() + 10));
    EXPECT_TRUE(page->isNextPageLoading());
    table->setContentOffset(QPointF(0, 20 * 68 - table->height() + 20));
    ASSERT_TRUE(waitFor([page] { return !page->isSearching() && !page->isNextPageLoading(); }));
    EXPECT_EQ(starts(), QList<int>({21}));
    EXPECT_EQ(DataCenter::singleton().nearbyUsers().size(), 20);
    // The failed page is asked again by the next scroll.
    table->setContentOffset(QPointF(0, 20 * 68 - table->height() + 30));
    ASSERT_TRUE(waitFor([] { return DataCenter::singleton().nearbyUsers().size() == 40; }));
    EXPECT_EQ(starts(), QList<int>({21, 21}));
    // Back at the top once the page is in.
    EXPECT_EQ(table->contentOffset().y(), -64); // the first row shows under the bar
    // Rows take their member a pass after they show.
    ASSERT_TRUE(waitFor([table] {
        auto* row = qobject_cast<NearbyFriendCell*>(table->cellForRowAtIndexPath(IndexPath{0, 0}));
        return row && !row->nameLabel()->text().isEmpty();
    }));
    shot(QStringLiteral("nearby-list"));
}

TEST_F(NearbyMembersTest, TheLoadingRowAndMoreButtonShowFromTwentyMembersOfThePagesAsked)
{
    NearbyViewController* page = openLocated();
    ASSERT_NE(page, nullptr);
    struct Case {
        int members;
        bool more;
    };
    for (const Case c : {Case{19, false}, Case{20, true}, Case{0, false}}) {
        SCOPED_TRACE(c.members);
        service().enqueue(kSearch, membersReply(c.members));
        page->siftMenuPressed(0);
        ASSERT_TRUE(waitFor([page, c] {
            return !page->isSearching() && DataCenter::singleton().nearbyUsers().size() == c.members;
        }));
        EXPECT_EQ(page->canNextPage(), c.more);
        EXPECT_EQ(page->moreButton()->isHidden(), !c.more);
        EXPECT_EQ(page->numberOfRowsInSection(page->tableView(), 0), c.members + (c.more ? 1 : 0));
        // An accepted empty list after a sift entry: the no-members view.
        EXPECT_EQ(page->noPoboView() != nullptr, c.members == 0);
        EXPECT_EQ(page->segment()->isUserInteractionEnabled(), c.members != 0);
    }
    // A refused first page keeps the list and the view.
    service().enqueue(kSearch, membersReply(20));
    page->siftMenuPressed(0);
    ASSERT_TRUE(waitFor([] { return DataCenter::singleton().nearbyUsers().size() == 20; }));
    service().enqueue(kSearch, fixture::Reply::code(5, QStringLiteral("失败")));
    page->siftMenuPressed(0);
    ASSERT_TRUE(waitFor([page] { return !page->isSearching(); }));
    EXPECT_EQ(DataCenter::singleton().nearbyUsers().size(), 20);
}

TEST_F(NearbyMembersTest, AMapMoveSearchesAlwaysWhenRenderedAndFromAHundredthOfADegreeWhileRendering)
{
    NearbyViewController* page = openLocated();
    ASSERT_NE(page, nullptr);
    MapView* map = page->mapView();
    struct Case {
        const char* name;
        bool rendering;
        double step;
        bool searches;
    };
    const Case cases[] = {{"rendered, tiny", false, 0.0001, true},
                          {"rendering, 0.005", true, 0.005, false},
                          {"rendering, 0.01", true, 0.0101, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(waitFor([page] { return page->canRefreshMap() && !page->isSearching(); }));
        if (c.rendering)
            page->mapViewWillStartRenderingMap(map);
        const int before = searchCount();
        Coordinate2D centre = map->centerCoordinate();
        centre.latitude += c.step;
        map->setCenterCoordinate(centre, false);
        if (c.searches) {
            ASSERT_TRUE(waitFor([this, before] { return searchCount() == before + 1; }));
            EXPECT_EQ(lastSearch().value("geolat").toString(), QString::asprintf("%f", map->centerCoordinate().latitude));
            EXPECT_TRUE(page->isMapMoving());
        } else {
            testing_support::spin(50);
            EXPECT_EQ(searchCount(), before);
        }
    }
}

TEST_F(NearbyMembersTest, PinsAreRebuiltAtMostOnceASecondAndAChangeWithinItIsDrawnAtItsEnd)
{
    // Searches are refused here: only the changes below reach the pins.
    service().setHandler(kSearch, [](const fixture::DecodedRequest&) { return fixture::Reply::code(1); });
    ManualClock clock;
    NearbyViewController* page = openNearby();
    ASSERT_TRUE(waitFor([page] { return page->lastUpdateDate().has_value(); }));
    auto members = [](int n) {
        QList<std::shared_ptr<PoboUser>> out;
        for (int i = 0; i < n; ++i) {
            auto u = std::make_shared<PoboUser>();
            u->ID = QString::number(7000 + i);
            u->coordinate = QPointF(39.9 + i * 0.001, 116.4);
            out << u;
        }
        return out;
    };
    // Past the rebuilds of the screen's first display.
    clock.advanceMs(1500);
    clock.advanceMs(1500);
    DataCenter::singleton().nearbyUsers() = members(3);
    NotificationCenter::defaultCenter().post(NearbyViewController::kNearbyUsersChanged);
    EXPECT_EQ(page->pins().size(), 3);
    clock.advanceMs(500);
    DataCenter::singleton().nearbyUsers() = members(5);
    NotificationCenter::defaultCenter().post(NearbyViewController::kNearbyUsersChanged);
    // The list at once, the pins at the end of the second.
    EXPECT_EQ(page->numberOfRowsInSection(page->tableView(), 0), 5);
    EXPECT_EQ(page->pins().size(), 3);
    clock.advanceMs(400);
    EXPECT_EQ(page->pins().size(), 3);
    clock.advanceMs(200);
    EXPECT_EQ(page->pins().size(), 5);
}

TEST_F(NearbyMembersTest, SiftEntriesSetTheRecordsAndWaitForTheLoginWhenNeeded)
{
    NearbyViewController* page = openLocated();
    ASSERT_NE(page, nullptr);
    DataCenter& dc = DataCenter::singleton();
    // Logged out: "同城" searches plainly, asks for the login and keeps its title.
    page->siftButtonPressed();
    EXPECT_FALSE(page->isSiftMenuHidden());
    EXPECT_DOUBLE_EQ(page->blackCoverView()->alpha(), 0.7);
    shot(QStringLiteral("nearby-sift-menu"));
    const int before = searchCount();
    page->siftMenuPressed(1);
    ASSERT_TRUE(waitFor([this, before] { return searchCount() == before + 1; }));
    EXPECT_FALSE(lastSearch().contains("distance"));
    EXPECT_EQ(lastSearch().value("start").toInt(-1), 0);
    EXPECT_EQ(page->siftButton()->titleForState(ControlStateNormal), QStringLiteral("同城"));
    EXPECT_EQ(page->loginType(), 1);
    EXPECT_EQ(dc.cityRecord(), -1);
    VBPoboOperateTipsView* tips = shownLoginTips(m_window.get());
    ASSERT_NE(tips, nullptr);
    EXPECT_TRUE(page->isSiftMenuHidden());

    // "种族" logged out leaves the race record open.
    page->siftMenuPressed(2);
    EXPECT_EQ(dc.raceRecord(), -1);
    EXPECT_EQ(page->loginType(), 2);

    // The login through the tips runs the entry again with its filter and
    // moves the menu again.
    tips = shownLoginTips(m_window.get());
    ASSERT_NE(tips, nullptr);
    tap(tips->rightButton());
    VovePortal::share().setUser(testing_support::demoMember(1001, {{"raceId", 2}, {"familyId", 5}}));
    ASSERT_TRUE(waitFor([page] { return !page->isSearching(); }));
    const bool menuHidden = page->isSiftMenuHidden();
    int before2 = searchCount();
    VovePortal::share().loginCallback().invoke(QVariant());
    QJsonObject sent = searchAfter(before2);
    EXPECT_EQ(sent.value("raceId").toVariant().toString(), "2");
    EXPECT_FALSE(sent.contains("familyId"));
    EXPECT_EQ(sent.value("tId").toString(), "1002");
    EXPECT_EQ(sent.value("token").toString(), "tok-1001");
    EXPECT_EQ(dc.raceRecord(), 2);
    EXPECT_NE(page->isSiftMenuHidden(), menuHidden);

    // Logged in: "家族" and "同城" at once.
    before2 = searchCount();
    page->siftMenuPressed(3);
    sent = searchAfter(before2);
    EXPECT_EQ(sent.value("familyId").toVariant().toString(), "5");
    EXPECT_FALSE(sent.contains("raceId"));
    EXPECT_EQ(dc.familyRecord(), 5);
    EXPECT_EQ(dc.raceRecord(), -1);
    before2 = searchCount();
    page->siftMenuPressed(1);
    EXPECT_EQ(searchAfter(before2).value("distance").toString(), "0,40000");
    EXPECT_EQ(dc.cityRecord(), -1);
    // The next map move sends the records: the city limit is gone.
    ASSERT_TRUE(waitFor([page] { return page->canRefreshMap() && !page->isSearching(); }));
    before2 = searchCount();
    Coordinate2D centre = page->mapView()->centerCoordinate();
    centre.longitude += 0.02;
    page->mapView()->setCenterCoordinate(centre, false);
    sent = searchAfter(before2);
    EXPECT_EQ(sent.value("distance").toInt(), -1);
    EXPECT_EQ(sent.value("familyId").toString(), "-1");
    EXPECT_EQ(sent.value("tId").toInt(), 1002);
}

TEST_F(NearbyMembersTest, OverlaysShowOverTheMapAndALocateSuccessTakesThemAway)
{
    NearbyViewController* page = openLocated();
    ASSERT_NE(page, nullptr);
    // A location failure: the locate-failed view drops over a dark cover.
    ASSERT_TRUE(waitFor([this] { return fakeSource() != nullptr; }));
    page->showLocation();
    fakeSource()->fail(LocationError{});
    ASSERT_TRUE(waitFor([page] { return page->noLocationView() != nullptr; }));
    View* failed = page->noLocationView();
    EXPECT_EQ(failed->superview(), page->view());
    EXPECT_EQ(failed->transform(), QTransform::fromTranslate(0, failed->height()));
    EXPECT_DOUBLE_EQ(page->blackCoverView()->alpha(), 0.7);
    shot(QStringLiteral("nearby-locate-failed"));
    // Its button locates again; the fix takes the overlay away.
    auto* retry = failed->findChild<Button*>(QStringLiteral("relocateButton"));
    ASSERT_NE(retry, nullptr);
    tap(retry);
    EXPECT_DOUBLE_EQ(page->blackCoverView()->alpha(), 0);
    deliverFix(39.95, 116.45);
    ASSERT_TRUE(waitFor([page] { return page->noLocationView() == nullptr; }));
}

TEST_F(NearbyMembersTest, WithLocationOffTheHintShowsAndTheControlsIgnoreTouches)
{
    LocationServices::setEnabled(false);
    NearbyViewController* page = openNearby();
    ASSERT_NE(page, nullptr);
    View* hint = page->noLocationView();
    ASSERT_NE(hint, nullptr);
    auto* info = hint->findChild<Label*>(QStringLiteral("infoForiOS5"));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->text(), QStringLiteral("请在“设置”下的“隐私”选项中打开定位"));
    EXPECT_EQ(hint->findChild<Button*>(QStringLiteral("openLocationButton")), nullptr);
    EXPECT_DOUBLE_EQ(hint->alpha(), 1.0);
    EXPECT_FALSE(page->siftButton()->isUserInteractionEnabled());
    EXPECT_FALSE(page->segment()->isUserInteractionEnabled());
    shot(QStringLiteral("nearby-location-off"));
}

TEST_F(NearbyMembersTest, ThePrivacyHintShowsOnTheFirstVisitOnly)
{
    DataCenter::setAppWindow(m_window.get());
    UserDefaults::standard().setBool(NearbyViewController::kPrivacyHintShown, false);
    auto hints = [this] { return m_window->findChildren<VBPoboTipsView*>().size(); };
    openNearby();
    EXPECT_EQ(hints(), 1);
    EXPECT_TRUE(UserDefaults::standard().boolForKey(NearbyViewController::kPrivacyHintShown));
    openNearby();
    EXPECT_EQ(hints(), 1);
    DataCenter::setAppWindow(nullptr);
}

// The member's position upload still reaches the service when the screen
// goes at once; the searches go with it.
TEST_F(NearbyMembersTest, ThePositionUploadStillReachesTheServiceWhenTheScreenGoesAtOnce)
{
    NearbyViewController* page = openLocated();
    ASSERT_NE(page, nullptr);
    VovePortal::share().setUser(testing_support::demoMember(1001));
    QPointer<NearbyViewController> guard(page);
    const QString path = QStringLiteral("nearby/setLocation");
    const int before = service().requestCount(path);
    service().enqueue(path, fixture::Reply::code(0).withDelay(200));
    page->uploadLocation();
    m_navi->popViewController(false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(guard);
    ASSERT_TRUE(waitFor([&] { return service().requestCount(path) == before + 1; }));
    EXPECT_EQ(service().requests(path).last().business.value("token").toString(), QStringLiteral("tok-1001"));
    testing_support::spin(300);
}
