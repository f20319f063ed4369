// The settings container, its two pages, the "其他" rows and logout, driven
// in the side bar's settings stack against the fixture service.
#include "accounts/settings/SettingsOtherRows.h"
#include "app/AppScreens.h"
#include "core/shell/ImageCache.h"
#include "core/shell/ShellOverlay.h"
#include "core/shell/VBUtility.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/screens/Application.h"
#include "platform/vendors/SinaWeibo.h"
#include "accounts/login/SinaWeiboSession.h"
#include "core/session/PropertyList.h"
#include "platform/foundation/SecretStore.h"
#include "platform/foundation/Values.h"
#include "tests/accounts_settings/SettingsTestSupport.h"
#include "tests/support/WheelSupport.h"

#include <QFile>

using namespace platform;
using testing_support::waitFor;

namespace {

// The search covers the whole tree below the app window and yields an empty list when there is no
// window yet. An answered tip can stay in that tree until events run, so tests that raise a second
// tip take last() instead of first().
QList<VBPoboOperateTipsView*> operateTips()
{
    QList<VBPoboOperateTipsView*> out;
    if (auto* window = DataCenter::appWindow())
        out = window->findChildren<VBPoboOperateTipsView*>();
    return out;
}

// Same search for the one-way tips, which the update check raises when there is no newer version.
// The list is built anew on each call, so waitFor can poll it.
QList<VBPoboTipsView*> plainTips()
{
    QList<VBPoboTipsView*> out;
    if (auto* window = DataCenter::appWindow())
        out = window->findChildren<VBPoboTipsView*>();
    return out;
}

} // namespace

TEST_F(SettingsTest, PageFollowsTheLoginStateOnEveryAppearance)
{
    ASSERT_TRUE(settings());
    showSettings();
    EXPECT_EQ(sideIndex(), VBSideBarVC::sideTabIndex_Setting);
    // Both accessors return null when the container is missing, and the pages are dereferenced
    // from here on, so the test must stop instead of going on.
    ASSERT_TRUE(loginPage() && noLoginPage());
    EXPECT_EQ(settings()->navigationItem()->title(), QStringLiteral("设置"));
    EXPECT_FALSE(noLoginPage()->view()->isHidden());
    EXPECT_TRUE(loginPage()->view()->isHidden());
    shot(QStringLiteral("settings-logged-out-568"));

    // A login made elsewhere shows the member's page at the next appearance, at its top.
    logInStored(profileMember(7));
    // Moving the page away from its top first gives the later check a meaning: the offset can only
    // be back at -64 if the appearance reset it. The resting top is -64, not 0.
    loginPage()->tableView()->setContentOffset(QPointF(0, 200));
    showSettings();
    EXPECT_TRUE(noLoginPage()->view()->isHidden());
    EXPECT_FALSE(loginPage()->view()->isHidden());
    ASSERT_TRUE(waitFor([&] { return loginPage()->tableView()->contentOffset() == QPointF(0, -64); }));
    EXPECT_EQ(loginPage()->namelab()->text(), QStringLiteral("旺财"));
    shot(QStringLiteral("settings-logged-in-568"));

    // The session is dropped directly, without the logout path, so the page change below comes
    // from the next appearance alone.
    VovePortal::share().setUser(nullptr);
    showSettings();
    EXPECT_FALSE(noLoginPage()->view()->isHidden());
    EXPECT_TRUE(loginPage()->view()->isHidden());
}

