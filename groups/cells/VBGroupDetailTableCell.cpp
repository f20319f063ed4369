/*
 * Binds the shared post card to the group page's delegate. It supplies the outlet names and the
 * look, and turns each report hook into one delegate call. configWithVBPost has to run before a
 * tap, since the hooks read the post and index path it leaves in the row. With no delegate set, a
 * hook does nothing.
 */
#include "groups/cells/VBGroupDetailTableCell.h"

namespace {

// Filled by position in the field order of PostCardOutlets; every field is a const char*, so two
// swapped names still compile and bind the wrong views. The nulls are groupTitle, groupButton and
// authorArea, which this row lacks.
const PostCardOutlets kDetailOutlets{"cellBgView",       "cellView",         nullptr,         nullptr,
                               "postTimelab",      nullptr,            "createrHeadImage", "createrHeadbgImage",
                               "createrSexImage",  "createrNameLab",   "createrInfoLab", "poboButton",
                               "activityImage",    "handpickImage",    "topImage",      "zixunIV",
                               "postTagLab",       "postTitleLab",     "groupImageView", "videoPlayButtonImage",
                               "postDesLab",       "buttonbgView",     "replayButton",  "shareButton",
                               "deleteButton",     "lineOneView",      "lineTwoView",   "lineThreeView"};

} // namespace

VBGroupDetailTableCell::VBGroupDetailTableCell(const QString& reuseIdentifier)
    : VBGroupDetailTableCell(reuseIdentifier, PostCardLook::groupPost())
{
}

VBGroupDetailTableCell::VBGroupDetailTableCell(const QString& reuseIdentifier, const PostCardLook& look)
    : PostCardCell(reuseIdentifier, look, kDetailOutlets)
{
}

VBGroupDetailTableCell* VBGroupDetailTableCell::create(const QString& reuseIdentifier)
{
    return BNNibCell::create<VBGroupDetailTableCell>(reuseIdentifier);
}

void VBGroupDetailTableCell::configWithVBPost(const std::shared_ptr<VBPost>& post,
                                              const platform::IndexPath& curIndexPath)
{
    // Kept because reportDelete hands it on later; it changes only when the row is configured
    // again.
    m_curIndexPath = curIndexPath;
    configure(post);
}

void VBGroupDetailTableCell::reportHead()
{
    if (auto* d = delegate())
        d->headImagePressedAction(post()->createrID);
}

void VBGroupDetailTableCell::reportFollow()
{
    if (auto* d = delegate())
        d->smellButtonPressedWithPost(post());
}

void VBGroupDetailTableCell::reportReply()
{
    // The index is the row's tag read at the tap, not m_curIndexPath.
    if (auto* d = delegate())
        d->replyBtnPressedActionWithPostID(post()->ID, post()->createrID, tag());
}

void VBGroupDetailTableCell::reportShare(const platform::Image& picture)
{
    if (auto* d = delegate())
        d->shareBtnWithPostID(post(), picture);
}

void VBGroupDetailTableCell::reportDelete()
{
    // Takes the ID from deletingPost(), not post(): if the confirmation opened on post A and the
    // row now shows B, A's ID is sent.
    if (auto* d = delegate())
        d->deleteBtnPressedActionWithPostID(deletingPost()->ID, m_curIndexPath);
}
