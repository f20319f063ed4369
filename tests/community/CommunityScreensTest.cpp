// What a member writes from the client's own screens shows where the service
// would show it, read from the screens that list it: a wall photo, a post, a
// question and a reply each lead (or end) their list; a delete from the
// screen that offers it takes the item away, and another member's is refused;
// a follow shows in every list that names it until the unfollow.
#include "accounts/social/MyFriendsOrFansVC.h"
#include "app/AppScreens.h"
#include "core/net/NetLayer.h"
#include "core/shell/ScreenRegistry.h"
#include "groups/GroupScreens.h"
#include "groups/detail/VBGroupDetailVC.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Values.h"
#include "posts/cells/VBPostNot1stFloorCell.h"
#include "posts/compose/VBHelpPublishVC.h"
#include "posts/compose/VBPostPublishVC.h"
#include "posts/help/VBHelpOnlineVC.h"
#include "posts/thread/VBPostDetailVC.h"
#include "publish/PostReplyBar.h"
#include "publish/VBPublishModel.h"
#include "tests/support/ShotSupport.h"
#include "tests/support/WallWindowTest.h"
#include "timemachine/screens/MyTimeMachineVC.h"
#include "timemachine/data/NetLayer_TimeMachine.h"
#include "timemachine/models/VBTimelinePoint.h"
#include "timemachine/timeline/TimelineList.h"
#include "tools/fixture-service/demo/accounts.h"
#include "tools/fixture-service/demo/groups.h"
#include "tools/fixture-service/demo/postcompose.h"
#include "tools/fixture-service/demo/posts2.h"
#include "tools/fixture-service/demo/tv.h"
#include "wall/feed/LRMyfriend.h"
#include "wall/feed/PoBoPartnerVC.h"
#include "wall/publish/ContentWallPublishVC.h"
#include "wall/tab/ContentWallVC.h"
#include "wall/tv/PoboTVCell.h"
#include "wall/tv/PoboTVViewController.h"

#include <QImage>

using namespace platform;
using testing_support::spin;
using testing_support::waitFor;

