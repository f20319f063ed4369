/*
 * Recolours pixels through a cube of 64 levels per channel, which load unpacks from a picture. For
 * each pixel, apply looks up its position on every channel in a shared table built once by axis(),
 * then blends the eight surrounding cells down to one colour. Red and blue travel together in one
 * 64-bit number and green on its own, which fixes the shifts and rounding used throughout. Until a
 * load succeeds the cube is empty and colours pass through unchanged.
 */
#include "platform/imaging/LookupTable.h"

#include <array>

namespace platform::imaging {

namespace {

// Per 8-bit level: the lower lookup level, the upper one and the weight of
// the upper one in 1/256.
struct Axis {
    std::array<uint16_t, 256> low{};
    std::array<uint16_t, 256> high{};
    std::array<uint16_t, 256> weight{};
};

const Axis& axis()
{
    // Initialised on first use and, as a function-local static, only once even when several
    // threads arrive together.
    static const Axis a = [] {
        Axis t;
        for (int v = 0; v < 256; ++v) {
            const int scaled = v * (LookupTable::kLevels - 1);
            // Level 128 gives scaled 8064, so i0 is 31 and rest is 159; the weight is then (159 *
            // 256 + 127) / 255 = 160.
            const int i0 = scaled / 255;
            const int rest = scaled - i0 * 255;
            t.low[v] = uint16_t(i0);
            // Level 255 lands exactly on cell 63 with weight 0. The clamp keeps its upper
            // neighbour inside the cube, because apply reads that cell even when it counts for
            // nothing.
            t.high[v] = uint16_t(std::min(i0 + 1, LookupTable::kLevels - 1));
            t.weight[v] = uint16_t((rest * 256 + 127) / 255);
        }
        return t;
    }();
    return a;
}

// Red in the low 32 bits, blue in the high 32 bits: both are blended with one
// multiply, and three blending steps of 8-bit weights still fit each half.
inline uint64_t redBlue(uint32_t cell) { return uint64_t(cell & 0xFFu) | (uint64_t(cell & 0xFF0000u) << 16); }
inline uint32_t green(uint32_t cell) { return (cell >> 8) & 0xFFu; }

} // namespace

bool LookupTable::load(const QImage& source)
{
    // A null picture has width 0 and is refused here too. A refused picture leaves the earlier
    // cube in place.
    if (source.width() != kPictureSize || source.height() != kPictureSize)
        return false;
    // Fixes the byte order at R, G, B, A whatever the source format, so p[0] to p[2] below can be
    // read directly.
    const QImage img = source.convertToFormat(QImage::Format_RGBA8888);
    std::vector<uint32_t> cells(std::size_t(kLevels) * kLevels * kLevels);
    for (int y = 0; y < kPictureSize; ++y) {
        const uint8_t* line = img.constScanLine(y);
        for (int x = 0; x < kPictureSize; ++x) {
            // Pixel x = 130, y = 70 lies in tile row 1, column 2: blue is 10, green 6 and red 2,
            // stored at index (10 * 64 + 6) * 64 + 2 = 41346.
            const int b = (y / kLevels) * 8 + x / kLevels;
            const int g = y % kLevels;
            const int r = x % kLevels;
            const uint8_t* p = line + x * 4;
            cells[(std::size_t(b) * kLevels + g) * kLevels + r] = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
        }
    }
    m_cells = std::move(cells);
    return true;
}

void LookupTable::apply(uint8_t* rgba, std::size_t pixelCount) const
{
    if (m_cells.empty())
        return;
    const Axis& a = axis();
    const uint32_t* cells = m_cells.data();
    // Half of 2^24 for each half of the pair. Three blends scale a value by 256 * 256 * 256 =
    // 2^24, so this rounds to nearest; 255 * 2^24 plus the half still stays below 2^32, so red
    // never carries into blue.
    constexpr uint64_t kRound = (uint64_t(1) << 23) | (uint64_t(1) << 55);
    for (std::size_t i = 0; i < pixelCount; ++i) {
        uint8_t* p = rgba + i * 4;
        const int r = p[0], g = p[1], b = p[2];
        const uint32_t r0 = a.low[r], r1 = a.high[r], wr = a.weight[r];
        const uint32_t g0 = a.low[g] * kLevels, g1 = a.high[g] * kLevels, wg = a.weight[g];
        const uint32_t b0 = a.low[b] * kLevels * kLevels, b1 = a.high[b] * kLevels * kLevels, wb = a.weight[b];
        const uint32_t* s00 = cells + b0 + g0;
        const uint32_t* s01 = cells + b0 + g1;
        const uint32_t* s10 = cells + b1 + g0;
        const uint32_t* s11 = cells + b1 + g1;
        // Each pair of weights adds up to 256. In an identity cube, level 128 sits between cells
        // holding 125 and 130, and (125 * 96 + 130 * 160) / 256 gives 128 after rounding.
        const uint32_t ir = 256 - wr, ig = 256 - wg, ib = 256 - wb;
        // Along red.
        const uint64_t rb00 = redBlue(s00[r0]) * ir + redBlue(s00[r1]) * wr;
        const uint64_t rb01 = redBlue(s01[r0]) * ir + redBlue(s01[r1]) * wr;
        const uint64_t rb10 = redBlue(s10[r0]) * ir + redBlue(s10[r1]) * wr;
        const uint64_t rb11 = redBlue(s11[r0]) * ir + redBlue(s11[r1]) * wr;
        const uint32_t gg00 = green(s00[r0]) * ir + green(s00[r1]) * wr;
        const uint32_t gg01 = green(s01[r0]) * ir + green(s01[r1]) * wr;
        const uint32_t gg10 = green(s10[r0]) * ir + green(s10[r1]) * wr;
        const uint32_t gg11 = green(s11[r0]) * ir + green(s11[r1]) * wr;
        // Along green, then blue.
        const uint64_t rb0 = rb00 * ig + rb01 * wg;
        const uint64_t rb1 = rb10 * ig + rb11 * wg;
        const uint32_t gg0 = gg00 * ig + gg01 * wg;
        const uint32_t gg1 = gg10 * ig + gg11 * wg;
        const uint64_t rb = rb0 * ib + rb1 * wb + kRound;
        const uint64_t gg = uint64_t(gg0) * ib + uint64_t(gg1) * wb + (uint64_t(1) << 23);
        p[0] = uint8_t((rb >> 24) & 0xFF);
        p[1] = uint8_t(gg >> 24);
        p[2] = uint8_t((rb >> 56) & 0xFF);
    }
}

void LookupTable::map(uint8_t& r, uint8_t& g, uint8_t& b) const
{
    uint8_t px[4] = {r, g, b, 255};
    apply(px, 1);
    r = px[0];
    g = px[1];
    b = px[2];
}

QImage LookupTable::identityPicture()
{
    // The empty function leaves each level as picture() computed it, so every cell holds its own
    // coordinates.
    return picture([](int&, int&, int&) {});
}

} // namespace platform::imaging
