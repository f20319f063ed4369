// The help tab against the fixture service: the card with the solved count
// and the expert kinds, the question feed and its paging, the refresh that
// keeps a replied row, the tab's reselection, where rows and buttons lead,
// the first-use guides and the tab bar around the reply bar.
#include "HelpHomeTestSupport.h"

#include "core/shell/ShellOverlay.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/interaction/Overlay.h"
#include "platform/screens/TabBarController.h"
#include "platform/ui/Text.h"
#include "publish/PublishNotes.h"
#include "widgets/VBImageHintView.h"

#include <QJsonArray>

using namespace platform;
using namespace posts_home_test;

namespace {

// A successful feed reply. total is the solved count and does not depend on the list's length; the
// questions get ids from 9000 up, so feedReply(0, 2) holds 9000 and 9001 with a count of zero.
fixture::Reply feedReply(int total, int questions = 0)
{
    QJsonArray list;
    for (int i = 0; i < questions; ++i)
        list << QJsonObject{{"id", 9000 + i}, {"title", QStringLiteral("问题%1").arg(i)}, {"groupid", 10006}};
    return fixture::Reply::code(0, QString(), {{"data", QJsonObject{{"list", list}, {"totalNum", total}}}});
}

} // namespace

TEST_F(HelpHomeTest, TheFirstPageShowsTheCardAndSixQuestionsAskedWithoutAMemberWhenLoggedOut)
{
    VBHelpOnlineVC* page = open();
    EXPECT_EQ(page->navigationItem()->title(), QStringLiteral("求助"));
    EXPECT_EQ(page->navigationItem()->titleView(), nullptr); // no order menu
    const QJsonObject sent = lastSent(kFeed);
    // The key is left out altogether when nobody is logged in, not sent as 0.
    EXPECT_FALSE(sent.contains("woId"));
    EXPECT_EQ(sent.value("start").toVariant().toInt(), 0);
    EXPECT_EQ(sent.value("num").toVariant().toInt(), 6);
    EXPECT_EQ(page->array().size(), 6);
    EXPECT_EQ(page->tableView()->tableView()->numberOfRowsInSection(0), 7);
    EXPECT_EQ(page->newsNum(), kSolvedCount);

    auto* card = qobject_cast<VBHelpTopCell*>(row(page, 0));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->height(), 247);
    const AttributedString& solved = card->label2()->attributedText();
    EXPECT_EQ(solved.text(), QStringLiteral("已解决 1024 个问题"));
    // Gathers the text of all runs in the highlight colour, so the check fails both when the
    // number is not coloured and when words around it are.
    QString coloured;
    for (const auto& run : solved.runs())
        if (run.color && *run.color == QColor(0xF4, 0x6B, 0x5F))
            coloured += solved.text().mid(run.start, run.length);
    EXPECT_EQ(coloured, QStringLiteral("1024"));

    // The card takes row 0, so questions sit one row below their index: row 2 shows array()[1].
    // The tag carries the row, not the index.
    auto* question = qobject_cast<VBExpertDynamicCell*>(row(page, 2));
    ASSERT_TRUE(question);
    EXPECT_EQ(question->post(), page->array().at(1));
    EXPECT_EQ(question->tag(), 2);
    EXPECT_EQ(page->tableView()->tableView()->rectForRowAtIndexPath(IndexPath{0, 2}).height(),
              page->postHeightCell()->heightWithVBPost(*page->array().at(1)));
}

TEST_F(HelpHomeTest, AMemberIsSentAsWoId)
{
    logIn(kDemoMember);
    open();
    EXPECT_EQ(lastSent(kFeed).value("woId").toVariant().toLongLong(), kDemoMember);
}

TEST_F(HelpHomeTest, ARefusalKeepsRowsAndCountAndAZeroCountClearsTheLine)
{
    VBHelpOnlineVC* page = open();
    const QList<qint64> before = ids(page);
    // Queued just before the refresh it is meant for, as the next request to this path takes it.
    service().enqueue(kFeed, fixture::Reply::code(4, QStringLiteral("忙")));
    page->scrollToTopAndRefresh();
    // The number is the total of feed requests so far: open() sent the first, this refresh is the
    // second.
    waitForFeed(page, 2);
    EXPECT_EQ(ids(page), before);
    EXPECT_EQ(page->newsNum(), kSolvedCount);

    service().enqueue(kFeed, feedReply(0, 2));
    page->scrollToTopAndRefresh();
    waitForFeed(page, 3);
    EXPECT_EQ(ids(page), (QList<qint64>{9000, 9001}));
    auto* card = qobject_cast<VBHelpTopCell*>(row(page, 0));
    ASSERT_TRUE(card);
    // A count of zero empties the line instead of announcing 0 solved questions.
    EXPECT_TRUE(card->label2()->attributedText().text().isEmpty());
}

