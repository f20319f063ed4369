// The time machine's data layer against the fixture service: what each call
// sends, the demo's timelines page by page, replies that are refused,
// malformed or lost, one layer's requests replacing each other while another
// layer's go on, and deletes, unfollows and quits that stick.
#include "core/net/NetLayer.h"
#include "core/session/CoreHooks.h"
#include "core/session/DataCenter.h"
#include "groups/data/NetLayer_Group.h"
#include "core/session/VovePortal.h"
#include "publish/NetLayer_Publish.h"
#include "timemachine/data/NetLayer_TimeMachine.h"
#include "tests/support/SessionTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tools/fixture-service/DemoData.h"
#include "tools/fixture-service/demo/groups.h"
#include "tools/fixture-service/demo/timemachine.h"

#include <QJsonArray>
#include <QSet>
#include <gtest/gtest.h>

using namespace fixture::timemachine_demo;
using testing_support::waitFor;

namespace {

// Drives NetLayer_TimeMachine against the fixture service and checks both what is sent and what is
// made of the replies. Timeline tests pass callbacks from filled() and failed(), which write into
// a Timeline, and wait for ended() before reading it. A reply queued with enqueue() answers one
// request on its path; without one, the installed demo data answers. The signed-in member lives in
// the shared VovePortal, so SetUp and TearDown clear it and a test that needs a member calls
// logIn() first. Later tests change the service's data through other layers and load the timeline
// again to see the change.
constexpr qint64 kOwner = 1001;

// What a timeline call gave back.
struct Timeline {
    // The callbacks count their runs, so a test can tell an answer given once from one given
    // twice, or from a success followed by a failure.
    int successes = 0;
    int failures = 0;
    VBTimelinePoints points;
    std::shared_ptr<VBTimelineStatusNum> counters;
    // Starts at -1, which no test expects from a reply, so that a delivered 0 can be told from a
    // callback that never ran.
    int moments = -1;
    std::shared_ptr<VBTimeUser> card;
    // True after the first callback of either sort. The tests use it as their wait condition, and
    // its staying false shows that a replaced or orphaned request reported nothing.
    bool ended() const { return successes + failures > 0; }
};

// Gives each test the demo data and a logged-out start, plus helpers that turn the layer's
// callbacks into a Timeline to inspect.
class TimeMachineDataTest : public testing_support::ServiceTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the lines below already use service() and baseUrl().
        ServiceTest::SetUp();
        fixture::installDemoData(service());
        DataCenter::singleton().setBaseUrlString(baseUrl());
        VovePortal::share().setUser(nullptr);
        // Recording prompts stand in for the app's own while a test runs; TearDown takes them out
        // again before the base class finishes.
        setCorePrompts(std::make_shared<testing_support::RecordingPrompts>());
    }
    void TearDown() override
    {
        testing_support::spin(50); // let cancelled requests end while the service still runs
        VovePortal::share().setUser(nullptr);
        setCorePrompts(nullptr);
        ServiceTest::TearDown();
    }
    static void logIn(qint64 id) { VovePortal::share().setUser(testing_support::demoMember(id)); }

    // The callback keeps a reference to t, so t has to outlive any reply that may still arrive.
    // Values from a later success overwrite the earlier ones, while the count goes on rising.
    static NetLayer_TimeMachine::TimelineSuccess filled(Timeline& t)
    {
        return [&t](const VBTimelinePoints& points, const std::shared_ptr<VBTimelineStatusNum>& counters, int moments,
                    const std::shared_ptr<VBTimeUser>& card) {
            ++t.successes;
            t.points = points;
            t.counters = counters;
            t.moments = moments;
            t.card = card;
        };
    }
    static std::function<void()> failed(Timeline& t)
    {
        return [&t] { ++t.failures; };
    }
    // Asks for the owner's timeline with the matching token, "tok-1001", and returns at once. The
    // caller waits on t.ended(), and can start a second load in the meantime. The default count of
    // 6 is the page size used by the paging test.
    void mine(NetLayer_TimeMachine& layer, Timeline& t, int start, int count = 6)
    {
        layer.myTimelineDataWithWoID(kOwner, kOwner + 1, QStringLiteral("tok-%1").arg(kOwner), start, count,
                                     filled(t), failed(t));
    }
    // Loads another member's timeline and waits for the outcome, so the returned Timeline is ready
    // to read. The default count of 20 is more than a demo timeline holds, which brings all its
    // points in one page.
    Timeline its(qint64 member, int start = 0, int count = 20)
    {
        NetLayer_TimeMachine layer;
        Timeline t;
        layer.hisTimelineDataWithWoID(member, start, count, filled(t), failed(t));
        EXPECT_TRUE(waitFor([&t] { return t.ended(); }));
        return t;
    }
    // Converts the ids to qint64 before storing them, so that they compare equal to the qint64
    // values of photoId() and recordId() when DeletesStick removes those from the list.
    static QVariantList idsOf(const VBTimelinePoints& points)
    {
        QVariantList out;
        for (const auto& p : points)
            out << p->ID.toLongLong();
        return out;
    }
};

} // namespace

