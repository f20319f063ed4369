// The album row: slots, marks by item type and status, event marks at the
// slot's corner in screen pixels, reuse, late and failed loads, and taps.
#include "platform/ui/Image.h"
#include "tests/wall_tab/CellTestSupport.h"
#include "wall/plaza/AlbumPhotosCell.h"

#include <gtest/gtest.h>

using namespace platform;
using testing_support::waitFor;

namespace {

// One report from the cell to its delegate. The picture is reduced to whether there was one, which
// is all the tests compare.
struct Tap {
    qint64 id;
    int status;
    bool hasImage;
    int pictureType;
};

// Stores the reports in the order they come, so a test can check the sequence and, by the count,
// that a press was not reported.
class Recorder : public QObject, public AlbumPhotosCellDelegate {
public:
    void albumPhotosCellImageViewPressedWithContentID(qint64 id, int pictureType, const Image& image,
                                                      int status) override
    {
        // The field order of Tap differs from the parameter order of the callback. Status and
        // picture type are both int, so a swap here would compile without a word.
        taps << Tap{id, status, !image.isNull(), pictureType};
    }
    QList<Tap> taps;
};

class AlbumPhotosCellTest : public wall_cells::CellWindowTest<AlbumPhotosCell, Recorder> {
protected:
    void SetUp() override
    {
        CellWindowTest::SetUp();
        show(new AlbumPhotosCell, 107);
    }
    // Builds one item as the album reply carries it, with a picture name of its own per id. The
    // "event" key is added only for a given badge, so items without one lack the key altogether.
    QVariantMap item(qint64 id, const QString& type, int status, const QString& badge = QString())
    {
        QVariantMap m{{"picId", id},
                      {"smallPath", wall_cells::picture(baseUrl(), 60, 60, QStringLiteral("t%1").arg(id))},
                      {"itemtype", type},
                      {"status", status}};
        if (!badge.isEmpty())
            m.insert("event", QVariantMap{{"icon", badge}});
        return m;
    }
    const AlbumPhotosCell::Slot& slot(int i) const { return m_cell->slots().at(i); }
};

} // namespace

TEST_F(AlbumPhotosCellTest, SlotsOfAThirdOfTheScreen)
{
    EXPECT_EQ(m_cell->reuseIdentifier(), QStringLiteral("RecentBrowseTableCell"));
    // One item is enough for all three slots to be made; the second argument sets the number of
    // columns.
    m_cell->configWithContent({item(1, "pic", 0)}, 3);
    EXPECT_EQ(m_cell->picHeight(), 107);
    ASSERT_EQ(m_cell->slots().size(), 3);
    for (int i = 0; i < 3; ++i) {
        // Slots stand side by side, the third at x = 2 * 107 = 214. The marks have the same frame
        // in every slot, so they are placed relative to the slot: the play icon is centred, (107 -
        // 37) / 2 = 35, and the strip lies along the bottom, 107 - 25 = 82.
        EXPECT_EQ(slot(i).imageView->frame(), QRectF(i * 107, 0, 107, 107));
        EXPECT_EQ(slot(i).playIconIV->frame(), QRectF(35, 35, 37, 37));
        EXPECT_EQ(slot(i).review->frame(), QRectF(0, 82, 107, 25));
    }
    // Later rows refill the same slots.
    m_cell->configWithContent({item(2, "pic", 0), item(3, "pic", 0)}, 3);
    // Slots added anew on each call would make six here.
    EXPECT_EQ(m_cell->slots().size(), 3);
}

// An item's type and status with the marks expected for them.
struct MarkCase {
    const char* type;
    int status;
    bool play;
    bool review;
};

class AlbumMarks : public AlbumPhotosCellTest, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(AlbumMarks, ByItemTypeAndStatus)
{
    const MarkCase c = GetParam();
    // The row showed a video under review before.
    m_cell->configWithContent({item(9, "video", 4)}, 3);
    // Both marks are on in slot 0 before this call, so the cases that expect false prove that the
    // marks are taken off, not just that they start hidden.
    m_cell->configWithContent({item(1, QString::fromLatin1(c.type), c.status)}, 3);
    EXPECT_EQ(!slot(0).playIconIV->isHidden(), c.play);
    EXPECT_EQ(!slot(0).review->isHidden(), c.review);
}

// The review strip needs both a video and status 4 or 5: a picture with 5 or a gif with 4 stays
// without it.
INSTANTIATE_TEST_SUITE_P(Table, AlbumMarks,
                         ::testing::Values(MarkCase{"video", 0, true, false}, MarkCase{"video", 4, true, true},
                                           MarkCase{"video", 5, true, true}, MarkCase{"pic", 5, false, false},
                                           MarkCase{"gif", 4, false, false}, MarkCase{"pic", 0, false, false}),
                         [](const auto& info) {
                             return std::string(info.param.type) + std::to_string(info.param.status);
                         });

