// The side bar driven in a window: its menu, its stacks, the slide, the home
// tab bar and the login gate, with the click statistics the fixture service
// receives.
#include "SideBarTestSupport.h"
#include "coins/pages/MyGoldViewController.h"

#include "core/shell/ImageCache.h"
#include "core/shell/VBSideBarCells.h"
#include "core/shell/VBSideBarHeaderCellView.h"
#include "groups/tab/VBGroupVC.h"
#include "timemachine/drawer/VBPublishOptionView.h"
#include "wall/tab/ContentWallVC.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/interaction/TouchSynthesizer.h"
#include "platform/ui/TextInput.h"

#include <QDir>
#include <QFile>

using namespace platform;
using testing_support::spin;
using testing_support::waitFor;

namespace {

// A tap on a menu row at its place in the window; with settle, the events
// it queued run too.
void tapRow(VBSideBarVC* sideBar, int row, bool settle = true)
{
    // The row is scrolled into view and laid out first, because the touch lands on whatever is
    // really at that point.
    TableView* table = sideBar->menuTable();
    table->scrollToRowAtIndexPath(IndexPath::forRow(row, 0), TableViewScrollPosition::None, false);
    table->layoutVisibleRows();
    const QRectF rect = table->rectForRowAtIndexPath(IndexPath::forRow(row, 0));
    // 60 points from the left is within the 199 that the opened content leaves free. The row's
    // rectangle is in table coordinates: row 1 runs from 290, below the header, to 330, so its tap
    // lands at 310.
    const QPointF inTable(60, rect.center().y());
    TouchSynthesizer(table).tap(inTable, table);
    // Without settling, a caller can look at what the tap did by itself, before queued work has
    // had a chance to change it.
    if (settle)
        QCoreApplication::processEvents();
}

// Waits until the home tab's pictures have stopped landing in the image cache
// folder: its size unchanged over half a second.
bool waitForQuietImageCache()
{
    // A size no folder has, so the first sample never counts as unchanged.
    quint64 last = ~quint64(0);
    int still = 0;
    return waitFor(
        [&] {
            const quint64 now = VBUtility::folderSizeAtPath(VBUtility::imageCacheDirectory());
            // One changed sample starts the count again; five equal ones in a row, about 100 ms
            // apart, make the half second. The result is false if the folder never rests within 15
            // seconds.
            still = now == last ? still + 1 : 0;
            last = now;
            // Running the event loop here lets the downloads go on between two samples.
            spin(100);
            return still >= 5;
        },
        15000);
}

} // namespace

TEST_F(SideBarTest, ReleaseMenuHasHeaderSixRowsAndTheVersionRow)
{
    // The row count below holds for a release configuration; another one adds a server-switch row.
    ASSERT_TRUE(DataCenter::singleton().appPublish());
    TableView* table = m_sideBar->menuTable();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->numberOfRowsInSection(0), 7);
    // The header row has no entry in this list, so table row n shows entry n - 1. The last entry
    // is a placeholder that keeps a place for the version cell.
    EXPECT_EQ(m_sideBar->tableArray(),
              QStringList({"首页", "添加啵友", "吐槽一下", "清除缓存", "账号管理", "版本佔位6"}));
    table->layoutVisibleRows();
    EXPECT_EQ(table->rectForRowAtIndexPath(IndexPath::forRow(0, 0)).height(), 290);
    EXPECT_EQ(table->rectForRowAtIndexPath(IndexPath::forRow(1, 0)).height(), 40);

    TableViewCell* headerCell = table->cellForRowAtIndexPath(IndexPath::forRow(0, 0));
    ASSERT_TRUE(headerCell);
    EXPECT_EQ(headerCell->reuseIdentifier(), QStringLiteral("headerID"));
    EXPECT_EQ(headerCell->selectionStyle(), TableViewCellSelectionStyle::None);
    ASSERT_TRUE(m_sideBar->sideBarHeader());
    // The header is a view within the cell, not the cell itself, hence the check for a descendant.
    EXPECT_TRUE(m_sideBar->sideBarHeader()->isDescendantOfView(headerCell));
    EXPECT_EQ(m_sideBar->sideBarHeader()->delegate(), m_sideBar);

    const QStringList texts{"首页", "添加啵友", "吐槽一下", "清除缓存", "账号管理"};
    for (int row = 1; row <= 5; ++row) {
        auto* cell = qobject_cast<VBSideBarTextCell*>(table->cellForRowAtIndexPath(IndexPath::forRow(row, 0)));
        ASSERT_TRUE(cell) << row;
        EXPECT_EQ(cell->reuseIdentifier(), QStringLiteral("cellID"));
        // Rows count from 1 after the header and the texts from 0.
        EXPECT_EQ(cell->text(), texts[row - 1]);
    }
    auto* version = qobject_cast<VBVersionCell*>(table->cellForRowAtIndexPath(IndexPath::forRow(6, 0)));
    ASSERT_TRUE(version);
    EXPECT_EQ(version->reuseIdentifier(), QStringLiteral("VBVersionCell"));
    ASSERT_TRUE(version->versionLbl());
    EXPECT_EQ(version->versionLbl()->text(), QStringLiteral("版本：1.0.0"));
    EXPECT_EQ(BNPointers::singleton().sideBarVC(), m_sideBar);
}

// One side stack: its index and the class name its root screen should have.
struct StackCase {
    int index;
    const char* rootClass;
};

class SideBarStacks : public SideBarTest, public ::testing::WithParamInterface<StackCase> {};

