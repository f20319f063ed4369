// The store list driven against the demo stores: whether it asks if the city
// is open, what each search sends (position or city, kind, order, distance,
// price, pages), what an accepted, refused, superseded or cancelled page
// does, the pins with their positions and regions, the long-press
// destination, the rows, the kind menu and the store it opens.
#include "tests/nearby/StoreListSupport.h"

#include "core/shell/RemoteImage.h"
#include "nearby/services/StoreDetailRecord.h"
#include "nearby/services/StorePages.h"
#include "core/shell/VBSideBarVC.h"
#include "platform/media/SystemSound.h"
#include "widgets/FilterCheckSlider.h"
#include "widgets/FilterRedioSlider.h"
#include "widgets/SegItem.h"

using namespace platform;
using namespace nearby_test;
using testing_support::waitFor;

namespace {

// Builds a city record whose values are all texts, so "areaId" is "2" and not the number 2, as in
// beijing(). A field left out of the list is absent from the map rather than empty, which the
// cases without a title, an area or a status depend on.
QVariantMap city(std::initializer_list<std::pair<const char*, const char*>> fields)
{
    QVariantMap out;
    for (const auto& [key, value] : fields)
        out.insert(QString::fromUtf8(key), QString::fromUtf8(value));
    return out;
}

// The fixture's own WGS-84 point of a store, and how far a pin stands from it.
double metresFromFixturePoint(const std::shared_ptr<SAnnotation>& pin, const QVariantMap& record)
{
    const auto* store = fixture::stores_demo::storeById(integerFor(record, QStringLiteral("storeId")));
    // An id that the demo stores do not hold gives a distance of 1e9 metres, so the caller's check
    // for less than one metre fails with a number instead of the test reading through a null
    // pointer.
    if (!store)
        return 1e9;
    // The pin is compared as it stands, without a conversion. One left in BD-09 would stand
    // hundreds of metres away from the WGS-84 point and so break the one-metre limit.
    return distanceBetween(pin->coordinate(), Coordinate2D{store->latitude, store->longitude});
}

// The span is the full height and width of the region, so half of it counts on either side of the
// centre: a centre of 39.93 with a span of 0.2 reaches from 39.83 to 40.03. The 1e-9 degrees let a
// pin exactly on the edge pass in spite of rounding.
bool contains(const CoordinateRegion& r, const Coordinate2D& c)
{
    return std::fabs(c.latitude - r.center.latitude) <= r.span.latitudeDelta / 2 + 1e-9
        && std::fabs(c.longitude - r.center.longitude) <= r.span.longitudeDelta / 2 + 1e-9;
}

} // namespace

// Opens the list without a position for five city records. Two outcomes are possible: a search by
// the city's id, or an alert and no search until a kind is chosen by hand.
TEST_F(StoreListTest, TheCityRecordDecidesWhetherIsOpenIsAsked)
{
    struct Case {
        const char* name;
        QVariantMap city;
        // How many "area/isOpen" requests the case must cause: 0 when the record brings both an
        // "areaId" and "status" "1", and 1 for the other records here.
        int isOpenAsked;
        // The search's "cityId"; empty: no search follows, the alert shows this.
        QString cityId;
        QString alert;
    };
    // "located place" has no "areaId", so its "3" can come only from the answer to "area/isOpen".
    // "not known open" does have one and is asked about all the same, because its status is "0".
    // The last two cases differ in their alert: one has no title at all, the other names a city
    // that is not served.
    const Case cases[] = {
        {"known open", beijing(), 0, QStringLiteral("2"), {}},
        {"located place", city({{"title", "上海市"}, {"subtitle", "定位成功"}}), 1, QStringLiteral("3"), {}},
        {"not known open", city({{"title", "北京市"}, {"areaId", "2"}, {"status", "0"}}), 1, QStringLiteral("2"), {}},
        {"no city", QVariantMap(), 1, {}, QStringLiteral("请先选择城市")},
        {"not open", city({{"title", "西安市"}}), 1, {}, QStringLiteral("该城市的啵啵服务即将开通")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The service records requests across cases. Clearing them makes index 0 in searchAfter
        // and the count of 0 below refer to this case's list alone.
        service().clearRequests();
        StoreListVC* list = openList(QStringLiteral("不限"), c.city);
        ASSERT_NE(list, nullptr);
        if (c.cityId.isEmpty()) {
            ASSERT_TRUE(waitFor([this] { return shownAlert() != nullptr; }));
            EXPECT_EQ(shownAlert()->message(), c.alert);
            EXPECT_EQ(shownAlert()->buttonTitleAtIndex(0), QStringLiteral("确定"));
            shownAlert()->dismissWithClickedButtonIndex(0, false);
            // The searches are counted after the alert has gone and the city request has ended, so
            // a search started by either of them would show up in the count.
            ASSERT_TRUE(waitFor([this, list] { return !shownAlert() && !list->requestCity(); }));
            EXPECT_EQ(searchCount(), 0);
            EXPECT_TRUE(list->noneView()->isHidden());
            // A kind still searches, by the city as it stands: without "cityId".
            tap(list->menuButton());
            ASSERT_TRUE(list->menuView() && list->menuView()->isShow());
            // No search has gone out yet, so the one this tap causes has index 0. Button 5 is
            // "训练", as the tag below confirms.
            tap(list->menuView()->kindButton(5));
            const QJsonObject search = searchAfter(list, 0);
            EXPECT_FALSE(search.contains("cityId"));
            EXPECT_EQ(search.value("tag").toString(), QStringLiteral("训练"));
        } else {
            const QJsonObject search = searchAfter(list, 0);
            EXPECT_EQ(search.value("cityId").toString(), c.cityId);
            EXPECT_FALSE(search.contains("geolat"));
            EXPECT_FALSE(list->arrayList().isEmpty());
            // The record held by the list ends up with the id. For "上海市" it was handed over
            // without one, so the list must have written the answer back into its own city record.
            EXPECT_EQ(list->dicChooseCity().value(QStringLiteral("areaId")).toString(), c.cityId);
        }
        const auto asked = service().requests(kIsOpen);
        ASSERT_EQ(asked.size(), c.isOpenAsked);
        if (!asked.isEmpty()) {
            EXPECT_EQ(asked.first().business.value("cityName").toString(),
                      c.city.value(QStringLiteral("title")).toString());
        }
        // Reading an absent key also gives an empty text, which equals the empty title in the
        // comparison above. This second check tells a "cityName" that was left out from one sent
        // empty.
        if (!asked.isEmpty() && !c.city.contains(QStringLiteral("title"))) {
            EXPECT_FALSE(asked.first().business.contains("cityName"));
        }
        // The list is popped without animation and the event loop is run, so it is off the stack
        // before the next case pushes its own.
        m_navi->popViewController(false);
        QCoreApplication::processEvents();
    }
}

// Opens one list per kind, with or without a position, and reads the very first search. A position
// must replace the city id, bring a distance with it and add a third tab to the filter bar.
TEST_F(StoreListTest, TheFirstSearchGoesAroundThePositionOrByCity)
{
    struct Case {
        const char* kind;
        bool located;
        const char* distance; // nullptr: none sent
    };
    // With a position "训练" starts at 40 km and the other two kinds at 10 km. Without a position
    // there is nothing to measure from, so no distance is expected.
    const Case cases[] = {{"训练", true, "0,40000"}, {"美容", true, "0,10000"}, {"医院", true, "0,10000"},
                          {"不限", false, nullptr}, {"殡葬", false, nullptr}};
    const Location centre = centreOf(39.9042, 116.4074);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        service().clearRequests();
        const QString kind = QString::fromUtf8(c.kind);
        // The optional is spelled out because a Location and std::nullopt have no common type that
        // the conditional operator could choose by itself.
        StoreListVC* list = openList(kind, beijing(), c.located ? std::optional<Location>(centre) : std::nullopt);
        const QJsonObject s = searchAfter(list, 0);
        // beijing() carries an id and the status "1", so the list has no reason to ask whether the
        // city is open, whichever way it searches.
        EXPECT_EQ(service().requestCount(kIsOpen), 0);
        if (c.located) {
            // centreOf has already turned the point into BD-09, and the search must pass it on
            // unchanged. A second conversion in the list would shift the centre and fail here.
            EXPECT_DOUBLE_EQ(s.value("geolat").toDouble(), centre.coordinate.latitude);
            EXPECT_DOUBLE_EQ(s.value("geolong").toDouble(), centre.coordinate.longitude);
            EXPECT_EQ(s.value("distance").toString(), QString::fromUtf8(c.distance));
            EXPECT_FALSE(s.contains("cityId"));
            EXPECT_EQ(list->tabBar()->tabBarItems().size(), 3);
        } else {
            EXPECT_FALSE(s.contains("geolat"));
            EXPECT_FALSE(s.contains("distance"));
            EXPECT_EQ(s.value("cityId").toString(), QStringLiteral("2"));
            EXPECT_EQ(list->tabBar()->tabBarItems().size(), 2);
        }
        // "不限" means any kind and must not reach the service as a word. The comparison with an
        // empty text accepts an empty "tag" as well as a missing one.
        EXPECT_EQ(s.value("tag").toString(), kind == QStringLiteral("不限") ? QString() : kind);
        EXPECT_EQ(s.value("start").toInt(), 0);
        EXPECT_EQ(s.value("num").toInt(), 20);
        // "0,0" is the request value for no price limit; the price test below gets the same value
        // back by choosing "￥0" to "不限".
        EXPECT_EQ(s.value("price").toString(), QStringLiteral("0,0"));
        EXPECT_EQ(s.value("order").toString(), QStringLiteral("certi"));
        EXPECT_FALSE(s.contains("keyword"));
        EXPECT_EQ(tabOf(list, 0)->titleForState(ControlStateNormal), QStringLiteral("排序"));
        EXPECT_EQ(tabOf(list, 1)->titleForState(ControlStateNormal), QStringLiteral("价格筛选"));
        if (c.located) {
            // The widest distance, 40000 metres, counts as unfiltered and leaves the tab with its
            // neutral title. The 10000 metres of the other kinds are shown as "10KM内".
            EXPECT_EQ(tabOf(list, 2)->titleForState(ControlStateNormal),
                      c.distance == QStringLiteral("0,40000") ? QStringLiteral("距离筛选") : QStringLiteral("10KM内"));
        }
        m_navi->popViewController(false);
        QCoreApplication::processEvents();
    }
}

