// The pet TV page against the fixture service: the feed and its pages,
// praise, comments and their coins, sharing, the lists and timelines, and
// leaving.
#include "tests/wall_tv/TvTestSupport.h"

#include "app/ClientSetup.h"
#include "platform/interaction/TouchSynthesizer.h"
#include "core/session/VBMyCoinDetail.h"
#include "platform/interaction/Keyboard.h"
#include "platform/screens/Application.h"
#include "tests/support/WeChatShareSupport.h"
#include "tests/support/PageWrites.h"
#include "widgets/BNEmojiBoard.h"

#include <QJsonDocument>

using namespace platform;
using namespace wall_tv_test;
using testing_support::waitFor;

namespace {

const QString kFeed = QStringLiteral("pic/getGjDetailList");

// The least an element needs for these tests: an owner, a name and a size. Ids in the 7100s, 7200s
// and 7900s stay apart from the 7001 to 7010 range of the fixture's feed, so a replaced or wrongly
// accepted list shows in the ids.
QJsonObject tvElement(qint64 id, const QString& name)
{
    return {{"isMyFriend", 0},
            {"obj", QJsonObject{{"id", id}, {"woid", 1002}, {"nickName", name}, {"width", 640}, {"height", 480}}}};
}

fixture::Reply feedReply(const QJsonArray& images)
{
    return fixture::Reply::code(0, QString(), {{"data", QJsonObject{{"images", images}}}});
}

// Keeps the order of the rows, so comparing two results also catches items that were swapped or
// doubled.
QList<qint64> ids(const PoboTVViewController* page)
{
    QList<qint64> out;
    for (const auto& item : page->tableArray())
        out << toInteger(item->tvid);
    return out;
}

} // namespace

// --- The feed -------------------------------------------------------------------------------

TEST_F(TvTest, FeedAsksFivePagesOfVideosWithTheMemberWhenOneIsLoggedIn)
{
    struct Case {
        const char* name;
        qint64 member; // 0: nobody
    };
    // The visitor comes first because the login is not undone between the cases.
    for (const Case& c : {Case{"visitor", 0}, Case{"member", 1001}}) {
        // Forgets the requests of the case before, so that exactly one is expected from opening
        // the page.
        service().clearRequests();
        if (c.member)
            logIn(c.member);
        auto* page = open();
        EXPECT_EQ(page->navigationItem()->title(), QStringLiteral("啵啵TV")) << c.name;
        const auto sent = service().requests(kFeed);
        ASSERT_EQ(sent.size(), 1) << c.name;
        const QJsonObject b = sent[0].business;
        EXPECT_EQ(b.value("start").toInt(), 0) << c.name;
        EXPECT_EQ(b.value("num").toInt(), 5) << c.name;
        EXPECT_EQ(b.value("itemtype").toString(), QStringLiteral("video")) << c.name;
        // Here cnum and pnum travel as strings while num above is a number. QJsonValue does not
        // convert between the two: toString() on a number gives an empty string, so the checks pin
        // the types as well.
        EXPECT_EQ(b.value("cnum").toString(), QStringLiteral("6")) << c.name;
        EXPECT_EQ(b.value("pnum").toString(), QStringLiteral("6")) << c.name;
        // For a visitor the key is left out altogether, not sent as 0 or empty.
        EXPECT_EQ(b.contains("woId"), c.member != 0) << c.name;
        if (c.member) {
            EXPECT_EQ(b.value("woId").toInteger(), c.member) << c.name;
        }
        EXPECT_EQ(ids(page), (QList<qint64>{7001, 7002, 7003, 7004, 7005})) << c.name;
        EXPECT_EQ(page->tableView()->tableView()->numberOfRowsInSection(0), 5) << c.name;
        // The follow flags come with a member's feed only.
        EXPECT_EQ(page->isFriendDic()->flags.value(kFollowedAuthor, -1), c.member ? 1 : -1) << c.name;
        EXPECT_EQ(page->isFriendDic()->flags.value(kUnfollowedAuthor, -1), c.member ? 0 : -1) << c.name;
        // Popped without animation so that the next case opens a page of its own, with no rows or
        // flags carried over.
        m_navi->popViewController(false);
    }
}

