/*
 * Creates group screens by registered name, hands them their ID and pushes them on a navigation
 * stack. openPostThread and openGroupPage both end in pushOnHome, which picks the stack.
 */
#include "groups/common/GroupNavigation.h"

#include <QMetaObject>

#include "core/session/DataCenter.h"
#include "core/shell/ScreenRegistry.h"
#include "platform/screens/NavigationController.h"

using namespace platform;

namespace group_navigation {

void pushOnHome(ViewController* from, ViewController* screen)
{
    if (!screen)
        return;
    // The home stack wins even when `from` has its own. With neither, the new screen has no owner,
    // so it is deleted here and callers must not use it afterwards.
    if (auto* home = BNPointers::singleton().homeNaviAs<NavigationController>())
        home->pushViewController(screen, true);
    else if (NavigationController* navi = from ? from->navigationController() : nullptr)
        navi->pushViewController(screen, true);
    else
        screen->deleteLater();
}

void openPostThread(ViewController* from, const QVariant& postId)
{
    ViewController* thread = ScreenRegistry::create(QStringLiteral("VBPostDetailVC"));
    if (!thread)
        return;
    // Set before the push, so the screen already has its post when it is shown.
    ScreenRegistry::set(thread, "postID", postId);
    pushOnHome(from, thread);
}

void openGroupPage(ViewController* from, const QVariant& groupId)
{
    ViewController* page = ScreenRegistry::create(QStringLiteral("VBGroupDetailVC"));
    if (!page)
        return;
    ScreenRegistry::set(page, "groupID", groupId);
    pushOnHome(from, page);
}

bool selectGroupTabSegment(ViewController* child, int index)
{
    ViewController* tab = child ? child->parentViewController() : nullptr;
    // The method is found by its name at run time, so the spelling and the int argument must match
    // the tab's declaration. The direct call has finished before this returns.
    return tab && QMetaObject::invokeMethod(tab, "changeSegementSelectedIndex", Qt::DirectConnection, Q_ARG(int, index));
}

} // namespace group_navigation
