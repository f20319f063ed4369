// The comment rows of the item detail page and of the pet TV list.
#include "tests/wall_detail/DetailTestSupport.h"

#include "platform/interaction/Gestures.h"
#include "widgets/BNEmojiTextView_LITE.h"

using namespace platform;
using namespace wall_detail_test;

namespace {

// Configures both kinds of comment row, the detail page's CommentCell and the pet TV's
// CommentViewCell, from the same made-up comment and checks their layout, height and head taps. A
// pcmid other than 0 turns the comment into a reply, which shows two more labels and moves the
// time along. The cwoid travels through the cell and comes back from a tap, as the head view's tag
// in one kind and as the delegate's argument in the other. Heights are compared with a measuring
// view built to the cell's own text width.
std::shared_ptr<VBTvComment> commentOf(const QString& name, const QString& replied, qint64 pcmid)
{
    auto c = std::make_shared<VBTvComment>();
    c->nickName = name;
    c->oriNickName = replied;
    c->pcmid = pcmid;
    c->cwoid = 321;
    c->content = QStringLiteral("好可爱[可爱]，下次一起玩吧");
    // Milliseconds since 1970: midnight plus 90 * 60000 = 5400000 ms, an hour and a half. The
    // first factor is widened to qint64 because the value does not fit 32 bits.
    c->createtime = qint64(1401580800000) + 90 * 60000; // 2014-06-01 01:30 UTC
    return c;
}

} // namespace

TEST_F(DetailTest, CommentRowsShowNameReplyAndTimeOnOneLine)
{
    struct Row {
        const char* name;
        QString nick;
        QString replied;
        qint64 pcmid;
    };
    // Used for both names, so that the name and the replied name reach their width limits in the
    // same row.
    const QString longName = QStringLiteral("一只名字特别特别特别长的猫咪");
    const Row rows[] = {{"comment", QStringLiteral("小黑"), QString(), 0},
                        {"reply", QStringLiteral("小黑"), QStringLiteral("豆豆"), 7},
                        {"long_names", longName, longName, 7}};
    for (const Row& r : rows) {
        // The detail page's row.
        std::unique_ptr<CommentCell> cell(BNNibCell::create<CommentCell>());
        cell->configWithDictionary(commentOf(r.nick, r.replied, r.pcmid));
        EXPECT_LE(cell->nameLabel()->width(), 78) << r.name;
        EXPECT_EQ(cell->replyLabel()->isHidden(), r.pcmid == 0) << r.name;
        EXPECT_EQ(cell->replyNameLabel()->isHidden(), r.pcmid == 0) << r.name;
        // The last visible label of the line. The time follows it, so a reply has to move this on
        // to the replied name.
        Label* last = cell->nameLabel();
        if (r.pcmid) {
            // The labels form a chain, each starting where the one before ends, so a wrong width
            // would shift everything to its right.
            EXPECT_EQ(cell->replyLabel()->x(), cell->nameLabel()->x() + cell->nameLabel()->width()) << r.name;
            EXPECT_EQ(cell->replyNameLabel()->x(), cell->replyLabel()->x() + cell->replyLabel()->width()) << r.name;
            EXPECT_LE(cell->replyNameLabel()->width(), 78) << r.name;
            last = cell->replyNameLabel();
        }
        EXPECT_EQ(cell->timeLabel()->text(), QStringLiteral("(2014-06-01 01:30)")) << r.name;
        EXPECT_DOUBLE_EQ(cell->timeLabel()->x(), last->x() + last->width() + 4) << r.name;
        EXPECT_EQ(cell->headView()->tag(), 321);
        EXPECT_EQ(cell->textView()->frame().topLeft(), QPointF(51, 33));
        EXPECT_EQ(cell->textView()->width(), 250);
        // The line sits 15 below the text, whose top is at 33. A text 20 high puts it at 33 + 20 +
        // 15 = 68.
        EXPECT_EQ(cell->sepView()->frame(), QRectF(10, 33 + cell->textView()->height() + 15, 300, 0.5));
        // The short reply is left out; its widths are covered by the limits above.
        if (r.pcmid == 0 || r.nick == longName) {
            // Works both ways: the long name must fill exactly 78, and the short one must stay off
            // that limit.
            EXPECT_EQ(cell->nameLabel()->width() == 78, r.nick == longName) << r.name;
        }

        // The pet TV's row.
        std::unique_ptr<CommentViewCell> tv(BNNibCell::create<CommentViewCell>());
        tv->configWithDictionary(commentOf(r.nick, r.replied, r.pcmid));
        EXPECT_EQ(tv->timeLabel()->text(), QStringLiteral("2014-06-01 01:30")) << r.name;
        EXPECT_EQ(tv->textView()->frame().topLeft(), QPointF(63, 40));
        EXPECT_EQ(tv->textView()->width(), 247);
        // A reply limits each name to 65 and leaves a gap of 2, while a plain comment gives its
        // name a fixed 130 whatever the text.
        if (r.pcmid) {
            EXPECT_LE(tv->nameLabel()->width(), 65) << r.name;
            EXPECT_LE(tv->replyNameLabel()->width(), 65) << r.name;
            EXPECT_EQ(tv->replyLabel()->x(), tv->nameLabel()->x() + tv->nameLabel()->width() + 2) << r.name;
        } else {
            EXPECT_EQ(tv->nameLabel()->width(), 130) << r.name;
        }
        EXPECT_EQ(tv->headView()->cornerRadius(), 22.5);
    }
}

