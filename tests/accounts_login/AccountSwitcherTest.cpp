// The account page over a real store: switching by the service's check,
// adding through the login gate and deleting with the confirmation tip.
#include "AccountsTestSupport.h"

#include "accounts/login/VBAccountCell.h"
#include "accounts/login/VBAccountManageVC.h"
#include "core/session/PropertyList.h"
#include "core/shell/VBPoboTipsViews.h"
#include "platform/foundation/Values.h"

using namespace platform;
using namespace accounts_testing;
using testing_support::spin;
using testing_support::waitFor;

namespace {

// Drives the account page through its table callbacks and then compares three views of the current
// account: the session (sessionId), the database (storedCurrent) and the rows on screen (cell).
// Tests start with rows 0, 1 and 2 holding accounts 10, 20 and 30, with 30 in session and the add
// row at index 3. A switch is answered asynchronously by the fixture service, so tests queue
// special replies before select() and wait on the session or the prompt before they check the
// rest.
class AccountSwitcher : public AccountsTest {
protected:
    void SetUp() override
    {
        AccountsTest::SetUp();
        // Three stored accounts; 30 is the current one.
        for (qint64 id : {10, 20, 30}) {
            // The fields differ on purpose: 20 is the one with sex 0 and 10 the one without a
            // city, which the row test tells apart.
            VovePortal::share().setUser(testing_support::demoMember(
                id, {{"name", QStringLiteral("宠物%1").arg(id)}, {"sex", id == 20 ? 0 : 1},
                     {"cityname", id == 10 ? QString() : QStringLiteral("北京")}}));
            // This saves whoever is in session, so setUser has to come first. The last pass leaves
            // 30 as the flagged account.
            VBUserStoreEntity::saveCurrentUserAccount();
        }
        stack = m_sideBar->sideStack(VBSideBarVC::sideTabIndex_AccountManager);
        m_sideBar->selectSideBarTabBarIndex(VBSideBarVC::sideTabIndex_AccountManager);
        page = qobject_cast<VBAccountManageVC*>(stack->viewControllers().value(0));
        ASSERT_TRUE(page);
        // The rows are read after the three saves, and the layout pass makes the cells that cell()
        // looks up.
        page->reloadAccounts();
        page->table()->layoutIfNeeded();
    }
    // Gives null for a row without a laid out VBAccountCell. The tests use the result unchecked,
    // so ask for account rows and not for the add row.
    VBAccountCell* cell(int row) const
    {
        return qobject_cast<VBAccountCell*>(page->table()->cellForRowAtIndexPath(IndexPath::forRow(row, 0)));
    }
    void select(int row) { page->didSelectRowAtIndexPath(page->table(), IndexPath::forRow(row, 0)); }
    // The id of the flagged row when exactly one row is flagged, otherwise minus the number of
    // flagged rows. With 10 and 30 both flagged it returns -2, and with none 0, so a comparison
    // with a real id also proves that the flag is unique.
    qint64 storedCurrent() const
    {
        const auto rows = BNDB::selectWhereAs(VBUserStoreEntity());
        qint64 current = 0;
        int flagged = 0;
        for (const auto& r : *rows)
            if (platform::toBool(r->isCurrentUser())) {
                current = r->woID().toLongLong();
                ++flagged;
            }
        return flagged == 1 ? current : -flagged;
    }
    // 0 stands for an empty session, so waits can poll this before a user is set.
    qint64 sessionId() const { return VovePortal::share().user() ? VovePortal::share().user()->woid().toLongLong() : 0; }

