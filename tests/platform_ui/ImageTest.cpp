#include <QBuffer>
#include <QCryptographicHash>
#include <QThreadPool>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QImageWriter>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

#include "platform/foundation/FirstFrame.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Layers.h"
#include "platform/ui/PixelCache.h"
#include "platform/ui/View.h"
#include "tests/support/ViewTestSupport.h"
#include "platform/foundation/Sandbox.h"
#include "tests/support/TestSupport.h"

using namespace platform;
namespace first_frame = platform::first_frame;

namespace {

QImage quadrants(int w, int h)
{
    // Red top-left, green top-right, blue bottom-left, white bottom-right.
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool right = x >= w / 2, bottom = y >= h / 2;
            img.setPixelColor(x, y, !bottom ? (right ? QColor(0, 255, 0) : QColor(255, 0, 0))
                                            : (right ? QColor(255, 255, 255) : QColor(0, 0, 255)));
        }
    return img;
}

// A small GIF written with frames of the given delays (in 1/100 s). Qt
// cannot write GIFs, so the bytes are put together by hand: 2x2 pixels,
// global palette of two colours, one image per frame.
QByteArray makeGif(const QList<int>& delays)
{
    QByteArray g("GIF89a");
    auto u16 = [&](int v) {
        g.append(char(v & 0xFF));
        g.append(char((v >> 8) & 0xFF));
    };
    u16(2);
    u16(2);
    g.append(char(0x80));  // global table, 2 entries
    g.append(char(0));
    g.append(char(0));
    g.append(QByteArray::fromHex("ff0000" "0000ff"));
    // Loop for ever.
    g.append(QByteArray::fromHex("21ff0b4e45545343415045322e300301000000"));
    for (int i = 0; i < delays.size(); ++i) {
        g.append(QByteArray::fromHex("21f904"));
        g.append(char(0x04));
        u16(delays[i]);
        g.append(char(0));
        g.append(char(0));
        g.append(char(0x2C));
        u16(0);
        u16(0);
        u16(2);
        u16(2);
        g.append(char(0));
        // LZW, min code size 2, four pixels of colour i % 2: clear, c,
        // "cc" (the code being defined), c, end; the table reaches 8
        // entries before the end code, which is read with 4 bits.
        const int c = i % 2;
        quint32 bits = 0;
        int n = 0;
        const std::pair<int, int> codes[] = {{4, 3}, {c, 3}, {6, 3}, {c, 3}, {5, 4}};
        for (auto [code, width] : codes) {
            bits |= quint32(code) << n;
            n += width;
        }
        g.append(char(2));
        g.append(char(2));
        g.append(char(bits & 0xFF));
        g.append(char((bits >> 8) & 0xFF));
        g.append(char(0));
    }
    g.append(char(0x3B));
    return g;
}

} // namespace

TEST(ImageTest, GifFramesAndDelaysReadBack)
{
    const Image gif = Image::fromData(makeGif({10, 25, 50}));
    ASSERT_FALSE(gif.isNull());
    ASSERT_EQ(gif.frames().size(), 3);
    ASSERT_EQ(gif.frameDelays().size(), 3);
    EXPECT_DOUBLE_EQ(gif.frameDelays()[0], 0.10);
    EXPECT_DOUBLE_EQ(gif.frameDelays()[1], 0.25);
    EXPECT_DOUBLE_EQ(gif.frameDelays()[2], 0.50);
    EXPECT_NEAR(gif.duration(), 0.85, 1e-9);
    EXPECT_EQ(gif.frames()[0].pixels().pixelColor(0, 0), QColor(255, 0, 0));
    EXPECT_EQ(gif.frames()[1].pixels().pixelColor(1, 1), QColor(0, 0, 255));
}

TEST(ImageTest, BadDataGivesNullPicture)
{
    EXPECT_TRUE(Image::fromData(QByteArray()).isNull());
    EXPECT_TRUE(Image::fromData(QByteArray("not a picture at all")).isNull());
    EXPECT_TRUE(Image::fromData(makeGif({10}).left(20)).isNull());
    EXPECT_TRUE(Image::named(QStringLiteral("no-such-picture")).isNull());
    EXPECT_TRUE(Image().jpegData(0.5).isEmpty());
    EXPECT_TRUE(Image().rotatedByDegrees(90).isNull());
}

