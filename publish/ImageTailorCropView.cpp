/*
 * Shows a photo under an adjustable crop rectangle and cuts the chosen part out of the full-size
 * image. The constructors build the image view, then setup lays the rectangle and its dimmed
 * surround over it. Touches and the wheel change the rectangle's frame, and updateBounds then
 * pushes it back inside the image and refits the surround, whose frames double as drag handles.
 * m_imageScale links the two units: crop divides a frame by it, setCrop multiplies.
 * getCroppedImage paints from m_image through crop.
 */
#include "publish/ImageTailorCropView.h"

#include <QPainter>
#include <QWheelEvent>
#include <cmath>

using namespace platform;

namespace {
// Slack for rounding, so that a size a hair over the area still counts as fitting.
constexpr qreal kEpsilon = 1e-6;
}

// The order matters: calcFrame reads the margins and sets the scale, the image view is cut from
// the bounds set by then, and setup reads m_tailorType.
ImageTailorCropView::ImageTailorCropView(const QImage& image, const QSizeF& maxSize, int tailorType, QWidget* parent)
    : View(parent), m_image(image)
{
    const QSizeF shown = praserImageSize(image, maxSize);
    m_maxWidth = shown.width();
    m_maxHeight = shown.height();
    // The margins centre the photo in the crop area it is given.
    m_topY = (maxSize.height() - m_maxHeight) / 2;
    m_leftX = (maxSize.width() - m_maxWidth) / 2;
    setFrame(calcFrame(image, maxSize));
    m_tailorType = tailorType;
    m_imageView = new ImageView(bounds().adjusted(m_leftX, m_topY, -m_leftX, -m_topY));
    m_imageView->setImage(Image(image));
    m_imageView->setContentMode(ContentMode::ScaleToFill);
    addSubview(m_imageView);
    setup();
}

// The scale stays 1 and the type 0, so crop values equal the rectangle's points and it starts as a
// centred square.
ImageTailorCropView::ImageTailorCropView(const QImage& image, QWidget* parent) : View(parent), m_image(image)
{
    setFrame(QRectF(QPointF(0, 0), QSizeF(image.size())));
    m_imageView = new ImageView(bounds());
    m_imageView->setImage(Image(image));
    addSubview(m_imageView);
    setup();
}

ImageTailorCropView::ImageTailorCropView(const QRectF& frame, QWidget* parent) : View(frame, parent)
{
    m_imageView = new ImageView(bounds());
    addSubview(m_imageView);
    setup();
}

// Portrait photos are fitted by height, then by width if that is too wide; landscape ones by
// width. In 320 by 400, a 600 by 800 photo gives 300 by 400; in 280 by 400 it gives 280 by about
// 373. A square photo no wider than the area gets the full width.
QSizeF ImageTailorCropView::praserImageSize(const QImage& image, const QSizeF& maxSize)
{
    if (image.isNull())
        return QSizeF(320, 320);
    const qreal pw = image.width(), ph = image.height();
    const qreal a = maxSize.height(), maxW = maxSize.width();
    if (pw < ph) {
        if (a < ph) {
            const qreal w = a * pw / ph;
            if (w <= maxW)
                return QSizeF(w, a);
            return QSizeF(maxW, maxW * ph / pw);
        }
        if (pw <= maxW)
            return QSizeF(pw, ph);
        return QSizeF(maxW, maxW * ph / pw);
    }
    if (pw > maxW)
        return QSizeF(maxW, maxW * ph / pw);
    if (pw == ph)
        return QSizeF(maxW, maxW);
    return QSizeF(pw, ph);
}

// Tries natural size, then the height left between the margins, then the width, and leaves the
// chosen scale in m_imageScale. For 800 by 600 in 320 by 400 the margins are 0 and 80: natural
// size is too big, (400 - 160) / 600 gives 0.4, and the frame is 320 by 400.
QRectF ImageTailorCropView::calcFrame(const QImage& image, const QSizeF& maxSize)
{
    const qreal pw = image.width(), ph = image.height();
    const qreal mw = maxSize.width(), mh = maxSize.height();
    const qreal w0 = 2 * m_leftX + pw, h0 = 2 * m_topY + ph;
    if (w0 <= mw + kEpsilon && h0 <= mh + kEpsilon) {
        m_imageScale = 1;
        return QRectF(0, 0, w0, h0);
    }
    m_imageScale = ph > 0 ? (mh - 2 * m_topY) / ph : 1;
    const qreal w1 = 2 * m_leftX + pw * m_imageScale, h1 = 2 * m_topY + ph * m_imageScale;
    if (w1 <= mw + kEpsilon && h1 <= mh + kEpsilon)
        return QRectF(0, 0, w1, h1);
    m_imageScale = pw > 0 ? (mw - 2 * m_leftX) / pw : 1;
    return QRectF(0, 0, 2 * m_leftX + pw * m_imageScale, 2 * m_topY + ph * m_imageScale);
}

