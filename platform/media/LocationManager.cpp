/*
 * Turns position sources into location updates for clients, under one process-wide set of
 * settings. A manager's start calls pass the service and permission checks, then updateSource()
 * creates a source on first need and starts or stops it. Fixes come back through onPosition(),
 * which filters them by distance before telling the delegate and then emitting the signal.
 * Settings that choose a source must be in place before a manager's first successful start, since
 * it keeps the source it got.
 */
#include "platform/media/LocationManager.h"

#include "platform/foundation/FirstFrame.h"
#include "platform/foundation/ModuleLoader.h"

#include <QDateTime>
#include <cmath>
#include <QMutex>
#include <QRegularExpression>

namespace platform {

namespace {

struct ServicesState {
    bool enabled = true;
    AuthorizationStatus status = AuthorizationStatus::NotDetermined;
    AuthorizationStatus answer = AuthorizationStatus::Authorized;
    Coordinate2D simulated = LocationServices::defaultCoordinate();
    // Kept apart from the coordinate, so placing the simulated source exactly at the default point
    // still counts as a choice.
    bool simulatedPlaced = false;
    LocationServices::SourceFactory factory;
};

ServicesState& state()
{
    static ServicesState s;
    return s;
}

// Fills what a backend leaves out: a NaN altitude becomes 0, a missing time becomes now. A
// negative horizontal accuracy becomes 100 m, because onPosition() would otherwise let the fix
// past the distance filter and not remember it.
Location locationFromFix(const PositionFix& fix)
{
    Location l;
    l.coordinate = {fix.latitude, fix.longitude};
    l.altitude = std::isnan(fix.altitude) ? 0.0 : fix.altitude;
    l.horizontalAccuracy = fix.horizontalAccuracy >= 0 ? fix.horizontalAccuracy : 100.0;
    l.verticalAccuracy = fix.verticalAccuracy;
    l.course = fix.course;
    l.speed = fix.speed;
    l.timestamp = fix.timestampMs > 0 ? QDateTime::fromMSecsSinceEpoch(fix.timestampMs, Qt::UTC)
                                      : QDateTime::currentDateTimeUtc();
    return l;
}

} // namespace

// --- SimulatedPositionSource ---

SimulatedPositionSource::SimulatedPositionSource(const Coordinate2D& coordinate, QObject* parent)
    : PositionSource(parent), m_coordinate(coordinate)
{
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &SimulatedPositionSource::deliver);
}

void SimulatedPositionSource::startUpdates()
{
    if (m_active)
        return;
    m_active = true;
    // The first fix comes soon after starting, never inside the start call.
    QTimer::singleShot(0, this, [this]() {
        if (m_active)
            deliver();
    });
    m_timer.start();
}

void SimulatedPositionSource::stopUpdates()
{
    m_active = false;
    m_timer.stop();
}

// Each fix is built afresh, so it carries its delivery time, and a changed coordinate shows at the
// next tick.
void SimulatedPositionSource::deliver()
{
    Location l(m_coordinate.latitude, m_coordinate.longitude);
    l.altitude = 44.0;
    l.speed = 0.0;
    Q_EMIT positionUpdated(l);
}

// --- SystemPositionSource ---

SystemPositionSource::SystemPositionSource(const Coordinate2D& fallback, QObject* parent)
    : SystemPositionSource(fallback, {}, kFirstFixWaitMs, parent)
{
}

SystemPositionSource::SystemPositionSource(const Coordinate2D& fallback, BackendOpener opener, int firstFixWaitMs,
                                           QObject* parent)
    : PositionSource(parent), m_fallbackCoordinate(fallback), m_opener(std::move(opener))
{
    m_firstFixWait.setSingleShot(true);
    m_firstFixWait.setInterval(firstFixWaitMs);
    connect(&m_firstFixWait, &QTimer::timeout, this, &SystemPositionSource::firstFixOverdue);
}

// Repeated starts without a stop leave the wait timer running as it is, so they cannot postpone
// the fallback.
void SystemPositionSource::startUpdates()
{
    m_active = true;
    if (m_fallback) {
        switchToFallback();
        return;
    }
    // A source that never answers (a service that is there but has no
    // fix) must not leave the client without a position.
    if (!m_hadFix && !m_firstFixWait.isActive())
        m_firstFixWait.start();
    if (m_system) {
        m_system->startUpdates();
        return;
    }
    // Opening the system's positioning loads a plugin and connects to the
    // bus; the first fix comes later anyway, so it waits for the first screen.
    if (!m_opening) {
        // Not cleared again, so the opening is queued once even if the client stops and restarts
        // before the first screen.
        m_opening = true;
        first_frame::whenShown(this, [this] { openSystem(); });
    }
}

