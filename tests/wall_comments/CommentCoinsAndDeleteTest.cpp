// The comment coins and deleting an own comment on the item detail page, and
// the fixture's refusals of forged comment calls.
#include "tests/wall_comments/CommentsTestSupport.h"

#include "core/net/NetOperation.h"
#include "core/session/VBMyCoinDetail.h"
#include "platform/foundation/Values.h"

using namespace platform;
using namespace wall_comments_test;
using namespace fixture::wall_demo;
using testing_support::waitFor;

namespace {

// Drives the item detail page through sending, replying and deleting, then compares the page's
// list and counter, the requests the fixture service received, and the coin state held in the
// shared VovePortal. A sent comment is a row at once but gets its cid from the answer, so tests
// that go on to delete such a row wait for the id first. A confirmed delete takes the row out
// locally before its request is checked. The closing tests talk to the service directly and reopen
// the item, so that the fixture's own bookkeeping is checked as well.
enum class Answer { Accepted, Refused, Dropped };

// One round of the coin table: who sends, where, how the service answers, and whether coins are
// due. The score is what the rule has already paid before the round. With 2 a time and a limit of
// 10, a score of 8 still pays (8 + 2 = 10) while 9 does not (9 + 2 = 11).
struct CoinCase {
    const char* name;
    qint64 member;
    qint64 item;
    bool reply;
    Answer answer;
    // Taps another comment while the plain comment is still unanswered, which turns the page's
    // isReply to 1. The award has to follow what was sent, not the mode the page is in when the
    // answer comes.
    bool replyOpenedBeforeAnswer;
    int score; // of the comment rule; once 2, limit 10
    bool awarded;
};

} // namespace

TEST_F(CommentsTest, CoinsFollowOnlyAnAcceptedCommentOnAnotherMembersItem)
{
    const CoinCase cases[] = {
        {"comment on another's item", 1001, kPictureItem, false, Answer::Accepted, false, 0, true},
        {"reaching the cap exactly", 1001, kPictureItem, false, Answer::Accepted, false, 8, true},
        {"over the cap", 1001, kPictureItem, false, Answer::Accepted, false, 9, false},
        {"own item", kOwner, kPictureItem, false, Answer::Accepted, false, 0, false},
        {"a reply", 1001, kPictureItem, true, Answer::Accepted, false, 0, false},
        {"another code", 1001, kPictureItem, false, Answer::Refused, false, 0, false},
        {"transport failure", 1001, kPictureItem, false, Answer::Dropped, false, 0, false},
        {"reply input opened before the answer", 1001, kPictureItem, false, Answer::Accepted, true, 0, true},
    };
    for (const CoinCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The member decides whether the item is another's or one's own, so the login comes before
        // the page opens and before the balance is read.
        logIn(c.member);
        // VovePortal is shared by all rounds. Without a fresh rule and a zeroed count, coins from
        // one round would leak into the next round's sums.
        VovePortal::share().setCurrentCoinDetail(testing_support::coinDetailWith(VBHisCoinDetail::PicComment, c.score, 2, 10));
        VovePortal::share().setNewCoinCount(0);
        // Read anew each round, because only the difference made by this round is checked.
        const qint64 balance = VovePortal::share().user()->score();
        auto* page = open(c.item);
        // The canned answer is queued per path, so a reply round has to queue on the reply path to
        // affect its own request.
        const QString path = c.reply ? QStringLiteral("share/commentReply") : QStringLiteral("share/comment");
        // Queued before anything is sent. An Accepted round queues nothing and gets the fixture's
        // regular answer.
        if (c.answer == Answer::Refused)
            service().enqueue(path, fixture::Reply::code(5, QStringLiteral("评论太频繁")));
        else if (c.answer == Answer::Dropped)
            service().enqueue(path, fixture::Reply::dropConnection());
        // Another member's comment (comments of earlier rounds come first).
        auto othersRow = [&] {
            const auto& rows = page->commentArray();
            // Rows by the logged-in member are skipped, since a tap on an own comment asks about
            // deleting and opens no reply.
            for (int i = 0; i < rows.size(); ++i)
                if (toInteger(rows.at(i)->cwoid) != c.member)
                    return i;
            // With no such row, tapComment(-1) would select table row 0, the head row, so the
            // rounds that reply need a comment by somebody else on the item.
            return -1;
        };
        if (c.reply) {
            // A reply cannot go through send(), which opens the bar from the head row and so
            // starts a plain comment.
            tapComment(page, othersRow());
            page->inputTextView()->setText(QStringLiteral("回复一下"));
            page->commentSend();
        } else {
            send(page, QStringLiteral("评论一下"));
        }
        if (c.replyOpenedBeforeAnswer) {
            // The comment just sent now sits at index 0 and is the member's own, so the search
            // runs again instead of reusing an index.
            tapComment(page, othersRow());
            // Makes sure the page really is in reply mode; otherwise this round would only repeat
            // the first one.
            ASSERT_EQ(page->isReply(), 1);
        }
        auto op = page->commentRequest();
        ASSERT_TRUE(op);
        ASSERT_TRUE(waitFor([&] { return op->isFinished(); }));
        // Leaves the page time to act on the answer. In rounds without an award this is also what
        // gives a wrongly paid coin the chance to show.
        testing_support::spin(50);
        const int gained = c.awarded ? 2 : 0;
        // The rule's score, the new-coin count and the user's balance have to move together. From
        // a score of 8 they become 10, 2 and balance + 2; from 9 they stay 9, 0 and balance.
        EXPECT_EQ(VovePortal::share().currentCoinDetail()->picComment()->score(), c.score + gained);
        EXPECT_EQ(VovePortal::share().newCoinCount(), gained);
        EXPECT_EQ(VovePortal::share().user()->score(), balance + gained);
        // No coin prompt on this page.
        EXPECT_FALSE(m_prompts->shown.contains(QStringLiteral("coin:2")));
        // Closes the page before the next round logs in and opens its own.
        m_navi->popViewController(false);
    }
}

