// The city chooser: its located row, the list and the match between them,
// what it reports and when it locates.
#include "tests/nearby/NearbyTestSupport.h"

#include "platform/screens/NavigationController.h"

#include <QFile>

using namespace platform;
using namespace nearby_test;
using testing_support::waitFor;

namespace {

// The chooser compares places and list records by title. A match gives the place the record's area
// id.
const QString kTitle = QStringLiteral("title");
const QString kAreaId = QStringLiteral("areaId");

// Keeps reports in order, so a test can check their number as well as their content. A report
// without a city is kept as an empty optional and still counts.
struct Recorder : public QObject, public CityVCDelegate {
    QList<std::optional<QVariantMap>> reports;
    void cityVCWithCity(CityVC*, const std::optional<QVariantMap>& city) override { reports << city; }
};

// The navigation controller and location source come from the base fixture. One recorder serves a
// whole test, so tests that loop clear its reports before a new round.
class CityChooserTest : public NearbyWindowTest {
protected:
    // Presents a chooser over the root page, as the tab does.
    CityVC* present(const std::optional<QVariantMap>& place)
    {
        auto* c = new CityVC;
        // Delegate and place are set before the chooser is shown, because the place decides how it
        // starts: with one it does not locate, with nullopt it does.
        c->setDelegate(&m_recorder);
        c->setDicCurrentCity(place);
        m_navi->topViewController()->presentViewController(new NavigationController(c), false);
        QCoreApplication::processEvents();
        return c;
    }
    // Reloads and lays out first, so the text reflects the chooser's present state. A row without
    // a cell gives an empty string, which fails the comparison instead of crashing the test.
    static QString rowText(CityVC* c, int section, int row)
    {
        c->tableView()->reloadData();
        c->tableView()->layoutVisibleRows();
        TableViewCell* cell = c->tableView()->cellForRowAtIndexPath(IndexPath::forRow(row, section));
        return cell ? cell->textLabel()->text() : QString();
    }
    // Lays out but does not reload. The result may be null and callers use it at once, so call it
    // when the row is known to be there, as after rowText(c, 0, 0).
    static TableViewCell* locatedCell(CityVC* c)
    {
        c->tableView()->layoutVisibleRows();
        return c->tableView()->cellForRowAtIndexPath(IndexPath::forRow(0, 0));
    }
    // The assertion ends only this helper: with no cell the failure is recorded, nothing is tapped
    // and the calling test goes on.
    void tapRow(CityVC* c, int section, int row)
    {
        c->tableView()->layoutVisibleRows();
        TableViewCell* cell = c->tableView()->cellForRowAtIndexPath(IndexPath::forRow(row, section));
        ASSERT_NE(cell, nullptr);
        tap(cell);
        QCoreApplication::processEvents();
    }
    // The name becomes a middle part of the file name: "sameTitle" reads cityList.sameTitle.json,
    // an empty name cityList.json.
    fixture::Reply caseReply(const QString& name)
    {
        // No name: the usual list.
        QFile f(service().fixtureRoot() + QStringLiteral("/service/area/cityList%1.json")
                                              .arg(name.isEmpty() ? QString() : QStringLiteral(".") + name));
        // An ASSERT cannot be used in a function that returns a value, so after a failed open the
        // reply is simply built from empty text.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return fixture::Reply::jsonText(f.readAll());
    }
    Recorder m_recorder;
};

} // namespace

TEST_F(CityChooserTest, APlaceHandedInShowsAtOnceAndIsMatchedWithoutLocating)
{
    // The place comes without an area id, so the "2" checked below can only come from the match
    // with the list.
    CityVC* c = present(QVariantMap{{kTitle, QStringLiteral("北京市")}, {QStringLiteral("subtitle"), QStringLiteral("定位成功")}});
    EXPECT_EQ(c->navigationItem()->title(), QStringLiteral("选择城市"));
    EXPECT_EQ(rowText(c, 0, 0), QStringLiteral("  北京市"));
    ASSERT_TRUE(waitFor([&] { return !c->arrayCity().isEmpty(); }));
    EXPECT_EQ(rowText(c, 1, 0), QStringLiteral("  北京市"));
    EXPECT_EQ(rowText(c, 1, 1), QStringLiteral("  上海市"));
    EXPECT_EQ(c->dicCurrentCity()->value(kAreaId).toString(), QStringLiteral("2"));
    // It never located.
    EXPECT_FALSE(locating());
    // The flag is about the chooser's own locating, not about having a place: it stays false
    // although the row shows a city.
    EXPECT_FALSE(c->isLocated());
    EXPECT_EQ(service().requestCount(QStringLiteral("area/cityList")), 1);
    EXPECT_EQ(service().requests(QStringLiteral("area/cityList")).last().business, QJsonObject());

    // Back only closes.
    tap(c->backButton());
    ASSERT_TRUE(waitFor([&] { return !m_navi->presentedViewController(); }));
    EXPECT_TRUE(m_recorder.reports.isEmpty());
}

