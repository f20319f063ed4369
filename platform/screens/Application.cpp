/*
 * Drives the client's life cycle: it turns window and focus changes, addresses, pushes and due
 * local notifications into delegate calls and notification center posts. A second process hands
 * its address or push as one JSON line to the process that holds the sandbox lock, which handles
 * it as if it had arrived there. State changes from windows and focus are ignored until launch()
 * has run, and so is the timer for local notifications. The delegate is looked up anew before
 * nearly every call, because a callback may replace or destroy it. The list of local notifications
 * lives in memory and is written to the sandbox whenever it changes.
 */
#include "platform/screens/Application.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QSysInfo>
#include <QTimer>
#include <QWidget>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NetModule.h"
#include "platform/foundation/Sandbox.h"
#include "platform/screens/Window.h"

namespace platform {

namespace {

// The QPointer turns null by itself when the application object is destroyed, so
// sharedApplication() never returns a dangling pointer.
QPointer<Application>& sharedSlot()
{
    static QPointer<Application> app;
    return app;
}

// A handed-over message is one line of JSON; anything longer is not ours.
constexpr qint64 kMaxMessageBytes = Application::kMaxHandOverBytes;

// Creates the folder on every call, so those who write the token or the notification list need not
// check for it.
QString libraryPath()
{
    const QString path = Sandbox::root() + QStringLiteral("/Library");
    QDir().mkpath(path);
    return path;
}

QString tokenPath()
{
    return libraryPath() + QStringLiteral("/push-device-token");
}

// A notification without a fire date is stored with 0, which fromJson() reads back as no date.
QJsonObject toJson(const LocalNotification& n)
{
    QJsonObject o;
    o.insert(QStringLiteral("fireDate"), n.fireDate.isValid() ? n.fireDate.toMSecsSinceEpoch() : 0);
    o.insert(QStringLiteral("alertBody"), n.alertBody);
    o.insert(QStringLiteral("alertAction"), n.alertAction);
    o.insert(QStringLiteral("soundName"), n.soundName);
    o.insert(QStringLiteral("badge"), n.applicationIconBadgeNumber);
    o.insert(QStringLiteral("userInfo"), QJsonObject::fromVariantMap(n.userInfo));
    return o;
}

LocalNotification fromJson(const QJsonObject& o)
{
    LocalNotification n;
    // JSON numbers arrive as doubles. Present dates are about 1.7e12 milliseconds, far below 2^53,
    // so the conversion loses nothing.
    const qint64 ms = qint64(o.value(QStringLiteral("fireDate")).toDouble());
    if (ms > 0)
        n.fireDate = QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
    n.alertBody = o.value(QStringLiteral("alertBody")).toString();
    n.alertAction = o.value(QStringLiteral("alertAction")).toString();
    n.soundName = o.value(QStringLiteral("soundName")).toString();
    n.applicationIconBadgeNumber = o.value(QStringLiteral("badge")).toInt();
    n.userInfo = o.value(QStringLiteral("userInfo")).toObject().toVariantMap();
    return n;
}

// A notification without a fire date counts as due at once.
bool isDue(const LocalNotification& n, qint64 nowMs)
{
    return !n.fireDate.isValid() || n.fireDate.toMSecsSinceEpoch() <= nowMs;
}

} // namespace

ApplicationDelegate::~ApplicationDelegate() = default;

Application::Application(QObject* parent) : QObject(parent)
{
    // The object made last takes the slot; the destructor clears it only if it still holds this
    // object.
    sharedSlot() = this;
    m_opener = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    if (auto* core = QCoreApplication::instance())
        connect(core, &QCoreApplication::aboutToQuit, this, &Application::terminate);
    // The cast gives null under a plain QCoreApplication, and then there is no focus to follow.
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        // Moves between Active and Inactive only. Going to and from Background is left to
        // updateStateFromWindow(), which looks at the window itself.
        connect(gui, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
            // Focus moving away makes the client inactive, not background.
            if (!m_launched || m_state == ApplicationState::Background)
                return;
            if (s == Qt::ApplicationActive && m_state == ApplicationState::Inactive)
                becomeActive();
            else if (s == Qt::ApplicationInactive && m_state == ApplicationState::Active)
                resignActive();
        });
    }
    // Only fills the list. No timer is armed before launch(), which first takes out what fell due
    // while the client was closed.
    loadLocalNotifications();
}

