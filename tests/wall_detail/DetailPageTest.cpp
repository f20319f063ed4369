// The item detail page against the fixture service: loading, rows and their
// heights, praise, follow, share, the event page and timelines.
#include "tests/wall_detail/DetailTestSupport.h"

#include "app/ClientSetup.h"
#include "core/shell/ShellOverlay.h"
#include "app/PushNotificationModule.h"
#include "core/net/NetLayer.h"
#include "core/net/NetOperation.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/vendors/WeChat.h"
#include "tests/support/ClientRoads.h"
#include "widgets/BNEmojiTextView_LITE.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace platform;
using namespace wall_detail_test;
using testing_support::waitFor;

namespace {

// Wraps an item in the code-0 envelope that the page expects from pic/getPicByid. The same form
// serves the queued replies and, through item below, the tests that use no network.
QJsonObject itemReply(const QJsonObject& obj, const QJsonObject& extra = {})
{
    QJsonObject reply{{"bstatus", QJsonObject{{"code", 0}, {"desc", ""}}}, {"obj", obj}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        reply.insert(it.key(), it.value());
    return reply;
}

// Runs a JSON item through the client's own parser, by way of a QVariantMap. The height checks
// thus work on an object with the same defaults for absent fields as a loaded one.
std::shared_ptr<VBContentDetail> item(const QJsonObject& obj)
{
    return VBContentDetail::contentForDictionary(QJsonDocument(itemReply(obj)).toVariant().toMap());
}

} // namespace

// --- Loading -----------------------------------------------------------------------------

TEST_F(DetailTest, ShowsTheThumbnailFirstThenTheItemAndItsComments)
{
    QImage pixels(64, 64, QImage::Format_RGB32);
    pixels.fill(Qt::red);
    const Image thumbnail(pixels);
    // The last argument tells open not to wait for the reply, so the checks that follow see the
    // page as it is before the item arrives.
    auto* page = open(kPictureItem, thumbnail, false);
    // Before the reply: one head row with the thumbnail.
    ASSERT_EQ(page->detailTable()->numberOfRowsInSection(0), 1);
    ContentDetailCell* cell = head(page);
    ASSERT_NE(cell, nullptr);
    // The thumbnail is one flat colour, so a single pixel is enough to tell that the cell shows
    // it.
    EXPECT_EQ(cell->contentImageView()->image().uprightPixels().pixel(1, 1), pixels.pixel(1, 1));
    EXPECT_EQ(page->navigationItem()->title(), QStringLiteral("详情"));

    ASSERT_TRUE(waitFor([page] { return page->contetDetail() != nullptr; }));
    settle(page);
    // The head row and the item's three comments.
    EXPECT_EQ(page->detailTable()->numberOfRowsInSection(0), 4);
    const auto requests = service().requests(QStringLiteral("pic/getPicByid"));
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].business.value("id").toInt(), kPictureItem);
    EXPECT_FALSE(requests[0].business.contains("woId")); // nobody logged in
    cell = head(page);
    EXPECT_EQ(cell->petNameLab()->text(), QStringLiteral("豆豆"));
    EXPECT_EQ(cell->petFamilyAndAgeLab()->text(), QStringLiteral("英短 | 1岁 | 北京"));
    EXPECT_FALSE(cell->isFriendBut()->isHidden());
    EXPECT_EQ(cell->contentImageView()->frame(), QRectF(0, 61, 320, 320));
    EXPECT_EQ(cell->eventTitleLab()->text(), QStringLiteral("点击查看:萌宠夏日秀"));
    EXPECT_FALSE(cell->eventBtn()->isHidden());
    // The blocks stack under the media.
    EXPECT_EQ(cell->praiseButbgView()->y(), 381);
    // The media starts at 61 and is 320 high, so the praise buttons begin at 381; their bar takes
    // 40 points and the description follows at 421. The description's height comes from its text,
    // so the blocks below are checked against their neighbours and not against fixed numbers.
    EXPECT_EQ(cell->tvDesbgView()->y(), 421);
    EXPECT_EQ(cell->praisebgView()->y(), cell->tvDesbgView()->y() + cell->tvDesbgView()->height());
    // The praiser block is 85 points high, the same amount a praised item adds to the row height
    // in HeadRowHeights (560 to 645). The two have to change together.
    EXPECT_EQ(cell->commentNumView()->y(), cell->praisebgView()->y() + 85);
    EXPECT_EQ(cell->commentbgView()->y(), cell->commentNumView()->y() + 30);
}

TEST_F(DetailTest, ARefusedIdLeavesOneRowOf560PointsAndNoPrompt)
{
    // An id the service refuses. The page must not be opened with the usual wait, because an item
    // will not arrive.
    auto* page = open(424242, Image(), false);
    ASSERT_TRUE(waitFor([this] { return service().requestCount(QStringLiteral("pic/getPicByid")) == 1; }));
    // The count rises when the request reaches the service, which is before the page has handled
    // the answer, so the answer gets another 150 ms.
    testing_support::spin(150);
    settle(page);
    EXPECT_EQ(page->contetDetail(), nullptr);
    EXPECT_EQ(page->detailTable()->numberOfRowsInSection(0), 1);
    // 560 is the height of a row without an item: 121 points above, a square of 320 and 119 below.
    EXPECT_EQ(page->detailTable()->rectForRowAtIndexPath(IndexPath{0, 0}).height(), 560);
    EXPECT_TRUE(m_prompts->shown.isEmpty()) << m_prompts->shown.join(',').toStdString();
    EXPECT_EQ(ContentDetailVC::quietReloadFlag(), 0);
}

