// The pet TV's comment list against the fixture service: the request, the
// rows and their heights, replies, deletes, the reply bar and the timelines.
#include "tests/wall_detail/DetailTestSupport.h"

#include "core/session/VBUtilityText.h"
#include "platform/interaction/Keyboard.h"
#include "widgets/BNEmojiBoard.h"
#include "widgets/BNEmojiTextView_LITE.h"
#include "wall/tv/CommentViewController.h"
#include "tests/support/PageWrites.h"

#include <QJsonArray>

using namespace platform;
using namespace wall_detail_test;
using testing_support::waitFor;

namespace {

constexpr qint64 kTvItem = kTvFirst + 2; // 7003: six comments, rows 2 and 5 replies; row 0 the longest
// With kTvFirst at 7001, as the 7003 above implies, this is item 7021.
constexpr qint64 kTvWithoutComments = kTvFirst + 20;

// Opens comment lists on the navigation stack that DetailTest provides, and finds and taps their
// rows. One test may open several lists in turn, so the fixture remembers how many list requests
// it has already accounted for.
class CommentListTest : public DetailTest {
protected:
    // Pushes a new page without animation and returns it once its request was sent and its answer
    // has had time to land. The checks here are EXPECT, because gtest's ASSERT macros cannot be
    // used in a function that returns a value; a caller gets the page even after a failed wait.
    CommentViewController* openList(qint64 picId)
    {
        auto* page = new CommentViewController;
        page->setPicId(picId);
        m_navi->pushViewController(page, false);
        page->view()->layoutIfNeeded();
        const int before = m_requestsSeen;
        // The service counts over the whole test, so the wait is for exactly one more than before:
        // the first list waits for 1, the second for 2. A page that asked twice at once could miss
        // the match and fail here.
        EXPECT_TRUE(waitFor([this, before] {
            return service().requestCount(QStringLiteral("pic/commentList")) == before + 1;
        }));
        m_requestsSeen = service().requestCount(QStringLiteral("pic/commentList"));
        // The count rises when the request arrives, before the page has handled the answer, hence
        // the extra time before the rows are laid out.
        testing_support::spin(150);
        page->commenttableView()->layoutVisibleRows();
        return page;
    }
    // Null when the table has no cell for that row, so callers check it first. The layout pass
    // comes before the lookup so that rows changed since the last one have their cells.
    CommentViewCell* row(CommentViewController* page, int r)
    {
        page->commenttableView()->layoutVisibleRows();
        return qobject_cast<CommentViewCell*>(page->commenttableView()->cellForRowAtIndexPath(IndexPath{0, r}));
    }
    void tapRow(CommentViewController* page, int r)
    {
        // A touch needs the cell on the screen; the scroll is not animated, so the cell already
        // has its final place when the tap point is worked out.
        page->commenttableView()->scrollToRowAtIndexPath(IndexPath{0, r}, TableViewScrollPosition::Middle, false);
        CommentViewCell* cell = row(page, r);
        ASSERT_NE(cell, nullptr) << r;
        // Away from the head picture, which opens the timeline.
        PromptManager::sharedInstance()->resetForTesting();
        // The point is given in the cell's own coordinates and converted, since the cell's place
        // in the window depends on the scroll offset.
        TouchSynthesizer touch(cell);
        touch.setStepDelay(20);
        touch.tap(cell->convertPointToView(QPointF(200, 45), nullptr));
        testing_support::spin(50);
    }
    // The member 1001 logged in, named for the local rows.
    void logInNamed() { VovePortal::share().setUser(testing_support::demoMember(1001, {{"name", "旺财"}, {"icon", "http://h/1.png"}})); }
    // First row written by that member, or -1 when there is none. Tests look the row up this way
    // because a row number changes as comments are added or removed.
    int indexOfCommenter(CommentViewController* page, qint64 cwoid)
    {
        for (int i = 0; i < page->commentArray().size(); ++i)
            if (toInteger(page->commentArray().at(i)->cwoid) == cwoid)
                return i;
        return -1;
    }
    // List requests accounted for by openList so far in this test.
    int m_requestsSeen = 0;
};

} // namespace

