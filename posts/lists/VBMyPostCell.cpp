/*
 * Fits the shared post card to the layout of a member's post row and turns the card's report hooks
 * into calls on the row's delegate. The outlet table names the views this layout has, with null in
 * the slots it goes without. Each hook asks for the delegate anew and does nothing when there is
 * none.
 */
#include "posts/lists/VBMyPostCell.h"

namespace {

const PostCardOutlets kOutlets{"bgView",        "trayView",    "groupTitleLab", "groupNameButton",
                               "timeLabel",     nullptr,       nullptr,         nullptr,
                               nullptr,         nullptr,       nullptr,         nullptr,
                               "huoDongIV",     "jingPinIV",   "zhiDingIV",     "zixunIV",
                               nullptr,         "titleLabel",  "postImageView", "videoPlayButtonImage",
                               "postDescLab",   "buttonView",  "relpyBtn",      "shareBtn",
                               "deleteBtn",     "lineOneView", "lineTwoView",   "lineThreeView"};

} // namespace

VBMyPostCell::VBMyPostCell(const QString& reuseIdentifier)
    : PostCardCell(reuseIdentifier, PostCardLook::memberPost(), kOutlets)
{
}

void VBMyPostCell::awakeFromLayout()
{
    PostCardCell::awakeFromLayout();
    // White on the card's coloured strip.
    if (groupTitleLabel())
        groupTitleLabel()->setTextColor(Qt::white);
}

void VBMyPostCell::reportGroup()
{
    if (auto* d = delegate())
        d->groupDetailBtnPressedWithID(post()->groupID);
}

void VBMyPostCell::reportReply()
{
    // The tag goes along as the row number, from which the list works out how many posts a later
    // refresh has to keep.
    if (auto* d = delegate())
        d->replyActionWithPostID(post()->ID, post()->createrID, tag());
}

void VBMyPostCell::reportShare(const platform::Image& picture)
{
    if (auto* d = delegate())
        d->shareActionWithPostID(post(), picture);
}

void VBMyPostCell::reportDelete()
{
    if (auto* d = delegate())
        d->deleteActionWithPostID(deletingPost()->ID, m_curIndexPath);
}
