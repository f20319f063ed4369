#pragma once
// The member's group pages and the joined-groups feed as children of a
// stand-in group tab on a shown window, against the demo groups: the tab
// records the segment its children ask for.
#include "core/session/DataCenter.h"
#include "groups/feed/VBMyGroupDynamicVC.h"
#include "platform/foundation/UserDefaults.h"
#include "tools/fixture-service/demo/accounts.h"
#include "groups/mine/VBHisGroupVC.h"
#include "groups/mine/VBMyGroupVC.h"
#include "tests/groups/GroupListsTestSupport.h"
#include "tests/support/ViewTestSupport.h"

namespace member_groups_test {

using namespace group_lists_test;

inline const QString kUserGroups = QStringLiteral("group/userGroups");
inline const QString kFeeds = QStringLiteral("topic/newFeeds");

// What the group tab is to its children here: their parent screen, which
// they ask to change segment.
class StandInGroupTab : public MainBaseViewController {
    Q_OBJECT
public:
    Q_INVOKABLE void changeSegementSelectedIndex(int index) { selected << index; }
    QList<int> selected;
};

class MemberGroupsTest : public GroupListsTest {
protected:
    void SetUp() override
    {
        GroupListsTest::SetUp();
        DataCenter::setAppWindow(m_window.get());
        // The one-time tip would take every tap; its own test clears this.
        platform::UserDefaults::standard().setBool(QStringLiteral("KEY_MYGROUP_ENTERED"), true);
    }
    void TearDown() override
    {
        DataCenter::setAppWindow(nullptr);
        GroupListsTest::TearDown();
    }
    // `page` as the child of a stand-in tab pushed on the stack (it appears with the tab).
    template <class Page>
    Page* onTab(Page* page)
    {
        m_tab = new StandInGroupTab;
        m_tab->addChildViewController(page);
        m_tab->view()->addSubview(page->view());
        m_navi->pushViewController(m_tab, false);
        // The child fills the tab, whatever size the tab took on the stack.
        page->view()->setFrame(m_tab->view()->bounds());
        page->view()->layoutIfNeeded();
        return page;
    }
    // The demo member, with a session the service takes.
    void logInDemoMember()
    {
        logIn(kDemoMember, {{"token", fixture::AccountsDemo::of(service()).issueToken(kDemoMember)}});
    }
    void waitForGroups(MemberGroupsListVC* page, int n)
    {
        waitForPage(page, kUserGroups, NetLayer_Group::MyGroups, n);
    }
    void waitForFeed(VBMyGroupDynamicVC* page, int n) { waitForPage(page, kFeeds, NetLayer_Group::GroupDynamic, n); }
    // Whether the view shows on the window (it and every superview unhidden).
    bool shown(const platform::View* view) const
    {
        if (!view || !view->isDescendantOfView(m_window.get()))
            return false;
        for (const platform::View* v = view; v; v = v->superview())
            if (v->isHidden())
                return false;
        return true;
    }
    StandInGroupTab* m_tab = nullptr;
};

} // namespace member_groups_test
