/*
 * Drives LocationManager from the service settings and authorization, through a position source,
 * to the delegate that receives fixes and errors. The fixture resets the static LocationServices
 * state around its tests and installs a factory for a fake source, so a test pushes fixes and
 * failures by hand. Settings are made before updating starts, and the fake exists only once a
 * manager has asked for it. The later tests do without the fixture: they parse a place option, run
 * the simulated source, and check when the system source opens and when it gives way to a default
 * place.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "platform/foundation/FirstFrame.h"
#include "platform/media/LocationManager.h"
#include "tests/support/TestSupport.h"

using namespace platform;
using testing_support::spin;
using testing_support::waitFor;

namespace {

// Keeps what the manager reports, in order. fixes and olds grow together, so olds[i] is the
// earlier location that came with fixes[i].
struct RecordingDelegate : LocationManagerDelegate {
    QList<Location> fixes;
    QList<Location> olds;
    QList<LocationError> errors;
    QList<AuthorizationStatus> statuses;
    std::function<void(LocationManager*)> onFix;
    void locationManagerDidUpdateToLocation(LocationManager* m, const Location& n, const Location& o) override
    {
        fixes.append(n);
        olds.append(o);
        // Runs after the fix is recorded, so a handler that stops the manager still leaves the
        // current fix counted. The check is needed because calling an empty std::function throws.
        if (onFix)
            onFix(m);
    }
    void locationManagerDidFailWithError(LocationManager*, const LocationError& e) override { errors.append(e); }
    void locationManagerDidChangeAuthorizationStatus(LocationManager*, AuthorizationStatus s) override
    {
        statuses.append(s);
    }
};

class LocationManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LocationServices::reset();
        // Installing the factory creates nothing; fake stays null until the factory is run.
        LocationServices::setSourceFactory([this](QObject* parent) {
            fake = new FakePositionSource(parent);
            return fake;
        });
    }
    // The factory captures this fixture, so the services are reset before the fixture is
    // destroyed.
    void TearDown() override { LocationServices::reset(); }

    // A QPointer turns null when the source is deleted, so a test never sees a stale address.
    QPointer<FakePositionSource> fake;
};

// Fills the optional fields with recognisable values, so a test can tell that each one reaches the
// delegate unchanged.
Location fixAt(double lat, double lng, double accuracy = 10.0)
{
    Location l(lat, lng);
    l.horizontalAccuracy = accuracy;
    l.altitude = 12.5;
    l.course = 90.0;
    l.speed = 1.5;
    return l;
}

} // namespace

TEST_F(LocationManagerTest, NotDeterminedAsksTheMemberAndThenDeliversFixes)
{
    LocationManager manager;
    RecordingDelegate d;
    manager.setDelegate(&d);
    EXPECT_EQ(LocationManager::authorizationStatus(), AuthorizationStatus::NotDetermined);
    // With the status undetermined, starting also settles the permission. The new status can be
    // read as soon as the call returns, while the delegate's notice is waited for.
    manager.startUpdatingLocation();
    EXPECT_EQ(LocationManager::authorizationStatus(), AuthorizationStatus::Authorized);
    ASSERT_TRUE(fake);
    EXPECT_TRUE(fake->isActive());
    ASSERT_TRUE(waitFor([&] { return !d.statuses.isEmpty(); }, 1000));
    EXPECT_EQ(d.statuses.first(), AuthorizationStatus::Authorized);

    fake->deliver(fixAt(31.23, 121.47));
    fake->deliver(fixAt(31.24, 121.48));
    ASSERT_EQ(d.fixes.size(), 2);
    EXPECT_DOUBLE_EQ(d.fixes[0].coordinate.latitude, 31.23);
    EXPECT_DOUBLE_EQ(d.fixes[0].horizontalAccuracy, 10.0);
    EXPECT_DOUBLE_EQ(d.fixes[0].altitude, 12.5);
    EXPECT_DOUBLE_EQ(d.fixes[0].course, 90.0);
    EXPECT_DOUBLE_EQ(d.fixes[0].speed, 1.5);
    EXPECT_TRUE(d.fixes[0].timestamp.isValid());
    // The old location is passed by reference and cannot be absent, so a negative accuracy marks
    // it as not valid.
    EXPECT_LT(d.olds[0].horizontalAccuracy, 0.0) << "no earlier fix";
    EXPECT_DOUBLE_EQ(d.olds[1].coordinate.latitude, 31.23);
    ASSERT_TRUE(manager.location().has_value());
    EXPECT_DOUBLE_EQ(manager.location()->coordinate.longitude, 121.48);

    manager.stopUpdatingLocation();
    EXPECT_FALSE(fake->isActive());
    // Pushed into a source that is already stopped; the count has to stay at two.
    fake->deliver(fixAt(1, 1));
    EXPECT_EQ(d.fixes.size(), 2) << "nothing is reported after stopping";
}

// answer is what the permission question would return. It matters only when status is
// NotDetermined; the other rows set it to Authorized, so that asking by mistake would let updates
// start and fail the test.
struct RefusalCase {
    const char* what;
    bool servicesOn;
    AuthorizationStatus status;
    AuthorizationStatus answer;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the fixture's own.
class LocationRefusals : public LocationManagerTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(LocationRefusals, FailWithDeniedAndNeverStartTheSource)
{
    const RefusalCase& c = GetParam();
    LocationServices::setEnabled(c.servicesOn);
    LocationServices::setAuthorizationStatus(c.status);
    LocationServices::setPermissionAnswer(c.answer);
    LocationManager manager;
    RecordingDelegate d;
    manager.setDelegate(&d);
    manager.startUpdatingLocation();
    EXPECT_TRUE(d.errors.isEmpty()) << "failures arrive later";
    ASSERT_TRUE(waitFor([&] { return !d.errors.isEmpty(); }, 1000));
    EXPECT_EQ(d.errors.first().code, LocationError::Denied);
    // Either the source was never created, or it was created and left inactive; both count as not
    // started.
    EXPECT_TRUE(!fake || !fake->isActive());
    EXPECT_TRUE(d.fixes.isEmpty());
}

// The first row shows that switched-off services win over a granted authorization. Only the last
// row gets its refusal from the member's answer.
INSTANTIATE_TEST_SUITE_P(
    Cases, LocationRefusals,
    ::testing::Values(
        RefusalCase{"services_off", false, AuthorizationStatus::Authorized, AuthorizationStatus::Authorized},
        RefusalCase{"restricted", true, AuthorizationStatus::Restricted, AuthorizationStatus::Authorized},
        RefusalCase{"denied", true, AuthorizationStatus::Denied, AuthorizationStatus::Authorized},
        RefusalCase{"member_says_no", true, AuthorizationStatus::NotDetermined, AuthorizationStatus::Denied}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(LocationManagerTest, SourceFailureIsReportedAndUpdatingGoesOn)
{
    LocationServices::setAuthorizationStatus(AuthorizationStatus::Authorized);
    LocationManager manager;
    RecordingDelegate d;
    manager.setDelegate(&d);
    manager.startUpdatingLocation();
    ASSERT_TRUE(fake);
    // An unknown location is a passing failure: the delegate hears of it, but the source stays
    // active and the next fix still gets through.
    fake->fail(LocationError{LocationError::LocationUnknown, QStringLiteral("no fix")});
    ASSERT_TRUE(waitFor([&] { return !d.errors.isEmpty(); }, 1000));
    EXPECT_EQ(d.errors.first().code, LocationError::LocationUnknown);
    EXPECT_TRUE(fake->isActive());
    fake->deliver(fixAt(39.9, 116.4));
    EXPECT_EQ(d.fixes.size(), 1);
}

TEST_F(LocationManagerTest, DistanceFilterDropsSmallMoves)
{
    LocationServices::setAuthorizationStatus(AuthorizationStatus::Authorized);
    LocationManager manager;
    RecordingDelegate d;
    manager.setDelegate(&d);
    // The first fix has nothing to be measured against and passes. The second, 0.0003 degrees
    // north, is under 100 m and is dropped. The third is about 222 m from the first and 189 m from
    // the dropped one, so it passes by either measure.
    manager.setDistanceFilter(100.0);
    manager.startUpdatingLocation();
    fake->deliver(fixAt(30.0, 120.0));
    fake->deliver(fixAt(30.0003, 120.0)); // about 33 m
    fake->deliver(fixAt(30.002, 120.0));  // about 222 m
    ASSERT_EQ(d.fixes.size(), 2);
    EXPECT_DOUBLE_EQ(d.fixes[1].coordinate.latitude, 30.002);
}

TEST_F(LocationManagerTest, StoppingBothModesStopsTheSource)
{
    LocationServices::setAuthorizationStatus(AuthorizationStatus::Authorized);
    LocationManager manager;
    // Both modes share one source, which runs as long as either of them is on.
    manager.startUpdatingLocation();
    manager.startMonitoringSignificantLocationChanges();
    ASSERT_TRUE(fake);
    manager.stopUpdatingLocation();
    EXPECT_TRUE(fake->isActive()) << "significant-change monitoring still runs";
    manager.stopMonitoringSignificantLocationChanges();
    EXPECT_FALSE(fake->isActive());
    // Stopping when nothing runs is harmless.
    manager.stopMonitoringSignificantLocationChanges();
    manager.stopUpdatingLocation();
}

TEST_F(LocationManagerTest, DelegateStoppingInsideTheCallbackGetsNoMoreFixes)
{
    LocationServices::setAuthorizationStatus(AuthorizationStatus::Authorized);
    LocationManager manager;
    RecordingDelegate d;
    // Stops the manager while it is still inside its own delivery. The first fix is already
    // recorded by then, so the expected count is one, not zero.
    d.onFix = [](LocationManager* m) { m->stopUpdatingLocation(); };
    manager.setDelegate(&d);
    manager.startUpdatingLocation();
    fake->deliver(fixAt(30.0, 120.0));
    fake->deliver(fixAt(31.0, 121.0));
    EXPECT_EQ(d.fixes.size(), 1);
}

TEST_F(LocationManagerTest, QObjectDelegateIsHeldWeakly)
{
    // RecordingDelegate alone is not a QObject; adding that base lets the manager notice the
    // deletion.
    struct ScreenDelegate : QObject, RecordingDelegate {};
    LocationServices::setAuthorizationStatus(AuthorizationStatus::Authorized);
    LocationManager manager;
    auto* screen = new ScreenDelegate;
    manager.setDelegate(screen);
    manager.startUpdatingLocation();
    delete screen;
    EXPECT_EQ(manager.delegate(), nullptr);
    fake->deliver(fixAt(30.0, 120.0)); // must not touch the deleted delegate
    // The manager stores the fix even with no delegate left to tell.
    EXPECT_TRUE(manager.location().has_value());
}

TEST(LocationServicesOption, ParsesLatLng)
{
    const auto c = LocationServices::parseLocationOption(QStringLiteral("31.2304,121.4737"));
    ASSERT_TRUE(c.has_value());
    EXPECT_DOUBLE_EQ(c->latitude, 31.2304);
    EXPECT_DOUBLE_EQ(c->longitude, 121.4737);
    // Spaces around the numbers and a negative latitude are accepted.
    EXPECT_TRUE(LocationServices::parseLocationOption(QStringLiteral(" -33.9 , 151.2 ")).has_value());
    // In order: empty, one number, not numbers, latitude above 90, longitude above 180, and one
    // field too many.
    for (const char* bad : {"", "31.2", "abc,def", "91,10", "10,181", "1,2,3"})
        EXPECT_FALSE(LocationServices::parseLocationOption(QString::fromUtf8(bad)).has_value()) << bad;
}

TEST(LocationServicesOption, SimulatedSourceReportsThePlacedPoint)
{
    // There is no fixture here, so the test resets the shared state itself, before and after.
    LocationServices::reset();
    ASSERT_TRUE(LocationServices::applyLocationOption(QStringLiteral("22.543,114.058")));
    // A rejected option returns false and leaves the earlier point in place, as the coordinates
    // checked below show.
    EXPECT_FALSE(LocationServices::applyLocationOption(QStringLiteral("nonsense")));
    LocationServices::setAuthorizationStatus(AuthorizationStatus::Authorized);
    LocationManager manager;
    std::optional<Location> got;
    // Listens to the signal instead of setting a delegate; the manager offers both ways.
    QObject::connect(&manager, &LocationManager::locationUpdated,
                     [&](const Location& n, const Location&) { got = n; });
    manager.startUpdatingLocation();
    ASSERT_TRUE(waitFor([&] { return got.has_value(); }, 3000));
    EXPECT_DOUBLE_EQ(got->coordinate.latitude, 22.543);
    EXPECT_DOUBLE_EQ(got->coordinate.longitude, 114.058);
    EXPECT_GT(got->horizontalAccuracy, 0.0);
    // The absolute value allows the stamp to lie up to five seconds on either side of now.
    EXPECT_LE(std::abs(got->timestamp.secsTo(QDateTime::currentDateTimeUtc())), 5);
    LocationServices::reset();
}

TEST(LocationServicesOption, DefaultSimulatedPointIsInBeijing)
{
    LocationServices::reset();
    const Coordinate2D c = LocationServices::simulatedCoordinate();
    // The distance is in metres, so the default may lie anywhere within 20 km of this point.
    EXPECT_LT(distanceBetween(c, Coordinate2D{39.904, 116.407}), 20000.0);
}

// The system's positioning (Qt Positioning with a plugin and a bus
// connection) is opened only once the first frame is up; until then starting
// costs nothing.
TEST(SystemPositioning, OpensOnlyAfterTheFirstFrame)
{
    // The first-frame mark belongs to the whole process, so the state before it cannot be tested
    // once another test has painted.
    if (first_frame::hasBeenShown())
        GTEST_SKIP() << "a window already painted in this process";
    LocationServices::reset();
    LocationServices::setAuthorizationStatus(AuthorizationStatus::Authorized);
    // Linux lists every library mapped into the process in this file, so the name appears once Qt
    // Positioning is loaded. A file that cannot be opened counts as not loaded.
    const auto positioningLoaded = [] {
        QFile maps(QStringLiteral("/proc/self/maps"));
        return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6Positioning");
    };
    // Must hold before anything starts; if the library were already mapped, the later checks would
    // prove nothing.
    ASSERT_FALSE(positioningLoaded());

    LocationManager manager;
    RecordingDelegate delegate;
    manager.setDelegate(&delegate);
    manager.startUpdatingLocation();
    // Gives a premature opening time to happen before the check.
    spin(200);
    EXPECT_FALSE(positioningLoaded()) << "opened before the first frame";
    EXPECT_TRUE(delegate.fixes.isEmpty());

    // After it: Qt Positioning is opened, or, without it, the simulated place
    // answers.
    first_frame::shown();
    EXPECT_TRUE(waitFor([&] { return positioningLoaded() || !delegate.fixes.isEmpty(); }));
    manager.stopUpdatingLocation();
    LocationServices::reset();
}

namespace {

// A system source that is there but never reports, or reports when told.
struct SilentBackend : PositionBackend {
    // Counts constructions, so the test can tell that the source opens its backend just once.
    explicit SilentBackend(PositionBackendCallbacks c, int* opened) : callbacks(std::move(c)) { ++*opened; }
    void startUpdates() override {}
    void stopUpdates() override {}
    // Kept public so that the test can report a fix at the moment it chooses.
    PositionBackendCallbacks callbacks;
};

} // namespace

// Without a fix from the system within a few seconds of the first request, the
// default place answers; a system that answers in time keeps its own fixes.
TEST(SystemPositioning, SilentSystemFallsBackToTheDefaultPlace)
{
    first_frame::shown();
    const Coordinate2D beijing = LocationServices::defaultCoordinate();
    for (const bool answers : {false, true}) {
        // opened and backend are declared before source because its factory refers to them, and
        // locals are destroyed in reverse order.
        int opened = 0;
        SilentBackend* backend = nullptr;
        SystemPositionSource source(
            beijing,
            [&](const PositionBackendCallbacks& callbacks) { return backend = new SilentBackend(callbacks, &opened); },
            300);
        QList<Location> fixes;
        QObject::connect(&source, &PositionSource::positionUpdated, [&](const Location& l) { fixes << l; });
        source.startUpdates();
        // The backend may be opened after startUpdates() has returned, so wait for it before using
        // its callbacks.
        ASSERT_TRUE(waitFor([&] { return backend != nullptr; }));
        if (answers)
            backend->callbacks.fix(PositionFix{31.23, 121.47, 0, 10, -1, -1, -1, 0});
        ASSERT_TRUE(waitFor([&] { return !fixes.isEmpty(); }, 3000)) << answers;
        // Keeps running past the first fix, so that a fallback wrongly taking over from an
        // answering system would show.
        spin(500);
        EXPECT_EQ(source.usingFallback(), !answers);
        // The two places are roughly 1,000 km apart, so the one-metre limit below tells clearly
        // which of them reported.
        const Coordinate2D expected = answers ? Coordinate2D{31.23, 121.47} : beijing;
        for (const Location& l : fixes)
            EXPECT_LT(distanceBetween(l.coordinate, expected), 1.0) << answers;
        if (!answers) {
            // A fix that comes after the default took over changes nothing.
            const auto count = fixes.size();
            // The same fix that wins when it comes in time is ignored now, so the reported place
            // does not jump.
            backend->callbacks.fix(PositionFix{31.23, 121.47, 0, 10, -1, -1, -1, 0});
            EXPECT_EQ(fixes.size(), count);
        }
        source.stopUpdates();
        EXPECT_EQ(opened, 1);
    }
}
