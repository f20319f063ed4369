// The composer, its emoji pad, the share page and the chooser drawn at both
// screen heights (kept as pictures with BOBOWO_SHOTS_DIR set), with the
// panel's frames checked against the screen.
#include "tests/posts_compose/PostComposeTestSupport.h"
#include "tests/support/ShotSupport.h"

#include "platform/interaction/Animation.h"
#include "platform/interaction/Keyboard.h"
#include "platform/ui/ImageView.h"
#include "posts/compose/VBHelpPublishVC.h"

using namespace platform;
using namespace posts_compose_test;
using testing_support::keptShot;
using testing_support::shotPixel;

namespace {

// The parameter is the screen height, and the frames expected below are worked out from it, so one
// body serves both screens. PostComposeTest is already a test class, so only the parameter
// interface is added beside it.
class ComposeShotsTest : public PostComposeTest, public testing::WithParamInterface<qreal> {
protected:
    qreal screenHeight() const override { return GetParam(); }
    QImage shot(const QString& name)
    {
        testing_support::spin(300); // logos from the service
        return keptShot(m_window.get(), name, int(screenHeight()));
    }
    // Where a view lands in the window.
    static QRectF inWindow(View* v) { return v->convertRectToView(v->bounds(), nullptr); }
    void expectPanelAtTheBottom(VBPostPublishVC* page)
    {
        // At 568 the panel starts at 359 and the content above it is 359 - 64 = 295 high; at 480
        // these are 271 and 207.
        const qreal h = screenHeight();
        EXPECT_EQ(inWindow(page->publishPhotoShareButView()), QRectF(0, h - 209, 320, 209));
        EXPECT_EQ(page->shareContentView()->frame(), QRectF(0, 64, 320, h - 64 - 209));
        // The tool bar stands on the panel.
        EXPECT_EQ(inWindow(page->topBackgroundView()).bottom(), h - 209);
    }
};

// White has green and blue at 255 and fails the upper bounds, so an unfilled button isn't taken
// for a chosen one.
bool pinkish(const QColor& c) { return c.red() > 240 && c.green() < 240 && c.blue() < 240; }

} // namespace

TEST_P(ComposeShotsTest, ComposerWithTagsMediaAndEmoji)
{
    VBPostPublishVC* page = openComposer(8);
    ASSERT_TRUE(page);
    // The bar stands on the keyboard while that is up, so the keyboard is closed before the
    // panel's frames are compared.
    page->closeKeyboard();
    page->titleTextField()->setText(QStringLiteral("周末带狗狗去爬山"));
    page->publishTextView()->setText(QStringLiteral("天气很好，它玩得很开心[微笑]"));
    press(page->butArray()[1]);
    testing_support::spin(100);
    QImage image = shot(QStringLiteral("composer-tags"));
    expectPanelAtTheBottom(page);
    // The chosen tag is filled pink, the others white.
    const QRectF chosen = inWindow(page->butArray()[1]);
    const QRectF other = inWindow(page->butArray()[2]);
    EXPECT_TRUE(pinkish(shotPixel(image, chosen.left() + 6, chosen.top() + 6)));
    EXPECT_FALSE(pinkish(shotPixel(image, other.left() + 6, other.top() + 6)));

    page->cameraBtnPressed();
    testing_support::spin(100);
    shot(QStringLiteral("composer-media"));
    // Tags, media and emoji take turns in the same panel, and alpha tells which one shows: one
    // goes to 1 as the one before it goes to 0.
    EXPECT_EQ(page->cameraView()->alpha(), 1);
    EXPECT_EQ(page->eventView()->alpha(), 0);
    // The menu sits 10 points inside the panel's corner: y is 369 on the tall screen and 281 on
    // the short one.
    EXPECT_EQ(inWindow(page->cameraMenu()).topLeft(), QPointF(10, screenHeight() - 209 + 10));

    page->phizButton()->setTag(1);
    page->phizBut();
    testing_support::spin(100);
    shot(QStringLiteral("composer-emoji"));
    EXPECT_EQ(page->phizView()->alpha(), 1);
    EXPECT_EQ(page->cameraView()->alpha(), 0);
    expectPanelAtTheBottom(page);
}

TEST_P(ComposeShotsTest, SharePage)
{
    QImage picture(200, 200, QImage::Format_RGB32);
    // A single flat colour survives scaling, so the centre of the thumbnail must still have this
    // red.
    picture.fill(QColor(0xE8, 0xB3, 0x6A));
    auto* page = push<VBPostShareVC>("VBPostShareVC", {{"postID", 3001},
                                                       {"postTitle", QStringLiteral("金毛洗澡记")},
                                                       {"postCreaterID", 1002},
                                                       {"postCreaterName", QStringLiteral("球球")},
                                                       {"thumbnail", picture},
                                                       {"postTag", QStringLiteral("小医生")}});
    ASSERT_TRUE(page);
    // The bound networks arrive after the page is up; waiting for them keeps the picture from
    // showing a half-filled share row.
    ASSERT_TRUE(waitFor([page] { return page->boundRecord() != nullptr; }));
    page->closeKeyboard();
    testing_support::spin(100);
    const QImage image = shot(QStringLiteral("post-share"));
    expectPanelAtTheBottom(page);
    const QRectF thumb = inWindow(page->thumbImagView());
    const QColor c = shotPixel(image, thumb.center().x(), thumb.center().y());
    EXPECT_EQ(c.red(), 0xE8);
}

