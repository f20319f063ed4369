// The following feed as a member sees it: the invitation and the login road,
// paging by six with days as sections, each reply code, praise, row taps and
// the event mark.
#include "tests/wall_feed/FeedTestSupport.h"
#include "tests/wall_tab/CellTestSupport.h"
#include "core/shell/RemoteImage.h"

#include <algorithm>

using namespace platform;
using testing_support::waitFor;

namespace {

// Key of the feed call: replies are queued under it, and its requests are counted and read back
// through it. A queued reply answers the next request; once the queue is empty the demo data
// answers again.
const QString kFeed = QStringLiteral("share/friendNew");

// Searches the whole subtree, since findChildren is recursive, and skips blank labels, so a result
// can be compared with an exact list of visible words. The view must not be null; callers assert
// that first.
QStringList labelTexts(const View* view)
{
    QStringList out;
    for (const Label* label : view->findChildren<Label*>())
        if (!label->text().isEmpty())
            out << label->text();
    return out;
}

} // namespace

// A screen height and the invitation height expected on it. The view starts 64 down and ends 50
// above the bottom: 568 - 64 - 50 = 454, and 480 - 64 - 50 = 366.
struct InvitationCase {
    qreal screen;
    qreal height;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of the type. Without it a failure shows the raw bytes of the struct.
void PrintTo(const InvitationCase& c, std::ostream* os) { *os << c.screen; }

class Invitation : public FeedTest, public ::testing::WithParamInterface<InvitationCase> {};

TEST_P(Invitation, StandsInPlaceOfTheListAndAsksNothing)
{
    const InvitationCase c = GetParam();
    PoBoPartnerVC* page = open(c.screen);
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->noLoginView());
    EXPECT_FALSE(page->noLoginView()->isHidden());
    EXPECT_EQ(page->noLoginView()->frame(), QRectF(0, 64, 430, c.height));
    EXPECT_EQ(labelTexts(page->noLoginView()),
              (QStringList{QStringLiteral("登录后可以看到"), QStringLiteral("伙伴们的最新动态哦"), QStringLiteral("马上登录")}));
    // 60 + 200 / 2 = 160 puts the button in the middle of a 320 wide screen.
    EXPECT_EQ(page->noLoginButton()->frame(), QRectF(60, 312, 200, 40));
    EXPECT_FALSE(page->rightNaviButton()->isUserInteractionEnabled());
    // The wall's call while nobody is logged in changes nothing either.
    EXPECT_TRUE(ScreenRegistry::call(page, "refresh"));
    // There is no event to wait for when nothing should happen, so the loop runs long enough for a
    // wrongly sent request to reach the service before the count is read.
    testing_support::spin(400);
    EXPECT_TRUE(page->tableView()->isHidden());
    // Covers both the opening of the page and the refresh called by name above.
    EXPECT_EQ(service().requestCount(kFeed), 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, Invitation, ::testing::Values(InvitationCase{568, 454}, InvitationCase{480, 366}));

TEST_F(FeedTest, LoggingInFromTheInvitationLoadsTheFeedWithoutAnotherTap)
{
    PoBoPartnerVC* page = open();
    // Has to be set before logIn() is called on the presented screen, as it supplies the member
    // who is then logged in.
    m_presenter->member = [] { return testing_support::demoMember(kMember); };
    tap(page->noLoginButton());
    ASSERT_TRUE(waitFor([&] { return m_presenter->screen() != nullptr; }));
    EXPECT_EQ(m_presenter->presented, 1);
    m_presenter->screen()->logIn();
    // The second argument of loaded() is the running total of feed loads for the test, not the
    // loads since the last step. Nothing was asked while logged out, so the load after the login
    // is number 1.
    ASSERT_TRUE(loaded(page, 1));
    EXPECT_EQ(page->itemCount(), 6);
    EXPECT_TRUE(page->noLoginView()->isHidden());
    EXPECT_FALSE(page->tableView()->isHidden());
    EXPECT_TRUE(page->rightNaviButton()->isUserInteractionEnabled());
    EXPECT_EQ(lastSent(kFeed).value("index").toString(), QStringLiteral("0"));
}

TEST_F(FeedTest, AServiceAskingForALoginLaysTheTipWhoseButtonOpensTheGate)
{
    logIn();
    PoBoPartnerVC* page = open();
    // Queued after open(), so the first load still gets the demo days and this reply meets the
    // refresh, which is load 2.
    service().enqueue(kFeed, fixture::Reply::code(113, QStringLiteral("请先登录")));
    page->refresh();
    ASSERT_TRUE(loaded(page, 2));
    const auto tips = onWindow<VBPoboOperateTipsView>();
    ASSERT_EQ(tips.size(), 1);
    tap(tips.first()->rightButton());
    EXPECT_TRUE(waitFor([&] { return m_presenter->presented == 1; }));
}

TEST_F(FeedTest, ATokenOfAnotherMemberIsRefusedWithTheLoginTip)
{
    VovePortal::share().setUser(member(kMember, {{"token", QStringLiteral("tok-8")}}));
    PoBoPartnerVC* page = open();
    // The token goes out as the member holds it; the refusal comes from the service's own check,
    // as no reply is queued in this test.
    EXPECT_EQ(lastSent(kFeed).value("token").toString(), QStringLiteral("tok-8"));
    EXPECT_TRUE(page->tableArray().isEmpty());
    EXPECT_EQ(onWindow<VBPoboOperateTipsView>().size(), 1);
    // A refused load also ends paging, so scrolling the empty list does not ask again.
    EXPECT_TRUE(page->tableView()->isAllDataGotten());
}

TEST_F(FeedTest, PagesFromIndexZeroBySixUntilAShortPage)
{
    logIn();
    PoBoPartnerVC* page = open();
    ASSERT_TRUE(page);
    QJsonObject sent = lastSent(kFeed);
    // The index and the page size travel as strings while the ids travel as JSON numbers.
    // toString() on a number gives an empty string and toInteger() on a string gives 0, so a
    // changed type fails here too.
    EXPECT_EQ(sent.value("index").toString(), QStringLiteral("0"));
    EXPECT_EQ(sent.value("num").toString(), QStringLiteral("6"));
    EXPECT_EQ(sent.value("woId").toInteger(), kMember);
    EXPECT_EQ(sent.value("token").toString(), QStringLiteral("tok-7"));
    EXPECT_EQ(sent.value("tId").toInteger(), kMember + 1);
    EXPECT_EQ(page->itemCount(), 6);
    // The index counts items, not pages: six held items make 6 the index of the next request.
    EXPECT_EQ(page->currentIndex(), 6);
    EXPECT_FALSE(page->tableView()->isAllDataGotten());

    // Scrolling down shows rows near the end of what is held: the next page.
    table(page)->setContentOffset(QPointF(0, 300));
    // Laying out the rows is what asks for the next page; moving the offset alone is not relied on
    // to do it.
    table(page)->layoutVisibleRows();
    ASSERT_TRUE(loaded(page, 2));
    EXPECT_EQ(lastSent(kFeed).value("index").toString(), QStringLiteral("6"));
    EXPECT_EQ(page->itemCount(), 12);

    // The first two loads are done, so index 12 is load 12 / 6 + 1 = 3 and index 18 is load 4.
    for (const int index : {12, 18}) {
        page->tableNextPageLoadingAction();
        ASSERT_TRUE(loaded(page, index / 6 + 1));
        EXPECT_EQ(lastSent(kFeed).value("index").toString(), QString::number(index));
    }
    EXPECT_EQ(page->itemCount(), fixture::feed_demo::kItemCount);
    EXPECT_EQ(page->currentIndex(), fixture::feed_demo::kItemCount);
    // The page from index 18 brings fewer than six items, and that short page is what marks the
    // list as complete.
    EXPECT_TRUE(page->tableView()->isAllDataGotten());

    // A pull starts again from the first page.
    page->tableView()->refreshAnimated(false);
    // Four pages came before, so the pull is load 5. Its six items replace the held ones instead
    // of being added, and the end mark is taken back so that paging can go on.
    ASSERT_TRUE(loaded(page, 5));
    EXPECT_EQ(lastSent(kFeed).value("index").toString(), QStringLiteral("0"));
    EXPECT_EQ(page->itemCount(), 6);
    EXPECT_FALSE(page->tableView()->isAllDataGotten());
}

TEST_F(FeedTest, ADateRunningOverAPageIsTwoSectionsWithRunningRowTags)
{
    logIn();
    PoBoPartnerVC* page = open();
    page->tableNextPageLoadingAction();
    ASSERT_TRUE(loaded(page, 2));
    QStringList dates;
    QList<int> sizes;
    for (const auto& day : page->tableArray()) {
        dates << day->date;
        sizes << int(day->friendNews.size());
    }
    // The first page holds four items of 14-06 and two of 13-06, the second three more of 13-06
    // and three of 12-06. Days are appended as they arrive and not merged, so 13-06 stands twice.
    EXPECT_EQ(dates, (QStringList{"14-06", "13-06", "13-06", "12-06"}));
    EXPECT_EQ(sizes, (QList<int>{4, 2, 3, 3}));
    EXPECT_EQ(table(page)->numberOfSections(), 4);

    // A row's tag is its position in the whole feed, counted across sections. With sizes 4, 2, 3,
    // 3 row 1 of section 1 is 4 + 1 = 5, and row 2 of section 3 is 4 + 2 + 3 + 2 = 11.
    struct Row {
        int section, row, tag;
    };
    for (const Row r : {Row{0, 0, 0}, Row{1, 1, 5}, Row{2, 0, 6}, Row{3, 2, 11}}) {
        SCOPED_TRACE(r.tag);
        MyFriendCell* c = cell(page, r.section, r.row);
        ASSERT_TRUE(c);
        EXPECT_EQ(c->tag(), r.tag);
        EXPECT_EQ(c->frame().height(), PoBoPartnerVC::kRowHeight);
    }
    // Brings the second 13-06 section to the top so that its header exists as a view and can be
    // fetched.
    table(page)->scrollToRowAtIndexPath(IndexPath::forRow(0, 2), TableViewScrollPosition::Top, false);
    table(page)->layoutVisibleRows();
    View* header = table(page)->headerViewForSection(2);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->frame().height(), PoBoPartnerVC::kHeaderHeight);
    // The section header is a container; the view with the date labels sits inside it and is found
    // by its tag.
    auto* head = qobject_cast<VBFollowHeadView*>(header->viewWithTag(PoBoPartnerVC::kHeadViewTag));
    ASSERT_TRUE(head);
    // The date "13-06" is split at the dash: the day goes into one label, and the month into the
    // other with " / " in front.
    EXPECT_EQ(head->timeDateLab()->text(), QStringLiteral("13"));
    EXPECT_EQ(head->timeMonthLab()->text(), QStringLiteral(" / 06"));
    EXPECT_LE(head->timeDateLab()->frame().right(), head->timeMonthLab()->frame().left());
}

