// The add-friends page: recommendations, the member search and the follow
// toggles, against the demo community.
#include "accounts/social/AddFreindsVC.h"
#include "accounts/social/StarFriendCell.h"
#include "core/net/NetLayer.h"
#include "tests/accounts_social/SocialTestSupport.h"

#include <QElapsedTimer>
#include <QJsonArray>

using namespace platform;
using testing_support::waitFor;

namespace {

// Drives the add-friends page against the local fixture service and compares three things: what
// the page sent, what its entries hold and what its cells show. Most tests log in, open the page
// with both recommendation lists loaded, queue the replies they need and then tap or search.
// Replies are queued before the action that uses them, and the delayed ones keep a call in flight
// while the page is changed under it. Cells and entries are checked separately because a cell can
// be given another entry while a call is running.
class AddFriendsTest : public SocialPageTest {
protected:
    // Returns once both recommendation lists hold their ten entries. A timeout is recorded with
    // EXPECT, since ASSERT cannot be used in a function that returns a value, and the page is
    // returned all the same.
    AddFreindsVC* open()
    {
        auto* page = push(new AddFreindsVC);
        EXPECT_TRUE(waitFor([&] { return page->starFriendsArray().size() == 10 && page->superFriendsArray().size() == 10; }));
        return page;
    }
    // Section 0 holds the entries of starFriendsArray() in the same order. The result is null if
    // the row's cell is of another class.
    StarFriendCell* cellAt(AddFreindsVC* page, int row, int section = 0)
    {
        return qobject_cast<StarFriendCell*>(
            page->addFriendsTableView()->cellForRowAtIndexPath(IndexPath::forRow(row, section)));
    }
    // True only if the cell's flag and its button picture agree on the followed state. The cell
    // must not be null.
    static bool showsFollowed(StarFriendCell* cell)
    {
        return cell->isfriend() && cell->poboTaButton()->backgroundImageForState(ControlStateNormal) ==
                                       Image::named(QStringLiteral("poboUnTaBut"));
    }
    // Fills the bar and then calls the handler of the search key directly, so no keyboard is
    // involved.
    void search(AddFreindsVC* page, const QString& text)
    {
        page->searchFriendsBar()->setText(text);
        page->searchBarSearchButtonClicked(page->searchFriendsBar());
    }
};

} // namespace

TEST_F(AddFriendsTest, RecommendationsComeInTwoDelayedRequests)
{
    logIn();
    QElapsedTimer clock;
    // Started before the push so that the time measured covers the whole delay up to the second
    // request.
    clock.start();
    auto* page = push(new AddFreindsVC);
    ASSERT_TRUE(waitForRequests(QStringLiteral("pobo/poboList"), 1));
    // Read before the second request is awaited, because lastSent() would then return that one.
    EXPECT_EQ(lastSent(QStringLiteral("pobo/poboList")).value("wType").toString(), QStringLiteral("2"));
    ASSERT_TRUE(waitForRequests(QStringLiteral("pobo/poboList"), 2));
    // Only a lower bound, so a slow machine cannot make it fail.
    EXPECT_GE(clock.elapsed(), 950);
    const QJsonObject super = lastSent(QStringLiteral("pobo/poboList"));
    EXPECT_EQ(super.value("wType").toString(), QStringLiteral("3"));
    // toString() gives an empty string for a JSON number, so these checks also establish that the
    // values travel as strings.
    EXPECT_EQ(super.value("woId").toString(), QStringLiteral("7"));
    EXPECT_EQ(super.value("start").toString(), QStringLiteral("0"));
    EXPECT_EQ(super.value("num").toString(), QStringLiteral("10"));
    ASSERT_TRUE(waitFor([&] { return page->superFriendsArray().size() == 10; }));
    EXPECT_EQ(page->navigationItem()->title(), QStringLiteral("添加啵友"));
    EXPECT_EQ(page->addFriendsTableView()->numberOfSections(), 2);
    EXPECT_EQ(page->addFriendsTableView()->contentInset().top, 112);
    // An entry without a family name takes it from the id table.
    for (const auto& e : page->starFriendsArray())
        EXPECT_FALSE(e->family.isEmpty()) << e->name.toStdString();
}

