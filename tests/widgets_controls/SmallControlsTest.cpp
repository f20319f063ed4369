/*
 * Exercises a group of small widgets one by one: an empty-state view, a picture hint, a text view
 * with a placeholder, buttons, a star rating and a spinner. Each test builds its widget, drives it
 * by setters, synthesized touches or clock steps, and compares frames, pictures or rendered
 * pixels. Views that need touches or a window go into the fixture's m_window; others stay on the
 * stack. Some tests change global state, such as the image and screen scales or the run loop's
 * tracking flag, and set it again before they go on.
 */
#include "tests/widgets_controls/ControlsTestSupport.h"
#include "platform/foundation/RunLoop.h"
#include "widgets/BNAlertView.h"
#include "widgets/BNButton.h"
#include "widgets/BNRotatingImageView.h"
#include "widgets/NoneView.h"
#include "widgets/PHTextView.h"
#include "widgets/RatingView.h"
#include "widgets/VBImageHintView.h"

#include <QPointer>
#include <cmath>

using namespace platform;

class SmallControlsTest : public ControlsWindowTest {};

namespace {

// A QObject as well as a delegate: RatingDelegateIsHeldWeakly deletes one and expects the view to
// notice.
struct RatingRecorder : QObject, RatingViewDelegate {
    QList<float> ratings;
    void ratingChanged(float rating) override { ratings << rating; }
};

// Counts pixels with a grey value below 230. White gives 255 and is left out, while faint
// placeholder text still counts if it is a little darker than the background.
int darkPixels(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 230)
                ++n;
    return n;
}

} // namespace

TEST_F(SmallControlsTest, NoneViewTakesItsLayoutFromItsResourceAndItsLookFromCode)
{
    NoneView* none = NoneView::create();
    m_window->addSubview(none);
    ASSERT_TRUE(none->isLaidOut());
    ASSERT_TRUE(none->label());
    EXPECT_EQ(none->label()->font(), Font::helveticaLight(15));
    EXPECT_EQ(none->label()->textColor(), QColor(0xFF, 0x7A, 0x81));
    EXPECT_GT(none->width(), 0);
    // The label has to lie wholly inside the view, whatever size the resource gives them.
    EXPECT_TRUE(none->bounds().contains(none->label()->frame()));
    none->setText(QStringLiteral("还没有好友哦"));
    EXPECT_EQ(none->text(), QStringLiteral("还没有好友哦"));
    EXPECT_EQ(none->label()->text(), QStringLiteral("还没有好友哦"));
}

TEST_F(SmallControlsTest, HintShowsOnePicturePixelPerScreenPixelAndGoesOnATap)
{
    // The picture's pixels divided by the screen scale give its size in points. At picture scale 2
    // it has 520 x 400 pixels, so it measures 260 x 200 on a screen of scale 2 and 520 x 400 on
    // one of scale 1.
    const struct {
        qreal pictureScale;
        qreal screenScale;
        QSizeF size;
    } table[] = {{2, 2, {260, 200}}, {1, 2, {130, 100}}, {1, 1, {260, 200}}, {2, 1, {520, 400}}};
    for (const auto& row : table) {
        // Both scales are set before the view is built and the picture is named, since the size
        // comes from them.
        Image::setPreferredScale(row.pictureScale);
        BrindleAdd::setScreenScale(row.screenScale);
        VBImageHintView hint(QRectF(5, 5, 10, 10));
        hint.setImageName(QStringLiteral("helpHintIV"));
        // The frame passed to the constructor is not kept; the hint covers the whole 320 x 568
        // screen, which puts the picture's centre at (160, 284).
        EXPECT_EQ(hint.frame(), QRectF(0, 0, 320, 568));
        EXPECT_EQ(hint.imageView()->frame().size(), row.size) << row.pictureScale << " " << row.screenScale;
        EXPECT_EQ(hint.imageView()->center(), QPointF(160, 284));
    }
    // The scales are static settings and the loop ends with 2 and 1, so they are set again for the
    // checks that follow.
    Image::setPreferredScale(2);
    BrindleAdd::setScreenScale(2);
    VBImageHintView missing;
    missing.setImageName(QStringLiteral("noSuchPicture"));
    EXPECT_EQ(missing.imageView()->frame().size(), QSizeF(0, 0));

    QPointer<VBImageHintView> hint = new VBImageHintView;
    hint->setImageName(QStringLiteral("helpHintIV"));
    m_window->addSubview(hint);
    tap(hint, QPointF(10, 500));
    // The tap may delete the hint at once or just take it out of the window, and either is
    // accepted here.
    EXPECT_TRUE(!hint || !hint->superview());
    // No event loop runs in this test, so a deleteLater() takes effect when deferred deletes are
    // sent by hand. The QPointer then shows that the hint is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(hint.isNull());
}

