// The pet TV row: its panels by case, the poster and the stream, the
// measuring pass, the praise and follow buttons, and offscreen pictures.
#include "tests/wall_tv/TvTestSupport.h"

#include "core/session/VBMyCoinDetail.h"
#include "platform/media/MoviePlayer.h"
#include "widgets/BNEmojiTextView_LITE.h"
#include "widgets/BNRotatingImageView.h"

#include <QJsonDocument>

using namespace platform;
using namespace wall_tv_test;
using testing_support::waitFor;

namespace {

// Builds an item through the same dictionary route a service element takes. A case names only the
// fields it cares about: id falls back to 7900 and woid to 1005, so a test about ownership has to
// pass its own woid. Keys in wrapper land beside "obj", not inside it, which is where picLog
// belongs.
std::shared_ptr<VBPoboTV> tvItem(const QJsonObject& obj, const QJsonObject& wrapper = {})
{
    QJsonObject element = wrapper;
    QJsonObject o = obj;
    if (!o.contains("id"))
        o.insert("id", 7900);
    if (!o.contains("woid"))
        o.insert("woid", 1005);
    element.insert("obj", o);
    return VBPoboTV::objectFromDic(QJsonDocument(element).toVariant().toMap());
}

// The kinds go round in threes: record 0 carries menttimes, 1 dashingtimes, 2 lovetimes, 3
// menttimes again. The pwoid values start at 2000 and differ, so no two records are of the same
// member.
QJsonArray praisers(int n)
{
    QJsonArray out;
    for (int i = 0; i < n; ++i)
        out << QJsonObject{{"pwoid", 2000 + i}, {"menttimes", i % 3 == 0 ? 1 : 0}, {"dashingtimes", i % 3 == 1 ? 1 : 0},
                           {"lovetimes", i % 3 == 2 ? 1 : 0}};
    return out;
}

} // namespace

// Works on a single cell configured by hand, without a page or a feed. Tests that need several
// rows or the service's answers call open() from the base fixture and leave m_cell alone.
class TvCellTest : public TvTest {
protected:
    void SetUp() override
    {
        TvTest::SetUp();
        m_cell = BNNibCell::create<PoboTVCell>();
        m_cell->setParent(m_window.get());
        // The tag stands for the row number. The cell compares it between configurations to decide
        // whether a running video may go on, so tests change it to play the part of a reused row.
        m_cell->setTag(0);
        m_flags = std::make_shared<TvFollowFlags>();
    }
    void TearDown() override
    {
        // The cell is a child of the window. Deleting it before the base teardown takes it off its
        // parent's list, so the parent cannot delete it a second time.
        delete m_cell;
        TvTest::TearDown();
    }
    // Configures the shared cell as row 0 of a list of one. The list is kept in m_items so that it
    // outlives the call, and the simulate flag is put back to false so that a measuring pass does
    // not leak into the next one.
    PoboTVCell* show(const std::shared_ptr<VBPoboTV>& item, bool simulate = false)
    {
        m_items = {item};
        m_cell->setSimulate(simulate);
        m_cell->configCellWithTVArray(m_items, m_flags, 0);
        m_cell->setSimulate(false);
        return m_cell;
    }
    PoboTVCell* m_cell = nullptr;
    std::shared_ptr<TvFollowFlags> m_flags;
    QList<std::shared_ptr<VBPoboTV>> m_items;
};