Application::~Application()
{
    // The server goes while the lock is still held. Otherwise another client could take the lock,
    // find this channel still answering and give up in listenForOtherLaunches().
    m_server.reset();
    // Closing the descriptor releases the lock.
    if (m_instanceLockFd >= 0)
        ::close(m_instanceLockFd);
    if (m_localTimer)
        Clock::cancel(m_localTimer);
    if (sharedSlot() == this)
        sharedSlot() = nullptr;
}

Application* Application::sharedApplication()
{
    return sharedSlot().data();
}

ApplicationDelegate* Application::delegate() const
{
    // A delegate that was a QObject and has since been destroyed reads as null here. One that is
    // not a QObject cannot be tracked, so it must stay alive until setDelegate() replaces it.
    if (m_delegateIsObject && !m_delegateObject)
        return nullptr;
    return m_delegate;
}

void Application::setDelegate(ApplicationDelegate* delegate)
{
    m_delegate = delegate;
    // A cross-cast: the delegate interface need not derive from QObject. For a null delegate it
    // gives null, and delegate() then returns the null m_delegate.
    m_delegateObject = dynamic_cast<QObject*>(delegate);
    m_delegateIsObject = m_delegateObject != nullptr;
}

void Application::becomeActive()
{
    // The state changes before the delegate is told, so it already sees Active. resignActive()
    // does the reverse: the delegate and the observers are told while the state is still Active.
    setState(ApplicationState::Active);
    if (ApplicationDelegate* d = delegate())
        d->applicationDidBecomeActive(this);
    NotificationCenter::defaultCenter().post(kApplicationDidBecomeActiveNotification, this);
}

void Application::resignActive()
{
    if (ApplicationDelegate* d = delegate())
        d->applicationWillResignActive(this);
    NotificationCenter::defaultCenter().post(kApplicationWillResignActiveNotification, this);
    setState(ApplicationState::Inactive);
}

void Application::setState(ApplicationState state)
{
    // Setting the same state again emits no signal.
    if (m_state == state)
        return;
    m_state = state;
    Q_EMIT applicationStateChanged(state);
}

// --- Command line and the single-instance channel ----------------------------------

Application::CommandLine Application::parseArguments(const QStringList& arguments)
{
    CommandLine out;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QStringLiteral("--push")) {
            if (i + 1 >= arguments.size()) {
                out.error = QStringLiteral("--push needs a JSON payload");
                return out;
            }
            QJsonParseError err;
            // The increment consumes the payload, so the loop does not look at it again as an
            // argument of its own.
            const QJsonDocument doc = QJsonDocument::fromJson(arguments[++i].toUtf8(), &err);
            if (err.error != QJsonParseError::NoError || !doc.isObject()) {
                out.error = QStringLiteral("--push payload is not a JSON object");
                return out;
            }
            out.push = doc.object().toVariantMap();
        } else if (a.startsWith(QLatin1Char('-'))) {
            // Options of the executable itself (and their values) are not ours.
            if (!a.contains(QLatin1Char('=')) && i + 1 < arguments.size() && !arguments[i + 1].startsWith('-')
                && !arguments[i + 1].contains(QStringLiteral("://")))
                ++i;
        } else if (a.contains(QLatin1Char(':'))) {
            const QUrl url(a, QUrl::StrictMode);
            if (url.isValid() && !url.scheme().isEmpty())
                out.url = url;
            else
                out.error = QStringLiteral("not an address: ") + a;
        }
    }
    return out;
}

LaunchOptions Application::CommandLine::launchOptions() const
{
    LaunchOptions o;
    o.url = url;
    o.remoteNotification = push;
    return o;
}

