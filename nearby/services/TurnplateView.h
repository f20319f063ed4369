#pragma once
#include <QList>
#include <QPointer>

#include "platform/ui/View.h"

namespace platform {
class Button;
class ImageView;
} // namespace platform

class TurnplateView;

class TurnplateViewDelegate {
public:
    virtual ~TurnplateViewDelegate() = default;
    // index: the chosen kind, 0 ("不限") to 11.
    virtual void turnplateViewAtIndex(TurnplateView* view, int index) = 0;
};

// The wheel of the twelve service kinds: a tap turns the pointer to the kind
// (the shorter way) while the centre picture rolls over to the kind's, and
// reports the kind when the turn is over. "不限" reports at once.
class TurnplateView : public platform::View {
    Q_OBJECT
public:
    static constexpr int kFirstTag = 100;
    static constexpr int kKinds = 12;
    static constexpr qreal kRadius = 110;
    static constexpr double kTurnSeconds = 1.0;

    explicit TurnplateView(const QRectF& frame, QWidget* parent = nullptr);

    void setDelegate(TurnplateViewDelegate* delegate) { m_delegate = delegate; }
    TurnplateViewDelegate* delegate() const { return m_delegate; }

    // The pointer's angle in radians for a kind button's tag: clockwise up to
    // kind 6, anticlockwise from kind 7 on.
    static double getAngleWithTag(int tag);
    // Back to "不限": first centre picture, pointer upright, first button chosen.
    void resetView();
    // A kind button's action.
    void buttonDown(platform::Button* button);

    bool isAnimating() const { return m_animating; }
    platform::ImageView* upImageView() const { return m_upImageView; }
    platform::ImageView* downImageView() const { return m_downImageView; }
    platform::ImageView* pointerView() const { return m_pointerView; }
    platform::Button* kindButton(int index) const { return m_buttons.value(index); }
    // The pointer's angle as it will stand when the turn is over.
    double pointerAngle() const { return m_pointerAngle; }

private:
    void chooseButton(int index);

    TurnplateViewDelegate* m_delegate = nullptr;
    QPointer<platform::ImageView> m_upImageView;
    QPointer<platform::ImageView> m_downImageView;
    QPointer<platform::ImageView> m_pointerView;
    QList<platform::Button*> m_buttons;
    double m_pointerAngle = 0;
    bool m_animating = false;
};
