/*
 * Checks labels, image views, buttons and the smaller controls in two ways: by reading back sizes
 * and state, and by rendering the view tree to an image and looking at single pixels. Pictures of
 * one flat colour make one pixel enough to tell which picture was drawn and where. Input is sent
 * as mouse events to the top-level view, at points converted from the control's own coordinates,
 * so hit testing and event delivery take part too. Controls that need this sit in a shown white
 * root; the others are tested without a window.
 */
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "tests/support/TestSupport.h"

using namespace platform;

namespace {

// Width and height are in pixels and the scale is pixels per point, so 24 x 24 at scale 2 covers
// 12 x 12 points.
Image solid(int w, int h, const QColor& c, qreal scale = 1.0)
{
    QImage px(w, h, QImage::Format_ARGB32_Premultiplied);
    px.fill(c);
    return Image(px, scale);
}

} // namespace

TEST(LabelTest, SizeThatFitsEqualsDrawnText)
{
    Label label(QRectF(0, 0, 300, 100));
    label.setFont(Font::helveticaLight(14));
    label.setText(QStringLiteral("啵啵窝"));
    const QSizeF s = label.sizeThatFits(QSizeF(300, 100));
    // Three full-width characters at size 14 take 42 points; the bounds leave a little room for
    // rounding and side bearings.
    EXPECT_GT(s.width(), 14 * 3 - 1);
    EXPECT_LT(s.width(), 14 * 3 + 2);
    // The label is made exactly as large as it measured, so text drawn wider than its measure
    // would be cut or leave the ink out of place.
    label.setFrame(QRectF(QPointF(0, 0), s));
    label.setBackgroundColor(Color::whiteColor());
    const QImage img = label.renderImage(1.0);
    // Ink lies inside the measured box and reaches near both sides.
    int minX = img.width(), maxX = -1;
    // The limits start the wrong way round, minimum at the full width and maximum at -1, so a
    // label that draws nothing fails both checks below.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 160) {
                minX = qMin(minX, x);
                maxX = qMax(maxX, x);
            }
    EXPECT_LE(minX, 3);
    EXPECT_GE(maxX, int(s.width()) - 4);
}

// A label's measure is kept between asks; every change that moves its text
// is measured again.
TEST(LabelTest, SizeThatFitsFollowsEveryChange)
{
    Label label(QRectF(0, 0, 300, 100));
    label.setFont(Font::systemFont(14));
    label.setText(QStringLiteral("啵啵窝"));
    const QSizeF first = label.sizeThatFits(QSizeF(300, 100));
    // The second ask may be answered from the kept measure and must give the same size.
    EXPECT_EQ(label.sizeThatFits(QSizeF(300, 100)), first);

    label.setText(QStringLiteral("啵啵窝啵啵窝"));
    const QSizeF longer = label.sizeThatFits(QSizeF(300, 100));
    // Twice the characters should give about twice the width; 1.8 leaves room for rounding and for
    // space that does not grow with the text.
    EXPECT_GT(longer.width(), first.width() * 1.8);

    label.setFont(Font::systemFont(28));
    const QSizeF bigger = label.sizeThatFits(QSizeF(300, 100));
    EXPECT_GT(bigger.width(), longer.width() * 1.8);
    EXPECT_GT(bigger.height(), longer.height());

    // Wrapped: a narrower width gives more lines.
    label.setNumberOfLines(0);
    // Zero lines means no limit. At size 28 the six characters need about 168 points: one line in
    // 300, but three lines of two characters each in 60.
    const QSizeF wide = label.sizeThatFits(QSizeF(300, 1000));
    const QSizeF narrow = label.sizeThatFits(QSizeF(60, 1000));
    EXPECT_GT(narrow.height(), wide.height() * 2);
    // Asked again after the narrow width: a kept measure holds for the width it was made for, and
    // the one for 60 must not answer for 300.
    EXPECT_EQ(label.sizeThatFits(QSizeF(300, 1000)), wide);
}

