#pragma once
#include <QPointer>
#include <QRectF>

#include "platform/screens/ViewController.h"
#include "platform/ui/ImageView.h"

// The zoom between a picture on a screen and the full-size picture view:
// presented, the picture grows from its place into the fitted full-screen
// picture while the screen behind fades out; dismissed, it shrinks back onto
// its place while the screen fades in. The presented screen answers
// `imageView` (CollectVC does).
class CollectZoomAnimationController : public platform::TransitionAnimator {
public:
    static constexpr double kZoomInDuration = 0.5;
    static constexpr double kZoomOutDuration = 0.25;
    static constexpr double kSpringDamping = 0.7;
    // The status bar's height, added when it is hidden over a screen that shows it.
    static constexpr qreal kStatusBarShift = 20;

    explicit CollectZoomAnimationController(platform::ImageView* referenceImageView);

    // Held weakly: once it has gone the zoom starts (or ends) on a zero rectangle.
    platform::ImageView* referenceImageView() const { return m_referenceImageView; }

    double transitionDuration(platform::TransitionContext& context) override;
    void animateTransition(platform::TransitionContext& context) override;

    // Where the reference picture lies in the container (zero when it has gone).
    QRectF referenceRectInView(const platform::View* container) const;
    // The zoom-out's end: the reference rectangle, 20 points lower when the
    // status bar is hidden now and the screen returned to shows it.
    static QRectF zoomOutEndRect(const QRectF& reference, bool statusBarHidden, bool toPrefersHidden);

private:
    void animateZoomInTransition(platform::TransitionContext& context);
    void animateZoomOutTransition(platform::TransitionContext& context);

    QPointer<platform::ImageView> m_referenceImageView;
};
