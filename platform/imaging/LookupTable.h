#pragma once
#include <QImage>
#include <cstdint>
#include <vector>

namespace platform::imaging {

// A colour lookup in the 512 x 512 picture format: 8 x 8 tiles of 64 x 64.
// Tile t (row t / 8, column t % 8) holds blue level t; inside a tile x is red
// and y is green (levels 0..63 spread over 0..255). Applied with trilinear
// interpolation between the 64 levels of each channel.
class LookupTable {
public:
    static constexpr int kLevels = 64;
    static constexpr int kPictureSize = 512;

    LookupTable() = default;
    // False when the picture is not 512 x 512.
    bool load(const QImage& picture);
    bool isValid() const { return !m_cells.empty(); }

    // Maps RGBA8888 pixels (bytes R, G, B, A) in place; alpha is kept.
    void apply(uint8_t* rgba, std::size_t pixelCount) const;
    // One colour, for tests and tools.
    void map(uint8_t& r, uint8_t& g, uint8_t& b) const;

    // The picture of the identity lookup.
    static QImage identityPicture();
    // The picture of an arbitrary colour function (levels 0..255 in and out).
    template <typename Fn>
    static QImage picture(Fn&& colourOf);

private:
    // Cells packed as R | G << 8 | B << 16, index (b * 64 + g) * 64 + r.
    std::vector<uint32_t> m_cells;
};

// Level i (0..63) of a lookup as an 8-bit value.
inline int lookupLevelValue(int i) { return (i * 255 + 31) / 63; }

template <typename Fn>
QImage LookupTable::picture(Fn&& colourOf)
{
    QImage img(kPictureSize, kPictureSize, QImage::Format_RGBA8888);
    for (int y = 0; y < kPictureSize; ++y) {
        uint8_t* line = img.scanLine(y);
        for (int x = 0; x < kPictureSize; ++x) {
            const int blue = (y / kLevels) * 8 + x / kLevels;
            int r = lookupLevelValue(x % kLevels), g = lookupLevelValue(y % kLevels), b = lookupLevelValue(blue);
            colourOf(r, g, b);
            line[x * 4] = uint8_t(std::clamp(r, 0, 255));
            line[x * 4 + 1] = uint8_t(std::clamp(g, 0, 255));
            line[x * 4 + 2] = uint8_t(std::clamp(b, 0, 255));
            line[x * 4 + 3] = 255;
        }
    }
    return img;
}

} // namespace platform::imaging
