/*
 * Checks the coin screens through their real views: the reusable task row, the member's own coin
 * page, another member's page, the rule page and the store. Page tests push a controller onto
 * m_navi, let requests run until waitFor sees the expected state, then read texts, colours and
 * frames. Tests that need a member call logIn, and set any session detail, before the push,
 * because the page already shows its rows once pushed. The session's coin detail, the user
 * defaults, the app window's overlays and the service's request log are shared with the code under
 * test, so counts are compared only after running requests have ended.
 */
#include "CoinTestSupport.h"

#include "coins/pages/CoinStoreViewController.h"
#include "core/net/NetLayer_Coin.h"
#include "core/shell/ShellOverlay.h"
#include "core/shell/VBPoboTipsViews.h"
#include "core/shell/VBWebViewVC.h"
#include "core/net/NetLayer_Coin.h"
#include "platform/foundation/Http.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/interaction/TouchSynthesizer.h"
#include "platform/ui/Color.h"

using namespace coins_test;
using namespace platform;

namespace {

// Status colour of a row that is not finished; the rule page's logged-out line uses it as well.
const QColor kRed(0xF9, 0x6B, 0x61);
// A finished row takes this grey on its type, amount, cap and status labels together.
const QColor kGrey(123, 123, 123);

// One task to show, followed by the look it must give. The first two lines are input, the rest is
// expected output.
struct RowCase {
    const char* kind;
    // Mind the order: coin_tasks::Row takes once, limit, score, so the test swaps the last two
    // when it builds the row.
    int once, score, limit;
    const char16_t* content;
    const char16_t* caps; // null: hidden
    const char16_t* status;
    // True once the score reaches a limit above zero, as with 5 of 5 or 20 of 15. A limit of 0
    // never counts as reached here.
    bool grey;
    // Score divided by limit, as a share of the bar's background: 20 of 50 gives 0.4, 3 of 15
    // gives 0.2. With limit 0 the expected share is 0, so there must be no division by it.
    qreal fill;           // -1: bar hidden
    // Goes with a hidden bar: with nothing beneath it the status text moves to y 18, otherwise it
    // keeps its original place.
    bool centredStatus;
};

} // namespace

