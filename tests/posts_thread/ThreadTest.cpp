// The post thread's loading: its rows by post and by a floor alone, the top
// comment among the first page, paging, the orders of the title's menu,
// a refused post and a failed page.
#include "tests/posts_thread/ThreadTestSupport.h"

using namespace platform;
using namespace posts_thread_test;
using testing_support::waitFor;

namespace {

// Checks what a thread page asks of the service and which rows it builds from the answers. A load
// asks for the post first and, if that succeeds, for floors six at a time; a floor opened for
// becomes the top comment and is dropped from the first page, yet still counts as received.
// Expected lists are therefore cut from kFloorList, the service's default order, and compared
// separately from the offset of the next page. Tests that loop over several openings pop the page
// before the next one.
const QList<Floor> kFloorList = threadFloors();

// Deleted floors count as well, since they keep their place in the list as placeholders.
QList<qint64> firstIds(int n) { return idsOf(kFloorList.mid(0, n)); }

} // namespace

TEST_F(ThreadTest, ByPostTheRowsAreTitleFirstFloorAndTheServicesFloors)
{
    auto* page = open(kThreadPost);
    // A request names the thread by one key alone: topicId when opened by post, commtId when
    // opened by a floor.
    EXPECT_FALSE(lastSent(kOne).contains("commtId"));
    EXPECT_EQ(lastSent(kOne).value("topicId").toInteger(), kThreadPost);
    const QJsonObject floors = lastSent(kFloors);
    EXPECT_EQ(floors.value("topicId").toInteger(), kThreadPost);
    EXPECT_FALSE(floors.contains("commtId"));
    EXPECT_EQ(floors.value("order").toString(), QStringLiteral("default"));
    EXPECT_EQ(floors.value("start").toInt(), 0);
    EXPECT_EQ(floors.value("num").toInt(), 6);

    ASSERT_TRUE(page->post());
    EXPECT_FALSE(page->topComment());
    EXPECT_EQ(ids(page), firstIds(6));
    // The total covers the whole thread, while the list so far holds only the first page.
    EXPECT_EQ(page->totalNum(), kThreadFloorCount);
    TableView* table = page->tableView()->tableView();
    EXPECT_EQ(table->numberOfRowsInSection(0), 6 + 2);
    auto* title = rowAs<VBPostTitleCell>(page, 0);
    ASSERT_TRUE(title);
    // The label's text puts twelve spaces before the title, so they belong to the comparison.
    EXPECT_EQ(title->titleLabel()->text(), QString(12, QLatin1Char(' ')) + page->post()->title);
    auto* first = rowAs<VBPost1stFloorCell>(page, 1);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->floorNumLabel()->text(), QStringLiteral(" 1楼"));
    EXPECT_EQ(first->posterNameLabel()->text(), QStringLiteral("球球"));

    // Floors carry the service's numbers; a deleted one is its placeholder,
    // 54 high.
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        TableViewCell* cell = row(page, i + 2);
        // The number comes from the floor's own data, not from its position in the list, so it
        // stays right whatever row the floor lands on.
        const QString number = QStringLiteral(" %1楼").arg(kFloorList.at(i).floor);
        if (kFloorList.at(i).deleted) {
            auto* gone = qobject_cast<VBPostDeleteCell*>(cell);
            ASSERT_TRUE(gone);
            EXPECT_EQ(gone->floorNumLabel()->text(), number);
            EXPECT_EQ(page->heightForRowAtIndexPath(table, IndexPath{0, i + 2}), 54);
        } else {
            auto* floor = qobject_cast<VBPostNot1stFloorCell*>(cell);
            ASSERT_TRUE(floor);
            EXPECT_EQ(floor->floorNumLabel()->text(), number);
            EXPECT_EQ(floor->floorNum(), kFloorList.at(i).floor);
        }
    }
}