TEST_P(SideBarStacks, RootClassAndMenuButton)
{
    const StackCase c = GetParam();
    // Ten stacks, though the cases cover 1 to 9. Stack 0 has a tab bar controller as its root, not
    // a BaseViewController, and gets a test of its own.
    ASSERT_EQ(m_sideBar->sideBarTabBarCtrl()->viewControllers().size(), 10);
    auto* base = root<BaseViewController>(c.index);
    ASSERT_TRUE(base);
    if (ScreenRegistry::isRegistered(QString::fromLatin1(c.rootClass)))
        EXPECT_TRUE(ScreenRegistry::isExactly(base, c.rootClass)) << base->metaObject()->className();
    else // nobody registered it: an empty screen keeps the stack working
        EXPECT_TRUE(ScreenRegistry::isExactly(base, "MainBaseViewController")) << base->metaObject()->className();
    EXPECT_EQ(base->sideBarController(), m_sideBar);
    EXPECT_EQ(base->backStyle(), 1);
}

INSTANTIATE_TEST_SUITE_P(Ten, SideBarStacks,
                         ::testing::Values(StackCase{1, "AddFreindsVC"}, StackCase{2, "RecommendAppController"},
                                           StackCase{3, "TucaoViewController"}, StackCase{4, "MessageController"},
                                           StackCase{5, "SettingMainVC"}, StackCase{6, "MyGoldViewController"},
                                           StackCase{7, "CoinStoreViewController"}, StackCase{8, "VBTestVC"},
                                           StackCase{9, "VBAccountManageVC"}));

TEST_F(SideBarTest, HomeStackHoldsTheFiveTabsAndIsRegistered)
{
    NavigationController* home = m_sideBar->sideStack(VBSideBarVC::sideTabIndex_Home);
    ASSERT_TRUE(home);
    EXPECT_EQ(home->viewControllers().value(0), m_sideBar->homeTabBarCtrl());
    EXPECT_EQ(BNPointers::singleton().homeTabBarCtrl(), m_sideBar->homeTabBarCtrl());
    EXPECT_EQ(BNPointers::singleton().homeNavi(), home);
    EXPECT_EQ(BNPointers::singleton().sideBarSettingVC(), m_sideBar->settingVC());
    EXPECT_TRUE(ScreenRegistry::isExactly(m_sideBar->settingVC(), "SettingMainVC"));
    EXPECT_TRUE(ScreenRegistry::isExactly(m_sideBar->messageVC(), "MessageController"));
    EXPECT_TRUE(ScreenRegistry::isExactly(m_sideBar->myCoinVC(), "MyGoldViewController"));
    EXPECT_TRUE(m_sideBar->sideBarTabBarCtrl()->isTabBarHidden());
    EXPECT_EQ(sideIndex(), 0);
    // The bar's colour is a background image, so it is checked on a pixel.
    const QImage bar = home->navigationBar()->backgroundImageForBarMetrics().pixels();
    ASSERT_FALSE(bar.isNull());
    EXPECT_NEAR(bar.pixelColor(0, 0).red(), 0xF9, 2);
    // Eight bits cannot hold 0.9 exactly: 230 of 255 is about 0.902, hence the tolerance.
    EXPECT_NEAR(bar.pixelColor(0, 0).alphaF(), 0.9, 0.01);

    // What a home tab should be: its class, its title and the name of its picture, where an empty
    // name means the item must have none.
    struct Tab {
        const char* cls;
        QString title;
        QString image;
    };
    // The order is the tab index that the other tests use. The middle tab has no picture of its
    // own because the centre button stands over it.
    const Tab tabs[] = {{"ContentWallVC", "分享", "second_unselected"},
                        {"VBHelpOnlineVC", "求助", "tabIcon_help_normal"},
                        {"MyTimeMachineVC", "时光机", ""},
                        {"VBGroupVC", "群组", "fourth_unselected"},
                        {"VBPlazaViewController", "广场", "first_unselected"}};
    TabBarController* tabBar = m_sideBar->homeTabBarCtrl();
    ASSERT_EQ(tabBar->viewControllers().size(), 5);
    for (int i = 0; i < 5; ++i) {
        ViewController* vc = tabBar->viewControllers()[i];
        EXPECT_TRUE(ScreenRegistry::isExactly(vc, tabs[i].cls)) << i;
        auto* base = qobject_cast<BaseViewController*>(vc);
        ASSERT_TRUE(base);
        EXPECT_EQ(base->sideBarController(), m_sideBar);
        EXPECT_EQ(base->backStyle(), 1);
        TabBarItem* item = TabBarController::tabBarItemFor(vc);
        EXPECT_EQ(item->title(), tabs[i].title);
        EXPECT_TRUE(item->imageInsets().isZero());
        if (QString(tabs[i].image).isEmpty())
            EXPECT_TRUE(item->image().isNull());
        else
            EXPECT_FALSE(item->image().isNull()) << tabs[i].image.toStdString();
    }
    EXPECT_EQ(m_sideBar->contentWallVC(), tabBar->viewControllers()[0]);
    EXPECT_EQ(m_sideBar->myTimeVC(), tabBar->viewControllers()[2]);
    EXPECT_EQ(tabBar->tabBar()->tintColor(), QColor(0xF9, 0x6B, 0x61));
    EXPECT_EQ(homeIndex(), 0);

    // The centre button stands 15 points over the bar with the round picture.
    Button* centre = m_sideBar->myTimeMachineButton();
    ASSERT_TRUE(centre);
    View* homeView = tabBar->view();
    EXPECT_EQ(centre->size(), QSizeF(100, 64));
    // With a height of 64 and its centre 32 above the bottom, the button ends flush with the view:
    // in a view 568 high it covers 504 to 568.
    EXPECT_EQ(centre->center(), QPointF(homeView->width() / 2, homeView->height() - 32));
    EXPECT_FALSE(centre->imageForState(ControlStateNormal).isNull());
    ImageView* face = m_sideBar->headerIV();
    ASSERT_TRUE(face);
    EXPECT_EQ(face->size(), QSizeF(50, 50));
    // Centred across the 100-point button and one point below its middle, from 8 to 58 of its 64
    // points.
    EXPECT_EQ(face->center(), QPointF(50, 33));
    EXPECT_EQ(face->cornerRadius(), 25);
    EXPECT_EQ(face->image().uprightPixels(), Image::named(QStringLiteral("petCreateDefaultHead")).uprightPixels());
    // The dot: hidden, a 10-point disc over the groups tab.
    View* dot = m_sideBar->newMSGHint4Group();
    ASSERT_TRUE(dot);
    EXPECT_TRUE(dot->isHidden());
    // Five tabs share 320 points, 64 each, so the groups tab at index 3 runs from 192 to 256 and
    // the dot sits in its right half.
    EXPECT_EQ(dot->frame(), QRectF(235, 10, 10, 10));
    EXPECT_EQ(dot->cornerRadius(), 5);
    // The cover leaves the 64-point bar area undimmed.
    View* cover = m_sideBar->contentCover();
    EXPECT_EQ(cover->frame(), QRectF(0, 64, 320, 568 - 64));
    EXPECT_EQ(cover->alpha(), 0);
}

