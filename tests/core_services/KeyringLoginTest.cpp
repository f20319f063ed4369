// Against a real Secret Service: a private session bus and an unlocked
// gnome-keyring, started and stopped here (no display needed, root is fine).
#include "CoreServiceTest.h"

#include "platform/foundation/Sandbox.h"
#include "platform/foundation/SecretStore.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// Runs a session bus and a keyring daemon as child processes with their home in a temporary
// folder. start() brings them up in order, since the keyring needs the bus address, and returns a
// reason in place of failing the test itself; stop() ends them in reverse and may be called again.
class PrivateKeyring {
public:
    ~PrivateKeyring() { stop(); }

    // Empty on success, else why not.
    QString start()
    {
        const QString busProgram = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        const QString keyringProgram = QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon"));
        if (busProgram.isEmpty() || keyringProgram.isEmpty())
            return QStringLiteral("dbus-daemon and gnome-keyring-daemon are needed (scripts/deps installs them)");
        if (!m_home.isValid())
            return QStringLiteral("no temporary folder");
        const QString runtime = m_home.path() + QStringLiteral("/run");
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

        // HOME and the XDG folders are redirected so that the user's real keyring is neither read
        // nor changed, and the display variables go so that no window can ask for anything.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), m_home.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.path() + QStringLiteral("/data"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.path() + QStringLiteral("/config"));
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));

        m_bus.setProcessEnvironment(env);
        // --nofork keeps the daemon a direct child that stop() can end; --print-address=1 writes
        // the address of the new bus to standard output, where it is read below.
        m_bus.start(busProgram, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (!m_bus.waitForStarted(5000))
            return QStringLiteral("dbus-daemon did not start");
        // The address may come in pieces, so reading waits for a whole line, up to 5 s for each
        // piece.
        while (!m_bus.canReadLine()) {
            if (!m_bus.waitForReadyRead(5000))
                return QStringLiteral("dbus-daemon printed no address");
        }
        m_address = QString::fromUtf8(m_bus.readLine()).trimmed();

        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
        m_keyring.setProcessEnvironment(env);
        // --unlock reads the login keyring's password from standard input and
        // creates that keyring (the default collection) when it is missing.
        m_keyring.start(keyringProgram,
                        {QStringLiteral("--foreground"), QStringLiteral("--unlock"), QStringLiteral("--components=secrets")});
        if (!m_keyring.waitForStarted(5000))
            return QStringLiteral("gnome-keyring-daemon did not start");
        m_keyring.write("bobowo-test-password");
        // The end of input tells the daemon that the password is complete.
        m_keyring.closeWriteChannel();

        // A connection under its own name leaves Qt's shared session bus connection untouched.
        QDBusConnection bus = QDBusConnection::connectToBus(m_address, QStringLiteral("keyring-test"));
        if (!bus.isConnected())
            return QStringLiteral("cannot reach the private bus");
        // Two things must hold: the service has its name on the bus, and "default" points at a
        // collection. ReadAlias answers "/" while there is none, so the name alone would be too
        // early.
        const bool ready = testing_support::waitFor(
            [&] {
                if (!bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets")))
                    return false;
                QDBusMessage call = QDBusMessage::createMethodCall(
                    QStringLiteral("org.freedesktop.secrets"), QStringLiteral("/org/freedesktop/secrets"),
                    QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("ReadAlias"));
                call << QStringLiteral("default");
                const QDBusReply<QDBusObjectPath> alias = bus.call(call, QDBus::Block, 2000);
                return alias.isValid() && alias.value().path() != QLatin1String("/");
            },
            15000);
        QDBusConnection::disconnectFromBus(QStringLiteral("keyring-test"));
        if (!ready)
            return QStringLiteral("the keyring's default collection did not appear: ") + QString::fromUtf8(m_keyring.readAllStandardError());
        return {};
    }

    void stop()
    {
        // The keyring goes before the bus it talks to. A process that has ended is skipped, so the
        // second call, from the destructor after TearDown(), finds nothing to do.
        for (QProcess* p : {&m_keyring, &m_bus}) {
            if (p->state() == QProcess::NotRunning)
                continue;
            p->terminate();
            if (!p->waitForFinished(5000)) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
    }

    QString address() const { return m_address; }

private:
    // Declared first, so destroyed last: the folder is removed after the processes that use it.
    QTemporaryDir m_home;
    QProcess m_bus;
    QProcess m_keyring;
    QString m_address;
};

class KeyringLogin : public CoreServiceTest {
protected:
    // The environment has to point at the private bus, and the remembered backend be dropped,
    // before the base SetUp() can touch stored accounts.
    void SetUp() override
    {
        const QString why = m_keyring.start();
        ASSERT_TRUE(why.isEmpty()) << why.toStdString();
        m_savedBus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        m_savedForced = qgetenv("BOBOWO_SECRET_BACKEND");
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_keyring.address().toUtf8());
        qunsetenv("BOBOWO_SECRET_BACKEND");
        platform::SecretStore::forgetBackend();
        CoreServiceTest::SetUp();
    }
    // Undoes SetUp() backwards: the base clears the session while the keyring still answers, then
    // the environment returns, and the daemons stop last.
    void TearDown() override
    {
        CoreServiceTest::TearDown();
        platform::SecretStore::forgetBackend();
        restore("DBUS_SESSION_BUS_ADDRESS", m_savedBus);
        restore("BOBOWO_SECRET_BACKEND", m_savedForced);
        m_keyring.stop();
    }

    static void restore(const char* name, const QByteArray& value)
    {
        // Null means the variable was not set, which differs from set but empty.
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }

    PrivateKeyring m_keyring;
    QByteArray m_savedBus;
    QByteArray m_savedForced;
};