TEST_F(TvTest, ARefreshReplacesTheItemsAndANextPageStartsAtTheCountHeld)
{
    auto* page = open();
    page->tableNextPageLoadingAction();
    waitForFeed(page, 2);
    // The start of a next page is the number of items held, so five rows ask from 5 and ten rows
    // ask from 10.
    EXPECT_EQ(service().requests(kFeed)[1].business.value("start").toInt(), 5);
    EXPECT_EQ(page->tableArray().size(), 10);
    EXPECT_FALSE(page->tableView()->isAllDataGotten());
    page->tableNextPageLoadingAction();
    waitForFeed(page, 3);
    EXPECT_EQ(service().requests(kFeed)[2].business.value("start").toInt(), 10);
    // The third reply adds nothing, and an empty page is what marks the list as complete. The
    // second page was full, so the list was still open after it.
    EXPECT_EQ(page->tableArray().size(), 10);
    EXPECT_TRUE(page->tableView()->isAllDataGotten());

    // The right button refreshes from the first page: the list is replaced.
    service().enqueue(kFeed, feedReply({tvElement(7101, QStringLiteral("新的"))}));
    page->rightButtonTapAction();
    waitForFeed(page, 4);
    EXPECT_EQ(service().requests(kFeed)[3].business.value("start").toInt(), 0);
    EXPECT_EQ(ids(page), QList<qint64>{7101});
    EXPECT_EQ(page->tableView()->tableView()->numberOfRowsInSection(0), 1);
}

// A refused reply is not read at all, even when it carries items: the rows
// and the list's paging stay as they were (the house rule for refusals).
TEST_F(TvTest, RefusedMalformedAndFailedRepliesKeepTheRows)
{
    auto* page = open();
    // The ids at the start are the yardstick for all the cases, which run on one page in a row. A
    // case therefore also shows that the one before left the page able to ask again.
    const QList<qint64> held = ids(page);
    struct Case {
        const char* name;
        fixture::Reply reply;
        bool refresh;
    };
    // Three ways to get no usable list: a refusal code, a reply of code 0 whose data is absent or
    // of the wrong type, and a lost connection. The last two cases repeat a refusal and a loss for
    // the next page, where the rows held must survive just the same.
    const Case cases[] = {
        {"refused", fixture::Reply::code(3, QStringLiteral("busy")), true},
        {"refused_with_items",
         fixture::Reply::code(3, QStringLiteral("busy"),
                              {{"data", QJsonObject{{"images", QJsonArray{tvElement(7901, QStringLiteral("拒"))}}}}}),
         true},
        {"no_data", fixture::Reply::code(0), true},
        {"images_not_a_list", fixture::Reply::code(0, QString(), {{"data", QJsonObject{{"images", "x"}}}}), true},
        {"dropped", fixture::Reply::dropConnection(), true},
        {"refused_next_page", fixture::Reply::code(3, QStringLiteral("busy")), false},
        {"dropped_next_page", fixture::Reply::dropConnection(), false},
    };
    // Opening the page was request 1, so the first case waits for the second.
    int n = 1;
    for (const Case& c : cases) {
        service().enqueue(kFeed, c.reply);
        if (c.refresh)
            page->tableRefreshAction();
        else
            page->tableNextPageLoadingAction();
        waitForFeed(page, ++n);
        EXPECT_EQ(ids(page), held) << c.name;
        EXPECT_EQ(page->tableView()->tableView()->numberOfRowsInSection(0), 5) << c.name;
        // The loading state has to end on a failure too, or the list would go on showing itself as
        // busy.
        EXPECT_FALSE(page->tableView()->isLoading()) << c.name;
    }
}

TEST_F(TvTest, AFeedReplyOvertakenByANewerRequestChangesNothing)
{
    auto* page = open();
    // The old reply carries an item of its own, 7201, so it would be seen at once if it were let
    // in.
    fixture::Reply slow = feedReply({tvElement(7201, QStringLiteral("旧的"))});
    slow.delayMs = 400;
    service().enqueue(kFeed, slow);
    page->tableRefreshAction();
    // Makes sure that the first refresh has taken the slow reply from the queue. Sent too close
    // together, the second request might get it instead.
    ASSERT_TRUE(waitFor([this] { return service().requestCount(kFeed) == 2; }));
    page->tableRefreshAction();
    waitForFeed(page, 3);
    // The spin of 600 outlasts the delay of 400, so the overtaken reply has had its chance to do
    // harm before the rows are compared.
    testing_support::spin(600);
    EXPECT_EQ(ids(page), (QList<qint64>{7001, 7002, 7003, 7004, 7005}));
}