// --- Deleting ---------------------------------------------------------------------------------

TEST_F(CommentsTest, DeletingAnOwnCommentAsksThenRemovesTheRowAndSendsItsId)
{
    // 豆豆 (the owner) wrote the second comment, id 2.
    logIn(kOwner);
    auto* page = open(kPictureItem);
    // Holds the shared pointer itself, so that the row can be looked for by identity after the
    // page has dropped it.
    const auto mine = page->commentArray().at(1);
    // The taps below go by position 1, so this pins that position to id 2 before anything depends
    // on it.
    ASSERT_EQ(toInteger(mine->cid), 2);

    // "取消" leaves everything.
    tapComment(page, 1);
    VBPoboOperateTipsView* tip = openTip();
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->text(), QStringLiteral("您确定要删除此条评论吗？"));
    EXPECT_EQ(tip->leftButton()->titleForState(ControlStateNormal), QStringLiteral("取消"));
    EXPECT_EQ(tip->rightButton()->titleForState(ControlStateNormal), QStringLiteral("删除"));
    EXPECT_EQ(page->alertViewType(), ContentDetailVC::DeleteCommentTip);
    // The toolbar is still null because nothing in this test has opened the input bar on this
    // page.
    EXPECT_EQ(page->toolbar(), nullptr) << "no input for an own comment";
    tip->leftButtonAction();
    // A count of 0 means something only if a wrongly sent request had time to arrive.
    testing_support::spin(100);
    EXPECT_EQ(page->commentArray().size(), 3);
    EXPECT_EQ(count(QStringLiteral("share/delComment")), 0);

    // "删除" removes the row at once and sends the id as a number.
    tapComment(page, 1);
    // Fetched again, since the first tip has been answered. openTip() passes over hidden tips and
    // returns the last visible one.
    tip = openTip();
    ASSERT_TRUE(tip);
    tip->rightButtonAction();
    // Checked before any waiting, which shows that the row goes without the service's answer: 3
    // comments become 2.
    EXPECT_EQ(page->commentArray().size(), 2);
    EXPECT_FALSE(page->commentArray().contains(mine));
    // The page's array and the item's own list must agree, or the table and the item would show
    // different comments.
    EXPECT_EQ(page->commentArray(), page->contetDetail()->commentList);
    EXPECT_EQ(toInteger(page->contetDetail()->commenttimes), 2);
    // Two comments plus the head row.
    EXPECT_EQ(page->detailTable()->numberOfRowsInSection(0), 3);
    ASSERT_TRUE(sent(QStringLiteral("share/delComment"), 1));
    const QJsonObject b = lastSent(QStringLiteral("share/delComment"));
    // JSON has a single number type, which Qt reports as Double, so an id sent as the string "2"
    // fails here.
    EXPECT_TRUE(b.value("cmId").isDouble());
    EXPECT_EQ(b.value("cmId").toInteger(), 2);
    EXPECT_EQ(b.value("woId").toInteger(), kOwner);
    EXPECT_EQ(b.value("token").toString(), QStringLiteral("tok-%1").arg(kOwner));
}

