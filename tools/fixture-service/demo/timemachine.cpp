/*
 * Composes a member's timeline afresh for each request and wraps one page of it in a profile card
 * with counters. `timelineReply` fills a `Timeline` through `timelineOf`: first what was done
 * through the service, sorted by time, then a seeded set of points, and last the settled-in point.
 * Deletions, follows and group membership are looked up while building, so changes made elsewhere
 * show in the next reply. Shared community data is read under its mutex and copied out before
 * further use.
 */
#include "tools/fixture-service/demo/timemachine.h"

#include "tools/fixture-service/FixtureService.h"
#include "tools/fixture-service/demo/accounts.h"
#include "tools/fixture-service/demo/community.h"
#include "tools/fixture-service/demo/groups.h"
#include "tools/fixture-service/demo/helpers.h"
#include "tools/fixture-service/demo/publish.h"
#include "tools/fixture-service/demo/records_added.h"
#include "tools/fixture-service/demo/social.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMutexLocker>
#include <algorithm>

namespace fixture {

using namespace timemachine_demo;

namespace {

// The groups a timeline may show, as the member has joined them.
const qint64 kTimelineGroups[] = {groups_demo::kMainGroup, groups_demo::kFiveTagsGroup,
                                  groups_demo::kSixteenTagsGroup};

// Collects points and tallies for one owner. Points are paged in the order they are appended, with
// no sort at the end, so callers must append newest first.
struct Timeline {
    const FixtureService* svc;
    qint64 owner;
    qint64 viewer;
    // Must end with a slash, since `file` joins the name directly.
    QString files;
    QJsonArray points;
    // Tallies cover the whole timeline, not the page, and a removed picture or record is not
    // counted.
    int pics = 0, topics = 0, groups = 0, records = 0;

    QString file(const QString& name) const { return files + name; }

