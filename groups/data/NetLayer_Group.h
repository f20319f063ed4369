#pragma once
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

#include "core/net/RequestSlots.h"
#include "core/session/ServiceReply.h"
#include "groups/models/VBExpert.h"
#include "groups/models/VBGroupBanner.h"
#include "groups/models/VBGroupMember.h"
#include "groups/models/VBPost.h"
#include "groups/models/VBUserGroup.h"
#include "groups/models/VBUserGroupSimplify.h"
#include "platform/foundation/Http.h"

// Posted when the member's own groups changed (a join or a quit): the group
// tab's list of them reads them again.
inline const QString kNoteMyGroupNeedRefreshed = QStringLiteral("NOTE_MYGROUP_NEED_REFRESHED");

// The service calls of groups and posts. Each screen that calls them owns
// one layer: a new request of a kind cancels only this layer's earlier one of
// that kind, and the earlier one's callbacks then run no more (the newer one
// answers). A join or quit replaces only an earlier one for the same group;
// deletes never cancel one another and outlive the layer.
//
// `failure` runs for a refused reply, for a code-0 reply whose "data" (or
// its "list") is missing or of the wrong kind, and for a transport failure;
// the layer shows nothing for them. Joining shows the joining award (or
// "群组加入成功") and quitting "退出群组成功" before `success`.
// Main thread only.
class NetLayer_Group : public QObject {
    Q_OBJECT
public:
    using Callback = std::function<void()>;
    template <class T>
    using Models = QList<std::shared_ptr<T>>;

    // The kinds of request; each has its slot.
    enum Kind {
        MyGroups,
        GroupDetail,
        ExpertGroupDetail,
        GroupJoin,
        GroupQuit,
        Groups,
        Posts,
        PostDetail,
        UserPosts,
        PostReply,
        GroupMember,
        GroupPicture,
        GroupDynamic,
        GroupBanner,
        PostDelete,
        CommentDelete,
        UserGroupSimplify,
        HelpGroupsDynamic,
        KindCount
    };
    // The service path of a kind.
    static QString pathOf(Kind kind);

    explicit NetLayer_Group(QObject* parent = nullptr);
    // Cancels the pending reads; joins, quits and deletes go on.
    ~NetLayer_Group() override;