QString Application::instanceChannelName()
{
    // A socket file inside the user's sandbox when the path is short enough
    // for a local socket, else a name derived from it.
    const QString path = QDir(Sandbox::tmpPath()).absoluteFilePath(QStringLiteral("bobowo-instance"));
    // Local socket paths are limited in bytes, to about 108 on Linux, so the UTF-8 length is
    // measured and not the number of characters.
    if (path.toUtf8().size() < 100)
        return path;
    // The same sandbox path gives the same name in every process of the user, which is how a
    // second launch finds the first. Two sandboxes get different names through the 16 hex digits
    // of the hash.
    const QByteArray hash = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QStringLiteral("bobowo-") + qEnvironmentVariable("USER") + QLatin1Char('-') + QString::fromLatin1(hash);
}

HandOverResult Application::handToRunningInstance(const CommandLine& commandLine, int timeoutMs)
{
    // With nothing to hand over, the default result is returned and no connection is tried.
    if (commandLine.url.isEmpty() && !commandLine.push)
        return {};
    QJsonObject message;
    // Fully encoded, because the receiving side parses the address in strict mode.
    if (!commandLine.url.isEmpty())
        message.insert(QStringLiteral("url"), commandLine.url.toString(QUrl::FullyEncoded));
    if (commandLine.push)
        message.insert(QStringLiteral("push"), QJsonObject::fromVariantMap(*commandLine.push));
    // Compact JSON contains no raw line break, so the one added here marks the end of the message.
    const QByteArray line = QJsonDocument(message).toJson(QJsonDocument::Compact) + '\n';
    // The running client would drop it unanswered, and a second client would
    // start on the same sandbox.
    if (line.size() > kMaxMessageBytes) {
        // Both numbers leave out the closing line break, hence the two subtractions of 1.
        return {HandOver::Refused, QStringLiteral("the %1 is %2 bytes long; at most %3 can be handed to the client")
                                       .arg(commandLine.push ? QStringLiteral("push payload") : QStringLiteral("address"))
                                       .arg(line.size() - 1)
                                       .arg(kMaxMessageBytes - 1)};
    }
    const net::Module* module = net::module();
    if (!module)
        return {HandOver::Refused, QStringLiteral("the network module is missing")};
    const net::HandOverAnswer answer = module->handOver(instanceChannelName(), line, timeoutMs);
    // Nobody answering on the channel is no refusal: it gives the same default result as having
    // nothing to hand over.
    if (!answer.connected)
        return {};
    if (!answer.error.isEmpty())
        return {HandOver::Refused, answer.error};
    if (answer.answer != "ok")
        return {HandOver::Refused, QStringLiteral("the running client refused it")};
    return {HandOver::Handed, QString()};
}

bool Application::isListening() const
{
    return m_server && m_server->isListening();
}

bool Application::holdSandbox()
{
    // One client per sandbox. The lock settles two clients starting at once;
    // it goes with the process that holds it, even when that one crashed
    // (the system drops it). Taking it waits for no disk sync.
    if (m_instanceLockFd >= 0)
        return true;
    QDir().mkpath(Sandbox::tmpPath());
    const QByteArray path = QFile::encodeName(QDir(Sandbox::tmpPath()).absoluteFilePath(QStringLiteral("bobowo-instance.lock")));
    // O_CLOEXEC keeps the descriptor out of programs this process starts; a child that inherited
    // it would hold the lock after the client has gone. A file left from an earlier run does no
    // harm, as the lock counts and not the file.
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // LOCK_NB makes the call fail at once when another process holds the lock, instead of waiting
    // for it.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    // Who holds it, in the lock file format Qt reads (QLockFile::getLockInfo).
    const QByteArray holder = QByteArray::number(QCoreApplication::applicationPid()) + '\n'
                              + QCoreApplication::applicationName().toUtf8() + '\n'
                              + QSysInfo::machineHostName().toUtf8() + '\n';
    // The file is emptied first, so a longer text from an earlier holder leaves no tail. A failure
    // here only warns, because the lock is already held.
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, holder.constData(), size_t(holder.size()), 0) != holder.size())
        qWarning("Application: the sandbox lock does not say who holds it");
    m_instanceLockFd = fd;
    return true;
}