TEST_F(SideBarTest, SlideTakesAQuarterSecondTo199Points)
{
    // From here animations move only through advance(), so the values halfway do not depend on the
    // machine's speed.
    Animations::setManualClock(true);
    QList<bool> done;
    m_sideBar->showSideBarAnimated(true, [&](bool finished) { done << finished; });
    Animations::advance(0.1);
    EXPECT_GT(contentX(), 0);
    EXPECT_LT(contentX(), 199);
    EXPECT_GT(m_sideBar->contentCover()->alpha(), 0);
    EXPECT_LT(m_sideBar->contentCover()->alpha(), 0.5);
    EXPECT_TRUE(done.isEmpty());
    // 0.1 and 0.16 make 0.26 seconds, just past the quarter second the slide takes.
    Animations::advance(0.16);
    // Completions are delivered separately from the last step of the movement; without this the
    // list could still be empty.
    Animations::flushCompletions();
    EXPECT_EQ(contentX(), 199);
    EXPECT_DOUBLE_EQ(m_sideBar->contentCover()->alpha(), 0.5);
    EXPECT_EQ(done, QList<bool>{true});
    // The moved content casts its shadow on the menu.
    View* content = m_sideBar->contentView();
    EXPECT_DOUBLE_EQ(content->shadowOpacity(), 0.4);
    EXPECT_EQ(content->shadowOffset(), QSizeF(-3, 0));
    EXPECT_EQ(content->shadowRadius(), 3);
    EXPECT_EQ(content->shadowColor(), QColor(Qt::black));
    ASSERT_TRUE(content->shadowPath());
    // The path has to match the content's bounds, or the shadow would not follow its edge.
    EXPECT_EQ(content->shadowPath()->boundingRect(), content->bounds());

    m_sideBar->hideSideBarAnimated(true, [&](bool finished) { done << finished; });
    Animations::advance(0.26);
    Animations::flushCompletions();
    EXPECT_EQ(contentX(), 0);
    EXPECT_EQ(content->shadowOpacity(), 0) << "out of sight once the content is back";
    EXPECT_DOUBLE_EQ(m_sideBar->contentCover()->alpha(), 0);
    // One entry from opening and one from closing; the checks below rely on the list staying at
    // two.
    EXPECT_EQ(done.size(), 2);

    // Without animation: at once, and no completion.
    m_sideBar->showSideBarAnimated(false, [&](bool finished) { done << finished; });
    EXPECT_EQ(contentX(), 199);
    EXPECT_DOUBLE_EQ(m_sideBar->contentCover()->alpha(), 0.5);
    m_sideBar->hideSideBarAnimated(false);
    EXPECT_EQ(contentX(), 0);
    // Delivers anything still waiting, so the unchanged count proves that no completion was queued
    // for the unanimated calls.
    Animations::flushCompletions();
    EXPECT_EQ(done.size(), 2);
}

TEST_F(SideBarTest, MenuButtonDuringTheOpeningSlideClosesAgain)
{
    Animations::setManualClock(true);
    auto* wall = tab<VBNavigationVC>(0);
    ASSERT_TRUE(wall);
    ASSERT_TRUE(wall->backButton());
    // The wall's menu button toggles the menu.
    wall->backButton()->sendActionsForControlEvents(ControlEventTouchUpInside);
    Animations::advance(0.1);
    // Above 0 proves the slide is under way, so the next press falls in its middle.
    const qreal midway = contentX();
    EXPECT_GT(midway, 0);
    // The press must turn the slide round. That works only if the menu counts as shown from the
    // start of the slide; judged by the finished position, this press would open it once more.
    m_sideBar->sideBarMenuPressedAction();
    Animations::advance(0.3);
    EXPECT_EQ(contentX(), 0);
    EXPECT_FALSE(m_sideBar->isSideBarShown());
    m_sideBar->sideBarMenuPressedAction();
    Animations::advance(0.3);
    EXPECT_EQ(contentX(), 199);
    EXPECT_TRUE(m_sideBar->isSideBarShown());
}