// One service reply to a refresh and the state it must leave. The reply is a function, so it is
// built in the test body just before it is queued. nodataLayout 0 and 1 choose between the two
// label frames checked below.
struct CodeCase {
    const char* name;
    std::function<fixture::Reply()> reply;
    int nodataLayout; // -1: none
    bool tip;
    bool allGotten;
};

void PrintTo(const CodeCase& c, std::ostream* os) { *os << c.name; }

class ReplyCode : public FeedTest, public ::testing::WithParamInterface<CodeCase> {};

TEST_P(ReplyCode, KeepsTheDaysAndEndsTheLoad)
{
    const CodeCase c = GetParam();
    logIn();
    PoBoPartnerVC* page = open();
    // The days on screen before the reply are the baseline: whatever the code, these six items in
    // two days must still be held afterwards.
    ASSERT_EQ(page->itemCount(), 6);
    service().enqueue(kFeed, c.reply());
    page->refresh();
    ASSERT_TRUE(loaded(page, 2));
    EXPECT_EQ(page->itemCount(), 6);
    EXPECT_EQ(page->tableArray().size(), 2);
    EXPECT_EQ(page->tableView()->isAllDataGotten(), c.allGotten);
    EXPECT_EQ(onWindow<VBPoboOperateTipsView>().size(), c.tip ? 1 : 0);
    View* nodata = page->poBoFriendsNodataView();
    if (c.nodataLayout < 0) {
        // The view may not have been made yet, so null counts as not shown just as hidden does.
        EXPECT_TRUE(!nodata || nodata->isHidden());
        EXPECT_FALSE(page->tableView()->isHidden());
        return;
    }
    ASSERT_TRUE(nodata);
    EXPECT_FALSE(nodata->isHidden());
    EXPECT_TRUE(page->tableView()->isHidden());
    EXPECT_EQ(nodata->frame(), QRectF(0, 64, 320, 568));
    const auto labels = nodata->findChildren<Label*>();
    // The label is found by its text because the view has other labels, among them the one for
    // adding friends.
    const auto it = std::find_if(labels.begin(), labels.end(),
                                 [](const Label* l) { return l->text() == QStringLiteral("关注的啵友还没有动态"); });
    // Stops here when the text is missing, as the next check dereferences the iterator.
    ASSERT_NE(it, labels.end());
    EXPECT_EQ((*it)->frame(), c.nodataLayout == 0 ? QRectF(50, 260, 220, 30) : QRectF(26, 260, 266, 30));
    EXPECT_TRUE(labelTexts(nodata).contains(QStringLiteral("添加啵友")));
}

