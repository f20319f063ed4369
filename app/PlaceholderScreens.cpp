#include "app/PlaceholderScreens.h"

#include "core/shell/ScreenRegistry.h"
#include "core/session/DataCenter.h"
#include "core/shell/ShellOverlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

PlaceholderVC::PlaceholderVC(const QString& title, QObject* parent)
    : TabBarMainBaseVC(parent), m_placeholderTitle(title)
{
}

void PlaceholderVC::viewDidLoad()
{
    TabBarMainBaseVC::viewDidLoad();
    auto* label = new platform::Label(view());
    label->setFrame(QRectF(10, 200, view()->width() - 20, 40));
    label->setTextAlignment(platform::TextAlignment::Center);
    label->setText(m_placeholderTitle);
    label->setAutoresizingMask(platform::FlexibleWidth);
}

void registerPlaceholderScreens()
{
    auto add = [](const QString& name, ScreenRegistry::Factory factory) {
        if (!ScreenRegistry::isRegistered(name))
            ScreenRegistry::registerScreen(name, std::move(factory));
    };
    add(QStringLiteral("AddFreindsVC"), [] { return new AddFreindsVC; });
    add(QStringLiteral("RecommendAppController"), [] { return new RecommendAppController; });
    add(QStringLiteral("MessageController"), [] { return new MessageController; });
    add(QStringLiteral("SettingMainVC"), [] { return new SettingMainVC; });
    add(QStringLiteral("MyGoldViewController"), [] { return new MyGoldViewController; });
    add(QStringLiteral("CoinStoreViewController"), [] { return new CoinStoreViewController; });
    add(QStringLiteral("VBAccountManageVC"), [] { return new VBAccountManageVC; });
    add(QStringLiteral("ContentWallVC"), [] { return new ContentWallVC; });
    add(QStringLiteral("VBHelpOnlineVC"), [] { return new VBHelpOnlineVC; });
    add(QStringLiteral("MyTimeMachineVC"), [] { return new MyTimeMachineVC; });
    add(QStringLiteral("VBGroupVC"), [] { return new VBGroupVC; });
    add(QStringLiteral("VBPlazaViewController"), [] { return new VBPlazaViewController; });
    add(QStringLiteral("VBMyGroupDynamicVC"), [] { return new VBMyGroupDynamicVC; });
    add(QStringLiteral("VBMyGroupVC"), [] { return new VBMyGroupVC; });
    add(QStringLiteral("VBAllGroupsVC"), [] { return new VBAllGroupsVC; });
    add(QStringLiteral("SmallClassDetailVC"), [] { return new SmallClassDetailVC; });
    add(QStringLiteral("HisTimeMachineVC"), [] { return new HisTimeMachineVC; });
    add(QStringLiteral("PoboTVViewController"), [] { return new PoboTVViewController; });
    add(QStringLiteral("ActivityPageVC"), [] { return new ActivityPageVC; });
    add(QStringLiteral("VBPostDetailVC"), [] { return new VBPostDetailVC; });
    add(QStringLiteral("VBHelpOnlineDetailVC"), [] { return new VBHelpOnlineDetailVC; });
    add(QStringLiteral("VBGroupDetailVC"), [] { return new VBGroupDetailVC; });
    add(QStringLiteral("VBExpertHomepageVC"), [] { return new VBExpertHomepageVC; });
    add(QStringLiteral("DereDadAdadER"), [] { return new DereDadAdadER; });
    add(QStringLiteral("ContentDetailVC"), [] { return new ContentDetailVC; });
    add(QStringLiteral("ContentWallPublishVC"), [] { return new ContentWallPublishVC; });
}
