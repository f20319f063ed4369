/*
 * Turns touches into state changes and action calls. A touch handler lets the tracking hook run,
 * updates the highlight through setHighlighted, and then sends events, so a subclass acts first
 * and listeners see the new state. Setters that change a flag end in stateChanged, which asks for
 * layout and redraw. Listeners are kept in one list of entries, each with a mask of event bits,
 * and the controlEvent signal follows after them.
 */
#include "platform/ui/Control.h"

namespace platform {

namespace {
// Slack in points on each side: a 100 by 40 control accepts x from -70 to 170 and y from -70 to
// 110. Moving and lifting must use the same margin, or the highlight would disagree with
// touch-up-inside.
constexpr qreal kTrackingMargin = 70.0;
}

Control::Control(QWidget* parent) : Control(QRectF(), parent) {}

Control::Control(const QRectF& frame, QWidget* parent) : View(frame, parent) {}

void Control::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    // Cleared directly rather than through setHighlighted, so that stateChanged runs once for both
    // changes.
    if (!enabled)
        m_highlighted = false;
    stateChanged();
}

void Control::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    stateChanged();
}

void Control::setHighlighted(bool highlighted)
{
    if (m_highlighted == highlighted)
        return;
    m_highlighted = highlighted;
    stateChanged();
}

// Combines the flags into one mask: disabled and selected give 2 | 4 = 6, and no flag gives 0, the
// normal state.
unsigned Control::state() const
{
    unsigned s = ControlStateNormal;
    if (m_highlighted)
        s |= ControlStateHighlighted;
    if (!m_enabled)
        s |= ControlStateDisabled;
    if (m_selected)
        s |= ControlStateSelected;
    return s;
}

void Control::setContentHorizontalAlignment(ContentHorizontalAlignment a)
{
    m_hAlign = a;
    setNeedsLayout();
}

void Control::setContentVerticalAlignment(ContentVerticalAlignment a)
{
    m_vAlign = a;
    setNeedsLayout();
}

void Control::stateChanged()
{
    setNeedsLayout();
    setNeedsDisplay();
}

int Control::addTarget(QObject* target, const Action& action, unsigned events)
{
    // 0 means nothing was registered; real ids start at 1.
    if (!action || events == 0)
        return 0;
    const int id = m_nextId++;
    // Whether a target was given is stored apart, because the guarded pointer turns null when the
    // target dies and would then look like an entry made without one.
    m_actions.append(Entry{id, target != nullptr, target, action, events});
    return id;
}

void Control::removeTarget(QObject* target, unsigned events)
{
    for (auto it = m_actions.begin(); it != m_actions.end();) {
        // A null target matches all entries, including those that have a target.
        if ((target == nullptr || it->target == target)) {
            // An entry for touch-down and touch-up-inside (0x41) that loses touch-down (0x01)
            // stays with 0x40; it is erased when no bit is left.
            it->events &= ~events;
            if (it->events == 0) {
                it = m_actions.erase(it);
                continue;
            }
        }
        ++it;
    }
}

void Control::removeAction(int id)
{
    m_actions.removeIf([id](const Entry& e) { return e.id == id; });
}

// Counts an entry once however many of its events match, and leaves out entries whose target has
// died, though they remain in the list.
int Control::actionCount(unsigned events) const
{
    int n = 0;
    for (const Entry& e : m_actions)
        if ((e.events & events) && (!e.hasTarget || e.target))
            ++n;
    return n;
}

void Control::sendActionsForControlEvents(unsigned events)
{
    // An action may delete the control. The guard then ends the loop and holds back the signal,
    // while the copied list keeps the running action alive. An action removed during the round
    // still runs from the copy.
    QPointer<Control> self(this);
    // Actions may remove themselves, or the control, while running.
    const QList<Entry> entries = m_actions;
    for (const Entry& e : entries) {
        if (!self)
            return;
        if (!(e.events & events))
            continue;
        if (e.hasTarget && !e.target)
            continue;
        e.action(this);
    }
    if (self)
        Q_EMIT controlEvent(events);
}

View* Control::hitTest(const QPointF& point)
{
    // Returning null before the base search also takes the control's subviews out of reach.
    if (!m_enabled)
        return nullptr;
    return View::hitTest(point);
}

bool Control::beginTracking(Touch*)
{
    return true;
}

bool Control::continueTracking(Touch*)
{
    return true;
}

void Control::endTracking(Touch*) {}

void Control::cancelTracking() {}

void Control::touchesBegan(const TouchSet& touches, const TouchEvent&)
{
    Touch* t = touches.value(0);
    if (!t || !m_enabled)
        return;
    m_touchInside = true;
    m_tracking = beginTracking(t);
    setHighlighted(true);
    QPointer<Control> self(this);
    // A second quick tap sends the repeat event and then the ordinary touch-down as well.
    if (t->tapCount() > 1)
        sendActionsForControlEvents(ControlEventTouchDownRepeat);
    if (self)
        sendActionsForControlEvents(ControlEventTouchDown);
}

void Control::touchesMoved(const TouchSet& touches, const TouchEvent&)
{
    Touch* t = touches.value(0);
    if (!t || !m_enabled)
        return;
    const QPointF p = t->locationInView(this);
    const bool inside = bounds().adjusted(-kTrackingMargin, -kTrackingMargin, kTrackingMargin, kTrackingMargin).contains(p);
    const bool was = m_touchInside;
    m_touchInside = inside;
    setHighlighted(inside);
    // Once continueTracking returns false, neither it nor endTracking is called again for this
    // touch, but highlight and drag events go on.
    if (m_tracking)
        m_tracking = continueTracking(t);
    QPointer<Control> self(this);
    // Crossing the margin sends enter or exit first, then the plain drag event for the new side,
    // so one move can send two events.
    if (inside != was)
        sendActionsForControlEvents(inside ? ControlEventTouchDragEnter : ControlEventTouchDragExit);
    if (self)
        sendActionsForControlEvents(inside ? ControlEventTouchDragInside : ControlEventTouchDragOutside);
}

void Control::touchesEnded(const TouchSet& touches, const TouchEvent&)
{
    Touch* t = touches.value(0);
    if (!t || !m_enabled)
        return;
    const QPointF p = t->locationInView(this);
    // Decided before endTracking, so a hook that moves or resizes the control can't change which
    // touch-up event is sent.
    const bool inside = bounds().adjusted(-kTrackingMargin, -kTrackingMargin, kTrackingMargin, kTrackingMargin).contains(p);
    if (m_tracking)
        endTracking(t);
    m_tracking = false;
    m_touchInside = false;
    setHighlighted(false);
    sendActionsForControlEvents(inside ? ControlEventTouchUpInside : ControlEventTouchUpOutside);
}

// Does not test m_enabled, so a control disabled during a touch still has its flags cleared here.
void Control::touchesCancelled(const TouchSet&, const TouchEvent&)
{
    if (m_tracking)
        cancelTracking();
    m_tracking = false;
    m_touchInside = false;
    setHighlighted(false);
    sendActionsForControlEvents(ControlEventTouchCancel);
}

} // namespace platform
