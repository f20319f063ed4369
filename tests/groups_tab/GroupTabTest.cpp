// The group tab: which child each entry shows, the flip between them, the
// right button, the first-use guide and the refresh note; and the tab as the
// running client builds it (the side bar's tab, the return to the
// foreground, the swipe to the side menu).
#include "tests/groups_tab/GroupTabTestSupport.h"

#include "core/shell/ShellOverlay.h"
#include "core/shell/VBSideBarVC.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/interaction/TouchSynthesizer.h"
#include "platform/screens/TabBarController.h"
#include "publish/VBPublishProgressManager.h"
#include "tools/fixture-service/demo/accounts.h"
#include "tests/support/ClientRoads.h"
#include "timemachine/drawer/MyTimelineGuides.h"

#include <QFile>

using namespace platform;
using namespace group_tab_test;
using testing_support::waitFor;

namespace {

class GroupTabTest : public AllGroupsTest {
protected:
    void SetUp() override
    {
        AllGroupsTest::SetUp();
        ScreenRegistry::registerScreen(QStringLiteral("VBMyGroupDynamicVC"), [] { return new RecordingFeed; });
        ScreenRegistry::registerScreen(QStringLiteral("VBMyGroupVC"), [] { return new RecordingMine; });
        // The member's groups' one-time tip would take every tap.
        UserDefaults::standard().setBool(QStringLiteral("KEY_MYGROUP_ENTERED"), true);
    }
    void TearDown() override
    {
        registerGroupScreens();
        AllGroupsTest::TearDown();
    }
    // `guide`: as on a new installation, with the first-use guide.
    VBGroupVC* openTab(bool guide = false)
    {
        if (!guide)
            UserDefaults::standard().setObject(VBGroupVC::kGuideShownKey, true);
        auto* tab = new VBGroupVC;
        m_navi->pushViewController(tab, false);
        tab->view()->layoutIfNeeded();
        return tab;
    }
    static QStringList* callsOf(ViewController* child)
    {
        if (auto* feed = qobject_cast<RecordingFeed*>(child))
            return &feed->calls;
        if (auto* mine = qobject_cast<RecordingMine*>(child))
            return &mine->calls;
        return nullptr;
    }
    // The child on show: in the tab's view and not hidden; the others not.
    static int shownChild(VBGroupVC* tab)
    {
        int shown = -1;
        const QList<ViewController*> three = tab->threeVCs();
        for (int i = 0; i < three.size(); ++i) {
            View* v = three.at(i)->view();
            if (v->superview() == tab->view() && !v->isHidden()) {
                if (shown >= 0)
                    return -2; // two on show
                shown = i;
            }
        }
        return shown;
    }
    QList<View*> guides() const
    {
        QList<View*> out;
        for (View* v : ShellOverlay::appWindowSubviews())
            if (auto* picture = qobject_cast<ImageView*>(v); picture && picture->frame() == QRectF(0, 0, 320, 568))
                out << v;
        return out;
    }
};

} // namespace

