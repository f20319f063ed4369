// The joined-groups feed: its three hint states and their buttons, the
// refresh after a reply that keeps the replied post, following an author of
// several rows, the home tab bar around the reply bar, and what its rows
// open, delete and share.
#include "tests/groups/MemberGroupsTestSupport.h"

#include "app/ClientSetup.h"
#include "core/shell/VBSideBarVC.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/screens/TabBarController.h"
#include "publish/PublishNotes.h"
#include "tests/support/WeChatShareSupport.h"

using namespace platform;
using namespace member_groups_test;
using testing_support::waitFor;

namespace {

// Feed requests are counted over the whole test, not per page object: waitForFeed(page, n) waits
// for the nth one, and startAndNum reads the nth one's range.
class GroupFeedTest : public MemberGroupsTest {
protected:
    // The demo member's feed with `pages` pages loaded.
    VBMyGroupDynamicVC* loadedFeed(int pages)
    {
        // Comes before the page is made, because a page opened without a session shows the login
        // hint.
        logInDemoMember();
        auto* page = onTab(new VBMyGroupDynamicVC);
        page->refreshAnimated(false);
        waitForFeed(page, 1);
        // The first refresh was request 1, so page n is request n. This holds only if the test has
        // sent no feed request before.
        for (int n = 2; n <= pages; ++n) {
            page->requestActionWithType(2);
            waitForFeed(page, n);
        }
        return page;
    }
    VBMyGroupDynamicCell* rowOf(VBMyGroupDynamicVC* page, int r)
    {
        // Fetching a row may scroll the list, and that may ask for a further page; tests that need
        // a steady list wait for that request to end.
        return listRow<VBMyGroupDynamicCell>(page->tableView(), r);
    }
    // One flag for each of the author's rows, in feed order, so that a single comparison shows
    // whether all rows changed together.
    static QList<bool> followFlags(VBMyGroupDynamicVC* page, qint64 author)
    {
        QList<bool> out;
        for (const auto& p : page->array())
            if (toInteger(p->createrID) == author)
                out << p->postCreater->isMyFriend;
        return out;
    }
};

} // namespace

TEST_F(GroupFeedTest, TheHintShowsLoggedOutAndForAnEmptyFeedAndItsButtonsLeadOn)
{
    // Logged out: the login hint over a hidden list.
    auto* page = onTab(new VBMyGroupDynamicVC);
    ASSERT_TRUE(page->hintView());
    EXPECT_TRUE(shown(page->hintView()));
    EXPECT_FALSE(shown(page->tableView()));
    EXPECT_EQ(page->hintView()->desOneLab()->text(), QStringLiteral("登录后即可看到加入的群组动态"));
    EXPECT_EQ(page->hintView()->desTwoLab()->text(), QStringLiteral("发帖还可以赢取啵啵币哦"));
    EXPECT_EQ(page->hintView()->commonButton()->titleForState(ControlStateNormal), QStringLiteral("马上登录"));
    tap(page->hintView()->commonButton());
    // The button leaves the page as the one to call back after the login; the test then plays the
    // login's end itself by invoking that callback.
    EXPECT_EQ(VovePortal::share().loginCallback().target(), page);

    // The login succeeds: no hint, and the first page of six loads.
    logInDemoMember();
    // The member must be in the session before the callback runs, since the load it starts sends
    // that member's id.
    VovePortal::share().loginCallback().invoke(QVariant());
    EXPECT_FALSE(shown(page->hintView()));
    EXPECT_TRUE(shown(page->tableView()));
    waitForFeed(page, 1);
    EXPECT_EQ(startAndNum(kFeeds, 1), qMakePair(0, 6));
    EXPECT_EQ(lastSent(kFeeds).value("woId").toInteger(), kDemoMember);
    EXPECT_EQ(page->array().size(), 6);
    EXPECT_FALSE(page->tableView()->isAllDataGotten());

    // A member without groups: before a load has succeeded, no hint and an
    // empty list; once one has, the empty hint, whose button opens the
    // member's groups.
    m_navi->popToRootViewController(false);
    logIn(kNoGroupsMember);
    page = onTab(new VBMyGroupDynamicVC);
    // An empty array alone does not prove an empty feed. After this lost request the page holds
    // nothing, yet the hint must stay away until a load has succeeded.
    service().enqueue(kFeeds, fixture::Reply::dropConnection());
    page->refreshAnimated(false);
    // The second feed request of the test: the demo member's load above was the first, although
    // this is a new page.
    waitForFeed(page, 2);
    EXPECT_FALSE(shown(page->hintView()));
    EXPECT_TRUE(shown(page->tableView()));
    EXPECT_TRUE(page->array().isEmpty());
    page->refreshAnimated(false);
    waitForFeed(page, 3);
    ASSERT_TRUE(shown(page->hintView()));
    EXPECT_FALSE(shown(page->tableView()));
    EXPECT_EQ(page->hintView()->desOneLab()->text(), QStringLiteral("哎呦？您加入的群还没有动态"));
    EXPECT_EQ(page->hintView()->desTwoLab()->text(), QStringLiteral("快去发帖当No.1吧~"));
    EXPECT_EQ(page->hintView()->commonButton()->titleForState(ControlStateNormal), QStringLiteral("我的群组"));
    EXPECT_EQ(page->hintView()->type(), 3);
    EXPECT_TRUE(page->tableView()->isAllDataGotten());
    tap(page->hintView()->commonButton());
    // The button switches the tab bar to index 1, once, and does not push a screen.
    EXPECT_EQ(m_tab->selected, QList<int>{1});
}

