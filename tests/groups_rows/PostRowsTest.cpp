// The group page's and the feed's post rows on a shown window: each layout
// case as the member sees it (badges, tag, title, picture, review strip,
// buttons), the height each row asks for against the row laid out, and the
// taps the rows report.
#include "core/session/CoreHooks.h"
#include "core/session/DataCenter.h"
#include "core/session/VovePortal.h"
#include "core/shell/ShellOverlay.h"
#include "groups/cells/VBGroupDetailTableCell.h"
#include "groups/cells/VBMyGroupDynamicCell.h"
#include "platform/ui/Font.h"
#include "platform/ui/Text.h"
#include "tests/support/PostRowSupport.h"
#include "tests/support/SessionTestSupport.h"
#include "tests/support/ShotSupport.h"
#include "tests/wall_tab/CellTestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <ctime>
#include <gtest/gtest.h>

using namespace platform;
using testing_support::RecordingPrompts;

namespace {

using testing_support::leadingBlanks;
using testing_support::postPictures;
using testing_support::shown;

// Lays `extra` over a fixed base post through postOver, so a case names just the keys it is about.
// The recorded strings expected below come from this base: post 301, group 12, author 1002. A null
// value, as in {"content", QJsonValue()}, is how a case takes the body away.
std::shared_ptr<VBPost> post(const QJsonObject& extra)
{
    // The ctime is in milliseconds: 1401580800000 is midnight on 1 June 2014 in UTC, the text the
    // feed test expects, so it depends on the time zone set in SetUp.
    return testing_support::postOver(QJsonObject{{"id", 301},
                                             {"groupid", 12},
                                             {"groupname", QStringLiteral("金毛之家")},
                                             {"createrid", 1002},
                                             {"title", QStringLiteral("周末带狗狗去公园")},
                                             {"content", QStringLiteral("天气很好")},
                                             {"commnum", 3},
                                             {"sharnum", 2},
                                             {"ctime", qint64(1401580800000)},
                                             {"creater", QJsonObject{{"id", 1002},
                                                                     {"name", QStringLiteral("球球")},
                                                                     {"sex", 2},
                                                                     {"family", QJsonObject{{"name", QStringLiteral("泰迪")}}},
                                                                     {"agemonth", 8},
                                                                     {"cityname", QStringLiteral("上海")}}}},
                                     extra);
}

// Turns each delegate call into one string and keeps the order, so a test compares the whole run
// of taps at once and an extra or missing call fails it too.
struct GroupRowRecorder : VBGroupDetailTableCellDelegate {
    void headImagePressedAction(const QVariant& authorId) override { calls << "head:" + authorId.toString(); }
    void replyBtnPressedActionWithPostID(const QVariant& postId, const QVariant& author, int index) override
    {
        // Post id, author id, then the row's number: a tap on row 8 gives "reply:301:1002:8".
        calls << QStringLiteral("reply:%1:%2:%3").arg(postId.toString(), author.toString()).arg(index);
    }
    void shareBtnWithPostID(const std::shared_ptr<VBPost>& p, const Image& image) override
    {
        calls << QStringLiteral("share:%1:%2").arg(p->ID.toString()).arg(image.isNull() ? "nil" : "picture");
    }
    void deleteBtnPressedActionWithPostID(const QVariant& postId, const IndexPath& path) override
    {
        // The row comes from the index path handed to configWithVBPost, so a reused row must have
        // been given its new path for this to match.
        calls << QStringLiteral("delete:%1:%2").arg(postId.toString()).arg(path.row);
    }
    void smellButtonPressedWithPost(const std::shared_ptr<VBPost>& p) override { calls << "follow:" + p->ID.toString(); }
    QStringList calls;
};

// The feed hands over the cell itself for head, reply and delete, so the ids are read from
// cell->post() at the moment of the call.
struct FeedRowRecorder : VBMyGroupDynamicDelegate {
    // This is the post's id, not the author's: a head tap records "head:301" here and "head:1002"
    // in the group page's recorder.
    void headImagePressedAction(VBMyGroupDynamicCell* cell) override { calls << "head:" + cell->post()->ID.toString(); }
    void groupDetailBtnPressedWithID(const QVariant& groupId) override { calls << "group:" + groupId.toString(); }
    void replyBtnPressedAction(VBMyGroupDynamicCell* cell) override { calls << "reply:" + cell->post()->ID.toString(); }
    void shareBtnPressedActionWithPost(const std::shared_ptr<VBPost>& p, const Image& image) override
    {
        calls << QStringLiteral("share:%1:%2").arg(p->ID.toString()).arg(image.isNull() ? "nil" : "picture");
    }
    void deleteBtnPressedAction(VBMyGroupDynamicCell* cell) override { calls << "delete:" + cell->post()->ID.toString(); }
    void smellButtonPressedWithPost(const std::shared_ptr<VBPost>& p) override { calls << "follow:" + p->ID.toString(); }
    QStringList calls;
};

// The bottom of what a row shows, in the row's coordinates.
qreal laidBottom(PostCardCell* cell)
{
    // The container's bounds are in its own coordinates; converting them to the cell counts any
    // offset of the container, which a plain height would leave out.
    View* c = cell->container();
    return c->convertRectToView(c->bounds(), cell).bottom();
}

// Shared by both kinds of row; a subclass adds only configure(), since the two cells take their
// post through different methods. It works with two cells: m_measure just answers heights, while
// m_cell is shown on the window and reused by every laidOut() call, so each post after the first
// meets whatever the one before left behind.
template <class Cell, class Recorder>
class PostRowTest : public wall_cells::CellWindowTest<Cell, Recorder> {
protected:
    using Base = wall_cells::CellWindowTest<Cell, Recorder>;
    // The base goes first because m_window is needed further down. The rest sets process-wide
    // state: time zone, prompts, member and app window.
    void SetUp() override
    {
        Base::SetUp();
        // tzset makes the C library read TZ again; without UTC the feed's time text would depend
        // on the machine.
        qputenv("TZ", "UTC");
        tzset();
        // The test keeps a share of the recorder it installs, so it can read what was shown and
        // run the stored confirm.
        m_prompts = std::make_shared<RecordingPrompts>();
        setCorePrompts(m_prompts);
        VovePortal::share().setUser(nullptr);
        // The delete tips go over this window.
        DataCenter::setAppWindow(this->m_window.get());
    }
    // Global pointers are cleared before the base's TearDown, while the window they refer to still
    // exists.
    void TearDown() override
    {
        DataCenter::setAppWindow(nullptr);
        VovePortal::share().setUser(nullptr);
        setCorePrompts(nullptr);
        // The measuring cell is never put on the window, so the fixture owns it. In a test that
        // never called laidOut it is null, and the delete does nothing.
        delete m_measure;
        Base::TearDown();
    }
    // The post laid out on a shown row as tall as a measuring row says.
    Cell* laidOut(const std::shared_ptr<VBPost>& p, int row = 1)
    {
        // Must come before height(), which uses m_measure without a check.
        if (!m_measure)
            m_measure = Cell::create();
        const qreal h = height(p);
        // Only the first call puts a cell on the window; later calls lay the new post on that same
        // cell.
        if (!this->m_cell)
            this->show(Cell::create(), h);
        // The height is set before the post, and layoutIfNeeded then applies the layout at once,
        // so the caller can read frames without running the event loop.
        this->m_cell->setHeight(h);
        this->m_cell->setTag(row);
        configure(this->m_cell, p, row);
        this->m_cell->layoutIfNeeded();
        return this->m_cell;
    }
    // Asks the measuring cell, so the shown row is left untouched. A test must have called
    // laidOut() once before it calls this.
    qreal height(const std::shared_ptr<VBPost>& p) { return m_measure->heightFor(*p); }
    virtual void configure(Cell* cell, const std::shared_ptr<VBPost>& p, int row) = 0;