// Goes through the calls as a table and compares the request the service received with the keys
// expected. The callbacks are empty, since only the sending matters here.
TEST_F(TimeMachineDataTest, EachCallSendsItsPathAndKeys)
{
    logIn(kOwner);
    NetLayer_TimeMachine layer;
    struct Case {
        const char* name;
        std::function<void()> call;
        NetLayer_TimeMachine::Kind kind;
        QJsonObject sent;
        // Keys that must not be in the request at all. An invalid QVariant as race has to leave
        // raceId out, not send it as null or 0.
        QStringList absent;
    };
    const Case cases[] = {
        {"case book", [&] { layer.casesWithUserID(kOwner, {}, {}); }, NetLayer_TimeMachine::CasesBook,
         {{"woId", kOwner}}, {}},
        {"record", [&] { layer.recordDetailWithEntityId(7001, {}, {}); }, NetLayer_TimeMachine::RecordDetail,
         {{"entityId", 7001}}, {}},
        {"categories", [&] { layer.categoriesWithEcode(3, 1, {}, {}); }, NetLayer_TimeMachine::Categories,
         {{"ecode", 3}, {"raceId", 1}}, {}},
        {"categories without race", [&] { layer.categoriesWithEcode(4, QVariant(), {}, {}); },
         NetLayer_TimeMachine::Categories, {{"ecode", 4}}, {"raceId"}},
        {"records", [&] { layer.casesBookDetailWithUserID(kOwner, 10, 5, {}, {}); },
         NetLayer_TimeMachine::CasesBookDetail, {{"woId", kOwner}, {"start", 10}, {"num", 5}}, {}},
        {"banners", [&] { layer.timelineBannersWithUserWoID(kOwner, {}, {}); }, NetLayer_TimeMachine::TimelineBanners,
         {{"woId", kOwner}, {"start", 0}, {"num", 5}}, {}},
        {"own timeline",
         [&] { layer.myTimelineDataWithWoID(kOwner, kOwner + 1, QStringLiteral("tok-1001"), 6, 6, {}, {}); },
         NetLayer_TimeMachine::MyTimeline,
         {{"woId", kOwner}, {"tId", kOwner + 1}, {"token", "tok-1001"}, {"start", 6}, {"num", 6}}, {}},
        {"other timeline", [&] { layer.hisTimelineDataWithWoID(1005, 0, 6, {}, {}); },
         NetLayer_TimeMachine::HisTimeline, {{"woId", 1005}, {"start", 0}, {"num", 6}}, {}},
    };
    for (const Case& c : cases) {
        const QString path = NetLayer_TimeMachine::pathOf(c.kind);
        // Two cases share the Categories path and the service's count keeps growing, so each case
        // waits for one more than it found. Waiting for a count of 1 would let the second case
        // pass the wait on the first one's request.
        const int before = service().requestCount(path);
        c.call();
        ASSERT_TRUE(waitFor([&] { return service().requestCount(path) == before + 1; })) << c.name;
        const QJsonObject sent = service().requests(path).last().business;
        // Only the listed keys are compared; an extra key goes unnoticed here unless the case
        // names it in absent.
        for (auto it = c.sent.begin(); it != c.sent.end(); ++it)
            EXPECT_EQ(sent.value(it.key()).toVariant(), it.value().toVariant()) << c.name << " " << it.key().toStdString();
        for (const QString& key : c.absent)
            EXPECT_FALSE(sent.contains(key)) << c.name << " " << key.toStdString();
    }
    // Having the expected keys doesn't show that the service accepted the request, so its list of
    // refusals must be empty too.
    EXPECT_EQ(service().refusals(), QStringList());
}