TEST_F(GroupTabTest, EachEntryShowsAllGroupsLoggedOutThenMineOnceThenTheFeed)
{
    auto* tab = openTab();
    // Made in order, all groups on top; " 全部 " selected.
    ASSERT_EQ(tab->threeVCs().size(), 3);
    // The two made by class name (here their recording forms).
    EXPECT_TRUE(qobject_cast<RecordingFeed*>(tab->threeVCs().at(0)));
    EXPECT_TRUE(qobject_cast<RecordingMine*>(tab->threeVCs().at(1)));
    EXPECT_TRUE(ScreenRegistry::isExactly(tab->threeVCs().at(2), "VBAllGroupsVC"));
    EXPECT_EQ(tab->childViewControllers(), tab->threeVCs());
    EXPECT_EQ(tab->view()->subviews().indexOf(tab->allGroupsVC()->view()), tab->view()->subviews().size() - 1);
    SegmentedControl* segment = tab->segment();
    EXPECT_EQ(tab->navigationItem()->titleView(), segment);
    EXPECT_EQ(segment->bounds(), QRectF(0, 0, 120, 30));
    EXPECT_EQ((QStringList{segment->titleForSegment(0), segment->titleForSegment(1), segment->titleForSegment(2)}),
              (QStringList{" 动态 ", " 我的 ", " 全部 "}));
    EXPECT_EQ(segment->selectedSegmentIndex(), 2);
    EXPECT_EQ(tab->lastSelectedSegmentIndex(), 2);
    waitForSearch(static_cast<VBAllGroupsVC*>(tab->allGroupsVC()), 1);

    UserDefaults& defaults = UserDefaults::standard();
    struct Entry {
        const char* name;
        qint64 member; // 0: nobody
        int shown;
        bool flag; // "KEY_AFTER_LOGIN_GROUP_ENTERED" afterwards
    };
    const Entry entries[] = {{"logged out", 0, 2, false},       {"first with a member", kOwnAuthor, 1, true},
                             {"later", kOwnAuthor, 0, true},    {"later, unchanged", kJoinedMember, 0, true},
                             {"logged out again", 0, 2, true},  {"logged out, unchanged", 0, 2, true}};
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.name);
        if (e.member)
            logIn(e.member);
        else
            VovePortal::share().setUser(nullptr);
        for (ViewController* child : tab->threeVCs())
            if (QStringList* calls = callsOf(child))
                calls->clear();
        const int searches = count(kSearch);
        tab->everyEnterPage();
        ASSERT_TRUE(waitFor([&] { return tab->lastSelectedSegmentIndex() == e.shown && shownChild(tab) == e.shown; }));
        EXPECT_EQ(segment->selectedSegmentIndex(), e.shown);
        EXPECT_TRUE(segment->isUserInteractionEnabled());
        // The child shown refreshes: the feed with its header sliding in,
        // the others without; all groups past its minute rule.
        if (e.shown == 0) {
            EXPECT_EQ(*callsOf(tab->myGroupDynamicVC()), QStringList{"refreshAnimated:1"});
        } else if (e.shown == 1) {
            EXPECT_EQ(*callsOf(tab->myGroupsVC()), QStringList{"refreshAnimated:0"});
        } else {
            waitForSearch(static_cast<VBAllGroupsVC*>(tab->allGroupsVC()), searches + 1);
        }
        // The publish bar moves onto it.
        EXPECT_EQ(VBPublishProgressManager::singleton().uploadingHV()->superview(), tab->threeVCs().at(e.shown)->view());
        EXPECT_EQ(defaults.boolForKey(VBGroupVC::kEnteredAfterLoginKey), e.flag);
    }
    // The first-login flag was written at once.
    QFile stored(defaults.filePath());
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_TRUE(stored.readAll().contains("KEY_AFTER_LOGIN_GROUP_ENTERED"));
}

TEST_F(GroupTabTest, AChangeFlipsInHalfASecondWithTheControlTakingNoTouches)
{
    auto* tab = openTab();
    Animations::setCompletesImmediately(false);
    Animations::setManualClock(true);
    struct Flip {
        int to;
        qreal sign; // the old view's turn: from the right for all groups
    };
    const Flip flips[] = {{0, -1}, {2, 1}, {1, -1}};
    for (const Flip& f : flips) {
        SCOPED_TRACE(f.to);
        const int from = tab->lastSelectedSegmentIndex();
        View* oldView = tab->threeVCs().at(from)->view();
        tab->changeSegementSelectedIndex(f.to);
        EXPECT_FALSE(tab->segment()->isUserInteractionEnabled());
        Animations::advance(0.2);
        EXPECT_EQ(tab->lastSelectedSegmentIndex(), from);
        // Turning edge-on: the old view's right edge moves toward or away
        // from the viewer by the side it turns from.
        const QTransform turn = oldView->transform();
        EXPECT_FALSE(turn.isIdentity());
        EXPECT_GT(turn.m13() * f.sign, 0) << turn.m13();
        Animations::advance(0.25);
        EXPECT_EQ(tab->lastSelectedSegmentIndex(), from);
        EXPECT_FALSE(tab->segment()->isUserInteractionEnabled());
        Animations::advance(0.1);
        Animations::flushCompletions();
        EXPECT_EQ(tab->lastSelectedSegmentIndex(), f.to);
        EXPECT_TRUE(tab->segment()->isUserInteractionEnabled());
        EXPECT_EQ(shownChild(tab), f.to);
        EXPECT_EQ(oldView->superview(), nullptr);
    }
    Animations::setManualClock(false);
}

