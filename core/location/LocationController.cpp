/*
 * Answers one request at a time for the current city. Starting a request sets the delegate and
 * turns on updates; the first usable fix turns them off, is sent to the geocoder and is kept as a
 * BD-09 position. The geocoder's reply becomes a small dictionary for whichever delegate is set by
 * then. Failures go to the same delegate and leave the request's state untouched.
 */
#include "core/location/LocationController.h"

#include "core/location/GeoConvert.h"
#include "platform/foundation/Clock.h"

#include <QPointer>

LocationController* LocationController::sharedInstance()
{
    static LocationController* instance = new LocationController; // lives as long as the process
    return instance;
}

namespace {
QPointer<platform::LocationManager>& appManager()
{
    // Being a QPointer, this reads null once the manager is destroyed, so no dangling pointer is
    // handed out.
    static QPointer<platform::LocationManager> manager;
    return manager;
}
} // namespace

platform::LocationManager* LocationController::appLocationManager() { return appManager(); }

void LocationController::setAppLocationManager(platform::LocationManager* manager) { appManager() = manager; }

LocationController::LocationController()
{
    m_locationManager = new platform::LocationManager(this);
    m_locationManager->setDelegate(this);
    m_geocoder = new platform::Geocoder(this);
}

LocationController::~LocationController()
{
    m_locationManager->stopUpdatingLocation();
    m_locationManager->stopMonitoringSignificantLocationChanges();
    // The manager is a child and outlives this destructor's body, so it must not keep a delegate
    // that is being destroyed.
    m_locationManager->setDelegate(nullptr);
}

void LocationController::beginLocationWithDelegate(LocationDelegate* delegate)
{
    // Set before the checks, so that a refusal reaches the new asker, possibly before this call
    // returns. A former delegate hears nothing more.
    m_delegate.set(delegate);
    if (!platform::LocationManager::locationServicesEnabled()) {
        reportFailure(1);
        return;
    }
    const platform::AuthorizationStatus status = platform::LocationManager::authorizationStatus();
    // An undecided permission is not a refusal, so the request goes ahead.
    if (status != platform::AuthorizationStatus::NotDetermined && status != platform::AuthorizationStatus::Authorized) {
        reportFailure(1);
        return;
    }
    // Set before updates start, because a fix that arrives while this is not 1 is ignored.
    m_locationType = 1;
    m_locationManager->setDelegate(this);
    m_locationManager->startUpdatingLocation();
}

void LocationController::stopLocation()
{
    // With no delegate, a geocoder reply still on its way is stored but reported to nobody.
    m_delegate.set(nullptr);
    m_locationType = 0;
    m_locationManager->stopUpdatingLocation();
    m_locationManager->stopMonitoringSignificantLocationChanges();
}

void LocationController::stopLocationFor(const LocationDelegate* owner)
{
    // Only the current asker can stop the request, so a page that closes late doesn't end
    // another's. The null test matters: with no delegate set, a null owner would otherwise match.
    if (owner && delegate() == owner)
        stopLocation();
}

void LocationController::locationManagerDidUpdateToLocation(platform::LocationManager*,
                                                            const platform::Location& fix,
                                                            const platform::Location&)
{
    if (!fix.coordinate.isValid() || !fix.timestamp.isValid()) {
        reportFailure(0);
        return;
    }
    if (fix.horizontalAccuracy < 0) {
        reportFailure(0); // the request goes on: a later good fix still ends it
        return;
    }
    // A cached fix from before the request is no answer.
    if (fix.timestamp.msecsTo(platform::Clock::now()) > 5000)
        return;
    if (m_locationType != 1)
        return;
    // Cleared at once, so further fixes already on their way don't start a second lookup.
    m_locationType = 0;
    m_locationManager->stopUpdatingLocation();
    // The geocoder gets the fix as the platform gave it; only the stored position is converted,
    // through GCJ-02 because BD-09 is built on it.
    reverseGeocode(fix);
    m_location = GeoConvert::locationBaiduFromMars(GeoConvert::locationMarsFromEarth(fix));
}

void LocationController::locationManagerDidFailWithError(platform::LocationManager*, const platform::LocationError&)
{
    reportFailure(0);
}

void LocationController::reverseGeocode(const platform::Location& fix)
{
    QPointer<LocationController> self(this);
    m_geocoder->reverseGeocodeLocation(fix, [self](const QList<platform::Placemark>& placemarks,
                                                   const std::optional<platform::GeocodeError>& error) {
        if (!self)
            return;
        if (error) {
            self->reportFailure(0);
            return;
        }
        const QVariantMap city = placeDictionary(placemarks);
        self->m_dicCurrentCity = city;
        if (LocationDelegate* delegate = self->m_delegate.get())
            delegate->locationControllerDidUpdateToCity(self, city);
    });
}

QVariantMap LocationController::placeDictionary(const QList<platform::Placemark>& placemarks)
{
    QVariantMap city;
    // Later placemarks overwrite earlier ones, so the last with a usable name gives the title. An
    // empty list gives an empty map, which is still delivered as an update.
    for (const platform::Placemark& placemark : placemarks) {
        city.insert(QStringLiteral("subtitle"), QStringLiteral("定位成功"));
        const QString title = placemark.locality.isEmpty() ? placemark.administrativeArea : placemark.locality;
        if (!title.isEmpty())
            city.insert(QStringLiteral("title"), title);
    }
    return city;
}

void LocationController::reportFailure(int code)
{
    // Code 1 means location is switched off or not permitted; 0 covers a bad fix, a manager error
    // or a failed lookup. Updates are not stopped here, so a fix can still follow a failure.
    if (LocationDelegate* delegate = m_delegate.get())
        delegate->locationControllerDidFailWithError(this, code);
}