// Wheel notches and a touchpad swipe sent to the window over the member's
// settings page scroll it, and stop at its top and bottom.
TEST_F(SettingsTest, TheWheelScrollsThePageBetweenItsEnds)
{
    logInStored(profileMember(7));
    showSettings();
    ScrollView* table = loginPage()->tableView();
    // The page must have settled at its top first, because the offsets expected below are counted
    // from -64.
    ASSERT_TRUE(waitFor([&] { return table->contentOffset() == QPointF(0, -64); }));
    const QPointF over(160, 300);
    // Two notches need 80 points of travel. On a shorter page the offset would stop at the end,
    // and the next check would fail for a reason unrelated to the wheel.
    ASSERT_GT(table->maximumContentOffset().y(), -64 + 80) << "a page long enough to scroll";

    // Two notches down move the page 80 points, 40 for each, so it ends at -64 + 80 = 16. The
    // offset is polled because the movement need not be finished when the helper returns.
    testing_support::wheelNotches(m_window.get(), over, 2);
    EXPECT_TRUE(waitFor([&] { return table->contentOffset() == QPointF(0, -64 + 80); }, 3000))
        << table->contentOffset().y();
    // 2000 points is meant to overshoot the page, so the offset has to stop exactly at the
    // maximum. It is read without waiting, so the swipe must have taken full effect by the time
    // the helper returns.
    testing_support::touchpadSwipe(m_window.get(), over, QPointF(0, 2000));
    EXPECT_EQ(table->contentOffset(), table->maximumContentOffset());
    // At 40 points a notch this asks for 4000 points upwards, so the page must stop at -64 and not
    // run past it.
    testing_support::wheelNotches(m_window.get(), over, -100);
    EXPECT_TRUE(waitFor([&] { return table->contentOffset() == QPointF(0, -64); }, 3000))
        << table->contentOffset().y();
}

TEST_F(SettingsTest, NotLoggedInPageInvitesToLogIn)
{
    showSettings();
    NoLoginSettingVC* page = noLoginPage();
    EXPECT_EQ(page->tableView()->numberOfSections(), 2);
    EXPECT_EQ(page->tableView()->numberOfRowsInSection(1), 6);
    EXPECT_EQ(page->tableView()->rectForRowAtIndexPath(IndexPath::forRow(0, 0)).height(), 150);
    EXPECT_EQ(page->tableView()->rectForRowAtIndexPath(IndexPath::forRow(2, 1)).height(), 45);
    // List indexes equal row numbers. Index 4 only keeps the last entry in line with row 5 and is
    // not compared, since the loop leaves row 4 out.
    const QStringList texts = {"做得不错，鼓励一下", "做得不好，吐槽一下", "应用推荐", "新版本检测", "", "免责声明"};
    for (int row : {0, 1, 2, 3, 5})
        EXPECT_EQ(rowText(page, 1, row), texts[row]) << row;
    ASSERT_TRUE(page->loginButton());
    EXPECT_EQ(page->loginButton()->frame(), QRectF(20, 176, 280, 35));
    EXPECT_EQ(page->headImg()->frame(), QRectF(104, 50, 111, 111));
    // The row under "点击登录" opens the login gate; the login brings the member's page.
    page->didSelectRowAtIndexPath(page->tableView(), IndexPath::forRow(0, 0));
    EXPECT_EQ(m_presenter->presented, 1);
    // The user is set before the callback runs, the order of a finished login. No further
    // appearance is requested, so the callback itself must bring up the member's page.
    VovePortal::share().setUser(profileMember(7));
    VovePortal::share().loginCallback().invoke(QVariant());
    EXPECT_FALSE(loginPage()->view()->isHidden());
}