TEST_F(SmallControlsTest, PlaceholderShowsOnlyWhileEmpty)
{
    auto* text = new PHTextView(QRectF(10, 100, 300, 100));
    text->setBackgroundColor(Color::whiteColor());
    text->setFont(Font::helveticaLight(15));
    m_window->addSubview(text);
    // The empty view on white is the baseline: with no dark pixel in it, any found later come from
    // the placeholder.
    const QImage blank = text->renderImage(1.0);
    EXPECT_EQ(darkPixels(blank), 0);
    text->setPlaceHolder(QStringLiteral("说说你的感受吧"));
    EXPECT_TRUE(text->showsPlaceHolder());
    const QImage withPlaceholder = text->renderImage(1.0);
    EXPECT_GT(darkPixels(withPlaceholder), 0);
    text->insertText(QStringLiteral("好"));
    EXPECT_FALSE(text->showsPlaceHolder());
    EXPECT_NE(text->renderImage(1.0), withPlaceholder);
    text->deleteBackward();
    EXPECT_TRUE(text->text().isEmpty());
    EXPECT_TRUE(text->showsPlaceHolder());
    // The two renderings must match pixel for pixel, so nothing of the typed character may remain
    // after it is deleted.
    EXPECT_EQ(text->renderImage(1.0), withPlaceholder);
    text->setText(QStringLiteral("写好了"));
    EXPECT_FALSE(text->showsPlaceHolder());
}

TEST_F(SmallControlsTest, ContentInsetDropsTheTopAndALargeBottom)
{
    // The top always becomes 0 while left and right are kept. A bottom of up to 8 is kept and a
    // larger one becomes 0: 6 and 8 stay, 8.5 and 9 go.
    const struct {
        EdgeInsets asked, kept;
    } table[] = {{{5, 2, 6, 3}, {0, 2, 6, 3}},
                 {{5, 2, 9, 3}, {0, 2, 0, 3}},
                 {{0, 0, 8, 0}, {0, 0, 8, 0}},
                 {{64, 4, 8.5, 4}, {0, 4, 0, 4}}};
    PHTextView text(QRectF(0, 0, 200, 100));
    const EdgeInsets base = text.textContainerInset();
    for (const auto& row : table) {
        text.setContentInset(row.asked);
        EXPECT_EQ(text.contentInset(), row.kept);
        // The same view takes every row, so the kept bottom must be added to the original inset
        // and not to the previous row's result.
        EXPECT_EQ(text.textContainerInset().bottom, base.bottom + row.kept.bottom);
    }
}

TEST_F(SmallControlsTest, RoundButtonHasALightBluePressedBackground)
{
    std::unique_ptr<Button> round(BNButton::buttonWithType(1));
    EXPECT_TRUE(round->clipsToBounds());
    EXPECT_EQ(round->cornerRadius(), 7);
    EXPECT_TRUE(round->showsTouchWhenHighlighted());
    const Image pressed = round->backgroundImageForState(ControlStateHighlighted);
    ASSERT_FALSE(pressed.isNull());
    EXPECT_EQ(pressed.size(), QSizeF(1, 1));
    EXPECT_EQ(QColor(pressed.uprightPixels().pixel(0, 0)), QColor(40, 215, 240));
    // A button may answer for the normal state with no picture or with the pressed one; the test
    // allows both.
    EXPECT_TRUE(round->backgroundImageForState(ControlStateNormal).isNull() ||
                round->backgroundImageForState(ControlStateNormal) == pressed);
    // Stretched over the whole button while pressed.
    round->setFrame(QRectF(0, 0, 80, 30));
    round->setHighlighted(true);
    const QImage shot = round->renderImage(1.0);
    // The corner radius of 7 cuts into the top and bottom 7 points, so at y 15 the pixel at x 6 is
    // inside the button. The colour there shows that the 1 x 1 picture was stretched.
    EXPECT_EQ(QColor(shot.pixel(6, 15)).rgb(), QColor(40, 215, 240).rgb());

    std::unique_ptr<Button> plain(BNButton::buttonWithType(0));
    EXPECT_EQ(plain->buttonType(), ButtonType::Custom);
    EXPECT_EQ(plain->cornerRadius(), 0);
    EXPECT_TRUE(plain->backgroundImageForState(ControlStateHighlighted).isNull());

    BNAlertView alert(QStringLiteral("提示"), QString(), nullptr, QStringLiteral("确定"), {});
    alert.setTaID(QStringLiteral("42"));
    EXPECT_EQ(alert.taID(), QStringLiteral("42"));
}

