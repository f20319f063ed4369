// The group data layer against the fixture service's request log: what each
// operation sends, its guards, replies that are refused or malformed, one
// layer's requests replacing each other while another layer's go on, the
// joining award, and deletes that never cancel each other.
#include "core/session/CoreHooks.h"
#include "core/session/DataCenter.h"
#include "core/session/VovePortal.h"
#include "groups/data/NetLayer_Group.h"
#include "tests/support/SessionTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tools/fixture-service/DemoData.h"
#include "tools/fixture-service/demo/groups.h"

#include <QJsonArray>
#include <QSet>
#include <gtest/gtest.h>

using namespace fixture::groups_demo;
using testing_support::RecordingPrompts;
using testing_support::waitFor;

namespace {

// What a call gave back.
struct Outcome {
    // Counters rather than flags: a callback that runs twice leaves 2 here and fails a comparison
    // with 1.
    int completes = 0;
    int failures = 0;
    QVariantList ids; // of the models a completion carried
    // True from the first callback on. A test that must rule out a second one has to keep the
    // event loop running for a while after this turns true.
    bool ended() const { return completes + failures > 0; }
};

// Keeps the order of the list, so comparing the result with a fixed QVariantList checks the
// sorting of a page as well as its content. The pointers are dereferenced unchecked, so the models
// must not be null.
template <class T>
QVariantList idsOf(const QList<std::shared_ptr<T>>& models)
{
    QVariantList out;
    for (const auto& m : models)
        out << m->ID;
    return out;
}

// The session, the base URL and the prompts are process-wide, while the service belongs to the
// test. SetUp therefore points the globals at this test's service, and both SetUp and TearDown
// clear the session so that no login leaks from one test into the next.
class GroupDataTest : public testing_support::ServiceTest {
protected:
    void SetUp() override
    {
        // The base goes first because the lines below already use service() and baseUrl().
        ServiceTest::SetUp();
        fixture::installDemoData(service());
        DataCenter::singleton().setBaseUrlString(baseUrl());
        m_prompts = std::make_shared<RecordingPrompts>();
        // The recorder is shared, not handed over: the tests read and clear its list through
        // m_prompts while the layer reports into it. TearDown unhooks it again.
        setCorePrompts(m_prompts);
        clearSession();
    }
    void TearDown() override
    {
        testing_support::spin(50); // let cancelled requests end while the service still runs
        clearSession();
        setCorePrompts(nullptr);
        ServiceTest::TearDown();
    }
    // Logs out and drops the coin detail and the new coin count, the three pieces of portal state
    // that the joining award reads or changes.
    static void clearSession()
    {
        VovePortal::share().setUser(nullptr);
        VovePortal::share().setCurrentCoinDetail(nullptr);
        VovePortal::share().setNewCoinCount(0);
    }
    static void logIn(qint64 id) { VovePortal::share().setUser(testing_support::demoMember(id)); }

    // The closure keeps a reference to the Outcome, so the Outcome has to stay alive for as long
    // as the request can still call back.
    std::function<void()> failed(Outcome& o)
    {
        return [&o] { ++o.failures; };
    }
    // T appears only in the return type and cannot be deduced, so callers name the model, as in
    // listed<VBPost>(o). The ids are replaced on each completion while the count adds up. The same
    // lifetime rule holds as for failed().
    template <class T>
    std::function<void(const QList<std::shared_ptr<T>>&)> listed(Outcome& o)
    {
        return [&o](const QList<std::shared_ptr<T>>& models) {
            ++o.completes;
            o.ids = idsOf(models);
        };
    }
    // An EXPECT, not an ASSERT: on a timeout the test goes on with both counters at 0, and the
    // checks that follow fail too.
    void waitEnded(const Outcome& o) { EXPECT_TRUE(waitFor([&o] { return o.ended(); })); }
    // The parameters of the latest request on the path, or an empty object if there was none. Wait
    // for the request to arrive before calling this, or it returns the one before it.
    QJsonObject lastBusiness(const QString& path)
    {
        const auto reqs = service().requests(path);
        return reqs.isEmpty() ? QJsonObject() : reqs.last().business;
    }

    std::shared_ptr<RecordingPrompts> m_prompts;
};

} // namespace

