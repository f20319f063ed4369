#pragma once
#include <QPointer>
#include <memory>

#include "core/shell/BaseScreens.h"
#include "groups/data/NetLayer_Group.h"
#include "groups/detail/PostListActions.h"
#include "platform/interaction/Alerts.h"
#include "posts/lists/VBMyPostCell.h"
#include "publish/PostReplyBar.h"
#include "publish/VBPostCommentEntity.h"
#include "widgets/BNPullTableView.h"

// One member's posts, eight at a time: the member's own ("我的帖子", no id
// given) or another's ("TA的帖子"). A post is answered in the reply bar in
// place, shared, or, when own, deleted; a finished publish reloads enough
// pages to keep the replied post, also while another screen covers this one.
class VBUserPostsVC : public MainBaseViewController,
                      public BNPullTableViewDelegate,
                      public VBMyPostCellDelegate,
                      public platform::ActionSheetDelegate {
    Q_OBJECT
    Q_PROPERTY(QVariant userID READ userID WRITE setUserID)
public:
    static constexpr int kCountPerPage = 8;

    explicit VBUserPostsVC(QObject* parent = nullptr);
    ~VBUserPostsVC() override;

    QVariant userID() const { return m_userID; }
    void setUserID(const QVariant& id) { m_userID = id; }
    int requestMinCount() const { return m_requestMinCount; }
    const QList<std::shared_ptr<VBPost>>& array() const { return m_array; }
    BNPullTableView* tableView() const { return m_tableView; }
    NetLayer_Group* netLayer() const { return m_netLayer; }
    PostReplyBar* replyBar() const { return m_replyBar; }
    platform::ActionSheet* shareSheet() const { return m_share.sheet; }

    void requestActionWithType(int type);
    void refresh();

    void BNPullTableViewDidTriggerRefreshment() override { requestActionWithType(1); }
    void BNPullTableViewDidTriggerNextPageLoading() override { requestActionWithType(2); }
    int numberOfRowsInSection(platform::TableView* table, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView* table, const platform::IndexPath& p) override;
    qreal heightForRowAtIndexPath(platform::TableView* table, const platform::IndexPath& p) override;
    void didSelectRowAtIndexPath(platform::TableView* table, const platform::IndexPath& p) override;

    void replyActionWithPostID(const QVariant& postId, const QVariant& createrId, int index) override;
    void shareActionWithPostID(const std::shared_ptr<VBPost>& post, const platform::Image& image) override;
    void deleteActionWithPostID(const QVariant& postId, const platform::IndexPath& indexPath) override;
    void groupDetailBtnPressedWithID(const QVariant& groupId) override;
    void actionSheetClickedButtonAtIndex(platform::ActionSheet* sheet, int index) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    // Whether a reply for that member may fill the list.
    bool askedIsCurrent(const QVariant& asked) const;

    QVariant m_userID;
    int m_requestMinCount = 0;
    bool m_observesPublish = false;
    // The session member's own posts (no member asked for when loaded).
    bool m_own = false;
    QList<std::shared_ptr<VBPost>> m_array;
    QList<QPointer<VBMyPostCell>> m_cells;
    VBMyPostCell* m_postCell = nullptr;
    std::shared_ptr<VBPostCommentEntity> m_entity = std::make_shared<VBPostCommentEntity>();
    QPointer<BNPullTableView> m_tableView;
    NetLayer_Group* m_netLayer = nullptr;
    PostReplyBar* m_replyBar = nullptr;
    post_list::PostShare m_share;
};
