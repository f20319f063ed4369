/*
 * Checks how the logged-in member is kept across restarts: VBUserStoreEntity writes the member
 * held by VovePortal into a table row, flags that row as current, and reads it back at start. The
 * portal is one shared object, so the fixture empties it before and after each test while a fresh
 * sandbox gives each test its own database. A typical test logs a member in, saves, clears the
 * portal and restores. The token takes another way than the row: it comes back from the secret
 * store and must not appear in the database.
 */
#include "core/session/BNDB.h"
#include "core/session/VBMyCoinDetail.h"
#include "core/session/VBUserStoreEntity.h"
#include "core/session/VovePortal.h"
#include "platform/foundation/Values.h"
#include "tests/support/TestSupport.h"

#include <QFile>

using Row = VBUserStoreEntity;

namespace {

// Builds a member from the kind of map the service sends. Token, tId and picture address are
// derived from the id, so member 404 has the token "tok-404" and a test can tell whose data it got
// back.
std::shared_ptr<VBUser> member(qint64 id, const QString& name)
{
    return std::make_shared<VBUser>(VBUser::userFromJsonDic(QVariantMap{
        {"id", id}, {"tId", id * 10}, {"token", QStringLiteral("tok-%1").arg(id)}, {"name", name},
        {"sex", 1}, {"icon", QStringLiteral("http://img.bobowo.cn/head/%1.png").arg(id)}, {"score", 88}}));
}

class StoredAccountsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(BNDB::createTableIfNotExistsViaEntityClass(Row::staticClassInfo()));
        VovePortal::share().resetUserData();
        VovePortal::share().setCurrentCoinDetail(nullptr);
    }
    void TearDown() override
    {
        VovePortal::share().resetUserData();
        VovePortal::share().setCurrentCoinDetail(nullptr);
    }
    // Puts into the portal the two things a saved row is filled from: the member and the count of
    // new coins.
    static void logIn(std::shared_ptr<VBUser> user, qint64 newCoins = 0)
    {
        VovePortal::share().setUser(std::move(user));
        VovePortal::share().setNewCoinCount(newCoins);
    }
    static QList<std::shared_ptr<Row>> all() { return BNDB::selectWhereAs(Row()).value_or(QList<std::shared_ptr<Row>>()); }
    static QList<qint64> currentIds()
    {
        QList<qint64> ids;
        // The flag and the id come back as doubles, so the flag is compared with 1.0 and the id is
        // turned into an integer. The ids keep the order in which the rows are returned.
        for (const auto& r : all())
            if (r->isCurrentUser().toDouble() == 1.0)
                ids << qint64(r->woID().toDouble());
        return ids;
    }

    testing_support::FreshSandbox m_sandbox;
};

TEST_F(StoredAccountsTest, SavingKeepsOneRowPerMemberAndExactlyOneCurrent)
{
    logIn(member(101, QStringLiteral("旺财")));
    Row::saveCurrentUserAccount();
    logIn(member(202, QStringLiteral("咪咪")));
    Row::saveCurrentUserAccount();
    EXPECT_EQ(currentIds(), QList<qint64>{202});

    // Member 101 already has a row, so these two saves must update that row with the new name and
    // move the current flag back from 202. Two rows remain, one for each member.
    logIn(member(101, QStringLiteral("旺财'二世")));
    Row::saveCurrentUserAccount();
    Row::saveCurrentUserAccount();
    const auto rows = all();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(currentIds(), QList<qint64>{101});
    for (const auto& r : rows) {
        if (r->woID().toDouble() == 101) {
            EXPECT_EQ(r->nickname(), QStringLiteral("旺财'二世"));
        }
    }
}

TEST_F(StoredAccountsTest, RowHoldsSummaryAndNoTokenInClearText)
{
    auto user = member(303, QStringLiteral("豆豆"));
    user->setPassword(QStringLiteral("secret-pass"));
    logIn(user, 6);
    Row::saveCurrentUserAccount();
    const auto rows = all();
    ASSERT_EQ(rows.size(), 1);
    const Row& r = *rows[0];
    EXPECT_EQ(r.woID().toDouble(), 303.0);
    EXPECT_EQ(r.nickname(), QStringLiteral("豆豆"));
    EXPECT_EQ(r.value(Row::IsMale).toDouble(), 1.0);
    EXPECT_EQ(r.value(Row::ANewCoinCount).toDouble(), 6.0);
    // The row keeps the member as JSON that names its class. Password and token are set on the
    // member before saving, so their absence from this text shows they were left out on purpose.
    EXPECT_TRUE(r.infoString().contains("\"BN_KEY_CLASS_NAME\":\"VBUser\""));
    EXPECT_FALSE(r.infoString().contains("tok-303"));
    EXPECT_FALSE(r.infoString().contains("secret-pass"));
    // Nor anywhere in the database file.
    QFile db(BNDB::pathInDocumentWithFileName("DB.sqlite3"));
    // Searching the raw bytes also covers the other columns, which the check of infoString cannot
    // see.
    ASSERT_TRUE(db.open(QIODevice::ReadOnly));
    EXPECT_FALSE(db.readAll().contains("tok-303"));
}

