#pragma once
#include <QPointer>

#include "core/shell/BNNibView.h"
#include "platform/media/WeakDelegate.h"
#include "platform/ui/Button.h"

// What the kind pop-up tells its opener: the expert kind chosen.
class VBHelpPublishChooseVCDelegate {
public:
    virtual ~VBHelpPublishChooseVCDelegate() = default;
    virtual void pbDoctorPublishBtnAction() = 0;
    virtual void pbTrainerPublihsBtnAction() = 0;
    virtual void pbModellingPublishBtnAction() = 0;
    virtual void pbDietianPublishBtnAction() = 0;
};

// The pop-up on which the member picks the expert a question is for: the
// screen dimmed, two panels sliding up from below with a button per kind. A
// choice or a tap on the dimmed screen slides it away; it removes itself.
class VBHelpPublishChooseVC : public BNNibView {
    Q_OBJECT
public:
    static constexpr double kDuration = 0.25;
    static constexpr qreal kSlide = 295;
    static constexpr qreal kAboveBottom = 70;
    static constexpr qreal kDimming = 0.5;

    // A pop-up over the application window, sliding in.
    static VBHelpPublishChooseVC* showOverAppWindow(VBHelpPublishChooseVCDelegate* delegate);

    VBHelpPublishChooseVCDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(VBHelpPublishChooseVCDelegate* delegate) { m_delegate.set(delegate); }

    void viewShowAction();
    void viewHideAction();
    void tapHideViewAction();
    void pbDoctorBtnAction();
    void pbTrainerBtnAction();
    void pbModellingBtnAction();
    void pbDietitanBtnAction();

    platform::View* hidebgView() const { return m_hidebg; }
    platform::View* alphabgView() const { return m_alphabg; }
    platform::View* bgView() const { return m_bg; }
    // Doctor, trainer, stylist, dietitian.
    QList<platform::Button*> kindButtons() const;

protected:
    void awakeFromLayout() override;

private:
    // Lays the panels out for the pop-up's height, out of sight below.
    void placePanels();
    qreal restingY(const platform::View* panel) const;

    platform::WeakDelegate<VBHelpPublishChooseVCDelegate> m_delegate;
    QPointer<platform::View> m_hidebg, m_alphabg, m_bg;
    QPointer<platform::Button> m_doctor, m_trainer, m_modelling, m_dietitian;
    bool m_hiding = false;
};
