// The recommended members that end the sign-up: all ticked at first, the
// follow-all request once, then the registration is announced.
#include "tests/accounts_login/AccountsTestSupport.h"

#include "accounts/social/RecomFriendController.h"
#include "accounts/social/SocialScreens.h"
#include "tools/fixture-service/demo/social.h"

using namespace platform;
using namespace accounts_testing;
using testing_support::spin;
using testing_support::waitFor;

namespace {

// Every test here starts with the login gate open and member 1001 logged in, then pushes the
// recommended page on the login stack through open(). The fixture service answers the page's list
// request and its follow-all request, and a test that wants another answer enqueues it before the
// step that asks. The announcements are counted in m_announced and read beside m_asker.calls,
// which together show that sign-up ended once.
class Recommended : public AccountsTest {
protected:
    void SetUp() override
    {
        AccountsTest::SetUp();
        fixture::installSocialDemo(service());
        // open() creates the page by its name from ScreenRegistry, so the screens have to be
        // registered before any test body runs.
        registerSocialScreens();
        // The gate brings up the login stack that open() pushes on. A fatal failure here keeps
        // googletest from running the test body, so the tests can count on that stack.
        ASSERT_TRUE(openLoginGate());
        logInAs(kMember);
        NotificationCenter::defaultCenter().addObserver(&m_observer, kNoteRegisterSuccess,
                                                        [this](const Notification&) { ++m_announced; });
    }
    void TearDown() override
    {
        // The observer's callback captures this fixture, so it is removed while the fixture still
        // exists; a later announcement would otherwise write to a dead counter.
        NotificationCenter::defaultCenter().removeObserver(&m_observer);
        AccountsTest::TearDown();
    }
    RecomFriendController* open(bool waitForList = true)
    {
        auto* page = qobject_cast<RecomFriendController*>(ScreenRegistry::create(QStringLiteral("RecomFriendController")));
        if (!page)
            return nullptr;
        loginStack()->pushViewController(page, false);
        QCoreApplication::processEvents();
        // A shown table is the sign that a usable list arrived. With waitForList false no table is
        // expected, so the finished request is awaited instead. These are EXPECT checks because
        // ASSERT cannot be used in a function that returns a value.
        if (waitForList)
            EXPECT_TRUE(waitFor([&] { return !page->poFriendView()->isHidden(); }));
        else
            EXPECT_TRUE(waitFor([&] { return page->recomFriendRequest() && page->recomFriendRequest()->isFinished(); }));
        spin(30);
        return page;
    }
    RecomFriendInfoCell* cellAt(RecomFriendController* page, int row)
    {
        // Null when the table gives no cell for the row or one of another type, so callers assert
        // on the result before tapping.
        return qobject_cast<RecomFriendInfoCell*>(page->poFriendView()->cellForRowAtIndexPath(IndexPath::forRow(row, 0)));
    }
    void tapTick(RecomFriendController* page) { tap(page->rightNaviButton()); }

    static constexpr qint64 kMember = 1001;
    QObject m_observer;
    int m_announced = 0;
};

TEST_F(Recommended, TenArriveTickedAndUntickingTwoFollowsTheOtherEight)
{
    RecomFriendController* page = open();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->navigationItem()->title(), QStringLiteral("啵啵你可能感兴趣的TA"));
    const QJsonObject asked = sent(QStringLiteral("pobo/poboList")).last().business;
    EXPECT_EQ(asked.value("wType").toString(), QStringLiteral("4"));
    EXPECT_EQ(asked.value("start").toString(), QStringLiteral("0"));
    EXPECT_EQ(asked.value("num").toString(), QStringLiteral("10"));
    EXPECT_EQ(asked.value("woId").toVariant().toLongLong(), kMember);
    ASSERT_EQ(page->array().size(), 10);
    for (const auto& member : page->array())
        EXPECT_TRUE(member->ifFriend);
    EXPECT_EQ(page->poFriendView()->contentInset().top, 64);
    EXPECT_EQ(page->poFriendView()->rectForRowAtIndexPath(IndexPath::forRow(0, 0)).height(), 100);

