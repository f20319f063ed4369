// The login screen driven in a window over the side bar, against the
// fixture service's demo accounts and its QQ and Sina Weibo stand-ins.
#include "AccountsTestSupport.h"

#include "accounts/signup/PetCreateVC.h"
#include "accounts/login/SinaWeiboSession.h"
#include "core/session/VBUser.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/interaction/Keyboard.h"
#include "tests/platform_vendors/WebBrowser.h"
#include "tools/fixture-service/outside/OutsideServices.h"

using namespace platform;
using namespace accounts_testing;
using testing_support::spin;
using testing_support::waitFor;

namespace {

class LoginScreen : public AccountsTest {
protected:
    void SetUp() override
    {
        AccountsTest::SetUp();
        screen = openLoginGate();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests use screen
        // without checking it again.
        ASSERT_TRUE(screen);
    }
    void TearDown() override
    {
        // The flag is static and would otherwise stay set for tests that expect no QQ.
        vendors::QQClient::setQQInstalled(false);
        AccountsTest::TearDown();
    }
    void type(const QString& account, const QString& password)
    {
        screen->accountText()->setText(account);
        screen->passwordText()->setText(password);
    }
    void tapLogin() { tap(screen->buttonNamed(QStringLiteral("loginButton"))); }
    // Gives null when the stack is gone as well as when another page is on top, so it can be
    // polled in waitFor() at any moment.
    PetCreateVC* pushedPetPage() const
    {
        return loginStack() ? qobject_cast<PetCreateVC*>(loginStack()->topViewController()) : nullptr;
    }
    // A plain pointer that is not reset when the screen is deleted. Tests that dismiss the gate
    // leave it alone afterwards.
    MemberController* screen = nullptr;
};

TEST_F(LoginScreen, TheGatePresentsItInItsOwnStackOverTheSideBar)
{
    NavigationController* stack = loginStack();
    ASSERT_TRUE(stack);
    EXPECT_EQ(stack->viewControllers().value(0), screen);
    EXPECT_EQ(stack->presentingViewController(), m_sideBar);
    EXPECT_TRUE(stack->isNavigationBarHidden());
    // The bar's look is read from the top left pixel of its background image. The tolerances allow
    // for rounding: an alpha of 0.9 would be 229.5 of 255, which eight bits cannot hold exactly.
    const QImage bar = stack->navigationBar()->backgroundImageForBarMetrics().pixels();
    ASSERT_FALSE(bar.isNull());
    const QColor c = bar.pixelColor(0, 0);
    EXPECT_NEAR(c.red(), 0xF9, 2);
    EXPECT_NEAR(c.green(), 0x6B, 2);
    EXPECT_NEAR(c.alphaF(), 0.9, 0.02);
    EXPECT_TRUE(screen->prefersStatusBarHidden());
    // Its look: the separators a hairline, the message in its colour.
    EXPECT_DOUBLE_EQ(screen->dashesLineUp()->height(), 0.5);
    EXPECT_DOUBLE_EQ(screen->dashesLineDown()->height(), 0.5);
    EXPECT_EQ(screen->loginProptlab()->textColor(), QColor(0xFF7A81));
    EXPECT_TRUE(screen->retPasswordView()->isHidden());

    // Going back dismisses the stack and calls nobody.
    tap(screen->buttonNamed(QStringLiteral("gobackBut")));
    ASSERT_TRUE(waitFor([&] { return m_sideBar->presentedViewController() == nullptr; }));
    // Leaving by the back button is not an answer to whoever asked for the login, so the callback
    // count stays at zero.
    EXPECT_EQ(m_asker.calls, 0);
}

// One row of input with the message it must produce. The texts are UTF-8 and are converted with
// fromUtf8() in the test.
struct Validation {
    const char* account;
    const char* password;
    const char* message;
};
class LoginValidation : public LoginScreen, public ::testing::WithParamInterface<Validation> {};

TEST_P(LoginValidation, EmptyFieldsAreNamedAndNothingIsSent)
{
    type(QString::fromUtf8(GetParam().account), QString::fromUtf8(GetParam().password));
    tapLogin();
    // Read straight after the tap without waiting, so the fields must be checked before any
    // request is started.
    EXPECT_EQ(screen->loginProptlab()->text(), QString::fromUtf8(GetParam().message));
    // The message changes from its resting colour 0xFF7A81 to this one when it reports an error.
    EXPECT_EQ(screen->loginProptlab()->textColor(), QColor(0xFF1C47));
    // Gives a request sent by mistake time to reach the service before the count is read.
    spin(50);
    EXPECT_EQ(service().requestCount(QStringLiteral("user/login")), 0);
}

// The first row leaves both fields empty and expects the account message, which fixes the order:
// the account is checked before the password.
INSTANTIATE_TEST_SUITE_P(Fields, LoginValidation,
                         ::testing::Values(Validation{"", "", "忘记输入账号了!"},
                                           Validation{"", "wangwang123", "忘记输入账号了!"},
                                           Validation{"wangcai@bobowo.cn", "", "忘记输入密码了!"}));

TEST_F(LoginScreen, AnAccountWithAProfileLogsInAndTheGateCallsBack)
{
    // The typed password differs from the right one only by its blanks. Were they stripped on the
    // way, this attempt would succeed instead of being refused.
    type(QStringLiteral("wangcai@bobowo.cn"), QStringLiteral("wang wang 123 "));
    tapLogin();
    ASSERT_TRUE(waitForRequest(QStringLiteral("user/login")));
    // Sent exactly as typed, blanks included.
    const auto request = sent(QStringLiteral("user/login")).first();
    EXPECT_EQ(request.business.value("woName").toString(), "wangcai@bobowo.cn");
    EXPECT_EQ(request.business.value("password").toString(), "wang wang 123 ");
    ASSERT_TRUE(waitFor([&] { return !screen || !screen->loginProptlab()->text().isEmpty(); }));
    EXPECT_EQ(screen->loginProptlab()->text(), QStringLiteral("密码错误，请重新输入"));

    type(QStringLiteral("wangcai@bobowo.cn"), QStringLiteral("wangwang123"));
    tapLogin();
    // The callback is awaited first; the user must already be set by the time it has been called.
    ASSERT_TRUE(waitFor([&] { return m_asker.calls == 1; }));
    ASSERT_TRUE(VovePortal::share().user());
    EXPECT_EQ(VovePortal::share().user()->woid().toLongLong(), 10086);
    EXPECT_EQ(VovePortal::share().user()->token(), QStringLiteral("demo-7f3a9c2e41b8"));
    ASSERT_TRUE(waitFor([&] { return m_sideBar->presentedViewController() == nullptr; }));

    // The account row is stored, without the password anywhere.
    const auto rows = BNDB::selectWhereAs(VBUserStoreEntity());
    // The result is tested before its size, since a failed select would leave nothing to
    // dereference.
    ASSERT_TRUE(rows && rows->size() == 1);
    EXPECT_EQ(rows->first()->woID().toLongLong(), 10086);
    EXPECT_FALSE(rows->first()->infoString().contains(QStringLiteral("wangwang123")));
    EXPECT_TRUE(VovePortal::share().user()->password().isEmpty());
    QFile defaults(UserDefaults::standard().filePath());
    // The file is searched only when it opens, because one that was never written cannot hold the
    // password.
    if (defaults.open(QIODevice::ReadOnly)) {
        EXPECT_FALSE(defaults.readAll().contains("wangwang123"));
    }
    QFile secrets(SecretStore::filePath());
    if (secrets.open(QIODevice::ReadOnly)) {
        EXPECT_FALSE(secrets.readAll().contains("wangwang123"));
    }
}

TEST_F(LoginScreen, AnAccountWithoutAProfileGoesOnToThePetPage)
{
    int logins = 0;
    // Declared after the counter and so destroyed before it, as the callback refers to that
    // counter.
    QObject observer;
    NotificationCenter::defaultCenter().addObserver(&observer, kNoteLoginSuccess,
                                                    [&](const Notification&) { ++logins; });
    type(QStringLiteral("xiaobai@bobowo.cn"), QStringLiteral("xiaobai123"));
    tapLogin();
    ASSERT_TRUE(waitFor([&] { return pushedPetPage() != nullptr; }));
    EXPECT_EQ(pushedPetPage()->woId().toLongLong(), 10090);
    // This way in hands over the member's id alone. The third-party id and token stay invalid,
    // unlike after a QQ confirmation without a profile.
    EXPECT_FALSE(pushedPetPage()->tID().isValid());
    EXPECT_FALSE(pushedPetPage()->thToken().isValid());
    EXPECT_EQ(screen->userInfo().value("id").toLongLong(), 10090);
    // The password was right, yet the login does not count as done without a profile: no
    // notification, no user, no callback.
    EXPECT_EQ(logins, 0);
    EXPECT_EQ(VovePortal::share().user(), nullptr);
    EXPECT_EQ(m_asker.calls, 0);
}

// One refusal from the service: its code, its text, and whether that text must appear on the
// screen.
struct Refusal {
    int code;
    const char* desc;
    bool shown;
};
class LoginRefusal : public LoginScreen, public ::testing::WithParamInterface<Refusal> {};

TEST_P(LoginRefusal, OnlyTheNamedCodesShowTheServiceText)
{
    // A marker text tells "left alone" from "cleared". For code 102 the label must still read 之前
    // afterwards, while for 101 and 127 it is replaced by the service's text.
    screen->loginProptlab()->setText(QStringLiteral("之前"));
    // The queued reply takes the place of the demo account's own answer, so even the right
    // password is refused here.
    service().enqueue(QStringLiteral("user/login"),
                      fixture::Reply::code(GetParam().code, QString::fromUtf8(GetParam().desc)));
    type(QStringLiteral("wangcai@bobowo.cn"), QStringLiteral("wangwang123"));
    tapLogin();
    ASSERT_TRUE(waitFor([&] { return screen->loginRequest() && screen->loginRequest()->isFinished(); }));
    // Leaves the screen time to act on the reply once the request counts as finished.
    spin(20);
    EXPECT_EQ(screen->loginProptlab()->text(),
              GetParam().shown ? QString::fromUtf8(GetParam().desc) : QStringLiteral("之前"));
    EXPECT_EQ(VovePortal::share().user(), nullptr);
    EXPECT_EQ(loginStack()->viewControllers().size(), 1);
}

// The first text carries a tag on purpose: it must arrive in the label character for character.
INSTANTIATE_TEST_SUITE_P(Codes, LoginRefusal,
                         ::testing::Values(Refusal{101, "密码错误 <b>", true}, Refusal{127, "该账号不存在", true},
                                           Refusal{102, "别的原因", false}));

TEST_F(LoginScreen, AnAcceptedReplyWithoutItsMemberChangesNothing)
{
    // The code says success, but "user" is a string where an object belongs. The screen must then
    // neither log anybody in nor push a page.
    service().enqueue(QStringLiteral("user/login"), fixture::Reply::code(0, QString(), {{"user", "oops"}}));
    type(QStringLiteral("wangcai@bobowo.cn"), QStringLiteral("wangwang123"));
    tapLogin();
    ASSERT_TRUE(waitFor([&] { return screen->loginRequest() && screen->loginRequest()->isFinished(); }));
    spin(20);
    EXPECT_EQ(VovePortal::share().user(), nullptr);
    EXPECT_EQ(loginStack()->viewControllers().size(), 1);
}

TEST_F(LoginScreen, LeavingWhileTheLoginRunsCancelsIt)
{
    service().enqueue(QStringLiteral("user/login"),
                      fixture::Reply::code(0, QString(), {{"user", QJsonObject{{"id", 10086}, {"hasProfile", 1}}}})
                          .withDelay(3000));
    type(QStringLiteral("wangcai@bobowo.cn"), QStringLiteral("wangwang123"));
    tapLogin();
    // Fetched before leaving, because the screen may no longer be asked once it has been
    // dismissed. The delay of 3000 on the reply keeps the request running until then.
    const HttpOperationPtr request = screen->loginRequest();
    ASSERT_TRUE(request);
    // The loading prompt covers the window meanwhile: the screen goes by its own action.
    screen->goBack();
    ASSERT_TRUE(waitFor([&] { return m_sideBar->presentedViewController() == nullptr; }));
    // Forces the deletion of the dismissed screen now, so the checks below run after its
    // destructor.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    spin(600);
    EXPECT_TRUE(request->isCancelled());
    EXPECT_EQ(VovePortal::share().user(), nullptr);
    EXPECT_EQ(m_asker.calls, 0);
}

TEST_F(LoginScreen, TheForgottenPasswordButtonOpensThePanel)
{
    tap(screen->passwordButton());
    EXPECT_FALSE(screen->retPasswordView()->isHidden());
    // The address field takes the input at once, without a second tap by the user.
    EXPECT_TRUE(screen->retPasswordView()->emailText()->isFirstResponder());
}

// --- QQ and Sina Weibo through their libraries ---------------------------------------

class OutsideLogin : public LoginScreen {
protected:
    void SetUp() override
    {
        LoginScreen::SetUp();
        // Pages the outside libraries want to show now open in this browser, where a test follows
        // their links by name. It must be in place before an outside login button is tapped.
        vendors::setWebAuthorizationPresenter(&browser);
    }
    WebBrowser browser;
};

TEST_F(OutsideLogin, QQLibraryAsksForOnePermissionAndConfirmsWithTheSixKeys)
{
    vendors::QQClient::setQQInstalled(true);
    tap(screen->buttonNamed(QStringLiteral("qqButton")));
    ASSERT_TRUE(browser.showing);
    EXPECT_EQ(QUrlQuery(browser.currentUrl).queryItemValue("scope"), QStringLiteral("get_user_info"));
    // The button goes through the library, so the service's own third-party login page must not be
    // requested.
    EXPECT_EQ(service().requestCount(QStringLiteral("user/thirdPartyLogin")), 0);
    ASSERT_TRUE(browser.tapLink(QStringLiteral("grant")));
    ASSERT_TRUE(waitForRequest(QStringLiteral("thirdPartyLogin/qqConfirm")));
    const QJsonObject params = sent(QStringLiteral("thirdPartyLogin/qqConfirm")).first().business;
    QStringList keys = params.keys();
    keys.sort();
    // The whole list is compared, so an extra key fails the test just as a missing one does.
    // Sorting makes the order irrelevant.
    EXPECT_EQ(keys, (QStringList{"expiresTime", "state", "thirdUIcon", "thirdUId", "thirdUName", "token"}));
    EXPECT_EQ(params.value("state").toString(), QString(""));
    EXPECT_EQ(params.value("thirdUName").toString(), QStringLiteral("豆豆妈"));
    EXPECT_TRUE(fixture::OutsideServices::of(service()).isValidQQToken(params.value("token").toString()));
    bool whole = false;
    // toLongLong() refuses a text with a decimal point, so whole stays false for something like
    // "7776000.0". The tolerance of 60 leaves room for time passing between the grant and the
    // request.
    const qint64 expires = params.value("expiresTime").toString().toLongLong(&whole);
    EXPECT_TRUE(whole) << params.value("expiresTime").toString().toStdString();
    EXPECT_NEAR(double(expires), 7776000.0, 60.0);
    ASSERT_TRUE(waitFor([&] { return m_asker.calls == 1; }));
    EXPECT_EQ(VovePortal::share().user()->woid().toLongLong(), 10086);
    EXPECT_EQ(VovePortal::share().user()->tId().toLongLong(), 3);
}

TEST_F(OutsideLogin, QQConfirmationWithResOneOrRefusedLogsNobodyIn)
{
    vendors::QQClient::setQQInstalled(true);
    // The outer code reports success and the member's data is there, but "res" is 1. That value
    // alone must be enough to stop the login.
    service().enqueue(QStringLiteral("thirdPartyLogin/qqConfirm"),
                      fixture::Reply::code(0, QString(), {{"res", 1}, {"hasProfile", 1}, {"info", QJsonObject{{"id", 5}}}}));
    tap(screen->buttonNamed(QStringLiteral("qqButton")));
    ASSERT_TRUE(browser.tapLink(QStringLiteral("grant")));
    ASSERT_TRUE(waitForRequest(QStringLiteral("thirdPartyLogin/qqConfirm")));
    // Nothing visible announces this outcome, so the test waits a fixed time before checking that
    // nothing happened.
    spin(200);
    EXPECT_EQ(VovePortal::share().user(), nullptr);
    EXPECT_EQ(loginStack()->viewControllers().size(), 1);

    // A second attempt on the same screen, which also shows that the first failure left the button
    // working. This time the outer code refuses, and the screen shows its own prompt instead of
    // the service's "no".
    service().enqueue(QStringLiteral("thirdPartyLogin/qqConfirm"), fixture::Reply::code(3, QStringLiteral("no")));
    tap(screen->buttonNamed(QStringLiteral("qqButton")));
    ASSERT_TRUE(browser.tapLink(QStringLiteral("grant")));
    ASSERT_TRUE(waitFor([] { return promptText() == QStringLiteral("用户注册失败qCfm"); }));
    EXPECT_EQ(VovePortal::share().user(), nullptr);
}

TEST_F(OutsideLogin, QQConfirmationWithoutAProfileOpensThePetPageWithTheIds)
{
    vendors::QQClient::setQQInstalled(true);
    // Without a profile the ids sit at the top level of the reply. 77, 9 and "t-77" must reach the
    // pet page as woId, tID and thToken, and nobody is logged in yet.
    service().enqueue(QStringLiteral("thirdPartyLogin/qqConfirm"),
                      fixture::Reply::code(0, QString(),
                                           {{"res", 0}, {"hasProfile", 0}, {"woId", 77}, {"tId", 9}, {"token", "t-77"}}));
    tap(screen->buttonNamed(QStringLiteral("qqButton")));
    ASSERT_TRUE(browser.tapLink(QStringLiteral("grant")));
    ASSERT_TRUE(waitFor([&] { return pushedPetPage() != nullptr; }));
    EXPECT_EQ(pushedPetPage()->woId().toLongLong(), 77);
    EXPECT_EQ(pushedPetPage()->tID().toLongLong(), 9);
    EXPECT_EQ(pushedPetPage()->thToken().toString(), QStringLiteral("t-77"));
    EXPECT_EQ(VovePortal::share().user(), nullptr);
}

TEST_F(OutsideLogin, SinaWeiboTokensGoOnlyToTheSecretStore)
{
    // Starts without a stored session, so the secrets found later come from this login.
    SinaWeiboSession::removeAuthData();
    tap(screen->buttonNamed(QStringLiteral("sinaButton")));
    ASSERT_TRUE(browser.showing);
    ASSERT_TRUE(browser.tapLink(QStringLiteral("grant")));
    ASSERT_TRUE(waitForRequest(QStringLiteral("thirdPartyLogin/sinawbConfirm")));
    vendors::SinaWeibo* weibo = vendors::SinaWeibo::shareSinaWeibo();
    const QString token = weibo->accessToken();
    // Two empty texts would also be equal, so the comparison with the secret store below needs a
    // real token to mean anything.
    ASSERT_FALSE(token.isEmpty());

    const QJsonObject params = sent(QStringLiteral("thirdPartyLogin/sinawbConfirm")).first().business;
    EXPECT_EQ(params.value("thirdUId").toString(), weibo->userID());
    EXPECT_EQ(params.value("thirdUName").toString(), QStringLiteral("微博喵星人"));
    EXPECT_EQ(params.value("state").toString(), QString(""));
    EXPECT_NEAR(params.value("expiresTime").toString().toDouble(), 157679999.0, 60.0);
    ASSERT_TRUE(waitFor([&] { return m_asker.calls == 1; }));
    EXPECT_EQ(VovePortal::share().user()->woid().toLongLong(), 10086);

    // The session is kept in two halves: the user id and expiry date in the user defaults, both
    // tokens in the secret store.
    const QVariantMap auth = UserDefaults::standard().dictionaryForKey(QStringLiteral("SinaWeiboAuthData"));
    EXPECT_EQ(auth.value("UserIDKey").toString(), weibo->userID());
    EXPECT_TRUE(auth.value("ExpirationDateKey").toDateTime().isValid());
    EXPECT_FALSE(auth.contains("AccessTokenKey"));
    EXPECT_FALSE(auth.contains("refresh_token"));
    EXPECT_EQ(SecretStore::secret(QString::fromLatin1(SinaWeiboSession::kAccessTokenSecret)), token);
    EXPECT_EQ(SecretStore::secret(QString::fromLatin1(SinaWeiboSession::kRefreshTokenSecret)), weibo->refreshToken());
    QFile defaults(UserDefaults::standard().filePath());
    // The file has to open here, since half of the session was just written to it. Searching its
    // raw bytes finds the token under whatever key it might have been put.
    ASSERT_TRUE(defaults.open(QIODevice::ReadOnly));
    EXPECT_FALSE(defaults.readAll().contains(token.toUtf8()));
}

TEST_F(OutsideLogin, AnExpiredSinaWeiboTokenRemovesTheStoredSession)
{
    // The service turns the login down, so the screen is still there when the
    // token expires.
    service().enqueue(QStringLiteral("thirdPartyLogin/sinawbConfirm"), fixture::Reply::code(1));
    tap(screen->buttonNamed(QStringLiteral("sinaButton")));
    ASSERT_TRUE(browser.tapLink(QStringLiteral("grant")));
    ASSERT_TRUE(waitForRequest(QStringLiteral("thirdPartyLogin/sinawbConfirm")));
    // Makes sure there is something to remove. Without it the wait for a null secret below could
    // succeed at once and prove nothing.
    ASSERT_FALSE(SecretStore::secret(QString::fromLatin1(SinaWeiboSession::kAccessTokenSecret)).isEmpty());

    // The platform no longer takes the token: the profile request says so.
    vendors::SinaWeibo::shareSinaWeibo()->setAccessToken(QStringLiteral("2.00EXPIRED"));
    // Called directly to repeat the profile request with the token replaced above; the failed
    // answer is what makes the screen drop the session.
    screen->getUserInfo();
    // isNull() is stricter than isEmpty(): the entry has to be gone, not merely overwritten with
    // an empty text.
    ASSERT_TRUE(waitFor([] { return SecretStore::secret(QString::fromLatin1(SinaWeiboSession::kAccessTokenSecret)).isNull(); }));
    EXPECT_FALSE(UserDefaults::standard().objectForKey(QStringLiteral("SinaWeiboAuthData")).isValid());
    EXPECT_TRUE(SecretStore::secret(QString::fromLatin1(SinaWeiboSession::kRefreshTokenSecret)).isNull());
}

TEST_F(OutsideLogin, TheScreenStopsBeingTheClientsDelegateWhenItGoes)
{
    tap(screen->buttonNamed(QStringLiteral("sinaButton")));
    vendors::SinaWeibo* weibo = vendors::SinaWeibo::shareSinaWeibo();
    // The client knows the screen by its delegate base class, so the pointer is converted to that
    // base before the addresses are compared.
    EXPECT_EQ(weibo->delegate(), static_cast<vendors::SinaWeiboDelegate*>(screen));
    // The page is closed without a grant, so the screen is left while it is still the client's
    // delegate.
    browser.close();
    tap(screen->buttonNamed(QStringLiteral("gobackBut")));
    ASSERT_TRUE(waitFor([&] { return m_sideBar->presentedViewController() == nullptr; }));
    // The screen has to be really destroyed before the delegate is read, because a pointer left
    // behind would then be dangling.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    spin(20);
    EXPECT_EQ(weibo->delegate(), nullptr);
    // A hand-back now reaches nobody and breaks nothing.
    weibo->logOut();
}

// --- Both screen heights ------------------------------------------------------------

class LoginScreenHeights : public LoginScreen, public ::testing::WithParamInterface<int> {
protected:
    // Takes the place of the base fixture's height, so the gate opens on a screen as tall as the
    // parameter.
    qreal screenHeight() const override { return GetParam(); }
};

TEST_P(LoginScreenHeights, FormAndKeyboardTakeTheirBranch)
{
    const bool tall = GetParam() == 568;
    View* form = screen->alpBgView();
    // At 568 the form stays where it is laid out; at 480 it is moved up by 22.
    EXPECT_EQ(form->transform(), tall ? QTransform() : QTransform::fromTranslate(0, -22));
    EXPECT_DOUBLE_EQ(screen->view()->height(), GetParam());

    // Brings up the keyboard, which makes the screen move.
    screen->accountText()->becomeFirstResponder();
    // The row under the login button comes to rest just above the keyboard.
    auto* kept = screen->view()->findChild<View*>(QStringLiteral("registerButton"));
    ASSERT_TRUE(kept);
    const qreal keyboardTop = GetParam() - Keyboard::kHeight;
    // Worked out anew at each poll, because the view is still sliding. Window coordinates are used
    // since the keyboard's edge is measured in the window, not in the moving view.
    auto keptBottom = [&] { return kept->convertRectToView(kept->bounds(), m_window.get()).bottom(); };
    ASSERT_TRUE(waitFor([&] { return std::abs(keptBottom() - keyboardTop) <= 1; }))
        << keptBottom() << " " << keyboardTop;
    // The whole view moves up, not just the form inside it.
    EXPECT_LT(screen->view()->y(), 0);
    // The field being typed in stays above the keyboard.
    const QRectF field = screen->accountText()->convertRectToView(screen->accountText()->bounds(), m_window.get());
    // Sliding far enough for the lower row must not push the field itself off the top of the
    // screen.
    EXPECT_GE(field.top(), 0);
    EXPECT_LE(field.bottom(), GetParam() - Keyboard::kHeight);
    screen->accountText()->resignFirstResponder();
    // Once the field gives up the input, the view must return to exactly zero and keep no leftover
    // offset.
    ASSERT_TRUE(waitFor([&] { return screen->view()->y() == 0; }));
}

INSTANTIATE_TEST_SUITE_P(Screens, LoginScreenHeights, ::testing::Values(568, 480));

} // namespace