TEST_F(KeyringLogin, ALoginsTokenLandsInTheKeyringAndInNoFileOfTheSandbox)
{
    ASSERT_EQ(platform::SecretStore::backend(), platform::SecretStore::Backend::Keychain);

    // A login through the gate, as the login screen ends it.
    QObject asking;
    bool called = false;
    // The callback waits in the gate until kNoteLoginSuccess is posted, so the member is put into
    // the session before that.
    VovePortal::share().loginConfigDelegate(LoginCallback(&asking, [&](const QVariant&) { called = true; }), QVariant());
    const QString token = QStringLiteral("keyring-only-token-7Qx");
    logIn(testing_support::demoMember(10086, {{"token", token}}));
    platform::NotificationCenter::defaultCenter().post(kNoteLoginSuccess);
    ASSERT_TRUE(called);
    ASSERT_TRUE(VBUserStoreEntity::currentUserStoreEntity());

    // The next start reads it back from the keyring itself.
    VovePortal::share().setUser(nullptr);
    // With the session empty and the backend forgotten, the token cannot come from memory and has
    // to be read from the keyring again.
    platform::SecretStore::forgetBackend();
    VBUserStoreEntity::recoverDatabaseCurrentUser();
    ASSERT_TRUE(VovePortal::share().user());
    EXPECT_EQ(VovePortal::share().user()->token(), token);
    EXPECT_EQ(platform::SecretStore::backend(), platform::SecretStore::Backend::Keychain);

    EXPECT_FALSE(QFile::exists(platform::SecretStore::filePath()));
    int files = 0;
    // Hidden files and subfolders are included, and the token is sought both as plain text and as
    // hex.
    QDirIterator it(platform::Sandbox::root(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        const QByteArray bytes = f.readAll();
        EXPECT_FALSE(bytes.contains(token.toUtf8()) || bytes.contains(token.toUtf8().toHex()))
            << path.toStdString();
        // Counted because an empty folder would pass the search without proving anything.
        ++files;
    }
    EXPECT_GT(files, 0) << "the stored account is a file of the sandbox";
}

} // namespace
