/*
 * Makes altered copies of pictures: resized, cropped, turned upright or blurred. The effect
 * presets all go through applyBlurWithRadius, which redraws the picture at the screen scale,
 * passes it between two buffers for blur and saturation, and layers the result and a tint over the
 * original. blurryImageWithBlur is a separate path that works on the stored bitmap with its own
 * kernel rule. The only shared state is the screen scale, read on each effect call.
 */
#include "core/shell/ImageCategory.h"

#include "platform/foundation/Settings.h"
#include "platform/imaging/BoxBlur.h"

#include <QPainter>
#include <cfloat>
#include <cmath>

namespace BrindleAdd {

namespace {

qreal g_screenScale = 2.0;

// Borrows the image's memory, so the image must outlive the buffer. The non-const bits() first
// detaches shared pixels, so writing through the buffer leaves other copies of the image alone.
platform::imaging::PixelBuffer bufferOf(QImage& image)
{
    return {image.bits(), image.width(), image.height(), image.bytesPerLine()};
}

// A clear, not opaque drawing surface of `size` points at `scale`.
QImage newContext(const QSizeF& size, qreal scale)
{
    // The small subtraction absorbs floating-point noise: a product of 100.0000000001 gives 100
    // pixels, not 101, while 100.5 still gives 101. Each side is at least 1.
    const QSize pixels(qMax(1, int(std::ceil(size.width() * scale - 1e-6))), qMax(1, int(std::ceil(size.height() * scale - 1e-6))));
    QImage out(pixels, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so it must be cleared before anything is blended
    // onto it.
    out.fill(Qt::transparent);
    return out;
}

void drawUpright(QImage& target, const platform::Image& image)
{
    QPainter p(&target);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRectF(QPointF(0, 0), QSizeF(target.size())), image.uprightPixels());
}

} // namespace

qreal screenScale() { return g_screenScale; }
void setScreenScale(qreal scale) { g_screenScale = scale > 0 ? scale : 1.0; }

platform::Image imageNamedFixed(const QString& name)
{
    const QString path = platform::bundleFilePath(name);
    return path.isEmpty() ? platform::Image() : platform::Image::fromFile(path);
}

platform::Image stretchToSize(const platform::Image& image, const QSizeF& size)
{
    return image.resized(size);
}

platform::Image scaleAspectFitToSize(const platform::Image& image, const QSizeF& size)
{
    const qreal w = image.width();
    const qreal h = image.height();
    QSizeF target(0, 0);
    // A picture with a zero side would divide by zero; its target stays 0 x 0.
    if (w != 0 && h != 0) {
        // The smaller ratio makes both sides fit: 400 x 200 into 100 x 100 gives min(0.5, 0.25) =
        // 0.25, so 100 x 50.
        const qreal f = std::min(size.height() / h, size.width() / w);
        target = QSizeF(w * f, h * f);
    }
    return stretchToSize(image, target);
}

platform::Image croppedImageFromRect(const platform::Image& image, const QRectF& pixelRect)
{
    // The stored bitmap itself, not turned by the orientation.
    const QRect r = pixelRect.toRect().intersected(image.pixels().rect());
    // The intersection has already trimmed whatever hangs over the bitmap's edge; a rectangle
    // wholly outside leaves nothing and gives a null picture.
    if (image.pixels().isNull() || r.isEmpty())
        return {};
    return platform::Image(image.pixels().copy(r), 1.0);
}

platform::Image imageWithSquare(const platform::Image& image, const QSizeF& size)
{
    const qreal w = size.width();
    const qreal h = size.height();
    // The offset centres the square on the longer side: for 300 x 500 it is (500 - 300) / 2 = 100,
    // so the crop is (0, 100, 300, 300).
    if (w < h)
        return croppedImageFromRect(image, QRectF(0, (h - w) / 2, w, w));
    return croppedImageFromRect(image, QRectF((w - h) / 2, 0, h, h));
}

platform::Image imageWithOrientation(const platform::Image& image, platform::ImageOrientation orientation)
{
    if (image.orientation() == orientation)
        return image;
    return image.upright();
}

platform::Image imageWithOrientationUp(const platform::Image& image)
{
    if (image.orientation() == platform::ImageOrientation::Up)
        return image;
    // The size in points is the new bitmap's size in pixels.
    const QSize target(int(image.width()), int(image.height()));
    if (target.isEmpty() || image.pixels().isNull())
        return {};
    QImage upright = image.uprightPixels();
    // Upright pixels may outnumber points: a bitmap of 200 x 100 at scale 2 measures 100 x 50
    // points and is reduced to 100 x 50 pixels here.
    if (upright.size() != target)
        upright = upright.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return platform::Image(upright, 1.0);
}

// Gives the box width whose three passes approximate a Gaussian blur; the long constant is the
// square root of 2 pi. At scale 2, radius 20 gives 75, while radius 10 gives 38, raised to 39. An
// odd width lets the box centre on a pixel.
int blurKernelSize(qreal radius, qreal scale)
{
    const double inputRadius = radius * scale;
    int r = int(std::floor(inputRadius * 3.0 * 2.5066282746310002 / 4.0 + 0.5));
    if (r % 2 == 0)
        r += 1;
    return r;
}

platform::Image applyBlurWithRadius(const platform::Image& image, qreal radius, const std::optional<QColor>& tintColor,
                                    qreal saturationDeltaFactor, const platform::Image* maskImage)
{
    if (image.width() < 1 || image.height() < 1 || image.pixels().isNull())
        return {};
    if (maskImage && maskImage->pixels().isNull())
        return {};
    const qreal scale = screenScale();
    const bool hasBlur = radius > FLT_EPSILON;
    // Compared with a tolerance, so a factor that differs from 1 only by rounding skips the matrix
    // step.
    const bool hasSaturation = std::fabs(saturationDeltaFactor - 1.0) > FLT_EPSILON;

    QImage effect;
    if (hasBlur || hasSaturation) {
        // Premultiplied ARGB32 lies in memory as blue, green, red, alpha.
        QImage in = newContext(image.size(), scale);
        drawUpright(in, image);
        QImage out = newContext(image.size(), scale);
        // Tells which of the two buffers holds the latest result; each step that switches buffers
        // must update it, or a stale picture is drawn.
        bool resultInIn = true;
        if (hasBlur) {
            const int r = blurKernelSize(radius, scale);
            // Each pass reads one buffer and writes the other, so three passes end in `out`.
            platform::imaging::boxConvolve(bufferOf(in), bufferOf(out), r, r);
            platform::imaging::boxConvolve(bufferOf(out), bufferOf(in), r, r);
            platform::imaging::boxConvolve(bufferOf(in), bufferOf(out), r, r);
            resultInIn = false;
        }
        if (hasSaturation) {
            const double s = saturationDeltaFactor;
            // Each row holds what one source channel, in blue, green, red, alpha order, adds to
            // the four results. With s = 0 the three colours get the same weighted grey; with s =
            // 1 the rounded matrix leaves them unchanged; above 1 they move away from grey.
            const double m[16] = {
                0.0722 + 0.9278 * s, 0.0722 - 0.0722 * s, 0.0722 - 0.0722 * s, 0,
                0.7152 - 0.7152 * s, 0.7152 + 0.2848 * s, 0.7152 - 0.7152 * s, 0,
                0.2126 - 0.2126 * s, 0.2126 - 0.2126 * s, 0.2126 + 0.7873 * s, 0,
                0,                   0,                   0,                   1,
            };
            int16_t matrix[16];
            // Fixed point: the factors are scaled by 256 and the divisor passed below takes it out
            // again. For s = 1.8 the first factor, 1.74224, becomes 446.
            for (int i = 0; i < 16; ++i)
                matrix[i] = int16_t(std::lround(m[i] * 256.0));
            if (hasBlur) {
                platform::imaging::matrixMultiply(bufferOf(out), bufferOf(in), matrix, 256);
                resultInIn = true;
            } else {
                platform::imaging::matrixMultiply(bufferOf(in), bufferOf(out), matrix, 256);
                resultInIn = false;
            }
        }
        effect = resultInIn ? in : out;
    }

    QImage output = newContext(image.size(), scale);
    // The original lies underneath, so it shows wherever a mask makes the blur transparent.
    drawUpright(output, image);
    QPainter p(&output);
    const QRectF whole(QPointF(0, 0), QSizeF(output.size()));
    // Without a blur the saturation result is not drawn, as it never was.
    if (hasBlur) {
        if (maskImage) {
            QImage masked = effect;
            QPainter mp(&masked);
            // DestinationIn keeps the blurred pixels in proportion to the mask's alpha; the mask's
            // colours play no part.
            mp.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            mp.drawImage(whole, maskImage->uprightPixels());
            mp.end();
            p.drawImage(whole, masked);
        } else {
            p.drawImage(whole, effect);
        }
    }
    // Painted last and over the whole picture, so the tint also covers areas the mask kept sharp.
    if (tintColor)
        p.fillRect(whole, *tintColor);
    p.end();
    return platform::Image(output, scale);
}

platform::Image applyLightEffect(const platform::Image& image)
{
    return applyBlurWithRadius(image, 30, QColor::fromRgbF(1.0f, 1.0f, 1.0f, 0.3f), 1.8);
}

platform::Image applyExtraLightEffect(const platform::Image& image)
{
    return applyBlurWithRadius(image, 20, QColor::fromRgbF(0.97f, 0.97f, 0.97f, 0.82f), 1.8);
}

platform::Image applyDarkEffect(const platform::Image& image)
{
    return applyBlurWithRadius(image, 20, QColor::fromRgbF(0.11f, 0.11f, 0.11f, 0.73f), 1.8);
}

platform::Image applyTintEffectWithColor(const platform::Image& image, const QColor& color)
{
    QColor tint = color;
    // The given alpha is replaced by 0.6; an invalid colour is passed on as it is.
    if (color.isValid())
        tint.setAlphaF(0.6f);
    // At a saturation of -1 each channel becomes twice the grey minus itself, which moves colours
    // to the opposite side of grey.
    return applyBlurWithRadius(image, 10, tint, -1.0);
}

platform::Image lumaroBlur(const platform::Image& image)
{
    return applyBlurWithRadius(image, 3, QColor::fromRgbF(1.0f, 1.0f, 1.0f, 0.3f), 1.8);
}

int blurryKernelSize(qreal blur)
{
    const int x = (blur > 2.0 || blur < 0.1) ? 50 : int(blur * 100);
    // Takes 1 from an even x and 2 from an odd one, so the result is odd: 30 and 31 both give 29.
    return x - 1 - (x % 2);
}

platform::Image blurryImageWithBlur(const platform::Image& image, qreal blur)
{
    if (image.pixels().isNull())
        return {};
    const int k = blurryKernelSize(blur);
    // The stored bitmap, four bytes a pixel.
    QImage in = image.pixels().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage out(in.size(), in.format());
    QImage out2(in.size(), in.format());
    platform::imaging::boxConvolve(bufferOf(in), bufferOf(out), k, k);
    // `in` serves as scratch space here. Even if it still shares pixels with the source picture,
    // bufferOf detaches it first, so the source is not changed.
    platform::imaging::boxConvolve(bufferOf(out), bufferOf(in), k, k);
    platform::imaging::boxConvolve(bufferOf(in), bufferOf(out2), k, k);
    return platform::Image(out2, 1.0);
}

QRectF fit_aspectFitRectForSize(const platform::Image& image, const QSizeF& box)
{
    const qreal a = box.width() / box.height();
    const qreal i = image.width() / image.height();
    // A box relatively wider than the picture is filled in height: a 100 x 100 picture in a 200 x
    // 50 box gives (75, 0, 50, 50). Otherwise the width is filled: 100 x 50 in 100 x 100 gives (0,
    // 25, 100, 50). The box height and both picture sides must not be zero.
    if (a > i) {
        const qreal width = std::ceil(box.height() * i);
        const qreal x = std::ceil((box.width() - width) * 0.5);
        return QRectF(x, 0, width, box.height());
    }
    const qreal height = std::ceil(box.width() / i);
    const qreal y = std::ceil((box.height() - height) * 0.5);
    return QRectF(0, y, box.width(), height);
}

} // namespace BrindleAdd