// Runs a table of calls through one layer and compares what the service logged. It waits for the
// arrival of a request, not for its reply, so a later case of the same kind may replace one that
// is still in flight; the logged parameters are what counts.
TEST_F(GroupDataTest, EachOperationSendsItsPathAndKeys)
{
    logIn(kOwnAuthor);
    NetLayer_Group layer;
    // Shared by the cases and never checked; it merely gives the callbacks something to count
    // into.
    Outcome o;
    struct Case {
        const char* name;
        std::function<void()> call;
        NetLayer_Group::Kind kind;
        // A subset, not the whole request: extra keys are tolerated unless they are named in
        // absent.
        QJsonObject sent;       // keys and values that must be there
        QStringList absent;     // keys that must not
    };
    // An invalid QVariant or an empty QString as argument leaves its key out of the request. The
    // plain "group" case shows this for the member: somebody is logged in, yet no "woId" is sent,
    // because that parameter comes from the argument and not from the session.
    const Case cases[] = {
        {"my groups", [&] { layer.groupSearchWithWoID(kJoinedMember, 0, 10, listed<VBUserGroup>(o), failed(o)); },
         NetLayer_Group::MyGroups, {{"start", 0}, {"num", 10}, {"woId", kJoinedMember}}, {}},
        {"group", [&] { layer.groupDetailWithGroupID(kMainGroup, QVariant(), {}, failed(o)); },
         NetLayer_Group::GroupDetail, {{"groupId", kMainGroup}}, {"woId"}},
        {"group for a member", [&] { layer.groupDetailWithGroupID(kMainGroup, kOwnAuthor, {}, failed(o)); },
         NetLayer_Group::GroupDetail, {{"groupId", kMainGroup}, {"woId", kOwnAuthor}}, {}},
        {"expert group", [&] { layer.expertGroupDetailWithGroupID(kExpertGroup, kOwnAuthor, {}, failed(o)); },
         NetLayer_Group::ExpertGroupDetail, {{"groupId", kExpertGroup}, {"woId", kOwnAuthor}}, {}},
        {"join", [&] { layer.groupJoin(kMainGroup, {}, failed(o)); }, NetLayer_Group::GroupJoin,
         {{"groupId", kMainGroup}, {"woId", kOwnAuthor}, {"token", "tok-1001"}, {"tId", 1002}}, {}},
        {"quit", [&] { layer.groupQuit(kFiveTagsGroup, {}, failed(o)); }, NetLayer_Group::GroupQuit,
         {{"groupId", kFiveTagsGroup}, {"woId", kOwnAuthor}}, {}},
        {"category", [&] { layer.groupsWithGroupType(2, QString(), 20, 10, {}, failed(o)); }, NetLayer_Group::Groups,
         {{"gtype", 2}, {"start", 20}, {"num", 10}}, {"title"}},
        {"category titled", [&] { layer.groupsWithGroupType(1, QStringLiteral("金毛"), 0, 10, {}, failed(o)); },
         NetLayer_Group::Groups, {{"gtype", 1}, {"title", "金毛"}}, {}},
        {"posts unfiltered",
         [&] { layer.postsWithGroupID(kMainGroup, QVariant(), QString(), QString(), QString(), 6, 6, {}, failed(o)); },
         NetLayer_Group::Posts, {{"groupId", kMainGroup}, {"start", 6}, {"num", 6}},
         {"tagId", "topicType", "title", "order"}},
        {"posts filtered",
         [&] {
             // Three neighbouring arguments are strings and easy to swap. Their order is topic
             // type, title, order: "best" must arrive as "topicType", "狗" as "title" and "reply"
             // as "order".
             layer.postsWithGroupID(kMainGroup, kDogTag, QStringLiteral("best"), QStringLiteral("狗"),
                                    QStringLiteral("reply"), 0, 6, {}, failed(o));
         },
         NetLayer_Group::Posts,
         {{"groupId", kMainGroup}, {"tagId", kDogTag}, {"topicType", "best"}, {"title", "狗"}, {"order", "reply"}},
         {}},
        {"post", [&] { layer.postDetailWithPostID(kFirstPost, QVariant(), {}, failed(o)); },
         NetLayer_Group::PostDetail, {{"topicId", kFirstPost}}, {"commtId"}},
        {"member posts", [&] { layer.postsWithUserID(kOwnAuthor, 0, 10, {}, failed(o)); }, NetLayer_Group::UserPosts,
         {{"woId", kOwnAuthor}, {"start", 0}, {"num", 10}}, {}},
        {"floors",
         [&] { layer.postCommentsAndRepliesWithPostID(kFirstPost + 2, QVariant(), QStringLiteral("desc"), 0, 20, {}, failed(o)); },
         NetLayer_Group::PostReply, {{"topicId", kFirstPost + 2}, {"order", "desc"}, {"start", 0}, {"num", 20}},
         {"commtId"}},
        {"members", [&] { layer.groupMemberWithGroupID(kMainGroup, 0, 20, {}, failed(o)); },
         NetLayer_Group::GroupMember, {{"groupId", kMainGroup}, {"start", 0}, {"num", 20}}, {}},
        {"pictures", [&] { layer.groupPictureWithGroupID(kMainGroup, 0, 20, {}, failed(o)); },
         NetLayer_Group::GroupPicture, {{"groupId", kMainGroup}}, {}},
        {"feed", [&] { layer.groupDynamicWithUserID(kOwnAuthor, 0, 10, {}, failed(o)); },
         NetLayer_Group::GroupDynamic, {{"woId", kOwnAuthor}, {"start", 0}, {"num", 10}}, {}},
        // Sent with no parameters at all: no credentials either.
        {"banners", [&] { layer.groupBannerRequestComplete({}, failed(o)); }, NetLayer_Group::GroupBanner, {},
         {"token", "tId", "woId"}},
        // The member argument is never sent: always the logged-in member.
        {"post delete", [&] { layer.postDeleteWithPostID(kFirstPost + 4, 999, {}, failed(o)); },
         NetLayer_Group::PostDelete, {{"woId", kOwnAuthor}, {"id", kFirstPost + 4}}, {}},
        {"floor delete", [&] { layer.commentDeleteWithCommentID(900999, 999, {}, failed(o)); },
         NetLayer_Group::CommentDelete, {{"woId", kOwnAuthor}, {"id", 900999}}, {}},
        {"short groups", [&] { layer.userGroupWithUserID(999, {}, failed(o)); }, NetLayer_Group::UserGroupSimplify,
         {{"woId", kOwnAuthor}}, {}},
        {"help questions", [&] { layer.helpGroupsDynamicWithUserID(QVariant(), 0, 6, {}, failed(o)); },
         NetLayer_Group::HelpGroupsDynamic, {{"start", 0}, {"num", 6}}, {"woId"}},
    };
    for (const Case& c : cases) {
        const QString path = NetLayer_Group::pathOf(c.kind);
        // Several cases share a path, so the wait is for one more request than before, not for the
        // first. "group", "group for a member" and "expert group" all use the same path and find
        // 0, 1 and 2 earlier requests there.
        const int before = service().requestCount(path);
        c.call();
        // An ASSERT, because without the new request lastBusiness() would return that of an
        // earlier case and the checks below would judge the wrong call.
        ASSERT_TRUE(waitFor([&] { return service().requestCount(path) == before + 1; })) << c.name;
        const QJsonObject sent = lastBusiness(path);
        // A missing key reads as an undefined value, which becomes an invalid variant and so
        // differs from the expected one; no separate test for presence is needed.
        for (auto it = c.sent.begin(); it != c.sent.end(); ++it)
            EXPECT_EQ(sent.value(it.key()).toVariant(), it.value().toVariant()) << c.name << " " << it.key().toStdString();
        // Tests for the key itself, so a key sent with a null value is caught as well.
        for (const QString& key : c.absent)
            EXPECT_FALSE(sent.contains(key)) << c.name << " " << key.toStdString();
    }
    // Compared with an empty list instead of calling isEmpty(), so that a failure prints the
    // refusals.
    EXPECT_EQ(service().refusals(), QStringList());
    // One path but two kinds: replacement goes by kind, which is why both reads can be in flight
    // together, as a later test shows.
    EXPECT_EQ(NetLayer_Group::pathOf(NetLayer_Group::GroupDetail), NetLayer_Group::pathOf(NetLayer_Group::ExpertGroupDetail));
}