TEST(ImageTest, JpegQualityChangesSizeAndPngRoundTrips)
{
    QImage noise(120, 90, QImage::Format_ARGB32_Premultiplied);
    quint32 seed = 12345;
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x) {
            seed = seed * 1103515245u + 12345u;
            noise.setPixel(x, y, 0xFF000000u | (seed >> 8));
        }
    const Image img(noise);
    const QByteArray low = img.jpegData(0.1);
    const QByteArray high = img.jpegData(1.0);
    ASSERT_FALSE(low.isEmpty());
    EXPECT_LT(low.size() * 2, high.size());
    const Image back = Image::fromData(img.pngData());
    EXPECT_EQ(back.pixels().convertToFormat(QImage::Format_ARGB32), noise.convertToFormat(QImage::Format_ARGB32));
}

TEST(ImageTest, RotatingAQuarterSwapsSidesWithPixelsInPlace)
{
    const Image img(quadrants(40, 20));
    const Image r = img.rotatedByDegrees(90);
    ASSERT_EQ(r.pixels().size(), QSize(20, 40));
    // Clockwise: the top-left red goes to the top-right.
    EXPECT_EQ(r.pixels().pixelColor(15, 5), QColor(255, 0, 0));
    EXPECT_EQ(r.pixels().pixelColor(5, 5), QColor(0, 0, 255));
    EXPECT_EQ(r.pixels().pixelColor(15, 35), QColor(0, 255, 0));
    EXPECT_EQ(r.pixels().pixelColor(5, 35), QColor(255, 255, 255));
    const Image half = img.rotatedByDegrees(180);
    EXPECT_EQ(half.pixels().size(), QSize(40, 20));
    EXPECT_EQ(half.pixels().pixelColor(35, 15), QColor(255, 0, 0));
    const Image slant = img.rotatedByDegrees(45);
    EXPECT_GT(slant.pixels().width(), 40);
}

TEST(ImageTest, OrientationsTurnUpright)
{
    struct Case {
        ImageOrientation orientation;
        QSize upright;
        QPoint redAt;  // where the stored top-left red lands
    };
    // The stored bitmap is 40 x 20 with red at its top-left.
    const Case cases[] = {
        {ImageOrientation::Up, {40, 20}, {5, 5}},
        {ImageOrientation::Down, {40, 20}, {35, 15}},
        {ImageOrientation::UpMirrored, {40, 20}, {35, 5}},
        {ImageOrientation::DownMirrored, {40, 20}, {5, 15}},
        {ImageOrientation::Left, {20, 40}, {5, 35}},
        {ImageOrientation::Right, {20, 40}, {15, 5}},
        {ImageOrientation::LeftMirrored, {20, 40}, {5, 5}},
        {ImageOrientation::RightMirrored, {20, 40}, {15, 35}},
    };
    for (const Case& c : cases) {
        const Image img(quadrants(40, 20), 1.0, c.orientation);
        EXPECT_EQ(img.size(), QSizeF(c.upright)) << int(c.orientation);
        const QImage up = img.uprightPixels();
        EXPECT_EQ(up.size(), c.upright) << int(c.orientation);
        EXPECT_EQ(up.pixelColor(c.redAt), QColor(255, 0, 0)) << int(c.orientation);
        EXPECT_EQ(img.upright().orientation(), ImageOrientation::Up);
    }
}

TEST(ImageTest, ScaleFromFileNameAndCropResize)
{
    QTemporaryDir dir;
    ASSERT_TRUE(quadrants(40, 20).save(dir.filePath(QStringLiteral("paw@2x.png"))));
    Image::addSearchPath(dir.path());
    const Image paw = Image::named(QStringLiteral("paw"));
    ASSERT_FALSE(paw.isNull());
    EXPECT_EQ(paw.scale(), 2.0);
    EXPECT_EQ(paw.size(), QSizeF(20, 10));
    EXPECT_FALSE(Image::named(QStringLiteral("paw.png")).isNull());
    const Image crop = paw.cropped(QRectF(20, 0, 20, 10));
    EXPECT_EQ(crop.pixels().size(), QSize(20, 10));
    EXPECT_EQ(crop.pixels().pixelColor(5, 5), QColor(0, 255, 0));
    EXPECT_TRUE(paw.cropped(QRectF(100, 100, 5, 5)).isNull());
    const Image small = paw.resized(QSizeF(10, 5), InterpolationQuality::High);
    EXPECT_EQ(small.pixels().size(), QSize(10, 5));
    EXPECT_EQ(small.scale(), 1.0);
    const Image dot = Image::fromColor(QColor(10, 20, 30, 128));
    EXPECT_EQ(dot.pixels().size(), QSize(1, 1));
    EXPECT_EQ(dot.pixels().pixelColor(0, 0).alpha(), 128);
}

