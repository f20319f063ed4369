#include "nearby/NearbyScreens.h"

#include "core/shell/ScreenRegistry.h"
#include "nearby/location/CityVC.h"
#include "nearby/members/AdvancedSiftVC.h"
#include "nearby/members/NearbyViewController.h"
#include "nearby/services/SSuggestVC.h"
#include "nearby/services/ServiceVC.h"
#include "nearby/services/StoreListVC.h"

void registerNearbyScreens()
{
    ScreenRegistry::registerScreen(QStringLiteral("ServiceVC"), [] { return new ServiceVC; });
    ScreenRegistry::registerScreen(QStringLiteral("CityVC"), [] { return new CityVC; });
    ScreenRegistry::registerScreen(QStringLiteral("SSuggestVC"), [] { return new SSuggestVC; });
    ScreenRegistry::registerScreen(QStringLiteral("NearbyViewController"), [] { return new NearbyViewController; });
    ScreenRegistry::registerScreen(QStringLiteral("AdvancedSiftVC"), [] { return new AdvancedSiftVC; });
    ScreenRegistry::registerScreen(QStringLiteral("StoreListVC"), [] { return new StoreListVC; });
}
