#include "wall/WallScreens.h"

#include "core/shell/ScreenRegistry.h"
#include "wall/detail/ContentDetailVC.h"
#include "wall/tab/ContentWallVC.h"
#include "wall/feed/PoBoPartnerVC.h"

void registerWallScreens()
{
    ScreenRegistry::registerScreen(QStringLiteral("ContentDetailVC"), [] { return new ContentDetailVC; });
    ScreenRegistry::registerScreen(QStringLiteral("ContentWallVC"), [] { return new ContentWallVC; });
    ScreenRegistry::registerScreen(QStringLiteral("PoBoPartnerVC"), [] { return new PoBoPartnerVC; });
}
