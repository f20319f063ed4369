/*
 * Serves "pic/praiseList" one page at a time. The handler refuses an unknown item, gathers the
 * item's whole praiser list, cuts the requested page out of it and only then looks up a profile
 * for each entry on that page. The viewer's id goes into that lookup, so the friend flag depends
 * on who asks.
 */
#include "tools/fixture-service/demo/praiselist.h"

#include "tools/fixture-service/FixtureService.h"
#include "tools/fixture-service/demo/social.h"
#include "tools/fixture-service/demo/tv.h"
#include "tools/fixture-service/demo/wall.h"

#include <QJsonArray>
#include <QJsonObject>

namespace fixture {

namespace {

using namespace wall_demo;

// Everyone who praised the item: through the service first, newest first,
// then the praisers its page or its TV row names, or those its counts make.
QJsonArray praisersOf(FixtureService& service, qint64 id)
{
    const QString base = service.baseUrl();
    QJsonArray out = servicePraisers(service, id);
    QJsonArray demo;
    // The id range picks the source: wall demo items, then TV rows, and for an id in neither range
    // praisers made from the item's counts.
    if (id >= kPictureItem && id <= kBareItem)
        demo = demoItem(base, id).value("plist").toArray();
    else if (id >= kTvFirst && id <= kTvLast)
        demo = tv_demo::praisers(base, id);
    else
        demo = countedPraisers(base, item(service, id));
    for (const QJsonValue& v : demo)
        out.append(v);
    return out;
}

} // namespace

void installPraiseListDemo(FixtureService& service)
{
    FixtureService* svc = &service;
    service.setHandler(QStringLiteral("pic/praiseList"), [svc](const DecodedRequest& r) {
        const qint64 id = r.business.value("picId").toVariant().toLongLong();
        if (!knownItem(*svc, id))
            return Reply::code(1, QStringLiteral("内容不存在"));
        const qint64 viewer = r.business.value("woId").toVariant().toLongLong();
        const QJsonArray praisers = praisersOf(*svc, id);
        const int start = r.business.value("start").toVariant().toInt();
        const int num = r.business.value("num").toVariant().toInt();
        QJsonArray items;
        // A negative start counts as 0, and a missing num reads as 0 and gives an empty page. With
        // 4 praisers, start 2 and num 3 yield entries 2 and 3.
        for (int i = qMax(0, start); i < praisers.size() && items.size() < num; ++i) {
            QJsonObject entry = praisers.at(i).toObject();
            const QJsonObject m = communityMember(*svc, entry.value("pwoid").toVariant().toLongLong(), viewer);
            // Inserting an undefined value removes the key, so a field the profile lacks
            // disappears from the entry.
            entry.insert("nickName", m.value("name"));
            entry.insert("sex", m.value("sex"));
            entry.insert("familyName", m.value("family"));
            entry.insert("agemonth", m.value("agemonth"));
            entry.insert("cityName", m.value("cityName"));
            // toInt turns a missing flag into 0, so this key is present in each entry.
            entry.insert("isMyFriend", m.value("isMyFriend").toInt());
            items << entry;
        }
        return Reply::code(0, QString(), {{"data", QJsonObject{{"items", items}}}});
    });
}

} // namespace fixture