TEST_F(TvTest, TheClientRegistersThePageAndTheCommentList)
{
    // Screens are opened by name through the registry, so a missing registration would show only
    // when a button is pressed. The created screens are owned by the test and go with the
    // unique_ptr.
    registerAppScreens();
    std::unique_ptr<ViewController> page(ScreenRegistry::create(QStringLiteral("PoboTVViewController")));
    EXPECT_NE(qobject_cast<PoboTVViewController*>(page.get()), nullptr);
    std::unique_ptr<ViewController> comments(ScreenRegistry::create(QStringLiteral("CommentViewController")));
    ASSERT_NE(comments, nullptr);
    // The row's button for all comments hands over picId by name as well, so the list must accept
    // a property of exactly this name.
    EXPECT_TRUE(ScreenRegistry::set(comments.get(), "picId", 7001));
}

// --- Praise ---------------------------------------------------------------------------------

TEST_F(TvTest, EachPraiseIsARecordOfItsOwnWithItsType)
{
    logIn(1001);
    auto* page = open();
    // An item without praisers is chosen so that the list holds only the records made here and the
    // member has no earlier praise in it.
    auto item = page->tableArray().at(2); // no praisers yet
    ASSERT_TRUE(item->praiseList.isEmpty());
    const qint64 meng = toInteger(item->mengtimes), shuai = toInteger(item->dashingcount),
                 love = toInteger(item->lovetimes);
    // The row is fetched anew for each tap, since a praise changes the row's layout and the page
    // may have configured its cells again.
    tap(row(page, 2)->mengButtonView());
    settle(page);
    tap(row(page, 2)->shuaiButtonView());
    settle(page);
    tap(row(page, 2)->xihuanButtonView());
    settle(page);
    ASSERT_TRUE(waitFor([this] { return service().requestCount(QStringLiteral("share/praise")) == 3; }));
    QStringList types;
    for (const auto& r : service().requests(QStringLiteral("share/praise"))) {
        // The service takes a praise as picture, owner and giver: woId is the item's owner and
        // pWoId the member who praises. Mixing them up would credit the wrong side.
        types << r.business.value("praiseType").toString();
        EXPECT_EQ(r.business.value("picId").toInteger(), 7003);
        EXPECT_EQ(r.business.value("pWoId").toInteger(), 1001);
        EXPECT_EQ(r.business.value("woId").toInteger(), item->woid.toLongLong());
        EXPECT_EQ(r.business.value("token").toString(), QStringLiteral("tok-1001"));
    }
    // Taps in the order meng, shuai, xihuan give these values. They are compared exactly, and the
    // blank after the 2 is part of what is sent.
    EXPECT_EQ(types, (QStringList{"1", "0", "2 "}));
    ASSERT_EQ(item->praiseList.size(), 3);
    // Compares the records themselves, not their content: a single shared record would gather all
    // three kinds and show three equal heads.
    EXPECT_NE(item->praiseList[0], item->praiseList[1]);
    struct Counts {
        int m, d, l;
    };
    // The last tap, xihuan, stands at index 0 with 0, 0, 1, and the first, meng, at index 2 with
    // 1, 0, 0.
    const Counts expected[] = {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}}; // newest first
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(toInteger(item->praiseList[i]->menttimes), expected[i].m) << i;
        EXPECT_EQ(toInteger(item->praiseList[i]->dashingtimes), expected[i].d) << i;
        EXPECT_EQ(toInteger(item->praiseList[i]->lovetimes), expected[i].l) << i;
        EXPECT_EQ(toInteger(item->praiseList[i]->pwoid), 1001) << i;
    }
    EXPECT_EQ(toInteger(item->mengtimes), meng + 1);
    EXPECT_EQ(toInteger(item->dashingcount), shuai + 1);
    EXPECT_EQ(toInteger(item->lovetimes), love + 1);
    // The row shows the new state, and a kind once given is not sent again.
    PoboTVCell* cell = row(page, 2);
    EXPECT_EQ(cell->mengImageView()->tag(), 1);
    EXPECT_EQ(cell->mengNumLab()->text(), QString::number(meng + 1));
    EXPECT_FALSE(cell->praisebgView()->isHidden());
    EXPECT_EQ(cell->praiseheadImageArray().size(), 3);
    // The prompts so far are dropped, so the list below holds only what the repeated tap brings
    // up. That tap is answered on the spot, and the request count stays at 3.
    m_prompts->shown.clear();
    tap(cell->mengButtonView());
    testing_support::spin(100);
    EXPECT_EQ(m_prompts->shown, QStringList{"text:夸过我啦~"});
    EXPECT_EQ(service().requestCount(QStringLiteral("share/praise")), 3);
}