namespace community_screens_test {

// The composer's member: five groups joined, two networks bound.
constexpr qint64 kMember = fixture::postcompose_demo::kComposer;
// Logged in to try a delete on a post that kMember wrote.
constexpr qint64 kOtherMember = 1003;

// A plain 400 by 300 picture, enough for the composers that need a photo before they send.
QImage photo()
{
    QImage img(400, 300, QImage::Format_RGB32);
    img.fill(QColor(0x88, 0xCC, 0xEE));
    return img;
}

class CommunityScreensTest : public testing_support::WallWindowTest {
protected:
    // The home navigation is the same m_navi that tests push on, so a screen that goes through
    // BNPointers works on the stack that back() later empties.
    void SetUp() override
    {
        WallWindowTest::SetUp();
        registerAppScreens();
        registerGroupScreens();
        DataCenter::setAppWindow(m_window.get());
        BNPointers::singleton().setHomeNavi(m_navi);
        // These three stored flags are set for the length of one test. TearDown removes the same
        // list, so a key added here has to be added there as well.
        for (const char* key : {VBHelpOnlineVC::kPublishGuideKey, VBHelpOnlineVC::kUseGuideKey, VBPostPublishVC::kGuideKey})
            UserDefaults::standard().setObject2(QString::fromLatin1(key), true);
    }
    void TearDown() override
    {
        // Items still queued after a failed test would be sent during the next one. The loop also
        // ends once a cancel is in progress, and the spin below gives that one time to finish.
        while (VBPublishModel::publishTaskCount() > 0 && !VBPublishModel::singleton().isCancelling())
            VBPublishModel::cancelFirstPublishItem();
        spin(50); // let cancelled requests end while the service still runs
        for (const char* key : {VBHelpOnlineVC::kPublishGuideKey, VBHelpOnlineVC::kUseGuideKey, VBPostPublishVC::kGuideKey})
            UserDefaults::standard().removeObject(QString::fromLatin1(key));
        // Entrance and type live in a singleton, so a value left by one test's composer would
        // still be there for the next. The pointers below are taken back before the base class's
        // TearDown runs.
        DataCenter::singleton().setPublishEntrance(0);
        DataCenter::singleton().setPublishType(0);
        BNPointers::singleton().setHomeNavi(nullptr);
        DataCenter::setAppWindow(nullptr);
        WallWindowTest::TearDown();
    }

public:
    // The lambdas in writes() are not members of the fixture, so they reach the window, the taps
    // and the request counts through these public helpers.
    platform::NavigationController* navi() const { return m_navi; }
    void press(platform::View* view) { tap(view); }
    // Can be called again within a test to change members: it replaces the current user and leaves
    // everything the service has stored. For id 1003 the service is given the token tok-1003.
    void logIn(qint64 id, const QString& name = QStringLiteral("啵友"))
    {
        fixture::AccountsDemo::of(service()).setMemberToken(id, QStringLiteral("tok-%1").arg(id));
        VovePortal::share().setUser(testing_support::demoMember(id, {{"name", name}}));
    }
    int count(const QString& path) { return service().requestCount(path); }
    template <class T>
    T* push(const char* className, const QVariantMap& properties)
    {
        // Creates the page by its registered name, as the client does, so a class that is not
        // registered or not a T shows up as a failed expectation and a nullptr result.
        auto* page = qobject_cast<T*>(ScreenRegistry::create(QString::fromLatin1(className)));
        EXPECT_TRUE(page);
        if (!page)
            return nullptr;
        // Properties are set before the page is pushed, so they are in place when its view loads.
        // QVariantMap runs in key order: groupID is set before helpType, however the caller lists
        // them.
        for (auto it = properties.cbegin(); it != properties.cend(); ++it)
            EXPECT_TRUE(ScreenRegistry::set(page, it.key().toLatin1().constData(), it.value())) << it.key().toStdString();
        m_navi->pushViewController(page, false);
        page->view()->layoutIfNeeded();
        return page;
    }
    template <class T>
    T* pushNew()
    {
        auto* page = new T;
        m_navi->pushViewController(page, false);
        page->view()->layoutIfNeeded();
        return page;
    }
    // The queue has sent everything handed to it.
    void published(const QString& path, int before)
    {
        // Checked before the event loop runs again, while the item is still queued. Call
        // published() straight after the write, with a count taken before it.
        EXPECT_EQ(VBPublishModel::publishTaskCount(), 1) << "queued";
        // Both conditions are needed: the service has counted one more request on this path, and
        // the queue has let go of its item. With 2 requests before, exactly 3 must be reached; a
        // double send would fail the wait.
        ASSERT_TRUE(waitFor([&] { return count(path) == before + 1 && VBPublishModel::publishTaskCount() == 0; }, 15000))
            << path.toStdString() << " sent " << count(path) << " queue " << VBPublishModel::publishTaskCount()
            << " " << m_prompts->shown.join(',').toStdString();
        spin(50);
    }
    // Leaves the list, kept as a picture under its name when BOBOWO_SHOTS_DIR is set.
    void back()
    {
        // The name is used once and cleared. The test sets it just before it reads a list, so the
        // picture shows that list and later calls to back() take none.
        if (!m_shot.isEmpty()) {
            spin(300); // the rows' pictures
            testing_support::keptShot(m_window.get(), m_shot, 568);
            m_shot.clear();
        }
        // Popping to the root gives the next step the same starting point, whether or not the page
        // has already closed itself.
        m_navi->popToRootViewController(false);
        spin(30);
    }
    QString m_shot;

