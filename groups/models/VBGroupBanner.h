#pragma once
#include "wall/tab/VBBanner.h"

// A banner of the all-groups page: the wall's banner read with "info" and
// its time from "createdTime" ("createtime" is not read).
class VBGroupBanner : public VBBanner {
public:
    static std::shared_ptr<VBGroupBanner> objectFromDic(const QVariantMap& banner);
};
