// The pages at both screen heights: what lies where once their lists came.
#include "accounts/messages/MessageController.h"
#include "accounts/social/AddFreindsVC.h"
#include "accounts/social/HisFriendAndFansVC.h"
#include "accounts/social/MyFriendsOrFansVC.h"
#include "tests/accounts_social/SocialTestSupport.h"

using namespace platform;
using testing_support::waitFor;

// The parameter is the screen height in points, so each test below runs twice, at 568 and at 480.
// The height also ends up in the picture names through suffix(), which keeps the two runs from
// overwriting each other's files.
class ScreenHeights : public SocialPageTest, public ::testing::WithParamInterface<int> {
protected:
    QString suffix() const { return QStringLiteral("-%1").arg(GetParam()); }
    void SetUp() override
    {
        SocialPageTest::SetUp();
        logIn();
        // DataCenter is a singleton, so its unread count would outlive a test. Starting from 0
        // means the 7 expected in the message centre has to arrive with the replies.
        DataCenter::singleton().setUnreadNormalMsgNum(0);
    }
};

TEST_P(ScreenHeights, MessageCentreSegmentsWithTheirBadges)
{
    const qreal h = GetParam();
    auto* page = new MessageController;
    push(page, h);
    EXPECT_EQ(page->tableView()->frame(), QRectF(0, 40, 320, DataCenter::appSize().height() - 20));
    const char* names[] = {"messages", "comments", "notices"};
    for (int segment = 0; segment < 3; ++segment) {
        page->segment()->setSelectedSegmentIndex(segment);
        // The handler is called directly, so the test does not depend on the control reporting a
        // selection made from code.
        page->segmentChange();
        // Both conditions matter: rows alone could still belong to the segment before, and a
        // finished request alone could have brought nothing.
        ASSERT_TRUE(waitFor([&] { return !page->messageRequest() && !page->messageArray().isEmpty(); }));
        testing_support::spin(400); // the pictures
        // The demo member's unread counts: 7 praise, 12 comments, 1 notice.
        EXPECT_EQ(page->unreadNormalMsgCountLabel()->text(), QStringLiteral("7"));
        EXPECT_EQ(page->unreadCommentMsgCountLabel()->text(), QStringLiteral("12"));
        EXPECT_EQ(page->unreadSystemMsgCountLabel()->text(), QStringLiteral("1"));
        // The first row starts under the segment strip.
        const QRectF first = page->tableView()->tableView()->rectForRowAtIndexPath(IndexPath::forRow(0, 0));
        const QPointF onScreen = page->tableView()->tableView()->convertPointToView(first.topLeft(), page->view());
        // In the page's coordinates the table starts at 40, so 104 puts the first row 64 points
        // below the table's own top edge.
        EXPECT_EQ(onScreen.y(), 104);
        shot(QString::fromLatin1(names[segment]) + suffix());
    }
}

TEST_P(ScreenHeights, AddFriendsWithAndWithoutResults)
{
    auto* page = push(new AddFreindsVC, GetParam());
    ASSERT_TRUE(waitFor([&] { return page->superFriendsArray().size() == 10; }));
    testing_support::spin(400);
    EXPECT_EQ(page->addFriendsTableView()->frame(), page->view()->bounds());
    EXPECT_EQ(page->addFriendsTableView()->rectForHeaderInSection(0).height(), 40);
    shot(QStringLiteral("add-friends") + suffix());
    page->searchFriendsBar()->setText(QStringLiteral("豆豆"));
    page->doSearch();
    ASSERT_TRUE(waitFor([&] { return page->currentCellIndex() == 1; }));
    testing_support::spin(400);
    shot(QStringLiteral("add-friends-results") + suffix());
    // This search runs on the page that still shows the results for the first one, so it also
    // covers going from results to none: the table has to hide once the no-data view exists.
    page->searchFriendsBar()->setText(QStringLiteral("无此人"));
    page->doSearch();
    ASSERT_TRUE(waitFor([&] { return page->searchNodataView() != nullptr; }));
    EXPECT_TRUE(page->addFriendsTableView()->isHidden());
    shot(QStringLiteral("add-friends-none") + suffix());
}

TEST_P(ScreenHeights, BothMemberLists)
{
    auto* own = new MyFriendsOrFansVC;
    own->setContentType(1);
    push(own, GetParam());
    ASSERT_TRUE(waitFor([&] { return own->array().size() == 12; }));
    testing_support::spin(400);
    EXPECT_EQ(own->searchBar()->frame(), QRectF(0, 64, 320, 44));
    // The height follows the page's view, not the screen: a view 568 high gives a table of 524.
    EXPECT_EQ(own->tableView()->frame(), QRectF(0, 44, 320, own->view()->height() - 44));
    shot(QStringLiteral("my-friends") + suffix());

    // push() builds a new navigation stack each time, so this page does not lie on top of the
    // first list, and `own` is not used after this point.
    auto* his = new HisFriendAndFansVC;
    his->setHisId(qint64(1002));
    his->setNvTitle(QStringLiteral("TA的粉丝"));
    push(his, GetParam());
    ASSERT_TRUE(waitFor([&] { return his->array().size() == 12; }));
    testing_support::spin(400);
    shot(QStringLiteral("his-fans") + suffix());
}

INSTANTIATE_TEST_SUITE_P(Heights, ScreenHeights, ::testing::Values(568, 480));
