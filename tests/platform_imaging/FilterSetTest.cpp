/*
 * Checks the colour lookup tables, the pictures they are loaded from, and the photo filters built
 * on them. LookupTable is held against a plain floating-point interpolation, and the lookup
 * pictures in the bundle against what drawLookupPicture produces now. The filter tests then run
 * the numbered types over one synthetic picture, either by passing loaded lookups to
 * createFilter(t)->process() in the order of lookupPicturesForType(t), or through applyFilterType,
 * which needs just the type and the picture.
 */
#include "platform/imaging/FilterSet.h"
#include "platform/imaging/LookupTable.h"

#include "platform/foundation/Settings.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageReader>
#include <cctype>
#include <cmath>

using namespace platform::imaging;

namespace {

// A colourful test picture: smooth ramps, saturated patches, dark and light.
QImage testPicture(int w = 96, int h = 80)
{
    QImage img(w, h, QImage::Format_RGBA8888);
    for (int y = 0; y < h; ++y) {
        uint8_t* p = img.scanLine(y);
        for (int x = 0; x < w; ++x, p += 4) {
            // Dividing by w - 1 makes the last column reach 255: at width 96, 95 * 255 / 95. Both
            // sizes must therefore be at least 2.
            p[0] = uint8_t(x * 255 / (w - 1));
            p[1] = uint8_t(y * 255 / (h - 1));
            // Keeping the low byte makes blue jump between neighbouring pixels, in contrast to the
            // smooth red and green ramps.
            p[2] = uint8_t(((x + y) * 37) & 0xFF);
            p[3] = 255;
            if (x > w / 2 && y > h / 2) { // a flat skin-like patch
                p[0] = 224, p[1] = 172, p[2] = 140;
            }
        }
    }
    return img;
}

// Averages over the three colour channels and leaves alpha out, so the result is in levels of 0 to
// 255. The loops follow the size of a, so b must be at least as large.
double meanAbsDifference(const QImage& a, const QImage& b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGBA8888), y = b.convertToFormat(QImage::Format_RGBA8888);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        const uint8_t* p = x.constScanLine(row);
        const uint8_t* q = y.constScanLine(row);
        for (int i = 0; i < x.width() * 4; ++i)
            if (i % 4 != 3)
                sum += std::abs(int(p[i]) - int(q[i]));
    }
    return sum / (x.width() * x.height() * 3.0);
}

// Finds the largest single difference, with alpha included, unlike the mean above.
int maxAbsDifference(const QImage& a, const QImage& b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGBA8888), y = b.convertToFormat(QImage::Format_RGBA8888);
    int worst = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int i = 0; i < x.width() * 4; ++i)
            worst = std::max(worst, std::abs(int(x.constScanLine(row)[i]) - int(y.constScanLine(row)[i])));
    return worst;
}

// Trilinear interpolation written the plain way, in floating point.
void referenceLookup(const QImage& lut, double r, double g, double b, double out[3])
{
    const QImage img = lut.convertToFormat(QImage::Format_RGBA8888);
    // The table is a 512 by 512 picture of 8 by 8 tiles. Blue picks the tile, red the column in it
    // and green the row: blue 10 is tile column 2, row 1, so x = 128 + ri and y = 64 + gi.
    auto cell = [&](int ri, int gi, int bi, int c) {
        const int x = (bi % 8) * 64 + ri, y = (bi / 8) * 64 + gi;
        return double(img.constScanLine(y)[x * 4 + c]);
    };
    // Maps 0..255 onto the 64 grid steps, so 255 lands exactly on 63 and 100 falls at about 24.7,
    // between two entries.
    const double pr = r * 63 / 255, pg = g * 63 / 255, pb = b * 63 / 255;
    const int r0 = int(pr), g0 = int(pg), b0 = int(pb);
    // At 255 the lower index is already 63; without the limit the upper one would be 64 and read
    // from a neighbouring tile.
    const int r1 = std::min(r0 + 1, 63), g1 = std::min(g0 + 1, 63), b1 = std::min(b0 + 1, 63);
    const double fr = pr - r0, fg = pg - g0, fb = pb - b0;
    for (int c = 0; c < 3; ++c) {
        auto lerp = [](double a, double z, double t) { return a + (z - a) * t; };
        // Blends along red first. In these four names the first digit stands for the blue step and
        // the second for the green one, which fixes the pairs joined below.
        const double c00 = lerp(cell(r0, g0, b0, c), cell(r1, g0, b0, c), fr);
        const double c01 = lerp(cell(r0, g1, b0, c), cell(r1, g1, b0, c), fr);
        const double c10 = lerp(cell(r0, g0, b1, c), cell(r1, g0, b1, c), fr);
        const double c11 = lerp(cell(r0, g1, b1, c), cell(r1, g1, b1, c), fr);
        out[c] = lerp(lerp(c00, c01, fg), lerp(c10, c11, fg), fb);
    }
}

