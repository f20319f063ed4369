#include "app/VBDoorOpenningView.h"

#include <QtMath>

#include "app/PushNotificationModule.h"
#include "core/session/DataCenter.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/interaction/Animation.h"

using namespace platform;

QTransform VBDoorOpenningView::openDoorTransform(qreal doorWidth)
{
    // About the door's centre: move the left edge to the origin, turn about
    // the y axis, move back, then look at it from 1/0.002 = 500 points:
    // x' = ((x + h) cos - h) / w, y' = y / w, w = 1 + 0.002 (x + h) sin.
    const qreal h = doorWidth / 2;
    const qreal c = std::cos(kDoorAngle), s = std::sin(kDoorAngle);
    const qreal k = -kPerspective * s;
    return QTransform(c, 0, k, 0, 1, 0, h * c - h, 0, 1 + k * h);
}

void VBDoorOpenningView::ensureLoaded()
{
    if (m_loaded)
        return;
    applyNibLayout(layoutName(), this);
    awakeFromLayout();
}

void VBDoorOpenningView::awakeFromLayout()
{
    m_loaded = true;
    m_animationView = outlet<View>("animationView");
    m_lightView = outlet<View>("lightView");
    // Without its layout the splash still runs its course over an empty view.
    if (!m_animationView) {
        m_animationView = new View(QRectF(15, 22, kDoorWidth, 546));
        addSubview(m_animationView);
    }
    if (!m_lightView) {
        m_lightView = new View(m_animationView->frame());
        m_lightView->setAlpha(0);
        insertSubviewBelow(m_lightView, m_animationView);
    }
    setUserInteractionEnabled(true);
}

void VBDoorOpenningView::willMoveToSuperview(View* newSuperview)
{
    BNNibView::willMoveToSuperview(newSuperview);
    if (!superview() && newSuperview && !m_started) {
        m_started = true;
        ensureLoaded();
        setFrame(newSuperview->bounds());
        layoutIfNeeded();
        openDoor();
    }
}

void VBDoorOpenningView::openDoor()
{
    ensureLoaded();
    qreal screenHeight = DataCenter::screenSize().height();
    if (screenHeight <= 0)
        screenHeight = height();
    auto* door = new View(QRectF(0, 0, kDoorWidth, screenHeight - 22));
    door->setLayerContents(Image::named(QStringLiteral("door.png")));
    door->setBackgroundColor(Color::clearColor());
    door->setUserInteractionEnabled(false);
    m_animationView->addSubview(door);
    m_animationLayer = door;
    beginAnimation();
}

void VBDoorOpenningView::beginAnimation()
{
    QPointer<VBDoorOpenningView> self(this);
    QPointer<View> door(m_animationLayer);
    // The door's turn: linear, and it stays open.
    if (door) {
        const QTransform open = openDoorTransform(door->width());
        animate(kDoorDuration, 0, AnimationCurve::Linear, [door, open] { door->setTransform(open); });
    }
    QPointer<View> light(m_lightView);
    animate(kDoorDuration, [light] {
        if (light)
            light->setAlpha(0.8);
    }, [self](bool) {
        if (self)
            self->doorOpened();
    });
}

void VBDoorOpenningView::doorOpened()
{
    DataCenter::singleton().setIsOpenningDoor(false);
    PushNotificationModule::remoteNoteResponse();
    QPointer<VBDoorOpenningView> self(this);
    animate(kFadeDuration, [self] {
        if (self)
            self->setAlpha(0);
    }, [self](bool) {
        // A splash destroyed from outside (its window gone) reports nothing.
        if (!self)
            return;
        NotificationCenter::defaultCenter().post(kNoteDoorOpened);
        self->removeFromSuperview();
        self->deleteLater();
    });
}