// The form of the request matters as well as its values: start and num are compared as JSON
// strings, while picId and woId must be JSON numbers, because toInt() gives 0 for a string.
TEST_F(CommentListTest, AsksForEveryCommentOnceAndShowsThemInOrder)
{
    logIn(1001);
    auto* page = openList(kTvItem);
    EXPECT_EQ(page->navigationItem()->title(), QStringLiteral("评论"));
    EXPECT_EQ(page->maskView()->superview(), nullptr);
    EXPECT_EQ(page->commenttableView()->frame(), QRectF(0, 0, 320, DataCenter::appSize().height() + 20));
    EXPECT_EQ(page->commenttableView()->contentInset().top, 64);
    const QJsonObject b = service().requests(QStringLiteral("pic/commentList"))[0].business;
    EXPECT_EQ(b.value("start"), QJsonValue("0"));
    EXPECT_EQ(b.value("num"), QJsonValue("10000"));
    EXPECT_EQ(b.value("picId").toInt(), kTvItem);
    EXPECT_EQ(b.value("woId").toInt(), 1001);
    EXPECT_EQ(b.value("lang"), QJsonValue(""));

    // The reply may still be on its way on a loaded machine.
    waitFor([page] { return page->commentArray().size() == 6; });
    // The result of the wait above is not checked; if the comments never came, this line stops the
    // test and reports the size that was found.
    ASSERT_EQ(page->commentArray().size(), 6);
    // Comment ids are the item's id times 100 plus the row, so item 7003 should give 700300 to
    // 700305 in that order.
    for (int r = 0; r < 6; ++r)
        EXPECT_EQ(toInteger(page->commentArray().at(r)->cid), kTvItem * 100 + r) << r;
    // A reply names the comment it answers.
    CommentViewCell* reply = row(page, 2);
    // Row 2 answers row 1, so its label must carry the nickname found in row 1, while row 0
    // answers nobody and keeps the label hidden.
    ASSERT_NE(reply, nullptr);
    EXPECT_FALSE(reply->replyNameLabel()->isHidden());
    EXPECT_EQ(reply->replyNameLabel()->text(), page->commentArray().at(1)->nickName);
    EXPECT_TRUE(row(page, 0)->replyNameLabel()->isHidden());
    // The whole time shows in its box (times of the service in UTC here).
    Label* time = row(page, 0)->timeLabel();
    // createtime is in milliseconds and the formatter takes seconds, hence the division by 1000.
    EXPECT_EQ(time->text(), VBUtility::timeStringFromCreatedTimeInterval(
                                toDouble(page->commentArray().at(0)->createtime) / 1000.0));
    EXPECT_LE(time->sizeThatFits(QSizeF()).width(), time->width());
}

// The text starts 40 points down, which leaves 15.9 below it: a text 20 points high makes a row of
// 75.9. Its left edge at 63 and width of 247 end at 310. The height is read from the laid out cell
// and compared with the table's own row rectangle, so the two calculations must agree.
TEST_F(CommentListTest, RowHeightsAre55Point9PlusTheDrawnText)
{
    auto* page = openList(kTvItem);
    for (int r = 0; r < 4; ++r) {
        CommentViewCell* cell = row(page, r);
        ASSERT_NE(cell, nullptr);
        const qreal text = cell->textView()->height();
        EXPECT_GT(text, 10) << r;
        EXPECT_EQ(cell->textView()->frame().topLeft(), QPointF(63, 40)) << r;
        EXPECT_EQ(cell->textView()->width(), 247) << r;
        EXPECT_NEAR(page->commenttableView()->rectForRowAtIndexPath(IndexPath{0, r}).height(), 55.9 + text, 0.01) << r;
    }
    // The long comment wraps and its row grows with it.
    EXPECT_GT(row(page, 0)->textView()->height(), row(page, 1)->textView()->height());
}

