// The following feed's row: what an item shows, the event mark at screen
// scale, reuse, and where each tap goes.
#include "core/session/CoreHooks.h"
#include "platform/ui/Image.h"
#include "tests/support/SessionTestSupport.h"
#include "tests/wall_tab/CellTestSupport.h"
#include "wall/feed/MyFriendCell.h"

#include <gtest/gtest.h>

using namespace platform;
using testing_support::waitFor;

namespace {

// One delegate call as the recorder saw it. The type starts at -1, outside the 0 to 4 that the
// tests expect, so an unfilled record can't pass for a real tap.
struct Sent {
    int type = -1;
    std::shared_ptr<LRMyfriend> item;
    IndexPath indexPath;
};

// Acts as the cell's delegate and keeps the calls in arrival order, so a test can check how many
// taps were reported, in which order and with what arguments. The tests reach it as m_recorder.
class FeedRecorder : public QObject, public MyFrienddelegate {
public:
    // The picture argument is left unnamed and dropped; these tests compare type, item and index
    // path.
    void myFriendCellTapActionWithType(int type, const std::shared_ptr<LRMyfriend>& item, const Image&,
                                       const IndexPath& indexPath) override
    {
        sent << Sent{type, item, indexPath};
    }
    QList<Sent> sent;
};

class FeedCellTest : public wall_cells::CellWindowTest<MyFriendCell, FeedRecorder> {
protected:
    void SetUp() override
    {
        CellWindowTest::SetUp();
        m_prompts = std::make_shared<testing_support::RecordingPrompts>();
        // Set before the cell is built and shown, so that prompts raised through the core hook
        // land in m_prompts, where the tests read and clear them.
        setCorePrompts(m_prompts);
        show(new MyFriendCell(QStringLiteral("TableSampleIdentifier")), MyFriendCell::kRowHeight);
    }
    void TearDown() override
    {
        CellWindowTest::TearDown();
        // The hook is not part of the fixture, so it is cleared here; otherwise this test's
        // recorder would stay installed after the test ends.
        setCorePrompts(nullptr);
    }
    // Builds a filled item with no picInfo and no eventIcon; tests that need a description or an
    // event mark set it before configuring the cell. Each call returns a new object, so a change
    // to one item doesn't carry into another.
    std::shared_ptr<LRMyfriend> item(const QString& type = QStringLiteral("pic"), int status = 0)
    {
        auto f = std::make_shared<LRMyfriend>();
        f->friendId = 77;
        f->friendName = QStringLiteral("豆豆");
        f->friendIcon = wall_cells::picture(baseUrl(), 8, 8, QStringLiteral("head"));
        f->smallPath = wall_cells::picture(baseUrl(), 10, 10, QStringLiteral("small"));
        f->strCreateTime = QStringLiteral("12:30");
        f->itemType = type;
        f->status = status;
        return f;
    }

    std::shared_ptr<testing_support::RecordingPrompts> m_prompts;
};

TEST_F(FeedCellTest, PlayMarkAndReviewBadgeByItemTypeAndStatus)
{
    struct Case {
        const char* type;
        int status;
        bool play;
        bool review;
    };
    // The review badge needs both a video and status 4: a picture with status 4 gets neither mark,
    // and a video with status 5 or 0 gets the play mark alone.
    const Case cases[] = {{"pic", 4, false, false}, {"gif", 4, false, false}, {"video", 4, true, true},
                          {"video", 5, true, false}, {"video", 0, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.status));
        // A video with status 4 shows both marks, so the next configuration has to hide them
        // itself; a missing reset would show up as a leftover mark.
        m_cell->configWithMyFriends(item(QStringLiteral("video"), 4), IndexPath::forRow(0, 0));
        m_cell->configWithMyFriends(item(QString::fromLatin1(c.type), c.status), IndexPath::forRow(0, 0));
        EXPECT_EQ(!m_cell->playIcon()->isHidden(), c.play);
        EXPECT_EQ(!m_cell->reviewBadge()->isHidden(), c.review);
    }
}

TEST_F(FeedCellTest, EventMarkOfSixtyByThirtyPixelsIsThirtyByFifteenPointsInThePicturesCorner)
{
    auto f = item();
    f->eventIcon = wall_cells::picture(baseUrl(), 60, 30, QStringLiteral("event"));
    m_cell->configWithMyFriends(f, IndexPath::forRow(0, 0));
    // The mark appears once its picture has loaded, so its frame is read after this wait; ASSERT
    // ends the test here if it doesn't come.
    ASSERT_TRUE(waitFor([&] { return !m_cell->eventIV()->isHidden(); }));
    // 60 by 30 pixels at two pixels per point gives 30 by 15 points.
    EXPECT_EQ(m_cell->eventIV()->frame().size(), QSizeF(30, 15));
    // Half the width is 15, so the mark starts at x = 0; half the height, 7.5, below 173.5 puts
    // its bottom edge at y = 181.
    EXPECT_EQ(m_cell->eventIV()->frame().center(), QPointF(15, 173.5));
}

