#pragma once
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

// Model classes that can be written as a class-tagged JSON text, stored in the
// entity store or kept with a stored account declare their properties here,
// once, in declaration order. Serialisation, the entity store's columns and the
// stored accounts all read this one list.

// How a property's value is kept and written.
enum class PropertyKind {
    Object,  // any JSON value, kept as it came (number, text, null marker, map, list)
    Text,    // a text (a number or null marker may still arrive unchanged)
    Number,  // a number object (kept as it came)
    Integer, // a plain integer; written as a number
    Bool,    // a plain flag; written as the number 1 or 0
    Double,  // a plain floating-point value
};

// Where a property's value may go when the object is stored.
enum class PropertyStorage {
    Plain,  // in the serialised text and the entity store
    Secret, // only in the platform's secret store, keyed by the object's identity
    Never,  // nowhere: never written out
};

class Serializable;

struct PropertyInfo {
    QString name;
    PropertyKind kind = PropertyKind::Object;
    // Invalid QVariant for nil; QVariant(nullptr) for a null marker.
    std::function<QVariant(const Serializable&)> get;
    std::function<void(Serializable&, const QVariant&)> set;
    PropertyStorage storage = PropertyStorage::Plain;
};

struct ClassInfo {
    QString className;
    std::function<std::unique_ptr<Serializable>()> create;
    QList<PropertyInfo> properties; // declared by the class itself, in order
    // The text that keys secret properties (the member id for a member);
    // empty when the object has no identity yet, and then secrets are dropped.
    std::function<QString(const Serializable&)> secretIdentity;

    const PropertyInfo* property(const QString& name) const;
};

class Serializable {
public:
    virtual ~Serializable();
    virtual const ClassInfo& classInfo() const = 0;
};

// Builds one entry of a class's property list from typed accessors.
template <class T, class Getter, class Setter>
PropertyInfo makeProperty(const QString& name, PropertyKind kind, Getter getter, Setter setter,
                          PropertyStorage storage = PropertyStorage::Plain)
{
    PropertyInfo p;
    p.name = name;
    p.kind = kind;
    p.get = [getter](const Serializable& o) -> QVariant { return getter(static_cast<const T&>(o)); };
    p.set = [setter](Serializable& o, const QVariant& v) { setter(static_cast<T&>(o), v); };
    p.storage = storage;
    return p;
}

// Classes known by name, for deserialisation.
namespace ClassRegistry {
void add(const ClassInfo& info);
const ClassInfo* find(const QString& className);
} // namespace ClassRegistry

// Registers a class at start-up: BN_REGISTER_CLASS(VBUser) in its source file.
#define BN_REGISTER_CLASS(Class) \
    static const bool bnRegistered_##Class = [] { ClassRegistry::add(Class::staticClassInfo()); return true; }()

// Where secret properties go: the platform's secret store unless a test
// installs its own (null puts the platform's back).
class SecretSink {
public:
    virtual ~SecretSink();
    virtual void write(const QString& key, const QString& value) = 0;
    virtual QString read(const QString& key) = 0; // null when absent
    virtual void remove(const QString& key) = 0;
};
void setSecretSink(std::shared_ptr<SecretSink> sink);
SecretSink& secretSink();
// The secret-store key of one property of one object: "<class>.<property>.<identity>".
QString secretKey(const ClassInfo& info, const QString& property, const QString& identity);

// The key that carries the class name in a serialised text.
inline const QString kClassNameKey = QStringLiteral("BN_KEY_CLASS_NAME");

namespace BNJSON {
// Compact JSON of {"BN_KEY_CLASS_NAME": class, property: value ...}: one key
// per stored property with a value (nil and null markers left out; flags as
// 1 or 0). Secret properties go to the secret store instead; properties that
// are never stored are left out. A null text when a value has no JSON form.
QString serializedString(const Serializable& object);
// A new object of the class named in the text, each stored property with a
// non-null value set in declaration order, secrets read back from the secret
// store. Null when the text does not parse or the class is unknown.
std::unique_ptr<Serializable> deserializedObject(const QString& text);
template <class T>
std::unique_ptr<T> deserializedObjectAs(const QString& text)
{
    std::unique_ptr<Serializable> o = deserializedObject(text);
    if (auto* t = dynamic_cast<T*>(o.get())) {
        o.release();
        return std::unique_ptr<T>(t);
    }
    return nullptr;
}
// The property values as a map (stored properties only; nil and null left out).
QVariantMap propertyValues(const Serializable& object);
} // namespace BNJSON
