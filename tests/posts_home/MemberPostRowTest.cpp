// The member-memberPost row on a shown window: the title cases ("回复了:" with one
// blank fewer, the tag coloured inside the title), the review strip only for
// status 4, the buttons, the height rule against the laid-out row, and the
// taps it reports.
#include "core/session/CoreHooks.h"
#include "core/session/DataCenter.h"
#include "core/session/VovePortal.h"
#include "platform/ui/Font.h"
#include "platform/ui/Text.h"
#include "posts/lists/VBMyPostCell.h"
#include "tests/support/PostRowSupport.h"
#include "tests/support/SessionTestSupport.h"
#include "tests/wall_tab/CellTestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <ctime>
#include <gtest/gtest.h>

using namespace platform;

namespace {

using testing_support::postPictures;
using testing_support::shown;

// Each case starts from this post and overrides just the keys it is about, so the tests lean on
// its defaults: author 1002 is not the member logged in below, there is no picture, tag, badge or
// reply, and 1401580800000 ms is midnight UTC on 1 June 2014.
std::shared_ptr<VBPost> memberPost(const QJsonObject& extra)
{
    return testing_support::postOver(QJsonObject{{"id", 301},
                                             {"groupid", 12},
                                             {"groupname", QStringLiteral("金毛之家")},
                                             {"createrid", 1002},
                                             {"title", QStringLiteral("周末带狗狗去公园")},
                                             {"content", QStringLiteral("天气很好")},
                                             {"commnum", 3},
                                             {"sharnum", 2},
                                             {"ctime", qint64(1401580800000)},
                                             {"creater", QJsonObject{{"id", 1002}, {"name", QStringLiteral("球球")}}}},
                                     extra);
}

// Two characters of name make "# 狗狗 #" six characters long, the run length the title test looks
// for.
const QJsonObject kTag{{"id", 5}, {"name", QStringLiteral("狗狗")}};

// Turns every delegate call into one string, so a test can compare order, number and arguments of
// the calls in a single list, as in "reply:301:1001:9".
struct RowRecorder : VBMyPostCellDelegate {
    void replyActionWithPostID(const QVariant& postId, const QVariant& author, int index) override
    {
        calls << QStringLiteral("reply:%1:%2:%3").arg(postId.toString(), author.toString()).arg(index);
    }
    void shareActionWithPostID(const std::shared_ptr<VBPost>& p, const Image& image) override
    {
        // The image itself is not compared, just whether one came along; a post without pictures
        // reports "nil".
        calls << QStringLiteral("share:%1:%2").arg(p->ID.toString()).arg(image.isNull() ? "nil" : "picture");
    }
    void deleteActionWithPostID(const QVariant& postId, const IndexPath& path) override
    {
        calls << QStringLiteral("delete:%1:%2").arg(postId.toString()).arg(path.row);
    }
    void groupDetailBtnPressedWithID(const QVariant& groupId) override { calls << "group:" + groupId.toString(); }
    QStringList calls;
};

// Works with two cells: m_measure is asked for heights and never put in the window, while m_cell
// is shown and laid out. Comparing them checks that a height can be known before the row is drawn.
class MemberPostRowTest : public wall_cells::CellWindowTest<VBMyPostCell, RowRecorder> {
protected:
    void SetUp() override
    {
        CellWindowTest::SetUp();
        // The time label is compared as text, so the zone is pinned and tzset() makes the C
        // library read it again; on a machine in another zone the expected midnight would shift.
        qputenv("TZ", "UTC");
        tzset();
        m_prompts = std::make_shared<testing_support::RecordingPrompts>();
        setCorePrompts(m_prompts);
        VovePortal::share().setUser(testing_support::demoMember(1001));
    }
    void TearDown() override
    {
        // The user and the prompts are set process-wide, so they are put back for the tests that
        // follow.
        VovePortal::share().setUser(nullptr);
        setCorePrompts(nullptr);
        // The measuring cell belongs to this fixture. It is still null when no height was asked
        // for, which delete accepts.
        delete m_measure;
        CellWindowTest::TearDown();
    }
    qreal height(const std::shared_ptr<VBPost>& p)
    {
        if (!m_measure)
            m_measure = VBMyPostCell::create();
        return m_measure->heightWithEntity(*p);
    }
    // The first call creates and shows the cell; later calls configure the same one again. A loop
    // over cases therefore also checks that a reused row drops what the case before it left
    // behind, and a pointer from an earlier call stays good.
    VBMyPostCell* laidOut(const std::shared_ptr<VBPost>& p, int row = 0)
    {
        const qreal h = height(p);
        if (!m_cell)
            show(VBMyPostCell::create(), h);
        m_cell->setHeight(h);
        // The row goes in twice, as the tag and in the path; the reply's index and the delete's
        // path are both checked against it.
        m_cell->setTag(row);
        m_cell->configWithVBPost(p, IndexPath{0, row});
        // Lays out at once, so that frames can be read without running the event loop.
        m_cell->layoutIfNeeded();
        return m_cell;
    }

    std::shared_ptr<testing_support::RecordingPrompts> m_prompts;
    VBMyPostCell* m_measure = nullptr;
};

} // namespace

