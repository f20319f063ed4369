/*
 * Compares boxConvolve and matrixMultiply with slow, direct versions of the same arithmetic, pixel
 * by pixel, and checks which arguments they refuse. Picture owns the pixel memory and lends it out
 * as buffers; noisyPicture fills it with repeatable noise, the function under test writes a second
 * Picture, and expectSamePixels holds that against naiveBox or naiveMatrix. Further tests use
 * hand-made pictures whose results can be worked out on paper. Both functions must also accept the
 * same memory as source and destination.
 */
#include "platform/imaging/BoxBlur.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

using namespace platform::imaging;

namespace {

// A picture of four bytes per pixel that may have unused bytes at the end of each row. The members
// are initialised in declaration order, so bytes can be sized from rowBytes. The 0xEE fill makes
// output pixels that were not written likely to show up as mismatches.
struct Picture {
    int width = 0, height = 0;
    std::ptrdiff_t rowBytes = 0;
    std::vector<uint8_t> bytes;
    Picture(int w, int h, int padding = 0) : width(w), height(h), rowBytes(std::ptrdiff_t(w) * 4 + padding),
                                             bytes(std::size_t(rowBytes) * h, 0xEE) {}
    // Steps down by rowBytes and not by width * 4, so it stays right when rows are padded.
    uint8_t* at(int x, int y) { return bytes.data() + y * rowBytes + x * 4; }
    const uint8_t* at(int x, int y) const { return bytes.data() + y * rowBytes + x * 4; }
    // Borrows the vector's memory without owning it, so the Picture must outlive the buffer.
    PixelBuffer buffer() { return {bytes.data(), width, height, rowBytes}; }
    ConstPixelBuffer constBuffer() const { return {bytes.data(), width, height, rowBytes}; }
};

// A fixed pseudo-random picture with sharp features.
Picture noisyPicture(int w, int h, int padding = 0, uint32_t seed = 1)
{
    Picture p(w, h, padding);
    uint32_t s = seed;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c) {
                // Unsigned arithmetic wraps at 32 bits by definition, so a seed gives the same
                // picture everywhere. The top byte is used because the low bits of such a
                // generator repeat after short cycles.
                s = s * 1664525u + 1013904223u;
                p.at(x, y)[c] = uint8_t(s >> 24);
            }
    return p;
}

// The definition itself: every window summed from scratch, edges repeated.
Picture naiveBox(const Picture& src, int kw, int kh)
{
    Picture out(src.width, src.height);
    const int64_t area = int64_t(kw) * kh;
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x)
            for (int c = 0; c < 4; ++c) {
                int64_t sum = 0;
                // With an odd size the division cuts toward zero on both sides: kh = 3 runs from
                // -1 to 1, and 11 from -5 to 5. Positions outside the picture are clamped to the
                // nearest edge pixel, so the window keeps its full count.
                for (int j = -kh / 2; j <= kh / 2; ++j)
                    for (int i = -kw / 2; i <= kw / 2; ++i)
                        sum += src.at(std::clamp(x + i, 0, src.width - 1), std::clamp(y + j, 0, src.height - 1))[c];
                // Adding half the area rounds to nearest. With area 9, a sum of 14 gives 18 / 9 =
                // 2, and 13 gives 17 / 9 = 1.
                out.at(x, y)[c] = uint8_t((sum + area / 2) / area);
            }
    return out;
}

void expectSamePixels(const Picture& a, const Picture& b)
{
    // The loops index b by the size of a, so a difference in size has to end the helper here.
    ASSERT_EQ(a.width, b.width);
    ASSERT_EQ(a.height, b.height);
    // All mismatches are counted, but just the first four are printed, which keeps a wholly wrong
    // picture from flooding the log.
    int mismatches = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            for (int c = 0; c < 4; ++c)
                if (a.at(x, y)[c] != b.at(x, y)[c] && ++mismatches < 5)
                    ADD_FAILURE() << "pixel " << x << "," << y << " channel " << c << ": " << int(a.at(x, y)[c])
                                  << " vs " << int(b.at(x, y)[c]);
    EXPECT_EQ(mismatches, 0);
}

struct BoxCase {
    int width, height, kw, kh, padding;
};

class BoxBlurMatchesNaive : public ::testing::TestWithParam<BoxCase> {};

TEST_P(BoxBlurMatchesNaive, SameAsSummingEveryWindow)
{
    const BoxCase c = GetParam();
    // The seed comes from the kernel size, so a case repeats exactly from run to run; a 3 by 3
    // kernel gives 3 * 31 + 3 = 96.
    const Picture src = noisyPicture(c.width, c.height, c.padding, uint32_t(c.kw * 31 + c.kh));
    Picture dst(c.width, c.height, c.padding);
    ASSERT_TRUE(boxConvolve(src.constBuffer(), dst.buffer(), c.kw, c.kh));
    expectSamePixels(dst, naiveBox(src, c.kw, c.kh));
}