    NavigationController* stack = nullptr;
    VBAccountManageVC* page = nullptr;
};

TEST_F(AccountSwitcher, RowsShowTheStoredAccountsAndTheAddRow)
{
    ASSERT_EQ(page->accounts().size(), 3);
    // Three accounts plus the add row.
    EXPECT_EQ(page->table()->numberOfRowsInSection(0), 4);
    EXPECT_EQ(page->heightForRowAtIndexPath(page->table(), IndexPath::forRow(0, 0)), 69);
    EXPECT_EQ(page->heightForRowAtIndexPath(page->table(), IndexPath::forRow(3, 0)), 100);
    EXPECT_EQ(cell(0)->starName()->text(), QStringLiteral("宠物10"));
    EXPECT_EQ(cell(0)->ID(), QStringLiteral("10"));
    // Without a city the summary has two parts.
    EXPECT_EQ(cell(0)->petFamily()->text().count(QStringLiteral(" | ")), 1);
    // Three parts are joined by two separators, so the city of 20 adds the second one.
    EXPECT_EQ(cell(1)->petFamily()->text().count(QStringLiteral(" | ")), 2);
    EXPECT_TRUE(cell(0)->isMale());
    EXPECT_FALSE(cell(1)->isMale());
    EXPECT_TRUE(cell(0)->selectedFlagIV()->isHidden());
    EXPECT_FALSE(cell(2)->selectedFlagIV()->isHidden());
    EXPECT_FALSE(cell(2)->bgView()->isHidden());
    // Only other accounts than the current one can be deleted.
    EXPECT_TRUE(page->canEditRowAtIndexPath(page->table(), IndexPath::forRow(0, 0)));
    EXPECT_FALSE(page->canEditRowAtIndexPath(page->table(), IndexPath::forRow(2, 0)));
    EXPECT_FALSE(page->canEditRowAtIndexPath(page->table(), IndexPath::forRow(3, 0)));
}

TEST_F(AccountSwitcher, CodeZeroSwitchesTheSessionTheStoreAndTheList)
{
    // No reply is queued here, so the demo service's own answer to the check lets the switch
    // through.
    select(0);
    ASSERT_TRUE(waitFor([&] { return sessionId() == 10; }));
    // The check has to carry the tapped account's id, token and tId, not those of 30, which is
    // still in session when it is sent.
    const auto check = sent(QStringLiteral("user/ifLogined")).first().business;
    EXPECT_EQ(check.value("woId").toVariant().toLongLong(), 10);
    EXPECT_EQ(check.value("token").toString(), QStringLiteral("tok-10"));
    EXPECT_EQ(check.value("tId").toVariant().toLongLong(), 11);
    EXPECT_EQ(storedCurrent(), 10);
    // The test does not call reloadAccounts, so the page itself must have refreshed its list after
    // the switch.
    EXPECT_TRUE(platform::toBool(page->accounts().at(0)->isCurrentUser()));
    EXPECT_FALSE(platform::toBool(page->accounts().at(2)->isCurrentUser()));
    EXPECT_FALSE(cell(0)->selectedFlagIV()->isHidden());
    EXPECT_TRUE(cell(2)->selectedFlagIV()->isHidden());
    // The side bar shows the member's own timeline.
    EXPECT_EQ(m_sideBar->sideBarTabBarCtrl()->selectedIndex(), VBSideBarVC::sideTabIndex_Home);
}

TEST_F(AccountSwitcher, CodeOneTwentyRefreshesTheMemberAndKeepsTheStoredSession)
{
    // Code 120 does not end the switch: the page goes on to fetch the profile from pobo/info, so a
    // reply is queued for both paths.
    service().enqueue(QStringLiteral("user/ifLogined"), fixture::Reply::code(120));
    // A profile reply that carries a token of its own.
    service().enqueue(QStringLiteral("pobo/info"),
                      fixture::Reply::code(0, QString(),
                                           {{"info", QJsonObject{{"id", 20}, {"name", QStringLiteral("新名字")},
                                                                 {"token", "other-token"}, {"tId", 99}}}}));
    select(1);
    ASSERT_TRUE(waitFor([&] { return sessionId() == 20; }));
    // The name comes from the fetched profile, while token and tId stay those stored for 20.
    // Taking over "other-token" and 99 would replace the session the account was stored with.
    EXPECT_EQ(VovePortal::share().user()->nickname(), QStringLiteral("新名字"));
    EXPECT_EQ(VovePortal::share().user()->token(), QStringLiteral("tok-20"));
    EXPECT_EQ(VovePortal::share().user()->tId().toLongLong(), 21);
    EXPECT_EQ(storedCurrent(), 20);
    page->reloadAccounts();
    EXPECT_EQ(page->accounts().at(1)->nickname(), QStringLiteral("新名字"));
    EXPECT_FALSE(cell(1)->selectedFlagIV()->isHidden());
    // The stored copy keeps the stored session too.
    auto stored = BNJSON::deserializedObjectAs<VBUser>(page->accounts().at(1)->infoString());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->token(), QStringLiteral("tok-20"));
}

