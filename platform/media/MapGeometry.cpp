/*
 * Converts between degrees, metres and the square Mercator plane of map points on which the map is
 * laid out. The two point conversions are the base: region and rect conversions go through them,
 * corner by corner. The functions hold no state. Longitudes are not wrapped, so a region across
 * 180° gives a rect that reaches past the world's edge.
 */
#include "platform/media/MapGeometry.h"

namespace platform {

namespace {
constexpr double kMetersPerDegree = 111319.49079327357; // on the equator
}

MapPoint mapPointForCoordinate(const Coordinate2D& c)
{
    // Towards a pole y would run to infinity; the clamp keeps it within the square.
    const double lat = std::clamp(c.latitude, -kMaxMercatorLatitude, kMaxMercatorLatitude);
    const double x = (c.longitude + 180.0) / 360.0 * kMapWorldSize;
    const double phi = lat * M_PI / 180.0;
    // The equator gives log(1) = 0 and so the middle, 134217728. Northern latitudes have a
    // positive logarithm and a smaller y.
    const double y = (1.0 - std::log(std::tan(phi) + 1.0 / std::cos(phi)) / M_PI) / 2.0 * kMapWorldSize;
    return MapPoint{x, y};
}

// The inverse of the above for points inside the world; points outside are not clamped.
Coordinate2D coordinateForMapPoint(const MapPoint& p)
{
    const double lng = p.x / kMapWorldSize * 360.0 - 180.0;
    const double n = M_PI * (1.0 - 2.0 * p.y / kMapWorldSize);
    const double lat = std::atan(std::sinh(n)) * 180.0 / M_PI;
    return Coordinate2D{lat, lng};
}

MapRect mapRectWorld()
{
    return MapRect{{0, 0}, {kMapWorldSize, kMapWorldSize}};
}

MapRect mapRectForPoint(const MapPoint& p)
{
    return MapRect{p, {0, 0}};
}

// An empty rect still counts by its origin, which is how the zero-sized rects of single points
// widen a union.
MapRect mapRectUnion(const MapRect& a, const MapRect& b)
{
    const double x0 = std::min(a.minX(), b.minX());
    const double y0 = std::min(a.minY(), b.minY());
    const double x1 = std::max(a.maxX(), b.maxX());
    const double y1 = std::max(a.maxY(), b.maxY());
    return MapRect{{x0, y0}, {x1 - x0, y1 - y0}};
}

// About 0.149 m on the equator and half that at 60°, since Mercator stretches by 1 /
// cos(latitude).
double metersPerMapPointAtLatitude(double latitude)
{
    return 2 * M_PI * 6378137.0 * std::cos(latitude * M_PI / 180.0) / kMapWorldSize;
}

CoordinateRegion coordinateRegionMakeWithDistance(const Coordinate2D& center, double latitudinalMeters,
                                                  double longitudinalMeters)
{
    CoordinateRegion r;
    r.center = center;
    r.span.latitudeDelta = std::min(180.0, latitudinalMeters / kMetersPerDegree);
    // A degree of longitude shrinks with the cosine: at 60°, about 111319 m is 1° north to south
    // but 2° east to west. The floor avoids dividing by zero at a pole.
    const double cosLat = std::max(1e-6, std::cos(center.latitude * M_PI / 180.0));
    r.span.longitudeDelta = std::min(360.0, longitudinalMeters / (kMetersPerDegree * cosLat));
    return r;
}

MapRect mapRectForCoordinateRegion(const CoordinateRegion& region)
{
    const double top = std::clamp(region.center.latitude + region.span.latitudeDelta / 2, -90.0, 90.0);
    const double bottom = std::clamp(region.center.latitude - region.span.latitudeDelta / 2, -90.0, 90.0);
    // A centre at 170° with a span of 40° runs from 150° to 190°, past the world's right edge; the
    // width stays 40° that way.
    const double left = region.center.longitude - region.span.longitudeDelta / 2;
    const double right = region.center.longitude + region.span.longitudeDelta / 2;
    const MapPoint a = mapPointForCoordinate({top, left});
    const MapPoint b = mapPointForCoordinate({bottom, right});
    return MapRect{{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::abs(b.x - a.x), std::abs(b.y - a.y)}};
}

CoordinateRegion coordinateRegionForMapRect(const MapRect& rect)
{
    const Coordinate2D topLeft = coordinateForMapPoint(rect.origin);
    const Coordinate2D bottomRight = coordinateForMapPoint({rect.maxX(), rect.maxY()});
    CoordinateRegion r;
    // The middle on the plane, not the mean of the latitudes: for the northern half of the world
    // it is about 66.5°, not 42.5°. Converting a region to a rect and back can therefore move its
    // centre.
    r.center = coordinateForMapPoint({rect.midX(), rect.midY()});
    r.span.latitudeDelta = topLeft.latitude - bottomRight.latitude;
    r.span.longitudeDelta = rect.size.width / kMapWorldSize * 360.0;
    return r;
}

} // namespace platform
