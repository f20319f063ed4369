// Conversions between WGS-84, GCJ-02 and BD-09 against published values.
#include "core/location/GeoConvert.h"

#include <gtest/gtest.h>

#include <cmath>

using platform::Location;

namespace {

Location at(double latitude, double longitude)
{
    Location l(latitude, longitude);
    l.altitude = 44.0;
    l.course = 90.0;
    return l;
}

struct Reference {
    const char* place;
    double wgsLat, wgsLng, gcjLat, gcjLng, tolerance;
};

// Published pairs of maps' documentation (railway station and square in
// 北京, 苏州 near 上海, 深圳 near 广州, 大连), each to the digits given there.
const Reference kReferences[] = {
    {"北京站", 39.90105, 116.42079, 39.90245, 116.42703, 1e-5},
    {"天安门", 39.90734, 116.39089, 39.908746, 116.397131, 1e-5},
    {"苏州", 31.280844, 120.596931, 31.278648624428175, 120.60109998322247, 1e-6},
    {"深圳", 22.59682824722656, 114.12004399199218, 22.59414209, 114.1251447, 1e-6},
    {"大连", 39.06008011621094, 121.78199886425783, 39.061111, 121.787113, 1e-6},
};

} // namespace

TEST(GeoConvert, EarthToMarsMatchesPublishedPairs)
{
    for (const Reference& r : kReferences) {
        SCOPED_TRACE(r.place);
        const Location mars = GeoConvert::locationMarsFromEarth(at(r.wgsLat, r.wgsLng));
        EXPECT_NEAR(mars.coordinate.latitude, r.gcjLat, r.tolerance);
        EXPECT_NEAR(mars.coordinate.longitude, r.gcjLng, r.tolerance);
        // Everything but the coordinate is the receiver's.
        EXPECT_EQ(mars.altitude, 44.0);
        EXPECT_EQ(mars.course, 90.0);
        EXPECT_EQ(mars.horizontalAccuracy, 65.0);
    }
}

TEST(GeoConvert, MarsToEarthInvertsWithinAMetre)
{
    // 乌鲁木齐 lies far west, where the longitude term is largest.
    const Location points[] = {at(39.9, 116.4), at(31.23, 121.47), at(23.13, 113.26), at(43.83, 87.62)};
    for (const Location& wgs : points) {
        const Location back = GeoConvert::locationEarthFromMars(GeoConvert::locationMarsFromEarth(wgs));
        EXPECT_LT(platform::distanceBetween(back.coordinate, wgs.coordinate), 1.0);
    }
    for (const Reference& r : kReferences) {
        SCOPED_TRACE(r.place);
        const Location wgs = GeoConvert::locationEarthFromMars(at(r.gcjLat, r.gcjLng));
        EXPECT_NEAR(wgs.coordinate.latitude, r.wgsLat, std::max(r.tolerance, 1e-5));
        EXPECT_NEAR(wgs.coordinate.longitude, r.wgsLng, std::max(r.tolerance, 1e-5));
    }
}

TEST(GeoConvert, MarsToEarthNearTheBoxEdgesFindsThePointInside)
{
    // Each lies inside the box, near an edge, and its offsets carry its
    // GCJ-02 position outside it (east and north by hundreds of metres).
    struct Case {
        const char* edge;
        double lat, lng;
    };
    const Case cases[] = {{"east", 40.0, 137.832}, {"east", 35.0, 137.8317}, {"north", 55.826, 120.0},
                          {"north-east corner", 55.826, 137.830}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edge);
        const Location wgs = at(c.lat, c.lng);
        ASSERT_FALSE(GeoConvert::outOfChina(c.lat, c.lng));
        const Location mars = GeoConvert::locationMarsFromEarth(wgs);
        ASSERT_TRUE(GeoConvert::outOfChina(mars.coordinate.latitude, mars.coordinate.longitude));
        const Location back = GeoConvert::locationEarthFromMars(mars);
        EXPECT_LT(platform::distanceBetween(back.coordinate, wgs.coordinate), 1.0);
        EXPECT_EQ(back.altitude, 44.0);
    }
    // A GCJ-02 point just inside the west edge whose estimate falls outside
    // the box is nobody's conversion: it stays where it is.
    const Location west = at(30.0, 72.006);
    EXPECT_EQ(GeoConvert::locationEarthFromMars(west).coordinate, west.coordinate);
}

TEST(GeoConvert, OutsideChinaNothingMoves)
{
    for (const Location& l : {at(48.85, 2.35), at(0.5, 110.0), at(56.0, 120.0), at(30.0, 72.0), at(30.0, 138.0)}) {
        EXPECT_EQ(GeoConvert::locationMarsFromEarth(l).coordinate, l.coordinate);
        EXPECT_EQ(GeoConvert::locationEarthFromMars(l).coordinate, l.coordinate);
    }
}

TEST(GeoConvert, BaiduRoundTripStaysWithinAMetre)
{
    for (const Location& mars : {at(39.908746, 116.397131), at(31.2304, 121.4737), at(43.8256, 87.6168)}) {
        const Location baidu = GeoConvert::locationBaiduFromMars(mars);
        // BD-09 sits a few hundred metres north-east of GCJ-02.
        EXPECT_GT(baidu.coordinate.latitude, mars.coordinate.latitude);
        EXPECT_GT(baidu.coordinate.longitude, mars.coordinate.longitude);
        EXPECT_GT(platform::distanceBetween(baidu.coordinate, mars.coordinate), 300.0);
        const Location back = GeoConvert::locationMarsFromBaidu(baidu);
        EXPECT_LT(platform::distanceBetween(back.coordinate, mars.coordinate), 1.0);
    }
}

TEST(GeoConvert, BaiduOfTiananmenMatchesItsPublishedPosition)
{
    // 天安门 on the BD-09 maps: 39.915, 116.404 (to three digits).
    const Location baidu = GeoConvert::locationBaiduFromMars(at(39.908746, 116.397131));
    EXPECT_NEAR(baidu.coordinate.latitude, 39.915, 1e-3);
    EXPECT_NEAR(baidu.coordinate.longitude, 116.404, 1e-3);
}

TEST(GeoConvert, SquareRootTermTakesTheWholeNumberPart)
{
    // Between longitudes 104 and 106 the term is 0: no square-root cusp at 105.
    const GeoConvert::Offsets atCentre = GeoConvert::marsOffsets(30.0, 105.0);
    const GeoConvert::Offsets nearCentre = GeoConvert::marsOffsets(30.0, 105.0 + 1e-12);
    EXPECT_NEAR(atCentre.dLat, nearCentre.dLat, 2e-13);
    EXPECT_NEAR(atCentre.dLng, nearCentre.dLng, 2e-13);
    // It steps where |x| reaches a whole number (√11 to √12 at x = 12).
    const GeoConvert::Offsets below = GeoConvert::marsOffsets(30.0, 117.0 - 1e-9);
    const GeoConvert::Offsets at = GeoConvert::marsOffsets(30.0, 117.0);
    EXPECT_GT(std::fabs(at.dLat - below.dLat), 1e-7);
    EXPECT_GT(std::fabs(at.dLng - below.dLng), 1e-7);
}
