/*
 * Builds the short group records, reading just the id, title, logo and tags of a group object.
 */
#include "groups/models/VBUserGroupSimplify.h"

#include "groups/models/GroupReading.h"

using namespace group_read;

std::shared_ptr<VBUserGroupSimplify> VBUserGroupSimplify::entityFromDictionary(const QVariantMap& d)
{
    auto g = std::make_shared<VBUserGroupSimplify>();
    g->ID = kept(d, "id");
    g->name = text(d, "title");
    g->logoUrlStr = text(d, "logo");
    // The tags are read by the same reader as in VBUserGroup, so both records hold tags of the
    // same form.
    g->groupTags = list<VBGroupTag>(d, "topictags", &VBGroupTag::objectFromDic);
    return g;
}

QList<std::shared_ptr<VBUserGroupSimplify>> VBUserGroupSimplify::entitiesFromJsonArray(const QVariantList& groups)
{
    return modelsFromEntries<VBUserGroupSimplify>(groups, &VBUserGroupSimplify::entityFromDictionary);
}
