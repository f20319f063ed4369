/*
 * Turns calls from screens into service requests and their replies into models. A read builds a
 * parameter map, wraps the caller's block in a reader that checks the reply's shape, and goes
 * through start into the slot of its kind, where a newer request replaces the older. Joins and
 * quits go through startMembership, which keeps one operation per group in a shared State that its
 * callbacks hold, so they can finish without the layer. Deletes go through startDelete and are
 * kept in neither place. The public join, quit and delete methods must check the login first,
 * because the two private starters dereference the member.
 */
#include "groups/data/NetLayer_Group.h"

#include "core/net/NetOperation.h"
#include "core/session/CoinAward.h"
#include "core/session/VovePortal.h"
#include "core/shell/VBUtility.h"
#include "platform/foundation/Values.h"

using namespace platform;

namespace {

// Indexed by Kind, so the order must follow the enum exactly: GroupJoin is 3 and finds
// "group/doJoin". A kind added to the enum without a path here still compiles and leaves a null
// pointer at the end of the table. The two "group/getOne" entries are deliberate, as two kinds
// share one path but not one slot.
const char* const kPaths[NetLayer_Group::KindCount] = {
    "group/userGroups",   "group/getOne",       "group/getOne",      "group/doJoin",        "group/doQuit",
    "group/search",       "topic/getList",      "topic/getOne",      "topic/userTopics",    "topic/getComments",
    "group/getMembers",   "group/getPics",      "topic/newFeeds",    "banner/getGrupBanners", "topic/delTopic",
    "topic/delComment",   "group/userGroupsSimplify", "topic/helpNewFeeds"};

void run(const NetLayer_Group::Callback& callback)
{
    // Callers may leave a callback out, and calling an empty std::function throws.
    if (callback)
        callback();
}

// A text filter: a null text leaves its key out.
QVariant optionalText(const QString& text) { return text.isNull() ? QVariant() : QVariant(text); }

QVariantMap page(int start, int count)
{
    return {{QStringLiteral("start"), start}, {QStringLiteral("num"), count}};
}

// "data" of an accepted reply, when it is a dictionary.
std::optional<QVariantMap> dataOf(const ServiceReply& reply)
{
    // A reply that was accepted but has no dictionary here gives nullopt, which the readers below
    // turn into false.
    if (!reply.hasDictionary(QStringLiteral("data")))
        return std::nullopt;
    return reply.mapFor(QStringLiteral("data"));
}

// "data" → "list", when both are there and of their kinds (an empty list is a page).
std::optional<QVariantList> listOf(const ServiceReply& reply)
{
    const auto data = dataOf(reply);
    if (!data)
        return std::nullopt;
    const QVariant list = valueFor(*data, QStringLiteral("list"));
    // The kind is tested instead of the length: an absent "list" gives an invalid QVariant and is
    // refused, while an empty list passes and reaches the caller as an empty page.
    if (list.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    return list.toList();
}

// A reader of "data" → "list" as models of T, with "data" → "totalNum".
template <class T, class Make>
std::function<bool(const ServiceReply&)> totalListReader(
    Make make, std::function<void(const QList<std::shared_ptr<T>>&, int total)> complete)
{
    // The returned value tells whether the reply had the right shape, not whether anyone listened:
    // with an empty complete it is still true, so failure is not provoked by a caller that wants
    // no result.
    return [make, complete](const ServiceReply& reply) {
        const auto list = listOf(reply);
        if (!list)
            return false;
        // Dereferencing dataOf again needs no test, because listOf has just succeeded and it
        // starts from the same dictionary.
        if (complete)
            complete(make(*list), intFor(*dataOf(reply), QStringLiteral("totalNum")));
        return true;
    };
}

// A reader of "data" → "list" as models of T.
template <class T, class Make>
std::function<bool(const ServiceReply&)> listReader(Make make,
                                                    std::function<void(const QList<std::shared_ptr<T>>&)> complete)
{
    return [make, complete](const ServiceReply& reply) {
        const auto list = listOf(reply);
        if (!list)
            return false;
        const auto models = make(*list);
        if (complete)
            complete(models);
        return true;
    };
}

// A reader of "data" as a dictionary.
std::function<bool(const ServiceReply&)> dataReader(std::function<void(const QVariantMap&)> read)
{
    // read is called without a test for emptiness, so callers pass a real lambda and check their
    // own complete block inside it.
    return [read = std::move(read)](const ServiceReply& reply) {
        const auto data = dataOf(reply);
        if (!data)
            return false;
        read(*data);
        return true;
    };
}

// A group as the member `userId` sees it.
QVariantMap groupFor(const QVariant& groupId, const QVariant& userId)
{
    QVariantMap params;
    // setObject2 rather than insert, because a visitor may have no member id; the key is then left
    // out of the request.
    setObject2(params, QStringLiteral("woId"), userId);
    setObject2(params, QStringLiteral("groupId"), groupId);
    return params;
}

std::shared_ptr<VBUser> member() { return VovePortal::share().user(); }

// A user object alone is not enough, since its woid may be nil. startMembership and startDelete
// rely on this check having passed before they read member()->woid().
bool memberLoggedIn()
{
    auto user = member();
    return user && !isNil(user->woid());
}

} // namespace

// The slots and their serials live apart from the layer so that a join, a
// quit or a delete can still finish (and award) after the layer has gone.
struct NetLayer_Group::State {
    // Joins and quits by group.
    QHash<QString, HttpOperationPtr> memberships;
    // The newest serial handed out for each group. A callback whose own serial differs has been
    // overtaken and must do nothing.
    QHash<QString, quint64> membershipSerials;
    // One counter serves all groups, joins and quits alike. It is raised before use, so the first
    // serial is 1, and 0, which the hash gives for an absent key, matches no request.
    quint64 nextSerial = 0;
};

// kind must be a real kind: KindCount would index one past the table.
QString NetLayer_Group::pathOf(Kind kind) { return QString::fromLatin1(kPaths[kind]); }

NetLayer_Group::NetLayer_Group(QObject* parent) : QObject(parent), m_state(std::make_shared<State>()) {}

NetLayer_Group::~NetLayer_Group()
{
    for (int k = 0; k < KindCount; ++k) {
        // These four kinds are not started through m_slots. Joins and quits sit in State, which
        // their callbacks keep alive, and deletes are held by the request queue.
        if (k == GroupJoin || k == GroupQuit || k == PostDelete || k == CommentDelete)
            continue;
        m_slots.cancel(k);
    }
}

HttpOperationPtr NetLayer_Group::request(Kind kind) const
{
    if (kind == GroupJoin || kind == GroupQuit) {
        // Joins and quits share a table keyed by group, so this looks through it for a pending
        // operation instead of asking m_slots.
        for (const auto& op : std::as_const(m_state->memberships))
            if (op)
                return op;
        return nullptr;
    }
    return m_slots.request(kind);
}

bool NetLayer_Group::joinOrQuitPending(const QVariant& groupId) const
{
    // The key must be made with toText, as in startMembership. An absent group gives a null
    // pointer and so false.
    return bool(m_state->memberships.value(toText(groupId)));
}

// Common path of all reads. Passing nullopt for params is different from passing an empty map: it
// is how the banner request says that it has no parameters at all.
void NetLayer_Group::start(Kind kind, const std::optional<QVariantMap>& params, Reader read, Callback failure)
{
    m_slots.start(kind, pathOf(kind), params, std::move(read), std::move(failure));
}

// The caller must have checked memberLoggedIn and the group id. effect is the layer's own response
// to an accepted request and runs before the caller's success; neither runs when the service
// refuses.
void NetLayer_Group::startMembership(Kind kind, const QVariant& groupId, Callback effect, Callback success,
                                     Callback failure)
{
    auto user = member();
    QVariantMap params;
    setObject2(params, QStringLiteral("woId"), user->woid());
    setObject2(params, QStringLiteral("groupId"), groupId);
    // The callbacks capture this copy and not the layer, so the table they clean up still exists
    // after the layer is destroyed.
    std::shared_ptr<State> state = m_state;
    const QString key = toText(groupId);
    // A join and a quit of one group: the later tap's answer counts.
    const quint64 serial = ++state->nextSerial;
    // The new serial is stored before the earlier request is cancelled, so whatever callback the
    // cancel may cause already finds itself overtaken. Say a join of group 7 has serial 1 and a
    // quit follows with serial 2: the table holds 2 for group 7, and the join's callbacks compare
    // 2 with 1 and stop.
    state->membershipSerials.insert(key, serial);
    HttpOperationPtr earlier = state->memberships.take(key);
    NetOperation::cancelSlot(earlier);
    // Returns true to the current request and clears its entries, which also makes it a one-time
    // gate: a second call finds 0 for the key and returns false.
    auto finish = [state, key, serial] {
        if (state->membershipSerials.value(key) != serial)
            return false;
        state->memberships.remove(key);
        state->membershipSerials.remove(key);
        return true;
    };
    state->memberships.insert(
        key, NetOperation::operationStartImmediatelyWithPath(
                 pathOf(kind), params,
                 [finish, effect, success, failure](HttpOperation&, const ServiceReply&, qint64 code) {
                     // This must come before the code is looked at, since an overtaken reply may
                     // neither report failure nor show an award. It also clears the pending state
                     // before the caller's blocks run, so joinOrQuitPending is already false
                     // inside them.
                     if (!finish())
                         return;
                     if (code != 0) {
                         run(failure);
                         return;
                     }
                     run(effect);
                     run(success);
                 },
                 [finish, failure](HttpOperation&, const HttpError&) {
                     if (finish())
                         run(failure);
                 }));
}

// Needs a logged-in member and an id, checked by the two public delete methods. The operation
// returned by the start is dropped on purpose, so two deletes can run side by side and request()
// does not report them.
void NetLayer_Group::startDelete(Kind kind, const QVariant& id, Callback success, Callback failure)
{
    auto user = member();
    QVariantMap params;
    setObject2(params, QStringLiteral("woId"), user->woid());
    setObject2(params, QStringLiteral("id"), id);
    // Kept by the request queue only: no later request cancels it.
    NetOperation::operationStartImmediatelyWithPath(pathOf(kind), params, NetOperation::codeZeroOr(success, failure),
                                                    NetOperation::failureUnlessCancelled(failure));
}

// --- Groups ------------------------------------------------------------------------------------

void NetLayer_Group::groupSearchWithWoID(const QVariant& woId, int start, int count,
                                         std::function<void(const Models<VBUserGroup>&)> complete, Callback failure)
{
    // Tested before the id, so a count of 0 stays silent even when woId is nil.
    if (count == 0)
        return;
    if (isNil(woId)) {
        run(failure);
        return;
    }
    QVariantMap params = page(start, count);
    params.insert(QStringLiteral("woId"), woId);
    // this-> is needed because the int parameter start hides the method of the same name.
    this->start(MyGroups, params, listReader<VBUserGroup>(&VBUserGroup::entitiesFromJsonArray, std::move(complete)),
                failure);
}

void NetLayer_Group::groupDetailWithGroupID(const QVariant& groupId, const QVariant& userId,
                                            std::function<void(const std::shared_ptr<VBUserGroup>&)> complete,
                                            Callback failure)
{
    // Neither block runs here, in contrast to a nil id in groupSearchWithWoID, so a caller must
    // not wait for one of them to end its loading state.
    if (isNil(groupId))
        return;
    start(GroupDetail, groupFor(groupId, userId), dataReader([complete](const QVariantMap& data) {
              if (complete)
                  complete(VBUserGroup::entityFromDictionary(data));
          }),
          failure);
}

void NetLayer_Group::expertGroupDetailWithGroupID(
    const QVariant& groupId, const QVariant& userId,
    std::function<void(const std::shared_ptr<VBUserGroup>&, const std::shared_ptr<VBExpert>&)> complete,
    Callback failure)
{
    if (isNil(groupId))
        return;
    // A kind of its own keeps this request and a plain group detail from cancelling each other,
    // although the path and parameters are the same.
    start(ExpertGroupDetail, groupFor(groupId, userId), dataReader([complete](const QVariantMap& data) {
              std::shared_ptr<VBExpert> expert;
              const QVariantList experts = listFor(data, QStringLiteral("experts"));
              // Only the first expert is used. With an empty list expert stays null, and complete
              // still runs with the group.
              if (!experts.isEmpty()) {
                  expert = std::make_shared<VBExpert>();
                  expert->initWithDic(experts.first().toMap());
              }
              if (complete)
                  complete(VBUserGroup::entityFromDictionary(data), expert);
          }),
          failure);
}

void NetLayer_Group::groupJoin(const QVariant& groupId, Callback success, Callback failure)
{
    // This check also guards the member dereference in startMembership.
    if (!memberLoggedIn() || isNil(groupId))
        return;
    // The service took the join: the joining award, or its text.
    startMembership(GroupJoin, groupId, [] { CoinAward::awardAt(CoinAwardPlace::GroupJoin); }, std::move(success),
                    std::move(failure));
}

void NetLayer_Group::groupQuit(const QVariant& groupId, Callback success, Callback failure)
{
    // Nothing to send: a caller that has taken the group off its list puts it back.
    if (!memberLoggedIn() || isNil(groupId)) {
        run(failure);
        return;
    }
    // The effect lambda captures nothing, so it can run after the layer has gone.
    startMembership(GroupQuit, groupId, [] { VBUtility::promptOK(QStringLiteral("退出群组成功")); }, std::move(success),
                    std::move(failure));
}

void NetLayer_Group::setJoined(const QVariant& groupId, const std::weak_ptr<VBUserGroup>& group, bool join,
                               std::function<void(const std::shared_ptr<VBUserGroup>&)> taken)
{
    // The weak pointer lets the group's model be freed while the request is under way. In that
    // case taken is not called either, as there is nothing left to redraw.
    auto done = [group, join, taken = std::move(taken)] {
        const auto g = group.lock();
        if (!g)
            return;
        g->hadJoined = join;
        if (taken)
            taken(g);
    };
    // No failure block is passed: hadJoined changes only in done, after the service has accepted,
    // so a refusal leaves the old state with nothing to undo.
    if (join)
        groupJoin(groupId, std::move(done), {});
    else
        groupQuit(groupId, std::move(done), {});
}

void NetLayer_Group::groupsWithGroupType(quint32 groupType, const QString& title, int start, int count,
                                         std::function<void(const Models<VBUserGroup>&)> complete, Callback failure)
{
    QVariantMap params;
    // qint64 holds the whole range of quint32, so a large type does not turn negative.
    params.insert(QStringLiteral("gtype"), qint64(groupType));
    // Null and empty differ here: a null title becomes an invalid QVariant, while an empty one
    // that is not null is passed on as text.
    setObject2(params, QStringLiteral("title"), optionalText(title));
    params.insert(page(start, count));
    this->start(Groups, params, listReader<VBUserGroup>(&VBUserGroup::entitiesFromJsonArray, std::move(complete)),
                failure);
}

void NetLayer_Group::groupMemberWithGroupID(const QVariant& groupId, int start, int count,
                                            std::function<void(const Models<VBGroupMember>&)> complete,
                                            Callback failure)
{
    QVariantMap params;
    // A nil group id does not stop the request; it goes out without "groupId".
    setObject2(params, QStringLiteral("groupId"), groupId);
    params.insert(page(start, count));
    this->start(GroupMember, params,
                listReader<VBGroupMember>(&VBGroupMember::entitiesFromJsonArray, std::move(complete)), failure);
}

void NetLayer_Group::groupPictureWithGroupID(const QVariant& groupId, int start, int count,
                                             std::function<void(const Models<VBPostPicture>&)> complete,
                                             Callback failure)
{
    QVariantMap params;
    setObject2(params, QStringLiteral("groupId"), groupId);
    params.insert(page(start, count));
    this->start(GroupPicture, params,
                listReader<VBPostPicture>(&VBPostPicture::entitiesFromJsonArray, std::move(complete)), failure);
}

void NetLayer_Group::groupBannerRequestComplete(
    std::function<void(const std::shared_ptr<VBGroupBanner>&, const std::shared_ptr<VBGroupBanner>&)> complete,
    Callback failure)
{
    start(GroupBanner, std::nullopt, dataReader([complete](const QVariantMap& data) {
              // Captures data by reference, which holds because both calls happen before the
              // reader returns. An empty side gives null without affecting the other.
              auto first = [&data](const char* side) -> std::shared_ptr<VBGroupBanner> {
                  const QVariantList list = listFor(data, QLatin1String(side));
                  return list.isEmpty() ? nullptr : VBGroupBanner::objectFromDic(list.first().toMap());
              };
              if (complete)
                  complete(first("left"), first("right"));
          }),
          failure);
}

// The id argument is ignored: the request is made for the logged-in member, whoever the caller
// names.
void NetLayer_Group::userGroupWithUserID(const QVariant&,
                                         std::function<void(const Models<VBUserGroupSimplify>&)> complete,
                                         Callback failure)
{
    if (!memberLoggedIn())
        return;
    QVariantMap params;
    params.insert(QStringLiteral("woId"), member()->woid());
    // The shared readers expect a dictionary under "data" and would refuse this reply, hence a
    // reader written out here.
    start(UserGroupSimplify, params,
          [complete](const ServiceReply& reply) {
              // "data" is the list itself here.
              const QVariant data = reply.value(QStringLiteral("data"));
              if (data.typeId() != QMetaType::QVariantList)
                  return false;
              if (complete)
                  complete(VBUserGroupSimplify::entitiesFromJsonArray(data.toList()));
              return true;
          },
          failure);
}

// --- Posts -------------------------------------------------------------------------------------

void NetLayer_Group::postsWithGroupID(const QVariant& groupId, const QVariant& tagId, const QString& postType,
                                      const QString& title, const QString& order, int start, int count,
                                      std::function<void(const Models<VBPost>&)> complete, Callback failure)
{
    QVariantMap params;
    setObject2(params, QStringLiteral("groupId"), groupId);
    setObject2(params, QStringLiteral("tagId"), tagId);
    setObject2(params, QStringLiteral("topicType"), optionalText(postType));
    setObject2(params, QStringLiteral("title"), optionalText(title));
    setObject2(params, QStringLiteral("order"), optionalText(order));
    params.insert(page(start, count));
    this->start(Posts, params, listReader<VBPost>(&VBPost::entitiesFromJsonArray, std::move(complete)), failure);
}

void NetLayer_Group::postDetailWithPostID(
    const QVariant& postId, const QVariant& commentId,
    std::function<void(const std::shared_ptr<VBPost>&, const std::shared_ptr<VBPostComment>&)> complete,
    Callback failure)
{
    QVariantMap params;
    setObject2(params, QStringLiteral("topicId"), postId);
    setObject2(params, QStringLiteral("commtId"), commentId);
    start(PostDetail, params, dataReader([complete](const QVariantMap& data) {
              auto post = VBPost::entityFromDictionary(data);
              // The reply to show is part of the post's own model, so it is read from there
              // instead of being parsed separately.
              if (complete)
                  complete(post, post->comment);
          }),
          failure);
}

void NetLayer_Group::postsWithUserID(const QVariant& userId, int start, int count,
                                     std::function<void(const Models<VBPost>&)> complete, Callback failure)
{
    QVariantMap params;
    setObject2(params, QStringLiteral("woId"), userId);
    params.insert(page(start, count));
    this->start(UserPosts, params, listReader<VBPost>(&VBPost::entitiesFromJsonArray, std::move(complete)), failure);
}

void NetLayer_Group::postCommentsAndRepliesWithPostID(
    const QVariant& postId, const QVariant& commentId, const QString& order, int start, int count,
    std::function<void(const Models<VBPostComment>&, int total)> complete, Callback failure)
{
    QVariantMap params;
    setObject2(params, QStringLiteral("topicId"), postId);
    setObject2(params, QStringLiteral("commtId"), commentId);
    setObject2(params, QStringLiteral("order"), optionalText(order));
    params.insert(page(start, count));
    // The total travels beside the page: a reply with 20 entries and a "totalNum" of 57 hands 57
    // to complete, not 20.
    this->start(PostReply, params,
                totalListReader<VBPostComment>(&VBPostComment::entitiesFromJsonArray, std::move(complete)), failure);
}

void NetLayer_Group::groupDynamicWithUserID(const QVariant& userId, int start, int count,
                                            std::function<void(const Models<VBPost>&)> complete, Callback failure)
{
    // failure runs before this method returns, and an earlier request of this kind is left running
    // because start is not reached.
    if (isNil(userId)) {
        run(failure);
        return;
    }
    QVariantMap params;
    params.insert(QStringLiteral("woId"), userId);
    params.insert(page(start, count));
    this->start(GroupDynamic, params, listReader<VBPost>(&VBPost::entitiesFromJsonArray, std::move(complete)),
                failure);
}

void NetLayer_Group::helpGroupsDynamicWithUserID(const QVariant& userId, int start, int count,
                                                 std::function<void(const Models<VBPost>&, int total)> complete,
                                                 Callback failure)
{
    QVariantMap params;
    // Unlike groupDynamicWithUserID, a nil id is no failure here; the request is sent without
    // "woId".
    setObject2(params, QStringLiteral("woId"), userId);
    params.insert(page(start, count));
    this->start(HelpGroupsDynamic, params,
                totalListReader<VBPost>(&VBPost::entitiesFromJsonArray, std::move(complete)), failure);
}

void NetLayer_Group::postDeleteWithPostID(const QVariant& postId, const QVariant&, Callback success, Callback failure)
{
    // Reporting failure matters to callers that have already removed the row, such as
    // post_list::deletePost, which passes its restoring block. It can run before this method
    // returns.
    if (!memberLoggedIn() || isNil(postId)) {
        run(failure);
        return;
    }
    startDelete(PostDelete, postId, std::move(success), std::move(failure));
}

void NetLayer_Group::commentDeleteWithCommentID(const QVariant& commentId, const QVariant&, Callback success,
                                                Callback failure)
{
    if (!memberLoggedIn() || isNil(commentId)) {
        run(failure);
        return;
    }
    startDelete(CommentDelete, commentId, std::move(success), std::move(failure));
}
