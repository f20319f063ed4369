// The running client after a logout or a change of member: the coin page,
// the own album, favourites, posts and messages and the nearby members keep
// nothing of the former member, whichever road the member takes back to them.
#include "accounts/messages/MessageController.h"
#include "coins/pages/MyGoldViewController.h"
#include "core/session/DataCenter.h"
#include "core/shell/ScreenRegistry.h"
#include "nearby/members/NearbyViewController.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/screens/TabBarController.h"
#include "posts/lists/VBUserPostsVC.h"
#include "tests/support/ClientRoads.h"
#include "timemachine/album/AlbumVC.h"
#include "wall/plaza/CollectionVC.h"
#include "timemachine/drawer/MyTimelineGuides.h"
#include "timemachine/screens/MyTimeMachineVC.h"
#include "wall/plaza/VBPlazaViewController.h"

using namespace platform;
using testing_support::waitFor;

namespace {

constexpr qint64 kWangcai = 10086;

class FormerMemberTest : public testing_support::RunningClientTest {
protected:
    void SetUp() override
    {
        RunningClientTest::SetUp();
        // The first-use guides seen before: the logout's question does not
        // wait behind them.
        for (const char* key : {MyTimelineGuides::kMemberAddDone, MyTimelineGuides::kDrawerDone,
                                MyTimelineGuides::kPublishDone})
            UserDefaults::standard().setBool(QString::fromLatin1(key), true);
        UserDefaults::standard().setBool(MyGoldViewController::kEnteredKey, true);
        UserDefaults::standard().setBool(NearbyViewController::kPrivacyHintShown, true);
    }
    void TearDown() override
    {
        DataCenter::singleton().nearbyUsers().clear();
        RunningClientTest::TearDown();
    }
    AppDelegate& delegate() { return m_client->delegate(); }
    NavigationController* homeStack() { return delegate().sideBar()->sideStack(VBSideBarVC::sideTabIndex_Home); }
    MyGoldViewController* coinPage()
    {
        delegate().sideBar()->selectSideBarTabBarIndex(VBSideBarVC::sideTabIndex_MyCoin);
        NavigationController* stack = delegate().sideBar()->sideStack(VBSideBarVC::sideTabIndex_MyCoin);
        auto* page = stack ? qobject_cast<MyGoldViewController*>(stack->viewControllers().value(0)) : nullptr;
        if (page)
            page->tableView()->layoutVisibleRows();
        return page;
    }
    // The pushed page of the home stack once it is on top.
    template <class T>
    T* topOfHome()
    {
        T* page = nullptr;
        waitFor([&] {
            page = qobject_cast<T*>(homeStack()->viewControllers().value(homeStack()->viewControllers().size() - 1));
            return page != nullptr;
        });
        return page;
    }
    int count(const QString& path) { return service().requestCount(path); }
    qint64 lastWoId(const QString& path)
    {
        const auto sent = service().requests(path);
        return sent.isEmpty() ? 0 : sent.last().business.value("woId").toVariant().toLongLong();
    }
};

} // namespace

// His coin page shows his name and figures; after the logout it shows the
// login row and no score of his; a member logging in finds his own head.
TEST_F(FormerMemberTest, TheCoinPageShowsTheMemberNowLoggedInOrTheLoginRow)
{
    ASSERT_TRUE(testing_support::logInWangcai(delegate()));
    const QString wangcai = VovePortal::share().user()->nickname();
    MyGoldViewController* page = coinPage();
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitFor([&] { return page->headView()->isLoginView() && page->headView()->nameLab()->text() == wangcai; }));

    testing_support::logOutFromSettings(delegate());
    page = coinPage();
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->headView()->isLoginView());
    EXPECT_TRUE(page->headView()->nameLab()->isHidden());
    EXPECT_FALSE(page->headView()->loginbutton()->isHidden());
    for (const coin_tasks::Row& row : page->coinArray())
        EXPECT_EQ(row.score, 0) << row.title.toStdString();

    // Logged in again: his head comes back at once.
    ASSERT_TRUE(testing_support::logInWangcai(delegate()));
    page = coinPage();
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->headView()->isLoginView());
    EXPECT_EQ(page->headView()->nameLab()->text(), wangcai);
}