// One way a switch can fail: what the service answers and the prompt the user then sees.
struct Failure {
    // Becomes the suffix of the generated test name, so it must hold just letters, digits and
    // underscores and be unique in the list.
    const char* name;
    // A function rather than a list of replies, because the parameters are built before a fixture,
    // and with it the service, exists.
    std::function<void(fixture::FixtureService&)> queue;
    const char* prompt;
};
class AccountSwitchFailure : public AccountSwitcher, public ::testing::WithParamInterface<Failure> {};

TEST_P(AccountSwitchFailure, NothingChangesAndThePromptSaysWhy)
{
    GetParam().queue(service());
    select(0);
    // The prompt marks the end of the failed switch. Checking the session earlier would pass
    // merely because the reply had not come yet.
    ASSERT_TRUE(waitFor([&] { return promptText() == QString::fromUtf8(GetParam().prompt); })) << promptText().toStdString();
    EXPECT_EQ(sessionId(), 30);
    EXPECT_EQ(storedCurrent(), 30);
    EXPECT_EQ(page->accounts().size(), 3);
    EXPECT_TRUE(cell(0)->selectedFlagIV()->isHidden());
}

INSTANTIATE_TEST_SUITE_P(
    Codes, AccountSwitchFailure,
    ::testing::Values(
        Failure{"Expired", [](fixture::FixtureService& s) { s.enqueue("user/ifLogined", fixture::Reply::code(121)); },
                "该用户已过期，请重新添加用户~"},
        Failure{"Transport", [](fixture::FixtureService& s) { s.enqueue("user/ifLogined", fixture::Reply::dropConnection()); },
                "请检查网络后再次切换用户~"},
        Failure{"FetchRefused",
                [](fixture::FixtureService& s) {
                    // The check passes on to the profile fetch and the fetch is refused. The
                    // session must still be 30, so it may not move to the new account before the
                    // profile has arrived.
                    s.enqueue("user/ifLogined", fixture::Reply::code(120));
                    s.enqueue("pobo/info", fixture::Reply::code(1, "no"));
                },
                "登录失败，请检查网络~"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AccountSwitcher, DeletingAsksFirstAndRemovesTheRowAndItsToken)
{
    // The token is kept in the secret store under a key made of class, property and member id,
    // apart from the database row. Deleting has to clear both.
    const QString key = secretKey(VBUser::staticClassInfo(), QStringLiteral("token"), QStringLiteral("10"));
    ASSERT_EQ(SecretStore::secret(key), QStringLiteral("tok-10"));
    // This opens the tip and removes nothing yet; the deletion waits for the right button.
    page->commitEditingStyle(page->table(), TableViewCellEditingStyle::Delete, IndexPath::forRow(0, 0));
    auto tips = m_window->findChildren<VBPoboOperateTipsView*>();
    ASSERT_EQ(tips.size(), 1);
    EXPECT_EQ(tips.first()->tipsLab()->text().trimmed(), QStringLiteral("确定要删除吗?"));

    // "取消" leaves everything.
    tips.first()->leftButton()->sendActionsForControlEvents(ControlEventTouchUpInside);
    // Turns the event loop so that a deletion started late would still show in the counts below.
    spin(20);
    EXPECT_EQ(page->accounts().size(), 3);
    EXPECT_EQ(BNDB::selectWhereAs(VBUserStoreEntity())->size(), 3);

    page->commitEditingStyle(page->table(), TableViewCellEditingStyle::Delete, IndexPath::forRow(0, 0));
    // Flushes a pending deletion of the cancelled tip, so that last() picks the tip of the second
    // request.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    tips = m_window->findChildren<VBPoboOperateTipsView*>();
    ASSERT_FALSE(tips.isEmpty());
    tips.last()->rightButton()->sendActionsForControlEvents(ControlEventTouchUpInside);
    EXPECT_EQ(page->accounts().size(), 2);
    EXPECT_EQ(page->table()->numberOfRowsInSection(0), 3);
    const auto rows = BNDB::selectWhereAs(VBUserStoreEntity());
    ASSERT_EQ(rows->size(), 2);
    EXPECT_EQ(rows->first()->woID().toLongLong(), 20);
    // A null string means that no secret is stored, which an empty string would not prove. The
    // token of 20 must survive, so the removal is limited to one member.
    EXPECT_TRUE(SecretStore::secret(key).isNull());
    EXPECT_EQ(SecretStore::secret(secretKey(VBUser::staticClassInfo(), QStringLiteral("token"), QStringLiteral("20"))),
              QStringLiteral("tok-20"));
    EXPECT_EQ(sessionId(), 30);
}

// The tip is opened while 30 is current, when row 0 may still be deleted, and confirmed after 10
// has become current. The check made when the swipe begins is therefore not enough: the
// confirmation has to look at the session again.
TEST_F(AccountSwitcher, ARowThatBecameTheSessionsOwnIsNotDeleted)
{
    // The row is tapped, swiped and confirmed while its switch lands.
    service().enqueue(QStringLiteral("user/ifLogined"), fixture::Reply::code(0).withDelay(300));
    select(0);
    page->commitEditingStyle(page->table(), TableViewCellEditingStyle::Delete, IndexPath::forRow(0, 0));
    auto tips = m_window->findChildren<VBPoboOperateTipsView*>();
    ASSERT_EQ(tips.size(), 1);
    // The switch must have landed before the button is pressed, or this would be an ordinary
    // deletion.
    ASSERT_TRUE(waitFor([&] { return sessionId() == 10; }));
    tips.last()->rightButton()->sendActionsForControlEvents(ControlEventTouchUpInside);
    EXPECT_EQ(BNDB::selectWhereAs(VBUserStoreEntity())->size(), 3);
    EXPECT_EQ(storedCurrent(), 10);
    EXPECT_EQ(SecretStore::secret(secretKey(VBUser::staticClassInfo(), QStringLiteral("token"), QStringLiteral("10"))),
              QStringLiteral("tok-10"));
    // The next start is the same member.
    VovePortal::share().setUser(nullptr);
    // Emptying the session and recovering it from the store plays a restart. It needs both the
    // flagged row and its token, so losing either would show here.
    VBUserStoreEntity::recoverDatabaseCurrentUser();
    EXPECT_EQ(sessionId(), 10);
    EXPECT_EQ(VovePortal::share().user()->token(), QStringLiteral("tok-10"));
}

TEST_F(AccountSwitcher, TheAddRowOpensTheLoginGateForTheSideBar)
{
    select(3);
    ASSERT_TRUE(waitFor([&] { return m_presenter->loginScreen() != nullptr; }));
    // The gate reports a login to its callback's target, so the side bar and not the account page
    // hears of a login begun from this row.
    EXPECT_EQ(VovePortal::share().loginCallback().target(), m_sideBar);
}

} // namespace

namespace {

// The service gives a member's session token only to that member.
TEST_F(AccountsTest, AProfileCarriesItsTokenOnlyForItsOwnMember)
{
    logInAs(10086);
    fixture::AccountsDemo::of(service()).setMemberToken(10086, QStringLiteral("tok-10086"));
    // Both stay null until their callback runs, so waiting for a non-null pointer is waiting for
    // the reply.
    std::shared_ptr<VBUser> other, own;
    NetLayer::userInfoRequestWithWoID(10090, [&](std::shared_ptr<VBUser> u) { other = u; }, {});
    ASSERT_TRUE(waitFor([&] { return other != nullptr; }));
    EXPECT_EQ(other->woid().toLongLong(), 10090);
    // The profile itself arrives, but without a token, although the request comes from a logged-in
    // session.
    EXPECT_TRUE(other->token().isEmpty());
    NetLayer::userInfoRequestWithWoID(10086, [&](std::shared_ptr<VBUser> u) { own = u; }, {});
    ASSERT_TRUE(waitFor([&] { return own != nullptr; }));
    EXPECT_EQ(own->token(), QStringLiteral("tok-10086"));
}

} // namespace
