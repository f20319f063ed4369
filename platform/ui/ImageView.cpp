#include "platform/ui/ImageView.h"

#include <QCache>
#include <QPainter>
#include <cmath>

namespace platform {

namespace {

// A small picture resampled at a place, shared between views: a list shows
// the same few emoji at the same few phases between device pixels in row
// after row, and resampling one costs far more than blitting it.
struct PlacedKey {
    qint64 pixels;
    ImageOrientation orientation;
    QTransform transform;
    QRectF rect;
    QPainter::RenderHints hints;
    bool operator==(const PlacedKey&) const = default;
};

size_t qHash(const PlacedKey& k, size_t seed = 0)
{
    return qHashMulti(seed, k.pixels, int(k.orientation), k.transform, k.rect.x(), k.rect.y(), k.rect.width(),
                      k.rect.height(), int(k.hints));
}

QCache<PlacedKey, QImage>& sharedPlaced()
{
    static QCache<PlacedKey, QImage> cache(4 * 1024 * 1024);  // bytes of pixels
    return cache;
}

} // namespace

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

void ImageView::drawRect(QPainter& painter, const QRectF&)
{
    const Image img = currentImage();
    if (img.isNull())
        return;
    const QRectF r = img.isResizable() ? bounds() : contentRect(contentMode(), img.size(), bounds());
    if (!drawPlaced(painter, img, r))
        img.draw(painter, r);
}

// A picture whose edges fall between device pixels is resampled on every
// paint (span by span, handing small pictures to Qt's thread pool). A list
// scrolled by whole pixels paints it at the same phase again, so the
// resampled pixels are kept, made by the same drawing into a picture moved
// by whole pixels, and blitted one to one.
bool ImageView::drawPlaced(QPainter& painter, const Image& image, const QRectF& rect)
{
    if (image.isResizable() || rect.isEmpty() || !painter.testRenderHint(QPainter::SmoothPixmapTransform))
        return false;
    const QTransform t = painter.combinedTransform();
    if (t.type() > QTransform::TxScale || t.m11() <= 0 || t.m22() <= 0)
        return false;
    const QRectF d = t.mapRect(rect);
    const auto whole = [](qreal v) { return std::abs(v - std::round(v)) < 1e-3; };
    if (whole(d.left()) && whole(d.top()) && whole(d.right()) && whole(d.bottom()))
        return false;  // already blitted by the picture itself
    const QPoint origin(int(std::floor(d.left())), int(std::floor(d.top())));
    const QSize size(int(std::ceil(d.right())) - origin.x(), int(std::ceil(d.bottom())) - origin.y());
    if (size.isEmpty() || qint64(size.width()) * size.height() > 512 * 512)
        return false;
    const QImage& pixels = image.pixels();
    if (pixels.isNull())
        return false;
    const QTransform moved(t.m11(), 0, 0, t.m22(), t.dx() - origin.x(), t.dy() - origin.y());
    const QPainter::RenderHints hints = painter.renderHints();
    const auto matches = [&](const Placed& p) {
        return p.painted && p.pixelsKey == pixels.cacheKey() && p.orientation == image.orientation()
            && p.transform == moved && p.rect == rect && p.hints == hints;
    };
    const auto sameScale = [&](const Placed& p) {
        return p.painted && p.transform.m11() == moved.m11() && p.transform.m22() == moved.m22();
    };
    Placed& c = matches(m_placed[0])   ? m_placed[0]
              : matches(m_placed[1])   ? m_placed[1]
              : sameScale(m_placed[0]) ? m_placed[0]
              : sameScale(m_placed[1]) ? m_placed[1]
              : !m_placed[0].painted   ? m_placed[0]
                                       : m_placed[1];
    if (!matches(c)) {
        c = Placed{true, pixels.cacheKey(), image.orientation(), moved, rect, hints, QImage()};
        // A large picture painted once is drawn as it is. A small one (an
        // emoji, a head picture) costs hardly more to keep than to blit, and a
        // list shows it on the frames that follow: resampling it twice would
        // cost more than the whole rest of its first frame.
        if (qint64(size.width()) * size.height() > kPlacedFirstPaintArea)
            return false;
    }
    if (c.pixels.size() != size) {
        const bool small = qint64(size.width()) * size.height() <= kPlacedFirstPaintArea;
        const PlacedKey key{pixels.cacheKey(), image.orientation(), moved, rect, hints};
        if (const QImage* shared = small ? sharedPlaced().object(key) : nullptr) {
            c.pixels = *shared;
        } else {
            QImage buffer(size, QImage::Format_ARGB32_Premultiplied);
            buffer.fill(Qt::transparent);
            QPainter p(&buffer);
            p.setRenderHints(hints);
            p.setTransform(moved);
            image.draw(p, rect);
            p.end();
            c.pixels = buffer;
            if (small)
                sharedPlaced().insert(key, new QImage(buffer), buffer.sizeInBytes());
        }
    }
    // Only the smooth hint changes: a whole painter save costs about as much
    // as the blit.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(t.inverted().mapRect(QRectF(QPointF(origin), QSizeF(size))), c.pixels);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    return true;
}

void ImageView::didMoveToWindow()
{
    View::didMoveToWindow();
}

} // namespace platform
