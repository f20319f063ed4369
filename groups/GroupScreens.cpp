/*
 * Fills the screen registry with one factory for each group screen, filed under the screen's class
 * name. Other code then opens a screen by passing that name as a string, without including its
 * header.
 */
#include "groups/GroupScreens.h"

#include "core/shell/ScreenRegistry.h"
#include "groups/album/VBGroupPictureVC.h"
#include "groups/detail/VBGroupDetailVC.h"
#include "groups/feed/VBMyGroupDynamicVC.h"
#include "groups/members/VBGroupMemberVC.h"
#include "groups/mine/VBHisGroupVC.h"
#include "groups/mine/VBMyGroupVC.h"
#include "groups/tab/VBAllGroupsVC.h"
#include "groups/tab/VBGroupVC.h"

void registerGroupScreens()
{
    // Each string must match what callers pass when they create a screen, since no compiler check
    // ties the two together. A factory builds a fresh, parentless screen on every call.
    ScreenRegistry::registerScreen(QStringLiteral("VBGroupDetailVC"), [] { return new VBGroupDetailVC; });
    ScreenRegistry::registerScreen(QStringLiteral("VBGroupMemberVC"), [] { return new VBGroupMemberVC; });
    ScreenRegistry::registerScreen(QStringLiteral("VBGroupPictureVC"), [] { return new VBGroupPictureVC; });
    ScreenRegistry::registerScreen(QStringLiteral("VBGroupVC"), [] { return new VBGroupVC; });
    ScreenRegistry::registerScreen(QStringLiteral("VBAllGroupsVC"), [] { return new VBAllGroupsVC; });
    ScreenRegistry::registerScreen(QStringLiteral("VBMyGroupDynamicVC"), [] { return new VBMyGroupDynamicVC; });
    ScreenRegistry::registerScreen(QStringLiteral("VBMyGroupVC"), [] { return new VBMyGroupVC; });
    ScreenRegistry::registerScreen(QStringLiteral("VBHisGroupVC"), [] { return new VBHisGroupVC; });
}