TEST_F(DetailTest, AStaleReplyIsIgnoredAndAFailedReloadKeepsTheRows)
{
    auto* page = open(kPictureItem);
    ASSERT_EQ(page->commentArray().size(), 3);

    // A slow first answer overtaken by a second request changes nothing.
    QJsonObject other{{"id", kPictureItem}, {"nickName", "旧的"}, {"woid", 9}, {"clist", QJsonArray{}}};
    // The stale item has the same id but another nickname and no comments, so taking it over by
    // mistake would show in the name.
    fixture::Reply slow = fixture::Reply::json(itemReply(other));
    slow.delayMs = 400;
    service().enqueue(QStringLiteral("pic/getPicByid"), slow);
    page->photoDataReRequest();
    // The request is kept to compare it with the next one: the second call must put a new request
    // in its place, not go on with the first.
    auto first = page->photoDetaiRequest();
    page->photoDataReRequest();
    ASSERT_NE(first, page->photoDetaiRequest());
    // Three in all: the opening, the slow request and the one that overtook it.
    ASSERT_TRUE(waitFor([this] { return service().requestCount(QStringLiteral("pic/getPicByid")) == 3; }));
    // Longer than the 400 ms delay, so the slow answer has had its chance to land before the name
    // is checked.
    testing_support::spin(700);
    EXPECT_EQ(page->contetDetail()->nickName, QStringLiteral("豆豆"));

    // A refused reload, a code-0 reply without the item and a cut connection keep every row.
    service().enqueue(QStringLiteral("pic/getPicByid"), fixture::Reply::code(3, QStringLiteral("busy")));
    service().enqueue(QStringLiteral("pic/getPicByid"), fixture::Reply::code(0));
    service().enqueue(QStringLiteral("pic/getPicByid"), fixture::Reply::dropConnection());
    for (int i = 0; i < 3; ++i) {
        const int before = service().requestCount(QStringLiteral("pic/getPicByid"));
        page->photoDataReRequest();
        // Waits for exactly one more request than before the call, so that each pass is matched
        // with its own reply.
        ASSERT_TRUE(waitFor([&] { return service().requestCount(QStringLiteral("pic/getPicByid")) == before + 1; }));
        testing_support::spin(150);
        settle(page);
        EXPECT_EQ(page->detailTable()->numberOfRowsInSection(0), 4) << i;
        EXPECT_EQ(page->commentArray().size(), 3) << i;
        EXPECT_EQ(page->contetDetail()->nickName, QStringLiteral("豆豆")) << i;
    }
}

// --- Heights -------------------------------------------------------------------------------

TEST_F(DetailTest, HeadRowHeights)
{
    // The caller owns the view that makeMeasuringView returns. One view does for all the rows,
    // because the text is set anew for each measurement.
    std::unique_ptr<BNEmojiTextView_LITE> measure(ContentDetailCell::makeMeasuringView());
    struct Row {
        const char* name;
        QJsonObject obj;
        bool hasObj;
        qreal appHeight;
        qreal expected; // < 0: measured text
    };
    const QJsonArray praise{QJsonObject{{"pwoid", 1}, {"menttimes", 1}}};
    // The height is 121 + media + 119, with the media scaled to 320 points wide: 640 x 1136 gives
    // 568, and 1920 x 1080 gives 180. A video is capped at the app height less 180, so the tall
    // one gets 280 of 460 or 368 of 548, while the tall picture keeps its 568. A width of zero or
    // none is laid out as a square, which also avoids a division by zero. One praise adds 85.
    const Row rows[] = {
        {"no_item", {}, false, 548, 560},
        {"bare_square_picture", {{"itemtype", "pic"}, {"width", 640}, {"height", 640}}, true, 548, 560},
        {"praised", {{"itemtype", "pic"}, {"width", 640}, {"height", 640}, {"plist", praise}}, true, 548, 645},
        {"tall_picture", {{"itemtype", "pic"}, {"width", 640}, {"height", 1136}}, true, 460, 121 + 568 + 119},
        {"tall_video_small_screen", {{"itemtype", "video"}, {"width", 640}, {"height", 1136}}, true, 460, 121 + 280 + 119},
        {"tall_video_big_screen", {{"itemtype", "video"}, {"width", 640}, {"height", 1136}}, true, 548, 121 + 368 + 119},
        {"wide_video", {{"itemtype", "video"}, {"width", 1920}, {"height", 1080}}, true, 548, 121 + 180 + 119},
        {"width_zero", {{"itemtype", "pic"}, {"width", 0}, {"height", 500}}, true, 548, 560},
        {"width_missing", {{"itemtype", "pic"}}, true, 548, 560},
    };
    for (const Row& r : rows) {
        // The row without an item passes a null pointer together with hasObj false, the state of
        // the page before its reply. The shared pointer holds the item until the height has been
        // computed.
        auto it = r.hasObj ? item(r.obj) : nullptr;
        EXPECT_DOUBLE_EQ(ContentDetailCell::heightForItem(it.get(), r.hasObj, r.appHeight, measure.get()), r.expected)
            << r.name;
    }
    // With a description: 10 + the fitted text + 31 + 61 in place of 121.
    auto described = item({{"itemtype", "pic"}, {"width", 640}, {"height", 640}, {"info", "一行字[哈哈]"}});
    // The text height depends on the fonts of the machine, so the expected value is measured and
    // not written down. It is read out before heightForItem is called, since that call is handed
    // the same view.
    measure->setEmojiString(described->info);
    measure->sizeToFit();
    const qreal text = measure->height();
    EXPECT_GT(text, 0);
    EXPECT_DOUBLE_EQ(ContentDetailCell::heightForItem(described.get(), true, 548, measure.get()),
                     10 + text + 92 + 320 + 119);
}

// --- Praise ----------------------------------------------------------------------------------

