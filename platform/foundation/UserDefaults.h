#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QMutex>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <memory>

// User defaults: small typed values by key in one JSON file of the sandbox
// (Sandbox::defaultsFilePath()), written atomically. Values are bool,
// integers, double, text, arrays, dictionaries, data (QByteArray) and dates
// (QDateTime), nested freely. Registered defaults answer for keys never set
// and are not written. Changes are written on the next turn of the main loop,
// by synchronize(), and when the object goes.
//
// Secrets never go here: see SecretStore.
namespace platform {

class UserDefaults {
public:
    // The defaults of the current sandbox. A new sandbox root (tests) gives a
    // new object, so do not keep the reference across Sandbox::setRoot().
    static UserDefaults& standard();

    explicit UserDefaults(const QString& filePath);
    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    QString filePath() const { return m_path; }

    // Stored value, else registered default, else nil.
    QVariant objectForKey(const QString& key) const;
    // Stores a value; a nil value removes the key. Returns false for a kind
    // that cannot be stored (nothing changes then).
    bool setObject(const QString& key, const QVariant& value);
    // The guarded form: stores only when both are present, never removes.
    bool setObject2(const QString& key, const QVariant& value);
    void removeObject(const QString& key);

    // Readings with the value conversions of Values.h; kinds that do not fit
    // read as nil / empty.
    bool boolForKey(const QString& key) const;
    qint64 integerForKey(const QString& key) const;
    double doubleForKey(const QString& key) const;
    QString stringForKey(const QString& key) const;    // texts and numbers
    QVariantList arrayForKey(const QString& key) const;
    QVariantMap dictionaryForKey(const QString& key) const;
    QByteArray dataForKey(const QString& key) const;
    QDateTime dateForKey(const QString& key) const;

    void setBool(const QString& key, bool v) { setObject(key, v); }
    void setInteger(const QString& key, qint64 v) { setObject(key, v); }
    void setDouble(const QString& key, double v) { setObject(key, v); }

    void registerDefaults(const QVariantMap& defaults);
    // Writes pending changes now. False when the file could not be written.
    bool synchronize();
    QVariantMap dictionaryRepresentation() const;

private:
    void load();
    void scheduleWrite();
    bool writeLocked();

    QString m_path;
    mutable QMutex m_mutex;
    QVariantMap m_values;
    QVariantMap m_registered;
    bool m_dirty = false;
    bool m_writeScheduled = false;
    std::shared_ptr<bool> m_alive;
};

// The stored form of one value (tags for data and dates); exposed for tests.
QVariant encodeDefaultsValue(const QVariant& value, bool* ok);
QVariant decodeDefaultsValue(const QVariant& stored);

} // namespace platform