void SystemPositionSource::firstFixOverdue()
{
    if (m_active && !m_hadFix)
        switchToFallback();
}

void SystemPositionSource::openSystem()
{
    BackendOpener open = m_opener;
    if (!open) {
        if (const auto factory = reinterpret_cast<PositionBackendFactory>(resolveModuleSymbol(
                QStringLiteral(BOBOWO_POSITIONING_MODULE_PATH), kPositionBackendFactorySymbol)))
            open = factory;
    }
    PositionBackendCallbacks callbacks;
    callbacks.fix = [this](const PositionFix& fix) { onSystemFix(fix); };
    callbacks.error = [this] {
        // Without a fix so far, the simulated place steps in. After one, the client already has a
        // position and gets the error instead.
        if (!m_hadFix) {
            switchToFallback();
            return;
        }
        Q_EMIT failed(LocationError{LocationError::LocationUnknown, QStringLiteral("positioning failed")});
    };
    m_system.reset(open ? open(callbacks) : nullptr);
    if (!m_system) {
        switchToFallback();
        return;
    }
    // A stop may have come while the opening was waiting; the backend is then kept idle for the
    // next start.
    if (m_active)
        m_system->startUpdates();
}

void SystemPositionSource::stopUpdates()
{
    m_active = false;
    m_firstFixWait.stop();
    if (m_system)
        m_system->stopUpdates();
    if (m_fallback)
        m_fallback->stopUpdates();
}

void SystemPositionSource::onSystemFix(const PositionFix& fix)
{
    // Drops a fix that arrives after a stop, or once the fallback has taken over, so real and
    // simulated places do not alternate.
    if (!m_active || m_fallback)
        return;
    m_hadFix = true;
    m_firstFixWait.stop();
    Q_EMIT positionUpdated(locationFromFix(fix));
}

// One-way: m_fallback is not cleared again. Its signal is chained to this object's own, so clients
// stay connected to the same source. When stopped, the fallback is created but waits for
// startUpdates().
void SystemPositionSource::switchToFallback()
{
    m_firstFixWait.stop();
    if (!m_fallback) {
        m_fallback = new SimulatedPositionSource(m_fallbackCoordinate, this);
        connect(m_fallback, &PositionSource::positionUpdated, this, &PositionSource::positionUpdated);
        if (m_system)
            m_system->stopUpdates();
    }
    if (m_active)
        m_fallback->startUpdates();
}

// --- LocationServices ---

bool LocationServices::enabled() { return state().enabled; }
void LocationServices::setEnabled(bool enabled) { state().enabled = enabled; }
AuthorizationStatus LocationServices::authorizationStatus() { return state().status; }
void LocationServices::setAuthorizationStatus(AuthorizationStatus status) { state().status = status; }
void LocationServices::setPermissionAnswer(AuthorizationStatus answer) { state().answer = answer; }
AuthorizationStatus LocationServices::permissionAnswer() { return state().answer; }

Coordinate2D LocationServices::defaultCoordinate()
{
    return Coordinate2D{39.9087, 116.3975}; // 天安门
}

Coordinate2D LocationServices::simulatedCoordinate() { return state().simulated; }

void LocationServices::setSimulatedCoordinate(const Coordinate2D& coordinate)
{
    state().simulated = coordinate;
    state().simulatedPlaced = true;
}