// Taps every row of the sort drop-down and compares the key sent, the key and row kept by the
// list, and the title of the tab.
TEST_F(StoreListTest, EachSortRowSendsItsOrderKey)
{
    struct Case {
        bool located;
        QStringList orders;
        QStringList titles;
    };
    // Sorting by distance needs a position, so the list by city has no "dist" row and the later
    // rows move up by one: "rate" is row 2 with a position and row 1 without.
    const Case cases[] = {
        {true,
         {"certi", "dist", "rate", "pasc", "pdesc"},
         {"排序", "距离由近到远", "评分由高到低", "价格由低到高", "价格由高到低"}},
        {false, {"certi", "rate", "pasc", "pdesc"}, {"排序", "评分由高到低", "价格由低到高", "价格由高到低"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.located ? "located" : "by city");
        StoreListVC* list = openShown(QStringLiteral("美容"), beijing(),
                                      c.located ? std::optional<Location>(centreOf(39.9, 116.4)) : std::nullopt);
        ASSERT_NE(list, nullptr);
        // Backwards, so that each row differs from the one marked.
        for (int row = int(c.orders.size()) - 1; row >= 0; --row) {
            SCOPED_TRACE(row);
            tap(tabOf(list, 0));
            SortView* sort = list->sortView();
            ASSERT_TRUE(sort && sort->isShow());
            EXPECT_EQ(sort->filterRadio().filterContent.size(), c.orders.size());
            // The rows are laid out before the cell is looked up, as rowAt does for the list
            // itself, so that there is a cell to tap.
            sort->tableViewList()->layoutVisibleRows();
            TableViewCell* cell = sort->tableViewList()->cellForRowAtIndexPath(IndexPath::forRow(row, 0));
            ASSERT_NE(cell, nullptr);
            // The count is taken right before the tap, because searchAfter uses it as the index of
            // the search to come. With one search so far it waits for two and returns
            // searches().at(1).
            const int before = searchCount();
            tap(cell);
            const QJsonObject s = searchAfter(list, before);
            EXPECT_EQ(s.value("order").toString(), c.orders.at(row));
            // A new order makes the pages already held meaningless, so the search must begin again
            // at the first store.
            EXPECT_EQ(s.value("start").toInt(), 0);
            EXPECT_EQ(list->order(), c.orders.at(row));
            // sortType is the number of the row and order is the key. The same key can therefore
            // have different numbers: "rate" is 2 with a position and 1 by city.
            EXPECT_EQ(list->sortType(), row);
            EXPECT_EQ(tabOf(list, 0)->titleForState(ControlStateNormal), c.titles.at(row));
        }
        m_navi->popViewController(false);
        QCoreApplication::processEvents();
    }
}

// A long press gives a list opened by city a position, and this inserts a row into the sort
// choices. The test holds the list to the key chosen earlier, whatever row that key now has.
TEST_F(StoreListTest, TheOrderStaysItsKeyWhenALongPressSetsAPosition)
{
    StoreListVC* list = openShown(QStringLiteral("美容"), beijing());
    ASSERT_NE(list, nullptr);
    tap(tabOf(list, 0));
    ASSERT_TRUE(list->sortView());
    list->sortView()->tableViewList()->layoutVisibleRows();
    int before = searchCount();
    // Row 1 is "rate" here because the list has four rows. Once there are five, row 1 is "dist",
    // so a list that remembered the row instead of the key would change its order at the long
    // press.
    tap(list->sortView()->tableViewList()->cellForRowAtIndexPath(IndexPath::forRow(1, 0)));
    EXPECT_EQ(searchAfter(list, before).value("order").toString(), QStringLiteral("rate"));

    switchTo(list, 1);
    before = searchCount();
    // The map's signal is emitted directly, so the test needs no simulated touch held for the
    // length of a long press.
    Q_EMIT list->mapView()->longPressed(QPointF(160, 300));
    const QJsonObject s = searchAfter(list, before);
    EXPECT_TRUE(s.contains("geolat"));
    EXPECT_EQ(s.value("order").toString(), QStringLiteral("rate"));
    // The search around the pressed point reaches 40 km, although "美容" starts at 10 km when the
    // list is opened with a position.
    EXPECT_EQ(s.value("distance").toString(), QStringLiteral("0,40000"));

    // Five rows now, "按评分" the marked one; the bar gained the distance tab.
    ASSERT_EQ(list->tabBar()->tabBarItems().size(), 3);
    EXPECT_EQ(tabOf(list, 0)->titleForState(ControlStateNormal), QStringLiteral("评分由高到低"));
    tap(tabOf(list, 0));
    ASSERT_TRUE(list->sortView());
    EXPECT_EQ(list->sortView()->filterRadio().filterContent.size(), 5);
    // The marked row has moved from 1 to 2 along with the key: "certi", "dist", "rate".
    EXPECT_EQ(list->sortView()->filterRadio().filterRadio, std::optional<int>(2));
    // The mask hands nothing back: the order stays, no search, the tab is tappable again.
    before = searchCount();
    tap(list->sortView()->controlMask());
    EXPECT_EQ(list->order(), QStringLiteral("rate"));
    EXPECT_EQ(list->tabBar()->selectedIndex(), -1);
    // One pass of the event loop gives a search that was merely queued the chance to start before
    // the counts are compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(searchCount(), before);
}

// Goes through the distance steps and then the price ranges on one list. A choice takes three
// forms that must agree: the text on the slider, the value in the request and the title of the
// tab.
TEST_F(StoreListTest, DistanceAndPriceChoicesBecomeRequestValuesAndTabTitles)
{
    StoreListVC* list = openShown(QStringLiteral("训练"), beijing(), centreOf(39.9042, 116.4074));
    ASSERT_NE(list, nullptr);
    struct Distance {
        const char* step;
        const char* sent;
        const char* title;
    };
    // A step becomes a range in metres from 0, so "3KM内" is sent as "0,3000". "不限" still sends a
    // limit, the 40000 metres, and is the one step that brings back the neutral title.
    const Distance distances[] = {{"3KM内", "0,3000", "3KM内"},
                                  {"20KM内", "0,20000", "20KM内"},
                                  {"不限", "0,40000", "距离筛选"},
                                  {"10KM内", "0,10000", "10KM内"}};
    for (const Distance& d : distances) {
        SCOPED_TRACE(d.step);
        tap(tabOf(list, 2));
        FilterDistanceVC* drop = list->filterDistanceVC();
        ASSERT_TRUE(drop && drop->isShow());
        // The step is set on the slider by its text, without a drag. The tap on the confirm button
        // then carries it to the list.
        drop->slider()->setFilterRadio(QString::fromUtf8(d.step), false);
        const int before = searchCount();
        tap(drop->confirmButton());
        const QJsonObject s = searchAfter(list, before);
        EXPECT_EQ(s.value("distance").toString(), QString::fromUtf8(d.sent));
        // The list keeps the step as the slider words it; the metres appear in the request alone.
        EXPECT_EQ(list->filterRadio(), QString::fromUtf8(d.step));
        EXPECT_EQ(tabOf(list, 2)->titleForState(ControlStateNormal), QString::fromUtf8(d.title));
    }
    struct Price {
        const char* lower;
        const char* upper;
        const char* sent;
        const char* title;
    };
    // The currency sign is dropped, so "￥50" and "￥300" give "50,300" and the title "50~300". An
    // open upper end goes out as the word "不限", except when the lower end is 0 as well: then the
    // value is "0,0" and the title neutral. That case stands last, which leaves no price set for
    // the mask check below.
    const Price prices[] = {{"￥50", "￥300", "50,300", "50~300"},
                            {"￥150", "不限", "150,不限", "150~不限"},
                            {"￥0", "￥50", "0,50", "0~50"},
                            {"￥0", "不限", "0,0", "价格筛选"}};
    for (const Price& p : prices) {
        SCOPED_TRACE(p.sent);
        tap(tabOf(list, 1));
        FilterPriceVC* drop = list->filterPriceVC();
        ASSERT_TRUE(drop && drop->isShow());
        // The lower end is set first. Going from 150~不限 to 0~50 in the other order would put the
        // upper thumb at 50 while the lower one still stood at 150.
        drop->slider()->setMinThumb(QString::fromUtf8(p.lower), false);
        drop->slider()->setMaxThumb(QString::fromUtf8(p.upper), false);
        const int before = searchCount();
        tap(drop->confirmButton());
        const QJsonObject s = searchAfter(list, before);
        EXPECT_EQ(s.value("price").toString(), QString::fromUtf8(p.sent));
        EXPECT_EQ(tabOf(list, 1)->titleForState(ControlStateNormal), QString::fromUtf8(p.title));
    }
    // A mask tap keeps the values and searches nothing.
    const int before = searchCount();
    tap(tabOf(list, 1));
    ASSERT_TRUE(list->filterPriceVC());
    tap(list->filterPriceVC()->controlMask());
    EXPECT_EQ(list->filterCheck(), StoreListVC::kNoPrice);
    EXPECT_EQ(list->tabBar()->selectedIndex(), -1);
    QCoreApplication::processEvents();
    EXPECT_EQ(searchCount(), before);
}

// Moves from one drop-down to the next by tapping the bar alone. One tap has to close the open
// drop-down and open the next, and no choice is confirmed on the way.
TEST_F(StoreListTest, TheBarStaysTappableOverAnOpenDropDown)
{
    StoreListVC* list = openShown(QStringLiteral("美容"), beijing(), centreOf(39.9042, 116.4074));
    ASSERT_NE(list, nullptr);
    const int before = searchCount();
    tap(tabOf(list, 0));
    // The guarded pointer becomes null if the view is destroyed, so the check after the next tap
    // holds whether the list hides the sort view or deletes it.
    QPointer<SortView> sort = list->sortView();
    ASSERT_TRUE(sort && sort->isShow());
    // The drop-down ends at the bar's top edge.
    EXPECT_LE(sort->convertRectToView(sort->bounds(), nullptr).bottom(),
              list->tabBar()->convertRectToView(list->tabBar()->bounds(), nullptr).top());
    tap(tabOf(list, 1));
    EXPECT_TRUE(!sort || !sort->isShow());
    ASSERT_TRUE(list->filterPriceVC());
    EXPECT_TRUE(list->filterPriceVC()->isShow());
    EXPECT_EQ(list->tabBar()->selectedIndex(), 1);
    tap(tabOf(list, 2));
    // The price drop-down is read after it was closed, so the list has to keep the object and may
    // only take it off the display.
    EXPECT_FALSE(list->filterPriceVC()->isShow());
    ASSERT_TRUE(list->filterDistanceVC());
    EXPECT_TRUE(list->filterDistanceVC()->isShow());
    QCoreApplication::processEvents();
    EXPECT_EQ(searchCount(), before);
}

// Follows one list from its first page to its last, with failed answers in between. The number of
// stores held is the start of the next page, so a failure that changed the rows would also spoil
// the next request.
TEST_F(StoreListTest, PagesStartAtTheStoresHeldAndEndAtTotalNum)
{
    // Beijing by city: 45 stores of any kind.
    StoreListVC* list = openShown(QStringLiteral("不限"), beijing());
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->arrayList().size(), 20);
    EXPECT_FALSE(list->moreButton()->isHidden());
    EXPECT_TRUE(list->noneView()->isHidden());
    const qint64 first = storeIdAt(list, 0);

    // A refused and a malformed next page keep the rows; the same page is asked again.
    for (const fixture::Reply& bad : {fixture::Reply::code(1, QStringLiteral("忙")), fixture::Reply::code(0)}) {
        // The queued reply answers the next search. Code 1 is a refusal; code 0 without "data"
        // claims success but brings no stores, and both must leave the list as it was.
        service().enqueue(kSearch, bad);
        const int before = searchCount();
        list->tableView()->BNFooterViewDidTriggerNextPageLoading();
        EXPECT_EQ(searchAfter(list, before).value("start").toInt(), 20);
        EXPECT_EQ(list->arrayList().size(), 20);
        EXPECT_EQ(storeIdAt(list, 0), first);
        // If a failed page marked the list as complete, the remaining 25 of the 45 stores could no
        // longer be loaded.
        EXPECT_FALSE(list->tableView()->isAllDataGotten());
    }
    // The start sent and the stores held afterwards: 20 + 20 = 40, then 40 + 5 = 45. The last page
    // is a short one and reaches "totalNum", which is when the more button has to go.
    const std::pair<int, int> pages[] = {{20, 40}, {40, 45}};
    for (const auto& [start, held] : pages) {
        const int before = searchCount();
        list->tableView()->BNFooterViewDidTriggerNextPageLoading();
        EXPECT_EQ(searchAfter(list, before).value("start").toInt(), start);
        EXPECT_EQ(list->arrayList().size(), held);
        EXPECT_EQ(list->moreButton()->isHidden(), held == 45);
    }
    EXPECT_TRUE(list->moreButton()->isHidden());
    EXPECT_FALSE(list->isMore());
    EXPECT_TRUE(list->tableView()->isAllDataGotten());
    // The first store is the same as before paging, so the later pages were added behind the rows
    // and did not replace them.
    EXPECT_EQ(storeIdAt(list, 0), first);

    // A refused and a malformed first page keep the rows and show no no-result view.
    for (const fixture::Reply& bad : {fixture::Reply::code(2, QStringLiteral("忙")), fixture::Reply::code(0)}) {
        service().enqueue(kSearch, bad);
        const int before = searchCount();
        list->tableView()->refreshAnimated(false);
        EXPECT_EQ(searchAfter(list, before).value("start").toInt(), 0);
        // A refresh starts at 0 but may drop the old rows only when its answer is accepted; all 45
        // are still there after either failure.
        EXPECT_EQ(list->arrayList().size(), 45);
        EXPECT_TRUE(list->noneView()->isHidden());
    }
    // An accepted empty first page: the no-result view, no more button.
    service().enqueue(kSearch, storesReply(0, 0));
    const int before = searchCount();
    list->tableView()->refreshAnimated(false);
    // The call is made for its waiting; the search it returns is not needed here.
    searchAfter(list, before);
    EXPECT_TRUE(list->arrayList().isEmpty());
    EXPECT_FALSE(list->noneView()->isHidden());
    EXPECT_TRUE(list->moreButton()->isHidden());
}