// Codes 113, 209, 210 and 211 end paging; 209 and 210 also swap the list for the no-data view,
// with different label frames. An unlisted code, an accepted reply whose days are not an array and
// a dropped connection leave paging open, so a later load can still continue.
INSTANTIATE_TEST_SUITE_P(
    Codes, ReplyCode,
    ::testing::Values(
        CodeCase{"LoginWanted", [] { return fixture::Reply::code(113, QStringLiteral("请先登录")); }, -1, true, true},
        CodeCase{"NoFriends", [] { return fixture::Reply::code(209, QStringLiteral("关注的啵友还没有动态")); }, 0, false,
                 true},
        CodeCase{"NoNews", [] { return fixture::Reply::code(210, QStringLiteral("关注的啵友还没有动态")); }, 1, false,
                 true},
        CodeCase{"NoMore", [] { return fixture::Reply::code(211, QStringLiteral("没有更多了")); }, -1, false, true},
        CodeCase{"Unlisted", [] { return fixture::Reply::code(500, QStringLiteral("服务器忙")); }, -1, false, false},
        CodeCase{"AcceptedWithoutDays", [] { return fixture::Reply::code(0, QString(), {{"dateFriendNews", "x"}}); },
                 -1, false, false},
        CodeCase{"TransportFailure", [] { return fixture::Reply::dropConnection(); }, -1, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FeedTest, TwoNoDataRepliesLeaveOneViewAndDaysBringTheListBack)
{
    logIn();
    PoBoPartnerVC* page = open();
    for (int i = 0; i < 2; ++i) {
        service().enqueue(kFeed, fixture::Reply::code(209, QStringLiteral("还没有关注的啵友")));
        page->refresh();
        // The load from open() is number 1, so the two refreshes are 2 and 3.
        ASSERT_TRUE(loaded(page, 2 + i));
    }
    // Objects released with deleteLater() live on until their deletion event is handled. Sending
    // those events now keeps a replaced view from being counted below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    int shown = 0;
    // Goes through the direct subviews, so a leftover no-data view is counted even when the page
    // no longer points to it.
    for (const View* v : page->view()->subviews())
        if (labelTexts(v).contains(QStringLiteral("还没有关注的啵友")))
            ++shown;
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(page->tableView()->isHidden());

    // Both queued replies are used up, so the demo days answer this one; the view must hide and
    // the list return.
    page->refresh();
    ASSERT_TRUE(loaded(page, 4));
    EXPECT_TRUE(page->poBoFriendsNodataView()->isHidden());
    EXPECT_FALSE(page->tableView()->isHidden());
}

TEST_F(FeedTest, AMemberFollowingNobodyIsToldSoByTheService)
{
    // The demo account's own session token: the service answers its feed only to it.
    const qint64 lonely = fixture::feed_demo::kLonelyMember;
    VovePortal::share().setUser(member(lonely, {{"token", fixture::AccountsDemo::of(service()).memberToken(lonely)}}));
    PoBoPartnerVC* page = open();
    ASSERT_TRUE(page->poBoFriendsNodataView());
    EXPECT_FALSE(page->poBoFriendsNodataView()->isHidden());
    EXPECT_TRUE(page->tableArray().isEmpty());
    shot(QStringLiteral("feed-no-friends"));
}

TEST_F(FeedTest, ASupersededRefreshChangesNothing)
{
    logIn();
    PoBoPartnerVC* page = open();
    // The first refresh gets one item after 700 ms, the second gets two items at once, so the
    // older reply arrives last.
    service().enqueue(kFeed, feedReply({{"01-01", QJsonArray{item(1)}}}).withDelay(700));
    service().enqueue(kFeed, feedReply({{"02-02", QJsonArray{item(2), item(3)}}}));
    page->refresh();
    // The first refresh must have reached the service before the second is sent. Otherwise the
    // delayed reply could go to the wrong request.
    ASSERT_TRUE(waitFor([&] { return service().requestCount(kFeed) == 2; }));
    page->refresh();
    ASSERT_TRUE(loaded(page, 3));
    // Longer than the 700 ms delay, so the late reply has had time to arrive and be ignored.
    testing_support::spin(1000);
    ASSERT_EQ(page->tableArray().size(), 1);
    EXPECT_EQ(page->tableArray().first()->date, QStringLiteral("02-02"));
    // Two items from the newer reply; a late reply that got through would leave 1 if it replaced
    // them or 3 if it was added.
    EXPECT_EQ(page->currentIndex(), 2);
    EXPECT_FALSE(page->tableView()->isLoading());
}

TEST_F(FeedTest, AnotherMembersDaysGoWhenTheFeedOpensForANewMember)
{
    logIn();
    PoBoPartnerVC* page = open();
    ASSERT_EQ(page->itemCount(), 6);
    VovePortal::share().setUser(member(8));
    // The failed load brings nothing to replace the old days with, so the empty list must come
    // from the change of member. For the same member a dropped connection keeps the days, as the
    // TransportFailure case shows.
    service().enqueue(kFeed, fixture::Reply::dropConnection());
    page->refresh();
    ASSERT_TRUE(loaded(page, 2));
    EXPECT_TRUE(page->tableArray().isEmpty());
    EXPECT_EQ(lastSent(kFeed).value("woId").toInteger(), 8);
}

TEST_F(FeedTest, LoggingOutDropsTheDaysAndAReplyStillOnItsWay)
{
    logIn();
    PoBoPartnerVC* page = open();
    // Makes the page build its no-data view, so that the check after the logout has a view to look
    // at and can tell that it was hidden.
    service().enqueue(kFeed, fixture::Reply::code(209, QStringLiteral("还没有关注任何啵友哦~")));
    page->refresh();
    ASSERT_TRUE(loaded(page, 2));
    service().enqueue(kFeed, feedReply({{"01-01", QJsonArray{item(1)}}}).withDelay(500));
    page->refresh();
    // Waits until the delayed request is really under way; a logout before that would not test a
    // reply in flight.
    ASSERT_TRUE(waitFor([&] { return service().requestCount(kFeed) == 3; }));
    VovePortal::share().setUser(nullptr);
    page->refresh();
    // Outlasts the 500 ms delay, so the reply comes in after the logout and must be dropped.
    testing_support::spin(800);
    EXPECT_TRUE(page->tableArray().isEmpty());
    EXPECT_FALSE(page->tableView()->isLoading());
    EXPECT_TRUE(page->tableView()->isHidden());
    EXPECT_TRUE(page->poBoFriendsNodataView()->isHidden());
    EXPECT_FALSE(page->noLoginView()->isHidden());
    // Reloading the rows must not bring the list back over the invitation.
    page->tableView()->reloadData();
    EXPECT_TRUE(page->tableView()->isHidden());
}

TEST_F(FeedTest, PraiseSendsItsNumberShowsAtOnceAndStaysThroughReloads)
{
    logIn();
    PoBoPartnerVC* page = open();
    // Held by shared pointer, so the item outlives the refresh below and can be compared with the
    // one that takes its place.
    const std::shared_ptr<LRMyfriend> first = page->tableArray().first()->friendNews.first();
    // One praise button, the picture that shows it, the highlighted image expected once it is
    // given, and the number sent. Member function pointers let one loop drive all three kinds.
    struct Kind {
        Button* (MyFriendCell::*button)() const;
        ImageView* (MyFriendCell::*picture)() const;
        const char* given;
        int type;
    };
    const Kind kinds[] = {
        {&MyFriendCell::mengButton, &MyFriendCell::mengIV, "pbFriendCuteHighlighted@2x.png", 1},
        {&MyFriendCell::shuaiButton, &MyFriendCell::shuaiIV, "pbFriendHandsomeHighlighted@2x.png", 0},
        {&MyFriendCell::xihuanButton, &MyFriendCell::xihuanIV, "pbFriendPraiseHighlighted@2x.png", 2},
    };
    int sent = 0;
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.type);
        // Fetched anew in each round, because the reload at the end of the previous round may have
        // put another cell in this place.
        MyFriendCell* c = cell(page, 0, 0);
        ASSERT_TRUE(c);
        tap((c->*k.button)());
        ASSERT_TRUE(waitFor([&] { return service().requestCount(QStringLiteral("share/praise")) == sent + 1; }));
        ++sent;
        const QJsonObject praise = lastSent(QStringLiteral("share/praise"));
        // The type must be a JSON number; isDouble() is false for a string such as "1".
        EXPECT_TRUE(praise.value("praiseType").isDouble());
        EXPECT_EQ(praise.value("praiseType").toInt(), k.type);
        EXPECT_EQ(praise.value("picId").toInteger(), first->picId);
        // Here woId names the owner of the item and pWoId the member who praises, whereas in the
        // feed request woId is the logged-in member.
        EXPECT_EQ(praise.value("woId").toInteger(), first->friendId);
        EXPECT_EQ(praise.value("pWoId").toInteger(), kMember);
        EXPECT_EQ(page->selIndexPath(), IndexPath::forRow(0, 0));
        // A reload of the list keeps what was given.
        page->tableView()->reloadData();
        c = cell(page, 0, 0);
        EXPECT_EQ((c->*k.picture)()->image(), Image::named(QString::fromLatin1(k.given)));
    }
    EXPECT_EQ(first->alreadyMeng, 1);
    EXPECT_EQ(first->alreadyDashing, 1);
    EXPECT_EQ(first->alreadyLove, 1);

    // So does a refresh: the service now reports the praises as the member's.
    testing_support::spin(300);
    page->tableView()->refreshAnimated(false);
    ASSERT_TRUE(loaded(page, 2));
    const std::shared_ptr<LRMyfriend> again = page->tableArray().first()->friendNews.first();
    // A different object shows that the flags below were read from the new reply and not carried
    // over from the item praised above.
    EXPECT_NE(again, first);
    EXPECT_EQ(again->alreadyMeng + again->alreadyDashing + again->alreadyLove, 3);
    MyFriendCell* c = cell(page, 0, 0);
    for (const Kind& k : kinds)
        EXPECT_EQ((c->*k.picture)()->image(), Image::named(QString::fromLatin1(k.given)));
}