TEST(ImageTest, StretchableKeepsCaps)
{
    // 10 x 10: a 3-point black frame around white.
    QImage px(10, 10, QImage::Format_ARGB32_Premultiplied);
    px.fill(Qt::black);
    for (int y = 3; y < 7; ++y)
        for (int x = 3; x < 7; ++x)
            px.setPixelColor(x, y, Qt::white);
    const Image box = Image(px).resizableImage(EdgeInsets{3, 3, 3, 3});
    ImageContext ctx(QSizeF(100, 40), false, 1.0);
    box.draw(ctx.painter(), QRectF(0, 0, 100, 40));
    const QImage out = ctx.image().pixels();
    EXPECT_EQ(out.pixelColor(1, 20), QColor(Qt::black));
    EXPECT_EQ(out.pixelColor(4, 20), QColor(Qt::white));  // cap kept at 3
    EXPECT_EQ(out.pixelColor(98, 20), QColor(Qt::black));
    EXPECT_EQ(out.pixelColor(50, 20), QColor(Qt::white));
    const Image old = Image(px).stretchableImage(3, 3);
    EXPECT_EQ(old.capInsets(), (EdgeInsets{3, 3, 6, 6}));
}

TEST(ImageTest, ContextTransformsAndClips)
{
    ImageContext ctx(QSizeF(20, 20), false, 2.0);
    QPainter& p = ctx.painter();
    p.setClipRect(QRectF(0, 0, 10, 20));
    p.translate(0, 10);
    p.fillRect(QRectF(0, 0, 20, 10), Qt::red);
    const Image img = ctx.image();
    EXPECT_EQ(img.pixels().size(), QSize(40, 40));
    EXPECT_EQ(img.size(), QSizeF(20, 20));
    EXPECT_EQ(img.pixels().format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(img.pixels().pixelColor(5, 30), QColor(255, 0, 0));
    EXPECT_EQ(img.pixels().pixelColor(30, 30).alpha(), 0);  // clipped
    EXPECT_EQ(img.pixels().pixelColor(5, 5).alpha(), 0);    // translated
}

namespace {

// A picture with detail in every pixel, so that any resampling shows.
QImage speckled(int w, int h)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixelColor(x, y, QColor((x * 37 + y * 11) % 256, (x * 5 + y * 71) % 256, (x * y) % 256,
                                           (x + y) % 3 ? 255 : 128));
    return img;
}

// A cleared target at two pixels a point with every hint the views paint with.
QImage target(QSize points, qreal dpr = 2.0)
{
    QImage out(points * int(dpr), QImage::Format_ARGB32_Premultiplied);
    out.setDevicePixelRatio(dpr);
    out.fill(Qt::transparent);
    return out;
}

void setHints(QPainter& p)
{
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
}

int maxDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return 256;
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return worst;
}

} // namespace

TEST(ImageTest, DrawingOntoWholePixelsMatchesSmoothSampling)
{
    // A picture whose pixels meet the device pixels one to one is drawn the
    // same as Qt's smooth sampling draws it, whatever the orientation,
    // position, fade or painter scale.
    struct Case {
        const char* name;
        ImageOrientation orientation;
        QPointF at;
        qreal opacity;
        qreal dpr;
    };
    const Case cases[] = {
        {"up", ImageOrientation::Up, {10, 7}, 1.0, 2.0},
        {"faded", ImageOrientation::Up, {3, 4.5}, 0.5, 2.0},
        {"turned", ImageOrientation::Left, {0, 0}, 1.0, 2.0},
        {"mirrored", ImageOrientation::DownMirrored, {6, 2}, 1.0, 2.0},
        {"one to one", ImageOrientation::Up, {5, 9}, 1.0, 1.0},
    };
    for (const Case& c : cases) {
        const Image img(speckled(30, 20), c.dpr, c.orientation);
        const QRectF rect(c.at, img.size());
        QImage ours = target(QSize(40, 40), c.dpr);
        QImage qts = target(QSize(40, 40), c.dpr);
        for (int round = 0; round < 2; ++round) {  // the second draw comes from the kept pictures
            ours.fill(Qt::transparent);
            QPainter p(&ours);
            setHints(p);
            img.draw(p, rect, c.opacity);
        }
        {
            QPainter p(&qts);
            setHints(p);
            p.setOpacity(c.opacity);
            const QImage up = img.uprightPixels();
            p.drawImage(rect, up, QRectF(up.rect()));
        }
        EXPECT_EQ(maxDifference(ours, qts), 0) << c.name;
    }
}

