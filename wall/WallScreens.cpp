/*
 * Hands ScreenRegistry a factory for each screen of the wall, so that a screen can be built from
 * its name alone; each factory call makes a new object.
 */
#include "wall/WallScreens.h"

#include "core/shell/ScreenRegistry.h"
#include "wall/detail/CollectVC.h"
#include "wall/detail/ContentDetailVC.h"
#include "wall/tv/PoboTVViewController.h"
#include "wall/tab/ContentWallVC.h"
#include "wall/detail/PraiseViewController.h"
#include "wall/tv/CommentViewController.h"
#include "wall/feed/PoBoPartnerVC.h"

void registerWallScreens()
{
    ScreenRegistry::registerScreen(QStringLiteral("ContentDetailVC"), [] { return new ContentDetailVC; });
    ScreenRegistry::registerScreen(QStringLiteral("PoboTVViewController"), [] { return new PoboTVViewController; });
    ScreenRegistry::registerScreen(QStringLiteral("ContentWallVC"), [] { return new ContentWallVC; });
    ScreenRegistry::registerScreen(QStringLiteral("PraiseViewController"), [] { return new PraiseViewController; });
    ScreenRegistry::registerScreen(QStringLiteral("CommentViewController"), [] { return new CommentViewController; });
    ScreenRegistry::registerScreen(QStringLiteral("PoBoPartnerVC"), [] { return new PoBoPartnerVC; });
    // CollectVC cannot be built without a picture, so it starts with an empty one. Set `image`
    // before the view loads: viewDidLoad copies it into the picture view once.
    ScreenRegistry::registerScreen(QStringLiteral("CollectVC"), [] { return new CollectVC(platform::Image()); });
}
