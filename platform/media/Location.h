#pragma once
#include <QDateTime>
#include <QString>
#include <cmath>

namespace platform {

// A position in degrees (WGS-84 as the sources give it).
struct Coordinate2D {
    double latitude = 0.0;
    double longitude = 0.0;

    bool isValid() const
    {
        return std::isfinite(latitude) && std::isfinite(longitude) && latitude >= -90.0 && latitude <= 90.0
            && longitude >= -180.0 && longitude <= 180.0;
    }
    bool operator==(const Coordinate2D&) const = default;
};

// Great-circle distance in metres.
double distanceBetween(const Coordinate2D& a, const Coordinate2D& b);

// One fix. Negative accuracies, course or speed mean "unknown".
struct Location {
    Coordinate2D coordinate;
    double altitude = 0.0;
    double horizontalAccuracy = -1.0;
    double verticalAccuracy = -1.0;
    double course = -1.0;
    double speed = -1.0;
    QDateTime timestamp;

    Location() = default;
    Location(double latitude, double longitude)
        : coordinate{latitude, longitude}, horizontalAccuracy(65.0), verticalAccuracy(10.0),
          timestamp(QDateTime::currentDateTimeUtc())
    {
    }

    double distanceFrom(const Location& other) const { return distanceBetween(coordinate, other.coordinate); }
};

} // namespace platform
