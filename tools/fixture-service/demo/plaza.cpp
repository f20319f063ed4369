/*
 * Answers paged lists of wall items and of members' favourites, computed from ids and offsets with
 * nothing stored here. The tagged lists take a slice of the wall's grid, while favourites derive
 * wall ids from the member's id. The two favourites handlers share one builder and differ in the
 * check before it: one needs the named member's session token, the other just a positive id.
 */
#include "tools/fixture-service/demo/plaza.h"
#include "tools/fixture-service/FixtureService.h"
#include "tools/fixture-service/demo/accounts.h"
#include "tools/fixture-service/demo/helpers.h"
#include "tools/fixture-service/demo/wall.h"

#include <QJsonArray>
#include <QJsonObject>

namespace fixture {

namespace plaza_demo {
// The demo member is tested first, as the formula would give 10086 only 7. Member 1001 has
// remainder 2 and so 27 favourites.
int favouriteCount(qint64 woId)
{
    if (woId == 10086)
        return 40;
    if (woId <= 0 || woId % 5 == 0)
        return 0;
    return 7 + int(woId % 3) * 10;
}

// Renames the wall item's fields for the album row. "event" is left out, not sent as null, when
// the item has none.
QJsonObject albumPhoto(FixtureService& service, qint64 id)
{
    const QJsonObject item = wall_demo::item(service, id);
    QJsonObject photo{{"picId", id},
                      {"smallPath", item.value("smallpath")},
                      {"itemtype", item.value("itemtype")},
                      {"status", item.value("status")}};
    if (item.contains("event"))
        photo.insert("event", item.value("event"));
    return photo;
}
} // namespace plaza_demo

namespace {

// Items of a list that holds `total` of the catalogue's items of `kinds`.
QJsonObject tagged(const QString& base, const QString& kinds, int total, const QJsonObject& b)
{
    const int start = qMax(0, intOf(b.value("start"), 0));
    const int num = qBound(0, intOf(b.value("num"), 10), 50);
    QJsonArray items;
    // Cuts the page at `total`: with 25 items, start 20 and num 10 ask for 5, and start 30 asks
    // for 0 rather than a negative count.
    for (const QJsonValue& v : wall_demo::gridItems(base, kinds, start, qMax(0, qMin(num, total - start)))) {
        QJsonObject item = v.toObject();
        // Adds the camel-case key beside the lower-case one, which stays in the item.
        item.insert("smallPath", item.value("smallpath"));
        items.append(item);
    }
    return QJsonObject{{"bstatus", QJsonObject{{"code", 0}, {"desc", ""}}}, {"data", QJsonObject{{"items", items}}}};
}

// A member's favourites from offset "index", as the album rows read them.
QJsonObject favourites(FixtureService& service, qint64 woId, const QJsonObject& b)
{
    const int index = qMax(0, intOf(b.value("index"), 0));
    const int num = qBound(0, intOf(b.value("num"), 18), 50);
    const int total = plaza_demo::favouriteCount(woId);
    QJsonArray photos;
    for (int i = index; i < total && photos.size() < num; ++i) {
        // Starts at a place set by the member's id and moves on 7 items at a time, with the
        // remainder keeping the id inside the grid. Ids of 0 or less do not get here, since their
        // total is 0.
        const qint64 id = wall_demo::kGridFirst + (woId + 7 * i) % wall_demo::kGridCount;
        photos.append(plaza_demo::albumPhoto(service, id));
    }
    return QJsonObject{{"bstatus", QJsonObject{{"code", 0}, {"desc", ""}}}, {"photos", photos}};
}

} // namespace

void installPlazaDemo(FixtureService& service)
{
    FixtureService* svc = &service;
    service.setHandler(QStringLiteral("common/pdPics"), [svc](const DecodedRequest& r) {
        return Reply::json(tagged(svc->baseUrl(), QString(), plaza_demo::kPairingCount, r.business));
    });
    service.setHandler(QStringLiteral("common/lyPics"), [svc](const DecodedRequest& r) {
        return Reply::json(tagged(svc->baseUrl(), QStringLiteral("pic,video"), plaza_demo::kAdoptionCount, r.business));
    });
    AccountsDemo* accounts = &AccountsDemo::of(service);
    service.setHandler(QStringLiteral("share/myFavorite"), [svc, accounts](const DecodedRequest& r) {
        const qint64 woId = idOf(r.business.value("woId"));
        // A token that is not this member's gets code 10 before the list is built.
        if (!accounts->tokenIsMembers(r, woId))
            return Reply::code(10, QStringLiteral("请先登录"));
        return Reply::json(favourites(*svc, woId, r.business));
    });
    service.setHandler(QStringLiteral("share/myFriendFavorite"), [svc](const DecodedRequest& r) {
        const qint64 woId = idOf(r.business.value("woId"));
        if (woId <= 0)
            return Reply::code(1, QStringLiteral("用户不存在"));
        return Reply::json(favourites(*svc, woId, r.business));
    });
}

} // namespace fixture
