#include "wall/WallScreens.h"

#include "core/shell/ScreenRegistry.h"
#include "wall/detail/ContentDetailVC.h"
#include "wall/tv/PoboTVViewController.h"
#include "wall/feed/PoBoPartnerVC.h"

void registerWallScreens()
{
    ScreenRegistry::registerScreen(QStringLiteral("ContentDetailVC"), [] { return new ContentDetailVC; });
    ScreenRegistry::registerScreen(QStringLiteral("PoboTVViewController"), [] { return new PoboTVViewController; });
    ScreenRegistry::registerScreen(QStringLiteral("PoBoPartnerVC"), [] { return new PoBoPartnerVC; });
}
