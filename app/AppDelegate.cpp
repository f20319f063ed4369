/*
 * Starts the application, owns its window and answers the system's calls about background, push,
 * local notifications, opened addresses and location. The constructor wires the shared services,
 * then the launch restores the member, builds the window with the side bar as its root and lays
 * the opening door over it. The work of each start is split in two: one half needs no view and
 * runs before the window exists, the other needs the side bar and the window; a return to the
 * foreground runs both again. Replies and timers arrive later through shared singletons, so they
 * check that the delegate still lives.
 */
#include "app/AppDelegate.h"

#include "accounts/AccountsScreens.h"
#include "accounts/login/SinaWeiboSession.h"

#include "app/AppUpdateCheck.h"
#include "app/PushNotificationModule.h"
#include "app/TouchMarkerView.h"
#include "app/VBDoorOpenningView.h"
#include "app/VBGalaView.h"
#include "core/location/LocationController.h"
#include "core/net/NetLayer.h"
#include "core/net/NetLayer_Coin.h"
#include "core/net/NetOperation.h"
#include "core/session/BNDB.h"
#include "core/session/CoreHooks.h"
#include "core/session/DataCenter.h"
#include "core/session/FoundationCategories.h"
#include "core/session/VBMyCoinDetail.h"
#include "core/session/VBUserStoreEntity.h"
#include "core/session/VovePortal.h"
#include "core/shell/ImageCache.h"
#include "core/shell/PromptManager.h"
#include "core/shell/ScreenRegistry.h"
#include "core/shell/VBSideBarVC.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/FirstFrame.h"
#include "platform/foundation/Http.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Values.h"
#include "platform/screens/TabBarController.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/vendors/Analytics.h"
#include "publish/VBPublishModel.h"
#include "publish/VBVideoModel.h"
#include "platform/vendors/OutsideConfig.h"

#include <QJsonDocument>
#include <QRegularExpression>

namespace {

// Does not own the delegate: the constructor sets it and the destructor clears it.
AppDelegate* g_shared = nullptr;

// One set of hooks for the whole process, created at first use. Each hook may be empty, so callers
// test it before the call.
AppDelegate::PublishHooks& publishHooks()
{
    static AppDelegate::PublishHooks hooks;
    return hooks;
}

// The version fills the placeholder, so a new version starts with its own count and its own flag.
const QString kBootCountKey = QStringLiteral("KEY_APP_BOOT_COUNT %1");
const QString kEncourageKey = QStringLiteral("KEY_APP_ENCOURAGE_DISPLAYED %1");
const QString kLocateSuccess = QStringLiteral("NOTE_LOCATE_SUCESS");

// The coin reset goes through the application's own local notifications, so
// that one scheduled before the client closed still fires after a restart.
class ApplicationNotificationScheduler : public LocalNotificationScheduler {
public:
    void cancelAllLocalNotifications() override
    {
        if (auto* app = platform::Application::sharedApplication())
            app->cancelAllLocalNotifications();
    }
    // Returns 0 when there is no application to schedule with. Otherwise the ids count up from 1;
    // they are not passed on to the application, so cancelling works for all notifications at
    // once.
    quint64 scheduleLocalNotification(const QDateTime& fireDate, const QVariantMap& userInfo) override
    {
        auto* app = platform::Application::sharedApplication();
        if (!app)
            return 0;
        platform::LocalNotification note;
        note.fireDate = fireDate;
        note.userInfo = userInfo;
        app->scheduleLocalNotification(note);
        return ++m_next;
    }

private:
    quint64 m_next = 0;
};

} // namespace

