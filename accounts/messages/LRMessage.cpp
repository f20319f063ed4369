/*
 * Turns the entries of a message reply into objects, one reader for messages and another for
 * system notices. Both take their values by key and share the time conversion. The list readers
 * apply the single-entry reader through a common helper.
 */
#include "accounts/messages/LRMessage.h"

#include "core/session/ModelList.h"
#include "platform/foundation/Values.h"

#include <QDateTime>

using platform::integerFor;
using platform::intFor;
using platform::textFor;

QString LRMessage::createTimeText(const QVariant& milliseconds)
{
    const QString text = platform::toText(milliseconds);
    // Fewer than ten characters cannot hold the seconds, so no time is shown.
    if (text.size() < 10)
        return QString();
    // The cut works on the text: "1400000000123" becomes 1400000000, which drops the milliseconds
    // without a division. A value already in seconds with ten digits passes unchanged.
    const double seconds = platform::toDouble(text.left(10));
    return QDateTime::fromSecsSinceEpoch(qint64(seconds), Qt::LocalTime).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

std::shared_ptr<LRMessage> LRMessage::objectFromDictionary(const QVariantMap& entry)
{
    auto m = std::make_shared<LRMessage>();
    m->content = textFor(entry, QStringLiteral("content"));
    m->createTime = createTimeText(platform::valueFor(entry, QStringLiteral("createTime")));
    m->id = integerFor(entry, QStringLiteral("id"));
    m->mIcon = textFor(entry, QStringLiteral("mIcon"));
    // The key differs from the field's name here.
    m->name = textFor(entry, QStringLiteral("mName"));
    m->mWoId = integerFor(entry, QStringLiteral("mWoId"));
    m->msgType = intFor(entry, QStringLiteral("msgType"));
    m->normalMsgType = intFor(entry, QStringLiteral("normalMsgType"));
    m->picId = integerFor(entry, QStringLiteral("picId"));
    m->picUrl = textFor(entry, QStringLiteral("picUrl"));
    m->pushStatus = intFor(entry, QStringLiteral("pushStatus"));
    m->status = intFor(entry, QStringLiteral("status"));
    m->woId = integerFor(entry, QStringLiteral("woId"));
    return m;
}

QList<std::shared_ptr<LRMessage>> LRMessage::objectsFromArray(const QVariantList& entries)
{
    // LRComment inherits this function, so comments too come back as LRMessage objects.
    return modelsFromEntries<LRMessage>(entries, &LRMessage::objectFromDictionary);
}

QString LRMessage::description() const
{
    // The id is narrowed to int for this text only; the field keeps its 64 bits.
    return QStringLiteral("picID = %1 , normalMsgType = %2").arg(int(picId)).arg(normalMsgType);
}

// Reads five keys; the other fields keep their defaults of 0.
std::shared_ptr<LRSystem> LRSystem::objectFromDictionary(const QVariantMap& entry)
{
    auto s = std::make_shared<LRSystem>();
    s->content = textFor(entry, QStringLiteral("content"));
    s->createTime = LRMessage::createTimeText(platform::valueFor(entry, QStringLiteral("createTime")));
    s->id = integerFor(entry, QStringLiteral("id"));
    s->picId = integerFor(entry, QStringLiteral("picId"));
    s->picUrl = textFor(entry, QStringLiteral("picUrl"));
    return s;
}

QList<std::shared_ptr<LRSystem>> LRSystem::objectsFromArray(const QVariantList& entries)
{
    return modelsFromEntries<LRSystem>(entries, &LRSystem::objectFromDictionary);
}