TEST_F(SmallControlsTest, RatingTouchesGiveWholeStarsFromOneToFive)
{
    auto* stars = new RatingView(QRectF(30, 100, 180, 30));
    RatingRecorder delegate;
    stars->setImagesDeselected(QStringLiteral("star.png"), QStringLiteral("star_half.png"),
                               QStringLiteral("star_highlighted.png"), &delegate);
    m_window->addSubview(stars);
    // Setting the pictures shrinks the view to its stars: five cells of 30 x 20 give 150 x 20 in
    // place of the 180 x 30 asked for, with the origin kept.
    EXPECT_EQ(stars->frame(), QRectF(30, 100, 150, 20));
    EXPECT_EQ(stars->s5()->frame(), QRectF(120, 0, 30, 20));
    // The rating is the 30-point cell under the finger, counted from 1 and held between 1 and 5:
    // 29.9 gives 1, 30 gives 2, and 400 gives 5.
    const struct {
        qreal x;
        float rating;
    } table[] = {{-20, 1}, {0, 1}, {29.9, 1}, {30, 2}, {149, 5}, {400, 5}};
    for (const auto& row : table) {
        TouchSynthesizer finger(stars);
        // Each round starts in the middle star, so every row's move has to change the rating from
        // 3.
        finger.press(0, QPointF(75, 10), stars);
        EXPECT_EQ(stars->rating(), 3);
        finger.move(0, QPointF(row.x, 10), stars);
        finger.release(0);
        EXPECT_EQ(stars->rating(), row.rating) << "x " << row.x;
        EXPECT_EQ(delegate.ratings.last(), row.rating);
    }
    // Moving within one cell reports once.
    stars->displayRating(0);
    // displayRating() tells the delegate as well, so its report is cleared before the touches are
    // counted.
    delegate.ratings.clear();
    TouchSynthesizer finger(stars);
    finger.press(0, QPointF(1, 10), stars);
    for (qreal x : {5.0, 12.0, 20.0, 29.9})
        finger.move(0, QPointF(x, 10), stars);
    finger.move(0, QPointF(31, 10), stars);
    finger.release(0);
    EXPECT_EQ(delegate.ratings, (QList<float>{1, 2}));
}

TEST_F(SmallControlsTest, DisplayedRatingsChooseFullHalfAndEmptyStars)
{
    RatingView stars;
    RatingRecorder delegate;
    stars.setImagesDeselected(QStringLiteral("star.png"), QStringLiteral("star_half.png"),
                              QStringLiteral("star_highlighted.png"), &delegate);
    // The three pictures must differ, or the table below could not tell the kinds of star apart.
    const Image e = stars.unselectedImage(), h = stars.partlySelectedImage(), f = stars.fullySelectedImage();
    ASSERT_FALSE(e == h);
    ASSERT_FALSE(h == f);
    // A star is full once the rating reaches its number and half once it comes within 0.5 of it.
    // At 3.4 the fourth star is empty, at 3.5 it is half.
    const struct {
        float rating;
        QList<Image> shown;
    } table[] = {{0.4f, {e, e, e, e, e}},
                 {2.5f, {f, f, h, e, e}},
                 {3.4f, {f, f, f, e, e}},
                 {3.5f, {f, f, f, h, e}},
                 {6.0f, {f, f, f, f, f}}};
    for (const auto& row : table) {
        stars.displayRating(row.rating);
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(stars.star(k)->image(), row.shown.at(k)) << row.rating << " star " << k;
        // The rating is kept as given, neither rounded nor limited: 6 fills five stars and still
        // reads back as 6.
        EXPECT_EQ(stars.rating(), row.rating);
        EXPECT_EQ(delegate.ratings.last(), row.rating);
    }
    // Without a half picture the half star is the empty one.
    RatingView noHalf;
    noHalf.setImagesDeselected(QStringLiteral("star.png"), QString(), QStringLiteral("star_highlighted.png"), nullptr);
    noHalf.displayRating(0.5f);
    EXPECT_EQ(noHalf.s1()->image(), noHalf.unselectedImage());
}