// His album and his favourites, opened from his timeline's drawer, stay on
// the home stack through the logout: each comes back empty, and a page
// still on its way for him fills nothing.
TEST_F(FormerMemberTest, TheOwnAlbumAndFavouritesKeepNoPictureOfTheFormerMember)
{
    struct Case {
        const char* name;
        const char* path;
        void (MyTimeMachineVC::*open)();
        std::function<bool(PhotoGridVC*)> loading;
    };
    const Case cases[] = {
        {"album", "share/myPhotos", &MyTimeMachineVC::myTimeDrawerTappedToAlbumAction,
         [](PhotoGridVC* grid) { return bool(qobject_cast<AlbumVC*>(grid)->myphotoRequest()); }},
        {"favourites", "share/myFavorite", &MyTimeMachineVC::myTimeDrawerTappedToCollectionAction,
         [](PhotoGridVC* grid) { return bool(qobject_cast<CollectionVC*>(grid)->myCollectionRequest()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = QString::fromLatin1(c.path);
        ASSERT_TRUE(testing_support::logInWangcai(delegate()));
        TabBarController* tabs = delegate().sideBar()->homeTabBarCtrl();
        auto* mine = qobject_cast<MyTimeMachineVC*>(tabs->viewControllers().value(VBSideBarVC::homeTabIndex_MyTimeline));
        ASSERT_TRUE(mine);
        tabs->tapItem(VBSideBarVC::homeTabIndex_MyTimeline);
        const int before = count(path);
        (mine->*c.open)();
        QPointer<PhotoGridVC> grid = topOfHome<PhotoGridVC>();
        ASSERT_TRUE(grid);
        ASSERT_TRUE(waitFor([&] { return count(path) == before + 1 && !c.loading(grid); }));
        EXPECT_EQ(lastWoId(path), kWangcai);

        // A refresh of his whose reply comes after the logout.
        service().enqueue(path, fixture::Reply::code(0, QString(),
                                                     {{"photos", QJsonArray{QJsonObject{{"id", 1}, {"smallPath", "x"}}}}})
                                    .withDelay(300));
        grid->tableRefreshAction();
        ASSERT_TRUE(waitFor([&] { return count(path) == before + 2; }));
        testing_support::logOutFromSettings(delegate());
        ASSERT_EQ(topOfHome<PhotoGridVC>(), grid);
        EXPECT_TRUE(grid->photoInfos().isEmpty());
        testing_support::spin(500);
        EXPECT_TRUE(grid->photoInfos().isEmpty());
        EXPECT_FALSE(c.loading(grid));
    }
}

// His posts, opened from his timeline's drawer, and his message centre in
// the side bar: after the logout neither shows a row of his, and a page of
// his still on its way fills nothing.
TEST_F(FormerMemberTest, TheOwnPostsAndMessagesKeepNoRowOfTheFormerMember)
{
    ASSERT_TRUE(testing_support::logInWangcai(delegate()));
    TabBarController* tabs = delegate().sideBar()->homeTabBarCtrl();
    auto* mine = qobject_cast<MyTimeMachineVC*>(tabs->viewControllers().value(VBSideBarVC::homeTabIndex_MyTimeline));
    ASSERT_TRUE(mine);
    tabs->tapItem(VBSideBarVC::homeTabIndex_MyTimeline);
    mine->myTimeDrawerTappedToPostAction();
    QPointer<VBUserPostsVC> posts = topOfHome<VBUserPostsVC>();
    ASSERT_TRUE(posts);
    ASSERT_TRUE(waitFor([&] { return !posts->array().isEmpty() && !posts->netLayer()->request(NetLayer_Group::UserPosts); }));

    delegate().sideBar()->selectSideBarTabBarIndex(VBSideBarVC::sideTabIndex_Message);
    NavigationController* stack = delegate().sideBar()->sideStack(VBSideBarVC::sideTabIndex_Message);
    QPointer<MessageController> messages = qobject_cast<MessageController*>(stack->viewControllers().value(0));
    ASSERT_TRUE(messages);
    messages->refresh();
    ASSERT_TRUE(waitFor([&] { return !messages->messageArray().isEmpty() && !messages->messageRequest(); }));

    // A refresh of each whose reply comes after the logout.
    service().enqueue(QStringLiteral("topic/userTopics"),
                      fixture::Reply::code(0, QString(),
                                           {{"data", QJsonObject{{"list", QJsonArray{QJsonObject{{"id", 1}}}}}}})
                          .withDelay(300));
    service().enqueue(QStringLiteral("message/messageList"),
                      fixture::Reply::code(0, QString(),
                                           {{"messageList", QJsonArray{QJsonObject{{"id", 1}, {"msgType", 1}}}}})
                          .withDelay(300));
    const int asked = count(QStringLiteral("message/messageList"));
    messages->refresh();
    posts->BNPullTableViewDidTriggerRefreshment();
    ASSERT_TRUE(waitFor([&] { return count(QStringLiteral("message/messageList")) == asked + 1; }));
    testing_support::logOutFromSettings(delegate());
    ASSERT_EQ(topOfHome<VBUserPostsVC>(), posts);
    EXPECT_TRUE(posts->array().isEmpty());
    delegate().sideBar()->selectSideBarTabBarIndex(VBSideBarVC::sideTabIndex_Message);
    EXPECT_TRUE(messages->messageArray().isEmpty());
    testing_support::spin(500);
    EXPECT_TRUE(posts->array().isEmpty());
    EXPECT_TRUE(messages->messageArray().isEmpty());
}

// The nearby members read with his session (his follow marks) go with the
// logout: the screen shows none of them and searches again as nobody.
TEST_F(FormerMemberTest, TheNearbyMembersReadForTheFormerMemberGoWithHim)
{
    ASSERT_TRUE(testing_support::logInWangcai(delegate()));
    TabBarController* tabs = delegate().sideBar()->homeTabBarCtrl();
    tabs->tapItem(VBSideBarVC::homeTabIndex_Plaza);
    auto* plaza = qobject_cast<VBPlazaViewController*>(tabs->viewControllers().value(VBSideBarVC::homeTabIndex_Plaza));
    ASSERT_TRUE(plaza);
    plaza->mySideBtnAction();
    NearbyViewController* nearby = topOfHome<NearbyViewController>();
    ASSERT_TRUE(nearby);
    const QString path = QStringLiteral("nearby/search");
    ASSERT_TRUE(waitFor([&] { return nearby->isViewLoaded() && nearby->mapView(); }));
    nearby->mapRefresh();
    ASSERT_TRUE(waitFor([&] { return !DataCenter::singleton().nearbyUsers().isEmpty() && !nearby->isSearching(); }));
    ASSERT_TRUE(waitFor([&] { return !nearby->pins().isEmpty(); }));
    EXPECT_FALSE(service().requests(path).last().business.value("token").toString().isEmpty());

    // His search still on its way when he logs out fills nothing.
    service().enqueue(path, fixture::Reply::code(0, QString(),
                                                 {{"data", QJsonObject{{"users", QJsonArray{QJsonObject{
                                                                                     {"id", "5001"}, {"isfriend", 1}}}}}}})
                                .withDelay(300));
    const int asked = count(path);
    nearby->mapRefresh();
    ASSERT_TRUE(waitFor([&] { return count(path) == asked + 1; }));
    testing_support::logOutFromSettings(delegate());
    ASSERT_EQ(topOfHome<NearbyViewController>(), nearby);
    EXPECT_TRUE(waitFor([&] { return count(path) == asked + 2; }));
    EXPECT_FALSE(service().requests(path).last().business.contains("token"));
    // Whatever the new search answers, no member of his list shows.
    EXPECT_TRUE(waitFor([&] { return !nearby->isSearching(); }));
    testing_support::spin(1200);
    for (const auto& user : DataCenter::singleton().nearbyUsers())
        EXPECT_FALSE(user->isfriend) << user->ID.toStdString();
    EXPECT_EQ(nearby->pins().size(), DataCenter::singleton().nearbyUsers().size());
}
