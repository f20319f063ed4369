// The photo wall in the running client: it is the first home tab, and on a
// new installation its guide to the camera button shows once the door has
// opened, only that once.
#include "app/AppDelegate.h"
#include "app/AppScreens.h"
#include "core/session/DataCenter.h"
#include "core/shell/ShellOverlay.h"
#include "core/shell/VBSideBarVC.h"
#include "platform/foundation/FirstFrame.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/interaction/TouchSynthesizer.h"
#include "platform/screens/Application.h"
#include "platform/screens/TabBarController.h"
#include "platform/ui/Bars.h"
#include "publish/VBCameraMenu.h"
#include "publish/VBPublishProgressManager.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WheelSupport.h"
#include "tools/fixture-service/DemoData.h"
#include "wall/tab/ContentWallVC.h"

#include <QCoreApplication>

using testing_support::spin;
using testing_support::waitFor;

namespace {

class WallStartupTest : public testing_support::ServiceTest {
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        fixture::installDemoData(service());
        DataCenter::singleton().setBaseUrlString(baseUrl());
        registerAppScreens();
    }
    void TearDown() override
    {
        stop();
        ServiceTest::TearDown();
    }
    void start()
    {
        m_app = std::make_unique<platform::Application>();
        m_delegate = std::make_unique<AppDelegate>();
        m_app->setDelegate(m_delegate.get());
        ASSERT_TRUE(m_app->launch());
    }
    void stop()
    {
        if (!m_app)
            return;
        spin(50);
        m_app->setDelegate(nullptr);
        m_delegate.reset();
        m_app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    ContentWallVC* wall() const
    {
        auto* tabs = m_delegate->sideBar()->homeTabBarCtrl();
        return tabs ? qobject_cast<ContentWallVC*>(tabs->viewControllers().value(0)) : nullptr;
    }
    template <class T>
    T* onWindow() const
    {
        for (platform::View* v : ShellOverlay::appWindowSubviews())
            if (auto* t = qobject_cast<T*>(v))
                return t;
        return nullptr;
    }
    void tapWindowAt(const QPointF& at)
    {
        auto* window = qobject_cast<platform::View*>(ShellOverlay::appWindow());
        ASSERT_TRUE(window);
        platform::TouchSynthesizer touch(window);
        touch.setStepDelay(20);
        touch.tap(at);
        spin(100);
    }

    std::unique_ptr<platform::Application> m_app;
    std::unique_ptr<AppDelegate> m_delegate;
};

// At start the door covers the wall: the client builds what the wall holds
// once its first frame is up, and the wall then shows and asks for the same.
TEST_F(WallStartupTest, TheWallIsBuiltOnceTheFirstFrameIsUp)
{
    if (platform::first_frame::hasBeenShown())
        GTEST_SKIP() << "a window already painted in this process";
    start();
    ContentWallVC* wallTab = wall();
    ASSERT_TRUE(wallTab);
    ASSERT_TRUE(wallTab->isViewLoaded());
    EXPECT_FALSE(wallTab->segment());
    EXPECT_FALSE(wallTab->bannerScrollView(0));
    EXPECT_FALSE(wallTab->madeTableForPageType(ContentWallVC::AllItems));

    ASSERT_TRUE(waitFor([] { return platform::first_frame::hasBeenShown(); }));
    ASSERT_TRUE(waitFor([&] { return service().requestCount("pic/getPicBymeng") >= 1; }, 8000));
    EXPECT_EQ(service().requests("pic/getPicBymeng").first().business.value("itemtype").toString(), "pic,gif,video");
    ASSERT_TRUE(wallTab->segment());
    // On the home stack's bar, in the window.
    EXPECT_TRUE(wallTab->segment()->isDescendantOfView(m_delegate->window()));
    EXPECT_EQ(m_delegate->sideBar()->homeTabBarCtrl()->navigationItem()->titleView(),
              wallTab->navigationItem()->titleView());
    EXPECT_EQ(wallTab->titleButton()->titleForState(platform::ControlStateNormal), QStringLiteral("最新"));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(wallTab->bannerScrollView(i)) << i;
    BNPullTableView* list = wallTab->madeTableForPageType(ContentWallVC::AllItems);
    ASSERT_TRUE(list);
    EXPECT_FALSE(list->isHidden());
    // The upload bar and the menu lie over the list.
    const QList<platform::View*> laid = wallTab->view()->subviews();
    EXPECT_LT(laid.indexOf(list), laid.indexOf(VBPublishProgressManager::singleton().uploadingHV()));
    EXPECT_LT(laid.indexOf(list), laid.indexOf(wallTab->menu()));
}

// Anything that asks for a page before the first frame gets the wall built
// then and there, carousels included.
TEST_F(WallStartupTest, APageAskedForBeforeTheFirstFrameBuildsTheWall)
{
    if (platform::first_frame::hasBeenShown())
        GTEST_SKIP() << "a window already painted in this process";
    start();
    ContentWallVC* wallTab = wall();
    ASSERT_TRUE(wallTab);
    ASSERT_FALSE(wallTab->segment());
    wallTab->refresh();
    EXPECT_TRUE(wallTab->segment());
    EXPECT_TRUE(wallTab->menu());
    BNPullTableView* list = wallTab->madeTableForPageType(ContentWallVC::AllItems);
    ASSERT_TRUE(list);
    platform::TableViewCell* bannerRow = wallTab->cellForRowAtIndexPath(list->tableView(), platform::IndexPath{0, 0});
    ASSERT_TRUE(bannerRow);
    ASSERT_TRUE(wallTab->bannerScrollView(0));
    EXPECT_TRUE(wallTab->bannerScrollView(0)->isDescendantOfView(bannerRow));
    ASSERT_TRUE(waitFor([&] { return service().requestCount("pic/getPicBymeng") >= 1; }, 8000));
}

TEST_F(WallStartupTest, TheGuideShowsOnceOnANewInstallationAndItsCornerOpensTheCameraMenu)
{
    start();
    ContentWallVC* wallTab = wall();
    ASSERT_TRUE(wallTab) << "the first home tab is the photo wall";
    // The wall loads its newest items as it first shows.
    ASSERT_TRUE(waitFor([&] { return service().requestCount("pic/getPicBymeng") >= 1; }, 8000));
    EXPECT_EQ(service().requests("pic/getPicBymeng").first().business.value("itemtype").toString(), "pic,gif,video");

    ASSERT_TRUE(waitFor([&] { return wallTab->guideView() != nullptr; }, 8000)) << "shown when the door has opened";
    platform::ImageView* guide = wallTab->guideView();
    EXPECT_EQ(guide->frame(), QRectF(0, 0, 320, 568));
    EXPECT_TRUE(platform::UserDefaults::standard().boolForKey(ContentWallVC::kGuideShownKey));
    ASSERT_TRUE(waitFor([&] { return guide->alpha() == 1.0; }));

    // Anywhere but the camera's corner: it stays.
    for (const QPointF at : {QPointF(160, 400), QPointF(250, 30), QPointF(300, 70)}) {
        tapWindowAt(at);
        EXPECT_EQ(wallTab->guideView(), guide) << at.x() << "," << at.y();
        EXPECT_FALSE(onWindow<VBCameraMenu>());
    }
    tapWindowAt(QPointF(300, 30));
    EXPECT_FALSE(wallTab->guideView());
    ASSERT_TRUE(waitFor([&] { return onWindow<VBCameraMenu>() != nullptr; }));
    EXPECT_EQ(m_delegate->sideBar()->cameraDelegate(), wallTab);
    stop();

    // The next start on the same installation shows none.
    start();
    ContentWallVC* again = wall();
    ASSERT_TRUE(again);
    ASSERT_TRUE(waitFor([&] { return service().requestCount("pic/getPicBymeng") >= 2; }, 8000));
    spin(3500); // past the door
    EXPECT_FALSE(again->guideView());
}

// In the running client, past the door: wheel notches sent to the window
// over the grid scroll it, and at its end the next page is asked for, as a
// drag there does.
TEST_F(WallStartupTest, WheelNotchesOverTheGridScrollItAndItsEndAsksTheNextPage)
{
    platform::UserDefaults::standard().setBool(ContentWallVC::kGuideShownKey, true);
    start();
    ContentWallVC* wallTab = wall();
    ASSERT_TRUE(wallTab);
    ASSERT_TRUE(waitFor([&] { return wallTab->arrayWithPageType(ContentWallVC::AllItems)
                                  && wallTab->arrayWithPageType(ContentWallVC::AllItems)->size() == 18; },
                        8000));
    spin(3500); // past the door
    BNPullTableView* list = wallTab->madeTableForPageType(ContentWallVC::AllItems);
    ASSERT_TRUE(list);
    platform::TableView* grid = list->tableView();
    auto* window = ShellOverlay::appWindow();
    const QPointF over(160, 400);
    const qreal start = grid->contentOffset().y();
    const qreal firstEnd = grid->maximumContentOffset().y();
    ASSERT_GT(firstEnd, start + 200) << "18 items fill more than a screen";

    // Ten notches: 400 points, or up to the end of the 18 items held.
    testing_support::wheelNotches(window, over, 10);
    const qreal reach = std::min(start + 400, firstEnd);
    ASSERT_TRUE(waitFor([&] { return grid->contentOffset().y() >= reach - 0.01; }, 3000))
        << grid->contentOffset().y() << " from " << start;
    // Never past the end: no band to spring back.
    EXPECT_LE(grid->contentOffset().y(), grid->maximumContentOffset().y());

    // The end of the list in view asks for the next page, as a drag there does.
    ASSERT_TRUE(waitFor([&] { return service().requestCount("pic/getPicBymeng") >= 2; }, 8000));
    EXPECT_EQ(service().requests("pic/getPicBymeng").at(1).business.value("index").toInt(), 1);
    ASSERT_TRUE(waitFor([&] { return grid->maximumContentOffset().y() > firstEnd + 400; }, 8000));
    // At rest (its indicator gone), five more notches move it on 200 points.
    ASSERT_TRUE(waitFor([&] { return !grid->isShowingVerticalIndicator(); }, 3000));
    const qreal at = grid->contentOffset().y();
    testing_support::wheelNotches(window, over, 5);
    EXPECT_TRUE(waitFor([&] { return std::abs(grid->contentOffset().y() - (at + 200)) < 0.01; }, 3000))
        << grid->contentOffset().y() << " from " << at;
}

// The home stack's bar shows the bar items of the tab in front and nothing of
// the tab before, and follows a tab in front that changes them.
TEST_F(WallStartupTest, TheHomeBarShowsOnlyTheTabInFront)
{
    start();
    ContentWallVC* wallTab = wall();
    ASSERT_TRUE(wallTab);
    ASSERT_TRUE(waitFor([&] { return wallTab->segment() != nullptr; }, 8000));
    platform::TabBarController* tabs = m_delegate->sideBar()->homeTabBarCtrl();
    platform::NavigationItem* shown = tabs->navigationItem();
    const QPointer<platform::View> control = wallTab->navigationItem()->titleView();
    ASSERT_TRUE(control);
    EXPECT_EQ(shown->titleView(), control);
    platform::BarButtonItem* const menuButton = wallTab->navigationItem()->leftBarButtonItem();

    // Each other tab: its own items, none of the wall's.
    for (int index : {VBSideBarVC::homeTabIndex_HelpOnline, VBSideBarVC::homeTabIndex_Group,
                      VBSideBarVC::homeTabIndex_Plaza}) {
        SCOPED_TRACE(index);
        tabs->tapItem(index);
        spin(50);
        platform::ViewController* front = tabs->selectedViewController();
        ASSERT_EQ(front, tabs->viewControllers().value(index));
        EXPECT_EQ(shown->titleView(), front->navigationItem()->titleView());
        EXPECT_NE(shown->titleView(), control);
        EXPECT_EQ(shown->rightBarButtonItem(), front->navigationItem()->rightBarButtonItem());
        EXPECT_FALSE(control->isDescendantOfView(m_delegate->window()) && control->isVisible());
        // A tab behind that changes its items changes nothing shown.
        auto* behind = new platform::BarButtonItem(QStringLiteral("x"), platform::BarButtonItemStyle::Plain);
        wallTab->navigationItem()->setLeftBarButtonItem(behind);
        EXPECT_NE(shown->leftBarButtonItem(), behind);
        wallTab->navigationItem()->setLeftBarButtonItem(menuButton);
    }

    // Back on the wall: its control again, kept while the others showed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    tabs->tapItem(VBSideBarVC::homeTabIndex_ContentWall);
    spin(50);
    ASSERT_TRUE(control);
    EXPECT_EQ(shown->titleView(), control);
    EXPECT_TRUE(wallTab->segment()->isDescendantOfView(m_delegate->window()));

    // A tab in front that sets or changes its items shows them at once.
    auto* item = new platform::BarButtonItem(QStringLiteral("y"), platform::BarButtonItemStyle::Plain);
    wallTab->navigationItem()->setLeftBarButtonItem(item);
    EXPECT_EQ(shown->leftBarButtonItem(), item);
    wallTab->navigationItem()->setLeftBarButtonItem(menuButton);
    EXPECT_EQ(shown->leftBarButtonItem(), menuButton);
}

} // namespace