// Switches to the map while a refresh is under way, asks for more there and switches back. Two
// searches in all may follow the opening one: the refresh that is cut short and the one from the
// more button.
TEST_F(StoreListTest, TheModeSwitchPinsWithoutARequestAndEndsARunningLoad)
{
    StoreListVC* list = openShown(QStringLiteral("不限"), beijing());
    ASSERT_NE(list, nullptr);
    // This is a copy, so comparing it with the list after the switch shows whether any row was
    // changed, not just whether the number is the same.
    const QVariantList held = list->arrayList();
    // A refresh on its way when the member switches: it ends unfinished.
    service().enqueue(kSearch, storesReply(3, 3, QStringLiteral("迟到")).withDelay(1500));
    const int before = searchCount();
    list->tableView()->refreshAnimated(false);
    ASSERT_TRUE(list->requestSearch());
    // The service must have received the refresh before the switch, or the count after it would
    // depend on timing. The reply is held back for 1500 ms, which keeps the load running
    // meanwhile.
    ASSERT_TRUE(waitFor([this, before] { return searchCount() == before + 1; }));
    switchTo(list, 1);
    EXPECT_FALSE(list->requestSearch());
    EXPECT_FALSE(list->tableView()->isLoading());
    EXPECT_EQ(list->arrayList(), held);
    EXPECT_EQ(searchCount(), before + 1);
    // searchType is 0 while the map shows and 1 while the list does, as the check after switching
    // back confirms.
    EXPECT_EQ(list->searchType(), 0);
    EXPECT_TRUE(list->mapView()->showsUserLocation());
    // The stores held are pinned: those with a position.
    int positioned = 0;
    for (const QVariant& r : held)
        positioned += store_record::position(r.toMap()).has_value() ? 1 : 0;
    // The page must hold stores of both sorts, with and without a position. Otherwise a map that
    // pinned all stores or none could still match the number compared below.
    EXPECT_GT(positioned, 0);
    EXPECT_LT(positioned, held.size());
    EXPECT_EQ(list->storePins().size(), positioned);

    // In map mode without a position the more button asks by city.
    tap(list->moreButton());
    // The refresh that was cut short was counted too, so the more button's search has the index
    // before + 1. Its start is 20, the number of stores the list still holds.
    const QJsonObject s = searchAfter(list, before + 1);
    EXPECT_EQ(s.value("cityId").toString(), QStringLiteral("2"));
    EXPECT_FALSE(s.contains("geolat"));
    EXPECT_EQ(s.value("start").toInt(), 20);
    // mapRefreshType tells how the pins were last asked for: 2 for the more button, 1 for a new
    // search by kind or long press, 0 for the location button.
    EXPECT_EQ(list->mapRefreshType(), 2);
    EXPECT_EQ(list->arrayList().size(), 40);

    // Back to the list: nothing asked, the rows there.
    switchTo(list, 0);
    EXPECT_EQ(searchCount(), before + 2);
    EXPECT_EQ(list->searchType(), 1);
    StoreListCell* row = rowAt(list, 0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->titleLabel()->text(), textFor(list->arrayList().first().toMap(), QStringLiteral("storeName")));
}

