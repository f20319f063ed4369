/*
 * Checks scaling, cropping, orientation and blurring of pictures, and sharing through WeChat, on
 * small images generated in the code. Size and crop tests use tables of worked cases, while the
 * main blur tests rebuild the expected pixels with the box filter itself and demand exact
 * equality, so a changed kernel, pass count or rounding fails. The screen scale and the WeChat
 * client's installed flag outlast a single test, so tests that change them set them again at the
 * end.
 */
#include "core/shell/ImageCategory.h"
#include "core/shell/VBUtility.h"
#include "platform/imaging/BoxBlur.h"
#include "platform/vendors/WeChat.h"

#include <QPainter>
#include <QPushButton>
#include <gtest/gtest.h>

using platform::Image;
using platform::ImageOrientation;

namespace {

// Opaque 4 x 4 squares, blue at the origin and red from x = 4. The hard edges make a shifted crop
// or a different blur visible in an exact comparison.
QImage checker(int w, int h)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, ((x / 4 + y / 4) % 2) ? 0xFFFF0000u : 0xFF0000FFu);
    return img;
}

TEST(ImageCategory, AspectFitScaling)
{
    // The pixels are left unset because only sizes are checked. The smaller ratio wins: 100 x 50
    // into 300 x 300 allows 3 or 6, so 3 gives 300 x 150. stretchToSize ignores the proportions.
    const Image img(QImage(100, 50, QImage::Format_ARGB32_Premultiplied));
    const Image up = BrindleAdd::scaleAspectFitToSize(img, {300, 300});
    EXPECT_EQ(up.size(), QSizeF(300, 150));
    EXPECT_EQ(up.scale(), 1.0);
    EXPECT_EQ(BrindleAdd::scaleAspectFitToSize(img, {50, 50}).size(), QSizeF(50, 25));
    EXPECT_TRUE(BrindleAdd::scaleAspectFitToSize(Image(), {300, 300}).isNull()) << "size 0 draws nothing";
    EXPECT_EQ(BrindleAdd::stretchToSize(img, {10, 40}).size(), QSizeF(10, 40));
}