TEST_F(StoredAccountsTest, RestoreAtStartBringsBackMemberTokenCoinsAndCount)
{
    auto detail = std::make_shared<VBMyCoinDetail>();
    detail->coinTotal = 321;
    detail->followUser()->once = 2;
    detail->followUser()->limit = 10;
    VovePortal::share().setCurrentCoinDetail(detail);
    logIn(member(404, QStringLiteral("花卷")), 9);
    Row::saveCurrentUserAccount();

    // Clearing the portal stands for a restart: what the checks below find can only have come from
    // storage.
    VovePortal::share().resetUserData();
    VovePortal::share().setCurrentCoinDetail(nullptr);
    ASSERT_FALSE(VovePortal::share().isLogin());

    Row::recoverDatabaseCurrentUser();
    auto user = VovePortal::share().user();
    ASSERT_TRUE(user);
    EXPECT_EQ(platform::toInteger(user->woid()), 404);
    EXPECT_EQ(user->token(), "tok-404"); // read back from the secret store
    EXPECT_EQ(user->nickname(), QStringLiteral("花卷"));
    EXPECT_EQ(VovePortal::share().newCoinCount(), 9);
    auto restored = VovePortal::share().currentCoinDetail();
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->coinTotal, 321);
    ASSERT_TRUE(restored->followUser());
    // The nested follow entry comes back with its number, so the coin detail is stored with its
    // inner objects and not as a bare total.
    EXPECT_EQ(restored->followUser()->once, 2);
}

TEST_F(StoredAccountsTest, RestoreWithNoCurrentRowStaysLoggedOutAndFirstFlaggedRowWins)
{
    Row::recoverDatabaseCurrentUser();
    EXPECT_FALSE(VovePortal::share().isLogin());

    // Two rows flagged current (not made by these operations): the first returned wins.
    for (qint64 id : {505, 606}) {
        // Inserting the entity directly goes past saveCurrentUserAccount, which would have cleared
        // the flag of the row before. That leaves two current rows, 505 and then 606, and the
        // restore takes 505.
        logIn(member(id, QStringLiteral("宝宝%1").arg(id)));
        auto r = Row::currentUserStoreEntity();
        ASSERT_TRUE(BNDB::insert(*r));
    }
    VovePortal::share().resetUserData();
    Row::recoverDatabaseCurrentUser();
    ASSERT_TRUE(VovePortal::share().isLogin());
    EXPECT_EQ(platform::toInteger(VovePortal::share().user()->woid()), 505);
}

TEST_F(StoredAccountsTest, LogoutOfTheOnlyAccountRemovesItsRowAndStartsNoSwitch)
{
    bool called = false;
    // The first service records whether a switch to another account was started. It refers to a
    // local variable, so the services are emptied again before the test ends.
    Row::setServices({[&](auto&&...) { called = true; }, {}, {}});
    logIn(member(707, QStringLiteral("小黑")));
    Row::saveCurrentUserAccount();
    // With one stored account there is nobody to switch to: the row is removed and the result says
    // so. A second call finds no row and reports NothingStored.
    EXPECT_EQ(Row::databaseRemoveCurrentUserAndSwitchToNext(), Row::LogoutResult::OnlyAccountRemoved);
    EXPECT_TRUE(all().isEmpty());
    EXPECT_FALSE(called);
    Row::setServices({});
    // Nothing stored: nothing happens.
    EXPECT_EQ(Row::databaseRemoveCurrentUserAndSwitchToNext(), Row::LogoutResult::NothingStored);
}

TEST_F(StoredAccountsTest, SavingWithoutMemberIdTouchesNothing)
{
    logIn(member(808, QStringLiteral("奶糖")));
    Row::saveCurrentUserAccount();
    // A member without an id cannot be matched to a row. Saving him must neither add a row nor
    // clear the current flag that member 808 holds.
    logIn(std::make_shared<VBUser>());
    Row::saveCurrentUserAccount();
    EXPECT_EQ(all().size(), 1);
    EXPECT_EQ(currentIds(), QList<qint64>{808});
}

} // namespace