// --- Comments -------------------------------------------------------------------------------

class TvCommentTest : public TvTest {
protected:
    // Opens the bar on row `r`, types `text` and presses "发送".
    void comment(PoboTVViewController* page, int r, const QString& text)
    {
        tap(row(page, r)->commentButton());
        TVCommentBar* bar = page->commentBar();
        // In a helper the assertion ends only the helper, not the test that called it. It does
        // keep the text from being set on a bar that is not open.
        ASSERT_TRUE(barOpen(bar));
        // Sets the text directly rather than through the keyboard; the send button is then pressed
        // as a real tap.
        bar->emojiView()->setText(text);
        tap(bar->sendButton());
    }
};

TEST_F(TvCommentTest, TheCommentShowsAtOnceAndItsCoinsComeOnAnAcceptedReplyWithinTheLimit)
{
    using D = VBHisCoinDetail;
    struct Case {
        const char* name;
        std::optional<fixture::Reply> reply; // none: the demo service's own
        int score;
        int limit;
        bool awarded;
    };
    // An award is 2 coins and is given whole or not at all. From 8 it reaches 8 + 2 = 10 and still
    // counts; from 9 it would be 11, over the limit, and nothing is added, not even the one coin
    // that would fit.
    const Case cases[] = {
        {"accepted", fixture::Reply::code(0), 0, 10, true},
        {"accepted_reaching_the_limit", fixture::Reply::code(0), 8, 10, true},
        {"refused", fixture::Reply::code(1, QStringLiteral("no")), 0, 10, false},
        {"failed", fixture::Reply::dropConnection(), 0, 10, false},
        {"at_the_limit", fixture::Reply::code(0), 9, 10, false},
    };
    logIn(1001);
    auto* page = open();
    int sent = 0;
    for (const Case& c : cases) {
        // A fresh detail for each case, so the score begins at the case's own value and not at
        // what the last award left.
        auto detail = testing_support::coinDetailWith(D::PicComment, c.score, 2, c.limit);
        VovePortal::share().setCurrentCoinDetail(detail);
        const qint64 newCoins = VovePortal::share().newCoinCount();
        const qint64 balance = VovePortal::share().user()->score();
        auto item = page->tableArray().at(0);
        // The cases share one item, and its count grows with each comment, refused ones included.
        // The expectations are therefore relative to the value read here.
        const qint64 count = toInteger(item->commenttimes);
        service().enqueue(QStringLiteral("share/comment"), *c.reply);
        m_prompts->shown.clear();
        // The case name makes the texts differ, so the newest request and the newest record can be
        // told from those of the case before.
        const QString text = QStringLiteral("好看[哈哈] %1").arg(c.name);
        comment(page, 0, text);
        ASSERT_TRUE(waitFor([&] { return service().requestCount(QStringLiteral("share/comment")) == sent + 1; }))
            << c.name;
        ++sent;
        // Seeing the request does not mean the reply has been handled. The coins come with the
        // reply, so it is given time before they are read.
        testing_support::spin(150);
        const QJsonObject b = service().requests(QStringLiteral("share/comment")).last().business;
        EXPECT_EQ(b.value("content").toString(), text) << c.name;
        EXPECT_EQ(b.value("cWoId").toInteger(), 1001) << c.name;
        EXPECT_EQ(b.value("picId").toInteger(), 7001) << c.name;
        EXPECT_EQ(b.value("woId").toInteger(), toInteger(item->woid)) << c.name;
        // Shown at once, whatever the answer.
        EXPECT_EQ(item->commentList.first()->content, text) << c.name;
        EXPECT_EQ(item->commentList.first()->nickName, QStringLiteral("会员1001")) << c.name;
        EXPECT_EQ(toInteger(item->commenttimes), count + 1) << c.name;
        settle(page);
        // Read from the row after settling, which shows that the new count has reached the label
        // and not just the item.
        EXPECT_EQ(row(page, 0)->commentNumLab()->text(), QStringLiteral("%1条评论").arg(count + 1)) << c.name;
        EXPECT_FALSE(barOpen(page->commentBar())) << c.name;
        // Coins without a prompt.
        const int award = c.awarded ? 2 : 0;
        // An award has to show in three places alike: the day's score in the detail, the portal's
        // new coins and the member's balance.
        EXPECT_EQ(detail->item(D::PicComment)->score(), c.score + award) << c.name;
        EXPECT_EQ(VovePortal::share().newCoinCount(), newCoins + award) << c.name;
        EXPECT_EQ(VovePortal::share().user()->score(), balance + award) << c.name;
        // Looks for the coin prompt only, so other prompts raised by the comment do not fail the
        // case.
        EXPECT_FALSE(m_prompts->shown.join(',').contains(QStringLiteral("coin:"))) << c.name;
    }
    // Two comments on one item are two records.
    auto item = page->tableArray().at(0);
    // The first line compares the records, the second their texts: with one reused record the
    // older comment would turn into the newer one.
    EXPECT_NE(item->commentList[0], item->commentList[1]);
    EXPECT_NE(item->commentList[0]->content, item->commentList[1]->content);
}

