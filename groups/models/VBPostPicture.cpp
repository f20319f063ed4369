/*
 * Builds picture records from reply objects; posts and replies use the single-object reader for
 * their "pics" arrays.
 */
#include "groups/models/VBPostPicture.h"

#include "groups/models/GroupReading.h"

using namespace group_read;

std::shared_ptr<VBPostPicture> VBPostPicture::objectFromDic(const QVariantMap& d)
{
    auto p = std::make_shared<VBPostPicture>();
    p->ID = kept(d, "id");
    p->groupID = kept(d, "groupid");
    p->itemID = kept(d, "itemid");
    p->title = text(d, "title");
    p->path = text(d, "path");
    p->smallPath = text(d, "smallpath");
    p->info = text(d, "info");
    p->suffix = text(d, "suffix");
    p->woID = kept(d, "woid");
    p->height = integer(d, "height");
    p->width = integer(d, "width");
    // Map keys are case-sensitive: this one has a capital T while "shottime" has none. Both times
    // are cut to whole seconds.
    p->createTime = seconds(d, "createTime");
    p->shotTime = seconds(d, "shottime");
    p->status = integer(d, "status");
    // Kept as text, since isVideo() compares it exactly; an absent type therefore counts as a
    // picture.
    p->itemType = text(d, "itemtype");
    p->itemurl = text(d, "itemurl");
    p->pictureType = integer(d, "ptype");
    return p;
}

QList<std::shared_ptr<VBPostPicture>> VBPostPicture::entitiesFromJsonArray(const QVariantList& pictures)
{
    return modelsFromEntries<VBPostPicture>(pictures, &VBPostPicture::objectFromDic);
}
