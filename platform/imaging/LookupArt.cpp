/*
 * Computes the lookup pictures of the filter set from formulas: colour tables, grey masks,
 * textures and 256 x 1 strips. typeTable says which pictures a filter type takes and in which
 * order, and artBook maps each name to a function that draws it. drawLookupPicture finds that
 * function and runs it, so a picture is drawn afresh on each call. The colour formulas work in
 * floats that may leave 0..255; the picture builders clamp and round them at the end. Noise comes
 * from a hash of position and seed, so repeated draws agree.
 */
#include "platform/imaging/FilterSet.h"
#include "platform/imaging/LookupTable.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <functional>

// The drawings of the set's lookup pictures. The build's generator tool
// writes them into the bundle; nothing here is read from outside.

namespace platform::imaging {

namespace {

// ---------------------------------------------------------------- the table

struct TypeEntry {
    QList<LookupPictureName> lookups;
};

// The list index is the filter type and the place within an entry is the input number minus one,
// so moving a name here also means changing the input numbers in the recipes. Each name needs an
// entry in artBook, spelled with the same case.
const QList<TypeEntry>& typeTable()
{
    static const QList<TypeEntry> table = {
        {{{"xproMap", "png"}, {"vignetteMap", "png"}}},
        {{}},
        {{{"nashvilleMap", "jpg"}}},
        {{{"toasterMetal", "jpg"}, {"toasterSoftLight", "png"}, {"toasterCurves", "png"},
          {"toasterOverlayMapWarm", "png"}, {"toasterColorShift", "png"}}},
        {{{"blackboard1024", "jpg"}, {"overlayMap", "png"}, {"amaroMap", "png"}}},
        {{{"1977map", "png"}, {"1977blowout", "png"}}},
        {{{"lomoMap", "png"}, {"vignetteMap", "png"}}},
        {{{"waldenMap", "jpg"}, {"vignetteMap", "png"}}},
        {{{"hudsonBackground", "jpg"}, {"overlayMap", "png"}, {"hudsonMap", "png"}}},
        {{{"edgeBurn", "jpg"}, {"hefeMap", "png"}, {"hefeGradientMap", "png"}, {"hefeSoftLight", "png"},
          {"hefeMetal", "jpg"}}},
        {{{"brannanProcess", "png"}, {"brannanBlowout", "png"}, {"brannanContrast", "png"},
          {"brannanLuma", "png"}, {"brannanScreen", "png"}}},
        {{{"vignetteMap", "png"}, {"sutroMetal", "jpg"}, {"softLight", "png"}, {"sutroEdgeBurn", "jpg"},
          {"sutroCurves", "png"}}},
        {{{"blackboard1024", "jpg"}, {"overlayMap", "png"}, {"riseMap", "jpg"}}},
        {{{"valenciaMap", "png"}, {"valenciaGradientMap", "png"}}},
        {{{"earlyBirdCurves", "png"}, {"earlybirdOverlayMap", "png"}, {"vignetteMap", "png"},
          {"earlybirdBlowout", "png"}, {"earlybirdMap", "png"}}},
        {{{"sierraVignette", "jpg"}, {"overlayMap", "png"}, {"sierraMap", "png"}}},
        {{{"inkwellMap", "png"}}},
        {{{"kelvinMap", "jpg"}}},
    };
    return table;
}

// ---------------------------------------------------------------- the art

float clamp255(float v) { return std::clamp(v, 0.0f, 255.0f); }
// The weights add up to 1, so a grey keeps its value.
float luma(float r, float g, float b) { return 0.299f * r + 0.587f * g + 0.114f * b; }
float contrast(float v, float k) { return (v - 128.0f) * k + 128.0f; }
// Rises from 0 at e0 to 1 at e1 and is flat at both ends, so masks show no hard edge. The two
// edges must differ, as their distance is the divisor.
float smoothstep(float e0, float e1, float x)
{
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}
void saturate(float& r, float& g, float& b, float s)
{
    // The brightness is taken once, before any channel changes, so all three move about the same
    // grey. An s of 0 gives that grey, 1 changes nothing, and more than 1 pushes the channels
    // apart.
    const float l = luma(r, g, b);
    r = l + (r - l) * s;
    g = l + (g - l) * s;
    b = l + (b - l) * s;
}

// A fixed integer hash: the same noise on every machine and every run.
uint32_t hashNoise(uint32_t x, uint32_t y, uint32_t seed)
{
    // Unsigned arithmetic wraps by definition, so overflow here gives the same bits everywhere.
    // The shifts that follow carry high bits down into the low ones, which matter to callers that
    // take a remainder.
    uint32_t h = x * 0x8DA6B343u ^ y * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    return h;
}

using ColourFn = std::function<void(float&, float&, float&)>;

QImage lutPicture(const ColourFn& fn)
{
    return LookupTable::picture([&](int& r, int& g, int& b) {
        // Works on float copies so that a formula can overshoot between its steps without loss;
        // only the final value is clamped. In xproMap, red 230 becomes 268.6 and is stored as 255.
        float fr = float(r), fg = float(g), fb = float(b);
        fn(fr, fg, fb);
        r = int(std::lround(clamp255(fr)));
        g = int(std::lround(clamp255(fg)));
        b = int(std::lround(clamp255(fb)));
    });
}

// Grey masks: 255 keeps the picture, 0 darkens it fully.
QImage maskPicture(float inner, float outer, float aspect)
{
    QImage img(512, 512, QImage::Format_RGBA8888);
    for (int y = 0; y < 512; ++y) {
        uint8_t* line = img.scanLine(y);
        for (int x = 0; x < 512; ++x) {
            // Sampling at pixel centres makes the mask symmetric, running from just above -1 to
            // just below 1. An aspect above 1 darkens the top and bottom sooner than the sides.
            const float dx = (x + 0.5f) / 256.0f - 1.0f, dy = ((y + 0.5f) / 256.0f - 1.0f) * aspect;
            // Dividing by the square root of 2 puts a corner at about 1 and the middle of a side
            // at about 0.71 when aspect is 1. With 0.45 and 1.0 the side's middle gets about 140;
            // with an outer edge of 1.25 the corners still keep about 85.
            const float d = std::sqrt(dx * dx + dy * dy) / std::sqrt(2.0f);
            const uint8_t v = uint8_t(std::lround(255.0f * (1.0f - smoothstep(inner, outer, d))));
            line[x * 4] = line[x * 4 + 1] = line[x * 4 + 2] = v;
            line[x * 4 + 3] = 255;
        }
    }
    return img;
}

using TextureFn = std::function<void(int x, int y, float& r, float& g, float& b)>;

QImage texturePicture(const TextureFn& fn)
{
    // radialGlow and verticalGradient divide by 256 and 512 to match this size, so a change here
    // must be made there too.
    QImage img(512, 512, QImage::Format_RGBA8888);
    for (int y = 0; y < 512; ++y) {
        uint8_t* line = img.scanLine(y);
        for (int x = 0; x < 512; ++x) {
            float r = 0, g = 0, b = 0;
            fn(x, y, r, g, b);
            line[x * 4] = uint8_t(std::lround(clamp255(r)));
            line[x * 4 + 1] = uint8_t(std::lround(clamp255(g)));
            line[x * 4 + 2] = uint8_t(std::lround(clamp255(b)));
            line[x * 4 + 3] = 255;
        }
    }
    return img;
}

TextureFn metal(uint32_t seed, float base)
{
    // Captures by value, because the returned function runs after the arguments are gone.
    return [=](int x, int y, float& r, float& g, float& b) {
        // With x fixed at 0, a whole row shares one offset from -20 to 19, which draws horizontal
        // streaks. The grain below differs per pixel and uses the next seed, so the two patterns
        // are not tied together. Base 190 thus stays within 158..220.
        const float streak = float(hashNoise(0, uint32_t(y), seed) % 40) - 20.0f;
        const float grain = float(hashNoise(uint32_t(x), uint32_t(y), seed + 1) % 24) - 12.0f;
        r = g = b = base + streak + grain;
    };
}

TextureFn radialGlow(float cr, float cg, float cb, float er, float eg, float eb)
{
    return [=](int x, int y, float& r, float& g, float& b) {
        const float dx = (x + 0.5f) / 256.0f - 1.0f, dy = (y + 0.5f) / 256.0f - 1.0f;
        // Runs from near 0 in the centre to near 1 in the corners. For toasterSoftLight, red falls
        // from 255 to about 160 at the middle of a side and to about 120 in the corners.
        const float t = std::min(1.0f, std::sqrt(dx * dx + dy * dy) / std::sqrt(2.0f));
        r = cr + (er - cr) * t;
        g = cg + (eg - cg) * t;
        b = cb + (eb - cb) * t;
    };
}

TextureFn verticalGradient(float tr, float tg, float tb, float br, float bg, float bb)
{
    return [=](int, int y, float& r, float& g, float& b) {
        // Depends on the row alone. The first three arguments are the top colour and the last
        // three the bottom colour.
        const float t = (y + 0.5f) / 512.0f;
        r = tr + (br - tr) * t;
        g = tg + (bg - tg) * t;
        b = tb + (bb - tb) * t;
    };
}

// 256 x 1 strips: curves map each channel through its own column values;
// gradient maps turn a brightness into a colour.
QImage stripPicture(const std::function<void(int v, float& r, float& g, float& b)>& fn)
{
    // The column number is the input value, so the strip needs all 256 columns; the curve and
    // gradient steps of the filters skip anything narrower.
    QImage img(256, 1, QImage::Format_RGBA8888);
    uint8_t* line = img.scanLine(0);
    for (int v = 0; v < 256; ++v) {
        float r = 0, g = 0, b = 0;
        // The function may overshoot. The brannanBlowout curve, v * 1.15, passes 255 from v = 222
        // on, so those columns all store 255.
        fn(v, r, g, b);
        line[v * 4] = uint8_t(std::lround(clamp255(r)));
        line[v * 4 + 1] = uint8_t(std::lround(clamp255(g)));
        line[v * 4 + 2] = uint8_t(std::lround(clamp255(b)));
        line[v * 4 + 3] = 255;
    }
    return img;
}

float sCurve(float v, float strength)
{
    const float t = v / 255.0f;
    const float s = t * t * (3.0f - 2.0f * t);
    // Mixes the straight line with the smooth curve: strength 0 changes nothing and 1 gives the
    // full curve. Both ends stay fixed while darks sink and brights rise; v = 64 at strength 0.5
    // becomes about 52.
    return 255.0f * (t + (s - t) * strength);
}

QImage gradientPicture(float dr, float dg, float db, float mr, float mg, float mb, float lr, float lg, float lb)
{
    return stripPicture([=](int v, float& r, float& g, float& b) {
        const float t = v / 255.0f;
        // The colours come as dark, middle and light, and both halves meet at the middle one, so
        // there is no jump. For hefeGradientMap, v = 64 lies about halfway through the first half
        // and gives about 100, 56, 20.
        if (t < 0.5f) {
            const float u = t * 2.0f;
            r = dr + (mr - dr) * u;
            g = dg + (mg - dg) * u;
            b = db + (mb - db) * u;
        } else {
            const float u = (t - 0.5f) * 2.0f;
            r = mr + (lr - mr) * u;
            g = mg + (lg - mg) * u;
            b = mb + (lb - mb) * u;
        }
    });
}

// Holds functions rather than images, so building the book draws nothing. Keys carry no file
// extension.
const QHash<QString, std::function<QImage()>>& artBook()
{
    static const QHash<QString, std::function<QImage()>> book = {
        // Colour lookups.
        {"xproMap", [] { return lutPicture([](float& r, float& g, float& b) {
             const float l = luma(r, g, b);
             r = contrast(r, 1.3f) + 8.0f;
             g = contrast(g, 1.2f);
             // The darker the colour, the more blue is added: black gets 45 + 5 = 50, while white
             // gets 204 + 5 = 209.
             b = b * 0.8f + 45.0f * (1.0f - l / 255.0f) + 5.0f;
         }); }},
        {"nashvilleMap", [] { return lutPicture([](float& r, float& g, float& b) {
             // Narrows each channel and lifts it, which fades the picture: black becomes 45, 30,
             // 62 and white about 254, 229, 220.
             r = r * 0.82f + 45.0f;
             g = g * 0.78f + 30.0f;
             b = b * 0.62f + 62.0f;
         }); }},
        {"toasterColorShift", [] { return lutPicture([](float& r, float& g, float& b) {
             r += 32.0f;
             g += 6.0f;
             b -= 28.0f;
         }); }},
        {"amaroMap", [] { return lutPicture([](float& r, float& g, float& b) {
             saturate(r, g, b, 1.15f);
             r = r * 1.08f + 14.0f;
             g = g * 1.1f + 16.0f;
             // Both terms read the blue left by saturate. The lift of 30 shrinks to nothing as
             // blue reaches 255, so it mostly tints the shadows.
             b = b * 1.05f + 30.0f * (1.0f - b / 255.0f);
         }); }},
        {"1977map", [] { return lutPicture([](float& r, float& g, float& b) {
             saturate(r, g, b, 0.75f);
             r = r * 0.72f + 72.0f;
             g = g * 0.82f + 18.0f;
             b = b * 0.8f + 30.0f;
         }); }},
        {"lomoMap", [] { return lutPicture([](float& r, float& g, float& b) {
             // Saturation comes first, so the contrast calls also stretch the channel differences
             // it has widened.
             saturate(r, g, b, 1.6f);
             r = contrast(r, 1.45f);
             g = contrast(g, 1.45f);
             b = contrast(b, 1.3f);
         }); }},
        {"waldenMap", [] { return lutPicture([](float& r, float& g, float& b) {
             r = r * 0.88f + 40.0f;
             g = g * 0.9f + 34.0f;
             b = b * 0.68f + 18.0f;
         }); }},
        {"hudsonMap", [] { return lutPicture([](float& r, float& g, float& b) {
             r = contrast(r * 0.85f, 1.1f);
             g = contrast(g * 0.95f + 12.0f, 1.1f);
             b = b * 0.92f + 48.0f;
         }); }},
        {"hefeMap", [] { return lutPicture([](float& r, float& g, float& b) {
             saturate(r, g, b, 1.3f);
             // The shift is made before the contrast and grows with it: 18 becomes 18 * 1.25 =
             // 22.5 in the result. Blue is shifted down by the same amount, which warms the
             // picture.
             r = contrast(r + 18.0f, 1.25f);
             g = contrast(g, 1.25f);
             b = contrast(b - 18.0f, 1.25f);
         }); }},
        {"brannanProcess", [] { return lutPicture([](float& r, float& g, float& b) {
             saturate(r, g, b, 0.5f);
             r = r * 0.95f + 16.0f;
             g = g * 0.98f + 14.0f;
             b = b * 0.78f;
         }); }},
        {"riseMap", [] { return lutPicture([](float& r, float& g, float& b) {
             r = contrast(r, 0.85f) * 0.88f + 42.0f;
             g = contrast(g, 0.85f) * 0.86f + 30.0f;
             b = contrast(b, 0.85f) * 0.8f + 18.0f;
         }); }},
        {"valenciaMap", [] { return lutPicture([](float& r, float& g, float& b) {
             saturate(r, g, b, 0.9f);
             r = r * 0.9f + 28.0f;
             g = g * 0.9f + 14.0f;
             b = b * 0.85f + 8.0f;
         }); }},
        {"earlybirdMap", [] { return lutPicture([](float& r, float& g, float& b) {
             const float l = luma(r, g, b);
             // Averages the colour with a tinted grey of the same brightness, which halves the
             // colour differences. Mid grey 128 becomes about 143, 129, 110.
             r = 0.5f * r + 0.5f * (l * 1.07f + 22.0f);
             g = 0.5f * g + 0.5f * (l * 0.95f + 8.0f);
             b = 0.5f * b + 0.5f * (l * 0.72f);
         }); }},
        {"sierraMap", [] { return lutPicture([](float& r, float& g, float& b) {
             r = contrast(r, 0.78f) + 12.0f;
             g = contrast(g, 0.78f) + 6.0f;
             b = contrast(b, 0.78f) - 4.0f;
         }); }},
        {"inkwellMap", [] { return lutPicture([](float& r, float& g, float& b) {
             // One value goes to all three channels, so the result has no colour left.
             const float l = contrast(luma(r, g, b), 1.15f);
             r = g = b = l;
         }); }},
        {"kelvinMap", [] { return lutPicture([](float& r, float& g, float& b) {
             r = r * 1.1f + 34.0f;
             g = g * 1.0f + 10.0f;
             b = b * 0.58f;
         }); }},
        // Masks.
        {"vignetteMap", [] { return maskPicture(0.45f, 1.0f, 1.0f); }},
        {"sierraVignette", [] { return maskPicture(0.6f, 1.25f, 1.0f); }},
        {"edgeBurn", [] { return maskPicture(0.3f, 0.95f, 1.3f); }},
        {"sutroEdgeBurn", [] { return maskPicture(0.5f, 0.95f, 0.8f); }},
        // Textures.
        {"toasterMetal", [] { return texturePicture(metal(11, 170.0f)); }},
        {"sutroMetal", [] { return texturePicture(metal(23, 140.0f)); }},
        {"hefeMetal", [] { return texturePicture(metal(37, 190.0f)); }},
        {"toasterSoftLight", [] { return texturePicture(radialGlow(255, 190, 120, 120, 60, 40)); }},
        {"hefeSoftLight", [] { return texturePicture(radialGlow(240, 200, 150, 90, 70, 50)); }},
        {"softLight", [] { return texturePicture(radialGlow(200, 170, 220, 70, 50, 90)); }},
        {"overlayMap", [] { return texturePicture(radialGlow(165, 160, 150, 80, 80, 90)); }},
        {"toasterOverlayMapWarm", [] { return texturePicture(verticalGradient(255, 180, 120, 140, 70, 40)); }},
        {"earlybirdOverlayMap", [] { return texturePicture(radialGlow(250, 220, 170, 150, 100, 60)); }},
        {"hudsonBackground", [] { return texturePicture(verticalGradient(120, 150, 205, 205, 225, 255)); }},
        {"brannanScreen", [] { return texturePicture(verticalGradient(70, 58, 22, 40, 34, 12)); }},
        {"blackboard1024", [] { return texturePicture([](int x, int y, float& r, float& g, float& b) {
             // One noise value from 0 to 35 serves all three channels, so the specks change
             // brightness but not tint; red runs from 38 to 73.
             const float chalk = float(hashNoise(uint32_t(x), uint32_t(y), 5) % 36);
             r = 38.0f + chalk;
             g = 42.0f + chalk;
             b = 40.0f + chalk;
         }); }},
        // Curves.
        {"toasterCurves", [] { return stripPicture([](int v, float& r, float& g, float& b) {
             r = sCurve(float(v), 0.5f) * 0.9f + 30.0f;
             g = sCurve(float(v), 0.4f) * 0.92f + 8.0f;
             b = float(v) * 0.78f;
         }); }},
        {"1977blowout", [] { return stripPicture([](int v, float& r, float& g, float& b) {
             // Lifts black to 40 and brings white down to about 239 in red, so neither end of the
             // range is reached.
             r = 40.0f + v * 0.78f;
             g = 26.0f + v * 0.82f;
             b = 34.0f + v * 0.76f;
         }); }},
        {"brannanBlowout", [] { return stripPicture([](int v, float& r, float& g, float& b) {
             r = g = b = v * 1.15f;
         }); }},
        {"brannanContrast", [] { return stripPicture([](int v, float& r, float& g, float& b) {
             r = g = b = sCurve(float(v), 1.0f);
         }); }},
        {"sutroCurves", [] { return stripPicture([](int v, float& r, float& g, float& b) {
             // The three channels share one curve and differ only in scale. The 10 added to blue
             // leaves a faint blue in black.
             r = sCurve(float(v), 0.6f) * 0.88f;
             g = sCurve(float(v), 0.6f) * 0.76f;
             b = sCurve(float(v), 0.6f) * 0.9f + 10.0f;
         }); }},
        {"earlyBirdCurves", [] { return stripPicture([](int v, float& r, float& g, float& b) {
             r = 30.0f + v * 0.86f;
             g = 16.0f + v * 0.84f;
             b = v * 0.7f;
         }); }},
        {"earlybirdBlowout", [] { return stripPicture([](int v, float& r, float& g, float& b) {
             // An exponent below 1 lifts the middle values and keeps both ends: v = 64 becomes
             // about 79.
             r = g = b = 255.0f * std::pow(v / 255.0f, 0.85f);
         }); }},
        // Gradient maps.
        {"hefeGradientMap", [] { return gradientPicture(30, 12, 0, 170, 100, 40, 255, 235, 170); }},
        {"brannanLuma", [] { return gradientPicture(10, 10, 14, 120, 122, 118, 250, 248, 235); }},
        {"valenciaGradientMap", [] { return gradientPicture(40, 20, 50, 170, 120, 110, 255, 240, 210); }},
    };
    return book;
}

} // namespace

QList<LookupPictureName> lookupPicturesForType(int type)
{
    // The list access below needs a valid index, so a type out of range must return here.
    if (type < 0 || type >= kFilterTypeCount)
        return {};
    return typeTable().at(type).lookups;
}

QStringList lookupPictureFileNames()
{
    // Keeps the order of first use. vignetteMap.png is listed by five types but appears once.
    QStringList out;
    for (const TypeEntry& e : typeTable())
        for (const LookupPictureName& n : e.lookups)
            if (!out.contains(n.fileName()))
                out << n.fileName();
    return out;
}

QImage drawLookupPicture(const QString& fileName)
{
    // Only the part before the first dot is looked up, so the extension plays no role in what is
    // drawn.
    const QString name = fileName.section(QLatin1Char('.'), 0, 0);
    const auto it = artBook().find(name);
    return it == artBook().end() ? QImage() : (*it)();
}

} // namespace platform::imaging