// A guard ends a call in one of two ways: it returns silently and neither callback ever runs, or
// it calls failed before the call returns. Callers that show a spinner until a callback comes
// depend on which of the two an operation uses.
TEST_F(GroupDataTest, GuardsSendNothingAndOnlyTheFeedsDeletesAndQuitsFailAtOnce)
{
    NetLayer_Group layer;
    struct Case {
        const char* name;
        bool loggedIn;
        std::function<void(Outcome&)> call;
        // False means total silence, not a later failure.
        bool failsAtOnce;
    };
    // One operation can have both kinds of guard: the search for a member's groups is silent for a
    // count of 0 but fails for a missing member. Joining and quitting differ as well: without a
    // login or a group the join stays silent and the quit fails.
    const Case cases[] = {
        {"my groups, count 0", true,
         [&](Outcome& o) { layer.groupSearchWithWoID(kOwnAuthor, 0, 0, listed<VBUserGroup>(o), failed(o)); }, false},
        {"my groups, no member", true,
         [&](Outcome& o) { layer.groupSearchWithWoID(QVariant(), 0, 10, listed<VBUserGroup>(o), failed(o)); }, true},
        {"group, no id", true,
         [&](Outcome& o) { layer.groupDetailWithGroupID(QVariant(), kOwnAuthor, [&o](auto) { ++o.completes; }, failed(o)); },
         false},
        {"expert group, no id", true,
         [&](Outcome& o) {
             // The expert read completes with two arguments, the second being the expert, so this
             // lambda takes one more than that of the plain group read.
             layer.expertGroupDetailWithGroupID(QVariant(), kOwnAuthor, [&o](auto, auto) { ++o.completes; }, failed(o));
         },
         false},
        {"join, logged out", false, [&](Outcome& o) { layer.groupJoin(kMainGroup, [&o] { ++o.completes; }, failed(o)); },
         false},
        {"join, no group", true, [&](Outcome& o) { layer.groupJoin(QVariant(), [&o] { ++o.completes; }, failed(o)); },
         false},
        {"quit, logged out", false, [&](Outcome& o) { layer.groupQuit(kMainGroup, [&o] { ++o.completes; }, failed(o)); },
         true},
        {"quit, no group", true, [&](Outcome& o) { layer.groupQuit(QVariant(), [&o] { ++o.completes; }, failed(o)); },
         true},
        {"post delete, logged out", false,
         [&](Outcome& o) { layer.postDeleteWithPostID(kFirstPost, kOwnAuthor, [&o] { ++o.completes; }, failed(o)); },
         true},
        {"post delete, no id", true,
         [&](Outcome& o) { layer.postDeleteWithPostID(QVariant(), kOwnAuthor, [&o] { ++o.completes; }, failed(o)); },
         true},
        {"floor delete, logged out", false,
         [&](Outcome& o) { layer.commentDeleteWithCommentID(900001, kOwnAuthor, [&o] { ++o.completes; }, failed(o)); },
         true},
        {"short groups, logged out", false,
         [&](Outcome& o) { layer.userGroupWithUserID(kOwnAuthor, listed<VBUserGroupSimplify>(o), failed(o)); }, false},
        {"feed, no member", true,
         [&](Outcome& o) { layer.groupDynamicWithUserID(QVariant(), 0, 10, listed<VBPost>(o), failed(o)); }, true},
        {"feed, JSON null", true,
         [&](Outcome& o) {
             // This variant holds a nullptr, so isValid() is true although isNull() is true too. A
             // guard that looked at isValid() alone would stop the case above and let this one
             // through.
             layer.groupDynamicWithUserID(QVariant::fromValue(nullptr), 0, 10, listed<VBPost>(o), failed(o));
         },
         true},
    };
    for (const Case& c : cases) {
        // Set in both directions for each case, since the previous case may have left a member
        // logged in or nobody.
        if (c.loggedIn)
            logIn(kOwnAuthor);
        else
            VovePortal::share().setUser(nullptr);
        Outcome o;
        // The failures are checked twice: right after the call, with no event loop in between, to
        // prove that the callback ran inside it, and again after 100 ms to catch a late or
        // repeated one.
        c.call(o);
        // Before the call returns, or never.
        EXPECT_EQ(o.failures, c.failsAtOnce ? 1 : 0) << c.name;
        testing_support::spin(100);
        EXPECT_EQ(o.completes, 0) << c.name;
        EXPECT_EQ(o.failures, c.failsAtOnce ? 1 : 0) << c.name;
    }
    // Counted over all paths and after all cases, so a request on an unexpected path is noticed
    // too.
    EXPECT_EQ(service().requestCount(), 0);
}

