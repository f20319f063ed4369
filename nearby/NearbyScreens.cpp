/*
 * Maps twelve screen class names to factories in ScreenRegistry, so that a screen can be opened
 * from its name as a string. No screen is built while the function runs: it hands over lambdas,
 * and a screen comes into being when its lambda is called. The lambdas capture nothing, so they
 * depend on no state here and may outlive this call.
 */
#include "nearby/NearbyScreens.h"

#include "core/shell/ScreenRegistry.h"
#include "nearby/location/CityVC.h"
#include "nearby/members/AdvancedSiftVC.h"
#include "nearby/members/NearbyViewController.h"
#include "nearby/services/SCommentListVC.h"
#include "nearby/services/SCommentVC.h"
#include "nearby/services/SCorrectionVC.h"
#include "nearby/services/SPictureListVC.h"
#include "nearby/services/SPictureVC.h"
#include "nearby/services/SSuggestVC.h"
#include "nearby/services/ServiceVC.h"
#include "nearby/services/StoreListVC.h"
#include "nearby/services/StoreDetailVC.h"

void registerNearbyScreens()
{
    // The string is the lookup key and the lambda the factory; the compiler does not tie them
    // together, so renaming a class leaves its old key in place. The screen is created without a
    // parent argument.
    ScreenRegistry::registerScreen(QStringLiteral("ServiceVC"), [] { return new ServiceVC; });
    ScreenRegistry::registerScreen(QStringLiteral("CityVC"), [] { return new CityVC; });
    ScreenRegistry::registerScreen(QStringLiteral("SSuggestVC"), [] { return new SSuggestVC; });
    ScreenRegistry::registerScreen(QStringLiteral("NearbyViewController"), [] { return new NearbyViewController; });
    ScreenRegistry::registerScreen(QStringLiteral("AdvancedSiftVC"), [] { return new AdvancedSiftVC; });
    ScreenRegistry::registerScreen(QStringLiteral("StoreListVC"), [] { return new StoreListVC; });
    // A store's reviews, album and corrections, opened from its page.
    ScreenRegistry::registerScreen(QStringLiteral("SCommentListVC"), [] { return new SCommentListVC; });
    ScreenRegistry::registerScreen(QStringLiteral("SCommentVC"), [] { return new SCommentVC; });
    ScreenRegistry::registerScreen(QStringLiteral("SPictureListVC"), [] { return new SPictureListVC; });
    ScreenRegistry::registerScreen(QStringLiteral("SPictureVC"), [] { return new SPictureVC; });
    ScreenRegistry::registerScreen(QStringLiteral("SCorrectionVC"), [] { return new SCorrectionVC; });
    // The store list (and its map's callouts) open a store by class name.
    ScreenRegistry::registerScreen(QStringLiteral("StoreDetailVC"), [] { return new StoreDetailVC; });
}