TEST_F(StoreListTest, ASupersededPageChangesNothing)
{
    StoreListVC* list = openShown(QStringLiteral("不限"), beijing());
    ASSERT_NE(list, nullptr);
    switchTo(list, 1);
    service().enqueue(kSearch, storesReply(5, 50, QStringLiteral("迟到")).withDelay(800));
    const int before = searchCount();
    tap(list->moreButton());
    // The queued reply goes to the first search that arrives. Without this wait the long press
    // could get there first and receive the late page meant for the more button.
    ASSERT_TRUE(waitFor([this, before] { return searchCount() == before + 1; }));
    // A long press supersedes the more button's page.
    Q_EMIT list->mapView()->longPressed(QPointF(160, 300));
    // Two more searches are expected, since the superseded one had already reached the service and
    // counts as well.
    ASSERT_TRUE(settled(list, before + 2));
    for (const QVariant& r : list->arrayList()) {
        EXPECT_FALSE(textFor(r.toMap(), QStringLiteral("storeName")).startsWith(QStringLiteral("迟到")));
    }
    // The long press begins a new result, so its search starts at 0 and not at the 20 stores held
    // from before.
    EXPECT_EQ(searches().last().value("start").toInt(), 0);
    EXPECT_FALSE(list->tableView()->isLoading());
}

// Compares the pins of two cities with the demo stores behind them. The store records travel in
// BD-09 and the pins stand in WGS-84, so the distance measured here covers the conversion back.
TEST_F(StoreListTest, PinsStandWithinAMetreOfTheirPointsAndStoresWithoutOneHaveNone)
{
    struct Case {
        const char* name;
        QVariantMap city;
        int areaId;
    };
    const Case cases[] = {{"Beijing", beijing(), fixture::stores_demo::kBeijingAreaId},
                          {"Shanghai", city({{"title", "上海市"}, {"areaId", "3"}, {"status", "1"}}),
                           fixture::stores_demo::kShanghaiAreaId}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreListVC* list = openShown(QStringLiteral("不限"), c.city);
        ASSERT_NE(list, nullptr);
        switchTo(list, 1);
        int without = 0;
        for (int i = 0; i < list->arrayList().size(); ++i) {
            const auto* store = fixture::stores_demo::storeById(storeIdAt(list, i));
            ASSERT_NE(store, nullptr);
            EXPECT_EQ(store->areaId, c.areaId);
            // Counts the stores that the demo data marks as having no usable position; subtracting
            // them from the rows gives the number of pins expected.
            without += store->hasPosition ? 0 : 1;
        }
        // Some came without a position, some with 0, 0: none of them is pinned.
        EXPECT_GE(without, 2);
        const auto pins = list->storePins();
        EXPECT_EQ(pins.size(), list->arrayList().size() - without);
        for (const auto& pin : pins) {
            // A pin's index is the place of its store in arrayList, not its place among the pins.
            // With stores 0 and 2 pinned and store 1 without a position, the second pin has the
            // index 2.
            const QVariantMap record = mapAt(list->arrayList(), pin->index());
            EXPECT_LT(metresFromFixturePoint(pin, record), 1.0) << textFor(record, QStringLiteral("storeName")).toStdString();
            // Any kind: the picture of the store's main service.
            EXPECT_EQ(pin->annotationType(), StoreListVC::getMenuTitle(store_record::firstTag(record)));
            EXPECT_TRUE(fixture::stores_demo::storeById(integerFor(record, QStringLiteral("storeId")))->hasPosition);
        }
        m_navi->popViewController(false);
        QCoreApplication::processEvents();
    }
}