TEST(ImageViewTest, SizeToFitUsesScreenScale)
{
    ImageView iv(QRectF(5, 6, 1, 1));
    iv.setImage(solid(100, 50, Qt::red, 1.0));
    iv.sizeToFit();
    // The picture has scale 1, yet 100 x 50 pixels give 50 x 25 points: the size comes from the
    // screen's scale, not the picture's. The origin stays where it was.
    EXPECT_EQ(iv.frame(), QRectF(5, 6, 50, 25));
    iv.setImage(solid(100, 50, Qt::red, 2.0));
    EXPECT_EQ(iv.sizeThatFits(QSizeF(50, 50)), QSizeF(50, 25));
    // Given a box, the picture keeps its proportions and may grow: 400 / 100 is 4 and 100 / 50 is
    // 2, the smaller wins, and the result is 200 x 100.
    EXPECT_EQ(iv.sizeThatFits(QSizeF(400, 100)), QSizeF(200, 100));
    iv.setImage(Image());
    iv.sizeToFit();
    // Without a picture the view shrinks to nothing but keeps its origin.
    EXPECT_EQ(iv.frame(), QRectF(5, 6, 0, 0));
}

TEST(ButtonTest, TapSendsTouchUpInside)
{
    View window(QRectF(0, 0, 200, 200));
    auto* b = new Button(QRectF(10, 10, 100, 40), &window);
    b->setTitle(QStringLiteral("确定"));
    int taps = 0, downs = 0;
    b->addAction(ControlEventTouchUpInside, [&](Control*) { ++taps; });
    b->addAction(ControlEventTouchDown, [&](Control* c) {
        ++downs;
        // The highlight must already be set when the touch-down action runs, since an action may
        // read it.
        EXPECT_TRUE(c->isHighlighted());
    });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The point is given in the window's coordinates and lies inside the button, which spans 10 to
    // 110 across and 10 to 50 down.
    QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(50, 30));
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(downs, 1);
    EXPECT_FALSE(b->isHighlighted());
    b->setEnabled(false);
    QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(50, 30));
    // The same click on the disabled button must leave the count where it was.
    EXPECT_EQ(taps, 1);
}

#include "platform/ui/Controls.h"
#include "platform/ui/Picker.h"
#include "platform/ui/TouchMarker.h"

namespace {

// A white root on screen with helpers that touch a view at points in that view's own coordinates.
// White is the ground the pixel checks compare against.
struct Shown {
    View root{QRectF(0, 0, 320, 480)};
    Shown()
    {
        root.setBackgroundColor(Color::whiteColor());
        root.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&root));
    }
    void tap(View* v, QPointF local = QPointF(-1, -1))
    {
        // A negative x stands for the middle of the view, so a point left of the view cannot be
        // tapped with this helper.
        if (local.x() < 0)
            local = v->bounds().center();
        QTest::mouseClick(&root, Qt::LeftButton, {}, v->convertPointToView(local, nullptr).toPoint());
    }
    void drag(View* v, QPointF from, QPointF to)
    {
        const QPoint a = v->convertPointToView(from, nullptr).toPoint();
        const QPoint b = v->convertPointToView(to, nullptr).toPoint();
        // Five even moves lead from press to release, so the control sees a drag and not a jump:
        // for 80 points each move is 16. The last move already lies on the release point.
        QTest::mousePress(&root, Qt::LeftButton, {}, a);
        for (int i = 1; i <= 5; ++i)
            QTest::mouseMove(&root, a + (b - a) * i / 5);
        QTest::mouseRelease(&root, Qt::LeftButton, {}, b);
    }
};

// The rectangle is in points and the image in pixels; the scale is how many pixels the image has
// for a point.
QColor centre(const QImage& img, const QRectF& r, qreal scale = 1.0)
{
    return img.pixelColor(int(r.center().x() * scale), int(r.center().y() * scale));
}

} // namespace