TEST_F(AddFriendsTest, NoResultThenResultsThenBackToTheRecommendations)
{
    logIn();
    auto* page = open();
    // Kept for the end of the test, where an unchanged count shows that the recommendations came
    // back without being requested again.
    const int lists = service().requestCount(QStringLiteral("pobo/poboList"));
    search(page, QStringLiteral(" 没有这个名字 "));
    ASSERT_TRUE(waitFor([&] { return page->searchNodataView() != nullptr; }));
    // The blanks around the name are sent as typed; the page does not trim them.
    EXPECT_EQ(lastSent(QStringLiteral("share/poBoSearch")).value("keyName").toString(), QStringLiteral(" 没有这个名字 "));
    EXPECT_EQ(lastSent(QStringLiteral("share/poBoSearch")).value("num").toString(), QStringLiteral("49"));
    EXPECT_EQ(lastSent(QStringLiteral("share/poBoSearch")).value("index").toString(), QStringLiteral("0"));
    EXPECT_TRUE(page->addFriendsTableView()->isHidden());
    EXPECT_EQ(page->searchNodataView()->frame(), QRectF(0, 108, 320, 468));
    auto* label = qobject_cast<Label*>(page->searchNodataView()->viewWithTag(1002));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), QStringLiteral("神马都米有~"));

    search(page, QStringLiteral("豆豆"));
    // Index 1 means the table shows search results, index 0 the recommendations.
    ASSERT_TRUE(waitFor([&] { return page->currentCellIndex() == 1; }));
    EXPECT_FALSE(page->addFriendsTableView()->isHidden());
    // The no-result view is kept and hidden once there are results, not removed.
    EXPECT_TRUE(page->searchNodataView()->isHidden());
    ASSERT_GE(page->searchWArray().size(), 1);
    StarFriendCell* cell = cellAt(page, 0);
    ASSERT_TRUE(cell);
    // A search row shows the owner's name the search put into woName.
    EXPECT_EQ(cell->starName()->text(), page->searchWArray().first()->woName);
    EXPECT_EQ(page->addFriendsTableView()->numberOfSections(), 1);

    // An empty text in this handler is what ends the search and restores both sections.
    page->searchBarTextDidChange(page->searchFriendsBar(), QString());
    EXPECT_EQ(page->currentCellIndex(), 0);
    EXPECT_EQ(page->addFriendsTableView()->numberOfSections(), 2);
    EXPECT_EQ(page->addFriendsTableView()->numberOfRowsInSection(1), 10);
    // Gives a stray list request time to reach the service before the requests are counted.
    testing_support::spin(200);
    EXPECT_EQ(service().requestCount(QStringLiteral("pobo/poboList")), lists);

    // A row opens the member's timeline.
    page->didSelectRowAtIndexPath(page->addFriendsTableView(), IndexPath::forRow(1, 0));
    ASSERT_TRUE(ScreenRegistry::isExactly(top(), "HisTimeMachineVC"));
    EXPECT_EQ(top()->property("taId").toLongLong(), page->starFriendsArray().at(1)->woID.toLongLong());
}

TEST_F(AddFriendsTest, ALateSearchAfterEmptyingChangesNothing)
{
    logIn();
    auto* page = open();
    QJsonArray found{QJsonObject{{"woId", 1}, {"name", "迟到"}}};
    // The 400 ms delay keeps the reply on its way while the bar is emptied.
    service().enqueue(QStringLiteral("share/poBoSearch"),
                      fixture::Reply::code(0, QString(), QJsonObject{{"friends", found}}).withDelay(400));
    search(page, QStringLiteral("迟"));
    // The search must have reached the service before the bar is emptied, or there would be no
    // late reply to ignore.
    ASSERT_TRUE(waitForRequests(QStringLiteral("share/poBoSearch"), 1));
    page->searchBarTextDidChange(page->searchFriendsBar(), QString());
    // 700 ms outlasts the 400 ms delay, so the reply has had time to arrive when the page is
    // checked.
    testing_support::spin(700);
    EXPECT_EQ(page->currentCellIndex(), 0);
    EXPECT_TRUE(page->searchWArray().isEmpty());
}

