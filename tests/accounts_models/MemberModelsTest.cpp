// Readers of the member lists' entries, over tables of replies.
#include "accounts/social/VBMyFriendsAndFans.h"
#include "accounts/social/VBPoBo.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

// Text that does not parse, or is not an object, yields an empty map, so a typing error in an
// entry looks like an entry without keys.
QVariantMap json(const char* text)
{
    return QJsonDocument::fromJson(text).toVariant().toMap();
}

} // namespace

TEST(MemberModels, RecommendationFallsBackToTheTablesAndTheOtherCityKey)
{
    struct Case {
        const char* entry;
        QString family, race, city;
    };
    // The shipped table: family 5 泰迪, race 1 狗; 999 is in neither.
    const Case cases[] = {
        {R"({"family":"金毛","familyId":5,"race":"猫","raceId":1,"cityName":"北京","cityname":"上海"})", "金毛", "猫", "北京"},
        {R"({"family":"","familyId":5,"race":"","raceId":1,"cityName":"","cityname":"上海"})", "泰迪", "狗", "上海"},
        {R"({"familyId":"5","raceId":"1","cityname":"上海"})", "泰迪", "狗", "上海"},
        {R"({"family":"","familyId":999,"raceId":999})", QString(), QString(), QString()},
        {R"({})", QString(), QString(), QString()},
    };
    // Own text wins: the first entry stays 金毛 although familyId 5 means 泰迪. Empty text counts as
    // missing, so the second takes both names from the tables and its city from "cityname". The
    // third shows that ids may come as strings, and the fourth that unknown ids leave the names
    // null.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        const auto p = VBPoBo::objectFromDictionary(json(c.entry));
        EXPECT_EQ(p->family, c.family);
        EXPECT_EQ(p->race, c.race);
        EXPECT_EQ(p->city, c.city);
        // QString compares null and empty as equal, so the checks above cannot tell them apart;
        // this one requires a family that was not found to be null.
        EXPECT_TRUE(p->family.isNull() == c.family.isNull());
    }
}

TEST(MemberModels, EachFamilyReadsItsOwnKeys)
{
    // One entry feeds all the classes. Its id and woId differ, its family is empty beside a
    // familyId, and its race text 猫 contradicts raceId 1, so each result shows which key was read.
    const QVariantMap entry = json(R"({"id":7,"woId":8,"name":"豆豆","woName":"豆妈","sex":"1","agemonth":"14",
        "ifFriend":1,"isMyFriend":"true","icon":"http://h/7.png","family":"","familyId":5,"raceId":1,
        "race":"猫","cityName":"","cityname":"杭州","picList":["a.jpg","b.jpg"]})");

    const auto plain = VBPoBo::objectFromDictionary(entry);
    // The id comes from "id" here, while the search result and the fan below take theirs from
    // "woId".
    EXPECT_EQ(plain->woID, QVariant(qint64(7)));
    EXPECT_EQ(plain->name, QStringLiteral("豆豆"));
    EXPECT_EQ(plain->woName, QStringLiteral("豆妈"));
    // Sex and age arrive as strings in this entry and are still read as numbers.
    EXPECT_EQ(plain->sex, 1);
    EXPECT_EQ(plain->agemonth, 14);
    EXPECT_TRUE(plain->ifFriend);
    EXPECT_EQ(plain->race, QStringLiteral("猫"));

    // Recommendations name race and family by id only, the city by "cityName" only.
    const auto recommended = VBRecommendPobo::objectFromDictionary(entry);
    EXPECT_EQ(recommended->race, QStringLiteral("狗"));
    EXPECT_EQ(recommended->family, QStringLiteral("泰迪"));
    EXPECT_EQ(recommended->city, QString());
    EXPECT_EQ(recommended->picArray, (QVariantList{QStringLiteral("a.jpg"), QStringLiteral("b.jpg")}));
    // A missing picList gives an empty list.
    EXPECT_TRUE(VBRecommendPobo::objectFromDictionary(json("{}"))->picArray.isEmpty());

    // A search result's name is the member's own name.
    const auto found = VBSearchPobo::objectFromDictionary(entry);
    EXPECT_EQ(found->woID, QVariant(qint64(8)));
    EXPECT_TRUE(found->name.isNull());
    EXPECT_EQ(found->woName, QStringLiteral("豆豆"));
    // "cityName" is present but empty, so the city comes from "cityname"; the recommendation above
    // stays without one.
    EXPECT_EQ(found->city, QStringLiteral("杭州"));
    EXPECT_TRUE(found->ifFriend);

    const auto fan = VBMyFriendsAndFans::entityFromDictionary(entry);
    EXPECT_EQ(fan->ID, QVariant(qint64(8)));
    EXPECT_EQ(fan->cityName, QStringLiteral("杭州"));
    // No table lookup here: the empty family stays empty, although familyId 5 gives 泰迪 in the
    // recommendation.
    EXPECT_EQ(fan->familyName, QString());
    EXPECT_EQ(fan->raceName, QStringLiteral("猫"));
    // The flag comes from "isMyFriend", and the string "true" counts as true.
    EXPECT_TRUE(fan->isMyFriend);
    EXPECT_TRUE(fan->sign.isNull());
}

TEST(MemberModels, AgeInMonthsOfTheListsKeepsTheRepliesObject)
{
    // The age stays a QVariant as the reply sent it, string or number, and is invalid when the key
    // is missing. VBPoBo, by contrast, turns "14" into the number 14.
    EXPECT_EQ(VBMyFriendsAndFans::entityFromDictionary(json(R"({"agemonth":"15"})"))->agemonth, QVariant(QStringLiteral("15")));
    EXPECT_EQ(VBMyFriendsAndFans::entityFromDictionary(json(R"({"agemonth":15})"))->agemonth, QVariant(qint64(15)));
    EXPECT_FALSE(VBMyFriendsAndFans::entityFromDictionary(json(R"({})"))->agemonth.isValid());
}

TEST(MemberModels, ListsKeepOrderAndTheirClass)
{
    // The last entry is no map. It still yields an object, with an invalid ID, so positions in the
    // result keep matching positions in the reply.
    const QVariantList entries{json(R"({"woId":1,"id":11})"), json(R"({"woId":2,"id":12})"), QVariant(QStringLiteral("x"))};
    const auto his = VBHisFriendsAndFans::entitiesFromJsonArray(entries);
    ASSERT_EQ(his.size(), 3);
    // The expected 1 is the woId; reading "id" would give 11.
    EXPECT_EQ(his[0]->ID, QVariant(qint64(1)));
    EXPECT_EQ(his[1]->ID, QVariant(qint64(2)));
    EXPECT_FALSE(his[2]->ID.isValid());
    const auto pobos = VBSearchPobo::objectsFromArray(entries);
    ASSERT_EQ(pobos.size(), 3);
    EXPECT_EQ(pobos[1]->woID, QVariant(qint64(2)));
    EXPECT_TRUE(VBPoBo::objectsFromArray({}).isEmpty());
    EXPECT_TRUE(VBMyFriendsAndFans::entitiesFromJsonArray({}).isEmpty());
}