// A picture shown at several sizes in turn (a thumbnail and its larger
// view on one screen) keeps a resampled copy for each; every draw is the
// same as a fresh picture's at that size.
TEST(ImageTest, APictureDrawnAtSeveralSizesInTurnDrawsEachAsAFreshOne)
{
    const QImage pixels = speckled(60, 40);
    const Image shared(pixels, 2.0);
    const QSizeF sizes[] = {{20, 13}, {10, 7}, {25, 17}, {7, 5}, {20, 13}, {10, 7}};
    for (int round = 0; round < 2; ++round) {
        for (const QSizeF& size : sizes) {
            SCOPED_TRACE(QStringLiteral("%1 x %2, round %3").arg(size.width()).arg(size.height()).arg(round).toStdString());
            QImage ours = target(QSize(30, 20), 2.0), fresh = target(QSize(30, 20), 2.0);
            for (auto [out, img] : {std::pair<QImage*, Image>{&ours, shared}, {&fresh, Image(pixels.copy(), 2.0)}}) {
                out->fill(Qt::transparent);
                QPainter p(out);
                setHints(p);
                img.draw(p, QRectF(QPointF(1, 1), size));
            }
            EXPECT_EQ(maxDifference(ours, fresh), 0);
        }
    }
}

TEST(ImageTest, CopiesWithOtherOrientationsDrawTheirOwnTurn)
{
    // Copies share what drawing keeps; a copy turned otherwise must not get
    // another copy's upright or resampled pixels. Quadrants: red top-left,
    // green top-right, blue bottom-left, white bottom-right.
    const Image up(quadrants(40, 20), 2.0);
    const struct {
        Image img;
        QColor topLeft, topRight;
    } copies[] = {
        {up, QColor(255, 0, 0), QColor(0, 255, 0)},
        {up.withOrientation(ImageOrientation::Down), QColor(255, 255, 255), QColor(0, 0, 255)},
        {up.withOrientation(ImageOrientation::UpMirrored), QColor(0, 255, 0), QColor(255, 0, 0)},
        {up.withOrientation(ImageOrientation::DownMirrored), QColor(0, 0, 255), QColor(255, 255, 255)},
    };
    for (int round = 0; round < 2; ++round) {
        for (const qreal shown : {1.0, 0.5}) {  // at its own size and resampled
            for (const auto& c : copies) {
                QImage out = target(QSize(20, 10));
                QPainter p(&out);
                setHints(p);
                c.img.draw(p, QRectF(0, 0, 20 * shown, 10 * shown));
                p.end();
                const int q = int(10 * shown);  // a quarter of the drawn width, in pixels
                EXPECT_EQ(out.pixelColor(q / 2, q / 4), c.topLeft) << round << " " << shown;
                EXPECT_EQ(out.pixelColor(q * 3 + q / 2, q / 4), c.topRight) << round << " " << shown;
            }
        }
    }
}

TEST(ImageTest, ScaledDrawingFollowsTheSizeShown)
{
    // A picture shown smaller or larger than its pixels is smoothly
    // resampled to the size shown, again when that size changes.
    const QImage px = speckled(100, 60);
    const Image img(px, 2.0);
    for (const QSizeF points : {QSizeF(25, 15), QSizeF(40, 24), QSizeF(25, 15), QSizeF(80, 48)}) {
        QImage out = target(QSize(90, 60));
        {
            QPainter p(&out);
            setHints(p);
            p.translate(5, 3);
            img.draw(p, QRectF(QPointF(0, 0), points));
        }
        const QSize device = (points * 2).toSize();
        const QImage shown = out.copy(QRect(QPoint(10, 6), device));
        QImage expected = px.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        expected.setDevicePixelRatio(2.0);
        EXPECT_LE(maxDifference(shown, expected), 1) << points.width();
        // Nothing outside the rectangle.
        EXPECT_EQ(out.pixelColor(9, 5).alpha(), 0);
        EXPECT_EQ(out.pixelColor(10 + device.width(), 6 + device.height()).alpha(), 0);
    }
}