TEST_F(MemberPostRowTest, TitlesTakeTheRepliedPrefixWithOneBlankFewerAndTheTagInColour)
{
    const QString title = QStringLiteral("周末带狗狗去公园");
    const struct {
        const char* name;
        QJsonObject memberPost;
        // Blanks come first, then the tag, the replied prefix and the title. The expected blanks
        // fit five a badge plus one, less one for a replied post: 5 + 1 - 1 = 5 for one badge
        // replied to, 10 + 1 = 11 for two badges.
        QString text;
        int tagStart; // -1: nothing coloured
    } cases[] = {
        {"plain", {}, title, -1},
        {"replied, no badge", {{"commented", 1}}, QStringLiteral("回复了:") + title, -1},
        {"replied, one badge", {{"commented", 1}, {"topictype", "best"}}, QString(5, ' ') + QStringLiteral("回复了:") + title, -1},
        {"two badges", {{"topictype", "event,top"}}, QString(11, ' ') + title, -1},
        {"tagged", {{"tag", kTag}}, QStringLiteral("# 狗狗 # ") + title, 0},
        {"replied, tagged, a badge", {{"commented", 1}, {"tag", kTag}, {"topictype", "question"}},
         QString(5, ' ') + QStringLiteral("# 狗狗 # 回复了:") + title, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VBMyPostCell* cell = laidOut(memberPost(c.memberPost));
        const AttributedString& styled = cell->titleLabel()->attributedText();
        // A title with a coloured tag carries its words in the attributed text, a plain one may
        // have them in text(), so whichever is filled is compared.
        const QString text = styled.text().isEmpty() ? cell->titleLabel()->text() : styled.text();
        EXPECT_EQ(text, c.text);
        QList<QPair<int, int>> coloured;
        for (const auto& run : styled.runs())
            if (run.color && *run.color == QColor(255, 123, 128))
                coloured << qMakePair(run.start, run.length);
        if (c.tagStart < 0) {
            EXPECT_TRUE(coloured.isEmpty());
        } else {
            // Six characters cover "# 狗狗 #" without the blank after it. In the last case the run
            // starts at 5, behind the badge's blanks.
            EXPECT_EQ(coloured, (QList<QPair<int, int>>{{c.tagStart, 6}}));
        }
        EXPECT_EQ(cell->groupTitleLabel()->text(), QStringLiteral("金毛之家"));
        EXPECT_EQ(cell->timeLabel()->text(), QStringLiteral("2014-06-01 00:00"));
    }
}

TEST_F(MemberPostRowTest, PicturesReviewButtonsAndTheHeightRule)
{
    const Font titleFont = Font::helveticaLight(16);
    const Font body = Font::helveticaLight(14);
    auto lines = [](const QString& text, const Font& font, qreal h, int n) {
        return sizeOfText(text, font, QSizeF(266, qMax(h, kTextNoLimit)), LineBreakMode::WordWrap, n).height();
    };
    // Status 5 is the near miss: this row shows no strip for it, while the question row does.
    const struct {
        const char* name;
        QJsonObject memberPost;
        bool picture, review, own;
    } cases[] = {
        {"no picture", {{"content", QString(200, QChar(0x72D7))}}, false, false, false},
        {"picture", {{"pics", postPictures("pic", 0)}}, true, false, false},
        {"video status 4", {{"pics", postPictures("video", 4)}}, true, true, false},
        {"video status 5", {{"pics", postPictures("video", 5)}}, true, false, false},
        {"own, no content", {{"createrid", 1001}, {"creater", QJsonObject{{"id", 1001}}}, {"content", QJsonValue()}},
         false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto p = memberPost(c.memberPost);
        VBMyPostCell* cell = laidOut(p);
        EXPECT_EQ(shown(cell->pictureView()), c.picture);
        EXPECT_EQ(shown(cell->reviewStrip()), c.review);
        EXPECT_EQ(shown(cell->deleteButton()), c.own);
        // An own row has a delete button to fit in, so the reply button shrinks from 150 to 100.
        EXPECT_EQ(cell->replyButton()->width(), c.own ? 100 : 150);
        // A null content falls back to the title, which then appears twice in the row.
        const QString description = p->content.isNull() ? p->title : p->content;
        EXPECT_EQ(cell->descriptionLabel()->text(), description);
        const qreal t = cell->titleLabel()->y() + cell->titleLabel()->superview()->y();
        const qreal h1 = lines(cell->titleLabel()->text(), titleFont, 63, 3);
        // A picture takes room from the words: two lines of description beside it, four without.
        const qreal d = lines(description, body, c.picture ? 42 : 84, c.picture ? 2 : 4);
        EXPECT_EQ(cell->descriptionLabel()->height(), d);
        // The left side comes from the measuring cell, the right from the frames of the shown one.
        // The fixed parts add up to 5 + 20 + 50 = 75 with a picture and 5 + 15 + 50 = 70 without.
        EXPECT_EQ(height(p), c.picture ? t + h1 + 5 + cell->pictureView()->height() + d + 20 + 50
                                       : t + h1 + 5 + d + 15 + 50);
    }
}

TEST_F(MemberPostRowTest, TapsReportTheRowAndAConfirmedDeleteItsOwnPost)
{
    const QJsonObject own{{"createrid", 1001}, {"creater", QJsonObject{{"id", 1001}}}};
    VBMyPostCell* cell = laidOut(memberPost(own), 9);
    cell->replayBtnPressed();
    cell->shareBtnPressed();
    cell->groupBtnAction();
    EXPECT_EQ(m_recorder.calls, (QStringList{"reply:301:1001:9", "share:301:nil", "group:12"}));
    m_recorder.calls.clear();
    cell->deleteBtnPressedAction();
    QJsonObject other = own;
    other.insert("id", 302);
    // The same cell now shows post 302 in the same row while the question about 301 is still open.
    // The confirmed delete must name 301, so the id has to be kept from the moment of the tap.
    laidOut(memberPost(other), 9);
    cell->confirmButtonAction();
    EXPECT_EQ(m_recorder.calls, QStringList{"delete:301:9"});
}
