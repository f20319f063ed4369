#include "tools/fixture-service/demo/social.h"
#include "tools/fixture-service/FixtureService.h"
#include "tools/fixture-service/demo/coins.h"
#include "tools/fixture-service/demo/accounts.h"
#include "tools/fixture-service/demo/community.h"
#include "tools/fixture-service/demo/helpers.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMutex>
#include <QMutexLocker>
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
const char* const kRaces[] = {"狗", "狗", "狗", "猫", "猫", "狗", "狗", "猫"};
const char* const kMemberCities[] = {"北京", "上海", "", "广州", "成都", "杭州", ""};

// The groups' first four authors' pets (sex, age in months).
const struct {
    int sex;
    int agemonth;
} kAuthorPets[] = {{1, 14}, {2, 8}, {1, 30}, {2, 5}};

QString memberName(int i)
{
    return QString::fromUtf8(kMemberNames[i % 16]) + (i >= 16 ? QString::number(i / 16 + 1) : QString());
}

QJsonObject member(const FixtureService* service, int i, bool followed)
{
    const qint64 id = kFirstId + i;
    const QString icon = QStringLiteral("%1/files/demo/head%2.png").arg(service->baseUrl()).arg(i % 6 + 1);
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

QSet<int>& Community::Members::followedBy(qint64 woId)
{
    auto it = followed.find(woId);
    if (it == followed.end()) {
        // Thirty at start: of the groups' authors only 球球 (1002), whom the
        // groups show followed, then the members from 1005 on.
        QSet<int> s{1};
        for (int i = 4; s.size() < 30; ++i)
            s.insert(i);
        it = followed.insert(woId, s);
    }
    return *it;
}

QList<Community::Message>& Community::Members::messagesOf(qint64 woId)
{
    auto it = messages.find(woId);
    if (it != messages.end())
        return *it;
    QList<Message> list;
    const qint64 base = 1717000000000LL;
    const QString kinds[] = {QStringLiteral("帅"), QStringLiteral("萌"), QStringLiteral("喜欢")};
    for (int n = 0; n < 15; ++n) {
        Message m;
        m.id = woId * 1000 + n + 1;
        m.kind = 1;
        m.normalMsgType = n % 4;
        m.content = m.normalMsgType == 3 ? QStringLiteral("闻了你") : QStringLiteral("夸你%1").arg(kinds[n % 3]);
        m.mWoId = kFirstId + n;
        m.picId = 5000 + n;
        m.picture = n % 6 + 1;
        m.unread = n < 7;
        m.createTime = base - n * 3600000LL;
        list << m;
    }
    const char* const comments[] = {"好可爱[可爱]", "[亲亲]想抱抱", "今天吃了什么呀？", "这张拍得真好看，毛色好亮[鼓掌]",
                                    "哈哈哈[哈哈][哈哈]"};
    for (int n = 0; n < 14; ++n) {
        Message m;
        m.id = woId * 1000 + 100 + n;
        m.kind = 2;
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
        m.kind = 0;
        m.content = QString::fromUtf8(notices[n % 4]);
        m.picId = n % 4 == 1 ? 5100 + n : 0;
        m.picture = n % 4 == 1 ? n % 6 + 1 : 0;
        m.unread = n < 1;
        m.createTime = base - n * 86400000LL;
        list << m;
    }
    return *messages.insert(woId, list);
}

namespace {

QJsonObject messageJson(const FixtureService* service, const Message& m, qint64 woId)
{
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
    for (qint64 i = qMax<qint64>(0, start); i < all.size() && i < start + num; ++i)
        out.append(all.at(int(i)));
    return out;
}

// The members who followed community member `woId` through the service,
// as member lists give them (the own profile of each).
QList<QJsonObject> newFansOf(const SocialState& state, const AccountsDemo& accounts, const FixtureService* service,
                             qint64 woId, const QSet<int>& followedByViewer)
{
    QList<QJsonObject> out;
    const int i = int(woId - kFirstId);
    if (i < 0 || i >= kMemberCount)
        return out;
    for (qint64 fan : state.newFans.value(i)) {
        const int fanIndex = int(fan - kFirstId);
        if (fanIndex >= 0 && fanIndex < kMemberCount) {
            out << member(service, fanIndex, followedByViewer.contains(fanIndex));
            continue;
        }
        const QJsonObject p = accounts.profile(fan);
        const QString icon = p.value("icon").toString();
        out << QJsonObject{{"id", fan},
                           {"woId", fan},
                           {"name", p.value("name")},
                           {"woName", p.value("woName")},
                           {"icon", icon.startsWith(QLatin1Char('/')) ? service->baseUrl() + icon : icon},
                           {"sex", p.value("sex")},
                           {"family", QStringLiteral("金毛")},
                           {"race", QStringLiteral("狗")},
                           {"cityName", p.value("cityname")},
                           {"cityname", p.value("cityname")},
                           {"agemonth", 24},
                           {"ifFriend", 0},
                           {"isMyFriend", 0}};
    }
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
    if (i < 0 || i >= kMemberCount)
        return {};
    Community& c = Community::of(service);
    bool followed = false;
    if (viewer > 0) {
        QMutexLocker lock(&c.mutex);
        followed = c.members.followedBy(viewer).contains(i);
    }
    return member(&service, i, followed);
}

QJsonObject communityMember(const FixtureService& service, qint64 id, qint64 viewer)
{
    if (const QJsonObject m = socialDemoMember(service, id, viewer); !m.isEmpty())
        return m;
    const QJsonObject p = Community::of(service).accounts->profile(id);
    const QString icon = p.value("icon").toString();
    const QString name = p.value("name").toString();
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
                       {"ifFriend", 0},
                       {"isMyFriend", 0}};
}

void installSocialDemo(FixtureService& service)
{
    Community* c = &Community::of(service);
    SocialState* state = &c->members;
    FixtureService* svc = &service;
    AccountsDemo* accounts = &AccountsDemo::of(service);

    // The own lists need the acting member's credentials.
    auto ownList = [c, state, svc, accounts](bool friends, bool search) {
        return [c, state, svc, accounts, friends, search](const DecodedRequest& r) {
            const qint64 woId = numberAt(r.business, QStringLiteral("woId"));
            if (!accounts->tokenIsMembers(r, woId))
                return refused();
            const QString key = r.business.value(QStringLiteral("keyName")).toString();
            QMutexLocker lock(&c->mutex);
            const QSet<int>& mine = state->followedBy(woId);
            QList<QJsonObject> all;
            if (!friends && !search)
                all = newFansOf(*state, *accounts, svc, woId, mine);
            for (int i = 0; i < kMemberCount; ++i) {
                const bool inList = friends ? mine.contains(i) : (i >= 30 && i < 47);
                if (!inList || (search && !memberName(i).contains(key)))
                    continue;
                all << member(svc, i, mine.contains(i));
            }
            return Reply::code(0, QString(),
                               {{"friends", listPage(all, numberAt(r.business, QStringLiteral("index")),
                                                     numberAt(r.business, QStringLiteral("num")))}});
        };
    };
    service.setHandler(QStringLiteral("share/myFriends"), ownList(true, false));
    service.setHandler(QStringLiteral("share/myFollow"), ownList(false, false));
    service.setHandler(QStringLiteral("share/myFriendsSearch"), ownList(true, true));
    service.setHandler(QStringLiteral("share/myFollowsSearch"), ownList(false, true));

    // Another member's lists are public: 25 followed members, 14 fans.
    // Those who followed him through the service lead his fans; one who
    // has followed through the service lists whom he follows now.
    auto hisList = [c, state, svc, accounts](bool friends) {
        return [c, state, svc, accounts, friends](const DecodedRequest& r) {
            const qint64 hisId = numberAt(r.business, QStringLiteral("woId"));
            QList<QJsonObject> all;
            QMutexLocker lock(&c->mutex);
            if (friends && state->followed.contains(hisId)) {
                const QSet<int> his = state->followed.value(hisId);
                for (int i = 0; i < kMemberCount; ++i)
                    if (his.contains(i))
                        all << member(svc, i, false);
            } else {
                if (!friends)
                    all = newFansOf(*state, *accounts, svc, hisId, {});
                const int count = friends ? 25 : 14;
                for (int n = 0; n < count; ++n)
                    all << member(svc, int((hisId + n * 7 + (friends ? 0 : 3)) % kMemberCount), false);
            }
            return Reply::code(0, QString(),
                               {{"friends", listPage(all, numberAt(r.business, QStringLiteral("index")),
                                                     numberAt(r.business, QStringLiteral("num")))}});
        };
    };
    service.setHandler(QStringLiteral("share/friendFriends"), hisList(true));
    service.setHandler(QStringLiteral("share/friendFollows"), hisList(false));

    // Recommendations: stars (wType 2) and supers (wType 3), ten each; after
    // sign-up (wType 4) ten members with their latest pictures, named by ids.
    service.setHandler(QStringLiteral("pobo/poboList"), [c, state, svc](const DecodedRequest& r) {
        if (r.business.value(QStringLiteral("wType")).toString() == QStringLiteral("4")) {
            QJsonArray list;
            for (int i = 0; i < 10; ++i) {
                QJsonObject m = member(svc, 20 + i, false);
                m.insert("raceId", 1);
                m.insert("familyId", 1 + i);
                QJsonArray pictures;
                for (int n = 0; n < (i + 2) % 7; ++n)
                    pictures.append(QStringLiteral("%1/files/demo/pet%2.jpg").arg(svc->baseUrl()).arg((i + n) % 6 + 1));
                m.insert("picList", pictures);
                list.append(m);
            }
            return Reply::code(0, QString(), {{"poboList", list}});
        }
        const int first = r.business.value(QStringLiteral("wType")).toString() == QStringLiteral("3") ? 40 : 48;
        const qint64 woId = numberAt(r.business, QStringLiteral("woId"));
        QMutexLocker lock(&c->mutex);
        const QSet<int> mine = woId ? state->followedBy(woId) : QSet<int>();
        QJsonArray list;
        for (int i = first; i < first + 10 && i < kMemberCount; ++i) {
            QJsonObject m = member(svc, i, mine.contains(i));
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
        const QString key = r.business.value(QStringLiteral("keyName")).toString().trimmed();
        const qint64 woId = accounts->actingMember(r);
        QMutexLocker lock(&c->mutex);
        const QSet<int> mine = woId ? state->followedBy(woId) : QSet<int>();
        QJsonArray found;
        for (int i = 0; i < kMemberCount && found.size() < 49; ++i) {
            if (key.isEmpty() || !memberName(i).contains(key))
                continue;
            QJsonObject m = member(svc, i, mine.contains(i));
            m.insert("name", m.value("woName"));
            found.append(m);
        }
        if (found.isEmpty())
            return Reply::code(214, QStringLiteral("没有找到"));
        return Reply::code(0, QString(), {{"friends", found}});
    });

    // Follows stick for the acting member.
    auto follow = [c, state, svc, accounts](bool add) {
        return [c, state, svc, accounts, add](const DecodedRequest& r) {
            const qint64 woId = numberAt(r.business, QStringLiteral("woId"));
            if (!accounts->tokenIsMembers(r, woId))
                return refused();
            const int i = int(numberAt(r.business, QStringLiteral("friendWoId")) - kFirstId);
            QMutexLocker lock(&c->mutex);
            if (i >= 0 && i < kMemberCount) {
                QList<qint64>& fans = state->newFans[i];
                fans.removeAll(woId);
                if (add) {
                    // Following again counts once.
                    if (!state->followedBy(woId).contains(i)) {
                        fans.prepend(woId);
                        coins_demo::award(*svc, woId, QStringLiteral("followuser"));
                    }
                    state->followedBy(woId).insert(i);
                } else {
                    state->followedBy(woId).remove(i);
                }
            }
            return Reply::code(0);
        };
    };
    service.setHandler(QStringLiteral("friend/addFrnd"), follow(true));
    // The sign-up's follow-all: "friendWoIds" joined with ",", left out for none.
    service.setHandler(QStringLiteral("friend/addFriends"), [c, state, accounts](const DecodedRequest& r) {
        const qint64 woId = numberAt(r.business, QStringLiteral("woId"));
        if (!accounts->tokenIsMembers(r, woId))
            return refused();
        const QStringList ids = r.business.value(QStringLiteral("friendWoIds")).toString().split(
            QLatin1Char(','), Qt::SkipEmptyParts);
        QMutexLocker lock(&c->mutex);
        QSet<int>& mine = state->followedBy(woId);
        for (const QString& id : ids) {
            const qint64 i = id.toLongLong() - kFirstId;
            if (i >= 0 && i < kMemberCount)
                mine.insert(int(i));
        }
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
        if (acting != 0) {
            QList<Message>& mine = state->messagesOf(acting);
            for (int i = 0; i < mine.size(); ++i) {
                if (mine.at(i).id == msgId) {
                    mine.removeAt(i);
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
        state->messagesOf(woId).removeIf([kind](const Message& m) { return m.kind == kind; });
        return Reply::code(0);
    });
}

} // namespace fixture
