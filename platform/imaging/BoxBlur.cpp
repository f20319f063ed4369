/*
 * Blurs four-channel pictures with a box kernel and mixes their channels through an integer
 * matrix. boxConvolve works in two passes: horizontalSums stores the window sum of every row
 * position, then verticalPass slides a column of those sums down the picture and divides by the
 * full area. Rounding thus happens once per output byte, and the work per pixel does not grow with
 * the kernel. matrixMultiply needs no table and goes row by row. Both check their arguments before
 * they write anything.
 */
#include "platform/imaging/BoxBlur.h"

#include <algorithm>
#include <vector>

namespace platform::imaging {

namespace {

// The row length test also turns away negative strides, so bottom-up buffers are refused.
bool valid(const ConstPixelBuffer& b)
{
    return b.data && b.width > 0 && b.height > 0 && b.rowBytes >= std::ptrdiff_t(b.width) * 4;
}

bool valid(const PixelBuffer& b) { return valid(ConstPixelBuffer(b)); }

// Divides non-negative sums by a fixed divisor, rounding halves up. A float
// reciprocal keeps the loop vectorisable; one integer step corrects the
// estimate, so the result is exact for every sum below 2^31.
struct RoundingDivider {
    explicit RoundingDivider(int32_t d) : divisor(d), half(d / 2), inverse(1.0f / float(d)) {}
    int32_t divisor;
    int32_t half;
    float inverse;

