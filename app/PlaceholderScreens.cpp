#include "app/PlaceholderScreens.h"

#include "core/shell/ScreenRegistry.h"
#include "core/session/DataCenter.h"
#include "core/shell/ShellOverlay.h"
#include "core/shell/VBSideBarVC.h"
#include "platform/ui/ImageView.h"
#include "publish/VBContentWallPublishEntity.h"
#include "publish/VBPublishModel.h"
#include "publish/VBPublishProgressManager.h"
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

void ContentWallVC::viewDidLoad()
{
    PlaceholderVC::viewDidLoad();
    if (platform::Button* publish = rightNaviButton()) {
        publish->setTitle(QStringLiteral("发布"));
        publish->setContentEdgeInsets(platform::EdgeInsets{8, 0, 8, 0});
    }
}

void ContentWallVC::viewWillAppear(bool animated)
{
    PlaceholderVC::viewWillAppear(animated);
    view()->addSubview(VBPublishProgressManager::singleton().uploadingHV());
}

void ContentWallVC::rightButtonTapAction()
{
    if (auto* sideBar = qobject_cast<VBSideBarVC*>(BNPointers::singleton().sideBarVC()))
        sideBar->cameraTrueActionWithDelegate(this);
}

void ContentWallPublishVC::viewDidLoad()
{
    PlaceholderVC::viewDidLoad();
    setTitle(QStringLiteral("发布"));
    if (platform::Button* publish = rightNaviButton()) {
        publish->setTitle(QStringLiteral("发布"));
        publish->setContentEdgeInsets(platform::EdgeInsets{8, 0, 8, 0});
    }
    auto* picture = new platform::ImageView(platform::Image(m_img), view());
    picture->setFrame(QRectF(10, 74, 100, 100));
    picture->setContentMode(platform::ContentMode::ScaleAspectFill);
    picture->setClipsToBounds(true);
}

void ContentWallPublishVC::rightButtonTapAction()
{
    auto entity = std::make_shared<VBContentWallPublishEntity>();
    entity->setThumbnail(platform::Image(m_img));
    if (m_isVideo) {
        entity->setType(2);
        entity->setMovieURL(m_movieURL);
    }
    entity->setSelectedSharePaths(std::make_shared<VBUserSelectedSharePaths>());
    VBPublishModel::addTaskToPublishQueue(entity);
    if (auto* navi = qobject_cast<platform::NavigationController*>(m_cameraNavi.data()))
        navi->popViewController(true);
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
    add(QStringLiteral("ContentWallShareVC"), [] { return new ContentWallShareVC; });
    add(QStringLiteral("PhotoFilterViewController"), [] { return new PhotoFilterViewController; });
    add(QStringLiteral("ContentWallPublishVC"), [] { return new ContentWallPublishVC; });
    // The registry has no look-up for views; a made view tells whether one is there.
    if (platform::View* existing = ScreenRegistry::createView(QStringLiteral("VBCameraMenu")))
        delete existing;
    else
        ScreenRegistry::registerView(QStringLiteral("VBCameraMenu"), [] { return new VBCameraMenu; });
}
