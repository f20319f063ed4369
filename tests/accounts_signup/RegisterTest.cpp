// The registration page, opened from the login screen's register button and
// driven against the fixture service's sign-up.
#include "tests/accounts_login/AccountsTestSupport.h"

#include "accounts/signup/PetCreateVC.h"
#include "accounts/signup/RegisterController.h"
#include "platform/interaction/Keyboard.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "tools/fixture-service/demo/signup.h"

using namespace platform;
using namespace accounts_testing;
using testing_support::spin;
using testing_support::waitFor;

namespace {

// An empty address gets the wording with full stops, while an address that is filled in but
// malformed gets the one with bullets, so the two must be kept apart when a message is compared.
const QString kMailWrong = QStringLiteral("NO.NO.NO~邮件格式错误啦!");
const QString kMailWrongBullets = QStringLiteral("NO\u2022NO\u2022NO~邮件格式错误啦!");
const QString kPasswordRule = QStringLiteral("密码要4-12位哦~按要求输入才可以的!");

// Every test starts on the registration page, reached by tapping the register button of the login
// screen. The login stack then holds two screens, so the sizes checked below tell where the member
// is: 1 is back at login, 2 is still registering and 3 is on the pet page. page() and petPage()
// look up the top screen afresh on each call and return null when a different one is there.
class Registration : public AccountsTest {
protected:
    void SetUp() override
    {
        AccountsTest::SetUp();
        fixture::installSignupDemo(service());
        MemberController* login = openLoginGate();
        ASSERT_TRUE(login);
        tap(login->buttonNamed(QStringLiteral("registerButton")));
        // The tap only starts the push. The wait ends when the page is on top and its view is
        // loaded, because the helpers read the text fields straight away.
        ASSERT_TRUE(waitFor([&] { return page() != nullptr && page()->isViewLoaded(); }));
    }
    RegisterController* page() const
    {
        return loginStack() ? qobject_cast<RegisterController*>(loginStack()->topViewController()) : nullptr;
    }
    void fill(const QString& account, const QString& password)
    {
        // page() is not checked here, so the registration page has to be on top when fill() is
        // called.
        page()->accountTextField()->setText(account);
        page()->passwordTextField()->setText(password);
    }
    // The button's own action: after a validation message the keyboard may
    // still be moving over it on a busy machine.
    void tapRegister()
    {
        auto* button = page()->view()->findChild<Button*>(QStringLiteral("registerButton"));
        ASSERT_TRUE(button);
        button->sendActionsForControlEvents(ControlEventTouchUpInside);
        QCoreApplication::processEvents();
    }
    PetCreateVC* petPage() const
    {
        return loginStack() ? qobject_cast<PetCreateVC*>(loginStack()->topViewController()) : nullptr;
    }
};

// The texts are UTF-8 and are turned into QString with fromUtf8() in the test, so that the Chinese
// messages and the emoji survive.
struct Check {
    const char* account;
    const char* password;
    const char* message; // empty: the form is sent
};

// Registration already derives from a googletest fixture, so the parameter comes from
// WithParamInterface and not from TestWithParam, which would bring in a second test base.
class RegistrationCheck : public Registration, public ::testing::WithParamInterface<Check> {};

TEST_P(RegistrationCheck, TheFirstFailingCheckSpeaksAndNothingIsSent)
{
    const Check c = GetParam();
    fill(QString::fromUtf8(c.account), QString::fromUtf8(c.password));
    tapRegister();
    const QString message = QString::fromUtf8(c.message);
    if (message.isEmpty()) {
        ASSERT_TRUE(waitForRequest(QStringLiteral("user/register")));
        const auto request = sent(QStringLiteral("user/register")).last();
        // The service must get both values exactly as typed; for " ab " that means four characters
        // with the spaces kept.
        EXPECT_EQ(request.business.value("woName").toString(), QString::fromUtf8(c.account));
        EXPECT_EQ(request.business.value("password").toString(), QString::fromUtf8(c.password));
        return;
    }
    // A request sent by mistake gets time to arrive before the count of zero is checked.
    spin(50);
    EXPECT_EQ(page()->promptLab()->text(), message);
    EXPECT_EQ(page()->promptLab()->textColor(), colorWithHex(0xFF1C47).qcolor());
    EXPECT_EQ(service().requestCount(QStringLiteral("user/register")), 0);
    // The fields stay as typed.
    EXPECT_EQ(page()->accountTextField()->text(), QString::fromUtf8(c.account));
    EXPECT_EQ(page()->passwordTextField()->text(), QString::fromUtf8(c.password));
}

// The rows sit on the edges of the rules. An address ending in one letter (".c") or five
// (".abcde") fails, while two to four (".cn", ".org", ".info") pass; a space inside or after it
// fails too. Passwords of 3 and 13 characters fail, those of 4 and 12 pass. With both fields empty
// the address message wins, which shows that the address is checked first.
INSTANTIATE_TEST_SUITE_P(
    Table, RegistrationCheck,
    ::testing::Values(Check{"", "", "NO.NO.NO~邮件格式错误啦!"}, Check{"", "abcd", "NO.NO.NO~邮件格式错误啦!"},
                      Check{"new@bobowo.cn", "", "密码要4-12位哦~按要求输入才可以的!"},
                      Check{"new@bobowo.c", "abcd", "NO\u2022NO\u2022NO~邮件格式错误啦!"},
                      Check{"new@bobowo.abcde", "abcd", "NO\u2022NO\u2022NO~邮件格式错误啦!"},
                      Check{"new @bobowo.cn", "abcd", "NO\u2022NO\u2022NO~邮件格式错误啦!"},
                      Check{"new@bobowo.cn ", "abcd", "NO\u2022NO\u2022NO~邮件格式错误啦!"},
                      Check{"new@bobowo.cn", "abc", "密码要4-12位哦~按要求输入才可以的!"},
                      Check{"new@bobowo.cn", "abcdefghijklm", "密码要4-12位哦~按要求输入才可以的!"},
                      // A two-unit character counts twice: 7 of them make 14.
                      Check{"new@bobowo.cn", "😀😀😀😀😀😀😀", "密码要4-12位哦~按要求输入才可以的!"},
                      Check{"new@bobowo.cn", "abcd", ""}, Check{"a2@bobowo.info", "abcdefghijkl", ""},
                      Check{"a3@bobowo.org", " ab ", ""}));

TEST_F(Registration, AnAcceptedRegistrationOpensThePetPageWithTheNewIdAndLogsNobodyIn)
{
    int logins = 0;
    QObject observer;
    NotificationCenter::defaultCenter().addObserver(&observer, kNoteLoginSuccess, [&](const Notification&) { ++logins; });
    fill(QStringLiteral("newpet@bobowo.cn"), QStringLiteral("secret12"));
    tapRegister();
    ASSERT_TRUE(waitFor([&] { return petPage() != nullptr; }));
    // The id is taken from the service's own accounts, so the comparison shows that the page
    // received the id of the account just created.
    const qint64 id = fixture::signupAccountId(service(), QStringLiteral("newpet@bobowo.cn"));
    ASSERT_GT(id, 0);
    EXPECT_EQ(petPage()->woId().toLongLong(), id);
    EXPECT_FALSE(petPage()->tID().isValid());
    spin(50);
    EXPECT_EQ(logins, 0);
    EXPECT_EQ(VovePortal::share().user(), nullptr);
    EXPECT_EQ(m_asker.calls, 0);
    // Login, registration and pet page: the new screen is pushed on top and replaces nothing.
    EXPECT_EQ(loginStack()->viewControllers().size(), 3);
}

// shown tells whether desc is expected in the label; when it is false the earlier text has to
// stay.
struct Refused {
    int code;
    const char* desc;
    bool shown;
};
class RegistrationRefused : public Registration, public ::testing::WithParamInterface<Refused> {};

TEST_P(RegistrationRefused, OnlyTheNamedCodesShowTheServiceTextInTheLabelsColour)
{
    // A text set beforehand makes an untouched label distinguishable from one that was cleared or
    // overwritten.
    page()->promptLab()->setText(QStringLiteral("之前"));
    const QColor before = page()->promptLab()->textColor();
    service().enqueue(QStringLiteral("user/register"),
                      fixture::Reply::code(GetParam().code, QString::fromUtf8(GetParam().desc)));
    fill(QStringLiteral("someone@bobowo.cn"), QStringLiteral("abcd1234"));
    tapRegister();
    ASSERT_TRUE(waitFor([&] { return page()->registerRequest() && page()->registerRequest()->isFinished(); }));
    spin(20);
    EXPECT_EQ(page()->promptLab()->text(), GetParam().shown ? QString::fromUtf8(GetParam().desc) : QStringLiteral("之前"));
    EXPECT_EQ(page()->promptLab()->textColor(), before);
    EXPECT_EQ(loginStack()->viewControllers().size(), 2);
}

// Codes 112 and 128 pass the service's text on, code 1 does not. The "<b>" in the first text has
// to come out literally.
INSTANTIATE_TEST_SUITE_P(Codes, RegistrationRefused,
                         ::testing::Values(Refused{112, "该邮箱已被注册 <b>", true}, Refused{128, "格式不对", true},
                                           Refused{1, "别的原因", false}));

TEST_F(Registration, ATakenAddressIsRefusedByTheServiceAfterAValidationMessage)
{
    // The empty form is sent first for its effect on the label: the validation message colours it
    // 0xFF1C47. The refusal that follows replaces the text but sets no colour, so that colour is
    // still there at the end.
    fill(QString(), QString());
    tapRegister();
    ASSERT_EQ(page()->promptLab()->text(), kMailWrong);
    // No reply is enqueued here, so the refusal comes from the sign-up demo itself, which already
    // knows this address.
    fill(QStringLiteral("wangcai@bobowo.cn"), QStringLiteral("abcd"));
    tapRegister();
    ASSERT_TRUE(waitFor([&] { return page()->registerRequest() && page()->registerRequest()->isFinished(); }));
    spin(20);
    EXPECT_EQ(page()->promptLab()->text(), QStringLiteral("该邮箱已被注册"));
    EXPECT_EQ(page()->promptLab()->textColor(), colorWithHex(0xFF1C47).qcolor());
    EXPECT_EQ(loginStack()->viewControllers().size(), 2);
}

TEST_F(Registration, AnAcceptedReplyWithoutItsAccountChangesNothing)
{
    // Code 0 reports success, but "user" is a string where an object is expected. Without an
    // account id there is nothing to open the pet page with, so the stack stays at two screens.
    service().enqueue(QStringLiteral("user/register"), fixture::Reply::code(0, QString(), {{"user", "oops"}}));
    fill(QStringLiteral("someone@bobowo.cn"), QStringLiteral("abcd1234"));
    tapRegister();
    ASSERT_TRUE(waitFor([&] { return page()->registerRequest() && page()->registerRequest()->isFinished(); }));
    spin(20);
    EXPECT_EQ(loginStack()->viewControllers().size(), 2);
}

TEST_F(Registration, BackReturnsToTheLoginScreenAndCancelsTheRequest)
{
    service().enqueue(QStringLiteral("user/register"),
                      fixture::Reply::code(0, QString(), {{"user", QJsonObject{{"id", 20999}}}}).withDelay(3000));
    fill(QStringLiteral("late@bobowo.cn"), QStringLiteral("abcd1234"));
    tapRegister();
    // The operation is held by its own pointer, so its state can still be read after the page that
    // started it has gone.
    const HttpOperationPtr request = page()->registerRequest();
    ASSERT_TRUE(request);
    page()->goBack();
    ASSERT_TRUE(waitFor([&] { return loginStack()->viewControllers().size() == 1; }));
    // Deferred deletions are delivered explicitly, so that a popped page waiting to be deleted
    // goes now and not at some later turn of the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Well before the reply's delay runs out, the request is cancelled.
    EXPECT_TRUE(waitFor([&] { return request->isCancelled(); }, 2500));
    EXPECT_EQ(loginStack()->viewControllers().size(), 1);
    EXPECT_TRUE(qobject_cast<MemberController*>(loginStack()->topViewController()));
}

TEST_F(Registration, TheKeyboardLiftsTheShownPageByItsOwnForm)
{
    // The keyboard covers the bottom 216 of a 568 high screen, which puts its top edge at 352. The
    // zero durations below let the page move without an animation to wait for.
    const QRectF keyboard(0, 568 - 216, 320, 216);
    auto show = [&] {
        NotificationCenter::defaultCenter().post(kKeyboardWillShowNotification, nullptr,
                                                 {{kKeyboardFrameEndKey, keyboard}, {kKeyboardAnimationDurationKey, 0.0}});
        spin(20);
    };
    auto hide = [&] {
        NotificationCenter::defaultCenter().post(kKeyboardWillHideNotification, nullptr,
                                                 {{kKeyboardAnimationDurationKey, 0.0}});
        spin(20);
    };
    auto* login = qobject_cast<MemberController*>(loginStack()->viewControllers().first());
    ASSERT_TRUE(login);
    ASSERT_TRUE(waitFor([&] { return !loginStack()->isTransitioning(); })); // the push slides in
    show();
    // Up by what the keyboard covers of the register button, never down.
    auto* send = page()->view()->findChild<Button*>(QStringLiteral("registerButton"));
    ASSERT_TRUE(send);
    // The button's bottom edge is measured in the page's own coordinates. If it were at 400 the
    // page would move to 352 - 400 = -48; at 300 the result would be positive and min() would keep
    // the page at 0.
    const qreal sendBottom = send->convertRectToView(send->bounds(), page()->view()).bottom();
    EXPECT_EQ(page()->view()->y(), std::min(0.0, 568 - 216 - sendBottom));
    EXPECT_LT(page()->view()->y(), 0);
    EXPECT_EQ(login->view()->y(), 0); // covered, it stays
    hide();
    EXPECT_EQ(page()->view()->y(), 0);

    page()->goBack();
    // Both conditions matter: the login screen can be on top while the slide back is still
    // running, and its position is compared next.
    ASSERT_TRUE(waitFor([&] { return loginStack()->topViewController() == login && !loginStack()->isTransitioning(); }));
    show();
    // The login screen has a different rule, based on the height of alpBgView: a height of 480
    // would give 352 - 480 + 80 = -48.
    EXPECT_EQ(login->view()->y(), 568 - 216 - login->alpBgView()->height() + 80);
    hide();
    EXPECT_EQ(login->view()->y(), 0);
}

} // namespace