TEST_F(AddFriendsTest, TogglesShowAtOnceAndFollowTheOutcome)
{
    logIn();
    auto* page = open();
    StarFriendCell* cell = cellAt(page, 0);
    ASSERT_TRUE(cell);
    // This is the entry the page itself holds, so later changes made by the page can be read
    // through it.
    const auto entry = page->starFriendsArray().first();
    ASSERT_FALSE(entry->ifFriend);
    EXPECT_FALSE(showsFollowed(cell));

    // Accepted: at once, then the entry keeps it once the call has ended.
    service().enqueue(QStringLiteral("friend/addFrnd"), fixture::Reply::code(0).withDelay(300));
    cell->poboTaBut();
    EXPECT_TRUE(showsFollowed(cell));
    EXPECT_TRUE(entry->ifFriend);
    ASSERT_TRUE(NetLayer::sharedInstance().followRequestFor(entry->woID));
    // The entry is already marked as followed at the tap, so its flag cannot tell when the call
    // ends. The follow request disappearing from the net layer can.
    ASSERT_TRUE(waitFor([&] { return !NetLayer::sharedInstance().followRequestFor(entry->woID); }));
    EXPECT_TRUE(entry->ifFriend);
    EXPECT_EQ(lastSent(QStringLiteral("friend/addFrnd")).value("friendWoId").toVariant().toLongLong(),
              entry->woID.toLongLong());

    // Refused: the toggle returns.
    service().enqueue(QStringLiteral("friend/delFrnd"), fixture::Reply::code(5, QStringLiteral("no")));
    // The entry is now followed, so the same button sends the unfollow call.
    cell->poboTaBut();
    EXPECT_FALSE(showsFollowed(cell));
    ASSERT_TRUE(waitForRequests(QStringLiteral("friend/delFrnd"), 1));
    ASSERT_TRUE(waitFor([&] { return showsFollowed(cell); }));
    EXPECT_TRUE(entry->ifFriend);

    // Failed: the same.
    service().enqueue(QStringLiteral("friend/delFrnd"), fixture::Reply::dropConnection());
    cell->poboTaBut();
    EXPECT_FALSE(showsFollowed(cell));
    ASSERT_TRUE(waitFor([&] { return showsFollowed(cell); }));
    EXPECT_TRUE(entry->ifFriend);

    // A reload shows the entries' states.
    page->addFriendsTableView()->reloadData();
    // The cells are fetched again because a reload may hand a row a different cell. Row 1 was
    // never tapped and serves as the counterexample.
    EXPECT_TRUE(showsFollowed(cellAt(page, 0)));
    EXPECT_FALSE(showsFollowed(cellAt(page, 1)));
}

TEST_F(AddFriendsTest, ANewerTapCancelsTheOlderOneWhichChangesNothing)
{
    logIn();
    auto* page = open();
    StarFriendCell* cell = cellAt(page, 2);
    const auto entry = page->starFriendsArray().at(2);
    ASSERT_FALSE(entry->ifFriend);
    // Follow, unfollow, follow: the unfollow's reply comes last of all.
    service().enqueue(QStringLiteral("friend/addFrnd"), fixture::Reply::code(0).withDelay(200));
    service().enqueue(QStringLiteral("friend/delFrnd"), fixture::Reply::code(0).withDelay(700));
    service().enqueue(QStringLiteral("friend/addFrnd"), fixture::Reply::code(0));
    cell->poboTaBut();
    // Each tap waits until the previous call has reached the service, so that three calls really
    // go out and each gets the reply meant for it.
    ASSERT_TRUE(waitForRequests(QStringLiteral("friend/addFrnd"), 1));
    cell->poboTaBut();
    EXPECT_FALSE(showsFollowed(cell));
    ASSERT_TRUE(waitForRequests(QStringLiteral("friend/delFrnd"), 1));
    cell->poboTaBut();
    EXPECT_TRUE(showsFollowed(cell));
    ASSERT_TRUE(waitForRequests(QStringLiteral("friend/addFrnd"), 2));
    ASSERT_TRUE(waitFor([&] { return entry->ifFriend; }));
    // Longer than the 700 ms of the unfollow's reply, which would by now have cleared the flag if
    // it still counted.
    testing_support::spin(1000);
    EXPECT_TRUE(entry->ifFriend);
    EXPECT_TRUE(showsFollowed(cell));
}

TEST_F(AddFriendsTest, LoggedOutTheToggleWaitsAndReusedRowsShowTheirOwnEntry)
{
    // Opened without logging in: the recommendations load all the same.
    auto* page = open();
    StarFriendCell* cell = cellAt(page, 0);
    cell->poboTaBut();
    // The login tip shows; the toggle keeps its state.
    EXPECT_FALSE(showsFollowed(cell));
    EXPECT_EQ(service().requestCount(QStringLiteral("friend/addFrnd")), 0);
    EXPECT_FALSE(onWindow<VBPoboOperateTipsView>().isEmpty());

    // A row reused for another entry shows that entry, not a pending state.
    logIn();
    service().enqueue(QStringLiteral("friend/addFrnd"), fixture::Reply::code(0).withDelay(400));
    StarFriendCell* second = cellAt(page, 1);
    second->poboTaBut();
    EXPECT_TRUE(showsFollowed(second));
    // Reuse is imitated by giving the cell another entry directly while the call for entry 1 is
    // still running, which avoids depending on how the table recycles cells.
    second->configWithEntity(page->starFriendsArray().at(5));
    second->setIsfriend(page->shownFollowState(*page->starFriendsArray().at(5)));
    EXPECT_FALSE(showsFollowed(second));
    // The outcome reaches entry 1 although its cell has moved on, and the cell must not take over
    // that outcome.
    ASSERT_TRUE(waitFor([&] { return page->starFriendsArray().at(1)->ifFriend; }));
    EXPECT_FALSE(showsFollowed(second));
}