TEST_F(ThreadTest, ByAFloorAloneItShowsAsTheTopCommentAndNotAgainAmongTheFirstSix)
{
    struct Case {
        const char* name;
        int index;         // of the floor opened for
        bool inFirstPage;  // removed from the first six entries
    };
    // Index 2 lies inside the first page of indices 0 to 5, index 6 is the first one beyond it.
    const Case cases[] = {{"third floor", 2, true}, {"seventh floor", 6, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 floorId = kFloorList.at(c.index).id;
        auto* page = open(QVariant(), floorId);
        for (const QString& path : {kOne, kFloors}) {
            EXPECT_FALSE(lastSent(path).contains("topicId")) << qPrintable(path);
            EXPECT_EQ(lastSent(path).value("commtId").toInteger(), floorId) << qPrintable(path);
        }
        ASSERT_TRUE(page->topComment());
        EXPECT_EQ(toInteger(page->topComment()->ID), floorId);
        QList<qint64> expected = firstIds(6);
        if (c.inFirstPage)
            expected.removeAll(floorId);
        EXPECT_EQ(ids(page), expected);
        // Title, first floor and top comment come before the list: 5 + 3 rows for the third floor,
        // 6 + 3 for the seventh.
        EXPECT_EQ(page->tableView()->tableView()->numberOfRowsInSection(0), expected.size() + 3);
        // (A scroll may ask for the next page itself: the list is read first.)
        auto* top = rowAs<VBPostNot1stFloorCell>(page, 2);
        ASSERT_TRUE(top);
        EXPECT_EQ(toInteger(top->comment()->ID), floorId);
        // Further down the top comment shows twice.
        page->tableNextPageLoadingAction();
        waitForFloors(page, count(kFloors));
        // The second page brings indices 6 to 11, so the seventh floor now appears in the list as
        // well. The third was dropped from the first page and does not come back.
        EXPECT_EQ(ids(page).count(floorId), c.inFirstPage ? 0 : 1);
        m_navi->popViewController(false);
    }
}

TEST_F(ThreadTest, PagesStartAfterTheFloorsReceived)
{
    struct Case {
        const char* name;
        QVariant postId;
        QVariant commentId;
        int pages;
        int held;
        int nextStart;
        bool allGotten;
    };
    const QVariant none;
    // Held and next start differ by the dropped top comment: the third floor leaves 5 of 6
    // entries, but the next page must start at 6, since a start at 5 would fetch the sixth floor
    // again.
    const Case cases[] = {
        {"a full first page less the top comment", none, kFloorList.at(2).id, 1, 5, 6, false},
        {"two pages less the top comment", none, kFloorList.at(2).id, 2, 11, 12, false},
        {"two full pages", kThreadPost, none, 2, 12, 12, false},
        {"a thread of four floors", fixture::groups_demo::kFirstPost + 6, none, 1, 4, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* page = open(c.postId, c.commentId);
        // Opening has already loaded the first page, so the loop asks only for the rest, and the
        // second page starts at 6.
        for (int p = 1; p < c.pages; ++p) {
            page->tableNextPageLoadingAction();
            waitForFloors(page, count(kFloors));
            EXPECT_EQ(lastSent(kFloors).value("start").toInt(), 6 * p);
        }
        EXPECT_EQ(page->comments().size(), c.held);
        EXPECT_EQ(page->nextPageStart(), c.nextStart);
        EXPECT_EQ(page->tableView()->isAllDataGotten(), c.allGotten);
        m_navi->popViewController(false);
    }
}

TEST_F(ThreadTest, TheMenusOrdersRefreshFromTheStartAndKeepTheTopComment)
{
    const qint64 topId = kFloorList.at(2).id;
    auto* page = open(QVariant(), topId);
    struct Case {
        void (VBPostDetailVC::*pick)();
        const char* title;
        const char* order;
        qreal triangleX;
    };
    // The names of the last two handlers do not tell their order: menuEssencePressed asks for the
    // owner's floors, menuNewPublishPressed for the default. The default comes last because the
    // page opens with it, so every pick changes the order. The triangle stands 10 further left
    // beside the shorter title.
    const Case cases[] = {{&VBPostDetailVC::menuLastReplyPressed, "最新发表", "latest", 72},
                          {&VBPostDetailVC::menuEssencePressed, "只看楼主", "owner", 72},
                          {&VBPostDetailVC::menuNewPublishPressed, "全部", "default", 62}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        page->titleButtonPressed();
        EXPECT_FALSE(page->menu()->isHidden());
        EXPECT_TRUE(page->titleButton()->isSelected());
        const int pages = count(kFloors);
        (page->*c.pick)();
        waitForFloors(page, pages + 1);
        EXPECT_EQ(lastSent(kFloors).value("order").toString(), QString::fromLatin1(c.order));
        EXPECT_EQ(lastSent(kFloors).value("start").toInt(), 0);
        EXPECT_EQ(page->itemType(), QString::fromLatin1(c.order));
        EXPECT_EQ(page->titleButton()->currentTitle(), QString::fromUtf8(c.title));
        EXPECT_FALSE(page->titleButton()->isSelected());
        EXPECT_TRUE(page->menu()->isHidden());
        EXPECT_EQ(page->triangleImageView()->x(), c.triangleX);
        ASSERT_TRUE(page->topComment());
        EXPECT_EQ(toInteger(page->topComment()->ID), topId);
        // The service's answer is rebuilt here in its own sequence: filter or reverse the whole
        // list, cut it to six, then drop the top comment. No seventh floor fills the gap. In the
        // latest order nothing is dropped, since the thread has at least twelve floors and index 2
        // is not among the last six.
        QList<Floor> listed;
        for (const Floor& f : kFloorList)
            if (QLatin1String(c.order) != QLatin1String("owner") || f.author == kThreadAuthor)
                listed << f;
        if (QLatin1String(c.order) == QLatin1String("latest"))
            std::reverse(listed.begin(), listed.end());
        QList<qint64> expected = idsOf(listed.mid(0, 6));
        expected.removeAll(topId);
        EXPECT_EQ(ids(page), expected);
    }
}

TEST_F(ThreadTest, ARefusedPostEndsTheRefreshUnfinishedAndKeepsTheRows)
{
    auto* page = open(kThreadPost);
    const QList<qint64> before = ids(page);
    struct Case {
        const char* name;
        fixture::Reply reply;
    };
    // The post's request fails in three ways: an error code, a success code whose data is a
    // number, and a lost connection.
    const Case cases[] = {{"refused", fixture::Reply::code(1, QStringLiteral("帖子不存在"))},
                          {"malformed", fixture::Reply::code(0, QString(), {{"data", 5}})},
                          {"failed", fixture::Reply::dropConnection()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service().enqueue(kOne, c.reply);
        const int ones = count(kOne);
        const int pages = count(kFloors);
        page->tableView()->refreshAnimated(false);
        ASSERT_TRUE(waitFor([&] { return count(kOne) == ones + 1 && idle(page); }));
        settle(page);
        // Floors are asked for only after the post has arrived, so a failed post must not lead to
        // a floors request.
        EXPECT_EQ(count(kFloors), pages);
        EXPECT_EQ(ids(page), before);
        EXPECT_TRUE(page->post());
        // A header left in its loading state would show a refresh that never ends.
        EXPECT_NE(page->tableView()->refreshHeaderView()->state(), BNHeaderView::Loading);
    }
}

TEST_F(ThreadTest, AFailedPageKeepsTheRowsAndIsAskedAgain)
{
    auto* page = open(kThreadPost);
    const QList<qint64> before = ids(page);
    // Both failures hit the same page, so the second turn also shows that the first left the page
    // able to ask again.
    for (const fixture::Reply& reply : {fixture::Reply::code(3, QStringLiteral("忙")), fixture::Reply::dropConnection()}) {
        service().enqueue(kFloors, reply);
        page->tableNextPageLoadingAction();
        waitForFloors(page, count(kFloors));
        EXPECT_EQ(ids(page), before);
        // The offset moves only with floors received; had it advanced, the retry would skip six
        // floors.
        EXPECT_EQ(page->nextPageStart(), 6);
        EXPECT_FALSE(page->tableView()->isLoading());
    }
    page->tableNextPageLoadingAction();
    waitForFloors(page, count(kFloors));
    EXPECT_EQ(lastSent(kFloors).value("start").toInt(), 6);
    // After two failures the list is the first twelve floors in order, with no gap and no repeats.
    EXPECT_EQ(ids(page), firstIds(12));
}

TEST_F(ThreadTest, TheQuestionThreadHasNoTitleRow)
{
    const QList<Floor> answers = questionFloors();
    struct Case {
        const char* name;
        QVariant postId;
        QVariant commentId;
        int floorRow;
    };
    // floorRow is where the listed floors begin. The question itself takes row 0, so they start at
    // row 1, or at row 2 when a top comment stands between.
    const Case cases[] = {{"by post", kQuestionPost, QVariant(), 1}, {"by a floor alone", QVariant(), answers.at(1).id, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* page = open<VBHelpOnlineDetailVC>(c.postId, c.commentId);
        TableView* table = page->tableView()->tableView();
        auto* question = rowAs<VBHelpOnlineFloorCell>(page, 0);
        ASSERT_TRUE(question);
        EXPECT_EQ(question->floorNumLabel()->text(), QStringLiteral(" 1楼"));
        EXPECT_EQ(page->floatView()->replyButton()->currentTitle(), QStringLiteral("知道的都来帮个忙吧~"));
        if (c.floorRow == 2) {
            auto* top = rowAs<VBPostNot1stFloorCell>(page, 1);
            ASSERT_TRUE(top);
            EXPECT_EQ(toInteger(top->comment()->ID), answers.at(1).id);
        }
        // Since floorRow is also the number of rows above the list, adding it to the floors held
        // gives the row count.
        EXPECT_EQ(table->numberOfRowsInSection(0), page->comments().size() + c.floorRow);
        auto* floor = rowAs<VBPostNot1stFloorCell>(page, c.floorRow);
        ASSERT_TRUE(floor);
        // This compares the comment object itself, so the cell must show the very entry the page
        // holds.
        EXPECT_EQ(floor->comment(), page->comments().first());
        m_navi->popViewController(false);
    }
}