bool Application::listenForOtherLaunches()
{
    if (isListening())
        return true;
    // The lock comes before the channel is probed and opened, so two clients starting together
    // cannot both get as far as listening.
    if (!holdSandbox())
        return false;
    const net::Module* module = net::module();
    if (!module)
        return false;
    const QString name = instanceChannelName();
    // Listening with the user-access option would rename a new socket over
    // one that a client still answers on.
    if (module->answersOn(name, 500))
        return false;
    // The callback checks this pointer, so a line that arrives after the object is gone is
    // ignored.
    QPointer<Application> self(this);
    m_server = module->listen(name, int(kMaxMessageBytes), [self](const QByteArray& line) {
        if (self)
            self->handleIncomingMessage(line);
    });
    return m_server != nullptr;
}

void Application::handleIncomingMessage(const QByteArray& line)
{
    // Text that does not parse gives an empty document, which is no object, so broken messages are
    // dropped. A message may carry both a push and an address; the push is handled first.
    const QJsonDocument doc = QJsonDocument::fromJson(line);
    if (!doc.isObject())
        return;
    const QJsonObject o = doc.object();
    if (o.contains(QStringLiteral("push")) && o.value(QStringLiteral("push")).isObject())
        receiveTappedNotification(o.value(QStringLiteral("push")).toObject().toVariantMap());
    const QString url = o.value(QStringLiteral("url")).toString();
    if (!url.isEmpty()) {
        handleIncomingURL(QUrl(url, QUrl::StrictMode), QString());
        // Bring the client forward, as the platform switches to it.
        if (m_watched) {
            // On a minimised window showNormal() also changes the window state, which leads
            // through eventFilter() to enterForeground().
            m_watched->showNormal();
            m_watched->raise();
            m_watched->activateWindow();
        }
    }
}

void Application::handleIncomingURL(const QUrl& url, const QString& source)
{
    // The scheme is lowered before the lookup because setOwnURLSchemes() stores lower-case names.
    if (!url.isValid() || !m_ownSchemes.contains(url.scheme().toLower())) {
        qWarning("Application: an address of a scheme that is not the client's was refused");
        return;
    }
    if (ApplicationDelegate* d = delegate())
        d->openURL(this, url, source, QVariant());
}

// --- Launch and state ----------------------------------------------------------------

bool Application::launch(const LaunchOptions& options)
{
    // A second call does nothing and returns true, whatever the first one returned.
    if (m_launched)
        return true;
    m_launched = true;
    // Takes the top-level widget around the key window, since that is the one that gets minimised.
    // A window set earlier with watchWindow() is kept.
    if (!m_watched && Window::keyWindow())
        watchWindow(Window::keyWindow()->QWidget::window());
    // Local notifications that fell due while the client was closed.
    const QList<LocalNotification> due = takeDueLocalNotifications();
    // A local notification given by the caller has precedence; otherwise the first due one goes
    // into the options. With two due, the options carry the first, and the loop further down then
    // tells the delegate of both.
    LaunchOptions opts = options;
    if (!opts.localNotification && !due.isEmpty())
        opts.localNotification = due.first();
    // An address of a foreign scheme is blanked, and the rest of the launch goes on without it.
    if (!opts.url.isEmpty() && !m_ownSchemes.contains(opts.url.scheme().toLower()))
        opts.url = QUrl();

    // A delegate that returns false keeps the address from being opened. Without a delegate the
    // result stays true.
    bool result = true;
    if (ApplicationDelegate* d = delegate())
        result = d->didFinishLaunchingWithOptions(this, opts);
    if (result && !opts.url.isEmpty()) {
        if (ApplicationDelegate* d = delegate())
            d->openURL(this, opts.url, opts.sourceApplication, QVariant());
    }
    for (const LocalNotification& n : due) {
        if (ApplicationDelegate* d = delegate())
            d->didReceiveLocalNotification(this, n);
    }
    armLocalNotificationTimer();
    // A client launched hidden or minimised starts in Background and is not told that it became
    // active; enterForeground() does that once the window shows. Without a watched window it
    // counts as active.
    const bool background = m_watched && (!m_watched->isVisible() || m_watched->isMinimized());
    if (background) {
        setState(ApplicationState::Background);
    } else {
        setState(ApplicationState::Active);
        if (ApplicationDelegate* d = delegate())
            d->applicationDidBecomeActive(this);
        NotificationCenter::defaultCenter().post(kApplicationDidBecomeActiveNotification, this);
    }
    return result;
}

