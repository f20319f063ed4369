#pragma once
#include <algorithm>
#include <cmath>

#include "platform/media/Location.h"

namespace platform {

// Spherical Mercator "map points": the whole world is a square of
// kMapWorldSize points, x growing east from 180°W, y growing south from
// the northern cut-off (about 85.05°N).
inline constexpr double kMapWorldSize = 268435456.0;
inline constexpr double kMaxMercatorLatitude = 85.05112877980659;

struct MapPoint {
    double x = 0.0;
    double y = 0.0;
};

struct MapSize {
    double width = 0.0;
    double height = 0.0;
};

struct MapRect {
    MapPoint origin;
    MapSize size;

    double minX() const { return origin.x; }
    double minY() const { return origin.y; }
    double maxX() const { return origin.x + size.width; }
    double maxY() const { return origin.y + size.height; }
    double midX() const { return origin.x + size.width / 2; }
    double midY() const { return origin.y + size.height / 2; }
    bool isEmpty() const { return size.width <= 0 || size.height <= 0; }
    bool contains(const MapPoint& p) const { return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY(); }
    bool intersects(const MapRect& o) const
    {
        return minX() < o.maxX() && o.minX() < maxX() && minY() < o.maxY() && o.minY() < maxY();
    }
    MapRect insetBy(double dx, double dy) const
    {
        return MapRect{{origin.x + dx, origin.y + dy}, {size.width - 2 * dx, size.height - 2 * dy}};
    }
};

struct CoordinateSpan {
    double latitudeDelta = 0.0;
    double longitudeDelta = 0.0;
};

struct CoordinateRegion {
    Coordinate2D center;
    CoordinateSpan span;
};

MapPoint mapPointForCoordinate(const Coordinate2D& coordinate);
Coordinate2D coordinateForMapPoint(const MapPoint& point);
MapRect mapRectWorld();
MapRect mapRectUnion(const MapRect& a, const MapRect& b);
// A rect of zero size around one point, for building unions.
MapRect mapRectForPoint(const MapPoint& p);
double metersPerMapPointAtLatitude(double latitude);
// A region of the given extent in metres north-south and east-west.
CoordinateRegion coordinateRegionMakeWithDistance(const Coordinate2D& center, double latitudinalMeters,
                                                  double longitudinalMeters);
MapRect mapRectForCoordinateRegion(const CoordinateRegion& region);
CoordinateRegion coordinateRegionForMapRect(const MapRect& rect);

} // namespace platform
