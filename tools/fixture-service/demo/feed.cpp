/*
 * Answers one request with a page of the items published by the members someone follows, grouped
 * by day. The handler checks the token, copies the follows, checks "index" and "num", has the
 * whole feed built as a flat list, and cuts the page from it. Dates and times are fixed as text
 * while the list is built, so grouping only compares neighbouring date strings. Nothing is kept
 * between requests: the feed is rebuilt each time, so a new follow or a new item can shift what a
 * given "index" points at.
 */
#include "tools/fixture-service/demo/feed.h"

#include "tools/fixture-service/FixtureService.h"
#include "tools/fixture-service/demo/accounts.h"
#include "tools/fixture-service/demo/community.h"
#include "tools/fixture-service/demo/helpers.h"
#include "tools/fixture-service/demo/publish.h"
#include "tools/fixture-service/demo/wall.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QMutexLocker>
#include <QSet>
#include <QTimeZone>

namespace fixture {

namespace {

using namespace feed_demo;

// The feed's newest day; each later day is one or two days earlier.
const QDate kNewestDay(2014, 6, 14);

// "dd-MM" of the day the item at position `index` of the feed belongs to.
QString dateOf(int index)
{
    // Counts through the day sizes until the running total passes `index`: index 5 fails 4, passes
    // 4 + 5 = 9, so it is day 1. The term day / 3 adds the two-day gap: day 2 lies two days before
    // the newest, day 3 four days before.
    int day = 0;
    for (int first = 0; day < int(std::size(kDaySizes)); ++day) {
        first += kDaySizes[day];
        if (index < first)
            break;
    }
    return kNewestDay.addDays(-day - day / 3).toString(QStringLiteral("dd-MM"));
}

// An item of the feed, the day it belongs to and its time of day.
struct FeedEntry {
    QJsonObject item;
    QString date;
    QString time;
};

QJsonObject feedItem(FixtureService& service, const FeedEntry& entry, qint64 member)
{
    const QJsonObject& item = entry.item;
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
                  {"strCreateTime", entry.time},
                  {"alreadyMeng", praised.contains(QStringLiteral("1")) ? 1 : 0},
                  {"alreadyDashing", praised.contains(QStringLiteral("0")) ? 1 : 0},
                  {"alreadyLove", praised.contains(QStringLiteral("2 ")) ? 1 : 0}};
    const QJsonObject event = item.value("event").toObject();
    // An item without an event gets no "event" key at all; of an event only the icon is passed on.
    if (!event.isEmpty())
        o.insert("event", QJsonObject{{"icon", event.value("icon")}});
    return o;
}

// The feed of a member who follows `followed`: what they published through
// the service, newest first, on the days they published it, then the first
// kItemCount of the catalogue's items by them.
QList<FeedEntry> feedOf(FixtureService& service, const QSet<qint64>& followed)
{
    QList<FeedEntry> out;
    const QTimeZone china = QTimeZone(8 * 3600);
    for (const publish_demo::NewItem& n : publish_demo::newItems(service, 0)) {
        if (!followed.contains(n.owner))
            continue;
        // The day is taken at UTC+8 rather than in the server's own zone, so the same item falls
        // on the same date wherever the service runs.
        const QDateTime at = QDateTime::fromMSecsSinceEpoch(n.at, china);
        out << FeedEntry{wall_demo::item(service, n.id), at.toString(QStringLiteral("dd-MM")),
                         at.toString(QStringLiteral("HH:mm"))};
    }
    const QJsonArray catalogue = wall_demo::gridItems(service.baseUrl(), QString(), 0, wall_demo::kGridCount);
    int index = 0;
    for (const QJsonValue& v : catalogue) {
        if (index == kItemCount)
            break;
        const QJsonObject item = v.toObject();
        if (!followed.contains(idOf(item.value("woid"))))
            continue;
        // `index` counts only the items kept, so those of members not followed use up no place in
        // a day. It also gives the time: index 13 is 9 + 1 = 10 hours and 221 % 60 = 41 minutes,
        // "10:41".
        out << FeedEntry{item, dateOf(index),
                         QStringLiteral("%1:%2").arg(9 + index % 12, 2, 10, QLatin1Char('0'))
                             .arg((index * 17) % 60, 2, 10, QLatin1Char('0'))};
        ++index;
    }
    return out;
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
        Community& c = Community::of(*svc);
        QSet<qint64> followed;
        {
            // The follows are copied out and the lock ends with this block, so the feed is built
            // without holding it here.
            QMutexLocker lock(&c.mutex);
            followed = c.members.followsOf(member);
        }
        if (followed.isEmpty())
            return Reply::code(209, QStringLiteral("还没有关注任何啵友哦~"));
        const int index = int(idOf(b.value(QStringLiteral("index"))));
        const int num = int(idOf(b.value(QStringLiteral("num"))));
        if (index < 0 || num <= 0)
            return Reply::code(1, QStringLiteral("参数错误"));
        const QList<FeedEntry> feed = feedOf(*svc, followed);
        if (index >= feed.size())
            return Reply::code(211, QStringLiteral("没有更多动态了"));
        QJsonArray days;
        QJsonObject day;
        QJsonArray news;
        for (int i = index; i < feed.size() && i < index + num; ++i) {
            const QString& date = feed.at(i).date;
            // A change of date closes the day collected so far. With catalogue items only, index 0
            // and num 6 give four items of the first day and two of the second; index 6 then
            // starts with the second day's other three.
            if (!news.isEmpty() && day.value("date").toString() != date) {
                day.insert("friendNews", news);
                days.append(day);
                news = QJsonArray();
            }
            day = QJsonObject{{"date", date}};
            news.append(feedItem(*svc, feed.at(i), member));
        }
        // The loop stores a day only when the next one begins, so the page's last day is still
        // open here.
        if (!news.isEmpty()) {
            day.insert("friendNews", news);
            days.append(day);
        }
        return Reply::code(0, QString(), QJsonObject{{"dateFriendNews", days}});
    });
}

} // namespace fixture