    std::shared_ptr<RecordingPrompts> m_prompts;
    Cell* m_measure = nullptr;
};

class GroupRowTest : public PostRowTest<VBGroupDetailTableCell, GroupRowRecorder> {
protected:
    void configure(VBGroupDetailTableCell* cell, const std::shared_ptr<VBPost>& p, int row) override
    {
        // The row number goes in twice, as the tag set by laidOut and in this path, so both agree
        // whichever a callback uses.
        cell->configWithVBPost(p, IndexPath{0, row});
    }
};

class FeedRowTest : public PostRowTest<VBMyGroupDynamicCell, FeedRowRecorder> {
protected:
    // The feed's cell takes no index path; the row number reaches it only as its tag.
    void configure(VBMyGroupDynamicCell* cell, const std::shared_ptr<VBPost>& p, int) override
    {
        cell->configWithVBPostEntity(p);
    }
};

// One layout case and what each row shows for it.
struct LayoutCase {
    const char* name;
    // Only the keys that differ from the base post.
    QJsonObject post;
    qint64 member; // 0: logged out
    QStringList badges; // shown, in order from the title line's start
    // The two rows keep the same room for badges, but the feed keeps one blank more for a tag: 13
    // against 14 for 狗狗.
    int groupBlanks, feedBlanks;
    bool tagShown;
    // The review strip has a column per row because they differ: a video with status 5 shows it on
    // the group page and not in the feed.
    bool picture, videoMark, groupReview, feedReview;
    // True when the post's author is the logged-in member, which swaps the follow button for the
    // delete button.
    bool own;
};

// One list for both rows, so a new case is checked on the group page and in the feed alike. The
// order matters too, as each case is laid on the row the previous one used.
const QList<LayoutCase>& layoutCases()
{
    // Blanks for n badges are 5n + 2, so four give 22. The tag "# 狗狗 #" is 4 width units, giving 3
    // x 4 + 1 = 13 on the group page and 3 x 4 + 2 = 14 in the feed. Together that is 35 and 36
    // for the first case.
    static const QList<LayoutCase> cases{
        {"four flags", {{"topictype", "event,best,top,question"}, {"tag", QJsonObject{{"id", 5}, {"name", "狗狗"}}}}, 1001,
         {"event", "best", "top", "question"}, 22 + 13, 22 + 14, true, false, false, false, false, false},
        {"only question", {{"topictype", "question"}}, 1001, {"question"}, 7, 7, false, false, false, false, false, false},
        {"tag 狗狗", {{"tag", QJsonObject{{"id", 5}, {"name", "狗狗"}}}}, 0, {}, 13, 14, true, false, false, false, false,
         false},
        {"long title",
         {{"title", QString(40, QChar(0x72D7)) + QString(40, QChar(0x72AC))}, {"content", QJsonValue()}},
         1001, {}, 0, 0, false, false, false, false, false, false},
        {"picture", {{"pics", postPictures("pic", 0, 5)}}, 1001, {}, 0, 0, false, true, false, false, false, false},
        {"video in review", {{"pics", postPictures("video", 4)}}, 1001, {}, 0, 0, false, true, true, true, true, false},
        {"video status 5", {{"pics", postPictures("video", 5)}}, 1001, {}, 0, 0, false, true, true, true, false, false},
        {"own post", {{"createrid", 1001}, {"creater", QJsonObject{{"id", 1001}, {"name", "豆豆"}}}}, 1001, {}, 0, 0,
         false, false, false, false, false, true},
        {"logged out", {{"topictype", "best"}}, 0, {"best"}, 7, 7, false, false, false, false, false, false},
    };
    return cases;
}

// The row shows what the case asks, and ends within the height it asked for.
void checkLayout(PostCardCell* cell, const LayoutCase& c, qreal height, bool feed)
{
    SCOPED_TRACE(c.name);
    // Listed in the order the badges stand on the line; both the running x and the comparison with
    // c.badges rely on it.
    const QList<QPair<QString, ImageView*>> badges{{"event", cell->eventBadge()},
                                                    {"best", cell->bestBadge()},
                                                    {"top", cell->topBadge()},
                                                    {"question", cell->questionBadge()}};
    QStringList seen;
    qreal x = PostCard::kBadgeStartX;
    for (const auto& [name, view] : badges) {
        // A hidden badge must not move x: in the "only question" case the question badge stands at
        // kBadgeStartX itself.
        if (!shown(view))
            continue;
        seen << name;
        // Side by side, 3 points apart, from the title line's start.
        EXPECT_EQ(view->x(), x) << name.toStdString();
        // Goes on from where the badge really is, so one misplaced badge does not make all the
        // later ones fail as well.
        x = view->x() + view->width() + 3;
    }
    EXPECT_EQ(seen, c.badges);
    EXPECT_EQ(shown(cell->tagLabel()), c.tagShown);
    if (c.tagShown) {
        EXPECT_EQ(cell->tagLabel()->text(), QStringLiteral("# 狗狗 #"));
        // The tag stands where the next badge would, or at kBadgeStartX when there is none.
        EXPECT_EQ(cell->tagLabel()->x(), x);
    }
    EXPECT_EQ(leadingBlanks(cell->titleLabel()->text()), feed ? c.feedBlanks : c.groupBlanks);
    EXPECT_EQ(shown(cell->pictureView()), c.picture);
    // The line is shown in place of a picture, never together with one.
    EXPECT_EQ(shown(cell->lineView()), !c.picture);
    EXPECT_EQ(shown(cell->videoMark()), c.videoMark);
    EXPECT_EQ(shown(cell->reviewStrip()), feed ? c.feedReview : c.groupReview);
    // Logged out, no post is the member's own, so the follow button shows there too.
    EXPECT_EQ(shown(cell->followButton()), !c.own);
    EXPECT_EQ(shown(cell->deleteButton()), c.own);
    EXPECT_EQ(shown(cell->lineThreeView()), c.own);
    // Without the delete button, reply is 150 wide and share starts at 150; on an own post both
    // numbers are 100, which leaves room for a third button.
    EXPECT_EQ(cell->replyButton()->width(), c.own ? 100 : 150);
    EXPECT_EQ(cell->shareButton()->x(), c.own ? 100 : 150);
    EXPECT_EQ(cell->replyButton()->currentTitle(), QStringLiteral(" %1").arg(cell->post()->commentNum));
    EXPECT_EQ(cell->shareButton()->currentTitle(), QStringLiteral(" %1").arg(cell->post()->shareNum));
    // The card's background follows its bar, and the row ends within its height.
    EXPECT_EQ(cell->cardBackground()->height(), cell->buttonBar()->y() + cell->buttonBar()->height());
    EXPECT_LE(laidBottom(cell), height);
    // The lower bound catches a height rule that asks for too much: 40 points or more left empty
    // under the card fail.
    EXPECT_GT(laidBottom(cell), height - 40);
}

} // namespace

