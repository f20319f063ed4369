#include "groups/GroupScreens.h"

#include "core/shell/ScreenRegistry.h"
#include "groups/album/VBGroupPictureVC.h"
#include "groups/detail/VBGroupDetailVC.h"
#include "groups/members/VBGroupMemberVC.h"
#include "groups/tab/VBAllGroupsVC.h"
#include "groups/tab/VBGroupVC.h"

void registerGroupScreens()
{
    ScreenRegistry::registerScreen(QStringLiteral("VBGroupDetailVC"), [] { return new VBGroupDetailVC; });
    ScreenRegistry::registerScreen(QStringLiteral("VBGroupMemberVC"), [] { return new VBGroupMemberVC; });
    ScreenRegistry::registerScreen(QStringLiteral("VBGroupPictureVC"), [] { return new VBGroupPictureVC; });
    ScreenRegistry::registerScreen(QStringLiteral("VBGroupVC"), [] { return new VBGroupVC; });
    ScreenRegistry::registerScreen(QStringLiteral("VBAllGroupsVC"), [] { return new VBAllGroupsVC; });
}