// For a list of posts the reply must have code 0, a "data" object and in it a "list" array; the
// cases break these one at a time. An empty array meets all three and completes with 0 models,
// which lets a caller tell the end of the list from an error.
TEST_F(GroupDataTest, RefusedAndMalformedRepliesFailWhileAnEmptyListIsAPage)
{
    NetLayer_Group layer;
    const QString posts = NetLayer_Group::pathOf(NetLayer_Group::Posts);
    struct Case {
        const char* name;
        fixture::Reply reply;
        bool completes;
        // The number of models expected in the completion; 0 also for the failing cases, where ids
        // is never filled.
        int count;
    };
    const Case cases[] = {
        {"refused", fixture::Reply::code(3, QStringLiteral("busy")), false, 0},
        {"no data", fixture::Reply::code(0), false, 0},
        {"data not a dictionary", fixture::Reply::code(0, QString(), {{"data", QJsonArray()}}), false, 0},
        {"no list", fixture::Reply::code(0, QString(), {{"data", QJsonObject{}}}), false, 0},
        {"list not a list", fixture::Reply::code(0, QString(), {{"data", QJsonObject{{"list", "x"}}}}), false, 0},
        {"dropped", fixture::Reply::dropConnection(), false, 0},
        {"empty list", fixture::Reply::code(0, QString(), {{"data", QJsonObject{{"list", QJsonArray()}}}}), true, 0},
        {"two posts", fixture::Reply::code(0, QString(), {{"data", QJsonObject{{"list", QJsonArray{QJsonObject{{"id", 1}}, QJsonObject{{"id", 2}}}}}}}), true, 2},
    };
    for (const Case& c : cases) {
        // A queued reply is used up by the next request on its path, and with nothing queued the
        // demo data answers. It therefore has to be queued before the call.
        service().enqueue(posts, c.reply);
        Outcome o;
        layer.postsWithGroupID(kMainGroup, QVariant(), QString(), QString(), QString(), 0, 6, listed<VBPost>(o),
                               failed(o));
        waitEnded(o);
        // waitEnded() returns at the first callback; this short extra run gives a second one the
        // chance to show up in the counts.
        testing_support::spin(20);
        EXPECT_EQ(o.completes, c.completes ? 1 : 0) << c.name;
        EXPECT_EQ(o.failures, c.completes ? 0 : 1) << c.name;
        EXPECT_EQ(o.ids.size(), c.count) << c.name;
    }
    // Once the last reply is dealt with, the layer holds no posts request any more.
    EXPECT_FALSE(layer.postsRequest());

    // The reads of one object fail the same way without their "data".
    const QString group = NetLayer_Group::pathOf(NetLayer_Group::GroupDetail);
    // Code 0 and no "data": success by its code, yet there is no object to read, so it must count
    // as a failure.
    service().enqueue(group, fixture::Reply::code(0));
    Outcome g;
    layer.groupDetailWithGroupID(kMainGroup, QVariant(), [&g](auto) { ++g.completes; }, failed(g));
    waitEnded(g);
    EXPECT_EQ(g.failures, 1);
    // The short group list's "data" is the list itself.
    logIn(kOwnAuthor);
    // The reply queued here has the very shape that passes as an empty page for posts. It fails
    // for this operation, which expects an array directly under "data".
    const QString simple = NetLayer_Group::pathOf(NetLayer_Group::UserGroupSimplify);
    service().enqueue(simple, fixture::Reply::code(0, QString(), {{"data", QJsonObject{{"list", QJsonArray()}}}}));
    Outcome s;
    layer.userGroupWithUserID(kOwnAuthor, listed<VBUserGroupSimplify>(s), failed(s));
    waitEnded(s);
    EXPECT_EQ(s.failures, 1);
    // The queue is empty again, so the demo data answers. The same layer completes now, which
    // shows that the earlier failure left nothing behind.
    Outcome s2;
    layer.userGroupWithUserID(kOwnAuthor, listed<VBUserGroupSimplify>(s2), failed(s2));
    waitEnded(s2);
    EXPECT_EQ(s2.completes, 1);
    EXPECT_EQ(s2.ids, (QVariantList{qint64(kFiveTagsGroup), qint64(kBigGroup)}));
}