TEST_F(FeedTest, RowTapsOpenTheTimelineAndTheItemButNotAVideoUnderReview)
{
    logIn();
    PoBoPartnerVC* page = open();
    // Three rows for the taps: an item without a type override whose owner is 1003, a video with
    // status 4 and a video with status 5.
    const fixture::Reply reply =
        feedReply({{"05-06", QJsonArray{item(6001, {{"friendId", 1003}}), item(6003, {{"itemtype", "video"}, {"status", 4}}),
                                        item(6004, {{"itemtype", "video"}, {"status", 5}})}}});
    // The page loads again each time it shows after a pushed screen.
    for (int i = 0; i < 3; ++i)
        service().enqueue(kFeed, reply);
    page->refresh();
    ASSERT_TRUE(loaded(page, 2));
    const int depth = int(home()->viewControllers().size());
    // Returns to the feed and waits for the reload this causes, so the next tap meets settled
    // rows. It takes the expected load total: the refresh was 2, so the two returns are 3 and 4,
    // which uses up the three queued replies.
    const auto back = [&](int requests) {
        home()->popViewController(false);
        return waitFor([&] { return int(home()->viewControllers().size()) == depth; }) && loaded(page, requests);
    };

    tap(cell(page, 0, 0)->headView());
    ASSERT_TRUE(waitFor([&] { return int(home()->viewControllers().size()) == depth + 1; }));
    ViewController* timeline = home()->viewControllers().last();
    EXPECT_TRUE(ScreenRegistry::isExactly(timeline, "HisTimeMachineVC"));
    // The pushed screen is read through its properties, by name; the timeline must get the owner's
    // id, not the item's.
    EXPECT_EQ(timeline->property("taId").toLongLong(), 1003);
    ASSERT_TRUE(back(3));

    tap(cell(page, 0, 0)->picView());
    ASSERT_TRUE(waitFor([&] { return int(home()->viewControllers().size()) == depth + 1; }));
    ViewController* detail = home()->viewControllers().last();
    EXPECT_TRUE(ScreenRegistry::isExactly(detail, "ContentDetailVC"));
    EXPECT_EQ(detail->property("contentID").toLongLong(), 6001);
    // The picture already shown in the row goes along with the item id.
    EXPECT_FALSE(detail->property("smallImage").value<QImage>().isNull());
    ASSERT_TRUE(back(4));

    // Drops earlier prompts, so the exact comparison below sees just the one this tap causes.
    m_prompts->shown.clear();
    tap(cell(page, 0, 1)->picView());
    // A refused tap pushes nothing that could be waited for, so a wrong push gets time to happen
    // before the depth is compared.
    testing_support::spin(300);
    EXPECT_EQ(int(home()->viewControllers().size()), depth);
    EXPECT_EQ(m_prompts->shown, QStringList{QStringLiteral("text:视频正在审核中\n请稍后刷新")});

    // Only 4 is refused here.
    tap(cell(page, 0, 2)->picView());
    ASSERT_TRUE(waitFor([&] { return int(home()->viewControllers().size()) == depth + 1; }));
    EXPECT_EQ(home()->viewControllers().last()->property("contentID").toLongLong(), 6004);
}

