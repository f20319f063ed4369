// The thread's cells: the title's blanks, badges, cut and tag; the media
// height rule at both screen sizes; the review strips; the quote; a measured
// height equal to the drawn one; a floor's video playing the fixture's clip,
// a failed look-up keeping the still, and a reused cell falling silent.
#include "tests/posts_thread/ThreadTestSupport.h"

#include "platform/ui/Text.h"
#include "tools/fixture-service/demo/wall.h"

using namespace platform;
using namespace posts_thread_test;
using testing_support::waitFor;

// PulseAudio's client library (behind the floors' players) keeps a few
// allocations to the end of the process; that is not ours to report.
extern "C" const char* __asan_default_options()
{
    // AddressSanitizer asks for this string when the process starts. It turns off the leak report
    // for the whole test program; the other memory checks stay on.
    return "detect_leaks=0";
}

namespace {

// Tests pick floors from this list by position, so its order matters to them.
const QList<Floor> kCellFloors = threadFloors();

// The tag object exists even for an untagged post; what is missing then is its id and name. The
// cells are thus tested with an empty tag, not with a null one.
std::shared_ptr<VBPost> postOf(const QString& topictype, const QString& title, bool tagged)
{
    auto post = std::make_shared<VBPost>();
    post->ID = 1;
    post->type = VBPostType::fromText(topictype);
    post->title = title;
    post->postCreater = std::make_shared<VBPostCreater>();
    post->groupTag = std::make_shared<VBGroupTag>();
    if (tagged) {
        post->groupTag->ID = 21;
        post->groupTag->name = QStringLiteral("狗狗");
    }
    return post;
}

// Width and height are the picture's own size, from which the cells work out the height to draw.
// The status matters for the review strips and is 0 unless a case sets it.
std::shared_ptr<VBPostPicture> pictureOf(int w, int h, bool video, int status = 0)
{
    auto p = std::make_shared<VBPostPicture>();
    p->width = w;
    p->height = h;
    p->itemType = video ? QStringLiteral("video") : QStringLiteral("pic");
    p->status = status;
    p->itemurl = video ? QStringLiteral("iqiyi:x") : QString();
    return p;
}

// Passes the parameter on as the screen height, so each test below runs once on the tall screen
// and once on the short one.
class FloorCellsTest : public ThreadTest, public testing::WithParamInterface<qreal> {
protected:
    qreal screenHeight() const override { return GetParam(); }
};

} // namespace

TEST_P(FloorCellsTest, TheTitleLeavesBlanksForItsBadgesAndIsCutAtThreeLines)
{
    struct Case {
        const char* topictype;
        // Five blanks a badge plus two: 7, 12, 17 and 22 for one to four badges, none without a
        // badge. That is one more than the rows of the post lists leave.
        int blanks;
        // Alone the best badge stands at 12; behind the event badge it moves 19 to the right, to
        // 31. Badges named after it leave it there.
        qreal bestX; // where the best badge goes (-1: none)
        bool question;
    };
    const Case cases[] = {{"normal", 0, -1, false},      {"best", 7, 12, false},
                          {"event,best", 12, 31, false}, {"event,best,top", 17, 31, false},
                          {"event,best,top,question", 22, 31, true}};
    std::unique_ptr<VBPostTitleCell> cell(VBPostTitleCell::create());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.topictype);
        auto post = postOf(QString::fromLatin1(c.topictype), QStringLiteral("周末去公园"), false);
        cell->configWithEntity(post);
        EXPECT_EQ(cell->titleLabel()->text(), QString(c.blanks, QLatin1Char(' ')) + post->title);
        if (c.bestX >= 0) {
            EXPECT_EQ(cell->jingPinIV()->x(), c.bestX);
        }
        // Without the best flag the image is empty, which is why the position is checked just for
        // cases that have one.
        EXPECT_EQ(cell->jingPinIV()->image().isNull(), c.bestX < 0);
        EXPECT_EQ(cell->zixunIV()->isHidden(), !c.question);
    }
    // Four lines of title keep three; the tag shows only for a tagged post,
    // and the time stays where it was either way.
    const QString longTitle = QString(200, QChar(0x72D7));
    const Font font = cell->titleLabel()->font();
    const qreal three = sizeOfText(longTitle, font, QSizeF(300, kTextNoLimit), LineBreakMode::WordWrap, 3).height();
    const qreal four = sizeOfText(longTitle, font, QSizeF(300, kTextNoLimit), LineBreakMode::WordWrap, 4).height();
    // Makes sure the title really needs a fourth line; otherwise finding three would not prove a
    // cut.
    ASSERT_LT(three, four);
    qreal timeY = -1;
    // The tagged post goes first through the same cell, so the second round also checks that the
    // tag is hidden again and gives the time a position to compare with.
    for (bool tagged : {true, false}) {
        SCOPED_TRACE(tagged);
        auto post = postOf(QStringLiteral("normal"), longTitle, tagged);
        // Measured before the cell is configured with this post, as a table does when it asks for
        // heights ahead of the rows.
        const qreal measured = cell->heightWithEntity(post);
        cell->configWithEntity(post);
        EXPECT_EQ(cell->titleLabel()->height(), three);
        EXPECT_EQ(cell->tagButton()->isHidden(), !tagged);
        if (tagged) {
            EXPECT_EQ(cell->tagButton()->currentTitle(), QStringLiteral("# 狗狗 #"));
        }
        // Measured as drawn: the backing and the 10-point gap under it,
        // the time and the reply count inside the backing.
        const qreal backingBottom = cell->bgView()->y() + cell->bgView()->height();
        EXPECT_EQ(measured, backingBottom + 10);
        EXPECT_LE(cell->timeLabel()->y() + cell->timeLabel()->height(), backingBottom);
        EXPECT_LE(cell->titleLabel()->y() + cell->titleLabel()->height(), cell->timeLabel()->y());
        if (timeY >= 0) {
            EXPECT_EQ(cell->timeLabel()->y(), timeY);
        }
        timeY = cell->timeLabel()->y();
    }
}

