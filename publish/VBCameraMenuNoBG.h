#pragma once
#include <QPointer>

#include "core/shell/BNNibView.h"
#include "platform/media/ImagePicker.h"
#include "platform/media/WeakDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

// The four choices of the media menu, each optional.
class VBCameraMenuNoBGDelegate {
public:
    virtual ~VBCameraMenuNoBGDelegate() = default;
    virtual void pictureTakenButtonPressed() {}
    virtual void localAlbumButtonPressed() {}
    virtual void localVideoButtonPressed() {}
    virtual void videoTakenButtonPressed() {}
};

// The bare media panel (300 x 192, its layout resource): take a photo, a
// photo from the album, a video from the album, take a video. Composers
// place it in their own screens; it only reports the choice. Where there is
// no camera the two camera choices are dimmed and do nothing.
class VBCameraMenuNoBG : public BNNibView {
    Q_OBJECT
public:
    static VBCameraMenuNoBG* create() { return BNNibView::create<VBCameraMenuNoBG>(); }

    void setDelegate(VBCameraMenuNoBGDelegate* delegate) { m_delegate.set(delegate); }
    VBCameraMenuNoBGDelegate* delegate() const { return m_delegate.get(); }

    platform::View* lineHleft() const { return m_lineHleft; }
    platform::View* lineHRight() const { return m_lineHRight; }
    platform::View* lineVTop() const { return m_lineVTop; }
    platform::View* lineVBottom() const { return m_lineVBottom; }
    platform::Label* pictureTakenLabel() const { return m_pictureTakenLabel; }
    platform::Label* localAlbumLabel() const { return m_localAlbumLabel; }
    platform::Label* localVideoLabel() const { return m_localVideoLabel; }
    platform::Label* videoTakenLabel() const { return m_videoTakenLabel; }
    // In the order of the choices.
    QList<platform::Button*> buttons() const;
    bool cameraChoicesEnabled() const { return m_cameraEnabled; }

public Q_SLOTS:
    void pictureTakenButtonPressed();
    void localAlbumButtonPressed();
    void localVideoButtonPressed();
    void videoTakenButtonPressed();

protected:
    friend class BNNibView;
    VBCameraMenuNoBG() = default;
    void awakeFromLayout() override;
    void willMoveToSuperview(platform::View* newSuperview) override;

private:
    platform::WeakDelegate<VBCameraMenuNoBGDelegate> m_delegate;
    QPointer<platform::View> m_lineHleft, m_lineHRight, m_lineVTop, m_lineVBottom;
    QPointer<platform::Label> m_pictureTakenLabel, m_localAlbumLabel, m_localVideoLabel, m_videoTakenLabel;
    bool m_cameraEnabled = true;
};
