// Comments and replies on the item detail page: who may comment, what is
// sent, the rows added at once, blank texts, failures, and the input bar with
// the keyboard and the emoji board.
#include "tests/wall_comments/CommentsTestSupport.h"

#include "core/session/DataCenter.h"
#include "core/shell/PromptView.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Values.h"
#include "platform/interaction/Animation.h"
#include "platform/interaction/Keyboard.h"
#include "wall/detail/CollectVC.h"
#include "widgets/BNEmojiBoard.h"

#include <QDateTime>

using namespace platform;
using namespace wall_comments_test;
using namespace fixture::wall_demo;
using testing_support::waitFor;

namespace {

// Plays a member at the detail page's input bar, opened from the head row for a comment or from a
// comment row for a reply, and checks the list, the request and the bar's place on screen. Sending
// either refuses a blank text and leaves the bar open, or puts a row at index 0 at once and posts
// it; the answer later fills in that row's cid. Logged out, both ways in lead to the login tips
// instead. The bar tests run at two screen heights, because the open positions follow from the
// keyboard and the screen.
QString minuteText(const QDateTime& t) { return t.toString(QStringLiteral("(yyyy-MM-dd HH:mm)")); }

// Compares pixels, so two Image objects match when they show the same picture, even if they were
// loaded separately.
bool samePicture(const Image& a, const Image& b) { return a.uprightPixels() == b.uprightPixels(); }

} // namespace

// --- Logged out -------------------------------------------------------------------------------

TEST_F(CommentsTest, LoggedOutTheButtonAndTheRowsAskForALoginThatReloadsTheTable)
{
    auto* page = open(kPictureItem);
    // Round 0 uses the head row's button, round 1 a tap on the first comment; both have to end in
    // the same tips.
    for (int i = 0; i < 2; ++i) {
        // Cleared each round so that the exact comparison below means one prompt per attempt.
        m_prompts->shown.clear();
        if (i == 0)
            page->cellComment(head(page));
        else
            tapComment(page, 0);
        EXPECT_EQ(m_prompts->shown, QStringList{"tips"}) << i;
        EXPECT_EQ(page->alertViewType(), ContentDetailVC::LoginTip);
        EXPECT_EQ(page->toolbar(), nullptr) << "no input opens";
    }
    // The tips' button opens the gate with the page; the login reloads the table.
    ASSERT_TRUE(m_prompts->tipsConfirm);
    // Acts as the press on the tips' button, which is what registers the page as the login
    // callback's target.
    m_prompts->tipsConfirm();
    EXPECT_EQ(VovePortal::share().loginCallback().target(), page);
    logIn(1001);
    // A number set only in memory: the head label can show 42 only if the table is reloaded from
    // the page's item.
    page->contetDetail()->commenttimes = 42;
    // The item is also read again; refused here, so that what shows is the
    // reload's, however soon that answer comes.
    service().setHandler(QStringLiteral("pic/getPicByid"),
                         [](const fixture::DecodedRequest&) { return fixture::Reply::code(1, QStringLiteral("忙")); });
    // Opening the page may already have read the item, so the check below counts from here.
    const int reads = count(QStringLiteral("pic/getPicByid"));
    // Stands for the login gate reporting success; logIn() above changed only the session.
    VovePortal::share().loginCallback().invoke(QVariant());
    EXPECT_TRUE(sent(QStringLiteral("pic/getPicByid"), reads + 1));
    settle(page);
    EXPECT_EQ(head(page)->commentNumLab()->text(), QStringLiteral("42条评论"));
    // The login does not resume the interrupted comment: no bar opens and nothing is sent.
    EXPECT_EQ(page->toolbar(), nullptr);
    EXPECT_EQ(count(QStringLiteral("share/comment")), 0);
}

// --- Comments ---------------------------------------------------------------------------------

