/*
 * Draws a picture centred on each active touch of the touched window. While showing is on, the
 * shared object is registered as a touch observer, which the router calls before the touched view
 * gets the event. A touch's start adds a marker to the root view, its moves shift that marker, and
 * its end or cancel removes it, matched through a hash keyed by touch identifier.
 */
#include "platform/ui/TouchMarker.h"

namespace platform {

TouchMarkerView::TouchMarkerView(const QPointF& point, qreal, const Image& image, QWidget* parent)
    : ImageView(QRectF(point.x() - kWidth / 2, point.y() - kHeight / 2, kWidth, kHeight), parent)
{
    setImage(image);
    // Hit testing skips the marker, so the next press at this spot reaches the view beneath.
    setUserInteractionEnabled(false);
}

TouchMarkerView::TouchMarkerView(const Image& image, QWidget* parent) : TouchMarkerView(QPointF(-100, -100), 0, image, parent)
{
}

void TouchMarkerView::moveTo(const QPointF& point)
{
    // A point at (200, 300) gives a frame at (165, 250), 70 by 100.
    setFrame(QRectF(point.x() - kWidth / 2, point.y() - kHeight / 2, kWidth, kHeight));
}

TouchMarkers::TouchMarkers(QObject* parent) : QObject(parent) {}

TouchMarkers::~TouchMarkers()
{
    View::removeTouchObserver(this);
    // Entries are guarded pointers: a marker already deleted along with its root view reads as
    // null and is skipped.
    for (const auto& m : std::as_const(m_markers))
        if (m)
            m->deleteLater();
}

TouchMarkers& TouchMarkers::shared()
{
    static TouchMarkers* instance = new TouchMarkers(qApp);
    return *instance;
}

void TouchMarkers::setAlwaysShow(bool always)
{
    m_always = always;
    if (always) {
        // Registering twice has no effect, so repeated calls with true are harmless.
        View::addTouchObserver(this);
    } else {
        View::removeTouchObserver(this);
        for (const auto& m : std::as_const(m_markers))
            if (m)
                m->deleteLater();
        m_markers.clear();
    }
}

QList<TouchMarkerView*> TouchMarkers::markers() const
{
    QList<TouchMarkerView*> out;
    for (const auto& m : m_markers)
        if (m)
            out << m.data();
    return out;
}

void TouchMarkers::touchEvent(TouchPhase phase, const TouchSet& touches, const TouchEvent&)
{
    if (!m_always)
        return;
    for (Touch* t : touches) {
        View* root = t->root();
        if (!root)
            continue;
        const QPointF p = t->locationInView(root);
        switch (phase) {
        case TouchPhase::Began: {
            auto* marker = new TouchMarkerView(p, 0, m_image);
            root->addSubview(marker);
            m_markers.insert(t->identifier(), marker);
            break;
        }
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            if (auto m = m_markers.value(t->identifier())) {
                m->moveTo(p);
                m->superview() ? m->superview()->bringSubviewToFront(m) : void();
            }
            break;
        case TouchPhase::Ended:
        case TouchPhase::Cancelled:
            // Taking the entry out frees the identifier, which for the mouse is 0 on every press.
            if (auto m = m_markers.take(t->identifier())) {
                m->removeFromSuperview();
                // Once out of its superview the marker has no parent left to delete it.
                m->deleteLater();
            }
            break;
        }
    }
}

} // namespace platform
