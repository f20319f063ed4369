// The favourites grid: the own and another member's, their paging by
// offset, empty texts, rows of three, refused replies and taps.
#include "tests/wall_plaza/PlazaTestSupport.h"
#include "tools/fixture-service/demo/accounts.h"
#include "tools/fixture-service/demo/plaza.h"
#include "wall/detail/ContentDetailVC.h"
#include "wall/plaza/CollectionVC.h"
#include "widgets/NoneView.h"

using namespace platform;
using testing_support::waitFor;

namespace {

// Opens the favourites page and steps through its loading. Tests call open(), then idle() before
// they read the list, and nextPage() for each further page; the requests that the fixture service
// recorded are checked afterwards.
class CollectionTest : public PlazaTest {
protected:
    // Title and member are set before the push, so the page has them when it first loads. Without
    // a friendId the property is left unset, which selects the member's own favourites. The null
    // check is an EXPECT because gtest's ASSERT macros cannot be used in a function that returns a
    // value.
    CollectionVC* open(const QString& title, const QVariant& friendId = {})
    {
        auto* page = qobject_cast<CollectionVC*>(ScreenRegistry::create(QStringLiteral("CollectionVC")));
        EXPECT_NE(page, nullptr);
        ScreenRegistry::set(page, "collectTitle", title);
        if (friendId.isValid())
            ScreenRegistry::set(page, "mfriendId", friendId);
        return push(page);
    }
    // Both conditions are needed: the request must be gone and the list must have left its loading
    // state before the next action.
    bool idle(CollectionVC* page)
    {
        return waitFor([&] { return !page->myCollectionRequest() && !page->tableView()->isLoading(); });
    }
    void nextPage(CollectionVC* page, const QString& path)
    {
        // The count is taken before the action, so the wait is for this very request. idle() alone
        // could pass before the request has begun.
        const int asked = m_service->requestCount(path);
        page->tableNextPageLoadingAction();
        // A failing ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(waitForRequests(path, asked + 1));
        ASSERT_TRUE(idle(page));
    }
};

} // namespace

TEST_F(CollectionTest, OwnFavouritesPageByEighteen)
{
    // The token is given to both the service and the logged-in user, as the two must agree for own
    // favourites to be answered.
    fixture::AccountsDemo::of(service()).setMemberToken(10086, QStringLiteral("tok-10086"));
    VovePortal::share().setUser(member(10086, {{"token", "tok-10086"}}));
    auto* page = open(QStringLiteral("我的收藏"));
    EXPECT_EQ(page->navigationItem()->title(), QStringLiteral("我的收藏"));
    ASSERT_TRUE(idle(page));
    EXPECT_EQ(page->photoInfos().size(), 18);
    shot(QStringLiteral("plaza-favourites"));
    nextPage(page, QStringLiteral("share/myFavorite"));
    nextPage(page, QStringLiteral("share/myFavorite"));
    // The first page plus two more bring in the whole list, and the end is then marked.
    EXPECT_EQ(page->photoInfos().size(), fixture::plaza_demo::favouriteCount(10086));
    EXPECT_TRUE(page->tableView()->isAllDataGotten());
    const QList<QJsonObject> asked = sent(QStringLiteral("share/myFavorite"));
    ASSERT_EQ(asked.size(), 3);
    const char* index[] = {"0", "18", "36"};
    for (int i = 0; i < 3; ++i) {
        // The offset is the number of items already held: 0, 18, 36. Offset and page size must be
        // sent as JSON texts, since a number would not equal these values; woId is converted
        // first, so either form passes.
        EXPECT_EQ(asked[i].value("index"), QJsonValue(QString::fromLatin1(index[i])));
        EXPECT_EQ(asked[i].value("num"), QJsonValue(QStringLiteral("18")));
        EXPECT_EQ(asked[i].value("woId").toVariant().toLongLong(), 10086);
        EXPECT_EQ(asked[i].value("token").toString(), QStringLiteral("tok-10086"));
        EXPECT_EQ(asked[i].value("tId").toVariant().toLongLong(), 10087);
    }
    // Own favourites must never go through the path for another member.
    EXPECT_EQ(m_service->requestCount(QStringLiteral("share/myFriendFavorite")), 0);

    // A refresh asks from 0 again and replaces the list.
    page->tableRefreshAction();
    // The fourth request, after the three pages above.
    ASSERT_TRUE(waitForRequests(QStringLiteral("share/myFavorite"), 4));
    ASSERT_TRUE(idle(page));
    EXPECT_EQ(lastSent(QStringLiteral("share/myFavorite")).value("index"), QJsonValue(QStringLiteral("0")));
    EXPECT_EQ(page->photoInfos().size(), 18);
}