// Goes through four answers that must all leave the table empty: an item without comments, an
// unknown item, a success whose data holds a string in place of the list, and a dropped
// connection. A scripted answer is queued before openList, because opening the page is what sends
// the request.
TEST_F(CommentListTest, EmptyRefusedAndUnknownListsShowNoRows)
{
    auto* page = openList(kTvWithoutComments);
    EXPECT_EQ(page->commenttableView()->numberOfRowsInSection(0), 0);
    m_navi->popViewController(false);
    page = openList(424242);
    EXPECT_EQ(page->commenttableView()->numberOfRowsInSection(0), 0);
    m_navi->popViewController(false);
    // An accepted answer without its list adds nothing either.
    service().enqueue(QStringLiteral("pic/commentList"),
                      fixture::Reply::code(0, QString(), {{"data", QJsonObject{{"items", "x"}}}}));
    page = openList(kTvItem);
    EXPECT_EQ(page->commenttableView()->numberOfRowsInSection(0), 0);
    m_navi->popViewController(false);
    service().enqueue(QStringLiteral("pic/commentList"), fixture::Reply::dropConnection());
    page = openList(kTvItem);
    EXPECT_EQ(page->commenttableView()->numberOfRowsInSection(0), 0);
}

// Nobody is logged in at first, so the tap must lead to the login tips and must not build the
// reply bar. After the login the callback is called by hand; the request count staying at 1 shows
// that the list is not loaded again.
TEST_F(CommentListTest, LoggedOutARowShowsTheLoginTipsAndTheLoginChangesNothing)
{
    auto* page = openList(kTvItem);
    tapRow(page, 1);
    EXPECT_EQ(m_prompts->shown, QStringList{"tips"});
    EXPECT_EQ(page->alertViewType(), 2);
    EXPECT_FALSE(page->commentBar()->isBuilt());
    ASSERT_TRUE(m_prompts->tipsConfirm);
    m_prompts->tipsConfirm();
    // Confirming the tips has to leave a login callback behind, which is how the page would hear
    // of the login.
    EXPECT_TRUE(VovePortal::share().loginCallback().isSet());
    logIn(1001);
    page->LoginSuccessed();
    testing_support::spin(100);
    EXPECT_EQ(service().requestCount(QStringLiteral("pic/commentList")), 1);
    EXPECT_EQ(page->commentArray().size(), 6);
}

TEST_F(CommentListTest, AnOwnCommentAsksBeforeItGoesAndSendsItsId)
{
    // The first list is opened to learn who wrote the comment at row 4. Logging in as that member
    // makes the comment his own when the list is opened again.
    auto* probe = openList(kTvItem);
    const qint64 own = toInteger(probe->commentArray().at(4)->cwoid);
    m_navi->popViewController(false);
    logIn(own);
    auto* page = openList(kTvItem);
    const int r = indexOfCommenter(page, own);
    ASSERT_GE(r, 0);
    // Copied before the delete, as the row it comes from will be gone when the request is checked.
    const QVariant id = page->commentArray().at(r)->cid;

    tapRow(page, r);
    ASSERT_EQ(page->tvComment(), page->commentArray().at(r));
    ASSERT_NE(page->deleteTips(), nullptr);
    EXPECT_EQ(page->deleteTips()->text(), QStringLiteral("您确定要删除此条评论吗?"));
    EXPECT_EQ(page->deleteTips()->leftButton()->titleForState(ControlStateNormal), QStringLiteral("取消"));
    EXPECT_EQ(page->deleteTips()->rightButton()->titleForState(ControlStateNormal), QStringLiteral("删除"));
    EXPECT_FALSE(page->commentBar()->isBuilt()); // never the reply bar
    // Cancelling must leave all six comments and send nothing; the same row is then tapped again
    // for the real delete.
    page->deleteTips()->leftButtonAction();
    testing_support::spin(50);
    EXPECT_EQ(page->commentArray().size(), 6);
    EXPECT_EQ(service().requestCount(QStringLiteral("share/delComment")), 0);

    tapRow(page, r);
    ASSERT_NE(page->deleteTips(), nullptr);
    page->deleteTips()->rightButtonAction();
    // Gone at once, before the service answers.
    EXPECT_EQ(page->commentArray().size(), 5);
    EXPECT_EQ(indexOfCommenter(page, own), -1);
    ASSERT_TRUE(waitFor([this] { return service().requestCount(QStringLiteral("share/delComment")) == 1; }));
    const QJsonObject b = service().requests(QStringLiteral("share/delComment"))[0].business;
    // Going through QVariant accepts the id as a JSON number or as a string of digits, so this
    // checks the value and not its form.
    EXPECT_EQ(b.value("cmId").toVariant().toLongLong(), id.toLongLong());
    EXPECT_EQ(b.value("woId").toVariant().toLongLong(), own);
    EXPECT_EQ(b.value("token").toString(), QStringLiteral("tok-%1").arg(own));
}