TEST_F(HelpHomeTest, TheNextPageStartsAfterTheQuestionsHeldAndAShortPageEndsPaging)
{
    // The demo's questions: the doctor's eight and six of each other expert.
    constexpr int kQuestions = 8 + 3 * 6;
    VBHelpOnlineVC* page = open();
    // held runs through 6, 12, 18 and 24. The last request starts at 24 and gets the remaining 2
    // of 26, fewer than the 6 asked for, and that ends the paging.
    for (int held = 6; held < kQuestions; held += 6) {
        SCOPED_TRACE(held);
        ASSERT_FALSE(page->tableView()->isAllDataGotten());
        page->tableNextPageLoadingAction();
        waitForFeed(page, held / 6 + 1);
        EXPECT_EQ(lastSent(kFeed).value("start").toVariant().toInt(), held);
        EXPECT_EQ(lastSent(kFeed).value("num").toVariant().toInt(), 6);
    }
    EXPECT_EQ(page->array().size(), kQuestions);
    EXPECT_TRUE(page->tableView()->isAllDataGotten());
}

TEST_F(HelpHomeTest, AFinishedPublishRefreshCoversTheRepliedRowThenForgetsIt)
{
    VBHelpOnlineVC* page = open();
    // The refresh asks for whole pages of 6 from the top, and the cases fit (minCount / 6 + 1) *
    // 6: 5 gives 6, 13 gives 18, and an exact multiple such as 6 already moves on to 12.
    const struct {
        int minCount, asked;
    } cases[] = {{0, 6}, {5, 6}, {6, 12}, {13, 18}};
    int sent = count(kFeed);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.minCount);
        page->setRequestMinCount(c.minCount);
        NotificationCenter::defaultCenter().post(kNotePublishComplete);
        waitForFeed(page, ++sent);
        EXPECT_EQ(lastSent(kFeed).value("start").toVariant().toInt(), 0);
        EXPECT_EQ(lastSent(kFeed).value("num").toVariant().toInt(), c.asked);
        // Back to 0, so that a later refresh does not go on asking for a longer first page.
        EXPECT_EQ(page->requestMinCount(), 0);
    }
    // A refused refresh forgets it too.
    page->setRequestMinCount(13);
    service().enqueue(kFeed, fixture::Reply::code(4, QStringLiteral("忙")));
    NotificationCenter::defaultCenter().post(kNotePublishComplete);
    waitForFeed(page, ++sent);
    EXPECT_EQ(page->requestMinCount(), 0);
    EXPECT_EQ(page->array().size(), 18); // the rows of the last refresh taken
}

TEST_F(HelpHomeTest, ReselectingTheTabJumpsToTheCardAndReloadsTheFirstPage)
{
    VBHelpOnlineVC* page = open();
    TableView* table = page->tableView()->tableView();
    // Called only for its scrolling, which takes the card out of view. Were the card still
    // visible, the check after the jump would prove nothing.
    row(page, 6);
    ASSERT_FALSE(table->indexPathsForVisibleRows().contains(IndexPath{0, 0}));
    const int sent = count(kFeed);
    page->scrollToTopAndRefresh();
    // Checked before the reply is waited for, since the jump must not depend on it.
    EXPECT_TRUE(table->indexPathsForVisibleRows().contains(IndexPath{0, 0}));
    waitForFeed(page, sent + 1);
    EXPECT_EQ(lastSent(kFeed).value("start").toVariant().toInt(), 0);
}