TEST_F(SideBarTest, OpeningScrollsTheMenuUpAndRefreshesTheHeader)
{
    // Scrolled down on purpose, so that the return to the top can be seen.
    m_sideBar->menuTable()->setContentOffset(QPointF(0, 60));
    ASSERT_TRUE(m_sideBar->sideBarHeader());
    // The header was filled while nobody was logged in, which gives the check after opening
    // something to differ from.
    EXPECT_FALSE(m_sideBar->sideBarHeader()->noLoginButton()->isHidden());
    logIn();
    m_sideBar->showSideBarAnimated(true);
    // Checked before the slide has ended: the refresh belongs to the start of the opening.
    EXPECT_TRUE(m_sideBar->sideBarHeader()->noLoginButton()->isHidden()) << "refreshed when the menu opens";
    ASSERT_TRUE(waitForSlide(199));
    EXPECT_TRUE(waitFor([&] { return m_sideBar->menuTable()->contentOffset().y() <= 0; }));
}

// What a menu row does: whether it asks for a login, the stack it selects and the click name sent
// to the service.
struct RowCase {
    int row;
    bool needsLogin;
    int stack;
    const char* click;
};

class SideBarRows : public SideBarTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(SideBarRows, LoggedInRowSelectsItsStackClosesTheMenuAndCounts)
{
    const RowCase c = GetParam();
    logIn();
    m_sideBar->showSideBarAnimated(false);
    // Starts from the store stack so that row 1, which leads to stack 0, also shows a change.
    // Selecting a stack closes the menu, so it is opened once more before the tap.
    m_sideBar->selectSideBarTabBarIndex(VBSideBarVC::sideTabIndex_Store);
    m_sideBar->showSideBarAnimated(false);
    tapRow(m_sideBar, c.row);
    EXPECT_EQ(sideIndex(), c.stack);
    EXPECT_TRUE(waitForSlide(0));
    // The whole list is compared, so a tap that was counted twice would show.
    EXPECT_EQ(waitForClicks(1), QStringList{QString::fromLatin1(c.click)});
}

TEST_P(SideBarRows, LoggedOutRowThatNeedsLoginShowsTipsAndStaysOpen)
{
    const RowCase c = GetParam();
    m_sideBar->showSideBarAnimated(false);
    tapRow(m_sideBar, c.row);
    // Rows open to everybody must work logged out too, with no tips in the way; the rest concerns
    // the gated rows.
    if (!c.needsLogin) {
        EXPECT_EQ(sideIndex(), c.stack);
        EXPECT_TRUE(onWindow<VBPoboOperateTipsView>().isEmpty());
        return;
    }
    EXPECT_EQ(onWindow<VBPoboOperateTipsView>().size(), 1);
    // The gate stops the row before it selects anything: the stack is still the first and the
    // content still stands aside.
    EXPECT_EQ(sideIndex(), 0);
    EXPECT_EQ(contentX(), 199);
    EXPECT_TRUE(m_sideBar->isSideBarShown());
    // The next counted tap (once the tips are closed) is the only click the
    // service sees.
    onWindow<VBPoboOperateTipsView>().first()->leftButton()->sendActionsForControlEvents(ControlEventTouchUpInside);
    QCoreApplication::processEvents();
    // That no click was sent cannot be waited for. Instead a row that is counted is tapped next:
    // had the gated row been counted, its name would come first in the list.
    tapRow(m_sideBar, 3);
    EXPECT_EQ(waitForClicks(1), QStringList{"slide_tucao"});
}

// Row 4, which clears the cache, is left out: it selects no stack and sends no click, and has its
// own test.
INSTANTIATE_TEST_SUITE_P(Menu, SideBarRows,
                         ::testing::Values(RowCase{1, false, 0, "slide_homepage"},
                                           RowCase{2, true, 1, "pbgc_btn_addFriend"},
                                           RowCase{3, false, 3, "slide_tucao"},
                                           RowCase{5, true, 9, "slide_AccountManager"}));

TEST_F(SideBarTest, HomeRowSwitchesToTheWallUnderPushedScreensAndRefreshesIt)
{
    // The wall refreshes by asking for its newest items again.
    const int loaded = wallLoadsSettled();
    auto* home = m_sideBar->sideStack(0);
    // Leaves the wall tab so that the switch back to index 0 is visible.
    m_sideBar->homeTabBarCtrl()->setSelectedIndex(3);
    home->pushViewController(new MainBaseViewController, false);
    QCoreApplication::processEvents();
    m_sideBar->showSideBarAnimated(false);
    tapRow(m_sideBar, 1);
    EXPECT_EQ(homeIndex(), 0);
    EXPECT_EQ(home->viewControllers().size(), 2) << "selecting a stack never pops it";
    // Exactly one more than the settled count, so a doubled refresh caught at this moment would
    // not match.
    EXPECT_TRUE(waitFor([&] { return service().requestCount(QStringLiteral("pic/getPicBymeng")) == loaded + 1; }));
}

