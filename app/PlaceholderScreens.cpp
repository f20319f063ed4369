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
    auto add = [](const QString& name, ScreenRegistry::Factory factory) {
        if (!ScreenRegistry::isRegistered(name))
            ScreenRegistry::registerScreen(name, std::move(factory));
    };
    add(QStringLiteral("VBRecordDetailVC"), [] { return new VBRecordDetailVC; });
    add(QStringLiteral("VBCasebookVC"), [] { return new VBCasebookVC; });
    add(QStringLiteral("AlbumVC"), [] { return new AlbumVC; });
    add(QStringLiteral("VBMemorialDayVC"), [] { return new VBMemorialDayVC; });
    add(QStringLiteral("VBVaccineOptionVC"), [] { return new VBVaccineOptionVC; });
    add(QStringLiteral("VBDrugSelectionVC"), [] { return new VBDrugSelectionVC; });
    add(QStringLiteral("VBDiseaseSelectionVC"), [] { return new VBDiseaseSelectionVC; });
    add(QStringLiteral("StoreDetailVC"), [] { return new StoreDetailVC; });
}