TEST_F(GroupRowTest, EachLayoutCaseShowsItsPartsAndEndsWithinItsHeight)
{
    for (const LayoutCase& c : layoutCases()) {
        // The member has to be set before the row is laid out, because the choice between follow
        // and delete depends on who is logged in.
        VovePortal::share().setUser(c.member ? testing_support::demoMember(c.member) : nullptr);
        const auto p = post(c.post);
        VBGroupDetailTableCell* cell = laidOut(p);
        // The height is asked of the measuring cell again, so the shown row is held to the rule
        // and not to its own frame.
        checkLayout(cell, c, height(p), false);
    }
}

TEST_F(FeedRowTest, EachLayoutCaseShowsItsPartsAndEndsWithinItsHeight)
{
    for (const LayoutCase& c : layoutCases()) {
        VovePortal::share().setUser(c.member ? testing_support::demoMember(c.member) : nullptr);
        const auto p = post(c.post);
        VBMyGroupDynamicCell* cell = laidOut(p);
        // True picks the feed's columns, feedBlanks and feedReview.
        checkLayout(cell, c, height(p), true);
        EXPECT_EQ(cell->groupTitleLabel()->text(), QStringLiteral("金毛之家"));
        EXPECT_EQ(cell->timeLabel()->text(), QStringLiteral("2014-06-01 00:00"));
    }
}

