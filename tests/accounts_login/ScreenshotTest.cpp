// The login screen, the password panel, the binding page and the account
// page drawn offscreen at both heights. With BOBOWO_SHOTS_DIR set the
// pictures are also written there to be looked at.
#include "AccountsTestSupport.h"

#include "accounts/login/RetrievePasswordView.h"
#include "accounts/login/ThirdPartyBindingVC.h"
#include "accounts/login/VBAccountManageVC.h"

using namespace platform;
using namespace accounts_testing;
using testing_support::spin;
using testing_support::waitFor;

namespace {

class Screenshots : public AccountsShotTest {};

TEST_P(Screenshots, LoginScreenAndPasswordPanel)
{
    MemberController* screen = openLoginGate();
    ASSERT_TRUE(screen);
    const QImage login = shoot(QStringLiteral("login"));
    ASSERT_EQ(login.size(), QSize(640, GetParam() * 2));
    EXPECT_EQ(at(login, 4, 250), QColor(0xF96B61));
    // The white form card under the account field.
    const qreal shift = GetParam() == 568 ? 0 : -22;
    EXPECT_GT(at(login, 25, 345 + shift).lightness(), 240);

    tap(screen->passwordButton());
    const QImage panel = shoot(QStringLiteral("password"));
    // The dimmed screen around the box, the box itself light.
    EXPECT_LT(at(panel, 4, 20).lightness(), 120);
    const QRectF box = screen->retPasswordView()->passwordView()->convertRectToView(
        screen->retPasswordView()->passwordView()->bounds(), m_window.get());
    EXPECT_GE(box.top(), 0);
    EXPECT_GT(at(panel, box.left() + 10, box.top() + 60).lightness(), 180);
}

TEST_P(Screenshots, BindingPageAndAccountPage)
{
    logInAs(10086);
    VovePortal::share().setUser(testing_support::demoMember(
        10086, {{"name", QStringLiteral("旺财")}, {"sex", 1}, {"birthday", "2012-05-20"}, {"cityname", QStringLiteral("上海")},
                {"raceId", 1}, {"familyId", 12}, {"token", QStringLiteral("tok-10086")}}));
    VBUserStoreEntity::saveCurrentUserAccount();
    auto* stack = m_sideBar->sideStack(VBSideBarVC::sideTabIndex_AccountManager);
    ASSERT_TRUE(stack);
    m_sideBar->selectSideBarTabBarIndex(VBSideBarVC::sideTabIndex_AccountManager);
    const QImage accounts = shoot(QStringLiteral("accounts"));
    auto* page = qobject_cast<VBAccountManageVC*>(stack->viewControllers().value(0));
    ASSERT_TRUE(page);
    ASSERT_EQ(page->accounts().size(), 1);
    EXPECT_EQ(page->table()->frame(), QRectF(0, 64, 320, page->view()->height() - 64));
    EXPECT_FALSE(accounts.isNull());

    auto* binding = new ThirdPartyBindingVC;
    stack->pushViewController(binding, false);
    ASSERT_TRUE(waitFor([&] { return binding->thirdArray().value(1).toMap().value("status").toInt() == 1; }));
    spin(100);
    const QImage bound = shoot(QStringLiteral("binding"));
    EXPECT_FALSE(bound.isNull());
}

INSTANTIATE_TEST_SUITE_P(Heights, Screenshots, ::testing::Values(568, 480));

} // namespace