TEST_F(CommentsTest, ACommentIsSentAndItsRowComesFirstAtOnceWithTheIdOfTheAnswer)
{
    logIn(1001);
    // Set before sending, because the new row takes its name from the session's user and not from
    // an answer.
    VovePortal::share().user()->setNickname(QStringLiteral("旺财"));
    auto* page = open(kPictureItem);
    const int before = page->contetDetail()->commentList.size();
    // Taken before sending, as the row may get its time in the following minute. Sent at 12:00:59,
    // it may show 12:00 or 12:01, and the check below takes both.
    const QDateTime now = QDateTime::currentDateTime();
    send(page, QStringLiteral("真好看[可爱]"));

    // The row is there before the answer.
    ASSERT_EQ(page->commentArray().size(), before + 1);
    // The row must be in the item's own list too, not just in what the page displays.
    EXPECT_EQ(page->commentArray(), page->contetDetail()->commentList);
    const auto row = page->commentArray().first();
    EXPECT_EQ(row->content, QStringLiteral("真好看[可爱]"));
    EXPECT_EQ(toInteger(row->cwoid), 1001);
    EXPECT_EQ(row->nickName, QStringLiteral("旺财"));
    EXPECT_EQ(row->ownNickName, QStringLiteral("旺财"));
    EXPECT_FALSE(row->isReply());
    // The item comes with 3 comments; the counter goes to 4 without waiting for the answer.
    EXPECT_EQ(toInteger(page->contetDetail()->commenttimes), 4);
    auto* cell = commentRow(page, 0);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->nameLabel()->text(), QStringLiteral("旺财"));
    const QString shown = cell->timeLabel()->text();
    EXPECT_TRUE(shown == minuteText(now) || shown == minuteText(now.addSecs(60))) << shown.toStdString();

    ASSERT_TRUE(sent(QStringLiteral("share/comment"), 1));
    const QJsonObject b = lastSent(QStringLiteral("share/comment"));
    EXPECT_EQ(b.value("cWoId").toInteger(), 1001);
    EXPECT_EQ(b.value("woId").toInteger(), kOwner);
    EXPECT_EQ(b.value("picId").toInteger(), kPictureItem);
    EXPECT_EQ(b.value("token").toString(), QStringLiteral("tok-1001"));
    EXPECT_EQ(b.value("tId").toInteger(), 1002);
    EXPECT_EQ(b.value("content").toString(), QStringLiteral("真好看[可爱]"));
    // The accepted answer names the new comment.
    ASSERT_TRUE(waitFor([&] { return !isNil(row->cid); }));
    // The fixture numbers new comments from this constant up, so the id cannot be that of a
    // comment from the demo data.
    EXPECT_GE(toInteger(row->cid), fixture::comments_demo::kFirstNewComment);
    // The bar has closed.
    EXPECT_EQ(page->toolbar()->y(), ContentDetailVC::kRestingY);
    // The cover goes with the bar; left visible, it would still lie over the page.
    EXPECT_EQ(page->bgControl()->alpha(), 0);
}

TEST_F(CommentsTest, TwoCommentsShowNewestFirst)
{
    logIn(1001);
    auto* page = open(kBareItem);
    send(page, QStringLiteral("第一条"));
    // Sent without waiting for the first answer, so two requests can be open at the same time.
    send(page, QStringLiteral("第二条"));
    ASSERT_EQ(page->commentArray().size(), 2);
    EXPECT_EQ(page->commentArray().at(0)->content, QStringLiteral("第二条"));
    EXPECT_EQ(page->commentArray().at(1)->content, QStringLiteral("第一条"));
    EXPECT_EQ(toInteger(page->contetDetail()->commenttimes), 2);
    // Two comments and the head row.
    EXPECT_EQ(page->detailTable()->numberOfRowsInSection(0), 3);
    ASSERT_TRUE(sent(QStringLiteral("share/comment"), 2));
    // Each row keeps its own answer's id.
    ASSERT_TRUE(waitFor([&] { return !isNil(page->commentArray().at(0)->cid) && !isNil(page->commentArray().at(1)->cid); }));
    // Different ids show that the answers went to different rows. Had both been written to the
    // newest row, the older one would have stayed nil.
    EXPECT_NE(toInteger(page->commentArray().at(0)->cid), toInteger(page->commentArray().at(1)->cid));
}

