#include "tools/fixture-service/demo/feed.h"

#include "tools/fixture-service/FixtureService.h"
#include "tools/fixture-service/demo/accounts.h"
#include "tools/fixture-service/demo/helpers.h"
#include "tools/fixture-service/demo/wall.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QTimeZone>

namespace fixture {

namespace {

using namespace feed_demo;

// The feed's newest day; each later day is one or two days earlier.
const QDate kNewestDay(2014, 6, 14);

// "dd-MM" of the day the item at position `index` of the feed belongs to.
QString dateOf(int index)
{
    int day = 0;
    for (int first = 0; day < int(std::size(kDaySizes)); ++day) {
        first += kDaySizes[day];
        if (index < first)
            break;
    }
    return kNewestDay.addDays(-day - day / 3).toString(QStringLiteral("dd-MM"));
}

QJsonObject feedItem(FixtureService& service, const QJsonObject& item, qint64 member, int index)
{
    const qint64 id = item.value("id").toVariant().toLongLong();
    const QStringList praised = wall_demo::praiseKinds(service, member, id);
    QJsonObject o{{"picId", id},
                  {"friendId", item.value("woid")},
                  {"friendName", item.value("nickName")},
                  {"friendIcon", item.value("woIconUrl")},
                  {"smallPath", item.value("smallpath")},
                  {"picInfo", item.value("info")},
                  {"itemtype", item.value("itemtype")},
                  {"status", item.value("status")},
                  {"strCreateTime", QStringLiteral("%1:%2").arg(9 + index % 12, 2, 10, QLatin1Char('0'))
                                        .arg((index * 17) % 60, 2, 10, QLatin1Char('0'))},
                  {"alreadyMeng", praised.contains(QStringLiteral("1")) ? 1 : 0},
                  {"alreadyDashing", praised.contains(QStringLiteral("0")) ? 1 : 0},
                  {"alreadyLove", praised.contains(QStringLiteral("2 ")) ? 1 : 0}};
    const QJsonObject event = item.value("event").toObject();
    if (!event.isEmpty())
        o.insert("event", QJsonObject{{"icon", event.value("icon")}});
    return o;
}

} // namespace

void installFeedDemo(FixtureService& service)
{
    FixtureService* svc = &service;
    AccountsDemo* accounts = &AccountsDemo::of(service);
    service.setHandler(QStringLiteral("share/friendNew"), [svc, accounts](const DecodedRequest& r) {
        const QJsonObject& b = r.business;
        const qint64 member = idOf(b.value(QStringLiteral("woId")));
        if (!accounts->tokenIsMembers(r, member))
            return Reply::code(113, QStringLiteral("请先登录"));
        if (member == kLonelyMember)
            return Reply::code(209, QStringLiteral("还没有关注任何啵友哦~"));
        const int index = int(idOf(b.value(QStringLiteral("index"))));
        const int num = int(idOf(b.value(QStringLiteral("num"))));
        if (index < 0 || num <= 0)
            return Reply::code(1, QStringLiteral("参数错误"));
        if (index >= kItemCount)
            return Reply::code(211, QStringLiteral("没有更多动态了"));
        const QJsonArray items = wall_demo::gridItems(svc->baseUrl(), QString(), index, std::min(num, kItemCount - index));
        QJsonArray days;
        QJsonObject day;
        QJsonArray news;
        for (int i = 0; i < items.size(); ++i) {
            const QString date = dateOf(index + i);
            if (!news.isEmpty() && day.value("date").toString() != date) {
                day.insert("friendNews", news);
                days.append(day);
                news = QJsonArray();
            }
            day = QJsonObject{{"date", date}};
            news.append(feedItem(*svc, items.at(i).toObject(), member, index + i));
        }
        if (!news.isEmpty()) {
            day.insert("friendNews", news);
            days.append(day);
        }
        return Reply::code(0, QString(), QJsonObject{{"dateFriendNews", days}});
    });
}

} // namespace fixture
