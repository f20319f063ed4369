#pragma once
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

#include "platform/media/Location.h"
#include "platform/media/PositionBackend.h"
#include "platform/media/WeakDelegate.h"


namespace platform {

enum class AuthorizationStatus { NotDetermined, Restricted, Denied, Authorized };

struct LocationError {
    enum Code { LocationUnknown = 0, Denied = 1, Network = 2 };
    int code = LocationUnknown;
    QString description;
};

// Where fixes come from. Each source delivers on the main thread.
class PositionSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void startUpdates() = 0;
    virtual void stopUpdates() = 0;
    virtual bool isActive() const = 0;

Q_SIGNALS:
    void positionUpdated(const platform::Location& location);
    void failed(const platform::LocationError& error);
};

// A fixed place that reports itself once on start and then every interval
// while running: the stand-in on machines without a positioning source.
class SimulatedPositionSource : public PositionSource {
    Q_OBJECT
public:
    explicit SimulatedPositionSource(const Coordinate2D& coordinate, QObject* parent = nullptr);
    void setCoordinate(const Coordinate2D& coordinate) { m_coordinate = coordinate; }
    Coordinate2D coordinate() const { return m_coordinate; }
    void setInterval(int ms) { m_timer.setInterval(ms); }
    void startUpdates() override;
    void stopUpdates() override;
    bool isActive() const override { return m_active; }

private:
    void deliver();
    Coordinate2D m_coordinate;
    QTimer m_timer;
    bool m_active = false;
};

// Driven by hand in tests: nothing is reported until deliver() or fail().
class FakePositionSource : public PositionSource {
    Q_OBJECT
public:
    using PositionSource::PositionSource;
    void startUpdates() override { m_active = true; ++m_startCount; }
    void stopUpdates() override { m_active = false; ++m_stopCount; }
    bool isActive() const override { return m_active; }
    int startCount() const { return m_startCount; }
    int stopCount() const { return m_stopCount; }
    void deliver(const Location& location) { Q_EMIT positionUpdated(location); }
    void fail(const LocationError& error) { Q_EMIT failed(error); }

private:
    bool m_active = false;
    int m_startCount = 0;
    int m_stopCount = 0;
};

// Qt Positioning's default source, opened once the first frame is shown;
// when there is none, when it fails before its first fix, or when it stays
// silent for a few seconds after the first request (no positioning service
// on this desktop), the simulated place takes over.
class SystemPositionSource : public PositionSource {
    Q_OBJECT
public:
    using BackendOpener = std::function<PositionBackend*(const PositionBackendCallbacks& callbacks)>;
    static constexpr int kFirstFixWaitMs = 4000;

    explicit SystemPositionSource(const Coordinate2D& fallback, QObject* parent = nullptr);
    // With another backend than the positioning module's (tests).
    SystemPositionSource(const Coordinate2D& fallback, BackendOpener opener, int firstFixWaitMs, QObject* parent = nullptr);
    void startUpdates() override;
    void stopUpdates() override;
    bool isActive() const override { return m_active; }
    bool usingFallback() const { return m_fallback != nullptr; }

private:
    void openSystem();
    void firstFixOverdue();
    void onSystemFix(const PositionFix& fix);
    void switchToFallback();
    std::unique_ptr<PositionBackend> m_system;
    SimulatedPositionSource* m_fallback = nullptr;
    Coordinate2D m_fallbackCoordinate;
    BackendOpener m_opener;
    QTimer m_firstFixWait;
    bool m_active = false;
    bool m_hadFix = false;
    bool m_opening = false;
};

// Process-wide location settings: whether services are on, the application's
// authorisation, the simulated place and which source new managers get.
class LocationServices {
public:
    using SourceFactory = std::function<PositionSource*(QObject* parent)>;

    static bool enabled();
    static void setEnabled(bool enabled);
    static AuthorizationStatus authorizationStatus();
    static void setAuthorizationStatus(AuthorizationStatus status);
    // What the member answers when the application first asks (default: allow).
    static void setPermissionAnswer(AuthorizationStatus answer);
    static AuthorizationStatus permissionAnswer();

    // A point in 北京 unless placed otherwise.
    static Coordinate2D defaultCoordinate();
    static Coordinate2D simulatedCoordinate();
    // Places the simulated source; from then on it is used instead of Qt Positioning.
    static void setSimulatedCoordinate(const Coordinate2D& coordinate);
    // "LAT,LNG" as given to --location; nothing when malformed or out of range.
    static std::optional<Coordinate2D> parseLocationOption(const QString& text);
    // Applies --location; false (and nothing changed) when the text is malformed.
    static bool applyLocationOption(const QString& text);

    // Sources for new managers; an empty factory restores the default choice.
    static void setSourceFactory(SourceFactory factory);
    static PositionSource* createSource(QObject* parent);
    // Back to the defaults (tests).
    static void reset();
};

class LocationManager;

class LocationManagerDelegate {
public:
    virtual ~LocationManagerDelegate() = default;
    virtual void locationManagerDidUpdateToLocation(LocationManager* manager, const Location& newLocation,
                                                    const Location& oldLocation)
    {
    }
    virtual void locationManagerDidFailWithError(LocationManager* manager, const LocationError& error) {}
    virtual void locationManagerDidChangeAuthorizationStatus(LocationManager* manager, AuthorizationStatus status) {}
};

class LocationManager : public QObject {
    Q_OBJECT
public:
    static constexpr double kAccuracyBest = -1.0;
    static constexpr double kAccuracyNearestTenMeters = 10.0;
    static constexpr double kAccuracyHundredMeters = 100.0;
    static constexpr double kAccuracyKilometer = 1000.0;
    static constexpr double kDistanceFilterNone = -1.0;
    static constexpr double kSignificantChangeMetres = 500.0;

    explicit LocationManager(QObject* parent = nullptr);
    ~LocationManager() override;

    static bool locationServicesEnabled() { return LocationServices::enabled(); }
    static AuthorizationStatus authorizationStatus() { return LocationServices::authorizationStatus(); }

    void setDelegate(LocationManagerDelegate* delegate) { m_delegate.set(delegate); }
    LocationManagerDelegate* delegate() const { return m_delegate.get(); }

    double desiredAccuracy() const { return m_desiredAccuracy; }
    void setDesiredAccuracy(double metres) { m_desiredAccuracy = metres; }
    double distanceFilter() const { return m_distanceFilter; }
    void setDistanceFilter(double metres) { m_distanceFilter = metres; }

    void startUpdatingLocation();
    void stopUpdatingLocation();
    void startMonitoringSignificantLocationChanges();
    void stopMonitoringSignificantLocationChanges();
    bool isUpdatingLocation() const { return m_updating; }
    bool isMonitoringSignificantChanges() const { return m_significant; }

    // The last fix delivered, if any.
    std::optional<Location> location() const { return m_last; }
    PositionSource* source() const { return m_source; }

Q_SIGNALS:
    void locationUpdated(const platform::Location& newLocation, const platform::Location& oldLocation);
    void locationFailed(const platform::LocationError& error);

private:
    void begin();
    void updateSource();
    void onPosition(const Location& location);
    void onFailure(const LocationError& error);
    void reportFailure(const LocationError& error);

    WeakDelegate<LocationManagerDelegate> m_delegate;
    PositionSource* m_source = nullptr;
    double m_desiredAccuracy = kAccuracyBest;
    double m_distanceFilter = kDistanceFilterNone;
    bool m_updating = false;
    bool m_significant = false;
    std::optional<Location> m_last;
};

} // namespace platform