TEST_F(CollectionTest, AnotherMembersFavouritesInRowsOfThree)
{
    auto* page = open(QStringLiteral("TA的收藏"), 1002); // seven favourites
    ASSERT_TRUE(idle(page));
    const QJsonObject asked = lastSent(QStringLiteral("share/myFriendFavorite"));
    // On this path woId carries the member whose favourites are shown.
    EXPECT_EQ(asked.value("woId").toVariant().toLongLong(), 1002);
    EXPECT_EQ(asked.value("index"), QJsonValue(QStringLiteral("0")));
    ASSERT_EQ(page->photoInfos().size(), 7);
    TableView* table = page->tableView()->tableView();
    // Seven items in threes need three rows, the last with a single item.
    ASSERT_EQ(page->numberOfRowsInSection(table, 0), 3);
    const int perRow[] = {3, 3, 1};
    for (int r = 0; r < 3; ++r) {
        auto* cell = qobject_cast<AlbumPhotosCell*>(table->cellForRowAtIndexPath(IndexPath::forRow(r, 0)));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->content().size(), perRow[r]);
        EXPECT_EQ(cell->frame().height(), 107);
    }
    // Seven items are fewer than a page of 18, so the first reply already ends the list.
    EXPECT_TRUE(page->tableView()->isAllDataGotten());
}

// A friendId of 0 stands for the own page; any other value opens the page for that member.
struct EmptyCase {
    const char* title;
    qint64 friendId;
    const char* text;
};

class EmptyFavourites : public CollectionTest, public ::testing::WithParamInterface<EmptyCase> {};

TEST_P(EmptyFavourites, ShowTheirText)
{
    const EmptyCase c = GetParam();
    // Member 1005 is logged in for both cases, and the second opens the same id as another member.
    // The wording therefore follows how the page was opened, not whether the ids match.
    VovePortal::share().setUser(member(1005));
    // Turns 0 into an invalid QVariant, because QVariant(0) would be valid and open() would set
    // it.
    auto* page = open(QString::fromUtf8(c.title), c.friendId ? QVariant(c.friendId) : QVariant());
    ASSERT_TRUE(idle(page));
    EXPECT_TRUE(page->photoInfos().isEmpty());
    auto* none = qobject_cast<NoneView*>(page->tableView()->nothingView());
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->text(), QString::fromUtf8(c.text));
}

INSTANTIATE_TEST_SUITE_P(OwnAndOther, EmptyFavourites,
                         ::testing::Values(EmptyCase{"我的收藏", 0, "还没有收藏任何内容哦~"},
                                           EmptyCase{"TA的收藏", 1005, "TA还没有收藏任何内容哦~"}),
                         [](const auto& info) { return std::string(info.param.friendId ? "Other" : "Own"); });