TEST_F(TvCommentTest, ABlankCommentIsRefusedAndTheBarStaysOpen)
{
    logIn(1001);
    auto* page = open();
    const qint64 count = toInteger(page->tableArray().at(0)->commenttimes);
    // Blank means nothing but white space of any kind: the last text mixes the full-width space
    // U+3000 with a line break, a tab and an ordinary space.
    for (const QString& text : {QString(), QStringLiteral("   "), QStringLiteral("\u3000\n\t ")}) {
        comment(page, 0, text);
        testing_support::spin(100);
        EXPECT_TRUE(barOpen(page->commentBar()));
        PromptView* prompt = PromptManager::sharedInstance()->textPromptView();
        ASSERT_NE(prompt, nullptr);
        EXPECT_EQ(prompt->label()->text(), QStringLiteral("回复内容不能为空"));
        // The prompt is moved up by 70 while the bar is open.
        EXPECT_EQ(prompt->transform().dy(), -70);
        // The refused text leaves the bar open, so it is closed by hand before the next round
        // opens it again from the row.
        page->commentBar()->hideEmojiBoardSystem();
    }
    // Checked once for all three texts: no request went out, and the item's count did not move
    // either.
    EXPECT_EQ(service().requestCount(QStringLiteral("share/comment")), 0);
    EXPECT_EQ(toInteger(page->tableArray().at(0)->commenttimes), count);
}