// Follows one reply through its whole life: shown at the top at once, without an id until the
// service answers, and deletable after that. The order of the steps matters, as the tap without an
// id has to fall within the delay of the answer.
TEST_F(CommentListTest, AReplyGoesFirstAndCanBeDeletedOnceItsAnswerGaveTheId)
{
    logInNamed();
    auto* page = openList(kTvItem);
    // Kept from before the reply is sent, because the new row at the top moves this comment from
    // row 1 to row 2.
    const auto target = page->commentArray().at(1);
    tapRow(page, 1);
    TVCommentBar* bar = page->commentBar();
    ASSERT_TRUE(bar->isBuilt());
    EXPECT_EQ(bar->bgControl()->alpha(), 1);
    EXPECT_TRUE(bar->emojiView()->isFirstResponder());
    EXPECT_TRUE(bar->text().isEmpty());

    // The answer comes late and gives the new reply its id.
    fixture::Reply accepted = fixture::Reply::code(0, QString(), {{"obj", QJsonObject{{"id", 987654}}}});
    // Leaves 300 ms in which the reply is on the list and still has no id, long enough for the tap
    // on row 0 below.
    accepted.delayMs = 300;
    service().enqueue(QStringLiteral("share/commentReply"), accepted);
    bar->emojiView()->insertText(QStringLiteral("谢谢[可爱]"));
    testing_support::tapView(bar->sendButton());
    // Six comments and the new one, counted before the answer can have come. The row is built from
    // the logged in member and the text, without waiting for the service.
    ASSERT_EQ(page->commentArray().size(), 7);
    const auto mine = page->commentArray().at(0);
    EXPECT_EQ(mine->content, QStringLiteral("谢谢[可爱]"));
    EXPECT_EQ(mine->nickName, QStringLiteral("旺财"));
    EXPECT_EQ(mine->oriNickName, target->nickName);
    // The local row carries 1 here and not the id of the comment it answers; that id goes to the
    // service as cmId.
    EXPECT_EQ(toInteger(mine->pcmid), 1);
    EXPECT_EQ(toInteger(mine->cwoid), 1001);
    EXPECT_EQ(bar->bgControl()->alpha(), 0);
    EXPECT_EQ(Animations::targetFrame(bar->toolbar()).y(), TVCommentBar::kRestY);
    ASSERT_TRUE(waitFor([this] { return service().requestCount(QStringLiteral("share/commentReply")) == 1; }));
    const QJsonObject b = service().requests(QStringLiteral("share/commentReply"))[0].business;
    EXPECT_EQ(b.value("cmId").toVariant().toLongLong(), toInteger(target->cid));
    EXPECT_EQ(b.value("woId").toInt(), 1001);
    EXPECT_EQ(b.value("content").toString(), QStringLiteral("谢谢[可爱]"));

    // Before the answer the new row has no id: no delete is offered.
    tapRow(page, 0);
    EXPECT_EQ(page->deleteTips(), nullptr);
    // The id is filled in on the very object held since the reply was sent, so watching it is
    // enough and the array need not be read again.
    ASSERT_TRUE(waitFor([mine] { return !isNil(mine->cid); }));
    tapRow(page, 0);
    ASSERT_NE(page->deleteTips(), nullptr);
    page->deleteTips()->rightButtonAction();
    ASSERT_TRUE(waitFor([this] { return service().requestCount(QStringLiteral("share/delComment")) == 1; }));
    // The delete must send the id from the delayed answer, which ties the local row to the comment
    // the service stored.
    EXPECT_EQ(service().requests(QStringLiteral("share/delComment"))[0].business.value("cmId").toInt(), 987654);
    EXPECT_EQ(page->commentArray().size(), 6);
}

