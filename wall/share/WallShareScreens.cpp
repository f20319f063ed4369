/*
 * Registers a factory for each of the two pages, so that they can be created by name; each call
 * makes a new page.
 */
#include "wall/share/WallShareScreens.h"

#include "core/shell/ScreenRegistry.h"
#include "wall/publish/ContentWallPublishVC.h"
#include "wall/share/ContentWallShareVC.h"

void registerWallShareScreens()
{
    ScreenRegistry::registerScreen(QStringLiteral("ContentWallPublishVC"), [] { return new ContentWallPublishVC; });
    ScreenRegistry::registerScreen(QStringLiteral("ContentWallShareVC"), [] { return new ContentWallShareVC; });
}
