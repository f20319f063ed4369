#pragma once
#include <QList>
#include <QPointer>
#include <QVariant>
#include <memory>

#include "core/shell/BaseScreens.h"
#include "groups/data/NetLayer_Group.h"
#include "groups/mine/VBMyGroupTableHeadView.h"
#include "groups/mine/VBMyGroupsTableCell.h"
#include "widgets/BNPullTableView.h"
#include "widgets/NoneView.h"

// The list of a member's groups that the member's own page and another
// member's page share: a grouped table with one section per group (its
// header 65 points high) whose rows are the group's latest posts (39
// points), eight groups a page. A header opens the group page, a row the
// post's thread. An empty label shows when a page has arrived and there are
// no groups. Each page owns its requests.
class MemberGroupsListVC : public MainBaseViewController,
                           public BNPullTableViewDelegate,
                           public MyGroupTableHeadviewDelegate {
    Q_OBJECT
public:
    static constexpr int kCountPerPage = 8;
    static constexpr int kHeadViewTag = 10001;

    explicit MemberGroupsListVC(QObject* parent = nullptr);
    ~MemberGroupsListVC() override;

    const QList<std::shared_ptr<VBUserGroup>>& array() const { return m_array; }
    BNPullTableView* tableView() const { return m_tableView; }
    NoneView* nothingView() const { return m_nothingView; }
    bool isRequestComplete() const { return m_isRequestComplete; }
    NetLayer_Group* netLayer() const { return m_netLayer; }
    // Every section header the page made.
    QList<VBMyGroupTableHeadView*> headViewCells() const;

    // 1 the first page, 2 the next one.
    void requestActionWithType(int type);
    void tableRefreshAction() { requestActionWithType(1); }
    // The reload after publishing.
    Q_INVOKABLE void refresh() { tableRefreshAction(); }
    // The tab's start of the list (a pull without the member's hand).
    Q_INVOKABLE void refreshAnimated(bool animated)
    {
        if (m_tableView)
            m_tableView->refreshAnimated(animated);
    }

    void BNPullTableViewDidTriggerRefreshment() override { tableRefreshAction(); }
    void BNPullTableViewDidTriggerNextPageLoading() override { requestActionWithType(2); }
    int numberOfSectionsInTableView(platform::TableView* table) override;
    int numberOfRowsInSection(platform::TableView* table, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView* table, const platform::IndexPath& p) override;
    qreal heightForRowAtIndexPath(platform::TableView*, const platform::IndexPath&) override
    {
        return VBMyGroupsTableCell::kHeight;
    }
    qreal heightForHeaderInSection(platform::TableView*, int) override { return VBMyGroupTableHeadView::kHeight; }
    qreal heightForFooterInSection(platform::TableView*, int) override { return footerHeight(); }
    platform::View* viewForHeaderInSection(platform::TableView* table, int section) override;
    void didSelectRowAtIndexPath(platform::TableView* table, const platform::IndexPath& p) override;

    // A header's tap: the group page of that section's group.
    void groupDetailBtnPressed(int section) override;

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Whose groups: null sends nothing (the load ends unfinished at once).
    virtual QVariant memberID() const = 0;
    // Whether a page asked for that member may still fill the list (a reply
    // that may not counts as failed).
    virtual bool answersFor(const QVariant& asked) const
    {
        Q_UNUSED(asked)
        return true;
    }
    virtual qreal footerHeight() const = 0;
    virtual QString emptyText() const = 0;
    // Whether no groups count as the empty state (a page has arrived).
    virtual bool showsEmptyState() const { return m_array.isEmpty() && m_isRequestComplete; }
    // After an accepted page has ended the load.
    virtual void pageArrived() {}
    // After a refused or failed page (none is sent without a member).
    virtual void pageFailed() {}
    // Empties the list as before its first page.
    void dropRows();

private:
    std::shared_ptr<VBPost> postAt(const platform::IndexPath& p) const;

    QList<std::shared_ptr<VBUserGroup>> m_array;
    QPointer<BNPullTableView> m_tableView;
    QPointer<NoneView> m_nothingView;
    bool m_isRequestComplete = false;
    QList<QPointer<VBMyGroupTableHeadView>> m_headViewCells;
    NetLayer_Group* m_netLayer = nullptr;
};
