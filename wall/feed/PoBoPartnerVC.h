#pragma once
#include <QList>
#include <QPointer>
#include <QVariant>
#include <memory>

#include "core/shell/BaseScreens.h"
#include "core/shell/VBPoboTipsViews.h"
#include "platform/foundation/Http.h"
#include "wall/feed/LRMyfriend.h"
#include "wall/feed/MyFriendCell.h"
#include "widgets/BNPullTableView.h"

// The following feed ("啵啵伙伴"): the newest items of the members the member
// follows, one section a day, six items a page, each row with the three
// praise buttons. The photo wall lays this page's view in as its "关注" page
// and calls refresh whenever that page is chosen. Logged out, an invitation
// to log in stands in place of the list.
class PoBoPartnerVC : public MainBaseViewController,
                      public BNPullTableViewDelegate,
                      public MyFrienddelegate,
                      public VBPoboOperateTipsViewDelegate {
    Q_OBJECT
public:
    static constexpr int kCountPerPage = 6;
    static constexpr qreal kRowHeight = 245;
    static constexpr qreal kHeaderHeight = 35;
    static constexpr int kHeadViewTag = 10000;

    explicit PoBoPartnerVC(QObject* parent = nullptr);
    ~PoBoPartnerVC() override;

    // The login-dependent parts, then the list (or the invitation).
    Q_INVOKABLE void refresh();
    void pageRefreshAction();
    // Also what the login gate calls back after a login.
    void LoginSuccessed();
    void rightButtonShowHideJudgement();
    void requestAction();
    void tableRefreshAction();
    void tableNextPageLoadingAction();
    // Praise type 1 萌, 0 帅, 2 喜欢, for the item at selIndexPath.
    void praiseRequest(int praiseType, qint64 taid, qint64 picId);
    void addFriendPressed();
    void btnPressed();
    void confirmButtonAction() override;
    void rightButtonTapAction() override;
    // The no-data view with the service's text; layout 0 or 1 places the text.
    void nodataView(const QString& desc, int type);

    const QList<std::shared_ptr<LRDateFriendNews>>& tableArray() const { return m_tableArray; }
    QVariantList friendsInfoArray() const { return m_friendsInfoArray; }
    int currentIndex() const { return m_currentIndex; }
    platform::IndexPath selIndexPath() const { return m_selIndexPath; }
    BNPullTableView* tableView() const { return m_tableView; }
    platform::View* poBoFriendsNodataView() const { return m_poBoFriendsNodataView; }
    platform::View* noLoginView() const { return m_noLoginView; }
    platform::Button* noLoginButton() const { return m_noLoginButton; }
    platform::HttpOperationPtr friendDynamicRequest() const { return m_friendDynamicRequest; }
    platform::HttpOperationPtr praiseRequestOperation() const { return m_praiseRequest; }
    // The items held in all sections.
    int itemCount() const;

    // The list.
    void BNPullTableViewDidTriggerRefreshment() override { tableRefreshAction(); }
    void BNPullTableViewDidTriggerNextPageLoading() override { tableNextPageLoadingAction(); }
    int numberOfSectionsInTableView(platform::TableView*) override;
    int numberOfRowsInSection(platform::TableView*, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView* table, const platform::IndexPath& p) override;
    platform::View* viewForHeaderInSection(platform::TableView* table, int section) override;
    qreal heightForRowAtIndexPath(platform::TableView*, const platform::IndexPath&) override { return kRowHeight; }
    qreal heightForHeaderInSection(platform::TableView*, int) override { return kHeaderHeight; }
    bool canEditRowAtIndexPath(platform::TableView*, const platform::IndexPath&) override { return false; }

    // A row's taps.
    void myFriendCellTapActionWithType(int type, const std::shared_ptr<LRMyfriend>& friendNews,
                                       const platform::Image& image, const platform::IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void showNoLoginView();
    void endListLoad(bool refresh, bool finished, qint64 count);
    void applyFeedReply(int sentIndex, const QVariantList& days);
    void pushOnHome(platform::ViewController* screen);
    // Rows of a member who is no longer the one logged in go.
    void dropRowsOfAnotherMember();

    QList<std::shared_ptr<LRDateFriendNews>> m_tableArray;
    QVariantList m_friendsInfoArray;
    int m_currentIndex = 0;
    platform::IndexPath m_selIndexPath;
    platform::HttpOperationPtr m_friendDynamicRequest;
    platform::HttpOperationPtr m_praiseRequest;
    // Bumped by every feed request, so that only the latest one's reply counts.
    quint64 m_feedSerial = 0;
    // The running feed request asks for the first page.
    bool m_loadingRefresh = true;
    // The member whose feed the rows are.
    QVariant m_rowsMember;
    QPointer<BNPullTableView> m_tableView;
    QPointer<platform::View> m_poBoFriendsNodataView;
    QPointer<platform::View> m_noLoginView;
    QPointer<platform::Button> m_noLoginButton;
    QList<QPointer<MyFriendCell>> m_cells;
};