// Replacement is silent: the older call gets neither complete nor failed. A caller must not wait
// for an end to each call it makes, but only to its latest one of a kind.
TEST_F(GroupDataTest, ANewerRequestOfAKindReplacesTheOlderOneOfTheSameLayerOnly)
{
    const QString posts = NetLayer_Group::pathOf(NetLayer_Group::Posts);
    NetLayer_Group layer;
    fixture::Reply slow = fixture::Reply::code(
        0, QString(), {{"data", QJsonObject{{"list", QJsonArray{QJsonObject{{"id", 1}}}}}}});
    // Long enough for the second call to be made while the first is still unanswered.
    slow.delayMs = 400;
    service().enqueue(posts, slow);
    Outcome first, second;
    layer.postsWithGroupID(kMainGroup, QVariant(), QString(), QString(), QString(), 0, 6, listed<VBPost>(first),
                           failed(first));
    // The first request must have reached the service before the second is made. Otherwise the
    // second could pick up the slow reply, or the first might never have been in flight at all.
    ASSERT_TRUE(waitFor([&] { return service().requestCount(posts) == 1; }));
    layer.postsWithGroupID(kMainGroup, QVariant(), QString(), QString(), QString(), 0, 6, listed<VBPost>(second),
                           failed(second));
    waitEnded(second);
    // Longer than the 400 ms delay, so the slow reply would have come in by now had the request
    // not been dropped.
    testing_support::spin(600);
    // The replaced request answers nothing; the newer one answers.
    EXPECT_FALSE(first.ended());
    EXPECT_EQ(second.completes, 1);
    // The slow reply carries one post and the demo page six, so the size proves that the second
    // call got its own answer.
    EXPECT_EQ(second.ids.size(), 6);

    // Two screens, each with its layer: neither cancels the other.
    NetLayer_Group other;
    // The groups differ in size, 6 posts on the page against 3, so an answer that went to the
    // wrong layer would show.
    Outcome mine, theirs;
    layer.postsWithGroupID(kMainGroup, QVariant(), QString(), QString(), QString(), 0, 6, listed<VBPost>(mine),
                           failed(mine));
    other.postsWithGroupID(kFiveTagsGroup, QVariant(), QString(), QString(), QString(), 0, 6, listed<VBPost>(theirs),
                           failed(theirs));
    EXPECT_TRUE(waitFor([&] { return mine.ended() && theirs.ended(); }));
    EXPECT_EQ(mine.completes, 1);
    EXPECT_EQ(mine.ids.size(), 6);
    EXPECT_EQ(theirs.completes, 1);
    EXPECT_EQ(theirs.ids.size(), 3);

    // A group and its expert group at once: two slots, both answer.
    Outcome plain, expert;
    std::shared_ptr<VBExpert> got;
    // Both calls go to the same path with the same group id. If they shared a slot, the second
    // would silently replace the first, plain would never end and the wait below would time out.
    layer.groupDetailWithGroupID(kExpertGroup, QVariant(), [&plain](auto) { ++plain.completes; }, failed(plain));
    layer.expertGroupDetailWithGroupID(kExpertGroup, QVariant(),
                                       [&expert, &got](auto, const std::shared_ptr<VBExpert>& e) {
                                           ++expert.completes;
                                           got = e;
                                       },
                                       failed(expert));
    EXPECT_TRUE(waitFor([&] { return plain.ended() && expert.ended(); }));
    EXPECT_EQ(plain.completes, 1);
    EXPECT_EQ(expert.completes, 1);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->ID, QVariant(qint64(kExpert)));
    EXPECT_EQ(got->jobInfo->name, QStringLiteral("主治医师"));
}

// Destroying the layer drops its pending read without a callback. Screens rely on this, since
// their callbacks may refer to objects that go away together with the layer.
TEST_F(GroupDataTest, ALayerThatGoesAwayIsNotCalledBack)
{
    const QString posts = NetLayer_Group::pathOf(NetLayer_Group::Posts);
    fixture::Reply slow = fixture::Reply::code(0, QString(), {{"data", QJsonObject{{"list", QJsonArray()}}}});
    slow.delayMs = 200;
    service().enqueue(posts, slow);
    // Declared outside the block, so that a callback arriving after the layer's end would still
    // have a live Outcome to count into.
    Outcome o;
    {
        NetLayer_Group layer;
        layer.postsWithGroupID(kMainGroup, QVariant(), QString(), QString(), QString(), 0, 6, listed<VBPost>(o),
                               failed(o));
        // Makes sure the request is under way before the layer goes; without it the test could
        // pass because nothing had been sent.
        ASSERT_TRUE(waitFor([&] { return service().requestCount(posts) == 1; }));
    }
    // Twice the delay of the reply, so the silence is not just a matter of looking too early.
    testing_support::spin(400);
    EXPECT_FALSE(o.ended());
}

