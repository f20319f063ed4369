// The help question row on a shown window: each layout case as the member
// sees it (badges and blanks, the tag coloured inside the title, picture and
// review strip, the buttons), the height it asks for against the row laid
// out, the reply index it reports, visitors, and the delete it confirms.
#include "core/session/CoreHooks.h"
#include "core/session/DataCenter.h"
#include "core/session/VovePortal.h"
#include "core/shell/ShellOverlay.h"
#include "platform/ui/Font.h"
#include "platform/ui/Text.h"
#include "posts/help/VBExpertDynamicCell.h"
#include "tests/support/PostRowSupport.h"
#include "tests/support/SessionTestSupport.h"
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

// The title has two blanks at either end on purpose: the cases expect them trimmed, so that the
// leading blanks counted later are those left for badges. Author 1002 is a stranger to the member
// 1001 used below, and the creater carries the breed, age and city for the info line.
std::shared_ptr<VBPost> post(const QJsonObject& extra)
{
    return testing_support::postOver(QJsonObject{{"id", 3401},
                                             {"groupid", 10006},
                                             {"createrid", 1002},
                                             {"title", QStringLiteral("  狗狗拉肚子怎么办  ")},
                                             {"content", QStringLiteral("两天了，精神还好")},
                                             {"commnum", 3},
                                             {"sharnum", 2},
                                             {"ctime", qint64(1401580800000)},
                                             {"creater", QJsonObject{{"id", 1002},
                                                                     {"name", QStringLiteral("球球")},
                                                                     {"sex", 1},
                                                                     {"family", QJsonObject{{"name", QStringLiteral("泰迪")}}},
                                                                     {"agemonth", 8},
                                                                     {"cityname", QStringLiteral("上海")}}}},
                                     extra);
}

// Three characters of name make "# 小医生 #" seven characters long, hence the 7 in the expected
// ranges.
const QJsonObject kDoctorTag{{"id", 71}, {"name", QStringLiteral("小医生")}};

// The runs of the title in the tag's colour, as (start, length).
QList<QPair<int, int>> tagRuns(const Label* title)
{
    QList<QPair<int, int>> out;
    // A run may have no colour of its own, so that is tested before the colour is read. A title
    // without coloured runs gives an empty list, which is what untagged cases expect.
    for (const auto& run : title->attributedText().runs())
        if (run.color && *run.color == QColor(255, 123, 128))
            out << qMakePair(run.start, run.length);
    return out;
}

// Writes down the calls in the order they arrive, one string each, so that a whole series of taps
// is compared at once and an unexpected call shows too.
struct Recorder : VBGroupDetailTableCellDelegate {
    void headImagePressedAction(const QVariant& authorId) override { calls << "head:" + authorId.toString(); }
    void replyBtnPressedActionWithPostID(const QVariant& postId, const QVariant& author, int index) override
    {
        calls << QStringLiteral("reply:%1:%2:%3").arg(postId.toString(), author.toString()).arg(index);
    }
    void shareBtnWithPostID(const std::shared_ptr<VBPost>& p, const Image& image) override
    {
        calls << QStringLiteral("share:%1:%2").arg(p->ID.toString()).arg(image.isNull() ? "nil" : "picture");
    }
    void deleteBtnPressedActionWithPostID(const QVariant& postId, const IndexPath& path) override
    {
        calls << QStringLiteral("delete:%1:%2").arg(postId.toString()).arg(path.row);
    }
    // What poboBtnPressed() reports arrives here, and is noted as "follow".
    void smellButtonPressedWithPost(const std::shared_ptr<VBPost>& p) override { calls << "follow:" + p->ID.toString(); }
    QStringList calls;
};