TEST_F(CommentsTest, AReplyNamesTheTappedCommentAndItsAuthor)
{
    logIn(1001);
    auto* page = open(kPictureItem);
    // The first comment is 小黑's (id 1).
    tapComment(page, 0);
    EXPECT_EQ(page->isReply(), 1);
    ASSERT_TRUE(page->toolbar());
    // Remembered before sending, because the new row pushes the tapped comment from index 0 to
    // index 1.
    const auto target = page->curComment();
    page->inputTextView()->setText(QStringLiteral("谢谢[害羞]"));
    page->commentSend();

    const auto row = page->commentArray().first();
    EXPECT_TRUE(row->isReply());
    // The name comes from the tapped comment and is set at once, before any answer.
    EXPECT_EQ(row->oriNickName, QStringLiteral("小黑"));
    EXPECT_EQ(page->commentArray().at(1), target);
    ASSERT_TRUE(sent(QStringLiteral("share/commentReply"), 1));
    const QJsonObject b = lastSent(QStringLiteral("share/commentReply"));
    EXPECT_EQ(b.value("woId").toInteger(), 1001);
    EXPECT_EQ(b.value("cmId").toInteger(), 1);
    EXPECT_EQ(b.value("content").toString(), QStringLiteral("谢谢[害羞]"));
    // A reply is tied to its comment by cmId alone; the item is not named in the request.
    EXPECT_FALSE(b.contains("picId"));
    EXPECT_EQ(count(QStringLiteral("share/comment")), 0);
    // Waits for the answer before looking at the cell, so the labels are checked on a finished
    // row.
    ASSERT_TRUE(waitFor([&] { return !isNil(row->cid); }));
    auto* cell = commentRow(page, 0);
    ASSERT_TRUE(cell);
    EXPECT_FALSE(cell->replyNameLabel()->isHidden());
    EXPECT_EQ(cell->replyNameLabel()->text(), QStringLiteral("小黑"));
}

TEST_F(CommentsTest, EmptyOrBlankTextsAreRefusedWithTheirPromptAndTheBarStaysOpen)
{
    logIn(1001);
    auto* page = open(kPictureItem);
    const int before = page->commentArray().size();
    // A null string, plain spaces, line break with tab, and the full-width space U+3000, which a
    // check for ASCII blanks alone would let through.
    const QStringList blanks{QString(), QStringLiteral("   "), QStringLiteral("\n\t "), QStringLiteral("\u3000\u3000")};
    for (const QString& text : blanks) {
        // The prompt manager is a singleton; without the reset, a prompt left from the round
        // before would satisfy the check.
        PromptManager::sharedInstance()->resetForTesting();
        page->cellComment(head(page));
        page->inputTextView()->setText(text);
        page->commentSend();
        PromptView* prompt = PromptManager::sharedInstance()->textPromptView();
        ASSERT_TRUE(prompt) << text.size();
        EXPECT_EQ(prompt->label()->text(), QStringLiteral("回复内容不能为空"));
        EXPECT_EQ(prompt->transform(), QTransform::fromTranslate(0, -70));
        EXPECT_EQ(page->commentArray().size(), before);
        EXPECT_EQ(page->bgControl()->alpha(), 1) << "the bar stays open";
        // A smaller y is higher on the screen, so the bar has not gone back to rest.
        EXPECT_LT(page->toolbar()->y(), ContentDetailVC::kRestingY);
        // The refused text is left as typed, blanks included, for the member to go on with.
        EXPECT_EQ(page->inputTextView()->text(), text);
    }
    // A reply too.
    tapComment(page, 0);
    page->inputTextView()->setText(QStringLiteral(" "));
    page->commentSend();
    testing_support::spin(100);
    // Both paths are added up, so a blank text sent by either one is caught.
    EXPECT_EQ(count(QStringLiteral("share/comment")) + count(QStringLiteral("share/commentReply")), 0);
    // Text around blanks goes out unchanged.
    page->inputTextView()->setText(QStringLiteral("  好 "));
    // The refusal left the reply open, so this text goes out as a reply without another tap.
    // Blanks matter for the refusal only and are not trimmed from what is sent.
    page->commentSend();
    ASSERT_TRUE(sent(QStringLiteral("share/commentReply"), 1));
    EXPECT_EQ(lastSent(QStringLiteral("share/commentReply")).value("content").toString(), QStringLiteral("  好 "));
}

TEST_F(CommentsTest, ATransportFailureShowsItsPromptAndKeepsTheRow)
{
    logIn(1001);
    auto* page = open(kPictureItem);
    // Queued ahead of the send so that this very request loses its connection.
    service().enqueue(QStringLiteral("share/comment"), fixture::Reply::dropConnection());
    send(page, QStringLiteral("断网了"));
    ASSERT_TRUE(waitFor([&] { return m_prompts->shown.contains(QStringLiteral("text:评论发布失败了")); }));
    EXPECT_EQ(page->commentArray().first()->content, QStringLiteral("断网了"));
    // The row stays but has no id, as no answer ever named one.
    EXPECT_TRUE(isNil(page->commentArray().first()->cid));
    // The failure takes nothing back: the counter keeps the 3 + 1 it reached on sending.
    EXPECT_EQ(toInteger(page->contetDetail()->commenttimes), 4);
}