TEST_F(SideBarTest, LoginFromTheMenuLandsOnTheTimeMachine)
{
    ASSERT_TRUE(ScreenRegistry::isExactly(tab<ViewController>(2), "MyTimeMachineVC"));
    NavigationController* home = m_sideBar->sideStack(0);
    home->pushViewController(new MainBaseViewController, false);
    QCoreApplication::processEvents();
    // Leaves the home stack, so that arriving there after the login is a real change.
    m_sideBar->selectSideBarTabBarIndex(VBSideBarVC::sideTabIndex_Store);
    m_sideBar->showSideBarAnimated(false);
    // The account row needs a member, so it brings up the tips; their right button goes on to the
    // login, the left one just closes them.
    tapRow(m_sideBar, 5);
    QList<VBPoboOperateTipsView*> tips = onWindow<VBPoboOperateTipsView>();
    ASSERT_EQ(tips.size(), 1);
    tips.first()->rightButton()->sendActionsForControlEvents(ControlEventTouchUpInside);
    ASSERT_EQ(m_presenter->presented, 1);
    ASSERT_TRUE(m_presenter->screen());
    m_presenter->member = [] { return member(42); };
    m_presenter->screen()->logIn();
    EXPECT_EQ(m_presenter->dismissed, 1);
    EXPECT_EQ(sideIndex(), 0);
    EXPECT_EQ(homeIndex(), VBSideBarVC::homeTabIndex_MyTimeline);
    // Unlike the home row, a login clears the home stack down to its tab bar.
    EXPECT_EQ(home->viewControllers().size(), 1);
    // The timeline, in front with a member now, asks for the member's points.
    EXPECT_TRUE(waitFor([&] {
        // The last request is the one to look at, since the timeline may have asked before anybody
        // was logged in. The ids are compared as text because JSON may carry them as number or
        // string.
        const auto asked = service().requests(QStringLiteral("timeline/mine"));
        const auto user = VovePortal::share().user();
        return user && !asked.isEmpty() &&
               asked.last().business.value("woId").toVariant().toString() == user->woid().toString();
    }));
    EXPECT_TRUE(waitForSlide(0));
    EXPECT_TRUE(m_sideBar->sideBarHeader()->noLoginButton()->isHidden());
    // Logged in on the time-machine tab, the centre button shows the publish hint.
    EXPECT_EQ(m_sideBar->headerIV()->image().uprightPixels(),
              Image::named(QStringLiteral("myTMIconMore")).uprightPixels());
}

TEST_F(SideBarTest, SelectingAStackWithoutOneOnlyClosesTheMenu)
{
    // A stack other than the first, so that falling back to 0 would be noticed.
    m_sideBar->selectSideBarTabBarIndex(4);
    m_sideBar->showSideBarAnimated(false);
    // With ten stacks the valid indexes are 0 to 9. 42 and -1 lie on either side of that range and
    // leave the selection at 4, yet the menu still closes.
    m_sideBar->selectSideBarTabBarIndex(42);
    m_sideBar->selectSideBarTabBarIndex(-1);
    EXPECT_EQ(sideIndex(), 4);
    EXPECT_TRUE(waitForSlide(0));
}

TEST_F(SideBarTest, TabTapsRunTheirActionsEveryTimeAndCount)
{
    // Loads from starting up must be over first, as the counts below are exact.
    const int loaded = wallLoadsSettled();
    auto wallLoads = [this] { return service().requestCount(QStringLiteral("pic/getPicBymeng")); };
    // The help home answers a selection with a reload of its first page.
    auto helpLoads = [this] { return service().requestCount(QStringLiteral("topic/helpNewFeeds")); };
    TabBarController* tabs = m_sideBar->homeTabBarCtrl();
    // A tap while the wall still refreshes adds no load: each tap waits for
    // the one before it to end.
    auto* wall = tab<ContentWallVC>(0);
    ASSERT_TRUE(wall);
    // The table may not exist yet, so it is tested before being asked whether it loads.
    auto refreshed = [&] { return wall->currentTable() && !wall->currentTable()->isLoading(); };
    ASSERT_TRUE(waitFor(refreshed, 15000));
    tabs->tapItem(0);
    // Waits for the count and for the end of the load together; the count alone rises while the
    // refresh is still running.
    ASSERT_TRUE(waitFor([&] { return wallLoads() == loaded + 1 && refreshed(); }, 15000));
    tabs->tapItem(0);
    // The wall was already the selected tab, and the tap refreshes it all the same.
    EXPECT_TRUE(waitFor([&] { return wallLoads() == loaded + 2 && refreshed(); }, 15000));
    const int helpBefore = helpLoads();
    tabs->tapItem(1);
    EXPECT_EQ(homeIndex(), 1);
    EXPECT_TRUE(waitFor([&] { return helpLoads() > helpBefore; }));
    // Lets late loads of the help tab arrive, so that the count taken next stays still unless
    // something new asks.
    testing_support::spin(400);
    const int helpAfter = helpLoads();
    tabs->tapItem(4);
    EXPECT_EQ(homeIndex(), 4);
    // Selecting in code runs no action.
    tabs->setSelectedIndex(0);
    tabs->setSelectedIndex(1);
    // Gives an unwanted load the time to show up; the two counts below must not have moved.
    testing_support::spin(400);
    EXPECT_EQ(wallLoads(), loaded + 2);
    EXPECT_EQ(helpLoads(), helpAfter);
    // Four taps, four clicks, with the repeated tap on the wall counted again. The two selections
    // made in code do not appear.
    EXPECT_EQ(waitForClicks(4), QStringList({"pbgc_btn_zpq", "pbgc_btn_zpq", "pbgc_btn_pbHelp", "pbgc_btn_pbgc"}));
}

