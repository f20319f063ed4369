#include "core/shell/BaseScreens.h"

#include "core/net/NetLayer.h"
#include "core/session/DataCenter.h"
#include "core/shell/ImageCache.h"
#include "core/shell/VBUtility.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/interaction/Gestures.h"
#include "platform/screens/TabBarController.h"
#include "platform/ui/Font.h"
#include "platform/vendors/Analytics.h"

#include <limits>

using namespace platform;

// --- BaseViewController ------------------------------------------------------------

BaseViewController::BaseViewController(QObject* parent) : ViewController(parent) {}

BaseViewController::~BaseViewController() { NotificationCenter::defaultCenter().removeObserver(this); }

QString BaseViewController::pageName() const { return QString::fromLatin1(metaObject()->className()); }

void BaseViewController::changeNaviBGImageColor(quint32 rgb)
{
    if (NavigationController* navi = navigationController())
        navi->navigationBar()->setBackgroundImage(Image::fromColor(colorWithHex(rgb, 0.9)), BarMetrics::Default);
}

void BaseViewController::addContentPanToPop()
{
    new platform::PanGestureRecognizer(view(), [this](platform::GestureRecognizer* pan) {
        if (pan->state() == platform::GestureState::Began)
            contentPanAction();
    });
}

void BaseViewController::contentPanAction()
{
    if (platform::NavigationController* navi = navigationController())
        navi->popViewController(true);
}

void BaseViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    vendors::Analytics::instance()->beginLogPageView(pageName());
    BNPointers::singleton().setCurrentVC(this);
    BNPointers::singleton().setCurrentNavi(navigationController());
    setPreferredStatusBarStyle(StatusBarStyle::LightContent);
    if (NavigationController* navi = navigationController()) {
        if (navi->isNavigationBarHidden())
            navi->setNavigationBarHidden(false);
        const DataCenter& dc = DataCenter::singleton();
        const QList<quint32> colors = dc.naviColors();
        if (dc.naviColorIndex() >= 0 && dc.naviColorIndex() < colors.size())
            changeNaviBGImageColor(colors.at(dc.naviColorIndex()));
        BarTitleTextAttributes attributes;
        attributes.color = QColor(Qt::white);
        attributes.font = Font::systemFont(18);
        navi->navigationBar()->setTitleTextAttributes(attributes);
    }
}

void BaseViewController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    vendors::Analytics::instance()->endLogPageView(pageName());
}

void BaseViewController::didReceiveMemoryWarning()
{
    ViewController::didReceiveMemoryWarning();
    RemoteImageCache::shared().removeAllObjects();
}

// --- VBNavigationVC ----------------------------------------------------------------

VBNavigationVC::VBNavigationVC(QObject* parent) : BaseViewController(parent)
{
    NotificationCenter::defaultCenter().addObserver(this, kNoteUnreadMsgCountChanged,
                                                    [this](const Notification&) { unreadMessageCountChangedNoteReceived(); });
}

void VBNavigationVC::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    auto* back = new Button(ButtonType::Custom);
    back->setFrame(QRectF(0, 0, 44, 44));
    back->setContentEdgeInsets(EdgeInsets{8, -4, 8, 20});
    back->imageView()->setTransform(QTransform::fromTranslate(-10, 0));
    m_backButton = back;
    if (backStyle() == 0 || backStyle() == 1) {
        const bool menu = backStyle() == 1;
        back->setImage(Image::named(menu ? QStringLiteral("Nav_menuUnselected") : QStringLiteral("navigationBack")),
                       ControlStateNormal);
        back->setImage(Image::named(menu ? QStringLiteral("Nav_menuSelected") : QStringLiteral("navigationBackHighLighted")),
                       ControlStateHighlighted);
        back->addTarget(this, [this](Control*) { backButtonTapAction(); }, ControlEventTouchUpInside);
        navigationItem()->setLeftBarButtonItem(new BarButtonItem(back, navigationItem()));
        if (menu) {
            auto* badge = new Label;
            badge->setTextAlignment(TextAlignment::Center);
            badge->setFont(Font::helveticaLight(10));
            badge->setTextColor(Qt::white);
            badge->setBackgroundColor(colorWithHex(0xFF0C19));
            badge->setHeight(16);
            badge->setCornerRadius(6);
            badge->setClipsToBounds(true);
            back->addSubview(badge);
            m_unreadMsgCountLabel = badge;
        }
    } else {
        // Made but not placed.
        back->setParent(view());
        back->hide();
    }

    auto* right = new Button(ButtonType::Custom);
    right->setFrame(QRectF(view()->width() - 44, 20, 44, 44));
    right->setContentEdgeInsets(EdgeInsets{8, 20, 8, -4});
    right->addTarget(this, [this](Control*) { rightButtonTapAction(); }, ControlEventTouchUpInside);
    navigationItem()->setRightBarButtonItem(new BarButtonItem(right, navigationItem()));
    m_rightNaviButton = right;
}