    // --- The lists, as their screens show them ----------------------------------------------
    // The photo wall's newest items: (id, words) of each.
    QList<QPair<qint64, QString>> wall()
    {
        // The count is taken before the page is pushed, so the wait cannot be met by requests from
        // an earlier visit or by a page that is idle because it has not asked yet.
        const int before = count("pic/getPicBymeng");
        auto* page = pushNew<ContentWallVC>();
        EXPECT_TRUE(waitFor([&] { return count("pic/getPicBymeng") > before && !page->isGridRequestRunning(); }));
        spin(30);
        QList<QPair<qint64, QString>> out;
        // The rows are copied out before back() takes their page off the stack. Callers compare
        // these pairs long after the page has gone.
        for (const QVariant& item : *page->arrayWithPageType(ContentWallVC::AllItems))
            out << qMakePair(item.toMap().value("id").toLongLong(), item.toMap().value("info").toString());
        back();
        return out;
    }
    // A group page's posts: (id, title) of each; with `authors`, the name
    // each row gives its author.
    QList<QPair<qint64, QString>> group(qint64 id, QStringList* authors = nullptr)
    {
        auto* page = new VBGroupDetailVC;
        page->setGroupID(id);
        m_navi->pushViewController(page, false);
        page->view()->layoutIfNeeded();
        // No request count is needed here: group() has to be set on this new page first, and then
        // both of its requests must have ended.
        EXPECT_TRUE(waitFor([page] {
            return page->group() && !page->netLayer()->groupDetailRequest() && !page->netLayer()->postsRequest();
        }));
        // Ids and names are gathered in the same pass, so entry n of authors belongs to entry n of
        // the result. The authors list is appended to, not cleared.
        QList<QPair<qint64, QString>> out;
        for (const auto& p : page->array()) {
            out << qMakePair(toInteger(p->ID), p->title);
            if (authors)
                *authors << p->postCreater->name;
        }
        back();
        return out;
    }
    // The help home's questions.
    QList<QPair<qint64, QString>> help()
    {
        const int before = count("topic/helpNewFeeds");
        auto* page = pushNew<VBHelpOnlineVC>();
        // The request must have been counted since the push and no longer be running; either
        // condition alone could hold before the questions have arrived.
        EXPECT_TRUE(waitFor([&] {
            return count("topic/helpNewFeeds") > before && !page->netLayer()->request(NetLayer_Group::HelpGroupsDynamic);
        }));
        QList<QPair<qint64, QString>> out;
        for (const auto& p : page->array())
            out << qMakePair(toInteger(p->ID), p->title);
        back();
        return out;
    }
    // A thread's floors: (id, words) of each.
    QList<QPair<qint64, QString>> thread(qint64 post)
    {
        auto* page = openThread(post);
        QList<QPair<qint64, QString>> out;
        for (const auto& c : page->comments())
            out << qMakePair(toInteger(c->ID), c->content);
        back();
        return out;
    }
    // Leaves the thread on screen, so that a caller can reply or delete in it, and the caller has
    // to call back() when done.
    VBPostDetailVC* openThread(qint64 post)
    {
        const int before = count("topic/getComments");
        auto* page = new VBPostDetailVC;
        page->setPostID(post);
        m_navi->pushViewController(page, false);
        page->view()->layoutIfNeeded();
        EXPECT_TRUE(waitFor([&] { return count("topic/getComments") > before && threadIdle(page); }));
        spin(30);
        // Lays the rows out now, so that cells and buttons exist for a caller that presses them
        // next.
        page->tableView()->tableView()->layoutVisibleRows();
        return page;
    }
    static bool threadIdle(VBPostDetailVC* page)
    {
        return !page->netLayer()->request(NetLayer_Group::PostDetail) &&
               !page->netLayer()->request(NetLayer_Group::PostReply);
    }
};

// One kind of write: what the member writes from its screen, the list that
// shows it, and the delete its screens offer.
struct Write {
    // Shown in failure traces and turned into the picture's file name. The xiaobai test also
    // compares it with the text "a post in its group", so a rename has to be made in both places.
    const char* name;
    QString words;
    QString path; // what the queue sends
    // Writes it from the screen.
    std::function<void(CommunityScreensTest&, const QString&)> write;
    std::function<QList<QPair<qint64, QString>>(CommunityScreensTest&)> list;
    // Tells which end of the list holds the new item: the first entry when true, the last one for
    // a thread's floors.
    bool newestFirst = true;
    // Deletes item `id` from the screen that offers it, as the member logged in.
    std::function<void(CommunityScreensTest&, qint64)> remove;
};

// The reply's write, list and delete all open this one thread; they have to agree for the new
// floor to be found and removed.
constexpr qint64 kRepliedPost = fixture::groups_demo::kFirstPost + 4;

// Built on the first call and kept for the whole run, so the lambdas capture nothing and are
// handed the running test each time. AnotherMembersDeleteIsRefusedAndThePostStays takes entry 1,
// so the group post has to stay second.
const QList<Write>& writes()
{
    static const QList<Write> table{
        {"a photo on the wall", QStringLiteral("草地上打滚"), QStringLiteral("pic/publicPic"),
         [](CommunityScreensTest& t, const QString& words) {
             auto* page = t.push<ContentWallPublishVC>(
                 "ContentWallPublishVC", {{"cameraNavi", QVariant::fromValue<QObject*>(t.navi())}, {"img", photo()}});
             // The send waits for the record of a bound network, so a member who runs these
             // composers needs at least one network bound, or this wait times out.
             EXPECT_TRUE(waitFor([&] { return page->boundRecord() != nullptr; }));
             page->publishTextView()->setText(words);
             page->rightNaviButton()->sendActionsForControlEvents(ControlEventTouchUpInside);
         },
         [](CommunityScreensTest& t) { return t.wall(); }, true,
         // The own timeline deletes its pictures.
         [](CommunityScreensTest& t, qint64 id) {
             const int before = t.count("timeline/mine");
             auto* mine = t.pushNew<MyTimeMachineVC>();
             // timeline() can still be null just after the push, so it is checked before its table
             // and request are looked at.
             ASSERT_TRUE(waitFor([&] {
                 TimelineList* list = mine->timeline();
                 return t.count("timeline/mine") > before && list && !list->tableView()->isLoading() &&
                        !list->netLayer()->request(NetLayer_TimeMachine::MyTimeline);
             }));
             // The timeline mixes entry types. Only those that cast to VBTimelinePoint have an ID
             // to compare; the shared pointer of the match is kept because the delete handler
             // takes the entry itself.
             std::shared_ptr<VBTimelinePointDay> point;
             for (const auto& entry : mine->timeline()->array())
                 if (auto* p = dynamic_cast<VBTimelinePoint*>(entry.get()); p && toInteger(p->ID) == id)
                     point = entry;
             ASSERT_TRUE(point);
             const int deletes = t.count("share/delPic");
             mine->timelineDeletePressed(point);
             ASSERT_TRUE(waitFor([&] { return t.count("share/delPic") == deletes + 1; }));
             // The count rises when the request reaches the service, so a little more time is
             // given for the answer to get back before the page is left.
             spin(50);
             t.back();
         }},
        {"a post in its group", QStringLiteral("金毛第一次游泳"), QStringLiteral("topic/addTopic"),
         [](CommunityScreensTest& t, const QString& words) {
             auto* page = t.push<VBPostPublishVC>("VBPostPublishVC", {{"groupID", fixture::groups_demo::kTenTagsGroup}});
             EXPECT_TRUE(waitFor([&] { return page->boundRecord() != nullptr; }));
             // Hands the photo over through the callback of the filter screen, so the test does
             // not have to walk through camera and filter.
             EXPECT_TRUE(page->PhotoFilterViewControllerHasResultImage(photo()));
             page->titleTextField()->setText(words);
             page->rightNaviButton()->sendActionsForControlEvents(ControlEventTouchUpInside);
         },
         [](CommunityScreensTest& t) { return t.group(fixture::groups_demo::kTenTagsGroup); }, true,
         // The group page deletes a post from its row.
         [](CommunityScreensTest& t, qint64 id) {
             auto* page = new VBGroupDetailVC;
             page->setGroupID(fixture::groups_demo::kTenTagsGroup);
             t.navi()->pushViewController(page, false);
             page->view()->layoutIfNeeded();
             ASSERT_TRUE(waitFor([page] { return page->group() && !page->netLayer()->postsRequest(); }));
             const int deletes = t.count("topic/delTopic");
             page->deleteBtnPressedActionWithPostID(id, IndexPath{0, 0});
             // Waits for the request, not for a success. That lets the same lambda serve the
             // refused delete of another member, where the post stays.
             ASSERT_TRUE(waitFor([&] { return t.count("topic/delTopic") == deletes + 1; }));
             spin(50);
             t.back();
         }},
        {"a question to the trainer", QStringLiteral("狗狗总是追自己的尾巴"), QStringLiteral("topic/addTopic"),
         [](CommunityScreensTest& t, const QString& words) {
             // The same sending path as the group post, so the two entries share one running
             // count. Nothing here deletes a question, hence the empty function at the end of the
             // entry.
             auto* page = t.push<VBHelpPublishVC>("VBHelpPublishVC",
                                                  {{"helpType", 7}, {"groupID", fixture::posts2_demo::kTrainerGroup}});
             EXPECT_TRUE(waitFor([&] { return page->boundRecord() != nullptr; }));
             page->publishTextView()->setText(words);
             page->rightNaviButton()->sendActionsForControlEvents(ControlEventTouchUpInside);
         },
         [](CommunityScreensTest& t) { return t.help(); }, true, {}},
        {"a reply to a post", QStringLiteral("说得对[开心]"), QStringLiteral("topic/addComment"),
         [](CommunityScreensTest& t, const QString& words) {
             auto* page = t.openThread(kRepliedPost);
             // The bar is built by this press, so its text field can only be filled afterwards.
             t.press(page->floatView()->replyButton());
             EXPECT_TRUE(page->replyBar()->isBuilt());
             // The bracketed mood stays in the text: the thread's content is later searched for
             // these very characters.
             page->replyBar()->emojiView()->setText(words);
             page->replyBar()->commentSend();
         },
         [](CommunityScreensTest& t) { return t.thread(kRepliedPost); }, false,
         // An own floor offers its delete button.
         [](CommunityScreensTest& t, qint64 id) {
             auto* page = t.openThread(kRepliedPost);
             platform::TableView* table = page->tableView()->tableView();
             // The new floor is the last comment, and comment i sits in row i + 2. With 3 comments
             // the last has index 2 and row 4, which is size + 1.
             const int r = int(page->comments().size()) + 1;
             table->scrollToRowAtIndexPath(IndexPath{0, r}, TableViewScrollPosition::Bottom, false);
             spin(30);
             table->layoutVisibleRows();
             auto* floor = qobject_cast<VBPostNot1stFloorCell*>(table->cellForRowAtIndexPath(IndexPath{0, r}));
             ASSERT_TRUE(floor);
             // Makes sure the row worked out above really holds the reply to be deleted before its
             // button is pressed.
             ASSERT_EQ(toInteger(floor->comment()->ID), id);
             ASSERT_FALSE(floor->deleteButton()->isHidden());
             const int deletes = t.count("topic/delComment");
             t.press(floor->deleteButton());
             ASSERT_TRUE(waitFor([&] { return t.count("topic/delComment") == deletes + 1; }));
             spin(50);
             t.back();
         }},
    };
    return table;
}

TEST_F(CommunityScreensTest, WhatAMemberWritesShowsInItsListAndItsOwnDeleteTakesItAway)
{
    for (const Write& w : writes()) {
        SCOPED_TRACE(w.name);
        logIn(kMember);
        // The baseline is read through the same screen as the later lists, so all three can be
        // compared entry by entry.
        const auto before = w.list(*this);
        // Counts run on through the whole test and two entries share topic/addTopic, so the
        // starting value is read anew for each write.
        const int sent = count(w.path);
        w.write(*this, w.words);
        published(w.path, sent);
        back();
        // Spaces become hyphens: "a post in its group" is kept as community-a-post-in-its-group.
        m_shot = QStringLiteral("community-%1").arg(QString::fromLatin1(w.name).replace(QLatin1Char(' '), QLatin1Char('-')));
        const auto after = w.list(*this);
        ASSERT_FALSE(after.isEmpty());
        const QPair<qint64, QString> shown = w.newestFirst ? after.first() : after.last();
        EXPECT_TRUE(shown.second.contains(w.words)) << shown.second.toStdString();
        // A pair matches only if both id and words are equal, so an older item with the same words
        // does not count as the new one.
        EXPECT_FALSE(before.contains(shown));
        // An empty std::function is false. The question then stays in the service until the test
        // ends.
        if (!w.remove)
            continue;
        w.remove(*this, shown.first);
        const auto gone = w.list(*this);
        EXPECT_FALSE(gone.contains(shown));
        // Comparing whole lists checks more than the missing item: the order and all the other
        // entries must be as they were before the write.
        EXPECT_EQ(gone, before);
    }
}

TEST_F(CommunityScreensTest, AnotherMembersDeleteIsRefusedAndThePostStays)
{
    logIn(kMember);
    const Write& post = writes().at(1);
    const int sent = count(post.path);
    post.write(*this, post.words);
    published(post.path, sent);
    back();
    // The post was just sent and leads the list, so the first entry gives its id.
    const qint64 id = group(fixture::groups_demo::kTenTagsGroup).first().first;
    logIn(kOtherMember);
    // Returns once the service has counted the request, so the list read next shows what the
    // attempt did to the post.
    post.remove(*this, id);
    const auto listed = group(fixture::groups_demo::kTenTagsGroup);
    ASSERT_FALSE(listed.isEmpty());
    EXPECT_EQ(listed.first().first, id);
    EXPECT_EQ(listed.first().second, post.words);
}

// xiaobai (the demo account that starts without a pet profile, here once he
// has filled it) and a member who signed up while the service runs: each of
// their writes leads its list until his own delete takes it away, and the
// group shows the post by his name.
TEST_F(CommunityScreensTest, XiaobaiAndANewMemberSeeWhatTheyWriteWhereTheServiceShowsIt)
{
    fixture::AccountsDemo& accounts = fixture::AccountsDemo::of(service());
    // Registered through the running service's own account data, so the id is only known now and
    // cannot be a constant like xiaobai's.
    const qint64 newcomer = accounts.registerAccount(QStringLiteral("newcomer@bobowo.cn"), QStringLiteral("abcd1234"));
    ASSERT_GT(newcomer, 0);
    struct Member {
        const char* who;
        qint64 id;
        const char* name;
    } members[] = {{"xiaobai", 10090, "小白"}, {"a new member", newcomer, "小新"}};
    for (const Member& m : members) {
        SCOPED_TRACE(m.who);
        const QString name = QString::fromUtf8(m.name);
        // Comes before any logIn of this member, so that his name is already stored when the
        // service lists his first post.
        ASSERT_EQ(accounts.completeProfile(m.id, {{"name", name}}), fixture::AccountsDemo::ProfileFill::Done);
        // QQ bound, so that each composer's share row has its record to wait for.
        accounts.setBindings(m.id, {2});
        for (const Write& w : writes()) {
            SCOPED_TRACE(w.name);
            logIn(m.id, name);
            const auto before = w.list(*this);
            const int sent = count(w.path);
            // His name is added to the words, because the first member's question and group post
            // are still listed when the second one writes. For xiaobai the question ends in 小白,
            // for the newcomer in 小新.
            const QString words = w.words + name;
            w.write(*this, words);
            published(w.path, sent);
            back();
            const auto after = w.list(*this);
            ASSERT_FALSE(after.isEmpty());
            const QPair<qint64, QString> shown = w.newestFirst ? after.first() : after.last();
            EXPECT_TRUE(shown.second.contains(words)) << shown.second.toStdString();
            EXPECT_FALSE(before.contains(shown));
            // QByteArray compares the characters; two const char pointers would compare addresses
            // instead.
            if (!w.remove || QByteArray(w.name) == "a post in its group")
                continue; // the group's post stays for its author's name below
            // His own delete takes it away again.
            w.remove(*this, shown.first);
            EXPECT_EQ(w.list(*this), before);
        }
        QStringList authors;
        // Read after all four writes, when the member's group post is still there and should lead
        // the page; the first author therefore belongs to the first post.
        const auto posts = group(fixture::groups_demo::kTenTagsGroup, &authors);
        ASSERT_FALSE(authors.isEmpty());
        EXPECT_TRUE(posts.first().second.contains(name));
        EXPECT_EQ(authors.first(), name);
    }
}

// Follows, read from the screens that show them: the pet TV's flag of an
// author, the member's own followed members and the authors of his
// following feed.
struct FollowsShown {
    // 1 is followed and 0 is not followed. -1 means that the TV page does not list the author, or
    // holds no flag for him.
    int tvFlag = -1;
    // A list, because the order of the follows is checked too; the feed's authors are a set, since
    // one author may appear in several items.
    QList<qint64> followed;
    QSet<qint64> feedAuthors;
};

class FollowScreensTest : public CommunityScreensTest {
public:
    PoboTVViewController* openTv()
    {
        auto* tv = pushNew<PoboTVViewController>();
        // More than two rows, because the follow test works on row 2, the third one.
        EXPECT_TRUE(waitFor([tv] { return tv->tableArray().size() > 2; }));
        spin(30);
        return tv;
    }
    // Taps the follow button of the TV's row `r` and waits for the answer.
    void tapFollow(PoboTVViewController* tv, int r, const QString& path)
    {
        platform::TableView* table = tv->tableView()->tableView();
        table->scrollToRowAtIndexPath(IndexPath{0, r}, TableViewScrollPosition::Top, false);
        spin(30);
        table->layoutVisibleRows();
        spin(30);
        auto* cell = qobject_cast<PoboTVCell*>(table->cellForRowAtIndexPath(IndexPath{0, r}));
        ASSERT_TRUE(cell);
        // The id is read before the tap, since the wait below asks whether a follow request for
        // this author is still open. Only when it has ended has the answer come in.
        const QVariant author = tv->tableArray().at(r)->woid;
        const int before = count(path);
        press(cell->isFriendBut());
        ASSERT_TRUE(waitFor([&] {
            return count(path) == before + 1 && !NetLayer::sharedInstance().followRequestFor(author.toString());
        }));
        spin(50);
    }
    FollowsShown shown(qint64 author)
    {
        FollowsShown out;
        auto* tv = openTv();
        // The flag comes from the page's own table of flags, looked up by author id, so several
        // rows by one author give the same result.
        for (const auto& item : tv->tableArray())
            if (toInteger(item->woid) == author)
                out.tvFlag = tv->isFriendDic()->flags.value(author, -1);
        back();
        auto* mine = new MyFriendsOrFansVC;
        mine->setContentType(1);
        navi()->pushViewController(mine, false);
        mine->view()->layoutIfNeeded();
        // The array belongs to this new page, so its being filled shows that its own answer has
        // come. The member must follow at least one other, or the wait runs out.
        EXPECT_TRUE(waitFor([&] { return count("share/myFriends") > 0 && !mine->runningRequest() && !mine->array().isEmpty(); }));
        for (const auto& m : mine->array())
            out.followed << toInteger(m->ID);
        back();
        const int feeds = count("share/friendNew");
        auto* feed = qobject_cast<PoBoPartnerVC*>(ScreenRegistry::create(QStringLiteral("PoBoPartnerVC")));
        EXPECT_TRUE(feed);
        if (!feed)
            return out;
        navi()->pushViewController(feed, false);
        feed->view()->layoutIfNeeded();
        EXPECT_TRUE(waitFor([&] {
            return count("share/friendNew") > feeds && !feed->friendDynamicRequest() && !feed->tableView()->isLoading();
        }));
        // The feed is grouped by day; the authors of all loaded days go into one set.
        for (const auto& day : feed->tableArray())
            for (const auto& item : day->friendNews)
                out.feedAuthors.insert(item->friendId);
        back();
        return out;
    }
};

TEST_F(FollowScreensTest, AFollowFromThePetTvShowsInTheOwnFollowsAndTheFeedUntilTheUnfollowTakesItBack)
{
    logIn(10086, QStringLiteral("旺财"));
    const qint64 author = fixture::tv_demo::kUnfollowedAuthor;
    const FollowsShown before = shown(author);
    EXPECT_EQ(before.tvFlag, 0);
    EXPECT_FALSE(before.followed.contains(author));
    // An empty feed would make the next check pass without telling anything, so the test stops
    // here if no authors were read.
    ASSERT_FALSE(before.feedAuthors.isEmpty());
    EXPECT_FALSE(before.feedAuthors.contains(author));

    auto* tv = openTv();
    // tapFollow takes a row, not an author, so the row is checked first to hold the author whose
    // follow is read back.
    ASSERT_EQ(toInteger(tv->tableArray().at(2)->woid), author);
    tapFollow(tv, 2, QStringLiteral("friend/addFrnd"));
    back();
    const FollowsShown followed = shown(author);
    EXPECT_EQ(followed.tvFlag, 1);
    // value(0) gives 0 for an empty list, where first() would not be allowed.
    EXPECT_EQ(followed.followed.value(0), author); // the newest follow first
    // The rest of the first page moves down by one.
    EXPECT_EQ(followed.followed.mid(1), before.followed.mid(0, before.followed.size() - 1));
    EXPECT_TRUE(followed.feedAuthors.contains(author));

    // back() has popped the earlier TV page, so a new one is opened. The same button now has to
    // send friend/delFrnd, which shows that the page knows of the follow.
    tv = openTv();
    tapFollow(tv, 2, QStringLiteral("friend/delFrnd"));
    back();
    const FollowsShown unfollowed = shown(author);
    EXPECT_EQ(unfollowed.tvFlag, 0);
    // Equal in order as well: the entry pushed off the first page by the follow has to be back at
    // its end.
    EXPECT_EQ(unfollowed.followed, before.followed);
    EXPECT_EQ(unfollowed.feedAuthors, before.feedAuthors);
}

} // namespace community_screens_test