// One reused row through a run of tasks: each look is complete, whatever the
// row showed before.
TEST(CoinRowTest, EveryStateSetsTextsColoursBarAndBadge)
{
    // The order matters, since neighbours differ in what they show. The finished login is followed
    // by a picture task at 12 of 30, which must bring back black and red text, the cap line and
    // the bar. An untouched login or duration reads 未完成, while an untouched counted task such as
    // topicrelease reads 未开始.
    const std::vector<RowCase> cases = {
        {"login", 5, 0, 5, u"+5", nullptr, u"未完成", false, -1, true},
        {"bljnrrelease", 10, 20, 50, u"+10/个", u"(每日上限50)", u"+20", false, 0.4, false},
        {"login", 5, 5, 5, u"+5", nullptr, u"已完成", true, -1, true},
        {"picrelease", 5, 12, 30, u"+5/张", u"(每日上限30)", u"+12", false, 0.4, false},
        {"duration", 2, 0, 10, u"+2", nullptr, u"未完成", false, -1, true},
        {"piccomment", 3, 20, 15, u"+3/张", u"(每日上限15)", u"已完成", true, -1, true},
        {"topicrelease", 5, 0, 30, u"+5/个", u"(每日上限30)", u"未开始", false, -1, true},
        {"followuser", 1, 3, 0, u"+1/个", u"(每日上限0)", u"+3", false, 0, false},
        {"picshare", 3, 3, 15, u"+3/张", u"(每日上限15)", u"+3", false, 0.2, false},
    };
    std::unique_ptr<MyGoldCell> cell(MyGoldCell::create());
    // Taken before the first configure call. The login case that comes first moves both labels to
    // y 18, so a later reading would record the moved position as the original one.
    const qreal statusY = cell->statusLab()->y();
    const qreal contentY = cell->contentLab()->y();
    // The background is the full track, so the filled part is measured against its width.
    const qreal barWidth = cell->statusProgressbgView()->width();
    for (const RowCase& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.score));
        coin_tasks::Row row{QStringLiteral("任务"), QString::fromLatin1(c.kind), c.once, c.limit, c.score};
        // The same cell is configured again each time, so anything the call fails to reset shows
        // up as a mismatch in the next case.
        cell->configWithDictionary(row);
        EXPECT_EQ(cell->contentLab()->text(), QString::fromUtf16(c.content));
        // These two kinds are earned in one go and have no cap line, so the amount is centred at y
        // 18 instead of sitting above the cap.
        const bool once = QByteArray(c.kind) == "login" || QByteArray(c.kind) == "duration";
        EXPECT_EQ(cell->contentLab()->y(), once ? 18 : contentY);
        EXPECT_EQ(cell->capsLab()->isHidden(), c.caps == nullptr);
        if (c.caps) {
            EXPECT_EQ(cell->capsLab()->text(), QString::fromUtf16(c.caps));
        }
        EXPECT_EQ(cell->statusLab()->text(), QString::fromUtf16(c.status));
        EXPECT_EQ(cell->statusLab()->textColor(), c.grey ? kGrey : kRed);
        EXPECT_EQ(cell->statusLab()->y(), c.centredStatus ? 18 : statusY);
        for (Label* l : {cell->typeLab(), cell->contentLab(), cell->capsLab()})
            EXPECT_EQ(l->textColor(), c.grey ? kGrey : QColor(Qt::black));
        EXPECT_EQ(cell->statusProgressView()->isHidden(), c.fill < 0);
        EXPECT_EQ(cell->statusProgressbgView()->isHidden(), c.fill < 0);
        if (c.fill >= 0) {
            EXPECT_NEAR(cell->statusProgressView()->width(), barWidth * c.fill, 0.01);
        }
        // Only this kind carries the badge, placed 5 points after the type label's right edge. Its
        // position therefore depends on the label being sized to its text first.
        const bool badge = QByteArray(c.kind) == "bljnrrelease";
        EXPECT_EQ(cell->aNewTaskIV()->isHidden(), !badge);
        if (badge) {
            EXPECT_NEAR(cell->aNewTaskIV()->x(), cell->typeLab()->frame().right() + 5, 0.01);
        }
    }
}

using MyGoldPageTest = CoinWindowTest;

TEST_F(MyGoldPageTest, RowsFollowTheSessionsDetailOrTheDefaults)
{
    logIn(7);
    // A picture task at 12 of 30, the login item emptied by the daily reset.
    auto detail = coinDetailWith(VBHisCoinDetail::PicPublish, 12, 5, 30);
    // An item whose values were never set must not blank the row: row 1 is still expected to show
    // the default +5 and 未完成.
    auto login = std::make_shared<VBCoinDetailItem>();
    detail->setItem(VBHisCoinDetail::Login, login);
    VovePortal::share().setCurrentCoinDetail(detail);
    auto* page = push(new MyGoldViewController);
    EXPECT_EQ(page->navigationItem()->title(), QStringLiteral("我的啵啵币"));
    // The head row plus eleven tasks. Row 0 is the head, so task n sits in row n and at index n -
    // 1 of the arrays below.
    ASSERT_EQ(rows(page), 12);
    const char16_t* titles[] = {u"每日登录", u"在线时长5分钟", u"纪念日及病历", u"发布图片", u"发布帖子",
                                u"评论他人图片", u"表扬他人图片", u"转发他人内容", u"回复他人帖子",
                                u"关注新啵友", u"加入新群组"};
    const char16_t* amounts[] = {u"+5", u"+5", u"+10/个", u"+5/张", u"+5/个", u"+3/张",
                                 u"+1/张", u"+3/张", u"+3/个", u"+1/个", u"+1/个"};
    const int caps[] = {5, 5, 50, 30, 30, 15, 10, 30, 15, 10, 5};
    for (int row = 1; row <= 11; ++row) {
        SCOPED_TRACE(row);
        MyGoldCell* cell = taskCell(page, row);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->typeLab()->text(), QString::fromUtf16(titles[row - 1]));
        EXPECT_EQ(cell->contentLab()->text(), QString::fromUtf16(amounts[row - 1]));
        // Rows 1 and 2 have no cap line to compare, so the first two entries of caps are not read.
        if (row > 2) {
            EXPECT_EQ(cell->capsLab()->text(), QStringLiteral("(每日上限%1)").arg(caps[row - 1]));
        }
        EXPECT_EQ(cell->statusLab()->text(),
                  row == 4 ? QStringLiteral("+12") : row <= 2 ? QStringLiteral("未完成") : QStringLiteral("未开始"));
    }
    // The head row: the member's figures, today's coins from the detail.
    ASSERT_TRUE(page->headView()->isLoginView());
    // Picture posts are the only task with a score in this detail, so today's sum is their 12.
    EXPECT_EQ(page->headView()->todayCoinCountLab()->text(), QStringLiteral("12"));
    EXPECT_EQ(page->headView()->goldLab()->text(), QStringLiteral(": 100)"));
}

