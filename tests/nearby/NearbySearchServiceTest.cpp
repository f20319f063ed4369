// The fixture service's nearby search, as the nearby screens will ask it:
// paging by "start", the four filters and the follow flag of the member.
#include "tests/nearby/NearbyTestSupport.h"

#include "core/net/NetOperation.h"
#include "tools/fixture-service/demo/nearby.h"

using namespace nearby_test;
using testing_support::waitFor;

namespace {

// Sends nearby/search requests through NetOperation and checks what the fixture service answers.
// The search helper turns the callbacks into a plain call: it lays a test's parameters over a full
// default set, waits for either callback and hands back the members. An unset optional means the
// request was refused or failed, while a set but empty list means a page past the end, and the
// test leans on that difference.
class NearbySearchServiceTest : public NearbyWindowTest {
protected:
    // The reply's members, or nothing when refused or failed.
    std::optional<QVariantList> search(const QVariantMap& extra)
    {
        QVariantMap params{{"start", 0}, {"num", 20}, {"geolat", "39.904200"}, {"geolong", "116.407400"},
                           {"order", "dist"}, {"raceId", "-1"}, {"familyId", "-1"}, {"sex", -1}, {"distance", -1}};
        // An extra key replaces its default, so a case names just what it changes: {"start", 21}
        // still asks for 20 members ordered by distance.
        for (auto it = extra.begin(); it != extra.end(); ++it)
            params.insert(it.key(), it.value());
        bool done = false;
        std::optional<QVariantList> users;
        auto op = NetOperation::operationStartImmediatelyWithPath(
            QStringLiteral("nearby/search"), params,
            [&](platform::HttpOperation&, const ServiceReply& reply, qint64 code) {
                if (code == 0)
                    users = reply.mapFor(QStringLiteral("data")).value(QStringLiteral("users")).toList();
                done = true;
            },
            [&](platform::HttpOperation&, const platform::HttpError&) { done = true; });
        EXPECT_TRUE(waitFor([&] { return done; }));
        return users;
    }
};

} // namespace

TEST_F(NearbySearchServiceTest, PagesNearestFirstAndNarrowsByEachFilter)
{
    const auto first = search({});
    ASSERT_TRUE(first && first->size() == 20);
    // Later pages count from one: start 21 opens at index 20, right after index 19 that closed the
    // first page, so no member is skipped or repeated.
    const auto second = search({{"start", 21}});
    ASSERT_TRUE(second && second->size() == 20);
    const auto third = search({{"start", 41}});
    ASSERT_TRUE(third && third->size() == 20);
    // Three full pages use up indices 0 to 59, so start 61 has nothing left, and that is an empty
    // list, not a refusal.
    const auto beyond = search({{"start", 61}});
    ASSERT_TRUE(beyond && beyond->isEmpty());
    EXPECT_EQ(first->at(19).toMap().value("distance").toInt(), fixture::nearby_demo::distanceOf(19));
    EXPECT_EQ(second->at(0).toMap().value("distance").toInt(), fixture::nearby_demo::distanceOf(20));
    // Near the point searched, in WGS-84 as sent.
    const QVariantMap nearest = first->at(0).toMap();
    EXPECT_NEAR(nearest.value("geolat").toDouble(), 39.9042, 0.01);
    EXPECT_NEAR(nearest.value("geolong").toDouble(), 116.4074, 0.01);

    struct Case {
        const char* name;
        QVariantMap filter;
        std::function<bool(const QVariantMap&)> holds;
    };
    const Case cases[] = {
        {"race", {{"raceId", "2"}}, [](const QVariantMap& m) { return m.value("raceid").toString() == "2"; }},
        {"family", {{"familyId", "5"}}, [](const QVariantMap& m) { return m.value("familyid").toString() == "5"; }},
        {"sex", {{"sex", 0}}, [](const QVariantMap& m) { return m.value("sex").toInt() == 0; }},
        {"same city", {{"distance", "0,40000"}, {"num", 50}},
         [](const QVariantMap& m) { return m.value("distance").toInt() <= 40000; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto users = search(c.filter);
        // Without this an empty result would pass the loop below with nothing tested.
        ASSERT_TRUE(users && !users->isEmpty());
        for (const QVariant& u : *users)
            EXPECT_TRUE(c.holds(u.toMap()));
    }
    // A latitude that is no number must give no list at all, not an empty one.
    EXPECT_FALSE(search({{"geolat", "north"}}).has_value());
}