TEST_F(TvCellTest, PraiseAndCommentPanelsByCase)
{
    const QJsonObject plainComment{{"content", "好看"}, {"nickName", "米粒"}, {"pcmid", 0}, {"createtime", 0}};
    // A pcmid other than 0 together with oriNickName makes this a reply, which brings out the hufu
    // labels. Both names are too long on purpose, to reach the width limits checked below.
    const QJsonObject replyComment{{"content", "谢谢"},
                                   {"nickName", "一只名字特别特别长的猫咪"},
                                   {"pcmid", 1},
                                   {"oriNickName", "另一只名字也很长很长的狗"}};
    struct Case {
        const char* name;
        QJsonObject obj;
        int heads;
        const char* praiseCount; // nullptr: no praise panel
        bool listButton;
        const char* commentCount;
        bool commentShown;
        bool reply;
    };
    // The praise label adds the three kinds: "three" gives 3 + 2 + 0 = 5 and "nine" gives 4 + 2 =
    // 6. The list button goes by that sum and not by the records: it is hidden at 5, shown at 6,
    // and shown in the last case although only two praisers came. Heads stop at six even with nine
    // records. In "no_praisers" the label reads 0 in spite of commenttimes 7, because no comment
    // list came with it.
    const Case cases[] = {
        {"no_praisers", {{"commenttimes", 7}}, 0, nullptr, false, "0条评论", false, false},
        {"three", {{"plist", praisers(3)}, {"mengtimes", 3}, {"dashingcount", 2}, {"lovetimes", 0}}, 3, "5条表扬",
         false, "0条评论", false, false},
        {"nine", {{"plist", praisers(9)}, {"mengtimes", 4}, {"dashingcount", 2}}, 6, "6条表扬", true, "0条评论", false,
         false},
        {"plain_comment", {{"clist", QJsonArray{plainComment}}, {"commenttimes", 3}}, 0, nullptr, false, "3条评论",
         true, false},
        {"reply_comment", {{"plist", praisers(1)}, {"mengtimes", 1}, {"clist", QJsonArray{replyComment}}, {"commenttimes", 1}},
         1, "1条表扬", false, "1条评论", true, true},
        // A count at the 64-bit limit stays there when the kinds are added.
        {"counts_at_the_limit",
         {{"plist", praisers(2)}, {"mengtimes", "9223372036854775807"}, {"dashingcount", 2}, {"lovetimes", 1}}, 2,
         "9223372036854775807条表扬", true, "0条评论", false, false},
    };
    for (const Case& c : cases) {
        PoboTVCell* cell = show(tvItem(c.obj));
        EXPECT_EQ(cell->praiseheadImageArray().size(), c.heads) << c.name;
        // Heads are 32 wide on a step of 37, so 5 points lie between neighbours. The sixth starts
        // at 18 + 37 * 5 = 203 and ends at 235.
        for (int i = 0; i < cell->praiseheadImageArray().size(); ++i)
            EXPECT_EQ(cell->praiseheadImageArray()[i]->frame(), QRectF(18 + 37 * i, 39, 32, 32)) << c.name;
        EXPECT_EQ(cell->praisebgView()->isHidden(), c.praiseCount == nullptr) << c.name;
        // The line under the description and the praise panel exclude each other: the line closes
        // the description only when no panel follows it.
        EXPECT_EQ(cell->desLineView()->isHidden(), c.praiseCount != nullptr) << c.name;
        // The panels are stacked, each starting where the one above ends: description, praise,
        // comment count, comment. A hidden praise panel must take no room, so the comment count
        // then moves up to the description's bottom edge.
        const qreal descriptionBottom = cell->tvDesbgView()->y() + cell->tvDesbgView()->height();
        if (c.praiseCount) {
            EXPECT_EQ(cell->praiseNumLab()->text(), QString::fromUtf8(c.praiseCount)) << c.name;
            EXPECT_EQ(!cell->praiseListBtn()->isHidden(), c.listButton) << c.name;
            EXPECT_EQ(cell->praisebgView()->y(), descriptionBottom) << c.name;
            EXPECT_EQ(cell->commentNumView()->y(), cell->praisebgView()->y() + cell->praisebgView()->height()) << c.name;
        } else {
            EXPECT_EQ(cell->commentNumView()->y(), descriptionBottom) << c.name;
        }
        EXPECT_EQ(cell->commentNumLab()->text(), QString::fromUtf8(c.commentCount)) << c.name;
        EXPECT_EQ(cell->commentbgView()->y(), cell->commentNumView()->y() + cell->commentNumView()->height()) << c.name;
        EXPECT_EQ(cell->commentNullLab()->isHidden(), c.commentShown) << c.name;
        EXPECT_EQ(cell->commentHeadImageView()->isHidden(), !c.commentShown) << c.name;
        EXPECT_EQ(cell->allCommentsButton()->isHidden(), !c.commentShown) << c.name;
        EXPECT_EQ(cell->hufuLab()->isHidden(), !c.reply) << c.name;
        if (!c.commentShown) {
            EXPECT_EQ(cell->commentNullLab()->text(), QStringLiteral("快来抢沙发喽")) << c.name;
            // Without a comment the panel shrinks to the invitation label plus a margin of 10, so
            // the height must not keep room for the head, the text or the button.
            EXPECT_EQ(cell->commentbgView()->height(),
                      cell->commentNullLab()->y() + cell->commentNullLab()->height() + 10)
                << c.name;
        } else {
            EXPECT_EQ(cell->allCommentsButton()->currentTitle(), QStringLiteral("查看全部评论")) << c.name;
            // The comment text has a variable height, so everything beneath is measured from its
            // bottom: a gap of 17, the button's 21 and a margin of 13, which is 51 points in all.
            const qreal textBottom = cell->commentTextView()->y() + cell->commentTextView()->height();
            EXPECT_EQ(cell->allCommentsButton()->frame(), QRectF(10, textBottom + 17, 300, 21)) << c.name;
            EXPECT_EQ(cell->commentbgView()->height(), textBottom + 17 + 21 + 13) << c.name;
        }
        if (c.reply) {
            // A reply has two names on one line, so each is held to 65 and the labels are chained
            // by their real widths. With a full first name, hufuLab begins 67 points right of
            // where that name starts.
            EXPECT_LE(cell->commentName()->width(), 65) << c.name;
            EXPECT_EQ(cell->hufuLab()->x(), cell->commentName()->x() + cell->commentName()->width() + 2) << c.name;
            EXPECT_EQ(cell->hufuNameLab()->x(), cell->hufuLab()->x() + cell->hufuLab()->width()) << c.name;
            EXPECT_LE(cell->hufuNameLab()->width(), 65) << c.name;
            // The width limit must not touch the string itself: the label still holds the whole
            // name.
            EXPECT_EQ(cell->hufuNameLab()->text(), QStringLiteral("另一只名字也很长很长的狗")) << c.name;
        } else if (c.commentShown) {
            // A plain comment has the line to itself, and its name gets a fixed 100 instead of a
            // fitted width.
            EXPECT_EQ(cell->commentName()->width(), 100) << c.name;
        }
        EXPECT_EQ(cell->cellHeight(), cell->commentbgView()->y() + cell->commentbgView()->height()) << c.name;
        // The measuring pass gives the drawn height.
        const qreal drawn = cell->cellHeight();
        // A second cell that has drawn nothing measures an equal item, so its height cannot be
        // left over from the drawing pass. The list relies on the two agreeing: a lower measure
        // would cut off the comment panel.
        PoboTVCell* measure = BNNibCell::create<PoboTVCell>();
        m_items = {tvItem(c.obj)};
        measure->setSimulate(true);
        measure->configCellWithTVArray(m_items, m_flags, 0);
        EXPECT_EQ(measure->cellHeight(), drawn) << c.name;
        EXPECT_TRUE(measure->videoURL().isEmpty()) << c.name;
        EXPECT_TRUE(measure->petNameLab()->text().isEmpty()) << c.name;
        delete measure;
    }
}

