// The cardPost card's text rules, for every row's look: width units, the blanks
// kept for badges and the tag, the title as shown, the description and the
// author's line.
#include "core/session/VovePortal.h"
#include "groups/cells/PostCard.h"
#include "tests/support/PostRowSupport.h"
#include "tests/support/SessionTestSupport.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

using testing_support::leadingBlanks;

std::shared_ptr<VBPost> cardPost(const char* json)
{
    return VBPost::entityFromDictionary(QJsonDocument::fromJson(json).toVariant().toMap());
}

} // namespace

TEST(PostCard, WidthUnitsCountNonZeroBytesHalved)
{
    struct Case {
        QString text;
        int units;
    };
    const Case cases[] = {
        {QString(), 0},           {QStringLiteral("# 狗狗 #"), 4}, {QStringLiteral("a"), 1},
        {QStringLiteral("ab"), 1}, {QStringLiteral("abc"), 2},      {QStringLiteral("狗"), 1},
        // U+4E00 has a zero low byte: half a unit, like a Latin letter.
        {QStringLiteral("一"), 1}, {QStringLiteral("# 小医生 #"), 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PostCard::convertToInt(c.text), c.units) << c.text.toStdString();
}

TEST(PostCard, TitleBlanksFollowBadgesAndTagPerLook)
{
    struct Case {
        const char* name;
        const char* json;
        int group, feed, memberPost, question; // leading blanks per look
    };
    const Case cases[] = {
        {"plain", R"({"title":"标题"})", 0, 0, 0, 0},
        {"one badge", R"({"title":"标题","topictype":"question"})", 7, 7, 6, 6},
        {"two badges", R"({"title":"标题","topictype":"best,top"})", 12, 12, 11, 11},
        {"three badges", R"({"title":"标题","topictype":"event,best,top"})", 17, 17, 16, 16},
        {"four badges", R"({"title":"标题","topictype":"event,best,top,question"})", 22, 22, 21, 21},
        // Kinds the rows do not draw keep no room.
        {"normal and new", R"({"title":"标题","topictype":"normal,new"})", 0, 0, 0, 0},
        // A tag label keeps 3 x W + 1 (or + 2) blanks; a tag in the title none.
        {"tag 狗狗", R"({"title":"标题","tag":{"id":5,"name":"狗狗"}})", 13, 14, 0, 0},
        {"tag and badge", R"({"title":"标题","topictype":"best","tag":{"id":5,"name":"狗狗"}})", 20, 21, 6, 6},
        {"tag without id", R"({"title":"标题","tag":{"name":"狗狗"}})", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const auto p = cardPost(c.json);
        EXPECT_EQ(leadingBlanks(PostCard::titleText(PostCardLook::groupPost(), *p).text), c.group) << c.name;
        EXPECT_EQ(leadingBlanks(PostCard::titleText(PostCardLook::groupFeed(), *p).text), c.feed) << c.name;
        EXPECT_EQ(leadingBlanks(PostCard::titleText(PostCardLook::memberPost(), *p).text), c.memberPost) << c.name;
        EXPECT_EQ(leadingBlanks(PostCard::titleText(PostCardLook::question(), *p).text), c.question) << c.name;
    }
    // No cardPost counts no badges.
    EXPECT_EQ(PostCard::postTypeSize(PostCardLook::groupPost(), nullptr), 0);
    EXPECT_EQ(PostCard::postTagSize(PostCardLook::groupPost(), nullptr), 0);
}

TEST(PostCard, TheTitleIsTrimmedAndATagInTheTitleIsColouredText)
{
    const auto plain = cardPost(R"({"title":"  周末 去公园 \n","topictype":"best"})");
    EXPECT_EQ(PostCard::titleText(PostCardLook::groupPost(), *plain).text, QString(7, QLatin1Char(' ')) + "周末 去公园");

    // Event and best with the tag 小医生: 11 blanks, the tag part, a blank, the title.
    const auto asked = cardPost(R"({"title":"狗狗咳嗽","topictype":"event,best","tag":{"id":71,"name":"小医生"}})");
    const PostCard::TitleText q = PostCard::titleText(PostCardLook::question(), *asked);
    EXPECT_EQ(q.text, QString(11, QLatin1Char(' ')) + QStringLiteral("# 小医生 # 狗狗咳嗽"));
    EXPECT_EQ(q.tagStart, 11);
    EXPECT_EQ(q.tagLength, 7);
    // The group page's rows draw the tag apart: nothing coloured in the title.
    EXPECT_EQ(PostCard::titleText(PostCardLook::groupPost(), *asked).tagLength, 0);

    struct Case {
        const char* name;
        const char* json;
        QString expected;
    };
    const Case replied[] = {
        {"one badge", R"({"title":"好","topictype":"top","commented":1})", QString(5, QLatin1Char(' ')) + "回复了:好"},
        {"no badge", R"({"title":"好","commented":1})", QStringLiteral("回复了:好")},
        {"tagged", R"({"title":"好","commented":1,"tag":{"id":2,"name":"日常"}})", QStringLiteral("# 日常 # 回复了:好")},
        {"not replied", R"({"title":"好","topictype":"top"})", QString(6, QLatin1Char(' ')) + "好"},
    };
    for (const Case& c : replied)
        EXPECT_EQ(PostCard::titleText(PostCardLook::memberPost(), *cardPost(c.json)).text, c.expected) << c.name;
    // Only a member's posts say so.
    EXPECT_EQ(PostCard::titleText(PostCardLook::groupPost(), *cardPost(R"({"title":"好","commented":1})")).text,
              QStringLiteral("好"));
}

TEST(PostCard, DescriptionOwnershipAndAuthorLine)
{
    EXPECT_EQ(PostCard::descriptionText(*cardPost(R"({"title":"题","content":"正文"})")), QStringLiteral("正文"));
    EXPECT_EQ(PostCard::descriptionText(*cardPost(R"({"title":"题"})")), QStringLiteral("题"));
    EXPECT_EQ(PostCard::descriptionText(*cardPost(R"({"title":"题","content":""})")), QString());

    const auto mine = cardPost(R"({"creater":{"id":"1001"}})");
    const auto nobodys = cardPost(R"({"creater":{}})");
    VovePortal::share().setUser(nullptr);
    EXPECT_FALSE(PostCard::isOwnPost(*mine));
    // Logged out, a cardPost without an author is nobody's own either.
    EXPECT_FALSE(PostCard::isOwnPost(*nobodys));
    VovePortal::share().setUser(testing_support::demoMember(1001));
    EXPECT_TRUE(PostCard::isOwnPost(*mine));
    EXPECT_FALSE(PostCard::isOwnPost(*cardPost(R"({"creater":{"id":1002}})")));
    VovePortal::share().setUser(nullptr);

    VBPostCreater author;
    author.familyName = QStringLiteral("金毛");
    author.agemonth = 14;
    EXPECT_EQ(PostCard::authorInfo(PostCardLook::groupPost(), author), QStringLiteral("金毛 | 1岁"));
    author.cityName = QStringLiteral("北京");
    EXPECT_EQ(PostCard::authorInfo(PostCardLook::groupPost(), author), QStringLiteral("金毛 | 1岁 |北京"));
    EXPECT_EQ(PostCard::authorInfo(PostCardLook::groupFeed(), author), QStringLiteral("金毛 | 1岁 | 北京"));
    author.agemonth = 0;
    EXPECT_EQ(PostCard::authorInfo(PostCardLook::groupFeed(), author), QStringLiteral("金毛 | 1个月 | 北京"));
}