TEST_F(DetailTest, EachPraiseKindSendsItsTypeRaisesItsCounterAndLeadsThePraisers)
{
    // Pointers to members let one loop drive three kinds that differ in their button, their
    // counter and the flag in the member's log.
    struct Kind {
        const char* name;
        Button* (ContentDetailCell::*button)() const;
        const char* type;
        QVariant VBContentDetail::*counter;
        qint64 before;
        const char* mark;
        QVariant VBPicLog::*flag;
    };
    // The types are compared exactly as they are sent, including the space at the end of "2 ".
    // Trimming it in the client would change what the service receives.
    const Kind kinds[] = {
        {"meng", &ContentDetailCell::mengButtonView, "1", &VBWallItem::mengtimes, 3, "meng_mark_highlighted", &VBPicLog::meng},
        {"shuai", &ContentDetailCell::shuaiButtonView, "0", &VBWallItem::dashingcount, 2, "shuai_mark_highlighted", &VBPicLog::shuai},
        {"xihuan", &ContentDetailCell::xihuanButtonView, "2 ", &VBWallItem::lovetimes, 2, "xihuan_mark_highlighted", &VBPicLog::love},
    };
    logIn(1001);
    for (const Kind& k : kinds) {
        // The waits below look for a first praise request, so the requests of the previous kind
        // have to go.
        service().clearRequests();
        auto* page = open(kPictureItem);
        ContentDetailCell* cell = head(page);
        const qint64 before = platform::toInteger((*page->contetDetail()).*k.counter);
        // Read from the freshly opened page each time, so the expected sum holds whatever the
        // earlier kinds have added to the item.
        const qint64 sum = platform::toInteger(page->contetDetail()->mengtimes) +
                           platform::toInteger(page->contetDetail()->dashingcount) +
                           platform::toInteger(page->contetDetail()->lovetimes);
        tap((cell->*k.button)());
        ASSERT_TRUE(waitFor([this] { return service().requestCount(QStringLiteral("share/praise")) == 1; })) << k.name;
        const auto sent = service().requests(QStringLiteral("share/praise"))[0].business;
        EXPECT_EQ(sent.value("praiseType").toString(), QString::fromLatin1(k.type)) << k.name;
        EXPECT_EQ(sent.value("pWoId").toInt(), 1001);
        EXPECT_EQ(sent.value("woId").toInt(), kOwner);
        EXPECT_EQ(sent.value("picId").toInt(), kPictureItem);
        EXPECT_EQ(sent.value("token").toString(), QStringLiteral("tok-1001"));
        EXPECT_EQ(ContentDetailVC::quietReloadFlag(), 1);
        // Checked before the page is settled: the counter, the log and the list are changed on the
        // item in hand, without waiting for another load.
        EXPECT_EQ(platform::toInteger((*page->contetDetail()).*k.counter), before + 1) << k.name;
        ASSERT_NE(page->contetDetail()->piclog, nullptr);
        EXPECT_EQ(platform::toInteger((*page->contetDetail()->piclog).*k.flag), 1) << k.name;
        // The new record goes to the front of the list, which is why the member's head leads the
        // row of praisers.
        EXPECT_EQ(page->contetDetail()->praiseList.first()->pwoid.toInt(), 1001);
        settle(page);
        // The head cell is fetched again, because the table may have given the row another cell in
        // the reload.
        cell = head(page);
        // A praiser's head carries the member's id as its tag, and the mark on it can be told by
        // its object name.
        EXPECT_EQ(cell->praiserHeads().first()->tag(), 1001) << k.name;
        EXPECT_EQ(cell->praiserMarks().first()->objectName(), QString::fromLatin1(k.mark)) << k.name;
        EXPECT_EQ(cell->praiseNumlab()->text(), QStringLiteral("%1条表扬").arg(sum + 1));
        m_navi->popViewController(false);
    }
}

TEST_F(DetailTest, TwoKindsGiveTwoRecordsAndAGivenKindSendsNothing)
{
    logIn(1001);
    auto* page = open(kPictureItem);
    // The button's action is called twice in a row without letting the page settle. The second
    // call must find the kind given from the page's own data, since no reload has happened yet.
    head(page)->mengButton();
    head(page)->mengButton(); // before the page reloads: already given
    EXPECT_EQ(m_prompts->shown.count(QStringLiteral("text:夸过我啦~")), 1);
    settle(page);
    tap(head(page)->xihuanButtonView());
    ASSERT_TRUE(waitFor([this] { return service().requestCount(QStringLiteral("share/praise")) == 2; }));
    const auto& list = page->contetDetail()->praiseList;
    // Newest first: the xihuan record leads and the meng record follows. Each holds a 1 for its
    // own kind and a 0 for the other, so the second praise did not go into the first record.
    EXPECT_EQ(platform::toInteger(list[0]->lovetimes), 1);
    EXPECT_EQ(platform::toInteger(list[0]->menttimes), 0);
    EXPECT_EQ(platform::toInteger(list[1]->menttimes), 1);
    EXPECT_EQ(platform::toInteger(list[1]->lovetimes), 0);

    // The next load carries the member's own praise log: the kind reads given.
    // The praise gave the shown item a log of its own, so the wait is for the
    // reload's item to replace it.
    const auto praised = page->contetDetail();
    page->photoDataReRequest();
    ASSERT_TRUE(waitFor([&] { return page->contetDetail() != praised; }));
    ASSERT_NE(page->contetDetail()->piclog, nullptr);
    settle(page);
    // A praise sets the flag to 1 and the finished load has put it back to 0.
    EXPECT_EQ(ContentDetailVC::quietReloadFlag(), 0);
    // A tag of 1 on the image marks the kind as given, here taken from the log that came with the
    // reply.
    EXPECT_EQ(head(page)->mengImageView()->tag(), 1);
    m_prompts->shown.clear();
    tap(head(page)->mengButtonView());
    testing_support::spin(100);
    // Still the two praises from before: the refused tap did not reach the service.
    EXPECT_EQ(service().requestCount(QStringLiteral("share/praise")), 2);
    EXPECT_EQ(m_prompts->shown, QStringList{QStringLiteral("text:夸过我啦~")});
}

