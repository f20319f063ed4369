/*
 * Adds a follow button to the shared member card. configWithUserInfo() fills the card and shows
 * the button; a tap goes through FollowToggle, whose callback writes the outcome to the member
 * and, if still shown, to the button.
 */
#include "timemachine/cells/VBUserInfoForHisTimeCell.h"

#include "core/net/FollowToggle.h"
#include "core/session/VBUtilityText.h"
#include "core/session/VovePortal.h"

using namespace platform;

VBUserInfoForHisTimeCell::VBUserInfoForHisTimeCell(const QString& reuseIdentifier) : TimeCardCell(reuseIdentifier)
{
}

void VBUserInfoForHisTimeCell::awakeFromLayout()
{
    TimeCardCell::awakeFromLayout();
    m_smellButton = outlet<Button>("smellButton");
    if (m_smellButton) {
        // Hidden until a member is filled in, since a tap needs one.
        m_smellButton->setHidden(true);
        m_smellButton->addTarget(this, [this](Control*) { smellButtonPressed(); }, ControlEventTouchUpInside);
    }
}

void VBUserInfoForHisTimeCell::configWithUserInfo(const std::shared_ptr<VBTimeUser>& user)
{
    // No member leaves the card as it was.
    if (!user)
        return;
    fillWith(user);
    if (m_smellButton)
        m_smellButton->setHidden(false);
    showFollowed(user->isFriend);
}

void VBUserInfoForHisTimeCell::showFollowed(bool followed)
{
    if (m_smellButton)
        m_smellButton->setBackgroundImage(
            Image::named(followed ? QStringLiteral("poboUnTaBut") : QStringLiteral("poboTaBut")));
}

void VBUserInfoForHisTimeCell::smellButtonPressed()
{
    // The callback holds this pointer, so the member outlives a reuse of the card for somebody
    // else.
    const std::shared_ptr<VBTimeUser> member = m_userInfo;
    if (!member)
        return;
    const bool follow = !member->isFriend;
    // Read before the toggle, because the user may be logged in by the time the callback runs.
    const bool waitsForLogin = !VovePortal::share().isLogin();
    // Shared, so the flag set in one call of the callback is seen in the next.
    auto sentAfterLogin = std::make_shared<bool>(false);
    FollowToggle::toggle(this, VBUtility::stringFromNumber(member->ID), follow,
                         [this, member, follow, waitsForLogin, sentAfterLogin](bool followed) {
                             // For a logged-out follow, the first true is skipped and the second
                             // marks the member followed. A false is never skipped.
                             if (waitsForLogin && followed == follow && !*sentAfterLogin) {
                                 *sentAfterLogin = true; // sent after the login: wait for the answer
                                 return;
                             }
                             member->isFriend = followed;
                             // The outcome is the member's; the card shows it
                             // only while it still shows that member.
                             if (m_userInfo == member)
                                 showFollowed(followed);
                         });
}
