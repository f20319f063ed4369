/*
 * Softens a picture in place with box averages. A blur repeats the convolution three times, and
 * each convolution averages along rows into a scratch image, then along columns back into the
 * picture. Sums slide along each line, so a wider window adds hardly any work per pixel.
 */
#include "platform/ui/ImageEffects.h"

#include <QtGlobal>
#include <vector>

namespace platform {

namespace {

// One pass along rows (horizontal) of an odd kernel, edges extended.
void boxPass(const quint32* src, quint32* dst, int width, int height, int srcStride, int dstStride, int kernel,
             bool horizontal)
{
    const int half = kernel / 2;
    const int lines = horizontal ? height : width;
    const int length = horizontal ? width : height;
    std::vector<quint32> line(static_cast<size_t>(length));
    for (int l = 0; l < lines; ++l) {
        for (int i = 0; i < length; ++i)
            line[size_t(i)] = horizontal ? src[l * srcStride + i] : src[i * srcStride + l];
        // One running total for each byte of the pixel, over the window centred on the current
        // position.
        quint64 sum[4] = {0, 0, 0, 0};
        auto add = [&](quint32 p, int sign) {
            for (int c = 0; c < 4; ++c) {
                const quint64 v = (p >> (8 * c)) & 0xFF;
                sum[c] = sign > 0 ? sum[c] + v : sum[c] - v;
            }
        };
        auto at = [&](int i) { return line[size_t(qBound(0, i, length - 1))]; };
        for (int i = -half; i <= half; ++i)
            add(at(i), 1);
        for (int i = 0; i < length; ++i) {
            quint32 out = 0;
            // Adding half the kernel rounds to nearest: a total of 5 over 3 pixels gives (5 + 1) /
            // 3 = 2.
            for (int c = 0; c < 4; ++c)
                out |= quint32((sum[c] + kernel / 2) / quint64(kernel)) << (8 * c);
            if (horizontal)
                dst[l * dstStride + i] = out;
            else
                dst[i * dstStride + l] = out;
            // Near the edges the leaving pixel is clamped just as it was on entering, so the
            // unsigned totals cannot drop below zero.
            add(at(i + half + 1), 1);
            add(at(i - half), -1);
        }
    }
}

} // namespace

void boxConvolve(QImage& image, int kernel)
{
    if (image.isNull() || kernel <= 1)
        return;
    // The window needs a centre pixel, so 4 becomes 5: two neighbours on either side.
    if (kernel % 2 == 0)
        ++kernel;
    if (image.format() != QImage::Format_ARGB32_Premultiplied && image.format() != QImage::Format_ARGB32
        && image.format() != QImage::Format_RGB32)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = image.width(), h = image.height();
    QImage tmp(w, h, image.format());
    // Strides are in 32-bit pixels, not bytes, because boxPass indexes quint32.
    const int stride = int(image.bytesPerLine() / 4);
    const int tstride = int(tmp.bytesPerLine() / 4);
    boxPass(reinterpret_cast<const quint32*>(image.constBits()), reinterpret_cast<quint32*>(tmp.bits()), w, h,
            stride, tstride, kernel, true);
    boxPass(reinterpret_cast<const quint32*>(tmp.constBits()), reinterpret_cast<quint32*>(image.bits()), w, h,
            tstride, stride, kernel, false);
}

void boxBlurPremultiplied(QImage& image, int radius)
{
    if (radius <= 0)
        return;
    // The radius serves as the window's full width, made odd: 4 gives 5. A radius of 1 is raised
    // to 3, since boxConvolve leaves the picture alone for a kernel of 1.
    const int kernel = qMax(3, radius | 1);
    for (int i = 0; i < 3; ++i)
        boxConvolve(image, kernel);
}

} // namespace platform
