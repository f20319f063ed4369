/*
 * Runs the application's shell: a menu table with a sliding content view over it. The content is a
 * tab bar controller with its bar hidden, holding one navigation stack per menu target; its first
 * stack contains the visible home tab bar. Menu rows and header buttons select a stack and slide
 * the content back, then often ask the target screen to refresh itself by method name. Feature
 * screens are created by class name through ScreenRegistry, so the shell does not depend on their
 * types. It also handles login results, the group-news dot and picked photos or movies.
 */
#include "core/shell/VBSideBarVC.h"

#include "core/net/NetLayer.h"
#include "core/session/DataCenter.h"
#include "core/session/VovePortal.h"
#include "core/shell/ImageCache.h"
#include "core/shell/RemoteImage.h"
#include "core/shell/ScreenRegistry.h"
#include "core/shell/ShellOverlay.h"
#include "core/shell/VBSideBarCells.h"
#include "core/shell/VBSideBarHeaderCellView.h"
#include "core/shell/VBUtility.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/interaction/Animation.h"
#include "platform/interaction/Gestures.h"
#include "platform/interaction/Keyboard.h"
#include "platform/ui/Font.h"

#include <QPainterPath>

using namespace platform;

namespace {

const QString kNoteLogoutComplete = QStringLiteral("NOTE_LOGOUT_COMPLETE");
const QString kHeaderCellID = QStringLiteral("headerID");
const QString kTextCellID = QStringLiteral("cellID");
const QString kVersionCellID = QStringLiteral("VBVersionCell");

void click(const char* key) { NetLayer::countDoClickRequestAction(QString::fromLatin1(key), QVariant()); }

// Calls a screen's method by name. A null screen is skipped, so callers can pass their stored
// pointers unchecked.
void callOn(QObject* screen, const char* method)
{
    if (screen)
        ScreenRegistry::call(screen, method);
}

} // namespace

// --- VBSideBarVC: construction ------------------------------------------------------

VBSideBarVC::VBSideBarVC(QObject* parent) : MainBaseViewController(parent)
{
    // The entry at index i appears in table row i + 1, because row 0 is the header. The last entry
    // here only holds a place: row 6 has no action of its own.
    m_tableArray = {QStringLiteral("首页"), QStringLiteral("添加啵友"), QStringLiteral("吐槽一下"),
                    QStringLiteral("清除缓存"), QStringLiteral("账号管理"), QStringLiteral("版本佔位6")};
    // Adds a seventh entry, and with it row 7, when appPublish() is false.
    // didSelectRowAtIndexPath() tests the array's size for the same reason.
    if (!DataCenter::singleton().appPublish())
        m_tableArray << QStringLiteral("服务器切换");
    BNPointers::singleton().setSideBarVC(this);
    // This object is passed as the Qt parent, so the picker is deleted along with the screen that
    // its two callbacks capture.
    m_mediaPicker = new VBMediaPicker([this](const Image& photo) { photoPicked(photo); },
                                      [this](const QImage& frame, const QUrl& movie) { movieFramed(frame, movie); }, this);
    // Kept for the process's life (the side bar is never replaced).
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.addObserver(this, kNoteLoginSuccess, [this](const Notification&) { myTimelineButtonStatusJudgement(); });
    center.addObserver(this, kNoteLogoutComplete, [this](const Notification&) { myTimelineButtonStatusJudgement(); });
}

VBSideBarVC::~VBSideBarVC()
{
    // Cleared only while it still names this object, so that another side bar registered since
    // keeps its place.
    if (BNPointers::singleton().sideBarVC() == this)
        BNPointers::singleton().setSideBarVC(nullptr);
    if (m_menuTable) {
        // The table, the home tab bar and the header hold plain links back to this object. They
        // are cut here in case one of those outlives it.
        m_menuTable->setDataSource(nullptr);
        m_menuTable->setDelegate(nullptr);
    }
    if (m_homeTabBarCtrl)
        m_homeTabBarCtrl->setDelegate(nullptr);
    if (m_sideBarHeader)
        m_sideBarHeader->setDelegate(nullptr);
}

void VBSideBarVC::viewDidLoad()
{
    MainBaseViewController::viewDidLoad();
    if (View* mask = maskView())
        mask->setBackgroundColor(colorWithHex(0xC34D4D, 0.5));

    // The table is added before the content view, so the content lies over it and uncovers it by
    // sliding aside.
    auto* table = new TableView(view()->bounds(), TableViewStyle::Plain);
    table->setBackgroundColor(Color::clearColor());
    table->setSeparatorStyle(TableViewCellSeparatorStyle::None);
    table->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    table->setDataSource(this);
    table->setDelegate(this);
    view()->addSubview(table);
    m_menuTable = table;

    // The home tab bar has to come first, because buildStacks() wraps it in the first navigation
    // stack.
    buildHomeTabBar();
    buildStacks();
}