// The feed reloads from 0 after a published reply, and a plain first page of six would drop a
// replied post further down. The page therefore remembers how many posts it must ask for and
// rounds that up to whole pages.
TEST_F(GroupFeedTest, ARepliedPostStaysLoadedWhenThePublishedReplyReloadsTheFeed)
{
    auto* page = loadedFeed(2);
    ASSERT_EQ(page->array().size(), 12);
    struct Case {
        int row;
        int asked;
    };
    // Row 7 needs 8 posts, which makes two pages or 12; row 2 needs 3, which fit in 6. Row 7 goes
    // first, since the reload for row 2 asks for six posts only and may leave row 7 unloaded.
    for (const Case& c : {Case{7, 12}, Case{2, 6}}) {
        SCOPED_TRACE(c.row);
        rowOf(page, c.row);
        // Scrolling may have asked for a further page: let it end first.
        ASSERT_TRUE(waitFor([&] { return !page->netLayer()->request(NetLayer_Group::GroupDynamic); }));
        // Fetched again after the wait, as a page that landed meanwhile may have changed which
        // cell shows the row.
        VBMyGroupDynamicCell* cell = rowOf(page, c.row);
        // Taken once no request is under way, so the next one counted is the reload that the
        // publish causes.
        const int before = count(kFeeds);
        const qint64 replied = toInteger(page->array().at(c.row)->ID);
        page->replyBtnPressedAction(cell);
        // The row's index plus one: the smallest number of posts that still includes it.
        EXPECT_EQ(page->requestMinCount(), c.row + 1);
        EXPECT_EQ(toInteger(page->entity()->postID()), toInteger(page->array().at(c.row)->ID));
        EXPECT_EQ(toInteger(page->entity()->createrID()), toInteger(page->array().at(c.row)->createrID));
        // Closing the reply bar keeps the remembered count, which the reload after the publish
        // still needs.
        page->hideEmojiBoardSystem();
        // Stands in for a published reply; the test sends none.
        NotificationCenter::defaultCenter().post(kNotePublishComplete);
        waitForFeed(page, before + 1);
        EXPECT_EQ(startAndNum(kFeeds, before + 1), qMakePair(0, c.asked));
        // The replied post is still loaded (a scroll may have asked for more since).
        EXPECT_GE(page->array().size(), c.row + 1);
        EXPECT_EQ(toInteger(page->array().at(c.row)->ID), replied);
        // The reload uses the count up. Left in place, it would make later refreshes larger as
        // well.
        EXPECT_EQ(page->requestMinCount(), 0);
    }

    // Once the page has gone from view a publish reloads nothing, and the
    // replied row waits for the next refresh.
    page->replyBtnPressedAction(rowOf(page, 4));
    page->hideEmojiBoardSystem();
    ASSERT_TRUE(waitFor([&] { return !page->netLayer()->request(NetLayer_Group::GroupDynamic); }));
    const int before = count(kFeeds);
    // Another screen on top takes the page out of view, which is all that differs from the rounds
    // above.
    m_navi->pushViewController(new MainBaseViewController, false);
    NotificationCenter::defaultCenter().post(kNotePublishComplete);
    // Time for a reload that should not happen to show itself.
    testing_support::spin(100);
    EXPECT_EQ(count(kFeeds), before);
    // Row 4 plus one: still waiting, because no reload has used it.
    EXPECT_EQ(page->requestMinCount(), 5);
}

