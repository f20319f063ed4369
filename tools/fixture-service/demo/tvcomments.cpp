/*
 * Serves the comment list of a wall or TV item. Each request builds the whole list anew: generated
 * rows for the first ten TV ids, nothing for the later ones, and for other ids the rows held in
 * the demo item. comments_demo::layOverList then works on that list in place, and the handler cuts
 * its page from the result, so "start" counts rows of the finished list.
 */
#include "tools/fixture-service/demo/tvcomments.h"

#include "tools/fixture-service/FixtureService.h"
#include "tools/fixture-service/demo/comments.h"
#include "tools/fixture-service/demo/social.h"
#include "tools/fixture-service/demo/wall.h"

#include <QJsonArray>
#include <QJsonObject>

namespace fixture {

namespace {

using namespace wall_demo;

constexpr qint64 kLastWithComments = kTvFirst + 9;

// Comment ids of an item: item id * 100 + the row.
QJsonArray tvComments(const FixtureService& service, qint64 item)
{
    static const char* const texts[] = {"跑得好快[哈哈]", "这是什么品种呀？", "[可爱][可爱]太萌了",
                                        "我家的也这样，每天都要出去疯一圈才肯回家[偷笑]", "求视频里的玩具链接",
                                        "好想抱抱[桃心]", "哈哈哈笑死我了[哈哈][哈哈]"};
    QJsonArray out;
    // Gives 3 to 7 rows: 7001 % 5 is 1, so item 7001 has 4. The count must stay at 100 or below,
    // or the row ids would run into the next item's.
    const int count = 3 + int(item % 5);
    for (int k = 0; k < count; ++k) {
        const qint64 who = 1001 + (item * 3 + k * 7) % 60;
        const QJsonObject m = socialDemoMember(service, who, 0);
        QJsonObject c{{"id", item * 100 + k},
                      {"cwoid", who},
                      {"nickName", m.value("name")},
                      {"woIconUrl", m.value("icon")},
                      {"content", QString::fromUtf8(texts[(item + k) % 7])},
                      {"createtime", 1401580800000LL + (item - kTvFirst) * 86400000LL + k * 600000LL},
                      {"picid", item},
                      {"pcmid", 0}};
        // Every third row answers the row before it.
        if (k % 3 == 2) {
            // Rows 2 and 5 are the replies, so the row before is already in the list and is never
            // a reply itself. "pcmid" holds that row's id here.
            const QJsonObject before = out.at(k - 1).toObject();
            c.insert("pcmid", before.value("id"));
            c.insert("oriNickName", before.value("nickName"));
            c.insert("oriWoId", before.value("cwoid"));
        }
        out << c;
    }
    return out;
}

} // namespace

QJsonArray tv_demo::comments(const FixtureService& service, qint64 item)
{
    // A wall item's are those its page gives.
    QJsonArray all = item >= kTvFirst && item <= kLastWithComments ? tvComments(service, item)
                     : item >= kTvFirst && item <= kTvLast    ? QJsonArray()
                                                              : demoItem(service.baseUrl(), item).value("clist").toArray();
    comments_demo::layOverList(service, item, all);
    return all;
}

void installTvCommentsDemo(FixtureService& service)
{
    FixtureService* svc = &service;
    service.setHandler(QStringLiteral("pic/commentList"), [svc](const DecodedRequest& r) {
        const qint64 id = r.business.value("picId").toVariant().toLongLong();
        if (!knownItem(*svc, id))
            return Reply::code(1, QStringLiteral("内容不存在"));
        const QJsonArray all = tv_demo::comments(*svc, id);
        // A negative start counts as 0. A start past the end, or a num of 0 or none, gives an
        // empty page with code 0.
        const int start = qMax(0, r.business.value("start").toVariant().toInt());
        const int num = r.business.value("num").toVariant().toInt();
        QJsonArray items;
        for (int i = start; i < all.size() && items.size() < num; ++i)
            items << all.at(i);
        return Reply::code(0, QString(), {{"data", QJsonObject{{"items", items}}}});
    });
}

} // namespace fixture