// A 320 by 240 view with type 0 gets a 240 square at (40, 0).
QRectF ImageTailorCropView::initialCropRect(const QSizeF& size, int tailorType)
{
    QSizeF side = size;
    if (tailorType != 1 && size.width() != 0) {
        const qreal s = std::min(size.width(), size.height());
        side = QSizeF(s, s);
    }
    return QRectF(QPointF((size.width() - side.width()) / 2, (size.height() - side.height()) / 2), side);
}

void ImageTailorCropView::setup()
{
    setMultipleTouchEnabled(true);
    setUserInteractionEnabled(true);
    setBackgroundColor(Color::clearColor());
    m_cropView = new View(initialCropRect(m_imageView->bounds().size(), m_tailorType));
    m_cropView->setBorderColor(Qt::white);
    m_cropView->setBorderWidth(2);
    m_cropView->setBackgroundColor(Color::clearColor());
    m_cropView->setAlpha(0.4);
    m_imageView->addSubview(m_cropView);
    m_topView = newEdgeView();
    m_bottomView = newEdgeView();
    m_leftView = newEdgeView();
    m_rightView = newEdgeView();
    m_topLeftView = newCornerView();
    m_topRightView = newCornerView();
    m_bottomLeftView = newCornerView();
    m_bottomRightView = newCornerView();
    // Comes last because it sets the frames of the eight views made above.
    updateBounds();
}

View* ImageTailorCropView::newEdgeView()
{
    auto* v = new View;
    v->setBackgroundColor(Color::blackColor());
    v->setAlpha(0.5);
    m_imageView->addSubview(v);
    return v;
}

View* ImageTailorCropView::newCornerView()
{
    View* v = newEdgeView();
    v->setAlpha(0.75);
    return v;
}

// A negative origin moves to 0 with the size kept, in the returned copy alone. At scale 0.4 a
// frame of (40, 0, 240, 240) gives (100, 0, 600, 600).
QRectF ImageTailorCropView::crop() const
{
    QRectF r = m_cropView->frame();
    if (r.x() < 0)
        r.moveLeft(0);
    if (r.y() < 0)
        r.moveTop(0);
    return QRectF(r.x() / m_imageScale, r.y() / m_imageScale, r.width() / m_imageScale, r.height() / m_imageScale);
}

// The result may differ from rect, since updateBounds applies the limits: at scale 0.4 a width of
// 30 becomes 12 points, is raised to 20, and crop then reads 50.
void ImageTailorCropView::setCrop(const QRectF& rect)
{
    m_cropView->setFrame(QRectF(rect.x() * m_imageScale, rect.y() * m_imageScale, rect.width() * m_imageScale,
                                rect.height() * m_imageScale));
    updateBounds();
}

QRectF ImageTailorCropView::unscaledCrop() const
{
    const QRectF r = crop();
    return QRectF(r.x() * m_imageScale, r.y() * m_imageScale, r.width() * m_imageScale, r.height() * m_imageScale);
}

// The frame, scale and crop rectangle keep their values.
void ImageTailorCropView::setImage(const QImage& image)
{
    m_image = image;
    m_imageView->setImage(Image(image));
}

void ImageTailorCropView::constrainCropToImage()
{
    // An all-zero frame is left alone instead of growing to the minimum.
    QRectF r = m_cropView->frame();
    if (r.isNull() && r.topLeft().isNull())
        return;
    const qreal W = m_imageView->width(), H = m_imageView->height();
    qreal x = r.x(), y = r.y(), w = r.width(), h = r.height();
    // Size is settled before position, because the far limit depends on it: x 300 with width 50 in
    // a 320 wide image moves to 270. A negative width, from a side dragged past its opposite,
    // becomes 20. Passes repeat until one changes nothing.
    for (int pass = 0; pass < 16; ++pass) {
        const qreal bx = x, by = y, bw = w, bh = h;
        if (x < 0)
            x = 0;
        if (w > W)
            w = W;
        if (w < kMinimumSide)
            w = kMinimumSide;
        if (x + w > W)
            x = W - w;
        if (y < 0)
            y = 0;
        if (h > H)
            h = H;
        if (h < kMinimumSide)
            h = kMinimumSide;
        if (y + h > H)
            y = H - h;
        if (bx == x && by == y && bw == w && bh == h)
            break;
    }
    m_cropView->setFrame(QRectF(x, y, w, h));
}