TEST_F(DetailTest, AVisitorWhoLogsInOnThePageGivesEachKindOnce)
{
    auto* page = open(kPictureItem);
    ASSERT_EQ(page->contetDetail()->piclog, nullptr); // no log for a visitor
    const qint64 meng = platform::toInteger(page->contetDetail()->mengtimes);
    // Counts a member's records in the list. It asks the page for its item at each call, because a
    // reload may have replaced the item in between.
    const auto praisesOf = [&](qint64 id) {
        int n = 0;
        for (const auto& p : page->contetDetail()->praiseList)
            n += platform::toInteger(p->pwoid) == id;
        return n;
    };
    // Logged in elsewhere: the item's reply had no log, the kind is marked anyway.
    logIn(1001);
    // The page has not been told of the login, so the item it holds still comes from the visitor's
    // request and has no log. The praise has to work from there and mark the kind itself.
    tap(head(page)->mengButtonView());
    ASSERT_TRUE(waitFor([this] { return service().requestCount(QStringLiteral("share/praise")) == 1; }));
    settle(page);
    tap(head(page)->mengButtonView());
    settle(page);
    testing_support::spin(100);
    EXPECT_EQ(service().requestCount(QStringLiteral("share/praise")), 1);
    EXPECT_EQ(platform::toInteger(page->contetDetail()->mengtimes), meng + 1);
    EXPECT_EQ(praisesOf(1001), 1);
    EXPECT_EQ(m_prompts->shown.count(QStringLiteral("text:夸过我啦~")), 1);

    // A login through the page's comment tips reads the item again, with the
    // member's praises as the service holds them.
    auto* second = open(kBareItem);
    logIn(1002);
    // Calls what the page does once a login has gone through, without going through the tips and
    // the login screen.
    second->LoginSuccessed();
    // Looks at the last request rather than at the count, since it is the member named in it that
    // matters.
    ASSERT_TRUE(waitFor([this] { return service().requests(QStringLiteral("pic/getPicByid")).last().business.value("woId").toInt() == 1002; }));
    ASSERT_TRUE(waitFor([second] { return second->contetDetail()->piclog != nullptr; }));
    settle(second);
    // Two taps but one praise: the first is sent and the second finds the kind given. With the one
    // from the first page the total is 2.
    for (int i = 0; i < 2; ++i) {
        tap(head(second)->shuaiButtonView());
        settle(second);
    }
    testing_support::spin(100);
    EXPECT_EQ(service().requestCount(QStringLiteral("share/praise")), 2);
}

TEST_F(DetailTest, LoggedOutPraiseShowsTheLoginTipsAndAfterTheLoginAsksAgain)
{
    auto* page = open(kPictureItem);
    tap(head(page)->mengButtonView());
    tap(head(page)->shareButtonView());
    testing_support::spin(100);
    // One entry for the praise and one for the share: both ask for a login before they do anything
    // else.
    EXPECT_EQ(m_prompts->shown, (QStringList{"tips", "tips"}));
    EXPECT_EQ(service().requestCount(QStringLiteral("share/praise")), 0);
    EXPECT_EQ(page->shareSheet(), nullptr);
    // The member logs in through the gate: the item is asked for again with the member.
    logIn(1001);
    head(page)->LoginSuccessed();
    // The opening made the first request as a visitor, so the second one is the page asking again.
    ASSERT_TRUE(waitFor([this] { return service().requestCount(QStringLiteral("pic/getPicByid")) == 2; }));
    EXPECT_EQ(service().requests(QStringLiteral("pic/getPicByid"))[1].business.value("woId").toInt(), 1001);
    // Then a praise is sent.
    settle(page);
    tap(head(page)->mengButtonView());
    EXPECT_TRUE(waitFor([this] { return service().requestCount(QStringLiteral("share/praise")) == 1; }));
}

TEST_F(DetailTest, TheServiceRefusesAPraiseWhoseTokenIsAnotherMembers)
{
    // The member is 1001 but the token belongs to 1002, so the service has a reason to refuse
    // while the page sees an ordinary login.
    VovePortal::share().setUser(testing_support::demoMember(1001, {{"token", "tok-1002"}}));
    auto* page = open(kPictureItem);
    tap(head(page)->mengButtonView());
    ASSERT_TRUE(waitFor([this] { return service().requestCount(QStringLiteral("share/praise")) == 1; }));
    testing_support::spin(100);
    // The page counts it at once whatever the service answers; the next load does not.
    EXPECT_EQ(platform::toInteger(page->contetDetail()->mengtimes), 4);
    page->photoDataReRequest();
    ASSERT_TRUE(waitFor([this] { return service().requestCount(QStringLiteral("pic/getPicByid")) == 2; }));
    ASSERT_TRUE(waitFor([page] { return platform::toInteger(page->contetDetail()->mengtimes) == 3; }));
}

// --- Follow ----------------------------------------------------------------------------------

