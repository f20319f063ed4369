/*
 * Builds record details, pictures included, from decoded maps, one at a time or as a list.
 */
#include "timemachine/models/VBRecordDetail.h"

#include "groups/models/GroupReading.h"

using namespace group_read;

std::shared_ptr<VBRecordDetail> VBRecordDetail::entityFromDictionary(const QVariantMap& d)
{
    auto r = std::make_shared<VBRecordDetail>();
    r->ID = kept(d, "id");
    r->cateID = kept(d, "cateid");
    r->createrID = kept(d, "createrid");
    r->tagID = kept(d, "tagid");
    // The kind comes from "ecode"; "itemtype" is a separate text and does not affect it.
    r->type = integer(d, "ecode");
    r->title = text(d, "title");
    r->content = text(d, "content");
    r->realTime = seconds(d, "realtime");
    r->createTime = seconds(d, "ctime");
    // Read from its own key, not worked out from the pictures below, so the two can disagree.
    r->hasPic = flag(d, "haspic");
    r->isDelete = flag(d, "isdelete");
    r->itemType = text(d, "itemtype");
    r->status = integer(d, "status");
    r->viewNum = integer(d, "viewnum");
    r->pictureArray = VBPostPicture::entitiesFromJsonArray(platform::listFor(d, QStringLiteral("pics")));
    return r;
}

QList<std::shared_ptr<VBRecordDetail>> VBRecordDetail::entitiesFromJsonArray(const QVariantList& records)
{
    // Each entry goes through the single-record reader, so both ways in fill the same fields.
    return modelsFromEntries<VBRecordDetail>(records, &VBRecordDetail::entityFromDictionary);
}
