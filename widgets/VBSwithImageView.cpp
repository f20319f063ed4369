/*
 * Shows a list of pictures in turn with two stacked image views: the front one is seen while the
 * one behind it takes the next picture. One turn goes through switchAction, which loads and zooms,
 * then fadeAndSwap, which fades the front view out, swaps the two pointers and calls switchAction
 * again. m_stop ends this chain at the next switchAction, while m_cycleRunning tells start whether
 * a turn is still under way. Entering and leaving a window drive start and stop.
 */
#include "widgets/VBSwithImageView.h"

#include "core/shell/RemoteImage.h"
#include "core/shell/VBUtility.h"
#include "platform/interaction/Animation.h"

using namespace platform;

namespace {
Image placeholder() { return Image::named(QStringLiteral("starShowDefaultBanner")); }

// A shipped picture's name: no scheme, no host, no folder.
bool isBundleName(const QUrl& url)
{
    return url.isValid() && url.isRelative() && url.host().isEmpty() && !url.path().isEmpty()
        && !url.path().contains(u'/') && !url.path().contains(u'\\') && !url.hasQuery() && !url.hasFragment();
}
} // namespace

VBSwithImageView::VBSwithImageView(const QRectF&, QWidget* parent) : View(QRectF(0, 0, 320, 175), parent)
{
    setClipsToBounds(true);
    // The view added first lies underneath, so it becomes the background.
    for (int i = 0; i < 2; ++i) {
        auto* iv = new ImageView(bounds());
        iv->setContentMode(ContentMode::ScaleAspectFill);
        iv->setClipsToBounds(true);
        iv->setImage(placeholder());
        addSubview(iv);
        (i == 0 ? m_backgroundIV : m_frontIV) = iv;
    }
}

void VBSwithImageView::loadInto(ImageView* view, const QUrl& url)
{
    if (!view)
        return;
    // A load still on its way must not land over what is set now.
    RemoteImage::cancelImageRequestOperation(view);
    if (isBundleName(url)) {
        const Image picture = Image::named(url.path());
        view->setImage(picture.isNull() ? placeholder() : picture);
        return;
    }
    if (VBUtility::isWebAddress(url)) {
        RemoteImage::setImageWithURL(view, url, placeholder());
        return;
    }
    view->setImage(placeholder());
}

void VBSwithImageView::setImageURLs(const QList<QUrl>& urls)
{
    m_imageURLs = urls;
    // An empty list leaves the front picture as it is; the cycle ends at its next switchAction.
    if (!urls.isEmpty())
        loadInto(m_frontIV, urls.first());
    m_nextImageIndex = 1;
}

void VBSwithImageView::statusRecover()
{
    for (ImageView* iv : {m_frontIV.data(), m_backgroundIV.data()}) {
        if (iv) {
            iv->setTransform(QTransform());
            iv->setAlpha(1);
        }
    }
}

void VBSwithImageView::switchAction()
{
    if (m_stop || m_imageURLs.isEmpty() || !m_frontIV || !m_backgroundIV) {
        m_cycleRunning = false;
        return;
    }
    m_isAnimating = true;
    m_cycleRunning = true;
    const int count = int(m_imageURLs.size());
    if (m_nextImageIndex < count) {
        loadInto(m_backgroundIV, m_imageURLs.at(m_nextImageIndex));
        // With three pictures the index runs 1, 2, 0, 1. The load comes before statusRecover,
        // while the view that has just faded out is still transparent.
        m_nextImageIndex = (m_nextImageIndex + 1) % count;
    }
    statusRecover();
    QPointer<VBSwithImageView> self(this);
    QPointer<ImageView> front = m_frontIV;
    animate(
        kZoomSeconds, 0, AnimationCurve::EaseInOut,
        [front] {
            if (front)
                front->setTransform(QTransform::fromScale(1.5, 1.5));
        },
        [self](bool) {
            if (self)
                self->fadeAndSwap();
        });
}

void VBSwithImageView::fadeAndSwap()
{
    QPointer<VBSwithImageView> self(this);
    QPointer<ImageView> front = m_frontIV;
    animate(
        kFadeSeconds, 0, AnimationCurve::EaseInOut,
        [front] {
            if (front)
                front->setAlpha(0);
        },
        [self](bool) {
            if (!self)
                return;
            // The swap and the raise come before the next switchAction: its statusRecover makes
            // the faded view opaque again, and by then it must lie below the new front.
            std::swap(self->m_frontIV, self->m_backgroundIV);
            if (self->m_frontIV)
                self->bringSubviewToFront(self->m_frontIV);
            self->m_cycleRunning = false;
            // Animations that end at once would turn the cycle without a
            // pause, asking for a picture on every turn: it rests instead.
            if (!Animations::completesImmediately())
                self->switchAction();
        });
}

void VBSwithImageView::start()
{
    m_stop = false;
    if (m_cycleRunning) {
        // The stopped cycle's swap is still to come; it goes on from there.
        m_isAnimating = true;
        return;
    }
    switchAction();
}

void VBSwithImageView::stop()
{
    // Set before the animations are removed, so that a completion running from here on finds it
    // set and switchAction begins no further turn.
    m_stop = true;
    for (ImageView* iv : {m_frontIV.data(), m_backgroundIV.data()})
        if (iv)
            Animations::removeAllAnimations(iv);
    statusRecover();
    m_isAnimating = false;
}

void VBSwithImageView::willMoveToWindow(bool entering)
{
    View::willMoveToWindow(entering);
    if (entering && m_canStart) {
        // Only leaving the window during a running show sets m_canStart again, so a show halted by
        // a call to stop inside the window stays still at the next entry.
        m_canStart = false;
        start();
    } else if (!entering && m_isAnimating) {
        stop();
        m_canStart = true;
    }
}