// Follows the two ways of choosing a centre on the map: a long press, which leaves a destination
// pin, and the location button, which takes that pin away again.
TEST_F(StoreListTest, ALongPressDropsADestinationAndTheLocationButtonSearchesAroundTheMember)
{
    QList<int> sounds;
    SystemSound::setObserver([&sounds](int id) { sounds << id; });
    StoreListVC* list = openShown(QStringLiteral("美容"), beijing());
    ASSERT_NE(list, nullptr);
    switchTo(list, 1);
    MapView* map = list->mapView();
    ASSERT_TRUE(waitFor([list] { return mapSettled(list); }));

    const QPointF pressed(160, 300);
    // The point is converted after the map has come to rest and before the press is sent. The same
    // spot on the screen means another coordinate while the region moves, and the press itself
    // leads to a new region.
    const Coordinate2D at = map->convertPointToCoordinate(pressed);
    int before = searchCount();
    Q_EMIT map->longPressed(pressed);
    // Comparing the whole list shows that the press vibrates once and plays nothing else.
    EXPECT_EQ(sounds, QList<int>{SystemSound::kVibrate});
    auto destination = list->destinationPin();
    ASSERT_TRUE(destination);
    EXPECT_EQ(destination->title(), StoreListVC::kDestinationTitle);
    EXPECT_TRUE(map->selectedAnnotations().contains(destination));
    auto* pinView = qobject_cast<PinAnnotationView*>(map->viewForAnnotation(destination));
    ASSERT_NE(pinView, nullptr);
    EXPECT_EQ(pinView->pinColor(), PinAnnotationView::PinColor::Red);
    EXPECT_TRUE(pinView->animatesDrop());
    // The centre goes in BD-09, as the fixture's own conversion makes it.
    double lat = 0;
    double lng = 0;
    // The expected centre is computed by the fixture and not by store_record, so an error in the
    // list's own conversion cannot cancel itself out.
    fixture::stores_demo::baiduFromEarth(at.latitude, at.longitude, &lat, &lng);
    QJsonObject s = searchAfter(list, before);
    EXPECT_NEAR(s.value("geolat").toDouble(), lat, 1e-9);
    EXPECT_NEAR(s.value("geolong").toDouble(), lng, 1e-9);
    EXPECT_FALSE(s.contains("cityId"));
    EXPECT_EQ(s.value("tag").toString(), QStringLiteral("美容"));
    EXPECT_EQ(list->mapRefreshType(), 1);

    // Run 1 keeps the destination and centres on it, wide enough for every pin.
    ASSERT_TRUE(waitFor([list] { return mapSettled(list); }));
    // The same object is expected and not merely an equal one: the new store pins must not lead to
    // the destination being made again.
    EXPECT_EQ(list->destinationPin(), destination);
    ASSERT_FALSE(list->storePins().isEmpty());
    const CoordinateRegion region = map->region();
    // The centre is the pressed point and not the middle of the pins, so the span has to grow
    // until the farthest pin fits in as well.
    EXPECT_NEAR(region.center.latitude, at.latitude, 1e-6);
    EXPECT_NEAR(region.center.longitude, at.longitude, 1e-6);
    for (const auto& pin : list->storePins()) {
        EXPECT_TRUE(contains(region, pin->coordinate()));
    }

    // The location button: around the member's own position, the destination gone.
    LocationManager* own = map->findChild<LocationManager*>();
    // The map has a location manager of its own as a child object, and a fix must be delivered to
    // its source for the map to know where the member is.
    ASSERT_NE(own, nullptr);
    auto* ownSource = qobject_cast<FakePositionSource*>(own->source());
    ASSERT_NE(ownSource, nullptr);
    ownSource->deliver(fix(39.95, 116.35));
    // The button searches around the map's user location, so the fix has to have arrived there
    // before the tap.
    ASSERT_TRUE(waitFor([map] { return map->userLocation() && map->userLocation()->location().has_value(); }));
    before = searchCount();
    tap(list->locationButton());
    fixture::stores_demo::baiduFromEarth(39.95, 116.35, &lat, &lng);
    s = searchAfter(list, before);
    EXPECT_NEAR(s.value("geolat").toDouble(), lat, 1e-9);
    EXPECT_NEAR(s.value("geolong").toDouble(), lng, 1e-9);
    EXPECT_EQ(list->mapRefreshType(), 0);
    EXPECT_FALSE(list->destinationPin());
    SystemSound::setObserver({});
}

// Checks the region after each way of getting pins. The counts passed to settled are totals for
// the whole test: 1 for the opening, 2 for the more button, 3 and 4 for the two kinds tapped.
TEST_F(StoreListTest, EachPinRunShowsItsRegion)
{
    StoreListVC* list = openShown(QStringLiteral("不限"), beijing());
    ASSERT_NE(list, nullptr);
    switchTo(list, 1);
    MapView* map = list->mapView();
    // Gives the middle of the box around the current pins, read anew at each call. The limits
    // start at the opposite extremes, so the first pin sets all four; latitudes of 39.8 and 40.0
    // give 39.9. Without pins the result would be 0, 0, so the last part compares with fixed
    // numbers instead.
    auto middle = [list] {
        double minLat = 90, maxLat = -90, minLng = 180, maxLng = -180;
        for (const auto& pin : list->storePins()) {
            minLat = std::min(minLat, pin->coordinate().latitude);
            maxLat = std::max(maxLat, pin->coordinate().latitude);
            minLng = std::min(minLng, pin->coordinate().longitude);
            maxLng = std::max(maxLng, pin->coordinate().longitude);
        }
        return Coordinate2D{(minLat + maxLat) / 2, (minLng + maxLng) / 2};
    };
    // Run 0: fitted to the pins.
    ASSERT_TRUE(waitFor([list] { return mapSettled(list); }));
    EXPECT_NEAR(map->region().center.latitude, middle().latitude, 1e-6);
    EXPECT_NEAR(map->region().center.longitude, middle().longitude, 1e-6);

    // Run 2: the earlier pins dimmed, the region over old and new.
    const auto earlier = list->storePins();
    tap(list->moreButton());
    ASSERT_TRUE(settled(list, 2));
    ASSERT_TRUE(waitFor([list] { return mapSettled(list); }));
    EXPECT_GT(list->storePins().size(), earlier.size());
    for (const auto& pin : list->storePins()) {
        // The pins are compared as shared pointers, so the earlier ones must be kept as the same
        // objects. A list that rebuilt them on loading more would fail here.
        const bool old = earlier.contains(pin);
        EXPECT_EQ(pin->isEarlier(), old);
        // A pin can be without a view, so the picture's alpha is checked where there is one, while
        // the pin's own flag is checked in any case.
        if (AnnotationView* v = map->viewForAnnotation(pin)) {
            EXPECT_EQ(v->viewWithTag(StoreListVC::kPinPictureTag)->alpha(), old ? 0.5 : 1.0);
        }
        EXPECT_TRUE(contains(map->region(), pin->coordinate()));
    }
    EXPECT_NEAR(map->region().center.latitude, middle().latitude, 1e-6);

    // Run 1 with a single pin: centred on it.
    QJsonArray one{QJsonObject{{"storeId", 5001}, {"storeName", "一家"}, {"geolat", 39.98}, {"geolong", 116.31}}};
    service().enqueue(kSearch, fixture::Reply::code(0, QString(),
                                                    QJsonObject{{"data", QJsonObject{{"stores", one}, {"totalNum", 1}}}}));
    tap(list->menuButton());
    // Which kind is tapped makes no difference to the stores shown, because the queued reply
    // answers the search. The tap serves to start a new result.
    tap(list->menuView()->kindButton(3));
    ASSERT_TRUE(settled(list, 3));
    // The map may be at rest before the new pins are in place, so the wait is for the single pin
    // as well as for the end of the animation.
    ASSERT_TRUE(waitFor([list] { return mapSettled(list) && list->storePins().size() == 1; }));
    EXPECT_NEAR(map->region().center.latitude, list->storePins().first()->coordinate().latitude, 1e-6);
    EXPECT_NEAR(map->region().center.longitude, list->storePins().first()->coordinate().longitude, 1e-6);

    // No pin at all: the fallback region over Beijing.
    service().enqueue(kSearch, storesReply(2, 2));
    tap(list->menuButton());
    tap(list->menuView()->kindButton(4));
    ASSERT_TRUE(settled(list, 4));
    ASSERT_TRUE(waitFor([list] { return mapSettled(list); }));
    // The two stores came without coordinates. They still fill two rows of the list, so the empty
    // map is due to missing positions and not to an empty page.
    EXPECT_EQ(list->arrayList().size(), 2);
    EXPECT_TRUE(list->storePins().isEmpty());
    EXPECT_NEAR(map->region().center.latitude, 39.93, 1e-6);
    EXPECT_NEAR(map->region().center.longitude, 116.39, 1e-6);
    // The span is checked as a lower limit, which lets a map pass that widens the region to suit
    // the shape of its view.
    EXPECT_GE(map->region().span.latitudeDelta, 0.2 - 1e-9);
}