// --- The input bar ----------------------------------------------------------------------------

class InputBarTest : public CommentsTest, public testing::WithParamInterface<qreal> {
protected:
    // Replaces the base fixture's height with the parameter, so every test of this class runs once
    // per screen.
    qreal screenHeight() const override { return GetParam(); }
};

TEST_P(InputBarTest, TheBarFollowsTheKeyboardAndTheEmojiBoardAndRestsBelowWhenClosed)
{
    logIn(1001);
    auto* page = open(kPictureItem);
    // The emoji board's position is worked out from this height, while the keyboard's follows from
    // the screen height.
    const qreal h = DataCenter::appSize().height();
    page->cellComment(head(page));
    View* bar = page->toolbar();
    BNEmojiBoard* board = page->emojiBoard();
    ASSERT_TRUE(bar && board);
    // Built once: the cover, the bar with its text view, emoji and send buttons, the board.
    EXPECT_EQ(page->bgControl()->frame(), page->view()->bounds());
    EXPECT_EQ(page->bgControl()->alpha(), 1);
    EXPECT_EQ(page->inputTextView()->frame(), QRectF(10, 10, 300, 96));
    EXPECT_EQ(page->phizButton()->frame(), QRectF(10, 113, 32, 32));
    EXPECT_EQ(page->sendButton()->frame(), QRectF(250, 112, 60, 32));
    EXPECT_EQ(page->sendButton()->titleForState(ControlStateNormal), QStringLiteral("发送"));
    EXPECT_EQ(board->textView(), page->inputTextView());
    // The board hears the text view's edits, so a delete takes a whole token.
    EXPECT_EQ(page->inputTextView()->delegate(), static_cast<TextViewDelegate*>(board));

    // The keyboard: the bar sits on it, the board under its top.
    ASSERT_TRUE(isFirstResponder(page->inputTextView()));
    // Kept for the later checks, which expect the bar to return to exactly this place.
    const QRectF keyboard = Keyboard::instance().frame();
    EXPECT_EQ(keyboard.top(), screenHeight() - Keyboard::kHeight);
    // The bar is 150 high, so its lower edge meets the keyboard's top.
    EXPECT_EQ(bar->frame(), QRectF(0, keyboard.top() - 150, 320, 150));
    EXPECT_EQ(board->y(), keyboard.top());
    // The tag tells what is showing: 1 for the keyboard, 0 for the emoji board. The picture shows
    // the other one, which a press would bring.
    EXPECT_EQ(page->phizButton()->tag(), 1);
    EXPECT_TRUE(samePicture(page->phizButton()->imageForState(ControlStateNormal),
                            Image::named(QStringLiteral("commonPhizButHighlighted"))));

    // The emoji board in the keyboard's place.
    page->phizButtonPressed();
    EXPECT_EQ(page->phizButton()->tag(), 0);
    EXPECT_TRUE(samePicture(page->phizButton()->imageForState(ControlStateNormal),
                            Image::named(QStringLiteral("keyboardHighlighted"))));
    // The keyboard goes away here too, yet the bar must stay up. Only closing sends it to rest.
    EXPECT_FALSE(isFirstResponder(page->inputTextView()));
    // With an h of 504, for example, the bar is at 504 + 64 - 225 - 150 = 193 and the board at
    // 343. The board is 249 high, so its lowest 24 points reach past h + 64.
    EXPECT_EQ(bar->y(), h + 64 - 225 - 150);
    EXPECT_EQ(board->frame(), QRectF(0, bar->y() + 150, 320, 249));
    // An emoji goes into the text; a delete takes the whole token.
    board->emojiPressed(0);
    EXPECT_TRUE(page->inputTextView()->text().endsWith(QLatin1Char(']')));
    // The text was empty before, so the 4 characters are one whole token, such as two characters
    // between brackets.
    EXPECT_EQ(page->inputTextView()->text().size(), 4);

    // And back to the keyboard.
    page->phizButtonPressed();
    EXPECT_EQ(page->phizButton()->tag(), 1);
    EXPECT_TRUE(isFirstResponder(page->inputTextView()));
    EXPECT_EQ(bar->y(), keyboard.top() - 150);

    // A tap on the cover closes: both rest at 600.
    page->bgControlPressed();
    // 600 lies below both screens used here, 568 and 480 high, so the resting place needs no
    // adjusting to the height.
    EXPECT_EQ(bar->y(), 600);
    EXPECT_EQ(board->y(), 600);
    EXPECT_EQ(page->bgControl()->alpha(), 0);
    EXPECT_FALSE(isFirstResponder(page->inputTextView()));

    // Opening again reuses the bar with an empty text.
    page->cellComment(head(page));
    // The same objects as before: the bar and board are built once per page, and opening again
    // only moves and empties them.
    EXPECT_EQ(page->toolbar(), bar);
    EXPECT_EQ(page->emojiBoard(), board);
    EXPECT_TRUE(page->inputTextView()->text().isEmpty());
    EXPECT_EQ(bar->y(), keyboard.top() - 150);
}

