// The demo community as one state: what a member writes through the service
// shows in every list the service would show it in, a delete takes it from
// all of them (and only the owner's is taken), and lists that name the same
// thing agree.
#include "tests/core_services/CoreServiceTest.h"

#include "core/net/NetOperation.h"
#include "tools/fixture-service/DemoData.h"
#include "tools/fixture-service/demo/accounts.h"
#include "tools/fixture-service/demo/community.h"
#include "tools/fixture-service/demo/groups.h"
#include "tools/fixture-service/demo/posts.h"
#include "tools/fixture-service/demo/posts2.h"
#include "tools/fixture-service/demo/social.h"
#include "tools/fixture-service/demo/stores.h"
#include "tools/fixture-service/demo/tv.h"
#include "tools/fixture-service/demo/wall.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <csignal>

namespace community_test {

using testing_support::waitFor;

namespace groups = fixture::groups_demo;

// The two demo accounts that SetUp gives test tokens. The first one acts in most tests; the second
// stands for another member, for instance one whose attempt to delete something must be refused.
constexpr qint64 kWangcai = 10086;
constexpr qint64 kOther = 10090;
constexpr qint64 kFollowed = 1045; // a community member the demo accounts do not follow at start

// The code stays -1 and the reply empty when a request fails or does not finish in time, so such a
// call cannot pass for an answer with code 0 or 2.
struct Answer {
    qint64 code = -1;
    QJsonObject reply;
};

class CommunityTest : public CoreServiceTest {
protected:
    void SetUp() override
    {
        // The base SetUp runs first because the demo data is installed into the service it
        // provides. The tokens come last, when the demo accounts exist, and follow the same
        // pattern "tok-<id>" that call() sends.
        CoreServiceTest::SetUp();
        fixture::installDemoData(service());
        // The demo accounts act with their test tokens.
        for (qint64 member : {kWangcai, kOther})
            fixture::AccountsDemo::of(service()).setMemberToken(member, QStringLiteral("tok-%1").arg(member));
    }

public:
    // One call as `member` (its test token), with a picture when one is given.
    Answer call(qint64 member, const QString& path, QVariantMap params, const QImage& picture = QImage())
    {
        // The member is put into the portal and his token into the parameters before the request
        // starts, so one test can speak for several members in turn. Each call switches the
        // logged-in member, and he stays logged in until the next call.
        VovePortal::share().setUser(demoMember(member));
        params.insert(QStringLiteral("token"), QStringLiteral("tok-%1").arg(member));
        Answer a;
        bool done = false;
        // Keeps the code and the JSON body and then sets done, which the wait below looks for. The
        // handlers write to local variables, so call() waits for one of them before it returns.
        auto success = [&](platform::HttpOperation&, const ServiceReply& reply, qint64 code) {
            a.code = code;
            a.reply = reply.json().toObject();
            done = true;
        };
        auto failure = [&](platform::HttpOperation&, const platform::HttpError&) { done = true; };
        // A null image picks the plain request. Any other image goes through the overload that
        // also takes a picture.
        if (picture.isNull())
            NetOperation::operationStartImmediatelyWithPath(path, params, success, failure);
        else
            NetOperation::operationStartImmediatelyWithPath(path, picture, params, success, failure);
        EXPECT_TRUE(waitFor([&] { return done; }, 10000)) << path.toStdString();
        return a;
    }
    static QImage picture()
    {
        // The size matches the width 64 and height 48 that the publishing tests send along with
        // the picture.
        QImage img(64, 48, QImage::Format_RGB32);
        img.fill(QColor(0x88, 0xCC, 0xEE));
        return img;
    }
    // The ids of a reply's list under `keys` (e.g. {"data", "list"}).
    static QList<qint64> ids(const QJsonObject& reply, const QStringList& keys, const QString& idKey = "id")
    {
        // Walks down the keys one by one. A missing key gives an undefined value, which reads as
        // an empty object and in the end as an empty array, so a refused or misshapen reply yields
        // an empty list and not a crash.
        QJsonValue v = reply;
        for (const QString& k : keys)
            v = v.toObject().value(k);
        QList<qint64> out;
        for (const QJsonValue& e : v.toArray())
            out << e.toObject().value(idKey).toInteger();
        return out;
    }
    QList<qint64> timelineIds(qint64 member, const QString& type)
    {
        // A timeline point names its type and keeps its content under a key of the same name: a
        // point of type "pic" has its object under "pic". That is why type serves both as the
        // filter and as the key. Only the first 50 points are read.
        const Answer a = call(member, "timeline/mine", {{"woId", member}, {"start", 0}, {"num", 50}});
        QList<qint64> out;
        for (const QJsonValue& p : a.reply.value("data").toObject().value("timelines").toArray())
            if (p.toObject().value("type").toString() == type)
                out << p.toObject().value(type).toObject().value("id").toInteger();
        return out;
    }
    // The service returns a new item under a key of its kind, for example "pic" or "topic". A
    // reply without it gives 0, which no created item is expected to have.
    qint64 newId(const Answer& a, const char* key) { return a.reply.value(key).toObject().value("id").toInteger(); }
};

// Each list a new item belongs in, as (what it is, its ids after the write).
struct Where {
    const char* name;
    // A function and not a stored result, so the same list can be asked again after the delete. It
    // gets the test object passed in because the entries are written without capturing it.
    std::function<QList<qint64>(CommunityTest&)> ids;
};

TEST_F(CommunityTest, APublishedPhotoLeadsTheWallTheAlbumAndTheTimelineUntilItsOwnerDeletesIt)
{
    const Answer sent = call(kWangcai, "pic/publicPic",
                             {{"itemtype", "pic"}, {"woId", kWangcai}, {"info", "晒太阳"}, {"width", 64}, {"height", 48}},
                             picture());
    ASSERT_EQ(sent.code, 0);
    const qint64 id = newId(sent, "pic");
    ASSERT_GT(id, 0);
    const QList<Where> lists{
        {"newest wall",
         [](CommunityTest& t) {
             return t.ids(t.call(kWangcai, "pic/getPicBymeng", {{"index", 0}, {"num", 18}, {"itemtype", "pic,gif,video"}}).reply,
                          {"list"});
         }},
        {"photos only",
         [](CommunityTest& t) {
             return t.ids(t.call(kWangcai, "pic/getPicBymeng", {{"index", 0}, {"num", 18}, {"itemtype", "pic"}}).reply, {"list"});
         }},
        {"album",
         [](CommunityTest& t) {
             return t.ids(t.call(kWangcai, "share/myPhotos", {{"woId", kWangcai}, {"index", 0}, {"num", 18}}).reply,
                          {"photos"}, "picId");
         }},
        {"timeline", [](CommunityTest& t) { return t.timelineIds(kWangcai, "pic"); }},
    };
    // The emptiness check has to come before first(), which needs at least one element, and it
    // names the list that failed. The new photo must lead each list, so the lists are ordered
    // newest first.
    for (const Where& w : lists) {
        const QList<qint64> shown = w.ids(*this);
        ASSERT_FALSE(shown.isEmpty()) << w.name;
        EXPECT_EQ(shown.first(), id) << w.name;
    }
    // Its page shows the picture sent, which the service serves.
    const QJsonObject obj = call(kWangcai, "pic/getPicByid", {{"id", id}, {"woId", kWangcai}}).reply.value("obj").toObject();
    EXPECT_EQ(obj.value("info").toString(), QStringLiteral("晒太阳"));
    EXPECT_EQ(obj.value("woid").toInteger(), kWangcai);
    EXPECT_TRUE(obj.value("path").toString().startsWith(baseUrl() + "/files/uploads/"));
    // A video-only list leaves it out; the second page does not repeat it.
    EXPECT_FALSE(ids(call(kWangcai, "pic/getPicBymeng", {{"index", 0}, {"num", 18}, {"itemtype", "video"}}).reply, {"list"})
                     .contains(id));
    EXPECT_FALSE(ids(call(kWangcai, "pic/getPicBymeng", {{"index", 1}, {"num", 18}, {"itemtype", "pic,gif,video"}}).reply,
                     {"list"})
                     .contains(id));

    // Code 2 is the refusal a member gets for somebody else's picture. The list is asked again
    // right after it to show that the refusal also left the picture in place, and only then does
    // the owner delete it with code 0.
    EXPECT_EQ(call(kOther, "share/delPic", {{"picId", id}}).code, 2);
    EXPECT_EQ(ids(call(kWangcai, "pic/getPicBymeng", {{"index", 0}, {"num", 18}, {"itemtype", "pic"}}).reply, {"list"}).first(),
              id);
    EXPECT_EQ(call(kWangcai, "share/delPic", {{"picId", id}}).code, 0);
    for (const Where& w : lists)
        EXPECT_FALSE(w.ids(*this).contains(id)) << w.name;
    // After the delete the page itself must fail as well, not just the lists that led to it.
    EXPECT_NE(call(kWangcai, "pic/getPicByid", {{"id", id}}).code, 0);
}

TEST_F(CommunityTest, APostLeadsItsGroupTheOwnPostsTheJoinedFeedAndTheTimelineAndRaisesTheGroupsCount)
{
    // Asks the service anew on each use, so the same line gives the group's number of posts
    // before, after the post and after the delete.
    auto count = [this] {
        return call(kWangcai, "group/getOne", {{"groupId", groups::kMainGroup}}).reply.value("data").toObject().value("topcnum").toInt();
    };
    // Taken before the post is sent. The demo data decides the number, so the test compares with
    // this value plus one and not with a fixed figure.
    const int before = count();
    const Answer sent = call(kWangcai, "topic/addTopic",
                             {{"itemtype", "pic"}, {"groupId", groups::kMainGroup}, {"tagId", groups::kDogTag},
                              {"title", "金毛第一次游泳"}, {"info", "下水就不肯上来"}, {"copyPic", "0"}},
                             picture());
    ASSERT_EQ(sent.code, 0);
    // The id links the steps that follow: the lists must begin with it, the page must open by it,
    // and after the delete none of the lists may hold it.
    const qint64 id = newId(sent, "topic");
    EXPECT_EQ(count(), before + 1);
    const QList<Where> lists{
        {"group",
         [](CommunityTest& t) {
             return t.ids(t.call(kWangcai, "topic/getList", {{"groupId", groups::kMainGroup}, {"start", 0}, {"num", 20}}).reply,
                          {"data", "list"});
         }},
        {"group by tag",
         [](CommunityTest& t) {
             return t.ids(t.call(kWangcai, "topic/getList",
                                 {{"groupId", groups::kMainGroup}, {"tagId", groups::kDogTag}, {"start", 0}, {"num", 20}})
                              .reply,
                          {"data", "list"});
         }},
        {"own posts",
         [](CommunityTest& t) {
             return t.ids(t.call(kWangcai, "topic/userTopics", {{"woId", kWangcai}, {"start", 0}, {"num", 20}}).reply,
                          {"data", "list"});
         }},
        {"joined groups",
         [](CommunityTest& t) {
             return t.ids(t.call(kWangcai, "topic/newFeeds", {{"woId", kWangcai}, {"start", 0}, {"num", 20}}).reply,
                          {"data", "list"});
         }},
        {"timeline", [](CommunityTest& t) { return t.timelineIds(kWangcai, "topic"); }},
    };
    for (const Where& w : lists) {
        const QList<qint64> shown = w.ids(*this);
        ASSERT_FALSE(shown.isEmpty()) << w.name;
        EXPECT_EQ(shown.first(), id) << w.name;
    }
    const QJsonObject post = call(kWangcai, "topic/getOne", {{"topicId", id}}).reply.value("data").toObject();
    EXPECT_EQ(post.value("title").toString(), QStringLiteral("金毛第一次游泳"));
    EXPECT_EQ(post.value("content").toString(), QStringLiteral("下水就不肯上来"));
    // The request names no such type. The same route gives "question" when the group belongs to an
    // expert, so the group decides what a new post is.
    EXPECT_EQ(post.value("topictype").toString(), QStringLiteral("normal"));
    EXPECT_EQ(post.value("pics").toArray().size(), 1);

    // The refusal for the other member comes first, so the owner's delete that follows still finds
    // the post and answers 0. A service that had let the first one through would show it here.
    EXPECT_EQ(call(kOther, "topic/delTopic", {{"woId", kOther}, {"id", id}}).code, 2);
    EXPECT_EQ(call(kWangcai, "topic/delTopic", {{"woId", kWangcai}, {"id", id}}).code, 0);
    for (const Where& w : lists)
        EXPECT_FALSE(w.ids(*this).contains(id)) << w.name;
    // The count has to fall back to where it was, so it follows the delete as well as the post.
    EXPECT_EQ(count(), before);
}

TEST_F(CommunityTest, AQuestionLeadsTheHelpFeedAndItsExpertsPageAndEachExpertCountsOnlyHisOwn)
{
    using namespace fixture::posts2_demo;
    auto answered = [this](qint64 group) {
        return call(kWangcai, "group/getOne", {{"groupId", group}}).reply.value("data").toObject().value("topcnum").toInt();
    };
    // Both counts are taken before the question is asked. The question goes to the trainer's
    // group, so his number must rise by one while the doctor's stays, which would fail if the
    // experts shared one counter.
    const int trainer = answered(kTrainerGroup);
    const int doctor = answered(groups::kExpertGroup);
    const Answer sent = call(kWangcai, "topic/addTopic",
                             {{"itemtype", "pic"}, {"groupId", kTrainerGroup}, {"title", "狗狗总是追自己的尾巴"}, {"info", ""}});
    ASSERT_EQ(sent.code, 0);
    const qint64 id = newId(sent, "topic");
    // value(0) returns 0 for an empty list where first() would stop the program, so an empty feed
    // shows up as an ordinary mismatch with the new id.
    EXPECT_EQ(ids(call(kWangcai, "topic/helpNewFeeds", {{"start", 0}, {"num", 20}}).reply, {"data", "list"}).value(0), id);
    EXPECT_EQ(ids(call(kWangcai, "topic/getList", {{"groupId", kTrainerGroup}, {"start", 0}, {"num", 20}}).reply,
                  {"data", "list"})
                  .value(0),
              id);
    EXPECT_EQ(call(kWangcai, "topic/getOne", {{"topicId", id}}).reply.value("data").toObject().value("topictype").toString(),
              QStringLiteral("question"));
    EXPECT_EQ(answered(kTrainerGroup), trainer + 1);
    EXPECT_EQ(answered(groups::kExpertGroup), doctor);
}

TEST_F(CommunityTest, EveryExpertGroupHasQuestionsTheExpertAnswersAndTheHelpFeedPagesTwice)
{
    using namespace fixture::posts2_demo;
    // Collects the different question counts of the four expert groups. Equal counts fall together
    // in the set, so a size of two at the end means the groups share two values between them.
    QSet<int> counts;
    for (qint64 group : {groups::kExpertGroup, kTrainerGroup, kStylistGroup, kDietitianGroup}) {
        const QJsonObject data = call(kWangcai, "group/getOne", {{"groupId", group}}).reply.value("data").toObject();
        EXPECT_EQ(data.value("id").toInteger(), group);
        counts.insert(data.value("topcnum").toInt());
        const QList<qint64> questions =
            ids(call(kWangcai, "topic/getList", {{"groupId", group}, {"start", 0}, {"num", 20}}).reply, {"data", "list"});
        ASSERT_GE(questions.size(), 4) << group;
        // The floors of the group's newest question are read to see who answered. The first one
        // must come from the member who created the group, which is how the test knows the expert
        // himself replied.
        const QJsonArray floors = call(kWangcai, "topic/getComments", {{"topicId", questions.first()}, {"start", 0}, {"num", 20}})
                                      .reply.value("data").toObject().value("list").toArray();
        ASSERT_FALSE(floors.isEmpty()) << group;
        const qint64 expert = data.value("createrid").toInteger();
        EXPECT_EQ(floors.first().toObject().value("cwoid").toInteger(), expert) << group;
    }
    EXPECT_EQ(counts.size(), 2) << "the doctor's group holds more questions than the others";
    // Three requests of ten at offsets 0, 10 and 20. Two full pages followed by one that is not
    // empty mean the feed holds more than 20 questions, enough for the client to load a further
    // page twice.
    const QList<qint64> first = ids(call(kWangcai, "topic/helpNewFeeds", {{"start", 0}, {"num", 10}}).reply, {"data", "list"});
    const QList<qint64> second = ids(call(kWangcai, "topic/helpNewFeeds", {{"start", 10}, {"num", 10}}).reply, {"data", "list"});
    const QList<qint64> third = ids(call(kWangcai, "topic/helpNewFeeds", {{"start", 20}, {"num", 10}}).reply, {"data", "list"});
    EXPECT_EQ(first.size(), 10);
    EXPECT_EQ(second.size(), 10);
    EXPECT_FALSE(third.isEmpty());
}

TEST_F(CommunityTest, AReplyToAFloorAloneFindsItsPostQuotesTheFloorAndRaisesTheCount)
{
    // Posts kept by two different demo parts go through the same steps. The comment route has to
    // find the post from a floor in either of them.
    struct Case {
        const char* name;
        qint64 post;
    } cases[] = {{"a group's post", groups::kAllBadgesPost + 4}, {"a long thread", fixture::posts_demo::kThreadPost}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Asks for up to 200 floors so that the last element of the answer is the newest floor of
        // the thread and not just the end of a page. A thread that grows past this number would
        // break the checks on last.
        auto floors = [&] {
            return call(kWangcai, "topic/getComments", {{"topicId", c.post}, {"start", 0}, {"num", 200}})
                .reply.value("data").toObject();
        };
        // The state before the reply: its first floor is the one to be quoted, and its last floor
        // and total are what the new ones are compared with. It is also the state to return to
        // after the delete.
        const QJsonObject before = floors();
        const QJsonObject quoted = before.value("list").toArray().first().toObject();
        const int replies =
            call(kWangcai, "topic/getOne", {{"topicId", c.post}}).reply.value("data").toObject().value("commnum").toInt();
        // The reply bar answering a floor sends the floor's id only.
        const Answer sent = call(kWangcai, "topic/addComment", {{"itemtype", "pic"}, {"pcmId", quoted.value("id")}, {"info", "同意楼上"}});
        ASSERT_EQ(sent.code, 0);
        const qint64 id = newId(sent, "comment");
        const QJsonObject after = floors();
        // Floors are listed oldest first, so a new reply stands at the end. Comments on wall and
        // TV items go the other way and are looked for at the front.
        const QJsonObject last = after.value("list").toArray().last().toObject();
        EXPECT_EQ(last.value("id").toInteger(), id);
        EXPECT_EQ(last.value("content").toString(), QStringLiteral("同意楼上"));
        // The quoted floor's id is stored with the reply, so the client can show what was
        // answered. It must be the id that was sent as pcmId.
        EXPECT_EQ(last.value("pcmid").toInteger(), quoted.value("id").toInteger());
        // Numbered on after the last floor; the post itself is the first.
        EXPECT_EQ(last.value("floor").toInt(), before.value("list").toArray().last().toObject().value("floor").toInt() + 1);
        EXPECT_GE(quoted.value("floor").toInt(), 2);
        EXPECT_EQ(after.value("totalNum").toInt(), before.value("totalNum").toInt() + 1);
        EXPECT_EQ(call(kWangcai, "topic/getOne", {{"topicId", c.post}}).reply.value("data").toObject().value("commnum").toInt(),
                  replies + 1);
        // Another member's delete is refused; the author's takes it.
        EXPECT_EQ(call(kOther, "topic/delComment", {{"woId", kOther}, {"id", id}}).code, 2);
        EXPECT_EQ(call(kWangcai, "topic/delComment", {{"woId", kWangcai}, {"id", id}}).code, 0);
        // The floors are asked again and the total must be back at its old value, so the delete
        // lowers the count and does not merely hide the floor.
        EXPECT_FALSE(ids(floors(), {"list"}).contains(id));
        EXPECT_EQ(floors().value("totalNum").toInt(), before.value("totalNum").toInt());
    }
    // A floor that is none of the service's is refused.
    EXPECT_NE(call(kWangcai, "topic/addComment", {{"itemtype", "pic"}, {"pcmId", 123456789}, {"info", "?"}}).code, 0);
}

TEST_F(CommunityTest, CommentsOnAWallItemAndOnATvItemShowUnderThem)
{
    const qint64 wall = fixture::wall_demo::kGifItem;
    const qint64 tv = fixture::wall_demo::kTvFirst + 2;
    // One route takes comments for wall items and for TV items, and the picture id alone tells
    // them apart. The checks afterwards read each of them where its own screens do.
    for (qint64 item : {wall, tv}) {
        const Answer sent =
            call(kWangcai, "share/comment", {{"cWoId", kWangcai}, {"picId", item}, {"content", "真好看"}});
        ASSERT_EQ(sent.code, 0) << item;
    }
    // A wall item carries its comments inside its page. The first entry must be the new one, under
    // the nickname of the member who wrote it.
    const QJsonArray clist =
        call(kWangcai, "pic/getPicByid", {{"id", wall}}).reply.value("obj").toObject().value("clist").toArray();
    ASSERT_FALSE(clist.isEmpty());
    EXPECT_EQ(clist.first().toObject().value("content").toString(), QStringLiteral("真好看"));
    EXPECT_EQ(clist.first().toObject().value("nickName").toString(), QStringLiteral("旺财"));
    const QJsonArray items = call(kWangcai, "pic/commentList", {{"picId", tv}, {"start", 0}, {"num", 20}})
                                 .reply.value("data").toObject().value("items").toArray();
    ASSERT_FALSE(items.isEmpty());
    EXPECT_EQ(items.first().toObject().value("content").toString(), QStringLiteral("真好看"));
    // The TV list shows it under its item too.
    for (const QJsonValue& e : call(kWangcai, "pic/getGjDetailList", {{"start", 0}, {"num", 10}, {"woId", kWangcai}})
                                   .reply.value("data").toObject().value("images").toArray()) {
        const QJsonObject obj = e.toObject().value("obj").toObject();
        // The loop passes over the other rows and compares the one whose id is the item commented
        // on.
        if (obj.value("id").toInteger() == tv) {
            EXPECT_EQ(obj.value("clist").toArray().first().toObject().value("content").toString(), QStringLiteral("真好看"));
        }
    }
}

// A pet TV row previews and counts the comments its item's comment list
// gives, and a comment made or deleted shows in both.
TEST_F(CommunityTest, ATvRowAndItsCommentListShowTheSameComments)
{
    // Sent as cnum, the number of comments a row may carry, and used again to cut the full list to
    // the same length. The two places must stay equal for the comparison to mean anything.
    static constexpr int kPreview = 3;
    // Finds the item among the first ten rows of the TV list and returns its object. An empty
    // object means the item was not there, which agree() reports on its own line.
    auto row = [this](qint64 item) {
        for (const QJsonValue& e : call(kWangcai, "pic/getGjDetailList",
                                        {{"start", 0}, {"num", 10}, {"itemtype", "video"}, {"cnum", kPreview}})
                                       .reply.value("data").toObject().value("images").toArray())
            if (e.toObject().value("obj").toObject().value("id").toInteger() == item)
                return e.toObject().value("obj").toObject();
        return QJsonObject();
    };
    auto list = [this](qint64 item) {
        return call(kWangcai, "pic/commentList", {{"picId", item}, {"start", 0}, {"num", 10000}})
            .reply.value("data").toObject().value("items").toArray();
    };
    // The row's count is the list's length, its comments the list's first.
    auto agree = [&](qint64 item) {
        // Reads the row and the full list one after the other and checks three things: the row
        // exists, its count equals the length of the list, and its preview holds the same ids in
        // the same order as the start of the list. The full list is handed back so that a caller
        // can look further.
        const QJsonObject obj = row(item);
        const QJsonArray all = list(item);
        EXPECT_FALSE(obj.isEmpty()) << item;
        EXPECT_EQ(obj.value("commenttimes").toInt(), all.size()) << item;
        // ids() expects an object, so the bare array is wrapped under a throwaway key "l". Other
        // tests below use the same trick.
        EXPECT_EQ(ids(obj, {"clist"}), ids(QJsonObject{{"l", all}}, {"l"}).mid(0, kPreview)) << item;
        return all;
    };
    // Goes through the whole run of demo items first, so the agreement is proved on the untouched
    // data before a comment changes it.
    for (qint64 item = fixture::tv_demo::kFirstItem;
         item < fixture::tv_demo::kFirstItem + fixture::tv_demo::kItemCount; ++item) {
        EXPECT_FALSE(agree(item).isEmpty()) << item;
    }
    const qint64 item = fixture::tv_demo::kFirstItem + 2;
    // The length before any change. With n comments at the start, the new one makes n + 1, and
    // deleting it together with one demo comment leaves n - 1, the number checked at the end.
    const int before = int(list(item).size());
    const Answer sent = call(kWangcai, "share/comment", {{"cWoId", kWangcai}, {"picId", item}, {"content", "一起玩"}});
    ASSERT_EQ(sent.code, 0);
    const qint64 id = newId(sent, "obj");
    QJsonArray all = agree(item);
    ASSERT_EQ(all.size(), before + 1);
    // New comments go to the front, so the new id is at index 0 and the comment that used to be
    // first has moved to index 1. The step below relies on that when it takes at(1).
    EXPECT_EQ(all.first().toObject().value("id").toInteger(), id);
    EXPECT_EQ(row(item).value("clist").toArray().first().toObject().value("content").toString(), QStringLiteral("一起玩"));
    // A demo comment deleted by its author goes from both too.
    const QJsonObject demo = all.at(1).toObject();
    const qint64 author = demo.value("cwoid").toInteger();
    // The demo comment belongs to a member SetUp gave no test token. His token is set here to the
    // one call() will send for him.
    fixture::AccountsDemo::of(service()).setMemberToken(author, QStringLiteral("tok-%1").arg(author));
    ASSERT_EQ(call(author, "share/delComment", {{"woId", author}, {"cmId", demo.value("id").toInteger()}}).code, 0);
    ASSERT_EQ(call(kWangcai, "share/delComment", {{"woId", kWangcai}, {"cmId", id}}).code, 0);
    all = agree(item);
    EXPECT_EQ(all.size(), before - 1);
    EXPECT_FALSE(ids(QJsonObject{{"l", all}}, {"l"}).contains(id));
    EXPECT_FALSE(ids(row(item), {"clist"}).contains(demo.value("id").toInteger()));
}

// A wall item's comment list gives the comments its page shows and counts.
TEST_F(CommunityTest, AWallItemsCommentListIsThePagesComments)
{
    namespace wall = fixture::wall_demo;
    for (const qint64 item : {wall::kPictureItem, wall::kCloudVideoItem, wall::kManyCommentsItem, wall::kGifItem}) {
        // This item gets a comment first, so its list holds at least that one. The checks below
        // need a list that is not empty, and they then also cover a comment written through the
        // service.
        if (item == wall::kGifItem) {
            ASSERT_EQ(call(kWangcai, "share/comment", {{"cWoId", kWangcai}, {"picId", item}, {"content", "转晕了"}}).code, 0);
        }
        const QJsonObject page = call(kWangcai, "pic/getPicByid", {{"id", item}}).reply.value("obj").toObject();
        const QJsonObject list = call(kWangcai, "pic/commentList", {{"picId", item}, {"start", 0}, {"num", 10000}})
                                     .reply.value("data").toObject();
        const QList<qint64> listed = ids(list, {"items"});
        EXPECT_FALSE(listed.isEmpty()) << item;
        // Comparing the two lists compares the order too, so the comment list and the page must
        // agree on which comment comes first and not only on the set of comments.
        EXPECT_EQ(listed, ids(page, {"clist"})) << item;
        EXPECT_EQ(page.value("commenttimes").toInt(), listed.size()) << item;
    }
}

TEST_F(CommunityTest, APraiseCountsOncePerKindPerMemberOnTheWallAndOnTheTv)
{
    const qint64 tv = fixture::wall_demo::kTvFirst + 2;
    // Gives back only the code: 0 when the praise is accepted, 2 when this member has already
    // given this kind to this item. The calls below show that kind "1" is counted as meng and kind
    // "0" as dashing.
    auto praise = [this](qint64 item, const QString& kind) {
        return call(kWangcai, "share/praise", {{"pWoId", kWangcai}, {"picId", item}, {"praiseType", kind}}).code;
    };
    // Returns the whole element and not just its inner obj, because the asking member's own
    // praises stand beside it in picLog.
    auto tvObj = [&] {
        for (const QJsonValue& e : call(kWangcai, "pic/getGjDetailList", {{"start", 0}, {"num", 10}, {"woId", kWangcai}})
                                       .reply.value("data").toObject().value("images").toArray())
            if (e.toObject().value("obj").toObject().value("id").toInteger() == tv)
                return e.toObject();
        return QJsonObject();
    };
    const int before = tvObj().value("obj").toObject().value("mengtimes").toInt();
    EXPECT_EQ(praise(tv, "1"), 0);
    EXPECT_EQ(praise(tv, "1"), 2);
    EXPECT_EQ(praise(tv, "0"), 0);
    const QJsonObject after = tvObj();
    // Three praises were sent, but only the first was a new one of this kind, so the count rises
    // by exactly one. The repeated one was refused and the third went to the other kind.
    EXPECT_EQ(after.value("obj").toObject().value("mengtimes").toInt(), before + 1);
    EXPECT_EQ(after.value("picLog").toObject().value("meng").toInt(), 1);
    EXPECT_EQ(after.value("picLog").toObject().value("dashing").toInt(), 1);
    // The kind that was never sent has to stay at 0. It shows that picLog records single kinds and
    // not just that the member praised.
    EXPECT_EQ(after.value("picLog").toObject().value("love").toInt(), 0);
}

TEST_F(CommunityTest, AFollowShowsInBothMembersListsAndAShareCountsOnItsItem)
{
    // Asked by a third member, so the test sees the fans as the public list shows them and not as
    // the followed member sees his own.
    auto fans = [this] {
        return ids(call(kOther, "share/friendFollows", {{"woId", kFollowed}, {"index", 0}, {"num", 20}}).reply, {"friends"});
    };
    EXPECT_FALSE(fans().contains(kWangcai));
    ASSERT_EQ(call(kWangcai, "friend/addFrnd", {{"woId", kWangcai}, {"friendWoId", kFollowed}}).code, 0);
    EXPECT_EQ(fans().value(0), kWangcai);
    EXPECT_TRUE(ids(call(kWangcai, "share/myFriends", {{"woId", kWangcai}, {"index", 0}, {"num", 100}}).reply, {"friends"})
                    .contains(kFollowed));
    ASSERT_EQ(call(kWangcai, "friend/delFrnd", {{"woId", kWangcai}, {"friendWoId", kFollowed}}).code, 0);
    EXPECT_FALSE(fans().contains(kWangcai));

    const qint64 item = fixture::wall_demo::kPictureItem;
    // Reads the count from the item's page on each use, so that the share in between must have
    // reached the stored item.
    auto shares = [&] {
        return call(kWangcai, "pic/getPicByid", {{"id", item}}).reply.value("obj").toObject().value("sharetimes").toInt();
    };
    const int before = shares();
    ASSERT_EQ(call(kWangcai, "share/shareSth", {{"woId", kWangcai}, {"picId", item}, {"text", "看"}, {"shareType", 2}, {"byWoId", 1002}})
                  .code,
              0);
    EXPECT_EQ(shares(), before + 1);
}

// Whether a list of members holds `id` (1) or not (0).
int holds(const QJsonObject& reply, qint64 id)
{
    // Returned as 0 or 1, so a list can be compared by the same "one more than before" rule as a
    // count.
    return CommunityTest::ids(reply, {"friends"}).contains(id) ? 1 : 0;
}

// The feed's items, all days together.
QList<qint64> feedIds(const QJsonObject& reply)
{
    // The feed groups its items by day. The days are walked in the order given and their items
    // joined, so the result keeps the feed's own order.
    QList<qint64> out;
    for (const QJsonValue& day : reply.value("dateFriendNews").toArray())
        for (const QJsonValue& item : day.toObject().value("friendNews").toArray())
            out << item.toObject().value("picId").toInteger();
    return out;
}

// Every answer that shows a follow reads the one relation: for a follower and
// the member he follows, each reads as a number that the follow raises by one
// and the unfollow lowers again.
TEST_F(CommunityTest, AFollowRaisesEveryListFlagCountAndTheFollowingFeedThatShowItAndAnUnfollowTakesItBack)
{
    const qint64 fan = kWangcai;
    const qint64 member = fixture::tv_demo::kUnfollowedAuthor;
    // An item of his on the wall and one on the TV.
    qint64 wallItem = 0;
    // Takes the first item on the wall's opening page that this member published, since the check
    // on wallItem stops later ones from replacing it. The demo data must keep one there, or the
    // assertion below ends the test before any follow is made.
    for (const QJsonValue& v : call(fan, "pic/getPicBymeng", {{"index", 0}, {"num", 18}, {"itemtype", "pic,gif,video"}})
                                   .reply.value("list").toArray())
        if (!wallItem && v.toObject().value("woid").toInteger() == member)
            wallItem = v.toObject().value("id").toInteger();
    ASSERT_GT(wallItem, 0);
    // Finds the entry of a list that belongs to the member. The member's id is looked for one
    // level down, under holder and key; for the TV list that is obj and woid. An empty object says
    // that no entry was his.
    auto element = [&](const QJsonObject& reply, const char* list, const char* holder, const char* key) {
        for (const QJsonValue& v : reply.value(list).toArray())
            if (v.toObject().value(holder).toObject().value(key).toInteger() == member)
                return v.toObject();
        return QJsonObject();
    };
    auto timeline = [this](qint64 owner) {
        // The follower is the one asking, whoever owns the timeline. The isfriend flag in the
        // answer therefore tells about his follow, and the same call also gives the counts of
        // either member.
        return call(fan, "timeline/its", {{"woId", owner}, {"start", 0}, {"num", 6}}).reply.value("data").toObject();
    };
    // Turns each place that shows the follow into one number. Flag probes give -1 when the entry
    // cannot be found, so a missing row fails the check for 0 at the start and is not taken for
    // "not followed".
    struct Probe {
        const char* name;
        std::function<int()> read;
    };
    // The order is part of the test. The first nine entries, 0 to 8, are lists and flags that must
    // start at 0; 9 to 11 are counts that may start anywhere; the last two are the feed and the
    // timeline point. The checks below address them by index, so a new probe must go in at the
    // right place and the indexes be adjusted.
    const QList<Probe> probes{
        {"his followed members", [&] { return holds(call(fan, "share/myFriends", {{"woId", fan}, {"index", 0}, {"num", 100}}).reply, member); }},
        {"his followed members as others see them",
         [&] { return holds(call(member, "share/friendFriends", {{"woId", fan}, {"index", 0}, {"num", 100}}).reply, member); }},
        {"the member's fans", [&] { return holds(call(member, "share/myFollow", {{"woId", member}, {"index", 0}, {"num", 100}}).reply, fan); }},
        {"the member's fans as others see them",
         [&] { return holds(call(fan, "share/friendFollows", {{"woId", member}, {"index", 0}, {"num", 100}}).reply, fan); }},
        {"the member search's flag",
         [&] {
             for (const QJsonValue& v : call(fan, "share/poBoSearch", {{"keyName", "可乐"}, {"index", 0}, {"num", 49}})
                                            .reply.value("friends").toArray())
                 if (v.toObject().value("id").toInteger() == member)
                     return v.toObject().value("isMyFriend").toInt();
             return -1;
         }},
        {"the pet TV's flag",
         [&] {
             const QJsonObject e = element(call(fan, "pic/getGjDetailList", {{"start", 0}, {"num", 10}, {"itemtype", "video"}, {"woId", fan}})
                                               .reply.value("data").toObject(),
                                           "images", "obj", "woid");
             return e.isEmpty() ? -1 : e.value("isMyFriend").toInt();
         }},
        {"the group members' flag",
         [&] {
             for (const QJsonValue& v : call(fan, "group/getMembers", {{"groupId", groups::kBigGroup}, {"start", 0}, {"num", 50}})
                                            .reply.value("data").toObject().value("list").toArray())
                 if (v.toObject().value("id").toInteger() == member)
                     return v.toObject().value("isMyFriend").toInt();
             return -1;
         }},
        {"the wall item's flag",
         [&] { return call(fan, "pic/getPicByid", {{"id", wallItem}, {"woId", fan}}).reply.value("isMyFriend").toInt(-1); }},
        {"the member's timeline card", [&] { return timeline(member).value("isfriend").toInt(-1); }},
        {"his follow count", [&] { return timeline(fan).value("statnum").toObject().value("allfrdnum").toInt(); }},
        {"the member's fan count", [&] { return timeline(member).value("statnum").toObject().value("allfsinum").toInt(); }},
        {"the member's new fans", [&] { return timeline(member).value("statnum").toObject().value("newfsinum").toInt(); }},
        {"his following feed",
         [&] { return feedIds(call(fan, "share/friendNew", {{"woId", fan}, {"index", 0}, {"num", 50}}).reply).contains(wallItem) ? 1 : 0; }},
        {"the followed member on his timeline",
         [&] {
             // Counts the matching points instead of stopping at the first one. A follow that was
             // entered twice would read 2 here.
             int n = 0;
             for (const QJsonValue& v : timeline(fan).value("timelines").toArray())
                 n += v.toObject().value("type").toString() == "friend"
                         && v.toObject().value("user").toObject().value("id").toInteger() == member;
             return n;
         }},
    };
    // The starting value of each probe, in the same order as the probes. Both comparisons below go
    // back to it, so the counts need no fixed numbers from the demo data.
    QList<int> before;
    for (const Probe& p : probes)
        before << p.read();
    // Flags and lists start without the follow.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(before.at(i), 0) << probes.at(i).name;
    // Second from the end is the following feed and the last is the timeline point. They stand
    // apart from the first nine because the three counts lie in between.
    EXPECT_EQ(before.at(probes.size() - 2), 0);
    EXPECT_EQ(before.last(), 0);

    ASSERT_EQ(call(fan, "friend/addFrnd", {{"woId", fan}, {"friendWoId", member}}).code, 0);
    // One rule for lists, flags, counts and the feed: the follow raises each reading by exactly
    // one. The name in the message tells which place was left behind.
    for (int i = 0; i < probes.size(); ++i)
        EXPECT_EQ(probes.at(i).read(), before.at(i) + 1) << "followed: " << probes.at(i).name;
    // The newest fan leads the member's fans and the newest follow his list.
    EXPECT_EQ(ids(call(fan, "share/friendFollows", {{"woId", member}, {"index", 0}, {"num", 1}}).reply, {"friends"}),
              QList<qint64>{fan});
    EXPECT_EQ(ids(call(fan, "share/myFriends", {{"woId", fan}, {"index", 0}, {"num", 1}}).reply, {"friends"}),
              QList<qint64>{member});
    // Following again changes nothing.
    ASSERT_EQ(call(fan, "friend/addFrnd", {{"woId", fan}, {"friendWoId", member}}).code, 0);
    // The two counts and the timeline point are the readings that would climb to two if a repeated
    // follow were stored again. Lists and flags cannot show it, as they read 0 or 1 here.
    EXPECT_EQ(probes.at(9).read(), before.at(9) + 1);
    EXPECT_EQ(probes.at(10).read(), before.at(10) + 1);
    EXPECT_EQ(probes.last().read(), before.last() + 1);

    ASSERT_EQ(call(fan, "friend/delFrnd", {{"woId", fan}, {"friendWoId", member}}).code, 0);
    // After the unfollow each reading must be back at its own starting value, including the counts
    // that did not start at 0.
    for (int i = 0; i < probes.size(); ++i)
        EXPECT_EQ(probes.at(i).read(), before.at(i)) << "unfollowed: " << probes.at(i).name;
}

// The demo member without a pet and a new member follow nobody at start; a
// follow between members with accounts shows in both members' lists and the
// follower's feed holds what the followed member published.
TEST_F(CommunityTest, AccountMembersFollowAndAreFollowedLikeEveryMemberOfTheCommunity)
{
    fixture::AccountsDemo& accounts = fixture::AccountsDemo::of(service());
    // Registering returns the new member's id. He gets a test token like the demo accounts, so
    // that call() can speak for him.
    const qint64 newcomer = accounts.registerAccount(QStringLiteral("follower@bobowo.cn"), QStringLiteral("abcd1234"));
    ASSERT_GT(newcomer, 0);
    accounts.setMemberToken(newcomer, QStringLiteral("tok-%1").arg(newcomer));
    // Published before anybody follows, so a follower's feed must also hold what was there
    // earlier. This photo is what the feed check in the loop expects to find.
    const Answer sent = call(kWangcai, "pic/publicPic",
                             {{"itemtype", "pic"}, {"woId", kWangcai}, {"info", "新照片"}, {"width", 64}, {"height", 48}},
                             picture());
    ASSERT_EQ(sent.code, 0);
    const qint64 photo = newId(sent, "pic");
    auto friends = [this](qint64 who) {
        return ids(call(who, "share/myFriends", {{"woId", who}, {"index", 0}, {"num", 100}}).reply, {"friends"});
    };
    auto fans = [this](qint64 who) {
        return ids(call(who, "share/myFollow", {{"woId", who}, {"index", 0}, {"num", 100}}).reply, {"friends"});
    };
    // Returns the whole answer and not the ids, because the code matters here: a member who
    // follows nobody gets 209 and not an empty feed with code 0.
    auto feed = [this](qint64 who) { return call(who, "share/friendNew", {{"woId", who}, {"index", 0}, {"num", 6}}); };
    // Both members go through the same steps, one after the other. The first one's follow is
    // undone before the second starts, while the follow back from the other side stays in place.
    for (const qint64 member : {kOther, newcomer}) {
        SCOPED_TRACE(member);
        EXPECT_TRUE(friends(member).isEmpty());
        EXPECT_EQ(feed(member).code, 209);
        EXPECT_FALSE(fans(kWangcai).contains(member));

        ASSERT_EQ(call(member, "friend/addFrnd", {{"woId", member}, {"friendWoId", kWangcai}}).code, 0);
        EXPECT_EQ(friends(member), QList<qint64>{kWangcai});
        EXPECT_EQ(fans(kWangcai).value(0), member);
        const Answer now = feed(member);
        ASSERT_EQ(now.code, 0);
        // The feed must hold this photo and nothing else, so the comparison would also catch items
        // of members he does not follow.
        EXPECT_EQ(feedIds(now.reply), QList<qint64>{photo}); // all he follows published
        EXPECT_EQ(call(member, "timeline/its", {{"woId", kWangcai}, {"start", 0}, {"num", 6}})
                      .reply.value("data").toObject().value("isfriend").toInt(),
                  1);
        // Followed back: the member's fans and wangcai's follows, flagged in both.
        ASSERT_EQ(call(kWangcai, "friend/addFrnd", {{"woId", kWangcai}, {"friendWoId", member}}).code, 0);
        // Newest first again: the follow just made leads the member's fans.
        EXPECT_EQ(fans(member).value(0), kWangcai);
        const QJsonObject first = call(kWangcai, "share/myFriends", {{"woId", kWangcai}, {"index", 0}, {"num", 1}})
                                      .reply.value("friends").toArray().first().toObject();
        // In the second round the first member is still among these follows. Asking for one entry
        // returns the newest follow, so the list has to put the newcomer ahead of him.
        EXPECT_EQ(first.value("id").toInteger(), member);
        EXPECT_EQ(first.value("isMyFriend").toInt(), 1);
        const QJsonObject fanEntry = call(member, "share/myFollow", {{"woId", member}, {"index", 0}, {"num", 1}})
                                         .reply.value("friends").toArray().first().toObject();
        // The flag tells whether the asking member follows the one listed. It is 1 in his fan list
        // too, since by now the two follow each other.
        EXPECT_EQ(fanEntry.value("isMyFriend").toInt(), 1);
        EXPECT_EQ(fanEntry.value("name").toString(), QStringLiteral("旺财"));

        // Undoing one direction must not touch the other. The member's own list empties and his
        // feed goes back to 209, while the follow back is not taken away.
        ASSERT_EQ(call(member, "friend/delFrnd", {{"woId", member}, {"friendWoId", kWangcai}}).code, 0);
        EXPECT_TRUE(friends(member).isEmpty());
        EXPECT_FALSE(fans(kWangcai).contains(member));
        EXPECT_EQ(feed(member).code, 209);
    }
}

// Each member the member lists name opens: his timeline, his groups and his
// coins; a group his timeline shows is named and pictured as the groups show it.
TEST_F(CommunityTest, EveryMemberTheMemberListsNameHasATimelineGroupsAndCoins)
{
    // A set, because a member can be both followed and a fan and should be visited once. The check
    // for at least 40 keeps the long loop below from passing on a nearly empty list.
    QSet<qint64> named;
    for (const char* list : {"share/myFriends", "share/myFollow"})
        for (qint64 id : ids(call(kWangcai, list, {{"woId", kWangcai}, {"index", 0}, {"num", 100}}).reply, {"friends"}))
            named.insert(id);
    ASSERT_GE(named.size(), 40);
    int groupPoints = 0;
    for (qint64 member : named) {
        SCOPED_TRACE(member);
        const Answer timeline = call(kWangcai, "timeline/its", {{"woId", member}, {"start", 0}, {"num", 50}});
        ASSERT_EQ(timeline.code, 0);
        EXPECT_FALSE(timeline.reply.value("data").toObject().value("timelines").toArray().isEmpty());
        EXPECT_FALSE(timeline.reply.value("data").toObject().value("name").toString().isEmpty());
        const QList<qint64> groupsOf =
            ids(call(kWangcai, "group/userGroups", {{"woId", member}, {"start", 0}, {"num", 50}}).reply, {"data", "list"});
        EXPECT_FALSE(groupsOf.isEmpty());
        // The coins are asked for by the member himself, while his timeline and his groups are
        // asked for by the demo member who found him in a list.
        const Answer coins = call(member, "uscore/current", {{"woId", member}});
        EXPECT_EQ(coins.code, 0);
        EXPECT_FALSE(coins.reply.value("data").toObject().isEmpty());
        // The groups his timeline shows are among his groups, by their own names.
        for (const QJsonValue& p : timeline.reply.value("data").toObject().value("timelines").toArray()) {
            // Points of type "member" are the ones that carry a group; the others are passed over.
            if (p.toObject().value("type").toString() != QStringLiteral("member"))
                continue;
            const QJsonObject point = p.toObject().value("group").toObject();
            const qint64 group = point.value("id").toInteger();
            // Counted so that the check after the loop can tell that such points were really
            // found. Without it the comparisons could all be skipped and the test would still
            // pass.
            ++groupPoints;
            // The group in the point must be one his own group list names, and the title and logo
            // below must match the group's own page. The same group is thus read in three ways.
            EXPECT_TRUE(groupsOf.contains(group)) << group;
            const QJsonObject shown = call(kWangcai, "group/getOne", {{"groupId", group}}).reply.value("data").toObject();
            EXPECT_EQ(point.value("title").toString(), shown.value("title").toString());
            EXPECT_EQ(point.value("logo").toString(), shown.value("logo").toString());
        }
    }
    EXPECT_GT(groupPoints, 0);
}

// A comment of the demo's own, wherever a list hands it out, is its author's
// alone to delete; his delete takes it from that list.
TEST_F(CommunityTest, ADemoCommentIsDeletedOnlyByItsAuthorWhereverAListHandsItOut)
{
    const qint64 tvItem = fixture::tv_demo::kFirstItem;
    // Names a place that hands out comments and says how to fetch them. Fetching again after each
    // step is what shows whether the comment is still there.
    struct Case {
        const char* where;
        std::function<QJsonArray(CommunityTest&)> comments;
    };
    const Case cases[] = {
        {"the pet TV's comment list",
         [tvItem](CommunityTest& t) {
             return t.call(kWangcai, "pic/commentList", {{"picId", tvItem}, {"start", 0}, {"num", 50}})
                 .reply.value("data").toObject().value("items").toArray();
         }},
        {"a pet TV row",
         [](CommunityTest& t) {
             // Only five rows are asked for here, so the first demo item has to stay near the top
             // of the list for this case to find its comments.
             for (const QJsonValue& e : t.call(kWangcai, "pic/getGjDetailList", {{"start", 0}, {"num", 5}, {"itemtype", "video"}})
                                            .reply.value("data").toObject().value("images").toArray())
                 if (e.toObject().value("obj").toObject().value("id").toInteger() == tvItem)
                     return e.toObject().value("obj").toObject().value("clist").toArray();
             return QJsonArray();
         }},
        {"a wall item's page",
         [](CommunityTest& t) {
             return t.call(kWangcai, "pic/getPicByid", {{"id", fixture::wall_demo::kPictureItem}})
                 .reply.value("obj").toObject().value("clist").toArray();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        QJsonObject comment;
        // Picks the first comment that is not by the acting member, because his attempt to delete
        // it is meant to be refused. The isEmpty() check keeps later matches from replacing the
        // first.
        for (const QJsonValue& v : c.comments(*this))
            if (comment.isEmpty() && v.toObject().value("cwoid").toInteger() != kWangcai)
                comment = v.toObject();
        ASSERT_FALSE(comment.isEmpty());
        const qint64 id = comment.value("id").toInteger();
        const qint64 author = comment.value("cwoid").toInteger();
        // Asks the same place again and looks for the id. It is used after the refused delete,
        // where the comment must still be listed, and after the author's, where it must be gone.
        auto listed = [&] { return ids(QJsonObject{{"l", c.comments(*this)}}, {"l"}).contains(id); };
        // The refused attempt comes first; the other way round there would be nothing left to
        // refuse. This check accepts any code but 0.
        EXPECT_NE(call(kWangcai, "share/delComment", {{"woId", kWangcai}, {"cmId", id}}).code, 0);
        EXPECT_TRUE(listed());
        EXPECT_EQ(call(author, "share/delComment", {{"woId", author}, {"cmId", id}}).code, 0);
        EXPECT_FALSE(listed());
    }
}

// An item's praise list names the praisers its page or its TV row shows, as
// many of each kind as it counts, and a praise through the service leads
// both.
TEST_F(CommunityTest, APraiseListAgreesWithItsItemAndAPraiseLeadsIt)
{
    const qint64 tvItem = fixture::tv_demo::kManyPraisersItem;
    // Three kinds of items: a wall item with praisers of its own, one from the catalogue grid and
    // one from the TV list. The same comparison has to hold for each of them.
    struct Case {
        const char* name;
        qint64 id;
    } cases[] = {{"a wall item with its praisers", fixture::wall_demo::kPictureItem},
                 {"a wall item of the catalogue", fixture::wall_demo::kGridFirst + 5},
                 {"a pet TV item", tvItem}};
    // The item as its page (or its TV row) shows it.
    auto shown = [&](qint64 id) {
        // Wall items have a page of their own, while the TV item is read from its row in the list.
        // Both give an object with the same keys, so the checks below need not know which it was.
        // The row is asked for with up to 50 praisers through pnum.
        if (id != tvItem)
            return call(kWangcai, "pic/getPicByid", {{"id", id}}).reply.value("obj").toObject();
        for (const QJsonValue& e : call(kWangcai, "pic/getGjDetailList", {{"start", 0}, {"num", 5}, {"itemtype", "video"}, {"pnum", 50}})
                                       .reply.value("data").toObject().value("images").toArray())
            if (e.toObject().value("obj").toObject().value("id").toInteger() == id)
                return e.toObject().value("obj").toObject();
        return QJsonObject();
    };
    auto list = [&](qint64 id) {
        // Asks for far more entries than a page needs, so that the answer holds the complete list
        // and its sums can be compared with the item's counts.
        return call(kWangcai, "pic/praiseList", {{"picId", id}, {"woId", kWangcai}, {"start", 0}, {"num", 10000}})
            .reply.value("data").toObject().value("items").toArray();
    };
    // How many praised with each kind: 萌, 帅, 喜欢.
    auto kinds = [](const QJsonArray& praisers) {
        // Sums each kind over the praisers. One member can add to more than one kind, so the three
        // sums together may be larger than the number of praisers.
        QList<int> n{0, 0, 0};
        for (const QJsonValue& v : praisers) {
            n[0] += v.toObject().value("menttimes").toInt();
            n[1] += v.toObject().value("dashingtimes").toInt();
            n[2] += v.toObject().value("lovetimes").toInt();
        }
        return n;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // First the untouched demo state, then the same checks once more after a praise. The order
        // matters, because the praise stays on the item.
        for (const bool praised : {false, true}) {
            if (praised) {
                ASSERT_EQ(call(kWangcai, "share/praise", {{"pWoId", kWangcai}, {"picId", c.id}, {"praiseType", "1"}}).code, 0);
            }
            const QJsonObject item = shown(c.id);
            ASSERT_FALSE(item.isEmpty());
            const QJsonArray praisers = list(c.id);
            ASSERT_FALSE(praisers.isEmpty());
            // Compares the members in order, not just as a set: the praiser list and the item's
            // own plist must name the same people in the same sequence.
            EXPECT_EQ(ids(QJsonObject{{"l", praisers}}, {"l"}, "pwoid"),
                      ids(QJsonObject{{"l", item.value("plist")}}, {"l"}, "pwoid"));
            // The keys differ between the two sides: a praiser has menttimes and dashingtimes
            // where the item has mengtimes and dashingcount. Only lovetimes is spelled alike, so
            // take care when copying a key from one side to the other.
            EXPECT_EQ(kinds(praisers), (QList<int>{item.value("mengtimes").toInt(), item.value("dashingcount").toInt(),
                                                   item.value("lovetimes").toInt()}));
            if (praised) {
                // The new praise leads the list and carries the one kind that was sent. As the
                // item's plist was found equal above, it leads there as well.
                EXPECT_EQ(praisers.first().toObject().value("pwoid").toInteger(), kWangcai);
                EXPECT_EQ(praisers.first().toObject().value("menttimes").toInt(), 1);
                EXPECT_EQ(praisers.first().toObject().value("nickName").toString(), QStringLiteral("旺财"));
            }
        }
    }
}

TEST_F(CommunityTest, EveryStoreOfTheListsOpensAsTheSameStoreAndAReviewMovesItsScoreAndCount)
{
    // Opens the page of each store in the demo table and compares it field by field with its
    // entry, so the table and the service cannot drift apart unnoticed.
    for (const auto& store : fixture::stores_demo::demoStores()) {
        SCOPED_TRACE(store.id);
        const QJsonObject page =
            call(kWangcai, "store/getOne", {{"storeId", QString::number(store.id)}}).reply.value("data").toObject();
        EXPECT_EQ(page.value("storeName").toString(), store.name);
        EXPECT_EQ(page.value("address").toString(), store.address);
        EXPECT_EQ(page.value("tags").toString(), store.tags);
        EXPECT_EQ(page.value("praiseRate").toInt(), store.praiseRate);
        // A store without a price leaves the key out altogether and does not send 0. The value is
        // therefore compared only where the table has one.
        EXPECT_EQ(page.contains("price"), !store.priceMissing);
        if (!store.priceMissing) {
            EXPECT_EQ(page.value("price").toInt(), store.price);
        }
    }
    // Works on a copy of the first store. The review must raise its praiseRate strictly, so the
    // demo data of that store has to leave room for a rate of 50 to lift it.
    const fixture::stores_demo::DemoStore store = fixture::stores_demo::demoStores().first();
    const QString id = QString::number(store.id);
    auto page = [&] { return call(kWangcai, "store/getOne", {{"storeId", id}}).reply.value("data").toObject(); };
    const QJsonObject before = page();
    ASSERT_EQ(call(kWangcai, "store/addComment", {{"storeId", id}, {"woId", kWangcai}, {"rate", 50}, {"content", "很专业"}}).code, 0);
    const QJsonObject after = page();
    // The count goes up by one, and the page itself shows the newest review under comment, so the
    // client needs no second request for it.
    EXPECT_EQ(after.value("commentNum").toInt(), before.value("commentNum").toInt() + 1);
    EXPECT_GT(after.value("praiseRate").toInt(), before.value("praiseRate").toInt());
    EXPECT_EQ(after.value("comment").toObject().value("content").toString(), QStringLiteral("很专业"));
    const QJsonArray reviews = call(kWangcai, "store/comments", {{"storeId", id}, {"start", 0}, {"num", 20}})
                                   .reply.value("data").toObject().value("comments").toArray();
    EXPECT_EQ(reviews.first().toObject().value("content").toString(), QStringLiteral("很专业"));
    // The list row shows the same score as the page.
    const QJsonArray rows = call(kWangcai, "store/search", {{"cityId", store.areaId}, {"start", 0}, {"num", 100}})
                                .reply.value("data").toObject().value("stores").toArray();
    // Needed because the comparison sits inside the loop: if the store were missing from its
    // city's list, nothing would be compared and the test would pass without this flag.
    bool found = false;
    for (const QJsonValue& row : rows)
        if (row.toObject().value("storeId").toInteger() == store.id) {
            found = true;
            EXPECT_EQ(row.toObject().value("praiseRate").toInt(), after.value("praiseRate").toInt());
        }
    EXPECT_TRUE(found);
}

TEST_F(CommunityTest, EachTaskDoneThroughTheServiceEarnsItsCoinsUpToTheDaysCap)
{
    // Flattens the coin answer into one table from task kind to score and adds the overall sum
    // under "total". The tasks below look up both by name, so no kind may itself be called
    // "total".
    auto scores = [this] {
        const QJsonObject data = call(kWangcai, "uscore/current", {{"woId", kWangcai}}).reply.value("data").toObject();
        QHash<QString, int> out;
        const QJsonObject current = data.value("current").toObject();
        for (auto it = current.begin(); it != current.end(); ++it)
            out.insert(it.key(), it.value().toObject().value("score").toInt());
        out.insert("total", data.value("total").toInt());
        return out;
    };
    const QHash<QString, int> before = scores();
    const qint64 item = fixture::wall_demo::kGifItem;
    // Links a task to the coins it earns once and to a call that performs it. The call returns the
    // service's code, so the loop can insist that the task succeeded before it looks at the coins.
    struct Task {
        const char* kind;
        int once;
        std::function<qint64()> done;
    };
    // Posting to a normal group and posting to an expert's group use the same route but earn under
    // different kinds, topicrelease and helprelease. The tasks run in this order on one member, so
    // each starts with the coins of those before it.
    const QList<Task> tasks{
        {"picrelease", 3, [&] { return call(kWangcai, "pic/publicPic", {{"itemtype", "pic"}, {"woId", kWangcai}, {"info", "1"}}, picture()).code; }},
        {"topicrelease", 3, [&] { return call(kWangcai, "topic/addTopic", {{"itemtype", "pic"}, {"groupId", groups::kMainGroup}, {"title", "t"}}).code; }},
        {"helprelease", 2, [&] { return call(kWangcai, "topic/addTopic", {{"itemtype", "pic"}, {"groupId", groups::kExpertGroup}, {"title", "q"}}).code; }},
        {"topiccomment", 1, [&] { return call(kWangcai, "topic/addComment", {{"itemtype", "pic"}, {"topicId", groups::kFirstPost}, {"info", "r"}}).code; }},
        {"piccomment", 1, [&] { return call(kWangcai, "share/comment", {{"cWoId", kWangcai}, {"picId", item}, {"content", "c"}}).code; }},
        {"picpraise", 1, [&] { return call(kWangcai, "share/praise", {{"pWoId", kWangcai}, {"picId", item}, {"praiseType", "1"}}).code; }},
        {"picshare", 2, [&] { return call(kWangcai, "share/shareSth", {{"woId", kWangcai}, {"picId", item}, {"text", "s"}, {"shareType", 2}, {"byWoId", 1003}}).code; }},
        {"followuser", 1, [&] { return call(kWangcai, "friend/addFrnd", {{"woId", kWangcai}, {"friendWoId", kFollowed}}).code; }},
        {"groupfollow", 2, [&] { return call(kWangcai, "group/doJoin", {{"woId", kWangcai}, {"groupId", groups::kTenTagsGroup}}).code; }},
    };
    // The running sum of what the tasks have earned: 3 after the first, 6 after the second, 8
    // after the third and 16 at the end.
    int earned = 0;
    for (const Task& t : tasks) {
        SCOPED_TRACE(t.kind);
        ASSERT_EQ(t.done(), 0);
        const QHash<QString, int> after = scores();
        EXPECT_EQ(after.value(t.kind), before.value(t.kind) + t.once);
        earned += t.once;
        // Comparing the total as well makes sure a task paid under its own kind only. Coins booked
        // a second time under another kind would push the total above the running sum.
        EXPECT_EQ(after.value("total"), before.value("total") + earned);
    }
    // A praise refused (given before) earns nothing; the cap holds.
    EXPECT_EQ(call(kWangcai, "share/praise", {{"pWoId", kWangcai}, {"picId", item}, {"praiseType", "1"}}).code, 2);
    // The item was already praised by a task above, so the repeated praise is refused and the
    // score stays at the one coin earned then.
    EXPECT_EQ(scores().value("picpraise"), before.value("picpraise") + 1);
    for (int i = 0; i < 10; ++i)
        call(kWangcai, "topic/addComment", {{"itemtype", "pic"}, {"topicId", groups::kFirstPost}, {"info", "r"}});
    // Together with the reply made as a task, eleven replies at one coin each were sent, yet the
    // score stops at 10. The codes of the ten replies in the loop are not looked at, since only
    // the cap matters here.
    EXPECT_EQ(scores().value("topiccomment"), 10);
}

TEST_F(CommunityTest, EveryAuthorAndMemberTheGroupsShowIsAMemberOfTheCommunityAsItsListsNameHim)
{
    // A newly registered member posts too.
    fixture::AccountsDemo& accounts = fixture::AccountsDemo::of(service());
    const qint64 newcomer = accounts.registerAccount(QStringLiteral("newcomer@bobowo.cn"), QStringLiteral("abcd1234"));
    ASSERT_GT(newcomer, 0);
    // Without a filled profile there would be no chosen name to look for. The result must be Done,
    // because the checks at the end expect the name given here.
    ASSERT_EQ(accounts.completeProfile(newcomer, {{"name", QStringLiteral("小新")}, {"sex", 2}}),
              fixture::AccountsDemo::ProfileFill::Done);
    accounts.setMemberToken(newcomer, QStringLiteral("tok-%1").arg(newcomer));
    ASSERT_EQ(call(newcomer, "topic/addTopic", {{"itemtype", "pic"}, {"groupId", groups::kBigGroup}, {"title", "新人报到"}}).code, 0);

    // Each list's people as (id, name, head).
    struct Person {
        qint64 id;
        QString name;
        QString icon;
    };
    // With a key, the person sits inside the entry, as a post has its creater and a floor its
    // cuser. Without one the entry is the person, as in a member list. The key is a plain pointer,
    // so nullptr stands for "none".
    auto people = [](const QJsonArray& list, const char* key) {
        QList<Person> out;
        for (const QJsonValue& e : list) {
            const QJsonObject o = key ? e.toObject().value(key).toObject() : e.toObject();
            out << Person{o.value("id").toInteger(), o.value("name").toString(), o.value("icon").toString()};
        }
        return out;
    };
    auto list = [this](const QString& path, const QVariantMap& params) {
        return call(kWangcai, path, params).reply.value("data").toObject().value("list").toArray();
    };
    const qint64 category = groups::kFirstCategoryGroup + 4;
    // The four lists are fetched right here, when the table is built, and so after the newcomer's
    // post. Moving the post below this point would take him out of them.
    const QList<QPair<const char*, QList<Person>>> lists{
        {"big group's members", people(list("group/getMembers", {{"groupId", groups::kBigGroup}, {"start", 0}, {"num", 50}}), nullptr)},
        {"a category group's members", people(list("group/getMembers", {{"groupId", category}, {"start", 0}, {"num", 50}}), nullptr)},
        {"big group's authors", people(list("topic/getList", {{"groupId", groups::kBigGroup}, {"start", 0}, {"num", 50}}), "creater")},
        {"floors' authors",
         people(list("topic/getComments", {{"topicId", groups::kFirstAlbumPost}, {"start", 0}, {"num", 50}}), "cuser")},
    };
    // Collects the people met in any of the lists, so that one check after the loop can ask for
    // the newcomer without caring which list showed him.
    QSet<qint64> seen;
    for (const auto& [name, shown] : lists) {
        SCOPED_TRACE(name);
        ASSERT_FALSE(shown.isEmpty());
        for (const Person& p : shown) {
            seen.insert(p.id);
            EXPECT_FALSE(p.name.isEmpty()) << p.id;
            EXPECT_FALSE(p.name.startsWith(QStringLiteral("啵友"))) << p.id;
            EXPECT_TRUE(p.icon.startsWith(baseUrl() + "/files/")) << p.id;
            // The same name as the member lists give him.
            EXPECT_EQ(p.name, fixture::communityMember(service(), p.id, 0).value("name").toString()) << p.id;
        }
    }
    // He wrote a post in the big group, so he has to turn up among its authors at least. This
    // makes sure that the checks in the loop covered a member who is not part of the demo data.
    EXPECT_TRUE(seen.contains(newcomer));
    EXPECT_EQ(fixture::communityMember(service(), newcomer, 0).value("name").toString(), QStringLiteral("小新"));
    // The groups' own authors keep their names in the member lists.
    EXPECT_EQ(fixture::socialDemoMember(service(), groups::kFollowedAuthor, 0).value("name").toString(), QStringLiteral("球球"));
}

TEST_F(CommunityTest, TheGroupsFollowFlagsAreTheAskingMembersOwnFollows)
{
    // A member of the big group and an author of its posts; nobody follows
    // the first at start, everybody the second.
    const qint64 member = 1035;
    const qint64 author = 1005;
    auto flag = [this](const char* where, qint64 id) {
        // The text is wrapped because comparing two plain character pointers with == would compare
        // their addresses and not their letters.
        const bool members = QByteArray(where) == "members";
        const QJsonArray list = call(kWangcai, members ? "group/getMembers" : "topic/getList",
                                     {{"groupId", groups::kBigGroup}, {"start", 0}, {"num", 50}})
                                    .reply.value("data").toObject().value("list").toArray();
        for (const QJsonValue& e : list) {
            const QJsonObject o = members ? e.toObject() : e.toObject().value("creater").toObject();
            if (o.value("id").toInteger() == id)
                return o.value("isMyFriend").toInt();
        }
        // Not found is kept apart from "not followed", which is 0, so a member who has dropped out
        // of the list fails the first comparison.
        return -1;
    };
    // One member starts without the follow and one with it, so both directions of the change are
    // tested, each in the list where that person appears.
    struct Case {
        const char* where;
        qint64 id;
        int atStart;
    } cases[] = {{"members", member, 0}, {"posts", author, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        EXPECT_EQ(flag(c.where, c.id), c.atStart);
        // Whatever the state at the start, the first request turns it round and the second one
        // turns it back. For the author it is an unfollow and then a follow; the flag has to go 1,
        // 0, 1.
        const char* change = c.atStart ? "friend/delFrnd" : "friend/addFrnd";
        ASSERT_EQ(call(kWangcai, change, {{"woId", kWangcai}, {"friendWoId", c.id}}).code, 0);
        EXPECT_EQ(flag(c.where, c.id), 1 - c.atStart);
        const char* back = c.atStart ? "friend/addFrnd" : "friend/delFrnd";
        ASSERT_EQ(call(kWangcai, back, {{"woId", kWangcai}, {"friendWoId", c.id}}).code, 0);
        EXPECT_EQ(flag(c.where, c.id), c.atStart);
    }
    // Another member's follows are his own.
    ASSERT_EQ(call(kWangcai, "friend/addFrnd", {{"woId", kWangcai}, {"friendWoId", member}}).code, 0);
    // The first demo member has just followed this member, and now the other account asks for the
    // same list. The flag must be 0 for him, as it belongs to whoever is asking.
    const QJsonArray theirs = call(kOther, "group/getMembers", {{"groupId", groups::kBigGroup}, {"start", 0}, {"num", 50}})
                                  .reply.value("data").toObject().value("list").toArray();
    for (const QJsonValue& e : theirs)
        if (e.toObject().value("id").toInteger() == member) {
            EXPECT_EQ(e.toObject().value("isMyFriend").toInt(), 0);
        }
}

TEST_F(CommunityTest, TheDemoMembersOwnPostsPageTwiceTheSecondPageEndingTheList)
{
    static constexpr int kPage = 8; // the own posts list's page
    auto page = [this](int start) {
        return ids(call(kWangcai, "topic/userTopics", {{"woId", kWangcai}, {"start", start}, {"num", kPage}}).reply,
                   {"data", "list"});
    };
    // Offsets count posts, not pages, so the second page starts at 8 and the third at 16.
    const QList<qint64> first = page(0);
    const QList<qint64> second = page(kPage);
    EXPECT_EQ(first.size(), kPage);
    EXPECT_GT(second.size(), 0);
    // A page shorter than asked for is what marks the end of the list. The demo member therefore
    // needs more than 8 and fewer than 16 posts, and their number must match kDemoMemberPostCount.
    EXPECT_LT(second.size(), kPage);
    EXPECT_EQ(first.size() + second.size(), groups::kDemoMemberPostCount);
    // The sum alone could also come out right if a post were repeated and another left out, so the
    // two pages must have no id in common.
    EXPECT_EQ(QSet<qint64>(first.cbegin(), first.cend()).intersect(QSet<qint64>(second.cbegin(), second.cend())).size(), 0);
    EXPECT_TRUE(page(2 * kPage).isEmpty());
}

TEST_F(CommunityTest, PicturesMembersSendLiveInTheServicesOwnFolderAndGoWithIt)
{
    const Answer sent = call(kWangcai, "pic/publicPic", {{"itemtype", "pic"}, {"woId", kWangcai}, {"info", "晒"}}, picture());
    ASSERT_EQ(sent.code, 0);
    // The page gives a full address. Taking its path drops the service's host and port and leaves
    // the part that starts with /files/uploads/.
    const QString path = QUrl(call(kWangcai, "pic/getPicByid", {{"id", newId(sent, "pic")}})
                                  .reply.value("obj").toObject().value("path").toString())
                             .path();
    ASSERT_TRUE(path.startsWith(QStringLiteral("/files/uploads/")));
    // Removes the leading "/files/", so "/files/uploads/a.jpg" becomes "uploads/a.jpg", the place
    // below the service's folder. The file must be there and not in the demo folder, which would
    // otherwise fill up with test pictures.
    const QString file = path.mid(QStringLiteral("/files/").size());
    EXPECT_TRUE(QFile::exists(fixture::Community::of(service()).filesDirectory() + QLatin1Char('/') + file));
    EXPECT_FALSE(QFile::exists(fixture::demoFilesDirectory() + QLatin1Char('/') + file));

    QString kept;
    {
        // A second service that lives only inside this block. Its folder must differ from the
        // fixture's while it runs, and the file kept in it must be gone once the block has ended.
        fixture::FixtureService other;
        fixture::Community& community = fixture::Community::of(other);
        const QString sentPath = community.keepUpload("picture", QStringLiteral("pic"), QStringLiteral("jpg"));
        ASSERT_FALSE(sentPath.isEmpty());
        // Cuts "/files" but leaves the slash after it, so that the rest can be joined to the
        // folder without adding one.
        kept = community.filesDirectory() + sentPath.mid(QStringLiteral("/files").size());
        EXPECT_TRUE(QFile::exists(kept));
        EXPECT_NE(community.filesDirectory(), fixture::Community::of(service()).filesDirectory());
    }
    // The path was stored outside the block for this line: the service is destroyed by now, and it
    // has to have taken its folder and the picture with it.
    EXPECT_FALSE(QFile::exists(kept));
}

TEST(CommunityServiceProgram, AStopBySignalEndsTheServiceInGoodOrderAndTakesItsFolder)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Points the program's temporary folder into the test's own. The search below then sees this
    // process's folder and not one left by another run on the same machine.
    env.insert(QStringLiteral("TMPDIR"), tmp.path());
    process.setProcessEnvironment(env);
    const QString portFile = tmp.filePath(QStringLiteral("port"));
    process.start(QStringLiteral(BOBOWO_FIXTURE_SERVICE), {QStringLiteral("--port-file"), portFile});
    ASSERT_TRUE(process.waitForStarted(10000));
    // The port file is the sign that the program has come up. Waiting for content and not just for
    // the file avoids stopping the program while it is still starting.
    ASSERT_TRUE(testing_support::waitFor([&] { return QFileInfo(portFile).size() > 0; }, 30000));
    auto ownFolders = [&] {
        // The six question marks stand for exactly six characters after the prefix, so the port
        // file and folders with other names are not counted.
        return QDir(tmp.path()).entryList({QStringLiteral("bobowo-fixture-??????")}, QDir::Dirs | QDir::NoDotAndDotDot);
    };
    EXPECT_EQ(ownFolders().size(), 1);
    ::kill(pid_t(process.processId()), SIGTERM);
    ASSERT_TRUE(process.waitForFinished(10000));
    // A process that SIGTERM ends by its default action is reported as crashed. A normal exit with
    // code 0 therefore means the program caught the signal and ended by itself, which is what
    // gives it the chance to remove its folder.
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_TRUE(ownFolders().isEmpty());
}

TEST_F(CommunityTest, AMemberWhoFillsHisPetProfileShowsByItsNameAndHeadAndANewcomersTimelineHoldsWhatHeDid)
{
    fixture::AccountsDemo& accounts = fixture::AccountsDemo::of(service());
    const qint64 newcomer = accounts.registerAccount(QStringLiteral("newcomer@bobowo.cn"), QStringLiteral("abcd1234"));
    ASSERT_GT(newcomer, 0);
    // One member from the demo data and one registered a moment ago. Filling the profile has to
    // have the same effect for both.
    struct Case {
        const char* who;
        qint64 id;
        const char* name;
    } cases[] = {{"xiaobai, the demo member without a profile", kOther, "小白"}, {"a new member", newcomer, "小新"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.who);
        const Answer filled = call(c.id, "user/fillProfile",
                                   {{"woId", c.id}, {"name", QString::fromUtf8(c.name)}, {"sex", 1}, {"raceId", 1},
                                    {"familyId", 12}, {"birthday", "2014-01-01"}},
                                   picture());
        ASSERT_EQ(filled.code, 0);
        // Sets the test token again after the profile is filled, so the calls below are sure to
        // send the token the service knows for him.
        accounts.setMemberToken(c.id, QStringLiteral("tok-%1").arg(c.id));
        const QJsonObject profile = accounts.profile(c.id);
        EXPECT_EQ(profile.value("hasProfile").toInt(), 1);
        EXPECT_EQ(profile.value("name").toString(), QString::fromUtf8(c.name));
        // The account keeps the head as a path without a host. The lists add the service's
        // address, which is why the comparison below puts baseUrl() in front of it.
        const QString head = profile.value("icon").toString();
        EXPECT_TRUE(head.startsWith(QStringLiteral("/files/uploads/"))) << head.toStdString();
        // What he writes shows by that name and head.
        ASSERT_EQ(call(c.id, "topic/addTopic", {{"itemtype", "pic"}, {"groupId", groups::kMainGroup}, {"title", "你好"}}).code, 0);
        // Asks for one post only: the newest in the group, which is the one he has just written.
        // Its creater must carry the new name and the new head.
        const QJsonObject creater = call(c.id, "topic/getList", {{"groupId", groups::kMainGroup}, {"start", 0}, {"num", 1}})
                                        .reply.value("data").toObject().value("list").toArray().first().toObject()
                                        .value("creater").toObject();
        EXPECT_EQ(creater.value("name").toString(), QString::fromUtf8(c.name));
        EXPECT_EQ(creater.value("icon").toString(), baseUrl() + head);
        ASSERT_EQ(call(c.id, "share/comment", {{"cWoId", c.id}, {"picId", fixture::wall_demo::kGifItem}, {"content", "嗨"}}).code, 0);
        const QJsonObject comment = call(c.id, "pic/getPicByid", {{"id", fixture::wall_demo::kGifItem}})
                                        .reply.value("obj").toObject().value("clist").toArray().first().toObject();
        EXPECT_EQ(comment.value("nickName").toString(), QString::fromUtf8(c.name));
    }
    // The newcomer's timeline: his post and his settled-in point, by his name.
    const QJsonArray points = call(newcomer, "timeline/mine", {{"woId", newcomer}, {"start", 0}, {"num", 50}})
                                  .reply.value("data").toObject().value("timelines").toArray();
    // Exactly two points: the post on top as the newer one, and the settled-in point below it. The
    // comment he also wrote on a wall item gives no point of its own.
    ASSERT_EQ(points.size(), 2);
    EXPECT_EQ(points.at(0).toObject().value("type").toString(), QStringLiteral("topic"));
    EXPECT_EQ(points.at(1).toObject().value("type").toString(), QStringLiteral("idcard"));
    EXPECT_EQ(points.at(1).toObject().value("user").toObject().value("name").toString(), QStringLiteral("小新"));
}

} // namespace community_test