TEST_F(GroupTabTest, TheRightButtonOpensThePublishGuideOrTheLoginTips)
{
    auto* tab = openTab();
    Button* right = tab->rightNaviButton();
    ASSERT_TRUE(right);
    EXPECT_EQ(right->imageForState(ControlStateNormal), Image::named(QStringLiteral("addPostNormal")));
    EXPECT_EQ(right->imageForState(ControlStateHighlighted), Image::named(QStringLiteral("addPostHighlighted")));
    // Logged out: the tips, nothing pushed; the login opens the guide.
    DataCenter::singleton().setPublishEntrance(0);
    tab->rightButtonTapAction();
    ASSERT_EQ(loginTips().size(), 1);
    testing_support::spin(30);
    EXPECT_EQ(top(), tab);
    loginTips().first()->rightButtonAction();
    EXPECT_EQ(VovePortal::share().loginCallback().target(), tab);
    logIn(kOwnAuthor);
    VovePortal::share().loginCallback().invoke(QVariant());
    ASSERT_TRUE(waitFor([&] { return ScreenRegistry::isExactly(top(), "VBPostPublishGuideVC"); }));
    EXPECT_EQ(DataCenter::singleton().publishEntrance(), 3);
    m_navi->popViewController(false);
    testing_support::spin(30);

    // Logged in: straight to the guide.
    DataCenter::singleton().setPublishEntrance(0);
    testing_support::spin(50);
    tap(right);
    ASSERT_TRUE(waitFor([&] { return ScreenRegistry::isExactly(top(), "VBPostPublishGuideVC"); }));
    EXPECT_EQ(DataCenter::singleton().publishEntrance(), 3);
    EXPECT_TRUE(loginTips().isEmpty());
}

TEST_F(GroupTabTest, TheGuidePictureShowsOnceAndGoesOnlyOnATapAtTheTopRight)
{
    UserDefaults& defaults = UserDefaults::standard();
    ASSERT_FALSE(defaults.boolForKey(VBGroupVC::kGuideShownKey));
    auto* tab = openTab(true);
    ASSERT_EQ(guides().size(), 1);
    ImageView* guide = tab->trainingImageView();
    ASSERT_TRUE(guide);
    EXPECT_EQ(guides().first(), guide);
    EXPECT_EQ(guide->image(), Image::named(QStringLiteral("postPublishGuideImage")));
    EXPECT_FALSE(guide->image().isNull());
    // Marked shown at once, whether or not it is closed.
    EXPECT_TRUE(defaults.boolForKey(VBGroupVC::kGuideShownKey));

    const struct {
        QPointF at;
        bool closes;
    } taps[] = {{{160, 300}, false}, {{260, 30}, false}, {{300, 60}, false}, {{300, 120}, false},
                {{20, 20}, false},   {{261, 59}, true}};
    for (const auto& t : taps) {
        SCOPED_TRACE(QStringLiteral("%1,%2").arg(t.at.x()).arg(t.at.y()).toStdString());
        TouchSynthesizer touch(guide);
        touch.setStepDelay(20);
        touch.tap(guide->convertPointToView(t.at, nullptr));
        testing_support::spin(60);
        EXPECT_EQ(guides().size(), t.closes ? 0 : 1);
    }
    // Another tab (a new start) shows none.
    m_navi->popViewController(false);
    openTab(true);
    EXPECT_TRUE(guides().isEmpty());
}