TEST(LookupTable, IdentityLeavesEveryColourWithinOne)
{
    // Also through a PNG file, as the bundle stores it.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(LookupTable::identityPicture().save(&buffer, "PNG"));
    LookupTable lut;
    ASSERT_TRUE(lut.load(QImage::fromData(png, "PNG")));
    int worst = 0;
    // All 256 blue values are tried, since blue is the channel that moves between tiles. The steps
    // of 3 and 5 still include both 0 and 255.
    for (int r = 0; r < 256; r += 3)
        for (int g = 0; g < 256; g += 5)
            for (int b = 0; b < 256; ++b) {
                uint8_t R = uint8_t(r), G = uint8_t(g), B = uint8_t(b);
                // Changes its arguments in place, which is why copies are passed and the loop
                // variables kept for comparison.
                lut.map(R, G, B);
                worst = std::max({worst, std::abs(R - r), std::abs(G - g), std::abs(B - b)});
            }
    EXPECT_LE(worst, 1);

    QImage picture = testPicture();
    QImage mapped = picture.copy();
    for (int y = 0; y < mapped.height(); ++y)
        lut.apply(mapped.scanLine(y), std::size_t(mapped.width()));
    EXPECT_LE(maxAbsDifference(mapped, picture), 1);
}

TEST(LookupTable, MatchesPlainTrilinearInterpolation)
{
    for (const char* name : {"xproMap.png", "lomoMap.png", "inkwellMap.png"}) {
        const QImage art = drawLookupPicture(QString::fromLatin1(name));
        LookupTable lut;
        ASSERT_TRUE(lut.load(art)) << name;
        // Apart from 0, no value reached by steps of 7, 11 and 13 falls exactly on a grid entry,
        // so the results depend on blending and not on plain reads.
        for (int r = 0; r < 256; r += 7)
            for (int g = 0; g < 256; g += 11)
                for (int b = 0; b < 256; b += 13) {
                    double expected[3];
                    referenceLookup(art, r, g, b, expected);
                    uint8_t R = uint8_t(r), G = uint8_t(g), B = uint8_t(b);
                    lut.map(R, G, B);
                    ASSERT_LE(std::abs(R - expected[0]), 1.0) << name << " " << r << "," << g << "," << b;
                    ASSERT_LE(std::abs(G - expected[1]), 1.0) << name;
                    ASSERT_LE(std::abs(B - expected[2]), 1.0) << name;
                }
    }
}

TEST(LookupTable, RefusesOtherSizesAndLeavesPixelsAlone)
{
    LookupTable lut;
    EXPECT_FALSE(lut.load(QImage(256, 512, QImage::Format_RGB32)));
    EXPECT_FALSE(lut.load(QImage()));
    uint8_t px[4] = {1, 2, 3, 4};
    // Both loads failed, so the table holds no picture and apply must leave the pixel as it was.
    lut.apply(px, 1);
    EXPECT_EQ(px[0], 1);
    EXPECT_EQ(px[3], 4);
}

TEST(FilterSet, LookupCountsPerType)
{
    // Indexed by filter type, 0 to 17. The list of pictures and the filter's own count must both
    // match, as process() is given one lookup per listed picture.
    const int expected[kFilterTypeCount] = {2, 0, 1, 5, 3, 2, 2, 2, 3, 5, 5, 5, 3, 2, 5, 3, 1, 1};
    for (int t = 0; t < kFilterTypeCount; ++t) {
        EXPECT_EQ(lookupPicturesForType(t).size(), expected[t]) << t;
        EXPECT_EQ(createFilter(t)->lookupCount(), expected[t]) << t;
    }
    EXPECT_EQ(lookupPicturesForType(17).first().fileName(), "kelvinMap.jpg");
    EXPECT_EQ(lookupPicturesForType(3).at(4).fileName(), "toasterColorShift.png");
    EXPECT_TRUE(lookupPicturesForType(18).isEmpty());
    EXPECT_EQ(createFilter(-1), nullptr);
    EXPECT_EQ(createFilter(18), nullptr);
}

TEST(FilterSet, BuildDrewEveryLookupPictureIntoTheBundle)
{
    const QStringList files = lookupPictureFileNames();
    EXPECT_EQ(files.size(), 42);
    for (const QString& file : files) {
        const QString path = platform::bundleFilePath(file);
        ASSERT_FALSE(path.isEmpty()) << file.toStdString();
        // Requires the copy made by the build, so a file of the same name found elsewhere does not
        // pass.
        EXPECT_TRUE(path.startsWith(QStringLiteral(BOBOWO_BUNDLE_BUILD_DIR))) << path.toStdString();
    }
}