// Each content mode as a table: a 40 x 20 picture in a 100 x 100 view.
TEST(ImageViewTest, ContentModesPlaceThePicture)
{
    struct Case {
        ContentMode mode;
        QRectF expected;
    };
    // The scaled cases follow from the ratios 100 / 40 = 2.5 and 100 / 20 = 5. Fit takes the
    // smaller, giving 100 x 50 centred at y = 25; fill takes the larger, giving 200 x 100 with 50
    // points sticking out on each side. The other modes keep 40 x 20 and only move it.
    const Case cases[] = {
        {ContentMode::ScaleToFill, {0, 0, 100, 100}},   {ContentMode::ScaleAspectFit, {0, 25, 100, 50}},
        {ContentMode::ScaleAspectFill, {-50, 0, 200, 100}}, {ContentMode::Center, {30, 40, 40, 20}},
        {ContentMode::Top, {30, 0, 40, 20}},            {ContentMode::Bottom, {30, 80, 40, 20}},
        {ContentMode::Left, {0, 40, 40, 20}},           {ContentMode::Right, {60, 40, 40, 20}},
        {ContentMode::TopLeft, {0, 0, 40, 20}},         {ContentMode::TopRight, {60, 0, 40, 20}},
        {ContentMode::BottomLeft, {0, 80, 40, 20}},     {ContentMode::BottomRight, {60, 80, 40, 20}},
    };
    const Image pic = solid(40, 20, Qt::red);
    for (const Case& c : cases) {
        EXPECT_EQ(contentRect(c.mode, pic.size(), QRectF(0, 0, 100, 100)), c.expected) << int(c.mode);
        View root(QRectF(0, 0, 100, 100));
        root.setBackgroundColor(Color::whiteColor());
        auto* iv = new ImageView(QRectF(0, 0, 100, 100), &root);
        iv->setContentMode(c.mode);
        iv->setImage(pic);
        const QImage img = root.renderImage(1.0);
        // A filling picture reaches beyond the view, so its visible part is what gets sampled.
        const QRectF inside = c.expected.intersected(QRectF(0, 0, 100, 100));
        EXPECT_EQ(centre(img, inside), QColor(Qt::red)) << int(c.mode);
        // These two modes cover the whole view and leave no white to look for. For the others the
        // point is halfway between the picture and the top edge, or the bottom edge when the
        // picture touches the top: y = 20 for Center and 60 for Top.
        if (c.mode != ContentMode::ScaleToFill && c.mode != ContentMode::ScaleAspectFill) {
            // Some white shows outside the picture.
            const QPointF out = c.expected.top() > 0 ? QPointF(50, c.expected.top() / 2)
                                                     : QPointF(50, (c.expected.bottom() + 100) / 2);
            EXPECT_EQ(img.pixelColor(out.toPoint()), QColor(Qt::white)) << int(c.mode);
        }
    }
}

