/*
 * Keeps one community per running service, found by the service's address. It is made on the first
 * call and deleted when the service emits destroyed, so a later service at the same address starts
 * fresh. A global mutex guards only this table; the state inside has its own.
 */
#include "tools/fixture-service/demo/community.h"

#include "tools/fixture-service/FixtureService.h"
#include "tools/fixture-service/demo/accounts.h"

#include <QDir>
#include <QFile>
#include <QMutex>

namespace fixture {

namespace {
QMutex g_communitiesMutex;
QHash<const FixtureService*, Community*> g_communities;
} // namespace

Community& Community::of(const FixtureService& service)
{
    QMutexLocker lock(&g_communitiesMutex);
    if (Community* c = g_communities.value(&service))
        return *c;
    auto* c = new Community;
    c->service = &service;
    g_communities.insert(&service, c);
    // The deletion runs with the global, non-recursive mutex held, so no destructor it sets off
    // may call of().
    QObject::connect(&service, &QObject::destroyed, [svc = &service] {
        QMutexLocker l(&g_communitiesMutex);
        delete g_communities.take(svc);
    });
    return *c;
}

Community::Community() : m_files(QDir::tempPath() + QStringLiteral("/bobowo-fixture-XXXXXX"))
{
    members.community = this;
}

// Defined here, where AccountsDemo is a complete type, as its unique_ptr requires.
Community::~Community() = default;

QString Community::keepUpload(const QByteArray& bytes, const QString& prefix, const QString& suffix)
{
    QMutexLocker lock(&mutex);
    if (!m_files.isValid() || !QDir(m_files.path()).mkpath(QStringLiteral("uploads")))
        return {};
    // The number is shared by all prefixes and used up even when writing fails, so no name is
    // given twice.
    const QString name = QStringLiteral("%1-%2.%3").arg(prefix).arg(++m_uploads).arg(suffix);
    QFile file(m_files.filePath(QStringLiteral("uploads/") + name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return QStringLiteral("/files/uploads/") + name;
}

QString Community::filesDirectory() const
{
    return m_files.path();
}

} // namespace fixture
