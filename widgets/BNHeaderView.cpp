#include "widgets/BNHeaderView.h"

#include "platform/screens/ScrollView.h"
#include "widgets/BNAnimationView.h"

using platform::Image;

namespace {

QList<Image> pictures(const char* stem, int count)
{
    QList<Image> out;
    for (int i = 1; i <= count; ++i)
        out << Image::named(QStringLiteral("%1%2@2x.png").arg(QLatin1String(stem)).arg(i));
    return out;
}

// The header is as wide as the phone's screen; the animation sits in its
// middle with its bottom on the header's bottom edge.
constexpr qreal kCenterX = 160;
constexpr QSizeF kAnimationSize(50, 76);


} // namespace

BNHeaderViewDelegate::~BNHeaderViewDelegate() = default;

BNHeaderView::BNHeaderView(const QRectF& frame, QWidget* parent) : platform::View(frame, parent)
{
    auto* animation = new BNAnimationView(QRectF(QPointF(0, 0), kAnimationSize), this);
    animation->setCenter(QPointF(kCenterX, frame.height() - kAnimationSize.height() / 2));
    animation->setAnimationDuration(1.0f);
    m_animationView = animation;
    m_criticalImages = pictures("refreshRelease", 2);
    m_normalImages = pictures("refreshPull", 3);
    m_loadingImages = pictures("refreshLoading", 4);
    setState(Normal);
}

BNHeaderView::~BNHeaderView()
{
    if (m_animationView)
        m_animationView->stopAnimating();
}

void BNHeaderView::setState(qint32 state)
{
    if (state == m_state)
        return;
    m_state = state;
    const QList<Image>* images = state == Normal ? &m_normalImages
        : state == Loading                      ? &m_loadingImages
        : state == Critical                     ? &m_criticalImages
                                                : nullptr;
    if (!images || !m_animationView)
        return;
    // New pictures stop the running ones, so the state starts at its first frame.
    m_animationView->setAnimationImages(*images);
    m_animationView->startAnimating();
}

void BNHeaderView::setTopInset(platform::ScrollView* scrollView, qreal top)
{
    platform::EdgeInsets inset = scrollView->contentInset();
    const bool grows = top > inset.top;
    inset.top = top;
    // A growing inset comes when the content already lies past it (pulled or
    // slid to the loading offset): set at once it looks the same as in steps,
    // and the bounce that is under way then ends on the new edge.
    scrollView->setContentInset(inset, grows ? 0.0 : kInsetDuration);
}

void BNHeaderView::fatherScrollViewDidScroll(platform::ScrollView* scrollView)
{
    if (!scrollView->isDragging() || m_state == Loading)
        return;
    const qreal y = scrollView->contentOffset().y();
    if (m_state == Critical && y > kTriggerOffset && y < kRestOffset)
        setState(Normal);
    else if (m_state == Normal && y < kTriggerOffset)
        setState(Critical);
}

void BNHeaderView::fatherScrollViewDidEndDragging(platform::ScrollView* scrollView)
{
    if (m_state == Loading || scrollView->contentOffset().y() >= kTriggerOffset)
        return;
    setState(Loading);
    setTopInset(scrollView, -kTriggerOffset);
    if (BNHeaderViewDelegate* d = m_delegate.get())
        d->BNHeaderViewDidTriggerRefreshment();
}

void BNHeaderView::fatherScrollViewDidEndRefreshment(platform::ScrollView* scrollView)
{
    setState(Normal);
    setTopInset(scrollView, -kRestOffset);
}