class LookupPictureFile : public ::testing::TestWithParam<std::string> {};

TEST_P(LookupPictureFile, BundleHoldsWhatTheDrawingGives)
{
    const QString file = QString::fromStdString(GetParam());
    const QImage img = loadLookupPicture(file);
    ASSERT_FALSE(img.isNull());
    const QImage drawn = drawLookupPicture(file);
    EXPECT_EQ(img.size(), drawn.size());
    // JPEG files within their loss; PNG files exactly.
    EXPECT_LT(meanAbsDifference(img, drawn), file.endsWith(".jpg") ? 2.5 : 0.01);
    // Sorts files by name: a full colour table has "Map" in it and is no gradient, overlay or
    // vignette. Both spellings of overlay are tested because contains() is case-sensitive. The two
    // names added below lack "Map" but must have the table size as well.
    const bool colourLookup = file.contains("Map") && !file.contains("Gradient") && !file.contains("overlay")
        && !file.contains("Overlay") && file != "vignetteMap.png";
    if (colourLookup || file == "toasterColorShift.png" || file == "brannanProcess.png") {
        EXPECT_EQ(img.size(), QSize(512, 512));
    }
}

std::vector<std::string> allLookupFiles()
{
    std::vector<std::string> out;
    for (const QString& f : lookupPictureFileNames())
        out.push_back(f.toStdString());
    return out;
}

// Turns file names into valid test names, so "xproMap.png" becomes "xproMap_png". Two files
// differing just in punctuation would collide. The cast is needed because isalnum is undefined for
// negative char values.
INSTANTIATE_TEST_SUITE_P(Files, LookupPictureFile, ::testing::ValuesIn(allLookupFiles()),
                         [](const auto& info) {
                             std::string n = info.param;
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return n;
                         });

TEST(FilterSet, EveryTypeIsDeterministicKeepsSizeAndIsOpaque)
{
    QImage picture = testPicture(72, 56);
    // Gives one pixel an alpha of 40, so the opacity check below fails if a filter merely passes
    // alpha through.
    picture.setPixelColor(3, 3, QColor(10, 20, 30, 40)); // a see-through pixel
    for (int t = 0; t < kFilterTypeCount; ++t) {
        QList<QImage> lookups;
        for (const auto& n : lookupPicturesForType(t))
            lookups << loadLookupPicture(n.fileName());
        // Two separate filters of the type give the same picture.
        const QImage a = createFilter(t)->process(picture, lookups);
        const QImage b = createFilter(t)->process(picture, lookups);
        ASSERT_FALSE(a.isNull()) << t;
        EXPECT_EQ(a.size(), picture.size()) << t;
        EXPECT_EQ(a, b) << t;
        EXPECT_EQ(qAlpha(a.pixel(3, 3)), 255) << t;
    }
}

TEST(FilterSet, TypeOneShowsThePictureUnchanged)
{
    const QImage picture = testPicture();
    // Zero is demanded of all four channels, so not even a rounding step is allowed for this type.
    EXPECT_EQ(maxAbsDifference(applyFilterType(1, picture), picture), 0);
}

TEST(FilterSet, EveryTypeLooksClearlyDifferent)
{
    const QImage picture = testPicture();
    QList<QImage> outputs;
    for (int t = 0; t < kFilterTypeCount; ++t)
        outputs << applyFilterType(t, picture);
    // Visits each pair once, 153 for 18 types. A pair must differ by more than 6 levels per colour
    // channel on average, so a new or altered filter can fail against any of the others.
    for (int a = 0; a < kFilterTypeCount; ++a)
        for (int b = a + 1; b < kFilterTypeCount; ++b)
            EXPECT_GT(meanAbsDifference(outputs[a], outputs[b]), 6.0) << "types " << a << " and " << b;
}

TEST(FilterSet, MissingOrBrokenLookupsNeverCrash)
{
    // Type 0 takes two lookups, so the empty list is too short, while the two odd pictures have
    // the right count and the wrong size.
    auto filter = createFilter(0);
    // Too few lookups: nothing.
    EXPECT_TRUE(filter->process(testPicture(), {}).isNull());
    // Lookups of the wrong kind: a picture of the right size still comes out.
    const QImage odd(7, 3, QImage::Format_RGB32);
    const QImage out = filter->process(testPicture(), {odd, odd});
    // The pixels of odd were never set, so the colours that come out are not defined and just the
    // size is checked.
    EXPECT_EQ(out.size(), testPicture().size());
    // A broken picture.
    EXPECT_TRUE(applyFilterType(2, QImage()).isNull());
    EXPECT_TRUE(drawLookupPicture("noSuchMap.png").isNull());
    EXPECT_TRUE(loadLookupPicture("noSuchMap.png").isNull());
}

} // namespace