TEST_F(GroupTabTest, TheMyGroupNoteRefreshesMineOnlyWhileItIsSelected)
{
    auto* tab = openTab();
    auto* mine = qobject_cast<RecordingMine*>(tab->myGroupsVC());
    ASSERT_TRUE(mine);
    const QString note = QStringLiteral("NOTE_MYGROUP_NEED_REFRESHED");
    mine->calls.clear();
    NotificationCenter::defaultCenter().post(note);
    EXPECT_TRUE(mine->calls.isEmpty());
    tab->changeSegementSelectedIndex(VBGroupVC::kMineIndex);
    ASSERT_TRUE(waitFor([&] { return tab->lastSelectedSegmentIndex() == VBGroupVC::kMineIndex; }));
    mine->calls.clear();
    NotificationCenter::defaultCenter().post(note);
    EXPECT_EQ(mine->calls, QStringList{"refreshAnimated:1"});
    tab->changeSegementSelectedIndex(VBGroupVC::kFeedIndex);
    ASSERT_TRUE(waitFor([&] { return tab->lastSelectedSegmentIndex() == VBGroupVC::kFeedIndex; }));
    mine->calls.clear();
    NotificationCenter::defaultCenter().post(note);
    EXPECT_TRUE(mine->calls.isEmpty());
}

// A member of no group: " 我的 " says so, and its button flips the tab to
// all groups.
TEST_F(GroupTabTest, TheEmptyHintOfMineLeadsToAllGroups)
{
    auto* tab = openTab();
    logIn(fixture::groups_demo::kNoGroupsMember);
    tab->changeSegementSelectedIndex(VBGroupVC::kMineIndex);
    ASSERT_TRUE(waitFor([&] { return tab->lastSelectedSegmentIndex() == VBGroupVC::kMineIndex && shownChild(tab) == 1; }));
    auto* mine = qobject_cast<VBMyGroupVC*>(tab->myGroupsVC());
    ASSERT_TRUE(mine);
    ASSERT_TRUE(waitFor([&] {
        return !mine->tableView()->isLoading() && mine->commonView() && !mine->commonView()->isHidden()
               && mine->commonView()->type() == 1;
    }));
    EXPECT_EQ(mine->commonView()->commonButton()->titleForState(ControlStateNormal), QStringLiteral("逛逛群组"));
    tap(mine->commonView()->commonButton());
    EXPECT_TRUE(waitFor([&] { return tab->lastSelectedSegmentIndex() == VBGroupVC::kAllIndex && shownChild(tab) == 2; }));
    EXPECT_EQ(tab->segment()->selectedSegmentIndex(), VBGroupVC::kAllIndex);
}

// --- The running client -----------------------------------------------------------------------

