#pragma once
// The application object: its delegate hears the platform's callbacks
// (launch, background and foreground, push registration, remote and local
// notifications, opened addresses); it keeps the state, the icon badge and
// the local notifications, opens addresses, and runs the single-instance
// channel through which a second `bobowo URL` or `bobowo --push JSON`
// hands its address or payload to the running client.
//
// On a desktop the window hidden or minimised is the background.
//
// For app/main.cpp:
//   auto cmd = Application::parseArguments(args);
//   if (Application::handToRunningInstance(cmd).outcome == HandOver::Handed) return 0;
//   Application app;
//   if (!app.listenForOtherLaunches()) return 1;   // the sandbox has its client
//   app.setOwnURLSchemes(...); app.setDelegate(&delegate);
//   ... make the window (Window::makeKeyAndVisible) ...
//   app.launch(cmd.launchOptions());

#include <QDateTime>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace platform::net {
class ChannelServer;
} // namespace platform::net

namespace platform {

class Application;
class Window;

enum class ApplicationState { Active, Inactive, Background };

// What became of an address or payload offered to the running client.
enum class HandOver {
    NoClient, // nobody answers on the sandbox's channel
    Handed,   // the running client took it
    Refused,  // too long, or the running client did not take it (see error)
};
struct HandOverResult {
    HandOver outcome = HandOver::NoClient;
    QString error;
};

enum RemoteNotificationType : int {
    RemoteNotificationTypeNone = 0,
    RemoteNotificationTypeBadge = 1,
    RemoteNotificationTypeSound = 2,
    RemoteNotificationTypeAlert = 4,
};

struct LocalNotification {
    QDateTime fireDate;
    QString alertBody;
    QString alertAction;
    QString soundName;
    int applicationIconBadgeNumber = 0;
    QVariantMap userInfo;
    bool operator==(const LocalNotification&) const = default;
};

struct LaunchOptions {
    std::optional<QVariantMap> remoteNotification;
    std::optional<LocalNotification> localNotification;
    QUrl url;
    QString sourceApplication;
};

class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate();
    virtual bool didFinishLaunchingWithOptions(Application*, const LaunchOptions&) { return true; }
    virtual void applicationDidEnterBackground(Application*) {}
    virtual void applicationWillEnterForeground(Application*) {}
    virtual void applicationDidBecomeActive(Application*) {}
    virtual void applicationWillResignActive(Application*) {}
    virtual void applicationWillTerminate(Application*) {}
    virtual void applicationDidReceiveMemoryWarning(Application*) {}
    // The token is 32 bytes.
    virtual void didRegisterForRemoteNotificationsWithDeviceToken(Application*, const QByteArray& token) {}
    virtual void didFailToRegisterForRemoteNotificationsWithError(Application*, const QString& error) {}
    virtual void didReceiveRemoteNotification(Application*, const QVariantMap& userInfo) {}
    virtual void didReceiveLocalNotification(Application*, const LocalNotification& notification) {}
    virtual bool handleOpenURL(Application*, const QUrl& url) { return false; }
    // By default passes only the address on.
    virtual bool openURL(Application* app, const QUrl& url, const QString& sourceApplication, const QVariant& annotation)
    {
        return handleOpenURL(app, url);
    }
};

// Notification-centre names posted beside the delegate calls.
inline const QString kApplicationDidEnterBackgroundNotification = QStringLiteral("ApplicationDidEnterBackgroundNotification");
inline const QString kApplicationWillEnterForegroundNotification = QStringLiteral("ApplicationWillEnterForegroundNotification");
inline const QString kApplicationDidBecomeActiveNotification = QStringLiteral("ApplicationDidBecomeActiveNotification");
inline const QString kApplicationWillResignActiveNotification = QStringLiteral("ApplicationWillResignActiveNotification");
inline const QString kApplicationDidReceiveMemoryWarningNotification =
    QStringLiteral("ApplicationDidReceiveMemoryWarningNotification");

class Application : public QObject {
    Q_OBJECT
public:
    explicit Application(QObject* parent = nullptr);
    ~Application() override;
    static Application* sharedApplication();