TEST_F(CityChooserTest, TheLocatedRowsThreeStatesAndThePlaceMatchedWhicheverComesFirst)
{
    struct Case {
        const char* name;
        bool listFirst;
    };
    for (const Case k : {Case{"list first", true}, Case{"place first", false}}) {
        SCOPED_TRACE(k.name);
        m_recorder.reports.clear();
        // The delayed reply must be queued before the chooser opens, since opening it asks for the
        // list. The delay leaves time for the fix to arrive first.
        if (!k.listFirst)
            service().enqueue(QStringLiteral("area/cityList"), caseReply(QString()).withDelay(1500));
        CityVC* c = present(std::nullopt);
        ASSERT_TRUE(waitFor([] { return locating(); }));
        EXPECT_EQ(rowText(c, 0, 0), QStringLiteral("  定位中..."));
        EXPECT_NE(qobject_cast<ActivityIndicatorView*>(locatedCell(c)->accessoryView()), nullptr);
        // Nothing happens on the row while locating.
        tapRow(c, 0, 0);
        EXPECT_TRUE(m_recorder.reports.isEmpty());
        if (k.listFirst) {
            ASSERT_TRUE(waitFor([&] { return !c->arrayCity().isEmpty(); }));
        }
        deliver(39.9042, 116.4074);
        // Both conditions are needed: in the second case the place is known while the list is
        // still on its way, and the id exists only after the match.
        ASSERT_TRUE(waitFor([&] { return c->isLocated() && !c->arrayCity().isEmpty(); }));
        EXPECT_EQ(rowText(c, 0, 0), QStringLiteral("  北京市"));
        EXPECT_EQ(locatedCell(c)->accessoryView(), nullptr);
        EXPECT_EQ(c->dicCurrentCity()->value(kAreaId).toString(), QStringLiteral("2"));
        ASSERT_TRUE(c->location().has_value());
        if (k.listFirst)
            shot(QStringLiteral("city-chooser"));
        // A listed city, reported once.
        tapRow(c, 1, 2);
        // Row 2 is the third city, not the located one, so the report checked next must come from
        // the tapped row.
        ASSERT_TRUE(waitFor([&] { return !m_navi->presentedViewController(); }));
        ASSERT_EQ(m_recorder.reports.size(), 1);
        EXPECT_EQ(m_recorder.reports[0]->value(kTitle).toString(), QStringLiteral("天津市"));
        // Carries out pending deleteLater calls, so a second report made while the chooser is
        // destroyed would be counted too.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(m_recorder.reports.size(), 1);
    }

    // No place for the fix: the third state, the list still works.
    m_recorder.reports.clear();
    CityVC* c = present(std::nullopt);
    ASSERT_TRUE(waitFor([] { return locating(); }));
    source()->fail(LocationError{LocationError::LocationUnknown, QString()});
    // The flag also turns true when locating fails. It means that locating has ended, not that a
    // place was found.
    ASSERT_TRUE(waitFor([&] { return c->isLocated(); }));
    EXPECT_EQ(rowText(c, 0, 0), QStringLiteral("  木有获取到城市信息"));
    tapRow(c, 0, 0);
    EXPECT_TRUE(m_recorder.reports.isEmpty());
}

TEST_F(CityChooserTest, MatchTakesTheFirstOfARepeatedTitleAndNoneWithoutAMatch)
{
    struct Case {
        const char* name;
        QString reply;
        QVariantMap place;
        QVariant areaId;
    };
    // An empty QVariant stands for no area id. The last place arrives with id 7, and without a
    // match that id must be gone as well.
    const Case cases[] = {
        {"repeated title", QStringLiteral("sameTitle"), {{kTitle, QStringLiteral("北京市")}}, QStringLiteral("2")},
        {"record without id", QStringLiteral("sameTitle"), {{kTitle, QStringLiteral("天津市")}}, QVariant()},
        {"no match", QStringLiteral("sameTitle"), {{kTitle, QStringLiteral("拉萨市")}, {kAreaId, QStringLiteral("7")}},
         QVariant()},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        service().enqueue(QStringLiteral("area/cityList"), caseReply(k.reply));
        CityVC* c = present(k.place);
        ASSERT_TRUE(waitFor([&] { return !c->arrayCity().isEmpty(); }));
        EXPECT_EQ(c->dicCurrentCity()->value(kAreaId), k.areaId);
        // The chooser has to be dismissed here, or the next round would present over a page that
        // is still presenting.
        m_navi->topViewController()->dismissViewController(false);
        QCoreApplication::processEvents();
    }
}