INSTANTIATE_TEST_SUITE_P(Kernels, BoxBlurMatchesNaive,
                         ::testing::Values(BoxCase{17, 13, 1, 1, 0}, BoxCase{17, 13, 3, 3, 0},
                                           BoxCase{40, 31, 11, 11, 8}, BoxCase{33, 29, 7, 23, 0},
                                           // Kernels wider than the picture: edges repeat many times.
                                           BoxCase{9, 7, 23, 23, 4}, BoxCase{5, 40, 49, 3, 0},
                                           BoxCase{1, 1, 5, 5, 0}, BoxCase{64, 3, 301, 1, 0}));

TEST(BoxBlur, UniformPictureStaysUniformUpToTheEdges)
{
    // Edge extension: no dark or bright border creeps in, however large the kernel.
    Picture src(50, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 50; ++x) {
            uint8_t* p = src.at(x, y);
            p[0] = 200, p[1] = 10, p[2] = 99, p[3] = 255;
        }
    Picture dst(50, 30);
    // The kernel exceeds both the width of 50 and the height of 30, so windows reach past the
    // borders everywhere. Averaging equal values must return them exactly, alpha included.
    ASSERT_TRUE(boxConvolve(src.constBuffer(), dst.buffer(), 75, 75));
    expectSamePixels(dst, src);
}

TEST(BoxBlur, HardEdgeIsSmoothedSymmetrically)
{
    // Left half black, right half white: the middle becomes a ramp, the far
    // columns keep their colour.
    Picture src(40, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 40; ++x)
            std::fill_n(src.at(x, y), 4, uint8_t(x < 20 ? 0 : 255));
    Picture dst(40, 4);
    // A width of 9 reaches 4 columns to either side, and a height of 1 leaves the rows unmixed.
    ASSERT_TRUE(boxConvolve(src.constBuffer(), dst.buffer(), 9, 1));
    EXPECT_EQ(dst.at(0, 0)[0], 0);
    EXPECT_EQ(dst.at(39, 3)[0], 255);
    EXPECT_EQ(dst.at(15, 0)[0], 0);   // window 11..19: all black
    EXPECT_EQ(dst.at(24, 0)[0], 255); // window 20..28: all white
    // Column 16 sees 12..20, with one white pixel: (255 + 4) / 9 = 28. Each step to the right adds
    // another white one, so the values must rise strictly.
    for (int x = 16; x < 24; ++x)
        EXPECT_LT(dst.at(x, 1)[0], dst.at(x + 1, 1)[0]) << x;
    // Column 19 has four white pixels in its window and gives 113; column 20 has five and gives
    // 142. Together they make 255.
    EXPECT_EQ(int(dst.at(19, 2)[0]) + int(dst.at(20, 2)[0]), 255);
}

TEST(BoxBlur, InPlaceGivesTheSameAsSeparateBuffers)
{
    Picture a = noisyPicture(31, 27);
    Picture b = a;
    Picture separate(31, 27);
    ASSERT_TRUE(boxConvolve(a.constBuffer(), separate.buffer(), 7, 7));
    // Source and destination are the same memory, so pixels that later windows still need must not
    // be lost when earlier results are stored.
    ASSERT_TRUE(boxConvolve(b.constBuffer(), b.buffer(), 7, 7));
    expectSamePixels(b, separate);
}

TEST(BoxBlur, RefusesBadArguments)
{
    Picture src = noisyPicture(8, 8);
    Picture dst(8, 8);
    Picture other(9, 8);
    const Picture before = dst;
    EXPECT_FALSE(boxConvolve(src.constBuffer(), dst.buffer(), 4, 3));  // even
    EXPECT_FALSE(boxConvolve(src.constBuffer(), dst.buffer(), 0, 3));
    EXPECT_FALSE(boxConvolve(src.constBuffer(), other.buffer(), 3, 3)); // size differs
    // The row length of 32 is right for 8 pixels, so the null pointer is the one thing wrong here.
    EXPECT_FALSE(boxConvolve(ConstPixelBuffer(nullptr, 8, 8, 32), dst.buffer(), 3, 3));
    EXPECT_FALSE(boxConvolve(ConstPixelBuffer(src.bytes.data(), 8, 8, 16), dst.buffer(), 3, 3)); // short rows
    // The size is odd and so passes that rule; the window area alone, 9999800001, no longer fits
    // in 32 bits.
    EXPECT_FALSE(boxConvolve(src.constBuffer(), dst.buffer(), 99999, 99999)); // sums would overflow
    // A refused call must leave the destination untouched, padding included.
    EXPECT_EQ(dst.bytes, before.bytes);
}

