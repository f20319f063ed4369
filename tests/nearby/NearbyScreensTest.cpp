// The nearby screen on both screens: map and list fill what is below the
// bar, the map's buttons keep to its foot, the small screen's bar tint
// follows the mode, and the filter page's last choices stay reachable.
#include "tests/nearby/NearbyMembersSupport.h"

#include "core/session/VovePortal.h"
#include "nearby/members/AdvancedSiftVC.h"
#include "platform/screens/ScrollView.h"
#include "platform/screens/TableView.h"
#include "tests/support/SessionTestSupport.h"
#include "widgets/SegControl.h"

using namespace platform;
using namespace nearby_test;
using testing_support::waitFor;

namespace {

class NearbyScreens : public NearbyMembersTest, public ::testing::WithParamInterface<int> {
protected:
    qreal screenHeight() const override { return GetParam(); }

    void switchTo(NearbyViewController* page, int index)
    {
        page->segment()->setSegSelectedIndex(index);
        page->changeSegmentValue(page->segment());
        const bool toList = index == 0;
        ASSERT_TRUE(waitFor([page, toList] {
            return page->tableView()->isHidden() != toList && page->mapView()->isHidden() == toList;
        }));
    }
};

} // namespace

TEST_P(NearbyScreens, MapListAndFilterFitTheScreen)
{
    const qreal h = GetParam();
    NearbyViewController* page = openLocated();
    ASSERT_NE(page, nullptr);
    const QRectF whole(0, 0, 320, h);
    EXPECT_EQ(page->mapView()->frame(), whole);
    EXPECT_EQ(page->moreButton()->frame(), QRectF(280, h - 150, 40, 40));
    EXPECT_EQ(page->relocationButton()->frame(), QRectF(280, h - 200, 40, 40));
    shot(QStringLiteral("nearby-map"));

    const QColor before = m_navi->navigationBar()->tintColor();
    const QColor listTint = h == 480 ? QColor(0xF9, 0x6B, 0x63) : before;
    const QColor mapTint = h == 480 ? QColor(0xF9, 0x6B, 0x65) : before;
    switchTo(page, 0);
    TableView* table = page->tableView();
    EXPECT_EQ(table->frame(), whole);
    EXPECT_EQ(table->contentInset().top, 64);
    // The rows come when the flip ends, and with them the small screen's tint.
    ASSERT_TRUE(waitFor([table] {
        auto* row = qobject_cast<NearbyFriendCell*>(table->cellForRowAtIndexPath(IndexPath{0, 0}));
        return row && !row->nameLabel()->text().isEmpty();
    }));
    // Only the small screen tints its bar after a switch, a shade apart per mode.
    EXPECT_TRUE(waitFor([this, listTint] { return m_navi->navigationBar()->tintColor() == listTint; }));
    shot(QStringLiteral("nearby-list"));
    switchTo(page, 1);
    EXPECT_TRUE(waitFor([this, mapTint] { return m_navi->navigationBar()->tintColor() == mapTint; }));

    VovePortal::share().setUser(testing_support::demoMember(901));
    page->siftMenuPressed(4);
    ASSERT_TRUE(waitFor([this] { return qobject_cast<AdvancedSiftVC*>(top()) != nullptr; }));
    auto* filter = qobject_cast<AdvancedSiftVC*>(top());
    ASSERT_TRUE(waitFor([this] { return !m_navi->isTransitioning(); }));
    filter->view()->layoutIfNeeded();
    // The city choices, the lowest, lie within the content below the bar.
    auto* scroll = qobject_cast<ScrollView*>(filter->cityButtons().at(0)->superview());
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->frame(), whole);
    // One point taller than the space below the bar, so it always bounces.
    EXPECT_EQ(scroll->contentSize().height(), h - 64 + 1);
    EXPECT_LE(filter->cityButtons().at(0)->frame().bottom(), scroll->contentSize().height());
    shot(QStringLiteral("nearby-filter"));
}

INSTANTIATE_TEST_SUITE_P(BothScreens, NearbyScreens, ::testing::Values(568, 480),
                         [](const auto& info) { return std::to_string(info.param); });
