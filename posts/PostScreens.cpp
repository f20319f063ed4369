#include "posts/PostScreens.h"

#include "core/shell/ScreenRegistry.h"
#include "posts/compose/VBPostPublishGuideVC.h"
#include "posts/compose/VBPostPublishVC.h"
#include "posts/share/VBPostShareVC.h"

void registerPostScreens()
{
    ScreenRegistry::registerScreen(QStringLiteral("VBPostPublishVC"), [] { return new VBPostPublishVC; });
    ScreenRegistry::registerScreen(QStringLiteral("VBPostPublishGuideVC"), [] { return new VBPostPublishGuideVC; });
    ScreenRegistry::registerScreen(QStringLiteral("VBPostShareVC"), [] { return new VBPostShareVC; });
}
