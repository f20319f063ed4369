/*
 * Shows the banners as a paged strip that seems endless: n banners lie on n + 2 pages, with a copy
 * of the last one in front and a copy of the first one behind. A timer, started and stopped as the
 * view enters and leaves a window, slides to the next page. When a slide or a swipe ends on a
 * copy, the strip jumps to the real page with the same picture. A tap turns the banner's type
 * fields into a screen class and one property, pushes that screen and reports the click.
 */
#include "wall/tab/BNBannerScrollView.h"

#include "core/net/NetLayer.h"
#include "core/session/DataCenter.h"
#include "core/shell/MemberTimeline.h"
#include "core/shell/RemoteImage.h"
#include "core/shell/ScreenRegistry.h"
#include "core/shell/VBUtility.h"
#include "platform/interaction/Animation.h"
#include "platform/interaction/Gestures.h"
#include "platform/screens/NavigationController.h"

#include <QUrl>

using namespace platform;

namespace {

const QString kBannerPlaceholder = QStringLiteral("starShowDefaultBanner@2x.png");

struct Target {
    QString className;
    const char* property = nullptr;
    QVariant value;
};

// Type 1 leads to a web page and type 4 to a screen chosen by dataType. Any other type, a type 1
// without a web address and a type 4 without an id give an empty class name, which the callers
// take as no target.
Target targetFor(const VBBanner& banner)
{
    if (banner.bannertype == 1) {
        if (!VBUtility::isWebAddress(QUrl(banner.clickurl)))
            return {};
        return {QStringLiteral("ActivityPageVC"), "urlString", banner.clickurl};
    }
    const std::optional<qint64> id = banner.clickID();
    if (banner.bannertype != 4 || !id)
        return {};
    switch (banner.dataType) {
    case 5:
        return {QStringLiteral("VBPostDetailVC"), "postID", *id};
    case 4:
        return {QStringLiteral("VBGroupDetailVC"), "groupID", *id};
    case 7:
        return {QStringLiteral("VBExpertHomepageVC"), "groupID", *id};
    case 6:
        return {QStringLiteral("VBHelpOnlineDetailVC"), "postID", *id};
    // A dataType not listed above ends at a member's timeline: type 4 with dataType 9 and id 70
    // gives HisTimeMachineVC with taId 70.
    default:
        return {QStringLiteral("HisTimeMachineVC"), "taId", *id};
    }
}

ViewController* pageFor(const Target& target)
{
    // A member's timeline: the member logged in meets his own.
    if (target.className == QLatin1String("HisTimeMachineVC"))
        return member_timeline::screenFor(target.value);
    ViewController* page = ScreenRegistry::create(target.className);
    if (page)
        ScreenRegistry::set(page, target.property, target.value);
    return page;
}

} // namespace

BNBannerScrollView::BNBannerScrollView(const QRectF&, QWidget* parent) : View(QRectF(0, 0, kWidth, kHeight), parent)
{
    // The default banner shows while the strip is empty or loading.
    const Image fallback = Image::named(kBannerPlaceholder);
    if (!fallback.isNull()) {
        // The pattern is sized in pixels, not points: a scale of 2 fits the picture into 640 x
        // 250, which drawn at that scale fits 320 x 125. A scale of zero or less counts as 1.
        const qreal scale = fallback.scale() > 0 ? fallback.scale() : 1.0;
        const QImage pixels = fallback.pixels().scaled(QSize(int(kWidth * scale), int(kHeight * scale)),
                                                       Qt::KeepAspectRatio, Qt::SmoothTransformation);
        setBackgroundColor(Color::colorWithPatternImage(pixels, scale));
    }
    m_scrollView = new ScrollView(bounds());
    m_scrollView->setPagingEnabled(true);
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    m_scrollView->setDelegate(this);
    addSubview(m_scrollView);
    m_pageControl = new PageControl(QRectF(0, 115, kWidth, 5));
    addSubview(m_pageControl);
}

BNBannerScrollView::~BNBannerScrollView()
{
    stopTimer();
    for (const QPointer<ImageView>& page : std::as_const(m_pages))
        if (page)
            RemoteImage::cancelImageRequestOperation(page);
}

