// The group album: rows of three from pages of eighteen, the review marks of
// status 4 and 5 and their prompt, the thread opened at a post or a reply,
// and a pull that replaces the whole album.
#include "tests/groups/GroupListsTestSupport.h"

#include <QJsonArray>

using namespace platform;
using namespace group_lists_test;
using testing_support::waitFor;

namespace {

// The prefix belongs to the way the test's prompt recorder notes a text prompt; it is not part of
// what the user reads.
const QString kReviewPrompt = QStringLiteral("text:视频正在审核中\n请稍后刷新");

// The record's id is ten times its item id, 90010 for item 9001, so that code taking one for the
// other gets a wrong number.
QJsonObject albumItem(qint64 item)
{
    return {{"id", item * 10}, {"itemid", item}, {"smallpath", QString()}, {"itemtype", "pic"}, {"ptype", 1}};
}

} // namespace

// Rows are the item count divided by three, rounded up: 18 items fill six rows, and the nineteenth
// opens a seventh.
TEST_F(GroupListsTest, NineteenItemsMakeSevenRowsTheLastWithOneSquare)
{
    auto* page = openList<VBGroupPictureVC>();
    EXPECT_EQ(page->navigationItem()->title(), QStringLiteral("相册"));
    waitForPics(page, 1);
    EXPECT_EQ(startAndNum(kPics, 1), qMakePair(0, 18));
    ASSERT_EQ(page->photoInfos().size(), 18);
    EXPECT_EQ(page->tableView()->tableView()->numberOfRowsInSection(0), 6);

    // A failed next page keeps the album and is asked again from 18.
    service().enqueue(kPics, fixture::Reply::dropConnection());
    // Type 2 asks for the next page, starting at the number of items held. The failed call adds
    // none, so the request after it starts at 18 too.
    page->requestActionWithType(2);
    waitForPics(page, 2);
    EXPECT_EQ(startAndNum(kPics, 2), qMakePair(18, 18));
    EXPECT_EQ(page->photoInfos().size(), 18);

    // One item where eighteen were asked for: the short page is what ends the list.
    service().enqueue(kPics, fixture::Reply::code(0, QString(), {{"data", QJsonObject{{"list", QJsonArray{albumItem(9001)}}}}}));
    page->requestActionWithType(2);
    waitForPics(page, 3);
    EXPECT_EQ(startAndNum(kPics, 3), qMakePair(18, 18));
    ASSERT_EQ(page->photoInfos().size(), 19);
    EXPECT_TRUE(page->tableView()->isAllDataGotten());
    EXPECT_EQ(page->tableView()->tableView()->numberOfRowsInSection(0), 7);
    auto* last = listRow<AlbumPhotosCell>(page->tableView(), 6);
    ASSERT_TRUE(last);
    EXPECT_EQ(page->tableView()->tableView()->rectForRowAtIndexPath(IndexPath{0, 6}).height(), 107);
    // A cell has three slots however few items its row holds. Row 6 has only the nineteenth item,
    // so the other two must be hidden; the row keeps its full height.
    EXPECT_FALSE(last->slots().at(0).imageView->isHidden());
    EXPECT_TRUE(last->slots().at(1).imageView->isHidden());
    EXPECT_TRUE(last->slots().at(2).imageView->isHidden());
    EXPECT_EQ(last->slots().at(0).imageView->frame(), QRectF(0, 0, 107, 107));
}