// Opens a store's screen from a row and again from a callout. Both ways must hand over the values
// of the record tapped.
TEST_F(StoreListTest, ARowOrACalloutOpensItsStore)
{
    StoreListVC* list = openShown(QStringLiteral("不限"), beijing(), centreOf(39.9042, 116.4074));
    ASSERT_NE(list, nullptr);
    StoreListCell* row = rowAt(list, 1);
    ASSERT_NE(row, nullptr);
    // The record is copied before the tap, so the values on the detail screen are compared with
    // those the row showed.
    const QVariantMap second = mapAt(list->arrayList(), 1);
    tap(row);
    ASSERT_TRUE(waitFor([this] { return ScreenRegistry::isExactly(top(), "StoreDetailVC"); }));
    EXPECT_EQ(top()->property("storeId"), second.value(QStringLiteral("storeId")));
    EXPECT_EQ(top()->property("storeName").toString(), textFor(second, QStringLiteral("storeName")));
    EXPECT_EQ(top()->property("distance"), second.value(QStringLiteral("distance")));
    // The push must have finished before the list is brought back, as the next pop would otherwise
    // fall into a running transition.
    ASSERT_TRUE(waitFor([this] { return !m_navi->isTransitioning(); }));
    m_navi->popViewController(false);
    ASSERT_TRUE(waitFor([this, list] { return top() == list && !m_navi->isTransitioning(); }));

    switchTo(list, 1);
    ASSERT_TRUE(waitFor([list] { return mapSettled(list); }));
    auto pins = list->storePins();
    ASSERT_GE(pins.size(), 3);
    const auto pin = pins.at(2);
    // In the middle, so that the callout is all on the map.
    list->mapView()->setCenterCoordinate(pin->coordinate(), false);
    list->mapView()->layoutIfNeeded();
    // A callout's logo, name and stars are made when it shows, not for each
    // pin that comes into view.
    int pinsInView = 0;
    for (const auto& p : pins) {
        if (AnnotationView* v = list->mapView()->viewForAnnotation(p)) {
            ++pinsInView;
            EXPECT_FALSE(v->leftCalloutAccessoryView());
            EXPECT_FALSE(v->rightCalloutAccessoryView());
        }
    }
    // The loop skips pins without a view. At least one must have had a view, or the checks on the
    // missing accessories would have proved nothing.
    EXPECT_GE(pinsInView, 1);
    list->mapView()->selectAnnotation(pin, false);
    ASSERT_TRUE(waitFor([list] { return list->mapView()->calloutView() && list->mapView()->calloutView()->isVisible(); }));
    AnnotationView* view = list->mapView()->viewForAnnotation(pin);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->size(), QSizeF(25, 40));
    // The view is 40 high and is shifted up by half of that, 20, which puts the middle of its
    // lower edge on the coordinate.
    EXPECT_EQ(view->centerOffset(), QPointF(0, -20));
    auto* left = qobject_cast<Button*>(view->leftCalloutAccessoryView());
    auto* right = qobject_cast<Button*>(view->rightCalloutAccessoryView());
    ASSERT_TRUE(left && right);
    // The tag carries the store's index plus a fixed base, so taking the base away again leads
    // from a tapped accessory to the record. Both sides share the tag because they stand for the
    // same store.
    EXPECT_EQ(left->tag(), pin->index() + StoreListVC::kAccessoryTagBase);
    EXPECT_EQ(right->tag(), left->tag());
    EXPECT_EQ(left->height(), 32);
    const QVariantMap record = mapAt(list->arrayList(), pin->index());
    QStringList texts;
    // The labels are gathered by type, so the test does not depend on their order or on the other
    // views beside them.
    for (View* v : left->subviews()) {
        if (auto* l = qobject_cast<Label*>(v))
            texts << l->text();
    }
    EXPECT_TRUE(texts.contains(textFor(record, QStringLiteral("storeName"))));
    EXPECT_TRUE(texts.contains(QStringLiteral("主服务项:%1").arg(store_record::firstTag(record))));
    tap(right);
    ASSERT_TRUE(waitFor([this] { return ScreenRegistry::isExactly(top(), "StoreDetailVC"); }));
    EXPECT_EQ(top()->property("storeId"), record.value(QStringLiteral("storeId")));
}

// Follows the kind menu through opening, choosing, closing beside the grid and toggling. The mark
// in the grid and the title of the button must both follow the kind the list holds.
TEST_F(StoreListTest, TheKindMenuMarksTheListsKindAndSearchesTheOneTapped)
{
    StoreListVC* list = openShown(QStringLiteral("美容"), beijing());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->menuButton()->titleForState(ControlStateNormal), QStringLiteral("美容 ▾"));
    // Collects all marked buttons among the twelve, so comparing with a list of one also shows
    // that no earlier mark was left behind.
    auto marked = [list] {
        QList<int> out;
        for (int i = 0; i < 12; ++i)
            if (list->menuView()->kindButton(i)->isSelected())
                out << i;
        return out;
    };
    tap(list->menuButton());
    SMenuView* menu = list->menuView();
    ASSERT_TRUE(menu && menu->isShow());
    EXPECT_EQ(marked(), QList<int>{1});
    EXPECT_EQ(menu->y(), 64);
    EXPECT_EQ(menu->contentView()->height(), SMenuView::kGridHeight);
    // The grid has four buttons of 80 by 80 in a row: button 7 is in the second row and the fourth
    // column, so x is 3 × 80 = 240 and y is 80.
    EXPECT_EQ(menu->kindButton(7)->frame(), QRectF(240, 80, 80, 80));
    shot(QStringLiteral("store-kind-menu"));

    int before = searchCount();
    tap(menu->kindButton(5));
    EXPECT_FALSE(menu->isShow());
    const QJsonObject s = searchAfter(list, before);
    EXPECT_EQ(s.value("tag").toString(), QStringLiteral("训练"));
    EXPECT_EQ(s.value("start").toInt(), 0);
    EXPECT_EQ(list->selectedMenu(), QStringLiteral("训练"));
    EXPECT_EQ(list->menuButton()->titleForState(ControlStateNormal), QStringLiteral("训练 ▾"));
    EXPECT_EQ(list->mapRefreshType(), 1);

    // Again: only the kind chosen is marked; a tap beside the grid closes it.
    tap(list->menuButton());
    // The pointer from the first opening is still used, so the list must show the same menu again
    // and not build another one.
    EXPECT_TRUE(menu->isShow());
    EXPECT_EQ(marked(), QList<int>{5});
    before = searchCount();
    testing_support::tapView(menu->bgView());
    EXPECT_FALSE(menu->isShow());
    QCoreApplication::processEvents();
    EXPECT_EQ(searchCount(), before);
    // The button toggles it.
    tap(list->menuButton());
    EXPECT_TRUE(menu->isShow());
    tap(list->menuButton());
    EXPECT_FALSE(menu->isShow());
}

// --- Rows ------------------------------------------------------------------------------