// A rounded picture view with nothing above its picture draws a copy cut to
// its corners once, instead of masking a layer at every paint: it looks as
// the masked layer looks (the view with a subview over its picture, which
// still takes the layer), and every view of the picture at that size
// shares the one copy.
TEST(ImageTest, RoundedPictureViewsLookAsAMaskedLayerAndShareOneCut)
{
    struct Case {
        const char* name;
        QSize picture;
        ContentMode mode;
        QRectF frame;
        qreal radius;
        QColor background;
        qreal dpr;
    };
    const Case cases[] = {
        {"head circle, filled", {90, 60}, ContentMode::ScaleAspectFill, {4, 3, 41, 41}, 20.5, Qt::transparent, 2.0},
        {"three pixels a point", {90, 60}, ContentMode::ScaleAspectFill, {4, 3, 41, 41}, 20.5, Qt::transparent, 3.0},
        {"fitted, bands left clear", {30, 60}, ContentMode::ScaleAspectFit, {2, 2, 40, 30}, 8, Qt::transparent, 2.0},
        {"fitted over a background", {30, 60}, ContentMode::ScaleAspectFit, {2, 2, 40, 30}, 8, QColor(20, 120, 200), 2.0},
        {"stretched", {16, 16}, ContentMode::ScaleToFill, {1, 1, 44, 20}, 6, Qt::transparent, 2.0},
        {"larger than the box, centred", {120, 120}, ContentMode::Center, {3, 3, 30, 30}, 15, Qt::transparent, 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Image picture(speckled(c.picture.width(), c.picture.height()), 1.0);
        QImage shots[2];
        for (int layered = 0; layered < 2; ++layered) {
            View root(QRectF(0, 0, 50, 48));
            auto* view = new ImageView(c.frame, &root);
            view->setImage(picture);
            view->setContentMode(c.mode);
            view->setCornerRadius(c.radius);
            view->setClipsToBounds(true);
            view->setBackgroundColor(Color(c.background));
            if (layered)
                new View(QRectF(0, 0, 0, 0), view);
            shots[layered] = testing_support::renderedAt(root, c.dpr);
        }
        EXPECT_LE(maxDifference(shots[0], shots[1]), 2);
        // The corners are cut, the middle is the picture.
        const QPoint corner = (c.frame.topLeft() * c.dpr).toPoint();
        EXPECT_EQ(qAlpha(shots[0].pixel(corner)), 0);
        EXPECT_GT(qAlpha(shots[0].pixel((c.frame.center() * c.dpr).toPoint())), 0);
    }

    // Two views of one picture at one size: one cut between them.
    const Image head(speckled(90, 90), 1.0);
    const QImage a = head.roundedForDrawing({82, 82}, {0, 0, 82, 82}, 41, 41);
    const QImage b = Image(head).roundedForDrawing({82, 82}, {0, 0, 82, 82}, 41, 41);
    EXPECT_EQ(a.cacheKey(), b.cacheKey());
    EXPECT_NE(head.roundedForDrawing({123, 123}, {0, 0, 123, 123}, 61.5, 61.5).cacheKey(), a.cacheKey());
}

TEST(ImageTest, PatternColourTilesAPicture)
{
    QImage px(2, 1, QImage::Format_ARGB32_Premultiplied);
    px.setPixelColor(0, 0, Qt::red);
    px.setPixelColor(1, 0, Qt::blue);
    View v(QRectF(0, 0, 8, 2));
    v.setBackgroundColor(colorWithPatternImage(Image(px)));
    const QImage out = v.renderImage(1.0);
    EXPECT_EQ(out.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(out.pixelColor(1, 1), QColor(Qt::blue));
    EXPECT_EQ(out.pixelColor(6, 0), QColor(Qt::red));
}

TEST(SnapshotTest, ViewSnapshotShowsItsSubviews)
{
    View v(QRectF(30, 40, 20, 10));
    v.setBackgroundColor(Color::whiteColor());
    auto* child = new View(QRectF(10, 0, 10, 10), &v);
    child->setBackgroundColor(colorWithHex(0x00FF00));
    const Image shot = v.snapshotImage();
    EXPECT_EQ(shot.scale(), 2.0);
    EXPECT_EQ(shot.size(), QSizeF(20, 10));
    EXPECT_EQ(shot.pixels().pixelColor(5, 5), QColor(Qt::white));
    EXPECT_EQ(shot.pixels().pixelColor(30, 5), QColor(0, 255, 0));
    EXPECT_EQ(v.fullViewImage().pixels().size(), QSize(20, 10));
}

TEST(GradientLayerTest, RunsFromFirstToLastColour)
{
    View v(QRectF(0, 0, 10, 100));
    auto* g = new GradientLayer(v.bounds(), &v);
    g->setColors({Qt::black, Qt::white});
    const QImage out = v.renderImage(1.0);
    EXPECT_LT(qGray(out.pixel(5, 1)), 10);
    EXPECT_GT(qGray(out.pixel(5, 98)), 245);
    EXPECT_NEAR(qGray(out.pixel(5, 50)), 128, 6);
    EXPECT_EQ(v.hitTest(QPointF(5, 5)), &v);  // the layer takes no touches
}

// Named pictures are decoded once and shared, but a file replaced on disk is
// read again rather than served stale.
TEST(ImageNamedCache, RepeatedNamesShareOnePictureAndChangedFilesAreReread)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Image::addSearchPath(dir.path());
    const QString path = dir.filePath(QStringLiteral("cache_probe_picture.png"));
    QImage red(10, 10, QImage::Format_ARGB32_Premultiplied);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(path, "PNG"));

    const Image first = Image::named(QStringLiteral("cache_probe_picture"));
    const Image second = Image::named(QStringLiteral("cache_probe_picture.png"));
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first.size(), QSizeF(10, 10));
    EXPECT_EQ(first.pixels().constBits(), second.pixels().constBits());

    QImage blue(20, 12, QImage::Format_ARGB32_Premultiplied);
    blue.fill(Qt::blue);
    ASSERT_TRUE(blue.save(path, "PNG"));
    const Image replaced = Image::named(QStringLiteral("cache_probe_picture"));
    ASSERT_FALSE(replaced.isNull());
    EXPECT_EQ(replaced.size(), QSizeF(20, 12));
    EXPECT_EQ(QColor(replaced.pixels().pixel(5, 5)), QColor(Qt::blue));
    // The first copy keeps its own pixels.
    EXPECT_EQ(QColor(first.pixels().pixel(5, 5)), QColor(Qt::red));

    QFile::remove(path);
    EXPECT_TRUE(Image::named(QStringLiteral("cache_probe_picture")).isNull());
}

