/*
 * Parses JSON texts and checks what PoboUser makes of them: single users, lists from whole
 * replies, and the titles and pins of annotations. The last test looks users up by id in the list
 * held by DataCenter, which is shared state, so it fills that list and empties it again.
 */
#include "core/session/DataCenter.h"
#include "core/session/PoboUser.h"
#include "platform/foundation/Values.h"

#include <gtest/gtest.h>

namespace {

QVariantMap userJson(const QByteArray& text) { return platform::readJson(text).toMap(); }

TEST(PoboUserReading, ConvertsEachKey)
{
    // Types are mixed on purpose: the number 1234 must become the text "1234", the text "14" a
    // number, and flags arrive as 1, "1", 0 and true.
    auto u = PoboUser::userFromDictionary(userJson(R"({"id":1234,"woname":"w","name":"豆豆","icon":"i.png","bigicon":"b.png",
        "agemonth":"14","birthday":86400,"distance":350,"geolat":39.9,"geolong":116.4,"raceid":1,"racename":"狗",
        "familyid":101,"familyname":"金毛","sex":1,"hasprofile":"1","isfriend":0,"status":true})"));
    EXPECT_EQ(u->ID, QStringLiteral("1234"));
    EXPECT_EQ(u->agemonth.toLongLong(), 14);
    // 86400 seconds are exactly one day, which gives midnight UTC on 2 January 1970.
    EXPECT_EQ(u->birthday, QDateTime(QDate(1970, 1, 2), QTime(0, 0), Qt::UTC)) << "whole seconds";
    EXPECT_EQ(u->distance.toLongLong(), 350);
    // Latitude is x and longitude is y.
    EXPECT_EQ(u->coordinate, QPointF(39.9, 116.4));
    EXPECT_EQ(u->raceid, QStringLiteral("1"));
    EXPECT_EQ(u->familyname, QStringLiteral("金毛"));
    EXPECT_TRUE(u->isMale);
    EXPECT_TRUE(u->hasprofile);
    EXPECT_FALSE(u->isfriend);
    EXPECT_TRUE(u->isStatusOK);
    EXPECT_EQ(u->description(), QStringLiteral("豆豆 金毛 14"));
}

TEST(PoboUserReading, CoordinateNeedsBothValues)
{
    auto u = PoboUser::userFromDictionary(userJson(R"({"geolong":116.4})"));
    // A lone longitude leaves the point at (0, 0), though the geolong field itself is still
    // filled.
    EXPECT_EQ(u->coordinate, QPointF(0, 0));
    EXPECT_TRUE(u->geolong.isValid());
    auto none = PoboUser::userFromDictionary(userJson("{}"));
    EXPECT_TRUE(none->ID.isNull());
    EXPECT_FALSE(none->agemonth.isValid());
}

TEST(PoboUserReading, WholeReplies)
{
    // A reply without data or without users gives no list at all, while an empty users array gives
    // an empty list, so a caller can tell the two apart.
    EXPECT_FALSE(PoboUser::userArrayFromOriginDictionary(userJson("{}")).has_value());
    EXPECT_FALSE(PoboUser::userArrayFromOriginDictionary(userJson(R"({"data":{}})")).has_value());
    auto empty = PoboUser::userArrayFromOriginDictionary(userJson(R"({"data":{"users":[]}})"));
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->isEmpty());
    auto two = PoboUser::userArrayFromOriginDictionary(userJson(R"({"data":{"users":[{"id":1},{"id":"2"}]}})"));
    ASSERT_TRUE(two.has_value());
    ASSERT_EQ(two->size(), 2);
    EXPECT_EQ(two->at(1)->ID, QStringLiteral("2"));
}

TEST(PoboUserAnnotations, TitleAndSubtitle)
{
    // From 12 months on the age is shown in whole years, so 14 gives 1岁, while 11 stays 11个月. An
    // age of 0 is shown as one month, and a missing sex gives the same sign as 0.
    const struct {
        const char* userJson;
        const char* title;
        const char* subtitle;
    } cases[] = {
        {R"({"name":"A","sex":1,"familyname":"B","agemonth":14})", "A ♂", "B | 1岁"},
        {R"({"name":"A","sex":0,"familyname":"B","agemonth":0})", "A ♀", "B | 1个月"},
        {R"({"name":"C","familyname":"D","agemonth":11})", "C ♀", "D | 11个月"},
    };
    for (const auto& c : cases) {
        auto u = PoboUser::userFromDictionary(userJson(c.userJson));
        const PoboAnnotation a = PoboUser::aAnnotationFromUser(*u);
        EXPECT_EQ(a.aTitle, QString::fromUtf8(c.title));
        EXPECT_EQ(a.asubtitle, QString::fromUtf8(c.subtitle));
    }
    auto list = PoboUser::userArrayFromDictionaryArray(
        platform::readJson(R"([{"id":7,"icon":"h.png","isfriend":1},{"id":8}])").toList());
    const QList<PoboAnnotation> pins = PoboUser::annotationsFromUsers(list);
    ASSERT_EQ(pins.size(), 2);
    EXPECT_EQ(pins[0].ID, QStringLiteral("7"));
    EXPECT_EQ(pins[0].headUrlString, QStringLiteral("h.png"));
    EXPECT_TRUE(pins[0].isfriend);
}

TEST(PoboUserLookup, IdsCompareAsTexts)
{
    // A reference to the shared list, so filling and clearing it changes what the lookup sees.
    auto& users = DataCenter::singleton().nearbyUsers();
    users = PoboUser::userArrayFromDictionaryArray(platform::readJson(R"([{"id":"012"},{"id":13}])").toList());
    // Compared as numbers, "12" would find "012"; as texts they differ. The numeric id 13 was
    // turned into text on reading, so "13" finds it.
    EXPECT_EQ(DataCenter::poboUserWithID("12"), nullptr);
    ASSERT_NE(DataCenter::poboUserWithID("012"), nullptr);
    EXPECT_EQ(DataCenter::poboUserWithID("13"), users[1]);
    EXPECT_EQ(DataCenter::poboUserWithID(QString()), nullptr);
    users.clear();
}

} // namespace