AppDelegate::AppDelegate(const QSizeF& screenSize, QObject* parent) : QObject(parent), m_screenSize(screenSize)
{
    g_shared = this;
    // The screen size and the core services are set up here, before the launch builds any screen.
    DataCenter::setScreenSize(screenSize);
    NetLayer::installCoreServices();
    VBUtility::installImageCache();
    PromptManager::installAsCorePrompts();
    // In the background a video being uploaded pauses, then the video cloud
    // is left; back in the foreground the upload goes on.
    setPublishHooks({VBPublishModel::videoPauseFirstListItemSuccess, VBPublishModel::videoResumeFirstListItem,
                     [] { VBVideoModel::singleton().VCOPLogoutSuccess({}); }});
    setLocalNotificationScheduler(std::make_shared<ApplicationNotificationScheduler>());

    m_locationManager = new platform::LocationManager(this);
    m_locationManager->setDesiredAccuracy(platform::LocationManager::kAccuracyHundredMeters);
    m_locationManager->setDistanceFilter(1.0);
    LocationController::setAppLocationManager(m_locationManager);
    m_geocoder = new platform::Geocoder(this);
    // The provider is kept by NetLayer and may be asked after the manager is gone; the guarded
    // pointer then reads as null.
    QPointer<platform::LocationManager> manager(m_locationManager);
    NetLayer::setLocationProvider([manager]() -> std::optional<NetLayer::Coordinate> {
        // Without a first position there is no coordinate at all, which callers can tell apart
        // from 0, 0.
        if (!manager || !manager->location())
            return std::nullopt;
        const auto c = manager->location()->coordinate;
        return NetLayer::Coordinate{c.latitude, c.longitude};
    });
}

AppDelegate::~AppDelegate()
{
    // The pending request and both timers are stopped first, so that none of them fires while the
    // rest is taken down.
    NetOperation::cancelSlot(m_msgRequest);
    platform::Clock::cancel(m_registerRetry);
    platform::Clock::cancel(m_backgroundPause);
    // The hooks that were handed to longer-living services are withdrawn before the objects behind
    // them go.
    NetLayer::setLocationProvider({});
    setLocalNotificationScheduler(nullptr);
    VBUserStoreEntity::services().toMyTimeline = {};
    // Screens go before the delegate's services.
    platform::setDefaultOverlayWindow(nullptr);
    // The shared pointers to the window are cleared before the window itself is destroyed, so
    // nobody can reach it through them halfway.
    DataCenter::setAppWindow(nullptr);
    m_window.reset();
    // Cleared last, so screens that close with the window can still reach shared(). The test
    // leaves a newer delegate's entry alone.
    if (g_shared == this)
        g_shared = nullptr;
}

AppDelegate* AppDelegate::shared() { return g_shared; }

// Null before the launch has made the window, or when its root is another screen; callers have to
// check.
VBSideBarVC* AppDelegate::sideBar() const
{
    return m_window ? qobject_cast<VBSideBarVC*>(m_window->rootViewController()) : nullptr;
}

void AppDelegate::setPublishHooks(PublishHooks hooks) { publishHooks() = std::move(hooks); }

// --- Launch ----------------------------------------------------------------------

void AppDelegate::prepareFirstFrame()
{
    // The font list and the door, the one picture of the first frame, are
    // read on workers while the start goes on; the pictures of the screens
    // under the door are decoded once the frame is up.
    platform::Font::prepareInBackground();
    platform::Image::prefetchNamed({QStringLiteral("door.png")});
    platform::Image::setDecodeAfterFirstFrame(true);
}