// ---------------------------------------------------------------- matrix

Picture naiveMatrix(const Picture& src, const int16_t m[16], int32_t divisor)
{
    Picture out(src.width, src.height);
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x)
            for (int j = 0; j < 4; ++j) {
                int64_t sum = 0;
                // Rows of m belong to input channels and columns to output channels, so output j
                // gathers m[j], m[4 + j], m[8 + j] and m[12 + j].
                for (int i = 0; i < 4; ++i)
                    sum += int64_t(src.at(x, y)[i]) * m[i * 4 + j];
                // Rounds halves upward for negative sums as well: -1.5 becomes floor(-1.0) = -1.
                // Clamping follows, so results below 0 end at 0.
                const double q = std::floor(double(sum) / divisor + 0.5);
                out.at(x, y)[j] = uint8_t(std::clamp(q, 0.0, 255.0));
            }
    return out;
}

// The saturation matrix of the blur effect for a factor s, rows blue, green,
// red, alpha, scaled by 256.
void saturationMatrix(double s, int16_t m[16])
{
    // For s = 1 this is the identity to within rounding. For s = 0 the three colour columns are
    // equal, so the output is grey. The colour weights in each column add up to about 1 for any s,
    // which leaves greys nearly unchanged.
    const double f[16] = {0.0722 + 0.9278 * s, 0.0722 - 0.0722 * s, 0.0722 - 0.0722 * s, 0,
                          0.7152 - 0.7152 * s, 0.7152 + 0.2848 * s, 0.7152 - 0.7152 * s, 0,
                          0.2126 - 0.2126 * s, 0.2126 - 0.2126 * s, 0.2126 + 0.7873 * s, 0,
                          0, 0, 0, 1};
    // Rounded to the nearest 256th: 0.7152 * 256 = 183.09 becomes 183. The factors used in these
    // tests stay well within int16_t.
    for (int i = 0; i < 16; ++i)
        m[i] = int16_t(std::lround(f[i] * 256));
}

TEST(MatrixMultiply, SaturationMatchesNaive)
{
    // Covers stronger colour, inverted colour, grey and unchanged; 1.8 and -1.0 bring in negative
    // entries and sums that need clamping.
    for (double s : {1.8, -1.0, 0.0, 1.0}) {
        int16_t m[16];
        saturationMatrix(s, m);
        const Picture src = noisyPicture(37, 21, 12, 7);
        Picture dst(37, 21, 12);
        ASSERT_TRUE(matrixMultiply(src.constBuffer(), dst.buffer(), m, 256));
        expectSamePixels(dst, naiveMatrix(src, m, 256));
    }
}

TEST(MatrixMultiply, IdentityKeepsPixelsAndClampsBothWays)
{
    const int16_t identity[16] = {256, 0, 0, 0, 0, 256, 0, 0, 0, 0, 256, 0, 0, 0, 0, 256};
    Picture src = noisyPicture(16, 16);
    Picture dst(16, 16);
    ASSERT_TRUE(matrixMultiply(src.constBuffer(), dst.buffer(), identity, 256));
    expectSamePixels(dst, src);

    // With divisor 1 and the pixel 200, 100, 50, 9 the sums are 200 * -300 = -60000, 200 * 700 +
    // 100 * 700 = 210000, 50 * -1 = -50, and 9.
    const int16_t wild[16] = {-300, 700, 0, 0, 0, 700, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1};
    Picture one(1, 1);
    uint8_t* p = one.at(0, 0);
    p[0] = 200, p[1] = 100, p[2] = 50, p[3] = 9;
    Picture out(1, 1);
    ASSERT_TRUE(matrixMultiply(one.constBuffer(), out.buffer(), wild, 1));
    EXPECT_EQ(out.at(0, 0)[0], 0);   // negative
    EXPECT_EQ(out.at(0, 0)[1], 255); // too large
    EXPECT_EQ(out.at(0, 0)[2], 0);
    EXPECT_EQ(out.at(0, 0)[3], 9);
}

TEST(MatrixMultiply, InPlaceAndRefusals)
{
    int16_t m[16];
    saturationMatrix(1.8, m);
    Picture a = noisyPicture(10, 10);
    // Has to be computed before the in-place call below overwrites the source.
    const Picture expected = naiveMatrix(a, m, 256);
    ASSERT_TRUE(matrixMultiply(a.constBuffer(), a.buffer(), m, 256));
    expectSamePixels(a, expected);
    EXPECT_FALSE(matrixMultiply(a.constBuffer(), a.buffer(), m, 0));
    EXPECT_FALSE(matrixMultiply(a.constBuffer(), a.buffer(), nullptr, 256));
}

} // namespace