TEST_P(ComposeShotsTest, Chooser)
{
    auto* page = push<VBPostPublishGuideVC>("VBPostPublishGuideVC");
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitFor([page] { return page->array().size() == 5; }));
    page->tableView()->layoutIfNeeded();
    shot(QStringLiteral("post-chooser"));
    auto* cell = qobject_cast<VBPostPublishCell*>(page->tableView()->cellForRowAtIndexPath(IndexPath{0, 1}));
    ASSERT_TRUE(cell);
    // The first row starts under the spacer, under the top bars.
    EXPECT_EQ(inWindow(cell).top(), 64 + 45);
    // The right half begins in the middle of the 320-point width.
    EXPECT_EQ(inWindow(cell->rightbgView()).left(), 160);
}

TEST_P(ComposeShotsTest, DoctorQuestionWithItsSheetAndPanel)
{
    auto* page = push<VBHelpPublishVC>("VBHelpPublishVC", {{"helpType", 6}, {"groupID", 10006}});
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitFor([page] { return page->boundRecord() != nullptr; }));
    ASSERT_TRUE(page->PhotoFilterViewControllerHasResultImage(QImage(200, 200, QImage::Format_RGB32)));
    const qreal h = screenHeight();
    page->cameraBtnPressed();
    // The bar gets to its place after the button's call has returned, so its y is polled: 568 -
    // 209 - 100 = 259, or 171 on the short screen.
    ASSERT_TRUE(waitFor([&] { return page->operationBtnView()->y() == h - 209 - 100; }));
    testing_support::spin(300);
    shot(QStringLiteral("help-composer"));
    EXPECT_EQ(inWindow(page->publishActionView()), QRectF(0, h - 209, 320, 209));
    EXPECT_EQ(inWindow(page->operationBtnView()).bottom(), h - 209);
    // The text fills what is left between the top bars and the 100-point bar: 195 points high at
    // 568 and 107 at 480.
    EXPECT_EQ(page->publishTextView()->frame(), QRectF(8, 64, 226, h - 209 - 100 - 64));
    EXPECT_EQ(page->placeholderLab()->y(), 72);

    page->quchongBtnAction();
    ASSERT_TRUE(page->pickerView());
    testing_support::spin(100);
    const QImage image = shot(QStringLiteral("help-composer-sheet"));
    // The sheet is 211 high against the panel's 209, so its top edge lies 2 points above the
    // panel's.
    EXPECT_EQ(inWindow(page->pickerView()), QRectF(0, h - 211, 320, 211));
    // The wheel's area is white under the toolbar.
    const QColor wheel = shotPixel(image, 20, h - 211 + 44 + 10);
    EXPECT_EQ(wheel, QColor(Qt::white));
}

// With the keyboard up, at either height, what is typed and the bar of
// tools stand on the keyboard, under the top bars.
TEST_P(ComposeShotsTest, PostAndQuestionStandOnTheKeyboard)
{
    const qreal h = screenHeight();
    const qreal keyboardTop = h - Keyboard::kHeight;
    // The keyboard can count as shown while the page is still moving up to meet it. Frames read
    // then would be in-between values, so both conditions must hold.
    auto settled = [](ViewController* page) {
        return waitFor([page] {
            return Keyboard::instance().isShown() && !Animations::isAnimating(page->view());
        });
    };
    {
        SCOPED_TRACE("post");
        VBPostPublishVC* page = openComposer(8);
        ASSERT_TRUE(page);
        page->publishTextView()->becomeFirstResponder();
        ASSERT_TRUE(settled(page));
        shot(QStringLiteral("composer-keyboard"));
        EXPECT_EQ(inWindow(page->topBackgroundView()).bottom(), keyboardTop);
        // Together these checks fix the order from top to bottom: top bars, title, text, tool bar,
        // keyboard, with the text never running under the bar.
        EXPECT_LE(inWindow(page->publishTextView()).bottom(), inWindow(page->topBackgroundView()).top());
        EXPECT_GE(inWindow(page->titleTextField()).top(), 64);
        // The keyboard is one shared object. Left open, it would already count as shown when the
        // question page starts waiting for it.
        page->closeKeyboard();
        m_navi->popViewController(false);
    }
    {
        SCOPED_TRACE("question");
        auto* page = push<VBHelpPublishVC>("VBHelpPublishVC", {{"helpType", 6}, {"groupID", 10006}});
        ASSERT_TRUE(page);
        ASSERT_TRUE(waitFor([page] { return page->boundRecord() != nullptr; }));
        page->publishTextView()->becomeFirstResponder();
        ASSERT_TRUE(settled(page));
        shot(QStringLiteral("help-composer-keyboard"));
        EXPECT_EQ(inWindow(page->operationBtnView()).bottom(), keyboardTop);
        EXPECT_EQ(inWindow(page->publishTextView()).top(), 64);
        EXPECT_LE(inWindow(page->publishTextView()).bottom(), inWindow(page->operationBtnView()).top());
        page->closeKeyboard();
    }
}

// The height becomes the end of the test's name, as in Screens/ComposeShotsTest.Chooser/568. The
// cast to int matters: std::to_string of a double gives "568.000000", and a dot isn't allowed in a
// test name.
INSTANTIATE_TEST_SUITE_P(Screens, ComposeShotsTest, testing::Values(568.0, 480.0),
                         [](const testing::TestParamInfo<qreal>& info) { return std::to_string(int(info.param)); });
