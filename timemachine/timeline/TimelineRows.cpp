/*
 * Turns a timeline entry into what a list needs to show it and to react to a tap. The reuse
 * identifier and the height both derive from rowViewOf, so the view, its identifier and its height
 * can't disagree for one entry. tapTargetOf switches on the entry's kind instead, because kinds
 * that share the common row still lead to different pages. The functions hold no state and only
 * read the entry.
 */
#include "timemachine/timeline/TimelineRows.h"

namespace timeline_rows {

using Kind = VBTimelinePointDay::Kind;

RowView rowViewOf(const VBTimelinePointDay& entry)
{
    switch (entry.kind()) {
    case Kind::Pic:
        return RowView::PublishRecord;
    case Kind::ResidencePermit:
        return RowView::ResidencePermit;
    case Kind::Day:
        return RowView::Date;
    case Kind::Fake:
        return RowView::Fake;
    default:
        return RowView::Common;
    }
}

QString reuseIdentifierOf(const VBTimelinePointDay& entry)
{
    switch (rowViewOf(entry)) {
    case RowView::PublishRecord:
        return QStringLiteral("VBTimelinePointPic");
    case RowView::ResidencePermit:
        return QStringLiteral("VBTimelinePointResidencePermit");
    case RowView::Date:
        return QStringLiteral("VBTimelinePointDay");
    case RowView::Fake:
        return QStringLiteral("VBTimelineFakePoint");
    case RowView::Common:
        break;
    }
    return QStringLiteral("VBTimelinePointOthers");
}

double heightOf(const VBTimelinePointDay& entry)
{
    switch (rowViewOf(entry)) {
    case RowView::PublishRecord:
        return 184;
    case RowView::ResidencePermit:
        return 165;
    case RowView::Date:
        return 46;
    case RowView::Fake:
    case RowView::Common:
        break;
    }
    return 123;
}

TapTarget tapTargetOf(const VBTimelinePointDay& entry)
{
    switch (entry.kind()) {
    case Kind::Pic: {
        // The cast is unchecked, so kind() may report Pic for VBTimelinePointPic objects alone.
        // Its itemtype then decides: a GIF leads nowhere, while a picture or video opens its
        // detail.
        const auto& pic = static_cast<const VBTimelinePointPic&>(entry);
        return pic.itemtype == VBTimelinePointPic::Gif ? TapTarget::Nothing : TapTarget::ItemDetail;
    }
    case Kind::Topic:
        return TapTarget::PostDetail;
    case Kind::Friend:
        return TapTarget::MemberTimeline;
    case Kind::Member:
        return TapTarget::GroupDetail;
    case Kind::Entity:
        return TapTarget::RecordDetail;
    default:
        return TapTarget::Nothing;
    }
}

int reviewStatusForTap(const VBTimelinePointPic& pic) { return pic.isVideo() ? pic.status : 0; }

} // namespace timeline_rows