TEST_F(TvCellTest, ThePraiserMarkFollowsTheFirstKindGiven)
{
    // Members 1 and 2 have two kinds set, which shows the order of precedence: menttimes wins over
    // lovetimes, and dashingtimes wins over lovetimes. Member 4 has none and gets a mark view
    // without a picture.
    const QJsonArray plist{QJsonObject{{"pwoid", 1}, {"menttimes", 1}, {"lovetimes", 1}},
                           QJsonObject{{"pwoid", 2}, {"dashingtimes", 1}, {"lovetimes", 1}},
                           QJsonObject{{"pwoid", 3}, {"lovetimes", 1}}, QJsonObject{{"pwoid", 4}}};
    PoboTVCell* cell = show(tvItem({{"plist", plist}}));
    QStringList marks;
    for (View* box : cell->praiseheadImageArray()) {
        const auto views = box->findChildren<ImageView*>();
        // The head comes first and the mark second. The assertion stops the test before views[1]
        // could be read out of range.
        ASSERT_EQ(views.size(), 2);
        marks << views[1]->objectName();
        // The mark sticks out of its box on purpose: 20 + 16 = 36, 4 points past the 32 of the
        // head.
        EXPECT_EQ(views[1]->frame(), QRectF(20, 20, 16, 16));
    }
    EXPECT_EQ(marks, (QStringList{"meng_mark_highlighted", "shuai_mark_highlighted", "xihuan_mark_highlighted", ""}));
}

