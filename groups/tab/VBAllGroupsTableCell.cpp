/*
 * Draws one group row and reports taps on its join button. The layout hook fetches and styles the
 * views once, and configuring then fills them for each group shown. The row holds its group weakly
 * and writes the join state back to it, so a redraw of the same group shows the latest state.
 */
#include "groups/tab/VBAllGroupsTableCell.h"

#include "core/shell/RemoteImage.h"
#include "groups/common/JoinButtonLook.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"

#include <QUrl>

using namespace platform;

VBAllGroupsTableCell::VBAllGroupsTableCell(const QString& reuseIdentifier) : BNNibCell(reuseIdentifier) {}

// Stops the logo's image request, so that it does not go on for a row that is gone.
VBAllGroupsTableCell::~VBAllGroupsTableCell()
{
    if (m_headImageView)
        RemoteImage::cancelImageRequestOperation(m_headImageView);
}

// Each outlet is checked, since the layout may lack a view. A logo 50 wide gives both images a
// radius of 25; without a logo the radius is 0.
void VBAllGroupsTableCell::awakeFromLayout()
{
    m_headImageView = outlet<ImageView>("headImageView");
    m_bgIV = outlet<ImageView>("bgIV");
    m_nameLab = outlet<Label>("nameLab");
    m_infoLab = outlet<Label>("infoLab");
    m_joinButton = outlet<Button>("joinButton");

    setBackgroundColor(Color::clearColor());
    contentView()->setBackgroundColor(Color::clearColor());
    // Both round at half the logo's width.
    const qreal radius = m_headImageView ? m_headImageView->width() / 2 : 0;
    for (ImageView* round : {m_headImageView.data(), m_bgIV.data()}) {
        if (!round)
            continue;
        round->setClipsToBounds(true);
        round->setCornerRadius(radius);
    }
    if (m_bgIV)
        m_bgIV->setBackgroundColor(Color::whiteColor());
    if (m_nameLab) {
        m_nameLab->setFont(Font::helveticaLight(16));
        m_nameLab->setTextColor(colorWithHex(0x333333));
    }
    if (m_infoLab) {
        m_infoLab->setFont(Font::helveticaLight(12));
        m_infoLab->setTextColor(colorWithHex(0x7B7B7B));
    }
    if (m_joinButton) {
        m_joinButton->titleLabel()->setFont(Font::systemFont(13));
        // Added here and not on configuring, as a reused row is configured many times and would
        // gather a handler each time.
        m_joinButton->addTarget(this, [this](Control*) { joinBtnPressed(); }, ControlEventTouchUpInside);
    }
}

// A null group is remembered as none, but the views keep what they showed before.
void VBAllGroupsTableCell::configWithGroupEntity(const std::shared_ptr<VBUserGroup>& group)
{
    m_group = group;
    if (!group)
        return;
    if (m_headImageView)
        RemoteImage::setImageWithURL(m_headImageView, QUrl(group->logoUrlStr),
                                     Image::named(QStringLiteral("commonDefaultBaseImg.png")));
    if (m_nameLab)
        m_nameLab->setText(group->name);
    // Each arg() fills the lowest marker left, so the order of the calls matters: 12 posts, 3
    // pictures and 45 members give "帖子 12 | 相册 3 | 成员 45".
    if (m_infoLab)
        m_infoLab->setText(QStringLiteral("帖子 %1 | 相册 %2 | 成员 %3")
                               .arg(group->postTotalNum)
                               .arg(group->pictureNum)
                               .arg(group->memberNum));
    switchJoinButtonStatusWithJoinedFlag(group->hadJoined);
}

// The look changes even when the group is already gone; only the write to hadJoined needs it
// alive.
void VBAllGroupsTableCell::switchJoinButtonStatusWithJoinedFlag(bool joined)
{
    showJoinButtonLook(m_joinButton, joined);
    if (auto g = m_group.lock())
        g->hadJoined = joined;
}

// The delegate gets an invalid id when the group no longer exists, so it must allow for one.
void VBAllGroupsTableCell::joinBtnPressed()
{
    auto* d = delegate();
    auto g = m_group.lock();
    if (!d || !m_joinButton)
        return;
    d->groupJoinButtonPressedWithGroupID(m_joinButton, g ? g->ID : QVariant(), this);
}
