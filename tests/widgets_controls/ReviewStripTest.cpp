/*
 * Checks a black strip at the bottom edge of a picture that carries a mark and a short text. One
 * test pins its place and looks for three picture sizes; the other pins the rule for showing it,
 * both as the static marks and as the effect of showFor on a strip.
 */
#include "tests/widgets_controls/ControlsTestSupport.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "widgets/ReviewStrip.h"

using namespace platform;

class ReviewStripTest : public ControlsWindowTest {};

TEST_F(ReviewStripTest, LiesHiddenAlongThePicturesBottomWithTheMarkAndTheWordsWhereTheRowPutsThem)
{
    struct Case {
        QRectF picture;
        qreal markX;
        qreal radius;
    };
    const Case cases[] = {
        {{0, 0, 107, 107}, 28, 8},   // a wall grid square
        {{82, 40, 181, 181}, 63, 6}, // a following-feed picture
        {{10, 90, 280, 160}, 115, 6}, // a group post card
    };
    for (const Case& c : cases) {
        auto* picture = new ImageView(c.picture);
        m_window->addSubview(picture);
        auto* strip = new ReviewStrip(picture, c.markX, c.radius);
        SCOPED_TRACE(c.markX);
        EXPECT_EQ(strip->superview(), picture);
        // The strip is 25 high, so on a picture 107 high it starts at 82.
        EXPECT_EQ(strip->frame(), QRectF(0, c.picture.height() - 25, c.picture.width(), 25));
        EXPECT_TRUE(strip->isHidden());
        EXPECT_EQ(strip->cornerRadius(), c.radius);
        EXPECT_EQ(strip->backgroundColor(), Color::blackColor());
        ASSERT_EQ(strip->subviews().size(), 2);
        auto* mark = qobject_cast<ImageView*>(strip->subviews().at(0));
        auto* words = qobject_cast<Label*>(strip->subviews().at(1));
        ASSERT_TRUE(mark && words);
        EXPECT_EQ(mark->frame(), QRectF(c.markX, 5, 20, 15));
        EXPECT_FALSE(mark->image().isNull());
        // The words begin where the mark ends: 28 + 20 = 48 in the first case.
        EXPECT_EQ(words->frame(), QRectF(c.markX + 20, 2, 50, 20));
        EXPECT_EQ(words->text(), QStringLiteral("审核中"));
        EXPECT_EQ(words->font().pointSize(), 13);
        EXPECT_EQ(words->textColor(), QColor(0x36, 0xD0, 0xFC));

        // Takes the new height alone: 300 - 25 = 275, with the width unchanged.
        strip->keepAtBottomOf(300);
        EXPECT_EQ(strip->frame(), QRectF(0, 275, c.picture.width(), 25));
    }
}

TEST_F(ReviewStripTest, ShowsOnlyForAVideoWhoseStatusTheRowMarks)
{
    // Both conditions must hold, a video and a status in the list, so an empty list hides the
    // strip for any status.
    struct Case {
        bool video;
        int status;
        QList<int> statuses;
        bool shown;
    };
    const Case cases[] = {
        {true, 4, {4, 5}, true},   {true, 5, {4, 5}, true},  {true, 0, {4, 5}, false},
        {false, 4, {4, 5}, false}, {true, 5, {4}, false},    {true, 4, {4}, true},
        {true, 4, {}, false},
    };
    auto* picture = new ImageView(QRectF(0, 0, 100, 100));
    m_window->addSubview(picture);
    // One strip goes through all the cases in turn, so it also has to hide again after it was
    // shown, as from the second case to the third.
    auto* strip = new ReviewStrip(picture, 28);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.video << " " << c.status << " " << c.statuses.size());
        EXPECT_EQ(ReviewStrip::marks(c.video, c.status, c.statuses), c.shown);
        strip->showFor(c.video, c.status, c.statuses);
        EXPECT_EQ(strip->isHidden(), !c.shown);
    }
}