// While answers are held (a list building its rows), a name answers as it
// did without the disk being looked at again; outside, or once a folder is
// added, the disk answers.
TEST(ImageNamedCache, HeldAnswersServeRepeatedNamesWithoutTheDisk)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Image::addSearchPath(dir.path());
    const QString path = dir.filePath(QStringLiteral("held_probe_picture.png"));
    QImage red(10, 10, QImage::Format_ARGB32_Premultiplied);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(path, "PNG"));
    QImage blue(20, 12, QImage::Format_ARGB32_Premultiplied);
    blue.fill(Qt::blue);
    {
        const Image::NamedAnswersHeld held;
        const Image first = Image::named(QStringLiteral("held_probe_picture"));
        EXPECT_EQ(first.size(), QSizeF(10, 10));
        ASSERT_TRUE(blue.save(path, "PNG"));
        const Image again = Image::named(QStringLiteral("held_probe_picture"));
        EXPECT_EQ(again.size(), QSizeF(10, 10));
        EXPECT_EQ(again.pixels().constBits(), first.pixels().constBits());
        QTemporaryDir other;
        ASSERT_TRUE(other.isValid());
        Image::addSearchPath(other.path());
        EXPECT_EQ(Image::named(QStringLiteral("held_probe_picture")).size(), QSizeF(20, 12));
        ASSERT_TRUE(red.save(path, "PNG"));
    }
    EXPECT_EQ(Image::named(QStringLiteral("held_probe_picture")).size(), QSizeF(10, 10));
    QFile::remove(path);
    EXPECT_TRUE(Image::named(QStringLiteral("held_probe_picture")).isNull());
}

// A PNG whose header promises a picture its data do not hold.
static bool writeTruncatedPng(const QString& path)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!quadrants(16, 16).save(&buffer, "PNG"))
        return false;
    bytes.truncate(40);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Pictures decoded ahead in the background: known by size at once, pixels
// when first used, shared with later asks; the scale follows the screen's.
TEST(ImageNamedCache, PrefetchedPicturesHaveTheirSizeFirstAndPixelsWhenUsed)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Image::addSearchPath(dir.path());
    ASSERT_TRUE(quadrants(40, 20).save(dir.filePath(QStringLiteral("ahead_picture@2x.png")), "PNG"));
    ASSERT_TRUE(quadrants(20, 10).save(dir.filePath(QStringLiteral("ahead_picture.png")), "PNG"));
    ASSERT_TRUE(writeTruncatedPng(dir.filePath(QStringLiteral("ahead_broken.png"))));

    for (const qreal scale : {2.0, 1.0}) {
        Image::setPreferredScale(scale);
        Image::prefetchNamed({QStringLiteral("ahead_picture"), QStringLiteral("ahead_broken"), QStringLiteral("no_such")});
        const Image early = Image::named(QStringLiteral("ahead_picture"));
        ASSERT_FALSE(early.isNull());
        EXPECT_EQ(early.scale(), scale);
        EXPECT_EQ(early.size(), QSizeF(20, 10));
        EXPECT_EQ(early.pixels().size(), (QSizeF(20, 10) * scale).toSize());
        EXPECT_EQ(early.pixels().pixelColor(1, 1), QColor(Qt::red));
        const Image later = Image::named(QStringLiteral("ahead_picture.png"));
        EXPECT_EQ(later.pixels().constBits(), early.pixels().constBits()) << "decoded once";

        // The broken one: sized from its header, then empty, and drawing it
        // does nothing.
        const Image bad = Image::named(QStringLiteral("ahead_broken"));
        QImage canvas(20, 20, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        bad.draw(painter, QRectF(0, 0, 20, 20));
        painter.end();
        EXPECT_TRUE(bad.pixels().isNull());
        EXPECT_TRUE(bad.isNull());
        EXPECT_EQ(canvas.pixelColor(5, 5), QColor(Qt::white));
    }
    Image::setPreferredScale(2.0);
}