    // A ticked row shows "poboUnTaBut" and an unticked one "poboTaBut"; the tap has to change both
    // the picture and ifFriend, because the follow request is built from the members still ticked.
    for (int row : {1, 3}) {
        RecomFriendInfoCell* cell = cellAt(page, row);
        ASSERT_TRUE(cell) << row;
        EXPECT_EQ(cell->poboBut()->imageForState(ControlStateNormal), Image::named(QStringLiteral("poboUnTaBut")));
        tap(cell->poboBut());
        EXPECT_EQ(cell->poboBut()->imageForState(ControlStateNormal), Image::named(QStringLiteral("poboTaBut")));
        EXPECT_FALSE(page->array().at(row)->ifFriend);
    }
    // The ids are gathered in list order from rows 0, 2 and 4 to 9, which makes eight. Comparing
    // the joined string therefore checks the order and the commas as well as the choice of
    // members.
    QStringList expected;
    for (int i = 0; i < 10; ++i)
        if (i != 1 && i != 3)
            expected << page->array().at(i)->woID.toString();
    tapTick(page);
    ASSERT_TRUE(waitForRequest(QStringLiteral("friend/addFriends")));
    const QJsonObject follow = sent(QStringLiteral("friend/addFriends")).last().business;
    EXPECT_EQ(follow.value("friendWoIds").toString(), expected.join(QLatin1Char(',')));
    EXPECT_EQ(follow.value("woId").toVariant().toLongLong(), kMember);
    ASSERT_TRUE(waitFor([&] { return m_announced == 1; }));
    EXPECT_EQ(m_asker.calls, 1); // the gate's feature is called back
}

TEST_F(Recommended, PicturesLineUpAndAReusedRowDropsThePreviousOnes)
{
    RecomFriendController* page = open();
    ASSERT_TRUE(page);
    // -1 means not found. The scan keeps the first member with exactly five pictures and the first
    // with fewer, and the two assertions below stop the test if the demo list lacks either kind.
    int five = -1, fewer = -1;
    for (int i = 0; i < page->array().size(); ++i) {
        if (page->array().at(i)->picArray.size() == 5 && five < 0)
            five = i;
        if (page->array().at(i)->picArray.size() < 5 && fewer < 0)
            fewer = i;
    }
    ASSERT_GE(five, 0);
    ASSERT_GE(fewer, 0);
    // This cell is made outside the table, so no table reuses or frees it, and the test deletes it
    // at the end.
    RecomFriendInfoCell* cell = RecomFriendInfoCell::create();
    cell->configWithDictionaryEntity(page->array().at(five), IndexPath::forRow(five, 0));
    QList<qreal> xs;
    for (ImageView* picture : cell->friendheadImageArray()) {
        xs << picture->frame().x();
        EXPECT_EQ(picture->frame().y(), 60);
        EXPECT_EQ(picture->frame().size(), QSizeF(25, 25));
        EXPECT_EQ(picture->superview(), cell->contentView());
    }
    // Each picture is 25 wide with a gap of 5, so the left edges advance by 30 from 100: the fifth
    // stands at 100 + 4 * 30 = 220.
    EXPECT_EQ(xs, (QList<qreal>{100, 130, 160, 190, 220}));
    EXPECT_EQ(cell->headImage()->cornerRadius(), 35);
    // Reused for another member: only that member's pictures remain.
    cell->configWithDictionaryEntity(page->array().at(fewer), IndexPath::forRow(fewer, 0));
    // The event loop runs before counting, so that a removal put off by the cell has been carried
    // out.
    spin(20);
    EXPECT_EQ(cell->friendheadImageArray().size(), page->array().at(fewer)->picArray.size());
    // The content view is counted by object name as well as the array: a picture dropped from the
    // array but left on the view would show up here.
    int shown = 0;
    for (View* v : cell->contentView()->subviews())
        shown += v->objectName() == QStringLiteral("friendheadImage") ? 1 : 0;
    EXPECT_EQ(shown, page->array().at(fewer)->picArray.size());
    EXPECT_EQ(cell->petName()->text(), page->array().at(fewer)->name);
    EXPECT_TRUE(cell->raceLab()->text().startsWith(page->array().at(fewer)->family + QStringLiteral(" | ")));
    delete cell;
}