TEST_F(MyGoldPageTest, LoggedOutShowsTheLoginRowAndNoTip)
{
    auto* page = push(new MyGoldViewController);
    ASSERT_EQ(rows(page), 12);
    EXPECT_FALSE(page->headView()->isLoginView());
    EXPECT_FALSE(page->headView()->loginbutton()->isHidden());
    EXPECT_FALSE(page->headView()->storePageButton()->isHidden());
    EXPECT_TRUE(page->headView()->nameLab()->isHidden());
    EXPECT_EQ(taskCell(page, 2)->statusLab()->text(), QStringLiteral("未完成"));
    EXPECT_EQ(taskCell(page, 9)->statusLab()->text(), QStringLiteral("未开始"));
    // A visit without a login must not use up the one-time tip; the key stays unset so that the
    // tip can still appear after logging in.
    EXPECT_FALSE(UserDefaults::standard().boolForKey(MyGoldViewController::kEnteredKey));
    // Nobody to fetch for: a fresh detail's note asks nothing, even once
    // every request started has ended.
    ASSERT_TRUE(waitFor([] { return HttpOperation::runningCount() == 0; }));
    // The baseline is read only when nothing is running. A request still on its way could
    // otherwise arrive between the two counts and pass for an answer to the note.
    const int asked = service().requestCount(QStringLiteral("uscore/current"));
    NotificationCenter::defaultCenter().post(kNoteUserInfoRefreshed);
    EXPECT_EQ(HttpOperation::runningCount(), 0);
    ASSERT_TRUE(waitFor([] { return HttpOperation::runningCount() == 0; }));
    EXPECT_EQ(service().requestCount(QStringLiteral("uscore/current")), asked);
}

TEST_F(MyGoldPageTest, TheTipShowsOnceForALoggedInMember)
{
    logIn(7);
    // Looks through the overlay afresh on each call, so every check sees the tips present at that
    // moment.
    auto tips = [] {
        QList<VBPoboTipsView*> out;
        for (View* v : ShellOverlay::appWindowSubviews())
            if (auto* tip = qobject_cast<VBPoboTipsView*>(v))
                out << tip;
        return out;
    };
    ASSERT_TRUE(tips().isEmpty());
    push(new MyGoldViewController);
    ASSERT_EQ(tips().size(), 1);
    // The 205 in the text equals the sum of the eleven default caps: 5 + 5 + 50 + 30 + 30 + 15 +
    // 10 + 30 + 15 + 10 + 5.
    EXPECT_EQ(tips().first()->text(), QStringLiteral("每日任务积分上线达到205喽，记录纪念日、疫苗、生病、吃药都能获得啵啵币啦~"));
    EXPECT_TRUE(UserDefaults::standard().boolForKey(MyGoldViewController::kEnteredKey));
    // The first tip has to go before the second visit, or the empty list expected below could not
    // tell an old tip from a new one.
    ShellOverlay::removeAndRelease(tips().first());
    push(new MyGoldViewController);
    EXPECT_TRUE(tips().isEmpty());
}

