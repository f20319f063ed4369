/*
 * Picks one of two timeline screens by whether the id is the logged-in member's, and pushes the
 * result on the caller's navigation stack.
 */
#include "core/shell/MemberTimeline.h"

#include "core/session/VovePortal.h"
#include "core/shell/ScreenRegistry.h"
#include "platform/screens/NavigationController.h"

using namespace platform;

namespace member_timeline {

ViewController* screenFor(const QVariant& woId)
{
    if (VovePortal::share().isLoggedInMember(woId))
        return ScreenRegistry::create(QStringLiteral("MyTimeMachineVC"));
    ViewController* screen = ScreenRegistry::create(QStringLiteral("HisTimeMachineVC"));
    // The id is set only on a screen that was really built; a null goes back to open(), which then
    // pushes nothing.
    if (screen)
        ScreenRegistry::set(screen, "taId", woId);
    return screen;
}

void open(ViewController* from, const QVariant& woId)
{
    NavigationController* navi = from ? from->navigationController() : nullptr;
    if (!navi)
        return;
    if (ViewController* screen = screenFor(woId))
        navi->pushViewController(screen, true);
}

} // namespace member_timeline