void ImageTailorCropView::updateBounds()
{
    constrainCropToImage();
    const QRectF r = m_cropView->frame();
    const qreal x = r.x(), y = r.y(), w = r.width(), h = r.height();
    const qreal W = m_imageView->width(), H = m_imageView->height();
    // The surround is laid out from the constrained rectangle. Starting at -1 makes the top and
    // left views overlap the image's edge by a point. Changing these frames also changes where
    // touchesBegan finds a handle.
    m_topView->setFrame(QRectF(x, -1, w + 1, y));
    m_bottomView->setFrame(QRectF(x, y + h, w, H - y - h));
    m_leftView->setFrame(QRectF(-1, y, x + 1, h));
    m_rightView->setFrame(QRectF(x + w, y, W - x - w, h));
    m_topLeftView->setFrame(QRectF(-1, -1, x + 1, y + 1));
    m_topRightView->setFrame(QRectF(x + w, -1, W - x - w, y + 1));
    m_bottomLeftView->setFrame(QRectF(-1, y + h, x + 1, H - y - h));
    m_bottomRightView->setFrame(QRectF(x + w, y + h, W - x - w, H - y - h));
}

qreal ImageTailorCropView::distanceBetweenTwoPoints(const QPointF& a, const QPointF& b)
{
    return std::hypot(b.x() - a.x(), b.y() - a.y());
}

// --- Touches -----------------------------------------------------------------------------

// Every touch in the view is its own: the handles and the rectangle are
// regions, not targets.
View* ImageTailorCropView::hitTest(const QPointF& point)
{
    if (isHidden() || !isUserInteractionEnabled() || !pointInside(point))
        return nullptr;
    // Owning the touch itself is what lets fingers and touchesEnded match on t->view() == this.
    return this;
}

QList<QPointF> ImageTailorCropView::fingers(const TouchEvent& event) const
{
    QList<QPointF> out;
    for (Touch* t : event.allTouches)
        if (t->view() == this && t->phase() != TouchPhase::Cancelled)
            out << t->locationInView(m_imageView);
    return out;
}

// The one-finger side and corner rules.
QRectF ImageTailorCropView::dragged(const QRectF& rect, const QPointF& p) const
{
    qreal x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height();
    const View* v = m_currentDragView;
    const bool top = v == m_topView || v == m_topLeftView || v == m_topRightView;
    const bool bottom = v == m_bottomView || v == m_bottomLeftView || v == m_bottomRightView;
    const bool left = v == m_leftView || v == m_topLeftView || v == m_bottomLeftView;
    const bool right = v == m_rightView || v == m_topRightView || v == m_bottomRightView;
    if (top) {
        // The height must be taken before y changes, so that the bottom stays put: y 50, height
        // 100 and a finger at 30 give height 120 and a bottom still at 150.
        h = h + (y - p.y());
        y = p.y();
    }
    if (bottom)
        h = p.y() - y;
    if (left) {
        w = w + (x - p.x());
        x = p.x();
    }
    if (right)
        w = p.x() - x;
    return QRectF(x, y, w, h);
}

void ImageTailorCropView::touchesBegan(const TouchSet&, const TouchEvent& event)
{
    const QList<QPointF> points = fingers(event);
    const QRectF rect = m_cropView->frame();
    if (points.size() == 2) {
        // With no finger down before, both landed together, and this decides between pinch and
        // drag. Otherwise the first finger's choice stands.
        if (m_currentTouches == 0 && rect.contains(points[0]) && rect.contains(points[1]))
            m_isPanning = true;
        m_currentTouches = 2;
        return;
    }
    if (points.size() != 1)
        return;
    const QPointF p = points.first();
    m_currentTouches = 1;
    m_isPanning = false;
    if (rect.contains(p)) {
        m_isPanning = true;
        m_panTouch = p;
        return;
    }
    m_currentDragView = nullptr;
    // Corners are tried before sides, so a corner wins where their frames meet or overlap.
    for (View* handle : {m_topLeftView.data(), m_topRightView.data(), m_bottomLeftView.data(),
                         m_bottomRightView.data(), m_topView.data(), m_bottomView.data(), m_leftView.data(),
                         m_rightView.data()}) {
        if (handle && handle->frame().contains(p)) {
            m_currentDragView = handle;
            break;
        }
    }
    if (m_currentDragView) {
        m_cropView->setFrame(dragged(rect, p));
        updateBounds();
    }
}

