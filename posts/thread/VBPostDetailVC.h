#pragma once
#include <QImage>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <memory>

#include "core/shell/BaseScreens.h"
#include "groups/data/NetLayer_Group.h"
#include "groups/detail/PostListActions.h"
#include "groups/detail/VBGroupDetailMenu.h"
#include "platform/interaction/Alerts.h"
#include "posts/cells/VBPost1stFloorCell.h"
#include "posts/cells/VBPostNot1stFloorCell.h"
#include "posts/thread/VBReplyFloatView.h"
#include "publish/PostReplyBar.h"
#include "publish/VBPostCommentEntity.h"
#include "widgets/BNPullTableView.h"

class VBPostTitleCell;

// One post as a thread of numbered floors: the title row, the post as floor
// 1, the floor it was opened for (the top comment), then the reply floors six
// at a time in the order of the title's menu. The bar at the foot replies to
// the post or shares it; replies are written in the inline reply bar.
//
// The question thread derives from it and lays the rows out its own way
// (rowsBeforeFloors()); loading, paging, deletes, replies, the menu, the
// bar and the share are the same.
class VBPostDetailVC : public MainBaseViewController,
                       public BNPullTableViewDelegate,
                       public VBPost1stFloorCellDelegate,
                       public VBPostNot1stFloorCellDelegate,
                       public VBReplyFloatViewDelegate,
                       public VBGroupDetailMenuDelegate,
                       public platform::ActionSheetDelegate {
    Q_OBJECT
    Q_PROPERTY(QVariant postID READ postID WRITE setPostID)
    Q_PROPERTY(QVariant commentID READ commentID WRITE setCommentID)
    Q_PROPERTY(QImage postImage READ postImage WRITE setPostImage)
public:
    static constexpr int kCountPerPage = 6;
    static constexpr qreal kMenuY = 69;
    static constexpr double kMenuDuration = 0.25;

    explicit VBPostDetailVC(QObject* parent = nullptr);
    ~VBPostDetailVC() override;

    // Set by the opener: the post, or only the floor it was opened for.
    QVariant postID() const { return m_postID; }
    void setPostID(const QVariant& id) { m_postID = id; }
    QVariant commentID() const { return m_commentID; }
    void setCommentID(const QVariant& id) { m_commentID = id; }
    // Kept; the share picture is the first floor's.
    QImage postImage() const { return m_postImage; }
    void setPostImage(const QImage& image) { m_postImage = image; }

    const std::shared_ptr<VBPost>& post() const { return m_post; }
    const std::shared_ptr<VBPostComment>& topComment() const { return m_topComment; }
    const QList<std::shared_ptr<VBPostComment>>& comments() const { return m_comments; }
    int totalNum() const { return m_totalNum; }
    // "default", "latest" or "owner".
    QString itemType() const { return m_itemType; }
    std::shared_ptr<VBPostCommentEntity>& entity() { return m_entity; }
    // Where the next page starts: after the floors received, less those the
    // member deleted since.
    int nextPageStart() const { return int(m_receivedIds.size()); }

    BNPullTableView* tableView() const { return m_tableView; }
    NetLayer_Group* netLayer() const { return m_netLayer; }
    VBReplyFloatView* floatView() const { return m_floatView; }
    VBGroupDetailMenu* menu() const { return m_menu; }
    platform::Button* titleButton() const { return m_titleButton; }
    platform::ImageView* triangleImageView() const { return m_triangle; }
    PostReplyBar* replyBar() const { return m_replyBar; }
    platform::ActionSheet* shareSheet() const { return m_share.sheet; }
    int scene() const { return m_share.scene; }
    // The floor cells made (the first floor's and the reply floors').
    QList<FloorCell*> floorCells() const;

    // Loading: the post, then the first page of floors.
    void refresh();
    void tableRefreshAction();
    void tableNextPageLoadingAction();
    void postDetailRequestActionSuccess(std::function<void()> then);
    void requestActionWithType(int type);

    // The reply bar.
    void publishInfoInputTextView();

    // The title's order menu.
    void titleButtonPressed();
    void menuNewPublishPressed() override;
    void menuLastReplyPressed() override;
    void menuEssencePressed() override;

    // The floors.
    void firstFloorHeaderPressedActionWithUserID(const QVariant& userId) override;
    void firstFloorReplyAction(const QVariant& postId, const QVariant& createrId) override;
    void notFirstFloorHeaderPressedActionWithUserID(const QVariant& userId) override;
    void notFirstFloorReplyAction(const QVariant& commentId, const QVariant& createrId) override;
    void notFirstFloorDeleteActionWithUserID(const QVariant& commentId, const platform::IndexPath& indexPath) override;

    // The bar at the foot and the share sheet.
    void floatViewReplyAction() override;
    void floatViewShareAction() override;
    void actionSheetClickedButtonAtIndex(platform::ActionSheet* sheet, int index) override;

    // The list.
    void BNPullTableViewDidTriggerRefreshment() override { tableRefreshAction(); }
    void BNPullTableViewDidTriggerNextPageLoading() override { tableNextPageLoadingAction(); }
    int numberOfRowsInSection(platform::TableView* table, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView* table, const platform::IndexPath& p) override;
    qreal heightForRowAtIndexPath(platform::TableView* table, const platform::IndexPath& p) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The rows above the top comment (the title and the first floor here).
    virtual int rowsBeforeFloors() const { return 2; }
    // The floor a row below the first floor shows (the top comment, then
    // the list's entries), null for rows above them or past the end.
    std::shared_ptr<VBPostComment> floorAtRow(int row) const;
    // A floor's row: the deleted placeholder or the reply floor.
    platform::TableViewCell* floorCell(platform::TableView* table, const platform::IndexPath& p);
    qreal floorHeight(int row);
    // Keeps a first-floor cell the screen made, so that it falls silent with it.
    void keepFirstFloorCell(VBPost1stFloorCell* cell);
    // Lays the post out on the first floor's cell (its picture is the share's).
    void firstFloorShown(VBPost1stFloorCell* cell);

private:
    void buildTitleButton();
    void buildMenu();
    void showMenu(bool shown);
    void chooseOrder(int choice);
    void endListLoad(int type, bool finished, qint64 count);
    void pageArrived(int type, const QList<std::shared_ptr<VBPostComment>>& floors, int total);
    // Puts a post reply's target on the entity and opens the bar.
    void replyTo(const QVariant& postId, const QVariant& commentId, const QVariant& createrId);
    void pushOnHome(platform::ViewController* screen);

    QVariant m_postID;
    QVariant m_commentID;
    QImage m_postImage;
    QPointer<BNPullTableView> m_tableView;
    std::shared_ptr<VBPostComment> m_topComment;
    std::shared_ptr<VBPost> m_post;
    VBPostTitleCell* m_titleSimulateCell = nullptr;
    VBPost1stFloorCell* m_post1SimulateCell = nullptr;
    VBPostNot1stFloorCell* m_not1stcell = nullptr;
    QList<std::shared_ptr<VBPostComment>> m_comments;
    // The ids of the floors received since the first page, less those deleted.
    QSet<QString> m_receivedIds;
    int m_totalNum = 0;
    std::shared_ptr<VBPostCommentEntity> m_entity = std::make_shared<VBPostCommentEntity>();
    QString m_itemType = QStringLiteral("default");
    QList<QPointer<FloorCell>> m_floorCells;
    QPointer<VBPost1stFloorCell> m_post1Cell;
    // Floor heights by floor id: a floor's row keeps its height.
    QHash<QString, qreal> m_heights;
    NetLayer_Group* m_netLayer = nullptr;
    PostReplyBar* m_replyBar = nullptr;
    QPointer<VBReplyFloatView> m_floatView;
    QPointer<VBGroupDetailMenu> m_menu;
    QPointer<platform::Button> m_titleButton;
    QPointer<platform::ImageView> m_triangle;
    qreal m_menuHeight = 0;
    post_list::PostShare m_share;
};
