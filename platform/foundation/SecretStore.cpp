/*
 * Stores secrets either in the keyring or in a JSON file, as decideLocked() picks on first use and
 * then remembers. The public calls that touch secrets or the choice take one mutex, and the
 * helpers ending in Locked expect it to be held already. Keyring jobs are asynchronous, so
 * runJob() turns each into a bounded wait, and values that were read or written successfully are
 * cached in memory.
 */
#include "platform/foundation/SecretStore.h"

#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Values.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QSaveFile>
#include <QTextStream>
#include <QTimer>
#include <optional>
#include <utility>

#include <qt6keychain/keychain.h>

namespace platform {

namespace {

const QString kService = QStringLiteral("bobowo");
// Applies to each job separately, so a first call that also probes can wait twice this long.
constexpr int kKeychainWaitMs = 3000;

// Guards the choice of backend, the cache and the read-change-write of the file. It is not
// recursive.
QMutex g_secretsMutex;
std::optional<SecretStore::Backend> g_backend;
QHash<QString, QString> g_keychainCache;

struct JobResult {
    // Stays false when the wait ran out, which callers treat as a failure whatever error holds.
    bool finished = false;
    QKeychain::Error error = QKeychain::OtherError;
    QString text;
};

// Runs one keyring job and waits for it, but never longer than the limit.
JobResult runJob(QKeychain::Job* job)
{
    auto result = std::make_shared<JobResult>();
    QEventLoop loop;
    // The job deletes itself after finishing, so the result is copied out in the slot and job is
    // not used after the wait.
    job->setAutoDelete(true);
    // With loop as the context object, a job that finishes after the time limit no longer reaches
    // this slot.
    QObject::connect(job, &QKeychain::Job::finished, &loop, [result, &loop](QKeychain::Job* j) {
        result->finished = true;
        result->error = j->error();
        if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(j))
            result->text = read->textData();
        loop.quit();
    });
    QTimer::singleShot(kKeychainWaitMs, &loop, &QEventLoop::quit);
    job->start();
    // A job may finish inside start(). A quit() sent before exec() has no effect, so entering the
    // loop then would wait out the whole limit.
    if (!result->finished)
        loop.exec();
    return *result;
}

bool probeKeychain()
{
    auto* job = new QKeychain::ReadPasswordJob(kService);
    job->setKey(QStringLiteral("bobowo.probe"));
    const JobResult r = runJob(job);
    // A missing entry still proves that a keyring service answered, so the probe key never has to
    // exist.
    return r.finished && (r.error == QKeychain::NoError || r.error == QKeychain::EntryNotFound);
}

SecretStore::Backend decideLocked()
{
    if (g_backend)
        return *g_backend;
    // Case does not matter. A value other than the two names falls through to detection.
    const QByteArray forced = qgetenv("BOBOWO_SECRET_BACKEND").toLower();
    if (forced == "file")
        g_backend = SecretStore::Backend::File;
    else if (forced == "keychain")
        g_backend = SecretStore::Backend::Keychain;
    else if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        g_backend = SecretStore::Backend::File;
    else
        g_backend = probeKeychain() ? SecretStore::Backend::Keychain : SecretStore::Backend::File;
    // Outlives forgetBackend(), so deciding again does not repeat the message.
    static bool told = false;
    if (*g_backend == SecretStore::Backend::File && !std::exchange(told, true)) {
        // Once per process: the member should know where the tokens are.
        QTextStream(stderr) << "bobowo: no Secret Service answers; secrets are kept unencrypted in "
                            << SecretStore::filePath() << " (readable by this user only)\n";
    }
    return *g_backend;
}

QVariantMap readFileLocked()
{
    QFile f(SecretStore::filePath());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Content that does not parse to a JSON object reads as no secrets, just like a file that
    // cannot be opened.
    const QVariant v = readJson(f.readAll());
    return v.typeId() == QMetaType::QVariantMap ? v.toMap() : QVariantMap();
}

bool writeFileLocked(const QVariantMap& secrets)
{
    const QString path = SecretStore::filePath();
    const QString dir = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(dir))
        return false;
    // The folder keeps the half-written temporary file private too.
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // The result needs no check here: QSaveFile remembers a write error and commit() then fails,
    // leaving the previous file in place.
    f.write(writeJson(secrets));
    if (!f.commit())
        return false;
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace

QString SecretStore::filePath() { return Sandbox::root() + QStringLiteral("/Library/Secrets/secrets.json"); }

SecretStore::Backend SecretStore::backend()
{
    QMutexLocker lock(&g_secretsMutex);
    return decideLocked();
}

void SecretStore::setBackend(Backend backend)
{
    QMutexLocker lock(&g_secretsMutex);
    // Nothing is moved between backends; secrets stay where they were written. The cache goes
    // because it describes the earlier choice.
    g_backend = backend;
    g_keychainCache.clear();
}

void SecretStore::forgetBackend()
{
    QMutexLocker lock(&g_secretsMutex);
    g_backend.reset();
    g_keychainCache.clear();
}

bool SecretStore::setSecret(const QString& key, const QString& value)
{
    if (key.isEmpty())
        return false;
    // Runs before the lock, since removeSecret() takes the same mutex. Only a null value removes;
    // an empty, non-null one is stored.
    if (value.isNull())
        return removeSecret(key);
    QMutexLocker lock(&g_secretsMutex);
    if (decideLocked() == Backend::File) {
        QVariantMap secrets = readFileLocked();
        secrets.insert(key, value);
        return writeFileLocked(secrets);
    }
    auto* job = new QKeychain::WritePasswordJob(kService);
    job->setKey(key);
    job->setTextData(value);
    const JobResult r = runJob(job);
    if (!r.finished || r.error != QKeychain::NoError)
        return false;
    // Cached only once the keyring has accepted the value, so a failed write leaves the earlier
    // entry as it was.
    g_keychainCache.insert(key, value);
    return true;
}

QString SecretStore::secret(const QString& key)
{
    if (key.isEmpty())
        return QString();
    QMutexLocker lock(&g_secretsMutex);
    if (decideLocked() == Backend::File) {
        const QVariant v = readFileLocked().value(key);
        return v.typeId() == QMetaType::QString ? v.toString() : QString();
    }
    // Only values that were found are cached, so an absent key asks the keyring again each time.
    const auto cached = g_keychainCache.constFind(key);
    if (cached != g_keychainCache.cend())
        return cached.value();
    auto* job = new QKeychain::ReadPasswordJob(kService);
    job->setKey(key);
    const JobResult r = runJob(job);
    if (!r.finished || r.error != QKeychain::NoError)
        return QString();
    g_keychainCache.insert(key, r.text);
    return r.text;
}

bool SecretStore::removeSecret(const QString& key)
{
    if (key.isEmpty())
        return false;
    QMutexLocker lock(&g_secretsMutex);
    if (decideLocked() == Backend::File) {
        QVariantMap secrets = readFileLocked();
        // Removing an absent key counts as success and leaves the file unwritten.
        if (!secrets.contains(key))
            return true;
        secrets.remove(key);
        return writeFileLocked(secrets);
    }
    // Dropped before the job runs, so if the deletion fails the next read asks the keyring instead
    // of the cache.
    g_keychainCache.remove(key);
    auto* job = new QKeychain::DeletePasswordJob(kService);
    job->setKey(key);
    const JobResult r = runJob(job);
    return r.finished && (r.error == QKeychain::NoError || r.error == QKeychain::EntryNotFound);
}

} // namespace platform