TEST_F(GroupRowTest, TheHeightRuleCountsAtMostThreeTitleLinesAndTheBodyOrTitle)
{
    // These fonts and the width of 266 have to match the ones the row draws with, or the sums
    // below compare different texts.
    const Font title = Font::helveticaLight(16);
    const Font body = Font::helveticaLight(14);
    // The height is unlimited, so only n caps the result; n = 0 sets no line limit, which gives
    // the full height of the text.
    auto lines = [](const QString& text, const Font& font, qreal width, int n) {
        return sizeOfText(text, font, QSizeF(width, kTextNoLimit), LineBreakMode::WordWrap, n).height();
    };
    // At about 16 points a character, some 16 fit on a line of 266, so 80 need about five lines,
    // more than the three a title may take.
    const QString longTitle = QString(80, QChar(0x72D7));
    const auto p = post({{"title", longTitle}, {"content", QJsonValue()}});
    VBGroupDetailTableCell* cell = laidOut(p);
    // Three lines of the title show; the rest does not.
    EXPECT_EQ(cell->titleLabel()->height(), lines(longTitle, title, 266, 3));
    EXPECT_LT(cell->titleLabel()->height(), lines(longTitle, title, 266, 0));
    // Without a body the description shows the title (at most four lines here).
    EXPECT_EQ(cell->descriptionLabel()->text(), longTitle);
    EXPECT_EQ(cell->descriptionLabel()->height(), lines(longTitle, body, 266, 4));
    // The title's top is read from the laid-out row; the sums check everything below it.
    const qreal y = cell->titleLabel()->y();
    // Title top, up to three title lines, 5, up to four lines of description, 25, and 62 for the
    // rest of the row.
    EXPECT_EQ(height(p), y + lines(longTitle, title, 266, 3) + 5 + lines(longTitle, body, 266, 4) + 25 + 62);

    const auto withPicture = post({{"pics", postPictures("pic", 0)}});
    cell = laidOut(withPicture);
    // With a picture the description gets two lines instead of four, and the picture's own height
    // and the gap of 10 come in before it. The closing 62 is the same in both sums.
    EXPECT_EQ(height(withPicture), y + lines(withPicture->title, title, 266, 3) + 5 + cell->pictureView()->height() +
                                       10 + lines(withPicture->content, body, 266, 2) + 18 + 62);
    // A row reused for a post without picture shows nothing of the picture.
    cell = laidOut(post({}));
    EXPECT_FALSE(shown(cell->pictureView()));
    EXPECT_FALSE(shown(cell->videoMark()));
    EXPECT_FALSE(shown(cell->reviewStrip()));
}

