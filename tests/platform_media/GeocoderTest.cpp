/*
 * Checks how city rows are parsed and bounded, and how a coordinate becomes either one placemark
 * or an error. Most lookups go through geocode(), which starts a request, asserts that the
 * completion has not yet run, and then waits for it. The cancellation test calls the geocoder
 * directly, because it has to act between the request and its completion.
 */
#include <gtest/gtest.h>

#include "platform/media/CityTable.h"
#include "platform/media/Geocoder.h"
#include "tests/support/TestSupport.h"

using namespace platform;
using testing_support::waitFor;

namespace {

// done is kept apart from the other two fields so that the wait ends on the completion itself,
// whatever it carries.
struct GeocodeResult {
    bool done = false;
    QList<Placemark> placemarks;
    std::optional<GeocodeError> error;
};

GeocodeResult geocode(Geocoder& geocoder, double lat, double lng)
{
    GeocodeResult r;
    // The lambda fills r by reference, so r is returned only after the wait below.
    geocoder.reverseGeocodeLocation(Location(lat, lng), [&r](const QList<Placemark>& p,
                                                             const std::optional<GeocodeError>& e) {
        r.done = true;
        r.placemarks = p;
        r.error = e;
    });
    EXPECT_FALSE(r.done) << "the completion must come later, not inside the call";
    EXPECT_TRUE(waitFor([&] { return r.done; }, 2000));
    return r;
}

} // namespace

TEST(CityTable, ShippedTableCoversEveryProvince)
{
    const CityTable& table = CityTable::shared();
    ASSERT_GT(table.cities().size(), 300);
    // The set folds repeated names, so its size counts distinct provinces, while capitals counts
    // flagged rows.
    QSet<QString> provinces;
    int capitals = 0;
    for (const City& c : table.cities()) {
        provinces.insert(c.province);
        capitals += c.capital ? 1 : 0;
        EXPECT_TRUE(c.coordinate.isValid()) << c.name.toStdString();
        // Everything lies in China's bounding box.
        EXPECT_GT(c.coordinate.latitude, 15.0) << c.name.toStdString();
        EXPECT_LT(c.coordinate.latitude, 54.0) << c.name.toStdString();
        EXPECT_GT(c.coordinate.longitude, 73.0) << c.name.toStdString();
        EXPECT_LT(c.coordinate.longitude, 135.5) << c.name.toStdString();
    }
    EXPECT_EQ(provinces.size(), 34);
    EXPECT_EQ(capitals, 34);
}

TEST(CityTable, BrokenLinesAreSkipped)
{
    // Two of the six lines survive. The comment line goes, "broken" has too few fields, "abc" is
    // no number, and latitude 95.0 is beyond 90. The last line has no capital column, which reads
    // as false.
    const CityTable t = CityTable::fromCsv("# comment\n甲市,甲省,30.0,120.0,1\nbroken\n乙市,乙省,abc,1\n"
                                           "丙市,丙省,95.0,120.0,0\n丁市,丁省,31.0,121.0\n");
    ASSERT_EQ(t.cities().size(), 2);
    EXPECT_EQ(t.cities()[0].name, QStringLiteral("甲市"));
    EXPECT_TRUE(t.cities()[0].capital);
    EXPECT_EQ(t.cities()[1].name, QStringLiteral("丁市"));
    EXPECT_FALSE(t.cities()[1].capital);
    // A file that cannot be opened gives an empty table.
    EXPECT_TRUE(CityTable::fromFile(QStringLiteral("/nonexistent/cities.csv")).isEmpty());
}

struct GeocodeCase {
    const char* what;
    double lat;
    double lng;
    const char* locality; // nullptr: no result
    const char* province;
};

class GeocoderCases : public ::testing::TestWithParam<GeocodeCase> {};

TEST_P(GeocoderCases, FindsTheNearestCityWithin100Km)
{
    const GeocodeCase& c = GetParam();
    Geocoder geocoder;
    const GeocodeResult r = geocode(geocoder, c.lat, c.lng);
    // A null locality marks a case that must fail; returning here keeps the placemark checks away
    // from an empty list.
    if (!c.locality) {
        EXPECT_TRUE(r.placemarks.isEmpty());
        ASSERT_TRUE(r.error.has_value());
        EXPECT_EQ(r.error->code, GeocodeError::NoResult);
        return;
    }
    ASSERT_FALSE(r.error.has_value());
    ASSERT_EQ(r.placemarks.size(), 1);
    EXPECT_EQ(r.placemarks[0].locality, QString::fromUtf8(c.locality));
    EXPECT_EQ(r.placemarks[0].administrativeArea, QString::fromUtf8(c.province));
    EXPECT_EQ(r.placemarks[0].country, QStringLiteral("中国"));
}

// The airport lies about 33 km from People's Square, so it still resolves to Shanghai. The last
// three points have no listed city within 100 km.
INSTANTIATE_TEST_SUITE_P(
    Places, GeocoderCases,
    ::testing::Values(GeocodeCase{"people's square", 31.2304, 121.4737, "上海市", "上海市"},
                      GeocodeCase{"pudong airport", 31.1443, 121.8083, "上海市", "上海市"},
                      GeocodeCase{"tiananmen", 39.9087, 116.3975, "北京市", "北京市"},
                      GeocodeCase{"west lake", 30.2425, 120.1490, "杭州市", "浙江省"},
                      GeocodeCase{"shenzhen bay", 22.5000, 113.9500, "深圳市", "广东省"},
                      GeocodeCase{"urumqi", 43.80, 87.60, "乌鲁木齐市", "新疆维吾尔自治区"},
                      GeocodeCase{"east china sea", 29.0, 125.0, nullptr, nullptr},
                      GeocodeCase{"pacific", 20.0, 150.0, nullptr, nullptr},
                      GeocodeCase{"paris", 48.85, 2.35, nullptr, nullptr}),
    [](const ::testing::TestParamInfo<GeocodeCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "people's
        // square" becomes "people_s_square".
        std::string name = info.param.what;
        for (char& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST(Geocoder, CancelledGeocodeReportsCancellation)
{
    Geocoder geocoder;
    bool done = false;
    std::optional<GeocodeError> error;
    geocoder.reverseGeocodeLocation(Location(31.23, 121.47),
                                    [&](const QList<Placemark>& p, const std::optional<GeocodeError>& e) {
                                        done = true;
                                        error = e;
                                        EXPECT_TRUE(p.isEmpty());
                                    });
    EXPECT_TRUE(geocoder.isGeocoding());
    // Cancelling does not swallow the completion: it still runs, with no placemarks and the
    // Cancelled code.
    geocoder.cancelGeocode();
    ASSERT_TRUE(waitFor([&] { return done; }, 2000));
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->code, GeocodeError::Cancelled);
    EXPECT_FALSE(geocoder.isGeocoding());
}

TEST(Geocoder, InvalidCoordinateHasNoResult)
{
    Geocoder geocoder;
    // Both values are out of range (latitude ends at 90, longitude at 180), yet the error must
    // still arrive through the later completion.
    const GeocodeResult r = geocode(geocoder, 123.0, 500.0);
    ASSERT_TRUE(r.error.has_value());
    EXPECT_TRUE(r.placemarks.isEmpty());
}