TEST_F(DetailTest, FollowFlipsAtOnceAndARefusalFlipsBack)
{
    logIn(1001);
    // The catalogue's second item is 1003's, whom the member does not follow.
    auto* page = open(kGridFirst + 1);
    ASSERT_EQ(platform::toInteger(page->contetDetail()->woid), 1003);
    EXPECT_EQ(page->contetDetail()->isMyFriend.toInt(), 0);
    tap(head(page)->isFriendBut());
    // Checked straight after the tap, before the request is waited for: the button does not wait
    // for the answer.
    EXPECT_EQ(page->contetDetail()->isMyFriend.toInt(), 1);
    ASSERT_TRUE(waitFor([this] { return service().requestCount(QStringLiteral("friend/addFrnd")) == 1; }));
    EXPECT_EQ(service().requests(QStringLiteral("friend/addFrnd"))[0].business.value("friendWoId").toString(),
              QStringLiteral("1003"));
    // Lets the answer come in, so the next check shows that the accepted follow stands.
    testing_support::spin(150);
    settle(page);
    EXPECT_EQ(page->contetDetail()->isMyFriend.toInt(), 1);
    EXPECT_TRUE(head(page)->isFriend());

    // Unfollow refused: the button stands for following again.
    fixture::Reply refused = fixture::Reply::code(1, QStringLiteral("no"));
    // The delay leaves time to see the flipped state. With an instant refusal the check after the
    // tap could meet the value already turned back.
    refused.delayMs = 400;
    service().enqueue(QStringLiteral("friend/delFrnd"), refused);
    tap(head(page)->isFriendBut());
    EXPECT_EQ(page->contetDetail()->isMyFriend.toInt(), 0);
    // The page was at 0 just before, so reaching 1 shows that the refusal restored the follow.
    ASSERT_TRUE(waitFor([page] { return page->contetDetail()->isMyFriend.toInt() == 1; }));
}

TEST_F(DetailTest, OwnItemHasNoFollowButtonAndALoggedOutFollowWaitsForItsOwnCall)
{
    logIn(kOwner);
    auto* page = open(kPictureItem);
    EXPECT_TRUE(head(page)->isFriendBut()->isHidden());
    m_navi->popViewController(false);

    // Without a member the item belongs to somebody else, so the follow button is there and leads
    // to the tips.
    VovePortal::share().setUser(nullptr);
    page = open(kPictureItem);
    ASSERT_FALSE(head(page)->isFriendBut()->isHidden());
    tap(head(page)->isFriendBut());
    EXPECT_EQ(m_prompts->shown, QStringList{"tips"});
    EXPECT_EQ(page->contetDetail()->isMyFriend.toInt(), 0);
    // Another member's follow elsewhere says nothing to this row.
    NotificationCenter::defaultCenter().post(kNoteLoginPass);
    testing_support::spin(50);
    EXPECT_EQ(page->contetDetail()->isMyFriend.toInt(), 0);
    // After the login the waiting follow is made; its acceptance tells the page.
    logIn(1001);
    // The test makes this call itself instead of going through the login screen. The follow held
    // back by the tips is sent now, and its acceptance is what changes the page.
    NetLayer::sharedInstance().loginSuccess(QStringLiteral("1002"));
    // Exactly one request in all, so the tap made while logged out had sent none.
    ASSERT_TRUE(waitFor([this] { return service().requestCount(QStringLiteral("friend/addFrnd")) == 1; }));
    EXPECT_TRUE(waitFor([page] { return page->contetDetail()->isMyFriend.toInt() == 1; }));
}

// --- Share ------------------------------------------------------------------------------------

TEST_F(DetailTest, ShareSheetChoices)
{
    // The client is one shared object, so what is set here outlives the test. The last line sets
    // it back to not installed.
    auto* wechat = vendors::WeChatClient::instance();
    wechat->registerApp(QStringLiteral("wxtest"));
    logIn(1001);
    auto* page = open(kPictureItem);
    DataCenter& dc = DataCenter::singleton();

    struct Choice {
        const char* name;
        bool installed;
        int scene;
    };
    // The scene is 1 for the timeline and 0 for a chat. The third case takes the chat button again
    // with WeChat missing, to show that nothing is then left waiting.
    for (const Choice& c : {Choice{"timeline", true, 1}, Choice{"chat", true, 0}, Choice{"no_client", false, 0}}) {
        wechat->setInstalled(c.installed);
        tap(head(page)->shareButtonView());
        ActionSheet* sheet = page->shareSheet();
        ASSERT_NE(sheet, nullptr) << c.name;
        EXPECT_EQ(sheet->buttonTitleAtIndex(sheet->cancelButtonIndex()), QStringLiteral("取消分享"));
        const int first = sheet->firstOtherButtonIndex();
        // Counted from the first of the other buttons: 0 is the wall, 1 the timeline and 2 a chat.
        sheet->tapButton(first + (c.scene == 1 ? 1 : 2));
        testing_support::spin(100);
        EXPECT_EQ(page->shareScene(), c.scene) << c.name;
        EXPECT_EQ(platform::toInteger(page->contetDetail()->sharetimes), 2) << c.name; // not before WeChat answers
        if (c.installed) {
            ASSERT_NE(wechat->pendingDialog(), nullptr) << c.name;
            // While the dialog is open the shared DataCenter holds the ids of the item and its
            // owner, which tell what is being shared.
            EXPECT_EQ(dc.WXSharePicID().toInt(), kPictureItem);
            EXPECT_EQ(dc.contentWoID().toInt(), kOwner);
            wechat->pendingDialog()->cancelButton()->click();
            testing_support::spin(50);
        } else {
            // The two cases before had set these ids, so finding them nil shows that neither the
            // cancelled dialog nor this attempt left any behind.
            EXPECT_TRUE(isNil(dc.WXSharePicID())) << c.name;
            EXPECT_TRUE(isNil(dc.contentWoID())) << c.name;
        }
    }
    // WeChat reports a share of this item sent: the counter rises; another item's does not.
    NotificationCenter::defaultCenter().post(kNoteWXShareSent, nullptr, {{"picId", kBareItem}});
    EXPECT_EQ(platform::toInteger(page->contetDetail()->sharetimes), 2);
    NotificationCenter::defaultCenter().post(kNoteWXShareSent, nullptr, {{"picId", kPictureItem}});
    EXPECT_EQ(platform::toInteger(page->contetDetail()->sharetimes), 3);

    // Button 0: the wall share page with the item's data.
    tap(head(page)->shareButtonView());
    ActionSheet* sheet = page->shareSheet();
    ASSERT_NE(sheet, nullptr);
    sheet->tapButton(sheet->firstOtherButtonIndex());
    testing_support::spin(100);
    ViewController* share = top();
    ASSERT_TRUE(ScreenRegistry::isExactly(share, "ContentWallShareVC"));
    // The share page is known here by its registered name, so its data is read through properties
    // and not through its type.
    EXPECT_EQ(share->property("contentID").toInt(), kPictureItem);
    EXPECT_EQ(share->property("bywoId").toInt(), kOwner);
    EXPECT_EQ(share->property("contentWoID").toInt(), kOwner);
    EXPECT_EQ(share->property("taName").toString(), QStringLiteral("豆豆"));
    EXPECT_EQ(share->property("defaultText").toString(), page->contetDetail()->info);
    // Just the end is compared, because the front of the path is the address of the fixture
    // service.
    EXPECT_TRUE(share->property("sharePhotoPath").toString().endsWith(QStringLiteral("/files/demo/pet2.jpg")));
    wechat->setInstalled(false);
}