// A picture read ahead for the first frame is kept decoded: the next start
// takes those pixels without decoding the file, as long as the file is the
// very one they were made from; a kept copy that does not read back whole
// is passed over.
TEST(ImageNamedCache, PicturesReadAheadAreKeptDecodedForTheNextStart)
{
    testing_support::FreshSandbox sandbox;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Image::addSearchPath(dir.path());
    Image::setPreferredScale(2.0);
    const QString png = dir.filePath(QStringLiteral("kept_door@2x.png"));
    ASSERT_TRUE(quadrants(40, 20).save(png, "PNG"));
    // Named after the picture's path (other tests' pictures may be kept in
    // the same folder meanwhile).
    const QString kept = platform::Sandbox::cachesPath() + QStringLiteral("/FirstFramePictures/")
                         + QString::fromLatin1(QCryptographicHash::hash(QFileInfo(png).absoluteFilePath().toUtf8(),
                                                                        QCryptographicHash::Sha1)
                                                   .toHex())
                         + QStringLiteral(".pixels");
    const auto startAgain = [] {
        Image::dropNamedCache();
        Image::prefetchNamed({QStringLiteral("kept_door")});
        return Image::named(QStringLiteral("kept_door"));
    };

    Image::prefetchNamed({QStringLiteral("kept_door")});
    const Image first = Image::named(QStringLiteral("kept_door"));
    EXPECT_EQ(first.pixels().pixelColor(1, 1), QColor(Qt::red));
    // Kept once the first frame is up (without a window, a moment later).
    ASSERT_TRUE(testing_support::waitFor([&] { return QFileInfo::exists(kept); }));

    // The file spoilt but its size and time kept: the pixels come from the
    // kept copy, so the file was not decoded.
    QFile file(png);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const QDateTime modified = QFileInfo(png).lastModified();
    const qint64 size = file.size();
    file.seek(size / 2);
    file.write(QByteArray(int(size - size / 2), '\0'));
    ASSERT_TRUE(file.flush());
    file.setFileTime(modified, QFileDevice::FileModificationTime);
    file.close();
    const Image again = startAgain();
    EXPECT_EQ(again.size(), QSizeF(20, 10));
    EXPECT_EQ(again.scale(), 2.0);
    EXPECT_EQ(again.pixels().pixelColor(1, 1), QColor(Qt::red));
    EXPECT_EQ(again.pixels().pixelColor(39, 19), QColor(Qt::white));

    // A new file (another size) is decoded, not taken from the old copy.
    ASSERT_TRUE(quadrants(60, 20).save(png, "PNG"));
    const Image changed = startAgain();
    EXPECT_EQ(changed.size(), QSizeF(30, 10));
    EXPECT_EQ(changed.pixels().pixelColor(59, 19), QColor(Qt::white));

    // A kept copy cut short (the disk filled up, say) is passed over.
    ASSERT_TRUE(testing_support::waitFor([&] { return QFileInfo(kept).size() > 60 * 20 * 4; }));
    QFile keptFile(kept);
    ASSERT_TRUE(keptFile.resize(keptFile.size() / 2));
    const Image whole = startAgain();
    EXPECT_EQ(whole.size(), QSizeF(30, 10));
    EXPECT_EQ(whole.pixels().pixelColor(59, 19), QColor(Qt::white));
    QThreadPool::globalInstance()->waitForDone();
}