TEST_F(MyGoldPageTest, TheNoteRefreshesOnlyWhileShownAndTheRowsFollow)
{
    logIn(7);
    auto* page = push(new MyGoldViewController);
    NotificationCenter::defaultCenter().post(kNoteUserInfoRefreshed);
    // Logging in leaves the session without a coin detail, so a detail appearing here is the
    // result of the fetch the note started.
    ASSERT_TRUE(waitFor([&] { return VovePortal::share().currentCoinDetail() != nullptr; }));
    EXPECT_EQ(service().requests(QStringLiteral("uscore/current")).last().business.value("woId").toVariant().toInt(), 7);
    // The shipped detail: picture posts at 10 of 30.
    EXPECT_EQ(taskCell(page, 4)->statusLab()->text(), QStringLiteral("+%1").arg(
        VovePortal::share().currentCoinDetail()->picPublish()->score()));
    // Covered by another page, the coin page no longer listens: nothing is
    // asked, also once every request started has ended.
    push(new CoinStoreViewController);
    ASSERT_TRUE(waitFor([] { return HttpOperation::runningCount() == 0; }));
    const int asked = service().requestCount(QStringLiteral("uscore/current"));
    NotificationCenter::defaultCenter().post(kNoteUserInfoRefreshed);
    ASSERT_TRUE(waitFor([] { return HttpOperation::runningCount() == 0; }));
    EXPECT_EQ(service().requestCount(QStringLiteral("uscore/current")), asked);
    // Uncovering the page makes it listen again, so the next note has to bring the count to asked
    // + 1.
    m_navi->popViewController(false);
    NotificationCenter::defaultCenter().post(kNoteUserInfoRefreshed);
    ASSERT_TRUE(waitFor([&] { return service().requestCount(QStringLiteral("uscore/current")) == asked + 1; }));
}

TEST_F(MyGoldPageTest, ARefreshDoesNotCancelTheSessionsOwnFetch)
{
    logIn(7);
    auto* page = push(new MyGoldViewController);
    service().clearRequests();
    bool startUpDone = false;
    int notes = 0;
    NotificationCenter::defaultCenter().addObserver(page, kNoteUserInfoRefreshed, [&](const Notification&) { ++notes; });
    // Started first and left running, so that the page's refresh below overlaps with it. If the
    // refresh cancelled the earlier fetch, this completion would not run and the wait would time
    // out.
    NetLayer_Coin::firstCoinDetailOrConfigRequestComplete([&] { startUpDone = true; });
    page->refresh();
    EXPECT_TRUE(waitFor([&] { return startUpDone; }, 10000));
    // Both fetches may announce a result, so the check asks for at least one note and not for an
    // exact number.
    EXPECT_GE(notes, 1);
    // The observer's block refers to the local counter, so it must be removed before this function
    // returns.
    NotificationCenter::defaultCenter().removeObserver(page, kNoteUserInfoRefreshed);
}

