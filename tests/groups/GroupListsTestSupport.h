#pragma once
// The members and album pages pushed on a shown window against the demo's
// big group: opening them, waiting for their pages, reading their rows.
#include "groups/album/VBGroupPictureVC.h"
#include "groups/members/VBGroupMemberVC.h"
#include "tests/groups_page/GroupPageTestSupport.h"

namespace group_lists_test {

using namespace groups_page_test;

inline const QString kMembers = QStringLiteral("group/getMembers");
inline const QString kPics = QStringLiteral("group/getPics");

class GroupListsTest : public GroupPageTest {
protected:
    template <class Page>
    Page* openList(qint64 group = kBigGroup)
    {
        auto* page = new Page;
        page->setGroupID(group);
        m_navi->pushViewController(page, false);
        page->view()->layoutIfNeeded();
        return page;
    }
    // Waits for the n-th request of the page's kind to have answered.
    template <class Page>
    void waitForPage(Page* page, const QString& path, NetLayer_Group::Kind kind, int n)
    {
        EXPECT_TRUE(testing_support::waitFor(
            [this, page, path, kind, n] { return count(path) >= n && !page->netLayer()->request(kind); }))
            << path.toStdString() << " " << n;
        testing_support::spin(30);
        page->tableView()->tableView()->layoutVisibleRows();
        testing_support::spin(30);
    }
    void waitForMembers(VBGroupMemberVC* page, int n) { waitForPage(page, kMembers, NetLayer_Group::GroupMember, n); }
    void waitForPics(VBGroupPictureVC* page, int n) { waitForPage(page, kPics, NetLayer_Group::GroupPicture, n); }
    // The start and count of the n-th request (from 1).
    QPair<int, int> startAndNum(const QString& path, int n)
    {
        const auto reqs = service().requests(path);
        if (n < 1 || n > reqs.size())
            return {-1, -1};
        const QJsonObject b = reqs.at(n - 1).business;
        return {b.value("start").toInt(-1), b.value("num").toInt(-1)};
    }
    // The shown row r (scrolled into view).
    template <class Cell>
    Cell* listRow(BNPullTableView* list, int r)
    {
        platform::TableView* table = list->tableView();
        table->scrollToRowAtIndexPath(platform::IndexPath{0, r}, platform::TableViewScrollPosition::Top, false);
        testing_support::spin(30);
        table->layoutVisibleRows();
        return qobject_cast<Cell*>(table->cellForRowAtIndexPath(platform::IndexPath{0, r}));
    }
};

} // namespace group_lists_test
