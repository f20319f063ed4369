/*
 * Gives the screen registry a name and a factory for each coin, activity and classroom page.
 * Registering builds no page; a factory makes a new one each time it is called and keeps no
 * pointer to it.
 */
#include "coins/CoinScreens.h"

#include "coins/activity/ActivityPageVC.h"
#include "coins/classroom/SmallClassDetailVC.h"
#include "coins/classroom/SmallClassroomVC.h"
#include "coins/pages/CoinStoreViewController.h"
#include "coins/pages/GoldDetailVC.h"
#include "coins/pages/HisGoldViewController.h"
#include "coins/pages/MyGoldViewController.h"
#include "core/shell/ScreenRegistry.h"

// The names are plain text that the compiler does not check against the classes, so renaming a
// class leaves its string, and whoever asks by it, unchanged.
void registerCoinScreens()
{
    ScreenRegistry::registerScreen(QStringLiteral("MyGoldViewController"), [] { return new MyGoldViewController; });
    ScreenRegistry::registerScreen(QStringLiteral("HisGoldViewController"), [] { return new HisGoldViewController; });
    ScreenRegistry::registerScreen(QStringLiteral("CoinStoreViewController"),
                                   [] { return new CoinStoreViewController; });
    ScreenRegistry::registerScreen(QStringLiteral("GoldDetailVC"), [] { return new GoldDetailVC; });
    ScreenRegistry::registerScreen(QStringLiteral("ActivityPageVC"), [] { return new ActivityPageVC; });
    ScreenRegistry::registerScreen(QStringLiteral("SmallClassroomVC"), [] { return new SmallClassroomVC; });
    ScreenRegistry::registerScreen(QStringLiteral("SmallClassDetailVC"), [] { return new SmallClassDetailVC; });
}