TEST_F(MyGoldPageTest, RowsHeadAndRightButtonOpenTheirPages)
{
    logIn(7);
    auto* page = push(new MyGoldViewController);
    // The first visit of a logged-in member puts the tip over the app window; it is removed before
    // the other pages are opened.
    for (View* v : ShellOverlay::appWindowSubviews()) {
        if (qobject_cast<VBPoboTipsView*>(v))
            ShellOverlay::removeAndRelease(v);
    }
    // Row 0 opens nothing; row 5 the rule of "发布帖子".
    page->didSelectRowAtIndexPath(page->tableView(), IndexPath::forRow(0, 0));
    EXPECT_EQ(top(), page);
    page->didSelectRowAtIndexPath(page->tableView(), IndexPath::forRow(5, 0));
    auto* rule = qobject_cast<GoldDetailVC*>(top());
    ASSERT_TRUE(rule);
    EXPECT_EQ(rule->type(), 5);
    // The rule page gets no detail handed over from the member's own coin page and falls back on
    // the session's.
    EXPECT_EQ(rule->coinDetail(), nullptr);
    m_navi->popViewController(false);

    page->headView()->storeButton()->sendActionsForControlEvents(ControlEventTouchUpInside);
    EXPECT_TRUE(qobject_cast<CoinStoreViewController*>(top()));
    m_navi->popViewController(false);
    // The member's own timeline, by its class name.
    ScreenRegistry::registerScreen(QStringLiteral("MyTimeMachineVC"), [] {
        auto* timeline = new MainBaseViewController;
        timeline->setObjectName(QStringLiteral("timeline"));
        return timeline;
    });
    page->headView()->headImagePressed();
    EXPECT_EQ(top()->objectName(), QStringLiteral("timeline"));
    m_navi->popViewController(false);

    page->rightNaviButton()->sendActionsForControlEvents(ControlEventTouchUpInside);
    auto* web = qobject_cast<VBWebViewVC*>(top());
    ASSERT_TRUE(web);
    EXPECT_EQ(web->urlString(), baseUrl() + QStringLiteral("/wap/uscoredesc.html"));
    EXPECT_EQ(web->type(), 0);
}

using HisGoldPageTest = CoinWindowTest;

TEST_F(HisGoldPageTest, TheHeadWaitsForThatMembersDetail)
{
    logIn(7);
    // The delay leaves time to check the page before its reply arrives. The reply holds a single
    // task, yet all eleven rows are expected afterwards.
    service().enqueue(QStringLiteral("uscore/current"),
                      fixture::Reply::code(0, QString(),
                                           QJsonObject{{"data", QJsonObject{{"total", 66},
                                                                            {"user", QJsonObject{{"name", "小白"}}},
                                                                            {"current", QJsonObject{{"piccomment",
                                                                                QJsonObject{{"type", "piccomment"}, {"once", 3}, {"limit", 15}, {"score", 3}}}}}}}})
                          .withDelay(400));
    auto* page = new HisGoldViewController;
    // The ID has to be set before the push, as the fetch that starts with the page sends it as
    // woId.
    page->setUserID(1002);
    push(page);
    EXPECT_EQ(page->navigationItem()->title(), QStringLiteral("TA的啵啵币"));
    // Only the head row exists until the detail has arrived; the task rows join it then.
    EXPECT_EQ(rows(page), 1);
    // Neither the viewer's figures nor the login buttons meanwhile.
    EXPECT_TRUE(page->headView()->nameLab()->isHidden());
    EXPECT_TRUE(page->headView()->loginbutton()->isHidden());
    ASSERT_TRUE(waitFor([&] { return page->detail() != nullptr; }));
    EXPECT_EQ(service().requests(QStringLiteral("uscore/current")).last().business.value("woId").toVariant().toInt(), 1002);
    ASSERT_EQ(rows(page), 12);
    // Forces the pending layout so that the head and the cells hold the new values before they are
    // read.
    page->tableView()->layoutIfNeeded();
    EXPECT_EQ(page->headView()->nameLab()->text(), QStringLiteral("小白"));
    EXPECT_EQ(page->headView()->goldLab()->text(), QStringLiteral(": 66)"));
    MyGoldCell* comments = taskCell(page, 6);
    EXPECT_EQ(comments->statusLab()->text(), QStringLiteral("+3"));
    // 3 of 15 fills one fifth of the track.
    EXPECT_NEAR(comments->statusProgressView()->width(), comments->statusProgressbgView()->width() / 5, 0.01);
    // The session keeps its own detail.
    EXPECT_EQ(VovePortal::share().currentCoinDetail(), nullptr);

    // The rule page: that member's score, the viewer's amounts (defaults here).
    page->didSelectRowAtIndexPath(page->tableView(), IndexPath::forRow(6, 0));
    auto* rule = qobject_cast<GoldDetailVC*>(top());
    ASSERT_TRUE(rule);
    EXPECT_EQ(rule->detailView()->detailDesLab()->text(), QStringLiteral("今天已领取本任务的奖励3啵啵币"));
    EXPECT_TRUE(rule->detailView()->goldDesLab()->text().contains(QStringLiteral("就能获得3个啵啵币")));
    EXPECT_TRUE(rule->detailView()->goldDesLab()->text().contains(QStringLiteral("上限为15啵啵币")));
}

