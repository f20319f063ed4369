#pragma once
#include "platform/media/Location.h"

// Conversions between the platform's fixes (WGS-84, "Earth"), the offset
// system of Chinese maps (GCJ-02, "Mars") and the one the service keeps store
// positions in (BD-09, "Baidu"). Each returns a copy of the location with only
// its coordinate converted.
namespace GeoConvert {

struct Offsets {
    double dLat = 0.0;
    double dLng = 0.0;
};

// The GCJ-02 offsets of a position, in degrees. The square-root term takes the
// whole-number part of |x|, as the service's own maps do.
Offsets marsOffsets(double latitude, double longitude);
// Outside this box GCJ-02 equals WGS-84.
bool outOfChina(double latitude, double longitude);

platform::Location locationMarsFromEarth(const platform::Location& location);
// The inverse of locationMarsFromEarth, by iteration, to well within a metre.
// Along the box's edge, where a point inside and one outside can both map to
// the same GCJ-02 position, the one inside is given.
platform::Location locationEarthFromMars(const platform::Location& location);
platform::Location locationBaiduFromMars(const platform::Location& location);
platform::Location locationMarsFromBaidu(const platform::Location& location);

} // namespace GeoConvert
