// The publish and share calls against the fixture service's request log.
#include "publish/NetLayer_Publish.h"
#include "publish/NetLayer_Share.h"
#include "publish/SharePathRules.h"
#include "tests/publish/PublishTestSupport.h"

#include <QJsonArray>
#include <QSet>

using testing_support::waitFor;
namespace demo = fixture::publish_demo;

namespace {

// Collects only the names, as a set, so a comparison ignores their order and fails on a missing
// key as well as on a surplus one. Values play no part: a key sent with an empty text still
// counts.
QSet<QString> keysOf(const QJsonObject& o)
{
    QSet<QString> out;
    for (auto it = o.begin(); it != o.end(); ++it)
        out.insert(it.key());
    return out;
}

// Records how one call ended. The callbacks count instead of setting a flag, so one that runs
// twice shows up as 2. Both lambdas hold this object's address, so it must stay where it is until
// the call has ended.
struct Outcome {
    int completes = 0;
    int failures = 0;
    // Stays invalid until the complete callback runs, so isValid() also tells whether an id was
    // handed over.
    QVariant id;
    NetLayer_Publish::Complete complete()
    {
        return [this](const QVariant& v) {
            ++completes;
            id = v;
        };
    }
    NetLayer_Publish::Callback failure()
    {
        return [this] { ++failures; };
    }
    // True after the first callback of either kind. It does not tell success from failure, so the
    // tests check the counts after waiting for it.
    bool ended() const { return completes + failures > 0; }
};

using Call = std::function<void(Outcome&, const platform::Image&)>;
using N = NetLayer_Publish;

// One transfer call with the request it should cause. The keys are the exact set, not a minimum,
// and video decides the expected itemtype and whether itemurl is compared.
struct TransferRow {
    const char* name;
    Call call;
    QString path;
    QStringList keys;
    bool video;
};

// Four destinations, each with a video and a photo form. The photo form lacks itemurl; the reply
// photo also lacks pcmId, because its row passes no comment id.
QList<TransferRow> transferRows()
{
    return {
        {"wall video",
         [](Outcome& o, const platform::Image& p) {
             N::transferContentWallPublishVideoInfoToOurServerWithiQiyiFileID("vf1", "喵", p, 7, o.complete(), o.failure());
         },
         "pic/publicPic",
         {"itemtype", "itemurl", "woId", "info", "height", "width", "title", "suffix", "token", "tId", "eventId"},
         true},
        {"wall photo",
         [](Outcome& o, const platform::Image& p) {
             // The event id 0 is still expected among the keys: zero is a value to send, not a
             // sign to leave the key out.
             N::transferContentWallPublishPhotoInfoToOurServerWithInfo("喵", p, 0, o.complete(), o.failure());
         },
         "pic/publicPic",
         {"itemtype", "woId", "info", "height", "width", "title", "suffix", "token", "tId", "eventId"},
         false},
        {"post video",
         [](Outcome& o, const platform::Image& p) {
             N::transferPostPublishVideoInfoToOurServerWithGroupID(31, "vf1", "标题", "正文", p, 4, true, o.complete(),
                                                                   o.failure());
         },
         "topic/addTopic",
         {"itemtype", "itemurl", "groupId", "tagId", "copyPic", "title", "info", "height", "width", "suffix", "token",
          "tId"},
         true},
        {"post photo",
         [](Outcome& o, const platform::Image& p) {
             // The copy flag is false here and true in the video row, yet copyPic is expected in
             // both, so a false flag is sent as well.
             N::transferPostPublishPhotoInfoToOurServerWithGroupID(31, "标题", "正文", p, 4, false, o.complete(),
                                                                   o.failure());
         },
         "topic/addTopic",
         {"itemtype", "groupId", "tagId", "copyPic", "title", "info", "height", "width", "suffix", "token", "tId"},
         false},
        {"reply video",
         [](Outcome& o, const platform::Image& p) {
             N::transferPostCommentVideoInfoToOurServerWithPostID(77, 88, "vf1", "回复", p, false, o.complete(),
                                                                  o.failure());
         },
         "topic/addComment",
         {"itemtype", "itemurl", "topicId", "pcmId", "copyPic", "info", "height", "width", "suffix", "token", "tId"},
         true},
        {"reply photo",
         [](Outcome& o, const platform::Image& p) {
             // The invalid QVariant stands for a reply to the post itself: pcmId must then be
             // absent, while the video row's 88 makes it appear.
             N::transferPostCommentPhotoInfoToOurServerWithPostID(77, QVariant(), "回复", p, true, o.complete(),
                                                                  o.failure());
         },
         "topic/addComment",
         {"itemtype", "topicId", "copyPic", "info", "height", "width", "suffix", "token", "tId"},
         false},
        {"record video",
         [](Outcome& o, const platform::Image& p) {
             // The category -1 is sent like any other number; what drops cateId is an invalid
             // QVariant, as ValuesOfTheCalls shows. The time is a double because it is far beyond
             // the range of a 32-bit int.
             N::transferRecordPushlishVideoInfoToOurServerWithEcode(3, -1, 1765700000000.0, "vf1", "疫苗", "第一针", p,
                                                                    o.complete(), o.failure());
         },
         "entity/addEntity",
         {"ecode", "cateId", "realtime", "itemtype", "itemurl", "title", "info", "height", "width", "suffix", "token",
          "tId"},
         true},
        {"record photo",
         [](Outcome& o, const platform::Image& p) {
             N::transferRecordPushlishPhotoInfoToOurServerWithEcode(3, -1, 1765700000000.0, "疫苗", "第一针", p,
                                                                    o.complete(), o.failure());
         },
         "entity/addEntity",
         {"ecode", "cateId", "realtime", "itemtype", "title", "info", "height", "width", "suffix", "token", "tId"},
         false},
    };
}

class PublishCallsTest : public PublishTest {};

// Runs the rows one after another against the same service. An ASSERT that fails leaves the whole
// test, so the rows after it do not run, whereas a failed EXPECT lets them go on.
TEST_F(PublishCallsTest, EachTransferCallSendsItsKeysAndPicture)
{
    // A picture at scale 2 is sent with its size in points.
    QImage pixels(200, 120, QImage::Format_RGB32);
    // A QImage made from a size and a format starts with undefined pixels, so it is filled before
    // it is encoded.
    pixels.fill(Qt::darkGreen);
    // 200 x 120 pixels at scale 2 make 100 x 60 points, which are the width and height expected
    // below.
    const platform::Image picture(pixels, 2.0);
    for (const TransferRow& row : transferRows()) {
        SCOPED_TRACE(row.name);
        // Rows share paths: the wall video and the wall photo both go to pic/publicPic. Without
        // clearing, the second of them would find two requests and fail the size check.
        service().clearRequests();
        Outcome o;
        row.call(o, picture);
        ASSERT_TRUE(waitFor([&] { return o.ended(); }));
        EXPECT_EQ(o.completes, 1);
        EXPECT_TRUE(o.id.isValid());
        const auto log = service().requests(row.path);
        ASSERT_EQ(log.size(), 1);
        const QJsonObject b = log.first().business;
        // Set equality also proves that a photo sends no itemurl, so the video branch below needs
        // no counterpart.
        EXPECT_EQ(keysOf(b), QSet<QString>(row.keys.begin(), row.keys.end()));
        EXPECT_EQ(b.value("itemtype").toString(), row.video ? "video" : "pic");
        if (row.video) {
            // The call was given the bare file id vf1; the prefix is added on the way to the
            // service.
            EXPECT_EQ(b.value("itemurl").toString(), "iqiyi:vf1");
        }
        EXPECT_EQ(b.value("height").toDouble(), 60.0);
        EXPECT_EQ(b.value("width").toDouble(), 100.0);
        EXPECT_EQ(b.value("suffix").toString(), "png");
        EXPECT_EQ(b.value("token").toString(), "tok-1001");
        EXPECT_TRUE(log.first().hasPicture);
        // The decoded picture keeps all its pixels. The scale changes only the numbers sent beside
        // it: 100 x 60 in the fields, 200 x 120 in the data.
        EXPECT_EQ(QImage::fromData(log.first().picture).size(), QSize(200, 120));
    }
}

// Looks at single values where the table test looks at keys: what becomes of empty texts, zero,
// missing ids and ids given as text.
TEST_F(PublishCallsTest, ValuesOfTheCalls)
{
    Outcome wall;
    // A default-made image has no pixels. The wall photo call still goes out, with a height of 0
    // and no picture attached.
    N::transferContentWallPublishPhotoInfoToOurServerWithInfo("今天[微笑]", platform::Image(), 0, wall.complete(),
                                                              wall.failure());
    ASSERT_TRUE(waitFor([&] { return wall.ended(); }));
    QJsonObject b = lastBusiness("pic/publicPic");
    EXPECT_EQ(b.value("woId").toInteger(), 1001);
    EXPECT_EQ(b.value("title").toString(), "");
    // toString() gives an empty text for a missing key too, so this check is what proves that the
    // empty title was really sent.
    EXPECT_TRUE(b.value("title").isString());
    // The default of -1 keeps a missing key from passing as the expected 0; the height check below
    // does the same.
    EXPECT_EQ(b.value("eventId").toInt(-1), 0);
    EXPECT_EQ(b.value("height").toDouble(-1), 0.0);
    EXPECT_FALSE(service().requests("pic/publicPic").last().hasPicture);

    Outcome post;
    // The group id is given as text and the tag as an invalid QVariant. The title is empty, which
    // a photo post allows.
    N::transferPostPublishPhotoInfoToOurServerWithGroupID("31", "", "正文", picture(), QVariant(), true,
                                                          post.complete(), post.failure());
    ASSERT_TRUE(waitFor([&] { return post.ended(); }));
    b = lastBusiness("topic/addTopic");
    EXPECT_FALSE(b.contains("tagId"));
    EXPECT_FALSE(b.contains("woId"));
    // The true flag travels as the text 1. A JSON boolean or number would make toString() return
    // an empty text here.
    EXPECT_EQ(b.value("copyPic").toString(), "1");
    // The id keeps the kind it was given in: text stays text, since toString() on a JSON number
    // would be empty.
    EXPECT_EQ(b.value("groupId").toString(), "31");

    Outcome record;
    // The title alone is enough for a record without a picture, and the kind alone is enough
    // without a category.
    N::transferRecordPushlishPhotoInfoToOurServerWithEcode(4, QVariant(), 1765700000123.0, "生日", "", platform::Image(),
                                                           record.complete(), record.failure());
    ASSERT_TRUE(waitFor([&] { return record.ended(); }));
    b = lastBusiness("entity/addEntity");
    // The closing digits 123 show that the time is not cut to whole seconds. A double holds a
    // whole number of this size exactly.
    EXPECT_EQ(b.value("realtime").toDouble(), 1765700000123.0);
    EXPECT_FALSE(b.contains("cateId"));
    EXPECT_FALSE(b.contains("title") && b.value("title").toString() != "生日");
}

// Covers the checks made before anything is sent. Each row breaks one condition, or a pair of
// which one would suffice; the calls after the loop show the neighbouring cases that do pass.
TEST_F(PublishCallsTest, FailedChecksSendNothing)
{
    const platform::Image none;
    const platform::Image pic = picture();
    struct Row {
        const char* name;
        Call call;
    };
    const QList<Row> rows = {
        {"wall video without file id",
         [](Outcome& o, const platform::Image& p) {
             N::transferContentWallPublishVideoInfoToOurServerWithiQiyiFileID("", "x", p, 0, o.complete(), o.failure());
         }},
        {"post video with an empty title",
         [](Outcome& o, const platform::Image& p) {
             N::transferPostPublishVideoInfoToOurServerWithGroupID(31, "vf1", "", "x", p, 1, false, o.complete(),
                                                                   o.failure());
         }},
        {"post video without group",
         [](Outcome& o, const platform::Image& p) {
             N::transferPostPublishVideoInfoToOurServerWithGroupID(QVariant(), "vf1", "t", "x", p, 1, false,
                                                                   o.complete(), o.failure());
         }},
        {"post video without file id",
         [](Outcome& o, const platform::Image& p) {
             N::transferPostPublishVideoInfoToOurServerWithGroupID(31, "", "t", "x", p, 1, false, o.complete(),
                                                                   o.failure());
         }},
        {"reply answering nothing",
         [](Outcome& o, const platform::Image& p) {
             // Both the post id and the comment id are missing. The reply sent after the loop has
             // only a post id, and that is enough.
             N::transferPostCommentPhotoInfoToOurServerWithPostID(QVariant(), QVariant(), "x", p, false, o.complete(),
                                                                  o.failure());
         }},
        {"reply with neither text nor picture",
         [none](Outcome& o, const platform::Image&) {
             // Uses the captured empty image instead of the picture the loop hands in, because the
             // check fails only when the text and the picture are both missing.
             N::transferPostCommentPhotoInfoToOurServerWithPostID(7, QVariant(), "", none, false, o.complete(),
                                                                  o.failure());
         }},
        {"reply video without file id",
         [](Outcome& o, const platform::Image& p) {
             N::transferPostCommentVideoInfoToOurServerWithPostID(7, QVariant(), "", "x", p, false, o.complete(),
                                                                  o.failure());
         }},
        {"record of no kind or category",
         [](Outcome& o, const platform::Image& p) {
             // Kind and category are both missing. Further down, a record with category 5 and no
             // kind is accepted.
             N::transferRecordPushlishPhotoInfoToOurServerWithEcode(QVariant(), QVariant(), 0, "t", "x", p,
                                                                    o.complete(), o.failure());
         }},
        {"record with neither title nor picture",
         [none](Outcome& o, const platform::Image&) {
             // The text x does not help: a record needs a title or a picture, and its info counts
             // as neither.
             N::transferRecordPushlishPhotoInfoToOurServerWithEcode(1, 2, 0, "", "x", none, o.complete(), o.failure());
         }},
        {"record video without file id",
         [](Outcome& o, const platform::Image& p) {
             N::transferRecordPushlishVideoInfoToOurServerWithEcode(1, 2, 0, "", "t", "x", p, o.complete(),
                                                                    o.failure());
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Outcome o;
        row.call(o, pic);
        // Checked without waiting, so the failure callback has to run inside the call itself,
        // before it returns.
        EXPECT_EQ(o.failures, 1); // at once
        EXPECT_EQ(o.completes, 0);
    }
    // Requests reach the service through the event loop. Counting straight after the calls would
    // give zero even if one had been started, so the loop runs for a while first.
    testing_support::spin(100);
    EXPECT_EQ(service().requestCount(), 0);

    // The photo post tests nothing; a reply or record with a picture is sent.
    Outcome post, reply, record;
    // Empty title, empty text, no picture and no tag, and still sent. The video form of the same
    // call refuses an empty title.
    N::transferPostPublishPhotoInfoToOurServerWithGroupID(31, "", "", none, QVariant(), false, post.complete(),
                                                          post.failure());
    N::transferPostCommentPhotoInfoToOurServerWithPostID(7, QVariant(), "", pic, false, reply.complete(),
                                                         reply.failure());
    N::transferRecordPushlishPhotoInfoToOurServerWithEcode(QVariant(), 5, 0, "", "", pic, record.complete(),
                                                           record.failure());
    // The three calls are under way together. They are of different kinds, so none of them cancels
    // another.
    ASSERT_TRUE(waitFor([&] { return post.ended() && reply.ended() && record.ended(); }));
    // ended() is also true after a failure, so the sum of the completes is what proves that all
    // three were accepted.
    EXPECT_EQ(post.completes + reply.completes + record.completes, 3);
    EXPECT_FALSE(lastBusiness("topic/addComment").contains("pcmId"));
}

// A transfer succeeds only when the service accepts it and the answer holds a usable id under pic.
// The first four rows have code 0 and a faulty or missing id; the last has a good id but a
// refusing code.
TEST_F(PublishCallsTest, AnAcceptedReplyWithoutTheNewIdIsAFailure)
{
    struct Row {
        const char* name;
        QJsonObject extra;
        int code;
    };
    const QList<Row> rows = {
        {"no pic", {}, 0},
        {"pic without id", {{"pic", QJsonObject{{"url", "x"}}}}, 0},
        {"id of another kind", {{"pic", QJsonObject{{"id", QJsonObject{}}}}}, 0},
        {"pic not a dictionary", {{"pic", "5"}}, 0},
        {"refused", {{"pic", QJsonObject{{"id", 5}}}}, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The prepared answer is queued before the call, so that the request made next on this
        // path receives it.
        service().enqueue("pic/publicPic", fixture::Reply::code(row.code, "x", row.extra));
        Outcome o;
        N::transferContentWallPublishPhotoInfoToOurServerWithInfo("x", picture(), 0, o.complete(), o.failure());
        ASSERT_TRUE(waitFor([&] { return o.ended(); }));
        EXPECT_EQ(o.failures, 1);
        EXPECT_EQ(o.completes, 0);
    }
    // A text id is an id.
    service().enqueue("pic/publicPic", fixture::Reply::code(0, "", {{"pic", QJsonObject{{"id", "9001"}}}}));
    Outcome o;
    N::transferContentWallPublishPhotoInfoToOurServerWithInfo("x", picture(), 0, o.complete(), o.failure());
    ASSERT_TRUE(waitFor([&] { return o.ended(); }));
    // The id is handed on as the text it came as, not turned into a number.
    EXPECT_EQ(o.id, QVariant(QStringLiteral("9001")));
}

// Transfers keep one running request for each kind. Starting the same kind again cancels the
// earlier request, while other kinds and the deletes go on.
TEST_F(PublishCallsTest, ASecondCallOfAKindCancelsTheFirst)
{
    // The delay keeps the first request open while the second is made. The answer is a valid
    // success, so a first call that was not cancelled would show up as completed.
    service().enqueue("topic/addTopic", fixture::Reply::code(0, "", {{"topic", QJsonObject{{"id", 1}}}}).withDelay(800));
    Outcome first, second;
    N::transferPostPublishPhotoInfoToOurServerWithGroupID(31, "a", "", picture(), QVariant(), false, first.complete(),
                                                          first.failure());
    // Taken before the second call, which puts its own request under the same kind. Holding the
    // pointer lets the test ask the first request about its state afterwards.
    auto firstRequest = NetLayer_Publish::singleton().request(N::PostPublishPhotoInfoTransferRequest);
    ASSERT_TRUE(firstRequest);
    // The first request must have reached the service before the second is made; otherwise the
    // second could be the one to receive the delayed answer.
    ASSERT_TRUE(waitFor([&] { return service().requestCount("topic/addTopic") == 1; }));
    N::transferPostPublishPhotoInfoToOurServerWithGroupID(31, "b", "", picture(), QVariant(), false,
                                                          second.complete(), second.failure());
    EXPECT_TRUE(firstRequest->isCancelled());
    ASSERT_TRUE(waitFor([&] { return second.ended(); }));
    // Longer than the 800 ms delay, so a late answer to the first call would have arrived by now.
    testing_support::spin(900);
    EXPECT_EQ(second.completes, 1);
    // The cancelled call ends in silence.
    EXPECT_FALSE(first.ended());

    // Another kind is left alone; cancelAllRequest stops every transfer but not deletes.
    service().enqueue("entity/addEntity", fixture::Reply::code(0, "", {{"entity", QJsonObject{{"id", 1}}}}).withDelay(500));
    // Keeps the delete open when cancelAllRequest runs, so that its completion proves it was
    // spared and had not merely finished earlier.
    service().enqueue("share/delPic", fixture::Reply::code(0).withDelay(300));
    Outcome record;
    int deleted = 0;
    N::transferRecordPushlishPhotoInfoToOurServerWithEcode(1, 2, 0, "t", "", picture(), record.complete(),
                                                           record.failure());
    N::picDeleteWithPicID(demo::kOwnPhoto, [&] { ++deleted; }, {});
    auto recordRequest = NetLayer_Publish::singleton().request(N::RecordPublishPhotoInfoTransferRequest);
    ASSERT_TRUE(recordRequest);
    N::cancelAllRequest();
    ASSERT_TRUE(waitFor([&] { return deleted == 1; }));
    // The record's answer is due after 500 ms. Together with the wait for the delete this goes
    // past that time, so silence here means the request was cancelled.
    testing_support::spin(600);
    EXPECT_FALSE(record.ended());
    EXPECT_TRUE(recordRequest->isCancelled());
}

TEST_F(PublishCallsTest, TwoDeletesInFlightBothReachTheService)
{
    // The member deletes two photos and a record in quick succession: no
    // delete cancels another, and each answer reaches its own caller.
    for (int i = 0; i < 3; ++i)
        service().enqueue(i < 2 ? "share/delPic" : "entity/delEntity", fixture::Reply::code(0).withDelay(400));
    int photos = 0, records = 0, failures = 0;
    // Each prepared answer waits 400 ms, so all three deletes are open together. The two photos
    // are of the same kind, the case in which a transfer would cancel its predecessor.
    N::picDeleteWithPicID(5101, [&] { ++photos; }, [&] { ++failures; });
    N::picDeleteWithPicID(5102, [&] { ++photos; }, [&] { ++failures; });
    N::entityDeleteWithEntityID(7101, [&] { ++records; }, [&] { ++failures; });
    ASSERT_TRUE(waitFor([&] { return photos == 2 && records == 1; }));
    EXPECT_EQ(failures, 0);
    QList<qint64> sent;
    for (const auto& r : service().requests("share/delPic"))
        sent << r.business.value("picId").toInteger();
    // Both ids arrive, and in the order the calls were made.
    EXPECT_EQ(sent, (QList<qint64>{5101, 5102}));
    EXPECT_EQ(service().requestCount("entity/delEntity"), 1);
}

// The rows build on one another: the second expects a failure only because the first has removed
// the photo. Their order matters, and the service is not reset between them.
TEST_F(PublishCallsTest, DeletesOnlyTheMembersOwnItems)
{
    struct Row {
        const char* name;
        bool photo;
        QVariant id;
        // The result the service should give. A refusal must reach the failure callback, and in
        // each row exactly one of the two callbacks is awaited.
        bool deleted;
    };
    const QList<Row> rows = {
        {"own photo", true, demo::kOwnPhoto, true},
        {"own photo again (gone)", true, demo::kOwnPhoto, false},
        {"another member's photo", true, demo::kOthersPhoto, false},
        {"own record as text", false, QString::number(demo::kOwnRecord), true},
        {"another member's record", false, demo::kOthersRecord, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        int ok = 0, failed = 0;
        if (row.photo)
            N::picDeleteWithPicID(row.id, [&] { ++ok; }, [&] { ++failed; });
        else
            N::entityDeleteWithEntityID(row.id, [&] { ++ok; }, [&] { ++failed; });
        ASSERT_TRUE(waitFor([&] { return ok + failed == 1; }));
        EXPECT_EQ(ok == 1, row.deleted);
    }
    // The last photo delete is the refused one for another member's photo. The service logs
    // refused requests too, so its fields can be read here.
    const QJsonObject pic = lastBusiness("share/delPic");
    EXPECT_TRUE(pic.value("picId").isDouble()); // the photo id goes as a number
    EXPECT_EQ(pic.value("woId").toInteger(), 1001);
    // Unlike the photo delete, the record delete carries no woId.
    EXPECT_EQ(keysOf(lastBusiness("entity/delEntity")), (QSet<QString>{"entityId", "token", "tId"}));
}

// --- Share calls ------------------------------------------------------------------------------------

TEST_F(PublishCallsTest, BoundRecordFromThirdAccounts)
{
    using V = QVariantMap;
    // The field record tells whether any record is expected; the three flags and four texts are
    // compared only when there is one.
    struct Row {
        const char* name;
        QVariantList accounts;
        bool record;
        bool sina, tencent, douban;
        QString sinaToken, qqToken, qqUid, doubanToken;
    };
    // An account's thirdType selects the target: 0 is Sina Weibo, 1 is Douban, 2 is Tencent, and
    // the text 2 counts like the number. An empty list gives no record at all, while a list
    // holding only other kinds gives a record with nothing bound.
    const QList<Row> rows = {
        {"none", {}, false, false, false, false, {}, {}, {}, {}},
        {"other kinds only", {V{{"thirdType", 5}, {"token", "x"}}}, true, false, false, false, {}, {}, {}, {}},
        {"all three",
         {V{{"thirdType", 0}, {"token", "s"}}, V{{"thirdType", 1}, {"token", "d"}},
          V{{"thirdType", "2"}, {"token", "q"}, {"thirdUId", "u"}}},
         true, true, true, true, "s", "q", "u", "d"},
        {"the later of two wins",
         {V{{"thirdType", 0}, {"token", "old"}}, V{{"thirdType", 0}, {"token", "new"}}},
         true, true, false, false, "new", {}, {}, {}},
        {"an entry that is not a dictionary", {QVariant(3), V{{"thirdType", 1}, {"token", "d"}}}, true, false, false,
         true, {}, {}, {}, "d"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto r = NetLayer_Share::boundRecordFromThirdAccounts(row.accounts);
        // Stops the test if a record is missing where one is expected; an expected null then skips
        // the checks that would dereference it.
        ASSERT_EQ(bool(r), row.record);
        if (!r)
            continue;
        EXPECT_EQ(r->isSinaWeiboBound(), row.sina);
        EXPECT_EQ(r->isTencentBound(), row.tencent);
        EXPECT_EQ(r->isDoubanBound(), row.douban);
        EXPECT_EQ(r->token_sinaWeibo(), row.sinaToken);
        EXPECT_EQ(r->token_tencentWeibo(), row.qqToken);
        EXPECT_EQ(r->uid_QQSpace(), row.qqUid);
        EXPECT_EQ(r->token_douban(), row.doubanToken);
    }
}

TEST_F(PublishCallsTest, UsableSharePathsOfTheMember)
{
    std::shared_ptr<VBShareBoundRecord> record;
    bool done = false;
    // The caller owns the slot that holds the running operation. It is reused by the calls below,
    // each made only after the one before has answered.
    platform::HttpOperationPtr slot;
    NetLayer_Share::usableSharePathsFetchComplete(slot, [&](auto r) { record = r, done = true; }, {});
    ASSERT_TRUE(waitFor([&] { return done; }));
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->isSinaWeiboBound());
    EXPECT_TRUE(record->isTencentBound());
    EXPECT_FALSE(record->isDoubanBound());
    EXPECT_EQ(record->token_sinaWeibo(), demo::kSinaToken);
    EXPECT_EQ(record->uid_QQSpace(), demo::kTencentUid);
    EXPECT_EQ(lastBusiness("pobo/shareList").value("woId").toInteger(), 1001);

    // Another member has nothing bound; a refusal is a failure.
    logIn(demo::kOtherMember);
    // Without this reset the wait would end at once on the first answer. The record still holds
    // the first member's data, so finding it null later proves that the callback overwrote it.
    done = false;
    NetLayer_Share::usableSharePathsFetchComplete(slot, [&](auto r) { record = r, done = true; }, {});
    ASSERT_TRUE(waitFor([&] { return done; }));
    EXPECT_FALSE(record);
    service().enqueue("pobo/shareList", fixture::Reply::code(10, "请先登录"));
    int failed = 0;
    // A refusal goes to the failure callback, unlike a member with nothing bound, who gets a
    // complete callback with a null record.
    NetLayer_Share::usableSharePathsFetchComplete(slot, [&](auto) { done = true; }, [&] { ++failed; });
    ASSERT_TRUE(waitFor([&] { return failed == 1; }));

    QString url;
    NetLayer_Share::bindUrlFetchViaType(slot, NetLayer_Share::Douban, [&](const QString& u) { url = u; }, {});
    ASSERT_TRUE(waitFor([&] { return !url.isEmpty(); }));
    EXPECT_TRUE(url.contains("thirdType=1"));
    // Douban is sent as 1, the same number that marks a Douban entry among the bound accounts.
    EXPECT_EQ(lastBusiness("user/thirdPartyBind").value("thirdType").toInt(), 1);
}

// A token is sent only when its target is ticked and the record holds a value for it. Either one
// alone adds nothing to the basic keys.
TEST_F(PublishCallsTest, ShareTokensPerTickedTargetAndRecord)
{
    // Each value is a different letter, so a token sent under the wrong key is noticed when the
    // values are compared.
    auto full = std::make_shared<VBShareBoundRecord>();
    full->setToken_sinaWeibo("s");
    full->setToken_douban("d");
    full->setToken_tencentWeibo("q");
    full->setUid_QQSpace("u");
    auto sinaOnly = std::make_shared<VBShareBoundRecord>();
    sinaOnly->setToken_sinaWeibo("s");
    struct Row {
        const char* name;
        std::function<void(VBUserSelectedSharePaths&)> tick;
        std::shared_ptr<VBShareBoundRecord> record;
        // When false, a null pointer is passed in place of the paths object, which differs from an
        // object with nothing ticked.
        bool paths;
        QStringList keys;
    };
    const QStringList base = {"woId", "picId", "text", "shareType", "token", "tId"};
    // With everything ticked, the friend target of WeiXin adds no key. In the Sina-only row QQ
    // Zone is ticked too, but the record has neither qqToken nor qqUid, so only the Sina token
    // goes out.
    const QList<Row> rows = {
        {"nothing ticked", [](auto&) {}, full, true, {}},
        {"no paths", [](auto&) {}, full, false, {}},
        {"everything ticked",
         [](VBUserSelectedSharePaths& p) {
             p.setSinaWeiboSelected(true), p.setDoubanSelected(true), p.setTencentWeiboSelected(true),
                 p.setQQSpaceSelected(true), p.setWeiXinFriendSelected(true);
         },
         full, true, {"sinaWeiboToken", "doubanToken", "qqToken", "qqUid"}},
        {"ticked without record", [](VBUserSelectedSharePaths& p) { p.setSinaWeiboSelected(true); }, nullptr, true, {}},
        {"Sina Weibo and QQ Zone, record of Sina Weibo only",
         [](VBUserSelectedSharePaths& p) { p.setSinaWeiboSelected(true), p.setQQSpaceSelected(true); }, sinaOnly, true,
         {"sinaWeiboToken"}},
        {"after reset",
         [](VBUserSelectedSharePaths& p) {
             p.setSinaWeiboSelected(true), p.setDoubanSelected(true);
             p.reset();
         },
         full, true, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto paths = std::make_shared<VBUserSelectedSharePaths>();
        row.tick(*paths);
        bool done = false;
        // The 9 is a writer id. For the member's own wall item it is not sent, which the exact key
        // set proves by having no byWoId.
        NetLayer_Share::picVideoShareWithContentID(42, "看我", NetLayer_Share::OwnWallItem, 9, row.paths ? paths : nullptr,
                                                   row.record, [&] { done = true; }, {});
        ASSERT_TRUE(waitFor([&] { return done; }));
        const QJsonObject b = lastBusiness("share/shareSth");
        QSet<QString> expected(base.begin(), base.end());
        for (const QString& k : row.keys)
            expected.insert(k);
        EXPECT_EQ(keysOf(b), expected);
        EXPECT_EQ(b.value("shareType").toInt(), 1);
        // Translates each expected key back to the letter stored in the full record, for example
        // qqToken to q and qqUid to u.
        for (const QString& k : row.keys)
            EXPECT_EQ(b.value(k).toString(), QString(k == "sinaWeiboToken" ? "s" : k == "doubanToken" ? "d"
                                                      : k == "qqToken"      ? "q"
                                                                            : "u"));
    }
}

// The share type and byWoId depend on the occasion. For a post, the writer id is compared with the
// logged-in member: 1001 gives type 3 without byWoId, 1002 gives type 4 with it.
TEST_F(PublishCallsTest, ShareOccasions)
{
    struct Row {
        const char* name;
        std::function<void(NetLayer_Share::Callback)> call;
        int shareType;
        QVariant byWoId; // nil: not sent
        const char* idKey;
    };
    // The sign-up row passes the writer id 5 but expects no byWoId, so an id that is given is not
    // sent on every occasion.
    const QList<Row> rows = {
        {"sign-up", [](auto done) { NetLayer_Share::picVideoShareWithContentID("0", "", 0, 5, nullptr, nullptr, done, {}); },
         0, {}, "picId"},
        {"re-share of another member's item",
         [](auto done) { NetLayer_Share::picVideoShareWithContentID(42, "t", 2, 1002, nullptr, nullptr, done, {}); }, 2,
         1002, "picId"},
        {"own post, writer id as text",
         [](auto done) { NetLayer_Share::postShareWithPostID(77, QStringLiteral("1001"), "t", nullptr, nullptr, done, {}); },
         3, {}, "topicId"},
        {"another member's post",
         [](auto done) { NetLayer_Share::postShareWithPostID(77, QStringLiteral("1002"), "t", nullptr, nullptr, done, {}); },
         4, QStringLiteral("1002"), "topicId"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        bool done = false;
        row.call([&] { done = true; });
        ASSERT_TRUE(waitFor([&] { return done; }));
        // The log is not cleared between rows. Each share is awaited before the next, so the last
        // entry belongs to the current row.
        const QJsonObject b = lastBusiness("share/shareSth");
        EXPECT_EQ(b.value("shareType").toInt(), row.shareType);
        EXPECT_TRUE(b.contains(row.idKey));
        if (row.byWoId.isValid()) {
            // Compared as variants, so the re-share must send a number and the post share a text,
            // just as the ids were given.
            EXPECT_EQ(b.value("byWoId").toVariant(), row.byWoId);
        } else {
            EXPECT_FALSE(b.contains("byWoId"));
        }
    }
    // The sign-up shares id "0" as text.
    EXPECT_EQ(service().requests("share/shareSth").first().business.value("picId").toString(), "0");

    // A post share without a post id sends nothing.
    int failed = 0;
    NetLayer_Share::postShareWithPostID(QVariant(), 1001, "t", nullptr, nullptr, {}, [&] { ++failed; });
    // Checked without waiting: the refusal comes from the call itself, before it returns.
    EXPECT_EQ(failed, 1);
}

// Shares, unlike transfers, do not replace one another. Both answers are delayed by 500 ms, so the
// second share starts while the first is still open.
TEST_F(PublishCallsTest, TwoSharesInFlightBothReachTheService)
{
    // The queue's share after a publish and a share page's share, both told
    // "正在分享中...": the second never cancels the first.
    const int before = service().requestCount("share/shareSth");
    service().enqueue("share/shareSth", fixture::Reply::code(0).withDelay(500));
    service().enqueue("share/shareSth", fixture::Reply::code(0).withDelay(500));
    bool photoDone = false, postDone = false;
    int failed = 0;
    NetLayer_Share::picVideoShareWithContentID(42, "t", 1, {}, nullptr, nullptr, [&] { photoDone = true; },
                                               [&] { ++failed; });
    NetLayer_Share::postShareWithPostID(77, 1001, "t", nullptr, nullptr, [&] { postDone = true; }, [&] { ++failed; });
    ASSERT_TRUE(waitFor([&] { return photoDone && postDone; }));
    EXPECT_EQ(failed, 0);
    // Skips what was logged before this test's own calls, leaving exactly the two shares in the
    // order they were made.
    const auto sent = service().requests("share/shareSth").mid(before);
    ASSERT_EQ(sent.size(), 2);
    EXPECT_TRUE(sent.at(0).business.contains("picId"));
    EXPECT_TRUE(sent.at(1).business.contains("topicId"));
}

// A read of the bound accounts belongs to the object it is made for. The plain QObjects stand for
// pages: different owners do not disturb each other, the same owner replaces its earlier read, and
// destroying the owner drops it.
TEST_F(PublishCallsTest, EachPageReadsItsBoundAccountsInItsOwnSlot)
{
    // Two pages ask at once (the composer under a share page): both hear.
    service().enqueue("pobo/shareList", fixture::Reply::code(0, "", {{"thirdAccounts", QJsonArray()}}).withDelay(400));
    QObject composer, sharePage;
    int heard = 0;
    SharePathRules::fetchBoundRecord(&composer, [&](auto) { ++heard; });
    SharePathRules::fetchBoundRecord(&sharePage, [&](auto) { ++heard; });
    ASSERT_TRUE(waitFor([&] { return heard == 2; }));
    // Two requests, so the second page makes its own read and does not wait for the first page's
    // answer.
    EXPECT_EQ(service().requestCount("pobo/shareList"), 2);

    // A page asking again replaces only its own read; a page that goes
    // takes its read with it.
    service().enqueue("pobo/shareList", fixture::Reply::code(0).withDelay(400));
    service().enqueue("pobo/shareList", fixture::Reply::code(0).withDelay(400));
    service().enqueue("pobo/shareList", fixture::Reply::code(0).withDelay(400));
    int composerHeard = 0, pageHeard = 0;
    SharePathRules::fetchBoundRecord(&composer, [&](auto) { ++composerHeard; });
    // Adds 10 where the replaced read would add 1, so the total tells who answered: 10 means only
    // this one, 1 only the earlier one, 11 both.
    SharePathRules::fetchBoundRecord(&composer, [&](auto) { composerHeard += 10; });
    {
        // Destroyed at the end of this block while its answer is still 400 ms away, so a callback
        // arriving later would raise pageHeard.
        QObject gone;
        SharePathRules::fetchBoundRecord(&gone, [&](auto) { ++pageHeard; });
    }
    ASSERT_TRUE(waitFor([&] { return composerHeard != 0; }));
    // Leaves more than the 400 ms delay for stray answers before checking that none arrived.
    testing_support::spin(600);
    EXPECT_EQ(composerHeard, 10);
    EXPECT_EQ(pageHeard, 0);
}

} // namespace
