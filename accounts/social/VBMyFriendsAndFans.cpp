/*
 * Turns reply entries into the objects behind the member lists. Both classes fill their fields
 * through the same read(), so a key changed there changes for both. The derived class repeats the
 * two static readers so that its entries are built, and typed, as VBHisFriendsAndFans.
 */
#include "accounts/social/VBMyFriendsAndFans.h"

#include "core/session/ModelList.h"
#include "platform/foundation/Values.h"

using platform::textFor;

void VBMyFriendsAndFans::read(const QVariantMap& entry)
{
    ID = platform::valueFor(entry, QStringLiteral("woId"));
    name = textFor(entry, QStringLiteral("name"));
    sex = platform::intFor(entry, QStringLiteral("sex"));
    familyName = textFor(entry, QStringLiteral("family"));
    raceName = textFor(entry, QStringLiteral("race"));
    cityName = textFor(entry, QStringLiteral("cityname"));
    // Kept as a variant, unlike sex, so a text age reaches the row's family line without being
    // forced into a number.
    agemonth = platform::valueFor(entry, QStringLiteral("agemonth"));
    isMyFriend = platform::boolFor(entry, QStringLiteral("isMyFriend"));
    icon = textFor(entry, QStringLiteral("icon"));
}

std::shared_ptr<VBMyFriendsAndFans> VBMyFriendsAndFans::entityFromDictionary(const QVariantMap& entry)
{
    auto e = std::make_shared<VBMyFriendsAndFans>();
    e->read(entry);
    return e;
}

QList<std::shared_ptr<VBMyFriendsAndFans>> VBMyFriendsAndFans::entitiesFromJsonArray(const QVariantList& entries)
{
    return modelsFromEntries<VBMyFriendsAndFans>(entries, &VBMyFriendsAndFans::entityFromDictionary);
}

std::shared_ptr<VBHisFriendsAndFans> VBHisFriendsAndFans::entityFromDictionary(const QVariantMap& entry)
{
    auto e = std::make_shared<VBHisFriendsAndFans>();
    e->read(entry);
    return e;
}

QList<std::shared_ptr<VBHisFriendsAndFans>> VBHisFriendsAndFans::entitiesFromJsonArray(const QVariantList& entries)
{
    // Passes the derived reader explicitly; with the inherited one, the list would hold base
    // objects.
    return modelsFromEntries<VBHisFriendsAndFans>(entries, &VBHisFriendsAndFans::entityFromDictionary);
}
