/*
 * Animates a temporary picture view between a reference picture and the full-size one, while the
 * real screens are swapped around it. animateTransition picks the direction; both ways compute a
 * start and an end rectangle in the container's coordinates, move the temporary view between them,
 * then remove it and complete the transition. The animation callbacks run later, so they hold the
 * views weakly and touch the context only while the presenting screen lives.
 */
#include "wall/detail/CollectZoomAnimationController.h"

#include "core/shell/ImageCategory.h"
#include "platform/interaction/Animation.h"
#include "platform/screens/Window.h"

using namespace platform;

namespace {

// Aspect fill with clipping lets one view match both ends: it crops like a thumbnail in a small
// frame and shows the whole picture once its frame has the picture's proportions.
ImageView* transitionImageView(const Image& image, const QRectF& frame)
{
    auto* view = new ImageView(image);
    view->setContentMode(ContentMode::ScaleAspectFill);
    view->setClipsToBounds(true);
    view->setFrame(frame);
    return view;
}

// The picture fitted into a box; the whole box when there is no picture.
QRectF fittedRect(const Image& image, const QSizeF& box)
{
    // Empty sizes are sorted out first, so no ratio is taken from a zero side.
    if (image.isNull() || image.width() <= 0 || image.height() <= 0 || box.isEmpty())
        return QRectF(QPointF(), box);
    return BrindleAdd::fit_aspectFitRectForSize(image, box);
}

// The presented screen's picture view, found by the name CollectVC gives it.
ImageView* presentedImageView(ViewController* screen)
{
    if (!screen)
        return nullptr;
    // A screen without this property yields an invalid variant and so null; the zoom-out then runs
    // without a picture, from a zero rectangle.
    return qobject_cast<ImageView*>(screen->property("imageView").value<QObject*>());
}

} // namespace

CollectZoomAnimationController::CollectZoomAnimationController(ImageView* referenceImageView)
    : m_referenceImageView(referenceImageView)
{
}

double CollectZoomAnimationController::transitionDuration(TransitionContext& context)
{
    return context.isPresenting() ? kZoomInDuration : kZoomOutDuration;
}

void CollectZoomAnimationController::animateTransition(TransitionContext& context)
{
    if (context.isPresenting())
        animateZoomInTransition(context);
    else
        animateZoomOutTransition(context);
}

QRectF CollectZoomAnimationController::referenceRectInView(const View* container) const
{
    if (!m_referenceImageView || !container)
        return QRectF();
    return m_referenceImageView->convertRectToView(m_referenceImageView->bounds(), container);
}

QRectF CollectZoomAnimationController::zoomOutEndRect(const QRectF& reference, bool statusBarHidden,
                                                      bool toPrefersHidden)
{
    // A reference at y 100 ends at 120 in this one case; every other combination leaves it at 100.
    if (statusBarHidden && !toPrefersHidden)
        return reference.translated(0, kStatusBarShift);
    return reference;
}

void CollectZoomAnimationController::animateZoomInTransition(TransitionContext& context)
{
    View* container = context.containerView();
    View* fromView = context.fromView();
    View* toView = context.toView();
    ViewController* to = context.toViewController();
    const QRectF final = context.finalFrameForViewController(to);
    // The full-size view joins the container only once the picture has grown.
    toView->setFrame(final);
    toView->removeFromSuperview();

    const Image image = m_referenceImageView ? m_referenceImageView->image() : Image();
    ImageView* moving = transitionImageView(image, referenceRectInView(container));
    container->addSubview(moving);
    // Measured from the origin of the box, so it meets the full-size picture when the final frame
    // starts at the container's origin.
    const QRectF target = fittedRect(image, final.size());

    QPointer<View> fromGuard(fromView);
    QPointer<View> toGuard(toView);
    QPointer<View> containerGuard(container);
    QPointer<ImageView> movingGuard(moving);
    // The context lives with the presenting screen.
    QPointer<ViewController> owner(context.fromViewController());
    // A plain pointer, because the context is not guarded itself; the completion checks `owner`
    // before using it.
    TransitionContext* ctx = &context;
    animateWithSpring(
        transitionDuration(context), 0, kSpringDamping, 0,
        [fromGuard, movingGuard, target] {
            if (fromGuard)
                fromGuard->setAlpha(0);
            if (movingGuard)
                movingGuard->setFrame(target);
        },
        [fromGuard, toGuard, containerGuard, movingGuard, owner, ctx](bool) {
            // The fade belonged to the zoom only, so the presenting view gets its opacity back
            // here.
            if (fromGuard)
                fromGuard->setAlpha(1);
            if (movingGuard) {
                movingGuard->removeFromSuperview();
                movingGuard->deleteLater();
            }
            if (containerGuard && toGuard)
                containerGuard->addSubview(toGuard);
            // Reports success whatever the animation's own flag says, so an interrupted zoom still
            // finishes the transition.
            if (owner)
                ctx->completeTransition(true);
        });
}

void CollectZoomAnimationController::animateZoomOutTransition(TransitionContext& context)
{
    View* container = context.containerView();
    View* fromView = context.fromView();
    View* toView = context.toView();
    ViewController* to = context.toViewController();

    toView->setFrame(context.finalFrameForViewController(to));
    toView->setAlpha(0);
    container->addSubview(toView);
    // Kept at the back, so the screen fades in underneath the moving picture.
    container->sendSubviewToBack(toView);

    ImageView* picture = presentedImageView(context.fromViewController());
    const Image image = picture ? picture->image() : Image();
    // Starts from the fitted part of the picture view, not its whole bounds: with aspect fill the
    // whole bounds would crop the picture and make it jump on the first frame.
    const QRectF start =
        picture ? picture->convertRectToView(fittedRect(image, picture->bounds().size()), container) : QRectF();
    bool statusBarHidden = false;
    // Outside a Window the status bar counts as shown, and the end is not shifted.
    if (auto* window = qobject_cast<Window*>(container->renderRoot()))
        statusBarHidden = window->statusBar() && window->statusBar()->isHidden();
    const QRectF end = zoomOutEndRect(referenceRectInView(container), statusBarHidden,
                                      to && to->prefersStatusBarHidden());

    ImageView* moving = transitionImageView(image, start);
    container->addSubview(moving);
    // Must come after `start` is computed, since converting the rectangle needs the picture view
    // and the container in one view tree.
    fromView->removeFromSuperview();

    QPointer<View> toGuard(toView);
    QPointer<ImageView> movingGuard(moving);
    // The context lives with the screen returned to, the presenter.
    QPointer<ViewController> owner(to);
    TransitionContext* ctx = &context;
    animate(
        transitionDuration(context),
        [toGuard, movingGuard, end] {
            if (toGuard)
                toGuard->setAlpha(1);
            if (movingGuard)
                movingGuard->setFrame(end);
        },
        [movingGuard, owner, ctx](bool) {
            if (movingGuard) {
                movingGuard->removeFromSuperview();
                movingGuard->deleteLater();
            }
            if (owner)
                ctx->completeTransition(true);
        });
}