TEST_F(FeedTest, AnEventMarkOfSixtyByThirtyPixelsIsThirtyByFifteenPointsInTheLowerLeftCorner)
{
    // At two pixels to a point the 60 by 30 pixel mark measures 30 by 15 points.
    Image::setPreferredScale(2);
    // Has to come before the refresh, as the row loads the mark from a picture address on this
    // service.
    wall_cells::servePictures(service());
    logIn();
    PoBoPartnerVC* page = open();
    const QString mark = wall_cells::picture(baseUrl(), 60, 30, QStringLiteral("event"));
    service().enqueue(kFeed, feedReply({{"05-06", QJsonArray{item(6001, {{"event", QJsonObject{{"icon", mark}}}})}}}));
    page->refresh();
    ASSERT_TRUE(loaded(page, 2));
    MyFriendCell* c = cell(page, 0, 0);
    ASSERT_TRUE(c);
    // The mark stays hidden until its picture has arrived, and its size follows from that picture,
    // so the frame is read after this.
    ASSERT_TRUE(waitFor([&] { return !c->eventIV()->isHidden(); }));
    EXPECT_EQ(c->eventIV()->frame().size(), QSizeF(30, 15));
    // Half of 30 is 15, so the left edge is at 0. Half of 15 is 7.5, so the mark spans 166 to 181
    // from top to bottom.
    EXPECT_EQ(c->eventIV()->frame().center(), QPointF(15, 173.5));
}