TEST_F(GroupListsTest, AlbumReviewMarksPromptsAndThreadsByPictureType)
{
    auto* page = openList<VBGroupPictureVC>();
    waitForPics(page, 1);
    auto* first = listRow<AlbumPhotosCell>(page->tableView(), 0);
    auto* second = listRow<AlbumPhotosCell>(page->tableView(), 1);
    ASSERT_TRUE(first && second);
    // References into both rows are compared below, which means nothing if both are the same cell.
    ASSERT_NE(first, second);
    // Status 4: play mark and strip; status 5: the play mark alone; a taken video: the play mark.
    const AlbumPhotosCell::Slot& inReview = first->slots().at(kAlbumInReview);
    EXPECT_FALSE(inReview.playIconIV->isHidden());
    EXPECT_FALSE(inReview.review->isHidden());
    const AlbumPhotosCell::Slot& five = first->slots().at(kAlbumStatusFive);
    EXPECT_FALSE(five.playIconIV->isHidden());
    EXPECT_TRUE(five.review->isHidden());
    // The constant counts through the whole album, so the three squares of row 0 come off: index
    // 4, say, would be slot 1 of row 1.
    const AlbumPhotosCell::Slot& video = second->slots().at(kAlbumVideo - 3);
    EXPECT_FALSE(video.playIconIV->isHidden());
    EXPECT_TRUE(video.review->isHidden());
    EXPECT_TRUE(first->slots().at(0).playIconIV->isHidden());

    struct Case {
        const char* name;
        int row;
        int slot;
        const char* property; // null: nothing opens
        qint64 id;
    };
    // A picture from a post opens the thread by postID, one from a reply by commentID. The two
    // items under review open nothing and only show the prompt.
    const Case cases[] = {
        {"status 4", 0, kAlbumInReview, nullptr, 0},
        {"status 5", 0, kAlbumStatusFive, nullptr, 0},
        {"a post's picture", 0, 0, "postID", kFirstAlbumPost},
        {"a floor's picture", 1, 0, "commentID", kFirstAlbumPost * 100 + 2},
        {"a post's video", 1, kAlbumVideo - 3, "postID", kFirstAlbumPost + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_prompts->shown.clear();
        // Fetched for each case, as the page may have been covered and shown again since the last
        // one.
        auto* row = listRow<AlbumPhotosCell>(page->tableView(), c.row);
        ASSERT_TRUE(row);
        tap(row->slots().at(c.slot).imageView);
        if (!c.property) {
            EXPECT_EQ(m_prompts->shown, QStringList{kReviewPrompt});
            // Gives a screen opened by mistake time to appear before the page is checked to be
            // still on top.
            testing_support::spin(50);
            EXPECT_EQ(top(), page);
            continue;
        }
        ASSERT_TRUE(waitFor([&] { return top() != page && !m_navi->isTransitioning(); }));
        EXPECT_TRUE(m_prompts->shown.isEmpty());
        EXPECT_TRUE(ScreenRegistry::isExactly(top(), "VBPostDetailVC"));
        EXPECT_EQ(toInteger(top()->property(c.property)), c.id);
        // Exactly one of the two ids may be set. QObject::property gives an invalid value for a
        // name that was never set.
        const char* other = QLatin1String(c.property) == QLatin1String("postID") ? "commentID" : "postID";
        EXPECT_FALSE(top()->property(other).isValid());
        EXPECT_FALSE(top()->property("postImage").value<QImage>().isNull());
        m_navi->popToViewController(page, false);
    }
}

// Fourteen rows mean 40 to 42 items, so the third page brings only 4 to 6 and ends the list. The
// pull has to undo that as well as the items.
TEST_F(GroupListsTest, APullReplacesTheWholeAlbumWithTheFirstPage)
{
    auto* page = openList<VBGroupPictureVC>();
    waitForPics(page, 1);
    page->requestActionWithType(2);
    waitForPics(page, 2);
    page->requestActionWithType(2);
    waitForPics(page, 3);
    EXPECT_EQ(startAndNum(kPics, 3), qMakePair(36, 18));
    ASSERT_EQ(page->photoInfos().size(), kAlbumCount);
    EXPECT_EQ(page->tableView()->tableView()->numberOfRowsInSection(0), 14);
    EXPECT_TRUE(page->tableView()->isAllDataGotten());

    page->BNPullTableViewDidTriggerRefreshment();
    waitForPics(page, 4);
    EXPECT_EQ(startAndNum(kPics, 4), qMakePair(0, 18));
    // Eighteen, not the old album with eighteen more: the first page takes the place of everything
    // held.
    ASSERT_EQ(page->photoInfos().size(), 18);
    EXPECT_EQ(toInteger(page->photoInfos().first()->itemID), kFirstAlbumPost);
    EXPECT_EQ(page->tableView()->tableView()->numberOfRowsInSection(0), 6);
    // The end mark is taken back too, since there are further pages to load again after the pull.
    EXPECT_FALSE(page->tableView()->isAllDataGotten());
}
