// The one-shot location service: fix filter, reports, place and search centre.
#include "core/location/GeoConvert.h"
#include "core/location/LocationController.h"
#include "platform/foundation/Clock.h"
#include "tests/support/TestSupport.h"

#include <QPointer>
#include <gtest/gtest.h>

using platform::AuthorizationStatus;
using platform::Location;
using platform::LocationServices;
using testing_support::waitFor;

namespace {

// The manager of the shared service makes its source once per process.
QPointer<platform::FakePositionSource> g_source;

// Turns each delegate call into one text entry, "city:<title>" or "fail:<code>", in order of
// arrival, so a test can compare a whole history with a QStringList. A report that comes twice or
// in the wrong form then shows up as a plain mismatch.
class Requester : public QObject, public LocationDelegate {
public:
    QStringList reports;
    QVariantMap lastCity;
    // Optional hook that runs last in the success callback, after the report is stored. It is
    // tested before use because calling an empty std::function throws.
    std::function<void()> onCity;
    void locationControllerDidUpdateToCity(LocationController*, const QVariantMap& city) override
    {
        lastCity = city;
        reports << QStringLiteral("city:%1").arg(city.value(QStringLiteral("title")).toString());
        if (onCity)
            onCity();
    }
    void locationControllerDidFailWithError(LocationController*, int code) override
    {
        reports << QStringLiteral("fail:%1").arg(code);
    }
};

// The timestamp is counted back from platform::Clock::now() at the moment of the call, so a test
// that needs an exact age must put its own clock in place first. With ageMs 6000 the fix is six
// seconds old; the defaults give a fresh one with an accuracy of 30.
Location fix(double latitude, double longitude, qint64 ageMs = 0, double accuracy = 30.0)
{
    Location l(latitude, longitude);
    l.horizontalAccuracy = accuracy;
    l.timestamp = platform::Clock::now().addMSecs(-ageMs);
    return l;
}

// Tests share one controller, so what it has learned, such as the current city, can carry over
// from one test to the next. A test that relies on a certain city must therefore bring it about
// itself.
class LocationControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LocationServices::reset();
        LocationServices::setAuthorizationStatus(AuthorizationStatus::Authorized);
        // The factory hands the fake to the service and also keeps a weak pointer to it, which is
        // how tests push fixes and errors in. TearDown leaves g_source alone, so a later test can
        // go on using a source made earlier.
        LocationServices::setSourceFactory([](QObject* parent) {
            auto* source = new platform::FakePositionSource(parent);
            g_source = source;
            return source;
        });
        controller = LocationController::sharedInstance();
    }
    void TearDown() override
    {
        // A test may end with its request still running, as the platform failure test does.
        // Stopping here keeps that request from reaching into the next test.
        controller->stopLocation();
        LocationServices::reset();
    }
    // Begins and waits until the fake source runs.
    void begin(Requester& r)
    {
        controller->beginLocationWithDelegate(&r);
        // g_source is null until the factory has run, hence the null test before isActive(). Fixes
        // are delivered only after this wait, when the source is running.
        ASSERT_TRUE(waitFor([] { return g_source && g_source->isActive(); }));
    }
    LocationController* controller = nullptr;
};

} // namespace

// Nothing is waited for between the begin call and the check, so the refusal has to arrive
// synchronously. The type stays 0, meaning that no request was left open.
TEST_F(LocationControllerTest, RefusedServicesFailWithOneInsideTheBeginCall)
{
    struct Case {
        bool on;
        AuthorizationStatus status;
    };
    for (const Case c : {Case{false, AuthorizationStatus::Authorized}, Case{true, AuthorizationStatus::Denied},
                         Case{true, AuthorizationStatus::Restricted}}) {
        // Both settings are written for each row, so that no row inherits the refusal of the one
        // before.
        LocationServices::setEnabled(c.on);
        LocationServices::setAuthorizationStatus(c.status);
        Requester r;
        controller->beginLocationWithDelegate(&r);
        EXPECT_EQ(r.reports, QStringList{QStringLiteral("fail:1")});
        EXPECT_EQ(controller->locationType(), 0);
    }
}

