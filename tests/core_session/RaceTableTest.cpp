// The shipped race and family table: every family belongs to one of the five races.
#include "core/session/VovePortal.h"

#include <QSet>
#include <gtest/gtest.h>

TEST(RaceTable, FiveRacesEachWithItsFamilies)
{
    const QVariantMap table = VovePortal::raceAndFamilyDictionary().toMap();
    const QVariantList races = table.value(QStringLiteral("raceInfo")).toList();
    QStringList words;
    for (const QVariant& r : races)
        words << r.toMap().value(QStringLiteral("name")).toString();
    EXPECT_EQ(words, (QStringList{QStringLiteral("狗"), QStringLiteral("猫"), QStringLiteral("鸟"), QStringLiteral("水族"),
                                  QStringLiteral("其他")}));
    // Race ids run from 1 to 5 and index this array directly, so it has six slots and slot 0 stays
    // unused.
    int perRace[6] = {};
    QSet<int> ids;
    for (const QVariant& f : table.value(QStringLiteral("familyInfo")).toList()) {
        const QVariantMap family = f.toMap();
        const int race = family.value(QStringLiteral("raceId")).toInt();
        // Both bounds are ASSERTs, because a race id outside 1 to 5 must stop the test before it
        // indexes perRace. An absent raceId reads as 0 and ends here too.
        ASSERT_GE(race, 1) << family.value(QStringLiteral("name")).toString().toStdString();
        ASSERT_LE(race, 5);
        ++perRace[race];
        // Family ids have to be unique across all races, not just within one.
        EXPECT_FALSE(ids.contains(family.value(QStringLiteral("id")).toInt()));
        ids.insert(family.value(QStringLiteral("id")).toInt());
    }
    for (int race = 1; race <= 5; ++race)
        EXPECT_GT(perRace[race], 0) << "race " << race;
}
