#pragma once
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <memory>

#include "core/shell/BaseScreens.h"
#include "groups/cells/VBGroupDetailTableCell.h"
#include "groups/data/GroupPaging.h"
#include "groups/data/NetLayer_Group.h"
#include "groups/detail/PostListActions.h"
#include "groups/detail/VBGroupDetailHeadView.h"
#include "groups/detail/VBGroupDetailMenu.h"
#include "platform/interaction/Alerts.h"
#include "publish/PostReplyBar.h"
#include "publish/VBPostCommentEntity.h"
#include "widgets/BNPullTableView.h"

// One group: the header with its logo, counts, join button and tags, then
// its posts six at a time in the order the title's menu chooses. From a post
// the member replies in the inline reply bar, shares, deletes an own post,
// opens the author's timeline or follows the author; the right button opens
// the post composer for the group.
//
// The help home and the expert home derive from it: the hooks below are
// virtual, pulls and paging go through groupRequestAction() and
// requestActionWithType(), and the row answers serve any row that reports
// through VBGroupDetailTableCellDelegate.
class VBGroupDetailVC : public MainBaseViewController,
                        public BNPullTableViewDelegate,
                        public VBGroupDetailHeadDelegate,
                        public VBGroupDetailTableCellDelegate,
                        public VBGroupDetailMenuDelegate,
                        public platform::ActionSheetDelegate {
    Q_OBJECT
    Q_PROPERTY(QVariant groupID READ groupID WRITE setGroupID)
    Q_PROPERTY(QString enterType READ enterType WRITE setEnterType)
public:
    static constexpr int kCountPerPage = 6;
    static constexpr qreal kMenuCentreX = 160;
    static constexpr qreal kMenuY = 69;
    static constexpr double kMenuDuration = 0.25;

    explicit VBGroupDetailVC(QObject* parent = nullptr);
    ~VBGroupDetailVC() override;

    // Set by the opener before the page loads.
    QVariant groupID() const { return m_groupID; }
    void setGroupID(const QVariant& id) { m_groupID = id; }
    // "postGuide": opened after publishing from the group tab's guide.
    QString enterType() const { return m_enterType; }
    void setEnterType(const QString& type) { m_enterType = type; }

    // The row of the post last opened for a reply (0: none), until the next refresh.
    int requestMinCount() const { return m_requestMinCount; }
    void setRequestMinCount(int row) { m_requestMinCount = row; }
    // The reply being written.
    std::shared_ptr<VBPostCommentEntity>& entity() { return m_entity; }
    // The loaded posts, in list order (the list's items).
    QList<std::shared_ptr<VBPost>>& array() { return m_array; }
    const QList<std::shared_ptr<VBPost>>& array() const { return m_array; }
    const std::shared_ptr<VBUserGroup>& group() const { return m_group; }
    void setGroup(const std::shared_ptr<VBUserGroup>& group) { m_group = group; }
    // The filters sent with every page (null: none).
    QString orderType() const { return m_orderType; }
    void setOrderType(const QString& order) { m_orderType = order; }
    QString postType() const { return m_postType; }
    void setPostType(const QString& type) { m_postType = type; }
    QVariant postTagID() const { return m_postTagID; }
    void setPostTagID(const QVariant& id) { m_postTagID = id; }
    QString postTitle() const { return m_postTitle; }
    void setPostTitle(const QString& title) { m_postTitle = title; }

    BNPullTableView* tableView() const { return m_tableView; }
    VBGroupDetailHeadView* headView() const { return m_headView; }
    VBGroupDetailMenu* menu() const { return m_menu; }
    platform::Button* titleButton() const { return m_titleButton; }
    platform::ImageView* triangleDownImageView() const { return m_triangleDownImageView; }
    // Every post row the page made.
    QList<platform::TableViewCell*> cells() const;
    VBGroupDetailTableCell* detailCell() const { return m_detailCell; }
    NetLayer_Group* netLayer() const { return m_netLayer; }
    PostReplyBar* replyBar() const { return m_replyBar; }
    platform::ActionSheet* shareSheet() const { return m_share.sheet; }
    int scene() const { return m_share.scene; }
    qreal menuHeight() const { return m_menuHeight; }

    // The page's requests: the group, then a page of posts (1 the first
    // page, 2 the next); a refresh after publishing keeps the replied post.
    virtual void groupRequestAction();
    virtual void requestActionWithType(int type);
    virtual void refresh();
    // A first-use guide of a subclass, before each appearance.
    virtual void postPublishTraining() {}
    // The post rows (shown ones and the measuring one) and the reply bar.
    virtual VBGroupDetailTableCell* makePostCell(const QString& reuseIdentifier) const;
    virtual PostReplyBar* makeReplyBar();
    void tableRefreshAction();
    void tableNextPageLoadingAction();
    // The refresh after a publish, keeping row `requestMinCount` loaded
    // (group_paging::refreshKeeping): `request(count, complete, failure)`.
    template <class Request>
    void refreshKeepingReplied(Request request)
    {
        group_paging::refreshKeeping<VBPost>(this, m_tableView, m_array, &m_requestMinCount, std::move(request));
    }

    void rightButtonTapAction() override;
    void backButtonTapAction() override;

    // The reply bar.
    virtual void publishInfoInputTextView();
    virtual void hideEmojiBoardSystem();

    // The title's order menu.
    void titleButtonPressed();
    void showMenu();
    void hideMenu();
    // The menu's titles ("最新发表", "最后回复", "只看精华").
    virtual QStringList menuTitles() const;

    // The list.
    void BNPullTableViewDidTriggerRefreshment() override { tableRefreshAction(); }
    void BNPullTableViewDidTriggerNextPageLoading() override { tableNextPageLoadingAction(); }
    int numberOfRowsInSection(platform::TableView* table, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView* table, const platform::IndexPath& p) override;
    qreal heightForRowAtIndexPath(platform::TableView* table, const platform::IndexPath& p) override;
    void didSelectRowAtIndexPath(platform::TableView* table, const platform::IndexPath& p) override;

    // The header.
    void pictureBtnPressedAction() override;
    void memberBtnPressedAction() override;
    void postTagBtnPressedAction(const QVariant& tagId) override;

    // The menu.
    void menuNewPublishPressed() override;
    void menuLastReplyPressed() override;
    void menuEssencePressed() override;

    // The post rows.
    void headImagePressedAction(const QVariant& authorId) override;
    void replyBtnPressedActionWithPostID(const QVariant& postId, const QVariant& postCreaterId, int index) override;
    void shareBtnWithPostID(const std::shared_ptr<VBPost>& post, const platform::Image& image) override;
    void deleteBtnPressedActionWithPostID(const QVariant& postId, const platform::IndexPath& indexPath) override;
    void smellButtonPressedWithPost(const std::shared_ptr<VBPost>& post) override;

    // The share sheet.
    void actionSheetClickedButtonAtIndex(platform::ActionSheet* sheet, int index) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // Tells the list how the page load of `type` ended.
    void endListLoad(int type, bool finished, qint64 count);
    // Adds a row the page made, so that its delegate is cleared on teardown.
    void keepCell(platform::TableViewCell* cell);
    // Pushes a screen on the home stack (the page's own stack without one).
    void pushOnHome(platform::ViewController* screen);

private:
    void buildTitleButton();
    void buildMenu();
    void chooseOrder(int choice);

    QVariant m_groupID;
    QString m_enterType;
    int m_requestMinCount = 0;
    std::shared_ptr<VBPostCommentEntity> m_entity = std::make_shared<VBPostCommentEntity>();
    QList<std::shared_ptr<VBPost>> m_array;
    QPointer<BNPullTableView> m_tableView;
    QPointer<VBGroupDetailHeadView> m_headView;
    QPointer<VBGroupDetailMenu> m_menu;
    QPointer<platform::Button> m_titleButton;
    QPointer<platform::ImageView> m_triangleDownImageView;
    QString m_orderType;
    QList<QPointer<platform::TableViewCell>> m_cells;
    std::shared_ptr<VBUserGroup> m_group;
    QVariant m_postTagID;
    VBGroupDetailTableCell* m_detailCell = nullptr;
    QString m_postType;
    QString m_postTitle;
    qreal m_menuHeight = 0;
    NetLayer_Group* m_netLayer = nullptr;
    PostReplyBar* m_replyBar = nullptr;
    post_list::PostShare m_share;
};
