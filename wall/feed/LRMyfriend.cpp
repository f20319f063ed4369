/*
 * Converts one entry of the following feed into a record with plain numbers, so its users need no
 * conversions. The picture path, title, suffix and size are not read here and keep their defaults.
 */
#include "wall/feed/LRMyfriend.h"

#include "platform/foundation/Values.h"

std::shared_ptr<LRMyfriend> LRMyfriend::myFriendFromDictionary(const QVariantMap& item)
{
    using platform::intFor;
    using platform::integerFor;
    using platform::textFor;
    auto f = std::make_shared<LRMyfriend>();
    f->alreadyDashing = intFor(item, QStringLiteral("alreadyDashing"));
    f->alreadyLove = intFor(item, QStringLiteral("alreadyLove"));
    f->alreadyMeng = intFor(item, QStringLiteral("alreadyMeng"));
    f->friendIcon = textFor(item, QStringLiteral("friendIcon"));
    // Ids are read as 64-bit numbers, while the flags and the status fit an int.
    f->friendId = integerFor(item, QStringLiteral("friendId"));
    f->friendName = textFor(item, QStringLiteral("friendName"));
    f->picId = integerFor(item, QStringLiteral("picId"));
    f->picInfo = textFor(item, QStringLiteral("picInfo"));
    f->smallPath = textFor(item, QStringLiteral("smallPath"));
    f->strCreateTime = textFor(item, QStringLiteral("strCreateTime"));
    // The icon is nested in the "event" map; the rest of the event is dropped.
    f->eventIcon = textFor(platform::mapFor(item, QStringLiteral("event")), QStringLiteral("icon"));
    f->itemType = textFor(item, QStringLiteral("itemtype"));
    f->status = intFor(item, QStringLiteral("status"));
    return f;
}
