// A member's posts against the fixture service: own and another's, paging by
// eight, the refresh that keeps a replied row also while covered, an own
// post's delete, and the timelines' entries to them.
#include "HelpHomeTestSupport.h"

#include "timemachine/screens/HisTimeMachineVC.h"
#include "timemachine/screens/MyTimeMachineVC.h"
#include "platform/foundation/NotificationCenter.h"
#include "posts/lists/VBUserPostsVC.h"
#include "publish/PublishNotes.h"
#include "widgets/NoneView.h"

#include <QJsonArray>

using namespace platform;
using namespace posts_home_test;

namespace {

// The service path by which these tests count requests, read back the last one and queue answers.
const QString kUserTopics = QStringLiteral("topic/userTopics");

class MemberPostsTest : public HelpHomeTest {
protected:
    VBUserPostsVC* openPosts(const QVariant& userId)
    {
        // Counted before the push, so the wait below is for this page's own request and not one
        // sent by an earlier page.
        const int before = count(kUserTopics);
        auto* page = new VBUserPostsVC;
        // With no id given the page is left unset, which is how it comes to show the logged-in
        // member's posts.
        if (!userId.isNull())
            page->setUserID(userId);
        m_navi->pushViewController(page, false);
        page->view()->layoutIfNeeded();
        waitForPosts(page, before + 1);
        return page;
    }
    // n is the total of requests since counting began, not the number of new ones. The request
    // must have reached the service and the page must have let go of it, since a count alone would
    // be true before the answer is handled.
    void waitForPosts(VBUserPostsVC* page, int n)
    {
        EXPECT_TRUE(testing_support::waitFor([this, page, n] {
            return count(kUserTopics) >= n && !page->netLayer()->request(NetLayer_Group::UserPosts);
        })) << n;
        testing_support::spin(30);
    }
};

} // namespace

TEST_F(MemberPostsTest, OwnPostsAndAnothersAreAskedByTheirMember)
{
    logIn(kOwnAuthor);
    VBUserPostsVC* own = openPosts(QVariant());
    EXPECT_EQ(own->navigationItem()->title(), QStringLiteral("我的帖子"));
    EXPECT_EQ(lastSent(kUserTopics).value("woId").toVariant().toLongLong(), kOwnAuthor);
    EXPECT_EQ(lastSent(kUserTopics).value("start").toVariant().toInt(), 0);
    EXPECT_EQ(lastSent(kUserTopics).value("num").toVariant().toInt(), 8);
    // An empty list would let the loop below pass without checking a post.
    ASSERT_FALSE(own->array().isEmpty());
    for (const auto& p : own->array())
        EXPECT_EQ(platform::toInteger(p->createrID), kOwnAuthor);

    VBUserPostsVC* other = openPosts(kFollowedAuthor);
    EXPECT_EQ(other->navigationItem()->title(), QStringLiteral("TA的帖子"));
    EXPECT_EQ(lastSent(kUserTopics).value("woId").toVariant().toLongLong(), kFollowedAuthor);

    // An empty list says so for the case.
    service().enqueue(kUserTopics, fixture::Reply::code(0, QString(), {{"data", QJsonObject{{"list", QJsonArray()}}}}));
    // The queued answer above goes to the next request on that path, so it has to stand ready
    // before this page opens.
    VBUserPostsVC* none = openPosts(kNoGroupsMember);
    auto* nothing = qobject_cast<NoneView*>(none->tableView()->nothingView());
    ASSERT_TRUE(nothing);
    EXPECT_EQ(nothing->text(), QStringLiteral("TA还没有发布任何帖子哦~"));
    EXPECT_TRUE(none->array().isEmpty());
}