// Acceptance has two stages. Delivering the fix at once sets the centre, ends the request and
// stops the source; the city name comes later, once the event loop has run.
TEST_F(LocationControllerTest, AcceptedFixNamesTheCityAndKeepsTheSearchCentre)
{
    Requester r;
    begin(r);
    EXPECT_EQ(controller->locationType(), 1);
    const Location beijing = fix(39.9042, 116.4074);
    g_source->deliver(beijing);
    // The search centre is there before the place is named.
    ASSERT_TRUE(controller->location().has_value());
    EXPECT_EQ(controller->locationType(), 0);
    EXPECT_FALSE(g_source->isActive());
    ASSERT_TRUE(waitFor([&] { return !r.reports.isEmpty(); }));
    EXPECT_EQ(r.reports, QStringList{QStringLiteral("city:北京市")});
    EXPECT_EQ(r.lastCity.value(QStringLiteral("subtitle")).toString(), QStringLiteral("定位成功"));
    EXPECT_EQ(controller->dicCurrentCity().value_or(QVariantMap()), r.lastCity);
    // Store positions are BD-09: the centre is the fix taken through GCJ-02 to BD-09.
    const Location expected = GeoConvert::locationBaiduFromMars(GeoConvert::locationMarsFromEarth(beijing));
    EXPECT_NEAR(controller->location()->coordinate.latitude, expected.coordinate.latitude, 1e-12);
    EXPECT_NEAR(controller->location()->coordinate.longitude, expected.coordinate.longitude, 1e-12);
    // A fix the source still delivers after the request ended is ignored.
    g_source->deliver(fix(31.23, 121.47));
    // The absence of a second report can only be seen by giving the event loop time to bring one.
    testing_support::spin(50);
    EXPECT_EQ(r.reports.size(), 1);
}

// The age limit is pinned from both sides: 6000 ms is dropped without a report, 5000 ms is still
// accepted. A negative accuracy is reported as 0, yet leaves the request open just as the old fix
// does.
TEST_F(LocationControllerTest, FixFilterAsATable)
{
    struct Case {
        const char* name;
        qint64 ageMs;
        double accuracy;
        QStringList reportsBeforeGoodFix;
        bool stillAwaiting;
    };
    const Case cases[] = {
        {"negative accuracy", 0, -1.0, {QStringLiteral("fail:0")}, true},
        {"six seconds old", 6000, 30.0, {}, true},
        {"exactly five seconds old", 5000, 30.0, {QStringLiteral("city:上海市")}, false},
    };
    // With a clock that stands still, 5000 ms remains exactly 5000 ms. On a running clock, the
    // time between building the fix and filtering it would push that row over the limit.
    platform::ManualClock clock(QDateTime(QDate(2014, 5, 20), QTime(9, 0), Qt::UTC));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Requester r;
        begin(r);
        g_source->deliver(fix(31.2304, 121.4737, c.ageMs, c.accuracy));
        testing_support::spin(50);
        EXPECT_EQ(r.reports, c.reportsBeforeGoodFix);
        EXPECT_EQ(controller->locationType(), c.stillAwaiting ? 1 : 0);
        if (c.stillAwaiting) {
            // The request goes on: a later good fix ends it with a success.
            g_source->deliver(fix(31.2304, 121.4737));
            // The expected count builds on what the bad fix left behind: two reports after the
            // negative accuracy, one after the old fix.
            ASSERT_TRUE(waitFor([&] { return r.reports.size() == c.reportsBeforeGoodFix.size() + 1; }));
            EXPECT_EQ(r.reports.last(), QStringLiteral("city:上海市"));
        }
        controller->stopLocation();
    }
}

// An error from the source is reported as 0, while refused services give 1. Unlike a refusal it
// does not end the request: the type stays 1 and the source stays active.
TEST_F(LocationControllerTest, PlatformFailureReportsZeroAndLocatingGoesOn)
{
    Requester r;
    begin(r);
    g_source->fail(platform::LocationError{platform::LocationError::Network, QStringLiteral("no signal")});
    ASSERT_TRUE(waitFor([&] { return r.reports == QStringList{QStringLiteral("fail:0")}; }));
    EXPECT_EQ(controller->locationType(), 1);
    EXPECT_TRUE(g_source->isActive());
}

// The centre is taken when the fix is accepted, the place only when geocoding succeeds, so after a
// failure the two can belong to different positions. The first round stores 北京市 so that keeping
// the old place can be observed.
TEST_F(LocationControllerTest, GeocodeFailureKeepsThePlaceButTakesTheNewCentre)
{
    Requester r;
    begin(r);
    g_source->deliver(fix(39.9042, 116.4074));
    ASSERT_TRUE(waitFor([&] { return !r.reports.isEmpty(); }));
    const QVariantMap beijing = controller->dicCurrentCity().value_or(QVariantMap());
    // The open sea east of 上海: no city within reach.
    r.reports.clear();
    begin(r);
    g_source->deliver(fix(30.0, 126.5));
    ASSERT_TRUE(waitFor([&] { return !r.reports.isEmpty(); }));
    EXPECT_EQ(r.reports, QStringList{QStringLiteral("fail:0")});
    EXPECT_EQ(controller->dicCurrentCity().value_or(QVariantMap()), beijing);
    // The first centre lay near longitude 116, so a value above 126 can only come from the second
    // fix.
    EXPECT_GT(controller->location()->coordinate.longitude, 126.0);
}