void VBNavigationVC::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    unreadMsgCountLabelsAssignValueAndSizeToFit_SideBarMenu();
    NetLayer::getUnreadMessageCount();
}

void VBNavigationVC::backButtonTapAction()
{
    if (backStyle() == 0) {
        if (NavigationController* navi = navigationController())
            navi->popViewController(true);
    } else if (backStyle() == 1) {
        if (QObject* sideBar = sideBarController())
            QMetaObject::invokeMethod(sideBar, "sideBarMenuPressedAction");
    }
}

void VBNavigationVC::unreadMessageCountChangedNoteReceived() { unreadMsgCountLabelsAssignValueAndSizeToFit_SideBarMenu(); }

void VBNavigationVC::unreadMsgCountLabelsAssignValueAndSizeToFit_SideBarMenu()
{
    Label* badge = m_unreadMsgCountLabel;
    if (!badge)
        return;
    const int count = DataCenter::singleton().unreadMsgCount();
    badge->setText(count != 0 ? VBMethods::fixedCountStringFromCount(count) : QString());
    // Without text the fitted label has no height, so no badge is seen.
    const QSizeF fitted = badge->text().isEmpty() ? QSizeF(0, 0) : badge->sizeThatFits(QSizeF(kTextNoLimit, kTextNoLimit));
    badge->setFrame(QRectF(12, 10, qMax<qreal>(12, fitted.width() + 5), fitted.height()));
}

// --- MainBaseViewController --------------------------------------------------------

MainBaseViewController::MainBaseViewController(QObject* parent) : VBNavigationVC(parent) { setBackStyle(0); }

MainBaseViewController::~MainBaseViewController()
{
    // A mask taken off the view belongs to no view that would release it.
    if (m_maskView && !m_maskView->parentWidget())
        delete m_maskView.data();
}

void MainBaseViewController::viewDidLoad()
{
    VBNavigationVC::viewDidLoad();
    View* v = view();
    v->setBackgroundColor(Color::whiteColor());
    v->setClipsToBounds(true);
    // A margin of 40 points each way, kept for the tilt the phone had; the
    // desktop has no motion sensor, so the picture stays centred.
    auto* background = new ImageView(Image::named(QStringLiteral("view_bg.png")));
    background->setBounds(QRectF(0, 0, v->width() + 80, v->height() + 80));
    background->setCenter(QPointF(v->width() / 2, v->height() / 2));
    background->setContentMode(ContentMode::ScaleAspectFill);
    v->addSubview(background);
    auto* mask = new View(v->bounds());
    mask->setBackgroundColor(Color::white(1.0, 0.7));
    v->addSubview(mask);
    v->sendSubviewToBack(mask);
    v->sendSubviewToBack(background);
    m_backgroundView = background;
    m_maskView = mask;
}

// --- TabBarMainBaseVC --------------------------------------------------------------

TabBarMainBaseVC::TabBarMainBaseVC(QObject* parent) : MainBaseViewController(parent) { followBarItems(this); }

void TabBarMainBaseVC::followBarItems(ViewController* screen)
{
    if (!screen)
        return;
    QObject::connect(screen->navigationItem(), &NavigationItem::changed, screen, [screen] {
        TabBarController* tabs = screen->tabBarController();
        if (tabs && tabs->selectedViewController() == screen)
            showBarItemsOnTabBar(screen);
    });
}

void TabBarMainBaseVC::viewWillAppear(bool animated)
{
    MainBaseViewController::viewWillAppear(animated);
    showBarItemsOnTabBar(this);
    BNPointers::singleton().setCurrentNavi(BNPointers::singleton().homeNavi());
}

void TabBarMainBaseVC::showBarItemsOnTabBar(ViewController* screen)
{
    TabBarController* tabs = screen ? screen->tabBarController() : nullptr;
    if (!tabs)
        return;
    NavigationItem* mine = screen->navigationItem();
    NavigationItem* shown = tabs->navigationItem();
    shown->setLeftBarButtonItem(mine->leftBarButtonItem());
    shown->setRightBarButtonItem(mine->rightBarButtonItem());
    shown->setTitle(mine->title().isEmpty() ? screen->title() : mine->title());
    // The title view stays this screen's: the next tab's replaces it on the
    // bar without deleting it.
    shown->setBorrowedTitleView(mine->titleView());
}

// --- OtherBaseViewController -------------------------------------------------------

OtherBaseViewController::OtherBaseViewController(QObject* parent) : BaseViewController(parent) {}