ViewController* VBSideBarVC::makeRoot(const char* className)
{
    // The name must match the one the feature registered under. Both the home tabs and the side
    // stacks get their root screens here.
    ViewController* screen = ScreenRegistry::create(QString::fromLatin1(className));
    // A feature nobody registered leaves an empty screen, so the shell still works.
    if (!screen)
        screen = new MainBaseViewController;
    adoptRoot(screen);
    return screen;
}

void VBSideBarVC::adoptRoot(ViewController* root)
{
    // Gives the screen its way back to the side bar. A root that is not a BaseViewController is
    // left as it is.
    if (auto* base = qobject_cast<BaseViewController*>(root)) {
        base->setSideBarController(this);
        base->setBackStyle(1);
    }
}

void VBSideBarVC::buildHomeTabBar()
{
    // A home tab bar that is already registered is taken over rather than built again. Its screens
    // are read back by tab index, and value() yields null for an index that has no tab.
    if (auto* existing = qobject_cast<TabBarController*>(BNPointers::singleton().homeTabBarCtrl())) {
        m_homeTabBarCtrl = existing;
        const QList<ViewController*> tabs = existing->viewControllers();
        m_contentWallVC = tabs.value(homeTabIndex_ContentWall);
        m_help = tabs.value(homeTabIndex_HelpOnline);
        m_myTimeVC = tabs.value(homeTabIndex_MyTimeline);
        m_group = tabs.value(homeTabIndex_Group);
        m_plazaVC = tabs.value(homeTabIndex_Plaza);
        existing->setDelegate(this);
        return;
    }

    // `kept` points at the member that remembers the screen, so one loop can both create the tabs
    // and fill the five pointers.
    struct Tab {
        const char* className;
        QString title;
        QString image;
        QPointer<ViewController>* kept;
    };
    // The order of these rows decides the tab indexes, so it must agree with the homeTabIndex_
    // constants. The middle tab has no picture because the raised centre button lies over it.
    const Tab tabs[] = {
        {"ContentWallVC", QStringLiteral("分享"), QStringLiteral("second_unselected"), &m_contentWallVC},
        {"VBHelpOnlineVC", QStringLiteral("求助"), QStringLiteral("tabIcon_help_normal"), &m_help},
        {"MyTimeMachineVC", QStringLiteral("时光机"), QString(), &m_myTimeVC},
        {"VBGroupVC", QStringLiteral("群组"), QStringLiteral("fourth_unselected"), &m_group},
        {"VBPlazaViewController", QStringLiteral("广场"), QStringLiteral("first_unselected"), &m_plazaVC},
    };
    QList<ViewController*> screens;
    for (const Tab& tab : tabs) {
        ViewController* screen = makeRoot(tab.className);
        *tab.kept = screen;
        TabBarItem* item = TabBarController::tabBarItemFor(screen);
        item->setTitle(tab.title);
        item->setImage(tab.image.isEmpty() ? Image() : Image::named(tab.image));
        item->setImageInsets(EdgeInsets{0, 0, 0, 0});
        screens << screen;
    }

    auto* home = new TabBarController;
    home->setViewControllers(screens);
    home->tabBar()->setTintColor(colorWithHex(0xF96B61));
    home->setDelegate(this);
    home->setSelectedIndex(homeTabIndex_ContentWall);
    m_homeTabBarCtrl = home;

    // The red dot over the groups tab's upper right.
    auto* dot = new View(QRectF(235, 10, 10, 10));
    dot->setBackgroundColor(Color(QColor(Qt::red)));
    // Half of the 10-point side, which makes the dot round.
    dot->setCornerRadius(5);
    dot->setClipsToBounds(true);
    // The dot lies over a tab item, so touches have to pass through it to reach the tab.
    dot->setUserInteractionEnabled(false);
    // Stays hidden until hasGroupNews() shows it.
    dot->setHidden(true);
    home->tabBar()->addSubview(dot);
    m_newMSGHint4Group = dot;

    // The raised centre button: 64 high over the 49-point bar, covering the
    // third item.
    View* homeView = home->view();
    auto* centre = new Button(ButtonType::Custom);
    const Image icon = Image::named(QStringLiteral("myTimeMachineTabbarItemIcon"));
    centre->setImage(icon, ControlStateNormal);
    centre->setImage(icon, ControlStateHighlighted);
    centre->setShowsTouchWhenHighlighted(true);
    centre->setBounds(QRectF(0, 0, 100, 64));
    // In a view 320 by 568 the button spans x 110 to 210 and y 504 to 568, so it rises 15 points
    // above the bar. It takes the taps there in place of the tab item.
    centre->setCenter(QPointF(homeView->width() / 2, homeView->height() - 32));
    // The flexible margins keep the button centred and at the bottom when the view changes size,
    // without stretching it.
    centre->setAutoresizingMask(FlexibleLeftMargin | FlexibleRightMargin | FlexibleTopMargin);
    centre->addTarget(this, [this](Control*) { myTimeMachineButtonPressed(); }, ControlEventTouchUpInside);
    auto* face = new ImageView(Image::named(QStringLiteral("petCreateDefaultHead")));
    face->setBounds(QRectF(0, 0, 50, 50));
    // Inside the 100 by 64 button the 50-point face covers x 25 to 75 and y 8 to 58.
    face->setCenter(QPointF(50, 33));
    // A picture that is not square fills the circle and is cropped, not squeezed.
    face->setContentMode(ContentMode::ScaleAspectFill);
    face->setClipsToBounds(true);
    face->setCornerRadius(25);
    centre->addSubview(face);
    homeView->addSubview(centre);
    m_myTimeMachineButton = centre;
    m_headerIV = face;

    // Registered so that other code can reach it, and so that the check at the top of this
    // function finds it.
    BNPointers::singleton().setHomeTabBarCtrl(home);
}

