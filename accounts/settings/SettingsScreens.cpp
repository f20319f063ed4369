#include "accounts/settings/SettingsScreens.h"

#include "accounts/settings/DisclaimerVC.h"
#include "accounts/settings/PushViewController.h"
#include "accounts/settings/TucaoViewController.h"
#include "core/shell/ScreenRegistry.h"

void registerSettingsScreens()
{
    ScreenRegistry::registerScreen(QStringLiteral("TucaoViewController"), [] { return new TucaoViewController; });
    ScreenRegistry::registerScreen(QStringLiteral("PushViewController"), [] { return new PushViewController; });
    ScreenRegistry::registerScreen(QStringLiteral("DisclaimerVC"), [] { return new DisclaimerVC; });
}
