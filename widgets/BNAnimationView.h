#pragma once
// Plays a list of pictures at an even pace on the display link, in the
// common run-loop mode by default, so that it keeps playing while a scroll
// view follows a finger. The refresh header and the load-more footer use it.

#include <QList>
#include <QPointer>
#include <QString>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/ImageView.h"

class BNAnimationView : public platform::View {
    Q_OBJECT
public:
    explicit BNAnimationView(const QRectF& frame = QRectF(), QWidget* parent = nullptr);
    ~BNAnimationView() override;

    // The frames in playing order; setting them stops a running animation.
    QList<platform::Image> animationImages() const { return m_animationImages; }
    void setAnimationImages(const QList<platform::Image>& images);
    // Seconds for one pass over all frames.
    float animationDuration() const { return m_animationDuration; }
    void setAnimationDuration(float seconds) { m_animationDuration = seconds; }
    // Passes to play; -1 plays until stopped.
    qint32 animationRepeatCount() const { return m_animationRepeatCount; }
    void setAnimationRepeatCount(qint32 count) { m_animationRepeatCount = count; }
    platform::RunLoopMode runLoopMode() const { return m_runLoopMode; }
    void setRunLoopMode(platform::RunLoopMode mode);
    bool clearWhenStop() const { return m_clearWhenStop; }
    void setClearWhenStop(bool clear) { m_clearWhenStop = clear; }

    // The picture shown now.
    platform::Image image() const;
    void setImage(const platform::Image& image);
    platform::ImageView* imageView() const { return m_imageView; }

    bool isPreparedToPlay() const;
    bool isAnimating() const { return m_isAnimating; }
    // Resumes a paused animation, else starts afresh at frame 0.
    void startAnimating();
    void stopAnimating();
    // Keeps the display link; the next start resumes where it was.
    void pauseAnimating();

    // The index of the frame shown next (for tests and the description).
    qint32 comparedFrameIndex() const { return m_comparedFrameIndex; }
    QString description() const;

protected:
    void didMoveToWindow() override;

private:
    void step();

    QList<platform::Image> m_animationImages;
    float m_animationDuration = 0;
    qint32 m_animationRepeatCount = -1;
    platform::RunLoopMode m_runLoopMode = platform::RunLoopMode::Common;
    bool m_clearWhenStop = true;
    bool m_isAnimating = false;
    platform::ImageView* m_imageView = nullptr;

    QPointer<platform::DisplayLink> m_link;
    double m_currentTimePoint = 0;
    qint32 m_comparedFrameIndex = 0;
    qint32 m_decreasingCount = 0;
    bool m_canRestart = false;
};
