// Readers of groups, posts, replies, pictures, members, banners and experts,
// over small replies: the conversions, the nesting and what absence and
// JSON null leave.
#include "groups/models/VBExpert.h"
#include "groups/models/VBGroupBanner.h"
#include "groups/models/VBGroupMember.h"
#include "groups/models/VBPost.h"
#include "groups/models/VBUserGroup.h"
#include "groups/models/VBUserGroupSimplify.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

// The tests feed short JSON texts, parsed into variant maps and lists by two helpers, to the
// static readers and to VBExpert's initWithDic, then check the resulting fields. Parsing through
// QJsonDocument matters because it fixes the variant types the readers meet: whole numbers arrive
// as qint64, and JSON null differs from a missing key. Many replies mix numbers, quoted numbers
// and booleans on purpose, since the models must accept each form. Nested readers are mostly
// reached through their parent, as with the author, pictures and top reply of a post.
QVariantMap json(const char* text)
{
    const QJsonDocument d = QJsonDocument::fromJson(text);
    EXPECT_TRUE(d.isObject()) << text;
    return d.toVariant().toMap();
}

// A text that is not an array marks the test failed but still returns an empty list, so the caller
// goes on and may report further mismatches after the real cause.
QVariantList jsonList(const char* text)
{
    const QJsonDocument d = QJsonDocument::fromJson(text);
    EXPECT_TRUE(d.isArray()) << text;
    return d.toVariant().toList();
}

} // namespace

