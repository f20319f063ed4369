/*
 * Builds a tree of categories from decoded maps. Reading one category also reads its
 * sub-categories, through the same two methods.
 */
#include "timemachine/models/VBCategory.h"

#include "groups/models/GroupReading.h"

using namespace group_read;

std::shared_ptr<VBCategory> VBCategory::entityFromDictionary(const QVariantMap& d)
{
    auto c = std::make_shared<VBCategory>();
    c->ID = kept(d, "id");
    c->raceID = kept(d, "raceid");
    c->type = integer(d, "ecode");
    c->title = text(d, "title");
    c->content = text(d, "content");
    c->imagePath = text(d, "imgpath");
    // VBSubCategory passes the list back to entitiesFromJsonArray, so the recursion ends at a
    // category whose list is empty.
    c->subCateArray = VBSubCategory::entitiesFromJsonArray(platform::listFor(d, QStringLiteral("subcate")));
    return c;
}

QList<std::shared_ptr<VBCategory>> VBCategory::entitiesFromJsonArray(const QVariantList& categories)
{
    return modelsFromEntries<VBCategory>(categories, &VBCategory::entityFromDictionary);
}