TEST_F(TvCellTest, PosterSizesAndStreamAddresses)
{
    struct Poster {
        const char* name;
        int width;
        int height;
        qreal expected;
    };
    // The poster fills the width of 320 and its height keeps the video's proportions: 320 * 480 /
    // 640 = 240 and 320 * 1080 / 1920 = 180. A width of 0 cannot be divided by and gives a square
    // of 320. Tall videos are not capped, so 640 by 1136 yields 568.
    for (const Poster& p : {Poster{"four_three", 640, 480, 240}, Poster{"wide", 1920, 1080, 180},
                            Poster{"zero_width", 0, 500, 320}, Poster{"tall", 640, 1136, 568}}) {
        PoboTVCell* cell = show(tvItem({{"width", p.width}, {"height", p.height}}));
        EXPECT_EQ(cell->videoPoster()->frame(), QRectF(0, 61, 320, p.expected)) << p.name;
        // The praise buttons start right under the poster, so a wrong poster height would shift
        // the rest of the row as well.
        EXPECT_EQ(cell->praiseButbgView()->y(), 61 + p.expected) << p.name;
    }

    const QString prefix = baseUrl() + QStringLiteral("/player/getRealM3U8/vid/");
    struct Stream {
        const char* name;
        QString itemurl;
        QString expected; // empty: nothing to play
    };
    // The stream id is what follows the last slash, or the whole string when there is none. It has
    // to be percent-encoded: a raw "?" or "#" would end the path and turn the rest into a query or
    // fragment. An empty id gives no address at all rather than one with a hole in it.
    const Stream streams[] = {
        {"last_piece", QStringLiteral("http://videos.example/show/abc"), prefix + "abc/type//video.m3u8"},
        {"no_slash", QStringLiteral("abc"), prefix + "abc/type//video.m3u8"},
        {"needs_encoding", QStringLiteral("http://videos.example/show/a b?c#d"), prefix + "a%20b%3Fc%23d/type//video.m3u8"},
        {"empty_id", QStringLiteral("http://videos.example/show/"), QString()},
    };
    for (const Stream& s : streams) {
        PoboTVCell* cell = show(tvItem({{"itemurl", s.itemurl}, {"width", 640}, {"height", 360}}));
        EXPECT_EQ(cell->videoURL().toString(QUrl::FullyEncoded), s.expected) << s.name;
        // With nothing to play, the tap must leave the poster visible, or the member would face an
        // empty player.
        cell->tapVideoImageView();
        EXPECT_EQ(cell->moviePlayer()->contentUrl().toString(QUrl::FullyEncoded), s.expected) << s.name;
        EXPECT_EQ(cell->videoPoster()->alpha(), s.expected.isEmpty() ? 1 : 0) << s.name;
        // Emptied between cases, so that the next check of contentUrl cannot be met by the address
        // of the case before.
        cell->moviePlayer()->stop();
        cell->moviePlayer()->setContentUrl(QUrl());
        // Under an unchanged tag the cell would take the next item for a reload and keep the
        // poster faded, while "empty_id" expects it at alpha 1.
        m_cell->setTag(m_cell->tag() + 1); // the next item is another row's
    }
}

TEST_F(TvCellTest, AReusedRowStopsItsVideoOnlyWhenItsTagChanges)
{
    auto item = tvItem({{"itemurl", "abc"}, {"width", 640}, {"height", 360}});
    PoboTVCell* cell = show(item);
    // The poster and the play icon fade on the tap itself. Nothing here waits for the stream, so
    // these checks do not depend on loading.
    cell->tapVideoImageView();
    EXPECT_EQ(cell->videoPoster()->alpha(), 0);
    EXPECT_EQ(cell->viewPlayIcon()->alpha(), 0);
    // A reload of the same row keeps the video.
    show(item);
    EXPECT_EQ(cell->videoPoster()->alpha(), 0);
    EXPECT_EQ(cell->moviePlayer()->playbackState(), MoviePlayer::PlaybackState::Playing);
    // Handed out for another row: the poster is back.
    cell->setTag(5);
    show(item);
    EXPECT_EQ(cell->videoPoster()->alpha(), 1);
    EXPECT_EQ(cell->viewPlayIcon()->alpha(), 1);
    EXPECT_NE(cell->moviePlayer()->playbackState(), MoviePlayer::PlaybackState::Playing);
}

