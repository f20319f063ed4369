// Readers of wall items, their praises and comments, banners, the following
// feed and the pet TV, over small replies.
#include "wall/feed/LRMyfriend.h"
#include "wall/tab/VBBanner.h"
#include "wall/detail/VBContentDetail.h"
#include "wall/tv/VBPoboTV.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

// Turns a reply literal into the QVariantMap the readers take. The parse check is an EXPECT, so
// broken text is reported with its content and the test goes on with an empty map. The top level
// must be an object: an array would parse but come out as an empty map. Whole numbers arrive as
// qint64, which is why the tests compare with QVariant(qint64(...)).
QVariantMap json(const char* text)
{
    const QJsonDocument d = QJsonDocument::fromJson(text);
    EXPECT_FALSE(d.isNull()) << text;
    return d.toVariant().toMap();
}

// Texts and numbers are mixed on purpose: "id" and "mengtimes" are texts, "woid" and
// "dashingcount" numbers. In picLog "dashing" is 1 and "shuai" is 0, so the value read tells which
// key was used. The third comment has nothing but an id, for the missing-key checks.
const char* kDetailReply = R"({"code":0,"isMyFriend":1,"picLog":{"meng":1,"dashing":1,"shuai":0},
  "obj":{"id":"501","woid":10086,"nickName":"豆豆","commenttimes":2,"mengtimes":"7","dashingcount":3,"lovetimes":0,
    "itemtype":"video","itemurl":"vcfid:abc123","path":"http://f/p.jpg","smallpath":"http://f/s.jpg",
    "width":640,"height":480,"info":"好[开心]","cityName":"北京","status":5,"tags":"t",
    "event":{"id":9,"icon":"http://f/e.png","tag":"晒萌宠","wapurl":"event/9.html"},
    "plist":[{"id":1,"pwoid":7,"menttimes":1,"createtime":"1386000000000","woIconUrl":"http://h/7.png"},
             {"id":2,"pwoid":8,"lovetimes":1}],
    "clist":[{"id":31,"cwoid":7,"content":"好看","pcmid":0},{"id":32,"cwoid":8,"content":"同意","pcmid":"31",
             "oriNickName":"球球"},{"id":33}]}})";

} // namespace

TEST(WallModels, DetailReadsItemListsEventAndPraiseLog)
{
    const auto d = VBContentDetail::contentForDictionary(json(kDetailReply));
    EXPECT_EQ(d->isMyFriend, QVariant(qint64(1)));
    // Numbers are kept as they come: a text stays a text.
    EXPECT_EQ(d->contentId, QVariant(QStringLiteral("501")));
    EXPECT_EQ(d->mengtimes, QVariant(QStringLiteral("7")));
    EXPECT_EQ(d->woid, QVariant(qint64(10086)));
    EXPECT_EQ(d->itemtype, QStringLiteral("video"));
    EXPECT_EQ(d->info, QStringLiteral("好[开心]"));
    EXPECT_EQ(d->cityName, QStringLiteral("北京"));
    ASSERT_TRUE(d->event);
    EXPECT_EQ(d->event->tag, QStringLiteral("晒萌宠"));
    EXPECT_EQ(d->event->eventId, QVariant(qint64(9)));
    ASSERT_TRUE(d->piclog);
    EXPECT_EQ(d->piclog->meng, QVariant(qint64(1)));
    // The praise log's 帅 is "dashing"; a "shuai" key is not read.
    EXPECT_EQ(d->piclog->shuai, QVariant(qint64(1)));
    // picLog has no "love" key, and the field is then an invalid QVariant rather than 0, so "not
    // sent" can be told from "zero".
    EXPECT_FALSE(d->piclog->love.isValid());
    // The size is an ASSERT because the indexing below would be out of range on a shorter list.
    ASSERT_EQ(d->praiseList.size(), 2);
    EXPECT_EQ(d->praiseList[0]->pwoid, QVariant(qint64(7)));
    EXPECT_EQ(d->praiseList[0]->createtime, QVariant(QStringLiteral("1386000000000")));
    EXPECT_EQ(d->praiseList[1]->lovetimes, QVariant(qint64(1)));
    ASSERT_EQ(d->commentList.size(), 3);
    // The three comments cover the cases of isReply(): pcmid 0 is no reply, the text "31" is one,
    // and a missing pcmid is none.
    EXPECT_FALSE(d->commentList[0]->isReply());
    EXPECT_TRUE(d->commentList[1]->isReply());
    EXPECT_EQ(d->commentList[1]->oriNickName, QStringLiteral("球球"));
    EXPECT_FALSE(d->commentList[2]->isReply());
    EXPECT_FALSE(d->commentList[2]->cwoid.isValid());
    // The records the page fills for rows it adds at once exist and are empty.
    ASSERT_TRUE(d->contentComment && d->contentPraise);
    EXPECT_TRUE(d->contentComment->content.isNull());
}