TEST_F(CommentsTest, AFreshRowIsDeletedWithTheIdOfItsAnswer)
{
    logIn(1001);
    auto* page = open(kBareItem);
    send(page, QStringLiteral("马上删掉"));
    // Keeps the row alive past its deletion; its cid is compared with the request in the last
    // line.
    const auto row = page->commentArray().first();
    // The delete needs this id. A tap on a row that has none offers no tip, as the next test
    // shows.
    ASSERT_TRUE(waitFor([&] { return !isNil(row->cid); }));
    tapComment(page, 0);
    VBPoboOperateTipsView* tip = openTip();
    ASSERT_TRUE(tip);
    tip->rightButtonAction();
    EXPECT_TRUE(page->commentArray().isEmpty());
    // The bare item starts without comments, so the counter goes from 0 to 1 on sending and back
    // to 0.
    EXPECT_EQ(toInteger(page->contetDetail()->commenttimes), 0);
    ASSERT_TRUE(sent(QStringLiteral("share/delComment"), 1));
    EXPECT_EQ(lastSent(QStringLiteral("share/delComment")).value("cmId").toInteger(), toInteger(row->cid));
}

TEST_F(CommentsTest, AnOwnRowWithoutAnIdOffersNoDeleteAndTheCountNeverGoesBelowZero)
{
    logIn(1001);
    auto* page = open(kBareItem);
    // An accepted answer without the new comment.
    service().enqueue(QStringLiteral("share/comment"), fixture::Reply::code(0));
    send(page, QStringLiteral("没有编号"));
    auto op = page->commentRequest();
    ASSERT_TRUE(waitFor([&] { return op->isFinished(); }));
    // Time for the page to handle the answer, so that the nil id below is the final state and not
    // merely an early look.
    testing_support::spin(50);
    EXPECT_TRUE(isNil(page->commentArray().first()->cid));
    tapComment(page, 0);
    // An own row without an id is a dead end on purpose: there is no id to delete by, and an own
    // comment takes no reply.
    EXPECT_EQ(openTip(), nullptr);
    EXPECT_EQ(page->toolbar()->y(), ContentDetailVC::kRestingY) << "no reply to oneself either";
    testing_support::spin(50);
    EXPECT_EQ(count(QStringLiteral("share/delComment")), 0);

    // A second, numbered comment deleted while the counter already reads 0.
    send(page, QStringLiteral("有编号"));
    // Index 0 is the new comment; the one without an id has moved to index 1.
    const auto numbered = page->commentArray().first();
    ASSERT_TRUE(waitFor([&] { return !isNil(numbered->cid); }));
    // Puts the counter out of step with the two rows in the list, so that a plain decrement would
    // give -1.
    page->contetDetail()->commenttimes = 0;
    tapComment(page, 0);
    ASSERT_TRUE(openTip());
    openTip()->rightButtonAction();
    EXPECT_EQ(toInteger(page->contetDetail()->commenttimes), 0);
    // The row is removed even though the counter had nothing left to take off: 2 rows become 1,
    // the one without an id.
    EXPECT_EQ(page->commentArray().size(), 1);
}

TEST_F(CommentsTest, TheDeleteTargetIsTheTappedCommentEvenWhenRowsMoveMeanwhile)
{
    logIn(kOwner);
    auto* page = open(kPictureItem);
    tapComment(page, 1); // 豆豆's own comment, id 2
    ASSERT_TRUE(openTip());
    // A comment arrives on top before the member confirms.
    page->contetDetail()->commentList.prepend(std::make_shared<VBContentComment>());
    // The insertion moved id 1 to index 1, where id 2 was when tapped. A delete that remembered
    // the index would send 1 here.
    openTip()->rightButtonAction();
    ASSERT_TRUE(sent(QStringLiteral("share/delComment"), 1));
    EXPECT_EQ(lastSent(QStringLiteral("share/delComment")).value("cmId").toInteger(), 2);
    for (const auto& c : page->commentArray())
        EXPECT_NE(toInteger(c->cid), 2);
}

// --- The fixture's checks ---------------------------------------------------------------------

