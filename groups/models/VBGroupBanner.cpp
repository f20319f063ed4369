/*
 * Builds a banner: the inherited read() runs first, so the info and time set afterwards win.
 */
#include "groups/models/VBGroupBanner.h"

#include "groups/models/GroupReading.h"

std::shared_ptr<VBGroupBanner> VBGroupBanner::objectFromDic(const QVariantMap& d)
{
    auto b = std::make_shared<VBGroupBanner>();
    b->read(d);
    b->info = group_read::text(d, "info");
    b->createTime = group_read::seconds(d, "createdTime");
    return b;
}
