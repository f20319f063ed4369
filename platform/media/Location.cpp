/*
 * Measures the distance between two coordinates over a sphere, in metres, with the haversine
 * formula.
 */
#include "platform/media/Location.h"

namespace platform {

double distanceBetween(const Coordinate2D& a, const Coordinate2D& b)
{
    constexpr double kEarthRadius = 6371008.8;
    constexpr double kRad = M_PI / 180.0;
    const double dLat = (b.latitude - a.latitude) * kRad;
    const double dLng = (b.longitude - a.longitude) * kRad;
    const double h = std::sin(dLat / 2) * std::sin(dLat / 2)
        + std::cos(a.latitude * kRad) * std::cos(b.latitude * kRad) * std::sin(dLng / 2) * std::sin(dLng / 2);
    // Rounding can push h just past 1, where asin would give NaN.
    return 2.0 * kEarthRadius * std::asin(std::min(1.0, std::sqrt(h)));
}

} // namespace platform