TEST_F(FeedCellTest, AReusedRowShowsNothingOfTheEarlierRow)
{
    auto first = item(QStringLiteral("video"), 4);
    // The delay keeps this load running when the cell is configured again, so its result comes
    // while the row belongs to another item.
    first->eventIcon = wall_cells::picture(baseUrl(), 60, 30, QStringLiteral("late"), 700);
    first->picInfo = QStringLiteral("第一行");
    m_cell->configWithMyFriends(first, IndexPath::forRow(0, 0));

    auto bare = std::make_shared<LRMyfriend>();
    m_cell->configWithMyFriends(bare, IndexPath::forRow(1, 0));
    // Outlasts the delay of 700, so a late result has had its chance to arrive before the checks.
    testing_support::spin(1200);
    EXPECT_TRUE(m_cell->eventIV()->isHidden());
    EXPECT_TRUE(m_cell->playIcon()->isHidden());
    EXPECT_TRUE(m_cell->reviewBadge()->isHidden());
    EXPECT_EQ(m_cell->picView()->image(), Image::named(QStringLiteral("commonDefaultBaseImg@2x.png")));
    EXPECT_EQ(m_cell->headView()->image(), Image::named(QStringLiteral("commonHeadDefaultView@2x.png")));
    EXPECT_TRUE(m_cell->arrowButton()->isHidden());
    EXPECT_TRUE(m_cell->desText()->emojiString().isEmpty());
    EXPECT_TRUE(m_cell->nameLabel()->text().isEmpty());
    EXPECT_TRUE(m_cell->timeLabel()->text().isEmpty());
}

TEST_F(FeedCellTest, ADescriptionShowsTheArrowAndTheLine)
{
    auto f = item();
    f->picInfo = QStringLiteral("今天散步啦\n第二行不显示");
    m_cell->configWithMyFriends(f, IndexPath::forRow(0, 0));
    EXPECT_FALSE(m_cell->arrowButton()->isHidden());
    // The text keeps its line break and second line; holding the display to one line is left to
    // the clipping checked next.
    EXPECT_EQ(m_cell->desText()->emojiString(), f->picInfo);
    EXPECT_TRUE(m_cell->desLabel()->clipsToBounds());
    EXPECT_EQ(m_cell->nameLabel()->text(), QStringLiteral("豆豆"));
    EXPECT_EQ(m_cell->timeLabel()->text(), QStringLiteral("12:30"));
}

TEST_F(FeedCellTest, HeadPictureAndArrowTapsSendTheirTypesWithItemAndIndexPath)
{
    auto f = item();
    f->picInfo = QStringLiteral("有描述");
    m_cell->configWithMyFriends(f, IndexPath::forRow(3, 2));
    wall_cells::tap(m_cell->headView());
    wall_cells::tap(m_cell->picView());
    wall_cells::tap(m_cell->arrowButton());
    ASSERT_EQ(m_recorder.sent.size(), 3);
    EXPECT_EQ(m_recorder.sent.at(0).type, 0);
    EXPECT_EQ(m_recorder.sent.at(1).type, 1);
    // The arrow shares type 1 with the picture, so a delegate can't tell these two taps apart by
    // type.
    EXPECT_EQ(m_recorder.sent.at(2).type, 1);
    for (const Sent& s : std::as_const(m_recorder.sent)) {
        // Comparing shared pointers compares addresses, so the delegate must get the very item
        // that was configured, not an equal copy.
        EXPECT_EQ(s.item, f);
        EXPECT_EQ(s.indexPath, IndexPath::forRow(3, 2));
    }
}

TEST_F(FeedCellTest, PraiseIsSentOncePerKindAndAGivenKindOnlyPrompts)
{
    // Member function pointers let one loop body serve the three kinds; (m_cell->*c.button)()
    // calls the chosen getter on the cell.
    struct Case {
        Button* (MyFriendCell::*button)() const;
        ImageView* (MyFriendCell::*picture)() const;
        const char* given;
        int type;
    };
    const Case cases[] = {
        {&MyFriendCell::mengButton, &MyFriendCell::mengIV, "pbFriendCuteHighlighted@2x.png", 2},
        {&MyFriendCell::shuaiButton, &MyFriendCell::shuaiIV, "pbFriendHandsomeHighlighted@2x.png", 3},
        {&MyFriendCell::xihuanButton, &MyFriendCell::xihuanIV, "pbFriendPraiseHighlighted@2x.png", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        m_recorder.sent.clear();
        m_prompts->shown.clear();
        // The new item carries no praise, so the highlighted picture checked after the tap must
        // come from the tap itself.
        m_cell->configWithMyFriends(item(), IndexPath::forRow(0, 0));
        ImageView* picture = (m_cell->*c.picture)();
        EXPECT_NE(picture->image(), Image::named(QString::fromLatin1(c.given)));

        wall_cells::tap((m_cell->*c.button)());
        EXPECT_EQ(picture->image(), Image::named(QString::fromLatin1(c.given)));
        ASSERT_EQ(m_recorder.sent.size(), 1);
        EXPECT_EQ(m_recorder.sent.at(0).type, c.type);
        EXPECT_TRUE(m_prompts->shown.isEmpty());

        // Again before the next configuration: only the prompt.
        wall_cells::tap((m_cell->*c.button)());
        EXPECT_EQ(m_recorder.sent.size(), 1);
        EXPECT_EQ(m_prompts->shown, QStringList{QStringLiteral("text:夸过我啦~")});
    }

    // A kind the item already carries: the prompt, nothing sent.
    m_recorder.sent.clear();
    m_prompts->shown.clear();
    auto given = item();
    // This field marks the shuai kind as given: the highlighted picture is there straight after
    // configuration, before a tap.
    given->alreadyDashing = 1;
    m_cell->configWithMyFriends(given, IndexPath::forRow(0, 0));
    EXPECT_EQ(m_cell->shuaiIV()->image(), Image::named(QStringLiteral("pbFriendHandsomeHighlighted@2x.png")));
    wall_cells::tap(m_cell->shuaiButton());
    EXPECT_TRUE(m_recorder.sent.isEmpty());
    EXPECT_EQ(m_prompts->shown, QStringList{QStringLiteral("text:夸过我啦~")});
}

} // namespace
