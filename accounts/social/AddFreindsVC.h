#pragma once
#include <QPointer>
#include <memory>

#include "accounts/social/VBPoBo.h"
#include "core/session/ServiceReply.h"
#include "core/shell/BaseScreens.h"
#include "platform/foundation/Http.h"
#include "platform/screens/TableView.h"
#include "platform/ui/Bars.h"

class StarFriendCell;

// "添加啵友": star and super recommendations, ten each, and a name search over
// all members (49 results at most). Each row follows or unfollows its member.
class AddFreindsVC : public MainBaseViewController,
                     public platform::TableViewDataSource,
                     public platform::TableViewDelegate,
                     public platform::SearchBarDelegate {
    Q_OBJECT
public:
    explicit AddFreindsVC(QObject* parent = nullptr);
    ~AddFreindsVC() override;

    platform::TableView* addFriendsTableView() const { return m_addFriendsTableView; }
    platform::SearchBar* searchFriendsBar() const { return m_searchFriendsBar; }
    platform::View* searchNodataView() const { return m_searchNodataView; }
    // 0 recommendations, 1 search results.
    int currentCellIndex() const { return m_currentCellIndex; }
    const QList<std::shared_ptr<VBPoBo>>& starFriendsArray() const { return m_starFriendsArray; }
    const QList<std::shared_ptr<VBPoBo>>& superFriendsArray() const { return m_superFriendsArray; }
    const QList<std::shared_ptr<VBPoBo>>& searchWArray() const { return m_searchWArray; }

    // The star list now and the super list a second later.
    void getRecomPoboRequest();
    void getStarFriends();
    void getSuperFriends();
    void doSearch();
    // The one handler of the three replies, told apart by their operation.
    void requestFinished(platform::HttpOperation* operation, const ServiceReply& reply, qint64 code);
    void searchPoboNodataView();
    void back();

    // The toggle of the row showing `entry` was tapped.
    void followToggled(const std::shared_ptr<VBPoBo>& entry);
    // What a row of this member shows: the entry's state, which a follow
    // changes as it goes out and puts back when refused.
    bool shownFollowState(const VBPoBo& entry) const;

    int numberOfSectionsInTableView(platform::TableView*) override;
    int numberOfRowsInSection(platform::TableView*, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView* table, const platform::IndexPath& p) override;
    qreal heightForRowAtIndexPath(platform::TableView*, const platform::IndexPath&) override;
    qreal heightForHeaderInSection(platform::TableView*, int) override;
    platform::View* viewForHeaderInSection(platform::TableView*, int section) override;
    void didSelectRowAtIndexPath(platform::TableView* table, const platform::IndexPath& p) override;
    void scrollViewWillBeginDragging(platform::ScrollView*) override;

    bool searchBarShouldBeginEditing(platform::SearchBar*) override { return true; }
    void searchBarTextDidChange(platform::SearchBar*, const QString& text) override;
    void searchBarSearchButtonClicked(platform::SearchBar*) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    const QList<std::shared_ptr<VBPoBo>>* listForSection(int section) const;
    platform::HttpOperationPtr recommendations(const QString& wType);
    void showFollowed(const QString& id, bool followed);
    void showFollowStates();

    QPointer<platform::TableView> m_addFriendsTableView;
    QPointer<platform::SearchBar> m_searchFriendsBar;
    QPointer<platform::View> m_searchNodataView;
    int m_currentCellIndex = 0;
    QList<std::shared_ptr<VBPoBo>> m_starFriendsArray;
    QList<std::shared_ptr<VBPoBo>> m_superFriendsArray;
    QList<std::shared_ptr<VBPoBo>> m_searchWArray;
    platform::HttpOperationPtr m_getStarFriendRequest;
    platform::HttpOperationPtr m_getSuperFriendRequest;
    platform::HttpOperationPtr m_searchPoBoRequest;
};
