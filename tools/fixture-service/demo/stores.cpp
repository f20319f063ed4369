/*
 * Makes a fixed list of pet stores out of two city seeds and answers area lookups and paged
 * searches from it. The list is built once, on first use, and stays unchanged, so the rest of the
 * code can hold plain pointers into it. A search filters the list, sorts the whole result, then
 * cuts one page and turns its rows into JSON. Points are kept in WGS-84 and converted to BD-09
 * both for measuring and for sending, so a distance agrees with the coordinates sent beside it.
 */
#include "tools/fixture-service/demo/stores.h"
#include "tools/fixture-service/FixtureService.h"
#include "tools/fixture-service/demo/storereviews.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <limits>

namespace fixture {

namespace stores_demo {

namespace {

// Turns ring metres into degrees when stores are laid out. It differs slightly from what
// `kEarthRadius` implies (about 111195 m per degree), so 300 m laid out northwards measures about
// 299.7 m before the map shifts.
constexpr double kMetresPerDegree = 111320.0;
constexpr double kEarthRadius = 6371000.0;

// `kind` wraps its index by the literal 11, so the array size and that modulus must change
// together.
const char16_t* const kKinds[11] = {u"美容", u"寄养", u"商店", u"医院", u"训练", u"娱乐",
                                     u"托运", u"摄影", u"酒店", u"狗证", u"殡葬"};

// One city's recipe for `makeStore`. The id ranges, `firstId` up to `firstId + count - 1`, must
// not overlap between cities, because `storeById` returns the first match. Here they are 5001 to
// 5045 and 6001 to 6008.
struct CitySeed {
    int areaId;
    const char16_t* district;
    double latitude;
    double longitude;
    int count;
    qint64 firstId;
    // Rings are metres from the city point: Beijing's run from 300 to 300 + 44 * 220 = 9980,
    // Shanghai's from 500 to 6800.
    double firstRing;
    double ringStep;
};

// Beijing has enough stores for three pages; Shanghai a few, further apart.
const CitySeed kCities[] = {{kBeijingAreaId, u"北京市朝阳区", 39.9042, 116.4074, 45, 5001, 300, 220},
                            {kShanghaiAreaId, u"上海市黄浦区", 31.2304, 121.4737, 8, 6001, 500, 900}};

// The double modulo keeps a negative index in range too. `makeStore` passes up to `i + 4`, so 13
// wraps to entry 2.
QString kind(int i) { return QString::fromUtf16(kKinds[((i % 11) + 11) % 11]); }

// Derives each field from `i` by arithmetic alone, without randomness, so a store looks the same
// on each run. The different moduli mix the special cases across the list.
DemoStore makeStore(const CitySeed& city, int i)
{
    DemoStore s;
    s.id = city.firstId + i;
    s.areaId = city.areaId;
    s.name = QStringLiteral("啵啵%1%2号店").arg(kind(i)).arg(i + 1);
    const double ring = city.firstRing + i * city.ringStep;
    // Turning 137.5 degrees per store while the ring grows gives a spiral that scatters neighbours
    // around the centre. Bearing 0 points north, as the cosine goes to latitude.
    const double bearing = qDegreesToRadians(i * 137.5);
    s.latitude = city.latitude + ring * std::cos(bearing) / kMetresPerDegree;
    // A degree of longitude shrinks with the cosine of the latitude, to about 85400 m in Beijing.
    // Without that factor the rings would be squashed from east to west.
    s.longitude = city.longitude + ring * std::sin(bearing) / (kMetresPerDegree * std::cos(qDegreesToRadians(city.latitude)));
    // Of nine consecutive stores, index 4 has no position and index 7 has none but is sent as 0,
    // 0. Both drop out of searches around a point, which leaves 35 of Beijing's 45.
    s.hasPosition = i % 9 != 4 && i % 9 != 7;
    s.sentAsZero = i % 9 == 7;
    s.tags = i % 3 == 0 ? kind(i) + QStringLiteral(",") + kind(i + 4) : kind(i);
    s.praiseRate = (i * 7) % 51;
    s.priceMissing = i % 7 == 6;
    // A real price lies between 30 and 499: `i` = 14 gives 30 + 518 % 470 = 78. A missing price is
    // also stored as 0, so filters and sorting treat both cases alike.
    s.price = s.priceMissing || i % 5 == 3 ? 0 : 30 + (i * 37) % 470;
    s.isAuth = i % 4 == 0;
    s.address = QStringLiteral("%1宠物街%2号").arg(QString::fromUtf16(city.district)).arg(i * 3 + 1);
    return s;
}

// GCJ-02 offsets in degrees, the published transform; the square-root terms
// take the whole-number part of |x|, as the service's maps do.
void marsShift(double latitude, double longitude, double* dLat, double* dLng)
{
    const double a = 6378245.0;
    const double ee = 0.00669342162296594323;
    const double pi = M_PI;
    // The polynomials below are centred on 105° E, 35° N and give metres; the last two statements
    // turn these into degrees with the ellipsoid's radii at this latitude.
    const double x = longitude - 105.0;
    const double y = latitude - 35.0;
    // For longitude 116.4074, `x` is 11.4074 and the root is that of 11, about 3.317 instead of
    // 3.378.
    const double root = std::sqrt(std::floor(std::abs(x)));
    const double wave = (20.0 * std::sin(6.0 * pi * x) + 20.0 * std::sin(2.0 * pi * x)) * 2.0 / 3.0;
    double lat = -100.0 + 2.0 * x + 3.0 * y + 0.2 * y * y + 0.1 * x * y + 0.2 * root + wave;
    lat += (20.0 * std::sin(pi * y) + 40.0 * std::sin(pi * y / 3.0)) * 2.0 / 3.0;
    lat += (160.0 * std::sin(pi * y / 12.0) + 320.0 * std::sin(pi * y / 30.0)) * 2.0 / 3.0;
    double lng = 300.0 + x + 2.0 * y + 0.1 * x * x + 0.1 * x * y + 0.1 * root + wave;
    lng += (20.0 * std::sin(pi * x) + 40.0 * std::sin(pi * x / 3.0)) * 2.0 / 3.0;
    lng += (150.0 * std::sin(pi * x / 12.0) + 300.0 * std::sin(pi * x / 30.0)) * 2.0 / 3.0;
    const double rad = qDegreesToRadians(latitude);
    const double magic = 1.0 - ee * std::sin(rad) * std::sin(rad);
    const double sqrtMagic = std::sqrt(magic);
    *dLat = lat * 180.0 / ((a * (1.0 - ee)) / (magic * sqrtMagic) * pi);
    *dLng = lng * 180.0 / (a / sqrtMagic * std::cos(rad) * pi);
}

// Haversine distance on a sphere, in metres. Both points must be in the same coordinate system.
double metresBetween(double lat1, double lng1, double lat2, double lng2)
{
    const double p1 = qDegreesToRadians(lat1);
    const double p2 = qDegreesToRadians(lat2);
    const double dp = p2 - p1;
    const double dl = qDegreesToRadians(lng2 - lng1);
    const double h = std::sin(dp / 2) * std::sin(dp / 2) + std::cos(p1) * std::cos(p2) * std::sin(dl / 2) * std::sin(dl / 2);
    // Rounding can lift the root just above 1 for opposite points, where `asin` would return NaN.
    return 2 * kEarthRadius * std::asin(std::min(1.0, std::sqrt(h)));
}

// A number, or a text holding one, as clients send either.
double numberOf(const QJsonValue& v, double fallback)
{
    bool ok = false;
    // A missing key or a text that is no number leaves `ok` false and yields the fallback.
    const double n = v.toVariant().toDouble(&ok);
    return ok ? n : fallback;
}

} // namespace

void baiduFromEarth(double latitude, double longitude, double* baiduLatitude, double* baiduLongitude)
{
    double dLat = 0;
    double dLng = 0;
    marsShift(latitude, longitude, &dLat, &dLng);
    const double marsLat = latitude + dLat;
    const double marsLng = longitude + dLng;
    const double k = M_PI * 3000.0 / 180.0;
    // BD-09 is made in polar form: radius and angle of the GCJ-02 point each get a small ripple,
    // then fixed offsets are added. Latitude is the y axis here, hence the sine for latitude
    // afterwards.
    const double z = std::hypot(marsLng, marsLat) + 0.00002 * std::sin(marsLat * k);
    const double theta = std::atan2(marsLat, marsLng) + 0.000003 * std::cos(marsLng * k);
    *baiduLatitude = z * std::sin(theta) + 0.006;
    *baiduLongitude = z * std::cos(theta) + 0.0065;
}

const QList<DemoStore>& demoStores()
{
    // A function-local static is initialised once, even with several threads calling, and is const
    // afterwards. Pointers from `storeById` and in `Found` rely on its elements staying put.
    static const QList<DemoStore> stores = [] {
        QList<DemoStore> out;
        for (const CitySeed& city : kCities)
            for (int i = 0; i < city.count; ++i)
                out << makeStore(city, i);
        return out;
    }();
    return stores;
}

const DemoStore* storeById(qint64 id)
{
    for (const DemoStore& s : demoStores())
        if (s.id == id)
            return &s;
    return nullptr;
}

QList<DemoStore> storesOfCity(int areaId)
{
    QList<DemoStore> out;
    for (const DemoStore& s : demoStores())
        if (s.areaId == areaId)
            out << s;
    return out;
}

} // namespace stores_demo

namespace {

using stores_demo::DemoStore;

struct Found {
    const DemoStore* store;
    double distance; // metres; negative: none
};

// `position` is the row's index in the whole sorted result, not in the page, so the same rows lack
// a distance however the client pages. In a city search, positions 10, 21 and 32 omit the key and
// the others send -1.
QJsonObject storeRecord(FixtureService* svc, const Found& f, int position)
{
    const DemoStore& s = *f.store;
    QJsonObject o{{"storeId", s.id},
                  {"storeName", s.name},
                  {"storeLogo", QStringLiteral("%1/files/demo/head%2.png").arg(svc->baseUrl()).arg(s.id % 6 + 1)},
                  {"tags", s.tags},
                  {"praiseRate", storereviews_demo::scoreOf(*svc, QString::number(s.id), s.praiseRate)},
                  {"address", s.address},
                  {"isAuth", s.isAuth ? 1 : 0}};
    // Three cases reach the client: a real BD-09 point, a pair of zeros, or no position keys.
    if (s.hasPosition) {
        double lat = 0;
        double lng = 0;
        stores_demo::baiduFromEarth(s.latitude, s.longitude, &lat, &lng);
        o.insert("geolat", lat);
        o.insert("geolong", lng);
    } else if (s.sentAsZero) {
        o.insert("geolat", 0);
        o.insert("geolong", 0);
    }
    // A few records come without a distance at all.
    if (f.distance >= 0)
        o.insert("distance", int(std::lround(f.distance)));
    else if (position % 11 != 10)
        o.insert("distance", -1);
    if (!s.priceMissing)
        o.insert("price", s.price);
    return o;
}

// Compares whole tags, so a part of a tag does not match.
bool hasTag(const DemoStore& s, const QString& tag) { return s.tags.split(u',').contains(tag); }

void sortFound(QList<Found>& found, const QString& order)
{
    auto byId = [](const Found& a, const Found& b) { return a.store->id < b.store->id; };
    // Sorting by id first and stably afterwards leaves ties in id order, which keeps pages from
    // overlapping. In a city search each distance is -1, so "dist" gives plain id order. Unpriced
    // stores count as 0 and lead "pasc".
    std::stable_sort(found.begin(), found.end(), byId);
    if (order == QStringLiteral("dist"))
        std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.distance < b.distance; });
    else if (order == QStringLiteral("rate"))
        std::stable_sort(found.begin(), found.end(),
                         [](const Found& a, const Found& b) { return a.store->praiseRate > b.store->praiseRate; });
    else if (order == QStringLiteral("pasc"))
        std::stable_sort(found.begin(), found.end(),
                         [](const Found& a, const Found& b) { return a.store->price < b.store->price; });
    else if (order == QStringLiteral("pdesc"))
        std::stable_sort(found.begin(), found.end(),
                         [](const Found& a, const Found& b) { return a.store->price > b.store->price; });
    else
        std::stable_sort(found.begin(), found.end(),
                         [](const Found& a, const Found& b) { return a.store->isAuth && !b.store->isAuth; });
}