// A picture whose view sits between device pixels is drawn on the nearest
// whole pixels: its rows keep their own colours (no row blends two of them
// or the ground), all of them are there, and it moves by at most half a
// pixel. Its resampled copy (here from four times its drawn size) is made
// from the whole picture, so that a shrunk picture draws the same wherever
// the row is.
TEST(ImageViewTest, PicturesBetweenDevicePixelsAreDrawnOnWholePixels)
{
    // 20 x 20 points at 2x: red above, blue below; the large one 4x as many pixels.
    const auto halves = [](int side) {
        QImage px(side, side, QImage::Format_RGB32);
        px.fill(Qt::blue);
        // The painter is a temporary that ends with this statement, so the image is no longer
        // being painted on when it is wrapped below.
        QPainter(&px).fillRect(QRect(0, 0, side, side / 2), Qt::red);
        // 40 pixels get scale 2 and 160 pixels scale 8, so both pictures measure 20 x 20 points.
        return Image(px, 2.0 * side / 40);
    };
    // Set by the first case; every later size and phase has to match it pixel for pixel.
    QImage reference;
    for (const int side : {40, 160}) {
        // At two pixels a point these shifts are 0, a third, two thirds and exactly half a device
        // pixel.
        for (const qreal phase : {0.0, 1.0 / 6, 2.0 / 6, 0.25}) {
            SCOPED_TRACE(QStringLiteral("%1 px at +%2").arg(side).arg(phase).toStdString());
            View root(QRectF(0, 0, 30, 40));
            root.setBackgroundColor(Color::whiteColor());
            auto* row = new View(QRectF(0, 5 + phase, 30, 20), &root);
            auto* iv = new ImageView(QRectF(5, 0, 20, 20), row);
            iv->setImage(halves(side));
            QImage target(60, 80, QImage::Format_ARGB32_Premultiplied);
            target.setDevicePixelRatio(2.0);
            for (int paint = 0; paint < 2; ++paint) {  // the second from what the first kept
                target.fill(Qt::white);
                QPainter p(&target);
                // With these hints a picture drawn at a broken pixel position would have blended
                // edges, which is what the count of mixed pixels would catch.
                p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
                root.renderInSuperview(p);
            }
            int top = -1, reds = 0, blues = 0, mixed = 0;
            for (int y = 0; y < target.height(); ++y) {
                // Pixel column 30 is 15 points, the middle of the picture, which spans 5 to 25
                // points.
                const QColor px = target.pixelColor(30, y);
                if (px == QColor(Qt::red) || px == QColor(Qt::blue)) {
                    if (top < 0)
                        top = y;
                    ++(px == QColor(Qt::red) ? reds : blues);
                } else if (px != QColor(Qt::white)) {
                    ++mixed;
                }
            }
            EXPECT_EQ(mixed, 0);
            // The picture is 20 points high, so 40 rows at 2x, half of them red and half blue.
            // Fewer would mean a row was lost in the snapping.
            EXPECT_EQ(reds, 20);
            EXPECT_EQ(blues, 20);
            // The exact top is twice 5 plus the phase: a phase of 1/6 gives 10.33, so row 10 is
            // 0.33 away; a phase of 0.25 gives 10.5, where row 10 and row 11 are both allowed.
            EXPECT_LE(std::abs(top - (5 + phase) * 2), 0.5);
            // The same pixels at every place, moved by whole rows.
            const QImage drawn = target.copy(10, top, 40, 40);
            // The copy is cut from the row where the picture was found, so the comparison leaves
            // out where it landed and sees just what was drawn.
            if (reference.isNull())
                reference = drawn;
            EXPECT_EQ(drawn, reference);
        }
    }
}

TEST(ImageViewTest, FramesPlayAndStopAfterTheRepeatCount)
{
    ImageView iv(QRectF(0, 0, 10, 10));
    iv.setAnimationImages({solid(2, 2, Qt::red), solid(2, 2, Qt::green), solid(2, 2, Qt::blue)});
    iv.setAnimationDuration(0.09);
    iv.setAnimationRepeatCount(2);
    QSet<QRgb> seen;
    iv.startAnimating();
    EXPECT_TRUE(iv.isAnimating());
    // Polls until the animation stops, noting the colour of the frame on show. The check for the
    // end comes first, so the image left after stopping is not counted as a frame.
    testing_support::waitFor([&] {
        if (!iv.isAnimating())
            return true;
        seen.insert(iv.currentImage().pixels().pixel(0, 0));
        return false;
    }, 5000);
    EXPECT_FALSE(iv.isAnimating());
    // A set, so the second round through the frames adds nothing: three colours means each frame
    // was seen.
    EXPECT_EQ(seen.size(), 3);
    iv.setHighlightedImage(solid(2, 2, Qt::black));
    iv.setImage(solid(2, 2, Qt::white));
    iv.setHighlighted(true);
    // While highlighted the view prefers the highlighted picture to the normal one.
    EXPECT_EQ(iv.currentImage().pixels().pixelColor(0, 0), QColor(Qt::black));
}