void Application::watchWindow(QWidget* window)
{
    // The old window's filter is removed first, so its events no longer arrive here.
    if (m_watched)
        m_watched->removeEventFilter(this);
    m_watched = window;
    if (window)
        window->installEventFilter(this);
}

bool Application::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_watched) {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::WindowStateChange:
            // After the widget has taken its new state.
            QTimer::singleShot(0, this, &Application::updateStateFromWindow);
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void Application::updateStateFromWindow()
{
    if (!m_launched || m_terminated || !m_watched)
        return;
    // The window is compared with the current state, so several queued calls for one change act
    // once: the first moves the state and the rest find nothing to do.
    const bool background = !m_watched->isVisible() || m_watched->isMinimized();
    if (background && m_state != ApplicationState::Background)
        enterBackground();
    else if (!background && m_state == ApplicationState::Background)
        enterForeground();
}

void Application::enterBackground()
{
    // An active client passes through Inactive on its way to Background. One that is already
    // inactive has been told so and skips this step.
    if (m_state == ApplicationState::Active) {
        if (ApplicationDelegate* d = delegate())
            d->applicationWillResignActive(this);
        NotificationCenter::defaultCenter().post(kApplicationWillResignActiveNotification, this);
        setState(ApplicationState::Inactive);
    }
    setState(ApplicationState::Background);
    if (ApplicationDelegate* d = delegate())
        d->applicationDidEnterBackground(this);
    NotificationCenter::defaultCenter().post(kApplicationDidEnterBackgroundNotification, this);
}

void Application::enterForeground()
{
    // The mirror of enterBackground(): the delegate hears of the coming foreground while Inactive,
    // and of becoming active once the state is Active.
    setState(ApplicationState::Inactive);
    if (ApplicationDelegate* d = delegate())
        d->applicationWillEnterForeground(this);
    NotificationCenter::defaultCenter().post(kApplicationWillEnterForegroundNotification, this);
    setState(ApplicationState::Active);
    if (ApplicationDelegate* d = delegate())
        d->applicationDidBecomeActive(this);
    NotificationCenter::defaultCenter().post(kApplicationDidBecomeActiveNotification, this);
}

void Application::terminate()
{
    // Tells the delegate at most once, and not at all if launch() never ran. The flag also stops
    // updateStateFromWindow() from reacting to windows that close during the quit.
    if (m_terminated || !m_launched)
        return;
    m_terminated = true;
    if (ApplicationDelegate* d = delegate())
        d->applicationWillTerminate(this);
}

// --- Badge, status bar ---------------------------------------------------------------

void Application::setApplicationIconBadgeNumber(int number)
{
    // Negative numbers count as 0, so -3 clears the badge.
    number = std::max(0, number);
    if (m_badge == number)
        return;
    m_badge = number;
    Q_EMIT applicationIconBadgeNumberChanged(number);
}

bool Application::isNetworkActivityIndicatorVisible() const
{
    // The flag lives in the status bar of the key window. Without such a window it reads as false,
    // and setting it has no effect.
    Window* w = Window::keyWindow();
    return w && w->statusBar()->isNetworkActivityIndicatorVisible();
}

void Application::setNetworkActivityIndicatorVisible(bool visible)
{
    if (Window* w = Window::keyWindow())
        w->statusBar()->setNetworkActivityIndicatorVisible(visible);
}

// --- Addresses -------------------------------------------------------------------------

void Application::setOwnURLSchemes(const QStringList& schemes)
{
    // Replaces the earlier list instead of adding to it.
    m_ownSchemes.clear();
    for (const QString& s : schemes)
        if (!s.isEmpty())
            m_ownSchemes << s.toLower();
}

bool Application::isExternalScheme(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QStringLiteral("http") || scheme == QStringLiteral("https") || scheme == QStringLiteral("tel");
}

bool Application::canOpenURL(const QUrl& url) const
{
    if (!url.isValid())
        return false;
    return isExternalScheme(url) || m_ownSchemes.contains(url.scheme().toLower());
}

bool Application::openURL(const QUrl& url)
{
    if (!canOpenURL(url))
        return false;
    // Web and telephone addresses go to the opener outside the client. The client's own schemes
    // stay inside and go to the delegate, whose answer is returned.
    if (isExternalScheme(url))
        return m_opener ? m_opener(url) : false;
    ApplicationDelegate* d = delegate();
    return d && d->openURL(this, url, QString(), QVariant());
}

// --- Push -------------------------------------------------------------------------------

QByteArray Application::storedDeviceToken()
{
    QFile f(tokenPath());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // A stored token is 64 hex digits, which make 32 bytes. Any other length counts as no token,
    // and registerForRemoteNotificationTypes() then makes a new one.
    const QByteArray token = QByteArray::fromHex(f.read(128).trimmed());
    return token.size() == 32 ? token : QByteArray();
}

QString Application::deviceTokenDescription(const QByteArray& token)
{
    QString out = QStringLiteral("<");
    const QString hex = QString::fromLatin1(token.toHex());
    // Puts a space after every 8 hex digits, which is 4 bytes: a token of 32 bytes gives 8 groups
    // between the angle brackets.
    for (int i = 0; i < hex.size(); i += 8) {
        if (i > 0)
            out += QLatin1Char(' ');
        out += hex.mid(i, 8);
    }
    return out + QLatin1Char('>');
}

void Application::registerForRemoteNotificationTypes(int types)
{
    m_pushTypes = types;
    QByteArray token = storedDeviceToken();
    QString error;
    if (token.isEmpty()) {
        // One token per installation: made once, then kept.
        token.resize(32);
        // Fills the 32 bytes as 8 words of 32 bits from the system's random source.
        QRandomGenerator::system()->generate(reinterpret_cast<quint32*>(token.data()),
                                             reinterpret_cast<quint32*>(token.data() + token.size()));
        // QSaveFile replaces the old file only on commit, so a failed write leaves no half token
        // behind. The 64 is two hex digits for each of the 32 bytes.
        QSaveFile f(tokenPath());
        if (!f.open(QIODevice::WriteOnly) || f.write(token.toHex()) != 64 || !f.commit())
            error = QStringLiteral("the device token cannot be kept in the sandbox");
    }
    // The platform answers later, never inside the call.
    QPointer<Application> self(this);
    QTimer::singleShot(0, this, [self, token, error] {
        if (!self)
            return;
        // Looked up when the answer is given, so a delegate set after the call is the one told.
        ApplicationDelegate* d = self->delegate();
        if (!d)
            return;
        if (error.isEmpty())
            d->didRegisterForRemoteNotificationsWithDeviceToken(self, token);
        else
            d->didFailToRegisterForRemoteNotificationsWithError(self, error);
    });
}

void Application::receiveRemoteNotification(const QVariantMap& payload)
{
    if (ApplicationDelegate* d = delegate())
        d->didReceiveRemoteNotification(this, payload);
}

void Application::receiveTappedNotification(const QVariantMap& payload)
{
    // The member left the client for the notification list and tapped the
    // notification there: the client is not active while it arrives, and
    // becomes active again after it.
    const bool wasActive = m_state == ApplicationState::Active;
    if (wasActive)
        resignActive();
    receiveRemoteNotification(payload);
    if (wasActive)
        becomeActive();
}

// --- Local notifications -----------------------------------------------------------------

QString Application::localNotificationsPath() const
{
    return libraryPath() + QStringLiteral("/local-notifications.json");
}

void Application::loadLocalNotifications()
{
    // A missing or unreadable file leaves the list empty. The order is taken as stored, which is
    // the sorted order scheduleLocalNotification() saved.
    m_local.clear();
    QFile f(localNotificationsPath());
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll());
    for (const QJsonValue& v : doc.array())
        if (v.isObject())
            m_local << fromJson(v.toObject());
}