TEST(StoreListRow, OneReusedRowShowsEachStoreWholly)
{
    struct Case {
        const char* name;
        QVariantMap record;
        const char* distance;
        bool mark;
        const char* price; // nullptr: no price, no separator
        // The width of the filled part of the stars, which is full at 75 for a rate of 50: a rate
        // of 45 gives 45 / 50 × 75 = 67.5, and a rate of 100 stays at 75.
        qreal stars;
        bool auth;
    };
    // An invalid variant for the distance or the price leaves the key out of the record, which
    // differs from a present value of -1 or 0. The rate and the mark are put in whatever they are.
    auto store = [](QVariant distance, QVariant price, QVariant rate, QVariant auth) {
        QVariantMap r{{"storeName", QStringLiteral("店")}, {"address", QStringLiteral("街")},
                      {"tags", QStringLiteral("美容,寄养")}};
        if (distance.isValid())
            r.insert(QStringLiteral("distance"), distance);
        if (price.isValid())
            r.insert(QStringLiteral("price"), price);
        r.insert(QStringLiteral("praiseRate"), rate);
        r.insert(QStringLiteral("isAuth"), auth);
        return r;
    };
    // Distances below 1000 are shown in metres and the longer ones in kilometres with two
    // decimals, so 1500 gives "1.50千米" and the text "1234" gives "1.23千米". A negative, missing or
    // unreadable distance shows nothing. A price of 0 is treated like a missing one.
    const Case cases[] = {
        {"no distance, a price", store(-1, 30, 45, 1), "", false, "¥30", 67.5, true},
        {"metres", store(850, 120, 0, 0), "850米", true, "¥120", 0, false},
        {"kilometres", store(1500, 0, 50, 1), "1.50千米", true, nullptr, 75, true},
        {"decimal metres", store(523.7, QVariant(), 20, 0), "523.7米", true, nullptr, 30, false},
        {"distance as text", store(QStringLiteral("1234"), QStringLiteral("88"), 10, 0), "1.23千米", true, "¥88", 15,
         false},
        {"no distance at all", store(QVariant(), 999, 100, 0), "", false, "¥999", 75, false},
        {"a negative distance", store(-5, 20, 0, 0), "", false, "¥20", 0, false},
        {"a distance that is no number", store(QStringLiteral("远"), 20, 0, 0), "", false, "¥20", 0, false},
    };
    // A single cell takes all the records in turn, so whatever one leaves behind shows up in the
    // next. The second record is not authenticated and follows one that is, so the mark must
    // disappear.
    StoreListCell cell;
    cell.setFrame(QRectF(0, 0, 320, StoreListCell::kHeight));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cell.prepareForReuse();
        cell.setupCellWithData(c.record);
        EXPECT_EQ(cell.titleLabel()->text(), QStringLiteral("店"));
        EXPECT_EQ(cell.otherLabel()->text(), QStringLiteral("美容,寄养"));
        EXPECT_EQ(cell.distanceLabel()->text(), QString::fromUtf8(c.distance));
        // The line is laid out from the right: the distance ends at kLineRight, and the location
        // mark, the separator and the price each end where the one after them begins. Without a
        // distance the price moves to kLineRight itself.
        EXPECT_NEAR(cell.distanceLabel()->frame().right(), StoreListCell::kLineRight, 1e-6);
        EXPECT_NEAR(cell.distanceLabel()->frame().bottom(), StoreListCell::kTagsTop, 1e-6);
        EXPECT_EQ(cell.locationImageView()->isHidden(), !c.mark);
        EXPECT_NEAR(cell.starImageView()->width(), c.stars, 1e-6);
        if (c.mark) {
            EXPECT_NEAR(cell.locationImageView()->frame().right(), cell.distanceLabel()->x(), 1e-6);
        }
        if (!c.price) {
            EXPECT_TRUE(cell.priceLabel()->isHidden());
            EXPECT_TRUE(cell.lineLabel()->isHidden());
        } else {
            EXPECT_FALSE(cell.priceLabel()->isHidden());
            EXPECT_EQ(cell.priceLabel()->text(), QString::fromUtf8(c.price));
            EXPECT_NEAR(cell.priceLabel()->frame().bottom(), StoreListCell::kTagsTop, 1e-6);
            // The separator stands between a price and a distance, so it needs both; a price alone
            // is shown without it.
            EXPECT_EQ(cell.lineLabel()->isHidden(), !c.mark);
            if (c.mark) {
                EXPECT_NEAR(cell.lineLabel()->frame().right(), cell.locationImageView()->x(), 1e-6);
                EXPECT_NEAR(cell.priceLabel()->frame().right(), cell.lineLabel()->x(), 1e-6);
            } else {
                EXPECT_NEAR(cell.priceLabel()->frame().right(), StoreListCell::kLineRight, 1e-6);
            }
        }
        // The view may be null, which counts as no mark just like a hidden one. Its frame is
        // checked whenever it exists, even while it is hidden.
        ImageView* auth = cell.authImageView();
        EXPECT_EQ(auth && !auth->isHidden(), c.auth);
        if (auth) {
            EXPECT_EQ(auth->frame(), QRectF(82.5, 0, 35, 50));
        }
        EXPECT_EQ(cell.infoView()->frame(), QRectF(110, 75, 200, 50));
    }
}