// Missing or wrongly typed parts must give empty fields, while the detail object itself is still
// returned and can be read.
TEST(WallModels, DetailWithoutObjOrExtrasStaysEmpty)
{
    struct Case {
        const char* reply;
        bool hasEvent;
        bool hasLog;
    };
    // What counts is whether the value is a JSON object. Null, a text or an absent key leaves the
    // pointer empty, while {} makes a record even though it has nothing to fill it with.
    const Case cases[] = {
        {R"({"code":0})", false, false},
        {R"({"obj":{"event":null,"plist":[],"clist":[]}})", false, false},
        {R"({"obj":{"event":"9"},"picLog":"x"})", false, false},
        {R"({"obj":{"event":{}},"picLog":{}})", true, true},
    };
    for (const Case& c : cases) {
        // Adds the reply text to each failure inside the loop, since all cases share the same
        // lines.
        SCOPED_TRACE(c.reply);
        const auto d = VBContentDetail::contentForDictionary(json(c.reply));
        EXPECT_TRUE(d->praiseList.isEmpty());
        EXPECT_TRUE(d->commentList.isEmpty());
        EXPECT_FALSE(d->contentId.isValid());
        EXPECT_TRUE(d->path.isNull());
        EXPECT_EQ(bool(d->event), c.hasEvent);
        EXPECT_EQ(bool(d->piclog), c.hasLog);
    }
}

// A TV item without a picLog still gets a log record with invalid fields, so it can be used
// without a null check. VBContentDetail differs: there a missing picLog leaves the pointer empty.
TEST(WallModels, PetTvItemsReadTheirOwnIdAndAlwaysHaveAPraiseLog)
{
    const QVariantMap reply = json(R"({"data":{"images":[
        {"isMyFriend":0,"obj":{"id":77,"woid":5,"tags":"狗","cityName":"北京","event":{"id":1},
          "plist":[{"pwoid":1}],"clist":[]}},
        {"isMyFriend":1,"picLog":{"love":1},"obj":{"id":"78"}}]}})");
    const auto items = VBPoboTV::arrayFromDictionary(reply);
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->tvid, QVariant(qint64(77)));
    EXPECT_EQ(items[0]->tags, QStringLiteral("狗"));
    EXPECT_EQ(items[0]->praiseList.size(), 1);
    ASSERT_TRUE(items[0]->piclog);
    EXPECT_FALSE(items[0]->piclog->meng.isValid());
    EXPECT_EQ(items[1]->tvid, QVariant(QStringLiteral("78")));
    EXPECT_EQ(items[1]->piclog->love, QVariant(qint64(1)));
    // The last reply has an array where "data" should be an object; it must give an empty list
    // just like the absent ones.
    for (const char* empty : {R"({})", R"({"data":{}})", R"({"data":{"images":[]}})", R"({"data":[]})"})
        EXPECT_TRUE(VBPoboTV::arrayFromDictionary(json(empty)).isEmpty()) << empty;
}