void VBSideBarVC::buildStacks()
{
    auto* homeNavi = new NavigationController(m_homeTabBarCtrl);
    BNPointers::singleton().setHomeNavi(homeNavi);
    homeNavi->navigationBar()->setBackgroundImage(Image::fromColor(colorWithHex(0xF96B61, 0.9)), BarMetrics::Default);
    BarTitleTextAttributes attributes;
    attributes.color = QColor(Qt::white);
    attributes.font = Font::systemFont(18);
    homeNavi->navigationBar()->setTitleTextAttributes(attributes);

    QList<ViewController*> stacks{homeNavi};
    // The order matters: the first name becomes stack 1, since the home stack already holds index
    // 0. It has to agree with the sideTabIndex_ constants, which selectSideBarTabBarIndex() relies
    // on.
    const char* roots[] = {"AddFreindsVC",          "RecommendAppController",  "TucaoViewController",
                           "MessageController",     "SettingMainVC",           "MyGoldViewController",
                           "CoinStoreViewController", "VBTestVC",              "VBAccountManageVC"};
    for (const char* className : roots) {
        ViewController* root = makeRoot(className);
        stacks << new NavigationController(root);
        // The stack has just been appended, so size() - 1 is its index: 1 after the first round.
        // Only the three screens that are called by name later are remembered.
        if (stacks.size() - 1 == sideTabIndex_Message)
            m_messageVC = root;
        else if (stacks.size() - 1 == sideTabIndex_Setting)
            m_settingVC = root;
        else if (stacks.size() - 1 == sideTabIndex_MyCoin)
            m_myCoinVC = root;
    }
    BNPointers::singleton().setSideBarSettingVC(m_settingVC);

    auto* side = new TabBarController;
    side->view()->setBackgroundColor(Color::white(0.7, 1));
    side->setViewControllers(stacks);
    // With the bar hidden, a stack is changed only from code.
    side->setTabBarHidden(true);
    side->setSelectedIndex(sideTabIndex_Home);
    // The controller is made a child before its view is added, and is told of its new parent
    // afterwards; keep the three steps in this order.
    addChildViewController(side);
    View* content = side->view();
    content->setFrame(view()->bounds());
    // The window gives the side bar its height after this (480 on the
    // 3.5-inch screen): the stacks follow it, and their tab bar with them.
    content->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    view()->addSubview(content);
    side->didMoveToParentViewController(this);
    m_sideBarTabBarCtrl = side;

    // Dims the content below its navigation bar while the menu is open, and
    // takes the taps meant for the content then.
    auto* cover = new View(QRectF(0, 64, content->width(), content->height() - 64));
    cover->setBackgroundColor(Color::blackColor());
    // Starts transparent; slideTo() changes this value together with the content's position.
    cover->setAlpha(0);
    cover->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    content->addSubview(cover);
    m_contentCover = cover;

    // Both recognizers sit on the content view, so they move with it and do not cover the
    // uncovered menu.
    m_swipLeft = new SwipeGestureRecognizer(content, SwipeDirectionLeft, [this](GestureRecognizer*) { swipLeftAction(); });
    m_swipRight = new SwipeGestureRecognizer(content, SwipeDirectionRight, [this](GestureRecognizer*) { swipRightAction(); });

    const auto shadowFollowsBounds = [content] {
        QPainterPath shadow;
        shadow.addRect(content->bounds());
        content->setShadowPath(shadow);
    };
    shadowFollowsBounds();
    // The path is a fixed rectangle, so it is rebuilt whenever the frame changes. The content is
    // the connection's context too, so the captured pointer is not used after the view is gone.
    connect(content, &View::frameChanged, content, shadowFollowsBounds);
    content->setShadowOffset(QSizeF(-3, 0));
    content->setShadowColor(Qt::black);
    content->setShadowRadius(3);
    // The shadow falls left of the window while the content is in place, and
    // the blur is redrawn on every paint; it is drawn only while it can show.
    content->setShadowOpacity(0);
}

