/*
 * Handles publishing, deleting and sharing for the demo service. Two factories, newItem and
 * removal, build the handlers, which differ only in reply key, checks and the demo that keeps the
 * item. The handlers and the publish_demo query functions share one Community object, and its
 * mutex guards the owner tables, the published lists, the removed sets and the share counters.
 * Publishing appends to a list and sets an owner; deleting drops the owner and marks the id as
 * removed, and the queries leave out marked ids.
 */
#include "tools/fixture-service/demo/publish.h"

#include "tools/fixture-service/DemoData.h"
#include "tools/fixture-service/FixtureService.h"
#include "tools/fixture-service/demo/accounts.h"
#include "tools/fixture-service/demo/coins.h"
#include "tools/fixture-service/demo/community.h"
#include "tools/fixture-service/demo/groups.h"
#include "tools/fixture-service/demo/helpers.h"
#include "tools/fixture-service/demo/posts.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QSet>
#include <memory>

namespace fixture {

namespace {

using namespace publish_demo;

// Keeps a published picture in the service's own folder; the address
// under the service, or empty when there is none or it cannot be kept.
QString keepPicture(Community& community, const DecodedRequest& r)
{
    // Both checks count: a request may announce a picture and still carry no bytes.
    if (!r.hasPicture || r.picture.isEmpty())
        return {};
    return community.keepUpload(r.picture, QStringLiteral("pic"), QStringLiteral("jpg"));
}

// The member the common parameters name, who must send its own token.
qint64 actingMember(const DecodedRequest& r) { return r.common.value("woid").toVariant().toLongLong(); }

bool present(const QJsonObject& o, const char* key)
{
    // A number counts as present even when it is 0; only a missing key, null or an empty string
    // does not.
    const QJsonValue v = o.value(QLatin1String(key));
    return !(v.isUndefined() || v.isNull() || (v.isString() && v.toString().isEmpty()));
}

// A new item of the publishing calls: a video must name its video-cloud file.
// `taken` keeps an item another demo holds and answers its id (0: the
// item is refused, with `refusal`'s reason when it has one).
using Keeper = std::function<qint64(const DecodedRequest&, const QString& picture)>;
// Builds the handler of one publishing call. The steps run from cheap checks to lasting effects:
// token, item type, video address, the call's own refusal, then the picture, the id, the coins and
// the lists. A keeper's result has three meanings: above 0 is the id of the kept item, 0 is a
// refusal, and below 0 means the keeper does not hold such an item, so an id is drawn here.
ServiceHandler newItem(Community* state, const char* replyKey,
                       std::function<QString(const QJsonObject&)> refusal, Keeper taken = {})
{
    // The key is copied into a QString because the handler outlives this call.
    const QString key = QString::fromLatin1(replyKey);
    return [state, key, refusal, taken](const DecodedRequest& r) {
        // Nothing is stored or awarded before the token is known to belong to the member named in
        // the request.
        if (!state->accounts->tokenIsMembers(r, actingMember(r)))
            return notLoggedIn();
        const QJsonObject b = r.business;
        const QString type = b.value("itemtype").toString();
        if (type != QLatin1String("pic") && type != QLatin1String("video"))
            return Reply::code(1, QStringLiteral("类型错误"));
        // Only the prefix is checked, so any text may follow "iqiyi:".
        if (type == QLatin1String("video") && !b.value("itemurl").toString().startsWith(QLatin1String("iqiyi:")))
            return Reply::code(1, QStringLiteral("视频地址错误"));
        // An empty reason means the request may go on. Asking before keepPicture means that a
        // request refused here leaves no file behind.
        if (const QString why = refusal(b); !why.isEmpty())
            return Reply::code(1, why);
        // Records keep no picture of their own here (the case book draws its own).
        const QString path = key == QLatin1String("entity") ? QString() : keepPicture(*state, r);
        // Without a keeper the result is -1, which leads to the counting branch below. The picture
        // is kept first because the keeper needs its address.
        qint64 id = taken ? taken(r, path) : -1;
        if (taken && id >= 0) {
            if (id == 0)
                return Reply::code(1, key == QLatin1String("comment") ? QStringLiteral("回复的帖子不存在")
                                                                      : QStringLiteral("群组不存在"));
        } else {
            // Nothing else holds it: only counted.
            QMutexLocker lock(&state->mutex);
            // Incremented under the lock, so two requests at once cannot draw the same id.
            id = ++state->nextPublished;
        }
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        // The task's coins, as the coin rules give them.
        const bool question =
            key == QLatin1String("topic") && groups_demo::isExpertGroup(idOf(r.business.value("groupId")));
        // The reply key selects the coin task. Only a topic can be a question, and it is one when
        // its group is an expert's: that earns "helprelease" instead of "topicrelease".
        const char* task = key == QLatin1String("pic")     ? "picrelease"
                           : key == QLatin1String("entity") ? "bljnrrelease"
                           : key == QLatin1String("comment") ? "topiccomment"
                           : question                        ? "helprelease"
                                                             : "topicrelease";
        // The mutex is not held during this call; the blocks below take it again for the lists.
        coins_demo::award(*state->service, actingMember(r), QString::fromLatin1(task));
        // Owner and list entry are written under one lock, so no reader sees one without the
        // other. Topics and comments need no entry here: their keeper holds them, or they are only
        // counted.
        if (key == QLatin1String("pic")) {
            QMutexLocker lock(&state->mutex);
            state->wall.owners.insert(id, actingMember(r));
            state->wall.published.append({id, actingMember(r), b, path, now});
        } else if (key == QLatin1String("entity")) {
            QMutexLocker lock(&state->mutex);
            state->records.owners.insert(id, actingMember(r));
            // The picture's address is empty for a record, so only the fact that one was sent is
            // stored.
            state->records.added.append({id, actingMember(r), b, r.hasPicture, now});
        }
        return Reply::code(0, QStringLiteral("发布成功"), {{key, QJsonObject{{"id", id}}}});
    };
}

// Builds the deletion handler for photos or records; the flag selects the id parameter, the owner
// table and the removed set together.
ServiceHandler removal(Community* state, bool photo)
{
    return [state, photo](const DecodedRequest& r) {
        if (!state->accounts->tokenIsMembers(r, actingMember(r)))
            return notLoggedIn();
        const qint64 id = r.business.value(photo ? "picId" : "entityId").toVariant().toLongLong();
        // Held from the lookup to the removal, so of two simultaneous deletions of one item only
        // the first succeeds.
        QMutexLocker lock(&state->mutex);
        QHash<qint64, qint64>& items = photo ? state->wall.owners : state->records.owners;
        if (!items.contains(id))
            return Reply::code(1, QStringLiteral("内容不存在"));
        if (items.value(id) != actingMember(r))
            return Reply::code(2, QStringLiteral("不能删除别人的内容"));
        // Once the owner entry is gone, a second deletion answers code 1. The published entry
        // itself stays in its list, and newItems and newRecords hide it by the removed set.
        items.remove(id);
        (photo ? state->wall.removed : state->records.removed).insert(id);
        return Reply::code(0, QStringLiteral("删除成功"));
    };
}

} // namespace

void publish_demo::bindSharingMember(FixtureService& service)
{
    AccountsDemo& accounts = AccountsDemo::of(service);
    accounts.setMemberToken(kSharingMember, QStringLiteral("tok-%1").arg(kSharingMember));
    accounts.setBindings(kSharingMember, {0, 2});
}

void publish_demo::adopt(FixtureService& service, bool photo, qint64 id, qint64 owner)
{
    // Only the owner table changes: an adopted id can be deleted but does not show up in newItems
    // or newRecords.
    Community& c = Community::of(service);
    QMutexLocker lock(&c.mutex);
    (photo ? c.wall.owners : c.records.owners).insert(id, owner);
}

QList<publish_demo::NewRecord> publish_demo::newRecords(const FixtureService& service, qint64 owner)
{
    QList<NewRecord> found;
    Community* state = &Community::of(service);
    QMutexLocker lock(&state->mutex);
    // Entries are appended as they are published, so walking backwards gives the newest first.
    for (auto it = state->records.added.crbegin(); it != state->records.added.crend(); ++it)
        if (!state->records.removed.contains(it->id) && (owner == 0 || it->owner == owner))
            found.append(*it);
    return found;
}

QList<publish_demo::NewItem> publish_demo::newItems(const FixtureService& service, qint64 owner)
{
    QList<NewItem> found;
    Community* state = &Community::of(service);
    QMutexLocker lock(&state->mutex);
    for (auto it = state->wall.published.crbegin(); it != state->wall.published.crend(); ++it)
        if (!state->wall.removed.contains(it->id) && (owner == 0 || it->owner == owner))
            found.append(*it);
    return found;
}

bool publish_demo::newItem(const FixtureService& service, qint64 id, NewItem* found)
{
    Community* state = &Community::of(service);
    QMutexLocker lock(&state->mutex);
    // Checked first because a deleted item is still in the published list.
    if (state->wall.removed.contains(id))
        return false;
    for (const NewItem& item : state->wall.published)
        if (item.id == id) {
            // The caller may pass null to ask only whether the item stands; on false, *found is
            // left untouched.
            if (found)
                *found = item;
            return true;
        }
    return false;
}

int publish_demo::shares(const FixtureService& service, bool post, qint64 id)
{
    Community* state = &Community::of(service);
    QMutexLocker lock(&state->mutex);
    // An id that was never shared gives 0, and value() adds no entry for it.
    return (post ? state->wall.postShares : state->wall.itemShares).value(id);
}

bool publish_demo::removed(const FixtureService& service, bool photo, qint64 id)
{
    Community* state = &Community::of(service);
    QMutexLocker lock(&state->mutex);
    return (photo ? state->wall.removed : state->records.removed).contains(id);
}

void installPublishDemo(FixtureService& service)
{
    Community* state = &Community::of(service);
    AccountsDemo::of(service);
    service.addFilesDirectory(state->filesDirectory());
    {
        // These owners let deletion be tried both ways: kSharingMember can delete kOwnPhoto, while
        // kOthersPhoto answers code 2. The inner block releases the lock before the handlers are
        // set.
        QMutexLocker lock(&state->mutex);
        state->wall.owners.insert(kOwnPhoto, kSharingMember);
        state->wall.owners.insert(kOthersPhoto, kOtherMember);
        state->records.owners.insert(kOwnRecord, kSharingMember);
        state->records.owners.insert(kOthersRecord, kOtherMember);
    }
    service.setHandler(QStringLiteral("pic/publicPic"),
                       newItem(state, "pic", [](const QJsonObject&) { return QString(); }));
    FixtureService* svc = &service;
    // A post goes to its group, a question to its expert's group.
    service.setHandler(QStringLiteral("topic/addTopic"),
                       newItem(
                           state, "topic",
                           [](const QJsonObject& b) {
                               return present(b, "groupId") ? QString() : QStringLiteral("请选择群组");
                           },
                           [svc](const DecodedRequest& r, const QString& picture) {
                               // The result goes straight into newItem's three cases, so a 0 from
                               // here becomes the refusal about the group.
                               return groups_demo::addPost(*svc, idOf(r.business.value("groupId")), actingMember(r),
                                                           r.business, picture);
                           }));
    // A reply is a floor of the post it names, or of the post of the floor
    // it answers; the threads of the posts demo first, then the groups'.
    service.setHandler(QStringLiteral("topic/addComment"),
                       newItem(
                           state, "comment",
                           [](const QJsonObject& b) {
                               return present(b, "topicId") || present(b, "pcmId") ? QString()
                                                                                   : QStringLiteral("回复的帖子不存在");
                           },
                           [svc](const DecodedRequest& r, const QString& picture) {
                               const qint64 post = idOf(r.business.value("topicId"));
                               const qint64 quotes = idOf(r.business.value("pcmId"));
                               const QString text = r.business.value("info").toString();
                               const qint64 floor = posts_demo::addFloor(*svc, post, quotes, actingMember(r), text, picture);
                               // Only a negative answer passes the reply on to the groups demo. A
                               // 0 is a refusal by the posts demo and ends the search.
                               if (floor >= 0)
                                   return floor;
                               return groups_demo::addReply(*svc, post, quotes, actingMember(r), text, picture);
                           }));
    service.setHandler(QStringLiteral("entity/addEntity"), newItem(state, "entity", [](const QJsonObject& b) {
                           return present(b, "ecode") || present(b, "cateId") ? QString()
                                                                              : QStringLiteral("请选择记录类型");
                       }));
    service.setHandler(QStringLiteral("share/delPic"), removal(state, true));
    service.setHandler(QStringLiteral("entity/delEntity"), removal(state, false));

    service.setHandler(QStringLiteral("share/shareSth"), [state](const DecodedRequest& r) {
        if (!state->accounts->tokenIsMembers(r, actingMember(r)))
            return notLoggedIn();
        // The value must be a JSON number: a missing one or a string such as "1" becomes -1 and is
        // refused.
        const int occasion = r.business.value("shareType").toInt(-1);
        if (occasion < 0 || occasion > 4)
            return Reply::code(1, QStringLiteral("分享类型错误"));
        // Occasions 2 and 4 must also name the author.
        if ((occasion == 2 || occasion == 4) && !present(r.business, "byWoId"))
            return Reply::code(1, QStringLiteral("缺少作者"));
        // The item or post shared counts it; a wall item's share earns coins.
        if (occasion == 1 || occasion == 2)
            coins_demo::award(*state->service, actingMember(r), QStringLiteral("picshare"));
        // Taken only after the award, so the coin rules do not run under this lock.
        QMutexLocker lock(&state->mutex);
        // Occasions 3 and 4 count on a post, 0 to 2 on a wall item. An id of 0 or less counts
        // nowhere, yet the request still succeeds.
        if (occasion == 3 || occasion == 4) {
            if (const qint64 post = idOf(r.business.value("topicId")); post > 0)
                ++state->wall.postShares[post];
        } else if (const qint64 item = idOf(r.business.value("picId")); item > 0) {
            ++state->wall.itemShares[item];
        }
        return Reply::code(0, QStringLiteral("分享成功"));
    });
}

} // namespace fixture
