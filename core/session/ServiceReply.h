#pragma once
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

// A service reply as read: the JSON after the reply's prefix, held as Qt
// parsed it and turned into values (the QVariant trees of
// platform/foundation/Values.h) only for the parts a caller reads. Reading
// the result code or one entry of a large reply converts nothing else.
//
// It converts itself to the whole tree where a QVariant is wanted, so
// callbacks written for a QVariant reply keep working unchanged.
class ServiceReply {
public:
    // No reply (nil).
    ServiceReply() = default;
    explicit ServiceReply(const QJsonValue& json) : m_json(json) {}

    // No reply at all, or JSON null.
    bool isNil() const { return m_json.isUndefined() || m_json.isNull(); }
    // The reply is a JSON object (the usual case).
    bool isDictionary() const { return m_json.isObject(); }

    // The whole reply as values, converted on each call: objects to
    // QVariantMap, arrays to QVariantList, numbers to qint64 (integers that
    // fit) or double, null to QVariant(nullptr); nil for no reply.
    QVariant toVariant() const;
    operator QVariant() const { return toVariant(); }
    // The whole reply as a dictionary; empty unless it is an object.
    QVariantMap toMap() const;
    // One top-level entry as a value, converted alone; nil when the reply is
    // not an object, the key is absent or its value is JSON null (as
    // platform::valueFor reads a dictionary).
    QVariant value(const QString& key) const;
    // One entry that is a dictionary or a list; empty when it is of another
    // kind (as platform::mapFor and listFor read).
    QVariantMap mapFor(const QString& key) const;
    QVariantList listFor(const QString& key) const;
    // The entry is a JSON object: what a reader needs before it trusts a
    // code-0 reply.
    bool hasDictionary(const QString& key) const { return m_json.toObject().value(key).isObject(); }
    // "bstatus"/"code" read as an integer (platform::toInteger); 0 when the
    // reply, "bstatus" or "code" is missing or of another kind.
    qint64 resultCode() const;

    const QJsonValue& json() const { return m_json; }

private:
    QJsonValue m_json{QJsonValue::Undefined};
};