TEST_F(TvCommentTest, TheBarFollowsTheKeyboardAndTheEmojiBoard)
{
    logIn(1001);
    auto* page = open();
    tap(row(page, 0)->commentButton());
    TVCommentBar* bar = page->commentBar();
    ASSERT_TRUE(bar->isBuilt());
    // Made as laid down: the bar under the page, the board with it.
    EXPECT_EQ(bar->toolbar()->width(), 320);
    // The height of 150 is used again below: wherever the bar rests, its top is the top of the
    // keyboard or board minus 150.
    EXPECT_EQ(bar->toolbar()->height(), 150);
    EXPECT_EQ(bar->emojiView()->frame(), QRectF(10, 10, 300, 96));
    EXPECT_EQ(bar->phizButton()->frame(), QRectF(10, 113, 32, 32));
    EXPECT_EQ(bar->sendButton()->frame(), QRectF(250, 112, 60, 32));
    EXPECT_EQ(bar->sendButton()->currentTitle(), QStringLiteral("发送"));
    // The board being the text view's delegate ties the two together; the emoji pressed further
    // down arrives in this text view.
    EXPECT_EQ(bar->emojiView()->delegate(), bar->emojiBoard());
    EXPECT_TRUE(bar->emojiView()->isFirstResponder());
    // The keyboard's top carries the bar.
    ASSERT_TRUE(waitFor([] { return Keyboard::instance().isShown(); }));
    const qreal keyTop = Keyboard::instance().frame().y();
    EXPECT_EQ(bar->toolbar()->y(), keyTop - 150);
    // The button's tag tells which of the two is up: 1 with the keyboard, 0 with the emoji board.
    EXPECT_EQ(bar->phizButton()->tag(), 1);
    // The switch puts the emoji board in the keyboard's place.
    bar->phizButtonPressed();
    EXPECT_EQ(bar->phizButton()->tag(), 0);
    // The board ends at the bottom of the app area plus 64, so its top is that sum less its own
    // height, and the bar sits 150 above.
    const qreal boardY = DataCenter::appSize().height() + 64 - BNEmojiBoard::height();
    EXPECT_EQ(bar->emojiBoard()->y(), boardY);
    EXPECT_EQ(bar->toolbar()->y(), boardY - 150);
    // An emoji goes into the text.
    bar->emojiBoard()->emojiPressed(0);
    // Emoji are kept in the text as names in square brackets, the same form the comments above are
    // sent in, so a bracket at the start shows that one was inserted.
    EXPECT_TRUE(bar->emojiView()->text().startsWith(QLatin1Char('[')));
    // A tap beside the bar closes it.
    PromptManager::sharedInstance()->resetForTesting();
    // A real touch on the window, so it passes through the normal hit testing instead of calling
    // the closing method.
    TouchSynthesizer(m_window.get()).tap(QPointF(160, 100));
    EXPECT_FALSE(barOpen(bar));
    // Closed, the bar and the board are both parked at 600. They are moved away and not destroyed,
    // so the same objects can be looked at here.
    EXPECT_EQ(bar->toolbar()->y(), 600);
    EXPECT_EQ(bar->emojiBoard()->y(), 600);
}

TEST_F(TvCommentTest, AVisitorIsAskedToLogInAndNothingOpens)
{
    auto* page = open();
    tap(row(page, 0)->commentButton());
    testing_support::spin(50);
    // The login tips are the only answer to the tap. The bar must not open first, or a visitor
    // could type a comment that cannot be sent.
    EXPECT_EQ(m_prompts->shown, QStringList{"tips"});
    EXPECT_FALSE(barOpen(page->commentBar()));
}

// --- Share ----------------------------------------------------------------------------------

TEST_F(TvTest, TheFirstShareChoiceFillsTheSharePage)
{
    logIn(1001);
    auto* page = open();
    auto item = page->tableArray().at(1);
    tap(row(page, 1)->shareButtonView());
    ActionSheet* sheet = page->shareSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->buttonTitleAtIndex(sheet->cancelButtonIndex()), QStringLiteral("取消分享"));
    EXPECT_EQ(sheet->buttonTitleAtIndex(sheet->firstOtherButtonIndex()), QStringLiteral("新浪微博/腾讯微博/QQ空间/豆瓣"));
    // The sheet is answered by index, taken from the sheet itself, so the check holds wherever the
    // cancel button is placed.
    sheet->tapButton(sheet->firstOtherButtonIndex());
    testing_support::spin(100);
    ViewController* share = top();
    // The assertion comes before the properties are read, since on another screen property() would
    // just give invalid values and the failures would be hard to read.
    ASSERT_TRUE(ScreenRegistry::isExactly(share, "ContentWallShareVC"));
    // The share page gets its values as named properties. The owner goes in twice, as bywoId and
    // as contentWoID, and both must be the item's author, not the member who shares.
    EXPECT_EQ(share->property("contentID").toLongLong(), 7002);
    EXPECT_EQ(share->property("bywoId").toLongLong(), toInteger(item->woid));
    EXPECT_EQ(share->property("contentWoID").toLongLong(), toInteger(item->woid));
    EXPECT_EQ(share->property("taName").toString(), item->nickName);
    EXPECT_EQ(share->property("defaultText").toString(), item->info);
    EXPECT_EQ(share->property("sharePhotoPath").toString(), item->smallpath);
}

