/*
 * Answers the member lists, follows, recommendations, member search and messages, and gives other
 * code a member's JSON. The sixty members are computed from their index, and other ids are read
 * from AccountsDemo. What changes lives in Community: follows start from a computed set and are
 * stored at the first change, messages are stored when first asked for. The methods of
 * Community::Members take no lock, so callers hold the community's mutex. followsMember() locks it
 * too and is reached from handlers that already hold it, so the mutex has to be recursive.
 */
#include "tools/fixture-service/demo/social.h"
#include "tools/fixture-service/FixtureService.h"
#include "tools/fixture-service/demo/coins.h"
#include "tools/fixture-service/demo/accounts.h"
#include "tools/fixture-service/demo/community.h"
#include "tools/fixture-service/demo/feed.h"
#include "tools/fixture-service/demo/helpers.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMutex>
#include <QMutexLocker>
#include <algorithm>
#include <functional>
#include <memory>

namespace fixture {

namespace {

// The community: 60 pets with ids from 1001.
constexpr int kMemberCount = 60;
constexpr qint64 kFirstId = 1001;

// The first four are the groups' authors of the same ids.
const char* const kMemberNames[] = {"豆豆", "球球", "可乐", "布丁", "年糕", "咪咪", "花花", "芝麻", "黑炭", "毛毛",
                                    "团子", "雪碧", "糖糖", "奶茶", "阿黄", "大福"};
const char* const kMemberFamilies[] = {"金毛", "泰迪", "柯基", "英短", "布偶", "哈士奇", "萨摩耶", "橘猫"};
// Read with the same index as the families, so both tables must keep their order and length: entry
// 3 is a "英短" and a "猫".
const char* const kRaces[] = {"狗", "狗", "狗", "猫", "猫", "狗", "狗", "猫"};
// The two empty entries give members without a city, such as 1003 and 1007.
const char* const kMemberCities[] = {"北京", "上海", "", "广州", "成都", "杭州", ""};

// The groups' first four authors' pets (sex, age in months).
const struct {
    int sex;
    int agemonth;
} kAuthorPets[] = {{1, 14}, {2, 8}, {1, 30}, {2, 5}};

// After sixteen names the list starts again with a number behind it: 0 is "豆豆", 16 is "豆豆2", 59 is
// "雪碧4". That keeps the sixty names distinct. The index must not be negative.
QString memberName(int i)
{
    return QString::fromUtf8(kMemberNames[i % 16]) + (i >= 16 ? QString::number(i / 16 + 1) : QString());
}

// Builds a member from the index alone. The follow flag is the caller's to find out, so no lock is
// needed here.
QJsonObject member(const FixtureService* service, int i, bool followed)
{
    const qint64 id = kFirstId + i;
    const QString icon = QStringLiteral("%1/files/demo/head%2.png").arg(service->baseUrl()).arg(i % 6 + 1);
    // Id, city and follow flag each go out under two keys, which must stay equal. From index 4 on,
    // sex and age follow from the index: 6 gives sex 2 and 3 + 30 % 60 = 33 months.
    return QJsonObject{{"id", id},
                       {"woId", id},
                       {"name", memberName(i)},
                       {"woName", QStringLiteral("主人%1").arg(i + 1)},
                       {"icon", icon},
                       {"sex", i < 4 ? kAuthorPets[i].sex : (i % 3 == 0 ? 2 : 1)},
                       {"family", QString::fromUtf8(kMemberFamilies[i % 8])},
                       {"race", QString::fromUtf8(kRaces[i % 8])},
                       {"cityName", QString::fromUtf8(kMemberCities[i % 7])},
                       {"cityname", QString::fromUtf8(kMemberCities[i % 7])},
                       {"agemonth", i < 4 ? kAuthorPets[i].agemonth : 3 + (i * 5) % 60},
                       {"ifFriend", followed ? 1 : 0},
                       {"isMyFriend", followed ? 1 : 0}};
}

qint64 numberAt(const QJsonObject& o, const QString& key)
{
    return idOf(o.value(key));
}

using Message = Community::Message;
using SocialState = Community::Members;

} // namespace

namespace {

// The demo accounts (旺财 and the member without a pet), whom the community
// knows from the start.
constexpr qint64 kDemoAccounts[] = {10086, feed_demo::kLonelyMember};

// Whom a member follows before he changes it: thirty, of the groups'
// authors only 球球 (1002), whom the groups show followed, then the members
// from 1005 on. The members from 1031 to 1047 follow everybody the
// community knows at start, so that every member has fans. The member
// without a pet and those who signed up through the service follow nobody
// yet. Nobody follows himself.
QSet<qint64> startFollows(const Community* c, qint64 woId)
{
    // Without a community or its accounts, the member counts as not signed up through the service.
    QSet<qint64> s;
    if (woId <= 0 || woId == feed_demo::kLonelyMember || (c && c->accounts && c->accounts->isRegistered(woId)))
        return s;
    s.insert(kFirstId + 1);
    // Runs until the set is full, not for a fixed number of steps: 1002 and then 1005 to 1033 make
    // thirty.
    for (qint64 id = kFirstId + 4; s.size() < 30; ++id)
        s.insert(id);
    // For these seventeen the set grows to the sixty members and both demo accounts.
    if (woId >= kFirstId + 30 && woId < kFirstId + 47) {
        for (int i = 0; i < kMemberCount; ++i)
            s.insert(kFirstId + i);
        for (qint64 id : kDemoAccounts)
            s.insert(id);
    }
    // Comes last because the steps above may have put in the member himself: 1010 lies within 1005
    // to 1033 and so ends with 29 follows.
    s.remove(woId);
    return s;
}

// Ids in list order: those with a time of follow through the service first,
// the latest first, then by id.
QList<qint64> inListOrder(const QSet<qint64>& ids, const std::function<qint64(qint64)>& followedAt)
{
    // A set has no order of its own, so it is copied and sorted. Equal times fall back to the id,
    // which leaves no ties and keeps pages steady between calls. If 1050 was followed with number
    // 7 and 1003 with number 8, the list starts 1003, 1050, and the start follows, all with 0,
    // come after.
    QList<qint64> out(ids.begin(), ids.end());
    std::sort(out.begin(), out.end(), [&](qint64 a, qint64 b) {
        const qint64 ta = followedAt(a), tb = followedAt(b);
        return ta != tb ? ta > tb : a < b;
    });
    return out;
}

} // namespace

// A stored set counts even when it is empty, so someone who unfollowed everybody does not get the
// start follows back. Reading stores nothing.
QSet<qint64> Community::Members::followsOf(qint64 woId) const
{
    const auto it = follows.constFind(woId);
    return it != follows.constEnd() ? *it : startFollows(community, woId);
}

// A viewer of 0, as for a request without an acting member, follows nobody.
bool Community::Members::isFollowing(qint64 fan, qint64 member) const
{
    return fan > 0 && followsOf(fan).contains(member);
}

QList<qint64> Community::Members::followList(qint64 woId) const
{
    // Start follows have no entry here and read as 0, which puts them behind those made through
    // the service.
    const QHash<qint64, qint64> at = followedAt.value(woId);
    return inListOrder(followsOf(woId), [&](qint64 id) { return at.value(id); });
}

QList<qint64> Community::Members::fanList(qint64 woId) const
{
    // Everybody the community knows: its members, the demo accounts and
    // whoever changed his follows through the service.
    QSet<qint64> known;
    for (int i = 0; i < kMemberCount; ++i)
        known.insert(kFirstId + i);
    for (qint64 id : kDemoAccounts)
        known.insert(id);
    // This is how an account that signed up comes to be among the fans: its first follow gives it
    // an entry. The set takes care of ids already added above.
    for (auto it = follows.constBegin(); it != follows.constEnd(); ++it)
        known.insert(it.key());
    QSet<qint64> fans;
    // Fans are found by asking each known member, so there is no second table to keep in step with
    // the follows.
    for (qint64 id : known)
        if (id != woId && isFollowing(id, woId))
            fans.insert(id);
    return inListOrder(fans, [&](qint64 id) { return followedAt.value(id).value(woId); });
}

// Counts only fans with an entry in followedAt, that is, those who followed through the service
// and still do. The fans a member has from the start are not new.
int Community::Members::newFanCount(qint64 woId) const
{
    int n = 0;
    for (qint64 fan : fanList(woId))
        n += followedAt.value(fan).contains(woId) ? 1 : 0;
    return n;
}

// Tells whether anything changed. Ids of 0 or less, following oneself and repeating the present
// state all give false and leave the numbering alone.
bool Community::Members::setFollowing(qint64 fan, qint64 member, bool on)
{
    if (fan <= 0 || member <= 0 || fan == member)
        return false;
    // The first change stores the start follows as well. Without that copy, a first follow would
    // leave the member following that one alone, since a stored set replaces the computed one.
    auto it = follows.find(fan);
    if (it == follows.end())
        it = follows.insert(fan, startFollows(community, fan));
    // Tested before a number is given out, so following again does not move a member to the top of
    // the list.
    if (on == it->contains(member))
        return false;
    // The running number sets the order and tells apart two follows within the same millisecond;
    // followedTime keeps the clock time beside it.
    if (on) {
        it->insert(member);
        followedAt[fan].insert(member, ++followCount);
        followedTime[fan].insert(member, QDateTime::currentMSecsSinceEpoch());
    } else {
        // All three tables change together, so followedAt holds just the follows made through the
        // service that still stand.
        it->remove(member);
        followedAt[fan].remove(member);
        followedTime[fan].remove(member);
    }
    return true;
}

// Fills a member's messages at the first call and returns the stored list itself, so that removals
// last. A list emptied by deleting is still found and is not filled again. Use the reference under
// the lock and before asking for another member's messages, since adding an entry may move it.
QList<Community::Message>& Community::Members::messagesOf(qint64 woId)
{
    auto it = messages.find(woId);
    if (it != messages.end())
        return *it;
    QList<Message> list;
    // A fixed moment in milliseconds, so the times are the same in each run.
    const qint64 base = 1717000000000LL;
    const QString kinds[] = {QStringLiteral("帅"), QStringLiteral("萌"), QStringLiteral("喜欢")};
    for (int n = 0; n < 15; ++n) {
        Message m;
        // Each member has a block of a thousand ids and each kind a range in it: for 10086 the
        // first kind gets 10086001 to 10086015, the comments start at 10086100 and the notices at
        // 10086200. Deleting by id relies on this.
        m.id = woId * 1000 + n + 1;
        m.kind = 1;
        // The types go round from 0 to 3, and 3 has a text of its own.
        m.normalMsgType = n % 4;
        m.content = m.normalMsgType == 3 ? QStringLiteral("闻了你") : QStringLiteral("夸你%1").arg(kinds[n % 3]);
        m.mWoId = kFirstId + n;
        m.picId = 5000 + n;
        m.picture = n % 6 + 1;
        m.unread = n < 7;
        // Each message is an hour older than the one before, so the list is newest first without
        // sorting, and the unread ones are the seven newest.
        m.createTime = base - n * 3600000LL;
        list << m;
    }
    const char* const comments[] = {"好可爱[可爱]", "[亲亲]想抱抱", "今天吃了什么呀？", "这张拍得真好看，毛色好亮[鼓掌]",
                                    "哈哈哈[哈哈][哈哈]"};
    for (int n = 0; n < 14; ++n) {
        Message m;
        m.id = woId * 1000 + 100 + n;
        m.kind = 2;
        // Of five comments, the first three get type 6, the fourth 4 and the fifth 5. Types 4 and
        // 5 take ids from 9000 and no picture, type 6 ids from 5000 with one: n = 3 gives type 4,
        // id 9003 and picture 0.
        m.normalMsgType = n % 5 == 3 ? 4 : (n % 5 == 4 ? 5 : 6);
        m.content = QString::fromUtf8(comments[n % 5]);
        m.mWoId = kFirstId + 20 + n;
        m.picId = m.normalMsgType >= 4 && m.normalMsgType <= 5 ? 9000 + n : 5000 + n;
        m.picture = m.normalMsgType == 6 ? n % 6 + 1 : 0;
        m.unread = n < 12;
        m.createTime = base - n * 5400000LL;
        list << m;
    }
    const char* const notices[] = {"欢迎来到啵啵窝！", "你的照片被选为今日精选，快去看看吧~",
                                   "啵啵窝周末活动开始啦：晒出你家宝贝的睡姿，就有机会赢取啵啵币大礼包，"
                                   "快来参加吧！",
                                   "系统维护通知：本周三凌晨两点到四点暂停服务，给大家带来不便敬请谅解。"
                                   "维护后会带来新的表情和更快的图片加载，也修复了一些小问题。感谢一直以来的支持！"};
    for (int n = 0; n < 13; ++n) {
        Message m;
        m.id = woId * 1000 + 200 + n;
        // This kind has no sender; messageJson() leaves the sender's keys out for it.
        m.kind = 0;
        m.content = QString::fromUtf8(notices[n % 4]);
        // Only the notice about a chosen photo has a picture, here for n = 1, 5 and 9.
        m.picId = n % 4 == 1 ? 5100 + n : 0;
        m.picture = n % 4 == 1 ? n % 6 + 1 : 0;
        m.unread = n < 1;
        m.createTime = base - n * 86400000LL;
        list << m;
    }
    // Returns the list inside the store, not the local one, which ends with this call.
    return *messages.insert(woId, list);
}

namespace {

QJsonObject messageJson(const FixtureService* service, const Message& m, qint64 woId)
{
    // Picture 0 stands for none and gives an empty address.
    const QString pic = m.picture ? QStringLiteral("%1/files/demo/pet%2.jpg").arg(service->baseUrl()).arg(m.picture)
                                  : QString();
    QJsonObject o{{"id", m.id},
                  {"content", m.content},
                  {"createTime", m.createTime},
                  {"msgType", m.kind},
                  {"normalMsgType", m.normalMsgType},
                  {"picId", m.picId},
                  {"picUrl", pic},
                  {"pushStatus", 0},
                  {"status", m.unread ? 0 : 1},
                  {"woId", woId}};
    // The index is valid because stored senders lie among the sixty members: 1001 to 1015 and 1021
    // to 1034.
    if (m.kind != 0) {
        const int i = int(m.mWoId - kFirstId);
        o.insert("mWoId", m.mWoId);
        o.insert("mName", memberName(i));
        o.insert("mIcon", QStringLiteral("%1/files/demo/head%2.png").arg(service->baseUrl()).arg(i % 6 + 1));
    }
    return o;
}

// A page of `all` from "index" ("start") counting "num".
QJsonArray listPage(const QList<QJsonObject>& all, qint64 start, qint64 num)
{
    QJsonArray out;
    // With 25 entries, a start of 20 and a count of 10 give the last five. A start past the end or
    // a count of 0 gives an empty page, not an error.
    for (qint64 i = qMax<qint64>(0, start); i < all.size() && i < start + num; ++i)
        out.append(all.at(int(i)));
    return out;
}

Reply refused()
{
    return Reply::code(1, QStringLiteral("请重新登录"));
}

} // namespace

QJsonObject socialDemoMember(const FixtureService& service, qint64 id, qint64 viewer)
{
    const int i = int(id - kFirstId);
    // An empty object means that the id is not one of the sixty; 10086 gives index 9085 and ends
    // here. communityMember() relies on this to go on to the accounts.
    if (i < 0 || i >= kMemberCount)
        return {};
    return member(&service, i, followsMember(service, viewer, id));
}

// Gives the same keys for a member of the community and for an account, so that lists can mix
// both.
QJsonObject communityMember(const FixtureService& service, qint64 id, qint64 viewer)
{
    if (const QJsonObject m = socialDemoMember(service, id, viewer); !m.isEmpty())
        return m;
    const QJsonObject p = Community::of(service).accounts->profile(id);
    const QString icon = p.value("icon").toString();
    const QString name = p.value("name").toString();
    const bool followed = followsMember(service, viewer, id);
    return QJsonObject{{"id", id},
                       {"woId", id},
                       {"name", name.isEmpty() ? p.value("woName").toString() : name},
                       {"woName", p.value("woName")},
                       {"icon", icon.startsWith(QLatin1Char('/')) ? service.baseUrl() + icon : icon},
                       {"sex", p.value("sex").toInt(1)},
                       {"family", p.value("familyName").toString(QStringLiteral("金毛"))},
                       {"race", QStringLiteral("狗")},
                       {"cityName", p.value("cityname")},
                       {"cityname", p.value("cityname")},
                       {"agemonth", 31},
                       {"ifFriend", followed ? 1 : 0},
                       {"isMyFriend", followed ? 1 : 0}};
}

// Takes the lock itself, so it can be called with or without the mutex held by the same thread.
bool followsMember(const FixtureService& service, qint64 fan, qint64 member)
{
    Community& c = Community::of(service);
    QMutexLocker lock(&c.mutex);
    return c.members.isFollowing(fan, member);
}

void installSocialDemo(FixtureService& service)
{
    Community* c = &Community::of(service);
    SocialState* state = &c->members;
    FixtureService* svc = &service;
    AccountsDemo* accounts = &AccountsDemo::of(service);

    // A list of members as the member lists give them, "isMyFriend" as
    // `viewer` follows each; with a key, those whose name holds it.
    auto listed = [svc](const QList<qint64>& ids, qint64 viewer, const QString* key) {
        // No key means no filter; an empty key matches every name. Filtering comes before paging,
        // so "index" counts matches and not members.
        QList<QJsonObject> all;
        for (qint64 id : ids) {
            const QJsonObject m = communityMember(*svc, id, viewer);
            if (!key || m.value("name").toString().contains(*key))
                all << m;
        }
        return all;
    };
    auto page = [](const QList<QJsonObject>& all, const DecodedRequest& r) {
        // Follows and fans both go out under "friends".
        return Reply::code(0, QString(),
                           {{"friends", listPage(all, numberAt(r.business, QStringLiteral("index")),
                                                 numberAt(r.business, QStringLiteral("num")))}});
    };

    // The own lists need the acting member's credentials: whom he follows
    // ("friends") and who follows him.
    auto ownList = [c, state, accounts, listed, page](bool friends, bool search) {
        // The two flags are copied into the handler, so one body serves four paths: follows or
        // fans, with or without a name filter.
        return [c, state, accounts, listed, page, friends, search](const DecodedRequest& r) {
            const qint64 woId = numberAt(r.business, QStringLiteral("woId"));
            // The token is checked first, before the lock and before any list is built.
            if (!accounts->tokenIsMembers(r, woId))
                return refused();
            const QString key = r.business.value(QStringLiteral("keyName")).toString();
            QMutexLocker lock(&c->mutex);
            const QList<qint64> ids = friends ? state->followList(woId) : state->fanList(woId);
            return page(listed(ids, woId, search ? &key : nullptr), r);
        };
    };
    service.setHandler(QStringLiteral("share/myFriends"), ownList(true, false));
    service.setHandler(QStringLiteral("share/myFollow"), ownList(false, false));
    service.setHandler(QStringLiteral("share/myFriendsSearch"), ownList(true, true));
    service.setHandler(QStringLiteral("share/myFollowsSearch"), ownList(false, true));

    // Another member's lists are public; the flags are the acting member's
    // follows when he sends his token.
    auto hisList = [c, state, accounts, listed, page](bool friends) {
        return [c, state, accounts, listed, page, friends](const DecodedRequest& r) {
            const qint64 hisId = numberAt(r.business, QStringLiteral("woId"));
            // This is 0 when nobody is acting, and the flags are then all 0.
            const qint64 viewer = accounts->actingMember(r);
            QMutexLocker lock(&c->mutex);
            const QList<qint64> ids = friends ? state->followList(hisId) : state->fanList(hisId);
            return page(listed(ids, viewer, nullptr), r);
        };
    };
    service.setHandler(QStringLiteral("share/friendFriends"), hisList(true));
    service.setHandler(QStringLiteral("share/friendFollows"), hisList(false));

    // Recommendations: stars (wType 2) and supers (wType 3), ten each; after
    // sign-up (wType 4) ten members with their latest pictures, named by ids.
    service.setHandler(QStringLiteral("pobo/poboList"), [c, state, svc](const DecodedRequest& r) {
        // Made of computed members alone, 1021 to 1030 with no follow flags, so this part needs no
        // lock.
        if (r.business.value(QStringLiteral("wType")).toString() == QStringLiteral("4")) {
            QJsonArray list;
            for (int i = 0; i < 10; ++i) {
                QJsonObject m = member(svc, 20 + i, false);
                m.insert("raceId", 1);
                m.insert("familyId", 1 + i);
                QJsonArray pictures;
                // The number of pictures runs from 0 to 6: i = 0 has two, i = 4 six and i = 5
                // none, which gives an empty "picList".
                for (int n = 0; n < (i + 2) % 7; ++n)
                    pictures.append(QStringLiteral("%1/files/demo/pet%2.jpg").arg(svc->baseUrl()).arg((i + n) % 6 + 1));
                m.insert("picList", pictures);
                list.append(m);
            }
            return Reply::code(0, QString(), {{"poboList", list}});
        }
        // Supers are 1041 to 1050. Any type but 3 and 4 gets the stars, 1049 to 1058, so 1049 and
        // 1050 are in both lists.
        const int first = r.business.value(QStringLiteral("wType")).toString() == QStringLiteral("3") ? 40 : 48;
        const qint64 woId = numberAt(r.business, QStringLiteral("woId"));
        QMutexLocker lock(&c->mutex);
        // Fetched once for the whole list, since each call may have to build the set anew.
        const QSet<qint64> mine = woId ? state->followsOf(woId) : QSet<qint64>();
        QJsonArray list;
        for (int i = first; i < first + 10 && i < kMemberCount; ++i) {
            QJsonObject m = member(svc, i, mine.contains(kFirstId + i));
            // Some entries name the family by id only.
            if (i % 4 == 0) {
                m.insert("family", QString());
                m.insert("familyId", 1);
            }
            list.append(m);
        }
        return Reply::code(0, QString(), {{"poboList", list}});
    });

    // The member search: 214 when nothing matches.
    service.setHandler(QStringLiteral("share/poBoSearch"), [c, state, svc, accounts](const DecodedRequest& r) {
        // A key of blanks only is empty after trimming, matches nobody and ends in 214.
        const QString key = r.business.value(QStringLiteral("keyName")).toString().trimmed();
        const qint64 woId = accounts->actingMember(r);
        QMutexLocker lock(&c->mutex);
        const QSet<qint64> mine = woId ? state->followsOf(woId) : QSet<qint64>();
        QJsonArray found;
        // Stops as soon as 49 are found.
        for (int i = 0; i < kMemberCount && found.size() < 49; ++i) {
            if (key.isEmpty() || !memberName(i).contains(key))
                continue;
            QJsonObject m = member(svc, i, mine.contains(kFirstId + i));
            // The match is on the pet's name, but the reply's "name" holds the owner's: "球球2"
            // finds index 17, which goes out as "主人18".
            m.insert("name", m.value("woName"));
            found.append(m);
        }
        if (found.isEmpty())
            return Reply::code(214, QStringLiteral("没有找到"));
        return Reply::code(0, QString(), {{"friends", found}});
    });

    // Follows of any member by any member stick; following again counts once.
    auto follow = [c, state, svc, accounts](bool add) {
        return [c, state, svc, accounts, add](const DecodedRequest& r) {
            const qint64 woId = numberAt(r.business, QStringLiteral("woId"));
            if (!accounts->tokenIsMembers(r, woId))
                return refused();
            const qint64 other = numberAt(r.business, QStringLiteral("friendWoId"));
            QMutexLocker lock(&c->mutex);
            // setFollowing() must stand first: with the operands swapped, an unfollow would never
            // be carried out. Coins are given only when a follow is new, so repeating one earns
            // nothing.
            if (state->setFollowing(woId, other, add) && add)
                coins_demo::award(*svc, woId, QStringLiteral("followuser"));
            // Also the answer when nothing changed, as for a repeated follow.
            return Reply::code(0);
        };
    };
    service.setHandler(QStringLiteral("friend/addFrnd"), follow(true));
    // The sign-up's follow-all: "friendWoIds" joined with ",", left out for none.
    service.setHandler(QStringLiteral("friend/addFriends"), [c, state, accounts](const DecodedRequest& r) {
        const qint64 woId = numberAt(r.business, QStringLiteral("woId"));
        if (!accounts->tokenIsMembers(r, woId))
            return refused();
        // Empty parts are skipped, so "1002,,1005" gives two ids and a missing key gives none. A
        // part that is no number turns into 0, which setFollowing() turns down.
        const QStringList ids = r.business.value(QStringLiteral("friendWoIds")).toString().split(
            QLatin1Char(','), Qt::SkipEmptyParts);
        // Held for the whole list, so no other request sees it half applied. Unlike a single
        // follow, this earns no coins.
        QMutexLocker lock(&c->mutex);
        for (const QString& id : ids)
            state->setFollowing(woId, id.toLongLong(), true);
        return Reply::code(0);
    });
    service.setHandler(QStringLiteral("friend/delFrnd"), follow(false));

    // The message store of the acting member.
    service.setHandler(QStringLiteral("message/messageList"), [c, state, svc, accounts](const DecodedRequest& r) {
        const qint64 woId = numberAt(r.business, QStringLiteral("woId"));
        if (!accounts->tokenIsMembers(r, woId))
            return refused();
        const int kind = int(numberAt(r.business, QStringLiteral("type")));
        QMutexLocker lock(&c->mutex);
        QList<QJsonObject> all;
        // Indexed by the message's kind, which must therefore stay within 0 to 2. All kinds are
        // counted whatever "type" asks for, before paging: an untouched store gives 7, 12 and 1.
        // Listing does not mark anything as read.
        int unread[3] = {0, 0, 0};
        for (const Message& m : state->messagesOf(woId)) {
            if (m.unread)
                ++unread[m.kind];
            if (m.kind == kind)
                all << messageJson(svc, m, woId);
        }
        return Reply::code(0, QString(),
                           {{"unreadNmlMsgNum", unread[1]},
                            {"unreadCmtMsgNum", unread[2]},
                            {"unreadSysMsgNum", unread[0]},
                            {"messageList", listPage(all, numberAt(r.business, QStringLiteral("start")),
                                                     numberAt(r.business, QStringLiteral("num")))}});
    });
    // 252: the message is not the acting member's (or there is no such message).
    service.setHandler(QStringLiteral("message/deleteMessage"), [c, state, accounts](const DecodedRequest& r) {
        const qint64 acting = accounts->actingMember(r);
        const qint64 msgId = numberAt(r.business, QStringLiteral("msgId"));
        QMutexLocker lock(&c->mutex);
        // Without an acting member the store is not asked, since that would create messages for id
        // 0.
        if (acting != 0) {
            // Taken by reference; removing from a copy would leave the stored message in place.
            QList<Message>& mine = state->messagesOf(acting);
            for (int i = 0; i < mine.size(); ++i) {
                if (mine.at(i).id == msgId) {
                    mine.removeAt(i);
                    // Leaves at once, as ids are unique within the list and the index no longer
                    // fits after the removal.
                    return Reply::code(0);
                }
            }
        }
        return Reply::code(252, QStringLiteral("删除失败"));
    });
    service.setHandler(QStringLiteral("message/deleteMsgsByType"), [c, state, accounts](const DecodedRequest& r) {
        const qint64 woId = numberAt(r.business, QStringLiteral("woId"));
        if (!accounts->tokenIsMembers(r, woId))
            return refused();
        const int kind = int(numberAt(r.business, QStringLiteral("msgType")));
        QMutexLocker lock(&c->mutex);
        // Removes read and unread alike. A kind without messages removes nothing and still gets
        // code 0.
        state->messagesOf(woId).removeIf([kind](const Message& m) { return m.kind == kind; });
        return Reply::code(0);
    });
}

} // namespace fixture
