#pragma once
#include "timemachine/models/VBTimelinePoint.h"

#include <QString>

// What both timelines make of an entry: the row view that shows it, that
// row's reuse identifier and height, and where a tap on it leads. The
// screens differ only in when a tap counts (the own timeline needs a login)
// and in what they hand on.
namespace timeline_rows {

// The header rows, top to bottom, then the entry rows.
constexpr double kBannerRowHeight = 175;
constexpr double kCardRowHeight = 60;
constexpr double kDrawerRowHeight = 94;
constexpr double kCountRowHeight = 48;
constexpr int kHeaderRows = 4;
// The drawer lies in the table at the bottom of the banner and card rows.
constexpr double kDrawerTop = kBannerRowHeight + kCardRowHeight;
// The logged-out own timeline: its card row and its login row.
constexpr double kNotLoginCardRowHeight = 215;
constexpr double kLoginRowHeight = 70;
constexpr int kNotLoginRows = 8;

enum class RowView {
    PublishRecord,   // a picture, video or GIF
    ResidencePermit, // the settled-in point
    Date,            // a day separator
    Fake,            // the placeholder beside a lone point
    Common,          // a post, group, followed member or record
};
RowView rowViewOf(const VBTimelinePointDay& entry);
// Rows are reused by kind: "VBTimelinePointPic", "VBTimelinePointResidencePermit",
// "VBTimelinePointDay", "VBTimelineFakePoint", "VBTimelinePointOthers".
QString reuseIdentifierOf(const VBTimelinePointDay& entry);
double heightOf(const VBTimelinePointDay& entry);

enum class TapTarget {
    Nothing,
    ItemDetail, // a picture or a video (wall::openItemDetail prompts for one under review)
    PostDetail,
    MemberTimeline, // a followed member
    GroupDetail,
    RecordDetail,
};
TapTarget tapTargetOf(const VBTimelinePointDay& entry);
// The review status an item detail is opened with: a video's own, none for a
// picture, which opens whatever its status.
int reviewStatusForTap(const VBTimelinePointPic& pic);

} // namespace timeline_rows
