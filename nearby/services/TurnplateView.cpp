/*
 * Builds a wheel of kind buttons around a turning pointer and a round centre window, and runs the
 * turn that follows a tap. buttonDown starts two animations of equal length, the pointer's
 * rotation and the roll of the two centre pictures, and the roll's completion reports the kind to
 * the delegate. m_animating spans that time and keeps a second turn from starting. Button tags,
 * picture numbers and angles all derive from the same kind index.
 */
#include "nearby/services/TurnplateView.h"

#include "nearby/services/ServiceKinds.h"
#include "platform/interaction/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"

#include <QtMath>

using namespace platform;

namespace {

constexpr qreal kPointerSide = 160;
constexpr qreal kDiskSide = 285;
constexpr qreal kWindowSide = 100;
constexpr qreal kButtonSide = 44;
constexpr qreal kRestingAlpha = 0.6;
const QString kTurnKey = QStringLiteral("turn");

ImageView* centreImageView(qreal y)
{
    auto* iv = new ImageView;
    iv->setFrame(QRectF(0, y, kWindowSide, kWindowSide));
    iv->setCornerRadius(kWindowSide / 2);
    iv->setClipsToBounds(true);
    iv->setContentMode(ContentMode::Center);
    return iv;
}

} // namespace

TurnplateView::TurnplateView(const QRectF& frame, QWidget* parent) : View(frame, parent)
{
    const QPointF middle(frame.width() / 2, frame.height() / 2);

    auto* disk = new ImageView(Image::named(QStringLiteral("turnplate_baseDisk")));
    // The frame gives the size and the centre then places it; the other order would lose the
    // position.
    disk->setFrame(QRectF(0, 0, kDiskSide, kDiskSide));
    disk->setCenter(middle);
    addSubview(disk);

    m_pointerView = new ImageView(Image::named(QStringLiteral("turnplate_point.png")));
    m_pointerView->setFrame(QRectF(0, 0, kPointerSide, kPointerSide));
    m_pointerView->setCenter(middle);
    addSubview(m_pointerView);

    // The centre window: the kind's picture rolls in from below.
    auto* window = new View(QRectF(0, 0, kWindowSide, kWindowSide));
    window->setCenter(middle);
    window->setCornerRadius(kWindowSide / 2);
    window->setClipsToBounds(true);
    addSubview(window);
    m_upImageView = centreImageView(0);
    m_upImageView->setImage(Image::named(service_kinds::centrePicture(0)));
    window->addSubview(m_upImageView);
    m_downImageView = centreImageView(kWindowSide);
    window->addSubview(m_downImageView);

    // Kind 0 at the top, the rest clockwise in 30-degree steps.
    for (int i = 0; i < kKinds; ++i) {
        // The quarter turn puts kind 0 at the top: its cosine is 0 and its sine 1, so it sits 110
        // points above the middle. Kind 3 has a = 180 degrees and sits 110 points to the right.
        const double a = i * M_PI / 6 + M_PI / 2;
        auto* b = new Button(ButtonType::Custom);
        b->setFrame(QRectF(0, 0, kButtonSide, kButtonSide));
        b->setCenter(QPointF(middle.x() - kRadius * std::cos(a), middle.y() - kRadius * std::sin(a)));
        b->setTag(kFirstTag + i);
        b->setImage(Image::named(service_kinds::buttonPicture(i)), ControlStateNormal);
        b->addTarget(this, [this, b](Control*) { buttonDown(b); }, ControlEventTouchUpInside);
        addSubview(b);
        m_buttons << b;
    }
    chooseButton(0);
}

double TurnplateView::getAngleWithTag(int tag)
{
    const int i = tag - kFirstTag;
    // Angles run from -150 to 180 degrees: tag 106 gives 180, tag 107 gives (107 - 112) * 30 =
    // -150 and tag 111 gives -30.
    const int degrees = i < 7 ? i * 30 : (tag - 112) * 30;
    return degrees * M_PI / 180.0;
}

void TurnplateView::chooseButton(int index)
{
    for (int i = 0; i < m_buttons.size(); ++i) {
        m_buttons[i]->setSelected(i == index);
        m_buttons[i]->setAlpha(i == index ? 1.0 : kRestingAlpha);
    }
}

void TurnplateView::resetView()
{
    m_upImageView->setImage(Image::named(service_kinds::centrePicture(0)));
    // The running turn is taken off first, so that it can't play over the upright pointer.
    Animations::removeLayerAnimation(m_pointerView, kTurnKey);
    m_pointerView->setTransform(QTransform());
    m_pointerAngle = 0;
    chooseButton(0);
}

void TurnplateView::buttonDown(Button* button)
{
    if (!button)
        return;
    const int tag = button->tag();
    const int index = tag - kFirstTag;
    if (index < 0 || index >= kKinds)
        return;
    // Only reports: the pointer, centre picture and chosen button stay as they are, and resetView
    // is what puts them back.
    if (index == 0) {
        // "不限" needs no turn, even in the middle of one.
        if (m_delegate)
            m_delegate->turnplateViewAtIndex(this, 0);
        return;
    }
    if (m_animating)
        return;
    chooseButton(index);
    m_animating = true;
    m_downImageView->setImage(Image::named(service_kinds::centrePicture(index)));

    // The old angle is kept for the animation's start. The transform takes the end angle at once,
    // so the pointer already stands there when the animation is over.
    const double from = m_pointerAngle;
    m_pointerAngle = getAngleWithTag(tag);
    m_pointerView->setTransform(QTransform().rotateRadians(m_pointerAngle));
    LayerAnimation turn;
    turn.property = LayerAnimation::Property::RotationZ;
    turn.from = from;
    turn.to = m_pointerAngle;
    turn.duration = kTurnSeconds;
    turn.curve = AnimationCurve::EaseInOut;
    Animations::addLayerAnimation(m_pointerView, kTurnKey, turn);

    // The view may be gone before the second has passed; the guarded pointer then reads null and
    // the completion does nothing.
    QPointer<TurnplateView> self(this);
    animate(
        kTurnSeconds,
        [this] {
            m_upImageView->setY(-kWindowSide);
            m_downImageView->setY(0);
        },
        [self, index](bool) {
            if (!self)
                return;
            self->m_animating = false;
            // The upper view takes over the picture that rolled in and returns to the window,
            // while the lower goes back below it. The window looks the same, and the next roll can
            // start.
            self->m_upImageView->setImage(self->m_downImageView->image());
            self->m_upImageView->setY(0);
            self->m_downImageView->setY(kWindowSide);
            // Reported last, when the views are back in place and isAnimating() is false again.
            if (self->m_delegate)
                self->m_delegate->turnplateViewAtIndex(self, index);
        });
}