TEST(WallModels, TvCommentsComeFromDataItems)
{
    // The "clist" beside "data" is a decoy: were it read as well, id 9 would make the count three
    // instead of two.
    const auto comments = VBTvComment::arrayFromDictionary(
        json(R"({"data":{"items":[{"id":1,"content":"a"},{"id":2,"pcmid":1,"content":"b"}]},"clist":[{"id":9}]})"));
    ASSERT_EQ(comments.size(), 2);
    EXPECT_EQ(comments[1]->cid, QVariant(qint64(2)));
    EXPECT_TRUE(comments[1]->isReply());
    EXPECT_TRUE(VBTvComment::arrayFromDictionary(json(R"({"data":{}})")).isEmpty());
}

TEST(WallModels, BannersTruncateTimeAndReadKindsFromTextOrNumber)
{
    // json() returns a map, so the banner array is wrapped under "l" and taken out again as the
    // list the reader expects.
    const auto banners = VBBanner::entitiesFromJsonArray(json(R"({"l":[
        {"id":1,"title":"春","path":"http://f/b1.jpg","clickurl":"http://e/1","createtime":1386000000999,
         "bannertype":1,"def1":"5","woid":3,"info":"x"},
        {"id":2,"createtime":"1386000001000","bannertype":"4","def1":5},
        {}]})").value(QStringLiteral("l")).toList());
    // The empty object still yields a banner with defaults, so the result has as many entries as
    // the input.
    ASSERT_EQ(banners.size(), 3);
    // Milliseconds become whole seconds by cutting off: 1386000000999 gives 1386000000, where
    // rounding would give 1386000001. The second banner shows the same for a time sent as text.
    EXPECT_EQ(banners[0]->createTime, 1386000000);
    // dataType is read from "def1", here the text "5" and in the second banner the number 5.
    EXPECT_EQ(banners[0]->dataType, 5);
    EXPECT_EQ(banners[0]->bannertype, 1);
    EXPECT_TRUE(banners[0]->info.isNull()); // only the groups' banners read it
    EXPECT_EQ(banners[1]->createTime, 1386000001);
    EXPECT_EQ(banners[1]->bannertype, 4);
    EXPECT_EQ(banners[1]->dataType, 5);
    EXPECT_EQ(banners[2]->bannertype, 0);
    EXPECT_TRUE(VBBanner::entitiesFromJsonArray({}).isEmpty());
}

TEST(WallModels, FollowingFeedItems)
{
    const auto f = LRMyfriend::myFriendFromDictionary(json(R"({"alreadyDashing":1,"friendIcon":"http://h/1.png",
        "friendId":"12","friendName":"球球","picId":88,"picInfo":"hi","smallPath":"http://f/s.jpg",
        "strCreateTime":"3分钟前","event":{"icon":"http://f/e.png"},"itemtype":"gif","status":4})"));
    // Unlike the detail reader, this one converts to plain integers: the text "12" becomes
    // friendId 12, and the missing alreadyMeng becomes 0, so an absent flag looks the same as an
    // unset one.
    EXPECT_EQ(f->alreadyDashing, 1);
    EXPECT_EQ(f->alreadyMeng, 0);
    EXPECT_EQ(f->friendId, 12);
    EXPECT_EQ(f->picId, 88);
    EXPECT_EQ(f->eventIcon, QStringLiteral("http://f/e.png"));
    EXPECT_EQ(f->itemType, QStringLiteral("gif"));
    EXPECT_EQ(f->status, 4);
    // A missing, null or non-object event must leave the icon empty rather than fail.
    for (const char* noEvent : {R"({})", R"({"event":null})", R"({"event":"x"})"})
        EXPECT_TRUE(LRMyfriend::myFriendFromDictionary(json(noEvent))->eventIcon.isEmpty()) << noEvent;
}
