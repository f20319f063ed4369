/*
 * Fills the shared counters from a status and a member's card, and turns each shortcut the base
 * class reports into one call on the delegate.
 */
#include "timemachine/drawer/VBHisTimeDrawer.h"

void VBHisTimeDrawer::configWithStatus(const VBTimelineStatusNum& status, const std::shared_ptr<VBTimeUser>& user)
{
    // A null card shows zero coins; the status numbers are still shown.
    showNumbers(status, user ? user->score : 0);
}

void VBHisTimeDrawer::shortcutPressed(Shortcut shortcut)
{
    auto* d = delegate();
    // With no delegate set, a press does nothing.
    if (!d)
        return;
    switch (shortcut) {
    case Shortcut::Fans: d->hisTimeDrawerTappedToFansAction(); break;
    case Shortcut::Coin: d->hisTimeDrawerTappedToCoinAction(); break;
    case Shortcut::Post: d->hisTimeDrawerTappedToPostAction(); break;
    case Shortcut::Illness: d->hisTimeDrawerTappedToIllnessAction(); break;
    case Shortcut::Friend: d->hisTimeDrawerTappedToFriendAction(); break;
    case Shortcut::Album: d->hisTimeDrawerTappedToAlbumAction(); break;
    case Shortcut::Collection: d->hisTimeDrawerTappedToCollectionAction(); break;
    case Shortcut::Group: d->hisTimeDrawerTappedToGroupAction(); break;
    }
}
