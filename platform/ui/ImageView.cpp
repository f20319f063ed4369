#include "platform/ui/ImageView.h"

#include <QPainter>
#include <cmath>

#include "platform/ui/PixelAlign.h"

namespace platform {

ImageView::ImageView(QWidget* parent) : ImageView(QRectF(), parent) {}

ImageView::ImageView(const QRectF& frame, QWidget* parent) : View(frame, parent)
{
    setUserInteractionEnabled(false);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &ImageView::tick);
}

ImageView::ImageView(const Image& image, QWidget* parent) : ImageView(QRectF(QPointF(0, 0), image.size()), parent)
{
    setImage(image);
}

void ImageView::setImage(const Image& image)
{
    // Rows are handed the same pictures again on every reload.
    if (image.isSameAs(m_image))
        return;

    m_image = image;
    // An animated picture plays by itself, as the platform's does.
    if (m_animationImages.isEmpty() && !image.frames().isEmpty()) {
        m_autoAnimated = true;
        m_frame = 0;
        m_loops = 0;
        startAnimating();
    } else if (m_autoAnimated) {
        m_autoAnimated = false;
        stopAnimating();
    }
    setNeedsDisplay();
}

void ImageView::setHighlightedImage(const Image& image)
{
    m_highlightedImage = image;
    setNeedsDisplay();
}

void ImageView::setHighlighted(bool highlighted)
{
    // A reused row's pictures are told they are not highlighted on every reload.
    if (highlighted == m_highlighted)
        return;
    m_highlighted = highlighted;
    setNeedsDisplay();
}

void ImageView::setAnimationImages(const QList<Image>& images)
{
    m_animationImages = images;
    if (images.isEmpty())
        stopAnimating();
}

void ImageView::setAnimationDuration(double seconds)
{
    m_animationDuration = seconds;
}

QList<Image> ImageView::playingFrames() const
{
    if (!m_animationImages.isEmpty())
        return m_animationImages;
    return m_image.frames();
}

void ImageView::startAnimating()
{
    const QList<Image> frames = playingFrames();
    if (frames.isEmpty())
        return;
    double duration = !m_animationImages.isEmpty() ? m_animationDuration : m_image.duration();
    if (duration <= 0)
        duration = frames.size() / 30.0;  // the platform's default pace
    m_frame = 0;
    m_loops = 0;
    m_timer.start(qMax(1, int(duration * 1000 / frames.size())));
    setNeedsDisplay();
}

void ImageView::stopAnimating()
{
    m_timer.stop();
    m_frame = 0;
    setNeedsDisplay();
}

void ImageView::tick()
{
    const QList<Image> frames = playingFrames();
    if (frames.isEmpty()) {
        m_timer.stop();
        return;
    }
    ++m_frame;
    if (m_frame >= frames.size()) {
        ++m_loops;
        if (m_repeatCount > 0 && m_loops >= m_repeatCount && !m_autoAnimated) {
            m_timer.stop();
            m_frame = 0;
            setNeedsDisplay();
            return;
        }
        m_frame = 0;
    }
    setNeedsDisplay();
}

Image ImageView::currentImage() const
{
    if (isAnimating()) {
        const QList<Image> frames = playingFrames();
        if (!frames.isEmpty())
            return frames.at(qBound(0, m_frame, int(frames.size()) - 1));
    }
    if (m_highlighted && !m_highlightedImage.isNull())
        return m_highlightedImage;
    return m_image;
}

QSizeF ImageView::naturalSize() const
{
    if (m_image.isNull())
        return QSizeF(0, 0);
    const QSizeF s = m_image.size();
    return s * m_image.scale() / kMainScreenScale;
}

QSizeF ImageView::sizeThatFits(const QSizeF& size) const
{
    const QSizeF n = naturalSize();
    if (n.width() <= 0 || n.height() <= 0)
        return QSizeF(0, 0);
    const qreal f = qMin(size.width() / n.width(), size.height() / n.height());
    return n * f;
}

void ImageView::sizeToFit()
{
    setSize(naturalSize());
}

// Where a picture placed at `rect` is drawn. A list scrolled by whole
// pixels keeps rows whose height is not a whole number of pixels between
// device pixels; drawn there, a picture is resampled on every paint (span
// by span, handing small pictures to Qt's thread pool) and its edges blur
// into the next row. Its edges are moved to the nearest device pixels
// instead, where it is a blit of a copy resampled once for its size. A
// picture changing size from paint to paint (a zoom, a growing frame) is
// drawn where it is: a copy resampled for every size would cost more.
QRectF ImageView::drawnRect(const QPainter& painter, const QRectF& rect)
{
    const QTransform t = painter.combinedTransform();
    if (t.type() > QTransform::TxScale || t.m11() <= 0 || t.m22() <= 0)
        return rect;
    const QSizeF d = t.mapRect(rect).size();
    const bool resizing = m_drawnSize.isValid()
        && (std::abs(d.width() - m_drawnSize.width()) > 1e-3 || std::abs(d.height() - m_drawnSize.height()) > 1e-3);
    m_drawnSize = d;
    return resizing ? rect : pixelAlignedRect(painter, rect);
}

void ImageView::drawRect(QPainter& painter, const QRectF&)
{
    const Image img = currentImage();
    if (img.isNull())
        return;
    if (img.isResizable())
        img.draw(painter, bounds());
    else
        img.draw(painter, drawnRect(painter, contentRect(contentMode(), img.size(), bounds())));
}

bool ImageView::roundedContents(const QPainter& painter, QImage* cut, QRectF* target)
{
    const Image img = currentImage();
    if (img.isNull() || bounds().isEmpty()) {
        *cut = QImage();
        return true;
    }
    if (img.isResizable() || isAnimating() || !img.frames().isEmpty())
        return false;
    const QTransform t = painter.combinedTransform();
    if (t.type() > QTransform::TxScale || t.m11() <= 0 || t.m22() <= 0)
        return false;
    // Box and picture on whole device pixels, as a picture is drawn anyway.
    const QRectF box = pixelAlignedRect(painter, bounds());
    const QRect boxPx = t.mapRect(box).toRect();
    const QRect placedPx = t.mapRect(pixelAlignedRect(painter, contentRect(contentMode(), img.size(), bounds())))
                               .toRect()
                               .translated(-boxPx.topLeft());
    if (boxPx.isEmpty() || placedPx.isEmpty())
        return false;
    *target = box;
    *cut = img.roundedForDrawing(boxPx.size(), placedPx, cornerRadius() * t.m11(), cornerRadius() * t.m22());
    return true;
}

// A still, opaque picture placed over the whole of the bounds (stretched,
// filled, or larger than them). It is drawn on the nearest device pixels,
// which the cover's inward rounding stays inside of.
bool ImageView::drawsOpaqueBounds() const
{
    if (isAnimating() || !m_image.frames().isEmpty())
        return false;
    const Image img = currentImage();
    if (img.isNull() || img.isResizable() || bounds().isEmpty())
        return false;
    return contentRect(contentMode(), img.size(), bounds()).contains(bounds()) && img.isOpaque();
}

void ImageView::didMoveToWindow()
{
    View::didMoveToWindow();
}

} // namespace platform