TEST_F(CommentsTest, TheFixtureRefusesForgedCommentCalls)
{
    // One request made straight to the service, with the code it must answer.
    struct Call {
        const char* name;
        QString path;
        QVariantMap params;
        qint64 code;
    };
    // The order matters. "own delete" really removes comment 2, so the refused deletes that need
    // it to exist stand above it, and the repeat below it gets 1. In this table a token that isn't
    // the sender's gives 10, another member's comment 11, and a missing or unknown id 1.
    const QList<Call> calls{
        {"delete another's comment", QStringLiteral("share/delComment"),
         {{"woId", 1001}, {"cmId", 2}, {"token", "tok-1001"}, {"tId", 1002}}, 11},
        {"delete with another's token", QStringLiteral("share/delComment"),
         {{"woId", kOwner}, {"cmId", 2}, {"token", "tok-1001"}, {"tId", 1002}}, 10},
        {"delete without an id", QStringLiteral("share/delComment"),
         {{"woId", kOwner}, {"cmId", 0}, {"token", QStringLiteral("tok-%1").arg(kOwner)}}, 1},
        {"comment with another's token", QStringLiteral("share/comment"),
         {{"cWoId", kOwner}, {"woId", kOwner}, {"picId", kPictureItem}, {"token", "tok-1001"}, {"content", "x"}}, 10},
        {"comment on an unknown item", QStringLiteral("share/comment"),
         {{"cWoId", 1001}, {"woId", kOwner}, {"picId", 424242}, {"token", "tok-1001"}, {"content", "x"}}, 1},
        {"reply without a comment", QStringLiteral("share/commentReply"),
         {{"woId", 1001}, {"token", "tok-1001"}, {"content", "x"}}, 1},
        {"reply with another's token", QStringLiteral("share/commentReply"),
         {{"woId", 1001}, {"cmId", 1}, {"token", "tok-1003"}, {"content", "x"}}, 10},
        {"own delete", QStringLiteral("share/delComment"),
         {{"woId", kOwner}, {"cmId", 2}, {"token", QStringLiteral("tok-%1").arg(kOwner)}}, 0},
        {"the same comment again", QStringLiteral("share/delComment"),
         {{"woId", kOwner}, {"cmId", 2}, {"token", QStringLiteral("tok-%1").arg(kOwner)}}, 1},
        {"comment on a pet TV item", QStringLiteral("share/comment"),
         {{"cWoId", 1001}, {"woId", kOwner}, {"picId", kTvFirst}, {"token", "tok-1001"}, {"content", "x"}}, 0},
    };
    for (const Call& c : calls) {
        SCOPED_TRACE(c.name);
        // No row expects -1, so a transport failure, which sets only done, ends the wait and then
        // fails the comparison.
        qint64 code = -1;
        QVariant obj;
        bool done = false;
        // Bypasses the page, so the parameters reach the service exactly as the table gives them.
        NetOperation::operationStartImmediatelyWithPath(
            c.path, c.params,
            [&](HttpOperation&, const ServiceReply& reply, qint64 answered) {
                code = answered;
                obj = reply.value(QStringLiteral("obj"));
                done = true;
            },
            [&](HttpOperation&, const HttpError&) { done = true; });
        // Each call is answered before the next one starts, because later rows build on what
        // earlier ones changed.
        ASSERT_TRUE(waitFor([&] { return done; }));
        EXPECT_EQ(code, c.code);
        // Only an accepted comment answers with the new comment's data; in this table that is the
        // last row.
        if (c.path == QLatin1String("share/comment") && c.code == 0) {
            EXPECT_GE(toInteger(obj.toMap().value(QStringLiteral("id"))), fixture::comments_demo::kFirstNewComment);
            EXPECT_EQ(toInteger(obj.toMap().value(QStringLiteral("cwoid"))), 1001);
        }
    }
}

TEST_F(CommentsTest, TheNextLoadShowsTheCommentsMadeAndLeavesTheDeletedOut)
{
    logIn(kOwner);
    auto* page = open(kPictureItem);
    send(page, QStringLiteral("留个言"));
    const auto mine = page->commentArray().first();
    // The id shows that the service has accepted the comment, which the second load depends on.
    ASSERT_TRUE(waitFor([&] { return !isNil(mine->cid); }));
    // The new comment on top has pushed id 2 from index 1 to index 2.
    tapComment(page, 2); // 豆豆's earlier comment, id 2
    ASSERT_TRUE(openTip());
    openTip()->rightButtonAction();
    ASSERT_TRUE(sent(QStringLiteral("share/delComment"), 1));
    auto op = page->delRecommentRequest();
    // sent() shows only that the request arrived. Waiting for the operation makes sure the delete
    // is answered before the item is read again.
    ASSERT_TRUE(waitFor([&] { return op->isFinished(); }));

    m_navi->popViewController(false);
    auto* again = open(kPictureItem);
    const auto& list = again->commentArray();
    // Three comments, one added and one deleted: 3 + 1 - 1 = 3. The size alone could hide both
    // changes failing, hence the checks of the ids below.
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(toInteger(list.first()->cid), toInteger(mine->cid));
    EXPECT_EQ(list.first()->content, QStringLiteral("留个言"));
    for (const auto& c : list)
        EXPECT_NE(toInteger(c->cid), 2);
    EXPECT_EQ(toInteger(again->contetDetail()->commenttimes), 3);
}
