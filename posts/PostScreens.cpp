/*
 * Ties the names of the post and question screens to functions that build them, so that a screen
 * can be made from its name alone.
 */
#include "posts/PostScreens.h"

#include "core/shell/ScreenRegistry.h"
#include "posts/compose/VBHelpPublishVC.h"
#include "posts/compose/VBPostPublishGuideVC.h"
#include "posts/compose/VBPostPublishVC.h"
#include "posts/help/VBExpertHomepageVC.h"
#include "posts/help/VBHelpOnlineVC.h"
#include "posts/lists/VBUserPostsVC.h"
#include "posts/share/VBPostShareVC.h"
#include "posts/thread/VBHelpOnlineDetailVC.h"
#include "posts/thread/VBPostDetailVC.h"

void registerPostScreens()
{
    // Each entry pairs a class name with a function that makes a new object per call, so
    // registering builds no screen and no two calls share one. The string must stay the same as
    // the name used to ask for the screen; the compiler does not check that it matches the class.
    ScreenRegistry::registerScreen(QStringLiteral("VBPostPublishVC"), [] { return new VBPostPublishVC; });
    ScreenRegistry::registerScreen(QStringLiteral("VBPostPublishGuideVC"), [] { return new VBPostPublishGuideVC; });
    ScreenRegistry::registerScreen(QStringLiteral("VBPostShareVC"), [] { return new VBPostShareVC; });
    ScreenRegistry::registerScreen(QStringLiteral("VBPostDetailVC"), [] { return new VBPostDetailVC; });
    ScreenRegistry::registerScreen(QStringLiteral("VBHelpOnlineDetailVC"), [] { return new VBHelpOnlineDetailVC; });
    ScreenRegistry::registerScreen(QStringLiteral("VBHelpOnlineVC"), [] { return new VBHelpOnlineVC; });
    ScreenRegistry::registerScreen(QStringLiteral("VBExpertHomepageVC"), [] { return new VBExpertHomepageVC; });
    ScreenRegistry::registerScreen(QStringLiteral("VBHelpPublishVC"), [] { return new VBHelpPublishVC; });
    ScreenRegistry::registerScreen(QStringLiteral("VBUserPostsVC"), [] { return new VBUserPostsVC; });
}