TEST_F(DetailTest, ButtonsDoNothingUntilTheItemHasArrived)
{
    logIn(1001);
    // The lambda is called on the spot, so the reply already has its delay when it is queued. For
    // 500 ms the page has a head row but no item.
    service().enqueue(QStringLiteral("pic/getPicByid"), [] {
        fixture::Reply r = fixture::Reply::code(5);
        r.delayMs = 500;
        return r;
    }());
    auto* page = open(kPictureItem, Image(), false);
    ContentDetailCell* cell = head(page);
    // The member is logged in, so the silence of the buttons comes from the missing item and not
    // from the login tips.
    for (Button* b : {cell->mengButtonView(), cell->shareButtonView(), cell->isFriendBut(), cell->commentButton()})
        tap(b);
    // Well within the 500 ms delay, so the checks still see the page before its answer.
    testing_support::spin(100);
    EXPECT_EQ(service().requestCount(QStringLiteral("share/praise")), 0);
    EXPECT_EQ(service().requestCount(QStringLiteral("friend/addFrnd")), 0);
    EXPECT_EQ(page->shareSheet(), nullptr);
    EXPECT_TRUE(m_prompts->shown.isEmpty());
}

// --- Pages opened from here ----------------------------------------------------------------------

TEST_F(DetailTest, EventButtonOpensTheEventPageOfTheService)
{
    // The activity page as the client registers it.
    registerAppScreens();
    auto* page = open(kPictureItem);
    tap(head(page)->eventBtn());
    ASSERT_TRUE(ScreenRegistry::isExactly(top(), "ActivityPageVC"));
    // The item holds the path and the page puts the service's base address in front of it.
    EXPECT_EQ(top()->property("urlString").toString(), baseUrl() + QStringLiteral("/wap/event.html?id=31"));

    struct Row {
        const char* base;
        const char* wapurl;
        const char* expected;
    };
    // A relative address is joined to the base, keeping a base path such as /api and adding a
    // missing slash. The addresses with a scheme or host of their own come out empty, whether the
    // host, the scheme or just the port differs from the base. "//host" counts among them, as it
    // would keep the scheme and change the host.
    const Row rows[] = {
        {"http://127.0.0.1:8080", "/wap/e.html?id=1", "http://127.0.0.1:8080/wap/e.html?id=1"},
        {"http://127.0.0.1:8080/api", "/wap/e.html", "http://127.0.0.1:8080/api/wap/e.html"},
        {"http://127.0.0.1:8080", "wap/e.html", "http://127.0.0.1:8080/wap/e.html"},
        {"http://127.0.0.1:8080", "http://evil.example/x", ""},
        {"http://127.0.0.1:8080", "//evil.example/x", ""},
        {"http://127.0.0.1:8080", "https://127.0.0.1:8080/x", ""},
        {"http://127.0.0.1:8080", "http://127.0.0.1:9090/x", ""},
        {"http://127.0.0.1:8080", "", ""},
    };
    for (const Row& r : rows)
        EXPECT_EQ(ContentDetailVC::eventPageUrl(QString::fromLatin1(r.base), QString::fromLatin1(r.wapurl)).toString(),
                  QString::fromLatin1(r.expected))
            << r.wapurl;
}

TEST_F(DetailTest, HeadTapsOpenTheOwnOrTheOtherTimeline)
{
    logIn(kOwner);
    auto* page = open(kPictureItem);
    // The action is called directly with the member's own id. That id decides between the two
    // timelines: the own one here, the other kind for the taps below.
    page->headImagePressed(kOwner);
    EXPECT_TRUE(ScreenRegistry::isExactly(top(), "MyTimeMachineVC"));
    m_navi->popViewController(false);
    // The praisers lie below the first screen.
    page->detailTable()->setContentOffset(QPointF(0, 200));
    settle(page);
    tap(head(page)->praiserHeads().first());
    ASSERT_TRUE(ScreenRegistry::isExactly(top(), "HisTimeMachineVC"));
    EXPECT_EQ(top()->property("taId").toLongLong(), 1003);
    m_navi->popViewController(false);
    VovePortal::share().setUser(nullptr);
    // Back to the top, so that the owner's head is on the screen again for the next tap.
    page->detailTable()->setContentOffset(QPointF(0, -64));
    settle(page);
    // The same owner as in the first step, but nobody is logged in now, so even this head opens
    // the other timeline.
    tap(head(page)->headImageView());
    ASSERT_TRUE(ScreenRegistry::isExactly(top(), "HisTimeMachineVC"));
    EXPECT_EQ(top()->property("taId").toLongLong(), kOwner);
}

// --- The praiser block and comment bars ----------------------------------------------------------