TEST_P(FloorCellsTest, MediaHeightsFollowTheIntegerRuleWithVideosCapped)
{
    const qreal app = DataCenter::appSize().height();
    // The app's height is 20 less than the screen's, so the cap is 548 - 180 = 368 on the tall
    // screen and 460 - 180 = 280 on the short one.
    const int cap = int(app) - 180;
    struct Case {
        const char* name;
        int w, h;
        bool video;
        qreal width;
        // The picture's height times the drawn width over its own width, fraction dropped: 1280 *
        // 320 / 480 gives 853. When that comes to 0, as for 560 x 1, or the width is unknown, the
        // result is the drawn width, a square. The cap then applies to videos alone.
        int expected;
    };
    const Case cases[] = {
        {"640 x 480 full width", 640, 480, false, 320, 240},
        {"560 x 400 in a floor", 560, 400, false, 280, 200},
        {"a quotient of 0", 560, 1, false, 280, 280},
        {"no width", 0, 100, false, 320, 320},
        {"a tall video", 480, 1280, true, 320, std::min(853, cap)},
        {"a tall video in a floor", 320, 1280, true, 280, std::min(1120, cap)},
        {"a tall picture is not capped", 320, 1280, false, 280, 1120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FloorCell::mediaHeight(*pictureOf(c.w, c.h, c.video), c.width, app), c.expected);
    }
    EXPECT_EQ(cap, screenHeight() == 568 ? 368 : 280);

    // The cells lay the picture out with it: full width at 70 on the first
    // floor, 280 wide at x 20 on a reply floor.
    std::unique_ptr<VBPost1stFloorCell> first(VBPost1stFloorCell::create());
    auto post = postOf(QStringLiteral("normal"), QStringLiteral("标题"), false);
    // The first entry decides: the tall video would be 853 high and is held at the cap. The 640 x
    // 480 picture behind it does not change the frame.
    post->pictureArray = {pictureOf(480, 1280, true, 0), pictureOf(640, 480, false)};
    first->configWithEntity(post);
    EXPECT_EQ(first->postImageView()->frame(), QRectF(0, 70, 320, cap));
    EXPECT_FALSE(first->viewPlayIcon()->isHidden());
    EXPECT_TRUE(first->lineView()->isHidden());
    // The same cell is configured again without media, so it must hide the picture and bring back
    // the line that parted nothing before.
    post->pictureArray.clear();
    first->configWithEntity(post);
    EXPECT_TRUE(first->postImageView()->isHidden());
    EXPECT_FALSE(first->lineView()->isHidden());

    std::unique_ptr<VBPostNot1stFloorCell> floor(VBPostNot1stFloorCell::create());
    auto comment = std::make_shared<VBPostComment>();
    comment->ID = 5;
    comment->pictureArray = {pictureOf(560, 400, false)};
    floor->configWithPostComment(comment, IndexPath{0, 3});
    EXPECT_EQ(floor->postImageView()->x(), 20);
    // 400 * 280 / 560 = 200.
    EXPECT_EQ(floor->postImageView()->size(), QSizeF(280, 200));
}

