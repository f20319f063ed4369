/*
 * Declares the feed page, which is at once the list's delegate, the rows' delegate and the share
 * sheet's delegate. List triggers lead to requestAction, which fills m_tableArray; row taps come
 * back as a cell or an index path and are turned into an item of that list. Comment and share
 * finish in a later callback, so the chosen item, row and poster are kept in members meanwhile.
 */
#pragma once
#include <QPointer>
#include <memory>

#include "core/shell/BaseScreens.h"
#include "platform/foundation/Http.h"
#include "platform/interaction/Alerts.h"
#include "wall/detail/ItemActions.h"
#include "wall/tv/PoboTVCell.h"
#include "wall/tv/TVCommentBar.h"
#include "widgets/BNPullTableView.h"

// The pet TV, "啵啵TV": a paged feed of curated videos, five a page, each
// played in its row. The member follows authors, praises an item three ways,
// writes a comment in the bar with the emoji board, opens the praise and
// comment lists, shares an item to the outside networks or to WeChat and
// opens members' timelines.
class PoboTVViewController : public MainBaseViewController,
                             public BNPullTableViewDelegate,
                             public TVPraiseTabledelegate,
                             public platform::ActionSheetDelegate {
    Q_OBJECT
public:
    // Used both as the `num` of a feed request and as the list view's page size, so the two agree.
    static constexpr int kCountPerPage = 5;

    explicit PoboTVViewController(QObject* parent = nullptr);
    ~PoboTVViewController() override;

    const QList<std::shared_ptr<VBPoboTV>>& tableArray() const { return m_tableArray; }
    const std::shared_ptr<TvFollowFlags>& isFriendDic() const { return m_isFriendDic; }
    QList<PoboTVCell*> cells() const;
    int currentIndex() const { return m_currentIndex; }
    BNPullTableView* tableView() const { return m_tableView; }
    PoboTVCell* tempTVCell() const { return m_tempTVCell; }
    platform::HttpOperationPtr getTVDetaiRequest() const { return m_getTVDetaiRequest; }
    platform::HttpOperationPtr commentRequest() const { return m_commentRequest; }
    TVCommentBar* commentBar() const { return m_commentBar; }
    platform::ActionSheet* shareSheet() const { return m_shareSheet; }
    int curIndexRow() const { return m_curIndexRow; }
    int scene() const { return m_scene; }

    // The feed request for `currentIndex`.
    void requestAction();
    void tableRefreshAction();
    void tableNextPageLoadingAction();
    void rightButtonTapAction() override;
    void backButtonTapAction() override;
    // Target of the login callback given in tvCellComment. It is empty, so this method does not
    // open the comment bar after a login.
    void LoginSuccessed() {}

    // The list.
    void BNPullTableViewDidTriggerRefreshment() override { tableRefreshAction(); }
    void BNPullTableViewDidTriggerNextPageLoading() override { tableNextPageLoadingAction(); }
    int numberOfRowsInSection(platform::TableView*, int) override { return int(m_tableArray.size()); }
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView* table, const platform::IndexPath& p) override;
    qreal heightForRowAtIndexPath(platform::TableView* table, const platform::IndexPath& p) override;
    void didSelectRowAtIndexPath(platform::TableView* table, const platform::IndexPath& p) override;

    // The rows.
    void tvPraiseTableCellIndexPath(const platform::IndexPath& indexPath, int type) override;
    void tvCellComment(PoboTVCell* cell) override;
    void praiseheadImagePressed(qint64 woId) override;
    void mengButtonPressed(PoboTVCell* cell) override;
    void shuaiButtonPressed(PoboTVCell* cell) override;
    void xihuanButtonPressed(PoboTVCell* cell) override;
    void shareButtonPressed(platform::ImageView* poster, const platform::IndexPath& indexPath) override;
    void tvDataReRequest() override;
    void tvHeadImagePressed(const platform::IndexPath& indexPath) override;
    void tvReplyComment(PoboTVCell*, const platform::IndexPath&) override {}

    // The share sheet.
    void actionSheetClickedButtonAtIndex(platform::ActionSheet* sheet, int index) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    using Kind = wall::PraiseKind;
    void praise(PoboTVCell* cell, Kind kind);
    // "发送" of the comment bar.
    void commentSend();
    void endListLoad(bool refresh, bool finished, qint64 count);
    void sendmessageWeixin();
    void weixinShareSent(const QVariant& picId);
    int rowOfCell(PoboTVCell* cell) const;
    void reloadList();

    // Rows in feed order. Items are shared, so one picked for a comment survives a refresh that
    // clears the list.
    QList<std::shared_ptr<VBPoboTV>> m_tableArray;
    // Shared with the cells, which receive it on each fill; it exists from construction and is not
    // replaced.
    std::shared_ptr<TvFollowFlags> m_isFriendDic = std::make_shared<TvFollowFlags>();
    // Cells made by cellForRowAtIndexPath; an entry turns null when its cell is destroyed.
    QList<QPointer<PoboTVCell>> m_cells;
    // The `start` of the latest feed request: an item offset, with 0 meaning refresh.
    int m_currentIndex = 0;
    QPointer<BNPullTableView> m_tableView;
    // Owned here and deleted in the destructor; null until viewDidLoad.
    PoboTVCell* m_tempTVCell = nullptr;
    platform::HttpOperationPtr m_getTVDetaiRequest;
    platform::HttpOperationPtr m_tvpraiseRequest;
    platform::HttpOperationPtr m_commentRequest;
    // Raised for each feed request and once more in the destructor; a reply with an older number
    // is ignored.
    quint64 m_feedSerial = 0;
    // The keys do not keep the items alive, so the map is cleared together with m_tableArray.
    QHash<const VBPoboTV*, quint64> m_loadedBy; // item -> the feed request that brought it
    // Item of the latest praise or opened comment; commentSend reads it.
    std::shared_ptr<VBPoboTV> m_poboTv;
    QPointer<PoboTVCell> m_commentingCell;
    // Row whose share sheet was opened last, or -1 before the first one.
    int m_curIndexRow = -1;
    QPointer<platform::ImageView> m_imageView;
    // Set to 1 or 0 by the sheet's choice and passed to shareToWeChat.
    int m_scene = 0;
    QPointer<platform::ActionSheet> m_shareSheet;
    TVCommentBar* m_commentBar = nullptr;
};