bool AppDelegate::didFinishLaunchingWithOptions(platform::Application* app, const platform::LaunchOptions& options)
{
    // The table has to exist before the current member can be read back from it, and the member is
    // restored before the first requests go out.
    BNDB::createTableIfNotExistsViaEntityClass(VBUserStoreEntity::staticClassInfo());
    VBUserStoreEntity::recoverDatabaseCurrentUser();
    everyBootNotViewAddAction();

    m_window = std::make_unique<platform::Window>(QRectF(QPointF(0, 0), m_screenSize));
    m_window->setNetworkActivityFollowsRequests(true);
    // Made known before any screen is built, since galaJudgement and others look the window up
    // through DataCenter.
    DataCenter::setAppWindow(m_window.get());
    // Alerts and action sheets are laid over the application window.
    platform::setDefaultOverlayWindow(m_window.get());
    analyticsStart();
    m_window->setRootViewController(new VBSideBarVC);
    // The login gate presents the login screen over the side bar, a switch of
    // stored account ends on the member's own timeline, and the outside
    // libraries show their pages in our web view.
    installAccountsServices();
    m_window->makeKeyAndVisible();
    if (app)
        app->watchWindow(m_window.get());
    // Laid over the window after the root screen is in place, so the side bar is built beneath the
    // door.
    m_window->addOverlay(new VBDoorOpenningView);

    // Its answer is an alert over the home screen: asked once the first
    // frame is up.
    platform::first_frame::whenShown(this, [] { AppUpdateCheck::check(); });
    ssoSinaWeib();
    platform::vendors::WeChatClient::instance()->registerApp(
        platform::Settings::instance().outside(QStringLiteral("wechatAppId")));
    ::TouchMarkerView::setShowsAlways(true);
    // A start from a tapped push brings the notification in the options; it takes the same way as
    // one that arrives later, including the test for an active application.
    if (options.remoteNotification)
        didReceiveRemoteNotification(app, *options.remoteNotification);
    // Comes last because it needs the side bar as root and the window in DataCenter.
    everyBootViewAddAction();
    return true;
}

void AppDelegate::everyBootNotViewAddAction()
{
    // The steps are chained: the coin request starts when the member's information is there, and
    // the login reward prompt follows the coin answer.
    NetLayer::userInfoRequestComplete(
        [] { NetLayer_Coin::firstCoinDetailOrConfigRequestComplete([] { PromptManager::showCoinLoginRewardPromptView(); }); },
        {});
    startLocating(this);
    registerRemoteNotification();
    // Opening the application counts as having seen the notifications, so the number on the icon
    // goes back to 0.
    if (auto* app = platform::Application::sharedApplication())
        app->setApplicationIconBadgeNumber(0);
    // Counterpart of the call that stops this timer when the application goes to the background.
    NetLayer_Coin::resetOnlineDurationTimer();
    VBUtility::nativeCacheCompatible();
}

void AppDelegate::everyBootViewAddAction()
{
    galaJudgement();
    // Both hints live on the side bar, so they are left out when there is none.
    if (VBSideBarVC* bar = sideBar()) {
        bar->groupNewsHintJudgement();
        bar->myTimelineButtonStatusJudgement();
    }

    auto& defaults = platform::UserDefaults::standard();
    const QString version = VBUtility::versionShort();
    // Once the request for a rating has been shown for this version, the starts are no longer
    // counted.
    if (defaults.boolForKey(kEncourageKey.arg(version)))
        return;
    const qint64 count = defaults.integerForKey(kBootCountKey.arg(version));
    defaults.setObject(kBootCountKey.arg(version), count + 1);
    // count is the value before this start was added. Beginning at 0, the fifth run reads 4,
    // stores 5 and shows the tips; earlier runs stop here. Returns to the foreground count as well
    // as launches.
    if (count != 4)
        return;
    // The flag is stored before the tips are made, so they are not shown a second time for this
    // version whatever the member answers.
    defaults.setObject(kEncourageKey.arg(version), true);
    auto* tips = VBPoboOperateTipsView::operateTipsWithText(
        QStringLiteral("亲，给啵啵窝⭐⭐⭐⭐⭐评价，作为爱的鼓励吧！啵啵窝会继续努力的哟！"), QStringLiteral("下次吧"),
        QStringLiteral("鼓励一下"), this);
    if (tips && tips->tipsLab()) {
        platform::Label* label = tips->tipsLab();
        QRectF frame = label->frame();
        // The label gets 10 more units on each side, and the runs of four spaces are taken out so
        // that the long text reads as one left-aligned paragraph.
        label->setFrame(frame.adjusted(-10, 0, 10, 0));
        label->setText(label->text().remove(QStringLiteral("    ")));
        label->setTextAlignment(platform::TextAlignment::Left);
    }
}

