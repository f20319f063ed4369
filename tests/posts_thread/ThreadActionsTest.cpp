// What the member does in a thread: deletes an own floor or the top comment,
// replies to the post or to a floor, opens an author's timeline and shares
// the post; the thread refreshes when a reply has been published while it
// shows; the wall's banners of a post and of a question open the threads.
#include "tests/posts_thread/ThreadTestSupport.h"
#include "tests/support/WeChatShareSupport.h"

#include "app/ClientSetup.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/interaction/Keyboard.h"
#include "publish/PublishNotes.h"
#include "publish/VBPublishModel.h"
#include "tools/fixture-service/demo/walltab.h"
#include "wall/tab/BNBannerScrollView.h"
#include "wall/tab/VBBanner.h"

using namespace platform;
using namespace posts_thread_test;
using testing_support::waitFor;

namespace {

// Drives a thread page by taps and compares the floors it lists, its paging offset and the
// requests that reached the fixture service. Expected floors come from kActionFloors, and table
// rows follow from its indices: opened by post, floor i stands at row i + 2, below the title and
// the post itself; opened by a floor alone, that floor takes row 2 as the top comment and the list
// starts at row 3. Requests run asynchronously, so the tests take a count before an action and
// wait for it to grow afterwards.
const QList<Floor> kActionFloors = threadFloors();
constexpr qint64 kMember = fixture::groups_demo::kDemoMember;

// The first floor of the list by `author` that is not deleted.
int floorIndexBy(qint64 author, int from = 0)
{
    // The result is an index into kActionFloors, not a table row. Callers hand it straight to
    // at(), so the service's list must keep an undeleted floor by each author they ask for.
    for (int i = from; i < kActionFloors.size(); ++i)
        if (kActionFloors.at(i).author == author && !kActionFloors.at(i).deleted)
            return i;
    return -1;
}

} // namespace

TEST_F(ThreadTest, OnlyOwnFloorsOfferTheDeleteButton)
{
    logIn(kMember);
    auto* page = open(kThreadPost);
    // Six is the size of the first page, so these are the floors listed without loading more.
    for (int i = 0; i < 6; ++i) {
        // A deleted floor is drawn by a placeholder cell of another class, which the cast below
        // would not accept.
        if (kActionFloors.at(i).deleted)
            continue;
        SCOPED_TRACE(i);
        auto* floor = rowAs<VBPostNot1stFloorCell>(page, i + 2);
        ASSERT_TRUE(floor);
        EXPECT_EQ(floor->deleteButton()->isHidden(), kActionFloors.at(i).author != kMember);
    }
}

