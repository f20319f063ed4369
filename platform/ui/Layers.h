#pragma once
// Gradient layers and bitmap drawing contexts.

#include "platform/ui/View.h"

namespace platform {

// A linear gradient over its bounds. It is a view that takes no touches, so
// it stacks among subviews like the platform's sublayers do.
class GradientLayer : public View {
    Q_OBJECT
public:
    explicit GradientLayer(QWidget* parent = nullptr);
    explicit GradientLayer(const QRectF& frame, QWidget* parent = nullptr);
    QList<QColor> colors() const { return m_colors; }
    void setColors(const QList<QColor>& colors);
    // Stops in 0..1; empty: evenly spaced.
    QList<qreal> locations() const { return m_locations; }
    void setLocations(const QList<qreal>& locations);
    // In unit coordinates of the bounds; top to bottom by default.
    QPointF startPoint() const { return m_start; }
    void setStartPoint(const QPointF& p);
    QPointF endPoint() const { return m_end; }
    void setEndPoint(const QPointF& p);
    View* hitTest(const QPointF&) override { return nullptr; }

protected:
    void drawRect(QPainter& painter, const QRectF& rect) override;

private:
    QList<QColor> m_colors;
    QList<qreal> m_locations;
    QPointF m_start{0.5, 0};
    QPointF m_end{0.5, 1};
};

// A bitmap to draw into: premultiplied ARGB, sized in points at a scale
// (0: the main screen's), with the painter in points so that transforms
// and clipping work in points.
class ImageContext {
public:
    ImageContext(const QSizeF& size, bool opaque, qreal scale);
    ~ImageContext();
    ImageContext(const ImageContext&) = delete;
    ImageContext& operator=(const ImageContext&) = delete;

    QPainter& painter() { return m_painter; }
    QSizeF size() const { return m_size; }
    qreal scale() const { return m_scale; }
    // The picture drawn so far.
    Image image();
    // Pixel access; ends painting until the next painter() call is made
    // through begin().
    const QImage& bitmap();

private:
    QSizeF m_size;
    qreal m_scale;
    QImage m_bitmap;
    QPainter m_painter;
};

} // namespace platform
