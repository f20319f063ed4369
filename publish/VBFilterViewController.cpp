/*
 * Gives full-window screens their common behaviour: navigation bar and side-menu swipes are turned
 * off on appearing and on again on disappearing. The two overrides mirror each other, so a change
 * in one needs its counterpart in the other. The screen's view is built from a named layout
 * resource and fitted to the screen height.
 */
#include "publish/VBFilterViewController.h"

#include "core/session/DataCenter.h"
#include "core/shell/BNNibView.h"
#include "core/shell/ShellOverlay.h"
#include "core/shell/VBSideBarVC.h"
#include "platform/interaction/Layout.h"
#include "platform/ui/Controls.h"

using namespace platform;

VBFilterViewController::VBFilterViewController(QObject* parent) : BaseViewController(parent)
{
    // Both screens fill the window, bottom bar included.
    setHidesBottomBarWhenPushed(true);
}

void VBFilterViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    if (NavigationController* navi = navigationController())
        navi->setNavigationBarHidden(true, false);
    if (auto* sideBar = BNPointers::singleton().sideBarAs<VBSideBarVC>())
        sideBar->disableContentSwipGestures();
}

void VBFilterViewController::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    // Both are skipped when there is no navigation controller or the side bar is of another class.
    if (NavigationController* navi = navigationController())
        navi->setNavigationBarHidden(false, false);
    if (auto* sideBar = BNPointers::singleton().sideBarAs<VBSideBarVC>())
        sideBar->enableContentSwipGestures();
}

View* VBFilterViewController::loadLayoutView(const QString& name)
{
    // The layout names this class as text, so it must be registered before the resource is
    // applied; the check keeps it to one registration.
    if (!Layout::isRegistered(QStringLiteral("platform::SegmentedControl")))
        Layout::registerClass<SegmentedControl>(QStringLiteral("platform::SegmentedControl"));
    auto* root = new View(QRectF(0, 0, 320, 568));
    applyNibLayout(name, root);
    // The layout is applied at 320 x 568 first and only then resized, so a 480-point screen ends
    // with a root of 320 x 480.
    root->setFrame(QRectF(0, 0, 320, ShellOverlay::screenHeight()));
    return root;
}