TEST_F(SideBarTest, GroupsTabHidesTheDotAtOnceAndEntersHalfASecondLater)
{
    DataCenter::singleton().setGroupNewsNum(3);
    // The dot follows the counter when this is called; here the 3 set above makes it show.
    m_sideBar->groupNewsHintJudgement();
    EXPECT_FALSE(m_sideBar->newMSGHint4Group()->isHidden());
    // The tab's entry selects all groups while nobody is logged in.
    auto* group = tab<VBGroupVC>(3);
    ASSERT_TRUE(group);
    // Loads the screen's view, and with it the segment control that the next line needs.
    group->view();
    // Starts on another segment than the one the entry selects, so the delayed switch can be seen.
    group->segment()->setSelectedSegmentIndex(VBGroupVC::kFeedIndex);
    {
        // Lets the test step to both sides of the half second without real waiting.
        ManualClock clock;
        m_sideBar->homeTabBarCtrl()->tapItem(3);
        EXPECT_TRUE(m_sideBar->newMSGHint4Group()->isHidden());
        EXPECT_EQ(DataCenter::singleton().groupNewsNum(), 0);
        EXPECT_EQ(homeIndex(), 3);
        // At 450 ms the entry has not run; the 100 that follow make 550, and it has.
        clock.advanceMs(450);
        EXPECT_EQ(group->segment()->selectedSegmentIndex(), VBGroupVC::kFeedIndex);
        clock.advanceMs(100);
        EXPECT_EQ(group->segment()->selectedSegmentIndex(), VBGroupVC::kAllIndex);
    }
    EXPECT_EQ(waitForClicks(1), QStringList{"pbgc_btn_pbqz"});

    // The counter was 0 after the tap, and this call still brings the dot up.
    m_sideBar->hasGroupNews();
    EXPECT_FALSE(m_sideBar->newMSGHint4Group()->isHidden());
    DataCenter::singleton().setGroupNewsNum(0);
    // Goes by the counter, which was just set to 0, and hides the dot again.
    m_sideBar->groupNewsHintJudgement();
    EXPECT_TRUE(m_sideBar->newMSGHint4Group()->isHidden());
}

TEST_F(SideBarTest, CentreButtonSwitchesThenOpensTheTrayOrTheLoginTips)
{
    Button* centre = m_sideBar->myTimeMachineButton();
    // Logged out, from another tab: to the top of the timeline and switch.
    centre->sendActionsForControlEvents(ControlEventTouchUpInside);
    // Switching tabs needs no login; what comes up on the second press depends on one.
    EXPECT_EQ(homeIndex(), 2);
    EXPECT_TRUE(onWindow<VBPoboOperateTipsView>().isEmpty());
    EXPECT_TRUE(onWindow<VBPublishOptionView>().isEmpty());
    // Again while logged out: the login tips, no tray.
    centre->sendActionsForControlEvents(ControlEventTouchUpInside);
    EXPECT_EQ(onWindow<VBPoboOperateTipsView>().size(), 1);
    EXPECT_TRUE(onWindow<VBPublishOptionView>().isEmpty());
    // Logged in on the tab: the publish tray.
    logIn();
    centre->sendActionsForControlEvents(ControlEventTouchUpInside);
    EXPECT_EQ(onWindow<VBPublishOptionView>().size(), 1);
    // Each press is counted, the one that merely led to the login tips included.
    EXPECT_EQ(waitForClicks(3), QStringList({"pbgc_btn_myTimeline", "pbgc_btn_myTimeline", "pbgc_btn_myTimeline"}));
}

TEST_F(SideBarTest, CentrePictureFollowsLoginAndTab)
{
    const QImage plain = Image::named(QStringLiteral("petCreateDefaultHead")).uprightPixels();
    const QImage more = Image::named(QStringLiteral("myTMIconMore")).uprightPixels();
    // Guards the comparisons below, where two null images would pass as equal.
    ASSERT_FALSE(plain.isNull());
    ASSERT_FALSE(more.isNull());
    // The picture depends on the tab as well as the login, so the timeline tab is selected before
    // anybody logs in.
    m_sideBar->homeTabBarCtrl()->setSelectedIndex(2);
    // The session is changed before the notification goes out, because the side bar looks at the
    // member when it hears it.
    VovePortal::share().setUser(member(9));
    NotificationCenter::defaultCenter().post(kNoteLoginSuccess);
    EXPECT_EQ(m_sideBar->headerIV()->image().uprightPixels(), more);
    VovePortal::share().setUser(nullptr);
    NotificationCenter::defaultCenter().post(QStringLiteral("NOTE_LOGOUT_COMPLETE"));
    // The tab is still the timeline, so the plain picture is due to the logout alone.
    EXPECT_EQ(m_sideBar->headerIV()->image().uprightPixels(), plain);
}

