/*
 * Builds group members from reply objects, one at a time or through modelsFromEntries for a whole
 * array.
 */
#include "groups/models/VBGroupMember.h"

#include "groups/models/GroupReading.h"

using namespace group_read;

std::shared_ptr<VBGroupMember> VBGroupMember::entityFromDictionary(const QVariantMap& d)
{
    auto m = std::make_shared<VBGroupMember>();
    m->ID = kept(d, "id");
    m->name = text(d, "name");
    m->sex = integer(d, "sex");
    m->familyName = text(d, "familyname");
    m->icon = text(d, "icon");
    // The age is kept as it came, number or text, unlike VBExpert's integer ageMonth.
    m->agemonth = kept(d, "agemonth");
    m->cityName = text(d, "cityname");
    m->isMyFriend = flag(d, "isMyFriend");
    // 100 here makes isLord() true; an absent role gives 0, an ordinary member.
    m->userRole = integer(d, "role");
    return m;
}

QList<std::shared_ptr<VBGroupMember>> VBGroupMember::entitiesFromJsonArray(const QVariantList& members)
{
    return modelsFromEntries<VBGroupMember>(members, &VBGroupMember::entityFromDictionary);
}
