// The binding page against the fixture service's bound accounts.
#include "AccountsTestSupport.h"

#include "accounts/settings/SettingMainVC.h"
#include "accounts/settings/LoginedSettingVC.h"
#include "accounts/login/BindController.h"
#include "accounts/login/ThirdPartyBindingVC.h"

using namespace platform;
using namespace accounts_testing;
using testing_support::spin;
using testing_support::waitFor;

namespace {

// Opens the binding page for member 10086 and reads the button titles of its three rows, where
// "绑定" offers to bind and "取消绑定" to unbind. The page fetches its list when it opens, so a test
// sets the service's bindings or queues a reply first and then calls open(). Rows and service
// types are numbered differently: rows 0, 1 and 2 have types 0, 2 and 1.
class BindingPage : public AccountsTest {
protected:
    void SetUp() override
    {
        AccountsTest::SetUp();
        logInAs(10086);
        // Starts from no bindings, so a row marked as bound comes from what the test itself set or
        // queued.
        fixture::AccountsDemo::of(service()).setBindings(10086, {});
        stack = m_sideBar->sideStack(VBSideBarVC::sideTabIndex_Setting);
        m_sideBar->selectSideBarTabBarIndex(VBSideBarVC::sideTabIndex_Setting);
    }
    // Pushes a new page and returns once its list has been handled and its rows exist. It may be
    // called again in one test after popping the stack; page then points to the newest one.
    void open()
    {
        page = new ThirdPartyBindingVC;
        stack->pushViewController(page, false);
        // The service counts requests over the whole test, so the expected number grows with each
        // opening. On a second opening, waiting for one request would be met at once by the first
        // page's.
        ASSERT_TRUE(waitForRequest(QStringLiteral("pobo/shareList"), ++m_lists));
        // The request reaching the service does not mean its reply was handled; the loading prompt
        // going away does.
        ASSERT_TRUE(waitFor([&] { return PromptManager::sharedInstance()->loadingPromptView() == nullptr; }));
        // The rows are laid out on a later turn of a busy machine.
        ASSERT_TRUE(waitFor([&] {
            page->thirdView()->layoutIfNeeded();
            return !buttonTitle(0).isEmpty();
        }));
    }
    ThirdPartyBindingCell* cell(int row) const
    {
        return qobject_cast<ThirdPartyBindingCell*>(page->thirdView()->cellForRowAtIndexPath(IndexPath::forRow(row, 0)));
    }
    // Empty while the row has no cell, which lets open() poll it during layout.
    QString buttonTitle(int row) const { return cell(row) ? cell(row)->thirPartyBindingButton()->currentTitle() : QString(); }
    QStringList titles() const { return {buttonTitle(0), buttonTitle(1), buttonTitle(2)}; }

