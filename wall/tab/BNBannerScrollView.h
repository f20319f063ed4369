#pragma once
#include <QList>
#include <QPointer>
#include <memory>

#include "platform/foundation/RunLoop.h"
#include "platform/screens/ScrollView.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ImageView.h"
#include "wall/tab/VBBanner.h"

// The banner strip over the photo wall's lists: one picture per banner,
// turning every 3 s with a 0.7 s slide, wrapping both ways, and opening the
// banner's target on a tap. Always 320 x 125 at (0, 0) of its holder.
class BNBannerScrollView : public platform::View, public platform::ScrollViewDelegate {
    Q_OBJECT
public:
    static constexpr qreal kWidth = 320;
    static constexpr qreal kHeight = 125;
    static constexpr int kTurnMs = 3000;
    static constexpr double kSlideSeconds = 0.7;

    explicit BNBannerScrollView(const QRectF& frame = QRectF(), QWidget* parent = nullptr);
    ~BNBannerScrollView() override;

    // The banners to show (may be empty). A filled strip stands on banner 0.
    void setBannerWithArray(const QList<std::shared_ptr<VBBanner>>& banners);
    QList<std::shared_ptr<VBBanner>> bannerArray() const { return m_bannerArray; }

    platform::ScrollView* scrollView() const { return m_scrollView; }
    platform::PageControl* pageControl() const { return m_pageControl; }
    int currentBannerPage() const { return m_currentBannerPage; }
    bool isTurning() const { return m_timer && m_timer->isActive(); }

    void startTimer();
    void stopTimer();
    void timerAction();
    // Opens the banner on the page of that index and counts the tap.
    void buttonPress(int bannerIndex);
    // The page opened for a banner: its class name, or empty for none.
    static QString targetClassFor(const VBBanner& banner);

    void scrollViewDidEndDragging(platform::ScrollView* scrollView, bool decelerate) override;
    void scrollViewDidEndDecelerating(platform::ScrollView* scrollView) override;

protected:
    void didMoveToWindow() override;

private:
    void settleAfterSwipe();

    QList<std::shared_ptr<VBBanner>> m_bannerArray;
    QList<QPointer<platform::ImageView>> m_pages;
    QPointer<platform::ScrollView> m_scrollView;
    QPointer<platform::PageControl> m_pageControl;
    QPointer<platform::Timer> m_timer;
    int m_currentBannerPage = 0;
    quint64 m_slides = 0; // the latest slide; a refill ends the running one
};
