#pragma once
#include "wall/detail/VBWallItem.h"

// The event tag of a wall item.
class VBEvent {
public:
    QVariant allpicnum;
    QVariant createtime;
    QVariant endtime;
    QVariant etype;
    QString icon; // the badge over the picture's bottom-left corner
    QVariant eventId;
    QVariant status;
    QString tag;    // shown as "点击查看:%@"
    QString wapurl; // relative to the service's base URL

    static std::shared_ptr<VBEvent> eventFromDictionary(const QVariantMap& event);
};

// One wall item as "pic/getPicByid" answers it.
class VBContentDetail : public VBWallItem {
public:
    QVariant contentId; // "id"
    QString cityName;
    std::shared_ptr<VBEvent> event; // none when the item has no event

    // The whole reply: "isMyFriend" and "picLog" beside the item's "obj".
    static std::shared_ptr<VBContentDetail> contentForDictionary(const QVariantMap& reply);
};