TEST_F(GroupRowTest, TapsReportToThePageAndVisitorsGetTheLoginTips)
{
    // Member 1001 is not the author 1002, so the row offers follow, and the login checks pass.
    VovePortal::share().setUser(testing_support::demoMember(1001));
    VBGroupDetailTableCell* cell = laidOut(post({{"pics", postPictures("pic", 0)}}), 8);
    cell->headImagePressed();
    cell->petNamePressedAction();
    cell->poboBtnPressed();
    cell->replayBtnPressed();
    cell->shareBtnPressed();
    // The head and the name both report the author, hence "head:1002" twice; the 8 is the row
    // passed to laidOut.
    EXPECT_EQ(m_recorder.calls, (QStringList{"head:1002", "head:1002", "follow:301", "reply:301:1002:8",
                                             "share:301:picture"}));
    EXPECT_TRUE(m_prompts->shown.isEmpty());

    // Without a picture the share carries none.
    m_recorder.calls.clear();
    // The same cell held a picture a moment ago, so "nil" also shows that the share does not pass
    // on the previous post's picture.
    cell = laidOut(post({}), 3);
    cell->shareBtnPressed();
    EXPECT_EQ(m_recorder.calls, QStringList{"share:301:nil"});

    // A visitor: follow, reply and share ask for a login; the head does not.
    VovePortal::share().setUser(nullptr);
    m_recorder.calls.clear();
    cell->poboBtnPressed();
    cell->replayBtnPressed();
    cell->shareBtnPressed();
    cell->headImagePressed();
    // The head is tapped last and is the only call recorded, so none of the three before it got
    // through.
    EXPECT_EQ(m_recorder.calls, QStringList{"head:1002"});
    EXPECT_EQ(m_prompts->shown, (QStringList{"tips", "tips", "tips"}));
    // The delete test finds 1 here once a delete has been asked for; the login tips leave it at 0.
    EXPECT_EQ(cell->type(), 0);
    // Its confirm opens the login gate for the row, which repeats nothing.
    ASSERT_TRUE(m_prompts->tipsConfirm);
    m_prompts->tipsConfirm();
    EXPECT_EQ(VovePortal::share().loginCallback().target(), cell);
    // Running the callback by hand stands for a finished login; the list below stays as it was.
    VovePortal::share().loginCallback().invoke(QVariant());
    EXPECT_EQ(m_recorder.calls, QStringList{"head:1002"});
}

