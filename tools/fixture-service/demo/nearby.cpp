/*
 * Answers searches for members near a point by deriving positions instead of storing them. A
 * request rebuilds the candidates around the coordinates it sent: the social demo supplies name,
 * icon and follow state, while the index alone fixes distance, bearing, sex, age and family.
 * Filters run first and the page is cut from what remains, so offsets count matching members. The
 * accounts demo tells who is asking.
 */
#include "tools/fixture-service/demo/nearby.h"
#include "tools/fixture-service/FixtureService.h"
#include "tools/fixture-service/demo/accounts.h"
#include "tools/fixture-service/demo/social.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtMath>

namespace fixture {

namespace nearby_demo {
// Grows with the square of the index, so index order is already nearest first and the search needs
// no sort. Index 0 lies at 120 m, 36 at 39000 m and 37 at 41190 m, so the 40 km filter keeps
// indexes 0 to 36.
int distanceOf(int index) { return 120 + index * index * 30; }
} // namespace nearby_demo

namespace {

constexpr qint64 kFirstMember = 1001;
constexpr double kMetresPerDegree = 111320.0;

struct Family {
    int id;
    const char16_t* name;
    int race;
};

// A few families of the shipped race table, by race.
const Family kNearbyFamilies[] = {{1, u"金毛", 1},     {5, u"泰迪", 1},     {9, u"柴犬", 1},     {17, u"英国短毛猫", 2},
                                  {19, u"布偶猫", 2},   {26, u"虎皮鹦鹉", 3}, {31, u"锦鲤", 4},     {35, u"兔子", 5}};

// Takes a JSON number or a string holding one; a missing value, another type or unreadable text
// gives `fallback`.
double nearbyNumberOf(const QJsonValue& v, double fallback)
{
    if (v.isString()) {
        bool ok = false;
        const double n = v.toString().toDouble(&ok);
        return ok ? n : fallback;
    }
    return v.isDouble() ? v.toDouble() : fallback;
}

QJsonObject nearbyMember(FixtureService* svc, int i, qint64 viewer, double lat, double lng)
{
    const QJsonObject social = socialDemoMember(*svc, kFirstMember + i, viewer);
    // Steps of 3 through 8 families share no factor, so eight members in a row cover the whole
    // table; index 3 takes entry 9 % 8 = 1.
    const Family& family = kNearbyFamilies[(i * 3) % std::size(kNearbyFamilies)];
    const double d = nearby_demo::distanceOf(i);
    // Turning 137.5 degrees per index scatters neighbours around the point instead of lining them
    // up.
    const double bearing = qDegreesToRadians(i * 137.5);
    const double mLat = lat + d * std::cos(bearing) / kMetresPerDegree;
    // A degree of longitude shrinks with the cosine of the latitude; at 60 degrees the same metres
    // need twice the degrees.
    const double mLng = lng + d * std::sin(bearing) / (kMetresPerDegree * std::cos(qDegreesToRadians(lat)));
    return QJsonObject{{"id", QString::number(kFirstMember + i)},
                       {"name", social.value("name")},
                       {"icon", social.value("icon")},
                       {"sex", i % 3 == 0 ? 0 : 1},
                       {"agemonth", (i * 5) % 40},
                       {"raceid", QString::number(family.race)},
                       {"familyid", QString::number(family.id)},
                       {"familyname", QString::fromUtf16(family.name)},
                       {"distance", int(d)},
                       {"geolat", mLat},
                       {"geolong", mLng},
                       {"isfriend", social.value("isMyFriend").toBool() ? 1 : 0}};
}

} // namespace

void installNearbyDemo(FixtureService& service)
{
    FixtureService* svc = &service;
    AccountsDemo* accounts = &AccountsDemo::of(service);
    service.setHandler(QStringLiteral("nearby/search"), [svc, accounts](const DecodedRequest& r) {
        const QJsonObject& b = r.business;
        // The fallback 1000 is outside both ranges, so a missing coordinate fails the check below.
        const double lat = nearbyNumberOf(b.value("geolat"), 1000);
        const double lng = nearbyNumberOf(b.value("geolong"), 1000);
        if (std::abs(lat) > 90 || std::abs(lng) > 180)
            return Reply::code(1, QStringLiteral("位置不对"));
        const int startValue = int(nearbyNumberOf(b.value("start"), 0));
        // "start" counts from 1, and 0 also means the first page: 0 and 1 give offset 0, 21 gives
        // 20.
        const int first = startValue > 0 ? startValue - 1 : 0;
        const int num = qBound(0, int(nearbyNumberOf(b.value("num"), 20)), 50);
        const int race = int(nearbyNumberOf(b.value("raceId"), -1));
        const int family = int(nearbyNumberOf(b.value("familyId"), -1));
        const int sex = int(nearbyNumberOf(b.value("sex"), -1));
        const bool sameCity = b.value("distance").toString() == QStringLiteral("0,40000");
        const qint64 viewer = accounts->actingMember(r);
        QJsonArray all;
        for (int i = 0; i < nearby_demo::kMembers; ++i) {
            const QJsonObject m = nearbyMember(svc, i, viewer, lat, lng);
            if (race > 0 && m.value("raceid").toString().toInt() != race)
                continue;
            if (family > 0 && m.value("familyid").toString().toInt() != family)
                continue;
            // Sex 0 is a real value, so unlike race and family only a negative number means no
            // filter.
            if (sex >= 0 && m.value("sex").toInt() != sex)
                continue;
            if (sameCity && m.value("distance").toInt() > 40000)
                continue;
            all.append(m);
        }
        QJsonArray users;
        for (int i = first; i < all.size() && users.size() < num; ++i)
            users.append(all.at(i));
        return Reply::code(0, QString(), QJsonObject{{"data", QJsonObject{{"users", users}}}});
    });
}

} // namespace fixture
