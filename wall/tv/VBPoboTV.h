#pragma once
#include "wall/detail/VBWallItem.h"

// One video item of the pet TV feed: a wall item read from the feed's list.
class VBPoboTV : public VBWallItem {
public:
    QVariant tvid; // the item's "id", sent as "picId"
    QString tags;

    // One element of "images": "isMyFriend" and "picLog" beside its "obj".
    // The praise log is always there, empty when the element has none.
    static std::shared_ptr<VBPoboTV> objectFromDic(const QVariantMap& element);
    // "data" → "images" of a "pic/getGjDetailList" reply, in order.
    static QList<std::shared_ptr<VBPoboTV>> arrayFromDictionary(const QVariantMap& reply);
};
