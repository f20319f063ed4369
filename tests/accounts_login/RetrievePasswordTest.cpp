// The forgotten-password panel on the login screen against the fixture
// service's demo accounts.
#include "AccountsTestSupport.h"

#include "accounts/login/RetrievePasswordView.h"

using namespace platform;
using namespace accounts_testing;
using testing_support::spin;
using testing_support::waitFor;

namespace {

// Covers the forgotten-password panel in two steps: first the address check on its own, as a plain
// function, then the panel opened from the login screen against the fixture service. A confirmed
// address goes through that check before any request. Trouble with the address is shown inside the
// open panel, while the service's answer arrives as an alert after the panel has closed.
struct Address {
    const char* text;
    bool valid;
};
class EmailTest : public ::testing::TestWithParam<Address> {};

TEST_P(EmailTest, TheWholeTextMustBeOneAddress)
{
    EXPECT_EQ(RetrievePasswordView::isValidateEmail(QString::fromUtf8(GetParam().text)), GetParam().valid)
        << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, EmailTest,
    ::testing::Values(Address{"wangcai@bobowo.cn", true}, Address{"a.b_c%d+e-f@mail.bobowo.com", true},
                      Address{"x@y.info", true}, Address{"x@y.c", false}, Address{"x@y.museum", false},
                      Address{"wangcai@bobowo.cn ", false}, Address{" wangcai@bobowo.cn", false},
                      Address{"wangcai@bobowocn", false}, Address{"wangcai.bobowo.cn", false},
                      Address{"旺财@bobowo.cn", false}, Address{"a@b.cn\nx@y.cn", false}, Address{"", false},
                      Address{"@bobowo.cn", false}));

class RetrievePassword : public AccountsTest {
protected:
    void SetUp() override
    {
        AccountsTest::SetUp();
        MemberController* screen = openLoginGate();
        ASSERT_TRUE(screen);
        tap(screen->passwordButton());
        panel = screen->retPasswordView();
        // Every test starts with the panel already open, as after a tap on the login screen's
        // password button.
        ASSERT_TRUE(panel && !panel->isHidden());
    }
    void typeAndConfirm(const QString& mail)
    {
        panel->emailText()->setText(mail);
        tap(panel->okbut());
    }
    // Belongs to the login screen; the fixture only borrows it.
    RetrievePasswordView* panel = nullptr;
};

TEST_F(RetrievePassword, EmptyOrMalformedAddressesAreNamedAndNothingIsSent)
{
    typeAndConfirm(QString());
    EXPECT_EQ(panel->infolab()->text(), QStringLiteral("邮箱不能为空"));
    // The panel stays open after a bad address so that it can be corrected in place.
    EXPECT_FALSE(panel->isHidden());
    typeAndConfirm(QStringLiteral("wangcai@bobowo"));
    EXPECT_EQ(panel->infolab()->text(), QStringLiteral("您输入的邮箱格式错误，请您重新输入"));
    EXPECT_EQ(panel->infolab()->textColor(), QColor(0xFF7A81));
    EXPECT_FALSE(panel->isHidden());
    // Allows a request sent by mistake to arrive before the count is read.
    spin(50);
    EXPECT_EQ(service().requestCount(QStringLiteral("user/findPassword")), 0);
}

TEST_F(RetrievePassword, AnAcceptedRequestSaysTheMailIsSent)
{
    typeAndConfirm(QStringLiteral("wangcai@bobowo.cn"));
    // Checked without waiting: the panel closes on the tap itself, before the service has
    // answered.
    EXPECT_TRUE(panel->isHidden());
    ASSERT_TRUE(waitFor([&] { return !alerts().isEmpty(); }));
    EXPECT_EQ(sent(QStringLiteral("user/findPassword")).first().business.value("mail").toString(),
              QStringLiteral("wangcai@bobowo.cn"));
    AlertView* alert = alerts().first();
    EXPECT_EQ(alert->title(), QStringLiteral("发送成功"));
    EXPECT_EQ(alert->message(), QStringLiteral("稍后登录下邮箱即可修改密码"));
    EXPECT_EQ(alert->numberOfButtons(), 1);
    EXPECT_EQ(alert->buttonTitleAtIndex(0), QStringLiteral("确定"));
    // The loading prompt has to be gone by the time the alert is up, or it would go on covering
    // the window.
    EXPECT_EQ(PromptManager::sharedInstance()->loadingPromptView(), nullptr);

    // Shown again, the panel keeps the address and the last message.
    panel->infolab()->setText(QStringLiteral("上次"));
    // The alert is closed by its button before the panel is shown again, as a user would have to
    // do.
    alert->tapButton(0);
    panel->setHidden(false);
    EXPECT_EQ(panel->emailText()->text(), QStringLiteral("wangcai@bobowo.cn"));
    EXPECT_EQ(panel->infolab()->text(), QStringLiteral("上次"));
}

TEST_F(RetrievePassword, ARefusalShowsTheServiceTextAsTheTitle)
{
    typeAndConfirm(QStringLiteral("nobody@bobowo.cn"));
    ASSERT_TRUE(waitFor([&] { return !alerts().isEmpty(); }));
    EXPECT_EQ(alerts().first()->title(), QStringLiteral("该邮箱未注册"));
    // The service's text fills the title and there is nothing to add, so the message must be
    // empty, unlike in the alert for success.
    EXPECT_TRUE(alerts().first()->message().isEmpty());
}

TEST_F(RetrievePassword, CancelHidesThePanelAndKeepsWhatWasTyped)
{
    panel->emailText()->setText(QStringLiteral("wang"));
    // Cancelling only hides the panel. The unfinished address stays in the field, which also gives
    // up the input so that the keyboard does not remain.
    tap(panel->cancelbut());
    EXPECT_TRUE(panel->isHidden());
    EXPECT_EQ(panel->emailText()->text(), QStringLiteral("wang"));
    EXPECT_FALSE(panel->emailText()->isFirstResponder());
}

class RetrievePasswordHeights : public RetrievePassword, public ::testing::WithParamInterface<int> {
protected:
    qreal screenHeight() const override { return GetParam(); }
};

TEST_P(RetrievePasswordHeights, TheBoxSitsWhereTheScreenWantsIt)
{
    // The panel keeps its height of 568 even on the shorter screen, so the box inside it has to be
    // placed by screen height.
    EXPECT_EQ(panel->frame(), QRectF(0, 0, 320, 568));
    // With its height of 180 the box ends at 487 on the tall screen. On the short one it starts at
    // 299 and ends at 479, just inside 480; from 307 it would run over the edge.
    EXPECT_EQ(panel->passwordView()->frame(), QRectF(7.5, GetParam() == 568 ? 307 : 299, 305, 180));
    // The colour is converted to QColor explicitly to read its alpha; a little tolerance covers
    // rounding.
    EXPECT_NEAR(panel->backgroundColor().operator QColor().alphaF(), 0.65, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Screens, RetrievePasswordHeights, ::testing::Values(568, 480));

} // namespace
