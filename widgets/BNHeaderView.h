#pragma once
// The pull-down header above a paged list's first row: a small frame
// animation whose pictures tell the member to pull further, to let go, or
// that the list is loading. It decides when a pull has gone far enough and
// asks its delegate (the list) to refresh.

#include <QList>
#include <QPointer>

#include "platform/media/WeakDelegate.h"
#include "platform/ui/View.h"
#include "widgets/BNAnimationView.h"

namespace platform {
class ScrollView;
}

class BNHeaderViewDelegate {
public:
    virtual ~BNHeaderViewDelegate();
    virtual void BNHeaderViewDidTriggerRefreshment() = 0;
};

class BNHeaderView : public platform::View {
    Q_OBJECT
public:
    enum State : qint32 { Critical = 0, Loading = 1, Normal = 2 };
    // Content offsets: at rest under the top bar, and the pull that refreshes
    // (the animation view is then fully in view).
    static constexpr qreal kRestOffset = -64;
    static constexpr qreal kTriggerOffset = -140;
    static constexpr double kInsetDuration = 0.25;

    explicit BNHeaderView(const QRectF& frame, QWidget* parent = nullptr);
    ~BNHeaderView() override;

    BNHeaderViewDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(BNHeaderViewDelegate* delegate) { m_delegate.set(delegate); }

    qint32 state() const { return m_state; }
    // Each state plays its own pictures from their first frame.
    void setState(qint32 state);

    BNAnimationView* animationView() const { return m_animationView; }
    QList<platform::Image> criticalImages() const { return m_criticalImages; }
    QList<platform::Image> loadingImages() const { return m_loadingImages; }
    QList<platform::Image> normalImages() const { return m_normalImages; }

    // Calls from the list, with its table.
    void fatherScrollViewDidScroll(platform::ScrollView* scrollView);
    void fatherScrollViewDidEndDragging(platform::ScrollView* scrollView);
    void fatherScrollViewDidEndRefreshment(platform::ScrollView* scrollView);
    // The scroll view's top inset, in 0.25 s when it shrinks.
    static void setTopInset(platform::ScrollView* scrollView, qreal top);

private:
    platform::WeakDelegate<BNHeaderViewDelegate> m_delegate;
    qint32 m_state = -1;
    QPointer<BNAnimationView> m_animationView;
    QList<platform::Image> m_criticalImages;
    QList<platform::Image> m_loadingImages;
    QList<platform::Image> m_normalImages;
};
