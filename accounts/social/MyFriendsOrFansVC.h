#pragma once
#include "accounts/social/VBMemberListVC.h"
#include "platform/ui/Bars.h"

// The member's own followed members ("啵友", contentType 1) or fans ("粉丝",
// contentType 0), with a name search over the same list. Set contentType
// before the page is shown.
class MyFriendsOrFansVC : public VBMemberListVC, public platform::SearchBarDelegate {
    Q_OBJECT
    Q_PROPERTY(int contentType READ contentType WRITE setContentType)
public:
    explicit MyFriendsOrFansVC(QObject* parent = nullptr);

    int contentType() const { return m_contentType; }
    void setContentType(int type) { m_contentType = type; }
    // 0 the list, 1 the search results.
    int curSelectType() const { return m_curSelectType; }
    platform::SearchBar* searchBar() const { return m_searchBar; }
    // "啵友" or "粉丝".
    QString listWord() const;

    // Type 1 refresh, 2 next page.
    void requestActionWithType(int type);
    void searchRequestActionWithType(int type);
    void tableRefreshAction() override;
    void tableNextPageLoadingAction() override;
    void doSearch();
    // The followed-members list opens the add-friends page; the fans list does nothing.
    void rightButtonTapAction() override;

    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView* table, const platform::IndexPath& p) override;
    void scrollViewWillBeginDragging(platform::ScrollView*) override;

    bool searchBarShouldBeginEditing(platform::SearchBar*) override { return true; }
    void searchBarTextDidChange(platform::SearchBar*, const QString& text) override;
    void searchBarSearchButtonClicked(platform::SearchBar*) override;
    void searchBarCancelButtonClicked(platform::SearchBar*) override;

protected:
    void viewDidLoad() override;

private:
    void closeKeyboard();

    int m_contentType = 1;
    int m_curSelectType = 0;
    bool m_clearingText = false;
    QPointer<platform::SearchBar> m_searchBar;
};