TEST(GroupModels, PostKindsAreWordsFoundInTheTopicType)
{
    struct Case {
        const char* reply;
        VBPostType expected;
    };
    // The flags are positional and follow the member order of VBPostType, so reordering that type
    // would silently change what these cases mean.
    auto kinds = [](bool normal, bool best, bool top, bool event, bool pNew, bool question) {
        return VBPostType{normal, best, top, event, pNew, question};
    };
    // Kinds combine freely, the separator does not matter and case does: "BEST Top" sets nothing.
    const Case cases[] = {
        {R"({"topictype":"best,top"})", kinds(false, true, true, false, false, false)},
        {R"({"topictype":"new"})", kinds(false, false, false, false, true, false)},
        {R"({"topictype":"normal event question"})", kinds(true, false, false, true, false, true)},
        {R"({"topictype":"BEST Top"})", kinds(false, false, false, false, false, false)},
        // Plain substrings: "newbest" holds both words.
        {R"({"topictype":"newbest"})", kinds(false, true, false, false, true, false)},
        {R"({"topictype":null})", kinds(false, false, false, false, false, false)},
        {R"({})", kinds(false, false, false, false, false, false)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VBPost::entityFromDictionary(json(c.reply))->type, c.expected) << c.reply;
}

TEST(GroupModels, TimesAreWholeSecondsTruncatedTowardZeroExceptTheMillisecondFields)
{
    struct Case {
        const char* value;
        qint64 seconds;
    };
    // Values are JSON fragments, so the quotes in "\"2500\"" make it a text. Truncation goes
    // toward zero: -1999 gives -1 where flooring would give -2, and -999 gives 0. Null and text
    // that is not a number give 0.
    const Case cases[] = {{"999", 0},       {"-999", 0},     {"1000", 1},          {"-1999", -1},
                          {"\"2500\"", 2},  {"null", 0},     {"1401580800999", 1401580800},
                          {"\"abc\"", 0}};
    for (const Case& c : cases) {
        // The fragment is spliced in unquoted, which lets one table cover numbers, texts and null
        // for posts, groups and replies.
        const QByteArray post = QByteArray(R"({"ctime":)") + c.value + "}";
        EXPECT_EQ(VBPost::entityFromDictionary(json(post.constData()))->createdTime, c.seconds) << c.value;
        const QByteArray group = QByteArray(R"({"ctime":)") + c.value + R"(,"memberctime":)" + c.value + "}";
        const auto g = VBUserGroup::entityFromDictionary(json(group.constData()));
        EXPECT_EQ(g->createdTime, c.seconds) << c.value;
        EXPECT_EQ(g->userJoinedTime, c.seconds) << c.value;
        const QByteArray comment = QByteArray(R"({"ctime":)") + c.value + "}";
        EXPECT_EQ(VBPostComment::entityFromDictionary(json(comment.constData()))->createTime, c.seconds) << c.value;
    }
    EXPECT_EQ(VBPost::entityFromDictionary({})->createdTime, 0);

    // The job record and the expert keep their milliseconds.
    VBExpert expert;
    // Both values are under one second in size, so a reader that divided by 1000 and truncated
    // would give 0 here.
    expert.initWithDic(json(R"({"birthday":-999,"jobinfo":{"ctime":999}})"));
    EXPECT_EQ(expert.birthdayMS, -999.0);
    EXPECT_EQ(expert.jobInfo->cTimeMS, 999.0);
}

TEST(GroupModels, APostReadsItsAuthorPicturesTagAndTopReply)
{
    // Counts come as numbers and as text ("sharnum" is "3"), and flags as 0, 1 or "YES", so one
    // reply exercises the conversions together with the nesting.
    const auto post = VBPost::entityFromDictionary(json(R"({
        "id":301,"groupid":"12","groupname":"金毛之家","createrid":1002,"topictype":"best",
        "title":"  周末去哪儿  ","content":"公园[开心]","tagid":5,"sharnum":"3","picsnum":2,"viewnum":40,
        "commnum":7,"isdelete":0,"hasPic":1,"commented":"YES",
        "creater":{"id":1002,"name":"豆豆","sex":1,"family":{"name":"金毛"},"icon":"http://h/1.png",
                   "agemonth":14,"cityname":"北京","isMyFriend":1},
        "pics":[{"id":1,"smallpath":"http://s/1.jpg","itemtype":"video","status":"5","width":640,"height":480,
                 "createTime":1401580800000,"ptype":1},{"id":2,"itemtype":"pic"}],
        "tag":{"id":5,"name":"狗狗","gtype":2},
        "topcomment":{"id":9,"content":"同去","cwoid":1003,"floor":3,"cuser":{"name":"球球"},"user":{"name":"豆豆"},
                      "pics":[{"id":3}],"isdelete":1}})"));
    // Ids are not converted: a JSON number stays a qint64 variant and a text stays a text. Code
    // comparing ids has to allow for both.
    EXPECT_EQ(post->ID, QVariant(qint64(301)));
    EXPECT_EQ(post->groupID, QVariant(QStringLiteral("12"))); // kept as it came
    EXPECT_EQ(post->groupName, QStringLiteral("金毛之家"));
    EXPECT_EQ(post->title, QStringLiteral("  周末去哪儿  ")); // the rows trim, the model keeps
    EXPECT_EQ(post->shareNum, 3);
    EXPECT_EQ(post->commentNum, 7);
    EXPECT_TRUE(post->hasPic);
    EXPECT_TRUE(post->commented);
    EXPECT_FALSE(post->isDelete);
    ASSERT_TRUE(post->postCreater);
    EXPECT_EQ(post->postCreater->name, QStringLiteral("豆豆"));
    EXPECT_EQ(post->postCreater->familyName, QStringLiteral("金毛"));
    EXPECT_EQ(post->postCreater->sex, 1);
    // The age is kept as the variant that arrived, unlike the expert's ageMonth, which is
    // converted to a number.
    EXPECT_EQ(post->postCreater->agemonth, QVariant(qint64(14)));
    EXPECT_TRUE(post->postCreater->isMyFriend);
    ASSERT_EQ(post->pictureArray.size(), 2);
    // "itemtype" decides this: "video" makes the first picture a video, while "pic" on the second
    // does not.
    EXPECT_TRUE(post->pictureArray[0]->isVideo());
    EXPECT_EQ(post->pictureArray[0]->status, 5);
    // 1401580800000 milliseconds become 1401580800 seconds, the same rule as for posts.
    EXPECT_EQ(post->pictureArray[0]->createTime, 1401580800);
    EXPECT_EQ(post->pictureArray[0]->pictureType, 1);
    EXPECT_FALSE(post->pictureArray[1]->isVideo());
    EXPECT_EQ(post->groupTag->ID, QVariant(qint64(5)));
    EXPECT_EQ(post->groupTag->name, QStringLiteral("狗狗"));
    EXPECT_EQ(post->groupTag->type, 2);
    ASSERT_TRUE(post->comment);
    EXPECT_EQ(post->comment->commentFloor, 3);
    EXPECT_TRUE(post->comment->isDelete);
    // "cuser" is the one who replies and "user" the one replied to; swapping the two keys would
    // show the reply under the wrong name.
    EXPECT_EQ(post->comment->replyUser->name, QStringLiteral("球球"));
    EXPECT_EQ(post->comment->breplyUser->name, QStringLiteral("豆豆"));
    EXPECT_EQ(post->comment->pictureArray.size(), 1);
}

TEST(GroupModels, AbsenceAndNullLeaveFieldsEmptyButAuthorAndTagStay)
{
    // The three replies stand for a missing key, an explicit null and a value of the wrong type.
    // They must all leave the same result, so code reading the author or the tag needs no null
    // check, while code reading the top reply does.
    for (const char* reply : {R"({"id":1})",
                              R"({"id":1,"creater":null,"tag":null,"topcomment":null,"pics":null,"content":null})",
                              R"({"id":1,"creater":"x","tag":[],"topcomment":"x","pics":{"a":1}})"}) {
        const auto post = VBPost::entityFromDictionary(json(reply));
        // The assertion stops the test before the lines below would go through a null pointer.
        ASSERT_TRUE(post->postCreater) << reply;
        EXPECT_FALSE(post->postCreater->ID.isValid()) << reply;
        EXPECT_TRUE(post->postCreater->name.isNull()) << reply;
        EXPECT_FALSE(post->postCreater->isMyFriend) << reply;
        ASSERT_TRUE(post->groupTag) << reply;
        EXPECT_FALSE(post->groupTag->ID.isValid()) << reply;
        EXPECT_EQ(post->comment, nullptr) << reply;
        EXPECT_TRUE(post->pictureArray.isEmpty()) << reply;
        // A missing body stays nil (the rows then show the title).
        EXPECT_TRUE(post->content.isNull()) << reply;
    }
    // An empty text is a text, not nil.
    EXPECT_FALSE(VBPost::entityFromDictionary(json(R"({"content":""})"))->content.isNull());

    // An invalid variant and a JSON null give no reply, but an empty map gives a blank one: what
    // counts is that the value is a map, not that it holds anything.
    EXPECT_EQ(VBPostComment::entityFromValue(QVariant()), nullptr);
    EXPECT_EQ(VBPostComment::entityFromValue(QVariant::fromValue(nullptr)), nullptr);
    EXPECT_NE(VBPostComment::entityFromValue(QVariantMap()), nullptr);
    // Elements a reply's reader gives nothing for are skipped.
    const auto floors = VBPostComment::entitiesFromJsonArray(jsonList(R"([{"id":1},null,"x",{"id":2}])"));
    // Two of the four elements survive and close up, so the reply with id 2 moves from position 3
    // to position 1. Positions in the result therefore need not match those in the service's
    // array.
    ASSERT_EQ(floors.size(), 2);
    EXPECT_EQ(floors[1]->ID, QVariant(qint64(2)));

    VBExpert expert;
    // The job record exists even when the reply holds null for it, so its fields can be read
    // without a check.
    expert.initWithDic(json(R"({"jobinfo":null})"));
    ASSERT_TRUE(expert.jobInfo);
    EXPECT_TRUE(expert.jobInfo->intro.isNull());
    EXPECT_FALSE(expert.canExpand);
    EXPECT_FALSE(expert.isExpanding);
}

TEST(GroupModels, AGroupReadsItsCountsFlagsTagsAndLatestPosts)
{
    // The flags come as true, "0", 1 and 0 to cover the forms a boolean may take, and "gtype" and
    // "picsnum" are quoted numbers.
    const auto group = VBUserGroup::entityFromDictionary(json(R"({
        "id":12,"gtype":"3","title":"金毛之家","createrid":1002,"creater":{"isMyFriend":1,"name":"x"},
        "logo":"http://l/12.png","summary":"金毛","topcnum":88,"bestnum":4,"picsnum":"30","viewnum":9,
        "membnum":120,"commnum":300,"enable":true,"isdelete":"0","canjoin":1,"isopen":0,"newsnum":2,
        "hadjoined":1,"memberrole":100,
        "topictags":[{"id":1,"name":"日常"},{"id":2,"name":"求助"}],
        "topics":[{"id":301},{"id":302}]})"));
    EXPECT_EQ(group->ID, QVariant(qint64(12)));
    EXPECT_EQ(group->type, 3);
    EXPECT_EQ(group->name, QStringLiteral("金毛之家"));
    // This flag is taken from the nested "creater", not from a key of the group itself.
    EXPECT_TRUE(group->isCreaterMyFriend);
    EXPECT_EQ(group->postTotalNum, 88);
    EXPECT_EQ(group->pictureNum, 30);
    EXPECT_EQ(group->memberNum, 120);
    EXPECT_TRUE(group->enable);
    EXPECT_FALSE(group->isDelete);
    EXPECT_TRUE(group->canJoin);
    EXPECT_FALSE(group->isOpen);
    EXPECT_EQ(group->newsNum, 2);
    EXPECT_TRUE(group->hadJoined);
    EXPECT_EQ(group->userRole, 100);
    ASSERT_EQ(group->groupTags.size(), 2);
    EXPECT_EQ(group->groupTags[1]->name, QStringLiteral("求助"));
    ASSERT_EQ(group->userGroupPostArray.size(), 2);
    // The latest posts keep the order of the reply.
    EXPECT_EQ(group->userGroupPostArray[1]->ID, QVariant(qint64(302)));

    // A null list reads as an empty one, so callers can loop over tags and posts without testing
    // for absence.
    const auto bare = VBUserGroup::entityFromDictionary(json(R"({"topictags":null,"topics":null})"));
    EXPECT_TRUE(bare->groupTags.isEmpty());
    EXPECT_TRUE(bare->userGroupPostArray.isEmpty());
    EXPECT_FALSE(bare->hadJoined);

    const auto groups = VBUserGroup::entitiesFromJsonArray(jsonList(R"([{"id":1},{"id":2},{"id":3}])"));
    ASSERT_EQ(groups.size(), 3);
    EXPECT_EQ(groups[2]->ID, QVariant(qint64(3)));
    EXPECT_TRUE(VBUserGroup::entitiesFromJsonArray({}).isEmpty());

    // The simplified group is read from the same "title" and "topictags" keys as the full one.
    const auto simple = VBUserGroupSimplify::entitiesFromJsonArray(
        jsonList(R"([{"id":7,"title":"猫咪","logo":"http://l/7.png","topictags":[{"id":1,"name":"日常"}]}])"));
    ASSERT_EQ(simple.size(), 1);
    EXPECT_EQ(simple[0]->name, QStringLiteral("猫咪"));
    EXPECT_EQ(simple[0]->groupTags.size(), 1);
}

TEST(GroupModels, MembersBannersAndExperts)
{
    struct Role {
        const char* reply;
        bool lord;
    };
    // Role 100 marks the lord, as a number or as text; another role or a missing one does not.
    for (const Role& r : {Role{R"({"role":100})", true}, Role{R"({"role":"100"})", true}, Role{R"({"role":1})", false},
                          Role{R"({})", false}}) {
        EXPECT_EQ(VBGroupMember::entityFromDictionary(json(r.reply))->isLord(), r.lord) << r.reply;
    }
    // A member's breed is flat; a post author's is nested.
    const auto member = VBGroupMember::entityFromDictionary(
        json(R"({"familyname":"柴犬","family":{"name":"x"},"sex":1,"isMyFriend":1})"));
    EXPECT_EQ(member->familyName, QStringLiteral("柴犬"));
    EXPECT_TRUE(member->isMyFriend);

    // The two time keys differ in spelling and value, so the check shows which one is used: 5000
    // would have given 5 seconds.
    const auto banner = VBGroupBanner::objectFromDic(json(R"({"id":4,"title":"周末聚会","path":"http://b/4.jpg",
        "clickurl":"12","bannertype":4,"def1":"4","woid":1002,"info":"一起来","createdTime":1401580800999,
        "createtime":5000})"));
    EXPECT_EQ(banner->title, QStringLiteral("周末聚会"));
    EXPECT_EQ(banner->info, QStringLiteral("一起来"));
    EXPECT_EQ(banner->createTime, 1401580800); // "createtime" is not read
    EXPECT_EQ(banner->bannertype, 4);
    EXPECT_EQ(banner->dataType, 4);
    // With "createtime" alone the time stays 0, so the reader does not fall back to that key.
    EXPECT_EQ(VBGroupBanner::objectFromDic(json(R"({"createtime":5000})"))->createTime, 0);

    // The expert converts "30" to the number 30, yet leaves the job's time in milliseconds, with
    // the trailing 123 intact.
    VBExpert expert;
    expert.initWithDic(json(R"({"id":7001,"groupid":10006,"name":"王医生","agemonth":"30","role":2,"isMyFriend":1,
        "jobinfo":{"name":"主治医师","company":"宠物医院","intro":"十年经验","ctime":1401580800123}})"));
    EXPECT_EQ(expert.ID, QVariant(qint64(7001)));
    EXPECT_EQ(expert.ageMonth, 30);
    EXPECT_TRUE(expert.isMyFriend);
    EXPECT_EQ(expert.jobInfo->name, QStringLiteral("主治医师"));
    EXPECT_EQ(expert.jobInfo->company, QStringLiteral("宠物医院"));
    EXPECT_EQ(expert.jobInfo->cTimeMS, 1401580800123.0);
}