TEST_F(GroupFeedTest, FollowingAnAuthorOfThreeRowsSwitchesThemAllAndARefusalPutsThemBack)
{
    auto* page = loadedFeed(2);
    const qint64 author = 1004;
    // The author must have three rows in the two loaded pages, none of them followed, or the
    // checks below would say little.
    ASSERT_EQ(followFlags(page, author), (QList<bool>{false, false, false}));
    std::shared_ptr<VBPost> post;
    // Ends with the last of the author's rows, so the tap there has to reach the two rows above
    // it.
    for (const auto& p : page->array())
        if (toInteger(p->createrID) == author)
            post = p;

    // The same call works both ways: it follows an author not yet followed and unfollows a
    // followed one, as the second use below shows.
    page->smellButtonPressedWithPost(post);
    // No wait before this check: the rows switch ahead of the service's answer.
    EXPECT_EQ(followFlags(page, author), (QList<bool>{true, true, true}));
    ASSERT_TRUE(waitFor([&] { return count(QStringLiteral("friend/addFrnd")) == 1; }));
    EXPECT_EQ(lastSent(QStringLiteral("friend/addFrnd")).value("friendWoId").toString(), QStringLiteral("1004"));
    // Lets the accepted answer arrive, which must leave the flags alone.
    testing_support::spin(200);
    EXPECT_EQ(followFlags(page, author), (QList<bool>{true, true, true}));

    service().enqueue(QStringLiteral("friend/delFrnd"), fixture::Reply::code(3, QStringLiteral("失败")));
    page->smellButtonPressedWithPost(post);
    // The refusal is queued but has not been handled yet, so all three rows show the unfollow
    // first and go back together afterwards.
    EXPECT_EQ(followFlags(page, author), (QList<bool>{false, false, false}));
    ASSERT_TRUE(waitFor([&] { return followFlags(page, author) == QList<bool>{true, true, true}; }));
    // Three rows changed, but one call was sent.
    EXPECT_EQ(count(QStringLiteral("friend/delFrnd")), 1);
}

TEST_F(GroupFeedTest, TheHomeTabBarHidesWhileTheReplyBarIsOpen)
{
    auto sideBar = std::make_unique<VBSideBarVC>();
    // Makes the side bar build its view, so that the tab bar and the button asked for below are
    // there.
    sideBar->view();
    BNPointers::singleton().setHomeNavi(m_navi);
    TabBarController* tabs = sideBar->homeTabBarCtrl();
    ASSERT_TRUE(tabs && sideBar->myTimeMachineButton());
    auto* page = loadedFeed(1);

    // The reply bar can be closed from its own background or by the page, and both ways must bring
    // the tab bar back. The second round also shows that it hides again after having come back.
    for (bool outside : {true, false}) {
        SCOPED_TRACE(outside ? "a tap outside" : "closed by the page");
        page->replyBtnPressedAction(rowOf(page, 1));
        EXPECT_TRUE(tabs->tabBar()->isHidden());
        EXPECT_TRUE(sideBar->myTimeMachineButton()->isHidden());
        if (outside)
            page->replyBar()->bgControlPressed();
        else
            page->hideEmojiBoardSystem();
        // Not at once: as the bar slides away.
        EXPECT_TRUE(tabs->tabBar()->isHidden());
        ASSERT_TRUE(waitFor([&] { return !tabs->tabBar()->isHidden(); }));
        EXPECT_FALSE(sideBar->myTimeMachineButton()->isHidden());
    }
    BNPointers::singleton().setHomeNavi(m_navi);
}