TEST_F(DetailTest, CommentRowHeightFollowsTheFittedText)
{
    // Built with the cell's own origin and width, since another width would wrap the text
    // differently and give other heights.
    std::unique_ptr<BNEmojiTextView_LITE> measure(
        CommentRowCell::makeMeasuringView(CommentCell::style().textOrigin, CommentCell::style().textWidth));
    const qreal one = CommentRowCell::heightForContent(QStringLiteral("短"), measure.get());
    const qreal many = CommentRowCell::heightForContent(QString(QStringLiteral("很长的评论[哈哈]")).repeated(12), measure.get());
    // The text starts at 33, so the row must be taller than 33 + 15.6 = 48.6 for the text itself
    // to have added height.
    EXPECT_GT(one, 33 + 15.6);
    EXPECT_GT(many, one);
    // The page gives each comment row that height.
    auto* page = open(kPictureItem);
    // Table row 0 is the head, so row n shows comment n - 1.
    for (int n = 1; n <= 3; ++n)
        EXPECT_DOUBLE_EQ(page->detailTable()->rectForRowAtIndexPath(IndexPath{0, n}).height(),
                         CommentRowCell::heightForContent(page->commentArray()[n - 1]->content, measure.get()));
}

TEST_F(DetailTest, CommentHeadTapsReachTheirDelegates)
{
    // Takes the taps of both cells. One delegate gets the gesture and reads the tag from its view,
    // the other is handed the cwoid directly.
    struct Heads : QObject, PhotoDetailHeaderViewDelegate, CommentViewCellDelegate {
        QList<int> tags;
        QVariantList ids;
        void headerImageViewPressed(GestureRecognizer* tap) override { tags << tap->view()->tag(); }
        void commentCellHeadTimeMachine(const QVariant& cwoid) override { ids << cwoid; }
    } heads;
    std::unique_ptr<CommentCell> cell(BNNibCell::create<CommentCell>());
    std::unique_ptr<CommentViewCell> tv(BNNibCell::create<CommentViewCell>());
    cell->setDelegate(&heads);
    tv->setDelegate(&heads);
    // Has to come before the taps, because it gives the head views the 321 they report.
    cell->configWithDictionary(commentOf("a", "", 0));
    tv->configWithDictionary(commentOf("a", "", 0));
    // The frames cover 0 to 80 and 100 to 180, so a tap on one head cannot land on the other cell.
    cell->setFrame(QRectF(0, 0, 320, 80));
    tv->setFrame(QRectF(0, 100, 320, 80));
    m_window->addSubview(cell.get());
    m_window->addSubview(tv.get());
    testing_support::tapView(cell->headView());
    testing_support::tapView(tv->headView());
    // Whole lists are compared, so a tap reported twice would fail just like one not reported at
    // all.
    EXPECT_EQ(heads.tags, QList<int>{321});
    EXPECT_EQ(heads.ids, QVariantList{QVariant(321)});
}
