/*
 * Holds the demo's threads and answers reading, paging and deleting of their floors. The threads
 * and the set of deleted floor ids sit in the shared community state, and its mutex is held
 * through each request because the code works with pointers into those lists. A request first
 * resolves its post or floor id; what is not found here goes on to the groups demo. Deleting only
 * records the floor's id, so the lists never shrink and the quote indexes stay valid. Installing
 * fills the threads and so must come before floors are added.
 */
#include "tools/fixture-service/demo/posts.h"

#include "tools/fixture-service/FixtureService.h"
#include "tools/fixture-service/demo/accounts.h"
#include "tools/fixture-service/demo/community.h"
#include "tools/fixture-service/demo/groups.h"
#include "tools/fixture-service/demo/helpers.h"
#include "tools/fixture-service/demo/wall.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QSet>
#include <algorithm>
#include <memory>

namespace fixture {

using namespace posts_demo;

namespace {

constexpr qint64 kTime = 1401580800; // seconds: the thread's start

using Thread = Community::Thread;
using PostsState = Community::Threads;

QList<Thread> makeThreads()
{
    return {
        {kThreadPost, groups_demo::kMainGroup, QStringLiteral("金毛之家"), kThreadAuthor, QStringLiteral("best,top"),
         QStringLiteral("带狗狗去海边玩，分享一些照片和视频"), QStringLiteral("第一次看到大海[开心]，跑了一下午都不肯回家"),
         groups_demo::kDogTag, QStringLiteral("狗狗"), threadFloors()},
        {posts_demo::kQuestionPost, groups_demo::kExpertGroup, QStringLiteral("啵啵小医生"), 1003,
         QStringLiteral("question"), QStringLiteral("狗狗总是挠耳朵是怎么回事？"),
         QStringLiteral("最近一周一直挠，耳朵里有点红"), 71, QStringLiteral("小医生"), questionFloors()},
    };
}

} // namespace

// Gives a pointer into `threads`, or null for an unknown id. It holds only while the list is
// unchanged, so callers keep the mutex locked as long as they use it.
const Community::Thread* Community::Threads::thread(qint64 id) const
{
    for (const Thread& t : threads)
        if (t.id == id)
            return &t;
    return nullptr;
}

// Finds a floor by its id alone and gives it with its thread, or two nulls. The first match wins,
// so floor ids must be unique across the threads. Floors that members deleted are still found;
// callers check `deleted` themselves.
std::pair<const Community::Thread*, const Floor*> Community::Threads::floor(qint64 id) const
{
    for (const Thread& t : threads)
        for (const Floor& f : t.floors)
            if (f.id == id)
                return {&t, &f};
    return {nullptr, nullptr};
}

namespace {

// Builds one floor's reply, with quote and picture fields only where the floor has them.
// "isdelete" comes from the floor's own flag, not from the set of floors members deleted. Times
// are in milliseconds, ten minutes per floor number: floor 2 is 1200 seconds after the start.
QJsonObject floorJson(const FixtureService& svc, const Thread& t, const Floor& f, qint64 viewer)
{
    const QString base = svc.baseUrl();
    QJsonObject o{{"id", f.id},
                  {"content", f.content},
                  {"cwoid", f.author},
                  {"topicid", t.id},
                  {"ctime", (kTime + f.floor * 600) * 1000},
                  {"floor", f.floor},
                  {"isdelete", f.deleted ? 1 : 0},
                  {"hasPic", f.picture ? 1 : 0},
                  {"cuser", groups_demo::authorJson(svc, f.author, viewer)}};
    // `quotes` is an index into this thread's floors, while the reply carries the quoted floor's
    // id. Removing or reordering floors would make it point at another one.
    if (f.quotes >= 0) {
        const Floor& q = t.floors.at(f.quotes);
        o.insert("pcmid", q.id);
        // Blanks and a tab around the words, as members type them.
        o.insert("pcmcontent", QStringLiteral("  %1\t").arg(q.content));
        o.insert("user", groups_demo::authorJson(svc, q.author, viewer));
    }
    if (f.picture) {
        // Without a path of its own the floor takes one of six stock pictures by its number: floor
        // 4 gives 1 + 4 % 6 = 5, so pet5.jpg. A sent picture's path is appended to the service's
        // address.
        const QString path =
            f.path.isEmpty() ? file(base, QStringLiteral("pet%1.jpg").arg(1 + f.floor % 6)) : base + f.path;
        QJsonObject pic{{"id", f.id * 10},
                        {"itemid", f.id},
                        {"path", path},
                        {"smallpath", path},
                        {"width", f.width},
                        {"height", f.height},
                        {"status", f.status},
                        {"itemtype", f.video ? QStringLiteral("video") : QStringLiteral("pic")},
                        {"ptype", 2}};
        if (f.video)
            pic.insert("itemurl", f.itemurl);
        o.insert("pics", QJsonArray{pic});
    }
    return o;
}

// Leaves out floors that members deleted but keeps those flagged `deleted`, which are shown as
// such. An unknown or empty `order` gives floor order. The pointers lead into `t` and are good
// only under the lock.
QList<const Floor*> listed(const PostsState& s, const Thread& t, const QString& order)
{
    QList<const Floor*> out;
    for (const Floor& f : t.floors)
        if (!s.deleted.contains(f.id) && (order != QLatin1String("owner") || f.author == t.creater))
            out << &f;
    // Floors are appended with rising numbers, so reversing is enough to put the newest first.
    if (order == QLatin1String("latest"))
        std::reverse(out.begin(), out.end());
    return out;
}

// "commnum" counts the floors listed without an order, so it agrees with the "totalNum" of the
// default listing and drops by one when a member deletes a floor.
QJsonObject postJson(const FixtureService& svc, const PostsState& s, const Thread& t, qint64 viewer)
{
    const QString base = svc.baseUrl();
    const QString path = file(base, QStringLiteral("pet1.jpg"));
    return {{"id", t.id},
            {"groupid", t.group},
            {"groupname", t.groupName},
            {"createrid", t.creater},
            {"topictype", t.topictype},
            {"title", t.title},
            {"content", t.content},
            {"sharnum", 3},
            {"picsnum", 1},
            {"viewnum", 321},
            {"commnum", int(listed(s, t, QString()).size())},
            {"isdelete", 0},
            {"ctime", kTime * 1000},
            {"hasPic", 1},
            {"creater", groups_demo::authorJson(svc, t.creater, viewer)},
            {"tagid", t.tag},
            {"tag", QJsonObject{{"id", t.tag}, {"name", t.tagName}}},
            {"pics", QJsonArray{QJsonObject{{"id", t.id * 10},
                                            {"itemid", t.id},
                                            {"path", path},
                                            {"smallpath", path},
                                            {"width", 640},
                                            {"height", 480},
                                            {"status", 0},
                                            {"itemtype", QStringLiteral("pic")},
                                            {"ptype", 1}}}}};
}

} // namespace

// Takes the community's lock itself, finds the thread by the quoted floor or else by the post, and
// appends a floor at its end.
qint64 posts_demo::addFloor(FixtureService& service, qint64 post, qint64 quotes, qint64 author,
                            const QString& content, const QString& path)
{
    Community& c = Community::of(service);
    QMutexLocker lock(&c.mutex);
    PostsState* state = &c.threads;
    Thread* t = nullptr;
    int quoted = -1;
    for (Thread& candidate : state->threads) {
        // A quoted floor decides the thread, so `post` may be 0 when `quotes` is set.
        if (quotes) {
            for (int i = 0; i < candidate.floors.size(); ++i)
                if (candidate.floors.at(i).id == quotes) {
                    t = &candidate;
                    quoted = i;
                }
        } else if (candidate.id == post) {
            t = &candidate;
        }
    }
    if (!t)
        return -1;
    // A given post must be the one holding the quoted floor: post 3901 with floor 9004, which
    // belongs to the question, gives 0. A floor deleted in either way cannot be answered.
    if ((post && t->id != post) || (quoted >= 0 && (t->floors.at(quoted).deleted || state->deleted.contains(quotes))))
        return 0;
    Floor f;
    f.id = state->nextFloor++;
    // Numbering goes on from the last floor, not from the list's size, because numbers have gaps:
    // the first reply to the 30-floor thread is 37. An empty thread starts at 2, like the built-in
    // ones.
    f.floor = t->floors.isEmpty() ? 2 : t->floors.last().floor + 1;
    f.author = author;
    f.content = content;
    f.quotes = quoted;
    if (!path.isEmpty()) {
        f.picture = true;
        f.path = path;
        f.width = 640;
        f.height = 640;
    }
    t->floors << f;
    return f.id;
}

QList<Floor> posts_demo::threadFloors()
{
    static const qint64 authors[] = {1003, groups_demo::kDemoMember, kThreadAuthor, groups_demo::kOwnAuthor, 1004};
    static const char* const words[] = {"好羡慕，我家狗狗还没见过海[可爱]", "沙滩上跑起来真帅", "海水会不会太咸了",
                                        "下次带上我家的一起去[哈哈]", "照片拍得真好"};
    QList<Floor> out;
    qint64 id = 9001;
    // `id` runs apart from the index because two ids are skipped: index 2 is 9003, index 3 is 9005
    // and index 7 is 9010.
    for (int i = 0; i < kThreadFloorCount; ++i, ++id) {
        // 9004 and 9009 are the question's (the message centre's rows).
        while (id == 9004 || id == 9009)
            ++id;
        Floor f;
        f.id = id;
        // Leaves gaps in the numbering: index 9 is floor 11 and index 10 is floor 14; index 19 is
        // floor 23 and index 20 is floor 27.
        f.floor = i + 2 + (i >= 10 ? 2 : 0) + (i >= 20 ? 3 : 0);
        f.author = authors[i % 5];
        f.content = QStringLiteral("%1楼：%2").arg(f.floor).arg(QString::fromUtf8(words[i % 5]));
        f.deleted = i == kDeletedFloorA || i == kDeletedFloorB;
        // Each quoting floor answers the one just before it. Index 5 quotes index 4, a deleted
        // floor, so that case occurs too.
        f.quotes = i % 4 == 1 ? i - 1 : -1;
        if (i % 6 == 2) {
            f.picture = true;
            f.width = 640;
            f.height = 480;
        }
        // Sets `picture` as well as `video`, since floorJson writes media only for floors with
        // `picture` set.
        auto video = [&f](int status, const QString& url, int w, int h) {
            f.picture = true;
            f.video = true;
            f.status = status;
            f.itemurl = url;
            f.width = w;
            f.height = h;
        };
        if (i == kReviewVideoFloor)
            video(4, QStringLiteral("iqiyi:demopostreview"), 560, 400);
        if (i == kPlayableVideoFloor)
            video(0, QStringLiteral("iqiyi:") + wall_demo::kCloudVideoFileId, 320, 1280);
        if (i == kMissingVideoFloor)
            video(0, kMissingVideo, 640, 640);
        out << f;
    }
    return out;
}

// Expert and demo member take turns, and each of the member's floors quotes the expert's before
// it. `ids` must have at least kQuestionFloorCount entries; its first two are those threadFloors
// skips.
QList<Floor> posts_demo::questionFloors()
{
    const qint64 ids[] = {9004, 9009, 9101, 9102, 9103, 9104};
    QList<Floor> out;
    for (int i = 0; i < kQuestionFloorCount; ++i) {
        Floor f;
        f.id = ids[i];
        f.floor = i + 2;
        f.author = i % 2 == 0 ? groups_demo::kExpert : groups_demo::kDemoMember;
        f.content = i % 2 == 0 ? QStringLiteral("可能是耳螨或者外耳炎，建议先清洁耳道再观察[可爱]")
                               : QStringLiteral("谢谢医生，我试试");
        f.quotes = i % 2 == 1 ? i - 1 : -1;
        out << f;
    }
    return out;
}

void installPostsDemo(FixtureService& service)
{
    Community* c = &Community::of(service);
    PostsState* state = &c->threads;
    {
        QMutexLocker lock(&c->mutex);
        state->threads = makeThreads();
    }
    AccountsDemo* accounts = &AccountsDemo::of(service);
    FixtureService* svc = &service;

    service.setHandler(QStringLiteral("topic/getOne"), [svc, c, state](const DecodedRequest& r) {
        QMutexLocker lock(&c->mutex);
        const qint64 commentId = idOf(r.business.value("commtId"));
        // The floor is tried first, so when "commtId" is known here its own thread is answered,
        // whatever "topicId" says.
        const auto [owner, top] = state->floor(commentId);
        const Thread* t = owner ? owner : state->thread(idOf(r.business.value("topicId")));
        if (!t)
            return groups_demo::answer(*svc, r);
        QJsonObject data = postJson(*svc, *state, *t, viewerOf(r));
        // A floor deleted by a member is left out, but its post is still answered.
        if (top && !state->deleted.contains(top->id))
            data.insert("topcomment", floorJson(*svc, *t, *top, viewerOf(r)));
        return Reply::code(0, QString(), {{"data", data}});
    });
    service.setHandler(QStringLiteral("topic/getComments"), [svc, c, state](const DecodedRequest& r) {
        QMutexLocker lock(&c->mutex);
        const qint64 topicId = idOf(r.business.value("topicId"));
        // Here "topicId" goes first, and "commtId" is used only without it.
        const Thread* t = topicId ? state->thread(topicId) : state->floor(idOf(r.business.value("commtId"))).first;
        if (!t) {
            DecodedRequest asked = r;
            if (!topicId) {
                // A groups demo floor alone: its post first.
                DecodedRequest one = r;
                one.path = QStringLiteral("topic/getOne");
                // If that reply holds no post, the value is undefined and Qt's insert removes
                // "topicId" from the copied request.
                const QJsonObject reply = QJsonDocument::fromJson(groups_demo::answer(*svc, one).body).object();
                asked.business.insert("topicId", reply.value("data").toObject().value("id"));
            }
            return groups_demo::answer(*svc, asked);
        }
        const QList<const Floor*> floors = listed(*state, *t, r.business.value("order").toString());
        // "start" is an offset from 0 into the ordered list, not a floor number. On the untouched
        // 30-floor thread, start 28 and num 10 give 2 floors, while "totalNum" stays 30.
        const int start = std::max(0, int(idOf(r.business.value("start"))));
        const int num = std::clamp(int(idOf(r.business.value("num"))), 0, 200);
        QJsonArray list;
        for (int i = start; i < floors.size() && list.size() < num; ++i)
            list << floorJson(*svc, *t, *floors.at(i), viewerOf(r));
        return Reply::code(0, QString(), {{"data", QJsonObject{{"list", list}, {"totalNum", int(floors.size())}}}});
    });
    service.setHandler(QStringLiteral("topic/delComment"), [svc, c, state, accounts](const DecodedRequest& r) {
        QMutexLocker lock(&c->mutex);
        const qint64 id = idOf(r.business.value("id"));
        const auto [t, f] = state->floor(id);
        if (!f)
            return groups_demo::answer(*svc, r);
        const qint64 woId = idOf(r.business.value("woId"));
        // The token must prove `woId` first, because the author check below compares against that
        // id.
        if (!accounts->tokenIsMembers(r, woId))
            return Reply::code(10, QStringLiteral("请先登录"));
        if (f->author != woId)
            return Reply::code(2, QStringLiteral("不能删除别人的回复"));
        // A deleted floor is still found by its id, so a second delete has to be caught here.
        if (state->deleted.contains(id))
            return Reply::code(1, QStringLiteral("回复不存在"));
        state->deleted.insert(id);
        return Reply::code(0);
    });
}

} // namespace fixture
