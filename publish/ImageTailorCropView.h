#pragma once
#include <QImage>
#include <QPointer>

#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"

// The crop view: the photo scaled into the crop area, a bordered rectangle
// over it with the rest dimmed, and touches that move it (one finger inside),
// drag a side or corner (one finger on a handle, or two), or pinch it (two
// fingers inside; on a desktop the mouse wheel over the rectangle gives one
// pinch step). Geometry of the rectangle and the handles is in the points
// of `imageView`; `crop` is in the photo's own units.
class ImageTailorCropView : public platform::View {
    Q_OBJECT
public:
    static constexpr qreal kMinimumSide = 20;
    static constexpr qreal kMinimumPinchSide = 50;

    // The constructor the crop screen uses: the photo fitted into maxSize
    // (the crop area) with margins around it; type 0 starts with a centred
    // square, 1 with the whole photo.
    ImageTailorCropView(const QImage& image, const QSizeF& maxSize, int tailorType, QWidget* parent = nullptr);
    // The photo at its own size at the origin, the view just as large.
    explicit ImageTailorCropView(const QImage& image, QWidget* parent = nullptr);
    // An image view filling the frame.
    explicit ImageTailorCropView(const QRectF& frame, QWidget* parent = nullptr);

    platform::ImageView* imageView() const { return m_imageView; }
    platform::View* cropView() const { return m_cropView; }
    platform::View* topView() const { return m_topView; }
    platform::View* bottomView() const { return m_bottomView; }
    platform::View* leftView() const { return m_leftView; }
    platform::View* rightView() const { return m_rightView; }
    platform::View* topLeftView() const { return m_topLeftView; }
    platform::View* topRightView() const { return m_topRightView; }
    platform::View* bottomLeftView() const { return m_bottomLeftView; }
    platform::View* bottomRightView() const { return m_bottomRightView; }

    qreal imageScale() const { return m_imageScale; }
    int tailorType() const { return m_tailorType; }
    qreal topY() const { return m_topY; }
    qreal leftX() const { return m_leftX; }
    qreal maxWidth() const { return m_maxWidth; }
    qreal maxHeight() const { return m_maxHeight; }
    bool isPanning() const { return m_isPanning; }
    platform::View* currentDragView() const { return m_currentDragView; }

    QRectF crop() const;
    void setCrop(const QRectF& rect);
    QRectF unscaledCrop() const;
    QImage image() const { return m_image; }
    void setImage(const QImage& image);
    QImage getCroppedImage() const;

    // The displayed photo size for a photo in an area of maxSize.
    static QSizeF praserImageSize(const QImage& image, const QSizeF& maxSize);
    static QRectF initialCropRect(const QSizeF& imageViewSize, int tailorType);
    static qreal distanceBetweenTwoPoints(const QPointF& a, const QPointF& b);

    void updateBounds();
    void constrainCropToImage();

    View* hitTest(const QPointF& point) override;
    void touchesBegan(const platform::TouchSet& touches, const platform::TouchEvent& event) override;
    void touchesMoved(const platform::TouchSet& touches, const platform::TouchEvent& event) override;
    void touchesEnded(const platform::TouchSet& touches, const platform::TouchEvent& event) override;
    void touchesCancelled(const platform::TouchSet& touches, const platform::TouchEvent& event) override;
    // One pinch step by a factor, under the pinch rule (tests and the wheel).
    bool pinchStep(qreal factor);

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    QRectF calcFrame(const QImage& image, const QSizeF& maxSize);
    void setup();
    platform::View* newEdgeView();
    platform::View* newCornerView();
    QList<QPointF> fingers(const platform::TouchEvent& event) const;
    QRectF dragged(const QRectF& rect, const QPointF& p) const;

    QImage m_image;
    QPointer<platform::ImageView> m_imageView;
    QPointer<platform::View> m_cropView;
    QPointer<platform::View> m_topView, m_bottomView, m_leftView, m_rightView;
    QPointer<platform::View> m_topLeftView, m_topRightView, m_bottomLeftView, m_bottomRightView;
    qreal m_imageScale = 1;
    int m_tailorType = 0;
    qreal m_topY = 0, m_leftX = 0;
    qreal m_maxWidth = 0, m_maxHeight = 0;
    bool m_isPanning = false;
    int m_currentTouches = 0;
    QPointF m_panTouch;
    qreal m_scaleDistance = 0;
    QPointer<platform::View> m_currentDragView;
};
