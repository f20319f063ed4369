#pragma once
#include <functional>

#include "platform/ui/View.h"

namespace platform {

enum ControlEvent : unsigned {
    ControlEventTouchDown = 1u << 0,
    ControlEventTouchDownRepeat = 1u << 1,
    ControlEventTouchDragInside = 1u << 2,
    ControlEventTouchDragOutside = 1u << 3,
    ControlEventTouchDragEnter = 1u << 4,
    ControlEventTouchDragExit = 1u << 5,
    ControlEventTouchUpInside = 1u << 6,
    ControlEventTouchUpOutside = 1u << 7,
    ControlEventTouchCancel = 1u << 8,
    ControlEventValueChanged = 1u << 12,
    ControlEventEditingDidBegin = 1u << 16,
    ControlEventEditingChanged = 1u << 17,
    ControlEventEditingDidEnd = 1u << 18,
    ControlEventEditingDidEndOnExit = 1u << 19,
    ControlEventAllTouchEvents = 0x0FFFu,
    ControlEventAllEvents = 0xFFFFFFFFu,
};

enum ControlState : unsigned {
    ControlStateNormal = 0,
    ControlStateHighlighted = 1u << 0,
    ControlStateDisabled = 1u << 1,
    ControlStateSelected = 1u << 2,
};

enum class ContentHorizontalAlignment { Center, Left, Right, Fill };
enum class ContentVerticalAlignment { Center, Top, Bottom, Fill };

// The control base: enabled, selected and highlighted states and
// target-action for touch and value events. A touch tracks the control:
// highlighted while the finger is within 70 points of it, touch-up-inside
// when lifted there. A disabled control lets touches pass to what is below.
class Control : public View {
    Q_OBJECT
public:
    using Action = std::function<void(Control* sender)>;

    explicit Control(QWidget* parent = nullptr);
    explicit Control(const QRectF& frame, QWidget* parent = nullptr);

    bool isEnabled() const { return m_enabled; }
    virtual void setEnabled(bool enabled);
    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return m_highlighted; }
    virtual void setHighlighted(bool highlighted);
    unsigned state() const;
    bool isTracking() const { return m_tracking; }
    bool isTouchInside() const { return m_touchInside; }
    ContentHorizontalAlignment contentHorizontalAlignment() const { return m_hAlign; }
    void setContentHorizontalAlignment(ContentHorizontalAlignment a);
    ContentVerticalAlignment contentVerticalAlignment() const { return m_vAlign; }
    void setContentVerticalAlignment(ContentVerticalAlignment a);

    // Calls `action` for the events while `target` lives (nullptr: while
    // the control lives). Returns an id for removeAction.
    int addTarget(QObject* target, const Action& action, unsigned events);
    int addAction(unsigned events, const Action& action) { return addTarget(nullptr, action, events); }
    void removeTarget(QObject* target, unsigned events = ControlEventAllEvents);
    void removeAction(int id);
    void sendActionsForControlEvents(unsigned events);
    // Number of actions registered for any of the events.
    int actionCount(unsigned events) const;

    View* hitTest(const QPointF& point) override;

Q_SIGNALS:
    void controlEvent(unsigned events);

protected:
    void touchesBegan(const TouchSet& touches, const TouchEvent& event) override;
    void touchesMoved(const TouchSet& touches, const TouchEvent& event) override;
    void touchesEnded(const TouchSet& touches, const TouchEvent& event) override;
    void touchesCancelled(const TouchSet& touches, const TouchEvent& event) override;
    // Hooks for subclasses that track touches themselves; return false from
    // beginTracking to ignore the touch.
    virtual bool beginTracking(Touch* touch);
    virtual bool continueTracking(Touch* touch);
    virtual void endTracking(Touch* touch);
    virtual void cancelTracking();
    // Called after any state changed, to redraw.
    virtual void stateChanged();

private:
    struct Entry {
        int id;
        bool hasTarget;
        QPointer<QObject> target;
        Action action;
        unsigned events;
    };
    QList<Entry> m_actions;
    int m_nextId = 1;
    bool m_enabled = true;
    bool m_selected = false;
    bool m_highlighted = false;
    bool m_tracking = false;
    bool m_touchInside = false;
    ContentHorizontalAlignment m_hAlign = ContentHorizontalAlignment::Center;
    ContentVerticalAlignment m_vAlign = ContentVerticalAlignment::Center;
};

} // namespace platform