class QuestionRowTest : public wall_cells::CellWindowTest<VBExpertDynamicCell, Recorder> {
protected:
    void SetUp() override
    {
        CellWindowTest::SetUp();
        qputenv("TZ", "UTC");
        tzset();
        m_prompts = std::make_shared<RecordingPrompts>();
        setCorePrompts(m_prompts);
        // Starts logged out; each test then sets the member it needs.
        VovePortal::share().setUser(nullptr);
        // The delete tip is later looked for among the app window's subviews, so the app window
        // has to be the one this test shows.
        DataCenter::setAppWindow(m_window.get());
    }
    void TearDown() override
    {
        // This is a plain pointer to a window the fixture holds, so it is withdrawn before the
        // base class tears down.
        DataCenter::setAppWindow(nullptr);
        VovePortal::share().setUser(nullptr);
        setCorePrompts(nullptr);
        delete m_measure;
        CellWindowTest::TearDown();
    }
    qreal height(const std::shared_ptr<VBPost>& p)
    {
        // Made on first use and then kept, so one measuring cell goes through all the posts of a
        // test and must not carry anything over from one to the next.
        if (!m_measure)
            m_measure = VBExpertDynamicCell::create();
        return m_measure->heightWithVBPost(*p);
    }
    VBExpertDynamicCell* laidOut(const std::shared_ptr<VBPost>& p, int row = 1)
    {
        // Measured first, because the row is shown and sized with that height before it is
        // configured.
        const qreal h = height(p);
        // Later calls reuse the shown cell. This lets a test hold on to the pointer while the row
        // is given another post.
        if (!m_cell)
            show(VBExpertDynamicCell::create(), h);
        m_cell->setHeight(h);
        m_cell->setTag(row);
        m_cell->configWithVBPost(p, IndexPath{0, row});
        m_cell->layoutIfNeeded();
        return m_cell;
    }
    qreal laidBottom(PostCardCell* cell)
    {
        // The card sits inside other views, so its bounds are converted to the cell's coordinates
        // before they are compared with the row's height.
        View* c = cell->container();
        return c->convertRectToView(c->bounds(), cell).bottom();
    }

    std::shared_ptr<RecordingPrompts> m_prompts;
    VBExpertDynamicCell* m_measure = nullptr;
};

struct RowCase {
    const char* name;
    QJsonObject post;
    qint64 member; // 0: logged out
    // Leading blanks of the title: five a badge plus one, so 6, 11, 16 and 21 for one to four
    // flags, and 0 without a badge.
    int blanks;
    QList<QPair<int, int>> tag; // the coloured range
    // own holds when the creater is the logged-in member; with nobody logged in it is false even
    // for a post by 1001.
    bool picture, review, own;
};

const QList<RowCase>& rowCases()
{
    // A tag starts right behind the blanks, so its range begins at the same number: 11 blanks give
    // {11, 7}. For videos, status 4 and 5 both bring the review strip here and 0 does not.
    static const QList<RowCase> cases{
        {"no badge, no tag", {}, 1001, 0, {}, false, false, false},
        {"question", {{"topictype", "question"}}, 1001, 6, {}, false, false, false},
        {"event and best, tag 小医生", {{"topictype", "event,best"}, {"tag", kDoctorTag}}, 1001, 11, {{11, 7}}, false,
         false, false},
        {"three flags", {{"topictype", "best,top,question"}}, 1001, 16, {}, false, false, false},
        {"four flags, tag", {{"topictype", "event,best,top,question"}, {"tag", kDoctorTag}}, 1001, 21, {{21, 7}}, false,
         false, false},
        {"tag only", {{"tag", kDoctorTag}}, 0, 0, {{0, 7}}, false, false, false},
        {"three pictures", {{"pics", postPictures("pic", 0, 3)}}, 1001, 0, {}, true, false, false},
        {"video in review (4)", {{"pics", postPictures("video", 4)}}, 1001, 0, {}, true, true, false},
        {"video status 5", {{"pics", postPictures("video", 5)}}, 1001, 0, {}, true, true, false},
        {"video status 0", {{"pics", postPictures("video", 0)}}, 1001, 0, {}, true, false, false},
        {"own question", {{"createrid", 1001}, {"creater", QJsonObject{{"id", 1001}, {"name", "豆豆"}}}}, 1001, 0, {},
         false, false, true},
        {"another's, logged out", {{"createrid", 1001}, {"creater", QJsonObject{{"id", 1001}}}}, 0, 0, {}, false, false,
         false},
        {"replied to: no prefix", {{"commented", 1}, {"topictype", "question"}}, 1001, 6, {}, false, false, false},
    };
    return cases;
}

} // namespace