// The pattern needs digits before any decimal point and takes no exponent; isValid() then checks
// the range. "39.9, 116.4" gives a coordinate, ".5,10" fails the pattern, and "91,0" fits it but
// fails on latitude.
std::optional<Coordinate2D> LocationServices::parseLocationOption(const QString& text)
{
    static const QRegularExpression re(
        QStringLiteral(R"(^\s*([+-]?\d+(?:\.\d+)?)\s*,\s*([+-]?\d+(?:\.\d+)?)\s*$)"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const Coordinate2D c{m.captured(1).toDouble(), m.captured(2).toDouble()};
    if (!c.isValid())
        return std::nullopt;
    return c;
}

bool LocationServices::applyLocationOption(const QString& text)
{
    const std::optional<Coordinate2D> c = parseLocationOption(text);
    if (!c)
        return false;
    setSimulatedCoordinate(*c);
    return true;
}

void LocationServices::setSourceFactory(SourceFactory factory) { state().factory = std::move(factory); }

// A factory wins over a placed coordinate, which wins over the system source. The system source
// still gets the simulated coordinate, as its fallback.
PositionSource* LocationServices::createSource(QObject* parent)
{
    if (state().factory)
        return state().factory(parent);
    if (state().simulatedPlaced)
        return new SimulatedPositionSource(state().simulated, parent);
    return new SystemPositionSource(state().simulated, parent);
}

void LocationServices::reset() { state() = ServicesState(); }

// --- LocationManager ---

LocationManager::LocationManager(QObject* parent) : QObject(parent) {}

LocationManager::~LocationManager()
{
    if (m_source)
        m_source->stopUpdates();
}

// The flag records the request and stays set when begin() refuses, so isUpdatingLocation() does
// not prove that fixes are flowing.
void LocationManager::startUpdatingLocation()
{
    m_updating = true;
    begin();
}

void LocationManager::startMonitoringSignificantLocationChanges()
{
    m_significant = true;
    begin();
}

void LocationManager::stopUpdatingLocation()
{
    m_updating = false;
    updateSource();
}

void LocationManager::stopMonitoringSignificantLocationChanges()
{
    m_significant = false;
    updateSource();
}

void LocationManager::begin()
{
    if (!LocationServices::enabled()) {
        reportFailure(LocationError{LocationError::Denied, QStringLiteral("location services are off")});
        return;
    }
    AuthorizationStatus status = LocationServices::authorizationStatus();
    if (status == AuthorizationStatus::NotDetermined) {
        // The member answers the permission question; the answer arrives later.
        status = LocationServices::permissionAnswer();
        // Stored at once, so the checks below use the answer in this same call; only the delegate
        // hears of it later.
        LocationServices::setAuthorizationStatus(status);
        QPointer<LocationManager> self(this);
        QTimer::singleShot(0, this, [self, status]() {
            if (!self)
                return;
            if (LocationManagerDelegate* d = self->delegate())
                d->locationManagerDidChangeAuthorizationStatus(self, status);
        });
    }
    if (status != AuthorizationStatus::Authorized) {
        reportFailure(LocationError{LocationError::Denied, QStringLiteral("not authorised")});
        return;
    }
    updateSource();
}

// Brings the source in line with both flags and the shared settings. Stopping one mode leaves it
// running while the other is on.
void LocationManager::updateSource()
{
    const bool wanted = (m_updating || m_significant) && LocationServices::enabled()
        && LocationServices::authorizationStatus() == AuthorizationStatus::Authorized;
    if (wanted && !m_source) {
        m_source = LocationServices::createSource(this);
        connect(m_source, &PositionSource::positionUpdated, this, &LocationManager::onPosition);
        connect(m_source, &PositionSource::failed, this, &LocationManager::onFailure);
    }
    if (!m_source)
        return;
    if (wanted && !m_source->isActive())
        m_source->startUpdates();
    else if (!wanted && m_source->isActive())
        m_source->stopUpdates();
}

void LocationManager::onPosition(const Location& location)
{
    if (!m_updating && !m_significant)
        return;
    // The client's filter applies whenever continuous updates are on, and a negative one lets
    // everything through. Distance counts from the last fix kept: with 500, moves of 300 m and
    // then 300 m further in line give 300, dropped, then 600, delivered.
    double filter = m_updating ? m_distanceFilter : kSignificantChangeMetres;
    if (m_last && filter > 0 && location.distanceFrom(*m_last) < filter && location.horizontalAccuracy >= 0)
        return;
    // The first fix gets a default old location, whose accuracy of -1 means unknown. A fix with
    // negative accuracy is passed on but not kept as the base for later distances.
    const Location old = m_last.value_or(Location());
    if (location.horizontalAccuracy >= 0)
        m_last = location;
    // The delegate may destroy the manager in its callback, and emitting from it afterwards would
    // touch freed memory.
    QPointer<LocationManager> self(this);
    if (LocationManagerDelegate* d = delegate())
        d->locationManagerDidUpdateToLocation(this, location, old);
    if (self)
        Q_EMIT locationUpdated(location, old);
}

void LocationManager::onFailure(const LocationError& error)
{
    if (m_updating || m_significant)
        reportFailure(error);
}

void LocationManager::reportFailure(const LocationError& error)
{
    // Failures arrive later, as the platform's would, never inside start.
    QPointer<LocationManager> self(this);
    QTimer::singleShot(0, this, [self, error]() {
        if (!self)
            return;
        if (LocationManagerDelegate* d = self->delegate())
            d->locationManagerDidFailWithError(self, error);
        if (self)
            Q_EMIT self->locationFailed(error);
    });
}

} // namespace platform
