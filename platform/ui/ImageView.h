#pragma once
#include <QTimer>

#include "platform/ui/Image.h"
#include "platform/ui/View.h"

namespace platform {

// Shows a picture by its content mode; plays an animated picture or a list
// of frames. Takes no touches unless enabled.
class ImageView : public View {
    Q_OBJECT
public:
    explicit ImageView(QWidget* parent = nullptr);
    explicit ImageView(const QRectF& frame, QWidget* parent = nullptr);
    explicit ImageView(const Image& image, QWidget* parent = nullptr);

    Image image() const { return m_image; }
    void setImage(const Image& image);
    Image highlightedImage() const { return m_highlightedImage; }
    void setHighlightedImage(const Image& image);
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);

    // Frame-sequence animation.
    QList<Image> animationImages() const { return m_animationImages; }
    void setAnimationImages(const QList<Image>& images);
    double animationDuration() const { return m_animationDuration; }
    void setAnimationDuration(double seconds);
    int animationRepeatCount() const { return m_repeatCount; }  // 0: for ever
    void setAnimationRepeatCount(int count) { m_repeatCount = count; }
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return m_timer.isActive(); }
    // The frame on screen now (for tests and snapshots).
    Image currentImage() const;

    // Size of the picture with one image pixel on one screen pixel.
    QSizeF sizeThatFits(const QSizeF& size) const override;
    void sizeToFit() override;

protected:
    void drawRect(QPainter& painter, const QRectF& rect) override;
    void didMoveToWindow() override;

private:
    void tick();
    QList<Image> playingFrames() const;
    QSizeF naturalSize() const;
    bool drawPlaced(QPainter& painter, const Image& image, const QRectF& rect);
    Image m_image;
    Image m_highlightedImage;
    bool m_highlighted = false;
    QList<Image> m_animationImages;
    double m_animationDuration = 0;
    int m_repeatCount = 0;
    int m_frame = 0;
    int m_loops = 0;
    QTimer m_timer;
    bool m_autoAnimated = false;
    // The picture resampled at its place between device pixels, kept from
    // its first paint when small (and shared with views showing the same
    // picture at the same phase) and from its second otherwise, with what it
    // was resampled for.
    static constexpr qint64 kPlacedFirstPaintArea = 128 * 128;
    struct Placed {
        bool painted = false;
        qint64 pixelsKey = 0;
        ImageOrientation orientation = ImageOrientation::Up;
        QTransform transform;  // the painter's, less the whole pixels moved
        QRectF rect;
        QPainter::RenderHints hints;
        QImage pixels;
    };
    // One per scale painted at (the screen, a snapshot).
    Placed m_placed[2];
};

} // namespace platform
