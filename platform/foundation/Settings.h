#pragma once
#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace platform {

// The client's one settings file ("settings.json" in the bundle): service base
// URLs, the scrambler's key and mask, and the ids and keys of outside services.
class Settings {
public:
    static const Settings& instance();
    // Re-reads from a given file (tests) or, with an empty path, from the bundle.
    static void reload(const QString& path = QString());

    QString releaseBaseUrl() const;
    QString testBaseUrl() const;
    QString developmentBaseUrl() const;
    QStringList otherBaseUrls() const;
    bool appPublish() const;
    // The service's own staff account, which may not publish videos from the
    // client; 0 when none is named.
    qint64 staffWoId() const;

    QString scramblerKey() const;
    quint8 scramblerMask() const;

    // An outside-service value by name ("qqAppId", "wechatAppId", ...); empty when absent.
    QString outside(const QString& name) const;

    const QJsonObject& json() const { return m_json; }
    bool isValid() const { return m_valid; }

private:
    QJsonObject m_json;
    bool m_valid = false;
    static Settings load(const QString& path);
};

// Where the shipped resources live: the source "resources/" folder and the
// build's generated "bundle/" folder, or BOBOWO_BUNDLE_DIR when set.
QStringList bundleDirectories();
// The full path of a bundle file by relative name, or an empty text.
QString bundleFilePath(const QString& relativeName);

} // namespace platform