TEST_F(GroupDataTest, JoiningAwardsCoinsWithinTheCapAndQuittingSaysSo)
{
    struct Case {
        const char* name;
        // In order: the coins already earned by joining, the award for one join, and the cap on
        // the total.
        int score, once, limit;
        QStringList shown;
        // The amount by which the earned score, the new coin count and the member's balance must
        // all grow; the three move together or not at all.
        int raised;
    };
    // An award is given while score + once stays within limit. 2 + 2 = 4 reaches a cap of 4, so
    // the hint comes before the coins; 0 + 2 = 2 of 6 shows the coins alone; 4 + 2 = 6 exceeds 4,
    // so plain text is shown and nothing is added. 0 + 0 is within 0 as well, but an award of
    // nothing falls back to the text.
    const Case cases[] = {
        {"within the cap, reaching it", 2, 2, 4, {"hint:11", "coin:2"}, 2},
        {"well within", 0, 2, 6, {"coin:2"}, 2},
        {"at the cap", 4, 2, 4, {"text:群组加入成功"}, 0},
        // No amounts known yet: never "+0".
        {"all zero", 0, 0, 0, {"text:群组加入成功"}, 0},
    };
    NetLayer_Group layer;
    for (const Case& c : cases) {
        logIn(kOwnAuthor);
        // Kept in a variable because the layer raises the score in this same object, where it is
        // read back below.
        auto detail = testing_support::coinDetailWith(VBHisCoinDetail::GroupJoin, c.score, c.once, c.limit);
        VovePortal::share().setCurrentCoinDetail(detail);
        VovePortal::share().setNewCoinCount(5);
        m_prompts->shown.clear();
        // Read before the join, so that the check does not depend on the demo member's starting
        // balance.
        const qint64 balance = VovePortal::share().user()->score();
        Outcome o;
        layer.groupJoin(kNoTagsGroup, [&o] { ++o.completes; }, failed(o));
        waitEnded(o);
        EXPECT_EQ(o.completes, 1) << c.name;
        EXPECT_EQ(m_prompts->shown, c.shown) << c.name;
        EXPECT_EQ(detail->groupJoin()->score(), c.score + c.raised) << c.name;
        EXPECT_EQ(VovePortal::share().newCoinCount(), 5 + c.raised) << c.name;
        EXPECT_EQ(VovePortal::share().user()->score(), balance + c.raised) << c.name;
        EXPECT_TRUE(hasJoined(service(), kOwnAuthor, kNoTagsGroup)) << c.name;

        // The quit takes the member out of the group again, so the next case starts from the same
        // membership. It shows its text alone and has no part in the coins.
        m_prompts->shown.clear();
        Outcome q;
        layer.groupQuit(kNoTagsGroup, [&q] { ++q.completes; }, failed(q));
        waitEnded(q);
        EXPECT_EQ(q.completes, 1) << c.name;
        EXPECT_EQ(m_prompts->shown, QStringList{"text:退出群组成功"}) << c.name;
        EXPECT_FALSE(hasJoined(service(), kOwnAuthor, kNoTagsGroup)) << c.name;
    }

    // Another member's token: refused, nothing shown, nothing counted.
    VovePortal::share().setUser(testing_support::demoMember(kOwnAuthor, {{"token", "tok-1002"}}));
    // 0 + 2 of 6 would earn 2 coins if the join went through, as in the "well within" case. The
    // unchanged score therefore comes from the refusal and not from the cap.
    auto detail = testing_support::coinDetailWith(VBHisCoinDetail::GroupJoin, 0, 2, 6);
    VovePortal::share().setCurrentCoinDetail(detail);
    m_prompts->shown.clear();
    Outcome refused;
    layer.groupJoin(kNoTagsGroup, [&refused] { ++refused.completes; }, failed(refused));
    waitEnded(refused);
    EXPECT_EQ(refused.failures, 1);
    EXPECT_TRUE(m_prompts->shown.isEmpty());
    EXPECT_EQ(detail->groupJoin()->score(), 0);
    EXPECT_FALSE(hasJoined(service(), kOwnAuthor, kNoTagsGroup));
}

// Joins and quits share one slot per group. The latest wish for a group wins, while requests for
// different groups run side by side.
TEST_F(GroupDataTest, AJoinOrQuitReplacesOnlyAnEarlierOneForTheSameGroup)
{
    logIn(kOwnAuthor);
    NetLayer_Group layer;
    const QString join = NetLayer_Group::pathOf(NetLayer_Group::GroupJoin);
    const QString quit = NetLayer_Group::pathOf(NetLayer_Group::GroupQuit);
    fixture::Reply slow = fixture::Reply::code(0);
    slow.delayMs = 300;
    // Queued twice, one slow reply for each of the two joins.
    service().enqueue(join, slow);
    service().enqueue(join, slow);
    Outcome joinA, joinB, quitA;
    layer.groupJoin(kNoTagsGroup, [&joinA] { ++joinA.completes; }, failed(joinA));
    layer.groupJoin(kTenTagsGroup, [&joinB] { ++joinB.completes; }, failed(joinB));
    // Both joins have to be in flight before the quit, or there would be nothing for it to
    // replace.
    ASSERT_TRUE(waitFor([&] { return service().requestCount(join) == 2; }));
    EXPECT_TRUE(layer.joinOrQuitPending(kNoTagsGroup));
    // A quit of the first group supersedes its join; the other group's join stands.
    layer.groupQuit(kNoTagsGroup, [&quitA] { ++quitA.completes; }, failed(quitA));
    // joinA is left out of the wait on purpose: as a replaced request it never ends.
    EXPECT_TRUE(waitFor([&] { return joinB.ended() && quitA.ended(); }));
    // Longer than the 300 ms delay, so an answer to the replaced join would have arrived.
    testing_support::spin(500);
    EXPECT_FALSE(joinA.ended());
    EXPECT_EQ(joinB.completes, 1);
    EXPECT_EQ(quitA.completes, 1);
    EXPECT_EQ(service().requestCount(quit), 1);
    EXPECT_FALSE(layer.joinOrQuitPending(kNoTagsGroup));
}