    NavigationController* stack = nullptr;
    ThirdPartyBindingVC* page = nullptr;
    int m_lists = 0;
};

TEST_F(BindingPage, RowsAndTheirTypes)
{
    open();
    EXPECT_EQ(page->title(), QStringLiteral("账号绑定"));
    EXPECT_EQ(page->thirdView()->contentInset().top, 64);
    ASSERT_EQ(page->thirdView()->numberOfRowsInSection(0), 3);
    EXPECT_EQ(cell(0)->thirdPartyNameLab()->text(), QStringLiteral("新浪微博"));
    EXPECT_EQ(cell(1)->thirdPartyNameLab()->text(), QStringLiteral("QQ"));
    EXPECT_EQ(cell(2)->thirdPartyNameLab()->text(), QStringLiteral("豆瓣"));
    EXPECT_EQ(titles(), (QStringList{"绑定", "绑定", "绑定"}));
    EXPECT_EQ(cell(0)->thirPartyBindingButton()->currentTitleColor(), QColor(Qt::white));
    // The list is asked for with the session's own id and token.
    const auto request = sent(QStringLiteral("pobo/shareList")).first();
    EXPECT_EQ(request.business.value("woId").toVariant().toLongLong(), 10086);
    EXPECT_EQ(request.business.value("token").toString(), QStringLiteral("tok-10086"));
}

TEST_F(BindingPage, OnlyKnownTypesMarkTheirRow)
{
    service().enqueue(QStringLiteral("pobo/shareList"),
                      fixture::Reply::code(0, QString(),
                                           {{"thirdAccounts", QJsonArray{QJsonObject{{"thirdType", 2}},
                                                                         QJsonObject{{"thirdType", 5}}}}}));
    open();
    // Type 2 marks row 1, and type 5 belongs to no row and is passed over without disturbing the
    // others.
    EXPECT_EQ(titles(), (QStringList{"绑定", "取消绑定", "绑定"}));
    EXPECT_EQ(cell(1)->thirPartyBindingButton()->currentTitleColor(), QColor(0xB7B7B7));
}

TEST_F(BindingPage, ARefusedOrEmptyListLeavesEveryRowUnbound)
{
    // The service holds all three bindings; only an accepted list that names
    // them marks the rows.
    fixture::AccountsDemo::of(service()).setBindings(10086, {0, 1, 2});
    const QJsonArray all{QJsonObject{{"thirdType", 0}}, QJsonObject{{"thirdType", 1}}, QJsonObject{{"thirdType", 2}}};
    struct Case {
        const char* what;
        // Without a value nothing is queued and the service answers from the bindings set above.
        std::optional<fixture::Reply> reply;
        QStringList titles;
    };
    // The refused reply carries the full list, so its code alone must keep the rows unbound. The
    // last two cases are accepted but name no binding, one with an empty array and one without the
    // field.
    const Case cases[] = {
        {"accepted", std::nullopt, {"取消绑定", "取消绑定", "取消绑定"}},
        {"refused with a list", fixture::Reply::code(103, QStringLiteral("登录已过期"), {{"thirdAccounts", all}}),
         {"绑定", "绑定", "绑定"}},
        {"an empty list", fixture::Reply::code(0, QString(), {{"thirdAccounts", QJsonArray()}}), {"绑定", "绑定", "绑定"}},
        {"no list", fixture::Reply::code(0), {"绑定", "绑定", "绑定"}},
    };
    for (const Case& c : cases) {
        // A queued reply has to be in place before open(), which sends the request.
        if (c.reply)
            service().enqueue(QStringLiteral("pobo/shareList"), *c.reply);
        open();
        EXPECT_EQ(titles(), c.titles) << c.what;
        // Takes the page off the stack so that the next case begins with a fresh one.
        stack->popToRootViewController(false);
    }
}

TEST_F(BindingPage, UnbindingDoubanSendsItsTypeAndUpdatesItsRow)
{
    fixture::AccountsDemo::of(service()).setBindings(10086, {1, 2});
    open();
    ASSERT_EQ(titles(), (QStringList{"绑定", "取消绑定", "取消绑定"}));
    tap(cell(2)->thirPartyBindingButton());
    ASSERT_TRUE(waitForRequest(QStringLiteral("user/relieveBind")));
    // Row 2 is sent as type 1. Sending the row number instead would release type 2, the QQ binding
    // of row 1.
    EXPECT_EQ(sent(QStringLiteral("user/relieveBind")).first().business.value("thirdType").toInt(), 1);
    ASSERT_TRUE(waitFor([&] { return buttonTitle(2) == QStringLiteral("绑定"); }));
    EXPECT_EQ(buttonTitle(1), QStringLiteral("取消绑定"));
    // The service's side of the same change: of types 1 and 2, just 2 is left.
    EXPECT_EQ(fixture::AccountsDemo::of(service()).bindings(10086), QSet<int>{2});
}

TEST_F(BindingPage, ARefusedUnbindingSaysSoAndKeepsTheRow)
{
    fixture::AccountsDemo::of(service()).setBindings(10086, {2});
    open();
    service().enqueue(QStringLiteral("user/relieveBind"), fixture::Reply::code(1, QStringLiteral("解绑出错")));
    tap(cell(1)->thirPartyBindingButton());
    // The prompt is the page's own text, not the "解绑出错" that came with the refusal.
    ASSERT_TRUE(waitFor([] { return promptText() == QStringLiteral("解绑失败"); }));
    EXPECT_EQ(page->notificationText(), QStringLiteral("解绑失败"));
    EXPECT_EQ(buttonTitle(1), QStringLiteral("取消绑定"));
}

// Two requests overlap here: row 0's unbinding is still waiting when row 2 is pressed. The reply
// has to update the row remembered for its request, as the row pressed last would be the wrong
// one.
TEST_F(BindingPage, TheUnbindingReplyUpdatesTheRowItWasSentFor)
{
    fixture::AccountsDemo::of(service()).setBindings(10086, {0, 2});
    open();
    // The delay holds back the unbinding reply, and the refusal of the binding keeps row 2 from
    // changing through its own request.
    service().enqueue(QStringLiteral("user/relieveBind"), fixture::Reply::code(0).withDelay(300));
    service().enqueue(QStringLiteral("user/thirdPartyBind"), fixture::Reply::code(1, QStringLiteral("稍后再试")));
    tap(cell(0)->thirPartyBindingButton());
    // Another row's button is pressed before the reply comes.
    page->thirdPartyBindingWithIndexRow(IndexPath::forRow(2, 0));
    ASSERT_TRUE(waitForRequest(QStringLiteral("user/thirdPartyBind")));
    ASSERT_TRUE(waitFor([&] { return buttonTitle(0) == QStringLiteral("绑定"); }));
    EXPECT_EQ(buttonTitle(1), QStringLiteral("取消绑定"));
    // Row 2 was unbound and its binding was refused, so it still offers to bind.
    EXPECT_EQ(buttonTitle(2), QStringLiteral("绑定"));
}

TEST_F(BindingPage, TheServiceRefusesAnotherMembersBindings)
{
    fixture::AccountsDemo& accounts = fixture::AccountsDemo::of(service());
    accounts.setBindings(10086, {0, 1, 2});
    // The two members' bindings differ, so answering for the token's owner would mark row 2 and
    // answering for the named member would mark all three. Neither may happen.
    accounts.setBindings(10090, {1});
    // 10086's page with the live token of another member, then with its own.
    const QString others = accounts.issueToken(10090);
    // The session names 10086 but holds the token issued to 10090.
    VovePortal::share().setUser(testing_support::demoMember(10086, {{"token", others}}));
    open();
    EXPECT_EQ(titles(), (QStringList{"绑定", "绑定", "绑定"}));
    stack->popToRootViewController(false);
    // Puts a session with 10086's own token in place and makes the service take it, so the same
    // request is now accepted.
    logInAs(10086);
    open();
    EXPECT_EQ(titles(), (QStringList{"取消绑定", "取消绑定", "取消绑定"}));
}

TEST_F(BindingPage, TheSettingsPageOpensIt)
{
    auto* settings = qobject_cast<SettingMainVC*>(stack->viewControllers().value(0));
    ASSERT_TRUE(settings);
    settings->view();
    // The logged-in page is reached through this judgement of the session, so it runs before
    // loginVC() is used.
    settings->statusJudgement();
    ASSERT_TRUE(settings->loginVC());
    // The second account row of the logged-in page: "账号绑定".
    settings->loginVC()->didSelectRowAtIndexPath(settings->loginVC()->tableView(), platform::IndexPath::forRow(1, 1));
    ASSERT_TRUE(waitFor([&] { return qobject_cast<ThirdPartyBindingVC*>(stack->topViewController()) != nullptr; }));
    // Opening the page from the settings also makes it ask for its list, with no help from open().
    ASSERT_TRUE(waitForRequest(QStringLiteral("pobo/shareList")));
}

// The mapping must work both ways, because a tap turns a row into a type and the list turns types
// into rows. Rows 1 and 2 are crossed: row 1 gives type 2, which leads back to row 1. Numbers
// outside the mapping give -1 in both directions.
TEST(BindingTypes, RowsMapToTheServiceTypes)
{
    EXPECT_EQ(ThirdPartyBindingVC::thirdTypeForRow(0), 0);
    EXPECT_EQ(ThirdPartyBindingVC::thirdTypeForRow(1), 2);
    EXPECT_EQ(ThirdPartyBindingVC::thirdTypeForRow(2), 1);
    EXPECT_EQ(ThirdPartyBindingVC::thirdTypeForRow(3), -1);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(ThirdPartyBindingVC::rowForThirdType(ThirdPartyBindingVC::thirdTypeForRow(row)), row);
    EXPECT_EQ(ThirdPartyBindingVC::rowForThirdType(5), -1);
}

} // namespace
