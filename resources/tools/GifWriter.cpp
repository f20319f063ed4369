/*
 * Turns a list of QImages into one GIF. Each pixel becomes a palette index: 0 for transparent, 1
 * to 252 for a place in the colour cube, which all frames share through the global colour map. The
 * steps follow the format's order: version, screen with map, loop block, then for each frame its
 * control block, descriptor and rows. `ok` carries a failure past the remaining writing steps to
 * the freeing and closing, which run either way.
 */
#include "resources/tools/GifWriter.h"

#include <QColor>
#include <QFile>

#include <gif_lib.h>

namespace bobowo_art {
namespace {

constexpr int kRed = 6, kGreen = 7, kBlue = 6;

int level(int value, int levels) { return qBound(0, qRound(value * (levels - 1) / 255.0), levels - 1); }
int levelValue(int index, int levels) { return qRound(index * 255.0 / (levels - 1)); }

// Alpha is cut at 128 because a GIF pixel is either transparent or not. Otherwise the index is the
// cube position plus 1: (255, 212, 51) has levels 5, 5 and 1, giving 1 + (5 * 7 + 5) * 6 + 1 =
// 242.
GifByteType paletteIndex(QRgb pixel)
{
    if (qAlpha(pixel) < 128)
        return 0;
    const QColor c = QColor::fromRgba(pixel);
    return GifByteType(1 + (level(c.red(), kRed) * kGreen + level(c.green(), kGreen)) * kBlue + level(c.blue(), kBlue));
}

} // namespace

bool writeGif(const QString& path, const std::vector<QImage>& frames, const std::vector<int>& delaysCs)
{
    if (frames.empty() || delaysCs.size() != frames.size())
        return false;
    const int width = frames.front().width();
    const int height = frames.front().height();
    int error = 0;
    GifFileType* gif = EGifOpenFileName(QFile::encodeName(path).constData(), false, &error);
    if (!gif)
        return false;
    EGifSetGifVersion(gif, true);
    GifColorType colours[256] = {};
    for (int r = 0; r < kRed; ++r)
        for (int g = 0; g < kGreen; ++g)
            for (int b = 0; b < kBlue; ++b) {
                GifColorType& c = colours[1 + (r * kGreen + g) * kBlue + b];
                c.Red = GifByteType(levelValue(r, kRed));
                c.Green = GifByteType(levelValue(g, kGreen));
                c.Blue = GifByteType(levelValue(b, kBlue));
            }
    ColorMapObject* map = GifMakeMapObject(256, colours);
    bool ok = map && EGifPutScreenDesc(gif, width, height, 8, 0, map) == GIF_OK;
    // Loop for ever (the NETSCAPE2.0 block); only an animation carries it.
    static const GifByteType loop[3] = {1, 0, 0};
    if (ok && frames.size() > 1)
        ok = EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK
             && EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_OK && EGifPutExtensionBlock(gif, 3, loop) == GIF_OK
             && EGifPutExtensionTrailer(gif) == GIF_OK;
    std::vector<GifPixelType> line(static_cast<size_t>(width));
    for (size_t f = 0; ok && f < frames.size(); ++f) {
        GraphicsControlBlock gcb{};
        // Clears the frame's area before the next one is drawn; otherwise moving shapes would
        // leave trails through the transparent pixels.
        gcb.DisposalMode = DISPOSE_BACKGROUND;
        gcb.UserInputFlag = false;
        gcb.DelayTime = delaysCs[f];
        gcb.TransparentColor = 0;
        GifByteType ext[4];
        EGifGCBToExtension(&gcb, ext);
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext) == GIF_OK
             && EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;
        // ARGB32 undoes premultiplied alpha, which would darken the colours paletteIndex reads,
        // and scaling gives each frame the first one's size.
        const QImage img = frames[f].convertToFormat(QImage::Format_ARGB32).scaled(width, height);
        for (int y = 0; ok && y < height; ++y) {
            const QRgb* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
            for (int x = 0; x < width; ++x)
                line[size_t(x)] = paletteIndex(row[x]);
            ok = EGifPutLine(gif, line.data(), width) == GIF_OK;
        }
    }
    GifFreeMapObject(map);
    if (EGifCloseFile(gif, &error) != GIF_OK)
        ok = false;
    return ok;
}

} // namespace bobowo_art
