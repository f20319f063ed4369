#pragma once
// A scroll view on the view layer: content offset is the bounds origin, with
// content size and insets, rubber-band pulls past the edges (the negative
// offsets a pull-to-refresh header lives in), deceleration, paging, zooming
// and the delegate calls in the platform's order:
//   touch down            (tracking)
//   finger moves > slop   willBeginDragging, didScroll...
//   finger lifts          willEndDragging, didEndDragging(willDecelerate)
//   if it decelerates     willBeginDecelerating, didScroll..., didEndDecelerating
// and didEndScrollingAnimation after setContentOffset(..., true).
// A drag belongs to the innermost scroll view that can move in the drag's
// direction; once it scrolls, the touched content gets touchesCancelled.

#include <QPointer>
#include <functional>

#include "platform/screens/FrameAnimator.h"
#include "platform/ui/View.h"

class QWheelEvent;

namespace platform {

class ScrollView;

// Every call is optional. The delegate is held weakly: when it is also a
// QObject the scroll view forgets it when it is destroyed.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate();
    virtual void scrollViewDidScroll(ScrollView*) {}
    virtual void scrollViewWillBeginDragging(ScrollView*) {}
    // `targetContentOffset` may be changed to make the scroll stop elsewhere.
    virtual void scrollViewWillEndDragging(ScrollView*, const QPointF& velocity, QPointF* targetContentOffset) {}
    virtual void scrollViewDidEndDragging(ScrollView*, bool willDecelerate) {}
    virtual void scrollViewWillBeginDecelerating(ScrollView*) {}
    virtual void scrollViewDidEndDecelerating(ScrollView*) {}
    virtual void scrollViewDidEndScrollingAnimation(ScrollView*) {}
    virtual bool scrollViewShouldScrollToTop(ScrollView*) { return true; }
    virtual void scrollViewDidScrollToTop(ScrollView*) {}
    virtual View* viewForZoomingInScrollView(ScrollView*) { return nullptr; }
    virtual void scrollViewWillBeginZooming(ScrollView*, View*) {}
    virtual void scrollViewDidZoom(ScrollView*) {}
    virtual void scrollViewDidEndZooming(ScrollView*, View*, qreal scale) {}
};

enum class ScrollIndicatorStyle { Default, Black, White };

class ScrollView : public View {
    Q_OBJECT
public:
    // Points the content keeps moving per millisecond of deceleration.
    static constexpr qreal kDecelerationRateNormal = 0.998;
    static constexpr qreal kDecelerationRateFast = 0.99;

    explicit ScrollView(QWidget* parent = nullptr);
    explicit ScrollView(const QRectF& frame, QWidget* parent = nullptr);
    ~ScrollView() override;

    ScrollViewDelegate* delegate() const;
    void setDelegate(ScrollViewDelegate* delegate);

    // --- Content -----------------------------------------------------------
    QPointF contentOffset() const { return bounds().topLeft(); }
    // Moves the content at once; a running deceleration carries on.
    void setContentOffset(const QPointF& offset);
    // Stops any motion first; animated, it glides there in 0.3 s and ends
    // with scrollViewDidEndScrollingAnimation.
    void setContentOffset(const QPointF& offset, bool animated);
    QSizeF contentSize() const { return m_contentSize; }
    void setContentSize(const QSizeF& size);
    EdgeInsets contentInset() const { return m_contentInset; }
    // Outside a drag or deceleration an inset change brings an offset that
    // lies outside the new range back into it.
    void setContentInset(const EdgeInsets& inset);
    // Tweens the inset (and so the resting offset) over `duration` seconds.
    void setContentInset(const EdgeInsets& inset, double duration);
    void setContentInsetTop(qreal top) { EdgeInsets i = m_contentInset; i.top = top; setContentInset(i); }
    EdgeInsets scrollIndicatorInsets() const { return m_indicatorInsets; }
    void setScrollIndicatorInsets(const EdgeInsets& inset) { m_indicatorInsets = inset; }
    // The offsets the content rests between.
    QPointF minimumContentOffset() const;
    QPointF maximumContentOffset() const;
    void scrollRectToVisible(const QRectF& rect, bool animated);

    // --- Behaviour ---------------------------------------------------------
    bool isScrollEnabled() const { return m_scrollEnabled; }
    void setScrollEnabled(bool on) { m_scrollEnabled = on; }
    bool bounces() const { return m_bounces; }
    void setBounces(bool on) { m_bounces = on; }
    bool alwaysBounceVertical() const { return m_alwaysBounceVertical; }
    void setAlwaysBounceVertical(bool on) { m_alwaysBounceVertical = on; }
    bool alwaysBounceHorizontal() const { return m_alwaysBounceHorizontal; }
    void setAlwaysBounceHorizontal(bool on) { m_alwaysBounceHorizontal = on; }
    bool isPagingEnabled() const { return m_pagingEnabled; }
    void setPagingEnabled(bool on) { m_pagingEnabled = on; }
    bool isDirectionalLockEnabled() const { return m_directionalLock; }
    void setDirectionalLockEnabled(bool on) { m_directionalLock = on; }
    qreal decelerationRate() const { return m_decelerationRate; }
    void setDecelerationRate(qreal rate) { m_decelerationRate = qBound<qreal>(0.5, rate, 0.9999); }
    bool scrollsToTop() const { return m_scrollsToTop; }
    void setScrollsToTop(bool on) { m_scrollsToTop = on; }
    // The status bar was tapped: back to the top, animated, if the delegate agrees.
    bool scrollToTopFromStatusBar();

