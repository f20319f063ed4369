/*
 * Finds the bundle's settings file, parses it and answers typed lookups from the JSON object kept
 * in one static instance. The first instance() call loads it through reload(); later calls return
 * the same object. A missing section or key falls through to the default of the lookup's type.
 */
#include "platform/foundation/Settings.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace platform {

QStringList bundleDirectories()
{
    QStringList dirs;
    const QByteArray env = qgetenv("BOBOWO_BUNDLE_DIR");
    if (!env.isEmpty())
        dirs << QString::fromLocal8Bit(env);
    // The order is the search order: bundleFilePath() takes the first hit, so the environment's
    // directory wins over the build's and the source's.
    dirs << QStringLiteral(BOBOWO_BUNDLE_BUILD_DIR) << QStringLiteral(BOBOWO_BUNDLE_SOURCE_DIR);
    return dirs;
}

QString bundleFilePath(const QString& relativeName)
{
    for (const QString& dir : bundleDirectories()) {
        const QString path = QDir(dir).filePath(relativeName);
        if (QFile::exists(path))
            return path;
    }
    return QString();
}

Settings Settings::load(const QString& path)
{
    // On a failed open or parse this stays empty with m_valid false, and the lookups give their
    // defaults.
    Settings s;
    QFile f(path.isEmpty() ? bundleFilePath(QStringLiteral("settings.json")) : path);
    if (f.open(QIODevice::ReadOnly)) {
        const QJsonDocument doc = QJsonDocument::fromJson(f.readAll());
        if (doc.isObject()) {
            s.m_json = doc.object();
            s.m_valid = true;
        }
    }
    return s;
}

static Settings* g_settings = nullptr;

const Settings& Settings::instance()
{
    if (!g_settings)
        reload();
    return *g_settings;
}

void Settings::reload(const QString& path)
{
    static Settings storage;
    // Assigning into the same storage keeps references from instance() usable; they see the new
    // values.
    storage = load(path);
    g_settings = &storage;
}

QString Settings::releaseBaseUrl() const { return m_json.value("service").toObject().value("releaseBaseUrl").toString(); }
QString Settings::testBaseUrl() const { return m_json.value("service").toObject().value("testBaseUrl").toString(); }
QString Settings::developmentBaseUrl() const { return m_json.value("service").toObject().value("developmentBaseUrl").toString(); }
QStringList Settings::otherBaseUrls() const
{
    QStringList out;
    for (const QJsonValue& v : m_json.value("service").toObject().value("otherBaseUrls").toArray())
        out << v.toString();
    return out;
}
bool Settings::appPublish() const { return m_json.value("service").toObject().value("appPublish").toBool(true); }
qint64 Settings::staffWoId() const
{
    // Going through QVariant keeps all 64 bits, and an id written as text is read too.
    return m_json.value("service").toObject().value("staffWoId").toVariant().toLongLong();
}
QString Settings::scramblerKey() const { return m_json.value("scrambler").toObject().value("key").toString(); }
quint8 Settings::scramblerMask() const
{
    // Only the low eight bits count: 300 gives 44.
    return static_cast<quint8>(m_json.value("scrambler").toObject().value("mask").toInt() & 0xFF);
}
QString Settings::outside(const QString& name) const { return m_json.value("outside").toObject().value(name).toString(); }

} // namespace platform