TEST_F(GroupTabClientTest, TheFourthTabIsTheGroupTabEnteredOnATapAndOnTheReturnToTheForeground)
{
    AppDelegate& delegate = m_client->delegate();
    VBSideBarVC* bar = delegate.sideBar();
    const auto searches = [this] { return count(kSearch); };
    TabBarController* tabs = bar->homeTabBarCtrl();
    auto* tab = qobject_cast<VBGroupVC*>(tabs->viewControllers().value(VBSideBarVC::homeTabIndex_Group));
    ASSERT_TRUE(tab);
    tabs->tapItem(VBSideBarVC::homeTabIndex_Group);
    ASSERT_TRUE(tab->isViewLoaded());
    // The tab's control and button are on the home bar.
    EXPECT_EQ(tabs->navigationItem()->titleView(), tab->segment());
    auto* all = qobject_cast<VBAllGroupsVC*>(tab->allGroupsVC());
    ASSERT_TRUE(all);
    // Half a second on, the entry (logged out: all groups) loads its list.
    ASSERT_TRUE(waitFor([&] { return all->keptList(0).size() == 10 && !all->netLayer()->request(NetLayer_Group::Groups); }));
    // A busy machine may answer the first load before the entry's own: the
    // count is read once both have come back.
    testing_support::spin(700);
    ASSERT_TRUE(waitFor([&] { return !all->netLayer()->request(NetLayer_Group::Groups); }));
    const int entered = searches();
    EXPECT_GE(entered, 1);

    // Back in the foreground with all groups current: entered again.
    BNPointers::singleton().setCurrentVC(all);
    delegate.pageRefreshIfSeen();
    ASSERT_TRUE(waitFor([&] { return searches() == entered + 1 && !all->netLayer()->request(NetLayer_Group::Groups); }));
    EXPECT_EQ(tab->lastSelectedSegmentIndex(), VBGroupVC::kAllIndex);

    // A swipe to the right on the first category opens the side menu.
    ASSERT_FALSE(bar->isSideBarShown());
    all->swipRightOnTableAction();
    EXPECT_TRUE(waitFor([&] { return bar->isSideBarShown(); }));
}

TEST_F(GroupTabClientTest, LeavingTheFeedWithItsReplyBarOpenShowsTheHomeTabBarAgain)
{
    VovePortal::share().setUser(testing_support::demoMember(
        kDemoMember, {{"token", fixture::AccountsDemo::of(service()).issueToken(kDemoMember)}}));
    // Entered before: the tab opens on the feed.
    UserDefaults::standard().setObject(VBGroupVC::kEnteredAfterLoginKey, true);
    VBSideBarVC* bar = m_client->delegate().sideBar();
    TabBarController* tabs = bar->homeTabBarCtrl();
    auto* tab = qobject_cast<VBGroupVC*>(tabs->viewControllers().value(VBSideBarVC::homeTabIndex_Group));
    ASSERT_TRUE(tab);
    tabs->tapItem(VBSideBarVC::homeTabIndex_Group);
    ASSERT_TRUE(waitFor([&] { return tab->lastSelectedSegmentIndex() == VBGroupVC::kFeedIndex; }));
    auto* feed = qobject_cast<VBMyGroupDynamicVC*>(tab->myGroupDynamicVC());
    ASSERT_TRUE(feed);
    struct Case {
        const char* name;
        int to;
    };
    for (const Case c : {Case{"to all groups", VBGroupVC::kAllIndex}, Case{"to the member's groups", VBGroupVC::kMineIndex}}) {
        SCOPED_TRACE(c.name);
        tab->changeSegementSelectedIndex(VBGroupVC::kFeedIndex);
        const bool shown = waitFor([&] {
            return tab->lastSelectedSegmentIndex() == VBGroupVC::kFeedIndex && !feed->array().isEmpty()
                && !feed->tableView()->isLoading();
        });
        ASSERT_TRUE(shown) << tab->lastSelectedSegmentIndex() << " " << feed->array().size() << " "
                           << feed->tableView()->isLoading() << " " << count(QStringLiteral("topic/newFeeds"));
        feed->tableView()->tableView()->layoutVisibleRows();
        auto* row = qobject_cast<VBMyGroupDynamicCell*>(
            feed->tableView()->tableView()->cellForRowAtIndexPath(platform::IndexPath{0, 0}));
        ASSERT_TRUE(row);
        feed->replyBtnPressedAction(row);
        ASSERT_TRUE(feed->replyBar()->isOpen());
        ASSERT_TRUE(tabs->tabBar()->isHidden());
        ASSERT_TRUE(bar->myTimeMachineButton()->isHidden());

        tab->changeSegementSelectedIndex(c.to);
        ASSERT_TRUE(waitFor([&] { return tab->lastSelectedSegmentIndex() == c.to; }));
        EXPECT_FALSE(feed->replyBar()->isOpen());
        EXPECT_TRUE(waitFor([&] { return !tabs->tabBar()->isHidden() && !bar->myTimeMachineButton()->isHidden(); }));
    }
}