// Reads the owner's timeline in steps of six. The starts 0, 6 and 12 bring 6, 6 and 3 points, 15
// in all, which is the kRichPointCount + 1 that the first page already reports as its moment
// count.
TEST_F(TimeMachineDataTest, TheOwnTimelineComesInPagesWithCardCountersAndMomentCount)
{
    logIn(kOwner);
    NetLayer_TimeMachine layer;
    Timeline first;
    mine(layer, first, 0);
    ASSERT_TRUE(waitFor([&] { return first.ended(); }));
    ASSERT_EQ(first.successes, 1);
    ASSERT_EQ(first.points.size(), 6);
    using K = VBTimelinePointDay::Kind;
    // The order matters: the casts below are unchecked and rely on points 0 to 2 being Pic.
    const K kinds[] = {K::Pic, K::Pic, K::Pic, K::Topic, K::Member, K::Friend};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(first.points[i]->kind(), kinds[i]) << i;
    auto review = std::static_pointer_cast<VBTimelinePointPic>(first.points[0]);
    EXPECT_TRUE(review->isVideo());
    EXPECT_TRUE(review->isUnderReview());
    EXPECT_EQ(std::static_pointer_cast<VBTimelinePointPic>(first.points[1])->itemtype, VBTimelinePointPic::Gif);
    EXPECT_EQ(std::static_pointer_cast<VBTimelinePointPic>(first.points[2])->eventTag, QStringLiteral("晒萌宠"));
    ASSERT_TRUE(first.counters);
    EXPECT_EQ(first.counters->picNum, 4);
    EXPECT_EQ(first.counters->medicalNum, 6);
    EXPECT_EQ(first.counters->groupNum, 1); // 1001 has joined one group
    // The moment count covers the whole timeline and not the page: the page holds 6 points, the
    // count is 15.
    EXPECT_EQ(first.moments, kRichPointCount + 1);
    ASSERT_TRUE(first.card);
    EXPECT_FALSE(first.card->nickname.isEmpty());
    EXPECT_TRUE(first.card->birthday.isValid());

    Timeline second;
    mine(layer, second, 6);
    ASSERT_TRUE(waitFor([&] { return second.ended(); }));
    ASSERT_EQ(second.successes, 1);
    ASSERT_EQ(second.points.size(), 6);
    // Six codes from a page of six points mean that the whole page is Entity points, in agreement
    // with the medicalNum of 6 above. The vector also fixes their order.
    std::vector<int> ecodes;
    for (const auto& p : second.points)
        if (p->kind() == K::Entity)
            ecodes.push_back(std::static_pointer_cast<VBTimelinePointEntity>(p)->ecode);
    EXPECT_EQ(ecodes, (std::vector<int>{1, 2, 3, 6, 7, 5}));

    // Six points are asked for from 12 on but three are left, so a short last page must succeed
    // like a full one.
    Timeline last;
    mine(layer, last, 12);
    ASSERT_TRUE(waitFor([&] { return last.ended(); }));
    ASSERT_EQ(last.points.size(), 3);
    EXPECT_EQ(last.points.last()->kind(), K::ResidencePermit);
}