    inline int32_t operator()(int32_t sum) const
    {
        // With divisor 9, half is 4: a sum of 13 gives m 17 and q 1, a sum of 14 gives m 18 and q
        // 2. Should the float estimate for 18 land on 1, r is 9 and the step below lifts q to 2.
        const int32_t m = sum + half;
        int32_t q = int32_t(float(m) * inverse);
        const int32_t r = m - q * divisor;
        q += int32_t(r >= divisor) - int32_t(r < 0);
        return q;
    }
};

// Running horizontal window sums of every row into sums (width * 4 per row).
template <typename Sum>
void horizontalSums(const ConstPixelBuffer& src, int radius, std::vector<Sum>& sums)
{
    const int w = src.width;
    // Byte offsets of the pixel that enters and the one that leaves when the window moves on from
    // x. Clamping repeats the edge pixels: with width 5 and radius 1, x = 0 adds pixel 2 and drops
    // pixel 0, and x = 4 adds pixel 4 and drops pixel 3.
    std::vector<int> addAt(w), dropAt(w);
    for (int x = 0; x < w; ++x) {
        addAt[x] = std::clamp(x + radius + 1, 0, w - 1) * 4;
        dropAt[x] = std::clamp(x - radius, 0, w - 1) * 4;
    }
    for (int y = 0; y < src.height; ++y) {
        const uint8_t* row = src.data + std::ptrdiff_t(y) * src.rowBytes;
        Sum* out = sums.data() + std::size_t(y) * std::size_t(w) * 4;
        uint32_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
        // The window for x = 0. With radius 1 it counts pixel 0 twice and pixel 1 once.
        for (int i = -radius; i <= radius; ++i) {
            const uint8_t* p = row + std::clamp(i, 0, w - 1) * 4;
            s0 += p[0];
            s1 += p[1];
            s2 += p[2];
            s3 += p[3];
        }
        for (int x = 0; x < w; ++x) {
            out[0] = Sum(s0);
            out[1] = Sum(s1);
            out[2] = Sum(s2);
            out[3] = Sum(s3);
            out += 4;
            const uint8_t* in = row + addAt[x];
            const uint8_t* gone = row + dropAt[x];
            // The difference may wrap below zero, but unsigned arithmetic brings the sum itself
            // out right.
            s0 += uint32_t(in[0]) - gone[0];
            s1 += uint32_t(in[1]) - gone[1];
            s2 += uint32_t(in[2]) - gone[2];
            s3 += uint32_t(in[3]) - gone[3];
        }
    }
}

// column holds, for each byte of a row, the sum over the whole window around the current y. Moving
// down one row costs one addition and one subtraction per byte, and rowOf repeats the first and
// last rows beyond the border.
template <typename Sum>
void verticalPass(const std::vector<Sum>& sums, const PixelBuffer& dst, int radius, int32_t area)
{
    const int h = dst.height;
    const std::size_t n = std::size_t(dst.width) * 4;
    std::vector<uint32_t> column(n, 0);
    auto rowOf = [&](int y) { return sums.data() + std::size_t(std::clamp(y, 0, h - 1)) * n; };
    for (int j = -radius; j <= radius; ++j) {
        const Sum* r = rowOf(j);
        for (std::size_t i = 0; i < n; ++i)
            column[i] += r[i];
    }
    const RoundingDivider divide(area);
    uint32_t* col = column.data();
    for (int y = 0; y < h; ++y) {
        uint8_t* out = dst.data + std::ptrdiff_t(y) * dst.rowBytes;
        for (std::size_t i = 0; i < n; ++i)
            out[i] = uint8_t(divide(int32_t(col[i])));
        const Sum* in = rowOf(y + radius + 1);
        const Sum* gone = rowOf(y - radius);
        for (std::size_t i = 0; i < n; ++i)
            col[i] += uint32_t(in[i]) - uint32_t(gone[i]);
    }
}

} // namespace

bool boxConvolve(ConstPixelBuffer src, PixelBuffer dst, int kernelWidth, int kernelHeight)
{
    if (!valid(src) || !valid(dst) || src.width != dst.width || src.height != dst.height)
        return false;
    // An even size has no centre pixel: 4 would give radius 2 and a window of 5, which no longer
    // fits the area.
    if (kernelWidth < 1 || kernelHeight < 1 || kernelWidth % 2 == 0 || kernelHeight % 2 == 0)
        return false;
    // The largest sum is 255 * area, and the divider adds half the area to it. Testing 256 * area
    // covers both, so int32_t cannot overflow; areas from 8388608 up are refused.
    const int64_t area = int64_t(kernelWidth) * kernelHeight;
    if (area * 256 >= (int64_t(1) << 31))
        return false;
    const std::size_t count = std::size_t(src.width) * std::size_t(src.height) * 4;
    // The whole source is summed before the first output row is written, so
    // src and dst may share memory.
    if (int64_t(kernelWidth) * 255 <= 0xFFFF) {
        // Half the memory while a row sum fits 16 bits, that is up to width 257, where 257 * 255
        // is exactly 65535.
        std::vector<uint16_t> sums(count);
        horizontalSums(src, kernelWidth / 2, sums);
        verticalPass(sums, dst, kernelHeight / 2, int32_t(area));
    } else {
        std::vector<uint32_t> sums(count);
        horizontalSums(src, kernelWidth / 2, sums);
        verticalPass(sums, dst, kernelHeight / 2, int32_t(area));
    }
    return true;
}

bool matrixMultiply(ConstPixelBuffer src, PixelBuffer dst, const int16_t matrix[16], int32_t divisor)
{
    if (!valid(src) || !valid(dst) || src.width != dst.width || src.height != dst.height || !matrix || divisor <= 0)
        return false;
    int32_t m[16];
    for (int i = 0; i < 16; ++i)
        m[i] = matrix[i];
    const RoundingDivider divide(divisor);
    const int w = src.width;
    std::vector<uint8_t> row(std::size_t(w) * 4);
    for (int y = 0; y < src.height; ++y) {
        // Copy first: src and dst may be the same buffer.
        std::copy_n(src.data + std::ptrdiff_t(y) * src.rowBytes, row.size(), row.data());
        uint8_t* out = dst.data + std::ptrdiff_t(y) * dst.rowBytes;
        const uint8_t* in = row.data();
        for (int x = 0; x < w; ++x) {
            const int32_t p0 = in[x * 4], p1 = in[x * 4 + 1], p2 = in[x * 4 + 2], p3 = in[x * 4 + 3];
            for (int j = 0; j < 4; ++j) {
                // Column j weighs the inputs. With weights 64, 128, 64, 0 and divisor 256, the
                // pixel 100, 200, 50, 255 sums to 35200, which is 137.5 and becomes 138.
                const int32_t sum = p0 * m[j] + p1 * m[4 + j] + p2 * m[8 + j] + p3 * m[12 + j];
                // Negative sums clamp to 0 whatever their rounding.
                const int32_t q = sum <= 0 ? 0 : divide(sum);
                out[x * 4 + j] = uint8_t(std::min(q, 255));
            }
        }
    }
    return true;
}

} // namespace platform::imaging