// A member looks at his groups and the feed, flips to all groups, logs out
// from the settings and comes back: " 我的 " and " 动态 ", flipped in again,
// show the login hint and none of his rows, however their loads end.
TEST_F(GroupTabClientTest, AfterALogoutMineAndTheFeedFlipInWithTheLoginHintAndNoRowOfTheFormerMember)
{
    AppDelegate& delegate = m_client->delegate();
    UserDefaults::standard().setBool(QStringLiteral("KEY_MYGROUP_ENTERED"), true);
    UserDefaults::standard().setObject(VBGroupVC::kGuideShownKey, true);
    // The time machine's first-use guide, seen before: the logout's question
    // does not wait behind it.
    for (const char* key : {MyTimelineGuides::kMemberAddDone, MyTimelineGuides::kDrawerDone,
                            MyTimelineGuides::kPublishDone})
        UserDefaults::standard().setBool(QString::fromLatin1(key), true);
    ASSERT_TRUE(testing_support::logInWangcai(delegate));
    TabBarController* tabs = delegate.sideBar()->homeTabBarCtrl();
    auto* tab = qobject_cast<VBGroupVC*>(tabs->viewControllers().value(VBSideBarVC::homeTabIndex_Group));
    ASSERT_TRUE(tab);
    tabs->tapItem(VBSideBarVC::homeTabIndex_Group);
    auto* mine = qobject_cast<VBMyGroupVC*>(tab->myGroupsVC());
    auto* feed = qobject_cast<VBMyGroupDynamicVC*>(tab->myGroupDynamicVC());
    ASSERT_TRUE(mine && feed);
    // The first entry with a member: his groups.
    ASSERT_TRUE(waitFor([&] {
        return tab->lastSelectedSegmentIndex() == VBGroupVC::kMineIndex && !mine->array().isEmpty()
               && !mine->netLayer()->myGroupsRequest();
    }));
    const auto flipTo = [&](int index) {
        tab->changeSegementSelectedIndex(index);
        ASSERT_TRUE(waitFor([&] { return tab->lastSelectedSegmentIndex() == index; }));
    };
    flipTo(VBGroupVC::kFeedIndex);
    ASSERT_TRUE(waitFor([&] { return !feed->array().isEmpty() && !feed->netLayer()->request(NetLayer_Group::GroupDynamic); }));
    ASSERT_TRUE(feed->hintView()->isHidden() || !feed->hintView()->superview());
    flipTo(VBGroupVC::kAllIndex);

    testing_support::logOutFromSettings(delegate);
    // Logged out, each page's refresh fails at once, asking nothing.
    struct Page {
        const char* name;
        int index;
        std::function<bool()> rowsGone;
        std::function<VBMyGroupCommonView*()> hint;
        std::function<View*()> list;
    };
    const Page pages[] = {
        {"mine", VBGroupVC::kMineIndex, [&] { return mine->array().isEmpty(); }, [&] { return mine->commonView(); },
         [&] { return static_cast<View*>(mine->tableView()); }},
        {"feed", VBGroupVC::kFeedIndex, [&] { return feed->array().isEmpty(); }, [&] { return feed->hintView(); },
         [&] { return static_cast<View*>(feed->tableView()); }},
    };
    for (const Page& p : pages) {
        SCOPED_TRACE(p.name);
        flipTo(p.index);
        testing_support::spin(100);
        EXPECT_TRUE(p.rowsGone());
        VBMyGroupCommonView* hint = p.hint();
        ASSERT_TRUE(hint);
        EXPECT_FALSE(hint->isHidden());
        EXPECT_TRUE(hint->superview());
        EXPECT_EQ(hint->commonButton()->titleForState(ControlStateNormal), QStringLiteral("马上登录"));
        EXPECT_TRUE(p.list()->isHidden());
    }
}
