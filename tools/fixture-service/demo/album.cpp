#include "tools/fixture-service/demo/album.h"
#include "tools/fixture-service/FixtureService.h"
#include "tools/fixture-service/demo/accounts.h"
#include "tools/fixture-service/demo/plaza.h"
#include "tools/fixture-service/demo/publish.h"
#include "tools/fixture-service/demo/wall.h"

#include <QJsonArray>
#include <QJsonObject>

namespace fixture {

namespace album_demo {
int albumCount(qint64 woId)
{
    if (woId == 10086)
        return 30;
    if (woId <= 0 || woId % 5 == 0)
        return 0;
    return 4 + int(woId % 4) * 8;
}
} // namespace album_demo

namespace {

// A number the client sends as text or as a number; `fallback` when it is neither.
int albumNumberOf(const QJsonValue& v, int fallback)
{
    bool ok = false;
    const int n = v.toVariant().toInt(&ok);
    return ok ? n : fallback;
}

// The wall item ids of a member's album, in order: the four items every
// album begins with, then generated items picked by the member's id.
QList<qint64> albumIds(qint64 woId)
{
    using namespace album_demo;
    const QList<qint64> head{kReviewVideo, kHeldVideo, kHeldPicture, kEventPicture};
    const int total = albumCount(woId);
    QList<qint64> ids = head.mid(0, total);
    // 7 is prime to the item count, so every step lands on a new item.
    for (int j = 0; ids.size() < total && j < wall_demo::kGridCount; ++j) {
        const qint64 id = wall_demo::kGridFirst + (woId * 3 + 7 * j) % wall_demo::kGridCount;
        if (!head.contains(id))
            ids << id;
    }
    return ids;
}

// A member's album from offset "index", as the album rows read it: what the
// member published first, newest first; deleted items are gone.
QJsonObject album(FixtureService& service, qint64 woId, const QJsonObject& b)
{
    const int index = qMax(0, albumNumberOf(b.value("index"), 0));
    const int num = qBound(0, albumNumberOf(b.value("num"), 18), 50);
    QList<qint64> ids;
    for (const publish_demo::NewItem& item : publish_demo::newItems(service, woId))
        ids << item.id;
    for (qint64 id : albumIds(woId))
        if (!publish_demo::removed(service, true, id))
            ids << id;
    QJsonArray photos;
    for (int i = index; i < ids.size() && photos.size() < num; ++i)
        photos.append(plaza_demo::albumPhoto(service, ids.at(i)));
    return QJsonObject{{"bstatus", QJsonObject{{"code", 0}, {"desc", ""}}}, {"photos", photos}};
}

} // namespace

void installAlbumDemo(FixtureService& service)
{
    FixtureService* svc = &service;
    AccountsDemo* accounts = &AccountsDemo::of(service);
    service.setHandler(QStringLiteral("share/myPhotos"), [svc, accounts](const DecodedRequest& r) {
        const qint64 woId = r.business.value("woId").toVariant().toLongLong();
        // Every call of a logged-in member carries the session: one that has
        // gone is refused, whoever's album is asked.
        if (r.business.contains("token") && accounts->actingMember(r) == 0)
            return Reply::code(10, QStringLiteral("请先登录"));
        if (woId <= 0)
            return Reply::code(1, QStringLiteral("用户不存在"));
        return Reply::json(album(*svc, woId, r.business));
    });
}

} // namespace fixture