    // "group/userGroups": a member's groups with their latest posts. A count
    // of 0 sends nothing and calls nothing; no member id fails at once.
    void groupSearchWithWoID(const QVariant& woId, int start, int count,
                             std::function<void(const Models<VBUserGroup>&)> complete, Callback failure);
    // "group/getOne"; nothing without a group id.
    void groupDetailWithGroupID(const QVariant& groupId, const QVariant& userId,
                                std::function<void(const std::shared_ptr<VBUserGroup>&)> complete, Callback failure);
    // "group/getOne" in a slot of its own, with the group's first expert (or none).
    void expertGroupDetailWithGroupID(
        const QVariant& groupId, const QVariant& userId,
        std::function<void(const std::shared_ptr<VBUserGroup>&, const std::shared_ptr<VBExpert>&)> complete,
        Callback failure);
    // "group/doJoin" / "group/doQuit" for the logged-in member. While logged
    // out or without a group id nothing is sent: a join calls neither block,
    // a quit fails at once.
    void groupJoin(const QVariant& groupId, Callback success, Callback failure);
    void groupQuit(const QVariant& groupId, Callback success, Callback failure);
    // The join button's tap: joins (or quits) group `groupId`; on success
    // `group`, when it still lives, takes the state asked for and `taken`
    // redraws what shows it. Two quick taps each take their own, the later
    // one last.
    void setJoined(const QVariant& groupId, const std::weak_ptr<VBUserGroup>& group, bool join,
                   std::function<void(const std::shared_ptr<VBUserGroup>&)> taken);
    // "group/search": the groups of a category.
    void groupsWithGroupType(quint32 groupType, const QString& title, int start, int count,
                             std::function<void(const Models<VBUserGroup>&)> complete, Callback failure);
    // "topic/getList": a group's posts; a null text or id leaves its filter out.
    void postsWithGroupID(const QVariant& groupId, const QVariant& tagId, const QString& postType, const QString& title,
                          const QString& order, int start, int count,
                          std::function<void(const Models<VBPost>&)> complete, Callback failure);
    // "topic/getOne": the post and its top reply (null when none).
    void postDetailWithPostID(
        const QVariant& postId, const QVariant& commentId,
        std::function<void(const std::shared_ptr<VBPost>&, const std::shared_ptr<VBPostComment>&)> complete,
        Callback failure);
    // "topic/userTopics": a member's posts.
    void postsWithUserID(const QVariant& userId, int start, int count,
                         std::function<void(const Models<VBPost>&)> complete, Callback failure);
    // "topic/getComments": a post's floors and their total.
    void postCommentsAndRepliesWithPostID(const QVariant& postId, const QVariant& commentId, const QString& order,
                                          int start, int count,
                                          std::function<void(const Models<VBPostComment>&, int total)> complete,
                                          Callback failure);
    // "group/getMembers" and "group/getPics".
    void groupMemberWithGroupID(const QVariant& groupId, int start, int count,
                                std::function<void(const Models<VBGroupMember>&)> complete, Callback failure);
    void groupPictureWithGroupID(const QVariant& groupId, int start, int count,
                                 std::function<void(const Models<VBPostPicture>&)> complete, Callback failure);
    // "topic/newFeeds": posts of every group the member joined; no member
    // id (nil or JSON null) fails at once.
    void groupDynamicWithUserID(const QVariant& userId, int start, int count,
                                std::function<void(const Models<VBPost>&)> complete, Callback failure);
    // "banner/getGrupBanners" (no parameters, no credentials): the first
    // banner of "left" and of "right", each null when there is none.
    void groupBannerRequestComplete(
        std::function<void(const std::shared_ptr<VBGroupBanner>&, const std::shared_ptr<VBGroupBanner>&)> complete,
        Callback failure);
    // "topic/delTopic" / "topic/delComment" as the logged-in member (the
    // member argument is not sent); nothing while logged out or without an id.
    void postDeleteWithPostID(const QVariant& postId, const QVariant& userId, Callback success, Callback failure);
    void commentDeleteWithCommentID(const QVariant& commentId, const QVariant& userId, Callback success,
                                    Callback failure);
    // "group/userGroupsSimplify" for the logged-in member (nothing while logged out).
    void userGroupWithUserID(const QVariant& userId,
                             std::function<void(const Models<VBUserGroupSimplify>&)> complete, Callback failure);
    // "topic/helpNewFeeds": help questions and the solved count.
    void helpGroupsDynamicWithUserID(const QVariant& userId, int start, int count,
                                     std::function<void(const Models<VBPost>&, int total)> complete,
                                     Callback failure);

    // The request last started of a kind (reads, joins and quits), until it ends.
    platform::HttpOperationPtr request(Kind kind) const;
    platform::HttpOperationPtr myGroupsRequest() const { return request(MyGroups); }
    platform::HttpOperationPtr groupDetailRequest() const { return request(GroupDetail); }
    platform::HttpOperationPtr expertGroupDetailRequest() const { return request(ExpertGroupDetail); }
    platform::HttpOperationPtr postsRequest() const { return request(Posts); }
    // Whether a join or quit of this group is under way.
    bool joinOrQuitPending(const QVariant& groupId) const;

private:
    struct State;
    using Reader = RequestSlots::Reader;
    // Starts `kind` with `params`; `read` takes an accepted reply and says
    // whether it held what the kind needs.
    void start(Kind kind, const std::optional<QVariantMap>& params, Reader read, Callback failure);
    void startMembership(Kind kind, const QVariant& groupId, Callback effect, Callback success, Callback failure);
    void startDelete(Kind kind, const QVariant& id, Callback success, Callback failure);

    std::shared_ptr<State> m_state;
    RequestSlots m_slots{KindCount};
};