TEST_F(GroupFeedTest, RowsOpenTheirScreensAndAnOwnPostGoesAtOnce)
{
    auto* page = loadedFeed(2);
    struct Case {
        const char* name;
        std::function<void()> act;
        const char* opens;
        const char* property;
        qint64 value;
    };
    // The actions fetch their cell when they run, because each case leaves the page and returns to
    // it. Row 7 is the member's own post, so its head opens another screen than row 2's and has no
    // id to check.
    const Case cases[] = {
        {"a post", [&] { page->didSelectRowAtIndexPath(page->tableView()->tableView(), IndexPath{0, 3}); },
         "VBPostDetailVC", "postID", kFirstPost + 3},
        {"another member's head", [&] { rowOf(page, 2)->headImagePressed(); }, "HisTimeMachineVC", "taId", 1004},
        {"the own head", [&] { rowOf(page, 7)->headImagePressed(); }, "MyTimeMachineVC", nullptr, 0},
        {"the group", [&] { tap(rowOf(page, 1)->groupButton()); }, "VBGroupDetailVC", "groupID", kMainGroup},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.act();
        // The page sits inside the tab controller, so with nothing opened the top of the stack is
        // the tab controller and not the page. The pop at the end goes back to it for the same
        // reason.
        ASSERT_TRUE(waitFor([&] { return top() != m_tab && !m_navi->isTransitioning(); }));
        EXPECT_TRUE(ScreenRegistry::isExactly(top(), c.opens)) << top()->metaObject()->className();
        if (c.property) {
            EXPECT_EQ(toInteger(top()->property(c.property)), c.value);
        }
        m_navi->popToViewController(m_tab, false);
    }

    // The member's own post (row 7): gone after "确定", before the service answers.
    const qint64 own = toInteger(page->array().at(7)->ID);
    ASSERT_EQ(toInteger(page->array().at(7)->createrID), kDemoMember);
    VBMyGroupDynamicCell* cell = rowOf(page, 7);
    const auto held = page->array().size();
    // The button only asks; the confirming action is what removes the post and sends the delete.
    cell->deleteBtnPressedAction();
    cell->confirmButtonAction();
    EXPECT_EQ(page->array().size(), held - 1);
    // The smaller count would also fit if a wrong row had gone, so the post's id is looked for.
    for (const auto& p : page->array())
        EXPECT_NE(toInteger(p->ID), own);
    ASSERT_TRUE(waitFor([&] { return count(QStringLiteral("topic/delTopic")) == 1; }));
    EXPECT_EQ(lastSent(QStringLiteral("topic/delTopic")).value("id").toInteger(), own);
}

TEST_F(GroupFeedTest, ASharedPostGoesToTheSharePageOrToWeChatWhoseSendAloneCounts)
{
    // Lives until the end of the test. The home navigation and the window are set after it, so
    // they are the fixture's own.
    app::ClientSetup client(QSizeF(320, screenHeight()));
    BNPointers::singleton().setHomeNavi(m_navi);
    DataCenter::setAppWindow(m_window.get());
    auto* page = loadedFeed(1);
    // Held beyond the row, so that the share count can be read from this same post after each
    // case.
    auto post = page->array().at(0);

    tap(rowOf(page, 0)->shareButton());
    ActionSheet* sheet = page->shareSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->buttonTitleAtIndex(sheet->cancelButtonIndex()), QStringLiteral("取消分享"));
    // The first button after the sheet's own leads to the share page inside the app; the WeChat
    // ways follow in the shared cases below.
    sheet->tapButton(sheet->firstOtherButtonIndex());
    ASSERT_TRUE(waitFor([&] { return ScreenRegistry::isExactly(top(), "VBPostShareVC") && !m_navi->isTransitioning(); }));
    EXPECT_EQ(toInteger(top()->property("postID")), toInteger(post->ID));
    EXPECT_EQ(top()->property("postTitle").toString(), post->title);
    EXPECT_EQ(toInteger(top()->property("postCreaterID")), toInteger(post->createrID));
    m_navi->popToViewController(m_tab, false);

    // The sheet is opened anew whenever the cases ask for one, and the count is read at each call,
    // so a change made by a send is seen.
    testing_support::runPostWeChatShareCases(
        [&] {
            tap(rowOf(page, 0)->shareButton());
            return page->shareSheet();
        },
        [&] { return page->scene(); }, [&] { return qint64(post->shareNum); }, toInteger(post->ID),
        toInteger(post->createrID));
}

