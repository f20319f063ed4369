// The own and another member's followed members and fans as a member pages
// through them.
#include "accounts/social/HisFriendAndFansVC.h"
#include "accounts/social/HisFriendCell.h"
#include "accounts/social/MyFriendsOrFansVC.h"
#include "accounts/social/SearchFriendCell.h"
#include "tests/accounts_social/SocialTestSupport.h"
#include "timemachine/screens/HisTimeMachineVC.h"
#include "timemachine/screens/MyTimeMachineVC.h"
#include "widgets/NoneView.h"

#include <QJsonArray>

using namespace platform;
using testing_support::waitFor;

namespace {

// Exercises the paged member lists, both the member's own and another member's, by queueing
// replies and checking the rows held and the requests sent. friendsReply() numbers its members, so
// a row's name tells which reply it came from. A page asks for its first rows when it is pushed,
// so replies, login and the page's settings have to be in place before that. From then on
// refreshing, paging and searching all work on the same array, and the tests check which reply may
// change it.
fixture::Reply friendsReply(int first, int count)
{
    QJsonArray friends;
    for (int i = 0; i < count; ++i)
        friends.append(QJsonObject{{"woId", 3000 + first + i}, {"name", QStringLiteral("友%1").arg(first + i)},
                                   {"family", "柯基"}, {"agemonth", 14}, {"cityname", i % 2 ? "" : "上海"}, {"sex", 1}});
    return fixture::Reply::code(0, QString(), QJsonObject{{"friends", friends}});
}

class MemberListTest : public SocialPageTest {
protected:
    // Logs in first, so that the first request carries the token, and sets the content type before
    // the push, because the type decides which list is requested.
    MyFriendsOrFansVC* ownList(int contentType)
    {
        logIn();
        auto* page = new MyFriendsOrFansVC;
        page->setContentType(contentType);
        return push(page);
    }
    // Waits until no request is running. That is also true before one has started, so callers
    // first wait for the request or its rows where it matters.
    bool loaded(VBMemberListVC* page) { return waitFor([&] { return !page->runningRequest(); }); }
};

} // namespace

// One kind of own list: type 1 is the followed members, type 0 the fans. The paths are plain
// Latin-1, while the title and the empty text are UTF-8 and are converted as such.
struct OwnListCase {
    int contentType;
    const char* list;
    const char* search;
    const char* title;
    const char* empty;
    bool addButton;
};

class OwnListKinds : public MemberListTest, public ::testing::WithParamInterface<OwnListCase> {};

