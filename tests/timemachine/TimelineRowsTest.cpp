// What the timelines make of each kind of entry: row view, reuse
// identifier, height and where a tap leads.
#include "timemachine/timeline/TimelineRows.h"

#include <gtest/gtest.h>

using namespace timeline_rows;

namespace {

// Sets only the two fields that the picture rows vary; everything else keeps its default. The
// result converts to the base pointer that the table stores.
std::shared_ptr<VBTimelinePointPic> pic(int itemtype, int status)
{
    auto p = std::make_shared<VBTimelinePointPic>();
    p->itemtype = itemtype;
    p->status = status;
    return p;
}

} // namespace

TEST(TimelineRows, EachKindHasItsRowHeightAndTap)
{
    struct Case {
        const char* name;
        std::shared_ptr<VBTimelinePointDay> entry;
        RowView view;
        const char* reuse;
        double height;
        TapTarget tap;
        // Compared only where tap is ItemDetail, so the 0 in the other rows is never read. Status
        // 4 is expected back as 4 for itemtype 1, but as 0 for itemtype 0.
        int reviewStatus; // for item details only
    };
    const Case cases[] = {
        {"picture", pic(0, 0), RowView::PublishRecord, "VBTimelinePointPic", 184, TapTarget::ItemDetail, 0},
        {"picture marked in review", pic(0, 4), RowView::PublishRecord, "VBTimelinePointPic", 184,
         TapTarget::ItemDetail, 0},
        {"video", pic(1, 0), RowView::PublishRecord, "VBTimelinePointPic", 184, TapTarget::ItemDetail, 0},
        {"video in review", pic(1, 4), RowView::PublishRecord, "VBTimelinePointPic", 184, TapTarget::ItemDetail, 4},
        {"video status 5", pic(1, 5), RowView::PublishRecord, "VBTimelinePointPic", 184, TapTarget::ItemDetail, 5},
        {"GIF", pic(2, 0), RowView::PublishRecord, "VBTimelinePointPic", 184, TapTarget::Nothing, 0},
        {"post", std::make_shared<VBTimelinePointTopic>(), RowView::Common, "VBTimelinePointOthers", 123,
         TapTarget::PostDetail, 0},
        {"group", std::make_shared<VBTimelinePointMember>(), RowView::Common, "VBTimelinePointOthers", 123,
         TapTarget::GroupDetail, 0},
        {"followed member", std::make_shared<VBTimelinePointFriend>(), RowView::Common, "VBTimelinePointOthers", 123,
         TapTarget::MemberTimeline, 0},
        {"record", std::make_shared<VBTimelinePointEntity>(), RowView::Common, "VBTimelinePointOthers", 123,
         TapTarget::RecordDetail, 0},
        {"settled in", std::make_shared<VBTimelinePointResidencePermit>(), RowView::ResidencePermit,
         "VBTimelinePointResidencePermit", 165, TapTarget::Nothing, 0},
        {"placeholder", std::make_shared<VBTimelineFakePoint>(), RowView::Fake, "VBTimelineFakePoint", 123,
         TapTarget::Nothing, 0},
        {"separator", std::make_shared<VBTimelinePointDay>(), RowView::Date, "VBTimelinePointDay", 46,
         TapTarget::Nothing, 0},
    };
    for (const Case& c : cases) {
        // EXPECT rather than ASSERT, with the case name attached: a wrong row is named and the
        // remaining rows are still checked.
        EXPECT_EQ(rowViewOf(*c.entry), c.view) << c.name;
        EXPECT_EQ(reuseIdentifierOf(*c.entry), QString::fromLatin1(c.reuse)) << c.name;
        EXPECT_EQ(heightOf(*c.entry), c.height) << c.name;
        EXPECT_EQ(tapTargetOf(*c.entry), c.tap) << c.name;
        // The guard also makes the cast valid: the rows that expect ItemDetail are the ones built
        // by pic(), so the entry really is a VBTimelinePointPic. A new ItemDetail row holding
        // another type would turn the static_cast into undefined behaviour.
        if (c.tap == TapTarget::ItemDetail) {
            EXPECT_EQ(reviewStatusForTap(static_cast<const VBTimelinePointPic&>(*c.entry)), c.reviewStatus) << c.name;
        }
    }
    // The shots test expects the drawer's origin at the same 235, written there as a literal, so
    // the two have to change together.
    EXPECT_EQ(kDrawerTop, 235);
}