TEST(ImageCategory, AspectFitRectangle)
{
    // The fitted rectangle is centred in the box: 100 x 50 in 320 x 320 scales by 3.2 to 320 x
    // 160, leaving (320 - 160) / 2 = 80 above it.
    const struct {
        QSize image;
        QSizeF box;
        QRectF rect;
    } cases[] = {
        {{100, 50}, {320, 320}, {0, 80, 320, 160}},
        {{50, 100}, {320, 320}, {80, 0, 160, 320}},
        {{3, 2}, {100, 100}, {0, 17, 100, 67}}, // 66.67 and 16.67 round up
        {{2, 3}, {100, 100}, {17, 0, 67, 100}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BrindleAdd::fit_aspectFitRectForSize(Image(QImage(c.image, QImage::Format_RGB32)), c.box), c.rect);
}

TEST(ImageCategory, SquareCrops)
{
    const Image img(checker(400, 400));
    // Side and offset come from the size passed in, not from the picture. For 300 x 400 the side
    // is 300 and y is (400 - 300) / 2 = 50; for 200 x 200 the crop starts at the origin, although
    // the picture is 400 wide.
    const struct {
        QSizeF size;
        QRect expect;
    } cases[] = {{{300, 400}, {0, 50, 300, 300}}, {{400, 300}, {50, 0, 300, 300}}, {{200, 200}, {0, 0, 200, 200}}};
    for (const auto& c : cases) {
        const Image sq = BrindleAdd::imageWithSquare(img, c.size);
        EXPECT_EQ(sq.pixels(), img.pixels().copy(c.expect));
        EXPECT_EQ(sq.scale(), 1.0);
    }
}

TEST(ImageCategory, OrientationUp)
{
    const Image up(checker(40, 30));
    EXPECT_TRUE(BrindleAdd::imageWithOrientationUp(up) == up) << "an up picture comes back as it is";
    const Image right(checker(40, 30), 1.0, ImageOrientation::Right);
    const Image fixed = BrindleAdd::imageWithOrientationUp(right);
    EXPECT_EQ(fixed.orientation(), ImageOrientation::Up);
    EXPECT_EQ(fixed.pixels().size(), QSize(30, 40));
    // QImage equality also looks at the format, so the reference is converted before comparing.
    EXPECT_EQ(fixed.pixels(), right.uprightPixels().convertToFormat(fixed.pixels().format()));
    EXPECT_TRUE(BrindleAdd::imageWithOrientation(right, ImageOrientation::Right) == right);
    EXPECT_EQ(BrindleAdd::imageWithOrientation(right, ImageOrientation::Up).orientation(), ImageOrientation::Up);
}

TEST(ImageCategory, BlurKernelSizes)
{
    // Expected kernels are odd, so a box has a centre pixel. The second argument is the scale;
    // doubling it does not exactly double the kernel, as 39 becomes 75 and not 78.
    EXPECT_EQ(BrindleAdd::blurKernelSize(3, 1), 7);
    EXPECT_EQ(BrindleAdd::blurKernelSize(3, 2), 11);
    EXPECT_EQ(BrindleAdd::blurKernelSize(20, 1), 39);
    EXPECT_EQ(BrindleAdd::blurKernelSize(20, 2), 75);
    // The accepted levels fit level x 100, less 1 when even or 2 when odd: 1.0 gives 100 and then
    // 99, 0.25 gives 25 and then 23. Levels 0.05, 2.5 and -1 all end at 49, the value that 0.5
    // would give by the same sum.
    const struct {
        double level;
        int kernel;
    } cases[] = {{2.0, 199}, {1.0, 99}, {0.25, 23}, {0.1, 9}, {0.05, 49}, {2.5, 49}, {-1, 49}};
    for (const auto& c : cases)
        EXPECT_EQ(BrindleAdd::blurryKernelSize(c.level), c.kernel) << c.level;
}

TEST(ImageCategory, BlurEffectsRefuseTinyOrEmptyPictures)
{
    EXPECT_TRUE(BrindleAdd::applyBlurWithRadius(Image(QImage(1, 10, QImage::Format_ARGB32), 2.0), 3, {}, 1.8).isNull())
        << "0.5 points wide";
    EXPECT_TRUE(BrindleAdd::applyLightEffect(Image()).isNull());
    // A mask that is passed but empty refuses the whole effect, even though the picture itself is
    // usable.
    const Image mask;
    EXPECT_TRUE(BrindleAdd::applyBlurWithRadius(Image(checker(8, 8)), 3, {}, 1.8, &mask).isNull());
}

TEST(ImageCategory, TintOnlyAndSaturationWithoutBlur)
{
    // At scale 1 a point is one pixel, so the result has the size of the source and can be
    // compared pixel by pixel.
    BrindleAdd::setScreenScale(1);
    const Image img(checker(16, 16));
    const Image tinted = BrindleAdd::applyBlurWithRadius(img, 0, QColor(255, 255, 255, 128), 1.0);
    QImage expect = img.pixels().copy();
    // The temporary painter is destroyed at the end of this statement, so the fill is complete
    // before the comparison.
    QPainter(&expect).fillRect(expect.rect(), QColor(255, 255, 255, 128));
    EXPECT_EQ(tinted.pixels(), expect);
    // Without a blur the saturation is computed but not drawn.
    EXPECT_EQ(BrindleAdd::applyBlurWithRadius(img, 0, {}, 2.0).pixels(), img.pixels());
    BrindleAdd::setScreenScale(2);
}

TEST(ImageCategory, BlurPresetsMatchTheBoxBlurReference)
{
    BrindleAdd::setScreenScale(1);
    const Image img(checker(24, 24));
    // lumaroBlur: three 7 x 7 box passes, the saturation matrix of 1.8, then the tint.
    QImage in = img.pixels().copy();
    QImage out(in.size(), in.format());
    auto buf = [](QImage& i) { return platform::imaging::PixelBuffer{i.bits(), i.width(), i.height(), i.bytesPerLine()}; };
    // The passes swap buffers, in to out, back to in, and to out again, so the blurred picture
    // ends in `out`. The matrix step then writes it back into `in`, which becomes the expected
    // picture.
    platform::imaging::boxConvolve(buf(in), buf(out), 7, 7);
    platform::imaging::boxConvolve(buf(out), buf(in), 7, 7);
    platform::imaging::boxConvolve(buf(in), buf(out), 7, 7);
    const double s = 1.8;
    // The three colour weights in each column add up to about 1 for any s, so greys keep their
    // brightness while colours move away from grey. The last row and column leave alpha as it is.
    const double m[16] = {0.0722 + 0.9278 * s, 0.0722 - 0.0722 * s, 0.0722 - 0.0722 * s, 0,
                          0.7152 - 0.7152 * s, 0.7152 + 0.2848 * s, 0.7152 - 0.7152 * s, 0,
                          0.2126 - 0.2126 * s, 0.2126 - 0.2126 * s, 0.2126 + 0.7873 * s, 0,
                          0, 0, 0, 1};
    int16_t matrix[16];
    // The matrix is fixed point with divisor 256, and rounding must match for equal pixels: the
    // first entry is 1.74224, times 256 is 446.01, stored as 446. Some entries are negative, hence
    // the signed type.
    for (int i = 0; i < 16; ++i)
        matrix[i] = int16_t(std::lround(m[i] * 256));
    platform::imaging::matrixMultiply(buf(out), buf(in), matrix, 256);
    QImage expect = in;
    QPainter p(&expect);
    p.fillRect(expect.rect(), QColor::fromRgbF(1, 1, 1, 0.3f));
    // The painter must finish before `expect` is read for the comparison.
    p.end();
    const Image got = BrindleAdd::lumaroBlur(img);
    EXPECT_EQ(got.pixels(), expect);
    EXPECT_EQ(got.scale(), 1.0);
    // The other presets run and keep the size.
    for (const Image& r : {BrindleAdd::applyLightEffect(img), BrindleAdd::applyExtraLightEffect(img),
                           BrindleAdd::applyDarkEffect(img), BrindleAdd::applyTintEffectWithColor(img, Qt::red)})
        EXPECT_EQ(r.pixels().size(), QSize(24, 24));
    BrindleAdd::setScreenScale(2);
    EXPECT_EQ(BrindleAdd::lumaroBlur(img).pixels().size(), QSize(48, 48)) << "drawn at the screen's scale";
}

TEST(ImageCategory, BlurryImageIsThreeBoxPasses)
{
    const Image img(checker(64, 32));
    QImage in = img.pixels().copy();
    QImage out(in.size(), in.format()), out2(in.size(), in.format());
    auto buf = [](QImage& i) { return platform::imaging::PixelBuffer{i.bits(), i.width(), i.height(), i.bytesPerLine()}; };
    // 23 is the kernel that blurryKernelSize gives for level 0.25. The third pass goes to a buffer
    // of its own, so `out2` holds the final picture.
    platform::imaging::boxConvolve(buf(in), buf(out), 23, 23);
    platform::imaging::boxConvolve(buf(out), buf(in), 23, 23);
    platform::imaging::boxConvolve(buf(in), buf(out2), 23, 23);
    EXPECT_EQ(BrindleAdd::blurryImageWithBlur(img, 0.25).pixels(), out2);
}

TEST(WeChatShare, MessageFieldsByScene)
{
    auto* wechat = platform::vendors::WeChatClient::instance();
    wechat->registerApp(QStringLiteral("wx-test"));
    // Each refusal is tested with the other conditions met: scene 0 fails only for want of the
    // app, and scene 2 fails although it is installed.
    wechat->setInstalled(false);
    EXPECT_FALSE(VBUtility::weixinShareWithScene(0, "t", Image(checker(8, 8)), "豆豆", "5")) << "not installed";
    wechat->setInstalled(true);
    EXPECT_FALSE(VBUtility::weixinShareWithScene(2, "t", Image(checker(8, 8)), "豆豆", "5")) << "unknown scene";
    ASSERT_TRUE(VBUtility::weixinShareWithScene(0, QString(), Image(checker(300, 200)), QStringLiteral("豆豆"), "5"));
    ASSERT_NE(wechat->pendingDialog(), nullptr);
    // The empty title passed above is replaced by this fixed one.
    EXPECT_EQ(wechat->pendingDialog()->titleText(), QStringLiteral("啵啵窝宠物社区"));
    // Closes the dialog so that it is not left pending for a later test.
    wechat->pendingDialog()->cancelButton()->click();
    wechat->setInstalled(false);
}

TEST(WeChatShare, ThumbnailFitsAndStaysSmall)
{
    // Noise compresses badly, which makes it a hard case for the byte limit below. The generator
    // has a fixed seed and wraps as unsigned 32-bit arithmetic, so every run gets the same
    // picture.
    QImage noise(800, 800, QImage::Format_RGB32);
    quint32 v = 12345;
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x) {
            v = v * 1103515245u + 12345u;
            // The shift leaves 24 bits for the colour, so the alpha byte stays opaque.
            noise.setPixel(x, y, 0xFF000000u | (v >> 8));
        }
    const QByteArray data = VBUtility::weixinThumbnailData(Image(noise));
    const QImage thumb = QImage::fromData(data, "JPEG");
    EXPECT_EQ(thumb.size(), QSize(100, 100));
    EXPECT_LT(data.size(), 32768);
}

} // namespace