TEST_F(HisGoldPageTest, AFailedFetchKeepsTheHeadEmpty)
{
    // A queued reply answers one request: the first page gets this refusal, while the second page
    // receives the service's regular answer.
    service().enqueue(QStringLiteral("uscore/current"), fixture::Reply::code(1, QStringLiteral("no")));
    auto* page = new HisGoldViewController;
    page->setUserID(1003);
    push(page);
    // This shows only that the request has reached the service, not that the refusal has been
    // handled. The second page's later reply settles that.
    ASSERT_TRUE(waitFor([&] { return service().requestCount(QStringLiteral("uscore/current")) == 1; }));
    // A second page of another member, asked after: its reply comes after the refusal's.
    auto* second = new HisGoldViewController;
    second->setUserID(1004);
    push(second);
    ASSERT_TRUE(waitFor([&] { return second->detail() != nullptr; }));
    EXPECT_EQ(page->detail(), nullptr);
    EXPECT_EQ(rows(page), 1);
    EXPECT_TRUE(page->headView()->nameLab()->isHidden());
    EXPECT_EQ(service().requests(QStringLiteral("uscore/current")).last().business.value("woId").toVariant().toInt(), 1004);
}

TEST_F(HisGoldPageTest, OneMembersClaimNeverShowsForAnother)
{
    logIn(7);
    bool claimed = false;
    NetLayer_Coin::userCoinOnlineRewardAddRequestComplete([&] { claimed = true; }, {});
    // The claim must be finished before either page asks, or member 7's score could be served
    // without it.
    ASSERT_TRUE(waitFor([&] { return claimed; }));
    auto* mine = new HisGoldViewController;
    mine->setUserID(7);
    push(mine);
    auto* other = new HisGoldViewController;
    other->setUserID(8);
    push(other);
    ASSERT_TRUE(waitFor([&] { return mine->detail() && other->detail(); }));
    // Compares the two members instead of fixed scores, so the served starting value does not
    // matter. If one claim is worth 5 and member 8 stands at 0, member 7 must stand at 5.
    EXPECT_EQ(mine->detail()->online()->score(), other->detail()->online()->score() + other->detail()->online()->once);
}

using GoldRulePageTest = CoinWindowTest;