TEST_F(GroupRowTest, AReusedRowsRoundHeadShowsTheNewAuthorNeverTheLastOne)
{
    VovePortal::share().setUser(testing_support::demoMember(1001));
    // The picture is served by the test service, so it arrives some time after the row is
    // configured.
    const QString icon = wall_cells::picture(service().baseUrl(), 90, 90, QStringLiteral("head"));
    VBGroupDetailTableCell* cell = laidOut(post({{"creater", QJsonObject{{"id", 1002}, {"icon", icon}}}}));
    ImageView* head = cell->headImage();
    // The rounded heads and the rounded card around them keep their cut
    // pictures between frames; a reused row must not show the kept ones.
    EXPECT_TRUE(head->shouldRasterize());
    EXPECT_TRUE(cell->headFrame()->shouldRasterize());
    EXPECT_TRUE(cell->cardBackground()->shouldRasterize());
    ASSERT_TRUE(testing_support::waitFor([head] { return !head->image().isNull(); }));
    // The image being set does not mean it is painted yet; this gives the window time to draw a
    // frame.
    testing_support::spin(50);
    // Converting to a null view gives window coordinates, which the shot is read in. The point is
    // kept by value, so the same spot is read after the reuse.
    const QPointF centre = head->convertPointToView(QPointF(head->width() / 2, head->height() / 2), nullptr);
    // The served picture's blue, at the head's centre.
    auto headIsBlue = [this, centre] {
        // Each channel may be off by up to 11, so red passes from 53 to 75; that leaves room for
        // scaling and blending.
        const QColor c = testing_support::shotPixel(testing_support::keptShot(m_window.get(), "group-row-head", 568),
                                                    centre.x(), centre.y());
        return qAbs(c.red() - 0x40) < 12 && qAbs(c.green() - 0x90) < 12 && qAbs(c.blue() - 0xD0) < 12;
    };
    // Shows that the check can see the picture at all; without it the final EXPECT_FALSE would
    // prove little.
    EXPECT_TRUE(headIsBlue());

    // The row, reused for an author without a picture, drops the kept one.
    configure(cell, post({{"creater", QJsonObject{{"id", 1003}}}}), 1);
    cell->layoutIfNeeded();
    testing_support::spin(50);
    EXPECT_FALSE(headIsBlue());
}

TEST_F(GroupRowTest, ADeleteAsksFirstAndOnlyItsConfirmReportsIt)
{
    // 1002 is the post's author, so the row carries the delete button.
    VovePortal::share().setUser(testing_support::demoMember(1002));
    VBGroupDetailTableCell* cell = laidOut(post({}), 2);
    ASSERT_TRUE(shown(cell->deleteButton()));
    // Looks the tips up afresh on each call, since they come and go; they are found among the
    // subviews of the window set in SetUp.
    auto tips = [] {
        QList<VBPoboOperateTipsView*> out;
        for (View* v : ShellOverlay::appWindowSubviews())
            if (auto* t = qobject_cast<VBPoboOperateTipsView*>(v))
                out << t;
        return out;
    };
    cell->deleteBtnPressedAction();
    ASSERT_EQ(tips().size(), 1);
    EXPECT_EQ(tips().first()->text(), QStringLiteral("您确定要删除吗？"));
    EXPECT_EQ(cell->type(), 1);
    tips().first()->leftButtonAction(); // 取消
    // Lets the cancelled tips leave the window; the second ask expects exactly one again, and a
    // leftover would make it two.
    testing_support::spin(50);
    EXPECT_TRUE(m_recorder.calls.isEmpty());

    cell->deleteBtnPressedAction();
    ASSERT_EQ(tips().size(), 1);
    tips().first()->rightButtonAction(); // 确定
    // Two asks, one cancelled and one confirmed, leave a single report; the 2 is the row's number.
    EXPECT_EQ(m_recorder.calls, QStringList{"delete:301:2"});
}

TEST_F(FeedRowTest, TheFeedRowReportsItselfAndFollowsWithoutALoginCheck)
{
    // Nobody is logged in for the first four taps, so what gets recorded passed without a login.
    VovePortal::share().setUser(nullptr);
    VBMyGroupDynamicCell* cell = laidOut(post({}));
    cell->poboBtnPressed();
    cell->groupBtnAction();
    cell->headImagePressed();
    cell->petNamePressedAction(); // the name is no head tap here
    EXPECT_EQ(m_recorder.calls, (QStringList{"follow:301", "group:12", "head:301"}));
    EXPECT_TRUE(m_prompts->shown.isEmpty());
    // Unlike follow, a reply does ask for a login, and nothing is reported until a member is set.
    cell->replayBtnPressed();
    EXPECT_EQ(m_prompts->shown, QStringList{"tips"});
    VovePortal::share().setUser(testing_support::demoMember(1001));
    cell->replayBtnPressed();
    EXPECT_EQ(m_recorder.calls.last(), QStringLiteral("reply:301"));
}
