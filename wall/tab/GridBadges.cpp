/*
 * Formats view counts and fills the thumbnails and event marks of wall rows through RemoteImage.
 * The view serves as the key of its load, so both loaders can cancel what an earlier row started
 * on the same view.
 */
#include "wall/tab/GridBadges.h"

#include "core/shell/RemoteImage.h"

#include <QPointer>
#include <QUrl>

using namespace platform;

namespace GridBadges {

// Text that isn't a number converts to 0, so a string passes through unchanged. Integer division
// drops the remainder: 19999 gives "1万".
QString viewCountText(const QVariant& viewnum)
{
    const qlonglong count = viewnum.toLongLong();
    if (count < 10000)
        return viewnum.typeId() == QMetaType::QString ? viewnum.toString() : QString::number(count);
    return QStringLiteral("%1万").arg(count / 10000);
}

void loadThumbnail(ImageView* view, const QString& url, const Image& placeholder)
{
    if (!view)
        return;
    if (url.isEmpty()) {
        RemoteImage::cancelImageRequestOperation(view);
        view->setImage(placeholder);
        return;
    }
    RemoteImage::setImageWithURL(view, QUrl(url), placeholder);
}

// The fallback to 1.0 keeps the division valid. A picture 110 pixels wide on a scale 2 screen
// measures 55 points.
QSizeF pixelExactSize(const Image& image)
{
    const qreal screen = Image::preferredScale() > 0 ? Image::preferredScale() : 1.0;
    return image.size() * image.scale() / screen;
}

void loadEventMark(ImageView* mark, const QString& url, qreal bottom, qreal bottomGap)
{
    if (!mark)
        return;
    RemoteImage::cancelImageRequestOperation(mark);
    mark->setImage(Image());
    mark->setHidden(true);
    if (url.isEmpty())
        return;
    // The load may finish after the row has gone, so the callback holds only a guarded pointer.
    QPointer<ImageView> guard(mark);
    RemoteImage::setImageWithURL(
        mark, QUrl(url), Image(),
        [guard, bottom, bottomGap](const ImageRequest*, const HttpOperation*, const Image& image) {
            if (!guard || image.isNull())
                return;
            const QSizeF size = pixelExactSize(image);
            guard->setBounds(QRectF(QPointF(0, 0), size));
            guard->setCenter(QPointF(size.width() / 2, bottom - size.height() / 2 - bottomGap));
            guard->setImage(image);
            guard->setHidden(false);
        },
        [](const ImageRequest&, const HttpOperation*, const HttpError&) {});
}

} // namespace GridBadges