NavigationController* VBSideBarVC::sideStack(int index) const
{
    if (!m_sideBarTabBarCtrl)
        return nullptr;
    // An index out of range gives null, and so does an entry that is not a navigation controller.
    return qobject_cast<NavigationController*>(m_sideBarTabBarCtrl->viewControllers().value(index));
}

View* VBSideBarVC::contentView() const
{
    // Null until the stacks are built and their view is loaded. slideTo() then does nothing, and
    // isSideBarShown() reports a closed menu.
    return m_sideBarTabBarCtrl && m_sideBarTabBarCtrl->isViewLoaded() ? m_sideBarTabBarCtrl->view() : nullptr;
}

// --- The slide -----------------------------------------------------------------------

void VBSideBarVC::showSideBarAnimated(bool animated) { showSideBarAnimated(animated, {}); }

void VBSideBarVC::showSideBarAnimated(bool animated, std::function<void(bool)> complete)
{
    // The header is brought up to date each time the menu opens, which also picks up values that
    // no notification announced, such as new coins.
    if (m_sideBarHeader)
        m_sideBarHeader->refresh();
    // The top position is minus the inset: with an inset of 20 the offset is -20, not 0.
    if (m_menuTable)
        m_menuTable->setContentOffset(QPointF(0, -m_menuTable->contentInset().top), true);
    // Puts the keyboard away before the content moves.
    if (isViewLoaded())
        endEditing(view());
    // Open means the content is moved right by kSlideDistance and the cover is half opaque; hiding
    // sends both back to 0.
    slideTo(kSlideDistance, 0.5, animated, std::move(complete));
}

void VBSideBarVC::hideSideBarAnimated(bool animated) { hideSideBarAnimated(animated, {}); }

void VBSideBarVC::hideSideBarAnimated(bool animated, std::function<void(bool)> complete)
{
    slideTo(0, 0, animated, std::move(complete));
}

void VBSideBarVC::hideSideBarAnimated() { hideSideBarAnimated(true); }

void VBSideBarVC::slideTo(qreal x, qreal coverAlpha, bool animated, std::function<void(bool)> complete)
{
    // Both opening and closing go through here, so the position, the dimming and the shadow stay
    // in step.
    View* content = contentView();
    View* cover = m_contentCover;
    if (!content)
        return;
    // Turned on before any movement, in either direction, since the content's left edge is visible
    // during the slide.
    content->setShadowOpacity(kContentShadowOpacity);
    if (animated) {
        // The views may be destroyed while the animation runs, so the callbacks hold guarded
        // pointers and check them.
        QPointer<View> c(content), k(cover);
        animate(kSlideDuration, 0, AnimationCurve::EaseInOut,
                [c, k, x, coverAlpha] {
                    if (c)
                        c->setX(x);
                    if (k)
                        k->setAlpha(coverAlpha);
                },
                [c, complete = std::move(complete)](bool finished) {
                    // The target is checked as well as the position: if a new opening slide has
                    // begun by the time a closing one ends, the shadow has to stay.
                    if (c && c->x() == 0 && Animations::targetFrame(c).x() == 0)
                        c->setShadowOpacity(0);
                    if (complete)
                        complete(finished);
                });
        return;
    }
    // A slide still running would otherwise move the content on.
    Animations::removeAllAnimations(content);
    if (cover)
        Animations::removeAllAnimations(cover);
    content->setX(x);
    if (cover)
        cover->setAlpha(coverAlpha);
    if (x == 0)
        content->setShadowOpacity(0);
}