TEST_F(SideBarTest, HeaderButtonsSelectTheirStacks)
{
    logIn();
    // Above zero, so that its return to 0 on the coin page can be checked.
    VovePortal::share().setNewCoinCount(5);
    VBSideBarHeaderCellView* header = m_sideBar->sideBarHeader();
    ASSERT_TRUE(header);
    auto* settings = root<SettingMainVC>(5);
    auto* coins = root<MyGoldViewController>(6);
    ASSERT_TRUE(coins);
    m_sideBar->showSideBarAnimated(false);
    header->messageButton()->sendActionsForControlEvents(ControlEventTouchUpInside);
    EXPECT_EQ(sideIndex(), 4);
    // Selecting a stack closes the menu. The buttons further down are driven by control events,
    // which need no open menu.
    EXPECT_TRUE(m_sideBar->isSideBarShown() == false);

    header->partnerButton()->sendActionsForControlEvents(ControlEventTouchUpInside);
    EXPECT_EQ(sideIndex(), 5);
    // The settings page judged the login state: the member's page shows.
    ASSERT_TRUE(settings && settings->loginVC());
    EXPECT_FALSE(settings->loginVC()->view()->isHidden());

    // Read just before the press, because earlier steps of this test may have asked for the member
    // already.
    const int coinReads = service().requestCount(QStringLiteral("uscore/current"));
    header->coinButton()->sendActionsForControlEvents(ControlEventTouchUpInside);
    EXPECT_EQ(sideIndex(), 6);
    // The coin page refreshes: the member's detail is asked for again.
    EXPECT_TRUE(waitFor([&] { return service().requestCount(QStringLiteral("uscore/current")) > coinReads; }));
    // 7 is the id this test expects of the member that logIn() put into the session.
    EXPECT_EQ(service().requests(QStringLiteral("uscore/current")).last().business.value("woId").toVariant().toInt(), 7);
    // Visiting the coin page marks the new coins as seen.
    EXPECT_EQ(VovePortal::share().newCoinCount(), 0);

    m_sideBar->sidebarheaderStoreViewButtonAction();
    EXPECT_EQ(sideIndex(), 7);

    const int timelineLoads = service().requestCount(QStringLiteral("timeline/mine"));
    m_sideBar->sideBarHeaderHeaderTapAction();
    EXPECT_EQ(sideIndex(), 0);
    EXPECT_EQ(homeIndex(), 2);
    // The timeline refreshes.
    EXPECT_TRUE(waitFor([&] { return service().requestCount(QStringLiteral("timeline/mine")) > timelineLoads; }));
    // Five header actions, two clicks: partner, coins and store select their stacks without being
    // counted.
    EXPECT_EQ(waitForClicks(2), QStringList({"slide_message", "slide_usericon"}));

    // Logged out, the picture and the login button ask for the login.
    VovePortal::share().setUser(nullptr);
    m_sideBar->sideBarHeaderHeaderTapAction();
    // Without a member the login screen comes up directly, with no tips before it; the counter
    // rises by one for each of the two ways in.
    EXPECT_EQ(m_presenter->presented, 1);
    header->noLoginButton()->sendActionsForControlEvents(ControlEventTouchUpInside);
    EXPECT_EQ(m_presenter->presented, 2);
}