TEST_F(DetailTest, PraiserBlockShowsSixHeadsTheCounterSumAndTheListButtonFromSix)
{
    QJsonArray ten;
    // Entries 0, 3, 6 and 9 hold one kind, 1, 4 and 7 another, and 2, 5 and 8 none. Of the six
    // heads shown, 0 to 5, four have a kind and so a mark: 0, 1, 3 and 4.
    for (int i = 0; i < 10; ++i)
        ten << QJsonObject{{"pwoid", 2000 + i}, {"menttimes", i % 3 == 0 ? 1 : 0}, {"dashingtimes", i % 3 == 1 ? 1 : 0}};
    struct Row {
        const char* name;
        QJsonObject obj;
        int heads;
        int marks;
        const char* count;
        bool listButton;
        const char* comments;
    };
    // The praise count is the sum of the three counters and not the length of the list: 5 + 4 + 3
    // = 12 with ten praisers, and 5 with one. The comment count shows commenttimes only when the
    // reply has comments, so 9 without a clist reads as 0.
    const Row rows[] = {
        {"ten", {{"plist", ten}, {"mengtimes", 5}, {"dashingcount", 4}, {"lovetimes", 3}, {"commenttimes", 9},
                 {"clist", QJsonArray{QJsonObject{{"content", "x"}}}}}, 6, 4, "12条表扬", true, "9条评论"},
        {"five", {{"plist", QJsonArray{ten[0]}}, {"mengtimes", 5}, {"commenttimes", 9}}, 1, 1, "5条表扬", false, "0条评论"},
        {"none", {{"commenttimes", 2}}, 0, 0, nullptr, false, "0条评论"},
    };
    for (const Row& r : rows) {
        QJsonObject obj = r.obj;
        obj.insert("id", 77);
        obj.insert("woid", 5);
        service().enqueue(QStringLiteral("pic/getPicByid"), fixture::Reply::json(itemReply(obj)));
        auto* page = open(77);
        ContentDetailCell* cell = head(page);
        ASSERT_NE(cell, nullptr) << r.name;
        EXPECT_EQ(cell->praiserHeads().size(), r.heads) << r.name;
        EXPECT_EQ(cell->praiserMarks().size(), r.marks) << r.name;
        // Heads of 32 points with gaps of 5, so one starts every 37: 18, 55, 92 and so on. The
        // sixth ends at 203 + 32 = 235.
        for (int i = 0; i < cell->praiserHeads().size(); ++i)
            EXPECT_EQ(cell->praiserHeads()[i]->frame(), QRectF(18 + 37 * i, 39, 32, 32)) << r.name;
        if (!cell->praiserMarks().isEmpty()) {
            // The first head ends at x 50 and y 71, so the mark covers its lower right corner and
            // sticks out 4 points on both sides.
            EXPECT_EQ(cell->praiserMarks()[0]->frame(), QRectF(38, 59, 16, 16)) << r.name;
        }
        EXPECT_EQ(cell->praisebgView()->isHidden(), r.count == nullptr) << r.name;
        // The line stands in for the praiser block: exactly one of the two is visible.
        EXPECT_EQ(cell->lineView()->isHidden(), r.count != nullptr) << r.name;
        if (r.count) {
            EXPECT_EQ(cell->praiseNumlab()->text(), QString::fromUtf8(r.count)) << r.name;
            EXPECT_EQ(!cell->praiseListBtn()->isHidden(), r.listButton) << r.name;
        } else {
            // Without praisers the 85 points are not kept free, and the comment bar moves up to
            // the end of the description.
            EXPECT_EQ(cell->commentNumView()->y(), cell->tvDesbgView()->y() + cell->tvDesbgView()->height());
        }
        EXPECT_EQ(cell->commentNumLab()->text(), QString::fromUtf8(r.comments)) << r.name;
        m_navi->popViewController(false);
    }
}

// --- Wired into the client -----------------------------------------------------------------------

TEST_F(DetailTest, PushRoutingOpensTheDetailPageRegisteredByTheClient)
{
    registerAppScreens();
    // The push module has no page to start from and finds the navigation through this shared
    // pointer. It is cleared at the end, because m_navi belongs to the test.
    BNPointers::singleton().setHomeNavi(m_navi);
    PushNotificationModule::JsonPushNoteResponse(
        QStringLiteral(R"({"mct":"nativepage","sct":"picdetail","iid":"%1"})").arg(kBareItem));
    // The cast gives null for a page of another type, so a push routed elsewhere stops the test
    // here.
    auto* page = qobject_cast<ContentDetailVC*>(top());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->contentID().toLongLong(), kBareItem);
    // The page was not opened by the fixture's open, so the test has to have the view built and
    // laid out itself.
    page->view()->layoutIfNeeded();
    EXPECT_TRUE(waitFor([page] { return page->contetDetail() != nullptr; }));
    EXPECT_EQ(page->contetDetail()->nickName, QStringLiteral("阿福"));
    BNPointers::singleton().setHomeNavi(nullptr);
}

// --- The demo catalogue the grids hand out ---------------------------------------------------

