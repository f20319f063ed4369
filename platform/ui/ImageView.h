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
    bool drawsOpaqueBounds() const override;
    bool roundedContents(const QPainter& painter, QImage* cut, QRectF* target) override;
    void didMoveToWindow() override;

private:
    void tick();
    QList<Image> playingFrames() const;
    QSizeF naturalSize() const;
    QRectF drawnRect(const QPainter& painter, const QRectF& rect);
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
    QSizeF m_drawnSize;  // in device pixels at the last paint (invalid: none yet)
};

} // namespace platform
