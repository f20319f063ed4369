#pragma once
#include <QObject>
#include <QVariantMap>
#include <optional>

#include "platform/media/Geocoder.h"
#include "platform/media/LocationManager.h"
#include "platform/media/WeakDelegate.h"

class LocationController;

// Hears the outcome of one location request.
class LocationDelegate {
public:
    virtual ~LocationDelegate() = default;
    // city: "title" (the city, or the province where there is no city) and
    // "subtitle" "定位成功"; empty when the geocoder found no place.
    virtual void locationControllerDidUpdateToCity(LocationController* controller, const QVariantMap& city) = 0;
    // 1: location services off, restricted or denied when the request began;
    // 0: any later failure.
    virtual void locationControllerDidFailWithError(LocationController* controller, int code) = 0;
};

// The one-shot location service of the process: a request takes one fresh
// fix, names its place and keeps both for later readers. Main thread only.
class LocationController : public QObject, public platform::LocationManagerDelegate {
    Q_OBJECT
public:
    static LocationController* sharedInstance();
    ~LocationController() override;

    // The requester becomes the only one that hears the result.
    void beginLocationWithDelegate(LocationDelegate* delegate);
    void stopLocation();
    // Stops only while `owner` is the one that hears the result: a screen
    // over it may have begun its own locating already.
    void stopLocationFor(const LocationDelegate* owner);

    // The search centre of the last accepted fix (BD-09, the system of the
    // service's store positions); nothing before the first fix.
    std::optional<platform::Location> location() const { return m_location; }
    // 1 while a fix is awaited.
    int locationType() const { return m_locationType; }
    // The place of the last successful geocode; nothing before the first.
    std::optional<QVariantMap> dicCurrentCity() const { return m_dicCurrentCity; }
    LocationDelegate* delegate() const { return m_delegate.get(); }
    platform::LocationManager* locationManager() const { return m_locationManager; }

    // The place of a geocoder's answer: each placemark in turn sets
    // "subtitle" and, where it names one, "title" (city, else province).
    static QVariantMap placeDictionary(const QList<platform::Placemark>& placemarks);

    // The application's own location manager (the one the foreground step
    // hands to the nearby screen), set by the application at start; null
    // before that or once it is gone.
    static platform::LocationManager* appLocationManager();
    static void setAppLocationManager(platform::LocationManager* manager);

    void locationManagerDidUpdateToLocation(platform::LocationManager* manager, const platform::Location& newLocation,
                                            const platform::Location& oldLocation) override;
    void locationManagerDidFailWithError(platform::LocationManager* manager,
                                         const platform::LocationError& error) override;

private:
    LocationController();
    void reportFailure(int code);
    void reverseGeocode(const platform::Location& fix);

    platform::WeakDelegate<LocationDelegate> m_delegate;
    platform::LocationManager* m_locationManager = nullptr;
    platform::Geocoder* m_geocoder = nullptr;
    std::optional<platform::Location> m_location;
    std::optional<QVariantMap> m_dicCurrentCity;
    int m_locationType = 0;
};
