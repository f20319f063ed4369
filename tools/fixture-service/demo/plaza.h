#pragma once
#include <QJsonObject>
#include <QString>

namespace fixture {
class FixtureService;

// The plaza's lists over the wall's generated items: pairing ("common/pdPics",
// 25 items) and adoption ("common/lyPics", 17 pictures and videos) by item
// offset, and the favourites of a member ("share/myFavorite" for the member
// whose session token it is, "share/myFriendFavorite" for anyone) as album
// items by offset.
void installPlazaDemo(FixtureService& service);

namespace plaza_demo {
constexpr int kPairingCount = 25;
constexpr int kAdoptionCount = 17;
// How many favourites a member has: 40 for the demo member 10086, none for
// ids ending in 0 or 5, else 7 + (id % 3) * 10.
int favouriteCount(qint64 woId);
// Wall item `id` as an album row reads it ("picId", "smallPath", "itemtype",
// "status" and its "event").
QJsonObject albumPhoto(FixtureService& service, qint64 id);
} // namespace plaza_demo

} // namespace fixture
