/*
 * Converts three shapes of reply entry into member objects, one reader for each. The shapes name
 * the same facts differently, so the readers cannot be swapped: the id is "id" or "woId", and the
 * follow state "ifFriend" or "isMyFriend". Race and family come as text, as ids looked up in
 * DataCenter's tables, or as either. The list readers apply the matching single reader to an
 * array.
 */
#include "accounts/social/VBPoBo.h"

#include "core/session/DataCenter.h"
#include "core/session/ModelList.h"
#include "platform/foundation/Values.h"

using platform::boolFor;
using platform::intFor;
using platform::textFor;
using platform::valueFor;

namespace {

QString raceById(const QVariantMap& entry)
{
    // Looked up while the entry is being read and stored as text, so objects already built do not
    // follow later changes to the tables.
    return DataCenter::singleton().petRaces().value(textFor(entry, QStringLiteral("raceId")));
}

QString familyById(const QVariantMap& entry)
{
    return DataCenter::singleton().petFamilies().value(textFor(entry, QStringLiteral("familyId")));
}

} // namespace

std::shared_ptr<VBPoBo> VBPoBo::objectFromDictionary(const QVariantMap& entry)
{
    auto p = std::make_shared<VBPoBo>();
    p->agemonth = intFor(entry, QStringLiteral("agemonth"));
    const QString cityName = textFor(entry, QStringLiteral("cityName"));
    // Two spellings of the key are accepted; "cityName" wins, and "cityname" is read only when the
    // first gives no text.
    p->city = cityName.isEmpty() ? textFor(entry, QStringLiteral("cityname")) : cityName;
    const QString family = textFor(entry, QStringLiteral("family"));
    // Text in the entry wins over the id: with both "family" and "familyId" present, the table is
    // not consulted. Race below follows the same rule.
    p->family = family.isEmpty() ? familyById(entry) : family;
    p->icon = textFor(entry, QStringLiteral("icon"));
    p->woID = valueFor(entry, QStringLiteral("id"));
    p->ifFriend = boolFor(entry, QStringLiteral("ifFriend"));
    p->name = textFor(entry, QStringLiteral("name"));
    p->woName = textFor(entry, QStringLiteral("woName"));
    const QString race = textFor(entry, QStringLiteral("race"));
    p->race = race.isEmpty() ? raceById(entry) : race;
    p->sex = intFor(entry, QStringLiteral("sex"));
    return p;
}

QList<std::shared_ptr<VBPoBo>> VBPoBo::objectsFromArray(const QVariantList& entries)
{
    return modelsFromEntries<VBPoBo>(entries, &VBPoBo::objectFromDictionary);
}

std::shared_ptr<VBRecommendPobo> VBRecommendPobo::objectFromDictionary(const QVariantMap& entry)
{
    auto p = std::make_shared<VBRecommendPobo>();
    p->woID = valueFor(entry, QStringLiteral("id"));
    p->name = textFor(entry, QStringLiteral("name"));
    p->woName = textFor(entry, QStringLiteral("woName"));
    p->sex = intFor(entry, QStringLiteral("sex"));
    // Race and family come from the ids alone here; a "race" or "family" text in the entry is
    // ignored.
    p->race = raceById(entry);
    p->family = familyById(entry);
    p->city = textFor(entry, QStringLiteral("cityName"));
    p->ifFriend = boolFor(entry, QStringLiteral("ifFriend"));
    p->agemonth = intFor(entry, QStringLiteral("agemonth"));
    p->icon = textFor(entry, QStringLiteral("icon"));
    // Kept as a raw list; RecomFriendInfoCell turns each item into a picture URL.
    p->picArray = platform::listFor(entry, QStringLiteral("picList"));
    return p;
}

QList<std::shared_ptr<VBRecommendPobo>> VBRecommendPobo::objectsFromArray(const QVariantList& entries)
{
    return modelsFromEntries<VBRecommendPobo>(entries, &VBRecommendPobo::objectFromDictionary);
}

std::shared_ptr<VBSearchPobo> VBSearchPobo::objectFromDictionary(const QVariantMap& entry)
{
    auto p = std::make_shared<VBSearchPobo>();
    p->woID = valueFor(entry, QStringLiteral("woId"));
    // The reply's "name" goes into woName and name is left unset, which is why StarFriendCell has
    // a separate method for search results.
    p->woName = textFor(entry, QStringLiteral("name"));
    p->sex = intFor(entry, QStringLiteral("sex"));
    p->race = textFor(entry, QStringLiteral("race"));
    p->family = textFor(entry, QStringLiteral("family"));
    p->city = textFor(entry, QStringLiteral("cityname"));
    p->ifFriend = boolFor(entry, QStringLiteral("isMyFriend"));
    p->agemonth = intFor(entry, QStringLiteral("agemonth"));
    p->icon = textFor(entry, QStringLiteral("icon"));
    return p;
}

QList<std::shared_ptr<VBSearchPobo>> VBSearchPobo::objectsFromArray(const QVariantList& entries)
{
    return modelsFromEntries<VBSearchPobo>(entries, &VBSearchPobo::objectFromDictionary);
}
