/*
 * Runs the QQ and Weibo logins from authorization page to token against a local fixture service,
 * with a scripted browser in place of a web view. The fixture points the vendor clients at that
 * service and registers the browser as presenter; a client then opens its page there, and a tap on
 * a link sends a custom-scheme URL back to the client. The client checks scheme and state before
 * it takes the token and tells its delegate, here a recorder whose counters and lists the tests
 * read. Later calls use the token to fetch a profile until logout clears it.
 */
#include "platform/vendors/OutsideConfig.h"
#include "platform/vendors/QQClient.h"
#include "platform/vendors/SinaWeibo.h"

#include "platform/foundation/Settings.h"
#include "tests/platform_vendors/WebBrowser.h"
#include "tests/support/TestSupport.h"
#include "tools/fixture-service/outside/OutsideServices.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

using namespace platform::vendors;
using namespace testing_support;

namespace {

struct QQRecorder : QQClientDelegate {
    int logins = 0;
    // One entry per failed login, holding the cancelled flag, so a test can check both how many
    // there were and of what kind.
    QList<bool> notLogins;
    QList<QQProfileResponse> profiles;
    void qqDidLogin() override { ++logins; }
    void qqDidNotLogin(bool cancelled) override { notLogins << cancelled; }
    void qqDidGetUserInfo(const QQProfileResponse& r) override { profiles << r; }
};

// One object serves as both delegates: session events go to the counters, while answers to single
// requests go to the lists.
struct WeiboRecorder : SinaWeiboDelegate, SinaWeiboRequestDelegate {
    int logins = 0, logouts = 0, cancels = 0, invalid = 0;
    QList<QJsonObject> results;
    QList<SinaWeiboError> failures;
    void sinaweiboDidLogIn() override { ++logins; }
    void sinaweiboDidLogOut() override { ++logouts; }
    void sinaweiboLogInDidCancel() override { ++cancels; }
    void sinaweiboAccessTokenInvalidOrExpired(const SinaWeiboError&) override { ++invalid; }
    void requestDidFinish(const QJsonObject& r) override { results << r; }
    void requestDidFail(const SinaWeiboError& e) override { failures << e; }
};

class LoginTest : public ServiceTest {
protected:
    WebBrowser browser;
    QString qqAppId = platform::Settings::instance().outside("qqAppId");
    QString weiboKey = platform::Settings::instance().outside("weiboAppKey");
    void SetUp() override
    {
        // The base class must go first: the lines after it use service() and baseUrl() of the
        // service it sets up.
        ServiceTest::SetUp();
        fixture::installOutsideServices(service());
        setOutsideBaseUrl(QUrl(baseUrl()));
        setWebAuthorizationPresenter(&browser);
    }
    void TearDown() override
    {
        // The presenter is a raw pointer to a member of this fixture, so it is withdrawn before
        // the browser goes away. The router is cleared too, since a test's lambda refers to that
        // test's local variables.
        setWebAuthorizationPresenter(nullptr);
        setOpenUrlRouter({});
        ServiceTest::TearDown();
    }
};

TEST_F(LoginTest, QQWebPageHandsBackATokenByTheExactScheme)
{
    QQRecorder rec;
    QQClient qq(qqAppId, &rec);
    EXPECT_FALSE(QQClient::isQQInstalled());
    ASSERT_TRUE(qq.authorize(QQClient::loginPermissions()));
    ASSERT_TRUE(browser.showing);
    // The page asks only for what the login uses.
    EXPECT_TRUE(browser.body.contains("get_user_info"));
    EXPECT_FALSE(browser.body.contains("add_album"));
    EXPECT_EQ(browser.currentUrl.path(), "/outside/qq/authorize");

    ASSERT_TRUE(browser.tapLink("grant"));
    // No wait is needed here: the browser reports the custom-scheme navigation to the client, and
    // the login is complete when tapLink returns.
    EXPECT_EQ(rec.logins, 1);
    EXPECT_TRUE(browser.dismissed);
    EXPECT_EQ(browser.navigations.last().scheme(), "tencent" + qqAppId);
    EXPECT_FALSE(qq.accessToken().isEmpty());
    EXPECT_FALSE(qq.openId().isEmpty());
    EXPECT_TRUE(fixture::OutsideServices::of(service()).isValidQQToken(qq.accessToken()));
    // The lifetime is 7776000 seconds, which is 90 days of 86400 seconds. The margin of 60 seconds
    // absorbs the time that passes between the hand-back and this line.
    const qint64 ahead = QDateTime::currentDateTimeUtc().secsTo(qq.expirationDate());
    EXPECT_NEAR(double(ahead), 7776000.0, 60.0);

    ASSERT_TRUE(qq.getUserInfo());
    ASSERT_TRUE(waitFor([&] { return rec.profiles.size() == 1; }));
    EXPECT_EQ(rec.profiles[0].retCode, 0);
    EXPECT_EQ(rec.profiles[0].profile.value("nickname").toString(), "豆豆妈");
    EXPECT_TRUE(rec.profiles[0].profile.value("figureurl_qq_2").toString().endsWith("/files/demo/head2.png"));

    qq.logout();
    EXPECT_TRUE(qq.accessToken().isEmpty());
    // Without a token the call returns false at once, so there is no profile answer to wait for.
    EXPECT_FALSE(qq.getUserInfo());
}

TEST_F(LoginTest, QQRefusalAndClosingCountAsNotLoggedIn)
{
    QQRecorder rec;
    QQClient qq(qqAppId, &rec);
    ASSERT_TRUE(qq.authorize(QQClient::loginPermissions()));
    // The refused second call must leave the first login alive, as the tap on "deny" below still
    // has to reach it.
    EXPECT_FALSE(qq.authorize(QQClient::loginPermissions())); // one login at a time
    ASSERT_TRUE(browser.tapLink("deny"));
    // Refusing on the page is reported with cancelled set to true, exactly like closing the
    // browser further down. The second authorize also shows that a refusal frees the client for a
    // new login.
    ASSERT_EQ(rec.notLogins, QList<bool>{true});
    EXPECT_TRUE(qq.accessToken().isEmpty());

    ASSERT_TRUE(qq.authorize(QQClient::loginPermissions()));
    browser.close();
    EXPECT_EQ(rec.notLogins, (QList<bool>{true, true}));
    EXPECT_EQ(rec.logins, 0);
}

TEST_F(LoginTest, QQRefusesOtherSchemesAndForgedHandBacks)
{
    QQRecorder rec;
    QQClient qq(qqAppId, &rec);
    ASSERT_TRUE(qq.authorize(QQClient::loginPermissions()));
    const QString state = QUrlQuery(browser.currentUrl).queryItemValue("state");
    ASSERT_FALSE(state.isEmpty());
    // The state is the genuine one of the pending login, so the URLs built from these values can
    // be turned down for their scheme alone.
    const QString values = "?access_token=FORGED&openid=X&expires_in=100&state=" + state;
    // The page tries to leave for another application's scheme: refused.
    browser.navigate(QUrl("tencent" + qqAppId + "9://auth" + values));
    browser.navigate(QUrl("evil://auth" + values));
    EXPECT_EQ(browser.refused.size(), 2);
    // The same URL now goes straight to the client, past the browser, so both places have to
    // compare schemes. The extra 9 makes a longer scheme that begins with the right one, which a
    // mere prefix comparison would accept.
    EXPECT_FALSE(qq.handleOpenURL(QUrl("tencent" + qqAppId + "9://auth" + values)));
    EXPECT_FALSE(qq.handleOpenURL(QUrl("http://auth" + values)));
    EXPECT_FALSE(qq.canHandleOpenURL(QUrl("tencent1://auth")));
    // The right scheme with another login's state is not ours either.
    EXPECT_FALSE(qq.handleOpenURL(QUrl("tencent" + qqAppId + "://auth?access_token=F&openid=X&state=other")));
    // Refused URLs must not end the pending login either: no delegate call, no token, and the page
    // stays open for the real hand-back.
    EXPECT_EQ(rec.logins, 0);
    EXPECT_TRUE(qq.accessToken().isEmpty());
    EXPECT_TRUE(browser.showing);
    // The real hand-back still works afterwards.
    ASSERT_TRUE(browser.tapLink("grant"));
    EXPECT_EQ(rec.logins, 1);
    EXPECT_NE(qq.accessToken(), "FORGED");
}

TEST_F(LoginTest, QQTwoLoginsGetTheirOwnTokensAndIllegalRedirectsAreRefused)
{
    QQRecorder rec;
    QQClient qq(qqAppId, &rec);
    ASSERT_TRUE(qq.authorize(QQClient::loginPermissions()));
    ASSERT_TRUE(browser.tapLink("grant"));
    // A second client with the same application id and the same recorder. Its login must yield a
    // different token, and the profile request of the first client then shows that the earlier
    // token still works.
    QQClient other(qqAppId, &rec);
    ASSERT_TRUE(other.authorize(QQClient::loginPermissions()));
    ASSERT_TRUE(browser.tapLink("grant"));
    EXPECT_EQ(rec.logins, 2);
    EXPECT_NE(qq.accessToken(), other.accessToken());
    ASSERT_TRUE(qq.getUserInfo());
    ASSERT_TRUE(waitFor([&] { return rec.profiles.size() == 1; }));
    EXPECT_EQ(rec.profiles[0].retCode, 0);
    // A page for an application id whose scheme does not match is illegal.
    QNetworkAccessManager nam;
    // Application 1 would need the scheme tencent1, but the redirect names tencent2. The request
    // bypasses QQClient, so it is the service's own check that answers.
    QNetworkReply* reply = nam.get(QNetworkRequest(QUrl(baseUrl() + "/outside/qq/authorize?client_id=1&redirect_uri=tencent2://auth")));
    ASSERT_TRUE(waitFor([&] { return reply->isFinished(); }));
    EXPECT_TRUE(reply->readAll().contains("redirect uri is illegal"));
    reply->deleteLater();
}

TEST_F(LoginTest, WeiboLoginThroughTheApplicationsOpenUrlPath)
{
    WeiboRecorder rec;
    SinaWeibo weibo(weiboKey, QString(), platform::Settings::instance().outside("weiboRedirectUri"));
    weibo.setDelegate(&rec);
    // This time the custom-scheme navigation leaves the web view and comes
    // back through the application's open-URL path.
    browser.reportCustomSchemes = false;
    QList<QUrl> routed;
    setOpenUrlRouter([&](const QUrl& url) {
        routed << url;
        // The text search is only a coarse filter for choosing the client; whether the URL is
        // accepted is decided by handleOpenURL, whose result the router passes on.
        return url.toString().contains("sinaweibo") && weibo.handleOpenURL(url);
    });
    weibo.logIn();
    ASSERT_TRUE(browser.showing);
    ASSERT_TRUE(browser.tapLink("grant"));
    ASSERT_TRUE(waitFor([&] { return rec.logins == 1; }));
    // Exactly one URL may arrive: a second would mean that the hand-back was delivered twice.
    ASSERT_EQ(routed.size(), 1);
    EXPECT_EQ(routed[0].scheme(), "sinaweibosso." + weiboKey);
    EXPECT_TRUE(weibo.isLoggedIn());
    EXPECT_TRUE(weibo.isAuthValid());
    EXPECT_FALSE(weibo.userID().isEmpty());
    EXPECT_FALSE(weibo.accessToken().isEmpty());
    EXPECT_FALSE(weibo.refreshToken().isEmpty());
    EXPECT_GT(QDateTime::currentDateTimeUtc().daysTo(weibo.expirationDate()), 1000);

    weibo.requestWithURL("users/show.json", {{"uid", weibo.userID()}}, "GET", &rec);
    ASSERT_TRUE(waitFor([&] { return rec.results.size() == 1; }));
    EXPECT_EQ(rec.results[0].value("screen_name").toString(), "微博喵星人");
    EXPECT_EQ(rec.results[0].value("idstr").toString(), weibo.userID());
    EXPECT_TRUE(rec.results[0].value("profile_image_url").toString().startsWith(baseUrl()));

    weibo.logOut();
    EXPECT_EQ(rec.logouts, 1);
    EXPECT_FALSE(weibo.isLoggedIn());
    EXPECT_TRUE(weibo.refreshToken().isEmpty());
}

TEST_F(LoginTest, WeiboRefusesOtherSchemesAndReportsBadTokens)
{
    WeiboRecorder rec;
    SinaWeibo weibo(weiboKey, QString(), "http://www.bobowo.cn/weibo/callback");
    weibo.setDelegate(&rec);
    weibo.logIn();
    const QString state = QUrlQuery(browser.currentUrl).queryItemValue("state");
    const QString values = "?uid=1&access_token=F&expires_in=9&refresh_token=R&state=" + state;
    // Each URL carries the right state and misses in another way: an added digit before the key, a
    // scheme without the key, and the right scheme name placed in the host of an https address.
    EXPECT_FALSE(weibo.handleOpenURL(QUrl("sinaweibosso.1" + weiboKey + "://auth" + values)));
    EXPECT_FALSE(weibo.handleOpenURL(QUrl("sinaweibo://auth" + values)));
    EXPECT_FALSE(weibo.handleOpenURL(QUrl("https://sinaweibosso." + weiboKey + "/auth" + values)));
    EXPECT_FALSE(weibo.isLoggedIn());
    browser.close();
    // The login was still pending after the three refusals, so closing the page counts as one
    // cancel.
    EXPECT_EQ(rec.cancels, 1);

    // A token the platform does not know: the request fails and the client
    // hears that its token is no good.
    weibo.setUserID("1");
    weibo.setAccessToken("stale");
    // The date lies in the future so that the session looks valid locally and it is the service
    // that rejects the token.
    weibo.setExpirationDate(QDateTime::currentDateTimeUtc().addDays(1));
    weibo.requestWithURL("users/show.json", {{"uid", "1"}}, "GET", &rec);
    ASSERT_TRUE(waitFor([&] { return rec.failures.size() == 1; }));
    EXPECT_EQ(rec.failures[0].code, 21332);
    // One bad token is reported twice over, to the request's delegate as a failure and to the
    // session's delegate as an invalid token. Both are the same recorder here.
    EXPECT_EQ(rec.invalid, 1);
    // An expired session is not valid, though present.
    weibo.setExpirationDate(QDateTime::currentDateTimeUtc().addSecs(-1));
    EXPECT_TRUE(weibo.isLoggedIn());
    EXPECT_FALSE(weibo.isAuthValid());
}

TEST_F(LoginTest, WithoutAPresenterNoLoginStarts)
{
    setWebAuthorizationPresenter(nullptr);
    QQRecorder rec;
    QQClient qq(qqAppId, &rec);
    // QQ tells the caller through its return value. The Weibo logIn below gives no result that is
    // checked, so its recorder has to show that no login happened.
    EXPECT_FALSE(qq.authorize(QQClient::loginPermissions()));
    WeiboRecorder wrec;
    SinaWeibo weibo(weiboKey, QString(), "http://x/cb");
    weibo.setDelegate(&wrec);
    weibo.logIn();
    EXPECT_EQ(wrec.logins, 0);
    // Repeated calls must give the same object, which takes its key from the settings without
    // being passed one.
    EXPECT_EQ(SinaWeibo::shareSinaWeibo(), SinaWeibo::shareSinaWeibo());
    EXPECT_EQ(SinaWeibo::shareSinaWeibo()->appKey(), weiboKey);
}

} // namespace