void ImageTailorCropView::touchesMoved(const TouchSet&, const TouchEvent& event)
{
    const QList<QPointF> points = fingers(event);
    QRectF rect = m_cropView->frame();
    if (points.size() == 1) {
        QPointF p = points.first();
        if (m_isPanning) {
            // The step runs from the last position, not the first, so after pushing against an
            // edge the rectangle follows as soon as the finger turns back.
            rect.translate(p - m_panTouch);
            m_cropView->setFrame(rect);
            m_panTouch = p;
        } else if (QRectF(0, 0, width(), height()).contains(p)) {
            // Without this limit a right side dragged to 330 in a 320 wide image would make the
            // rectangle too wide, and the constraint would shift its left side by 10.
            p.setX(std::min(p.x(), m_imageView->width()));
            p.setY(std::min(p.y(), m_imageView->height()));
            m_cropView->setFrame(dragged(rect, p));
        }
    } else if (points.size() == 2) {
        const QPointF p0 = points[0], p1 = points[1];
        if (m_isPanning) {
            const qreal d = distanceBetweenTwoPoints(p0, p1);
            // Zero means no earlier distance, so the first move just records one. From 100 to 110
            // points the factor is 1.1.
            if (m_scaleDistance != 0)
                pinchStep((d - m_scaleDistance) / m_scaleDistance + 1);
            m_scaleDistance = d;
        } else {
            const View* v = m_currentDragView;
            const qreal dx = std::abs(p1.x() - p0.x()), dy = std::abs(p1.y() - p0.y());
            if (v == m_topLeftView || v == m_topRightView || v == m_bottomLeftView || v == m_bottomRightView) {
                rect = QRectF(std::min(p0.x(), p1.x()), std::min(p0.y(), p1.y()), dx, dy);
            } else if (v == m_topView || v == m_bottomView) {
                // Fingers 30 or less apart are ignored unless the rectangle is already under 45
                // high: at height 100 a span of 25 changes nothing, at 40 it is taken.
                if (dy > 30 || rect.height() < 45)
                    rect = QRectF(rect.x(), std::min(p0.y(), p1.y()), rect.width(), dy);
            } else if (v == m_leftView || v == m_rightView) {
                if (dx > 30 || rect.width() < 45)
                    rect = QRectF(std::min(p0.x(), p1.x()), rect.y(), dx, rect.height());
            }
            m_cropView->setFrame(rect);
        }
    }
    updateBounds();
}

// A step outside the limits is refused whole, not clamped: 100 by 60 times 0.8 would be 48 high,
// so the rectangle stays and the result is false. An accepted step keeps the centre until
// updateBounds moves it inside.
bool ImageTailorCropView::pinchStep(qreal factor)
{
    const QRectF rect = m_cropView->frame();
    const QSizeF size(rect.width() * factor, rect.height() * factor);
    if (size.width() < kMinimumPinchSide || size.height() < kMinimumPinchSide
        || size.width() > m_imageView->width() || size.height() > m_imageView->height())
        return false;
    QRectF scaled(QPointF(), size);
    scaled.moveCenter(rect.center());
    m_cropView->setFrame(scaled);
    updateBounds();
    return true;
}

void ImageTailorCropView::touchesEnded(const TouchSet& touches, const TouchEvent& event)
{
    // The next pinch must measure afresh, or its first step would leap from the old distance.
    m_scaleDistance = 0;
    // The event still holds the touches that end now.
    int remaining = 0;
    for (Touch* t : event.allTouches)
        if (t->view() == this && !touches.contains(t))
            ++remaining;
    m_currentTouches = remaining;
}

void ImageTailorCropView::touchesCancelled(const TouchSet& touches, const TouchEvent& event)
{
    touchesEnded(touches, event);
}

void ImageTailorCropView::wheelEvent(QWheelEvent* event)
{
    const QPointF p = convertPointToView(event->position() + bounds().topLeft(), m_imageView);
    if (!m_cropView->frame().contains(p) || event->angleDelta().y() == 0) {
        // An ignored wheel event goes on to the parent widget.
        event->ignore();
        return;
    }
    // One notch is one pinch step of a tenth.
    pinchStep(1.0 + 0.1 * event->angleDelta().y() / 120.0);
    event->accept();
}

QImage ImageTailorCropView::getCroppedImage() const
{
    if (m_image.isNull())
        return QImage();
    const QRectF r = crop();
    // The size is rounded to whole pixels, so a side under half a pixel gives a null image.
    const QSize size(qRound(r.width()), qRound(r.height()));
    if (size.isEmpty())
        return QImage();
    QImage out(size, m_image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setClipRect(QRectF(0, 0, r.width(), r.height()));
    // Shifting the photo by the crop's origin puts that corner at (0, 0) of the output.
    p.drawImage(QPointF(-r.x(), -r.y()), m_image);
    p.end();
    return out;
}
