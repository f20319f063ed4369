#include "widgets/BNFooterView.h"

#include "platform/interaction/Animation.h"
#include "platform/screens/ScrollView.h"
#include "widgets/BNAnimationView.h"
#include "widgets/BNPullTableView.h"

using platform::Animations;
using platform::Image;
using platform::LayerAnimation;

namespace {

// The dog runs across the whole width of the phone's screen.
constexpr qreal kRunWidth = 320;
constexpr QSizeF kDogSize(53, 41);
// How far past the end of the content the visible bottom must lie.
constexpr qreal kEndSlack = 3;

} // namespace

BNFooterViewDelegate::~BNFooterViewDelegate() = default;

BNFooterView::BNFooterView(const QRectF& frame, QWidget* parent) : platform::View(frame, parent)
{
    auto* dog = new BNAnimationView(QRectF(QPointF(0, 0), kDogSize), this);
    dog->setCenter(QPointF(-160, 21));  // out of sight until it runs
    dog->setAnimationDuration(0.8f);
    QList<Image> frames;
    for (int i = 1; i <= 8; ++i)
        frames << Image::named(QStringLiteral("dog_moving_left_%1.png").arg(i));
    dog->setAnimationImages(frames);
    dog->setHidden(true);
    m_dog = dog;
}

BNFooterView::~BNFooterView()
{
    if (m_dog)
        Animations::removeAllLayerAnimations(m_dog);
}

void BNFooterView::footerFrameReset()
{
    View* table = superview();
    if (!table)
        return;
    const qreal visibleHeight = table->bounds().height();
    qreal top = visibleHeight;
    if (auto* scroll = qobject_cast<platform::ScrollView*>(table))
        top = qMax(scroll->contentSize().height(), visibleHeight);
    setFrame(QRectF(0, top, table->frame().width(), table->bounds().height()));
}

void BNFooterView::fatherScrollViewDidScroll(platform::ScrollView* scrollView)
{
    const qreal contentHeight = scrollView->contentSize().height();
    const qreal visibleBottom = scrollView->contentOffset().y() + scrollView->frame().height();
    if (contentHeight + kEndSlack < visibleBottom && contentHeight > 0) {
        startDogRunning();
        if (BNFooterViewDelegate* d = m_delegate.get())
            d->BNFooterViewDidTriggerNextPageLoading();
    }
}

void BNFooterView::fatherScrollViewDidEndDragging(platform::ScrollView*) {}

void BNFooterView::fatherScrollViewDidEndNextPageLoading(platform::ScrollView*) { stopDogRunning(); }

void BNFooterView::startDogRunning()
{
    if (m_isDogRunning || !m_dog)
        return;
    // No dog for a list that has all its pages, or that does not page.
    if (auto* list = dynamic_cast<BNPullTableView*>(m_delegate.get());
        list && (list->isAllDataGotten() || !list->isPaging()))
        return;
    m_isDogRunning = true;
    m_dog->setHidden(false);
    if (!m_dog->isAnimating())
        m_dog->startAnimating();
    run(Left);
}

void BNFooterView::stopDogRunning()
{
    if (!m_isDogRunning)
        return;
    m_isDogRunning = false;
    if (m_dog) {
        m_dog->setHidden(true);
        m_dog->stopAnimating();
        Animations::removeAllLayerAnimations(m_dog);
    }
}

void BNFooterView::run(Direction direction)
{
    if (!m_dog)
        return;
    // The pictures face left; a half turn about the vertical axis mirrors them.
    m_dog->setTransform(direction == Left ? QTransform() : QTransform::fromScale(-1, 1));
    m_direct = direction;
    const qreal w = m_dog->bounds().width();
    const qreal h = m_dog->bounds().height();
    const QPointF rightEnd(kRunWidth - w / 2, h / 2);
    const QPointF leftEnd(w / 2, h / 2);
    LayerAnimation anim;
    anim.property = LayerAnimation::Property::Position;
    anim.fromPoint = direction == Left ? rightEnd : leftEnd;
    anim.toPoint = direction == Left ? leftEnd : rightEnd;
    anim.duration = kRunDuration;
    anim.curve = platform::AnimationCurve::Linear;
    QPointer<BNFooterView> self(this);
    anim.onStop = [self](bool finished) {
        if (self)
            self->runDidStop(finished);
    };
    Animations::addLayerAnimation(m_dog, direction == Left ? kAnimLeft : kAnimRight, anim);
}

void BNFooterView::runDidStop(bool finished)
{
    // A removed run (the dog was stopped) does not turn round.
    if (!finished || !m_isDogRunning)
        return;
    // Runs that end at once would turn the dog round for ever.
    if (Animations::completesImmediately())
        return;
    run(m_direct == Right ? Left : Right);
}

void BNFooterView::didMoveToWindow()
{
    platform::View::didMoveToWindow();
    if (!isInWindow())
        stopDogRunning();
}