TEST_F(QuestionRowTest, EachCaseShowsItsTitleBlanksTagPictureAndButtons)
{
    for (const RowCase& c : rowCases()) {
        SCOPED_TRACE(c.name);
        // Set before the row is configured, since the buttons depend on who is looking.
        VovePortal::share().setUser(c.member ? testing_support::demoMember(c.member) : nullptr);
        const auto p = post(c.post);
        // One cell runs through all cases in order, so each must also undo the last: the own
        // question, for example, follows a video and has to hide its picture again.
        VBExpertDynamicCell* cell = laidOut(p);
        const QString text = cell->titleLabel()->attributedText().text().isEmpty() ? cell->titleLabel()->text()
                                                                                   : cell->titleLabel()->attributedText().text();
        EXPECT_EQ(leadingBlanks(text), c.blanks);
        EXPECT_TRUE(text.endsWith(QStringLiteral("狗狗拉肚子怎么办"))) << text.toStdString();
        // This row leaves out the prefix that the member's own list puts before a replied post;
        // the last case has such a post.
        EXPECT_FALSE(text.contains(QStringLiteral("回复了:")));
        EXPECT_EQ(tagRuns(cell->titleLabel()), c.tag);
        if (!c.tag.isEmpty()) {
            // Eight characters, one more than the coloured range: the blank that parts the tag
            // from the title is there but not coloured.
            EXPECT_EQ(text.mid(c.tag.first().first, 8), QStringLiteral("# 小医生 # "));
        }
        EXPECT_EQ(shown(cell->pictureView()), c.picture);
        // The line and the picture exclude each other.
        EXPECT_EQ(shown(cell->lineView()), !c.picture);
        EXPECT_EQ(shown(cell->reviewStrip()), c.review);
        // Visitors see the follow button on every row; only an own row hides it.
        EXPECT_EQ(shown(cell->followButton()), !c.own);
        EXPECT_EQ(shown(cell->deleteButton()), c.own);
        EXPECT_EQ(cell->replyButton()->width(), c.own ? 100 : 150);
        // Buttons stand side by side from the left: three of 100 on an own row, two of 150
        // otherwise, so the share button starts where the reply button ends.
        EXPECT_EQ(cell->shareButton()->x(), c.own ? 100 : 150);
        EXPECT_EQ(cell->shareButton()->width(), c.own ? 100 : 150);
        EXPECT_EQ(cell->timeLabel()->text(), QStringLiteral("2014-06-01 00:00"));
        // The breed, the age, then the city after a bar without a blank.
        if (!c.post.contains("creater")) {
            // Checked for the base creater alone, as the cases that replace it bring neither breed
            // nor city.
            EXPECT_TRUE(cell->infoLabel()->text().startsWith(QStringLiteral("泰迪 | ")));
            EXPECT_TRUE(cell->infoLabel()->text().endsWith(QStringLiteral(" |上海")));
        }
        // The card may end above the row's bottom but not below it, or it would run into the next
        // row.
        EXPECT_LE(laidBottom(cell), height(p));
    }
}

