#pragma once
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "platform/media/CityTable.h"
#include "platform/media/Location.h"

namespace platform {

struct Placemark {
    Coordinate2D coordinate;
    QString locality;           // the city
    QString administrativeArea; // the province
    QString country;
    QString isoCountryCode;
    QString name;
};

struct GeocodeError {
    enum Code { NoResult = 8, Cancelled = 10, Network = 2 };
    int code = NoResult;
    QString description;
};

// Reverse geocoding over the shipped city table: the nearest city within
// 100 km. The completion always arrives later on the main thread, like a
// network geocoder's would.
class Geocoder : public QObject {
    Q_OBJECT
public:
    using Completion = std::function<void(const QList<Placemark>&, const std::optional<GeocodeError>&)>;
    static constexpr double kSearchRadiusMetres = 100000.0;

    explicit Geocoder(QObject* parent = nullptr);
    // Uses another table (tests).
    explicit Geocoder(const CityTable& table, QObject* parent = nullptr);

    void reverseGeocodeLocation(const Location& location, Completion completion);
    // A geocode still waiting completes with a cancellation error.
    void cancelGeocode();
    bool isGeocoding() const { return m_pending > 0; }

    // The synchronous lookup behind it.
    std::optional<Placemark> placemarkFor(const Coordinate2D& coordinate) const;

private:
    std::optional<CityTable> m_ownTable;
    const CityTable* m_table = nullptr;
    int m_pending = 0;
    quint64 m_generation = 0;
};

} // namespace platform