TEST_P(FloorCellsTest, EachFloorMarksItsOwnReviewStatuses)
{
    struct Case {
        int status;
        bool firstFloor;
        bool replyFloor;
    };
    // Status 5 is where the two differ: the first floor marks it, a reply floor does not.
    const Case cases[] = {{0, false, false}, {4, true, true}, {5, true, false}};
    std::unique_ptr<VBPost1stFloorCell> first(VBPost1stFloorCell::create());
    std::unique_ptr<VBPostNot1stFloorCell> floor(VBPostNot1stFloorCell::create());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        auto post = postOf(QStringLiteral("normal"), QStringLiteral("视频"), false);
        post->pictureArray = {pictureOf(640, 480, true, c.status)};
        first->configWithEntity(post);
        EXPECT_EQ(first->review()->isHidden(), !c.firstFloor);
        // The strip is 25 high and lies on the picture's lower edge: 480 * 320 / 640 = 240, so it
        // starts at 215. It is placed there even while hidden.
        EXPECT_EQ(first->review()->frame(), QRectF(0, 240 - 25, 320, 25));
        auto comment = std::make_shared<VBPostComment>();
        comment->ID = 7;
        comment->pictureArray = post->pictureArray;
        floor->configWithPostComment(comment, IndexPath{0, 2});
        EXPECT_EQ(floor->review()->isHidden(), !c.replyFloor);
        // At 280 wide the same video is 480 * 280 / 640 = 210 high, so the strip starts at 185 and
        // is as wide as the picture.
        EXPECT_EQ(floor->review()->frame(), QRectF(0, 210 - 25, 280, 25));
    }
}

TEST_P(FloorCellsTest, AQuoteNamesTheAnsweredMemberAndTrimsBlanksAndTabs)
{
    struct Case {
        const char* words;
        const char* shown;
    };
    // Blanks and tabs go from both ends; a line break between the words stays.
    const Case cases[] = {{"好的", "回复 球球: 好的"}, {"  \t好的 \t", "回复 球球: 好的"}, {" a\nb ", "回复 球球: a\nb"}};
    for (const Case& c : cases)
        EXPECT_EQ(VBPostNot1stFloorCell::quoteText(QStringLiteral("球球"), QString::fromUtf8(c.words)),
                  QString::fromUtf8(c.shown));
    std::unique_ptr<VBPostNot1stFloorCell> floor(VBPostNot1stFloorCell::create());
    auto comment = std::make_shared<VBPostComment>();
    comment->ID = 8;
    comment->content = QStringLiteral("谢谢");
    // The leading blank is there to be trimmed, and the 80 further characters to run past the two
    // lines a quote may take.
    comment->pcommentContent = QStringLiteral(" 一句很长的话") + QString(80, QChar(0x8BDD));
    comment->breplyUser = std::make_shared<VBPostCreater>();
    comment->breplyUser->name = QStringLiteral("球球");
    floor->configWithPostComment(comment, IndexPath{0, 2});
    EXPECT_FALSE(floor->breplyView()->isHidden());
    const AttributedString& text = floor->byReplyDesc()->attributedText();
    ASSERT_FALSE(text.runs().isEmpty());
    // The first run is "回复 球球:", six characters with the blank and the colon.
    EXPECT_EQ(text.runs().first().length, 6);
    // A run without a colour becomes an invalid QColor here, so the comparison fails instead of
    // reading an empty optional.
    EXPECT_EQ(text.runs().first().color.value_or(QColor()), QColor(Qt::black));
    const Font font = floor->byReplyDesc()->font();
    EXPECT_EQ(floor->byReplyDesc()->height(),
              sizeOfText(text.text(), font, QSizeF(266, kTextNoLimit), LineBreakMode::WordWrap, 2).height());
    // The answered member is still set; missing words alone are enough to hide the quote.
    comment->pcommentContent.clear();
    floor->configWithPostComment(comment, IndexPath{0, 2});
    EXPECT_TRUE(floor->breplyView()->isHidden());
}

TEST_P(FloorCellsTest, EveryRowIsDrawnAsHighAsItWasMeasured)
{
    logIn(fixture::groups_demo::kDemoMember);
    auto* page = open(QVariant(), kCellFloors.at(1).id);
    // Asks for the next page directly instead of scrolling down to it, so that later floors are
    // measured too.
    page->tableNextPageLoadingAction();
    waitForFloors(page, count(kFloors));
    TableView* table = page->tableView()->tableView();
    const int rows = table->numberOfRowsInSection(0);
    // Three rows up to and including the floor opened for, then eleven more. Fixing the number
    // keeps the loop from passing on a list that failed to load.
    ASSERT_EQ(rows, 3 + 11);
    for (int r = 0; r < rows; ++r) {
        SCOPED_TRACE(r);
        TableViewCell* cell = row(page, r);
        ASSERT_TRUE(cell);
        // The height the page gives the table must agree with the cell it hands out for that row;
        // if not, floors would overlap or leave gaps.
        const qreal measured = page->heightForRowAtIndexPath(table, IndexPath{0, r});
        EXPECT_EQ(cell->height(), measured);
        if (auto* floor = qobject_cast<VBPostNot1stFloorCell*>(cell)) {
            EXPECT_EQ(floor->rowHeight(), measured);
            // The gap between floors is part of the row's height, below the backing.
            EXPECT_EQ(floor->bgView()->y() + floor->bgView()->height() + FloorCell::kRowGap, measured);
        } else if (auto* first = qobject_cast<VBPost1stFloorCell*>(cell)) {
            EXPECT_EQ(first->rowHeight(), measured);
        }
    }
}

