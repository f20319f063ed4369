/*
 * Checks the coin-detail model from input to effect: how service words map to kind and period
 * numbers, how a service reply or a stored text becomes a detail, and how that detail plans its
 * own reset. Most tests build a VBMyCoinDetail from the fixture reply read by serviceDetail(),
 * then look at the object and at what it did to the session, the prompts and the scheduler.
 * CoreSessionTest resets those three around each test. A ManualClock stands in for time wherever a
 * moment is compared.
 */
#include "CoreServiceTest.h"

#include <QFile>

using D = VBHisCoinDetail;

namespace {

class CoinModelTest : public CoreSessionTest {};

// Returns the reply's "data" map. EXPECT_TRUE does not stop the caller, so a missing fixture shows
// up as this failure followed by failures on the values read from it.
QVariantMap serviceDetail()
{
    QFile f(QStringLiteral(BOBOWO_FIXTURE_DIR) + "/service/uscore/current.json");
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return platform::mapFor(platform::readJson(f.readAll()).toMap(), "data");
}

TEST_F(CoinModelTest, KindsAndPeriodsFromTheirWords)
{
    // Kind 9 has no word here. Matching is exact and case-sensitive: "LOGIN", an empty text and a
    // null one give 0, the value for an unknown kind.
    const QList<QPair<QString, int>> kinds = {
        {"login", 1},          {"duration", 2},    {"bljnrrelease", 3}, {"picrelease", 4},  {"topicrelease", 5},
        {"piccomment", 6},     {"picpraise", 7},   {"picshare", 8},     {"followuser", 10}, {"groupfollow", 11},
        {"darenshow", 12},     {"regist", 13},     {"awards", 14},      {"picviolate", 15}, {"topiccomment", 16},
        {"helprelease", 17},   {"", 0},            {"LOGIN", 0},        {QString(), 0}};
    for (const auto& [word, kind] : kinds)
        EXPECT_EQ(VBCoinDetailItem::goldTypeFromString(word), kind) << word.toStdString();
    const QList<QPair<QString, int>> periods = {{"day", 1}, {"month", 2}, {"time", 3}, {"all", 4}, {"week", 0}, {"", 0}};
    for (const auto& [word, period] : periods)
        EXPECT_EQ(VBCoinDetailItem::validPeriodFromString(word), period) << word.toStdString();
    // itemForKind() turns the service's number into an index of the items; ItemCount, one past the
    // last index, answers for a kind without an item.
    EXPECT_EQ(D::itemForKind(11), D::GroupJoin);
    EXPECT_EQ(D::itemForKind(16), D::PostComment);
    EXPECT_EQ(D::itemForKind(15), D::ItemCount); // "picviolate" has no item
}

TEST_F(CoinModelTest, DetailFromTheServiceSetsBalanceAndSchedulesTheReset)
{
    // The login comes first because building the detail also writes the coin total, 1280, into the
    // session member's score.
    logIn(demoMember(10086));
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
    platform::ManualClock clock(now);
    auto d = VBMyCoinDetail::objectFromCurrentDetailDictionary(serviceDetail());
    ASSERT_TRUE(d->groupJoin());
    EXPECT_EQ(d->groupJoin()->type, 11);
    EXPECT_EQ(d->groupJoin()->once, 2);
    EXPECT_EQ(d->postComment()->type, 16);
    EXPECT_EQ(d->followUser()->score(), 3);
    EXPECT_EQ(d->followUser()->coinDesc, QStringLiteral("关注啵友"));
    EXPECT_EQ(d->onStarShow()->period, 2);
    EXPECT_EQ(d->coinTotal, 1280);
    EXPECT_EQ(d->userName, QStringLiteral("旺财"));
    // Today's coins leave out the star show, registration and special awards.
    EXPECT_EQ(d->currentCoinSevenItemsTotalCount(), 5 + 0 + 4 + 6 + 0 + 2 + 9 + 0 + 3 + 0 + 1 + 0);
    EXPECT_EQ(VovePortal::share().user()->score(), 1280);
    EXPECT_EQ(d->expiredTime(), 43200);
    // Planning the reset first cancels what was pending, hence one cancel and one entry. The
    // ASSERT keeps scheduled[0] below from reading an empty list.
    ASSERT_EQ(m_scheduler->scheduled.size(), 1);
    EXPECT_EQ(m_scheduler->cancelCount, 1);
    EXPECT_EQ(m_scheduler->scheduled[0].first, now.addSecs(43200));
    EXPECT_EQ(m_scheduler->scheduled[0].second.value("LocalNoteType").toString(), "UserCoinTimeExpired");
    EXPECT_EQ(d->description(), "5");

    // Another member's detail leaves the session alone.
    auto his = VBHisCoinDetail::objectFromCurrentDetailDictionary(serviceDetail());
    EXPECT_EQ(his->coinTotal, 1280);
    EXPECT_EQ(m_scheduler->scheduled.size(), 1);
}

TEST_F(CoinModelTest, NoDurationSchedulesNothingAndLeavesNotificationsAlone)
{
    // A missing duration and a duration of 0 are treated alike. cancelCount must stay 0 too: the
    // cancel is part of planning a reset, and running it here would drop notifications already
    // pending.
    QVariantMap doc = serviceDetail();
    doc.remove("duration");
    VBMyCoinDetail::objectFromCurrentDetailDictionary(doc);
    doc.insert("duration", 0);
    VBMyCoinDetail::objectFromCurrentDetailDictionary(doc);
    EXPECT_EQ(m_scheduler->cancelCount, 0);
    EXPECT_TRUE(m_scheduler->scheduled.isEmpty());
}

TEST_F(CoinModelTest, CapHintOnlyWhenAHintKindStepsOntoItsCapWhileLoggedIn)
{
    struct Case {
        D::Item item;
        int from, to, limit;
        bool loggedIn;
        bool hint;
    };
    // From 4 to 5 with a limit of 5 hints. 0 to 5 does not, though 1 to 6 with a limit of 6 does,
    // so the size of the step is no bar but a start from 0 is. Staying at 5, stopping at 4, and
    // the Login and Online kinds give no hint either.
    const Case cases[] = {
        {D::PicPraise, 4, 5, 5, true, true},   {D::PicPraise, 0, 5, 5, true, false},
        {D::PicPraise, 5, 5, 5, true, false},  {D::PicPraise, 4, 5, 5, false, false},
        {D::PicPraise, 3, 4, 5, true, false},  {D::Login, 4, 5, 5, true, false},
        {D::Online, 4, 5, 5, true, false},     {D::HelpPublish, 9, 10, 10, true, true},
        {D::GroupJoin, 1, 6, 6, true, true},
    };
    for (const Case& c : cases) {
        m_prompts->shown.clear();
        VovePortal::share().setUser(c.loggedIn ? demoMember(1) : nullptr);
        auto d = detailWith(c.item, c.from, 1, c.limit);
        d->item(c.item)->setScore(c.to);
        EXPECT_EQ(d->item(c.item)->score(), c.to);
        const QString expected = QStringLiteral("hint:%1").arg(d->item(c.item)->type);
        EXPECT_EQ(m_prompts->shown.contains(expected), c.hint) << int(c.item) << " " << c.from << "->" << c.to;
    }
}

TEST_F(CoinModelTest, ResetEmptiesItemsAndKeepsTotal)
{
    auto d = VBMyCoinDetail::objectFromCurrentDetailDictionary(serviceDetail());
    d->reset();
    EXPECT_EQ(d->expiredTime(), -1);
    EXPECT_FALSE(d->expiredDate().isValid());
    EXPECT_EQ(d->coinTotal, 1280);
    // The items stay as objects with their fields emptied; a detail restored from unreadable text
    // has null items instead.
    for (int i = 0; i < D::ItemCount; ++i) {
        auto item = d->item(D::Item(i));
        ASSERT_TRUE(item);
        EXPECT_EQ(item->score(), 0);
        EXPECT_EQ(item->once, 0);
        EXPECT_EQ(item->limit, 0);
        EXPECT_TRUE(item->coinDesc.isNull());
    }
    // Logout clears scores only.
    auto e = VBMyCoinDetail::objectFromCurrentDetailDictionary(serviceDetail());
    e->cleanUserScore();
    EXPECT_EQ(e->picPraise()->score(), 0);
    EXPECT_EQ(e->picPraise()->limit, 10);
}

TEST_F(CoinModelTest, StoredFormRoundTripsAndLeavesOutMissingParts)
{
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
    platform::ManualClock clock(now);
    auto d = VBMyCoinDetail::objectFromCurrentDetailDictionary(serviceDetail());
    d->userName = QString();
    d->setItem(D::SpecialAwards, nullptr);
    const QString text = d->jsonString();
    const QVariantMap stored = platform::readJson(text.toUtf8()).toMap();
    EXPECT_FALSE(stored.contains("userName"));
    EXPECT_FALSE(stored.contains("specialAwards"));
    EXPECT_EQ(platform::toInteger(stored.value("expiredTime")), 43200);
    EXPECT_TRUE(stored.value("followUser").toString().contains("\"BN_KEY_CLASS_NAME\":\"VBCoinDetailItem\""));

    // The recorders are emptied so that what follows is due to the restore alone, and a member is
    // logged in because without one a cap hint could not appear anyway.
    m_scheduler->scheduled.clear();
    m_prompts->shown.clear();
    logIn(demoMember(1));
    auto back = VBMyCoinDetail::myCoinDetailFromJsonString(text);
    EXPECT_TRUE(back->userName.isNull());
    EXPECT_FALSE(back->specialAwards());
    EXPECT_EQ(back->followUser()->score(), 3);
    EXPECT_EQ(back->followUser()->once, 1);
    EXPECT_EQ(back->followUser()->coinDesc, QStringLiteral("关注啵友"));
    EXPECT_EQ(back->coinTotal, 1280);
    EXPECT_TRUE(m_prompts->shown.isEmpty()); // restoring never shows the cap hint
    // The reset keeps its moment, not its remaining time.
    ASSERT_EQ(m_scheduler->scheduled.size(), 1);
    EXPECT_EQ(m_scheduler->scheduled[0].first, now.addSecs(43200));
}

TEST_F(CoinModelTest, RestoreAfterTheResetTimeResetsAtOnce)
{
    const QDateTime saved = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
    platform::ManualClock clock(saved);
    const QString text = VBMyCoinDetail::objectFromCurrentDetailDictionary(serviceDetail())->jsonString();

    // An hour later the reset (12 h away) is still ahead, at the same moment.
    clock.setNow(saved.addSecs(3600));
    // Leaves just the restore's own entry to count. It must be at the saved moment, 12 h after
    // saving, of which 43200 - 3600 = 39600 s are left.
    m_scheduler->scheduled.clear();
    auto later = VBMyCoinDetail::myCoinDetailFromJsonString(text);
    EXPECT_EQ(later->picPraise()->score(), 9);
    ASSERT_EQ(m_scheduler->scheduled.size(), 1);
    EXPECT_EQ(m_scheduler->scheduled[0].first, saved.addSecs(43200));
    EXPECT_EQ(later->expiredTime(), 43200 - 3600);

    // A day later it has passed: the items are reset at once.
    clock.setNow(saved.addSecs(86400));
    m_scheduler->scheduled.clear();
    auto nextDay = VBMyCoinDetail::myCoinDetailFromJsonString(text);
    // 86400 s is past the moment at 43200 s, so the restore resets in place and plans nothing,
    // while the coin total is kept.
    EXPECT_EQ(nextDay->picPraise()->score(), 0);
    EXPECT_EQ(nextDay->picPraise()->limit, 0);
    EXPECT_EQ(nextDay->expiredTime(), -1);
    EXPECT_EQ(nextDay->coinTotal, 1280);
    EXPECT_TRUE(m_scheduler->scheduled.isEmpty());
}

TEST_F(CoinModelTest, TextThatIsNotJsonRestoresAsEmptyDetail)
{
    auto d = VBMyCoinDetail::myCoinDetailFromJsonString("不是JSON{");
    for (int i = 0; i < D::ItemCount; ++i)
        EXPECT_FALSE(d->item(D::Item(i)));
    EXPECT_EQ(d->coinTotal, 0);
    EXPECT_TRUE(m_scheduler->scheduled.isEmpty());
}

TEST_F(CoinModelTest, ResetNotificationFiresAndResetsTheSessionDetail)
{
    platform::ManualClock clock;
    // Without a recorder the built-in delivery is used, and it follows the ManualClock.
    setLocalNotificationScheduler(nullptr); // the in-process delivery
    VBMyCoinDetail::installResetHandler();
    logIn(demoMember(1));
    auto d = detailWith(D::FollowUser, 3, 1, 10);
    // The handler finds its detail through the session, so d must be the current one to be reset.
    VovePortal::share().setCurrentCoinDetail(d);
    d->setExpiredTime(3600);
    EXPECT_EQ(d->expiredDate(), platform::Clock::now().addSecs(3600));
    clock.advanceSeconds(3599);
    EXPECT_EQ(d->followUser()->score(), 3);
    clock.advanceSeconds(1);
    EXPECT_EQ(d->followUser()->score(), 0);
    EXPECT_EQ(d->followUser()->limit, 0);
    EXPECT_EQ(d->expiredTime(), -1);

    // Scheduling again replaces the earlier notification: only the last fires.
    int delivered = 0;
    // This handler replaces the resetting one and holds a reference to delivered, so
    // installResetHandler() has to take its place before the test returns.
    setLocalNotificationDeliveryHandler([&](const QVariantMap& info) {
        EXPECT_EQ(info.value("LocalNoteType").toString(), "UserCoinTimeExpired");
        ++delivered;
    });
    d->setExpiredTime(10);
    d->setExpiredTime(20);
    // 15 s passes the replaced moment at 10 s; 5 more reach the one at 20 s.
    clock.advanceSeconds(15);
    EXPECT_EQ(delivered, 0);
    clock.advanceSeconds(5);
    EXPECT_EQ(delivered, 1);
    clock.advanceSeconds(60);
    EXPECT_EQ(delivered, 1);
    VBMyCoinDetail::installResetHandler();
}

} // namespace