    // --- Indicators --------------------------------------------------------
    bool showsVerticalScrollIndicator() const { return m_showsVertical; }
    void setShowsVerticalScrollIndicator(bool on);
    bool showsHorizontalScrollIndicator() const { return m_showsHorizontal; }
    void setShowsHorizontalScrollIndicator(bool on);
    ScrollIndicatorStyle indicatorStyle() const { return m_indicatorStyle; }
    void setIndicatorStyle(ScrollIndicatorStyle style) { m_indicatorStyle = style; }
    void flashScrollIndicators();
    // Whether an indicator is on screen now (for tests).
    bool isShowingVerticalIndicator() const;

    // --- State -------------------------------------------------------------
    bool isTracking() const { return m_tracking; }
    bool isDragging() const { return m_dragging; }
    bool isDecelerating() const { return m_decelerating; }
    bool isAnimatingScroll() const { return m_scrollTween.isRunning(); }

    // --- Zooming -----------------------------------------------------------
    qreal zoomScale() const { return m_zoomScale; }
    void setZoomScale(qreal scale, bool animated = false);
    qreal minimumZoomScale() const { return m_minZoom; }
    void setMinimumZoomScale(qreal scale) { m_minZoom = scale; }
    qreal maximumZoomScale() const { return m_maxZoom; }
    void setMaximumZoomScale(qreal scale) { m_maxZoom = scale; }
    // Zooms so that `rect` (in the zoomed view's coordinates) fills the view.
    void zoomToRect(const QRectF& rect, bool animated);
    bool isZooming() const { return m_zooming; }

    // The run loop's tracking mode: told when the first finger starts
    // tracking any scroll view and when the last one lifts.
    static void setTrackingModeHandler(std::function<void(bool tracking)> handler);
    static bool isAnyScrollViewTracking();

Q_SIGNALS:
    void contentOffsetChanged(const QPointF& offset);
    void contentSizeChanged(const QSizeF& size);

protected:
    // Called after every change of the content offset, before the delegate.
    virtual void didChangeContentOffset() {}
    // Whether a touch on `hit` may start a drag (a subclass keeps its own
    // fixed controls out).
    virtual bool touchShouldScroll(View* hit) const;
    // A drag across the direction this view scrolls in; return true to take
    // it (a table's swipe on a row). Points are in this view's superview.
    virtual bool beginCrossDrag(const QPointF& start, const QPointF& translation, View* hit);
    virtual void crossDragMoved(const QPointF& translation);
    virtual void crossDragEnded(const QPointF& translation, const QPointF& velocity, bool cancelled);
    // A touch on `hit` went down and up without moving far enough to drag.
    virtual void touchEndedWithoutDrag(View* hit) {}

    void layoutSubviews() override;
    void didAddSubview(View* subview) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    friend class ScrollPanTracker;
    void init();
    void originMaybeChanged();
    bool canScrollHorizontally() const;
    bool canScrollVertically() const;
    QPointF clampedOffset(const QPointF& offset) const;
    QPointF rubberBanded(const QPointF& raw) const;
    bool isOutsideLimits() const;
    void stopMotion();
    void panTouchBegan();
    void panBegan(const QPointF& point, double time);
    void panMoved(const QPointF& point, double time);
    void panEnded(const QPointF& point, double time, bool cancelled);
    void panTouchEnded();
    QPointF releaseVelocity(double endTime) const;
    void startDeceleration(const QPointF& velocity, std::optional<QPointF> target);
    bool decelerationStep(double dt);
    void finishDeceleration();
    void setTracking(bool tracking);
    void applyZoom(qreal scale, const std::optional<QPointF>& anchor);
    void updateIndicators();
    void updateIndicatorFrames();
    void showIndicators(bool show);
    QPointF pagingTarget(const QPointF& velocity) const;

    QPointer<QObject> m_delegateObject;
    ScrollViewDelegate* m_delegate = nullptr;
    bool m_delegateIsObject = false;

    QSizeF m_contentSize;
    EdgeInsets m_contentInset;
    EdgeInsets m_indicatorInsets;
    QPointF m_lastOrigin;
    bool m_scrollEnabled = true;
    bool m_bounces = true;
    bool m_alwaysBounceVertical = false;
    bool m_alwaysBounceHorizontal = false;
    bool m_pagingEnabled = false;
    bool m_directionalLock = false;
    qreal m_decelerationRate = kDecelerationRateNormal;
    bool m_scrollsToTop = true;

    bool m_tracking = false;
    bool m_dragging = false;
    bool m_decelerating = false;
    bool m_lockX = false, m_lockY = false;
    QPointF m_dragStartOffset;
    QPointF m_dragStartPoint;
    struct Sample {
        double time;
        QPointF point;
    };
    QList<Sample> m_samples;

    FrameAnimator m_decelerator;
    QPointF m_velocity;
    QPointF m_position;
    std::optional<QPointF> m_target;
    Tween m_scrollTween;
    Tween m_insetTween;
    bool m_scrollingToTop = false;

    // Wheel scrolling glides toward where the notches add up to.
    FrameAnimator m_wheelGlide;
    QPointF m_wheelTarget;

    bool m_showsVertical = true;
    bool m_showsHorizontal = true;
    ScrollIndicatorStyle m_indicatorStyle = ScrollIndicatorStyle::Default;
    View* m_verticalIndicator = nullptr;
    View* m_horizontalIndicator = nullptr;
    bool m_indicatorsVisible = false;
    bool m_updatingIndicators = false;
    QTimer m_indicatorHide;

    qreal m_zoomScale = 1.0;
    qreal m_minZoom = 1.0;
    qreal m_maxZoom = 1.0;
    bool m_zooming = false;
    Tween m_zoomTween;
};

} // namespace platform
