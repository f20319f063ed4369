/*
 * Registers five screens with ScreenRegistry, each as a name and a lambda that builds a new
 * controller when called. No screen is created here. The names are plain strings, so renaming a
 * class leaves its key unchanged, and callers that look it up rely on that key.
 */
#include "accounts/social/SocialScreens.h"

#include "accounts/messages/MessageController.h"
#include "accounts/social/AddFreindsVC.h"
#include "accounts/social/HisFriendAndFansVC.h"
#include "accounts/social/MyFriendsOrFansVC.h"
#include "accounts/social/RecomFriendController.h"
#include "core/shell/ScreenRegistry.h"

void registerSocialScreens()
{
    ScreenRegistry::registerScreen(QStringLiteral("AddFreindsVC"), [] { return new AddFreindsVC; });
    ScreenRegistry::registerScreen(QStringLiteral("MyFriendsOrFansVC"), [] { return new MyFriendsOrFansVC; });
    ScreenRegistry::registerScreen(QStringLiteral("HisFriendAndFansVC"), [] { return new HisFriendAndFansVC; });
    ScreenRegistry::registerScreen(QStringLiteral("RecomFriendController"), [] { return new RecomFriendController; });
    ScreenRegistry::registerScreen(QStringLiteral("MessageController"), [] { return new MessageController; });
}
