#include "groups/GroupScreens.h"

#include "core/shell/ScreenRegistry.h"
#include "groups/detail/VBGroupDetailVC.h"

void registerGroupScreens()
{
    ScreenRegistry::registerScreen(QStringLiteral("VBGroupDetailVC"), [] { return new VBGroupDetailVC; });
}