// The own post leaves at once; a delete the service refuses, or that never
// arrives, brings it back where it stood, with a prompt. A newer load of the
// feed meanwhile wins: the post does not come back into it.
TEST_F(GroupFeedTest, ARefusedOrLostDeleteBringsTheOwnPostBackWhereItStood)
{
    // Two pages, because the member's own post is at row 7 and a page holds six.
    auto* page = loadedFeed(2);
    // The ids in feed order: comparing two such lists shows a missing, moved or doubled post at
    // once.
    const auto ids = [page] {
        QList<qint64> out;
        for (const auto& p : page->array())
            out << toInteger(p->ID);
        return out;
    };
    // The row scrolled into view, once a next page that asked for has landed.
    const auto rowInView = [&](int r) {
        VBMyGroupDynamicCell* cell = rowOf(page, r);
        EXPECT_TRUE(waitFor([&] { return !page->netLayer()->request(NetLayer_Group::GroupDynamic); }));
        return cell;
    };
    // A fatal assertion needs a function returning void, and it ends only this lambda, not the
    // test around it.
    const auto deleteRow = [&](VBMyGroupDynamicCell* cell) {
        ASSERT_TRUE(cell);
        cell->deleteBtnPressedAction();
        cell->confirmButtonAction();
    };
    const QString kDelete = QStringLiteral("topic/delTopic");
    struct Case {
        const char* name;
        fixture::Reply reply;
    };
    const Case cases[] = {{"refused", fixture::Reply::code(5, QStringLiteral("不能删除"))},
                          {"cut off", fixture::Reply::dropConnection()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_prompts->shown.clear();
        VBMyGroupDynamicCell* cell = rowInView(7);
        // Taken after the row is in view and loading has ended, so that a next page arriving late
        // cannot make the lists differ.
        const QList<qint64> before = ids();
        ASSERT_EQ(toInteger(page->array().at(7)->createrID), kDemoMember);
        const qint64 own = before.at(7);
        const int sent = count(kDelete);
        service().enqueue(kDelete, c.reply);
        deleteRow(cell);
        EXPECT_FALSE(ids().contains(own));
        // The whole list must match, which asks for the post at its old place and not just
        // somewhere in the feed.
        ASSERT_TRUE(waitFor([&] { return count(kDelete) == sent + 1 && ids() == before; }));
        // A refusal and a lost connection give the same single prompt.
        EXPECT_EQ(m_prompts->shown, QStringList{"text:删除失败"});
    }

    // Refused after a newer first page has come: the feed stays as loaded,
    // the post not put back a second time.
    m_prompts->shown.clear();
    VBMyGroupDynamicCell* cell = rowInView(7);
    // The long delay leaves room for the newer load to finish while the delete is still
    // unanswered.
    service().enqueue(kDelete, fixture::Reply::code(5, QStringLiteral("不能删除")).withDelay(1500));
    deleteRow(cell);
    const int feeds = count(kFeeds);
    // Type 1 asks for the first page again, unlike the type 2 used for the next one.
    page->requestActionWithType(1);
    waitForFeed(page, feeds + 1);
    ASSERT_TRUE(waitFor([&] { return !page->netLayer()->request(NetLayer_Group::GroupDynamic); }));
    const QList<qint64> loaded = ids();
    // No prompt yet means the delete's answer is still to come. Had it come already, this would
    // only repeat the refused case above.
    ASSERT_TRUE(m_prompts->shown.isEmpty());
    // Waits up to 4000 ms, since the answer itself is held back for 1500.
    ASSERT_TRUE(waitFor([&] { return m_prompts->shown.contains(QStringLiteral("text:删除失败")); }, 4000));
    ASSERT_TRUE(waitFor([&] { return !page->netLayer()->request(NetLayer_Group::GroupDynamic); }));
    // Only the beginning is compared, as a further page may have been added at the end in the
    // meantime.
    EXPECT_EQ(ids().mid(0, loaded.size()), loaded);
    const QList<qint64> now = ids();
    // A set drops repeats, so equal sizes mean that no post is in the feed twice, as the own post
    // would be if it were put back next to its reloaded copy.
    EXPECT_EQ(QSet<qint64>(now.begin(), now.end()).size(), now.size());
}