TEST_F(AlbumPhotosCellTest, EventMarkSitsAtTheCornerInScreenPixels)
{
    m_cell->configWithContent({item(1, "pic", 0, wall_cells::picture(baseUrl(), 60, 30, "badge"))}, 3);
    ImageView* mark = slot(0).eventIV;
    // The badge stays hidden until its picture has loaded, and its frame depends on the picture's
    // size, so the frame is read only after this wait.
    ASSERT_TRUE(waitFor([&] { return !mark->isHidden(); }));
    // The 60 by 30 pixel badge takes 30 by 15 points, two pixels to a point, with its lower edge
    // on the slot's: y = 107 - 15 = 92.
    EXPECT_EQ(mark->frame(), QRectF(0, 107 - 15, 30, 15));
}

TEST_F(AlbumPhotosCellTest, AReusedRowShowsNothingOfTheEarlierRow)
{
    // The earlier row's badge is slow; the new row has none.
    m_cell->configWithContent({item(1, "pic", 0, wall_cells::picture(baseUrl(), 60, 30, "late", 400)),
                               item(2, "pic", 0), item(3, "pic", 0)}, 3);
    m_cell->configWithContent({item(4, "pic", 0)}, 3);
    // Waits longer than the 400 by which the first row's badge is held back, so that picture has
    // had time to arrive and must have been dropped.
    testing_support::spin(700);
    EXPECT_TRUE(slot(0).eventIV->isHidden());
    EXPECT_TRUE(slot(0).eventIV->image().isNull());
    EXPECT_FALSE(slot(0).imageView->isHidden());
    // The earlier row filled these slots, and the new row has only one item.
    EXPECT_TRUE(slot(1).imageView->isHidden());
    EXPECT_TRUE(slot(2).imageView->isHidden());

    // A failed badge stays hidden; an empty thumbnail address shows the placeholder.
    QVariantMap bare = item(5, "pic", 0, baseUrl() + QStringLiteral("/pics/broken-x.png"));
    bare.insert("smallPath", QString());
    m_cell->configWithContent({bare}, 3);
    testing_support::spin(400);
    EXPECT_TRUE(slot(0).eventIV->isHidden());
    EXPECT_EQ(slot(0).imageView->image().size(), Image::named(QStringLiteral("starDefaultImage")).size());
    // Two null images would also have equal sizes, so the comparison above needs this check to
    // mean anything.
    EXPECT_FALSE(slot(0).imageView->image().isNull());
}

TEST_F(AlbumPhotosCellTest, TapsReportTheItemOnlyForFilledSlots)
{
    QVariantMap textId = item(0, "video", 5);
    // The id comes as text here and must still be reported as the number 6003.
    textId.insert("picId", "6003");
    m_cell->configWithContent({item(6001, "pic", 0), textId}, 3);
    wall_cells::tap(slot(1).imageView);
    // Slot 2 has no item, so this press must leave no report; the count of two below relies on it.
    m_cell->imageViewPressed(2);
    m_cell->imageViewPressed(0);
    ASSERT_EQ(m_recorder.taps.size(), 2);
    EXPECT_EQ(m_recorder.taps[0].id, 6003);
    EXPECT_EQ(m_recorder.taps[0].status, 5);
    EXPECT_TRUE(m_recorder.taps[0].hasImage);
    EXPECT_EQ(m_recorder.taps[1].id, 6001);
    EXPECT_EQ(m_recorder.taps[1].status, 0);
}

// The group album shows the strip for status 4 alone and reports where each
// item sits (a post or a reply).
TEST_F(AlbumPhotosCellTest, ReviewStatesAndPictureTypeComeFromTheList)
{
    // Replaces the default set, under which status 5 shows the strip too. It is set before the row
    // is filled, as the strip is decided from it.
    m_cell->setReviewStatuses({4});
    QVariantMap inPost = item(7001, "video", 4);
    inPost.insert("pictureType", 1);
    QVariantMap inReply = item(7002, "video", 5);
    inReply.insert("pictureType", 2);
    m_cell->configWithContent({inPost, inReply, item(7003, "pic", 0)}, 3);
    EXPECT_FALSE(slot(0).review->isHidden());
    // The set affects the strip alone: a video with status 5 keeps its play icon.
    EXPECT_FALSE(slot(1).playIconIV->isHidden());
    EXPECT_TRUE(slot(1).review->isHidden());
    for (int i = 0; i < 3; ++i)
        m_cell->imageViewPressed(i);
    ASSERT_EQ(m_recorder.taps.size(), 3);
    EXPECT_EQ(m_recorder.taps[0].pictureType, 1);
    EXPECT_EQ(m_recorder.taps[1].pictureType, 2);
    EXPECT_EQ(m_recorder.taps[1].status, 5);
    // An item without a "pictureType" reports 0.
    EXPECT_EQ(m_recorder.taps[2].pictureType, 0);
}
