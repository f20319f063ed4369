#include "posts/PostScreens.h"

#include "core/shell/ScreenRegistry.h"
#include "posts/thread/VBHelpOnlineDetailVC.h"
#include "posts/thread/VBPostDetailVC.h"

void registerPostScreens()
{
    ScreenRegistry::registerScreen(QStringLiteral("VBPostDetailVC"), [] { return new VBPostDetailVC; });
    ScreenRegistry::registerScreen(QStringLiteral("VBHelpOnlineDetailVC"), [] { return new VBHelpOnlineDetailVC; });
}