TEST_F(SmallControlsTest, RatingDelegateIsHeldWeakly)
{
    RatingView stars;
    auto* delegate = new RatingRecorder;
    stars.setImagesDeselected(QStringLiteral("star.png"), QStringLiteral("star_half.png"),
                              QStringLiteral("star_highlighted.png"), delegate);
    EXPECT_EQ(stars.viewDelegate(), delegate);
    delete delegate;
    // The view must see the deletion by itself, and the next displayRating() has to work with no
    // one to tell.
    EXPECT_EQ(stars.viewDelegate(), nullptr);
    stars.displayRating(3);
    EXPECT_EQ(stars.rating(), 3);
}

TEST_F(SmallControlsTest, SpinnerAngleRestartsAtOneTenth)
{
    BNRotatingImageView spinner(QRectF(0, 0, 80, 80));
    // A tick adds 0.1, so 62 ticks reach about 6.2, just below a full turn of about 6.283. The
    // next would pass it, and the angle starts again at 0.1 instead of keeping the remainder.
    for (int tick = 1; tick <= 62; ++tick)
        spinner.rotating();
    EXPECT_LT(spinner.angle(), 2 * M_PI);
    EXPECT_GT(spinner.angle(), 6.1f);
    spinner.rotating();
    EXPECT_FLOAT_EQ(spinner.angle(), 0.1f);
    EXPECT_EQ(spinner.imageView()->transform(), QTransform().rotateRadians(0.1f));
}

TEST_F(SmallControlsTest, SpinnerTurnsOnADefaultModeTimerAndResumesInItsWindow)
{
    BothClocks clocks;
    auto* spinner = new BNRotatingImageView(QRectF(120, 200, 80, 80));
    spinner->setImage(Image::named(QStringLiteral("loading")));
    EXPECT_TRUE(spinner->isHidden());
    m_window->addSubview(spinner);
    spinner->start();
    EXPECT_FALSE(spinner->isHidden());
    EXPECT_TRUE(spinner->isAnimating());
    clocks.advance(0.1);
    // A turn of 1.0 in 0.1 seconds is ten ticks of 0.1. The tolerance allows for one tick more or
    // less at the edge of the interval.
    EXPECT_NEAR(spinner->angle(), 1.0, 0.11);
    // A list followed by a finger holds it still.
    RunLoop::main().setTracking(true);
    // While the run loop is tracking, a default-mode timer does not fire, so the angle has to stay
    // exactly the same.
    const float held = spinner->angle();
    clocks.advance(0.1);
    EXPECT_EQ(spinner->angle(), held);
    RunLoop::main().setTracking(false);
    // Out of the window it stops, and comes back spinning.
    spinner->removeFromSuperview();
    // Leaving the window stops and hides the spinner but must not forget that it was started,
    // because adding it again resumes the turning without another start().
    EXPECT_FALSE(spinner->isAnimating());
    EXPECT_TRUE(spinner->isHidden());
    const float out = spinner->angle();
    clocks.advance(0.1);
    EXPECT_EQ(spinner->angle(), out);
    m_window->addSubview(spinner);
    EXPECT_TRUE(spinner->isAnimating());
    clocks.advance(0.05);
    EXPECT_NE(spinner->angle(), out);
    // One stopped before it left stays stopped when it returns.
    spinner->stop();
    spinner->removeFromSuperview();
    m_window->addSubview(spinner);
    EXPECT_FALSE(spinner->isAnimating());
    EXPECT_TRUE(spinner->isHidden());
}
