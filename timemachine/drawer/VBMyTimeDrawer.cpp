/*
 * Shows the counters with the score of the session's user, and passes every shortcut except the
 * group one to the delegate.
 */
#include "timemachine/drawer/VBMyTimeDrawer.h"

#include "core/session/VovePortal.h"

void VBMyTimeDrawer::configWithStatus(const VBTimelineStatusNum& status)
{
    // The score is read at this moment, so a later change shows only after another call. Without a
    // user the coins read zero.
    const auto user = VovePortal::share().user();
    showNumbers(status, user ? user->score() : 0);
}

void VBMyTimeDrawer::shortcutPressed(Shortcut shortcut)
{
    auto* d = delegate();
    if (!d)
        return;
    switch (shortcut) {
    case Shortcut::Fans: d->myTimeDrawerTappedToFansAction(); break;
    case Shortcut::Coin: d->myTimeDrawerTappedToCoinAction(); break;
    case Shortcut::Post: d->myTimeDrawerTappedToPostAction(); break;
    case Shortcut::Illness: d->myTimeDrawerTappedToIllnessAction(); break;
    case Shortcut::Friend: d->myTimeDrawerTappedToFriendAction(); break;
    case Shortcut::Album: d->myTimeDrawerTappedToAlbumAction(); break;
    case Shortcut::Collection: d->myTimeDrawerTappedToCollectionAction(); break;
    case Shortcut::Group: break; // the own drawer has no groups
    }
}