TEST(ButtonTest, PicturesAndTitlesPerState)
{
    Button b(QRectF(0, 0, 100, 44));
    b.setTitle(QStringLiteral("关注"));
    // A title given without a state belongs to the normal state, which other states fall back to
    // when they have none of their own.
    b.setTitle(QStringLiteral("已关注"), ControlStateSelected);
    b.setTitleColor(Qt::black);
    b.setTitleColor(Qt::red, ControlStateHighlighted);
    b.setImage(solid(10, 10, Qt::blue));
    b.setImage(solid(10, 10, Qt::green), ControlStateHighlighted);
    b.setBackgroundImage(solid(4, 4, Qt::yellow), ControlStateDisabled);
    EXPECT_EQ(b.currentTitle(), QStringLiteral("关注"));
    b.setSelected(true);
    EXPECT_EQ(b.currentTitle(), QStringLiteral("已关注"));
    // The label that is drawn must follow the state as well, not just the value the button
    // reports.
    EXPECT_EQ(b.titleLabel()->text(), QStringLiteral("已关注"));
    b.setSelected(false);
    b.setHighlighted(true);
    EXPECT_EQ(b.currentTitleColor(), QColor(Qt::red));
    EXPECT_EQ(b.imageView()->image().pixels().pixelColor(0, 0), QColor(Qt::green));
    b.setHighlighted(false);
    EXPECT_EQ(b.currentTitleColor(), QColor(Qt::black));
    EXPECT_EQ(b.imageView()->image().pixels().pixelColor(0, 0), QColor(Qt::blue));
    // A background was set for the disabled state alone, and the fallback goes to normal, never
    // from it to another state.
    EXPECT_TRUE(b.currentBackgroundImage().isNull());
    b.setEnabled(false);
    EXPECT_EQ(b.currentBackgroundImage().pixels().pixelColor(0, 0), QColor(Qt::yellow));
    EXPECT_EQ(b.currentTitle(), QStringLiteral("关注"));  // falls back to normal
}

TEST(ButtonTest, InsetsPlacePictureAndTitleAndImageTransformIsKept)
{
    // The back button of the navigation screens.
    Button b(QRectF(0, 0, 44, 44));
    // Top, left, bottom, right. The negative left inset moves the content out past the button's
    // edge: the width is 44 + 4 - 20 = 28 and the height 44 - 8 - 8 = 28.
    b.setContentEdgeInsets(EdgeInsets{8, -4, 8, 20});
    b.setImage(solid(24, 24, Qt::black, 2.0));  // 12 x 12 points
    // Set before the layout, which must place the picture without dropping the transform.
    // Untransformed, the 12 point picture lies at x = -4 + (28 - 12) / 2 = 4; the frame then shows
    // the shift of -10 on top.
    b.imageView()->setTransform(QTransform::fromTranslate(-10, 0));
    b.layoutIfNeeded();
    // Content rect (-4, 8, 28, 28); the picture centred in it.
    EXPECT_EQ(b.imageView()->frame(), QRectF(-10 + 4, 16, 12, 12));
    // Picture and title side by side, centred together, then moved by insets.
    Button t(QRectF(0, 0, 200, 40));
    t.setImage(solid(20, 20, Qt::black));
    t.setTitle(QStringLiteral("啵啵"));
    t.layoutIfNeeded();
    // The title's width depends on the font in use, so it is read back and the expected positions
    // are built from it.
    const qreal tw = t.titleLabel()->width();
    EXPECT_NEAR(t.imageView()->x(), (200 - 20 - tw) / 2, 0.01);
    EXPECT_NEAR(t.titleLabel()->x(), t.imageView()->x() + 20, 0.01);
    // Left and right insets of opposite sign move the title by 10 without changing the room it
    // has.
    t.setTitleEdgeInsets(EdgeInsets{0, 10, 0, -10});
    t.layoutIfNeeded();
    EXPECT_NEAR(t.titleLabel()->x(), (200 - 20 - tw) / 2 + 20 + 10, 0.01);
}

TEST(ButtonTest, GlowsAndDarkensWhenHighlighted)
{
    Button b(QRectF(0, 0, 44, 44));
    b.setImage(solid(20, 20, QColor(200, 200, 200)));
    b.setShowsTouchWhenHighlighted(true);
    EXPECT_FALSE(b.isGlowing());
    b.setHighlighted(true);
    EXPECT_TRUE(b.isGlowing());
    EXPECT_LT(b.imageView()->image().pixels().pixelColor(5, 5).red(), 200);
    b.setHighlighted(false);
    // The exact grey comes back, so the darkening must not have been written into the button's own
    // picture.
    EXPECT_EQ(b.imageView()->image().pixels().pixelColor(5, 5).red(), 200);
}

TEST(SwitchTest, TapTurnsItAndSendsValueChanged)
{
    Shown s;
    auto* sw = new Switch(QRectF(10, 10, 0, 0), &s.root);
    // The zero size passed in is not used: the switch has a size of its own and takes just the
    // origin.
    EXPECT_EQ(sw->frame(), QRectF(10, 10, 51, 31));
    int changes = 0;
    sw->addAction(ControlEventValueChanged, [&](Control*) { ++changes; });
    s.tap(sw);
    EXPECT_TRUE(sw->isOn());
    s.tap(sw);
    EXPECT_FALSE(sw->isOn());
    EXPECT_EQ(changes, 2);
    sw->setOn(true);
    EXPECT_EQ(changes, 2);  // setting from code sends nothing
    const QImage img = s.root.renderImage(1.0);
    // The point is 5 in from the left edge at about mid-height, where the track of a switch that
    // is on shows its colour.
    EXPECT_EQ(img.pixelColor(15, 25), QColor(0x4C, 0xD9, 0x64));
}

TEST(ProgressAndPageControlTest, DrawAndStep)
{
    Shown s;
    auto* p = new ProgressView(QRectF(0, 0, 100, 2), &s.root);
    p->setProgress(0.3);
    p->setProgressTintColor(Qt::red);
    p->setTrackTintColor(Qt::blue);
    QImage img = s.root.renderImage(1.0);
    // 0.3 of 100 points is filled, so x = 20 lies in the filled part and x = 50 in the track.
    EXPECT_EQ(img.pixelColor(20, 1), QColor(Qt::red));
    EXPECT_EQ(img.pixelColor(50, 1), QColor(Qt::blue));
    p->setProgress(2.0);
    // A value above the range is held at its end.
    EXPECT_EQ(p->progress(), 1.0);

    auto* pc = new PageControl(QRectF(0, 100, 320, 37), &s.root);
    pc->setNumberOfPages(4);
    pc->setCurrentPageIndicatorTintColor(Qt::black);
    pc->setPageIndicatorTintColor(Qt::gray);
    // Four dots of 7 and three gaps of 9 make 55 points.
    EXPECT_EQ(pc->sizeForNumberOfPages(4), QSizeF(4 * 7 + 3 * 9, 37));
    int changes = 0;
    pc->addAction(ControlEventValueChanged, [&](Control*) { ++changes; });
    // What counts is the side of the control that is tapped, not the dot: the right side goes one
    // page on, the left side one page back.
    s.tap(pc, QPointF(300, 18));
    EXPECT_EQ(pc->currentPage(), 1);
    s.tap(pc, QPointF(20, 18));
    EXPECT_EQ(pc->currentPage(), 0);
    s.tap(pc, QPointF(20, 18));
    EXPECT_EQ(pc->currentPage(), 0);  // no page before the first
    // Three taps but two changes, since the one that could not move sends nothing.
    EXPECT_EQ(changes, 2);
    img = s.root.renderImage(1.0);
    EXPECT_EQ(centre(img, pc->convertRectToView(pc->dotRect(0), &s.root)), QColor(Qt::black));
    pc->setNumberOfPages(1);
    pc->setHidesForSinglePage(true);
    img = s.root.renderImage(1.0);
    // With a single page the dot is not drawn, so the white root shows where it was.
    EXPECT_EQ(centre(img, pc->convertRectToView(pc->dotRect(0), &s.root)), QColor(Qt::white));
}

TEST(ActivityIndicatorTest, SizesAndHidesWhenStopped)
{
    ActivityIndicatorView small(ActivityIndicatorStyle::White);
    EXPECT_EQ(small.size(), QSizeF(20, 20));
    ActivityIndicatorView large(ActivityIndicatorStyle::WhiteLarge);
    EXPECT_EQ(large.size(), QSizeF(37, 37));
    // Hidden from the start, since an indicator that was never started counts as stopped.
    EXPECT_TRUE(large.isHidden());
    large.startAnimating();
    EXPECT_FALSE(large.isHidden());
    EXPECT_TRUE(large.isAnimating());
    large.stopAnimating();
    EXPECT_TRUE(large.isHidden());
    large.setHidesWhenStopped(false);
    // Turning the option off brings a stopped indicator back at once, without starting it.
    EXPECT_FALSE(large.isHidden());
}

TEST(SegmentedControlTest, SelectsByTapRespectsDisabledSegmentsAndTints)
{
    Shown s;
    auto* seg = new SegmentedControl({QStringLiteral("最新"), QStringLiteral("最热"), QStringLiteral("关注")}, &s.root);
    seg->setFrame(QRectF(10, 10, 300, 29));
    seg->setTintColor(colorWithHex(0xF96B61));
    TitleTextAttributes selected;
    selected.color = QColor(Qt::white);
    seg->setTitleTextAttributes(selected, ControlStateSelected);
    QList<int> changes;
    seg->addAction(ControlEventValueChanged, [&](Control* c) {
        changes << static_cast<SegmentedControl*>(c)->selectedSegmentIndex();
    });
    // Nothing is selected until a tap or a call selects it.
    EXPECT_EQ(seg->selectedSegmentIndex(), SegmentedControl::kNoSegment);
    s.tap(seg, seg->segmentRect(1).center());
    seg->setEnabledForSegment(false, 2);
    s.tap(seg, seg->segmentRect(2).center());
    s.tap(seg, seg->segmentRect(1).center());  // already selected: nothing
    s.tap(seg, seg->segmentRect(0).center());
    // Four taps give two changes: the disabled segment and the one already selected send nothing.
    EXPECT_EQ(changes, (QList<int>{1, 0}));
    const QImage img = s.root.renderImage(1.0);
    EXPECT_EQ(img.pixelColor(QPoint(15, 14)), QColor(0xF9, 0x6B, 0x61));  // selected fill
    // The tap on the first segment took the fill away from the second, so the white root shows
    // through there again.
    EXPECT_EQ(img.pixelColor(QPoint(115, 14)), QColor(Qt::white));
}

TEST(PickerTest, DragAndTapSelectRows)
{
    Shown s;
    struct Source : PickerViewDataSource, PickerViewDelegate {
        int numberOfComponents(PickerView*) override { return 2; }
        int numberOfRows(PickerView*, int c) override { return c == 0 ? 10 : 3; }
        QString titleForRow(PickerView*, int row, int c) override { return QStringLiteral("%1-%2").arg(c).arg(row); }
        // Kept as component and row, the other way round from the arguments, so that the expected
        // list reads component first.
        void didSelectRow(PickerView*, int row, int c) override { picks << std::pair{c, row}; }
        QList<std::pair<int, int>> picks;
    } src;
    auto* picker = new PickerView(QRectF(0, 200, 320, 216), &s.root);
    picker->setDataSource(&src);
    picker->setDelegate(&src);
    EXPECT_EQ(picker->rowHeight(0), 40);
    EXPECT_EQ(picker->selectedRow(0), 0);
    const QRectF c0 = picker->componentRect(0);
    // Drag up by two rows.
    s.drag(picker, QPointF(c0.center().x(), 150), QPointF(c0.center().x(), 70));
    EXPECT_EQ(picker->selectedRow(0), 2);
    // Tap the row below the band in the second component.
    const QRectF c1 = picker->componentRect(1);
    // The picker is 216 high, so its band is centred at 108 and the next row 40 further down.
    s.tap(picker, QPointF(c1.center().x(), 108 + 40));
    EXPECT_EQ(picker->selectedRow(1), 1);
    // One report for each gesture, in order; row 1, passed on the way during the drag, is not
    // reported.
    EXPECT_EQ(src.picks, (QList<std::pair<int, int>>{{0, 2}, {1, 1}}));
    picker->selectRow(99, 0);
    // A row past the end is held at the last one, 9 of 10 rows counted from zero.
    EXPECT_EQ(picker->selectedRow(0), 9);
}