TEST_F(HelpHomeTest, TheCardsKindsOpenTheirExpertPagesAndAQuestionItsThread)
{
    VBHelpOnlineVC* page = open();
    // Button i opens group 10006 + i with type 6 + i, so button 2 gives group 10008 and type 8.
    const struct {
        int button;
        qint64 group;
        int type;
    } cases[] = {{0, 10006, 6}, {1, 10007, 7}, {2, 10008, 8}, {3, 10009, 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        auto* card = qobject_cast<VBHelpTopCell*>(row(page, 0));
        ASSERT_TRUE(card);
        tap(card->kindButtons().at(c.button));
        ViewController* shown = top();
        ASSERT_TRUE(ScreenRegistry::isExactly(shown, "VBExpertHomepageVC"));
        EXPECT_EQ(platform::toInteger(shown->property("groupID")), c.group);
        EXPECT_EQ(shown->property("type").toInt(), c.type);
        m_navi->popViewController(false);
        settle(page);
    }
    page->didSelectRowAtIndexPath(page->tableView()->tableView(), IndexPath{0, 2});
    ASSERT_TRUE(ScreenRegistry::isExactly(top(), "VBHelpOnlineDetailVC"));
    EXPECT_EQ(top()->property("postID"), page->array().at(1)->ID);
    // The card itself opens nothing.
    m_navi->popViewController(false);
    // Questions are found at row minus one, which for this row would be -1, so the card's row has
    // to be turned away before any question is looked up.
    page->didSelectRowAtIndexPath(page->tableView()->tableView(), IndexPath{0, 0});
    EXPECT_EQ(top(), page);
}

TEST_F(HelpHomeTest, OnTheFirstVisitTheHintShowsFirstThenTheGuideWhichOnlyItsZoneRemoves)
{
    guidesSeen(false);
    VBHelpOnlineVC* page = open();
    ImageView* guide = page->publishGuide();
    ASSERT_TRUE(guide);
    VBImageHintView* hint = nullptr;
    for (View* v : ShellOverlay::appWindowSubviews())
        if (auto* h = qobject_cast<VBImageHintView*>(v))
            hint = h;
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->imageName(), QStringLiteral("helpHintIV"));
    // The hint would lie over the guide: it shows first, the guide waits.
    EXPECT_FALSE(ShellOverlay::appWindowSubviews().contains(guide));
    EXPECT_TRUE(platform::isWaitingTurn(guide));
    // The hint may be deleted once it is tapped. The check below accepts either end, deleted or
    // merely taken off the window.
    QPointer<VBImageHintView> hintGuard(hint);
    hint->tapped();
    ASSERT_TRUE(testing_support::waitFor([&] { return ShellOverlay::appWindowSubviews().contains(guide); }));
    EXPECT_TRUE(hintGuard.isNull() || !ShellOverlay::appWindowSubviews().contains(hintGuard.data()));
    EXPECT_EQ(guide->frame(), QRectF(0, 0, 320, 568));

    // The last tap lies in the zone and two others bound it: (250, 30) is at the same height but
    // too far left, (290, 70) in the same column but too low. The removing tap has to come last,
    // as no guide is left after it.
    const struct {
        QPointF at;
        bool removes;
    } taps[] = {{{100, 300}, false}, {{250, 30}, false}, {{290, 70}, false}, {{290, 30}, true}};
    for (const auto& t : taps) {
        SCOPED_TRACE(t.at.x() * 1000 + t.at.y());
        page->helpPublishTrainingIVPressed(t.at);
        EXPECT_EQ(page->publishGuide() == nullptr, t.removes);
    }

    // The second visit shows neither.
    auto* again = new VBHelpOnlineVC;
    m_navi->pushViewController(again, false);
    again->view()->layoutIfNeeded();
    EXPECT_EQ(again->publishGuide(), nullptr);
    int hints = 0;
    for (View* v : ShellOverlay::appWindowSubviews())
        hints += qobject_cast<VBImageHintView*>(v) ? 1 : 0;
    EXPECT_EQ(hints, 0);
    // Asks for the count already reached, so this only waits until the request under way has
    // ended.
    waitForFeed(again, count(kFeed));
}

TEST_F(HelpHomeTest, TheReplyBarHidesTheTabBarWhichComesBackAMomentAfterItCloses)
{
    TabBarController tabs;
    // This global keeps the address of a local object, so it has to be cleared again before tabs
    // goes out of scope at the end of the test.
    BNPointers::singleton().setHomeTabBarCtrl(&tabs);
    logIn(kDemoMember);
    VBHelpOnlineVC* page = open();
    ManualClock clock;
    // The last argument, 1, is what requestMinCount() holds afterwards, so that the refresh
    // following the reply covers that row.
    page->replyBtnPressedActionWithPostID(page->array().at(0)->ID, page->array().at(0)->createrID, 1);
    EXPECT_TRUE(tabs.tabBar()->isHidden());
    EXPECT_EQ(page->requestMinCount(), 1);
    page->hideEmojiBoardSystem();
    // Still hidden at 140 ms and back at 160, so the delay lies between the two. The clock is
    // moved by hand, which keeps the test independent of real time.
    clock.advanceMs(140);
    EXPECT_TRUE(tabs.tabBar()->isHidden());
    clock.advanceMs(20);
    EXPECT_FALSE(tabs.tabBar()->isHidden());
    BNPointers::singleton().setHomeTabBarCtrl(nullptr);
}