TEST_F(TvCellTest, AStreamThatFailsGivesThePosterBack)
{
    // Set before the cell is configured, because the stream address is built from this base during
    // configuration. The port is on the local machine and is expected to refuse, so the load fails
    // without any outside network.
    vendors::setOutsideBaseUrl(QUrl(QStringLiteral("http://127.0.0.1:9")));
    PoboTVCell* cell = show(tvItem({{"itemurl", "abc"}, {"width", 640}, {"height", 360}}));
    cell->tapVideoImageView();
    EXPECT_EQ(cell->videoPoster()->alpha(), 0);
    // The failure arrives asynchronously. The poster is faded right after the tap and comes back
    // only when the player reports the error, hence the long limit.
    ASSERT_TRUE(waitFor([cell] { return cell->videoPoster()->alpha() == 1; }, 20000));
    EXPECT_EQ(cell->viewPlayIcon()->alpha(), 1);
    EXPECT_TRUE(cell->activityIndicator()->isHidden());
}

TEST_F(TvCellTest, PraisingOnesOwnItemAwardsNothing)
{
    using D = VBHisCoinDetail;
    // The member who logs in is the owner in the first case, so the two cases differ only in who
    // owns the item.
    logIn(1005);
    struct Case {
        const char* name;
        qint64 owner;
        int award;
    };
    for (const Case& c : {Case{"own", 1005, 0}, Case{"another_members", 1006, 3}}) {
        // The detail starts at score 0 with 3 coins a praise and a limit of 30, so the limit plays
        // no part and ownership alone decides between 0 and 3.
        auto detail = testing_support::coinDetailWith(D::PicPraise, 0, 3, 30);
        VovePortal::share().setCurrentCoinDetail(detail);
        // The portal is shared and keeps its count from case to case, so the check compares with
        // the value read just before the praise.
        const qint64 coins = VovePortal::share().newCoinCount();
        PoboTVCell* cell = show(tvItem({{"woid", c.owner}}, {{"picLog", QJsonObject{{"meng", 0}}}}));
        cell->mengButton();
        EXPECT_EQ(detail->item(D::PicPraise)->score(), c.award) << c.name;
        EXPECT_EQ(VovePortal::share().newCoinCount(), coins + c.award) << c.name;
        // The praise itself counts on one's own item too; only the coins are withheld.
        EXPECT_EQ(cell->mengImageView()->tag(), 1) << c.name;
        PromptManager::sharedInstance()->resetForTesting();
    }
}

TEST_F(TvCellTest, TheFollowButtonFollowsTheCallsOwnOutcomeOnEveryRowOfTheAuthor)
{
    logIn(1001);
    auto* page = open();
    // A page holds five items, so row 7 exists only once the second page has come in.
    page->tableNextPageLoadingAction();
    waitForFeed(page, 2);
    // Rows 1 and 7 are of the followed author.
    ASSERT_EQ(toInteger(page->tableArray().at(1)->woid), kFollowedAuthor);
    ASSERT_EQ(toInteger(page->tableArray().at(7)->woid), kFollowedAuthor);
    // The default of -1 tells an author without a flag from one marked 0, not followed.
    auto flag = [page] { return page->isFriendDic()->flags.value(kFollowedAuthor, -1); };
    ASSERT_EQ(flag(), 1);
    EXPECT_TRUE(row(page, 1)->isFriend());

    struct Case {
        const char* name;
        fixture::Reply reply;
        int after; // the flag once the call has ended
    };
    // The delay of 1500 keeps the call open while the immediate change is checked. The order
    // matters: the first two cases fall back to 1, so the next tap is an unfollow again, while
    // "accepted" leaves 0 and has to be last.
    const Case cases[] = {
        {"refused", fixture::Reply::code(1, QStringLiteral("no")).withDelay(1500), 1},
        {"failed", fixture::Reply::dropConnection().withDelay(1500), 1},
        {"accepted", fixture::Reply::code(0).withDelay(1500), 0},
    };
    int calls = 0;
    for (const Case& c : cases) {
        service().enqueue(QStringLiteral("friend/delFrnd"), c.reply);
        tap(row(page, 1)->isFriendBut());
        // At once: this row and the other row of the author.
        EXPECT_EQ(flag(), 0) << c.name;
        // Flags are kept by author and shared by the rows, so row 7 changes although only row 1
        // was tapped.
        EXPECT_FALSE(row(page, 7)->isFriend()) << c.name;
        ASSERT_TRUE(waitFor([&] { return service().requestCount(QStringLiteral("friend/delFrnd")) == calls + 1; }))
            << c.name;
        ++calls;
        EXPECT_TRUE(waitFor([&] { return flag() == c.after; })) << c.name;
        testing_support::spin(150);
        // Looked at again after a short spin, so that a value that is right for a moment and then
        // flips back does not pass.
        EXPECT_EQ(flag(), c.after) << c.name;
        EXPECT_EQ(row(page, 1)->isFriend(), c.after == 1) << c.name;
        EXPECT_EQ(row(page, 7)->isFriend(), c.after == 1) << c.name;
    }
    // A refusal overtaken by a newer tap leaves the newer tap's state.
    fixture::Reply slow = fixture::Reply::code(1, QStringLiteral("no"));
    slow.delayMs = 300;
    service().enqueue(QStringLiteral("friend/addFrnd"), slow);
    service().enqueue(QStringLiteral("friend/delFrnd"), fixture::Reply::code(0));
    tap(row(page, 1)->isFriendBut()); // follow, refused late
    tap(row(page, 7)->isFriendBut()); // unfollow, accepted
    // Longer than the 300 of the delayed refusal, so it has arrived before the state is read.
    testing_support::spin(700);
    EXPECT_EQ(flag(), 0);
    EXPECT_FALSE(row(page, 1)->isFriend());
}

