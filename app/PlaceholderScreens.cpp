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

namespace {

// Two plain buttons on the host's view, each pushing a member list screen set
// up by `configure` (0 fans, 1 followed members).
QList<platform::Button*> addListButtons(platform::ViewController* host,
                                        const std::function<void(int which, platform::ViewController*)>& configure,
                                        const char* screen)
{
    QList<platform::Button*> out;
    const char* titles[] = {"粉丝", "啵友"};
    for (int i = 0; i < 2; ++i) {
        auto* b = new platform::Button(platform::ButtonType::System);
        b->setFrame(QRectF(40 + i * 130, 260, 110, 40));
        b->setTitle(QString::fromUtf8(titles[i]));
        b->setBackgroundColor(platform::Color::whiteColor());
        const QString name = QString::fromLatin1(screen);
        b->addTarget(host, [host, i, configure, name](platform::Control*) {
            platform::ViewController* list = ScreenRegistry::create(name);
            if (!list)
                return;
            configure(i, list);
            if (platform::NavigationController* navi = host->navigationController())
                navi->pushViewController(list, true);
            else
                delete list;
        }, platform::ControlEventTouchUpInside);
        host->view()->addSubview(b);
        out << b;
    }
    return out;
}

} // namespace

void HisTimeMachineVC::viewDidLoad()
{
    PlaceholderVC::viewDidLoad();
    m_listButtons = addListButtons(this, [this](int which, platform::ViewController* list) {
        ScreenRegistry::set(list, "hisId", m_taId);
        ScreenRegistry::set(list, "nvTitle", which == 0 ? QStringLiteral("TA的粉丝") : QStringLiteral("TA的啵友"));
    }, "HisFriendAndFansVC");
}

void MyTimeMachineVC::viewDidLoad()
{
    PlaceholderTabVC::viewDidLoad();
    m_listButtons = addListButtons(this, [](int which, platform::ViewController* list) {
        ScreenRegistry::set(list, "contentType", which == 0 ? 0 : 1);
    }, "MyFriendsOrFansVC");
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
    add(QStringLiteral("MyGoldViewController"), [] { return new MyGoldViewController; });
    add(QStringLiteral("CoinStoreViewController"), [] { return new CoinStoreViewController; });
    add(QStringLiteral("VBHelpOnlineVC"), [] { return new VBHelpOnlineVC; });
    add(QStringLiteral("MyTimeMachineVC"), [] { return new MyTimeMachineVC; });
    add(QStringLiteral("VBMyGroupDynamicVC"), [] { return new VBMyGroupDynamicVC; });
    add(QStringLiteral("VBMyGroupVC"), [] { return new VBMyGroupVC; });
    add(QStringLiteral("VBPostPublishGuideVC"), [] { return new VBPostPublishGuideVC; });
    add(QStringLiteral("SmallClassDetailVC"), [] { return new SmallClassDetailVC; });
    add(QStringLiteral("HisTimeMachineVC"), [] { return new HisTimeMachineVC; });
    add(QStringLiteral("ActivityPageVC"), [] { return new ActivityPageVC; });
    add(QStringLiteral("VBPostDetailVC"), [] { return new VBPostDetailVC; });
    add(QStringLiteral("VBHelpOnlineDetailVC"), [] { return new VBHelpOnlineDetailVC; });
    add(QStringLiteral("VBPostPublishVC"), [] { return new VBPostPublishVC; });
    add(QStringLiteral("VBPostShareVC"), [] { return new VBPostShareVC; });
    add(QStringLiteral("VBExpertHomepageVC"), [] { return new VBExpertHomepageVC; });
    add(QStringLiteral("ServiceVC"), [] { return new ServiceVC; });
    add(QStringLiteral("NearbyViewController"), [] { return new NearbyViewController; });
}