TEST_F(QuestionRowTest, TheMeasuredHeightIsTheLaidOutOneWithAndWithoutPictures)
{
    VovePortal::share().setUser(testing_support::demoMember(1001));
    const Font title = Font::helveticaLight(16);
    const Font body = Font::helveticaLight(14);
    // The text width of 266 and the two fonts restate the cell's own; if those change in the cell,
    // they have to change here too.
    auto lines = [](const QString& text, const Font& font, int n) {
        return sizeOfText(text, font, QSizeF(266, kTextNoLimit), LineBreakMode::WordWrap, n).height();
    };
    // Long enough to reach every limit: at about a font size per character, 90 take 1440 points in
    // the title and 1260 in the body, so more than four lines of 266 in both.
    const QString longText = QString(90, QChar(0x72D7));
    struct Case {
        const char* name;
        QJsonObject post;
        // These are limits, not counts: the short case keeps 4 and 4 though its text needs less. A
        // picture halves both.
        int titleLines, bodyLines;
        bool pictures;
    } cases[] = {
        {"long, no picture", {{"title", longText}, {"content", longText}}, 4, 4, false},
        {"long, a picture", {{"title", longText}, {"content", longText}, {"pics", postPictures("pic", 0)}}, 2, 2, true},
        {"no content: the title twice", {{"title", longText}, {"content", QJsonValue()}}, 4, 4, false},
        {"short", {}, 4, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto p = post(c.post);
        VBExpertDynamicCell* cell = laidOut(p);
        // Taken from the label, because the post's own title can still have the blanks that the
        // row trims.
        const QString titleText = cell->titleLabel()->text();
        EXPECT_EQ(cell->titleLabel()->height(), lines(titleText, title, c.titleLines));
        const QString bodyText = p->content.isNull() ? p->title : p->content;
        EXPECT_EQ(cell->descriptionLabel()->text(), bodyText);
        EXPECT_EQ(cell->descriptionLabel()->height(), lines(bodyText, body, c.bodyLines));
        const qreal top = cell->titleLabel()->y();
        // The fixed parts are 5 + 28 + 62 = 95 with a picture and 5 + 25 + 62 = 92 without; the
        // rest is read from the laid-out frames.
        const qreal expected = c.pictures ? top + cell->titleLabel()->height() + 5 + cell->pictureView()->height() +
                                                cell->descriptionLabel()->height() + 28 + 62
                                          : top + cell->titleLabel()->height() + 5 +
                                                cell->descriptionLabel()->height() + 25 + 62;
        EXPECT_EQ(height(p), expected);
        EXPECT_LE(laidBottom(cell), height(p));
        // The card's background ends with the button bar, so nothing hangs below it and no empty
        // strip follows.
        EXPECT_EQ(cell->cardBackground()->height(), cell->buttonBar()->y() + cell->buttonBar()->height());
    }
}

TEST_F(QuestionRowTest, TapsReportTheRowIndexAndVisitorsGetTheLoginTips)
{
    VovePortal::share().setUser(testing_support::demoMember(1001));
    VBExpertDynamicCell* cell = laidOut(post({{"pics", postPictures("pic", 0)}}), 9);
    cell->replayBtnPressed();
    cell->poboBtnPressed();
    cell->petNamePressedAction();
    EXPECT_EQ(m_recorder.calls, (QStringList{"reply:3401:1002:9", "follow:3401", "head:1002"}));
    EXPECT_TRUE(m_prompts->shown.isEmpty());

    // The row is not configured again after the logout, so the taps have to ask for the current
    // member themselves.
    VovePortal::share().setUser(nullptr);
    m_recorder.calls.clear();
    cell->replayBtnPressed();
    cell->shareBtnPressed();
    cell->poboBtnPressed();
    EXPECT_TRUE(m_recorder.calls.isEmpty());
    // One tip for each tap, and no call to the delegate.
    EXPECT_EQ(m_prompts->shown, (QStringList{"tips", "tips", "tips"}));
}

TEST_F(QuestionRowTest, AConfirmedDeleteIsAboutThePostShownWhenDeleteWasTapped)
{
    VovePortal::share().setUser(testing_support::demoMember(1001));
    const QJsonObject own{{"createrid", 1001}, {"creater", QJsonObject{{"id", 1001}}}};
    VBExpertDynamicCell* cell = laidOut(post(own), 2);
    ASSERT_TRUE(shown(cell->deleteButton()));
    cell->deleteBtnPressedAction();
    // A reload under the tip gives the row another post.
    QJsonObject other = own;
    other.insert("id", 3402);
    // Same cell, same row, but now post 3402; the tip opened for 3401 is still up.
    laidOut(post(other), 2);
    VBPoboOperateTipsView* tip = nullptr;
    for (View* v : ShellOverlay::appWindowSubviews())
        if (auto* t = qobject_cast<VBPoboOperateTipsView*>(v))
            tip = t;
    // Stops here when no tip is up, since the next line presses its button.
    ASSERT_TRUE(tip);
    tip->rightButtonAction(); // 确定
    // The id is that of the post on which delete was tapped. Reading it from the row at
    // confirmation would remove 3402 instead.
    EXPECT_EQ(m_recorder.calls, QStringList{"delete:3401:2"});
}
