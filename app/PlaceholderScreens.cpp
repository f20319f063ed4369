#include "app/PlaceholderScreens.h"

#include "core/shell/ScreenRegistry.h"
#include "core/session/DataCenter.h"
#include "core/shell/ShellOverlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/screens/NavigationController.h"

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

QList<platform::Button*> PlaceholderVC::addListButtons(
    const std::function<void(int which, platform::ViewController*)>& configure, const char* screen)
{
    QList<platform::Button*> out;
    const char* titles[] = {"粉丝", "啵友"};
    for (int i = 0; i < 2; ++i) {
        auto* b = new platform::Button(platform::ButtonType::System);
        b->setFrame(QRectF(40 + i * 130, 260, 110, 40));
        b->setTitle(QString::fromUtf8(titles[i]));
        b->setBackgroundColor(platform::Color::whiteColor());
        const QString name = QString::fromLatin1(screen);
        b->addTarget(this, [this, i, configure, name](platform::Control*) {
            platform::ViewController* list = ScreenRegistry::create(name);
            if (!list)
                return;
            configure(i, list);
            if (platform::NavigationController* navi = navigationController())
                navi->pushViewController(list, true);
            else
                delete list;
        }, platform::ControlEventTouchUpInside);
        view()->addSubview(b);
        out << b;
    }
    return out;
}

void HisTimeMachineVC::viewDidLoad()
{
    PlaceholderVC::viewDidLoad();
    m_listButtons = addListButtons([this](int which, platform::ViewController* list) {
        ScreenRegistry::set(list, "hisId", m_taId);
        ScreenRegistry::set(list, "nvTitle", which == 0 ? QStringLiteral("TA的粉丝") : QStringLiteral("TA的啵友"));
    }, "HisFriendAndFansVC");
}

void MyTimeMachineVC::viewDidLoad()
{
    PlaceholderVC::viewDidLoad();
    m_listButtons = addListButtons([](int which, platform::ViewController* list) {
        ScreenRegistry::set(list, "contentType", which == 0 ? 0 : 1);
    }, "MyFriendsOrFansVC");
}

VBCameraMenu::VBCameraMenu(QWidget* parent) : platform::View(parent)
{
    setBackgroundColor(platform::Color::white(0, 0.5));
    const char* titles[] = {"拍照", "本地相册", "本地视频", "拍视频"};
    void (VBCameraMenu::*choices[])() = {&VBCameraMenu::pictureTakenButtonPressed, &VBCameraMenu::localAlbumButtonPressed,
                                          &VBCameraMenu::localVideoButtonPressed, &VBCameraMenu::videoTakenButtonPressed};
    for (int i = 0; i < 4; ++i) {
        auto* b = new platform::Button(platform::ButtonType::System);
        b->setTitle(QString::fromUtf8(titles[i]));
        b->setBackgroundColor(platform::Color::whiteColor());
        auto choice = choices[i];
        b->addTarget(this, [this, choice](platform::Control*) { (this->*choice)(); },
                     platform::ControlEventTouchUpInside);
        addSubview(b);
        m_buttons << b;
    }
}

void VBCameraMenu::layoutSubviews()
{
    platform::View::layoutSubviews();
    const qreal w = (width() - 30) / 2;
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setFrame(QRectF(10 + (i % 2) * (w + 10), height() - 84 - 96 + (i / 2) * 50, w, 44));
}

void VBCameraMenu::menuHideAction() { ShellOverlay::removeAndRelease(this); }

void VBCameraMenu::choose(const char* choice)
{
    DataCenter::singleton().setPublishEntrance(2);
    QPointer<QObject> target = m_delegate;
    menuHideAction();
    if (target && target->metaObject()->indexOfMethod(QByteArray(choice) + "()") >= 0)
        QMetaObject::invokeMethod(target.data(), choice);
}

void registerPlaceholderScreens()
{
    auto add = [](const QString& name, ScreenRegistry::Factory factory) {
        if (!ScreenRegistry::isRegistered(name))
            ScreenRegistry::registerScreen(name, std::move(factory));
    };
    add(QStringLiteral("RecommendAppController"), [] { return new RecommendAppController; });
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
    add(QStringLiteral("PhotoFilterViewController"), [] { return new PhotoFilterViewController; });
    add(QStringLiteral("ContentWallPublishVC"), [] { return new ContentWallPublishVC; });
    // The registry has no look-up for views; a made view tells whether one is there.
    if (platform::View* existing = ScreenRegistry::createView(QStringLiteral("VBCameraMenu")))
        delete existing;
    else
        ScreenRegistry::registerView(QStringLiteral("VBCameraMenu"), [] { return new VBCameraMenu; });
}