// The refusal carries an id of 1 next to its code 7. The page must go by the code and ignore that
// id, so the reply stays as a seventh row whose cid is nil.
TEST_F(CommentListTest, ARefusedReplyKeepsItsRowWithoutAnId)
{
    logInNamed();
    auto* page = openList(kTvItem);
    tapRow(page, 0);
    service().enqueue(QStringLiteral("share/commentReply"),
                      fixture::Reply::json(QJsonObject{{"obj", QJsonObject{{"id", 1}}},
                                                       {"bstatus", QJsonObject{{"code", 7}, {"desc", "no"}}}}));
    page->commentBar()->emojiView()->insertText(QStringLiteral("好"));
    page->commentSend();
    ASSERT_TRUE(waitFor([this] { return service().requestCount(QStringLiteral("share/commentReply")) == 1; }));
    // The request being counted does not mean its answer was handled; without this pause the nil
    // check below could pass before the refusal had any effect.
    testing_support::spin(150);
    ASSERT_EQ(page->commentArray().size(), 7);
    EXPECT_TRUE(isNil(page->commentArray().at(0)->cid));
}

// Tries no text, plain spaces, and a line break with a full-width space (U+3000), so a check that
// strips just ordinary spaces would fail on the last one.
TEST_F(CommentListTest, BlankRepliesAreRefusedWithThePromptAndTheBarStaysOpen)
{
    logInNamed();
    auto* page = openList(kTvItem);
    tapRow(page, 0);
    for (const QString& text : {QString(), QStringLiteral("   "), QStringLiteral("\n\u3000 ")}) {
        // Without the reset, the prompt of the previous text could still be there and satisfy the
        // next round.
        PromptManager::sharedInstance()->resetForTesting();
        page->commentBar()->emojiView()->setText(text);
        page->commentSend();
        PromptView* prompt = PromptManager::sharedInstance()->textPromptView();
        ASSERT_NE(prompt, nullptr);
        EXPECT_EQ(prompt->label()->text(), QStringLiteral("回复内容不能为空"));
        EXPECT_EQ(prompt->transform(), QTransform::fromTranslate(0, -70));
        EXPECT_EQ(page->commentBar()->bgControl()->alpha(), 1);
        EXPECT_EQ(page->commentArray().size(), 6);
    }
    // Gives a request sent by mistake time to arrive, so that the count of 0 means something.
    testing_support::spin(150);
    EXPECT_EQ(service().requestCount(QStringLiteral("share/commentReply")), 0);
}