    // `holder` is the key the fields sit under, which can differ from the type: "friend" uses
    // "user" and "member" uses "group". `fields` is taken by value so the two times can be added;
    // `rtime` is set two hours before `ctime`.
    void add(const char* type, const char* holder, QJsonObject fields, qint64 time)
    {
        fields.insert("ctime", time);
        fields.insert("rtime", time - 2 * kHourMs);
        points.append(QJsonObject{{"type", type}, {holder, fields}});
    }
    void pic(int n, qint64 time, const char* itemtype, int status, const QJsonObject& event = {})
    {
        // For owner 1001 and `n` = 1 the id is 100101, the "timelineid" 100108 and the image
        // pet2.jpg.
        const qint64 id = photoId(owner, n);
        // The flag tells pictures (true) from records (false); `record` passes false for its own
        // ids.
        if (publish_demo::removed(*svc, true, id))
            return;
        QJsonObject f{{"id", id},         {"itemtype", itemtype},
                      {"status", status}, {"width", 640},
                      {"height", 480},    {"title", QStringLiteral("第%1张").arg(n)},
                      {"info", QStringLiteral("今天也很开心[可爱]")},
                      {"timelineid", id + 7},
                      {"path", file(QStringLiteral("pet%1.jpg").arg(n % 6 + 1))}};
        if (QLatin1String(itemtype) == QLatin1String("video"))
            f.insert("itemurl", QStringLiteral("iqiyi:demo-clip-%1").arg(id));
        if (!event.isEmpty())
            f.insert("event", event);
        add("pic", "pic", f, time);
        ++pics;
    }
    void record(int n, qint64 time, int ecode, qint64 cateId, const QString& title)
    {
        // Record ids start 50 higher than picture ids: owner 1001's third record is 100153.
        // Keeping `n` below 50 for pictures keeps the two ranges apart.
        const qint64 id = recordId(owner, n);
        if (publish_demo::removed(*svc, false, id))
            return;
        add("entity", "entity",
            {{"id", id},
             {"ecode", ecode},
             {"cateid", cateId},
             {"title", title},
             {"content", QStringLiteral("记录一下")},
             {"smallpath", file(QStringLiteral("pet%1.jpg").arg(n % 6 + 1))}},
            time);
        ++records;
    }
    // A member the owner follows as his timeline shows him; none for himself
    // or one he does not follow.
    QJsonObject friendFields(qint64 id) const
    {
        if (id == owner)
            return {};
        // Looked up with the owner as the viewer, so "isMyFriend" tells whether the owner follows
        // this member, whoever is reading the timeline.
        const QJsonObject m = socialDemoMember(*svc, id, owner);
        if (m.isEmpty() || !m.value("isMyFriend").toInt())
            return {};
        return {{"id", id},
                {"icon", m.value("icon")},
                {"name", m.value("name")},
                {"sex", m.value("sex").toInt() == 1 ? 1 : 0},
                {"woname", m.value("woName")},
                {"familyname", m.value("family")}};
    }
    void friendPoint(qint64 id, qint64 time)
    {
        const QJsonObject f = friendFields(id);
        // An empty object means there is nothing to show, so an unfollowed member's point
        // vanishes.
        if (!f.isEmpty())
            add("friend", "user", f, time);
    }
};

// Appends in three blocks: fresh activity, seeded points, settled-in point. Only the first is
// sorted here.
QJsonArray timelineOf(Timeline& t)
{
    const qint64 day0 = kNewestTime;
    // What the member published comes first, as the newest points.
    QJsonArray fresh;
    // The helper fills `fresh` and returns a number that is added to the record tally.
    t.records += records_added_demo::appendTimelinePoints(*t.svc, t.owner, t.files, fresh);
    const QString base = t.svc->baseUrl();
    for (const publish_demo::NewItem& item : publish_demo::newItems(*t.svc, t.owner)) {
        // Any sent type other than "video" is shown as a picture.
        const bool video = item.sent.value("itemtype").toString() == QLatin1String("video");
        // Built by hand instead of through `add`, because these points carry the same moment as
        // `ctime` and `rtime`. An item without an uploaded path gets a stock image picked by its
        // id.
        QJsonObject f{{"id", item.id},
                      {"itemtype", video ? "video" : "pic"},
                      {"status", 0},
                      {"width", intOf(item.sent.value("width"), 640)},
                      {"height", intOf(item.sent.value("height"), 640)},
                      {"title", item.sent.value("title").toString()},
                      {"info", item.sent.value("info").toString()},
                      {"timelineid", item.id + 7},
                      {"path", item.path.isEmpty() ? t.file(QStringLiteral("pet%1.jpg").arg(item.id % 6 + 1))
                                                   : base + item.path},
                      {"ctime", item.at},
                      {"rtime", item.at}};
        if (video)
            f.insert("itemurl", item.sent.value("itemurl"));
        fresh.append(QJsonObject{{"type", "pic"}, {"pic", f}});
        ++t.pics;
    }
    for (const groups_demo::NewPost& post : groups_demo::newPosts(*t.svc, t.owner)) {
        QJsonObject f{{"id", post.id},
                      {"title", post.title},
                      {"content", post.content},
                      {"groupid", post.group},
                      {"ctime", post.at},
                      {"rtime", post.at}};
        if (!post.path.isEmpty())
            f.insert("smallpath", base + post.path);
        fresh.append(QJsonObject{{"type", "topic"}, {"topic", f}});
        ++t.topics;
    }
    // Members followed through the service, when they were followed.
    QHash<qint64, qint64> followed;
    {
        const Community& c = Community::of(*t.svc);
        QMutexLocker lock(&c.mutex);
        // Copies the map so the lock is released before the loop calls `friendFields`. An owner
        // without entries gets an empty map.
        followed = c.members.followedTime.value(t.owner);
    }
    for (auto it = followed.cbegin(); it != followed.cend(); ++it) {
        QJsonObject f = t.friendFields(it.key());
        // The recorded time alone is not enough: `friendFields` checks that the member is still
        // followed.
        if (f.isEmpty())
            continue;
        f.insert("ctime", it.value());
        f.insert("rtime", it.value());
        fresh.append(QJsonObject{{"type", "friend"}, {"user", f}});
    }
    QList<QJsonObject> sorted;
    for (const QJsonValue& v : fresh)
        sorted << v.toObject();
    auto timeOf = [](const QJsonObject& point) {
        const QString type = point.value("type").toString();
        // The time lies inside the holder object, whose key equals the type except for "friend".
        // Another type with a differing holder, such as "member", would need a case here before
        // going into `fresh`; otherwise its time reads as 0 and it sinks to the end.
        const QJsonObject o = point.value(type == QLatin1String("friend") ? QStringLiteral("user") : type).toObject();
        return qint64(o.value("ctime").toDouble());
    };
    // Newest first; equal times keep the order of appending: records, pictures, posts, follows.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](const QJsonObject& a, const QJsonObject& b) { return timeOf(a) > timeOf(b); });
    for (const QJsonObject& point : sorted)
        t.points.append(point);
    // A member who signed up while the service runs has only what he did.
    if (t.owner != kSinglePointMember && !Community::of(*t.svc).accounts->isRegistered(t.owner)) {
        // Seeded points are written newest first by hand, so a new one must fit the times of its
        // neighbours. Without groups they number 3 pictures, 1 post, 1 friend, 6 records, 1 video
        // and 1 friend; with the settled-in point that makes 14, the value of `kRichPointCount`.
        t.pic(1, day0, "video", 4);
        t.pic(2, day0 - kHourMs, "gif", 0);
        t.pic(3, day0 - 3 * kHourMs, "pic", 0,
              {{"id", 88}, {"tag", QStringLiteral("晒萌宠")}, {"icon", t.file(QStringLiteral("head2.png"))}});
        const qint64 day1 = day0 - kDayMs;
        // A post the member deleted leaves the timeline.
        if (!groups_demo::postDeleted(*t.svc, groups_demo::kAllBadgesPost)) {
            t.add("topic", "topic",
                  {{"id", groups_demo::kAllBadgesPost},
                   {"title", QStringLiteral("周末一起去公园")},
                   {"content", QStringLiteral("有没有一起的小伙伴")},
                   {"groupid", groups_demo::kMainGroup},
                   {"smallpath", t.file(QStringLiteral("pet2.jpg"))}},
                  day1);
            ++t.topics;
        }
        // Counts joined groups only, so their hours close up: a member of 302 and 305 gets one and
        // two hours before `day1`. Three groups reach three hours, still newer than the friend
        // point at six.
        int g = 0;
        for (qint64 group : kTimelineGroups) {
            if (!groups_demo::hasJoined(*t.svc, t.owner, group))
                continue;
            // Named and pictured as the groups show it.
            QString title;
            // Title and logo keep these defaults when the group is not found.
            int logo = 1;
            {
                const Community& c = Community::of(*t.svc);
                QMutexLocker lock(&c.mutex);
                // The group pointer is used only while the lock is held; title and logo are copied
                // out for the point added below.
                if (const Community::Group* joined = c.groups.group(group)) {
                    title = joined->title;
                    logo = joined->logo;
                }
            }
            t.add("member", "group",
                  {{"id", group}, {"logo", t.file(QStringLiteral("pet%1.jpg").arg(logo))}, {"title", title}},
                  day1 - (++g) * kHourMs);
            ++t.groups;
        }
        t.friendPoint(kFriendA, day1 - 6 * kHourMs);
        const qint64 day2 = day0 - 2 * kDayMs;
        t.record(1, day2, 1, 11, QStringLiteral("感冒"));
        t.record(2, day2 - kHourMs, 2, 21, QStringLiteral("驱虫药"));
        t.record(3, day2 - 2 * kHourMs, 3, 31, QStringLiteral("狂犬疫苗"));
        const qint64 day3 = day0 - 3 * kDayMs;
        // Records 4 to 6 share `ecode` 4 and differ in `cateId`, while the first three have an
        // `ecode` each.
        t.record(4, day3, 4, 3, QStringLiteral("我的生日"));
        t.record(5, day3 - kHourMs, 4, 4, QStringLiteral("办养犬登记证"));
        t.record(6, day3 - 2 * kHourMs, 4, -1, QStringLiteral("第一次洗澡"));
        // A jump of 40 days leaves a long gap after `day3`, yet stays newer than the settled-in
        // point at 60 days.
        const qint64 day4 = day0 - 40 * kDayMs;
        t.pic(4, day4, "video", 0);
        t.friendPoint(kFriendB, day4 - kHourMs);
    }
    const QJsonObject m = communityMember(*t.svc, t.owner, 0);
    QJsonObject settled{{"birthday", kNewestTime - 400 * kDayMs},
                        {"name", m.value("name").toString()},
                        {"familyname", m.value("family").toString()},
                        {"racename", QStringLiteral("狗狗")},
                        {"icon", t.file(QStringLiteral("head1.png"))},
                        {"ctime", kNewestTime - 60 * kDayMs},
                        {"rtime", kNewestTime - 60 * kDayMs}};
    // Added for each owner, so a timeline is never empty. It has an id beside its holder, 10010
    // for member 1001, and is part of "timelinenum" but of none of the tallies.
    t.points.append(QJsonObject{{"type", "idcard"}, {"id", t.owner * 10}, {"user", settled}});
    return t.points;
}

// The card and counters around a page of points.
QJsonObject timelineReply(const FixtureService& svc, const AccountsDemo& accounts, qint64 owner, qint64 viewer,
                          int start, int num)
{
    // Initialised by position, so reordering the members of `Timeline` would break this line. The
    // counters keep their zeros.
    Timeline t{&svc, owner, viewer, svc.baseUrl() + QStringLiteral("/files/demo/"), {}};
    // The whole timeline is built even for a short page, because the total and the tallies depend
    // on it.
    const QJsonArray all = timelineOf(t);
    QJsonArray page;
    // A negative start counts as 0. Start 6 with num 6 gives the seventh to twelfth points, and a
    // num of 0 or less gives an empty page.
    for (int i = qMax(0, start); i < all.size() && page.size() < num; ++i)
        page.append(all.at(i));
    const QJsonObject social = socialDemoMember(svc, owner, viewer);
    // The account profile stands in when the social demo returns nothing for the owner. The two
    // sources spell some keys differently, "cityName" and "cityname", which is why `either` takes
    // both.
    const QJsonObject profile = social.isEmpty() ? accounts.profile(owner) : QJsonObject();
    auto either = [&](const char* socialKey, const char* profileKey) {
        return social.isEmpty() ? profile.value(QLatin1String(profileKey)) : social.value(QLatin1String(socialKey));
    };
    // His follows and fans as the member lists give them.
    int follows = 0, fans = 0, newFans = 0;
    {
        Community& c = Community::of(svc);
        // One lock spans the three reads, so the counts belong to the same moment.
        QMutexLocker lock(&c.mutex);
        follows = int(c.members.followsOf(owner).size());
        fans = int(c.members.fanList(owner).size());
        newFans = c.members.newFanCount(owner);
    }
    // Values such as "collectnum", "familyid" and "score" are the same for each member; the follow
    // counts and tallies are computed. "isfriend" is seen from the viewer, unlike the friend
    // points, which follow the owner.
    QJsonObject data{{"timelines", page},
                     {"timelinenum", all.size()},
                     {"statnum",
                      QJsonObject{{"allfrdnum", follows},
                                  {"allfsinum", fans},
                                  {"collectnum", 5},
                                  {"medicalnum", t.records},
                                  {"newfsinum", newFans},
                                  {"picnum", t.pics},
                                  {"topicnum", t.topics},
                                  {"groupnum", t.groups}}},
                     {"agemonth", social.isEmpty() ? 31 : social.value("agemonth").toInt()},
                     {"birthday", kNewestTime - 400 * kDayMs},
                     {"cityname", either("cityName", "cityname")},
                     {"familyid", 12},
                     {"familyname", social.isEmpty() ? QStringLiteral("金毛") : social.value("family").toString()},
                     {"icon", social.isEmpty() ? t.file(QStringLiteral("head1.png")) : social.value("icon")},
                     {"bigicon", t.file(QStringLiteral("pet1.jpg"))},
                     {"isfriend", followsMember(svc, viewer, owner) ? 1 : 0},
                     {"name", either("name", "name")},
                     {"raceid", 1},
                     {"racename", QStringLiteral("狗狗")},
                     {"score", 1280},
                     {"sex", either("sex", "sex").toInt() == 1 ? 1 : 0}};
    return QJsonObject{{"data", data}};
}

} // namespace

void installTimeMachineDemo(FixtureService& service)
{
    // The handlers keep both pointers, so the service and its accounts must outlive them.
    FixtureService* svc = &service;
    AccountsDemo* accounts = &AccountsDemo::of(service);
    service.setHandler(QStringLiteral("timeline/mine"), [svc, accounts](const DecodedRequest& r) {
        const qint64 owner = truncatedIdOf(r.business.value("woId"));
        // A missing or unusable "woId" and a token of another member get the same answer, code 10.
        if (owner <= 0 || !accounts->tokenIsMembers(r, owner))
            return Reply::code(10, QStringLiteral("请先登录"));
        // The member may delete what the own timeline shows.
        for (int n = 1; n <= 6; ++n) {
            // Adopting registers the owner for each seeded id that is not removed. The limits,
            // pictures 1 to 4 and records 1 to 6, mirror the calls in `timelineOf`; a seeded item
            // added there needs its number covered here.
            if (n <= 4 && !publish_demo::removed(*svc, true, photoId(owner, n)))
                publish_demo::adopt(*svc, true, photoId(owner, n), owner);
            if (!publish_demo::removed(*svc, false, recordId(owner, n)))
                publish_demo::adopt(*svc, false, recordId(owner, n), owner);
        }
        // The owner is passed as the viewer too. Without "start" and "num" the first six points
        // are returned.
        return Reply::code(0, QString(),
                           timelineReply(*svc, *accounts, owner, owner, intOf(r.business.value("start"), 0),
                                         intOf(r.business.value("num"), 6)));
    });
    service.setHandler(QStringLiteral("timeline/its"), [svc, accounts](const DecodedRequest& r) {
        const qint64 owner = truncatedIdOf(r.business.value("woId"));
        if (owner <= 0)
            return Reply::code(1, QStringLiteral("用户不存在"));
        // No token check here: the viewer is whoever `actingMember` finds in the request, and it
        // decides "isfriend".
        return Reply::code(0, QString(),
                           timelineReply(*svc, *accounts, owner, accounts->actingMember(r),
                                         intOf(r.business.value("start"), 0),
                                         intOf(r.business.value("num"), 6)));
    });
    service.setHandler(QStringLiteral("timeline/getBanners"), [svc](const DecodedRequest&) {
        QJsonArray list;
        // Yields pet3.jpg, pet4.jpg and pet5.jpg as full addresses.
        for (int i = 1; i <= 3; ++i)
            list.append(svc->baseUrl() + QStringLiteral("/files/demo/pet%1.jpg").arg(i + 2));
        return Reply::code(0, QString(), QJsonObject{{"data", QJsonObject{{"list", list}}}});
    });
}

} // namespace fixture
