// The member's groups, another member's and the feed drawn at both screen
// heights (kept as pictures with BOBOWO_SHOTS_DIR set), logged in and out:
// the hint under the bar, the sections with their red new-post badge, the
// feed's cards.
#include "tests/groups/MemberGroupsTestSupport.h"
#include "tests/support/ShotSupport.h"

using namespace platform;
using namespace member_groups_test;
using testing_support::keptShot;
using testing_support::shotPixel;

namespace {

// Visits the own groups, another member's and the joined-groups feed in one pass per screen
// height, takes a picture at each stop and checks positions and colours on the window. The height
// comes from the test parameter, and the shot helper lets the event loop run first so that
// pictures can arrive. Each stop goes back to the root screen before the next. The logged-out
// stops come first, because the login stays for the rest.
class MemberGroupsShotsTest : public MemberGroupsTest, public testing::WithParamInterface<qreal> {
protected:
    qreal screenHeight() const override { return GetParam(); }
    QImage shot(const QString& name)
    {
        testing_support::spin(400); // pictures from the service
        testing_support::spin(50);
        return keptShot(m_window.get(), name, int(screenHeight()));
    }
    // A null target converts to window coordinates, which match the points sampled from the
    // picture.
    static QRectF onWindow(View* v) { return v->convertRectToView(v->bounds(), nullptr); }
};

} // namespace

TEST_P(MemberGroupsShotsTest, MyGroupsAnotherMembersAndTheFeed)
{
    // Logged out: the hints lie below the bar.
    auto* mine = onTab(new VBMyGroupVC);
    shot(QStringLiteral("my-groups-logged-out"));
    EXPECT_GE(onWindow(mine->commonView()->desOneLab()).top(), 64);
    m_navi->popToRootViewController(false);
    auto* feed = onTab(new VBMyGroupDynamicVC);
    shot(QStringLiteral("group-feed-logged-out"));
    EXPECT_GE(onWindow(feed->hintView()->desOneLab()).top(), 64);
    m_navi->popToRootViewController(false);

    logInDemoMember();
    mine = onTab(new VBMyGroupVC);
    mine->refreshAnimated(false);
    waitForGroups(mine, 1);
    auto* header = qobject_cast<TableViewHeaderFooterView*>(mine->tableView()->tableView()->headerViewForSection(0));
    ASSERT_TRUE(header);
    auto* head = qobject_cast<VBMyGroupTableHeadView*>(header->contentView()->viewWithTag(10001));
    ASSERT_TRUE(head);
    QImage image = shot(QStringLiteral("my-groups"));
    const QRectF badge = onWindow(head->groupNewNumberLab());
    EXPECT_GT(badge.top(), 64);
    // Two points in from the left edge at half height lies inside the rounded end and before the
    // digits, so the badge's own colour is read.
    const QColor red = shotPixel(image, badge.left() + 2, badge.center().y());
    EXPECT_GT(red.red(), 200);
    EXPECT_LT(red.green(), 60);
    EXPECT_NEAR(onWindow(mine->tableView()).bottom(), screenHeight(), 1);
    m_navi->popToRootViewController(false);

    auto* his = new VBHisGroupVC;
    his->setTaID(kOwnAuthor);
    m_navi->pushViewController(his, false);
    // Number 2 on this path: the own groups page sent the first request.
    waitForGroups(his, 2);
    shot(QStringLiteral("his-groups"));
    EXPECT_EQ(his->tableView()->tableView()->numberOfSections(), 2);
    m_navi->popToRootViewController(false);

    feed = onTab(new VBMyGroupDynamicVC);
    feed->refreshAnimated(false);
    waitForFeed(feed, 1);
    auto* first = listRow<VBMyGroupDynamicCell>(feed->tableView(), 0);
    // Scrolls the first row to just below the 64-point bar; the check against 63 leaves one point
    // for rounding.
    feed->tableView()->tableView()->setContentOffset(QPointF(0, -64));
    shot(QStringLiteral("group-feed"));
    ASSERT_TRUE(first);
    EXPECT_GE(onWindow(first).top(), 63);
}

INSTANTIATE_TEST_SUITE_P(Heights, MemberGroupsShotsTest, testing::Values(568.0, 480.0),
                         [](const auto& info) { return std::to_string(int(info.param)); });
