#pragma once
// The application delegate: puts the client together at launch and reacts to
// what the platform tells the application as a whole (background and
// foreground, the push token, remote and local notifications, addresses
// handed back by the outside libraries, the first location fix).

#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <functional>
#include <memory>

#include "core/shell/CoinPopups.h"
#include "core/shell/VBPoboTipsViews.h"
#include "platform/interaction/Alerts.h"
#include "platform/interaction/Overlay.h"
#include "platform/media/Geocoder.h"
#include "platform/media/LocationManager.h"
#include "platform/screens/Application.h"
#include "platform/screens/Window.h"
#include "platform/vendors/QQClient.h"
#include "platform/vendors/SinaWeibo.h"
#include "platform/vendors/WeChat.h"

class VBSideBarVC;

namespace platform {
class HttpOperation;
using HttpOperationPtr = std::shared_ptr<HttpOperation>;
} // namespace platform

class AppDelegate : public QObject,
                    public platform::ApplicationDelegate,
                    public platform::LocationManagerDelegate,
                    public platform::vendors::WeChatDelegate,
                    public platform::AlertViewDelegate,
                    public PromptRegisterLeadDelegate,
                    public VBPoboOperateTipsViewDelegate {
    Q_OBJECT
public:
    explicit AppDelegate(const QSizeF& screenSize = QSizeF(320, 568), QObject* parent = nullptr);
    ~AppDelegate() override;
    // The one delegate of the process (null before it is made).
    static AppDelegate* shared();
    // Starts what the first frame needs on workers (fonts, pictures); called
    // as early as the screen's scale is known.
    static void prepareFirstFrame();

    platform::Window* window() const { return m_window.get(); }
    VBSideBarVC* sideBar() const;
    platform::vendors::SinaWeibo* sinaweibo() const { return m_sinaweibo; }
    platform::vendors::QQClient* qqClient() const { return m_qqClient; }
    platform::LocationManager* locationManager() const { return m_locationManager; }
    bool canSetLocation() const { return m_canSetLocation; }
    platform::HttpOperationPtr msgRequest() const { return m_msgRequest; }

    // What the publish queue and the video cloud do in the background and
    // foreground; the delegate installs the publish folder's at creation.
    struct PublishHooks {
        // Pauses the first item if it is a video being uploaded; calls back once paused.
        std::function<void(std::function<void()> paused)> videoPauseFirstListItem;
        std::function<void()> videoResumeFirstListItem;
        std::function<void()> videoCloudLogout;
    };
    static void setPublishHooks(PublishHooks hooks);

    // --- Platform callbacks ---------------------------------------------------
    bool didFinishLaunchingWithOptions(platform::Application* app, const platform::LaunchOptions& options) override;
    void applicationDidEnterBackground(platform::Application* app) override;
    void applicationWillEnterForeground(platform::Application* app) override;
    void applicationDidBecomeActive(platform::Application* app) override;
    void didRegisterForRemoteNotificationsWithDeviceToken(platform::Application* app, const QByteArray& token) override;
    void didFailToRegisterForRemoteNotificationsWithError(platform::Application* app, const QString& error) override;
    void didReceiveRemoteNotification(platform::Application* app, const QVariantMap& userInfo) override;
    void didReceiveLocalNotification(platform::Application* app, const platform::LocalNotification& note) override;
    bool handleOpenURL(platform::Application* app, const QUrl& url) override;
    void onSendResponse(const platform::vendors::WeChatSendResponse& response) override;
    void locationManagerDidUpdateToLocation(platform::LocationManager* manager, const platform::Location& newLocation,
                                            const platform::Location& oldLocation) override;

    // --- Own steps -----------------------------------------------------------
    void everyBootNotViewAddAction();
    void everyBootViewAddAction();
    void registerRemoteNotification();
    void analyticsStart();
    void ssoSinaWeib();
    void galaJudgement();
    void pageRefreshIfSeen();
    void videoPauseAndLogout();
    // The rating request's "鼓励一下": the application's page in the store.
    void confirmButtonAction() override;
    // The coin-register lead view's two buttons.
    void registerButtonPressedAction() override;
    void registerSuccessed() {}
    void coinStoreButtonPressedAction() override;
    // Debugging aid: the text in an alert titled "deviceToken".
    static platform::AlertView* deviceTokenAlert(const QString& text);
    // As an alert's delegate: the alert gets a size of 100 x 30 at its origin.
    void willPresentAlertView(platform::AlertView* alert) override;

    // The festival splash key for a "yyyy-MM-dd" date; empty when none.
    static QString galaKeyForDate(const QString& date);
    // "<xxxxxxxx ...>" without its brackets and blanks.
    static QString deviceTokenText(const QString& description);

private:
    void fetchPushMessage(const QVariantMap& userInfo);
    void startLocating(platform::LocationManagerDelegate* delegate);

    std::unique_ptr<platform::Window> m_window;
    QSizeF m_screenSize;
    QPointer<platform::vendors::SinaWeibo> m_sinaweibo;
    QPointer<platform::vendors::QQClient> m_qqClient;
    platform::LocationManager* m_locationManager = nullptr;
    platform::Geocoder* m_geocoder = nullptr;
    platform::HttpOperationPtr m_msgRequest;
    bool m_canSetLocation = false;
    quint64 m_registerRetry = 0;
    quint64 m_backgroundPause = 0; // the pause and logout a second after entering the background
};
