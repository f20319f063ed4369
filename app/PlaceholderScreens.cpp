#include "app/PlaceholderScreens.h"

#include "core/shell/ScreenRegistry.h"
#include "core/session/DataCenter.h"
#include "core/shell/ShellOverlay.h"
#include "core/shell/VBSideBarVC.h"
#include "platform/ui/ImageView.h"
#include "publish/VBPublishProgressManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Label.h"
#include "platform/screens/NavigationController.h"

void PlaceholderScreen::showTitle(platform::View* view)
{
    auto* label = new platform::Label(view);
    // Ten points are left free on each side, so a 320-point view gets a 300-point label; the
    // flexible width keeps those margins when the view is resized.
    label->setFrame(QRectF(10, 200, view->width() - 20, 40));
    label->setTextAlignment(platform::TextAlignment::Center);
    label->setText(m_placeholderTitle);
    label->setAutoresizingMask(platform::FlexibleWidth);
}

void PlaceholderVC::viewDidLoad()
{
    MainBaseViewController::viewDidLoad();
    showTitle(view());
}

void PlaceholderTabVC::viewDidLoad()
{
    TabBarMainBaseVC::viewDidLoad();
    showTitle(view());
}

void PlaceholderNavigationVC::viewDidLoad()
{
    VBNavigationVC::viewDidLoad();
    showTitle(view());
}

void registerPlaceholderScreens()
{
    // Every screen the client opens by name is real now.
}