TEST_P(OwnListKinds, PathsParametersTitleAndEmptyText)
{
    const OwnListCase c = GetParam();
    // The array is present but empty, which is a valid list without members. Queued before the
    // page is pushed, since the push sends the request.
    service().enqueue(QString::fromLatin1(c.list), fixture::Reply::code(0, QString(), QJsonObject{{"friends", QJsonArray()}}));
    auto* page = ownList(c.contentType);
    ASSERT_TRUE(waitForRequests(QString::fromLatin1(c.list), 1));
    ASSERT_TRUE(loaded(page));
    EXPECT_EQ(page->navigationItem()->title(), QString::fromUtf8(c.title));
    auto* none = qobject_cast<NoneView*>(page->tableView()->nothingView());
    ASSERT_TRUE(none);
    EXPECT_EQ(none->text(), QString::fromUtf8(c.empty));
    // The table leaves the top 44 points free and takes the remaining 524.
    EXPECT_EQ(page->tableView()->frame(), QRectF(0, 44, 320, 568 - 44));
    const QJsonObject sent = lastSent(QString::fromLatin1(c.list));
    // toInt() gives 0 for a JSON string, so the values 7, 12 and 8 show that numbers are sent
    // here, unlike the strings of the add-friends page.
    EXPECT_EQ(sent.value("woId").toInt(), 7);
    EXPECT_EQ(sent.value("index").toInt(), 0);
    EXPECT_EQ(sent.value("num").toInt(), 12);
    EXPECT_EQ(sent.value("token").toString(), QStringLiteral("tok-7"));
    EXPECT_EQ(sent.value("tId").toInt(), 8);
    // The button has a picture exactly when it leads somewhere.
    EXPECT_EQ(page->rightNaviButton()->imageForState(ControlStateNormal).isNull(), !c.addButton);

    // The right button opens the add-friends page only from the followed list.
    page->rightButtonTapAction();
    // The root and the list make a depth of 2; the add-friends page makes it 3.
    EXPECT_EQ(depth(), c.addButton ? 3 : 2);
    if (c.addButton) {
        EXPECT_TRUE(ScreenRegistry::isExactly(top(), "AddFreindsVC"));
        // Brings the list back to the top before its search is tried.
        m_navi->popViewController(false);
    }

    // A bar of blanks searches for "".
    page->searchBar()->setText(QStringLiteral("   "));
    page->searchBarSearchButtonClicked(page->searchBar());
    ASSERT_TRUE(waitForRequests(QString::fromLatin1(c.search), 1));
    EXPECT_EQ(lastSent(QString::fromLatin1(c.search)).value("keyName").toString(), QString());
    // Type 1 is the search mode, type 0 the plain list. Refreshing and paging follow it.
    EXPECT_EQ(page->curSelectType(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Both, OwnListKinds,
    ::testing::Values(OwnListCase{1, "share/myFriends", "share/myFriendsSearch", "我的啵友", "还没有啵友哦~", true},
                      OwnListCase{0, "share/myFollow", "share/myFollowsSearch", "我的粉丝", "还没有粉丝哦~", false}));

// With 30 members and 12 to a page the requests start at 0, 12 and 24. The last one brings 6 rows,
// fewer than 12, and that marks the list as complete.
TEST_F(MemberListTest, PagesByTheNumberHeldAndStopsAfterAShortPage)
{
    auto* page = ownList(1); // the demo member follows 30 members
    ASSERT_TRUE(waitFor([&] { return page->array().size() == 12; }));
    page->tableNextPageLoadingAction();
    ASSERT_TRUE(waitFor([&] { return page->array().size() == 24; }));
    EXPECT_EQ(lastSent(QStringLiteral("share/myFriends")).value("index").toInt(), 12);
    // A full page leaves open whether more rows follow, so the list is not complete yet at 24.
    EXPECT_FALSE(page->tableView()->isAllDataGotten());
    page->tableNextPageLoadingAction();
    ASSERT_TRUE(waitFor([&] { return page->array().size() == 30; }));
    EXPECT_EQ(lastSent(QStringLiteral("share/myFriends")).value("index").toInt(), 24);
    EXPECT_TRUE(page->tableView()->isAllDataGotten());

    // Rows show the entry: family, age and city line, and the signature stand-in.
    auto* cell = qobject_cast<SearchFriendCell*>(
        page->tableView()->tableView()->cellForRowAtIndexPath(IndexPath::forRow(0, 0)));
    ASSERT_TRUE(cell);
    const auto& first = *page->array().first();
    EXPECT_EQ(cell->petName()->text(), first.name);
    // Only the start is compared, as the rest of the line depends on the member's age and city.
    EXPECT_TRUE(cell->petFramily()->text().startsWith(first.familyName + QStringLiteral(" | ")));
    EXPECT_EQ(cell->petInfo()->text(), QStringLiteral("这家伙很懒，什么都没留下~"));

    // A row opens the member's timeline.
    page->didSelectRowAtIndexPath(page->tableView()->tableView(), IndexPath::forRow(2, 0));
    ASSERT_EQ(depth(), 3);
    EXPECT_TRUE(ScreenRegistry::isExactly(top(), "HisTimeMachineVC"));
    EXPECT_EQ(top()->property("taId"), page->array().at(2)->ID);
}

TEST_F(MemberListTest, ALateListReplyAndARefusedReplyChangeNoRows)
{
    // The list's 12 rows are held back for 600 ms while the search's two rows come at once, so the
    // replies arrive in the reverse order of their requests.
    service().enqueue(QStringLiteral("share/myFriends"), friendsReply(0, 12).withDelay(600));
    service().enqueue(QStringLiteral("share/myFriendsSearch"), friendsReply(100, 2));
    auto* page = ownList(1);
    ASSERT_TRUE(waitForRequests(QStringLiteral("share/myFriends"), 1));
    // The search supersedes the list still on its way.
    page->searchBar()->setText(QStringLiteral("友"));
    page->doSearch();
    ASSERT_TRUE(waitFor([&] { return page->array().size() == 2; }));
    // Together with the time already spent this outlasts the 600 ms, so the list's reply has had
    // its chance to replace the two rows.
    testing_support::spin(900);
    ASSERT_EQ(page->array().size(), 2);
    EXPECT_EQ(page->array().first()->name, QStringLiteral("友100"));

    // Refused: the rows stay and the load ends unfinished.
    service().enqueue(QStringLiteral("share/myFriendsSearch"), fixture::Reply::code(3, QStringLiteral("no")));
    // The page is still in search mode, so a refresh repeats the search and not the list.
    page->tableRefreshAction();
    // The count runs from the start of the test, so this is the second search. Waiting for it
    // first keeps loaded() from returning before the refresh has gone out.
    ASSERT_TRUE(waitForRequests(QStringLiteral("share/myFriendsSearch"), 2));
    ASSERT_TRUE(loaded(page));
    EXPECT_EQ(page->array().size(), 2);
    // A code-0 reply without "friends" is no list either.
    service().enqueue(QStringLiteral("share/myFriendsSearch"), fixture::Reply::code(0));
    page->tableRefreshAction();
    ASSERT_TRUE(waitForRequests(QStringLiteral("share/myFriendsSearch"), 3));
    ASSERT_TRUE(loaded(page));
    // Had the missing array been read as an empty one, the two rows would be gone.
    EXPECT_EQ(page->array().size(), 2);
}

TEST_F(MemberListTest, ClearingTheSearchBringsTheListBackAtOnce)
{
    auto* page = ownList(1);
    ASSERT_TRUE(waitFor([&] { return page->array().size() == 12; }));
    page->searchBar()->setText(QStringLiteral("豆豆2"));
    page->doSearch();
    ASSERT_TRUE(waitFor([&] { return page->array().size() == 1; }));
    // Taken while the search is shown; the later checks allow exactly one more list request than
    // this.
    const int lists = service().requestCount(QStringLiteral("share/myFriends"));
    // Cancel only clears the text (and the mode stays).
    page->searchBarCancelButtonClicked(page->searchBar());
    EXPECT_TRUE(page->searchBar()->text().isEmpty());
    EXPECT_EQ(page->curSelectType(), 1);
    EXPECT_EQ(service().requestCount(QStringLiteral("share/myFriends")), lists);
    // Emptied by the member: the list's first page is asked for at once, and
    // the end of the search's rows asks for no page of the list meanwhile.
    page->searchBarTextDidChange(page->searchBar(), QString());
    EXPECT_EQ(page->curSelectType(), 0);
    // One search row is still held at this moment, so a next page would start at index 1 and leave
    // a gap in the list.
    page->tableView()->BNFooterViewDidTriggerNextPageLoading();
    ASSERT_TRUE(waitForRequests(QStringLiteral("share/myFriends"), lists + 1));
    EXPECT_EQ(service().requests(QStringLiteral("share/myFriends")).last().business.value("index").toInt(), 0);
    EXPECT_TRUE(waitFor([&] { return page->array().size() == 12; }));
    ASSERT_TRUE(loaded(page));
    // The single additional request is the first page, so the footer's trigger sent nothing.
    EXPECT_EQ(service().requestCount(QStringLiteral("share/myFriends")), lists + 1);
}

TEST_F(MemberListTest, ANextPageNeitherCancelsNorJoinsAFirstPage)
{
    auto* page = ownList(1);
    ASSERT_TRUE(waitFor([&] { return page->array().size() == 12; }));
    ASSERT_TRUE(loaded(page));
    // The 400 ms delay keeps the search running while the two attempts at a next page are made.
    service().enqueue(QStringLiteral("share/myFriendsSearch"), friendsReply(100, 2).withDelay(400));
    page->searchBar()->setText(QStringLiteral("友"));
    page->doSearch();
    ASSERT_TRUE(waitForRequests(QStringLiteral("share/myFriendsSearch"), 1));
    // The end of the list is reached while the search runs.
    page->tableView()->BNFooterViewDidTriggerNextPageLoading();
    page->tableNextPageLoadingAction();
    ASSERT_TRUE(waitFor([&] { return page->array().size() == 2; }));
    ASSERT_TRUE(loaded(page));
    testing_support::spin(200);
    EXPECT_EQ(page->array().size(), 2);
    EXPECT_EQ(page->array().first()->name, QStringLiteral("友100"));
    // One search request in all: neither attempt was sent, and neither was put off until the
    // search had ended.
    EXPECT_EQ(service().requestCount(QStringLiteral("share/myFriendsSearch")), 1);
    // The footer's attempt must not leave the table in its loading state, even though no request
    // followed from it.
    EXPECT_FALSE(page->tableView()->isLoading());
    // Once it has ended, the next page goes out.
    service().enqueue(QStringLiteral("share/myFriendsSearch"), friendsReply(102, 1));
    page->tableNextPageLoadingAction();
    ASSERT_TRUE(waitForRequests(QStringLiteral("share/myFriendsSearch"), 2));
    EXPECT_EQ(service().requests(QStringLiteral("share/myFriendsSearch")).last().business.value("index").toInt(), 2);
    EXPECT_TRUE(waitFor([&] { return page->array().size() == 3; }));
}

// For another member's lists the title is the input: the page derives both the path and the empty
// text from it.
struct HisCase {
    const char* title;
    const char* path;
    const char* empty;
};

class HisListKinds : public MemberListTest, public ::testing::WithParamInterface<HisCase> {};

TEST_P(HisListKinds, TitleChoosesThePathAndTheEmptyText)
{
    const HisCase c = GetParam();
    // Two replies for the same path, used in order: a full first page of 12 and a short second one
    // of 3.
    service().enqueue(QString::fromLatin1(c.path), friendsReply(0, 12));
    service().enqueue(QString::fromLatin1(c.path), friendsReply(12, 3));
    auto* page = new HisFriendAndFansVC;
    // The member's id and the title must be set before the push, as the first request is built
    // from both.
    page->setHisId(qint64(1005));
    page->setNvTitle(QString::fromUtf8(c.title));
    push(page);
    ASSERT_TRUE(waitFor([&] { return page->array().size() == 12; }));
    EXPECT_EQ(page->navigationItem()->title(), QString::fromUtf8(c.title));
    EXPECT_EQ(qobject_cast<NoneView*>(page->tableView()->nothingView())->text(), QString::fromUtf8(c.empty));
    EXPECT_EQ(page->tableView()->frame(), QRectF(0, 0, 320, DataCenter::appSize().height() + 20));
    // Logged out: only the member, the index and the count travel.
    const QJsonObject sent = lastSent(QString::fromLatin1(c.path));
    const QStringList keys = sent.keys();
    // The sets are compared as a whole, so a token or any other additional key would make this
    // fail.
    EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()), QSet<QString>({"woId", "index", "num"}));
    EXPECT_EQ(sent.value("woId").toInt(), 1005);
    page->tableNextPageLoadingAction();
    // 12 and 3 rows make 15. The second page is shorter than 12, so the list then counts as
    // complete.
    ASSERT_TRUE(waitFor([&] { return page->array().size() == 15; }));
    EXPECT_EQ(lastSent(QString::fromLatin1(c.path)).value("index").toInt(), 12);
    EXPECT_TRUE(page->tableView()->isAllDataGotten());
    EXPECT_TRUE(dynamic_cast<VBHisFriendsAndFans*>(page->array().first().get()));

    auto* cell = qobject_cast<HisFriendCell*>(page->tableView()->tableView()->cellForRowAtIndexPath(IndexPath::forRow(0, 0)));
    ASSERT_TRUE(cell);
    // 14 months are shown as one whole year. Rows with an even number have a city in
    // friendsReply().
    EXPECT_EQ(cell->hisFamilyLab()->text(), QStringLiteral("柯基 | 1岁 | 上海"));
    auto* second = qobject_cast<HisFriendCell*>(page->tableView()->tableView()->cellForRowAtIndexPath(IndexPath::forRow(1, 0)));
    ASSERT_TRUE(second);
    // Row 1 has an empty city, which is left out along with its separator.
    EXPECT_EQ(second->hisFamilyLab()->text(), QStringLiteral("柯基 | 1岁"));
}

