#pragma once
#include <QList>
#include <QPointer>
#include <memory>

#include "core/shell/BaseScreens.h"
#include "groups/cells/VBMyGroupDynamicCell.h"
#include "groups/common/HomeTabBar.h"
#include "groups/common/VBMyGroupCommonView.h"
#include "groups/data/NetLayer_Group.h"
#include "groups/detail/PostListActions.h"
#include "platform/interaction/Alerts.h"
#include "publish/PostReplyBar.h"
#include "publish/VBPostCommentEntity.h"
#include "widgets/BNPullTableView.h"

// " 动态 ", the first page of the group tab: the newest posts of every group
// the member joined, six a page. Logged out, or when those groups have no
// posts, a hint covers the list. From a row the member opens the thread,
// the group or the author's timeline, follows the author, replies in the
// reply bar (the home tab bar and the centre button hide while it is open),
// shares, or deletes an own post. The tab starts the list.
class VBMyGroupDynamicVC : public MainBaseViewController,
                           public BNPullTableViewDelegate,
                           public VBMyGroupDynamicDelegate,
                           public MyGroupCommonViewDelegate,
                           public platform::ActionSheetDelegate {
    Q_OBJECT
public:
    static constexpr int kCountPerPage = 6;
    // The tab bar comes back this long after the reply bar starts to close.
    static constexpr double kShowTabBarDelay = home_tab_bar::kShowDelay;

    explicit VBMyGroupDynamicVC(QObject* parent = nullptr);
    ~VBMyGroupDynamicVC() override;

    const QList<std::shared_ptr<VBPost>>& array() const { return m_array; }
    BNPullTableView* tableView() const { return m_tableView; }
    VBMyGroupCommonView* hintView() const { return m_hintView; }
    bool isReuestComplete() const { return m_isReuestComplete; }
    int requestMinCount() const { return m_requestMinCount; }
    std::shared_ptr<VBPostCommentEntity>& entity() { return m_entity; }
    NetLayer_Group* netLayer() const { return m_netLayer; }
    PostReplyBar* replyBar() const { return m_replyBar; }
    platform::ActionSheet* shareSheet() const { return m_share.sheet; }
    int scene() const { return m_share.scene; }
    // Every feed row the page made.
    QList<VBMyGroupDynamicCell*> dynamicCells() const;

    // The tab's start of the list (a pull without the member's hand).
    Q_INVOKABLE void refreshAnimated(bool animated);
    // 1 the first page, 2 the next one.
    void requestActionWithType(int type);
    // The reload after publishing, long enough to keep the replied post.
    void refresh();
    // Chooses the hint, if any, that covers the list.
    void loginJudgement();
    void commonViewBtnPressedAction(int type) override;
    void loginSuccess();

    // The reply bar.
    void publishInfoInputTextView();
    void hideEmojiBoardSystem();
    // Closes the reply bar when it is open, which shows the home tab bar
    // again: the bar goes with the page whenever the page stops showing.
    void closeReplyBar();
    void hideHomeTabbar();
    void showHomeTabbar();

    // The list.
    void BNPullTableViewDidTriggerRefreshment() override { requestActionWithType(1); }
    void BNPullTableViewDidTriggerNextPageLoading() override { requestActionWithType(2); }
    int numberOfRowsInSection(platform::TableView*, int) override { return int(m_array.size()); }
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView* table, const platform::IndexPath& p) override;
    qreal heightForRowAtIndexPath(platform::TableView* table, const platform::IndexPath& p) override;
    void didSelectRowAtIndexPath(platform::TableView* table, const platform::IndexPath& p) override;

    // The rows.
    void headImagePressedAction(VBMyGroupDynamicCell* cell) override;
    void groupDetailBtnPressedWithID(const QVariant& groupId) override;
    void replyBtnPressedAction(VBMyGroupDynamicCell* cell) override;
    void shareBtnPressedActionWithPost(const std::shared_ptr<VBPost>& post, const platform::Image& image) override;
    void deleteBtnPressedAction(VBMyGroupDynamicCell* cell) override;
    void smellButtonPressedWithPost(const std::shared_ptr<VBPost>& post) override;

    // The share sheet.
    void actionSheetClickedButtonAtIndex(platform::ActionSheet* sheet, int index) override;

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    // The post the row shows now, or null.
    std::shared_ptr<VBPost> postOf(VBMyGroupDynamicCell* cell, int* row = nullptr) const;
    void reload();

    QList<std::shared_ptr<VBPost>> m_array;
    QPointer<BNPullTableView> m_tableView;
    QList<QPointer<VBMyGroupDynamicCell>> m_dynamicCells;
    VBMyGroupDynamicCell* m_dynmicCell = nullptr; // measures the rows
    std::shared_ptr<VBPostCommentEntity> m_entity = std::make_shared<VBPostCommentEntity>();
    int m_requestMinCount = 0;
    QPointer<VBMyGroupCommonView> m_hintView;
    bool m_isReuestComplete = false;
    post_list::PostShare m_share;
    NetLayer_Group* m_netLayer = nullptr;
    PostReplyBar* m_replyBar = nullptr;
};
