/*
 * Drives switching and logging out between stored accounts against the fixture service, and checks
 * the session, the stored rows, the secret store and the prompts together. A switch sends
 * user/ifLogined for the target row; code 0 logs in with the stored token, code 120 first fetches
 * pobo/info, and the other failures tried here leave the session as it was. Logout deletes the
 * current row before that check is answered, so a failed switch then ends with nobody logged in.
 */
#include "CoreServiceTest.h"

#include "core/session/PropertyList.h"
#include "platform/foundation/SecretStore.h"

using fixture::Reply;
using Row = VBUserStoreEntity;

namespace {

class AccountSwitchTest : public CoreServiceTest {
protected:
    void SetUp() override
    {
        CoreServiceTest::SetUp();
        m_timelines = 0;
        // The hook captures this, so TearDown must clear it before the fixture goes away.
        Row::services().toMyTimeline = [this] { ++m_timelines; };
        // Three stored accounts; 303 is current.
        for (qint64 id : {101, 202, 303}) {
            // Each save moves the current mark to the account just logged in, so one mark is left,
            // on 303.
            logIn(demoMember(id, QStringLiteral("宠物%1").arg(id)));
            Row::saveCurrentUserAccount();
        }
    }
    void TearDown() override
    {
        Row::services().toMyTimeline = {};
        CoreServiceTest::TearDown();
    }
    // A failed query reads as an empty list here, the same as a table without rows.
    static QList<std::shared_ptr<Row>> rows() { return BNDB::selectWhereAs(Row()).value_or(QList<std::shared_ptr<Row>>()); }
    // Null when no row has the id; the logout tests rely on that to see a deletion.
    static std::shared_ptr<Row> rowOf(qint64 id)
    {
        for (const auto& r : rows())
            if (qint64(r->woID().toDouble()) == id)
                return r;
        return nullptr;
    }
    // Returns a list so that two marked rows, or none, show up as a mismatch instead of being
    // hidden behind the first match.
    static QList<qint64> currentIds()
    {
        QList<qint64> ids;
        for (const auto& r : rows())
            if (r->isCurrentUser().toDouble() == 1.0)
                ids << qint64(r->woID().toDouble());
        return ids;
    }
    // Gives -1 when nobody is logged in, so it can't match a stored id.
    static qint64 sessionId()
    {
        auto u = VovePortal::share().user();
        return u ? platform::toInteger(u->woid()) : -1;
    }
    // Turns the callback into a return value by running until it answers. On a timeout the result
    // stays empty, which equals neither true nor false, so the caller's check fails as well.
    std::optional<bool> switchTo(qint64 id)
    {
        std::optional<bool> result;
        Row::databaseSwitchUserTo(rowOf(id), [&](bool s) { result = s; });
        EXPECT_TRUE(testing_support::waitFor([&] { return result.has_value(); }));
        return result;
    }
    int m_timelines = 0;
};

TEST_F(AccountSwitchTest, CodeZeroSwitchesWithTheStoredToken)
{
    EXPECT_EQ(currentIds(), QList<qint64>{303});
    EXPECT_EQ(switchTo(101), true);
    EXPECT_EQ(sessionId(), 101);
    EXPECT_EQ(VovePortal::share().user()->token(), "tok-101");
    // The check is made with the target's token while 303 is still the session's member.
    EXPECT_EQ(lastBusiness("user/ifLogined").value("token").toString(), "tok-101");
    EXPECT_EQ(lastBusiness("user/ifLogined").value("tId").toInteger(), 102);
    EXPECT_EQ(currentIds(), QList<qint64>{101});
    EXPECT_EQ(m_timelines, 1);
    EXPECT_TRUE(m_prompts->shown.isEmpty());
}

TEST_F(AccountSwitchTest, Code120FetchesTheProfileAndSavesIt)
{
    service().enqueue("user/ifLogined", Reply::code(120));
    // The profile brings a new token and name; the name must reach both the session and the stored
    // row.
    service().enqueue("pobo/info", Reply::code(0, {}, QJsonObject{{"info", QJsonObject{{"id", 202}, {"tId", 9}, {"token", "fresh-202"}, {"name", QStringLiteral("新名字")}}}}));
    EXPECT_EQ(switchTo(202), true);
    EXPECT_EQ(sessionId(), 202);
    EXPECT_EQ(VovePortal::share().user()->nickname(), QStringLiteral("新名字"));
    EXPECT_EQ(rowOf(202)->nickname(), QStringLiteral("新名字"));
    EXPECT_EQ(lastBusiness("pobo/info").value("woId").toInteger(), 202);
    EXPECT_EQ(currentIds(), QList<qint64>{202});
    EXPECT_EQ(m_timelines, 1);
}

TEST_F(AccountSwitchTest, RefusalsAndFailuresChangeNothing)
{
    struct Case {
        QList<QPair<QString, Reply>> replies;
        QString prompt;
    };
    const QList<Case> cases = {
        {{{"user/ifLogined", Reply::code(7)}}, QStringLiteral("text:该用户已过期，请重新添加用户~")},
        {{{"user/ifLogined", Reply::httpStatus(500)}}, QStringLiteral("text:请检查网络后再次切换用户~")},
        {{{"user/ifLogined", Reply::code(120)}, {"pobo/info", Reply::code(3)}}, QStringLiteral("text:登录失败，请检查网络~")},
    };
    for (const Case& c : cases) {
        m_prompts->shown.clear();
        for (const auto& [path, reply] : c.replies)
            service().enqueue(path, reply);
        // Each case aims at 101 and leaves 303 current, so the cases don't affect one another.
        EXPECT_EQ(switchTo(101), false);
        EXPECT_EQ(m_prompts->shown, QStringList{c.prompt});
        EXPECT_EQ(sessionId(), 303);
        EXPECT_EQ(currentIds(), QList<qint64>{303});
    }
    EXPECT_EQ(m_timelines, 0);
}

TEST_F(AccountSwitchTest, LogoutRemovesTheOldRowAtOnceAndMovesToTheNextAccount)
{
    const QString tokenKey = secretKey(VBUser::staticClassInfo(), QStringLiteral("token"), QStringLiteral("303"));
    // Shows the secret exists beforehand; without this the null check after logout could pass for
    // a key that never matched.
    ASSERT_EQ(platform::SecretStore::secret(tokenKey), QStringLiteral("tok-303"));
    // The delay opens a window in which the state between deletion and switch can be examined.
    service().enqueue("user/ifLogined", Reply::code(0).withDelay(300));
    // 303 is the last row returned: (2 + 1) mod 3 = 0, the first row.
    std::optional<bool> result;
    EXPECT_EQ(Row::databaseRemoveCurrentUserAndSwitchToNext([&](bool s) { result = s; }),
              Row::LogoutResult::SwitchingToNext);
    // Gone before the check answers; the session waits for it.
    EXPECT_FALSE(rowOf(303));
    EXPECT_TRUE(platform::SecretStore::secret(tokenKey).isNull());
    EXPECT_TRUE(currentIds().isEmpty());
    EXPECT_EQ(sessionId(), 303);
    EXPECT_EQ(Row::loggingOutMember().toLongLong(), 303);
    // Quit now, and the next start is logged out.
    const auto session = VovePortal::share().user();
    VovePortal::share().setUser(nullptr);
    Row::recoverDatabaseCurrentUser();
    EXPECT_FALSE(VovePortal::share().isLogin());
    VovePortal::share().setUser(session);

    ASSERT_TRUE(testing_support::waitFor([&] { return result.has_value(); }));
    EXPECT_TRUE(*result);
    EXPECT_EQ(sessionId(), 101);
    EXPECT_FALSE(rowOf(303));
    EXPECT_EQ(rows().size(), 2);
    EXPECT_EQ(currentIds(), QList<qint64>{101});
    EXPECT_FALSE(Row::loggingOutMember().isValid());
}

TEST_F(AccountSwitchTest, ACheckCancelledByANewerOneChangesNothing)
{
    service().enqueue("user/ifLogined", Reply::code(0).withDelay(400));
    std::optional<bool> first;
    Row::databaseSwitchUserTo(rowOf(101), [&](bool s) { first = s; });
    // The delayed reply must be taken by the first check before the second is sent, or the second
    // would get it.
    ASSERT_TRUE(waitForRequests("user/ifLogined", 1));
    EXPECT_EQ(switchTo(202), true);
    // Outlasts the 400 delay, so a late answer to the first check would have shown by now.
    testing_support::spin(600);
    EXPECT_FALSE(first.has_value());
    EXPECT_TRUE(m_prompts->shown.isEmpty());
    EXPECT_EQ(sessionId(), 202);
    EXPECT_EQ(currentIds(), QList<qint64>{202});
}

TEST_F(AccountSwitchTest, ARowWhoseTokenWasLostIsCheckedWithAnEmptyToken)
{
    platform::SecretStore::removeSecret(secretKey(VBUser::staticClassInfo(), QStringLiteral("token"), QStringLiteral("101")));
    service().enqueue("user/ifLogined", Reply::code(121, QStringLiteral("登录已过期")));
    EXPECT_EQ(switchTo(101), false);
    const QJsonObject sent = lastBusiness("user/ifLogined");
    EXPECT_EQ(sent.value("woId").toInteger(), 101);
    // A missing field also reads as an empty string, so its presence is asserted apart.
    ASSERT_TRUE(sent.contains("token"));
    EXPECT_EQ(sent.value("token").toString(), QString());
    EXPECT_EQ(sessionId(), 303);
}

TEST_F(AccountSwitchTest, LogoutWhoseSwitchFailsEndsLoggedOut)
{
    int logouts = 0;
    auto id = platform::NotificationCenter::defaultCenter().addObserver(
        nullptr, QStringLiteral("NOTE_LOGOUT_COMPLETE"), [&](const platform::Notification&) { ++logouts; });
    service().enqueue("user/ifLogined", Reply::code(7));
    std::optional<bool> result;
    Row::databaseRemoveCurrentUserAndSwitchToNext([&](bool s) { result = s; });
    ASSERT_TRUE(testing_support::waitFor([&] { return result.has_value(); }));
    EXPECT_FALSE(*result);
    EXPECT_FALSE(VovePortal::share().isLogin()); // never logged in as a deleted account
    EXPECT_FALSE(rowOf(303));
    EXPECT_TRUE(currentIds().isEmpty());
    EXPECT_EQ(logouts, 1);
    platform::NotificationCenter::defaultCenter().removeObserver(id);

    // At the next start nothing is restored.
    Row::recoverDatabaseCurrentUser();
    EXPECT_FALSE(VovePortal::share().isLogin());
}

TEST_F(AccountSwitchTest, LogoutFromTheMiddleGoesToTheNext)
{
    // 202 is the second of three rows: (1 + 1) mod 3 = 2, which is 303.
    ASSERT_EQ(switchTo(202), true);
    std::optional<bool> result;
    Row::databaseRemoveCurrentUserAndSwitchToNext([&](bool s) { result = s; });
    ASSERT_TRUE(testing_support::waitFor([&] { return result.has_value(); }));
    EXPECT_EQ(sessionId(), 303);
    EXPECT_FALSE(rowOf(202));
}

} // namespace
