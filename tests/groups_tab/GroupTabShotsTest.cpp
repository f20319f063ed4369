// The group tab as the client draws it at both screen heights (kept as
// pictures with BOBOWO_SHOTS_DIR set): the first-use guide, all groups
// logged out with the banners and the category bar, the bar pinned under
// the top bar, and the member's two pages logged in.
#include "tests/groups_tab/GroupTabTestSupport.h"

#include "core/shell/VBSideBarVC.h"
#include "platform/screens/TabBarController.h"
#include "tests/support/ShotSupport.h"

using namespace platform;
using namespace group_tab_test;
using testing_support::keptShot;
using testing_support::shotPixel;
using testing_support::waitFor;

namespace {

class GroupTabShotsTest : public GroupTabClientTest, public testing::WithParamInterface<qreal> {
protected:
    qreal screenHeight() const override { return GetParam(); }
    qreal height() const { return GetParam(); }
    QWidget* window() { return m_client->delegate().window(); }
    QImage shot(const QString& name)
    {
        for (auto* overlay : window()->findChildren<View*>())
            if (overlay->metaObject()->className() == QByteArray("VBDoorOpenningView"))
                overlay->setHidden(true);
        testing_support::spin(500); // pictures from the service
        return keptShot(window(), name, int(height()));
    }
    static bool near(const QColor& c, const QColor& want, int slack = 24)
    {
        return qAbs(c.red() - want.red()) <= slack && qAbs(c.green() - want.green()) <= slack
            && qAbs(c.blue() - want.blue()) <= slack;
    }
};

} // namespace

TEST_P(GroupTabShotsTest, GuideAllGroupsPinnedBarAndTheMembersPages)
{
    VBSideBarVC* bar = m_client->delegate().sideBar();
    TabBarController* tabs = bar->homeTabBarCtrl();
    auto* tab = qobject_cast<VBGroupVC*>(tabs->viewControllers().value(VBSideBarVC::homeTabIndex_Group));
    ASSERT_TRUE(tab);
    tabs->tapItem(VBSideBarVC::homeTabIndex_Group);
    auto* all = qobject_cast<VBAllGroupsVC*>(tab->allGroupsVC());
    ASSERT_TRUE(all);
    ASSERT_TRUE(waitFor([&] {
        return all->keptList(0).size() == 10 && all->leftBannerModel() && !all->netLayer()->request(NetLayer_Group::Groups);
    }));
    all->table()->reloadData();

    // The guide over everything: dimmed, the window's full height kept by
    // its 320 x 568 picture.
    ASSERT_TRUE(tab->trainingImageView());
    QImage image = shot(QStringLiteral("group-tab-guide"));
    EXPECT_LT(shotPixel(image, 160, 400).lightness(), 110);
    tab->postPublishTrainingIVPressed(QPointF(300, 30));
    testing_support::spin(50);

    // All groups: the control in the bar, the banners, the category bar
    // with its pink line under it at 199.
    image = shot(QStringLiteral("group-tab-all"));
    View* strip = all->sectionOneHeaderView();
    const QRectF stripRect = strip->convertRectToView(strip->bounds(), nullptr);
    EXPECT_EQ(stripRect, QRectF(0, 199, 320, 45));
    EXPECT_TRUE(near(shotPixel(image, 160, 199 + 43), QColor(0xF9, 0x6B, 0x61)));
    View* segment = tab->segment();
    const QRectF segmentRect = segment->convertRectToView(segment->bounds(), nullptr);
    EXPECT_NEAR(segmentRect.center().x(), 160, 1);
    EXPECT_LT(segmentRect.bottom(), 64);
    EXPECT_GT(segmentRect.top(), 20);
    auto* firstRow = qobject_cast<VBAllGroupsTableCell*>(
        all->table()->tableView()->cellForRowAtIndexPath(IndexPath{0, 2}));
    ASSERT_TRUE(firstRow);
    const QRectF rowRect = firstRow->convertRectToView(firstRow->bounds(), nullptr);
    EXPECT_EQ(rowRect.top(), 244);
    EXPECT_EQ(rowRect.height(), 61);

    // Scrolled up: the bar stays under the top bar.
    all->table()->tableView()->setContentOffset(QPointF(0, 300));
    image = shot(QStringLiteral("group-tab-pinned"));
    EXPECT_EQ(strip->convertRectToView(strip->bounds(), nullptr).top(), 64);
    EXPECT_TRUE(near(shotPixel(image, 160, 64 + 43), QColor(0xF9, 0x6B, 0x61)));

    // Logged in: the member's groups on the first entry, the feed after.
    VovePortal::share().setUser(testing_support::demoMember(kOwnAuthor));
    tab->everyEnterPage();
    ASSERT_TRUE(waitFor([&] { return tab->lastSelectedSegmentIndex() == VBGroupVC::kMineIndex; }));
    shot(QStringLiteral("group-tab-mine"));
    tab->everyEnterPage();
    ASSERT_TRUE(waitFor([&] { return tab->lastSelectedSegmentIndex() == VBGroupVC::kFeedIndex; }));
    shot(QStringLiteral("group-tab-feed"));
    EXPECT_FALSE(tab->myGroupDynamicVC()->view()->isHidden());
}

INSTANTIATE_TEST_SUITE_P(Heights, GroupTabShotsTest, testing::Values(568.0, 480.0),
                         [](const auto& info) { return std::to_string(int(info.param)); });
