/*
 * Drives generated pictures through chains of sources, filters and sinks, and compares the results
 * with direct calls or known pixels. A source pushes its picture into the numbered inputs of a
 * target, and a filter passes its result on to its own targets. Resizing, rotating and cropping
 * are checked on plain images, and recorded movies are checked by parsing the bytes of the written
 * file. The order of attaching matters, because a target gives its inputs out in the order in
 * which sources are added.
 */
#include "platform/imaging/FilterPipeline.h"
#include "platform/imaging/FilterSet.h"
#include "platform/imaging/ImageOps.h"

#include <gtest/gtest.h>

using namespace platform::imaging;

namespace {

// Makes a picture whose pixels reveal their position. The factors 7 and 11 are odd, so red differs
// for each column and green for each row up to 256 of them, and a pixel moved to the wrong place
// shows up. Pixel (39, 29) has red 273 % 256 = 17, green 319 % 256 = 63 and blue 220, as tile 4 +
// 3 is odd.
QImage checker(int w, int h)
{
    QImage img(w, h, QImage::Format_RGBA8888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixelColor(x, y, QColor((x * 7) % 256, (y * 11) % 256, ((x / 8 + y / 8) % 2) * 200 + 20));
    return img;
}

TEST(Pipeline, StillPictureThroughAFilterIntoAViewAndBack)
{
    const QImage picture = checker(64, 48);
    PictureSource still(picture);
    auto filter = createFilter(14);
    std::vector<std::unique_ptr<PictureSource>> lookups;
    for (const auto& name : lookupPicturesForType(14))
        lookups.push_back(std::make_unique<PictureSource>(loadLookupPicture(name.fileName())));

    int rendered = 0;
    // The counter sees each rendered frame, which tells a filter that ran once from one that ran
    // again for each lookup.
    FrameSink counter([&](const QImage&) { ++rendered; });
    filter->addTarget(&counter);
    PictureView view;
    view.resize(64, 48);
    filter->addTarget(&view);

    // The picture arrives first; the filter waits for its five lookups.
    EXPECT_EQ(still.addTarget(filter.get()), 0);
    EXPECT_EQ(rendered, 0);
    for (int i = 0; i < int(lookups.size()); ++i)
        EXPECT_EQ(lookups[i]->addTarget(filter.get()), i + 1);
    EXPECT_EQ(rendered, 0);
    // With the picture on input 0 and the lookups on the inputs after it, none is left, which is
    // reported as -1.
    EXPECT_EQ(filter->nextFreeInput(), -1);

    // Completing the inputs rendered nothing by itself; sending the picture again is what triggers
    // the single frame.
    still.processImage();
    EXPECT_EQ(rendered, 1);
    EXPECT_EQ(view.framesShown(), 1);
    const QImage readBack = filter->imageFromCurrentFrame();
    // The chain and the direct call must agree pixel for pixel, so a change to one path has to be
    // made in the other.
    EXPECT_EQ(readBack, applyFilterType(14, picture));
    EXPECT_EQ(view.currentFrame(), readBack);
    view.show();
    QImage grabbed = view.grab().toImage();
    EXPECT_FALSE(grabbed.isNull());
}

TEST(Pipeline, RewiringAndDestructionOrderAreSafe)
{
    PictureSource still(checker(16, 16));
    auto first = createFilter(1);
    auto second = createFilter(16);
    PictureSource ink(loadLookupPicture(lookupPicturesForType(16).first().fileName()));
    still.addTarget(first.get());
    ASSERT_EQ(still.targets().size(), 1);
    still.removeTarget(first.get());
    // The picture has to be attached before the ink lookup, as the first source added takes input
    // 0.
    still.addTarget(second.get());
    ink.addTarget(second.get());
    still.processImage();
    EXPECT_TRUE(first->imageFromCurrentFrame().isNull() == false); // rendered once when attached
    const QImage grey = second->imageFromCurrentFrame();
    ASSERT_FALSE(grey.isNull());
    // The source pixel at (5, 9) is (35, 99, 220), clearly coloured, so equal channels show that
    // the filter ran.
    const QColor c = grey.pixelColor(5, 9);
    EXPECT_EQ(c.red(), c.green());
    EXPECT_EQ(c.green(), c.blue());
    // A consumer that goes first detaches itself from its producers.
    second.reset();
    EXPECT_TRUE(still.targets().isEmpty());
    EXPECT_TRUE(ink.targets().isEmpty());
    // Sending with no targets left must do nothing; a stale entry for the deleted filter would be
    // followed here.
    still.processImage();
    // A producer that goes first leaves its consumer usable.
    auto view = std::make_unique<PictureView>();
    {
        PictureSource temp(checker(4, 4));
        temp.addTarget(view.get());
    }
    // The source's end frees input 0 again, while the frame delivered on attaching still counts as
    // shown.
    EXPECT_EQ(view->nextFreeInput(), 0);
    EXPECT_EQ(view->framesShown(), 1);
}

TEST(Pipeline, MissingPictureFileGivesAnEmptySource)
{
    // A file that cannot be read still yields a source object, only an empty one, so callers test
    // isEmpty() and not the pointer.
    auto source = PictureSource::fromFile("/nonexistent/x.png");
    ASSERT_TRUE(source);
    EXPECT_TRUE(source->isEmpty());
    auto filter = createFilter(2);
    source->addTarget(filter.get());
    source->processImage();
    EXPECT_TRUE(filter->imageFromCurrentFrame().isNull());
}

TEST(ImageOps, ResizeRotateCrop)
{
    const QImage picture = checker(40, 30);
    for (auto q : {InterpolationQuality::None, InterpolationQuality::Low, InterpolationQuality::High}) {
        // 40x30 to 17x90 shrinks one side and stretches the other, so the aspect ratio must not be
        // kept.
        const QImage r = resized(picture, QSize(17, 90), q);
        EXPECT_EQ(r.size(), QSize(17, 90));
    }
    EXPECT_TRUE(resized(picture, QSize(0, 10), InterpolationQuality::High).isNull());
    EXPECT_EQ(resized(picture, QSize(40, 30), InterpolationQuality::None), picture);

    // A quarter turn clockwise: the top-left pixel ends at the top right.
    const QImage turned = rotated(picture, 90);
    ASSERT_EQ(turned.size(), QSize(30, 40));
    EXPECT_EQ(turned.pixelColor(29, 0), picture.pixelColor(0, 0));
    // Clockwise, (x, y) moves to (height - 1 - y, x), so (39, 29) in a picture 30 high lands at
    // (0, 39).
    EXPECT_EQ(turned.pixelColor(0, 39), picture.pixelColor(39, 29));
    EXPECT_EQ(rotated(picture, 0), picture);
    EXPECT_EQ(rotated(rotated(picture, 180), 180), picture);
    const QImage tilted = rotated(picture, 45);
    // At 45 degrees the result grows to the bounding box, 70 / 1.414 = 49.5 wide; the tolerance
    // allows for rounding to whole pixels.
    EXPECT_NEAR(tilted.width(), (40 + 30) / std::sqrt(2.0), 1.5);
    EXPECT_TRUE(rotated(QImage(), 90).isNull());

    const QImage part = cropped(picture, QRect(10, 5, 8, 6));
    ASSERT_EQ(part.size(), QSize(8, 6));
    EXPECT_EQ(part.pixelColor(0, 0), picture.pixelColor(10, 5));
    // The rectangle is clipped to the picture: 40 - 35 and 30 - 25 leave 5x5. One wholly outside
    // gives a null image.
    EXPECT_EQ(cropped(picture, QRect(35, 25, 20, 20)).size(), QSize(5, 5));
    EXPECT_TRUE(cropped(picture, QRect(50, 50, 4, 4)).isNull());
}

} // namespace

#include "platform/imaging/CameraSource.h"
#include "platform/imaging/MovieWriter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

namespace {

// Reads four bytes at an offset that need not be aligned; the caller must keep all four inside the
// array.
quint32 le32(const QByteArray& b, qsizetype at) { return qFromLittleEndian<quint32>(b.constData() + at); }

TEST(MovieWriter, WritesFilteredFramesIntoAPlayableContainer)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("temp.m4v");
    MovieWriter writer(path, QSize(48, 48), 10);
    ASSERT_TRUE(writer.startRecording());
    PictureSource still(checker(64, 48));
    auto filter = createFilter(16);
    PictureSource ink(loadLookupPicture("inkwellMap.png"));
    filter->addTarget(&writer);
    // The picture takes input 0, the lookup input 1.
    still.addTarget(filter.get());
    ink.addTarget(filter.get());
    for (int i = 0; i < 4; ++i)
        still.processImage();
    writer.receiveFrame(QImage(), 0); // a broken frame is skipped
    // Attaching the lookup adds no frame, so the count is exactly the four processImage() calls.
    EXPECT_EQ(writer.frameCount(), 4); // a filter renders when its picture arrives
    ASSERT_TRUE(writer.finishRecording());
    writer.receiveFrame(checker(8, 8), 0);
    EXPECT_EQ(writer.frameCount(), 4);

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray b = f.readAll();
    ASSERT_GT(b.size(), 300);
    EXPECT_EQ(b.left(4), "RIFF");
    // The RIFF size leaves out its own eight bytes, the tag and the size field.
    EXPECT_EQ(le32(b, 4), quint32(b.size() - 8));
    EXPECT_EQ(b.mid(8, 4), "AVI ");
    const qsizetype avih = b.indexOf("avih");
    // Eight bytes of tag and size precede the header's fields; the frame count lies 16 bytes into
    // them and the width 32.
    EXPECT_EQ(le32(b, avih + 8 + 16), 4u);  // frames
    EXPECT_EQ(le32(b, avih + 8 + 32), 48u); // width
    const qsizetype movi = b.indexOf("movi");
    const qsizetype idx = b.indexOf("idx1", movi);
    ASSERT_GT(idx, movi);
    // The list size stands just before the "movi" tag and counts from that tag, so it equals the
    // distance to the index that follows directly.
    EXPECT_EQ(le32(b, movi - 4), quint32(idx - movi));
    EXPECT_EQ(le32(b, idx + 4), 4u * 16);
    for (int i = 0; i < 4; ++i) {
        // An index entry has four fields of four bytes: tag, flags, offset, size. For frame 2 the
        // offset is at idx + 8 + 32 + 8.
        const quint32 offset = le32(b, idx + 8 + i * 16 + 8);
        const quint32 size = le32(b, idx + 8 + i * 16 + 12);
        EXPECT_EQ(b.mid(movi + offset, 4), "00dc");
        // Offsets count from the "movi" tag to the chunk header, so the JPEG data starts eight
        // bytes further on.
        const QImage frame = QImage::fromData(b.mid(movi + offset + 8, size), "JPEG");
        ASSERT_FALSE(frame.isNull()) << i;
        EXPECT_EQ(frame.size(), QSize(48, 48));
    }
}

TEST(MovieWriter, UnwritablePathIsRefused)
{
    MovieWriter writer("/nonexistent/dir/temp.m4v", QSize(48, 48));
    EXPECT_FALSE(writer.startRecording());
    EXPECT_FALSE(writer.finishRecording());
}

TEST(CameraSource, OfferedOnlyWhenACameraExists)
{
    auto camera = CameraSource::create(CameraSource::Position::Back);
    // Holds on machines with and without a camera, because create() must return null exactly when
    // none is available.
    EXPECT_EQ(camera != nullptr, CameraSource::isCameraAvailable());
    if (camera) {
        EXPECT_FALSE(camera->isCapturing());
    }
}

} // namespace
