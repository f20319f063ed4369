/*
 * Checks the KitExtras helpers that cut a piece out of an image view, wrap a view in a container,
 * and lay a gradient or a flat tint over a view. The views are built inside each test and stay out
 * of the fixture's window, so frames and colours are read straight from the objects. The crop and
 * the container are owned by the test through a unique_ptr, while gradients and cover are reached
 * by plain pointers as subviews of the view they were added to.
 */
#include "tests/widgets_controls/ControlsTestSupport.h"
#include "core/shell/KitExtras.h"

using namespace platform;

class KitExtrasTest : public ControlsWindowTest {};

TEST_F(KitExtrasTest, CropTakesItsPartOfTheBitmapAndMovesDownByTheViewsY)
{
    // A 40 x 80 point picture at the screen's scale: left half red, right half blue.
    QImage pixels(80, 160, QImage::Format_RGB32);
    pixels.fill(Qt::red);
    for (int y = 0; y < 160; ++y)
        for (int x = 40; x < 80; ++x)
            pixels.setPixel(x, y, qRgb(0, 0, 255));
    ImageView source(QRectF(10, 40, 40, 80));
    source.setImage(Image(pixels, 2.0));
    std::unique_ptr<ImageView> piece(KitExtras::createCrop(&source, QRectF(5, 5, 20, 20)));
    ASSERT_TRUE(piece);
    // Only the y of the source is added: 40 + 5 = 45, while x stays at the crop's own 5 despite
    // the source's 10.
    EXPECT_EQ(piece->frame(), QRectF(5, 45, 20, 20));
    EXPECT_EQ(piece->superview(), nullptr);
    EXPECT_EQ(piece->image().pixels().size(), QSize(40, 40));
    const QImage cut = piece->image().uprightPixels();
    EXPECT_EQ(QColor(cut.pixel(0, 0)), QColor(Qt::red));
    EXPECT_EQ(QColor(cut.pixel(39, 39)), QColor(0, 0, 255));  // pixels 10 to 50 cross the middle at 40
    // Column 29 of the piece is source column 10 + 29 = 39, the last red one; column 30 is the
    // first blue one.
    EXPECT_EQ(QColor(cut.pixel(29, 0)), QColor(Qt::red));
    EXPECT_EQ(QColor(cut.pixel(30, 0)), QColor(0, 0, 255));
}

TEST_F(KitExtrasTest, ContainerHoldsTheViewAtItsOriginWithTag999)
{
    auto* content = new ImageView(QRectF(5, 45, 20, 20));
    std::unique_ptr<View> container(KitExtras::createView(content));
    EXPECT_EQ(container->frame(), QRectF(5, 45, 20, 20));
    EXPECT_EQ(content->superview(), container.get());
    // The container takes over the frame and the content moves to its origin, so the content keeps
    // its place overall.
    EXPECT_EQ(content->frame(), QRectF(0, 0, 20, 20));
    EXPECT_EQ(content->tag(), 999);
    EXPECT_EQ(container->viewWithTag(999), content);
}

TEST_F(KitExtrasTest, GradientOfSevenStepsEitherWayAndOnTop)
{
    View view(QRectF(3, 4, 60, 90));
    // An earlier subview gives the check for the last position something to be on top of.
    view.addSubview(new View(QRectF(0, 0, 10, 10)));
    GradientLayer* down = KitExtras::addLinearGradientWithColor(&view, QColor(10, 20, 30, 128), false);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->frame(), QRectF(0, 0, 60, 90));
    EXPECT_EQ(view.subviews().last(), down);
    QList<qreal> alphas;
    for (const QColor& c : down->colors()) {
        // Rounding to two places hides the 8-bit alpha: 128 / 255 = 0.502 becomes 0.5.
        alphas << qRound(c.alphaF() * 100) / 100.0;
        EXPECT_EQ(c.rgb() & 0xFFFFFF, QColor(10, 20, 30).rgb() & 0xFFFFFF);
    }
    // Only the first step follows the colour's own alpha; the other six are the same for the
    // opaque black below, whose list runs in reverse.
    EXPECT_EQ(alphas, (QList<qreal>{0.5, 0.9, 0.6, 0.4, 0.3, 0.1, 0.0}));
    GradientLayer* up = KitExtras::addLinearGradientWithColor(&view, Qt::black, true);
    QList<qreal> upAlphas;
    for (const QColor& c : up->colors())
        upAlphas << qRound(c.alphaF() * 100) / 100.0;
    EXPECT_EQ(upAlphas, (QList<qreal>{0.0, 0.1, 0.3, 0.4, 0.6, 0.9, 1.0}));
    EXPECT_EQ(view.subviews().last(), up);
}

TEST_F(KitExtrasTest, OpacityCoverUsesTheColourAtFourFifths)
{
    View view(QRectF(3, 4, 60, 90));
    View* cover = KitExtras::addOpacityWithColor(&view, QColor(0xC3, 0x4D, 0x4D));
    EXPECT_EQ(cover->frame(), QRectF(0, 0, 60, 90));
    EXPECT_EQ(cover->superview(), &view);
    EXPECT_EQ(cover->backgroundColor().qcolor().rgb() & 0xFFFFFF, 0xC34D4Du);
    // The colour passed in is opaque, so the 0.8 comes from the helper.
    EXPECT_NEAR(cover->backgroundColor().alphaF(), 0.8, 0.005);
}
