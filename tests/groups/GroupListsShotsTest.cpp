// The members and the album drawn at both screen heights (kept as pictures
// with BOBOWO_SHOTS_DIR set): rows 69 high with their marks, rows of three
// squares with the play mark and the review strip.
#include "tests/groups/GroupListsTestSupport.h"
#include "tests/support/ShotSupport.h"

using namespace platform;
using namespace group_lists_test;
using testing_support::keptShot;
using testing_support::shotPixel;

namespace {

class GroupListsShotsTest : public GroupListsTest, public testing::WithParamInterface<qreal> {
protected:
    qreal screenHeight() const override { return GetParam(); }
    QImage shot(BNPullTableView* list, const QString& name)
    {
        testing_support::spin(400); // pictures from the service
        list->tableView()->layoutVisibleRows();
        testing_support::spin(50);
        return keptShot(m_window.get(), name, int(screenHeight()));
    }
    static QPointF centreOf(View* v) { return v->convertPointToView(v->bounds().center(), nullptr); }
};

} // namespace

TEST_P(GroupListsShotsTest, MembersAndAlbum)
{
    logIn(kOwnAuthor);
    auto* members = openList<VBGroupMemberVC>();
    waitForMembers(members, 1);
    auto* lord = listRow<VBGroupMemberTableCell>(members->tableView(), 0);
    QImage image = shot(members->tableView(), QStringLiteral("group-members"));
    // The list fills the screen below the bar, the lord's mark beside the name.
    EXPECT_NEAR(members->tableView()->convertRectToView(members->tableView()->bounds(), nullptr).bottom(),
                screenHeight(), 1);
    ASSERT_TRUE(lord);
    const QPointF mark = centreOf(lord->groupLordTagImage());
    EXPECT_GT(mark.y(), 64); // below the bar
    EXPECT_GT(mark.x(), centreOf(lord->nameLab()).x());
    const QColor markColour = shotPixel(image, mark.x() - 13, mark.y());
    EXPECT_GT(markColour.red(), 200);
    EXPECT_LT(markColour.blue(), 120);
    EXPECT_LT(centreOf(lord->poboButton()).x(), 320);

    m_navi->popViewController(false);
    auto* album = openList<VBGroupPictureVC>();
    waitForPics(album, 1);
    auto* first = listRow<AlbumPhotosCell>(album->tableView(), 0);
    image = shot(album->tableView(), QStringLiteral("group-album"));
    ASSERT_TRUE(first);
    // The review strip of the video under review, in black, at the square's foot.
    View* strip = first->slots().at(kAlbumInReview).review;
    const QRectF stripRect = strip->convertRectToView(strip->bounds(), nullptr);
    EXPECT_EQ(stripRect.width(), 107);
    EXPECT_GT(stripRect.top(), 64);
    const QColor stripColour = shotPixel(image, stripRect.left() + 10, stripRect.center().y());
    EXPECT_LT(stripColour.red() + stripColour.green() + stripColour.blue(), 60);
}

INSTANTIATE_TEST_SUITE_P(Heights, GroupListsShotsTest, testing::Values(568.0, 480.0),
                         [](const auto& info) { return std::to_string(int(info.param)); });