    // --- Start-up ------------------------------------------------------------
    struct CommandLine {
        QUrl url;
        std::optional<QVariantMap> push;
        QString error;  // not empty: the arguments made no sense
        LaunchOptions launchOptions() const;
    };
    // Reads `bobowo [options] [URL]` and `bobowo --push JSON` (program name first).
    static CommandLine parseArguments(const QStringList& arguments);
    // The channel of the running client for this user and data directory.
    static QString instanceChannelName();
    // The longest message the channel carries, its newline included.
    static constexpr qint64 kMaxHandOverBytes = 64 * 1024;
    // A second launch hands its address or payload over. Nothing to hand, or
    // nobody listening: NoClient. A message over the limit is refused before
    // anything is sent, whether or not a client runs.
    static HandOverResult handToRunningInstance(const CommandLine& commandLine, int timeoutMs = 10000);
    // Takes the sandbox for this client; false when another client holds it.
    // Later launches wait for its channel (listenForOtherLaunches) to hand
    // their address or push over.
    bool holdSandbox();
    // Becomes the one running client of the sandbox that later launches hand
    // over to; false when another client holds the sandbox or answers on its
    // channel (nothing is taken over then).
    bool listenForOtherLaunches();
    bool isListening() const;

    // Runs the launch: the delegate's launch call, the options' address and
    // the local notifications that fell due while the client was closed.
    bool launch(const LaunchOptions& options = {});
    // Follows this window's visibility for the background state (the key
    // window by default).
    void watchWindow(QWidget* window);
    void terminate();

    ApplicationDelegate* delegate() const;
    void setDelegate(ApplicationDelegate* delegate);
    ApplicationState applicationState() const { return m_state; }

    // --- Icon badge, status bar ---------------------------------------------
    int applicationIconBadgeNumber() const { return m_badge; }
    void setApplicationIconBadgeNumber(int number);
    bool isNetworkActivityIndicatorVisible() const;
    void setNetworkActivityIndicatorVisible(bool visible);

    // --- Addresses -----------------------------------------------------------
    // http, https and tel go to the system's opener (the browser, the
    // telephone); the client's own schemes come back to the delegate;
    // everything else is refused.
    bool openURL(const QUrl& url);
    bool canOpenURL(const QUrl& url) const;
    // An address the system's opener takes: http, https or tel.
    static bool isExternalScheme(const QUrl& url);
    QStringList ownURLSchemes() const { return m_ownSchemes; }
    void setOwnURLSchemes(const QStringList& schemes);
    // How browser and telephone addresses leave (tests replace the system's opener).
    void setExternalURLOpener(std::function<bool(const QUrl&)> opener) { m_opener = std::move(opener); }

    // --- Push ------------------------------------------------------------------
    void registerForRemoteNotificationTypes(int types);
    int enabledRemoteNotificationTypes() const { return m_pushTypes; }
    // The device's token, made once and kept in the sandbox (empty before).
    static QByteArray storedDeviceToken();
    // "<xxxxxxxx xxxxxxxx ...>" as the platform prints a token.
    static QString deviceTokenDescription(const QByteArray& token);
    // A payload arrived (from the channel, or a test).
    void receiveRemoteNotification(const QVariantMap& payload);
    // A notification the member tapped (what `bobowo --push` hands over): an
    // active client resigns active, gets it, and becomes active again.
    void receiveTappedNotification(const QVariantMap& payload);

    // --- Local notifications ----------------------------------------------------
    void scheduleLocalNotification(const LocalNotification& notification);
    void presentLocalNotificationNow(const LocalNotification& notification);
    void cancelAllLocalNotifications();
    QList<LocalNotification> scheduledLocalNotifications() const;

    void simulateMemoryWarning();

Q_SIGNALS:
    void applicationStateChanged(ApplicationState state);
    void applicationIconBadgeNumberChanged(int number);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setState(ApplicationState state);
    void becomeActive();
    void resignActive();
    void updateStateFromWindow();
    void enterBackground();
    void enterForeground();
    void handleIncomingMessage(const QByteArray& line);
    void handleIncomingURL(const QUrl& url, const QString& source);
    void loadLocalNotifications();
    void saveLocalNotifications() const;
    void armLocalNotificationTimer();
    void fireDueLocalNotifications();
    // The local notifications now due, taken off the stored list.
    QList<LocalNotification> takeDueLocalNotifications();
    QString localNotificationsPath() const;

    QPointer<QObject> m_delegateObject;
    ApplicationDelegate* m_delegate = nullptr;
    bool m_delegateIsObject = false;
    ApplicationState m_state = ApplicationState::Inactive;
    bool m_launched = false;
    bool m_terminated = false;
    int m_badge = 0;
    QStringList m_ownSchemes;
    std::function<bool(const QUrl&)> m_opener;
    int m_pushTypes = 0;
    std::unique_ptr<net::ChannelServer> m_server;
    int m_instanceLockFd = -1;  // the sandbox lock, held while open
    QPointer<QWidget> m_watched;
    QList<LocalNotification> m_local;
    quint64 m_localTimer = 0;
};

} // namespace platform