TEST_F(FeedTest, TheWallLaysTheViewInAndRefreshesItByName)
{
    logIn();
    // As the wall does: made by name, its view laid into another page, refreshed by name.
    std::unique_ptr<ViewController> page(ScreenRegistry::create(QStringLiteral("PoBoPartnerVC")));
    // Proves the type made by the registry, which the static_cast further down depends on.
    ASSERT_TRUE(dynamic_cast<PoBoPartnerVC*>(page.get()));
    auto* host = new View(QRectF(0, 0, 320, 568), m_window.get());
    host->addSubview(page->view());
    EXPECT_TRUE(ScreenRegistry::call(page.get(), "refresh"));
    auto* feed = static_cast<PoBoPartnerVC*>(page.get());
    ASSERT_TRUE(loaded(feed, 1));
    EXPECT_EQ(feed->itemCount(), 6);
    EXPECT_FALSE(feed->tableView()->isHidden());
    // Laid into another page the list fills the host from the very top, without the 64 points left
    // free on the page's own screen.
    EXPECT_EQ(feed->tableView()->frame(), QRectF(0, 0, 320, 568));
    // Counts real cells in the view tree: the items could be held without a single row being laid
    // out.
    EXPECT_TRUE(feed->view()->findChildren<MyFriendCell*>().size() >= 2);
}