TEST_F(HelpHomeTest, TheClientsHelpTabIsTheHelpHome)
{
    registerAppScreens();
    ViewController* screen = ScreenRegistry::create(QStringLiteral("VBHelpOnlineVC"));
    EXPECT_TRUE(qobject_cast<VBHelpOnlineVC*>(screen));
    delete screen;
}

TEST_F(HelpHomeTest, TheAskButtonsPopUpOpensTheComposerOfTheChosenKind)
{
    VBHelpOnlineVC* page = open();
    const struct {
        int button, helpType;
        qint64 group;
    } cases[] = {{0, 6, 10006}, {1, 7, 10007}, {2, 8, 10008}, {3, 9, 10009}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.helpType);
        page->rightButtonTapAction();
        // Read after each press, since choosing a kind takes the pop-up off the window and the
        // next round needs one that is showing.
        VBHelpPublishChooseVC* popup = page->chooser();
        ASSERT_TRUE(popup);
        EXPECT_TRUE(ShellOverlay::appWindowSubviews().contains(popup));
        EXPECT_EQ(popup->frame(), QRectF(0, 0, 320, 568));
        // Slid in: 70 above the bottom, the screen dimmed by half.
        EXPECT_EQ(popup->bgView()->y() + popup->bgView()->height(), 568 - 70);
        EXPECT_EQ(popup->hidebgView()->alpha(), 0.5);
        tap(popup->kindButtons().at(c.button));
        ASSERT_TRUE(ScreenRegistry::isExactly(top(), "VBHelpPublishVC"));
        EXPECT_EQ(top()->property("helpType").toInt(), c.helpType);
        EXPECT_EQ(platform::toInteger(top()->property("groupID")), c.group);
        testing_support::spin(30);
        EXPECT_FALSE(ShellOverlay::appWindowSubviews().contains(page->chooser()));
        m_navi->popViewController(false);
    }

    // A tap on the dimmed screen only closes it.
    page->rightButtonTapAction();
    // A QPointer, because the closed pop-up is expected to be deleted and not only taken off the
    // window.
    QPointer<VBHelpPublishChooseVC> popup = page->chooser();
    ASSERT_TRUE(popup);
    popup->tapHideViewAction();
    EXPECT_EQ(top(), page);
    EXPECT_TRUE(testing_support::waitFor([popup] { return !popup; }));
}

TEST_F(HelpHomeTest, TheGuidesZoneOpensThePopUp)
{
    guidesSeen(false);
    VBHelpOnlineVC* page = open();
    ASSERT_TRUE(page->publishGuide());
    // The hint has not been tapped here, so the guide may still be waiting its turn, yet
    // publishGuide() already holds it. Calling the zone's handler directly means that no touch has
    // to get past the hint.
    page->helpPublishTrainingIVPressed(QPointF(300, 20));
    EXPECT_FALSE(page->publishGuide());
    EXPECT_TRUE(page->chooser());
}

TEST_F(HelpHomeTest, BarItemsChangedWhileTheTabIsInFrontShowAtOnce)
{
    // The tab controller is what gets pushed, so the bar shows its navigation item and not the
    // page's own. The items of the selected tab therefore have to be carried over to it.
    auto* tabs = new TabBarController;
    auto* help = new VBHelpOnlineVC;
    tabs->setViewControllers({help, new MainBaseViewController});
    tabs->setSelectedIndex(0);
    m_navi->pushViewController(tabs, false);
    help->view()->layoutIfNeeded();
    ASSERT_EQ(tabs->navigationItem()->title(), QStringLiteral("求助"));
    ASSERT_TRUE(tabs->navigationItem()->rightBarButtonItem());

    // In front: a change shows on the tab bar's navigation item at once.
    help->navigationItem()->setTitle(QStringLiteral("求助中"));
    EXPECT_EQ(tabs->navigationItem()->title(), QStringLiteral("求助中"));
    help->navigationItem()->setRightBarButtonItem(nullptr);
    EXPECT_EQ(tabs->navigationItem()->rightBarButtonItem(), nullptr);

    // Behind another tab: the other tab's items stay.
    tabs->setSelectedIndex(1);
    // Read after the switch, so it is the other tab's title that has to outlast the change made
    // behind it.
    const QString shown = tabs->navigationItem()->title();
    help->navigationItem()->setTitle(QStringLiteral("求助"));
    EXPECT_EQ(tabs->navigationItem()->title(), shown);
}