TEST_F(TvTest, OnlyAShareWeChatSentRaisesTheCount)
{
    // The client's own set-up: WeChat's answer comes back through the
    // application's address path to the application delegate.
    app::ClientSetup client(QSizeF(320, screenHeight()));
    logIn(1001);
    auto* page = open();
    auto item = page->tableArray().at(3);
    const qint64 before = toInteger(item->sharetimes);
    DataCenter& dc = DataCenter::singleton();
    testing_support::WeChatSharePage shared;
    // The shared cases drive any page through these callbacks. The row is looked up again on each
    // call, as a raised count may have configured it anew.
    shared.openSheet = [&] {
        tap(row(page, 3)->shareButtonView());
        return page->shareSheet();
    };
    shared.scene = [&] { return page->scene(); };
    shared.count = [&] { return toInteger(item->sharetimes); };
    shared.checkNoted = [&](bool handed) {
        // When nothing was handed to WeChat, no ids may stay noted; a later answer would otherwise
        // be booked on an item that was never shared.
        if (!handed) {
            EXPECT_TRUE(isNil(dc.WXSharePicID()));
            EXPECT_TRUE(isNil(dc.contentWoID()));
            return;
        }
        EXPECT_EQ(dc.WXSharePicID().toLongLong(), 7004);
        // The item's owner is the other party of the share award.
        EXPECT_EQ(dc.contentWoID().toLongLong(), toInteger(item->woid));
    };
    testing_support::runWeChatShareCases(shared);
    settle(page);
    // Among the shared cases two shares are really sent, so the label ends exactly 2 above the
    // count read at the start.
    EXPECT_EQ(row(page, 3)->shareNumLab()->text(), QString::number(before + 2));
}

// --- Lists, members, leaving -------------------------------------------------------------------

TEST_F(TvTest, HeadsAndListButtonsOpenTheirPages)
{
    // Member 1002 is the author of row 0 but not of row 1, so one login covers both kinds of
    // timeline.
    logIn(1002);
    auto* page = open();
    // The author of row 1 is another member.
    tap(row(page, 1)->headImageView());
    testing_support::spin(100);
    ASSERT_TRUE(ScreenRegistry::isExactly(top(), "HisTimeMachineVC"));
    // Another member's timeline needs to be told whose it is, so the author's id is passed along
    // as taId.
    EXPECT_EQ(top()->property("taId").toLongLong(), toInteger(page->tableArray().at(1)->woid));
    m_navi->popViewController(false);
    // Row 0's author is the member.
    tap(row(page, 0)->headImageView());
    testing_support::spin(100);
    EXPECT_TRUE(ScreenRegistry::isExactly(top(), "MyTimeMachineVC"));
    m_navi->popViewController(false);
    // A praiser's head.
    PoboTVCell* cell = row(page, 0);
    ASSERT_FALSE(cell->praiseheadImageArray().isEmpty());
    const qint64 praiser = toInteger(page->tableArray().at(0)->praiseList.first()->pwoid);
    // A praiser's box holds two image views, head and mark. findChild gives the first one, the
    // head, which is the one that takes the tap.
    auto* head = cell->praiseheadImageArray().first()->findChild<ImageView*>();
    ASSERT_NE(head, nullptr);
    tap(head);
    testing_support::spin(100);
    // The fixture decides who praised first, so the expected page is worked out from the record:
    // the member's own head leads to his own timeline.
    ASSERT_TRUE(ScreenRegistry::isExactly(top(), praiser == 1002 ? "MyTimeMachineVC" : "HisTimeMachineVC"));
    m_navi->popViewController(false);
    // "查看全部评论": the item's comment list.
    cell = row(page, 0);
    ASSERT_FALSE(cell->allCommentsButton()->isHidden());
    reveal(page, cell->allCommentsButton());
    tap(cell->allCommentsButton());
    testing_support::spin(100);
    ASSERT_TRUE(ScreenRegistry::isExactly(top(), "CommentViewController"));
    EXPECT_EQ(top()->property("picId").toLongLong(), 7001);
}

