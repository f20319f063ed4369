/*
 * Keeps a table of model classes by name and uses their property lists to turn objects into JSON
 * text and back. Writing sends plain values into the text and secret ones to the sink, under a key
 * built from class, property and identity. Reading finds the class by the name in the text,
 * creates an object, sets its plain values and only then fetches the secrets, because the identity
 * is computed from the object itself.
 */
#include "core/session/PropertyList.h"

#include "platform/foundation/SecretStore.h"
#include "platform/foundation/Values.h"

#include <QHash>
#include <QMutex>

Serializable::~Serializable() = default;
SecretSink::~SecretSink() = default;

const PropertyInfo* ClassInfo::property(const QString& name) const
{
    for (const PropertyInfo& p : properties)
        if (p.name == name)
            return &p;
    return nullptr;
}

namespace {

QMutex& registryMutex()
{
    // A function-local static is built on first use. BN_REGISTER_CLASS runs during static
    // initialisation, whose order across source files is not fixed, so a namespace-level object
    // might not exist yet.
    static QMutex m;
    return m;
}

QHash<QString, ClassInfo>& registry()
{
    static QHash<QString, ClassInfo> r;
    return r;
}

// The platform's secret store (the keyring, or a user-only file).
class PlatformSecrets : public SecretSink {
public:
    void write(const QString& key, const QString& value) override { platform::SecretStore::setSecret(key, value); }
    QString read(const QString& key) override { return platform::SecretStore::secret(key); }
    void remove(const QString& key) override { platform::SecretStore::removeSecret(key); }
};

std::shared_ptr<SecretSink>& sinkRef()
{
    static std::shared_ptr<SecretSink> s = std::make_shared<PlatformSecrets>();
    return s;
}

bool isNullMarker(const QVariant& v) { return v.typeId() == QMetaType::Nullptr; }

// The value as JSON writes it: flags become 1 or 0, like boxed BOOLs.
QVariant boxed(const PropertyInfo& p, const QVariant& v)
{
    if (p.kind == PropertyKind::Bool)
        return QVariant(qint64(platform::toBool(v) ? 1 : 0));
    return v;
}

} // namespace

void ClassRegistry::add(const ClassInfo& info)
{
    QMutexLocker lock(&registryMutex());
    // A second class with the same name replaces the first.
    registry().insert(info.className, info);
}

const ClassInfo* ClassRegistry::find(const QString& className)
{
    QMutexLocker lock(&registryMutex());
    auto it = registry().constFind(className);
    return it == registry().constEnd() ? nullptr : &it.value();
}

void setSecretSink(std::shared_ptr<SecretSink> sink)
{
    sinkRef() = sink ? std::move(sink) : std::make_shared<PlatformSecrets>();
}

SecretSink& secretSink() { return *sinkRef(); }

QString secretKey(const ClassInfo& info, const QString& property, const QString& identity)
{
    // Property "token" of class "Account" with identity "42" gives "Account.token.42". Renaming a
    // class or property changes the key, and values stored under the old one are no longer found.
    return info.className + QLatin1Char('.') + property + QLatin1Char('.') + identity;
}

namespace BNJSON {

QVariantMap propertyValues(const Serializable& object)
{
    QVariantMap values;
    for (const PropertyInfo& p : object.classInfo().properties) {
        if (p.storage != PropertyStorage::Plain)
            continue;
        const QVariant v = p.get(object);
        // Skipped values leave no key in the map, so on reading the property keeps whatever
        // create() gave it.
        if (!v.isValid() || isNullMarker(v))
            continue;
        values.insert(p.name, boxed(p, v));
    }
    return values;
}

QString serializedString(const Serializable& object)
{
    const ClassInfo& info = object.classInfo();
    QVariantMap dict = propertyValues(object);
    // Inserted after the property values, so the class tag wins over a property that happens to
    // have the same name.
    dict.insert(kClassNameKey, info.className);
    const QString identity = info.secretIdentity ? info.secretIdentity(object) : QString();
    for (const PropertyInfo& p : info.properties) {
        // Without an identity there is no key to use, so the secret is neither written nor
        // removed.
        if (p.storage != PropertyStorage::Secret || identity.isEmpty())
            continue;
        const QString key = secretKey(info, p.name, identity);
        const QVariant v = p.get(object);
        // A secret that is now nil or empty deletes its stored entry; otherwise the next read
        // would bring the old value back.
        if (!v.isValid() || isNullMarker(v) || platform::toText(v).isEmpty())
            secretSink().remove(key);
        else
            secretSink().write(key, platform::toText(v));
    }
    const QByteArray json = platform::writeJson(dict);
    return json.isNull() ? QString() : QString::fromUtf8(json);
}

std::unique_ptr<Serializable> deserializedObject(const QString& text)
{
    const QVariant parsed = platform::readJson(text.toUtf8());
    if (parsed.typeId() != QMetaType::QVariantMap)
        return nullptr;
    const QVariantMap dict = parsed.toMap();
    const ClassInfo* info = ClassRegistry::find(platform::toText(dict.value(kClassNameKey)));
    if (!info || !info->create)
        return nullptr;
    std::unique_ptr<Serializable> object = info->create();
    for (const PropertyInfo& p : info->properties) {
        if (p.storage != PropertyStorage::Plain)
            continue;
        const QVariant v = dict.value(p.name);
        if (!v.isValid() || isNullMarker(v))
            continue;
        // The setter receives the value as JSON gave it, so a flag arrives as the number 1 or 0
        // and the setter has to convert it.
        p.set(*object, v);
    }
    // Secrets are keyed by the identity, which the plain properties restored.
    const QString identity = info->secretIdentity ? info->secretIdentity(*object) : QString();
    if (!identity.isEmpty()) {
        for (const PropertyInfo& p : info->properties) {
            if (p.storage != PropertyStorage::Secret)
                continue;
            const QString secret = secretSink().read(secretKey(*info, p.name, identity));
            // A null text means nothing is stored under the key, and the property then keeps its
            // current value.
            if (!secret.isNull())
                p.set(*object, secret);
        }
    }
    return object;
}

} // namespace BNJSON