TEST_F(Recommended, RepliesWithoutAListLeaveAnEmptyOrHiddenTable)
{
    // Code 0 without "poboList": an empty table, shown.
    service().enqueue(QStringLiteral("pobo/poboList"), fixture::Reply::code(0));
    RecomFriendController* page = open();
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->array().isEmpty());
    EXPECT_EQ(page->poFriendView()->numberOfRowsInSection(0), 0);
    loginStack()->popViewController(false);

    // A "poboList" that is no list: nothing to show.
    service().enqueue(QStringLiteral("pobo/poboList"), fixture::Reply::code(0, QString(), {{"poboList", "oops"}}));
    // The list never becomes visible for this reply, so waiting for the table would time out;
    // open(false) waits for the request to finish.
    page = open(false);
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->poFriendView()->isHidden());
    loginStack()->popViewController(false);

    // A refusal: the table stays hidden, and the tick still ends sign-up,
    // without any member to follow.
    service().enqueue(QStringLiteral("pobo/poboList"), fixture::Reply::code(5, QStringLiteral("没有推荐")));
    page = open(false);
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->poFriendView()->isHidden());
    tapTick(page);
    ASSERT_TRUE(waitForRequest(QStringLiteral("friend/addFriends")));
    // With nobody to follow the key is left out altogether, which differs from sending it with an
    // empty string.
    EXPECT_FALSE(sent(QStringLiteral("friend/addFriends")).last().business.contains("friendWoIds"));
    EXPECT_TRUE(waitFor([&] { return m_announced == 1; }));
}

TEST_F(Recommended, TheFollowAllGoesOnceAndAgainOnlyAfterAFailure)
{
    RecomFriendController* page = open();
    ASSERT_TRUE(page);
    // The page may be deleted when the login stack closes; the QPointer then turns null, and the
    // late tap below is skipped.
    const QPointer<RecomFriendController> guard(page); // the announcement closes the login screens
    service().enqueue(QStringLiteral("friend/addFriends"), fixture::Reply::dropConnection());
    tapTick(page);
    tapTick(page); // while the first is pending
    ASSERT_TRUE(waitFor([&] { return page->addFriendsRequest() && page->addFriendsRequest()->isFinished(); }));
    // Time for a second request or an early announcement to appear, since the checks that follow
    // are about things that must not happen.
    spin(100);
    EXPECT_EQ(service().requestCount(QStringLiteral("friend/addFriends")), 1);
    EXPECT_EQ(m_announced, 0);
    // After the failure the member may try again; a refusal still ends sign-up.
    service().enqueue(QStringLiteral("friend/addFriends"), fixture::Reply::code(9, QStringLiteral("关注失败")));
    tapTick(page);
    tapTick(page);
    ASSERT_TRUE(waitFor([&] { return m_announced == 1; }));
    // The login screens close on the announcement; a late tap changes nothing.
    if (guard)
        guard->rightButtonTapAction();
    spin(200);
    // Two requests for four ticks and a late call: one that was dropped and one that was refused.
    // Each pair of taps counts once because the second falls while the first is pending.
    EXPECT_EQ(service().requestCount(QStringLiteral("friend/addFriends")), 2);
    EXPECT_EQ(m_announced, 1);
    EXPECT_EQ(m_asker.calls, 1);
}

} // namespace