TEST_F(GoldRulePageTest, ElevenRulesWithDetailValuesOrDefaults)
{
    const char16_t* titles[] = {u"每日登录奖励", u"在线5分钟奖励", u"记录纪念日及病历奖励", u"发布图片奖励",
                                u"发布帖子奖励", u"评论奖励", u"表扬奖励", u"转发奖励", u"回复帖子奖励",
                                u"关注奖励", u"加入群组奖励"};
    // Pairs of amount per action and daily cap, with type n at index n - 1.
    const int defaults[][2] = {{5, 5}, {5, 5}, {10, 50}, {5, 30}, {5, 30}, {3, 15}, {1, 10}, {3, 30}, {3, 15}, {1, 10}, {1, 5}};
    logIn(7);
    for (int withDetail : {0, 1}) {
        for (int type = 1; type <= 11; ++type) {
            SCOPED_TRACE(QStringLiteral("type %1 detail %2").arg(type).arg(withDetail).toStdString());
            const auto item = coin_tasks::task(type)->item;
            // Replaces the session's detail on every pass, and clears it on the passes without
            // one. The values are score 3, amount 7 and cap 70; no default amount is 7 and no
            // default cap is 70, so these figures can only come from the detail.
            VovePortal::share().setCurrentCoinDetail(withDetail ? coinDetailWith(item, 3, 7, 70) : nullptr);
            auto* rule = new GoldDetailVC;
            rule->setType(type);
            push(rule);
            const int once = withDetail ? 7 : defaults[type - 1][0];
            const int cap = withDetail ? 70 : defaults[type - 1][1];
            EXPECT_EQ(rule->navigationItem()->title(), QStringLiteral("奖励规则"));
            EXPECT_EQ(rule->detailView()->detailTitle()->text(), QString::fromUtf16(titles[type - 1]));
            const QString text = rule->detailView()->goldDesLab()->text();
            const QStringList lines = text.split(QLatin1Char('\n'));
            // The login rule is a single paragraph; the other types add a second one, which from
            // type 3 on states the cap.
            EXPECT_EQ(lines.size(), type == 1 ? 1 : 2);
            // Each paragraph is indented by exactly eight spaces: the ninth character must already
            // be text.
            for (const QString& line : lines)
                EXPECT_TRUE(line.startsWith(QString(8, QLatin1Char(' '))) && line.at(8) != QLatin1Char(' '));
            EXPECT_TRUE(lines.first().contains(QString::number(once)));
            if (type >= 3) {
                EXPECT_TRUE(lines.last().contains(QStringLiteral("%1啵啵币").arg(cap)));
            }
            const int score = withDetail ? 3 : 0;
            EXPECT_EQ(rule->detailView()->detailDesLab()->text(), QStringLiteral("今天已领取本任务的奖励%1啵啵币").arg(score));
            // The +n label appears only when something was earned today, so a score of 0 hides it.
            EXPECT_EQ(rule->detailView()->goldNumPromptLab()->isHidden(), score == 0);
            if (score) {
                EXPECT_EQ(rule->detailView()->goldNumPromptLab()->text(), QStringLiteral("+3"));
            }
            EXPECT_GT(rule->detailView()->goldDesLab()->height(), 15);
            // Returns to the starting stack; otherwise the 22 passes would pile their pages on top
            // of each other.
            m_navi->popViewController(false);
        }
    }
}

TEST_F(GoldRulePageTest, LoggedOutLineAndOnePanPopsOnce)
{
    // Gives the pan a page to return to, and one that a second pop would remove.
    auto* below = push(new CoinStoreViewController);
    auto* rule = new GoldDetailVC;
    rule->setType(7);
    push(rule);
    EXPECT_EQ(rule->detailView()->detailDesLab()->text(), QStringLiteral("今天还未进行该任务，登录后就能领取喏"));
    EXPECT_EQ(rule->detailView()->detailDesLab()->textColor(), kRed);
    EXPECT_TRUE(rule->detailView()->goldNumPromptLab()->isHidden());
    EXPECT_TRUE(rule->detailView()->goldDesLab()->text().contains(QStringLiteral("改类奖励")));
    TouchSynthesizer finger(rule->view());
    finger.setStepDelay(20);
    // A rightward drag of 200 points, sent as several moves. More than one of them may qualify as
    // a pan back, but together they must pop a single page.
    finger.drag(QPointF(60, 300), QPointF(260, 300), 8);
    ASSERT_TRUE(waitFor([&] { return top() == below; }));
    // The store and the controller beneath it remain. A second pop would have left one.
    EXPECT_EQ(m_navi->viewControllers().size(), 2);
}

using CoinStorePageTest = CoinWindowTest;

TEST_F(CoinStorePageTest, ThePictureStandsCentredAtTheTopAndScrolls)
{
    auto* store = push(new CoinStoreViewController);
    EXPECT_EQ(store->navigationItem()->title(), QStringLiteral("啵啵兑换商城"));
    ImageView* picture = store->storeImageView();
    ASSERT_FALSE(picture->image().isNull());
    // Starts at the top left corner and spans the full width of 320, which puts its centre at x
    // 160.
    EXPECT_EQ(picture->frame(), QRectF(0, 0, 320, 900));
    EXPECT_EQ(store->scrollView()->contentSize(), QSizeF(320, 900));
    // Taller than the screen below the bar: the member scrolls to its end.
    EXPECT_GT(900, store->scrollView()->height() - 64);
    EXPECT_EQ(picture->center().x(), 160);
}