// Five requests in a row: the first load, a refused refresh, a dropped connection, a reply without
// photos and at last a good page. The list may change only at the last.
TEST_F(CollectionTest, RefusedAndFailedPagesKeepTheGridAndAskTheSameOffsetAgain)
{
    fixture::AccountsDemo::of(service()).setMemberToken(10086, QStringLiteral("tok-10086"));
    VovePortal::share().setUser(member(10086, {{"token", "tok-10086"}}));
    auto* page = open(QStringLiteral("我的收藏"));
    ASSERT_TRUE(idle(page));
    // A copy of the first 18 items, compared after each failure to catch changed contents as well
    // as a changed count.
    const QVariantList shown = page->photoInfos();

    // A session the service does not take is refused: nothing changes.
    VovePortal::share().setUser(member(10086, {{"token", "stale"}}));
    page->tableRefreshAction();
    ASSERT_TRUE(waitForRequests(QStringLiteral("share/myFavorite"), 2));
    ASSERT_TRUE(idle(page));
    EXPECT_EQ(page->photoInfos(), shown);

    fixture::AccountsDemo::of(service()).setMemberToken(10086, QStringLiteral("tok-10086"));
    VovePortal::share().setUser(member(10086, {{"token", "tok-10086"}}));
    // The queued reply answers the next request on this path, so it must be in place before
    // nextPage() asks.
    service().enqueue(QStringLiteral("share/myFavorite"), fixture::Reply::dropConnection());
    nextPage(page, QStringLiteral("share/myFavorite"));
    EXPECT_EQ(page->photoInfos(), shown);
    service().enqueue(QStringLiteral("share/myFavorite"), fixture::Reply::code(0));
    nextPage(page, QStringLiteral("share/myFavorite"));
    EXPECT_EQ(page->photoInfos(), shown);
    // A success code without photos is not taken as the end of the list; otherwise the page below
    // could not be loaded.
    EXPECT_FALSE(page->tableView()->isAllDataGotten());
    // Nothing is queued now, so the demo data answers and the list grows from 18 to 36.
    nextPage(page, QStringLiteral("share/myFavorite"));
    EXPECT_EQ(page->photoInfos().size(), 36);
    const QList<QJsonObject> asked = sent(QStringLiteral("share/myFavorite"));
    ASSERT_EQ(asked.size(), 5);
    // Requests 0 and 1 are the first load and the refused refresh. The three after them all ask
    // from 18: neither the failures nor the refresh from 0 moved the offset.
    for (int i = 2; i < 5; ++i)
        EXPECT_EQ(asked[i].value("index"), QJsonValue(QStringLiteral("18")));
}

TEST_F(CollectionTest, TapsOpenTheItemUnlessUnderReview)
{
    const QString base = baseUrl();
    // Both review statuses are covered, 5 on a picture and 4 on a video, so the block on opening
    // depends on the status and not on the type. The third item is free to open and has its id as
    // text.
    QJsonArray photos{
        QJsonObject{{"picId", 6001}, {"smallPath", base + "/files/demo/pet1.jpg"}, {"itemtype", "pic"}, {"status", 5}},
        QJsonObject{{"picId", 6003}, {"smallPath", base + "/files/demo/pet4.jpg"}, {"itemtype", "video"}, {"status", 4}},
        QJsonObject{{"picId", "6002"}, {"smallPath", ""}, {"itemtype", "gif"}, {"status", 0}}};
    // Queued before open(), since the page asks for its list as soon as it is shown.
    service().enqueue(QStringLiteral("share/myFriendFavorite"), fixture::Reply::code(0, QString(), {{"photos", photos}}));
    auto* page = open(QStringLiteral("TA的收藏"), 1002);
    ASSERT_TRUE(idle(page));
    auto* cell = qobject_cast<AlbumPhotosCell*>(page->tableView()->tableView()->cellForRowAtIndexPath(IndexPath::forRow(0, 0)));
    ASSERT_NE(cell, nullptr);
    for (int slot : {0, 1}) {
        // Clears the prompt of the previous slot, so the text read below belongs to this press.
        PromptManager::sharedInstance()->resetForTesting();
        cell->imageViewPressed(slot);
        EXPECT_EQ(textPrompt(), QStringLiteral("视频正在审核中\n请稍后刷新"));
        // The favourites page must still be on top: a blocked item shows the prompt and opens
        // nothing.
        EXPECT_EQ(top(), page);
    }
    cell->imageViewPressed(2);
    auto* detail = qobject_cast<ContentDetailVC*>(top());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->contentID().toLongLong(), 6002);
    // The detail page receives a picture along with the id, so it has something to show at once.
    EXPECT_FALSE(detail->smallImage().isNull());
}
