/*
 * Adapts the shared post card to the joined-groups feed, with the feed's look, its outlet names
 * and its delegate. Head, reply and delete taps hand over the row itself, while group, follow and
 * share taps hand over the post or its group ID. Each hook looks the delegate up at the time of
 * the tap and does nothing when there is none.
 */
#include "groups/cells/VBMyGroupDynamicCell.h"

namespace {

// Positional, in the field order of PostCardOutlets, with all roles filled. The strings are lookup
// keys, so spellings such as "relpyBtn" have to stay equal to the names in the layout resource.
const PostCardOutlets kDynamicOutlets{"bgView",         "trayView",        "groupTitleLab", "groupInfoButton",
                               "timeLabel",      "userInfobgView",  "headerIV",      "headbgView",
                               "sexImageView",   "postOwnerLabel",  "postOwnerInfoLabel", "smellButton",
                               "huoDongIV",      "jingPinIV",       "zhiDingIV",     "zixunIV",
                               "postTagLab",     "titleLabel",      "postImageView", "playButtonImage",
                               "postDesLab",     "buttonView",      "relpyBtn",      "shareBtn",
                               "deleteBtn",      "lineOneView",     "lineTwoView",   "lineThreeView"};

} // namespace

VBMyGroupDynamicCell::VBMyGroupDynamicCell(const QString& reuseIdentifier)
    : PostCardCell(reuseIdentifier, PostCardLook::groupFeed(), kDynamicOutlets)
{
}

VBMyGroupDynamicCell* VBMyGroupDynamicCell::create(const QString& reuseIdentifier)
{
    return BNNibCell::create<VBMyGroupDynamicCell>(reuseIdentifier);
}

void VBMyGroupDynamicCell::reportHead()
{
    if (auto* d = delegate())
        d->headImagePressedAction(this);
}

void VBMyGroupDynamicCell::reportGroup()
{
    if (auto* d = delegate())
        d->groupDetailBtnPressedWithID(post()->groupID);
}

void VBMyGroupDynamicCell::reportFollow()
{
    if (auto* d = delegate())
        d->smellButtonPressedWithPost(post());
}

void VBMyGroupDynamicCell::reportReply()
{
    if (auto* d = delegate())
        d->replyBtnPressedAction(this);
}

void VBMyGroupDynamicCell::reportShare(const platform::Image& picture)
{
    if (auto* d = delegate())
        d->shareBtnPressedActionWithPost(post(), picture);
}

void VBMyGroupDynamicCell::reportDelete()
{
    // The page gets the row, so it should read deletingPost() from it: post() may be a different
    // one by the time the member confirms.
    if (auto* d = delegate())
        d->deleteBtnPressedAction(this);
}
