/*
 * Turns a picture into one of the numbered looks by running a short list of pixel steps over an
 * opaque RGBA copy of it. createFilter ties a type to a render callback, which walks the type's
 * recipe in order, so a step works on the colours the one before it left. Recipes name lookup
 * pictures by input number and so depend on the order in lookupPicturesForType. Parsed colour
 * tables sit in a hash that the callback holds and reuses from frame to frame.
 */
#include "platform/imaging/FilterSet.h"

#include "platform/foundation/Settings.h"
#include "platform/imaging/LookupTable.h"

#include <QHash>
#include <QImageReader>
#include <algorithm>
#include <cmath>
#include <functional>

namespace platform::imaging {

namespace {

// ---------------------------------------------------------------- the steps

enum class Step { Lookup, Curves, GradientMap, Multiply, Screen, Overlay, SoftLight, Vignette };

struct Operation {
    Step step;
    int input;  // 1-based lookup input
    int amount; // 0..256
};

// The list index is the filter type. Steps run left to right and need not follow input order: type
// 9 reads input 2 first and input 1 last. Type 1 has no steps.
const QList<QList<Operation>>& recipes()
{
    using S = Step;
    static const QList<QList<Operation>> r = {
        /* 0 */ {{S::Lookup, 1, 256}, {S::Vignette, 2, 150}},
        /* 1 */ {},
        /* 2 */ {{S::Lookup, 1, 256}},
        /* 3 */ {{S::SoftLight, 2, 140}, {S::Multiply, 1, 50}, {S::Curves, 3, 256}, {S::Overlay, 4, 90}, {S::Lookup, 5, 256}},
        /* 4 */ {{S::Overlay, 1, 60}, {S::Overlay, 2, 80}, {S::Lookup, 3, 256}},
        /* 5 */ {{S::Lookup, 1, 256}, {S::Curves, 2, 256}},
        /* 6 */ {{S::Lookup, 1, 256}, {S::Vignette, 2, 220}},
        /* 7 */ {{S::Lookup, 1, 256}, {S::Vignette, 2, 100}},
        /* 8 */ {{S::Multiply, 1, 70}, {S::Overlay, 2, 60}, {S::Lookup, 3, 256}},
        /* 9 */ {{S::Lookup, 2, 256}, {S::GradientMap, 3, 80}, {S::SoftLight, 4, 100}, {S::Multiply, 5, 30}, {S::Vignette, 1, 230}},
        /* 10 */ {{S::Lookup, 1, 256}, {S::Curves, 2, 256}, {S::Curves, 3, 200}, {S::GradientMap, 4, 64}, {S::Screen, 5, 200}},
        /* 11 */ {{S::Curves, 5, 256}, {S::SoftLight, 3, 110}, {S::Multiply, 2, 50}, {S::Vignette, 4, 180}, {S::Vignette, 1, 120}},
        /* 12 */ {{S::Screen, 1, 40}, {S::Overlay, 2, 64}, {S::Lookup, 3, 256}},
        /* 13 */ {{S::Lookup, 1, 256}, {S::GradientMap, 2, 90}},
        /* 14 */ {{S::Curves, 1, 256}, {S::Overlay, 2, 80}, {S::Vignette, 3, 130}, {S::Curves, 4, 256}, {S::Lookup, 5, 256}},
        /* 15 */ {{S::Lookup, 3, 256}, {S::Overlay, 2, 50}, {S::Vignette, 1, 160}},
        /* 16 */ {{S::Lookup, 1, 256}},
        /* 17 */ {{S::Lookup, 1, 256}},
    };
    return r;
}

// Rounded blend with 256 as full strength, so amount 0 returns the base and 256 the layer exactly.
// Base 100, layer 200, amount 64: (19200 + 12800 + 128) >> 8 = 125.
inline uint8_t mix8(int base, int layer, int amount) { return uint8_t((base * (256 - amount) + layer * amount + 128) >> 8); }

// Nearest-pixel sampling of a lookup picture stretched over the picture.
struct Sampler {
    QImage img;
    std::vector<int> xs;
    std::vector<int> ys;
    Sampler(const QImage& picture, int w, int h) : img(picture.convertToFormat(QImage::Format_RGBA8888)), xs(w), ys(h)
    {
        // Stores byte offsets, four per pixel. As x stays below w, the column stays below the
        // lookup's width: for a 512 wide lookup over 1024 pixels, x = 1023 gives column 511,
        // offset 2044. The 64-bit product avoids overflow.
        for (int x = 0; x < w; ++x)
            xs[x] = int(int64_t(x) * img.width() / w) * 4;
        for (int y = 0; y < h; ++y)
            ys[y] = int(int64_t(y) * img.height() / h);
    }
    const uint8_t* at(int x, int y) const { return img.constScanLine(ys[y]) + xs[x]; }
};

template <typename Blend>
void blendWith(QImage& work, const QImage& layer, int amount, Blend blend)
{
    const Sampler s(layer, work.width(), work.height());
    for (int y = 0; y < work.height(); ++y) {
        uint8_t* p = work.scanLine(y);
        for (int x = 0; x < work.width(); ++x, p += 4) {
            const uint8_t* l = s.at(x, y);
            for (int c = 0; c < 3; ++c)
                p[c] = mix8(p[c], blend(int(p[c]), int(l[c])), amount);
        }
    }
}

int multiplyBlend(int a, int b) { return (a * b + 127) / 255; }
int screenBlend(int a, int b) { return 255 - ((255 - a) * (255 - b) + 127) / 255; }
// The picture's own value a picks the branch: dark values multiply, bright ones screen. A layer of
// 128 changes little: a = 64 gives 16511 / 255 = 64.
int overlayBlend(int a, int b) { return a < 128 ? (2 * a * b + 127) / 255 : 255 - (2 * (255 - a) * (255 - b) + 127) / 255; }
int softLightBlend(int a, int b)
{
    // (1 - 2b) a^2 + 2 b a, in 0..255 integers.
    const int v = ((255 - 2 * b) * a / 255 * a + 2 * b * a) / 255;
    return std::clamp(v, 0, 255);
}

QImage render(int type, const QImage& picture, const QList<QImage>& lookups,
              QHash<qint64, std::shared_ptr<LookupTable>>& tables)
{
    // The result may share its pixels with the caller's picture; the first scanLine call detaches
    // it, so the caller's copy is not changed.
    QImage work = picture.convertToFormat(QImage::Format_RGBA8888);
    if (work.isNull())
        return work;
    // Every type gives an opaque picture.
    for (int y = 0; y < work.height(); ++y) {
        uint8_t* p = work.scanLine(y);
        for (int x = 0; x < work.width(); ++x)
            p[x * 4 + 3] = 255;
    }
    for (const Operation& op : recipes().at(type)) {
        const QImage& lookup = lookups.at(op.input - 1);
        switch (op.step) {
        case Step::Lookup: {
            // cacheKey stays the same while the stored picture does, so later frames find their
            // table here. A picture of the wrong size keeps its invalid table too and is not
            // loaded again.
            auto& table = tables[lookup.cacheKey()];
            if (!table) {
                table = std::make_shared<LookupTable>();
                table->load(lookup);
            }
            // A lookup picture of the wrong size leaves the colours alone.
            if (table->isValid())
                for (int y = 0; y < work.height(); ++y)
                    table->apply(work.scanLine(y), std::size_t(work.width()));
            break;
        }
        case Step::Curves:
        case Step::GradientMap: {
            const QImage strip = lookup.convertToFormat(QImage::Format_RGBA8888);
            // Bytes up to column 255 are read below, so a narrower strip must skip the step.
            if (strip.width() < 256 || strip.height() < 1)
                break;
            const uint8_t* c = strip.constScanLine(0);
            for (int y = 0; y < work.height(); ++y) {
                uint8_t* p = work.scanLine(y);
                for (int x = 0; x < work.width(); ++x, p += 4) {
                    if (op.step == Step::Curves) {
                        // Each channel reads its own byte in its own column: red 200 reads byte
                        // 800, green 200 reads byte 801.
                        for (int k = 0; k < 3; ++k)
                            p[k] = mix8(p[k], c[p[k] * 4 + k], op.amount);
                    } else {
                        // The weights add up to 256, so white stays 255. The brightness must be
                        // taken before the loop below overwrites the channels it comes from.
                        const int l = (77 * p[0] + 150 * p[1] + 29 * p[2] + 128) >> 8;
                        for (int k = 0; k < 3; ++k)
                            p[k] = mix8(p[k], c[l * 4 + k], op.amount);
                    }
                }
            }
            break;
        }
        case Step::Multiply: blendWith(work, lookup, op.amount, multiplyBlend); break;
        case Step::Screen: blendWith(work, lookup, op.amount, screenBlend); break;
        case Step::Overlay: blendWith(work, lookup, op.amount, overlayBlend); break;
        case Step::SoftLight: blendWith(work, lookup, op.amount, softLightBlend); break;
        case Step::Vignette: {
            const Sampler s(lookup, work.width(), work.height());
            for (int y = 0; y < work.height(); ++y) {
                uint8_t* p = work.scanLine(y);
                for (int x = 0; x < work.width(); ++x, p += 4) {
                    // Mask 255 gives keep 256, which changes nothing. Mask 0 at amount 150 gives
                    // keep 106, which takes 200 to 83. Only the mask's red byte is read.
                    const int keep = 256 - op.amount * (255 - s.at(x, y)[0]) / 255;
                    for (int k = 0; k < 3; ++k)
                        p[k] = uint8_t((p[k] * keep + 128) >> 8);
                }
            }
            break;
        }
        }
    }
    return work;
}

} // namespace

QImage loadLookupPicture(const QString& fileName)
{
    const QString path = platform::bundleFilePath(fileName);
    if (path.isEmpty())
        return QImage();
    return QImageReader(path).read();
}

std::unique_ptr<PictureFilter> createFilter(int type)
{
    if (type < 0 || type >= kFilterTypeCount)
        return nullptr;
    // Lookup tables are built once per lookup picture and kept with the filter.
    auto tables = std::make_shared<QHash<qint64, std::shared_ptr<LookupTable>>>();
    const int count = int(lookupPicturesForType(type).size());
    return std::make_unique<PictureFilter>(count, [type, tables](const QImage& picture, const QList<QImage>& lookups) {
        return render(type, picture, lookups, *tables);
    });
}

QImage applyFilterType(int type, const QImage& picture)
{
    auto filter = createFilter(type);
    if (!filter)
        return QImage();
    QList<QImage> lookups;
    for (const LookupPictureName& n : lookupPicturesForType(type)) {
        const QImage img = loadLookupPicture(n.fileName());
        // One missing picture ends the whole call, as the recipe indexes the list by input number
        // and a gap would shift the later inputs.
        if (img.isNull())
            return QImage();
        lookups << img;
    }
    return filter->process(picture, lookups);
}

} // namespace platform::imaging
