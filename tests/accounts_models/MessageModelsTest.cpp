// Readers of the message centre's entries.
#include "accounts/messages/LRMessage.h"

#include <QJsonDocument>
#include <gtest/gtest.h>
#include <time.h>

namespace {

QVariantMap messageJson(const char* text)
{
    return QJsonDocument::fromJson(text).toVariant().toMap();
}

// createTime is formatted in local time, so the expected texts hold only in a fixed zone. SetUp
// switches the process to UTC+8 and TearDown puts the saved value back, as the environment is
// shared with the other tests.
class MessageModels : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_oldTz = qgetenv("TZ");
        qputenv("TZ", "Asia/Shanghai");
        // The C library may keep the zone it read earlier; tzset makes it read TZ again.
        tzset();
    }
    void TearDown() override
    {
        qputenv("TZ", m_oldTz);
        tzset();
    }
    QByteArray m_oldTz;
};

} // namespace

TEST_F(MessageModels, CreateTimeIsTheLocalMinuteOfTheWholeSeconds)
{
    struct Case {
        const char* entry;
        QString expected;
    };
    const Case cases[] = {
        // 2013-12-02 16:00:59.999 UTC+8: the milliseconds are cut, not rounded.
        {R"({"createTime":1385971259999})", QStringLiteral("2013-12-02 16:00")},
        {R"({"createTime":"1385971260000"})", QStringLiteral("2013-12-02 16:01")},
        {R"({"createTime":1385971260})", QStringLiteral("2013-12-02 16:01")},
        {R"({"createTime":138597})", QString()},
        {R"({"createTime":""})", QString()},
        {R"({})", QString()},
    };
    // 1385971259999 is cut to 1385971259 seconds, 08:00:59 UTC and so 16:00 here; rounding up
    // would show 16:01. A ten-digit value is taken as seconds already, and one that is too short,
    // empty or missing gives no text.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(LRMessage::objectFromDictionary(messageJson(c.entry))->createTime, c.expected);
        // Messages and notices must agree on the time, so both read each entry.
        EXPECT_EQ(LRSystem::objectFromDictionary(messageJson(c.entry))->createTime, c.expected);
    }
}

TEST_F(MessageModels, MessagesReadEveryKeyAndNoticesOnlyTheirOwn)
{
    // Each key has a value other than zero or empty, so a field that is not read stands out. The
    // id is a string here and must still become a number.
    const QVariantMap entry = messageJson(R"({"content":"闻了你","id":"31","mIcon":"http://h/2.png","mName":"球球",
        "mWoId":2,"msgType":1,"normalMsgType":3,"picId":88,"picUrl":"http://p/88.jpg","pushStatus":1,
        "status":2,"woId":10086,"createTime":1385971260000})");
    const auto m = LRMessage::objectFromDictionary(entry);
    EXPECT_EQ(m->content, QStringLiteral("闻了你"));
    EXPECT_EQ(m->id, 31);
    EXPECT_EQ(m->mIcon, QStringLiteral("http://h/2.png"));
    EXPECT_EQ(m->name, QStringLiteral("球球"));
    EXPECT_EQ(m->mWoId, 2);
    EXPECT_EQ(m->msgType, 1);
    EXPECT_EQ(m->normalMsgType, 3);
    EXPECT_EQ(m->picId, 88);
    EXPECT_EQ(m->picUrl, QStringLiteral("http://p/88.jpg"));
    EXPECT_EQ(m->pushStatus, 1);
    EXPECT_EQ(m->status, 2);
    EXPECT_EQ(m->woId, 10086);
    EXPECT_EQ(m->description(), QStringLiteral("picID = 88 , normalMsgType = 3"));

    const auto s = LRSystem::objectFromDictionary(entry);
    EXPECT_EQ(s->content, QStringLiteral("闻了你"));
    EXPECT_EQ(s->id, 31);
    EXPECT_EQ(s->picId, 88);
    EXPECT_EQ(s->picUrl, QStringLiteral("http://p/88.jpg"));
    // The entry has normalMsgType 3, msgType 1, mWoId 2 and woId 10086, yet a notice leaves these
    // four at zero.
    EXPECT_EQ(s->normalMsgType, 0);
    EXPECT_EQ(s->msgType, 0);
    EXPECT_EQ(s->mWoId, 0);
    EXPECT_EQ(s->woId, 0);

    const auto noName = LRMessage::objectFromDictionary(messageJson(R"({"id":1})"));
    EXPECT_TRUE(noName->name.isEmpty());
}

TEST_F(MessageModels, ListsKeepTheRepliesOrder)
{
    // The order 3, 1, 2 is neither rising nor falling, so sorting either way would fail the checks
    // below.
    const QVariantList entries{messageJson(R"({"id":3})"), messageJson(R"({"id":1})"), messageJson(R"({"id":2})")};
    const auto comments = LRComment::objectsFromArray(entries);
    ASSERT_EQ(comments.size(), 3);
    EXPECT_EQ(comments[0]->id, 3);
    EXPECT_EQ(comments[2]->id, 2);
    EXPECT_EQ(LRSystem::objectsFromArray(entries)[1]->id, 1);
    EXPECT_TRUE(LRMessage::objectsFromArray({}).isEmpty());
}