// Called at every start and again by the retry after a failed registration.
void AppDelegate::registerRemoteNotification()
{
    if (auto* app = platform::Application::sharedApplication())
        app->registerForRemoteNotificationTypes(platform::RemoteNotificationTypeBadge | platform::RemoteNotificationTypeSound
                                                | platform::RemoteNotificationTypeAlert);
}

void AppDelegate::analyticsStart()
{
    const auto& settings = platform::Settings::instance();
    auto* analytics = platform::vendors::Analytics::instance();
    analytics->start(settings.outside(QStringLiteral("analyticsKey")), 7,
                     settings.outside(QStringLiteral("analyticsChannel")), platform::Bundle::versionShort(), true);
    analytics->updateOnlineConfig();
}

void AppDelegate::ssoSinaWeib()
{
    // The outside libraries' stand-ins answer beside the service unless the
    // settings name a place of their own.
    if (platform::Settings::instance().outside(QStringLiteral("endpointBase")).isEmpty()
        && !DataCenter::singleton().baseUrlString().isEmpty())
        platform::vendors::setOutsideBaseUrl(QUrl(DataCenter::singleton().baseUrlString()));
    m_qqClient = platform::vendors::QQClient::sharedClient();
    m_sinaweibo = platform::vendors::SinaWeibo::shareSinaWeibo();
    // Puts the stored login back into the shared client, so the member need not sign in to Weibo
    // again after a restart.
    if (m_sinaweibo)
        SinaWeiboSession::restoreAuthData(*m_sinaweibo);
}

// Expects yyyy-MM-dd. Full dates are tried first and hold for one year only; then the month and
// day at the end are compared, so 2014-05-01 and 2015-05-01 both give Gala0501. Any other day
// gives an empty text.
QString AppDelegate::galaKeyForDate(const QString& date)
{
    static const QList<QPair<QString, QString>> exact = {
        {QStringLiteral("2013-11-11"), QStringLiteral("GuangGuiJie")},
        {QStringLiteral("2013-12-25"), QStringLiteral("ShengDan")},
        {QStringLiteral("2014-01-01"), QStringLiteral("YuanDan")},
        {QStringLiteral("2014-01-31"), QStringLiteral("happyNewYear")},
        {QStringLiteral("2014-02-14"), QStringLiteral("loveDay")},
    };
    static const QList<QPair<QString, QString>> yearly = {
        {QStringLiteral("03-08"), QStringLiteral("Gala0308")},
        {QStringLiteral("05-01"), QStringLiteral("Gala0501")},
        {QStringLiteral("05-04"), QStringLiteral("Gala0504")},
        {QStringLiteral("06-01"), QStringLiteral("Gala0601")},
    };
    for (const auto& [day, key] : exact)
        if (date == day)
            return key;
    for (const auto& [suffix, key] : yearly)
        if (date.endsWith(suffix))
            return key;
    return {};
}

// The key serves twice: as the name of the picture and as the flag in the user defaults that keeps
// the view from being shown. This method only reads the flag.
void AppDelegate::galaJudgement()
{
    const QString key = galaKeyForDate(platform::Clock::now().toLocalTime().toString(QStringLiteral("yyyy-MM-dd")));
    if (key.isEmpty() || platform::UserDefaults::standard().boolForKey(key))
        return;
    // The view is placed in the middle of the window, so without a window nothing is shown.
    auto* window = qobject_cast<platform::Window*>(DataCenter::appWindow());
    if (!window)
        return;
    auto* gala = new VBGalaView;
    gala->setImageName(key);
    gala->setCenter(QPointF(window->width() / 2, window->height() / 2));
    window->addOverlay(gala);
}

void AppDelegate::pageRefreshIfSeen()
{
    QObject* current = BNPointers::singleton().currentVC();
    // The class must match exactly: a screen derived from the wall is not refreshed.
    if (ScreenRegistry::isExactly(current, "ContentWallVC")) {
        ScreenRegistry::call(current, "refresh");
        return;
    }
    if (ScreenRegistry::isExactly(current, "VBMyGroupDynamicVC") || ScreenRegistry::isExactly(current, "VBMyGroupVC")
        || ScreenRegistry::isExactly(current, "VBAllGroupsVC")) {
        // The three group screens are not refreshed directly; the root of the group tab is told
        // that it is being entered. The size test keeps at() within the list.
        auto* tabs = qobject_cast<platform::TabBarController*>(BNPointers::singleton().homeTabBarCtrl());
        if (tabs && tabs->viewControllers().size() > VBSideBarVC::homeTabIndex_Group)
            ScreenRegistry::call(tabs->viewControllers().at(VBSideBarVC::homeTabIndex_Group), "everyEnterPage");
    }
}