TEST_F(MemberPostsTest, ARepliedRowIsKeptByTheRefreshAlsoWhileCovered)
{
    logIn(kOwnAuthor);
    VBUserPostsVC* page = openPosts(kFollowedAuthor);
    // Row 9 needs ten posts, which paging by eight rounds up to 16; row 2 needs three, which fit
    // in the first 8.
    const struct {
        int row, asked;
    } cases[] = {{9, 16}, {2, 8}};
    int sent = count(kUserTopics);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        // The post id falls back to 1 for an empty list; what the checks below follow is the row.
        page->replyActionWithPostID(page->array().value(0) ? page->array().at(0)->ID : QVariant(1), 1002, c.row);
        EXPECT_EQ(page->requestMinCount(), c.row + 1);
        page->replyBar()->hideEmojiBoardSystem();
        // Another screen covers the list.
        m_navi->pushViewController(new MainBaseViewController, false);
        // Posted while the other screen is on top, so the refresh has to start without the list
        // being visible.
        NotificationCenter::defaultCenter().post(kNotePublishComplete);
        waitForPosts(page, ++sent);
        EXPECT_EQ(lastSent(kUserTopics).value("start").toVariant().toInt(), 0);
        EXPECT_EQ(lastSent(kUserTopics).value("num").toVariant().toInt(), c.asked);
        // The minimum is used up by one refresh. Were the 10 of the first case kept, the second
        // would ask for 16 again instead of 8.
        EXPECT_EQ(page->requestMinCount(), 0);
        m_navi->popViewController(false);
    }
}

// The own post leaves at once; a delete the service refuses, or that never
// arrives, brings it back where it stood, with a prompt.
TEST_F(MemberPostsTest, ARefusedOrLostDeleteBringsTheOwnPostBackWhereItStood)
{
    logIn(kOwnAuthor);
    VBUserPostsVC* page = openPosts(QVariant());
    // Three posts give the deleted second one a neighbour on both sides, so coming back at the
    // wrong place would show.
    ASSERT_GE(page->array().size(), 3);
    const std::pair<const char*, fixture::Reply> cases[] = {
        {"refused", fixture::Reply::code(2, QStringLiteral("不行"))},
        {"dropped", fixture::Reply::dropConnection()},
    };
    // Counts delete requests over both cases; the wait compares with ==, so a repeated request
    // fails it.
    int sent = 0;
    for (const auto& [name, reply] : cases) {
        SCOPED_TRACE(name);
        m_prompts->shown.clear();
        // A copy taken before the delete; the list must later equal it, order included.
        const auto before = page->array();
        const QVariant second = before.at(1)->ID;
        service().enqueue(QStringLiteral("topic/delTopic"), reply);
        page->deleteActionWithPostID(second, IndexPath{0, 1});
        // Checked before the event loop runs again, so the row has to go without waiting for the
        // answer.
        for (const auto& p : page->array())
            EXPECT_NE(p->ID, second);
        ++sent;
        ASSERT_TRUE(testing_support::waitFor(
            [&] { return count(QStringLiteral("topic/delTopic")) == sent && page->array() == before; }));
        // The prompts were cleared at the start of the case, so this also says that there is
        // exactly one.
        EXPECT_EQ(m_prompts->shown, QStringList{"text:删除失败"});
    }
}

TEST_F(MemberPostsTest, TheTimelineDrawersOpenOwnAndAnothersPosts)
{
    logIn(kOwnAuthor);
    auto* mine = new MyTimeMachineVC;
    m_navi->pushViewController(mine, false);
    mine->view()->layoutIfNeeded();
    ASSERT_TRUE(mine->drawer());
    // Unfolds the drawer and presses the button found by its object name, the way a member would.
    // ASSERT_TRUE leaves just this lambda; the waits after it then fail on their own.
    auto posts = [](TimeDrawer* drawer) {
        drawer->unfoldDrawer();
        auto* button = drawer->findChild<platform::Button*>(QStringLiteral("PostShortcut"));
        ASSERT_TRUE(button);
        button->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    };
    posts(mine->drawer());
    // Waits for the push to finish as well, so that the pop below does not cut into a running
    // transition.
    ASSERT_TRUE(testing_support::waitFor([this] { return qobject_cast<VBUserPostsVC*>(top()) && !m_navi->isTransitioning(); }));
    EXPECT_EQ(top()->navigationItem()->title(), QStringLiteral("我的帖子"));
    m_navi->popToRootViewController(false);

    auto* his = new HisTimeMachineVC;
    his->setTaId(kFollowedAuthor);
    m_navi->pushViewController(his, false);
    his->view()->layoutIfNeeded();
    ASSERT_TRUE(his->drawer());
    posts(his->drawer());
    ASSERT_TRUE(testing_support::waitFor([this] { return qobject_cast<VBUserPostsVC*>(top()) && !m_navi->isTransitioning(); }));
    // The title reads the same for any other member, so the id is what proves whose posts were
    // opened.
    EXPECT_EQ(platform::toInteger(top()->property("userID")), kFollowedAuthor);
    testing_support::spin(100);
    m_navi->popToRootViewController(false);
}