void BNBannerScrollView::setBannerWithArray(const QList<std::shared_ptr<VBBanner>>& banners)
{
    // A slide still running would carry the strip on past the new pages.
    ++m_slides;
    // The raised counter makes the old slide's end callback return early, so stopping the
    // animation here can't move the new strip or its dots.
    Animations::removeAllAnimations(m_scrollView);
    m_bannerArray = banners;
    const int n = int(banners.size());
    m_scrollView->setContentSize(QSizeF((n + 2) * kWidth, kHeight));
    m_pageControl->setNumberOfPages(n);
    for (const QPointer<ImageView>& page : std::as_const(m_pages)) {
        if (!page)
            continue;
        RemoteImage::cancelImageRequestOperation(page);
        page->removeFromSuperview();
        page->deleteLater();
    }
    m_pages.clear();
    if (n > 0) {
        for (int i = 0; i < n + 2; ++i) {
            // With 3 banners the five pages hold 2, 0, 1, 2, 0; with a single banner all three
            // pages hold 0. Banner k's own page is therefore page k + 1.
            const int index = i == 0 ? n - 1 : (i - 1) % n;
            auto* page = new ImageView(QRectF(i * kWidth, 0, kWidth, kHeight));
            page->setUserInteractionEnabled(true);
            page->setTag(index);
            RemoteImage::setImageWithURL(page, QUrl(banners.at(index)->path), Image::named(kBannerPlaceholder));
            new TapGestureRecognizer(page, [this, index](GestureRecognizer*) { buttonPress(index); });
            m_scrollView->addSubview(page);
            m_pages << page;
        }
    }
    // A filled strip stands on banner 0's own page, whatever it showed before.
    m_scrollView->setContentOffset(QPointF(n > 0 ? kWidth : 0, 0));
    m_pageControl->setCurrentPage(0);
    m_currentBannerPage = 0;
}

void BNBannerScrollView::didMoveToWindow()
{
    View::didMoveToWindow();
    if (isInWindow())
        startTimer();
    else
        stopTimer();
}

void BNBannerScrollView::startTimer()
{
    // A second start replaces the running timer, so the strip never turns at double pace.
    stopTimer();
    m_timer = Timer::repeating(this, kTurnMs, [this] { timerAction(); });
}

void BNBannerScrollView::stopTimer()
{
    if (m_timer) {
        m_timer->stop();
        m_timer->deleteLater();
    }
    m_timer = nullptr;
}

void BNBannerScrollView::timerAction()
{
    const int dots = m_pageControl->numberOfPages();
    if (dots == 0)
        return; // nothing to turn
    // Counted from the dots and not from the last slide, so the turn goes on from wherever a swipe
    // left the strip.
    m_currentBannerPage = m_pageControl->currentPage() + 1;
    QPointer<BNBannerScrollView> self(this);
    QPointer<ScrollView> strip(m_scrollView);
    // With 3 banners and the last dot lit, the page is 3 and x is 320 + 960 = 1280, the copy of
    // banner 0 at the end. The callback then jumps to x 320 and page 0, which looks the same.
    const QPointF target(kWidth + kWidth * m_currentBannerPage, 0);
    const quint64 slide = ++m_slides;
    animate(kSlideSeconds, [strip, target] {
        if (strip)
            strip->setContentOffset(target);
    }, [self, slide](bool) {
        // Only the latest slide may settle the strip; a refill or a newer slide has raised the
        // counter meanwhile.
        if (!self || self->m_slides != slide)
            return;
        const int count = self->m_pageControl->numberOfPages();
        if (self->m_currentBannerPage == count) {
            self->m_scrollView->setContentOffset(QPointF(kWidth, 0));
            self->m_currentBannerPage = 0;
        }
        self->m_pageControl->setCurrentPage(self->m_currentBannerPage % (count + 1));
    });
}

void BNBannerScrollView::settleAfterSwipe()
{
    const int n = int(m_bannerArray.size());
    // With 3 banners, x 1280 jumps to 320 and x 0 jumps to 960. Between pages neither test holds,
    // so a drag that ends there is left for the end of the deceleration to settle.
    if (m_scrollView->contentOffset().x() == (n + 1) * kWidth)
        m_scrollView->setContentOffset(QPointF(kWidth, 0));
    if (m_scrollView->contentOffset().x() == 0)
        m_scrollView->setContentOffset(QPointF(n * kWidth, 0));
    // The front copy takes up one page, so one is taken off: x 960 is page 3 and dot 2.
    m_pageControl->setCurrentPage(int(m_scrollView->contentOffset().x() / width()) - 1);
}

void BNBannerScrollView::scrollViewDidEndDragging(ScrollView*, bool)
{
    settleAfterSwipe();
}

void BNBannerScrollView::scrollViewDidEndDecelerating(ScrollView*)
{
    settleAfterSwipe();
}

QString BNBannerScrollView::targetClassFor(const VBBanner& banner)
{
    return targetFor(banner).className;
}

void BNBannerScrollView::buttonPress(int bannerIndex)
{
    // The index was bound to the page when the strip was filled, so it is checked against the
    // banners held now.
    if (bannerIndex < 0 || bannerIndex >= m_bannerArray.size())
        return;
    const VBBanner& banner = *m_bannerArray.at(bannerIndex);
    const Target target = targetFor(banner);
    if (!target.className.isEmpty()) {
        auto* navi = qobject_cast<NavigationController*>(BNPointers::singleton().homeNavi());
        if (ViewController* page = navi ? pageFor(target) : nullptr)
            navi->pushViewController(page, true);
    }
    // The tap is counted even when the banner has no target or no page could be opened.
    NetLayer::countDoClickRequestAction(QStringLiteral("pbgc_banner"), banner.ID);
}