// A drawing to make: its file name, the screen height and whether a member is logged in, which
// decides between checking the list and checking the invitation.
struct ShotCase {
    const char* name;
    qreal screen;
    bool loggedIn;
};

void PrintTo(const ShotCase& c, std::ostream* os) { *os << c.name; }

class FeedShots : public FeedTest, public ::testing::WithParamInterface<ShotCase> {};

// Drawn into BOBOWO_SHOT_DIR when it is set; the layout is checked either way.
TEST_P(FeedShots, DrawsTheFeed)
{
    const ShotCase c = GetParam();
    if (c.loggedIn)
        logIn();
    PoBoPartnerVC* page = open(c.screen);
    if (c.loggedIn) {
        // Waits for the first row and then for its picture, so the drawing does not catch it half
        // loaded. The cell may still be null at first, hence the test before it is used.
        ASSERT_TRUE(waitFor([&] {
            MyFriendCell* first = cell(page, 0, 0);
            return first && !RemoteImage::isLoading(first->picView());
        }));
        // An offset of -64 puts the start of the content 64 points down, so the first header is
        // drawn in full.
        table(page)->setContentOffset(QPointF(0, -64));
        table(page)->layoutVisibleRows();
        EXPECT_EQ(table(page)->rectForRowAtIndexPath(IndexPath::forRow(0, 0)).top(), PoBoPartnerVC::kHeaderHeight);
    } else {
        // Converting to null gives window coordinates. The button must end within the screen,
        // which is tightest at 480: 64 + 312 + 40 = 416.
        EXPECT_LE(page->noLoginButton()->convertRectToView(page->noLoginButton()->bounds(), nullptr).bottom(),
                  c.screen);
    }
    testing_support::spin(300);
    shot(QString::fromLatin1(c.name));
}

INSTANTIATE_TEST_SUITE_P(Screens, FeedShots,
                         ::testing::Values(ShotCase{"feed-logged-in", 568, true},
                                           ShotCase{"feed-logged-in-480", 480, true},
                                           ShotCase{"feed-logged-out", 568, false},
                                           ShotCase{"feed-logged-out-480", 480, false}),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "feed-logged-in-480" becomes "feed_logged_in_480". The
                             // drawing keeps the name with dashes.
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });
