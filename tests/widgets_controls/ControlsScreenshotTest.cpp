// Offscreen pictures of the controls as the later screens place them, written
// to <tmp>/bobowo-widget-shots for a look, with checks of what they show.
#include "tests/widgets_controls/ControlsTestSupport.h"
#include "widgets/BNAlbumBox.h"
#include "widgets/PillTabBar.h"
#include "widgets/RatingView.h"
#include "widgets/ScrollSegmentedControl.h"
#include "widgets/SegControl.h"
#include "platform/ui/Text.h"

using namespace platform;

// The base fixture supplies all the set-up: a shown window of 320 x 568 points, a screen scale of
// 2 and saveShot.
class ControlsScreenshotTest : public ControlsWindowTest {};

namespace {

// Counts the pixels whose red, green and blue each lie within the tolerance of the colour, limits
// included. For (249, 107, 97) and 12, green may run from 95 to 119. Smoothed edges can fall
// outside, so the callers ask for a minimum count rather than an exact one.
int pixelsNear(const QImage& image, const QColor& colour, int tolerance = 12)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // A QColor made from a QRgb drops the alpha, so a half-transparent pixel is judged by
            // its colour alone.
            const QColor c(image.pixel(x, y));
            if (qAbs(c.red() - colour.red()) <= tolerance && qAbs(c.green() - colour.green()) <= tolerance &&
                qAbs(c.blue() - colour.blue()) <= tolerance)
                ++n;
        }
    return n;
}

} // namespace

TEST_F(ControlsScreenshotTest, GroupStrip)
{
    // From here animations move only through Animations::advance; TearDown gives the clock back.
    Animations::setManualClock(true);
    auto* strip = new ScrollSegmentedControl(
        QRectF(0, 64, 320, 42),
        {QStringLiteral("推荐"), QStringLiteral("猫咪"), QStringLiteral("狗狗"), QStringLiteral("水族")});
    m_window->addSubview(strip);
    strip->setSelectedIndex(1);
    // On the manual clock nothing moves by itself, so this step carries the selection's animation
    // on before the picture and the arrow's frame are read.
    Animations::advance(0.2);
    const QImage shot = strip->renderImage(2.0);
    saveShot(strip, QStringLiteral("group-strip"));
    EXPECT_EQ(shot.size(), QSize(640, 84));
    // The selected title and its arrow in the house colour, the rest grey.
    EXPECT_GT(pixelsNear(shot, QColor(0xF9, 0x6B, 0x61)), 40);
    EXPECT_GT(pixelsNear(shot, QColor(123, 123, 123)), 40);
    // The arrow sits 7 points under the selected title's line, as wide as the title.
    WidthSegmentedControl* wsc = strip->wsc();
    const QSizeF title = sizeOfText(QStringLiteral("猫咪"), Font::systemFont(17), QSizeF(kTextNoLimit, kTextNoLimit));
    const QRectF arrow = wsc->selectedSegmentLayer()->frame();
    // Puts the arrow's middle on the segment's middle: with a segment 80 wide starting at 80 and a
    // title 34 wide, x would be 80 + 40 - 17 = 103.
    EXPECT_EQ(arrow, QRectF(wsc->xPositionFromIndex(1) + wsc->segmentWidths().at(1) / 2 - title.width() / 2,
                            title.height() + 7, title.width(), 6));
    EXPECT_DOUBLE_EQ(wsc->centerX(), 160);
}

TEST_F(ControlsScreenshotTest, NearbySwitch)
{
    auto* seg = new SegControl(30);
    // The index is set while the control is still empty; the colour check below needs it to hold
    // once the items are added.
    seg->setSegSelectedIndex(1);
    seg->addItem(new SegItem(50, QString(), Image::named(QStringLiteral("nearbyListNormal")),
                             Image::named(QStringLiteral("nearbyListHighlighted"))));
    seg->addItem(new SegItem(50, QString(), Image::named(QStringLiteral("nearbyMapNormal")),
                             Image::named(QStringLiteral("nearbyMapHighlighted"))));
    m_window->addSubview(seg);
    seg->setOrigin(QPointF(110, 27));
    const QImage shot = seg->renderImage(2.0);
    saveShot(seg, QStringLiteral("nearby-switch"));
    // Two items of 50 points by a height of 30 make 100 x 30 points, doubled by the render scale.
    EXPECT_EQ(shot.size(), QSize(200, 60));
    // The left half (list, normal) is mostly house colour, the right (map, selected) mostly white.
    EXPECT_GT(pixelsNear(shot.copy(0, 0, 100, 60), QColor(0xF9, 0x6B, 0x61)),
              pixelsNear(shot.copy(100, 0, 100, 60), QColor(0xF9, 0x6B, 0x61)));
}

TEST_F(ControlsScreenshotTest, StoreFilterBar)
{
    auto* bar = new PillTabBar(QRectF(0, 64, 320, 50));
    bar->setBackgroundImage(Image::named(QStringLiteral("tabBar_bg.png")));
    QList<PillTabBarItem> items;
    for (const QString& title : {QStringLiteral("智能排序"), QStringLiteral("价格不限"), QStringLiteral("5KM内")})
        items << PillTabBarItem{title, Image::named(QStringLiteral("tabBarItem_press.png")),
                                Image::named(QStringLiteral("tabBarItem.png"))};
    bar->setTabBarItems(items);
    m_window->addSubview(bar);
    bar->setSelectedIndex(1);
    bar->layoutIfNeeded();
    const QImage shot = bar->renderImage(2.0);
    saveShot(bar, QStringLiteral("store-filter-bar"));
    EXPECT_EQ(shot.size(), QSize(640, 100));
    // Only the middle tab shows the pressed pill.
    const QColor pill(0xED, 0x6A, 0x71);
    // The three slices, 212 + 212 + 216, cover all 640 pixels. With equal tabs of about 213.3
    // pixels the last slice starts some 2 pixels inside the middle tab, so a zero there also needs
    // the pill to keep clear of its tab's edge.
    EXPECT_EQ(pixelsNear(shot.copy(0, 0, 212, 100), pill), 0);
    EXPECT_GT(pixelsNear(shot.copy(212, 0, 212, 100), pill), 200);
    EXPECT_EQ(pixelsNear(shot.copy(424, 0, 216, 100), pill), 0);
}

TEST_F(ControlsScreenshotTest, ThreeStars)
{
    auto* stars = new RatingView(QRectF(30, 100, 180, 30));
    stars->setImagesDeselected(QStringLiteral("star.png"), QStringLiteral("star_half.png"),
                               QStringLiteral("star_highlighted.png"), nullptr);
    m_window->addSubview(stars);
    stars->displayRating(3);
    const QImage shot = stars->renderImage(2.0);
    saveShot(stars, QStringLiteral("three-stars"));
    // The picture is 150 x 20 points although the frame asked for 180 x 30: the view takes another
    // size than the one it was given, five stars of 30 x 20.
    EXPECT_EQ(shot.size(), QSize(300, 40));
    const QColor gold(0xFF, 0xB8, 0x2E);
    // Each star fills a slice 60 pixels wide. Comparing with k < 3 demands gold in stars 0 to 2
    // and also its lack in stars 3 and 4.
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(pixelsNear(shot.copy(k * 60, 0, 60, 40), gold) > 100, k < 3) << "star " << k;
}

TEST_F(ControlsScreenshotTest, AlbumBoxMidFlip)
{
    // Made before the flip starts, so that animations and run loop time both advance by hand from
    // its first frame.
    BothClocks clocks;
    auto* box = new BNAlbumBox(QRectF(60, 120, 200, 240));
    m_window->addSubview(box);
    // Two pictures of the box's pixel size, as its downloads become.
    QImage red(400, 480, QImage::Format_RGB32), blue(400, 480, QImage::Format_RGB32);
    red.fill(QColor(220, 40, 40));
    blue.fill(QColor(40, 90, 220));
    box->imageView()->setImage(Image(red));
    box->tempImageView()->setImage(Image(blue));
    box->setPushingVC(true);
    bool done = false;
    box->makeSquaresFlipAnimationFrom(box->imageView(), box->tempImageView(), TransitionStyle::FlipFromRight,
                                      [&done] { done = true; });
    clocks.advance(0.4);
    const QImage shot = box->renderImage(2.0);
    saveShot(box, QStringLiteral("album-box-mid-flip"));
    // The pieces of the flip stay in this array while it runs; the last check expects it empty
    // once the flip has ended.
    EXPECT_EQ(box->fromViewImagesArray().size(), 40);
    // The left columns have turned to blue, the right ones are still red.
    EXPECT_GT(pixelsNear(shot.copy(0, 0, 80, 480), QColor(40, 90, 220), 60), 10000);
    EXPECT_GT(pixelsNear(shot.copy(320, 0, 80, 480), QColor(220, 40, 40), 60), 10000);
    EXPECT_FALSE(done);
    // Brings the flip to 1.4 seconds in all; advance also flushes completions at its end, so the
    // callback has run before done is read.
    clocks.advance(1.0);
    EXPECT_TRUE(done);
    EXPECT_TRUE(box->fromViewImagesArray().isEmpty());
}