// A delete is not tied to its layer as a read is: it runs to its end and calls back even after the
// layer is gone, and a second one does not replace the first. Whatever its callbacks refer to must
// therefore outlive the request, not just the layer.
TEST_F(GroupDataTest, TwoDeletesInFlightBothReachTheServiceAndOutliveTheLayer)
{
    logIn(kOwnAuthor);
    const QString del = NetLayer_Group::pathOf(NetLayer_Group::PostDelete);
    Outcome a, b;
    {
        // The block ends right after the two calls, without a wait, so the layer is destroyed
        // while both deletes are pending.
        NetLayer_Group layer;
        layer.postDeleteWithPostID(kFirstPost + 8, kOwnAuthor, [&a] { ++a.completes; }, failed(a));
        layer.postDeleteWithPostID(kFirstPost + 12, kOwnAuthor, [&b] { ++b.completes; }, failed(b));
    }
    EXPECT_TRUE(waitFor([&] { return a.ended() && b.ended(); }));
    EXPECT_EQ(a.completes, 1);
    EXPECT_EQ(b.completes, 1);
    // A set, because the two requests may arrive in either order.
    QSet<qint64> sent;
    for (const auto& r : service().requests(del))
        sent << r.business.value("id").toInteger();
    EXPECT_EQ(sent, (QSet<qint64>{kFirstPost + 8, kFirstPost + 12}));

    // The service took both, and refuses another member's post.
    NetLayer_Group layer;
    Outcome gone;
    layer.postsWithUserID(kOwnAuthor, 0, 20, listed<VBPost>(gone), failed(gone));
    waitEnded(gone);
    EXPECT_FALSE(gone.ids.contains(qint64(kFirstPost + 8)));
    EXPECT_FALSE(gone.ids.contains(qint64(kFirstPost + 12)));
    // The control: a post by the same author that was not deleted is still listed, so the two are
    // not missing merely because the list came back empty.
    EXPECT_TRUE(gone.ids.contains(qint64(kFirstPost + 4)));
    Outcome others;
    layer.postDeleteWithPostID(kFirstPost, kOwnAuthor, [&others] { ++others.completes; }, failed(others));
    waitEnded(others);
    EXPECT_EQ(others.failures, 1);
}