TEST(DatePickerTest, TurnsBackToTheLatestDate)
{
    Shown s;
    auto* dp = new DatePicker(QRectF(0, 200, 320, 216), &s.root);
    dp->setMaximumDate(QDate(2026, 12, 14));
    dp->setDate(QDate(2020, 5, 31));
    EXPECT_EQ(dp->date(), QDate(2020, 5, 31));
    dp->setDate(QDate(2030, 1, 1));
    // A date after the maximum becomes the maximum.
    EXPECT_EQ(dp->date(), QDate(2026, 12, 14));
    int changes = 0;
    dp->addAction(ControlEventValueChanged, [&](Control*) { ++changes; });
    dp->setDate(QDate(2020, 3, 31));
    // Lays the picker out before its component rectangles are read for the tap.
    dp->layoutIfNeeded();
    // Tap the month below (April): the 31st becomes the 30th.
    const QRectF month = dp->picker()->componentRect(1);
    s.tap(dp->picker(), QPointF(month.center().x(), 108 + 40));
    EXPECT_EQ(dp->date(), QDate(2020, 4, 30));
    // The action was added before the last date was set from code, so a count of 1 also shows that
    // setting a date sends nothing.
    EXPECT_EQ(changes, 1);
    // Rows count from zero, so row 3 of the month component is the fourth month.
    EXPECT_EQ(dp->picker()->delegate()->titleForRow(dp->picker(), 3, 1), QStringLiteral("4月"));
}

TEST(TouchMarkerTest, LaysAMarkerUnderEachTouchWhenAlwaysOn)
{
    Shown s;
    TouchMarkers markers;
    markers.setImage(solid(140, 200, Qt::magenta, 2.0));
    const QPoint at(100, 120);
    QTest::mousePress(&s.root, Qt::LeftButton, {}, at);
    EXPECT_TRUE(markers.markers().isEmpty());  // off by default
    QTest::mouseRelease(&s.root, Qt::LeftButton, {}, at);
    markers.setAlwaysShow(true);
    QTest::mousePress(&s.root, Qt::LeftButton, {}, at);
    ASSERT_EQ(markers.markers().size(), 1);
    TouchMarkerView* m = markers.markers().first();
    // 140 x 200 pixels at scale 2 are 70 x 100 points, centred on the touch: half of each is taken
    // off 100 and 120.
    EXPECT_EQ(m->frame(), QRectF(100 - 35, 120 - 50, 70, 100));
    EXPECT_EQ(centre(s.root.renderImage(1.0), m->frame()), QColor(Qt::magenta));
    QTest::mouseMove(&s.root, QPoint(150, 200));
    // The marker follows the finger by its centre and is taken away when the finger lifts.
    EXPECT_EQ(m->center(), QPointF(150, 200));
    QTest::mouseRelease(&s.root, Qt::LeftButton, {}, QPoint(150, 200));
    EXPECT_TRUE(markers.markers().isEmpty());
    // Without a picture the marker still has its default size, and its centre is at (-100, -100),
    // outside the screen until a touch places it.
    EXPECT_EQ(TouchMarkerView(Image()).frame(), QRectF(-135, -150, 70, 100));
}