TEST_F(SettingsTest, CacheRowCountsThenShowsTheSizeAndClearingEmptiesTheFolder)
{
    // The folder has to exist before the file is opened, as QFile does not create missing
    // directories.
    VBUtility::createImageCacheDirectoryIfNotExists();
    const QString folder = VBUtility::imageCacheDirectory();
    QFile file(folder + QStringLiteral("/cached-picture"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // With 3000 bytes in the folder the size text cannot be the one for an empty cache, which is
    // checked further down.
    file.write(QByteArray(3000, 'x'));
    file.close();

    logInStored(profileMember(7));
    // No count yet: the row says it is counting.
    DataCenter::singleton().setImageCacheSize(QString());
    showSettings();
    LoginedSettingVC* page = loginPage();
    // A null size string means "not counted yet". The appearance starts the count, and the string
    // turning non-null marks its end.
    ASSERT_TRUE(waitFor([] { return !DataCenter::singleton().imageCacheSize().isNull(); }));
    testing_support::spin(50);
    EXPECT_EQ(rowText(page, 2, SettingsOtherRows::ClearCache), QStringLiteral("清除缓存(%1)").arg(VBUtility::imageCacheSizeString()));
    EXPECT_NE(VBUtility::imageCacheSizeString(), QStringLiteral("已清空"));
    // rowText asks the data source for the cell again instead of reading one on screen, so going
    // back to null is enough to bring back the counting text without another appearance.
    DataCenter::singleton().setImageCacheSize(QString());
    EXPECT_EQ(rowText(page, 2, SettingsOtherRows::ClearCache), QStringLiteral("清除缓存(正在计算中...)"));

    ManualClock holdPrompts; // a slow run must still find the one-second prompts up
    // IndexPath::forRow takes the row first and the section second, the reverse of rowText.
    // Swapping the two would tap another row without a compile error.
    page->didSelectRowAtIndexPath(page->tableView(), IndexPath::forRow(SettingsOtherRows::ClearCache, 2));
    EXPECT_EQ(promptText(), QStringLiteral("正在清除，请稍后..."));
    // The clearing finishes later than the tap, and the second prompt is its end signal. The file
    // and the row text may only be checked after it.
    ASSERT_TRUE(waitFor([] { return promptText() == QStringLiteral("清除完毕喽~"); }));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/cached-picture")));
    EXPECT_EQ(rowText(page, 2, SettingsOtherRows::ClearCache), QStringLiteral("清除缓存(已清空)"));
}

TEST_F(SettingsTest, OnlyTheLatestUpdateReplyCountsAndOnlyWebAddressesOpen)
{
    Application app;
    QList<QUrl> opened;
    // The opener records each address and reports success, so no browser starts and the test can
    // count what would have been opened.
    app.setExternalURLOpener([&](const QUrl& url) {
        opened << url;
        return true;
    });
    app.setOwnURLSchemes({QStringLiteral("bobowo")});
    logInStored(profileMember(7));
    showSettings();
    LoginedSettingVC* page = loginPage();

    // The first (late) reply offers an update; the second says up to date: only it counts.
    service().enqueue(QStringLiteral("mobile/mobileLogin"),
                      fixture::Reply::code(0, QString(), QJsonObject{{"upgProduct", 1}, {"upgAddress", "https://a.example/old"}})
                          .withDelay(400));
    service().enqueue(QStringLiteral("mobile/mobileLogin"), fixture::Reply::code(0, QString(), QJsonObject{{"upgProduct", 0}}));
    // Both taps come before any events run, so two requests are under way together. The first
    // takes the reply delayed by 400 ms and the second the immediate one, which makes the older
    // answer arrive last.
    page->didSelectRowAtIndexPath(page->tableView(), IndexPath::forRow(SettingsOtherRows::Update, 2));
    page->didSelectRowAtIndexPath(page->tableView(), IndexPath::forRow(SettingsOtherRows::Update, 2));
    ASSERT_TRUE(waitFor([] { return !plainTips().isEmpty(); }));
    EXPECT_EQ(plainTips().first()->text(), QStringLiteral("已经是最新版本啦~"));
    // 600 ms outlasts the 400 ms delay, so the late reply has come in by now. No question tip
    // means that its offer of an update was dropped.
    testing_support::spin(600);
    EXPECT_TRUE(operateTips().isEmpty());
    // The tip is taken down by hand so that it does not stay over the page during the cases below.
    ShellOverlay::removeAndRelease(plainTips().first());

    // A newer version: the tip's "确定" opens the address only when it is a web address.
    struct Case {
        const char* address;
        bool opens;
    };
    for (const Case c : {Case{"bobowo://timeline", false}, Case{"javascript:alert(1)", false}, Case{"ftp://x.example/a", false},
                         Case{"https://dl.example/bobowo.deb", true}}) {
        // Emptied on every pass, so the size checked below counts the openings of this address
        // alone.
        opened.clear();
        service().enqueue(QStringLiteral("mobile/mobileLogin"),
                          fixture::Reply::code(0, QString(), QJsonObject{{"upgProduct", 1}, {"upgAddress", c.address}}));
        page->didSelectRowAtIndexPath(page->tableView(), IndexPath::forRow(SettingsOtherRows::Update, 2));
        ASSERT_TRUE(waitFor([] { return !operateTips().isEmpty(); })) << c.address;
        VBPoboOperateTipsView* tip = operateTips().first();
        EXPECT_EQ(tip->text(), QStringLiteral("发现新版本，更新一下吧~"));
        // The tag tells which question the page has asked: 1 here for an update, 2 for a logout
        // with several accounts and 3 for a logout of the only one.
        EXPECT_EQ(page->tipsTag(), 1);
        tip->rightButtonAction();
        EXPECT_EQ(opened.size(), c.opens ? 1 : 0) << c.address;
        if (c.opens) {
            EXPECT_EQ(opened.first(), QUrl(QString::fromLatin1(c.address)));
        }
        // Gives the answered tip time to leave the window. If it stayed, the next pass would stop
        // waiting at once and take the old tip from first().
        testing_support::spin(20);
    }
    // The rating row opens the store's web address.
    opened.clear();
    page->didSelectRowAtIndexPath(page->tableView(), IndexPath::forRow(SettingsOtherRows::Score, 2));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first().scheme(), QStringLiteral("https"));
}

TEST_F(SettingsTest, RowsPushTheirScreensOnTheSettingsStack)
{
    logInStored(profileMember(7));
    showSettings();
    LoginedSettingVC* page = loginPage();
    struct Case {
        int section, row;
        const char* screen;
    };
    for (const Case c : {Case{1, 2, "PushViewController"}, Case{2, 1, "TucaoViewController"},
                         Case{2, 2, "RecommendAppController"}, Case{2, 5, "DisclaimerVC"}, Case{1, 0, "VBAccountManageVC"},
                         Case{1, 3, "AddFreindsVC"}}) {
        page->didSelectRowAtIndexPath(page->tableView(), IndexPath::forRow(c.row, c.section));
        // A screen that is not registered must leave the stack at its root page when its row is
        // tapped. The case then ends here, as there is no pushed page to check or pop.
        if (!ScreenRegistry::isRegistered(QString::fromLatin1(c.screen))) {
            EXPECT_EQ(settingsStack()->viewControllers().size(), 1) << c.screen;
            continue;
        }
        ASSERT_EQ(settingsStack()->viewControllers().size(), 2) << c.screen;
        EXPECT_TRUE(ScreenRegistry::isExactly(settingsStack()->topViewController(), c.screen)) << c.screen;
        // The pop runs without animation and events are processed, so each case starts from a
        // stack of one page and the expected size of 2 holds again.
        settingsStack()->popViewController(false);
        QCoreApplication::processEvents();
    }
    // The row lines: every row of a section but its last.
    auto lineHidden = [&](int section, int row) {
        TableViewCell* cell = page->cellForRowAtIndexPath(page->tableView(), IndexPath::forRow(row, section));
        return cell->contentView()->viewWithTag(3)->isHidden();
    };
    // Section 2 ends at row 5 and section 1 at row 3, so those two hide their line, while rows 4
    // and 0 are not last and keep it.
    EXPECT_FALSE(lineHidden(2, 4));
    EXPECT_TRUE(lineHidden(2, 5));
    EXPECT_TRUE(lineHidden(1, 3));
    EXPECT_FALSE(lineHidden(1, 0));
    EXPECT_FALSE(page->shouldHighlightRowAtIndexPath(page->tableView(), IndexPath::forRow(0, 0)));
}

// --- Logout -------------------------------------------------------------------------------

class LogoutTest : public SettingsTest {
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        // m_observer identifies the registration, and the handler captures this. Counting the
        // notes, instead of setting a flag, lets a test tell one logout note from two.
        NotificationCenter::defaultCenter().addObserver(&m_observer, QStringLiteral("NOTE_LOGOUT_COMPLETE"),
                                                        [this](const Notification&) { ++m_logoutNotes; });
        // The shared Sina Weibo client holds a session, stored as a login stores it.
        vendors::SinaWeibo* weibo = vendors::SinaWeibo::shareSinaWeibo();
        weibo->setAccessToken(QStringLiteral("weibo-access"));
        weibo->setRefreshToken(QStringLiteral("weibo-refresh"));
        weibo->setUserID(QStringLiteral("42"));
        // An expiry 30 days ahead keeps the session from counting as expired while the test runs.
        weibo->setExpirationDate(QDateTime::currentDateTimeUtc().addDays(30));
        SinaWeiboSession::storeAuthData(*weibo);
    }
    // Stores A (101), B (102), C (103) and logs in the one given.
    void storeThree(qint64 current)
    {
        // Each login stores a row and becomes the current one, so the wanted member is logged in
        // once more at the end. For 102 the order is 101, 102, 103, 102, which still leaves three
        // rows because the repeated login does not add one.
        for (qint64 id : {101, 102, 103})
            logInStored(profileMember(id));
        logInStored(profileMember(current));
    }
    // Answers the newest question with its right button. An ASSERT that fails in here only leaves
    // this helper, so the calling test goes on to its own checks.
    void confirmLogout()
    {
        showSettings();
        loginPage()->exitButtonPressed();
        ASSERT_FALSE(operateTipsList().isEmpty());
        operateTipsList().last()->rightButtonAction();
    }
    static QList<VBPoboOperateTipsView*> operateTipsList() { return operateTips(); }
    // A failed query is read as an empty list, the same as a table without rows. The ids are
    // sorted so that comparisons do not depend on the order in which the database returns them.
    QList<qint64> storedIds() const
    {
        QList<qint64> ids;
        for (const auto& row : BNDB::selectWhereAs(VBUserStoreEntity()).value_or(QList<std::shared_ptr<VBUserStoreEntity>>()))
            ids << row->woID().toLongLong();
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    // Collects every row flagged as current instead of stopping at the first, so two flagged rows
    // would show up as a mismatch. An empty list means that no account is current.
    static QList<qint64> currentIds()
    {
        QList<qint64> ids;
        for (const auto& row : BNDB::selectWhereAs(VBUserStoreEntity()).value_or(QList<std::shared_ptr<VBUserStoreEntity>>()))
            if (platform::toBool(row->isCurrentUser()))
                ids << row->woID().toLongLong();
        return ids;
    }
    // The session token the secret store holds for a member (null for none).
    static QString storedToken(qint64 id)
    {
        return SecretStore::secret(secretKey(VBUser::staticClassInfo(), QStringLiteral("token"), QString::number(id)));
    }
    // True only when both tokens and the stored auth data are gone. Its negation therefore says
    // that at least one of the three is left, not that all are.
    static bool weiboSecretsGone()
    {
        return SecretStore::secret(QString::fromLatin1(SinaWeiboSession::kAccessTokenSecret)).isNull()
               && SecretStore::secret(QString::fromLatin1(SinaWeiboSession::kRefreshTokenSecret)).isNull()
               && !UserDefaults::standard().objectForKey(QString::fromLatin1(SinaWeiboSession::kAuthDataKey)).isValid();
    }
    // Returns 0 when nobody is logged in, so a wait for a given id can keep polling while there is
    // no session.
    static qint64 sessionId()
    {
        const auto user = VovePortal::share().user();
        return user ? user->woid().toLongLong() : 0;
    }
    QObject m_observer;
    int m_logoutNotes = 0;
};

TEST_F(LogoutTest, TheOnlyAccountEndsOnTheNotLoggedInPage)
{
    logInStored(profileMember(7));
    ASSERT_EQ(storedToken(7), QStringLiteral("tok-7"));
    ASSERT_FALSE(weiboSecretsGone());
    showSettings();
    // The extra page makes the later stack size of 1 meaningful: logging out has to take the
    // settings stack back to its root.
    settingsStack()->pushViewController(ScreenRegistry::create(QStringLiteral("DisclaimerVC")), false);
    loginPage()->exitButtonPressed();
    ASSERT_EQ(operateTips().size(), 1);
    EXPECT_EQ(operateTips().first()->text(), QStringLiteral("确定要退出此账号吗?"));
    EXPECT_EQ(loginPage()->tipsTag(), 3);
    // "取消" changes nothing.
    operateTips().first()->leftButtonAction();
    EXPECT_TRUE(VovePortal::share().isLogin());
    EXPECT_EQ(storedRowCount(), 1);
    EXPECT_EQ(storedToken(7), QStringLiteral("tok-7"));
    EXPECT_FALSE(weiboSecretsGone());

    loginPage()->exitButtonPressed();
    // last() picks the second question even if the cancelled one is still in the window.
    operateTips().last()->rightButtonAction();
    EXPECT_FALSE(VovePortal::share().isLogin());
    EXPECT_EQ(storedRowCount(), 0);
    EXPECT_TRUE(storedToken(7).isNull());
    EXPECT_TRUE(weiboSecretsGone());
    EXPECT_EQ(m_logoutNotes, 1);
    EXPECT_EQ(settingsStack()->viewControllers().size(), 1);
    EXPECT_EQ(sideIndex(), VBSideBarVC::sideTabIndex_Setting);
    EXPECT_FALSE(noLoginPage()->view()->isHidden());
    // The running client must be logged out too, not just its stored tokens, or it would go on
    // holding the old session in memory.
    EXPECT_FALSE(vendors::SinaWeibo::shareSinaWeibo()->isLoggedIn());
}

TEST_F(LogoutTest, OneOfSeveralGoesAtOnceAndSwitchesToTheNextAccount)
{
    struct Case {
        qint64 current, next;
    };
    // The next account follows in id order and wraps at the end: after 102 comes 103, and after
    // 103, the last, comes 101.
    for (const Case c : {Case{102, 103}, Case{103, 101}}) {
        // The pass before left only two rows, so the table is cleared to start each case from the
        // same three accounts.
        for (qint64 id : {101, 102, 103})
            VBUserStoreEntity::deleteStoredAccount(id);
        storeThree(c.current);
        SinaWeiboSession::storeAuthData(*vendors::SinaWeibo::shareSinaWeibo());
        m_logoutNotes = 0;
        // The number of requests so far is also the zero-based index of the next one, so
        // value(checks) further down finds the check sent in this pass.
        const int checks = service().requestCount(QStringLiteral("user/ifLogined"));
        // The 400 ms delay keeps the check open long enough to look at the state between the
        // confirmation and the switch.
        service().enqueue(QStringLiteral("user/ifLogined"), fixture::Reply::code(0).withDelay(400));

        showSettings();
        loginPage()->exitButtonPressed();
        EXPECT_EQ(operateTips().last()->text(), QStringLiteral("当前为多账号，退出此账号将自动切换到下一个账号"));
        EXPECT_EQ(loginPage()->tipsTag(), 2);
        operateTips().last()->rightButtonAction();
        // Before the check answers: the row, its token and the current flag are
        // gone; the session waits for the check.
        EXPECT_FALSE(storedIds().contains(c.current)) << c.current;
        EXPECT_TRUE(storedToken(c.current).isNull()) << c.current;
        EXPECT_TRUE(currentIds().isEmpty()) << c.current;
        EXPECT_EQ(sessionId(), c.current);
        EXPECT_TRUE(weiboSecretsGone());
        ASSERT_TRUE(waitFor([&] { return sessionId() == c.next; })) << c.current;
        EXPECT_EQ(service().requests(QStringLiteral("user/ifLogined")).value(checks).business.value("woId").toInt(), c.next);
        EXPECT_EQ(storedIds().size(), 2);
        EXPECT_EQ(currentIds(), QList<qint64>{c.next});
        EXPECT_EQ(storedToken(c.next), QStringLiteral("tok-%1").arg(c.next));
        // Switching to another account is not a completed logout, so NOTE_LOGOUT_COMPLETE must not
        // be posted.
        EXPECT_EQ(m_logoutNotes, 0);
    }
}

TEST_F(LogoutTest, ARefusedSwitchEndsAsTheLastAccountWithOneNote)
{
    storeThree(102);
    // A non-zero code refuses the next account's session, so the switch to 103 cannot go through.
    service().enqueue(QStringLiteral("user/ifLogined"), fixture::Reply::code(5, QStringLiteral("过期")));
    confirmLogout();
    ASSERT_TRUE(waitFor([] { return !VovePortal::share().isLogin(); }));
    // Leaves time for a second logout note to turn up, which the count of exactly one would then
    // catch.
    testing_support::spin(100);
    EXPECT_EQ(m_logoutNotes, 1);
    // Only the member who logged out loses the row and the token. The other two accounts stay
    // stored, with 101 keeping its token, but neither becomes current.
    EXPECT_EQ(storedIds(), (QList<qint64>{101, 103}));
    EXPECT_TRUE(currentIds().isEmpty());
    EXPECT_TRUE(storedToken(102).isNull());
    EXPECT_EQ(storedToken(101), QStringLiteral("tok-101"));
    EXPECT_TRUE(weiboSecretsGone());
    EXPECT_FALSE(noLoginPage()->view()->isHidden());
    EXPECT_TRUE(loginPage()->view()->isHidden());
}

TEST_F(LogoutTest, ASecondConfirmationDuringTheCheckAsksAgainAndTheFirstChangesNothing)
{
    storeThree(102);
    // The first check answers after 800 ms and the second after 200 ms, so the answer to the newer
    // confirmation comes first and the older one arrives when the switch is already done.
    service().enqueue(QStringLiteral("user/ifLogined"), fixture::Reply::code(0).withDelay(800));
    service().enqueue(QStringLiteral("user/ifLogined"), fixture::Reply::code(0).withDelay(200));
    confirmLogout();
    ASSERT_TRUE(waitForRequests(QStringLiteral("user/ifLogined"), 1));
    // Still the member logging out: the page offers the logout again.
    loginPage()->exitButtonPressed();
    operateTips().last()->rightButtonAction();
    ASSERT_TRUE(waitForRequests(QStringLiteral("user/ifLogined"), 2));
    // The row of 102 went with the first confirmation while the session still belongs to 102. The
    // second logout must therefore find the following account, 103, without that row.
    EXPECT_EQ(service().requests(QStringLiteral("user/ifLogined")).last().business.value("woId").toInt(), 103);
    ASSERT_TRUE(waitFor([&] { return sessionId() == 103; }));
    // 900 ms is longer than the first check's 800 ms delay, so its answer has arrived by the end.
    // It must neither switch again nor post a note.
    testing_support::spin(900);
    EXPECT_EQ(sessionId(), 103);
    EXPECT_EQ(m_logoutNotes, 0);
    EXPECT_EQ(storedIds(), (QList<qint64>{101, 103}));
    EXPECT_EQ(currentIds(), QList<qint64>{103});
    EXPECT_TRUE(storedToken(102).isNull());
}

TEST_F(LogoutTest, AMemberRefreshDuringTheCheckDoesNotStoreTheMemberAgain)
{
    storeThree(102);
    // The member's info comes back after 100 ms and the check after 500 ms, so the refresh ends
    // while the logout is still waiting.
    service().enqueue(QStringLiteral("user/ifLogined"), fixture::Reply::code(0).withDelay(500));
    service().enqueue(QStringLiteral("pobo/info"), testing_support::memberInfoReply(102).withDelay(100));
    confirmLogout();
    bool refreshed = false;
    // Both callbacks set the flag, so the wait ends whether the refresh succeeds or fails.
    NetLayer::userInfoRequestComplete([&] { refreshed = true; }, [&] { refreshed = true; });
    ASSERT_TRUE(waitFor([&] { return refreshed; }));
    // The session still being 102 proves that the refresh ended inside the waiting time. Saving
    // the refreshed member then would bring back the row and the token that the logout has just
    // deleted.
    EXPECT_EQ(sessionId(), 102);
    EXPECT_EQ(storedIds(), (QList<qint64>{101, 103}));
    EXPECT_TRUE(storedToken(102).isNull());
    ASSERT_TRUE(waitFor([&] { return sessionId() == 103; }));
    EXPECT_EQ(storedIds(), (QList<qint64>{101, 103}));
    EXPECT_TRUE(storedToken(102).isNull());
}

TEST_F(SettingsTest, TheClientRegistersTheSettingsPages)
{
    registerAppScreens();
    for (const char* name : {"SettingMainVC", "RecommendAppController", "VBCityModifyVC", "PoboNameVC",
                             "SignViewController", "hisSettingVC"}) {
        // The test owns the created page, and the pointer frees it at the end of each pass.
        std::unique_ptr<ViewController> page(ScreenRegistry::create(QString::fromLatin1(name)));
        ASSERT_TRUE(page) << name;
        EXPECT_TRUE(ScreenRegistry::isExactly(page.get(), name)) << page->metaObject()->className();
    }
    // The side bar's own settings page is checked as well, since it was made during set-up and not
    // by the loop above.
    EXPECT_TRUE(ScreenRegistry::isExactly(m_sideBar->settingVC(), "SettingMainVC"));
}
