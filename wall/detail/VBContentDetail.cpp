/*
 * Builds the detail record of one wall item from a whole reply. The shared fields go through the
 * base class's readItem(), then the detail adds its own keys. The event and the praise log are
 * optional objects, left as null pointers when the reply has no map for them.
 */
#include "wall/detail/VBContentDetail.h"

#include "platform/foundation/Values.h"

using platform::textFor;
using platform::valueFor;

std::shared_ptr<VBEvent> VBEvent::eventFromDictionary(const QVariantMap& e)
{
    auto event = std::make_shared<VBEvent>();
    event->allpicnum = valueFor(e, QStringLiteral("allpicnum"));
    event->createtime = valueFor(e, QStringLiteral("createtime"));
    event->endtime = valueFor(e, QStringLiteral("endtime"));
    event->etype = valueFor(e, QStringLiteral("etype"));
    event->icon = textFor(e, QStringLiteral("icon"));
    event->eventId = valueFor(e, QStringLiteral("id"));
    event->status = valueFor(e, QStringLiteral("status"));
    event->tag = textFor(e, QStringLiteral("tag"));
    event->wapurl = textFor(e, QStringLiteral("wapurl"));
    return event;
}

std::shared_ptr<VBContentDetail> VBContentDetail::contentForDictionary(const QVariantMap& reply)
{
    auto detail = std::make_shared<VBContentDetail>();
    const QVariantMap obj = platform::mapFor(reply, QStringLiteral("obj"));
    // Needs both maps, since the follow flag lies in the reply itself and the other shared fields
    // in "obj".
    detail->readItem(reply, obj);
    detail->contentId = valueFor(obj, QStringLiteral("id"));
    detail->cityName = textFor(obj, QStringLiteral("cityName"));
    const QVariant event = valueFor(obj, QStringLiteral("event"));
    // The type is tested before converting, because toMap() on anything else gives an empty map
    // and would create an event with blank fields. Users can therefore take a null event to mean
    // "none".
    if (event.typeId() == QMetaType::QVariantMap)
        detail->event = VBEvent::eventFromDictionary(event.toMap());
    const QVariant picLog = valueFor(reply, QStringLiteral("picLog"));
    if (picLog.typeId() == QMetaType::QVariantMap)
        detail->piclog = VBPicLog::picLogFromDictionary(picLog.toMap());
    return detail;
}