// With the client's start-up setting, a bundle picture asked for before the
// first frame is up is known by its size at once and decoded when first
// used, or else on a worker once the frame is up.
TEST(ImageNamedCache, PicturesAskedForBeforeTheFirstFrameAreDecodedWhenUsedOrOnceItIsUp)
{
    if (first_frame::hasBeenShown())
        GTEST_SKIP() << "a window already painted in this process";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Image::addSearchPath(dir.path());
    for (const char* name : {"late_used@2x.png", "late_unused@2x.png"})
        ASSERT_TRUE(quadrants(40, 20).save(dir.filePath(QString::fromLatin1(name)), "PNG"));
    ASSERT_TRUE(writeTruncatedPng(dir.filePath(QStringLiteral("late_broken@2x.png"))));

    Image::setDecodeAfterFirstFrame(true);
    const Image used = Image::named(QStringLiteral("late_used"));
    const Image unused = Image::named(QStringLiteral("late_unused"));
    const Image bad = Image::named(QStringLiteral("late_broken"));
    ASSERT_FALSE(used.isNull());
    EXPECT_EQ(used.size(), QSizeF(20, 10));
    EXPECT_EQ(used.scale(), 2.0);
    EXPECT_TRUE(used.frames().isEmpty());
    EXPECT_EQ(used.pixels().pixelColor(1, 1), QColor(Qt::red));
    EXPECT_EQ(Image::named(QStringLiteral("late_used")).pixels().constBits(), used.pixels().constBits())
        << "decoded once";
    // Sized from its header, then empty, and drawing it does nothing.
    QImage canvas(20, 20, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    bad.draw(painter, QRectF(0, 0, 20, 20));
    painter.end();
    EXPECT_TRUE(bad.isNull());
    EXPECT_EQ(canvas.pixelColor(5, 5), QColor(Qt::white));

    // The frame is up: the one nobody used is decoded by a worker, and has
    // its pixels though its file has gone since.
    first_frame::shown();
    QCoreApplication::processEvents();
    QThreadPool::globalInstance()->waitForDone();
    ASSERT_TRUE(QFile::remove(dir.filePath(QStringLiteral("late_unused@2x.png"))));
    EXPECT_EQ(unused.pixels().size(), QSize(40, 20));
    EXPECT_EQ(unused.pixels().pixelColor(1, 1), QColor(Qt::red));
    Image::setDecodeAfterFirstFrame(false);
}

// What a view keeps as a picture is blitted as drawing it again draws it:
// blank lines between rows, blank margins, specks at the very edges, and a
// change drawn again after `invalidate`.
TEST(PixelCacheTest, KeptPictureDrawsAsDrawingAgain)
{
    const QRectF area(0, 0, 250, 63);
    const auto text = [](const QString& last) {
        return [last](QPainter& p) {
            p.setPen(QColor(0x66, 0x66, 0x66));
            p.setFont(QFont(QStringLiteral("Sans"), 14));
            p.drawText(QPointF(0, 16), QStringLiteral("Row one of the text"));
            p.drawText(QPointF(40.5, 37), QStringLiteral("row two, further in"));
            p.drawText(QPointF(0, 58), last);
        };
    };
    const std::function<void(QPainter&)> specks = [area](QPainter& p) {
        p.fillRect(QRectF(area.topLeft(), QSizeF(0.5, 0.5)), Qt::red);
        p.fillRect(QRectF(area.bottomRight() - QPointF(0.5, 0.5), QSizeF(0.5, 0.5)), Qt::blue);
        p.fillRect(QRectF(120, 30, 3, 1), QColor(0, 128, 0, 100));
    };
    const std::function<void(QPainter&)> strokes = [](QPainter& p) {
        p.setPen(QPen(QColor(200, 0, 100, 90), 1.3));
        p.drawLine(QPointF(2, 60), QPointF(248, 3));
    };
    const std::function<void(QPainter&)> nothing = [](QPainter&) {};
    struct Case {
        const char* name;
        std::function<void(QPainter&)> paint;
        std::function<void(QPainter&)> changed;  // drawn after invalidate on the last paint, if any
    };
    const Case cases[] = {
        {"rows of text", text(QStringLiteral("short")), nullptr},
        {"specks at the edges", specks, nullptr},
        {"translucent stroke", strokes, nullptr},
        {"nothing", nothing, nullptr},
        {"text changed", text(QStringLiteral("short")), text(QStringLiteral("a longer last row of text"))},
        {"emptied", specks, nothing},
    };
    for (const Case& c : cases) {
        for (const auto start : {PixelCache::Start::FirstPaint, PixelCache::Start::SecondPaint}) {
            for (const QPointF at : {QPointF(60, 10.25), QPointF(3.5, 0)}) {
                PixelCache cache(start);
                for (int paint = 0; paint < 4; ++paint) {
                    const bool changed = paint == 3 && c.changed;
                    if (changed)
                        cache.invalidate();
                    const auto& drawn = changed ? c.changed : c.paint;
                    QImage ours = target(QSize(320, 100));
                    QImage again = target(QSize(320, 100));
                    ours.fill(Qt::white);
                    again.fill(Qt::white);
                    const QPointF place = at + QPointF(0, 10.0 * (paint % 2));  // whole device pixels
                    {
                        QPainter p(&ours);
                        setHints(p);
                        p.translate(place);
                        cache.draw(p, area, drawn);
                    }
                    {
                        QPainter p(&again);
                        setHints(p);
                        p.translate(place);
                        drawn(p);
                    }
                    const std::string where = std::string(c.name) + (start == PixelCache::Start::FirstPaint ? ", first" : ", second")
                        + " paint start, at " + std::to_string(at.x()) + ", paint " + std::to_string(paint);
                    EXPECT_EQ(maxDifference(ours, again), 0) << where;
                    if (paint == 2) {
                        EXPECT_TRUE(cache.holdsPicture()) << where;
                    }
                }
            }
        }
    }
}