Reply search(FixtureService* svc, const DecodedRequest& r)
{
    const QJsonObject& b = r.business;
    // A point needs both keys, and then takes precedence over "cityId".
    const bool around = b.contains("geolat") && b.contains("geolong");
    const double lat = stores_demo::numberOf(b.value("geolat"), 0);
    const double lng = stores_demo::numberOf(b.value("geolong"), 0);
    const QStringList range = b.value("distance").toString().split(u',');
    // "distance" is a text such as "0,5000", whose second part is the radius in metres. Anything
    // without exactly two parts falls back to 40000.
    const double radius = range.size() == 2 ? range.at(1).toDouble() : 40000;
    // Without a usable "cityId" the -1 matches no store, so the result is empty.
    const int areaId = int(stores_demo::numberOf(b.value("cityId"), -1));
    const QString tag = b.value("tag").toString();
    const QStringList price = b.value("price").toString().split(u',');
    const int low = price.value(0).toInt();
    const QString highText = price.value(1);
    // "100,300" limits both ends; "100", "100,0" and "100,不限" leave the top open.
    const bool unbounded = highText.isEmpty() || highText == QStringLiteral("0") || highText == QStringLiteral("不限");
    const int high = unbounded ? std::numeric_limits<int>::max() : highText.toInt();
    const QString keyword = b.value("keyword").toString();
    const int start = qMax(0, int(stores_demo::numberOf(b.value("start"), 0)));
    const int num = qBound(0, int(stores_demo::numberOf(b.value("num"), 20)), 50);

    QList<Found> found;
    for (const DemoStore& s : stores_demo::demoStores()) {
        double distance = -1;
        if (around) {
            if (!s.hasPosition)
                continue;
            double sLat = 0;
            double sLng = 0;
            stores_demo::baiduFromEarth(s.latitude, s.longitude, &sLat, &sLng);
            distance = stores_demo::metresBetween(lat, lng, sLat, sLng);
            if (distance > radius)
                continue;
        } else if (s.areaId != areaId) {
            continue;
        }
        if (!tag.isEmpty() && !hasTag(s, tag))
            continue;
        // Stores without a price pass only when no price limit is set; "0,200" already excludes
        // them.
        if (s.price > 0 ? (s.price < low || s.price > high) : !(low == 0 && unbounded))
            continue;
        if (!keyword.isEmpty() && !s.name.contains(keyword))
            continue;
        found << Found{&s, distance};
    }
    sortFound(found, b.value("order").toString());
    QJsonArray stores;
    // A start past the end gives an empty page, while "totalNum" still counts the whole result.
    // For Beijing unfiltered, start 40 with num 20 returns five stores.
    for (int i = start; i < found.size() && stores.size() < num; ++i)
        stores.append(storeRecord(svc, found.at(i), i));
    return Reply::code(0, QString(),
                       QJsonObject{{"data", QJsonObject{{"stores", stores}, {"totalNum", int(found.size())}}}});
}

} // namespace

void installStoresDemo(FixtureService& service)
{
    // The search handler keeps this pointer, so the service must outlive its handlers.
    FixtureService* svc = &service;
    service.setHandler(QStringLiteral("area/isOpen"), [](const DecodedRequest& r) {
        const QString city = r.business.value("cityName").toString();
        if (city.isEmpty())
            return Reply::code(1, QStringLiteral("请先选择城市"));
        // City names must match exactly, with the 市; the area id goes out as text.
        if (city == QStringLiteral("北京市"))
            return Reply::code(0, QString(), QJsonObject{{"data", QJsonObject{{"areaId", QString::number(stores_demo::kBeijingAreaId)}}}});
        if (city == QStringLiteral("上海市"))
            return Reply::code(0, QString(), QJsonObject{{"data", QJsonObject{{"areaId", QString::number(stores_demo::kShanghaiAreaId)}}}});
        return Reply::code(1, QStringLiteral("该城市的啵啵服务即将开通"));
    });
    service.setHandler(QStringLiteral("store/search"), [svc](const DecodedRequest& r) { return search(svc, r); });
}

} // namespace fixture
