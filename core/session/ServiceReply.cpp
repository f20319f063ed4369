/*
 * Reads parts of a held JSON reply and converts just the part asked for. mapFor and listFor go
 * through value, which turns a non-object reply, an absent key and JSON null into the same invalid
 * QVariant, so one type check covers them all. resultCode walks the JSON directly and converts
 * only the code.
 */
#include "core/session/ServiceReply.h"

#include "platform/foundation/Values.h"

#include <QJsonObject>

QVariant ServiceReply::toVariant() const
{
    // Qt's own reading gives the same values as platform::readJson: qint64
    // for integers that fit, double otherwise, QVariant(nullptr) for null.
    if (m_json.isUndefined())
        return QVariant();
    return m_json.toVariant();
}

QVariantMap ServiceReply::toMap() const
{
    return m_json.isObject() ? m_json.toObject().toVariantMap() : QVariantMap();
}

QVariant ServiceReply::value(const QString& key) const
{
    if (!m_json.isObject())
        return QVariant();
    const QJsonValue v = m_json.toObject().value(key);
    if (v.isUndefined() || v.isNull())
        return QVariant();
    return v.toVariant();
}

QVariantMap ServiceReply::mapFor(const QString& key) const
{
    const QVariant v = value(key);
    return v.typeId() == QMetaType::QVariantMap ? v.toMap() : QVariantMap();
}

QVariantList ServiceReply::listFor(const QString& key) const
{
    const QVariant v = value(key);
    return v.typeId() == QMetaType::QVariantList ? v.toList() : QVariantList();
}

qint64 ServiceReply::resultCode() const
{
    if (!m_json.isObject())
        return 0;
    const QJsonValue status = m_json.toObject().value(QLatin1String("bstatus"));
    if (!status.isObject())
        return 0;
    const QJsonValue code = status.toObject().value(QLatin1String("code"));
    // An explicit code 0 and a missing code look the same to the caller, so 0 alone does not show
    // that the reply carries data; hasDictionary can tell.
    return code.isUndefined() || code.isNull() ? 0 : platform::toInteger(code.toVariant());
}
