/*
 * Fills the screen registry, pairing class names with factories for two screens directly and
 * leaving the others to the feature folders' own functions. ClientSetup runs it before it creates
 * the application delegate and before any launch.
 */
#include "app/AppScreens.h"

#include "accounts/AccountsScreens.h"
#include "accounts/settings/SettingsScreens.h"
#include "accounts/social/SocialScreens.h"
#include "app/KnowledgeViewController.h"
#include "app/VBTestVC.h"
#include "coins/CoinScreens.h"
#include "core/shell/ScreenRegistry.h"
#include "groups/GroupScreens.h"
#include "nearby/NearbyScreens.h"
#include "posts/PostScreens.h"
#include "publish/CameraScreens.h"
#include "wall/WallScreens.h"
#include "timemachine/TimeMachineScreens.h"
#include "wall/plaza/PlazaScreens.h"
#include "wall/share/WallShareScreens.h"

void registerAppScreens()
{
    // The key is the class name as text, so renaming the class does not change it. The lambda
    // makes a new controller on each call; registering builds none.
    ScreenRegistry::registerScreen(QStringLiteral("VBTestVC"), [] { return new VBTestVC; });
    ScreenRegistry::registerScreen(QStringLiteral("KnowledgeViewController"), [] { return new KnowledgeViewController; });
    registerSettingsScreens();
    registerPublishCameraScreens();
    registerAccountsScreens();
    registerWallShareScreens();
    registerSocialScreens();
    registerWallScreens();
    registerPlazaScreens();
    registerGroupScreens();
    registerPostScreens();
    registerNearbyScreens();
    registerCoinScreens();
    registerTimeMachineScreens();
}