// Reads the unaltered demo data for the most part, so the ids and counts below are tied to it and
// change with it.
TEST_F(GroupDataTest, RepliesAreReadIntoTheirModels)
{
    logIn(kOwnAuthor);
    NetLayer_Group layer;

    Outcome posts;
    layer.postsWithGroupID(kMainGroup, QVariant(), QString(), QString(), QString(), 0, 6, listed<VBPost>(posts),
                           failed(posts));
    waitEnded(posts);
    EXPECT_EQ(posts.ids, (QVariantList{qint64(3001), qint64(3002), qint64(3003), qint64(3004), qint64(3005),
                                       qint64(3006)}));

    std::shared_ptr<VBPost> post;
    std::shared_ptr<VBPostComment> top;
    Outcome detail;
    // Asked for by floor alone, with no post id: the reply has to supply both the floor and the
    // post it belongs to. The demo floor ids are the post id times 100 plus a running number, so
    // floor 1 of a post 3005 would be 300501.
    layer.postDetailWithPostID(QVariant(), qint64(kFirstPost + 4) * 100 + 1,
                               [&](const auto& p, const auto& c) {
                                   ++detail.completes;
                                   post = p;
                                   top = c;
                               },
                               failed(detail));
    waitEnded(detail);
    ASSERT_TRUE(post);
    EXPECT_EQ(post->ID, QVariant(qint64(kFirstPost + 4)));
    ASSERT_TRUE(top);
    EXPECT_EQ(top->commentFloor, 2); // the first reply: the post itself is floor 1
    Outcome bare;
    // post and top still hold the results of the call above. Finding top null afterwards shows
    // that the callback really passed null when no floor was asked for.
    layer.postDetailWithPostID(kFirstPost, QVariant(), [&](const auto& p, const auto& c) {
        ++bare.completes;
        post = p;
        top = c;
    }, failed(bare));
    waitEnded(bare);
    EXPECT_EQ(post->ID, QVariant(qint64(kFirstPost)));
    EXPECT_EQ(top, nullptr);

    // Starts at -1, a value no count can have, so a callback that never ran cannot pass for a
    // total of 0.
    int total = -1;
    Outcome floors;
    // A page of 2 out of 5: the total comes from the reply and is not the size of the page, which
    // is what a pager needs to know whether more is to come.
    layer.postCommentsAndRepliesWithPostID(kFirstPost + 4, QVariant(), QString(), 0, 2,
                                           [&](const auto& list, int t) {
                                               ++floors.completes;
                                               floors.ids = idsOf(list);
                                               total = t;
                                           },
                                           failed(floors));
    waitEnded(floors);
    EXPECT_EQ(floors.ids.size(), 2);
    EXPECT_EQ(total, 5);

    // The second argument counts the solved questions, independently of the 6 on this page.
    int solved = -1;
    Outcome help;
    layer.helpGroupsDynamicWithUserID(QVariant(), 0, 6, [&](const auto& list, int t) {
        ++help.completes;
        help.ids = idsOf(list);
        solved = t;
    }, failed(help));
    waitEnded(help);
    EXPECT_EQ(help.ids.size(), 6);
    EXPECT_EQ(solved, kSolvedCount);

    std::shared_ptr<VBGroupBanner> left, right;
    Outcome banners;
    layer.groupBannerRequestComplete([&](const auto& l, const auto& r) {
        ++banners.completes;
        left = l;
        right = r;
    }, failed(banners));
    waitEnded(banners);
    // Both are dereferenced below, so the test has to stop here if either is missing.
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->clickurl, QString::number(kMainGroup));
    EXPECT_EQ(left->createTime, 1401580800);
    EXPECT_EQ(right->dataType, 5);
    // An empty side gives no banner.
    service().enqueue(NetLayer_Group::pathOf(NetLayer_Group::GroupBanner),
                      fixture::Reply::code(0, QString(), {{"data", QJsonObject{{"left", QJsonArray()},
                                                                               {"right", QJsonArray{QJsonObject{{"id", 9}}}}}}}));
    // left and right still point to the banners of the call before, so a null left proves that the
    // empty side was passed on as null and not skipped.
    Outcome oneSide;
    layer.groupBannerRequestComplete([&](const auto& l, const auto& r) {
        ++oneSide.completes;
        left = l;
        right = r;
    }, failed(oneSide));
    waitEnded(oneSide);
    EXPECT_EQ(left, nullptr);
    ASSERT_TRUE(right);
    EXPECT_EQ(right->ID, QVariant(qint64(9)));

    Outcome mine;
    layer.groupSearchWithWoID(kJoinedMember, 0, 10, listed<VBUserGroup>(mine), failed(mine));
    waitEnded(mine);
    EXPECT_EQ(mine.ids, (QVariantList{qint64(kMainGroup), qint64(kTenTagsGroup), qint64(kBigGroup)}));
}

// setJoined() takes the group model along and sets hadJoined itself when the request succeeds,
// then reports through its callback. It watches the model without owning it, so a model released
// meanwhile is neither changed nor reported.
TEST_F(GroupDataTest, TheJoinButtonsTapGivesTheGroupTheStateAskedForOnlyOnSuccessAndWhileItLives)
{
    struct Case {
        const char* name;
        bool join;
        // False drops the test's own pointer while the request is under way.
        bool keepGroup;
        bool refused;
        bool taken;
    };
    // The order matters at the service: the quit finds the membership that the join before it
    // made. The last two cases both expect no callback, one because the request is refused, the
    // other because there is no model left to change.
    const Case cases[] = {
        {"join", true, true, false, true},
        {"quit", false, true, false, true},
        {"join, refused", true, true, true, false},
        {"join, the group gone meanwhile", true, false, false, false},
    };
    NetLayer_Group layer;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logIn(kOwnAuthor);
        if (c.refused)
            VovePortal::share().setUser(testing_support::demoMember(kOwnAuthor, {{"token", "tok-1002"}}));
        auto group = std::make_shared<VBUserGroup>();
        // Starts as the opposite of what is asked for. A join goes from false to true, and a
        // refused join stays at false, so both outcomes can be seen in the flag.
        group->hadJoined = !c.join;
        const QString path = NetLayer_Group::pathOf(c.join ? NetLayer_Group::GroupJoin : NetLayer_Group::GroupQuit);
        const int before = service().requestCount(path);
        int taken = 0;
        layer.setJoined(kNoTagsGroup, group, c.join, [&](const std::shared_ptr<VBUserGroup>& g) {
            EXPECT_EQ(g, group);
            ++taken;
        });
        // A weak pointer, so that watching the model does not itself keep it alive and spoil the
        // case in which it goes away.
        const std::weak_ptr<VBUserGroup> watched = group;
        if (!c.keepGroup)
            group.reset();
        ASSERT_TRUE(waitFor([&] { return service().requestCount(path) == before + 1; }));
        // The call is given no failure callback, so the end of the pending state serves as the
        // sign that the request is over, whether accepted or refused.
        ASSERT_TRUE(waitFor([&] { return !layer.joinOrQuitPending(kNoTagsGroup); }));
        EXPECT_EQ(taken, c.taken ? 1 : 0);
        // In the released case there is nothing to lock and the flag check is skipped; there the
        // count above is the whole test.
        if (auto g = watched.lock()) {
            EXPECT_EQ(g->hadJoined, c.taken ? c.join : !c.join);
        }
    }
}
