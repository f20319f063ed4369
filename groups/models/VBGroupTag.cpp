/*
 * Builds post tags from reply objects. An empty object still gives a tag, without ID or name,
 * which VBPost relies on for untagged posts.
 */
#include "groups/models/VBGroupTag.h"

#include "groups/models/GroupReading.h"

using namespace group_read;

std::shared_ptr<VBGroupTag> VBGroupTag::objectFromDic(const QVariantMap& d)
{
    auto tag = std::make_shared<VBGroupTag>();
    tag->ID = kept(d, "id");
    tag->name = text(d, "name");
    tag->type = integer(d, "gtype");
    return tag;
}

QList<std::shared_ptr<VBGroupTag>> VBGroupTag::entitiesFromJsonArray(const QVariantList& tags)
{
    return modelsFromEntries<VBGroupTag>(tags, &VBGroupTag::objectFromDic);
}
