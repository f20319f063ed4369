/*
 * Builds the author records of posts and replies, singly or from an array.
 */
#include "groups/models/VBPostCreater.h"

#include "groups/models/GroupReading.h"

using namespace group_read;

std::shared_ptr<VBPostCreater> VBPostCreater::entityFromDictionary(const QVariantMap& d)
{
    auto c = std::make_shared<VBPostCreater>();
    c->ID = kept(d, "id");
    c->name = text(d, "name");
    c->sex = integer(d, "sex");
    // The breed is two levels down here, where VBGroupMember reads a flat "familyname". Without
    // "family" the inner map is empty and so is the text.
    c->familyName = text(object(d, "family"), "name");
    c->icon = text(d, "icon");
    c->agemonth = kept(d, "agemonth");
    c->cityName = text(d, "cityname");
    c->isMyFriend = flag(d, "isMyFriend");
    return c;
}

QList<std::shared_ptr<VBPostCreater>> VBPostCreater::entitiesFromJsonArray(const QVariantList& creaters)
{
    return modelsFromEntries<VBPostCreater>(creaters, &VBPostCreater::entityFromDictionary);
}