TEST_F(TvTest, BackStopsEveryPlayerAlsoOfRowsOutOfSight)
{
    auto* page = open();
    // The first row plays from a tap; every other row the page made plays too.
    tap(row(page, 0)->videoPoster());
    EXPECT_EQ(row(page, 0)->videoPoster()->alpha(), 0);
    // Bringing row 4 into view makes the page create further cells, so that some of them are out
    // of sight when it is left.
    row(page, 4);
    const QList<PoboTVCell*> made = page->cells();
    ASSERT_GE(made.size(), 2);
    for (PoboTVCell* cell : made) {
        // Row 0 already plays from the real tap, so only cells without an address are started
        // here.
        if (cell->moviePlayer()->contentUrl().isEmpty())
            cell->tapVideoImageView();
        EXPECT_FALSE(cell->moviePlayer()->contentUrl().isEmpty());
    }
    page->backButtonTapAction();
    // Walks the list taken before leaving, so cells that no longer show a row are checked as well.
    // An emptied address, not just a pause, is expected, so no player goes on loading.
    for (PoboTVCell* cell : made) {
        EXPECT_TRUE(cell->moviePlayer()->contentUrl().isEmpty());
        EXPECT_NE(cell->moviePlayer()->playbackState(), MoviePlayer::PlaybackState::Playing);
    }
}

TEST_F(TvTest, ALoginFromARowsTipsAsksForTheFeedFromTheStart)
{
    auto* page = open();
    // Ten rows are loaded first, so the five at the end prove that the list started over and was
    // not just extended.
    page->tableNextPageLoadingAction();
    waitForFeed(page, 2);
    tap(row(page, 1)->mengButtonView());
    tap(row(page, 1)->isFriendBut());
    tap(row(page, 1)->shareButtonView());
    testing_support::spin(100);
    // One tip for each of the three taps, in place of the action: no request goes out and no share
    // sheet is made.
    EXPECT_EQ(m_prompts->shown, (QStringList{"tips", "tips", "tips"}));
    EXPECT_EQ(service().requestCount(QStringLiteral("share/praise")), 0);
    EXPECT_EQ(service().requestCount(QStringLiteral("friend/addFrnd")), 0);
    EXPECT_EQ(page->shareSheet(), nullptr);
    logIn(1001);
    // Calls the row's login callback directly, after the login is in place, so the new request can
    // already carry the member.
    row(page, 1)->LoginSuccessed();
    waitForFeed(page, 3);
    const QJsonObject b = service().requests(kFeed).last().business;
    EXPECT_EQ(b.value("start").toInt(), 0);
    EXPECT_EQ(b.value("woId").toInteger(), 1001);
    EXPECT_EQ(page->tableArray().size(), 5);
}

// --- Leaving at once --------------------------------------------------------------------------

// A praise or a comment the member has seen take effect still reaches the
// service when he leaves the page at once; the gone page hears nothing.
TEST_F(TvCommentTest, APraiseOrCommentStillReachesTheServiceWhenThePageGoesAtOnce)
{
    logIn(1001);
    struct Case {
        const char* name;
        const char* path;
        // The action is given as a function, so both kinds of write go through the same check with
        // a page of their own.
        std::function<void(PoboTVViewController*)> act;
    };
    const Case cases[] = {
        {"praise", "share/praise", [&](PoboTVViewController* page) { tap(row(page, 2)->mengButtonView()); }},
        {"comment", "share/comment", [&](PoboTVViewController* page) { comment(page, 0, QStringLiteral("好看")); }},
    };
    for (const Case& c : cases) {
        // The checks run inside a shared helper, where a failure alone would not say which case it
        // belongs to.
        SCOPED_TRACE(c.name);
        const QString path = QString::fromLatin1(c.path);
        // Opened anew for each case, because the check takes the page away.
        auto* page = open();
        testing_support::expectWriteOutlivesPage(service(), m_navi, page, path, c.act);
    }
}