TEST_F(DetailTest, GridItemsOpenAndTakeTheFeedsNumericPraiseTypes)
{
    const QJsonArray videos = gridItems(baseUrl(), QStringLiteral("video"), 0, 5);
    ASSERT_EQ(videos.size(), 5);
    for (const auto& v : videos)
        EXPECT_EQ(v.toObject().value("itemtype").toString(), QStringLiteral("video"));
    // Offsets count within the filter.
    EXPECT_EQ(gridItems(baseUrl(), QStringLiteral("video"), 1, 1)[0], videos[1]);
    // A count beyond the end gives the items there are, without an error or padding.
    EXPECT_EQ(gridItems(baseUrl(), QString(), 0, 1000).size(), kGridCount);
    EXPECT_TRUE(knownItem(baseUrl(), kTvFirst));
    // The grid ids run from kGridFirst to kGridFirst + kGridCount - 1, so this is the first one
    // past the end.
    EXPECT_FALSE(knownItem(baseUrl(), kGridFirst + kGridCount));

    const qint64 id = videos[0].toObject().value("id").toInteger();
    auto* page = open(id);
    ASSERT_NE(page->contetDetail(), nullptr);
    EXPECT_EQ(page->contetDetail()->contentId.toLongLong(), id);

    // The feed sends its praise kinds as numbers; 2 is the same praise as "2 ".
    for (const auto& [type, code] : {std::pair{QVariant(2), qint64(0)}, {QVariant(QStringLiteral("2 ")), qint64(2)}}) {
        bool done = false;
        // The error callback sets just done, so after a failed connection this -1 remains and the
        // comparison fails instead of passing by chance.
        qint64 got = -1;
        NetOperation::operationStartImmediatelyWithPath(
            QStringLiteral("share/praise"),
            QVariantMap{{"pWoId", "555"}, {"woId", "1002"}, {"picId", QString::number(id)}, {"praiseType", type},
                        {"token", "tok-555"}, {"tId", "556"}},
            [&](platform::HttpOperation&, const ServiceReply&, qint64 c) {
                got = c;
                done = true;
            },
            [&](platform::HttpOperation&, const platform::HttpError&) { done = true; });
        // The callbacks write into variables of this pass, so the loop must not go on before one
        // of them has run.
        ASSERT_TRUE(waitFor([&] { return done; }));
        EXPECT_EQ(got, code) << type.toString().toStdString();
    }
}

// --- Logging in from the page, in the running client ---------------------------------------------

namespace {

// The running client, as `main` starts it, against the demo data, its door
// splash passed, with an item page pushed on the home stack.
class DetailClientTest : public testing_support::RunningClientTest {
protected:
    // Does for the running client what the fixture's open does for a lone page. It takes the home
    // navigation at each call and returns once the item has arrived and the rows are laid out.
    ContentDetailVC* openItem(qint64 id)
    {
        auto* navi = BNPointers::singleton().homeNaviAs<NavigationController>();
        auto* page = new ContentDetailVC;
        page->setContentID(id);
        navi->pushViewController(page, false);
        page->view()->layoutIfNeeded();
        // An ASSERT macro returns without a value, which a function that returns a page cannot do,
        // so this is an EXPECT.
        EXPECT_TRUE(waitFor([page] { return page->contetDetail() != nullptr; }));
        testing_support::spin(30);
        page->detailTable()->layoutVisibleRows();
        testing_support::spin(30);
        return page;
    }
    // The login tips on the window, confirmed as the member does.
    void confirmLoginTips()
    {
        PromptManager::sharedInstance()->resetForTesting();
        QList<VBPoboOperateTipsView*> tips;
        // The result of the wait is left unused, because the check after it fails on the same
        // condition and can also name what lies over the window.
        waitFor([&] {
            tips = testing_support::subviewsOfType<VBPoboOperateTipsView>(m_client->delegate().window());
            return !tips.isEmpty();
        });
        ASSERT_FALSE(tips.isEmpty()) << "logged in: " << VovePortal::share().isLogin()
                                     << ", over the window: " << overlayNames().toStdString();
        // The last one found is the newest, should earlier tips still be on the window. The right
        // button is the one that goes on to the login.
        tips.last()->rightButtonAction();
    }
    int count(const QString& path) { return service().requestCount(path); }
    // Used just in the message of a failed check: it lists what lies over the window, hidden views
    // included, to show what came up in place of the tips.
    static QString overlayNames()
    {
        QStringList names;
        for (View* v : ShellOverlay::appWindowSubviews())
            names << QString::fromLatin1(v->metaObject()->className()) + (v->isHidden() ? " (hidden)" : "");
        return names.join(", ");
    }
};

} // namespace

// Each login tips of the page (comment, praise, follow) lead to the login
// screen; once the member has logged in there, the item is read again with
// him, so that his praises show as the service holds them.
TEST_F(DetailClientTest, EveryLoginThroughThePagesTipsReadsTheItemAgainWithTheMember)
{
    // The function gets both the page and its head cell, because the comment starts from the page
    // while the praise and the follow start from the cell.
    struct Road {
        const char* name;
        std::function<void(ContentDetailVC*, ContentDetailCell*)> tap;
    };
    const Road roads[] = {
        {"follow", [](ContentDetailVC*, ContentDetailCell* head) { head->poboButton(); }},
        {"praise", [](ContentDetailVC*, ContentDetailCell* head) { head->mengButton(); }},
        {"comment", [](ContentDetailVC* page, ContentDetailCell* head) { page->cellComment(head); }},
    };
    AppDelegate& delegate = m_client->delegate();
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        // The pass before has left a member logged in, and with one the tips would not come up.
        VovePortal::share().resetUserData();
        auto* page = openItem(kPictureItem);
        auto* head = qobject_cast<ContentDetailCell*>(page->detailTable()->cellForRowAtIndexPath(IndexPath{0, 0}));
        ASSERT_TRUE(head);
        // Taken before the tap, so that the wait at the end asks for a new request and the one
        // made by opening the page does not count.
        const int reads = count(QStringLiteral("pic/getPicByid"));
        PromptManager::sharedInstance()->resetForTesting();
        road.tap(page, head);
        confirmLoginTips();
        ASSERT_TRUE(testing_support::logInOnTheScreen(delegate.sideBar(), QStringLiteral("wangcai@bobowo.cn"),
                                                      QStringLiteral("wangwang123")));
        // Both conditions are needed: a request later than the opening, and one that names the
        // member who has just logged in. A reload still made as a visitor would meet the first
        // alone.
        ASSERT_TRUE(waitFor([&] {
            const auto asked = service().requests(QStringLiteral("pic/getPicByid"));
            return asked.size() > reads && asked.last().business.value("woId").toInteger() == 10086;
        }));
        // Takes the page off the home stack, so that the next road starts from the same place.
        BNPointers::singleton().homeNaviAs<NavigationController>()->popViewController(false);
        testing_support::spin(100);
    }
}
