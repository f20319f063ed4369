/*
 * Converts map positions between WGS-84, GCJ-02 and BD-09. The step from WGS-84 to GCJ-02 adds
 * position-dependent offsets inside a box around China, and its inverse searches for the point
 * whose offsets lead back to the input. The BD-09 steps work on GCJ-02 points in polar form, so
 * going between WGS-84 and BD-09 takes two calls with GCJ-02 in the middle.
 */
#include "core/location/GeoConvert.h"

#include <cmath>

namespace GeoConvert {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kA = 6378245.0;
constexpr double kEe = 0.00669342162296594323;
constexpr double kBaiduK = kPi * 3000.0 / 180.0;

platform::Location withCoordinate(const platform::Location& location, double latitude, double longitude)
{
    // Copying the whole fix keeps its other fields, such as time and accuracy.
    platform::Location converted = location;
    converted.coordinate = {latitude, longitude};
    return converted;
}

} // namespace

Offsets marsOffsets(double latitude, double longitude)
{
    const double x = longitude - 105.0;
    const double y = latitude - 35.0;
    // The truncation makes this term move in steps: as |x| goes from 0.99 to 1, s jumps from 0 to
    // 1 and tLat grows by 0.2 metres.
    const double s = std::sqrt(std::trunc(std::fabs(x)));
    const double a = (20.0 * std::sin(6.0 * x * kPi) + 20.0 * std::sin(2.0 * x * kPi)) * 2.0 / 3.0;
    const double tLat = -100.0 + 2.0 * x + 3.0 * y + 0.2 * y * y + 0.1 * x * y + 0.2 * s + a
        + (20.0 * std::sin(y * kPi) + 40.0 * std::sin(y / 3.0 * kPi)) * 2.0 / 3.0
        + (160.0 * std::sin(y / 12.0 * kPi) + 320.0 * std::sin(y * kPi / 30.0)) * 2.0 / 3.0;
    const double tLng = 300.0 + x + 2.0 * y + 0.1 * x * x + 0.1 * x * y + 0.1 * s + a
        + (20.0 * std::sin(x * kPi) + 40.0 * std::sin(x / 3.0 * kPi)) * 2.0 / 3.0
        + (150.0 * std::sin(x / 12.0 * kPi) + 300.0 * std::sin(x / 30.0 * kPi)) * 2.0 / 3.0;
    const double r = latitude / 180.0 * kPi;
    const double m = 1.0 - kEe * std::sin(r) * std::sin(r);
    const double sqrtM = std::sqrt(m);
    Offsets offsets;
    // tLat and tLng are metres; dividing by the ellipsoid's radii at this latitude turns them into
    // degrees. The cosine accounts for parallels shrinking away from the equator, where 100 metres
    // of tLng give about 0.0009 degrees.
    offsets.dLat = tLat * 180.0 / ((kA * (1.0 - kEe)) / (m * sqrtM) * kPi);
    offsets.dLng = tLng * 180.0 / (kA / sqrtM * std::cos(r) * kPi);
    return offsets;
}

bool outOfChina(double latitude, double longitude)
{
    return longitude < 72.004 || longitude > 137.8347 || latitude < 0.8293 || latitude > 55.8271;
}

platform::Location locationMarsFromEarth(const platform::Location& location)
{
    const double lat = location.coordinate.latitude;
    const double lng = location.coordinate.longitude;
    if (outOfChina(lat, lng))
        return location;
    const Offsets d = marsOffsets(lat, lng);
    return withCoordinate(location, lat + d.dLat, lng + d.dLng);
}

platform::Location locationEarthFromMars(const platform::Location& location)
{
    const double marsLat = location.coordinate.latitude;
    const double marsLng = location.coordinate.longitude;
    // The box is about WGS-84 positions: a point just inside its edge can be
    // moved outside by its offsets, so the box is tested on the estimate,
    // never on the GCJ-02 point. The offsets change slowly, so a fixed-point
    // walk settles in a few steps; 1e-9 degrees is about a tenth of a
    // millimetre.
    double lat = marsLat;
    double lng = marsLng;
    // Each pass subtracts the offsets at the latest estimate from the original GCJ-02 point, not
    // from the estimate, so corrections don't pile up. The cap ends the walk if the steps in the
    // offsets keep it from settling; the last estimate is then used.
    for (int i = 0; i < 30; ++i) {
        const Offsets d = marsOffsets(lat, lng);
        const double nextLat = marsLat - d.dLat;
        const double nextLng = marsLng - d.dLng;
        // Both axes are compared before lat and lng are overwritten, or the difference would
        // always be zero.
        const bool settled = std::fabs(nextLat - lat) < 1e-9 && std::fabs(nextLng - lng) < 1e-9;
        lat = nextLat;
        lng = nextLng;
        if (settled)
            break;
    }
    // An estimate outside the box is no converted point: there GCJ-02 equals
    // WGS-84.
    if (outOfChina(lat, lng))
        return location;
    return withCoordinate(location, lat, lng);
}

platform::Location locationBaiduFromMars(const platform::Location& location)
{
    const double x = location.coordinate.longitude;
    const double y = location.coordinate.latitude;
    const double z = std::sqrt(x * x + y * y) + 0.00002 * std::sin(y * kBaiduK);
    const double theta = std::atan2(y, x) + 0.000003 * std::cos(x * kBaiduK);
    // The sine part is the latitude, which withCoordinate takes first. There is no box test here:
    // the shift applies everywhere.
    return withCoordinate(location, z * std::sin(theta) + 0.006, z * std::cos(theta) + 0.0065);
}

platform::Location locationMarsFromBaidu(const platform::Location& location)
{
    // The constant shift comes off first, since it was added last. The ripples are then computed
    // from the BD-09 side, so a round trip is very close rather than exact.
    const double x = location.coordinate.longitude - 0.0065;
    const double y = location.coordinate.latitude - 0.006;
    const double z = std::sqrt(x * x + y * y) - 0.00002 * std::sin(y * kBaiduK);
    const double theta = std::atan2(y, x) - 0.000003 * std::cos(x * kBaiduK);
    return withCoordinate(location, z * std::sin(theta), z * std::cos(theta));
}

} // namespace GeoConvert