TEST_F(SideBarTest, ClearingTheCachePromptsAndKeepsTheMenuOpen)
{
    // The folder may not exist yet, and opening the file below would not create it.
    VBUtility::createImageCacheDirectoryIfNotExists();
    // A file of the test's own in the cache folder, whose disappearance proves the clearing.
    const QString file = VBUtility::cachePathWithFileName(QStringLiteral("abc"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    m_sideBar->showSideBarAnimated(false);
    // The home tab's pictures landing after the clearing would change the size.
    wallLoadsSettled();
    // The size compared at the end is read a second time, so no picture may still be on its way
    // into the folder.
    ASSERT_TRUE(waitForQuietImageCache());
    ManualClock holdPrompts; // a slow run must still find the one-second prompts up
    // Looked at before the loop runs: a fast clearing would answer within it.
    tapRow(m_sideBar, 4, false);
    // The first text must be up straight after the tap, while the clearing has yet to report back.
    PromptView* prompt = PromptManager::sharedInstance()->textPromptView();
    ASSERT_TRUE(prompt);
    EXPECT_EQ(prompt->label()->text(), QStringLiteral("正在清除，请稍后..."));
    ASSERT_TRUE(waitFor([&] {
        // The prompt is looked up afresh on each pass, since the first one may be gone or
        // replaced; between the two there may be none.
        PromptView* p = PromptManager::sharedInstance()->textPromptView();
        return p && p->label()->text() == QStringLiteral("清除完毕喽~");
    }));
    EXPECT_FALSE(QFile::exists(file));
    // The stored size text is brought up to date after the clearing, so it agrees with a new
    // measurement of the folder.
    EXPECT_EQ(DataCenter::singleton().imageCacheSize(), VBUtility::imageCacheSizeString());
    EXPECT_EQ(contentX(), 199);
    EXPECT_EQ(sideIndex(), 0);
    // Time for a stray click to arrive before the list is found empty.
    spin(200);
    EXPECT_TRUE(clicks().isEmpty());
}

TEST_F(SideBarTest, SwipesOpenCloseAndGoBack)
{
    View* content = m_sideBar->contentView();
    // Drags sideways at a height of 300, in window coordinates, so the same numbers mean the same
    // place whether the content is moved aside or not.
    auto swipe = [&](qreal fromX, qreal toX) {
        TouchSynthesizer fingers(content);
        fingers.drag(QPointF(fromX, 300), QPointF(toX, 300), 6, m_window.get());
        QCoreApplication::processEvents();
    };
    swipe(40, 200);
    EXPECT_TRUE(m_sideBar->isSideBarShown());
    // The content must be at rest before the next swipe begins.
    ASSERT_TRUE(waitForSlide(199));
    // Starts at 300, to the right of 199, and so on the part of the moved content that is still in
    // the window.
    swipe(300, 240);
    EXPECT_FALSE(m_sideBar->isSideBarShown());
    ASSERT_TRUE(waitForSlide(0));

    NavigationController* home = m_sideBar->sideStack(0);
    home->pushViewController(new MainBaseViewController, false);
    QCoreApplication::processEvents();
    // The same swipe that opened the menu now goes back, because a screen is pushed; the menu must
    // stay closed.
    swipe(40, 200);
    EXPECT_TRUE(waitFor([&] { return home->viewControllers().size() == 1; }));
    EXPECT_FALSE(m_sideBar->isSideBarShown());

    m_sideBar->disableContentSwipGestures();
    // The stack is back at its root, where this swipe would open the menu, so a closed menu shows
    // that the gesture is off.
    swipe(40, 200);
    EXPECT_FALSE(m_sideBar->isSideBarShown());
    m_sideBar->enableContentSwipGestures();
    swipe(40, 200);
    EXPECT_TRUE(m_sideBar->isSideBarShown());
}

TEST_F(SideBarTest, ToMyTimelinePopsHomeAndRefreshesTheTimeline)
{
    logIn();
    NavigationController* home = m_sideBar->sideStack(0);
    home->pushViewController(new MainBaseViewController, false);
    QCoreApplication::processEvents();
    // Leaves the home stack so that coming back to index 0 is a change.
    m_sideBar->selectSideBarTabBarIndex(9);
    const int timelineLoads = service().requestCount(QStringLiteral("timeline/mine"));
    // Called by name, and asserted, because a name that matches no method would fail here at run
    // time and not when compiling.
    ASSERT_TRUE(ScreenRegistry::call(m_sideBar, "toMyTimeline"));
    // The pushed screen is gone: the way to the timeline clears the home stack, as a login does.
    EXPECT_EQ(home->viewControllers().size(), 1);
    EXPECT_EQ(sideIndex(), 0);
    EXPECT_EQ(homeIndex(), 2);
    EXPECT_TRUE(waitFor([&] { return service().requestCount(QStringLiteral("timeline/mine")) > timelineLoads; }));
}

TEST_F(SideBarTest, OpeningTheMenuPutsTheKeyboardAway)
{
    auto* field = new TextField;
    field->setFrame(QRectF(20, 100, 200, 30));
    tab<ViewController>(0)->view()->addSubview(field);
    QCoreApplication::processEvents();
    // Without the focus to begin with, losing it would prove nothing.
    ASSERT_TRUE(field->becomeFirstResponder());
    ASSERT_TRUE(field->isFirstResponder());
    // No animation and no event loop in between: the focus must be gone when the call returns.
    m_sideBar->showSideBarAnimated(false);
    EXPECT_FALSE(field->isFirstResponder());
}

TEST_F(SideBarTest, CameraButtonCountsAndShowsTheMenuForTheHomeTabs)
{
    ASSERT_TRUE(ScreenRegistry::call(m_sideBar, "cameraPressedAction"));
    // The button names no tab of its own; the home tab bar controller is entered as the one that
    // asked.
    EXPECT_EQ(m_sideBar->cameraDelegate(), m_sideBar->homeTabBarCtrl());
    EXPECT_EQ(onWindow<VBCameraMenu>().size(), 1);
    EXPECT_EQ(waitForClicks(1), QStringList{"pbgc_btn_xj"});
}

TEST_F(SideBarTest, ReleasedSideBarLeavesTheRegistry)
{
    ASSERT_EQ(BNPointers::singleton().sideBarVC(), m_sideBar);
    // The window gives up the side bar here, but its deletion may only be queued, so the delete
    // events are sent next.
    m_window->setRootViewController(nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(BNPointers::singleton().sideBarVC(), nullptr);
    // The object is gone, so the fixture's pointer must not be used after this.
    m_sideBar = nullptr;
}

TEST_F(SideBarTest, CoverSwallowsTapsOnTheContentWhileTheMenuIsOpen)
{
    auto* button = new Button(QRectF(40, 280, 80, 40));
    // The action below holds a reference to this local, so the button must not be tapped once the
    // test has returned.
    int taps = 0;
    button->addAction(ControlEventTouchUpInside, [&](Control*) { ++taps; });
    tab<ViewController>(0)->view()->addSubview(button);
    QCoreApplication::processEvents();
    TouchSynthesizer(button).tap(QPointF(40, 20), button);
    // The first tap proves the button can be reached; without it the unchanged count below could
    // have another cause.
    ASSERT_EQ(taps, 1);
    m_sideBar->showSideBarAnimated(false);
    // The open menu moves the button 199 to the right, to 239 up to 319, still inside the
    // 320-point window. The touch therefore misses because of the cover and not because the button
    // has left the screen.
    TouchSynthesizer(button).tap(QPointF(40, 20), button);
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(m_sideBar->isSideBarShown()) << "a tap on the cover does not close the menu";
}

namespace {

// Push routing pushes onto the current stack: each side stack makes itself
// current when shown, and the home stack again when it comes back.
TEST_F(SideBarTest, EachShownStackIsTheCurrentStack)
{
    for (int i = 0; i < VBSideBarVC::kSideTabCount; ++i) {
        m_sideBar->selectSideBarTabBarIndex(i);
        // A stack makes itself current when it is shown, which may take a turn of the event loop
        // after the selection.
        testing_support::spin(20);
        EXPECT_EQ(BNPointers::singleton().currentNavi(), m_sideBar->sideStack(i)) << i;
    }
    // The loop ended on the last stack, so this is a real return: the home stack has to register
    // itself again and not just once at the start.
    m_sideBar->selectSideBarTabBarIndex(VBSideBarVC::sideTabIndex_Home);
    testing_support::spin(20);
    EXPECT_EQ(BNPointers::singleton().currentNavi(), BNPointers::singleton().homeNavi());
}

} // namespace
