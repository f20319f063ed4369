/*
 * Resizes, turns and crops pictures, each call returning its result and leaving the input as it
 * was. The functions share no state, and a null input, an empty size or an empty crop comes back
 * as a null picture.
 */
#include "platform/imaging/ImageOps.h"

#include <QPainter>
#include <QTransform>
#include <cmath>

namespace platform::imaging {

QImage resized(const QImage& picture, const QSize& size, InterpolationQuality quality)
{
    if (picture.isNull() || size.isEmpty())
        return QImage();
    if (quality == InterpolationQuality::None)
        return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (quality == InterpolationQuality::High) {
        // Shrinking a lot in one bilinear step aliases; halve first.
        QImage step = picture;
        // Stops before either side would drop under the target: 4000 x 3000 to 600 x 450 halves to
        // 1000 x 750, then scales once more.
        while (step.width() / 2 >= size.width() && step.height() / 2 >= size.height())
            step = step.scaled(step.size() / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        return step.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage rotated(const QImage& picture, qreal degrees)
{
    if (picture.isNull())
        return QImage();
    const qreal turns = degrees / 90.0;
    if (std::abs(turns - std::round(turns)) < 1e-9) {
        // Quarter turns move pixels exactly.
        QTransform t;
        t.rotate(std::round(turns) * 90.0);
        return picture.transformed(t, Qt::FastTransformation).convertToFormat(picture.format());
    }
    QTransform t;
    t.rotate(degrees);
    const QRectF box = t.mapRect(QRectF(picture.rect()));
    // The small allowance keeps rounding noise, such as 300.0000001, from adding an empty column
    // or row.
    const QSize size(int(std::ceil(box.width() - 1e-6)), int(std::ceil(box.height() - 1e-6)));
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // These calls act on the picture in reverse order: its centre moves to the origin, it turns,
    // then it moves to the bitmap's centre.
    p.translate(size.width() / 2.0, size.height() / 2.0);
    p.rotate(degrees);
    p.translate(-picture.width() / 2.0, -picture.height() / 2.0);
    p.drawImage(0, 0, picture);
    p.end();
    return out;
}

QImage cropped(const QImage& picture, const QRect& rect)
{
    const QRect clip = rect.intersected(picture.rect());
    if (picture.isNull() || clip.isEmpty())
        return QImage();
    return picture.copy(clip);
}

} // namespace platform::imaging
