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

// A plain button on the host's view at `frame` pushing a `screen` set up by
// `configure`.
platform::Button* addScreenButton(platform::ViewController* host, const QRectF& frame, const QString& title,
                                  const std::function<void(platform::ViewController*)>& configure, const char* screen)
{
    auto* b = new platform::Button(platform::ButtonType::System);
    b->setFrame(frame);
    b->setTitle(title);
    b->setBackgroundColor(platform::Color::whiteColor());
    const QString name = QString::fromLatin1(screen);
    b->addTarget(host, [host, configure, name](platform::Control*) {
        platform::ViewController* pushed = ScreenRegistry::create(name);
        if (!pushed)
            return;
        configure(pushed);
        if (platform::NavigationController* navi = host->navigationController())
            navi->pushViewController(pushed, true);
        else
            delete pushed;
    }, platform::ControlEventTouchUpInside);
    host->view()->addSubview(b);
    return b;
}

// Two plain buttons on the host's view, each pushing a member list screen set
// up by `configure` (0 fans, 1 followed members).
QList<platform::Button*> addListButtons(platform::ViewController* host,
                                        const std::function<void(int which, platform::ViewController*)>& configure,
                                        const char* screen)
{
    QList<platform::Button*> out;
    const char* titles[] = {"粉丝", "啵友"};
    for (int i = 0; i < 2; ++i)
        out << addScreenButton(host, QRectF(40 + i * 130, 260, 110, 40), QString::fromUtf8(titles[i]),
                               [configure, i](platform::ViewController* list) { configure(i, list); }, screen);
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
    m_groupsButton = addScreenButton(this, QRectF(105, 310, 110, 40), QStringLiteral("TA的群组"),
                                     [this](platform::ViewController* groups) {
                                         ScreenRegistry::set(groups, "taID", m_taId);
                                     }, "VBHisGroupVC");
    m_postsButton = addScreenButton(this, QRectF(105, 360, 110, 40), QStringLiteral("TA的帖子"),
                                    [this](platform::ViewController* posts) {
                                        ScreenRegistry::set(posts, "userID", m_taId);
                                    }, "VBUserPostsVC");
}

void MyTimeMachineVC::viewDidLoad()
{
    PlaceholderTabVC::viewDidLoad();
    m_listButtons = addListButtons(this, [](int which, platform::ViewController* list) {
        ScreenRegistry::set(list, "contentType", which == 0 ? 0 : 1);
    }, "MyFriendsOrFansVC");
    // The member's own posts: no member id.
    m_postsButton = addScreenButton(this, QRectF(105, 310, 110, 40), QStringLiteral("我的帖子"),
                                    [](platform::ViewController*) {}, "VBUserPostsVC");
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
    add(QStringLiteral("MyTimeMachineVC"), [] { return new MyTimeMachineVC; });
    add(QStringLiteral("HisTimeMachineVC"), [] { return new HisTimeMachineVC; });
    add(QStringLiteral("StoreListVC"), [] { return new StoreListVC; });
}
