#include "wall/share/WallShareScreens.h"

#include "core/shell/ScreenRegistry.h"
#include "wall/share/ContentWallShareVC.h"

void registerWallShareScreens()
{
    ScreenRegistry::registerScreen(QStringLiteral("ContentWallShareVC"), [] { return new ContentWallShareVC; });
}
