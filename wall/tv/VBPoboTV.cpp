/*
 * Turns a feed reply into a list of items. arrayFromDictionary takes the list out of two nested
 * levels and gives objectFromDic as the reader for its entries.
 */
#include "wall/tv/VBPoboTV.h"

#include "core/session/ModelList.h"
#include "platform/foundation/Values.h"

std::shared_ptr<VBPoboTV> VBPoboTV::objectFromDic(const QVariantMap& element)
{
    auto tv = std::make_shared<VBPoboTV>();
    const QVariantMap obj = platform::mapFor(element, QStringLiteral("obj"));
    tv->readItem(element, obj);
    tv->tvid = platform::valueFor(obj, QStringLiteral("id"));
    tv->tags = platform::textFor(obj, QStringLiteral("tags"));
    // Read from the element, since the log lies beside "obj", not in it.
    tv->piclog = VBPicLog::picLogFromDictionary(platform::mapFor(element, QStringLiteral("picLog")));
    return tv;
}

QList<std::shared_ptr<VBPoboTV>> VBPoboTV::arrayFromDictionary(const QVariantMap& reply)
{
    const QVariantMap data = platform::mapFor(reply, QStringLiteral("data"));
    return modelsFromEntries<VBPoboTV>(platform::listFor(data, QStringLiteral("images")), &VBPoboTV::objectFromDic);
}