// The ids are the owner's and the owner is logged in; the token of 1002 alone makes the service
// refuse. The refusal must arrive as one failure and no success.
TEST_F(TimeMachineDataTest, TheOwnTimelineWantsTheMembersOwnToken)
{
    logIn(kOwner);
    NetLayer_TimeMachine layer;
    Timeline t;
    layer.myTimelineDataWithWoID(kOwner, kOwner + 1, QStringLiteral("tok-1002"), 0, 6, filled(t), failed(t));
    ASSERT_TRUE(waitFor([&] { return t.ended(); }));
    EXPECT_EQ(t.successes, 0);
    EXPECT_EQ(t.failures, 1);
}

TEST_F(TimeMachineDataTest, AnotherMembersTimelineNeedsNoLoginAndOneMemberHasASinglePoint)
{
    // Loaded before logIn(), so the card can't know of a follow. The same member loaded again
    // after the login below gives isFriend as true.
    const Timeline other = its(1005);
    ASSERT_EQ(other.successes, 1);
    EXPECT_EQ(other.points.size(), kRichPointCount - 1); // 1005 has joined no group
    EXPECT_FALSE(other.card->isFriend);

    logIn(kOwner);
    EXPECT_TRUE(its(1005).card->isFriend); // every demo member follows the first thirty

    const Timeline single = its(kSinglePointMember);
    ASSERT_EQ(single.points.size(), 1);
    EXPECT_EQ(single.points[0]->kind(), VBTimelinePointDay::Kind::ResidencePermit);
    EXPECT_EQ(single.moments, 1);
}

// Queues one bad reply per case and expects exactly one callback for each. What decides is whether
// data holds a timelines array: a timelinenum of 3 without the array fails, while an empty array
// without counters or card succeeds.
TEST_F(TimeMachineDataTest, RefusedMalformedAndLostTimelineRepliesFail)
{
    using fixture::Reply;
    struct Case {
        const char* name;
        Reply reply;
        bool succeeds;
    };
    const Case cases[] = {
        {"refused", Reply::code(1, QStringLiteral("不行")), false},
        {"no data", Reply::code(0), false},
        {"data not an object", Reply::code(0, QString(), {{"data", QJsonArray{1}}}), false},
        {"no timelines", Reply::code(0, QString(), {{"data", QJsonObject{{"timelinenum", 3}}}}), false},
        {"timelines not an array", Reply::code(0, QString(), {{"data", QJsonObject{{"timelines", "x"}}}}), false},
        {"server error", Reply::httpStatus(500), false},
        {"dropped", Reply::dropConnection(), false},
        {"empty and bare", Reply::code(0, QString(), {{"data", QJsonObject{{"timelines", QJsonArray()}}}}), true},
    };
    const QString path = NetLayer_TimeMachine::pathOf(NetLayer_TimeMachine::HisTimeline);
    for (const Case& c : cases) {
        // Queued before the request, since its() sends and waits in one go. The request takes the
        // reply off the queue, so nothing is left over for the next case.
        service().enqueue(path, c.reply);
        const Timeline t = its(1005);
        EXPECT_EQ(t.successes, c.succeeds ? 1 : 0) << c.name;
        EXPECT_EQ(t.failures, c.succeeds ? 0 : 1) << c.name;
        if (c.succeeds) {
            EXPECT_TRUE(t.points.isEmpty());
            EXPECT_FALSE(t.counters);
            // Here 0 also shows that the success callback wrote the value, as the field starts at
            // -1.
            EXPECT_EQ(t.moments, 0);
        }
    }
}