// Walks the bar through its states: on the keyboard, on the emoji board, back on the keyboard, and
// closed. Positions are compared through the target frames, the places the views are moving to.
TEST_F(CommentListTest, TheReplyBarFollowsTheKeyboardAndTheEmojiBoard)
{
    logInNamed();
    auto* page = openList(kTvItem);
    tapRow(page, 0);
    TVCommentBar* bar = page->commentBar();
    const qreal h = DataCenter::appSize().height();
    EXPECT_EQ(bar->toolbar()->frame().size(), QSizeF(320, 150));
    // Within the bar's 150 points the text ends at 106, and the buttons start below it at 113 and
    // 112. The text and the send button share the right edge at 310.
    EXPECT_EQ(bar->emojiView()->frame(), QRectF(10, 10, 300, 96));
    EXPECT_EQ(bar->phizButton()->frame(), QRectF(10, 113, 32, 32));
    EXPECT_EQ(bar->sendButton()->frame(), QRectF(250, 112, 60, 32));
    EXPECT_EQ(bar->sendButton()->titleForState(ControlStateNormal), QStringLiteral("发送"));
    // The keyboard came up: the bar sits on it.
    const QRectF keyboard = Keyboard::instance().frame();
    ASSERT_TRUE(Keyboard::instance().isShown());
    // The bar's bottom edge meets the keyboard's top: with the keyboard at 352 the bar would stand
    // at 202. The emoji board waits at the keyboard's own top edge.
    EXPECT_EQ(Animations::targetFrame(bar->toolbar()).y(), keyboard.y() - 150);
    EXPECT_EQ(Animations::targetFrame(bar->emojiBoard()).y(), keyboard.y());
    // Tag 1 goes with the keyboard and 0 with the emoji board. The picture shows what a tap would
    // switch to, so it is the emoji face while the keyboard is up.
    EXPECT_EQ(bar->phizButton()->tag(), 1);
    EXPECT_EQ(bar->phizButton()->imageForState(ControlStateNormal), Image::named(QStringLiteral("commonPhizButHighlighted")));

    testing_support::tapView(bar->phizButton());
    EXPECT_EQ(bar->phizButton()->tag(), 0);
    EXPECT_EQ(bar->phizButton()->imageForState(ControlStateNormal), Image::named(QStringLiteral("keyboardHighlighted")));
    // The board's lower edge lies at h + 64, and the bar stands 150 above the board's top, so the
    // two touch whatever height the board has.
    EXPECT_EQ(Animations::targetFrame(bar->emojiBoard()).y(), h + 64 - BNEmojiBoard::height());
    EXPECT_EQ(Animations::targetFrame(bar->toolbar()).y(), h + 64 - BNEmojiBoard::height() - 150);
    // An emoji tapped on the board goes into the text.
    bar->emojiBoard()->emojiPressed(0);
    // An emoji enters the text as a bracketed name, like the [可爱] used in the reply test, and the
    // text was empty until now.
    EXPECT_TRUE(bar->text().startsWith(QLatin1Char('[')));

    testing_support::tapView(bar->phizButton());
    EXPECT_EQ(bar->phizButton()->tag(), 1);
    EXPECT_TRUE(bar->emojiView()->isFirstResponder());

    bar->bgControlPressed();
    EXPECT_EQ(bar->bgControl()->alpha(), 0);
    EXPECT_EQ(Animations::targetFrame(bar->toolbar()).y(), 600);
    EXPECT_EQ(Animations::targetFrame(bar->emojiBoard()).y(), 600);
    EXPECT_FALSE(bar->emojiView()->isFirstResponder());
}

// The own head is reported through the cell callback with the member's id, the other by a real tap
// on row 1. This relies on rows 0 and 1 having different authors, since the member logged in wrote
// row 0.
TEST_F(CommentListTest, HeadsOpenTheOwnOrTheOtherTimeline)
{
    auto* probe = openList(kTvItem);
    const qint64 first = toInteger(probe->commentArray().at(0)->cwoid);
    m_navi->popViewController(false);
    logIn(first);
    auto* page = openList(kTvItem);
    page->commentCellHeadTimeMachine(first);
    EXPECT_TRUE(ScreenRegistry::isExactly(top(), "MyTimeMachineVC"));
    m_navi->popViewController(false);
    tap(row(page, 1)->headView());
    ASSERT_TRUE(waitFor([this] { return ScreenRegistry::isExactly(top(), "HisTimeMachineVC"); }));
    EXPECT_EQ(toInteger(top()->property("taId")), toInteger(page->commentArray().at(1)->cwoid));
}

// Creates the page by its name, as other screens do, and hands over the item as a property. It
// does not use openList, which makes the page directly and would pass even if the name were not
// registered.
TEST_F(CommentListTest, TheClientRegistersThePage)
{
    registerAppScreens();
    ViewController* screen = ScreenRegistry::create(QStringLiteral("CommentViewController"));
    auto* page = qobject_cast<CommentViewController*>(screen);
    ASSERT_NE(page, nullptr);
    ScreenRegistry::set(screen, "picId", kTvItem);
    m_navi->pushViewController(screen, false);
    screen->view()->layoutIfNeeded();
    EXPECT_TRUE(waitFor([page] { return page->commentArray().size() == 6; }));
}