bool VBSideBarVC::isSideBarShown() const
{
    View* content = contentView();
    // The end value of a running slide counts, so a second press during the
    // opening slide closes the menu again.
    return content && Animations::targetFrame(content).x() != 0;
}

void VBSideBarVC::sideBarMenuPressedAction()
{
    // The button works as a switch, decided by where the content is heading.
    if (isSideBarShown())
        hideSideBarAnimated(true);
    else
        showSideBarAnimated(true);
}

void VBSideBarVC::selectSideBarTabBarIndex(int index)
{
    // An index outside the stacks leaves the current one selected, but the menu still closes.
    if (m_sideBarTabBarCtrl && index >= 0 && index < m_sideBarTabBarCtrl->viewControllers().size())
        m_sideBarTabBarCtrl->setSelectedIndex(index);
    hideSideBarAnimated(true);
}

void VBSideBarVC::enableContentSwipGestures()
{
    // The recognizers exist only after buildStacks(), so both switches may be called earlier
    // without effect.
    if (m_swipLeft)
        m_swipLeft->setEnabled(true);
    if (m_swipRight)
        m_swipRight->setEnabled(true);
}

void VBSideBarVC::disableContentSwipGestures()
{
    if (m_swipLeft)
        m_swipLeft->setEnabled(false);
    if (m_swipRight)
        m_swipRight->setEnabled(false);
}

void VBSideBarVC::swipRightAction()
{
    NavigationController* stack =
        m_sideBarTabBarCtrl ? qobject_cast<NavigationController*>(m_sideBarTabBarCtrl->selectedViewController()) : nullptr;
    // A stack showing just its root opens the menu; with two or more screens the same swipe goes
    // back one screen.
    if (!stack || stack->viewControllers().size() < 2)
        showSideBarAnimated(true);
    else
        stack->popViewController(true);
}

void VBSideBarVC::swipLeftAction() { hideSideBarAnimated(true); }

// --- Menu table ------------------------------------------------------------------------

int VBSideBarVC::numberOfRowsInSection(TableView*, int) { return int(m_tableArray.size()) + 1; }

// With the six standard entries the table is 290 + 6 * 40 = 530 points high.
qreal VBSideBarVC::heightForRowAtIndexPath(TableView*, const IndexPath& path) { return path.row == 0 ? 290 : 40; }

TableViewCell* VBSideBarVC::cellForRowAtIndexPath(TableView* table, const IndexPath& path)
{
    if (path.row == 0) {
        // The header view is created only together with a new cell. A reused cell still contains
        // it, so m_sideBarHeader stays valid and the header is not filled again here.
        TableViewCell* cell = table->dequeueReusableCellWithIdentifier(kHeaderCellID);
        if (!cell) {
            cell = new TableViewCell(TableViewCellStyle::Default, kHeaderCellID);
            cell->setBackgroundColor(Color::clearColor());
            cell->contentView()->setBackgroundColor(Color::clearColor());
            cell->setSelectionStyle(TableViewCellSelectionStyle::None);
            auto* header = BNNibView::create<VBSideBarHeaderCellView>();
            header->setDelegate(this);
            cell->contentView()->addSubview(header);
            m_sideBarHeader = header;
        }
        return cell;
    }
    // Tested before the text rows, so the version row does not show the array's text for that
    // position.
    if (path.row == versionCellIndex) {
        TableViewCell* cell = table->dequeueReusableCellWithIdentifier(kVersionCellID);
        return cell ? cell : BNNibCell::create<VBVersionCell>(kVersionCellID);
    }
    auto* cell = qobject_cast<VBSideBarTextCell*>(table->dequeueReusableCellWithIdentifier(kTextCellID));
    if (!cell)
        cell = BNNibCell::create<VBSideBarTextCell>(kTextCellID);
    // Row 1 shows entry 0. value() gives an empty string rather than failing when the row has no
    // entry.
    cell->setText(m_tableArray.value(path.row - 1));
    return cell;
}

void VBSideBarVC::didSelectRowAtIndexPath(TableView* table, const IndexPath& path)
{
    table->deselectRowAtIndexPath(path, true);
    const bool loggedIn = VovePortal::share().isLogin();
    // These numbers are table rows, so they move if an entry is inserted into m_tableArray. Rows 0
    // and 6 fall to the default and do nothing.
    switch (path.row) {
    case 1:
        // Two levels are selected: the home stack among the side stacks, then the first screen
        // inside the home tab bar.
        selectSideBarTabBarIndex(sideTabIndex_Home);
        selectHomeTab(homeTabIndex_ContentWall);
        callOn(m_contentWallVC, "refresh");
        click("slide_homepage");
        break;
    case 2:
        // Adding friends and managing the account need a login. Without one the tip appears and
        // the menu stays open.
        if (!loggedIn) {
            showLoginTips();
            break;
        }
        selectSideBarTabBarIndex(sideTabIndex_FriendAdd);
        click("pbgc_btn_addFriend");
        break;
    case 3:
        selectSideBarTabBarIndex(sideTabIndex_Tucao);
        click("slide_tucao");
        break;
    case 4:
        clearImageCache();
        break;
    case 5:
        if (!loggedIn) {
            showLoginTips();
            break;
        }
        selectSideBarTabBarIndex(sideTabIndex_AccountManager);
        click("slide_AccountManager");
        break;
    case 7:
        // Row 7 exists only when the constructor added the seventh entry.
        if (m_tableArray.size() > 6)
            selectSideBarTabBarIndex(sideTabIndex_Test);
        break;
    default:
        break;
    }
}

void VBSideBarVC::clearImageCache()
{
    VBUtility::promptJustText(QStringLiteral("正在清除，请稍后..."));
    // The directory is rebuilt in the background, and the closing message and the new size text
    // follow on the main thread. Neither step captures this object.
    asyncGlobalThenMain([] { VBUtility::recreateImageCacheDIR(); },
                        [] {
                            VBUtility::promptJustText(QStringLiteral("清除完毕喽~"));
                            DataCenter::singleton().setImageCacheSize(VBUtility::imageCacheSizeString());
                        });
}

// This object is the tip's delegate, so the right button comes back through confirmButtonAction()
// and starts the login.
void VBSideBarVC::showLoginTips() { VBPoboOperateTipsView::loginTipsWithDelegate(this); }

void VBSideBarVC::confirmButtonAction() { loginAction(); }

// --- Header actions ----------------------------------------------------------------------

void VBSideBarVC::sideBarHeaderMessageButtonAction()
{
    selectSideBarTabBarIndex(sideTabIndex_Message);
    // The stack is kept between visits, so its screen is told to reload when the menu leads back
    // to it.
    callOn(m_messageVC, "refresh");
    click("slide_message");
}

void VBSideBarVC::sideBarHeaderPartnerButtonAction()
{
    selectSideBarTabBarIndex(sideTabIndex_Setting);
    callOn(m_settingVC, "statusJudgement");
}

void VBSideBarVC::sideBarHeaderNotLoginButtonPressedAction() { loginAction(); }

void VBSideBarVC::sideBarHeaderHeaderTapAction()
{
    // The same tap means login for a guest and the member's own timeline for everyone else.
    if (!VovePortal::share().isLogin()) {
        loginAction();
        return;
    }
    toMyTimeline();
    click("slide_usericon");
}

void VBSideBarVC::sideBarheaderGoldViewButtonAction()
{
    selectSideBarTabBarIndex(sideTabIndex_MyCoin);
    callOn(m_myCoinVC, "refresh");
    // Opening the coin screen counts as having seen the new coins. The header's badge follows at
    // its next refresh.
    VovePortal::share().setNewCoinCount(0);
}

void VBSideBarVC::sidebarheaderStoreViewButtonAction() { selectSideBarTabBarIndex(sideTabIndex_Store); }

// --- Login ----------------------------------------------------------------------------------

void VBSideBarVC::loginAction() { VovePortal::share().loginConfigDelegate(LoginCallback(this, &VBSideBarVC::LoginSuccessed)); }

void VBSideBarVC::loginActionForMyTM()
{
    // Unlike loginAction(), success here goes straight to the timeline screen, without popping the
    // home stack or changing tabs. The guarded pointer covers a screen destroyed while the login
    // is under way.
    QPointer<ViewController> timeline = m_myTimeVC;
    VovePortal::share().loginConfigDelegate(
        LoginCallback(timeline.data(), [timeline](const QVariant&) { callOn(timeline, "LoginSuccessed"); }));
}

void VBSideBarVC::LoginSuccessed()
{
    if (m_sideBarHeader)
        m_sideBarHeader->refresh();
    // Screens pushed above the home tab bar would hide the timeline, so they are removed first,
    // without animation.
    if (auto* homeNavi = BNPointers::singleton().homeNaviAs<NavigationController>())
        homeNavi->popToRootViewController(false);
    selectSideBarTabBarIndex(sideTabIndex_Home);
    selectHomeTab(homeTabIndex_MyTimeline);
    // Called last, when the timeline is already the selected screen.
    callOn(m_myTimeVC, "LoginSuccessed");
}

// --- Home tab bar ----------------------------------------------------------------------------

void VBSideBarVC::selectHomeTab(int index)
{
    if (m_homeTabBarCtrl)
        m_homeTabBarCtrl->setSelectedIndex(index);
}

void VBSideBarVC::toMyTimeline()
{
    // Takes the same path as LoginSuccessed(), but ends in an ordinary refresh.
    if (auto* homeNavi = BNPointers::singleton().homeNaviAs<NavigationController>())
        homeNavi->popToRootViewController(false);
    selectSideBarTabBarIndex(sideTabIndex_Home);
    selectHomeTab(homeTabIndex_MyTimeline);
    callOn(m_myTimeVC, "refresh");
}

bool VBSideBarVC::shouldSelectViewController(TabBarController* tabs, ViewController* vc)
{
    // Other tab bars are not interfered with. This function answers true in every case; it is used
    // for what it does on the way, not to refuse a tab.
    if (tabs != m_homeTabBarCtrl || !vc)
        return true;
    // Runs on every tap, the shown tab's too, so a second tap refreshes it.
    if (ScreenRegistry::isExactly(vc, "ContentWallVC")) {
        callOn(vc, "refresh");
        click("pbgc_btn_zpq");
    } else if (ScreenRegistry::isExactly(vc, "VBHelpOnlineVC")) {
        callOn(vc, "scrollToTopAndRefresh");
        click("pbgc_btn_pbHelp");
    } else if (ScreenRegistry::isExactly(vc, "VBGroupVC")) {
        // Entering the groups tab marks the news as seen.
        noGroupNews();
        // The call comes half a second later, by which time the screen may be gone, so only a
        // guarded pointer is kept.
        QPointer<ViewController> groupScreen = vc;
        performAfterDelay(this, 0.5, [groupScreen] { callOn(groupScreen, "everyEnterPage"); });
        click("pbgc_btn_pbqz");
    } else if (ScreenRegistry::isExactly(vc, "VBPlazaViewController")) {
        click("pbgc_btn_pbgc");
    }
    return true;
}

void VBSideBarVC::myTimeMachineButtonPressed()
{
    // From another tab the button leads to the timeline. When that is already showing, it opens
    // the publish menu for a member or the login tip for a guest.
    if (m_homeTabBarCtrl && m_homeTabBarCtrl->selectedIndex() != homeTabIndex_MyTimeline) {
        // Called before the tab is changed, so the screen knows of the coming refresh when it
        // appears.
        callOn(m_myTimeVC, "scrollTopRefreshedViewWillAppear");
        selectHomeTab(homeTabIndex_MyTimeline);
    } else if (VovePortal::share().isLogin()) {
        callOn(m_myTimeVC, "showPublishOptionMenu");
    } else {
        showLoginTips();
    }
    click("pbgc_btn_myTimeline");
}

void VBSideBarVC::myTimelineButtonStatusJudgement()
{
    // Chooses the centre button's face: the default head for a guest, the "more" icon while the
    // timeline is showing, and otherwise the member's picture.
    ImageView* face = m_headerIV;
    if (!face)
        return;
    const std::shared_ptr<VBUser> user = VovePortal::share().user();
    if (!VovePortal::share().isLogin() || !user) {
        // A picture still loading would otherwise replace the fixed image when it arrives. The
        // branch for the timeline cancels for the same reason.
        RemoteImage::cancelImageRequestOperation(face);
        face->setImage(Image::named(QStringLiteral("petCreateDefaultHead")));
    } else if (m_homeTabBarCtrl && m_homeTabBarCtrl->selectedIndex() == homeTabIndex_MyTimeline) {
        RemoteImage::cancelImageRequestOperation(face);
        face->setImage(Image::named(QStringLiteral("myTMIconMore")));
    } else {
        RemoteImage::setImageWithURL(face, QUrl(user->icon()));
    }
}

void VBSideBarVC::groupNewsHintJudgement()
{
    // One or more news items show the dot; zero or less hides it and sets the count to 0.
    if (DataCenter::singleton().groupNewsNum() >= 1)
        hasGroupNews();
    else
        noGroupNews();
}

void VBSideBarVC::hasGroupNews()
{
    if (m_newMSGHint4Group)
        m_newMSGHint4Group->setHidden(false);
}

void VBSideBarVC::noGroupNews()
{
    if (m_newMSGHint4Group)
        m_newMSGHint4Group->setHidden(true);
    // The count is cleared along with the dot, or the next groupNewsHintJudgement() would show it
    // again.
    DataCenter::singleton().setGroupNewsNum(0);
}

// --- Media ----------------------------------------------------------------------------------------

void VBSideBarVC::cameraPressedAction()
{
    click("pbgc_btn_xj");
    cameraTrueActionWithDelegate(m_homeTabBarCtrl);
}

void VBSideBarVC::cameraTrueActionWithDelegate(ViewController* screen)
{
    // Remembered before the menu appears, because the menu's buttons report back without saying
    // which screen they were for.
    m_cameraDelegate = screen;
    View* menu = ScreenRegistry::createView(QStringLiteral("VBCameraMenu"));
    if (!menu)
        return;
    menu->setFrame(QRectF(QPointF(0, 0), ShellOverlay::screenSize()));
    // The menu calls its choices on this object, which brings them to the four slots below.
    ScreenRegistry::set(menu, "delegate", QVariant::fromValue<QObject*>(this));
    ShellOverlay::addToAppWindow(menu);
}

// The menu's choices go to the screen it was opened for.
void VBSideBarVC::pictureTakenButtonPressed() { openFor(m_cameraDelegate, VBMediaPicker::Choice::TakePhoto); }

void VBSideBarVC::localAlbumButtonPressed() { openFor(m_cameraDelegate, VBMediaPicker::Choice::AlbumPhoto); }

void VBSideBarVC::localVideoButtonPressed() { openFor(m_cameraDelegate, VBMediaPicker::Choice::AlbumVideo); }

void VBSideBarVC::videoTakenButtonPressed() { openFor(m_cameraDelegate, VBMediaPicker::Choice::TakeVideo); }

void VBSideBarVC::openPhotoLibraryWithDelegate(ViewController* screen)
{
    openFor(screen, VBMediaPicker::Choice::AlbumPhoto);
}

void VBSideBarVC::openCameraToCapturePhotoWithDelegate(ViewController* screen)
{
    openFor(screen, VBMediaPicker::Choice::TakePhoto);
}

void VBSideBarVC::openMovieLibraryWithDelegate(ViewController* screen)
{
    openFor(screen, VBMediaPicker::Choice::AlbumVideo);
}

void VBSideBarVC::openCameraToCaptureVideoWithDelegate(ViewController* screen)
{
    openFor(screen, VBMediaPicker::Choice::TakeVideo);
}

void VBSideBarVC::openFor(ViewController* screen, VBMediaPicker::Choice choice)
{
    // The picker answers much later and names no screen, so the receiver is stored here for
    // photoPicked() and movieFramed(). A second request replaces the first one's screen.
    m_cameraDelegate = screen;
    m_mediaPicker->open(screen, choice);
}

void VBSideBarVC::photoPicked(const Image& photo)
{
    // The next screen is pushed on the asking screen's own stack; without a stack the photo is
    // dropped.
    NavigationController* navi = m_cameraDelegate ? m_cameraDelegate->navigationController() : nullptr;
    if (!navi)
        return;
    if (ViewController* filter = ScreenRegistry::create(QStringLiteral("PhotoFilterViewController"))) {
        // The properties are set before the push, so the filter screen has its picture by the time
        // it is shown.
        ScreenRegistry::set(filter, "image", QVariant::fromValue(photo.pixels()));
        ScreenRegistry::set(filter, "cameraNavi", QVariant::fromValue<QObject*>(navi));
        navi->pushViewController(filter, true);
    }
}

void VBSideBarVC::movieFramed(const QImage& frame, const QUrl& movie)
{
    NavigationController* navi = m_cameraDelegate ? m_cameraDelegate->navigationController() : nullptr;
    // A movie whose first frame cannot be read is not offered for publishing.
    if (!navi || frame.isNull())
        return;
    // Movies skip the filter and go straight to publishing, with the first frame as the still
    // picture and the file's address beside it.
    if (ViewController* publish = ScreenRegistry::create(QStringLiteral("ContentWallPublishVC"))) {
        ScreenRegistry::set(publish, "cameraNavi", QVariant::fromValue<QObject*>(navi));
        ScreenRegistry::set(publish, "isVideo", true);
        ScreenRegistry::set(publish, "img", QVariant::fromValue(frame));
        ScreenRegistry::set(publish, "movieURL", movie);
        navi->pushViewController(publish, true);
    }
}

void VBSideBarVC::imagePickerDidFinishPicking(ImagePicker* picker, const PickedMedia& media)
{
    // This object can serve as a picker's delegate itself; it passes both answers on, so the
    // handling stays in one place.
    m_mediaPicker->imagePickerDidFinishPicking(picker, media);
}

void VBSideBarVC::imagePickerDidCancel(ImagePicker* picker) { m_mediaPicker->imagePickerDidCancel(picker); }