// A list is required, but its entries are filtered: from "a", 1, an empty object and "b" the two
// texts remain, in their order. A missing list, a list that is a plain text and a refused reply
// each fail the call.
TEST_F(TimeMachineDataTest, BannersKeepTheirTextsOnlyAndNeedAList)
{
    using fixture::Reply;
    const QString path = NetLayer_TimeMachine::pathOf(NetLayer_TimeMachine::TimelineBanners);
    struct Case {
        const char* name;
        // Without a reply nothing is queued, and the demo data answers with its three pictures.
        std::optional<Reply> reply;
        std::optional<QStringList> banners; // none: the call fails
    };
    const QString demo = baseUrl() + QStringLiteral("/files/demo/pet%1.jpg");
    const Case cases[] = {
        {"demo", std::nullopt, QStringList{demo.arg(3), demo.arg(4), demo.arg(5)}},
        {"mixed entries",
         Reply::code(0, QString(), {{"data", QJsonObject{{"list", QJsonArray{"a", 1, QJsonObject(), "b"}}}}}),
         QStringList{"a", "b"}},
        {"no list", Reply::code(0, QString(), {{"data", QJsonObject()}}), std::nullopt},
        {"list not an array", Reply::code(0, QString(), {{"data", QJsonObject{{"list", "a"}}}}), std::nullopt},
        {"refused", Reply::code(2), std::nullopt},
    };
    for (const Case& c : cases) {
        if (c.reply)
            service().enqueue(path, *c.reply);
        NetLayer_TimeMachine layer;
        std::optional<QStringList> got;
        bool failedCall = false;
        layer.timelineBannersWithUserWoID(kOwner, [&](const QStringList& b) { got = b; }, [&] { failedCall = true; });
        ASSERT_TRUE(waitFor([&] { return got || failedCall; })) << c.name;
        // Both sides are optionals, so a failing case also requires that no list was delivered.
        // Together with the next check this makes success and failure exclude each other.
        EXPECT_EQ(got, c.banners) << c.name;
        EXPECT_EQ(failedCall, !c.banners) << c.name;
    }
}

// Shows that replacement works per layer and per kind of request: a second timeline load on one
// layer silences the first, while a load on another layer leaves it alone.
TEST_F(TimeMachineDataTest, ANewLoadReplacesOnlyItsOwnLayersEarlierOne)
{
    logIn(kOwner);
    const QString path = NetLayer_TimeMachine::pathOf(NetLayer_TimeMachine::HisTimeline);
    // The delayed reply is an empty list, and the demo's first page has 6 points. If the late
    // reply reached the newer load, its size check would show it.
    service().enqueue(path, fixture::Reply::code(0, QString(),
                                                 {{"data", QJsonObject{{"timelines", QJsonArray()}}}})
                                .withDelay(400));
    NetLayer_TimeMachine layer;
    NetLayer_TimeMachine stacked;
    Timeline replaced, newer, other;
    layer.hisTimelineDataWithWoID(1005, 0, 6, filled(replaced), failed(replaced));
    // Waits until the service has the first request, so that this one takes the delayed reply.
    // Sent closer together, either of the next two requests might get it instead.
    ASSERT_TRUE(waitFor([&] { return service().requestCount(path) == 1; }));
    stacked.hisTimelineDataWithWoID(1006, 0, 6, filled(other), failed(other));
    layer.hisTimelineDataWithWoID(1005, 0, 6, filled(newer), failed(newer));
    ASSERT_TRUE(waitFor([&] { return newer.ended() && other.ended(); }));
    testing_support::spin(500); // the replaced one's late reply would have landed by now
    // Being replaced is neither a success nor a failure: no callback may run.
    EXPECT_FALSE(replaced.ended());
    EXPECT_EQ(newer.successes, 1);
    EXPECT_EQ(newer.points.size(), 6);
    EXPECT_EQ(other.successes, 1);
    EXPECT_EQ(other.points.size(), 6);

    // Two stacked timelines, the first one's reply late: both are filled.
    service().enqueue(path, fixture::Reply::code(0, QString(),
                                                 {{"data", QJsonObject{{"timelines", QJsonArray()}}}})
                                .withDelay(400));
    Timeline lower, upper;
    layer.hisTimelineDataWithWoID(1005, 0, 6, filled(lower), failed(lower));
    // Three requests were made above, so the fourth is the lower timeline's, and it now holds the
    // delayed reply.
    ASSERT_TRUE(waitFor([&] { return service().requestCount(path) == 4; }));
    stacked.hisTimelineDataWithWoID(1006, 0, 6, filled(upper), failed(upper));
    ASSERT_TRUE(waitFor([&] { return lower.ended() && upper.ended(); }));
    EXPECT_EQ(lower.successes, 1);
    EXPECT_EQ(upper.successes, 1);
    EXPECT_EQ(upper.points.size(), 6);

    // A layer gone before its reply calls nothing back.
    Timeline orphan;
    {
        // The layer dies at the end of the block with its request still open. The Timeline is
        // declared outside, so it is still there to show whether a callback ran.
        NetLayer_TimeMachine gone;
        gone.hisTimelineDataWithWoID(1005, 0, 6, filled(orphan), failed(orphan));
    }
    testing_support::spin(200);
    EXPECT_FALSE(orphan.ended());
}

