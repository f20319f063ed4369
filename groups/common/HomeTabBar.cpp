/*
 * Hides and restores the home tab bar together with the side bar's centre button, and ties their
 * return to the closing of a reply bar. Either may be missing; the other is still switched.
 */
#include "groups/common/HomeTabBar.h"

#include "core/session/DataCenter.h"
#include "core/shell/VBSideBarVC.h"
#include "platform/foundation/RunLoop.h"
#include "platform/screens/TabBarController.h"

using namespace platform;

namespace home_tab_bar {

void setHidden(bool hidden)
{
    if (auto* tabs = qobject_cast<TabBarController*>(BNPointers::singleton().homeTabBarCtrl()))
        if (tabs->tabBar())
            tabs->tabBar()->setHidden(hidden);
    if (auto* side = BNPointers::singleton().sideBarAs<VBSideBarVC>())
        if (Button* centre = side->myTimeMachineButton())
            centre->setHidden(hidden);
}

} // namespace home_tab_bar

TabBarReplyBar::TabBarReplyBar(ViewController* page, std::shared_ptr<VBPostCommentEntity>* entity, QObject* parent)
    : PostReplyBar(page, entity, parent), m_page(page)
{
}

void TabBarReplyBar::didHide()
{
    PostReplyBar::didHide();
    if (!m_page)
        return;
    // The page is the timer's context, so the delayed call is dropped if the page goes within the
    // 0.15 seconds.
    performAfterDelay(m_page, home_tab_bar::kShowDelay, [] { home_tab_bar::setHidden(false); });
}