TEST_P(FloorCellsTest, AVideoFloorPlaysTheClipAndAFailedLookUpKeepsTheStill)
{
    // Each floor opened for shows in row 2.
    auto* page = open(QVariant(), kCellFloors.at(kPlayableVideoFloor).id);
    auto* floor = rowAs<VBPostNot1stFloorCell>(page, 2);
    ASSERT_TRUE(floor);
    EXPECT_EQ(floor->type(), 4);
    EXPECT_EQ(floor->videoFileID(), fixture::wall_demo::kCloudVideoFileId);
    tap(floor->postImageView());
    // The address comes from a look-up over the service, hence the longer wait; the player can get
    // it only afterwards.
    ASSERT_TRUE(waitFor([&] { return !floor->videoURL().isEmpty(); }, 10000));
    EXPECT_TRUE(floor->videoURL().toString().contains(fixture::wall_demo::kCloudVideoFileId));
    // The player may not exist yet, so it is tested before its address is compared.
    ASSERT_TRUE(waitFor([&] { return floor->moviePlayer() && floor->moviePlayer()->contentUrl() == floor->videoURL(); }));
    // The still turns transparent to let the video show through.
    EXPECT_TRUE(waitFor([&] { return floor->postImageView()->alpha() == 0; }));
    m_navi->popViewController(false);

    // The layout's own look-up says nothing; the member's tap says it failed.
    m_prompts->shown.clear();
    // Both pointers are taken anew, since the page popped above and its cells are no longer to be
    // used.
    page = open(QVariant(), kCellFloors.at(kMissingVideoFloor).id);
    floor = rowAs<VBPostNot1stFloorCell>(page, 2);
    ASSERT_TRUE(floor);
    // Time for the silent look-up to fail; without it the check that nothing was said would pass
    // too early.
    testing_support::spin(500);
    EXPECT_FALSE(m_prompts->shown.contains(QStringLiteral("text:视频地址获取失败~")));
    tap(floor->postImageView());
    ASSERT_TRUE(waitFor([&] { return m_prompts->shown.contains(QStringLiteral("text:视频地址获取失败~")); }, 10000));
    EXPECT_TRUE(floor->videoURL().isEmpty());
    // The still has to stay visible, as there is no video to put in its place.
    EXPECT_EQ(floor->postImageView()->alpha(), 1);
    EXPECT_FALSE(floor->postImageView()->isHidden());
}

TEST_P(FloorCellsTest, AReusedCellFallsSilent)
{
    auto* page = open(QVariant(), kCellFloors.at(kPlayableVideoFloor).id);
    auto* floor = rowAs<VBPostNot1stFloorCell>(page, 2);
    ASSERT_TRUE(floor);
    tap(floor->postImageView());
    ASSERT_TRUE(waitFor([&] { return floor->moviePlayer() && !floor->moviePlayer()->contentUrl().isEmpty(); }, 10000));
    auto video = page->topComment();
    auto other = page->comments().first();

    // Shown for another floor: the player stops and the address goes.
    floor->configWithPostComment(other, IndexPath{0, 3});
    // Paused or stopped will both do, so long as it does not play on under another floor.
    EXPECT_NE(floor->moviePlayer()->playbackState(), MoviePlayer::PlaybackState::Playing);
    EXPECT_TRUE(floor->videoURL().isEmpty());
    // The still was made transparent for the video; left so, the next floor's picture would not be
    // seen.
    EXPECT_EQ(floor->postImageView()->alpha(), 1);

    // A late address of the earlier floor is dropped.
    floor->configWithPostComment(video, IndexPath{0, 2});
    // Follows at once, with no event loop run in between, so a look-up started for the video is
    // still unanswered when the cell moves on.
    floor->configWithPostComment(other, IndexPath{0, 3});
    // Long enough for the late answer to arrive; it must not put the video's address on the floor
    // now shown.
    testing_support::spin(1000);
    EXPECT_TRUE(floor->videoURL().isEmpty());
    EXPECT_EQ(floor->type(), 0);
}

// The values are written as doubles to match the fixture's qreal parameter.
INSTANTIATE_TEST_SUITE_P(BothScreens, FloorCellsTest, testing::Values(568.0, 480.0));