// Puts coordinates through the two steps the list uses: withMapPosition prepares the record and
// position reads the result. The inputs are made from a known WGS-84 point, so an accepted one
// must come back to it.
TEST(StoreListRecords, PositionsAreConvertedAndMissingOrZeroOnesDropped)
{
    struct Case {
        const char* name;
        QVariant lat;
        QVariant lng;
        bool kept;
    };
    double bdLat = 0;
    double bdLng = 0;
    fixture::stores_demo::baiduFromEarth(31.2304, 121.4737, &bdLat, &bdLng);
    const Case cases[] = {{"numbers", bdLat, bdLng, true},
                          {"texts", QString::number(bdLat, 'f', 12), QString::number(bdLng, 'f', 12), true},
                          {"zero latitude", 0, bdLng, false},
                          {"both zero", 0, 0, false},
                          {"missing", QVariant(), QVariant(), false},
                          {"null", QVariant::fromValue(nullptr), bdLng, false},
                          {"off the globe", 95.0, bdLng, false},
                          {"not a number", QStringLiteral("北"), bdLng, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVariantMap record{{"storeId", 1}};
        // An invalid variant leaves the key out, while a variant made from nullptr is valid and
        // goes in as a null value. "missing" and "null" therefore test two different records.
        if (c.lat.isValid())
            record.insert(QStringLiteral("geolat"), c.lat);
        if (c.lng.isValid())
            record.insert(QStringLiteral("geolong"), c.lng);
        const auto at = store_record::position(store_record::withMapPosition(record));
        ASSERT_EQ(at.has_value(), c.kept);
        if (at) {
            EXPECT_LT(distanceBetween(*at, Coordinate2D{31.2304, 121.4737}), 1.0);
        }
    }
}

// Gives the same coordinates to the detail screen's function and to the list's two steps. Both
// must accept the same points and give the same result.
TEST(StoreListRecords, TheListsAndTheDetailPlaceAStoreByOneRule)
{
    double bdLat = 0;
    double bdLng = 0;
    fixture::stores_demo::baiduFromEarth(31.2304, 121.4737, &bdLat, &bdLng);
    // Besides a zero in either coordinate there are values beyond the limits of 90 and 180
    // degrees, and a NaN. The NaN is a case of its own because it is neither equal to zero nor
    // greater than any limit, so plain comparisons of that kind let it through.
    const struct {
        double lat;
        double lng;
        bool placed;
    } cases[] = {{bdLat, bdLng, true}, {0, bdLng, false},    {bdLat, 0, false},
                 {95, bdLng, false},   {bdLat, 200, false}, {qQNaN(), bdLng, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lat << " " << c.lng);
        const auto onDetail = store_detail::mapCoordinate(c.lat, c.lng);
        const auto inList =
            store_record::position(store_record::withMapPosition({{"geolat", c.lat}, {"geolong", c.lng}}));
        ASSERT_EQ(onDetail.has_value(), c.placed);
        ASSERT_EQ(inList.has_value(), c.placed);
        if (c.placed) {
            // The results are compared exactly, without a tolerance, so two conversions that were
            // merely close to each other would not pass.
            EXPECT_EQ(onDetail->latitude, inList->latitude);
            EXPECT_EQ(onDetail->longitude, inList->longitude);
        }
    }
}

TEST(StoreListRecords, StarsAreFilledToTheRateOverFifty)
{
    // The filled width is the rate divided by 50, times the full width of 100, and is kept between
    // 0 and 100: 37.5 gives 75, while 60 stops at 100 and -5 at 0.
    const struct {
        double rate;
        qreal filled;
    } cases[] = {{0, 0}, {25, 50}, {50, 100}, {37.5, 75}, {60, 100}, {-5, 0}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(store_pages::filledStarsWidth(c.rate, 100), c.filled) << c.rate;
}

TEST_F(StoreListTest, TheSideBarsSwipesAreOffWhileTheListShows)
{
    // Over the side bar's home stack, as the pet-services tab pushes it.
    auto* bar = new VBSideBarVC;
    // The side bar takes the window over from the navigation stack that the other tests use. The
    // home stack is fetched after the event loop has run with it in place.
    m_window->setRootViewController(bar);
    QCoreApplication::processEvents();
    auto* home = BNPointers::singleton().homeNaviAs<NavigationController>();
    ASSERT_TRUE(home);
    ASSERT_TRUE(bar->swipLeft() && bar->swipRight());
    // The list is created by hand here because openList pushes onto m_navi, and this test needs it
    // on the side bar's own home stack.
    auto* list = qobject_cast<StoreListVC*>(ScreenRegistry::create(QStringLiteral("StoreListVC")));
    ASSERT_NE(list, nullptr);
    ScreenRegistry::set(list, "selectedMenu", QStringLiteral("美容"));
    ScreenRegistry::set(list, "dicChooseCity", beijing());
    home->pushViewController(list, false);
    ASSERT_TRUE(waitFor([&] { return home->topViewController() == list && !home->isTransitioning(); }));
    EXPECT_FALSE(bar->swipLeft()->isEnabled());
    EXPECT_FALSE(bar->swipRight()->isEnabled());
    // The map shows the same screen: still off.
    ASSERT_TRUE(settled(list, 1));
    switchTo(list, 1);
    EXPECT_FALSE(bar->swipLeft()->isEnabled());
    home->popViewController(false);
    // The swipes are read after the pop has ended and the list is no longer on top, since they are
    // expected back only when another screen shows.
    ASSERT_TRUE(waitFor([&] { return home->topViewController() != list && !home->isTransitioning(); }));
    EXPECT_TRUE(bar->swipLeft()->isEnabled());
    EXPECT_TRUE(bar->swipRight()->isEnabled());
}

// --- Both screens ------------------------------------------------------------------------

namespace {

// Runs the tests of the list once per screen height, with the parameter as the height of the test
// window; the helpers come from StoreListTest unchanged.
class StoreListScreens : public StoreListTest, public ::testing::WithParamInterface<int> {
protected:
    qreal screenHeight() const override { return GetParam(); }
};

} // namespace

// Checks frames that depend on the height and takes a picture of each state. Before a picture the
// test waits for the map to rest or for logos to load, so that the pictures do not depend on
// timing.
TEST_P(StoreListScreens, ListMapAndMenuFitTheScreen)
{
    const qreal h = GetParam();
    const QRectF whole(0, 0, 320, h);
    StoreListVC* list = openShown(QStringLiteral("不限"), beijing(), centreOf(39.9042, 116.4074));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->tableView()->frame(), whole);
    // The bar keeps to the lower edge, so its top is at 518 on the screen of 568 and at 430 on the
    // one of 480. The table behind it still takes the whole height.
    EXPECT_EQ(list->tabBar()->frame(), QRectF(0, h - 50, 320, 50));
    StoreListCell* row = rowAt(list, 0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->height(), StoreListCell::kHeight);
    // The row is looked up again at each try, so the wait does not hang on a cell that the table
    // has replaced in the meantime.
    ASSERT_TRUE(waitFor([list] {
        StoreListCell* first = rowAt(list, 0);
        return first && !RemoteImage::isLoading(first->headImageView());
    }));
    shot(QStringLiteral("store-list"));

    const QColor before = m_navi->navigationBar()->tintColor();
    switchTo(list, 1);
    MapView* map = list->mapView();
    EXPECT_EQ(map->frame(), whole);
    // Both buttons are placed from the lower edge: at a height of 480 this one is at 330 and the
    // location button 50 above it, at 280.
    EXPECT_EQ(list->moreButton()->frame(), QRectF(280, h - 150, 40, 40));
    EXPECT_EQ(list->locationButton()->frame(), QRectF(280, h - 200, 40, 40));
    // The hint is centred on the width of 320: (320 - 122) / 2 = 99.
    EXPECT_EQ(list->hintLabel()->frame(), QRectF(99, 63, 122, 22));
    EXPECT_EQ(list->tabBar()->frame(), QRectF(0, h - 50, 320, 50));
    // Only the small screen tints its bar after a switch.
    const QColor mapTint = h == 480 ? QColor(0xF9, 0x6B, 0x65) : before;
    // The tint is waited for because it may change after the map is already visible.
    EXPECT_TRUE(waitFor([this, mapTint] { return m_navi->navigationBar()->tintColor() == mapTint; }));

    ASSERT_TRUE(waitFor([list] { return mapSettled(list); }));
    const int sent = searchCount();
    Q_EMIT map->longPressed(QPointF(170, h / 2 + 20));
    ASSERT_TRUE(settled(list, sent + 1));
    ASSERT_TRUE(waitFor([list] { return mapSettled(list) && !list->storePins().isEmpty(); }));
    ASSERT_TRUE(list->destinationPin());
    // Nothing is tapped to open this callout; the long press selects the new destination, and its
    // callout has to follow from that.
    ASSERT_TRUE(waitFor([map] { return map->calloutView() && map->calloutView()->isVisible(); }));
    EXPECT_EQ(map->calloutView()->titleText(), StoreListVC::kDestinationTitle);
    shot(QStringLiteral("store-map-destination"));

    // A store's callout: logo, name, stars and main service, and the arrow.
    std::shared_ptr<SAnnotation> nearest;
    double best = 1e9;
    for (const auto& pin : list->storePins()) {
        const double d = distanceBetween(pin->coordinate(), list->destinationPin()->coordinate());
        // Pins within 300 metres of the destination are passed over, so that the store chosen does
        // not stand on top of the destination pin. Among the rest the closest one wins.
        if (d > 300 && d < best) {
            best = d;
            nearest = pin;
        }
    }
    ASSERT_TRUE(nearest);
    // The map is centred on the store before it is selected, which leaves room for the whole
    // callout around it.
    map->setCenterCoordinate(nearest->coordinate(), false);
    map->selectAnnotation(nearest, false);
    // The destination's callout may still be visible, so the wait also asks whose callout it is.
    ASSERT_TRUE(waitFor([map, nearest] {
        return map->calloutView() && map->calloutView()->isVisible()
            && map->calloutView()->annotationView() == map->viewForAnnotation(nearest);
    }));
    // The logo is the first subview of the left accessory. Each step down to it is checked for
    // null, because the accessory is made when the callout shows and can be missing at first.
    ASSERT_TRUE(waitFor([map, nearest] {
        AnnotationView* view = map->viewForAnnotation(nearest);
        View* left = view ? view->leftCalloutAccessoryView() : nullptr;
        auto* logo = left && !left->subviews().isEmpty() ? qobject_cast<ImageView*>(left->subviews().first()) : nullptr;
        return logo && !RemoteImage::isLoading(logo);
    }));
    shot(QStringLiteral("store-map-callout"));

    tap(list->menuButton());
    ASSERT_TRUE(list->menuView() && list->menuView()->isShow());
    // The list was opened with "不限", which is button 0, so the menu marks it although no kind was
    // tapped.
    EXPECT_TRUE(list->menuView()->kindButton(0)->isSelected());
    shot(QStringLiteral("store-kind-menu"));
}

// The two screen heights, both with a width of 320. A further value would need its own expectation
// for the tint of the navigation bar, which is tied to 480 in the test.
INSTANTIATE_TEST_SUITE_P(BothScreens, StoreListScreens, ::testing::Values(568, 480));