// With clipping off, the round shape has to come from the picture itself, so the test reads the
// alpha of its pixels: 0 in two opposite corners and 255 in the middle. The radius of 22.5 is half
// of a 45 point side.
TEST_F(CommentListTest, HeadPicturesAreCutRoundWithoutAClippedLayer)
{
    auto* page = openList(kTvItem);
    CommentViewCell* cell = row(page, 0);
    ASSERT_NE(cell, nullptr);
    ImageView* head = cell->headView();
    EXPECT_FALSE(head->clipsToBounds());
    EXPECT_EQ(head->cornerRadius(), 22.5);
    // The placeholder, then the member's picture, both with clear corners.
    ASSERT_TRUE(waitFor([head] {
        // The width tells the member's picture from the placeholder; without it the wait could end
        // on the placeholder.
        const QImage px = head->image().uprightPixels();
        return !px.isNull() && px.width() > 60; // the demo heads are 120 pixels wide
    }));
    const QImage px = head->image().uprightPixels();
    EXPECT_EQ(qAlpha(px.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(px.pixel(px.width() - 1, px.height() - 1)), 0);
    EXPECT_EQ(qAlpha(px.pixel(px.width() / 2, px.height() / 2)), 255);
}

// A reply or a delete the member has seen take effect still reaches the
// service when he leaves the list at once.
TEST_F(CommentListTest, AReplyOrDeleteStillReachesTheServiceWhenTheListGoesAtOnce)
{
    auto* probe = openList(kTvItem);
    const qint64 own = toInteger(probe->commentArray().at(4)->cwoid);
    m_navi->popViewController(false);
    logIn(own);
    struct Case {
        // One kind of write: the name shown in a failure, the path that must receive it, and the
        // taps that set it off on an open page.
        const char* name;
        const char* path;
        std::function<void(CommentViewController*)> act;
    };
    const Case cases[] = {
        {"reply", "share/commentReply",
         [&](CommentViewController* page) {
             // A tap on the member's own comment offers the delete instead of the reply bar, so
             // row 1 is taken when his comment is at row 0.
             tapRow(page, indexOfCommenter(page, own) == 0 ? 1 : 0);
             ASSERT_TRUE(page->commentBar()->isBuilt());
             page->commentBar()->emojiView()->insertText(QStringLiteral("好"));
             page->commentSend();
         }},
        {"delete", "share/delComment",
         [&](CommentViewController* page) {
             tapRow(page, indexOfCommenter(page, own));
             ASSERT_NE(page->deleteTips(), nullptr);
             page->deleteTips()->rightButtonAction();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = QString::fromLatin1(c.path);
        auto* page = openList(kTvItem);
        // The action is handed over uncalled, so the helper decides when it runs in relation to
        // the page going away. Each case gets its own new page for that reason.
        testing_support::expectWriteOutlivesPage(service(), m_navi, page, path, c.act);
    }
}

// A delete the service refuses, or that never arrives, brings the comment
// back where it stood, with a prompt.
TEST_F(CommentListTest, ARefusedOrLostDeleteBringsTheCommentBackWhereItStood)
{
    auto* probe = openList(kTvItem);
    const qint64 own = toInteger(probe->commentArray().at(4)->cwoid);
    m_navi->popViewController(false);
    logIn(own);
    auto* page = openList(kTvItem);
    // The first answer brings a message of its own and the second brings nothing at all, yet both
    // must end in the same prompt.
    const std::pair<const char*, fixture::Reply> cases[] = {
        {"refused", fixture::Reply::code(252, QStringLiteral("删除失败"))},
        {"dropped", fixture::Reply::dropConnection()},
    };
    for (const auto& [name, reply] : cases) {
        SCOPED_TRACE(name);
        // Both rounds share one page and one prompt recorder, so the prompt of the first must not
        // be counted in the second.
        m_prompts->shown.clear();
        // A copy of the whole list, taken before the delete. Comparing against it later checks the
        // order too, so a comment put back at the end would fail.
        const auto before = page->commentArray();
        const int r = indexOfCommenter(page, own);
        ASSERT_GE(r, 0);
        const int sent = service().requestCount(QStringLiteral("share/delComment"));
        service().enqueue(QStringLiteral("share/delComment"), reply);
        tapRow(page, r);
        ASSERT_NE(page->deleteTips(), nullptr);
        page->deleteTips()->rightButtonAction();
        // Checked before any waiting: the comment has to leave at once, otherwise the list
        // matching its old state below would prove nothing.
        EXPECT_EQ(indexOfCommenter(page, own), -1);
        ASSERT_TRUE(waitFor([&] {
            return service().requestCount(QStringLiteral("share/delComment")) == sent + 1 && page->commentArray() == before;
        }));
        EXPECT_EQ(m_prompts->shown, QStringList{"text:删除失败"});
    }
}