void Application::saveLocalNotifications() const
{
    QJsonArray list;
    for (const LocalNotification& n : m_local)
        list.append(toJson(n));
    QSaveFile f(localNotificationsPath());
    if (f.open(QIODevice::WriteOnly)) {
        f.write(QJsonDocument(list).toJson(QJsonDocument::Compact));
        f.commit();
    }
}

void Application::scheduleLocalNotification(const LocalNotification& notification)
{
    m_local << notification;
    // armLocalNotificationTimer() looks at the first entry alone, so the earliest must stand
    // there. The stable sort keeps notifications with the same date in the order they were
    // scheduled.
    std::stable_sort(m_local.begin(), m_local.end(), [](const LocalNotification& a, const LocalNotification& b) {
        return a.fireDate.toMSecsSinceEpoch() < b.fireDate.toMSecsSinceEpoch();
    });
    saveLocalNotifications();
    armLocalNotificationTimer();
}

void Application::presentLocalNotificationNow(const LocalNotification& notification)
{
    // Told on the next turn of the event loop, not inside the call. It never enters the list, so
    // it is not saved and cancelAllLocalNotifications() does not stop it.
    QPointer<Application> self(this);
    QTimer::singleShot(0, this, [self, notification] {
        if (self && self->delegate())
            self->delegate()->didReceiveLocalNotification(self, notification);
    });
}

