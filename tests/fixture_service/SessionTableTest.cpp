// The fixture service's one session table, driven through the client's own
// request layer: logins issue tokens, every handler asks the table which
// member a token belongs to, and "user/ifLogined" answers from it.
#include "tests/core_services/CoreServiceTest.h"

#include "core/net/NetOperation.h"
#include "tools/fixture-service/DemoData.h"
#include "tools/fixture-service/demo/accounts.h"
#include "tools/fixture-service/demo/wall.h"

using fixture::AccountsDemo;
using testing_support::waitFor;

namespace {

// The code stays -1 unless the service really answers: a failed connection or a timeout leaves it
// there, so a test can tell "no answer" from any code the service sends.
struct Answer {
    qint64 code = -1;
    QJsonObject reply;
};

// The three values "user/ifLogined" is asked with, as one login's reply gave them. A copy outlives
// the session, which lets a test go on using an old token after a later login.
struct Account {
    qint64 id = 0;
    QString token;
    qint64 tId = 0;
};

class SessionTableTest : public CoreServiceTest {
protected:
    void SetUp() override
    {
        CoreServiceTest::SetUp();
        fixture::installDemoData(service());
    }
    AccountsDemo& accounts() { return AccountsDemo::of(service()); }

    // One service call to its reply; the token is the one given, not the session's.
    Answer call(const QString& path, QVariantMap params, const QString& token)
    {
        // Replaces a token already in the map. The map is a copy, so a caller may send the same
        // parameters again with another token, as the praise and refusal checks below do.
        params.insert(QStringLiteral("token"), token);
        Answer a;
        // Both callbacks set it, so a failed connection ends the wait at once instead of after the
        // ten seconds; only the reply callback also fills in the answer.
        bool done = false;
        NetOperation::operationStartImmediatelyWithPath(
            path, params,
            [&](platform::HttpOperation&, const ServiceReply& reply, qint64 code) {
                a.code = code;
                a.reply = reply.json().toObject();
                done = true;
            },
            [&](platform::HttpOperation&, const platform::HttpError&) { done = true; });
        EXPECT_TRUE(waitFor([&] { return done; }, 10000)) << path.toStdString();
        return a;
    }
    // "user/ifLogined" through the data layer the account switcher uses.
    int loginCheck(qint64 woId, const QString& token, qint64 tId)
    {
        // Kept when the call fails, so a lost connection cannot pass for 0, 120 or 121.
        int code = -1;
        bool done = false;
        NetLayer::ifUserLoginedWithWoID(
            woId, token, tId,
            [&](qint64 c) {
                code = int(c);
                done = true;
            },
            [&] { done = true; });
        EXPECT_TRUE(waitFor([&] { return done; }, 10000));
        return code;
    }
    // Logs in with an address and password; the session holds the member.
    Account logInWith(const QString& mail, const QString& password)
    {
        // Sent with an empty token: a login is what hands one out, so there is none to send yet.
        const Answer a = call(QStringLiteral("user/login"), {{"woName", mail}, {"password", password}}, QString());
        EXPECT_EQ(a.code, 0) << mail.toStdString();
        const QJsonObject user = a.reply.value("user").toObject();
        // Going through QVariant reads the numbers whether the JSON holds them as numbers or as
        // strings.
        Account account{user.value("id").toVariant().toLongLong(), user.value("token").toString(),
                        user.value("tId").toVariant().toLongLong()};
        EXPECT_FALSE(account.token.isEmpty()) << mail.toStdString();
        // The last login made is the session. A test that logs in two members must therefore log
        // in last the one its later calls should run as.
        VovePortal::share().setUser(std::make_shared<VBUser>(VBUser::userFromJsonDic(user.toVariantMap())));
        return account;
    }
};

TEST_F(SessionTableTest, TheLoginCheckAnswersOnlyTheMembersOwnTokenAndTId)
{
    const Account wangcai = logInWith(QStringLiteral("wangcai@bobowo.cn"), QStringLiteral("wangwang123"));
    const Account xiaobai = logInWith(QStringLiteral("xiaobai@bobowo.cn"), QStringLiteral("xiaobai123"));
    // With equal tokens the row "another member's token" would ask the same question as the first
    // one.
    ASSERT_NE(wangcai.token, xiaobai.token);
    // Read after xiaobai's login: a second member's login leaves the first one's token in the
    // table.
    EXPECT_EQ(accounts().memberToken(wangcai.id), wangcai.token);

    struct Case {
        const char* what;
        qint64 woId;
        QString token;
        qint64 tId;
        int code;
    };
    // Two rows are right and four have one thing wrong each. The session is xiaobai's by now, yet
    // the first row expects 0 for wangcai: the answer follows the id, token and tId sent, not who
    // is logged in.
    const Case cases[] = {
        {"own token and tId", wangcai.id, wangcai.token, wangcai.tId, 0},
        {"the other member's own", xiaobai.id, xiaobai.token, xiaobai.tId, 0},
        {"no token", wangcai.id, QString(), wangcai.tId, 121},
        {"an unknown token", wangcai.id, QStringLiteral("forged"), wangcai.tId, 121},
        {"another member's token", wangcai.id, xiaobai.token, wangcai.tId, 121},
        {"another tId", wangcai.id, wangcai.token, wangcai.tId + 1, 121},
    };
    for (const Case& c : cases)
        EXPECT_EQ(loginCheck(c.woId, c.token, c.tId), c.code) << c.what;
    // Six rows, six requests: no check was answered on the client's side without asking the
    // service.
    EXPECT_EQ(service().requests(QStringLiteral("user/ifLogined")).size(), int(std::size(cases)));

    // The refusal says why.
    const Answer refused = call(QStringLiteral("user/ifLogined"), {{"woId", wangcai.id}, {"tId", wangcai.tId}},
                                QStringLiteral("forged"));
    EXPECT_EQ(refused.code, 121);
    EXPECT_EQ(refused.reply.value("bstatus").toObject().value("desc").toString(), QStringLiteral("登录已过期"));
}

// Tells the two refusals apart: 121 means the token is not this member's, 120 that it still is but
// the profile has changed since the login. The token here stays the same from start to end.
TEST_F(SessionTableTest, AProfileChangedSinceTheTokenWasIssuedAnswers120UntilTheNextLogin)
{
    const Account xiaobai = logInWith(QStringLiteral("xiaobai@bobowo.cn"), QStringLiteral("xiaobai123"));
    const Answer edit = call(QStringLiteral("user/modifyProfile"), {{"woId", xiaobai.id}, {"name", QStringLiteral("小白")}},
                             xiaobai.token);
    ASSERT_EQ(edit.code, 0);
    EXPECT_EQ(edit.reply.value("user").toObject().value("name").toString(), QStringLiteral("小白"));
    EXPECT_EQ(loginCheck(xiaobai.id, xiaobai.token, xiaobai.tId), 120);
    // The service holds the change.
    const Answer info = call(QStringLiteral("pobo/info"), {{"woId", xiaobai.id}}, xiaobai.token);
    EXPECT_EQ(info.reply.value("info").toObject().value("name").toString(), QStringLiteral("小白"));

    const Account again = logInWith(QStringLiteral("xiaobai@bobowo.cn"), QStringLiteral("xiaobai123"));
    // The login clears the change and hands out the live token again. That is why the check below
    // passes with the values of the first login, where they gave 120 before.
    EXPECT_EQ(again.token, xiaobai.token);
    EXPECT_EQ(loginCheck(xiaobai.id, xiaobai.token, xiaobai.tId), 0);
}

// Expiry takes the token out of the table, so the next login has to issue a new one; a member
// whose token is still live gets the same one back, as the test above shows.
TEST_F(SessionTableTest, AnExpiredTokenActsForNobodyUntilTheMemberLogsInAgain)
{
    const Account wangcai = logInWith(QStringLiteral("wangcai@bobowo.cn"), QStringLiteral("wangwang123"));
    accounts().expireToken(wangcai.id);
    EXPECT_EQ(loginCheck(wangcai.id, wangcai.token, wangcai.tId), 121);
    // 103 is this handler's own refusal code, not one of the login check's; the table of handlers
    // further down lists the others.
    EXPECT_EQ(call(QStringLiteral("pobo/shareList"), {{"woId", wangcai.id}}, wangcai.token).code, 103);
    EXPECT_TRUE(accounts().memberToken(wangcai.id).isEmpty());

    const Account again = logInWith(QStringLiteral("wangcai@bobowo.cn"), QStringLiteral("wangwang123"));
    EXPECT_NE(again.token, wangcai.token);
    // Only the token is renewed: the tId from the first login still passes together with the new
    // token.
    EXPECT_EQ(loginCheck(wangcai.id, again.token, wangcai.tId), 0);
    EXPECT_EQ(call(QStringLiteral("pobo/shareList"), {{"woId", wangcai.id}}, again.token).code, 0);
}

// Puts a token into the table by hand, without a login, and shows that a queued reply is used up
// before the table is asked.
TEST_F(SessionTableTest, AMemberRegisteredWithAKnownTokenActsWithItAndQueuedRepliesComeFirst)
{
    accounts().setMemberToken(4242, QStringLiteral("known-4242"));
    // A request that carries nothing acts for member 0, which stands for nobody.
    EXPECT_EQ(accounts().actingMember(fixture::DecodedRequest{}), 0);
    EXPECT_EQ(loginCheck(4242, QStringLiteral("known-4242"), 0), 0);
    // A member with a token in the table is not also reached by the "tok-" form made from the id.
    EXPECT_EQ(loginCheck(4242, QStringLiteral("tok-4242"), 0), 121);
    // Good for one request. The same forged token gets the queued 120 first and then, with the
    // queue empty, 121 from the table.
    service().enqueue(QStringLiteral("user/ifLogined"), fixture::Reply::code(120));
    EXPECT_EQ(loginCheck(4242, QStringLiteral("forged"), 0), 120);
    EXPECT_EQ(loginCheck(4242, QStringLiteral("forged"), 0), 121);
}

// Every handler that acts for a member asks the one table: a member's own
// token is taken, another member's is not.
TEST_F(SessionTableTest, EveryHandlerTakesTheMembersOwnTokenAndNoOthers)
{
    const Account wangcai = logInWith(QStringLiteral("wangcai@bobowo.cn"), QStringLiteral("wangwang123"));
    const Account xiaobai = logInWith(QStringLiteral("xiaobai@bobowo.cn"), QStringLiteral("xiaobai123"));
    const qint64 item = fixture::wall_demo::kPictureItem;
    struct Case {
        const char* path;
        const char* memberKey; // the key naming the acting member; none: the session's id
        QVariantMap params;
        int refusal;           // the handler's "not this member" code
    };
    // The refusal code differs by handler (10, 1, 103 or 113), so each row brings its own. Rows
    // without a member key leave the member to the common parameters.
    const QList<Case> cases = {
        {"pic/publicPic", nullptr, {{"itemtype", "pic"}, {"info", QStringLiteral("晒太阳")}}, 10},
        {"share/comment", "cWoId", {{"picId", item}, {"content", QStringLiteral("好萌")}}, 10},
        {"share/praise", "pWoId", {{"picId", item}, {"praiseType", "1"}}, 10},
        {"user/modifyProfile", "woId", {{"name", QStringLiteral("改名")}}, 1},
        {"pobo/shareList", "woId", {}, 103},
        {"share/myFavorite", "woId", {{"start", 0}, {"num", 10}}, 10},
        {"share/myFriends", "woId", {{"index", 0}, {"num", 12}}, 1},
        {"message/messageList", "woId", {{"type", 1}, {"index", 0}, {"num", 10}}, 1},
        {"share/friendNew", "woId", {{"index", 0}, {"num", 10}}, 113},
        {"user/setCity", nullptr, {{"cityName", QStringLiteral("北京")}}, 1},
    };
    // The session is xiaobai's: the common parameters name xiaobai.
    for (const Case& c : cases) {
        // The rows are const and shared, so the acting member's key goes into a copy.
        QVariantMap own = c.params;
        if (c.memberKey)
            own.insert(QString::fromLatin1(c.memberKey), xiaobai.id);
        const Answer taken = call(QString::fromLatin1(c.path), own, xiaobai.token);
        // The own token need not give 0, since a handler may have other reasons to say no. It must
        // give an answer from the service, so not -1, and one other than the refusal.
        EXPECT_GE(taken.code, 0) << c.path;
        EXPECT_NE(taken.code, c.refusal) << c.path << " own token";
        // The parameters still name xiaobai while the token is wangcai's. Only the token differs
        // from the accepted call, so the refusal comes from it.
        EXPECT_EQ(call(QString::fromLatin1(c.path), own, wangcai.token).code, c.refusal) << c.path << " another member's token";
        EXPECT_EQ(call(QString::fromLatin1(c.path), own, QStringLiteral("tok-%1").arg(xiaobai.id)).code, c.refusal)
            << c.path << " a made-up token";
        EXPECT_EQ(call(QString::fromLatin1(c.path), own, QString()).code, c.refusal) << c.path << " no token";
    }
}

// The road of scripts/run: the running service takes only tokens it issued.
TEST_F(SessionTableTest, EachDemoAccountAndANewOneLogsInPublishesCommentsPraisesOncePerKindAndEdits)
{
    // Switches off the "tok-" tokens that test members otherwise act with; the last check of this
    // test depends on it.
    accounts().setTestMemberTokens(false);
    // Has to come before the loop, whose third login is this new account.
    const Answer made = call(QStringLiteral("user/register"),
                             {{"woName", QStringLiteral("dahuang@bobowo.cn")}, {"password", QStringLiteral("huang123")}},
                             QString());
    ASSERT_EQ(made.code, 0);
    const qint64 item = fixture::wall_demo::kGifItem;
    const QList<QPair<QString, QString>> logins = {{"wangcai@bobowo.cn", "wangwang123"},
                                                   {"xiaobai@bobowo.cn", "xiaobai123"},
                                                   {"dahuang@bobowo.cn", "huang123"}};
    // All three members praise the same item. Had the service counted praises per item alone, the
    // second member's first praise would already answer 2.
    for (const auto& [mail, password] : logins) {
        const Account a = logInWith(mail, password);
        EXPECT_EQ(loginCheck(a.id, a.token, a.tId), 0) << mail.toStdString();
        // Names no member in its parameters; the session set by logInWith supplies the common
        // ones, and the token says who acts.
        EXPECT_EQ(call(QStringLiteral("pic/publicPic"), {{"itemtype", "pic"}}, a.token).code, 0) << mail.toStdString();
        EXPECT_EQ(call(QStringLiteral("share/comment"), {{"cWoId", a.id}, {"picId", item}, {"content", "好看"}}, a.token).code, 0)
            << mail.toStdString();
        // The third kind is sent with a space at its end and counts as a kind of its own. Each
        // member's six praises answer 0, 2, 0, 2, 0, 2.
        for (const char* kind : {"1", "0", "2 "}) {
            const QVariantMap praise{{"pWoId", a.id}, {"picId", item}, {"praiseType", kind}};
            EXPECT_EQ(call(QStringLiteral("share/praise"), praise, a.token).code, 0) << mail.toStdString() << kind;
            EXPECT_EQ(call(QStringLiteral("share/praise"), praise, a.token).code, 2) << mail.toStdString() << kind << " again";
        }
        EXPECT_EQ(call(QStringLiteral("user/modifyProfile"), {{"woId", a.id}, {"sign", "汪"}}, a.token).code, 0) << mail.toStdString();
        EXPECT_EQ(call(QStringLiteral("user/setCity"), {{"cityName", QStringLiteral("杭州")}}, a.token).code, 0) << mail.toStdString();
        // Looks into the service's stored profile, because a code of 0 alone would not show that
        // the city was kept.
        EXPECT_EQ(accounts().profile(a.id).value("cityname").toString(), QStringLiteral("杭州")) << mail.toStdString();
    }
    // Test members' tokens are no one's here.
    VovePortal::share().setUser(testing_support::demoMember(1005));
    EXPECT_NE(call(QStringLiteral("pic/publicPic"), {{"itemtype", "pic"}}, QStringLiteral("tok-1005")).code, 0);
}

} // namespace