TEST_F(ThreadTest, ADeletedFloorLeavesEveryRowShowingItAndReachesTheService)
{
    logInWithSession(kMember);
    struct Case {
        const char* name;
        bool refused;
        int from; // the member's first floor from this index on
    };
    // Both searches start past indices 0 to 5. A floor of the first page is left out of the list
    // when it is the top comment, so it would show once only, and this test needs it in both
    // places.
    for (const Case& c : {Case{"accepted", false, 6}, Case{"refused", true, 7}}) {
        SCOPED_TRACE(c.name);
        // Opened for the member's floor on the second page: it shows as the
        // top comment and, once the second page is in, in the list too.
        const int own = floorIndexBy(kMember, c.from);
        const qint64 ownId = kActionFloors.at(own).id;
        auto* page = open(QVariant(), ownId);
        page->tableNextPageLoadingAction();
        waitForFloors(page, count(kFloors));
        ASSERT_EQ(ids(page).count(ownId), 1);
        // This call is made for its scroll alone. The cell to tap is fetched again below, after
        // whatever page the scroll asked for has come in.
        rowAs<VBPostNot1stFloorCell>(page, 2);
        // The scroll may have asked for a further page itself.
        waitForFloors(page, count(kFloors));
        auto* top = rowAs<VBPostNot1stFloorCell>(page, 2);
        ASSERT_TRUE(top);
        // The offset counts floors received from the service, not rows held, so it is read only
        // after the loading has ended.
        const int received = page->nextPageStart();
        // The delay of 300 keeps the refusal from arriving before the checks that the floor has
        // already gone from the page.
        if (c.refused)
            service().enqueue(kDelete, fixture::Reply::code(2, QStringLiteral("不能删除别人的回复")).withDelay(300));
        m_prompts->shown.clear();
        const int deletes = count(kDelete);
        ASSERT_FALSE(top->deleteButton()->isHidden());
        // A tall floor's delete button sits at its foot: bring the foot above the bar.
        page->tableView()->tableView()->scrollToRowAtIndexPath(IndexPath{0, 2}, TableViewScrollPosition::Bottom, false);
        settle(page);
        tap(top->deleteButton());
        // The page does not wait for the service: these checks run before the request is awaited.
        // One tap clears both the top comment and the list entry, and the offset drops by one
        // because the service's list gets shorter too, for example from 12 to 11.
        EXPECT_FALSE(page->topComment());
        EXPECT_EQ(ids(page).count(ownId), 0);
        EXPECT_EQ(page->nextPageStart(), received - 1);
        ASSERT_TRUE(waitFor([&] { return count(kDelete) == deletes + 1; }));
        EXPECT_EQ(lastSent(kDelete).value("id").toInteger(), ownId);
        EXPECT_EQ(lastSent(kDelete).value("woId").toInteger(), kMember);
        if (c.refused) {
            // Refused: the floor comes back, as the top comment and in the
            // list, and the next page starts where it did; a prompt says so.
            ASSERT_TRUE(waitFor([&] { return page->topComment() && ids(page).count(ownId) == 1; }));
            EXPECT_EQ(toInteger(page->topComment()->ID), ownId);
            EXPECT_EQ(page->nextPageStart(), received);
            EXPECT_EQ(m_prompts->shown, QStringList{"text:删除失败"});
        } else {
            // Success brings no change to wait for, so the event loop runs a little to give a
            // wrongly restored floor or a stray prompt time to appear.
            testing_support::spin(100);
            EXPECT_FALSE(page->topComment());
            EXPECT_EQ(ids(page).count(ownId), 0);
            EXPECT_TRUE(m_prompts->shown.isEmpty());
        }
        m_navi->popViewController(false);
    }
}

TEST_F(ThreadTest, DeletingAListedFloorRemovesItsOwnEntry)
{
    logInWithSession(kMember);
    // The page is opened for floor 0, so the top comment is a different floor from the member's
    // and must survive the delete.
    const qint64 topId = kActionFloors.at(0).id;
    auto* page = open(QVariant(), topId);
    const int own = floorIndexBy(kMember);
    const qint64 ownId = kActionFloors.at(own).id;
    // Three rows stand above the list: title, first floor and top comment. Floor 0 is missing from
    // the list, so a floor at index 2 would be at list position 1 and row 4.
    const int r = int(ids(page).indexOf(ownId)) + 3;
    rowAs<VBPostNot1stFloorCell>(page, r);
    // The scroll may have asked for the next page itself.
    waitForFloors(page, count(kFloors));
    auto* floor = rowAs<VBPostNot1stFloorCell>(page, r);
    ASSERT_TRUE(floor);
    // Makes sure the row arithmetic hit the intended floor before its delete button is tapped.
    ASSERT_EQ(toInteger(floor->comment()->ID), ownId);
    const int received = page->nextPageStart();
    const int deletes = count(kDelete);
    // Besides being a count, this is the index of the next floors request in the service's record,
    // which is how it is looked up below.
    const int pages = count(kFloors);
    tap(floor->deleteButton());
    EXPECT_EQ(ids(page).count(ownId), 0);
    EXPECT_EQ(page->nextPageStart(), received - 1);
    ASSERT_TRUE(page->topComment());
    EXPECT_EQ(toInteger(page->topComment()->ID), topId);
    ASSERT_TRUE(waitFor([&] { return count(kDelete) == deletes + 1; }));
    EXPECT_EQ(lastSent(kDelete).value("id").toInteger(), ownId);
    // The next page starts where the service's list now goes on (the
    // shortened list may have asked for it itself, maybe before the delete
    // arrived): no floor is skipped or shown twice.
    page->tableNextPageLoadingAction();
    waitForFloors(page, pages + 1);
    ASSERT_GT(count(kFloors), pages);
    // The first request after the tap is read by index, since the last one sent may already be for
    // a later page.
    EXPECT_EQ(service().requests(kFloors).at(pages).business.value("start").toInt(), received - 1);
    const QList<qint64> shown = ids(page);
    // Had the page request overtaken the delete, its answer would begin with a floor already held.
    // A set drops duplicates, so equal sizes show that none was listed twice.
    EXPECT_EQ(QSet<qint64>(shown.cbegin(), shown.cend()).size(), shown.size());
    EXPECT_EQ(shown.count(kActionFloors.at(6).id), 1);
    // This is the first floor not yet received before the delete. Afterwards it sits one place
    // earlier in the service's list: with 6 received, floor 6 moves to position 5, and a page
    // starting at 6 would skip it.
    EXPECT_EQ(shown.count(kActionFloors.at(received).id), 1);
}