void Application::cancelAllLocalNotifications()
{
    m_local.clear();
    saveLocalNotifications();
    // With the list empty this only cancels the running timer.
    armLocalNotificationTimer();
}

QList<LocalNotification> Application::scheduledLocalNotifications() const
{
    return m_local;
}

void Application::armLocalNotificationTimer()
{
    // At most one timer runs. It is cancelled before a new one is set, as the first entry may have
    // changed.
    if (m_localTimer) {
        Clock::cancel(m_localTimer);
        m_localTimer = 0;
    }
    if (!m_launched || m_local.isEmpty())
        return;
    const LocalNotification& next = m_local.first();
    // Clock::callAt() is given microseconds, so 5000 ms becomes 5000000. A missing date gives 0,
    // and the larger of that and the present time is used, so overdue entries fire right away.
    const qint64 dueUs = next.fireDate.isValid() ? next.fireDate.toMSecsSinceEpoch() * 1000 : 0;
    QPointer<Application> self(this);
    m_localTimer = Clock::callAt(std::max(dueUs, Clock::nowUs()), [self] {
        if (!self)
            return;
        // Cleared first, because the delegate may schedule or cancel notifications while it is
        // told, and the timer that has just run must not be cancelled then.
        self->m_localTimer = 0;
        self->fireDueLocalNotifications();
    });
}

QList<LocalNotification> Application::takeDueLocalNotifications()
{
    const qint64 now = Clock::nowMs();
    QList<LocalNotification> due;
    // The index moves on only past entries that stay, since taking one out shifts the next into
    // its place. With dates 100, 200 and 900 and the time at 500, the first two are taken at index
    // 0 and 900 remains.
    for (int i = 0; i < m_local.size();) {
        if (isDue(m_local[i], now))
            due << m_local.takeAt(i);
        else
            ++i;
    }
    if (!due.isEmpty())
        saveLocalNotifications();
    return due;
}

void Application::fireDueLocalNotifications()
{
    // The loop runs over a list of its own, so a delegate that schedules or cancels during a
    // callback does not disturb it.
    const QList<LocalNotification> due = takeDueLocalNotifications();
    // Each one is taken off the list before it is told, so it fires once.
    for (const LocalNotification& n : due) {
        if (ApplicationDelegate* d = delegate())
            d->didReceiveLocalNotification(this, n);
    }
    // Sets the timer for the next entry that is left, or none if the list is empty.
    armLocalNotificationTimer();
}

void Application::simulateMemoryWarning()
{
    // The delegate hears first, then the observers, and last the view controllers from the root of
    // the key window.
    if (ApplicationDelegate* d = delegate())
        d->applicationDidReceiveMemoryWarning(this);
    NotificationCenter::defaultCenter().post(kApplicationDidReceiveMemoryWarningNotification, this);
    if (Window* w = Window::keyWindow()) {
        if (ViewController* root = w->rootViewController())
            root->sendMemoryWarning();
    }
}

} // namespace platform
