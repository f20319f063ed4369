#pragma once
// All groups and the group tab on a shown window against the demo's groups:
// opening them, waiting for their pages, reading their rows.
#include "app/AppDelegate.h"
#include "app/ClientSetup.h"
#include "core/shell/ShellOverlay.h"
#include "core/shell/VBPoboTipsViews.h"
#include "groups/feed/VBMyGroupDynamicVC.h"
#include "groups/mine/VBMyGroupVC.h"
#include "groups/tab/VBAllGroupsVC.h"
#include "groups/tab/VBGroupVC.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/groups_page/GroupPageTestSupport.h"
#include "tests/support/ClientRoads.h"
#include "tools/fixture-service/DemoData.h"

namespace group_tab_test {

using namespace groups_page_test;

inline const QString kSearch = QStringLiteral("group/search");
inline const QString kBanners = QStringLiteral("banner/getGrupBanners");
inline const QString kJoin = QStringLiteral("group/doJoin");
inline const QString kQuit = QStringLiteral("group/doQuit");

// The tab's feed and member's groups as they are, recording the refreshes
// the tab asks of them.
class RecordingFeed : public VBMyGroupDynamicVC {
    Q_OBJECT
public:
    QStringList calls;
    Q_INVOKABLE void refreshAnimated(bool animated)
    {
        calls << QStringLiteral("refreshAnimated:%1").arg(animated);
        VBMyGroupDynamicVC::refreshAnimated(animated);
    }
};

class RecordingMine : public VBMyGroupVC {
    Q_OBJECT
public:
    QStringList calls;
    Q_INVOKABLE void refreshAnimated(bool animated)
    {
        calls << QStringLiteral("refreshAnimated:%1").arg(animated);
        VBMyGroupVC::refreshAnimated(animated);
    }
};

class AllGroupsTest : public GroupPageTest {
protected:
    void SetUp() override
    {
        GroupPageTest::SetUp();
        DataCenter::setAppWindow(m_window.get());
    }
    void TearDown() override
    {
        DataCenter::setAppWindow(nullptr);
        GroupPageTest::TearDown();
    }
    // The login tips laid on the window.
    static QList<VBPoboOperateTipsView*> loginTips()
    {
        QList<VBPoboOperateTipsView*> out;
        for (platform::View* v : ShellOverlay::appWindowSubviews())
            if (auto* t = qobject_cast<VBPoboOperateTipsView*>(v))
                out << t;
        return out;
    }
    VBAllGroupsVC* openAllGroups(bool loaded = true)
    {
        auto* page = new VBAllGroupsVC;
        m_navi->pushViewController(page, false);
        page->view()->layoutIfNeeded();
        if (loaded)
            waitForSearch(page, 1);
        return page;
    }
    // Waits for the n-th category request to have answered.
    void waitForSearch(VBAllGroupsVC* page, int n)
    {
        EXPECT_TRUE(testing_support::waitFor(
            [this, page, n] { return count(kSearch) >= n && !page->netLayer()->request(NetLayer_Group::Groups); }))
            << n;
        settleList(page);
    }
    void settleList(VBAllGroupsVC* page)
    {
        testing_support::spin(30);
        page->table()->tableView()->layoutVisibleRows();
        testing_support::spin(30);
    }
    // The category control's pick as the member makes it: told 0.15 s later.
    void pick(VBAllGroupsVC* page, unsigned index)
    {
        page->ssc()->setSelectedIndex(index);
        EXPECT_TRUE(testing_support::waitFor([page, index] { return page->dataSourceCategory() == index; }));
        settleList(page);
    }
    // The group row r (from 0), scrolled into view.
    VBAllGroupsTableCell* groupRow(VBAllGroupsVC* page, int r)
    {
        platform::TableView* table = page->table()->tableView();
        table->scrollToRowAtIndexPath(platform::IndexPath{0, r + 2}, platform::TableViewScrollPosition::Middle, false);
        settleList(page);
        return qobject_cast<VBAllGroupsTableCell*>(table->cellForRowAtIndexPath(platform::IndexPath{0, r + 2}));
    }
    QJsonObject sentAt(const QString& path, int n)
    {
        const auto reqs = service().requests(path);
        return n >= 1 && n <= reqs.size() ? reqs.at(n - 1).business : QJsonObject();
    }
    static QList<qint64> groupIds(const QList<std::shared_ptr<VBUserGroup>>& groups)
    {
        QList<qint64> out;
        for (const auto& g : groups)
            out << platform::toInteger(g->ID);
        return out;
    }
};

// The running client, as `main` starts it, against the demo data, its door
// splash passed.
class GroupTabClientTest : public testing_support::RunningClientTest {
protected:
    int count(const QString& path) { return service().requestCount(path); }
};

} // namespace group_tab_test