TEST_F(CityChooserTest, RefusedOrMalformedListsLeaveTheCitiesEmptyAndTheRowWorking)
{
    // The first reply carries a well-formed city but a refusing code, the second an accepting code
    // but text where the list belongs, the third no answer at all.
    const fixture::Reply replies[] = {
        fixture::Reply::code(3, QStringLiteral("no"), QJsonObject{{"data", QJsonObject{{"areas", QJsonArray{QJsonObject{{"title", "x"}}}}}}}),
        fixture::Reply::code(0, QString(), QJsonObject{{"data", QJsonObject{{"areas", "nope"}}}}),
        fixture::Reply::dropConnection(),
    };
    for (const fixture::Reply& r : replies) {
        m_recorder.reports.clear();
        service().enqueue(QStringLiteral("area/cityList"), r);
        // Requests add up over the rounds, so the count is taken before the chooser opens and only
        // a higher one proves a new request.
        const int before = service().requestCount(QStringLiteral("area/cityList"));
        CityVC* c = present(QVariantMap{{kTitle, QStringLiteral("北京市")}});
        ASSERT_TRUE(waitFor([&] { return service().requestCount(QStringLiteral("area/cityList")) > before; }));
        // The list is empty both before and after a bad reply, so there is no change to wait for.
        // The pause gives the reply time to be handled.
        testing_support::spin(200);
        EXPECT_TRUE(c->arrayCity().isEmpty());
        EXPECT_EQ(c->tableView()->numberOfRowsInSection(1), 0);
        tapRow(c, 0, 0);
        ASSERT_EQ(m_recorder.reports.size(), 1);
        EXPECT_EQ(m_recorder.reports[0]->value(kTitle).toString(), QStringLiteral("北京市"));
        ASSERT_TRUE(waitFor([&] { return !m_navi->presentedViewController(); }));
    }
}

TEST_F(CityChooserTest, BackAfterItsOwnLocatingReportsNothingOnceAndTheTabAdoptsThePlace)
{
    // Services off for the tab: it has no place when the chooser opens.
    ServiceVC* tab = pushTab();
    ASSERT_TRUE(waitFor([] { return locating(); }));
    // The failure leaves the tab without a place, so the chooser it opens gets none and has to
    // locate by itself.
    source()->fail(LocationError{LocationError::LocationUnknown, QString()});
    ASSERT_TRUE(waitFor([&] { return tab->gifName() == QStringLiteral("unlocated.gif"); }));
    tap(tab->titleButton());
    CityVC* c = nullptr;
    ASSERT_TRUE(waitFor([&] { return (c = chooser(tab)) != nullptr; }));
    // The tab stopped its locating and the chooser runs its own.
    ASSERT_TRUE(waitFor([&] { return locating() && LocationController::sharedInstance()->delegate() == c; }));
    // Delivered only now that the chooser is the location delegate, so the fix reaches it and not
    // the tab.
    deliver(39.9042, 116.4074);
    ASSERT_TRUE(waitFor([&] { return c->isLocated() && !c->arrayCity().isEmpty(); }));
    // A second Back before the first has taken it away reports nothing more.
    QPointer<CityVC> guard(c);
    // Both calls are made directly, with no event loop between them. The guarded pointer would
    // turn null if the first call deleted the chooser.
    c->goBack();
    ASSERT_TRUE(guard);
    guard->goBack();
    ASSERT_TRUE(waitFor([&] { return !storeLists().isEmpty() && !m_navi->presentedViewController(); }));
    // The tab had no place before, so this one store request comes from the adopted place. A
    // second report from the second Back could have caused another.
    EXPECT_EQ(storeLists().size(), 1);
    EXPECT_EQ(tab->dicCurrentCity()->value(kTitle).toString(), QStringLiteral("北京市"));
    EXPECT_EQ(tab->dicCurrentCity()->value(kAreaId).toString(), QStringLiteral("2"));
    EXPECT_EQ(tab->gifName(), QStringLiteral("located.gif"));
    ASSERT_TRUE(tab->location().has_value());
    // The located city goes with the position.
    EXPECT_EQ(lastStoreListCity().value(kAreaId).toString(), QStringLiteral("2"));
    EXPECT_TRUE(lastStoreList()->property("location").isValid());
    EXPECT_EQ(lastStoreList()->property("selectedMenu").toString(), QStringLiteral("不限"));
}