// A feed page asked for before a follow tap reports the author's old state;
// only a page asked for after it may change the button.
TEST_F(TvCellTest, AFeedPageAskedBeforeAFollowTapDoesNotUndoIt)
{
    logIn(1001);
    auto* page = open();
    ASSERT_EQ(toInteger(page->tableArray().at(1)->woid), kFollowedAuthor);
    auto flag = [page] { return page->isFriendDic()->flags.value(kFollowedAuthor, -1); };
    ASSERT_EQ(flag(), 1);
    const QString feed = QStringLiteral("pic/getGjDetailList");
    // The whole feed first, so that scrolling loads no page of its own.
    page->tableNextPageLoadingAction();
    waitForFeed(page, 2);
    // The third request brings no more items and marks the list complete. From here on only the
    // direct calls below ask for the feed.
    page->tableNextPageLoadingAction();
    waitForFeed(page, 3);
    ASSERT_TRUE(page->tableView()->isAllDataGotten());
    PoboTVCell* cell = row(page, 1);
    ASSERT_TRUE(cell);
    const int held = int(page->tableArray().size());

    QJsonArray images; // the author again, still followed as the service saw it
    for (int i = 0; i < 5; ++i)
        images << QJsonObject{{"isMyFriend", 1},
                              {"obj", QJsonObject{{"id", 7601 + i}, {"woid", kFollowedAuthor}, {"width", 640},
                                                  {"height", 480}}}};
    // The delay of 600 holds this page back until after the tap, while its items still say
    // isMyFriend 1.
    service().enqueue(feed, fixture::Reply::code(0, QString(), {{"data", QJsonObject{{"images", images}}}})
                                .withDelay(600));
    const int sent = service().requestCount(feed);
    page->tableNextPageLoadingAction();
    // The request must have reached the service before the tap; otherwise it would count as asked
    // afterwards and its old state would rightly be believed.
    ASSERT_TRUE(waitFor([&] { return service().requestCount(feed) == sent + 1; }));
    service().enqueue(QStringLiteral("friend/delFrnd"), fixture::Reply::code(0));
    tap(cell->isFriendBut());
    EXPECT_EQ(flag(), 0);
    // Five more rows prove that the late page was taken in. Its items are kept, and only its word
    // about the author is passed over.
    ASSERT_TRUE(waitFor([&] { return page->tableArray().size() == held + 5; }));
    testing_support::spin(300);
    EXPECT_EQ(flag(), 0);
    EXPECT_FALSE(row(page, 1)->isFriend());
    // Row number held is the first of the late page. It too shows the tapped state and not the one
    // it was sent with.
    EXPECT_FALSE(row(page, held)->isFriend());

    // The service still says followed; a refresh asked now is believed.
    page->tableRefreshAction();
    // Waits for the request to be gone as well as for the five rows, so the flags are read after
    // the reply has been dealt with. The canned answer to the unfollow changed nothing in the
    // fixture's data, which therefore still reports 1.
    ASSERT_TRUE(waitFor([&] { return page->tableArray().size() == 5 && !page->getTVDetaiRequest(); }));
    EXPECT_EQ(flag(), 1);
    EXPECT_TRUE(row(page, 1)->isFriend());
}