TEST_P(InputBarTest, TheKeyboardIsHeardOnlyWhileThePageIsOnScreen)
{
    logIn(1001);
    auto* page = open(kPictureItem);
    page->cellComment(head(page));
    const qreal onKeyboard = page->toolbar()->y();
    // Closed first, so the bar is at rest and any movement later can come only from the other
    // page's keyboard.
    page->bgControlPressed();
    ASSERT_FALSE(Keyboard::instance().isShown());
    // Another page over it: its keyboard does not move this bar.
    auto* other = new MainBaseViewController;
    m_navi->pushViewController(other, false);
    // Waits until the push is over, so that the page is really covered before the keyboard comes.
    ASSERT_TRUE(waitFor([&] { return top() == other && !m_navi->isTransitioning(); }));
    auto* field = new TextView(QRectF(10, 100, 200, 40));
    other->view()->addSubview(field);
    // Counts the notifications, because a bar that stays put proves nothing if no keyboard was
    // announced.
    int shows = 0;
    QObject listener;
    NotificationCenter::defaultCenter().addObserver(&listener, kKeyboardWillShowNotification,
                                                    [&](const Notification&) { ++shows; });
    field->becomeFirstResponder();
    ASSERT_TRUE(Keyboard::instance().isShown());
    ASSERT_EQ(shows, 1); // the keyboard did come, for the other page
    EXPECT_EQ(page->toolbar()->y(), ContentDetailVC::kRestingY);
    // The target frame shows where an animation is heading, so a movement that has only begun is
    // caught too.
    EXPECT_EQ(Animations::targetFrame(page->toolbar()).y(), ContentDetailVC::kRestingY);
    // Puts the other page's keyboard away, so that opening the bar below brings up its own.
    endEditing(other->view());
    m_navi->popViewController(false);
    page->cellComment(head(page));
    // Back on screen, the page must hear the keyboard again and reach the same place as before.
    EXPECT_EQ(page->toolbar()->y(), onKeyboard);
}

// A tall and a short screen; a position fixed for one of them would fail on the other.
INSTANTIATE_TEST_SUITE_P(Screens, InputBarTest, testing::Values(568.0, 480.0));

// --- Screens reached from the page ------------------------------------------------------------

TEST_F(CommentsTest, TheClientsScreensOpenThePraiseListOfTheItemFromThePraisers)
{
    // What the client registers at start.
    registerAppScreens();
    auto* page = open(kPictureItem);
    // Called directly in place of a tap on the praisers.
    head(page)->praiseListButton();
    platform::ViewController* list = top();
    ASSERT_NE(list, page);
    // The screen is known here only as a ViewController, so its class is checked by name and its
    // picId read as a property.
    EXPECT_STREQ(list->metaObject()->className(), "PraiseViewController");
    EXPECT_EQ(toInteger(list->property("picId")), kPictureItem);
    // The full-size picture is the wall's own screen.
    std::unique_ptr<platform::ViewController> collect(ScreenRegistry::create(QStringLiteral("CollectVC")));
    // Created through the registry by name but not pushed, so the unique_ptr remains its owner.
    EXPECT_TRUE(qobject_cast<CollectVC*>(collect.get()));
}
