#pragma once
#include <QPointer>

#include "core/shell/BNNibView.h"
#include "platform/media/WeakDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"

class VBPublishOptionViewDelegate {
public:
    virtual ~VBPublishOptionViewDelegate() = default;
    virtual void publishOptionMenuLocalAlbumBtnPressed() = 0;
    virtual void publishOptionMenuTakePicBtnPressed() = 0;
    virtual void publishOptionMenuPostBtnPressed() = 0;
    virtual void publishOptionMenuLocalVideoBtnPressed() = 0;
    virtual void publishOptionMenuTakeVideoBtnPressed() = 0;
    virtual void publishOptionMenuMarkDayBtnPressed() = 0;
    virtual void publishOptionMenuVaccinBtnPressed() = 0;
    virtual void publishOptionMenuDrugBtnPressed() = 0;
    virtual void publishOptionMenuIllnessBtnPressed() = 0;
};

// The "+" tray: slides up over a dimmed window with five buttons to publish
// and four to keep a record. A record button wears a coin badge until its
// first use on this device. Every showing is a new tray; it goes when hidden.
class VBPublishOptionView : public BNNibView {
    Q_OBJECT
public:
    // How far below its place the tray waits.
    static constexpr qreal kTrayDrop = 450;
    static constexpr double kDuration = 0.25;

    enum class Option { LocalAlbum, TakePic, Post, LocalVideo, TakeVideo, MarkDay, Vaccin, Drug, Illness };

    VBPublishOptionViewDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(VBPublishOptionViewDelegate* delegate) { m_delegate.set(delegate); }

    void menuShowAction();
    void menuHideAction();

    // The user-default key of a record button's first use; empty for the
    // other buttons.
    static QString firstUseKey(Option option);

    platform::Control* bgControl() const { return m_bgControl; }
    platform::View* trayView() const { return m_trayView; }
    platform::Button* button(Option option) const;
    // The badge on a record button; null once removed (or for another button).
    platform::ImageView* coinBadge(Option option) const;

public Q_SLOTS:
    void bgControlPressed() { menuHideAction(); }
    void localAlbumBtnPressed() { pressed(Option::LocalAlbum); }
    void takePicBtnPressed() { pressed(Option::TakePic); }
    void postBtnPressed() { pressed(Option::Post); }
    void localVideoBtnPressed() { pressed(Option::LocalVideo); }
    void takeVideoBtnPressed() { pressed(Option::TakeVideo); }
    void markDayBtnPressed() { pressed(Option::MarkDay); }
    void vaccinBtnPressed() { pressed(Option::Vaccin); }
    void drugBtnPressed() { pressed(Option::Drug); }
    void illnessBtnPressed() { pressed(Option::Illness); }

protected:
    friend class BNNibView;
    VBPublishOptionView() = default;
    void awakeFromLayout() override;
    void didMoveToWindow() override;

private:
    void pressed(Option option);
    void tellDelegate(Option option);
    void removeBadge(Option option);

    platform::WeakDelegate<VBPublishOptionViewDelegate> m_delegate;
    QPointer<platform::Control> m_bgControl;
    QPointer<platform::View> m_trayView;
    bool m_hiding = false;
};