// The third title is neither of the two known ones: it falls to the fans' path, and the empty text
// takes over its ending, 标题.
INSTANTIATE_TEST_SUITE_P(Both, HisListKinds,
                         ::testing::Values(HisCase{"TA的啵友", "share/friendFriends", "TA还没有啵友哦~"},
                                           HisCase{"TA的粉丝", "share/friendFollows", "TA还没有粉丝哦~"},
                                           HisCase{"别的标题", "share/friendFollows", "TA还没有标题哦~"}));

TEST_F(MemberListTest, TimelineDrawersPushBothLists)
{
    logIn();
    auto* his = push(qobject_cast<HisTimeMachineVC*>(ScreenRegistry::create(QStringLiteral("HisTimeMachineVC"))));
    ASSERT_TRUE(his);
    // Set before a shortcut is tapped, because the list opened from the drawer receives this id as
    // its hisId.
    his->setTaId(qint64(1003));
    ASSERT_TRUE(his->drawer());
    // Opens the drawer, finds the button by its object name and sends the touch-up event a finger
    // would. A missing button is recorded and then skipped, so it is not dereferenced.
    auto shortcut = [](TimeDrawer* drawer, const char* name) {
        drawer->unfoldDrawer();
        auto* button = drawer->findChild<Button*>(QString::fromLatin1(name));
        EXPECT_TRUE(button) << name;
        if (button)
            button->sendActionsForControlEvents(ControlEventTouchUpInside);
    };
    shortcut(his->drawer(), "FriendShortcut");
    ASSERT_TRUE(ScreenRegistry::isExactly(top(), "HisFriendAndFansVC"));
    EXPECT_EQ(top()->property("nvTitle").toString(), QStringLiteral("TA的啵友"));
    EXPECT_EQ(top()->property("hisId").toLongLong(), 1003);
    // The timeline has to be on top again before its second shortcut is used.
    m_navi->popViewController(false);
    shortcut(his->drawer(), "FansShortcut");
    EXPECT_EQ(top()->property("nvTitle").toString(), QStringLiteral("TA的粉丝"));

    auto* mine = push(qobject_cast<MyTimeMachineVC*>(ScreenRegistry::create(QStringLiteral("MyTimeMachineVC"))));
    ASSERT_TRUE(mine && mine->drawer());
    // The own timeline leads to the page for the member's own lists, where the kind is passed as a
    // content type and not as a title.
    shortcut(mine->drawer(), "FansShortcut");
    ASSERT_TRUE(ScreenRegistry::isExactly(top(), "MyFriendsOrFansVC"));
    EXPECT_EQ(top()->property("contentType").toInt(), 0);
}