void AppDelegate::videoPauseAndLogout()
{
    const PublishHooks& hooks = publishHooks();
    // Without a pause hook nothing happens, not even the logout, because the logout only follows a
    // finished pause.
    if (!hooks.videoPauseFirstListItem)
        return;
    hooks.videoPauseFirstListItem([] {
        // The hooks are read again here, as they may have been replaced while the pause was under
        // way.
        if (publishHooks().videoCloudLogout)
            publishHooks().videoCloudLogout();
    });
}

void AppDelegate::confirmButtonAction()
{
    const QUrl store(platform::Settings::instance().outside(QStringLiteral("appStoreUrl")));
    // A missing or malformed address in the settings is ignored instead of being opened.
    if (auto* app = platform::Application::sharedApplication(); app && store.isValid())
        app->openURL(store);
}

void AppDelegate::registerButtonPressedAction()
{
    // Runs the login and has registerSuccessed called on this delegate afterwards.
    VovePortal::share().loginConfigDelegate(LoginCallback(this, &AppDelegate::registerSuccessed));
}

platform::AlertView* AppDelegate::deviceTokenAlert(const QString& text)
{
    auto* alert = new platform::AlertView(QStringLiteral("deviceToken"), text, nullptr, QStringLiteral("确定"), {});
    alert->show();
    return alert;
}

void AppDelegate::willPresentAlertView(platform::AlertView* alert)
{
    // Keeps the upper left corner and sets a fixed size of 100 by 30.
    if (alert)
        alert->setFrame(QRectF(alert->frame().topLeft(), QSizeF(100, 30)));
}

void AppDelegate::coinStoreButtonPressedAction()
{
    if (VBSideBarVC* bar = sideBar())
        bar->selectSideBarTabBarIndex(VBSideBarVC::sideTabIndex_Store);
}

// --- Background and foreground -------------------------------------------------

void AppDelegate::applicationDidEnterBackground(platform::Application*)
{
    QPointer<AppDelegate> self(this);
    // A second call replaces the waiting timer, so at most one pause is pending.
    platform::Clock::cancel(m_backgroundPause);
    // The clock counts in microseconds: 1000000 is one second from now.
    m_backgroundPause = platform::Clock::callAt(platform::Clock::nowUs() + 1000000, [self] {
        if (!self)
            return;
        // The id is spent once the timer has fired; 0 keeps later calls from cancelling a timer
        // that is no longer this one.
        self->m_backgroundPause = 0;
        self->videoPauseAndLogout();
    });
    NetLayer_Coin::invalidateOnlineDurationTimer();
}

void AppDelegate::applicationWillEnterForeground(platform::Application*)
{
    // Back within the second: the upload never pauses, so it goes on as it was.
    platform::Clock::cancel(m_backgroundPause);
    m_backgroundPause = 0;
    if (platform::LocationManager::locationServicesEnabled()) {
        auto* nearby = dynamic_cast<platform::LocationManagerDelegate*>(BNPointers::singleton().nearbyVC());
        startLocating(nearby ? nearby : static_cast<platform::LocationManagerDelegate*>(this));
        platform::NotificationCenter::defaultCenter().post(kLocateSuccess);
    }
    AppUpdateCheck::check();
    // Asked on each return, whether or not the delayed pause had time to run.
    if (publishHooks().videoResumeFirstListItem)
        publishHooks().videoResumeFirstListItem();
    everyBootNotViewAddAction();
    pageRefreshIfSeen();
    // Both halves of the start work run again, so a return also counts towards the request for a
    // rating and may show the picture of the day.
    everyBootViewAddAction();
}

void AppDelegate::applicationDidBecomeActive(platform::Application*)
{
    if (m_sinaweibo)
        m_sinaweibo->applicationDidBecomeActive();
    // fetchPushMessage makes the same call when the text of a message arrives, so a note is
    // handled from either side.
    PushNotificationModule::remoteNoteResponse();
}

// --- Push --------------------------------------------------------------------------

QString AppDelegate::deviceTokenText(const QString& description)
{
    // Drops the first and last character and the spaces: "<12ab 34cd>" becomes "12ab34cd". An
    // empty text stays empty.
    return description.mid(1, description.size() - 2).remove(QLatin1Char(' '));
}

void AppDelegate::didRegisterForRemoteNotificationsWithDeviceToken(platform::Application*, const QByteArray& token)
{
    DataCenter::singleton().setDeviceToken(deviceTokenText(platform::Application::deviceTokenDescription(token)));
}

void AppDelegate::didFailToRegisterForRemoteNotificationsWithError(platform::Application*, const QString&)
{
    QPointer<AppDelegate> self(this);
    // Tries again after ten seconds. A further failure comes back here and sets the next try.
    m_registerRetry = platform::Clock::callAt(platform::Clock::nowUs() + 10 * 1000000LL, [self] {
        if (!self)
            return;
        self->m_registerRetry = 0;
        self->registerRemoteNotification();
    });
}

void AppDelegate::didReceiveRemoteNotification(platform::Application* app, const QVariantMap& userInfo)
{
    // While the application is in use, a push is ignored and no message is fetched.
    if (app && app->applicationState() == platform::ApplicationState::Active)
        return;
    fetchPushMessage(userInfo);
}

void AppDelegate::fetchPushMessage(const QVariantMap& userInfo)
{
    // Nested lookups on missing keys give empty values, so a push without aps or sound sets an
    // empty sound.
    DataCenter::singleton().setSoundTypeForRemoteNote(
        userInfo.value(QStringLiteral("aps")).toMap().value(QStringLiteral("sound")).toString());
    QVariantMap params;
    platform::setObject2(params, QStringLiteral("msgId"), userInfo.value(QStringLiteral("msgId")));
    // Only the newest push counts: a request still running for an earlier one is dropped.
    NetOperation::cancelSlot(m_msgRequest);
    QPointer<AppDelegate> self(this);
    m_msgRequest = NetOperation::operationStartImmediatelyWithPath(
        QStringLiteral("common/pushMsg"), params,
        [self](platform::HttpOperation& op, const auto& reply, qint64) {
            // A reply is taken only from the request that is still the current one; an answer to a
            // replaced request ends here.
            if (!self || self->m_msgRequest.get() != &op)
                return;
            const QVariant data = QVariant(reply).toMap().value(QStringLiteral("data"));
            // The message is a JSON text; an object sent as is reads the same.
            QString text = data.toString();
            // A map gives an empty string through toString, so it is written out as compact JSON
            // instead.
            if (data.typeId() == QMetaType::QVariantMap)
                text = QString::fromUtf8(QJsonDocument::fromVariant(data).toJson(QJsonDocument::Compact));
            // The text is stored before the response runs, so the response finds the new message.
            // A failed request leaves the stored text as it was.
            DataCenter::singleton().setRemoteNote(text);
            PushNotificationModule::remoteNoteResponse();
        },
        {});
}

void AppDelegate::didReceiveLocalNotification(platform::Application*, const platform::LocalNotification& note)
{
    // Only the coin timer's notification is handled; any other local notification is ignored.
    if (note.userInfo.value(QStringLiteral("LocalNoteType")).toString() != QLatin1String("UserCoinTimeExpired"))
        return;
    if (auto detail = VovePortal::share().currentCoinDetail())
        detail->reset();
}

// --- Outside libraries --------------------------------------------------------------

bool AppDelegate::handleOpenURL(platform::Application*, const QUrl& url)
{
    // Each library gets only the addresses of its own registered scheme.
    auto* wechat = platform::vendors::WeChatClient::instance();
    // QUrl gives the scheme in lower case, so the app id is lowered as well; otherwise an id with
    // capital letters would never match.
    if (wechat->isRegistered() && url.scheme() == wechat->appId().toLower())
        return wechat->handleOpenURL(url, this);
    if (m_sinaweibo && url.scheme() == m_sinaweibo->ssoCallbackScheme())
        return m_sinaweibo->handleOpenURL(url);
    if (m_qqClient && m_qqClient->canHandleOpenURL(url))
        return m_qqClient->handleOpenURL(url);
    // False tells the caller that none of the libraries took the address.
    return false;
}

void AppDelegate::onSendResponse(const platform::vendors::WeChatSendResponse& response)
{
    DataCenter& dc = DataCenter::singleton();
    if (response.errCode != 0) {
        // A later share is not judged against this one's owner.
        dc.setContentWoID(QVariant());
        dc.setWXShareTopicID(QVariant());
        dc.setWXSharePicID(QVariant());
        return;
    }
    // The prompt needs the owner of the shared content, so it comes before that id is cleared.
    PromptManager::showSharePromptViewWithContentWoID(dc.contentWoID());
    dc.setContentWoID(QVariant());
    // Share counters on screen rise only now that the message went out.
    platform::NotificationCenter::defaultCenter().post(
        kNoteWXShareSent, nullptr, {{QStringLiteral("picId"), dc.WXSharePicID()}, {QStringLiteral("topicId"), dc.WXShareTopicID()}});
    // Only this share's ids go: a share handed to WeChat while the count
    // was on its way (the same post again, maybe) keeps its own.
    const QVariant topicId = dc.WXShareTopicID();
    // Copies of both ids are kept, because a new share may overwrite the shared ones before the
    // count is answered.
    const QVariant picId = dc.WXSharePicID();
    auto clear = [topicId, picId] {
        DataCenter& now = DataCenter::singleton();
        // Nothing is cleared while a WeChat dialog is open or when the ids have changed. If topic
        // 7 was counted and topic 8 has been shared since, 8 stays.
        if (platform::vendors::WeChatClient::instance()->pendingDialog() || now.WXShareTopicID() != topicId ||
            now.WXSharePicID() != picId)
            return;
        now.setWXShareTopicID(QVariant());
        now.setWXSharePicID(QVariant());
    };
    // The same clean-up runs after success and after failure, so a failed count does not leave old
    // ids behind.
    NetLayer_Coin::shareTimesAddRequestWithTopicID(topicId, picId, 4, clear, clear);
}

// --- Location ---------------------------------------------------------------------

void AppDelegate::startLocating(platform::LocationManagerDelegate* delegate)
{
    // With the location services off, neither the delegate nor the flag changes.
    if (!platform::LocationManager::locationServicesEnabled())
        return;
    m_locationManager->setDelegate(delegate);
    // Opens the way for one position; the first one that arrives closes it again.
    m_canSetLocation = true;
    m_locationManager->startUpdatingLocation();
}

void AppDelegate::locationManagerDidUpdateToLocation(platform::LocationManager* manager,
                                                     const platform::Location& newLocation, const platform::Location&)
{
    // The manager may deliver more positions before it stops; those after the first are dropped
    // here.
    if (!m_canSetLocation)
        return;
    m_canSetLocation = false;
    manager->stopUpdatingLocation();
    m_geocoder->reverseGeocodeLocation(newLocation,
                                       [](const QList<platform::Placemark>& places, const auto&) {
                                           // Each place overwrites the one before, so with several
                                           // results the last one names the city. With none, the
                                           // old name stays.
                                           for (const platform::Placemark& place : places)
                                               DataCenter::singleton().setLocatedCityName(place.administrativeArea);
                                       });
    NetLayer::setUserLocationSuccess({});
    // Sent without waiting for the geocoder, so listeners can count on the position but not yet on
    // a new city name.
    platform::NotificationCenter::defaultCenter().post(kLocateSuccess);
}