TEST_F(ThreadTest, RepliesCarryOneTarget)
{
    logIn(kMember);
    auto* page = open(kThreadPost);
    const int i = floorIndexBy(1003);
    struct Case {
        const char* name;
        std::function<void()> tapReply;
        QVariant postId;
        QVariant commentId;
        qint64 createrId;
    };
    // A reply to the post carries the post's id and a nil comment id, a reply to a floor the
    // reverse, and createrId is the author of whichever is answered. The floor stands between two
    // replies to the post, so an id left over from the opening before would show.
    const Case cases[] = {
        {"the bar at the foot", [&] { tap(page->floatView()->replyButton()); }, kThreadPost, QVariant(), kThreadAuthor},
        {"a floor", [&] { tap(rowAs<VBPostNot1stFloorCell>(page, i + 2)->replayButton()); }, QVariant(),
         kActionFloors.at(i).id, 1003},
        {"the first floor", [&] { tap(rowAs<VBPost1stFloorCell>(page, 1)->replayButton()); }, kThreadPost, QVariant(),
         kThreadAuthor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The keyboard of the last opening goes down first.
        EXPECT_TRUE(waitFor([] { return !Keyboard::instance().isShown(); }));
        c.tapReply();
        ASSERT_TRUE(page->replyBar()->isBuilt());
        auto entity = page->entity();
        EXPECT_EQ(toInteger(entity->postID()), toInteger(c.postId));
        // The nil checks prove that the other target is really absent, which comparing numbers
        // alone does not settle.
        EXPECT_EQ(isNil(entity->postID()), isNil(c.postId));
        EXPECT_EQ(toInteger(entity->commentID()), toInteger(c.commentId));
        EXPECT_EQ(isNil(entity->commentID()), isNil(c.commentId));
        EXPECT_EQ(toInteger(entity->createrID()), c.createrId);
        page->replyBar()->hideEmojiBoardSystem();
    }
}

TEST_F(ThreadTest, LoggedOutTheReplyButtonsShowTheLoginTips)
{
    auto* page = open(kThreadPost);
    const int i = floorIndexBy(1003);
    const QList<std::function<void()>> taps = {
        [&] { tap(page->floatView()->replyButton()); },
        [&] { tap(page->floatView()->shareButton()); },
        [&] { tap(rowAs<VBPost1stFloorCell>(page, 1)->replayButton()); },
        [&] { tap(rowAs<VBPostNot1stFloorCell>(page, i + 2)->replayButton()); },
    };
    for (int n = 0; n < taps.size(); ++n) {
        SCOPED_TRACE(n);
        m_prompts->shown.clear();
        taps.at(n)();
        // Comparing the whole list demands exactly one prompt for each tap. The same page serves
        // all four taps, so a bar built by one of them would fail the later ones too.
        EXPECT_EQ(m_prompts->shown, QStringList{QStringLiteral("tips")});
        EXPECT_FALSE(page->replyBar()->isBuilt());
        EXPECT_FALSE(page->shareSheet());
    }
}

TEST_F(ThreadTest, TheBarDoesNothingUntilThePostHasArrived)
{
    // Logged in, the member would not get the login tips, so the missing post is what keeps the
    // buttons quiet.
    logIn(kMember);
    service().enqueue(kOne, fixture::Reply::code(1, QStringLiteral("帖子不存在")));
    auto* page = open(kThreadPost, QVariant(), false);
    // No post will arrive to wait for, so the load counts as over once the request was made and
    // the page is idle.
    ASSERT_TRUE(waitFor([&] { return count(kOne) == 1 && idle(page); }));
    ASSERT_FALSE(page->post());
    tap(page->floatView()->replyButton());
    tap(page->floatView()->shareButton());
    EXPECT_FALSE(page->replyBar()->isBuilt());
    EXPECT_FALSE(page->shareSheet());
}

TEST_F(ThreadTest, AFloorReplyIsQueuedAndTheThreadRefreshesOnlyWhileShown)
{
    logIn(kMember);
    auto* page = open(kThreadPost);
    const int i = floorIndexBy(1003);
    tap(rowAs<VBPostNot1stFloorCell>(page, i + 2)->replayButton());
    page->replyBar()->emojiView()->setText(QStringLiteral("同意[开心]"));
    const int ones = count(kOne);
    page->replyBar()->commentSend();
    // The queue sends the reply to the floor alone.
    ASSERT_TRUE(waitFor([&] { return count(QStringLiteral("topic/addComment")) == 1; }, 10000));
    const QJsonObject sent = lastSent(QStringLiteral("topic/addComment"));
    EXPECT_EQ(sent.value("pcmId").toInteger(), kActionFloors.at(i).id);
    EXPECT_FALSE(sent.contains("topicId"));
    EXPECT_EQ(sent.value("info").toString(), QStringLiteral("同意[开心]"));
    // Once sent, the target is cleared, so it cannot linger for a later reply.
    EXPECT_TRUE(isNil(page->entity()->commentID()));
    // Run empty, the queue has the shown thread refresh.
    ASSERT_TRUE(waitFor([&] { return count(kOne) == ones + 1; }, 10000));
    // The refresh has to finish here, or its requests could blur the comparison of counts that
    // follows.
    waitForFloors(page, count(kFloors));

    // Under another screen it does not.
    m_navi->pushViewController(new MainBaseViewController, false);
    const int later = count(kOne);
    // The notification is posted directly, which tests the covered page without sending a second
    // reply through the queue.
    NotificationCenter::defaultCenter().post(kNotePublishComplete);
    testing_support::spin(100);
    EXPECT_EQ(count(kOne), later);
}

TEST_F(ThreadTest, HeadPicturesOpenTheAuthorsTimelineOnTheHomeStack)
{
    logIn(kMember);
    auto* page = open(kThreadPost);
    struct Case {
        const char* name;
        std::function<void()> tapHead;
        const char* screen;
    };
    const int own = floorIndexBy(kMember);
    // Whose picture is tapped decides the screen: the logged-in member's own opens
    // MyTimeMachineVC, another author's HisTimeMachineVC.
    const Case cases[] = {
        {"the post's author", [&] { tap(rowAs<VBPost1stFloorCell>(page, 1)->headerIV()); }, "HisTimeMachineVC"},
        {"the member's own floor", [&] { tap(rowAs<VBPostNot1stFloorCell>(page, own + 2)->headerIV()); },
         "MyTimeMachineVC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.tapHead();
        ASSERT_TRUE(waitFor([&] { return ScreenRegistry::isExactly(top(), c.screen) && !m_navi->isTransitioning(); }));
        m_navi->popToViewController(page, false);
    }
}

TEST_F(ThreadTest, AThreadSharesItsPostWithoutTheGroupTagEvenAnExpertOne)
{
    // The setup is a named local so that it lives until the test ends; an unnamed temporary would
    // be destroyed at once.
    app::ClientSetup client(QSizeF(320, screenHeight()));
    BNPointers::singleton().setHomeNavi(m_navi);
    logIn(kMember);
    // The doctor's question, tagged with an expert kind.
    auto* page = open(kQuestionPost);
    // These are preconditions: the empty tag on the share page means something only if the post
    // has a tag with a name.
    ASSERT_TRUE(page->post() && page->post()->groupTag);
    ASSERT_FALSE(page->post()->groupTag->name.isEmpty());
    row(page, 1);
    tap(page->floatView()->shareButton());
    ActionSheet* sheet = page->shareSheet();
    ASSERT_TRUE(sheet);
    sheet->tapButton(sheet->firstOtherButtonIndex());
    ASSERT_TRUE(waitFor([&] { return ScreenRegistry::isExactly(top(), "VBPostShareVC") && !m_navi->isTransitioning(); }));
    ViewController* share = top();
    EXPECT_TRUE(share->property("postTag").toString().isEmpty());
    EXPECT_EQ(share->navigationItem()->title(), QStringLiteral("帖子分享"));
    m_navi->popToViewController(page, false);
}

TEST_F(ThreadTest, TheShareGoesToTheSharePageOrToWeChatWhoseSendAloneCounts)
{
    app::ClientSetup client(QSizeF(320, screenHeight()));
    BNPointers::singleton().setHomeNavi(m_navi);
    logIn(kMember);
    auto* page = open(kThreadPost);
    row(page, 1);
    tap(page->floatView()->shareButton());
    ActionSheet* sheet = page->shareSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->buttonTitleAtIndex(sheet->cancelButtonIndex()), QStringLiteral("取消分享"));
    sheet->tapButton(sheet->firstOtherButtonIndex());
    ASSERT_TRUE(waitFor([&] { return ScreenRegistry::isExactly(top(), "VBPostShareVC") && !m_navi->isTransitioning(); }));
    ViewController* share = top();
    // The share page is read through Qt properties, looked up by name at run time, so these
    // strings have to match the names it declares.
    EXPECT_EQ(share->property("postTitle").toString(), page->post()->title);
    EXPECT_EQ(share->property("postCreaterName").toString(), QStringLiteral("球球"));
    EXPECT_EQ(toInteger(share->property("postID")), kThreadPost);
    EXPECT_EQ(toInteger(share->property("postCreaterID")), kThreadAuthor);
    m_navi->popToViewController(page, false);

    DataCenter& dc = DataCenter::singleton();
    // The shared cases know nothing of threads and reach this page through the callbacks set here.
    // They capture locals by reference, so the cases must run before this scope ends.
    testing_support::WeChatSharePage shared;
    shared.openSheet = [&] {
        tap(page->floatView()->shareButton());
        return page->shareSheet();
    };
    shared.scene = [&] { return page->scene(); };
    // The number is read from the post on each call, so the cases see it change after a share.
    shared.count = [&] { return qint64(page->post()->shareNum); };
    // With nothing handed to WeChat no topic id may be noted; otherwise the post and its author
    // must both be.
    shared.checkNoted = [&](bool handed) {
        if (!handed) {
            EXPECT_TRUE(isNil(dc.WXShareTopicID()));
            return;
        }
        EXPECT_EQ(dc.WXShareTopicID().toLongLong(), kThreadPost);
        EXPECT_EQ(dc.contentWoID().toLongLong(), kThreadAuthor);
    };
    testing_support::runWeChatShareCases(shared);
}

TEST_F(ThreadTest, TheWallsPostAndQuestionBannersOpenTheRealThreads)
{
    struct Case {
        int dataType;
        qint64 target;
        const char* screen;
    };
    // The two banners differ in data type and target: 5 leads to a post's thread, 6 to a
    // question's.
    const Case cases[] = {{5, fixture::walltab_demo::kBannerPost, "VBPostDetailVC"},
                          {6, fixture::walltab_demo::kBannerQuestion, "VBHelpOnlineDetailVC"}};
    auto* strip = new BNBannerScrollView(QRectF(0, 0, 320, 125));
    m_window->addSubview(strip);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        auto banner = std::make_shared<VBBanner>();
        banner->ID = 40 + c.dataType;
        banner->bannertype = 4;
        banner->dataType = c.dataType;
        // The target's id travels as decimal text in the banner's click address.
        banner->clickurl = QString::number(c.target);
        strip->setBannerWithArray({banner});
        strip->buttonPress(0);
        ASSERT_TRUE(waitFor([&] { return ScreenRegistry::isExactly(top(), c.screen) && !m_navi->isTransitioning(); }));
        // The cast has to succeed for both screens, so the question's screen must remain a
        // subclass of VBPostDetailVC.
        auto* page = qobject_cast<VBPostDetailVC*>(top());
        ASSERT_TRUE(page);
        ASSERT_TRUE(waitFor([&] { return page->post() && idle(page); }));
        EXPECT_EQ(toInteger(page->post()->ID), c.target);
        m_navi->popToRootViewController(false);
    }
}