// Offscreen pictures of the feed and its open comment bar (written when
// BOBOWO_SHOTS is set).
class TvShotTest : public TvTest, public ::testing::WithParamInterface<int> {
protected:
    // The base fixture's screen height comes from the parameter, so the whole test runs once for
    // each height listed below.
    qreal screenHeight() const override { return GetParam(); }
};

TEST_P(TvShotTest, FeedAndCommentBar)
{
    logIn(1001);
    auto* page = open();
    testing_support::spin(800);
    PromptManager::sharedInstance()->resetForTesting();
    settle(page);
    const QString dir = qEnvironmentVariable("BOBOWO_SHOTS");
    const int h = int(screenHeight());
    // Rendered at scale 2, so a screen of 320 by 568 gives 640 by 1136 pixels. The rendering and
    // its size check run even when no folder is set for saving.
    QImage shot = m_window->renderImage(2);
    EXPECT_EQ(shot.size(), QSize(640, 2 * h));
    if (!dir.isEmpty())
        shot.save(QStringLiteral("%1/tv-feed-%2.png").arg(dir).arg(h));
    // Further down: the praisers and the latest comment of the first row.
    page->tableView()->tableView()->setContentOffset(QPointF(0, 200));
    settle(page);
    testing_support::spin(300);
    if (!dir.isEmpty())
        m_window->renderImage(2).save(QStringLiteral("%1/tv-feed-%2-b.png").arg(dir).arg(h));
    // The comment bar over the keyboard, then over the emoji board.
    PoboTVCell* cell = row(page, 1);
    // Scrolls the button into view first, since a tap on a spot outside the window would not reach
    // it.
    reveal(page, cell->commentButton());
    testing_support::tapView(cell->commentButton());
    ASSERT_TRUE(page->commentBar()->isBuilt());
    page->commentBar()->emojiView()->setText(QStringLiteral("好可爱[可爱]"));
    testing_support::spin(300);
    EXPECT_TRUE(barOpen(page->commentBar()));
    if (!dir.isEmpty())
        m_window->renderImage(2).save(QStringLiteral("%1/tv-bar-%2.png").arg(dir).arg(h));
    // Swaps the keyboard for the emoji board while the text stays, so the two bar pictures can be
    // compared.
    page->commentBar()->phizButtonPressed();
    testing_support::spin(300);
    if (!dir.isEmpty())
        m_window->renderImage(2).save(QStringLiteral("%1/tv-bar-emoji-%2.png").arg(dir).arg(h));
}

// The height is part of the file names, so the second run does not overwrite the pictures of the
// first.
INSTANTIATE_TEST_SUITE_P(Heights, TvShotTest, ::testing::Values(568, 480));

TEST_F(TvCellTest, TheStandInsClipPlaysInTheRow)
{
    // The last piece, tv-7001, becomes the stream id and is the folder looked for in the requests
    // below.
    PoboTVCell* cell = show(tvItem({{"itemurl", "http://videos.example/show/tv-7001"}, {"width", 1280}, {"height", 720}}));
    cell->tapVideoImageView();
    EXPECT_FALSE(cell->activityIndicator()->isHidden());
    // Loading goes through the real player, hence the wide limit; on a timeout the player's own
    // error is printed.
    ASSERT_TRUE(waitFor([cell] { return cell->moviePlayer()->isPreparedToPlay(); }, 30000))
        << cell->moviePlayer()->lastError().toStdString();
    // Ready: the spinner goes, the poster stays faded over the playing video.
    EXPECT_TRUE(cell->activityIndicator()->isHidden());
    EXPECT_EQ(cell->videoPoster()->alpha(), 0);
    EXPECT_TRUE(cell->moviePlayer()->lastError().isEmpty());
    // The clip's segments came from the stand-in, under the playlist's path.
    EXPECT_TRUE(waitFor([this] {
        for (const auto& r : service().httpRequests())
            if (r.path.startsWith(QLatin1String("/player/getRealM3U8/vid/tv-7001/")) && r.path.endsWith(QLatin1String(".ts")))
                return true;
        return false;
    }));
}
