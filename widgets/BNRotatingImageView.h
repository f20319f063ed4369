#pragma once
#include "platform/foundation/RunLoop.h"
#include "platform/ui/ImageView.h"

#include <QPointer>

// A picture that spins while shown (the video cells' loading spinner): 0.1
// radian every 0.01 s on a default-mode timer, so it stands still while a
// list follows a finger. Hidden until started; one that leaves its window
// while spinning spins again when it comes back.
class BNRotatingImageView : public platform::View {
    Q_OBJECT
public:
    explicit BNRotatingImageView(const QRectF& frame = QRectF(), QWidget* parent = nullptr);

    void start();
    void stop();
    bool isAnimating() const { return m_isAnimating; }
    platform::Image image() const { return m_imageView->image(); }
    void setImage(const platform::Image& image) { m_imageView->setImage(image); }
    platform::ImageView* imageView() const { return m_imageView; }
    float angle() const { return m_angle; }
    void rotating();

protected:
    void willMoveToWindow(bool entering) override;

private:
    platform::ImageView* m_imageView = nullptr;
    QPointer<platform::Timer> m_rotateTimer;
    float m_angle = 0;
    bool m_isAnimating = false;
    bool m_canRestart = false;
};
