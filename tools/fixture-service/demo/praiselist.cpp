#include "tools/fixture-service/demo/praiselist.h"

#include "tools/fixture-service/FixtureService.h"
#include "tools/fixture-service/demo/social.h"
#include "tools/fixture-service/demo/wall.h"

#include <QJsonArray>
#include <QJsonObject>

namespace fixture {

namespace {

using namespace wall_demo;

// The praisers of an item without a list of its own: up to eight community
// members picked by the id, each with one kind.
QJsonArray generatedPraisers(const QString& base, qint64 id)
{
    QJsonArray out;
    const int count = int(id % 9);
    for (int k = 0; k < count; ++k) {
        const qint64 who = 1001 + (id * 7 + k * 11) % 60;
        const int kind = int((id + k) % 3); // 1 萌, 0 帅, 2 喜欢
        out << QJsonObject{{"pwoid", who},
                           {"woIconUrl", QStringLiteral("%1/files/demo/head%2.png").arg(base).arg(1 + who % 6)},
                           {"menttimes", kind == 1 ? 1 : 0},
                           {"dashingtimes", kind == 0 ? 1 : 0},
                           {"lovetimes", kind == 2 ? 1 : 0},
                           {"createtime", 1401580800000LL + k * 60000}};
    }
    return out;
}

} // namespace

void installPraiseListDemo(FixtureService& service)
{
    FixtureService* svc = &service;
    service.setHandler(QStringLiteral("pic/praiseList"), [svc](const DecodedRequest& r) {
        const QString base = svc->baseUrl();
        const qint64 id = r.business.value("picId").toVariant().toLongLong();
        if (!knownItem(*svc, id))
            return Reply::code(1, QStringLiteral("内容不存在"));
        const qint64 viewer = r.business.value("woId").toVariant().toLongLong();
        // The detail items list the praisers their page shows.
        const bool named = id >= kPictureItem && id <= kBareItem;
        const QJsonArray praisers = named ? demoItem(base, id).value("plist").toArray() : generatedPraisers(base, id);
        const int start = r.business.value("start").toVariant().toInt();
        const int num = r.business.value("num").toVariant().toInt();
        QJsonArray items;
        for (int i = qMax(0, start); i < praisers.size() && items.size() < num; ++i) {
            QJsonObject entry = praisers.at(i).toObject();
            const QJsonObject m = communityMember(*svc, entry.value("pwoid").toVariant().toLongLong(), viewer);
            entry.insert("nickName", m.value("name"));
            entry.insert("sex", m.value("sex"));
            entry.insert("familyName", m.value("family"));
            entry.insert("agemonth", m.value("agemonth"));
            entry.insert("cityName", m.value("cityName"));
            entry.insert("isMyFriend", m.value("isMyFriend").toInt());
            items << entry;
        }
        return Reply::code(0, QString(), {{"data", QJsonObject{{"items", items}}}});
    });
}

} // namespace fixture
