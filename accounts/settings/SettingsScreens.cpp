/*
 * Fills the screen registry with one factory per settings page, keyed by a string. Code such as
 * SettingsOtherRows::tapRow can then open a page by name without including its header. The
 * registration has to run before the first such lookup.
 */
#include "accounts/settings/SettingsScreens.h"

#include "accounts/settings/DisclaimerVC.h"
#include "accounts/settings/PoboNameVC.h"
#include "accounts/settings/PushViewController.h"
#include "accounts/settings/RecommendAppController.h"
#include "accounts/settings/SettingMainVC.h"
#include "accounts/settings/TucaoViewController.h"
#include "accounts/settings/VBCityModifyVC.h"
#include "accounts/settings/hisSettingVC.h"
#include "core/shell/ScreenRegistry.h"

void registerSettingsScreens()
{
    // The key must equal the string used at the push, letter for letter. The factory makes a new
    // screen without a parent at each call, so no state carries over from an earlier visit.
    ScreenRegistry::registerScreen(QStringLiteral("TucaoViewController"), [] { return new TucaoViewController; });
    ScreenRegistry::registerScreen(QStringLiteral("PushViewController"), [] { return new PushViewController; });
    ScreenRegistry::registerScreen(QStringLiteral("DisclaimerVC"), [] { return new DisclaimerVC; });
    ScreenRegistry::registerScreen(QStringLiteral("SettingMainVC"), [] { return new SettingMainVC; });
    ScreenRegistry::registerScreen(QStringLiteral("RecommendAppController"), [] { return new RecommendAppController; });
    ScreenRegistry::registerScreen(QStringLiteral("VBCityModifyVC"), [] { return new VBCityModifyVC; });
    ScreenRegistry::registerScreen(QStringLiteral("PoboNameVC"), [] { return new PoboNameVC; });
    // This class comes in through one of the headers above, although none of them bears its name.
    ScreenRegistry::registerScreen(QStringLiteral("SignViewController"), [] { return new SignViewController; });
    ScreenRegistry::registerScreen(QStringLiteral("hisSettingVC"), [] { return new hisSettingVC; });
}