// Deletes two photos and a record, then loads again and compares the ids in order. Moments go from
// 15 to 12 and picNum from 4 to 2, as the record is no picture.
TEST_F(TimeMachineDataTest, DeletesStick)
{
    logIn(kOwner);
    NetLayer_TimeMachine layer;
    Timeline before;
    mine(layer, before, 0, 20);
    ASSERT_TRUE(waitFor([&] { return before.ended(); }));
    ASSERT_EQ(before.points.size(), kRichPointCount + 1);

    int deleted = 0;
    NetLayer_Publish::picDeleteWithPicID(photoId(kOwner, 2), [&] { ++deleted; }, {});
    NetLayer_Publish::picDeleteWithPicID(photoId(kOwner, 3), [&] { ++deleted; }, {});
    NetLayer_Publish::entityDeleteWithEntityID(recordId(kOwner, 4), [&] { ++deleted; }, {});
    // The reload has to wait for the three answers; sent earlier, it could be served before a
    // delete had taken effect.
    ASSERT_TRUE(waitFor([&] { return deleted == 3; }));

    Timeline after;
    mine(layer, after, 0, 20);
    ASSERT_TRUE(waitFor([&] { return after.ended(); }));
    // Built from the first load, so the check covers the order of the remaining points as well as
    // the absence of the deleted ones.
    QVariantList expected = idsOf(before.points);
    for (qint64 gone : {photoId(kOwner, 2), photoId(kOwner, 3), recordId(kOwner, 4)})
        expected.removeAll(gone);
    EXPECT_EQ(idsOf(after.points), expected);
    EXPECT_EQ(after.moments, kRichPointCount + 1 - 3);
    EXPECT_EQ(after.counters->picNum, 2);
}

// Unfollows a friend and quits a group through two other layers, then checks that the timeline
// lost those two points and no others.
TEST_F(TimeMachineDataTest, UnfollowsAndQuitsStick)
{
    using fixture::groups_demo::kFiveTagsGroup;
    logIn(kOwner);
    auto kindsAndIds = [this] {
        NetLayer_TimeMachine layer;
        Timeline t;
        mine(layer, t, 0, 20);
        EXPECT_TRUE(waitFor([&t] { return t.ended(); }));
        // The kind is part of the key because a member's id and a group's id are separate numbers
        // that could coincide. A set also leaves the order out of the comparison.
        QSet<QPair<int, qint64>> out;
        for (const auto& p : t.points)
            out.insert({int(p->kind()), p->ID.toLongLong()});
        return out;
    };
    const QPair<int, qint64> followed{int(VBTimelinePointDay::Kind::Friend), kFriendA};
    const QPair<int, qint64> joined{int(VBTimelinePointDay::Kind::Member), kFiveTagsGroup};
    const auto before = kindsAndIds();
    // Without these two checks the later absence would prove nothing, since the points might never
    // have been there.
    ASSERT_TRUE(before.contains(followed));
    ASSERT_TRUE(before.contains(joined));

    int done = 0;
    NetLayer::unwatchFriendWithTaId(QString::number(kFriendA), [&] { ++done; }, {});
    // Declared in the test's own scope, so the layer is alive until the quit has been answered.
    NetLayer_Group groups;
    groups.groupQuit(kFiveTagsGroup, [&] { ++done; }, {});
    ASSERT_TRUE(waitFor([&] { return done == 2; }));

    auto after = kindsAndIds();
    EXPECT_FALSE(after.contains(followed));
    EXPECT_FALSE(after.contains(joined));
    // Puts the two removed points back, so that equality with the first load shows the rest of the
    // timeline unchanged.
    after << followed << joined;
    EXPECT_EQ(after, before);
}
