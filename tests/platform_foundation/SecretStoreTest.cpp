/*
 * Checks that SecretStore keeps named secrets in its file backend, what the disk holds afterwards,
 * and how a backend gets chosen. The SecretStoreTest fixture forces the file backend inside a new
 * sandbox, so its tests leave the choice out. The SecretStoreChoice tests change two environment
 * variables under EnvGuard instead, and call forgetBackend() before asking, because a backend set
 * earlier in the process could otherwise answer.
 */
#include "platform/foundation/SecretStore.h"

#include "platform/foundation/Sandbox.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/support/TestSupport.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

using namespace platform;
using testing_support::FreshSandbox;

namespace {

class SecretStoreTest : public ::testing::Test {
protected:
    // Runs after the sandbox member is constructed, so the file backend is forced with the
    // temporary root already in place.
    void SetUp() override { SecretStore::setBackend(SecretStore::Backend::File); }
    FreshSandbox sandbox;
};

TEST_F(SecretStoreTest, SetReadRemove)
{
    EXPECT_TRUE(SecretStore::secret("token:42").isNull());
    ASSERT_TRUE(SecretStore::setSecret("token:42", "s3cr3t-啵"));
    ASSERT_TRUE(SecretStore::setSecret("qq", "other"));
    EXPECT_EQ(SecretStore::secret("token:42"), "s3cr3t-啵");
    ASSERT_TRUE(SecretStore::setSecret("token:42", "new"));
    EXPECT_EQ(SecretStore::secret("token:42"), "new");
    ASSERT_TRUE(SecretStore::removeSecret("token:42"));
    EXPECT_TRUE(SecretStore::secret("token:42").isNull());
    EXPECT_EQ(SecretStore::secret("qq"), "other");
    // Removing a name that was never stored counts as success; an empty name, below, is refused.
    EXPECT_TRUE(SecretStore::removeSecret("never-set"));
    EXPECT_FALSE(SecretStore::setSecret("", "x"));
}

TEST_F(SecretStoreTest, FallbackFileIsPrivateAndNothingElseHoldsTheSecret)
{
    const QString secret = "tok-9f8e7d6c5b4a";
    UserDefaults::standard().setObject("KEY_OTHER", "plain");
    ASSERT_TRUE(UserDefaults::standard().synchronize());
    ASSERT_TRUE(SecretStore::setSecret("token:7", secret));
    // Flushed again after the secret is set, so that a copy slipped into the defaults would be on
    // disk for the scan below.
    ASSERT_TRUE(UserDefaults::standard().synchronize());

    const QFileInfo file(SecretStore::filePath());
    ASSERT_TRUE(file.exists());
    EXPECT_TRUE(file.absoluteFilePath().startsWith(Sandbox::root()));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(file.absoluteFilePath()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(QFile::encodeName(file.absolutePath()).constData(), &st), 0);
    // The directory may give nothing to group or others; the owner's bits are left unchecked.
    EXPECT_EQ(st.st_mode & 0077, 0u);

    int scanned = 0;
    // Hidden is needed to have dot files listed as well.
    QDirIterator it(Sandbox::root(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (QFileInfo(path) == file)
            continue;
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_FALSE(f.readAll().contains(secret.toUtf8())) << path.toStdString();
        ++scanned;
    }
    // With no other file found the loop would pass without checking anything, so at least one must
    // have been read.
    EXPECT_GE(scanned, 1) << "the defaults file was looked at";
}

TEST_F(SecretStoreTest, BrokenFileReadsAsEmpty)
{
    ASSERT_TRUE(SecretStore::setSecret("a", "1"));
    {
        // The inner scope closes the file, which puts the bytes on disk before the store reads
        // them.
        QFile f(SecretStore::filePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\x01garbage");
    }
    EXPECT_TRUE(SecretStore::secret("a").isNull());
    ASSERT_TRUE(SecretStore::setSecret("b", "2"));
    EXPECT_EQ(SecretStore::secret("b"), "2");
}

// Restores one environment variable when done.
struct EnvGuard {
    // The had flag is kept apart from the value because qgetenv gives an empty array both for an
    // unset variable and for one set to nothing.
    explicit EnvGuard(const char* name) : name(name), had(qEnvironmentVariableIsSet(name)), value(qgetenv(name)) {}
    ~EnvGuard()
    {
        if (had)
            qputenv(name, value);
        else
            qunsetenv(name);
        // A backend chosen under the changed environment must not outlive it. With two guards, the
        // last one destroyed does this after both variables are back.
        SecretStore::forgetBackend();
    }
    const char* name;
    bool had;
    QByteArray value;
};

TEST(SecretStoreChoice, WithoutASessionBusTheFileIsChosenAtOnce)
{
    FreshSandbox sandbox;
    EnvGuard bus("DBUS_SESSION_BUS_ADDRESS");
    EnvGuard forced("BOBOWO_SECRET_BACKEND");
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    qunsetenv("BOBOWO_SECRET_BACKEND");
    // Has to follow the environment changes, or the file backend left by the fixture tests could
    // satisfy the check without any choice being made.
    SecretStore::forgetBackend();
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(SecretStore::backend(), SecretStore::Backend::File);
    EXPECT_TRUE(SecretStore::setSecret("k", "v"));
    EXPECT_EQ(SecretStore::secret("k"), "v");
    EXPECT_LT(t.elapsed(), 2000);
}

TEST(SecretStoreChoice, EnvironmentForcesTheFile)
{
    EnvGuard bus("DBUS_SESSION_BUS_ADDRESS");
    EnvGuard forced("BOBOWO_SECRET_BACKEND");
    // A bus address is present here, so its absence cannot explain the result; the forced value
    // has to.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
    qputenv("BOBOWO_SECRET_BACKEND", "file");
    SecretStore::forgetBackend();
    EXPECT_EQ(SecretStore::backend(), SecretStore::Backend::File);
}

TEST(SecretStoreChoice, AKeyringThatDoesNotAnswerFallsBackToTheFile)
{
    FreshSandbox sandbox;
    EnvGuard bus("DBUS_SESSION_BUS_ADDRESS");
    EnvGuard forced("BOBOWO_SECRET_BACKEND");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
    qunsetenv("BOBOWO_SECRET_BACKEND");
    SecretStore::forgetBackend();
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(SecretStore::backend(), SecretStore::Backend::File);
    // Looser than the 2000 ms above, since here an address exists and a connection may be tried
    // before the fallback.
    EXPECT_LT(t.elapsed(), 8000);
}

} // namespace
