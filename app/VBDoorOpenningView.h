#pragma once
#include <QPointer>

#include "core/session/DataCenter.h"
#include "core/shell/BNNibView.h"

// The door-opening splash laid over the window at launch. Once added to a
// superview it turns a door about its left edge while a light comes up
// (2.0 s), then lets push routing run, fades out (0.5 s), posts
// "NOTE_DOOR_OPENED" and removes itself.
//
// Made with `new VBDoorOpenningView` (its layout is read when it is added)
// or with create().
class VBDoorOpenningView : public BNNibView {
    Q_OBJECT
public:
    VBDoorOpenningView() = default;
    static VBDoorOpenningView* create() { return BNNibView::create<VBDoorOpenningView>(); }

    static constexpr double kDoorDuration = 2.0;
    static constexpr double kFadeDuration = 0.5;
    static constexpr qreal kDoorWidth = 290;
    static constexpr double kDoorAngle = 0.349066;  // 20 degrees
    static constexpr double kPerspective = -0.002;  // m34

    platform::View* animationView() const { return m_animationView; }
    platform::View* lightView() const { return m_lightView; }
    // The door; a picture layer inside animationView.
    platform::View* animationLayer() const { return m_animationLayer; }
    // The door's end transform: a turn about its left edge, seen in perspective.
    static QTransform openDoorTransform(qreal doorWidth = kDoorWidth);

    void openDoor();
    void beginAnimation();

protected:
    void awakeFromLayout() override;
    void willMoveToSuperview(platform::View* newSuperview) override;

private:
    void ensureLoaded();
    void doorOpened();

    QPointer<platform::View> m_animationView;
    QPointer<platform::View> m_lightView;
    QPointer<platform::View> m_animationLayer;
    bool m_loaded = false;
    bool m_started = false;
};