// A second begin replaces the first requester, which then hears nothing. The fix is accepted while
// the second is alive and named after it is deleted; the city must be stored all the same.
TEST_F(LocationControllerTest, OnlyTheLatestLivingRequesterHears)
{
    Requester first;
    begin(first);
    auto* second = new Requester;
    controller->beginLocationWithDelegate(second);
    g_source->deliver(fix(23.1291, 113.2644));
    delete second; // gone before the place is named
    testing_support::spin(100);
    EXPECT_TRUE(first.reports.isEmpty());
    EXPECT_TRUE(controller->dicCurrentCity().has_value());
    EXPECT_EQ(controller->dicCurrentCity()->value(QStringLiteral("title")).toString(), QStringLiteral("广州市"));
}

TEST_F(LocationControllerTest, StopInsideTheCallbackAndLateGeocodes)
{
    Requester r;
    // As the settings page does: read the title, then stop from inside the callback.
    r.onCity = [this] { controller->stopLocation(); };
    begin(r);
    g_source->deliver(fix(39.9042, 116.4074));
    ASSERT_TRUE(waitFor([&] { return !r.reports.isEmpty(); }));
    // Stopping from inside the callback must also let go of the delegate, although the controller
    // is in the middle of calling it.
    EXPECT_EQ(controller->delegate(), nullptr);
    // A geocode that ends after a stop still names the place, silently.
    r.reports.clear();
    r.onCity = nullptr;
    begin(r);
    g_source->deliver(fix(31.2304, 121.4737));
    // The stop falls between acceptance and naming, because no event loop has run since the
    // delivery.
    controller->stopLocation();
    // The optional already holds 北京市 from the first half, so it can be dereferenced here, and the
    // wait has to look for the new title instead of for any value.
    ASSERT_TRUE(waitFor([&] {
        return controller->dicCurrentCity()->value(QStringLiteral("title")).toString() == QStringLiteral("上海市");
    }));
    EXPECT_TRUE(r.reports.isEmpty());
}

// The locality is preferred and the province stands in when it is empty. A later placemark
// replaces the title only if it has a name: 杭州市 then 宁波市 gives 宁波市, while 杭州市 then an unnamed one
// keeps 杭州市.
TEST(LocationPlace, PlacemarksFoldInOrder)
{
    auto mark = [](const QString& locality, const QString& province) {
        platform::Placemark p;
        p.locality = locality;
        p.administrativeArea = province;
        return p;
    };
    struct Case {
        const char* name;
        QList<platform::Placemark> placemarks;
        QVariantMap expected;
    };
    // An empty list gives an empty map, but a single unnamed placemark already gives the subtitle
    // without a title. Callers can therefore meet a success that has no city name.
    const QVariantMap ok{{QStringLiteral("subtitle"), QStringLiteral("定位成功")}};
    auto with = [&](const QString& title) {
        QVariantMap m = ok;
        m.insert(QStringLiteral("title"), title);
        return m;
    };
    const Case cases[] = {
        {"none", {}, {}},
        {"city", {mark(QStringLiteral("杭州市"), QStringLiteral("浙江省"))}, with(QStringLiteral("杭州市"))},
        {"province only", {mark(QString(), QStringLiteral("浙江省"))}, with(QStringLiteral("浙江省"))},
        {"nothing named", {mark(QString(), QString())}, ok},
        {"last wins", {mark(QStringLiteral("杭州市"), {}), mark(QStringLiteral("宁波市"), {})}, with(QStringLiteral("宁波市"))},
        {"unnamed last keeps earlier", {mark(QStringLiteral("杭州市"), {}), mark({}, {})}, with(QStringLiteral("杭州市"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LocationController::placeDictionary(c.placemarks), c.expected);
    }
}

// stopLocationFor() acts only when its argument is the current delegate. The replaced screen and a
// null pointer both leave the request of the second screen untouched; only that screen's own call
// ends it.
TEST_F(LocationControllerTest, AScreenStopsTheServiceOnlyWhileItIsTheOneListening)
{
    Requester under;
    Requester over;
    begin(under);
    // Another screen took the service over: the first one's stop leaves it running.
    controller->beginLocationWithDelegate(&over);
    controller->stopLocationFor(&under);
    EXPECT_EQ(controller->delegate(), &over);
    EXPECT_EQ(controller->locationType(), 1);
    controller->stopLocationFor(nullptr);
    EXPECT_EQ(controller->delegate(), &over);
    controller->stopLocationFor(&over);
    EXPECT_EQ(controller->delegate(), nullptr);
    EXPECT_EQ(controller->locationType(), 0);
}
