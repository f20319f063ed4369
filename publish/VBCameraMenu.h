#pragma once
#include <QPointer>

#include "platform/ui/Control.h"
#include "platform/ui/View.h"
#include "publish/VBCameraMenuNoBG.h"

// The full-screen media menu: the panel slides up from the bottom over a
// dimmed window. A choice marks the publish flow as started here, closes the
// menu and goes to the delegate by name, when it answers that choice (the
// side bar asks for this view by class name and sets its delegate by name).
class VBCameraMenu : public platform::View, public VBCameraMenuNoBGDelegate {
    Q_OBJECT
    Q_PROPERTY(QObject* delegate READ delegate WRITE setDelegate)
public:
    static constexpr double kSlideDuration = 0.25;
    static constexpr qreal kHiddenOffset = 300;

    explicit VBCameraMenu(const QRectF& frame = QRectF(), QWidget* parent = nullptr);
    ~VBCameraMenu() override;

    QObject* delegate() const { return m_delegate; }
    void setDelegate(QObject* delegate) { m_delegate = delegate; }
    platform::Control* bgControl() const { return m_bgControl; }
    VBCameraMenuNoBG* menuViewNoBG() const { return m_menuViewNoBG; }

    Q_INVOKABLE void menuShowAction();
    Q_INVOKABLE void menuHideAction();
    void bgControlPressed();

    // The panel's choices.
    Q_INVOKABLE void pictureTakenButtonPressed() override { choose("pictureTakenButtonPressed"); }
    Q_INVOKABLE void localAlbumButtonPressed() override { choose("localAlbumButtonPressed"); }
    Q_INVOKABLE void localVideoButtonPressed() override { choose("localVideoButtonPressed"); }
    Q_INVOKABLE void videoTakenButtonPressed() override { choose("videoTakenButtonPressed"); }

protected:
    void layoutSubviews() override;
    void didMoveToWindow() override;

private:
    void choose(const char* choice);
    QPointer<QObject> m_delegate;
    QPointer<platform::Control> m_bgControl;
    QPointer<VBCameraMenuNoBG> m_menuViewNoBG;
    bool m_hiding = false;
};
