/*
 * Builds the pop-up over the application window, slides its two panels in and out, and passes the
 * chosen kind to the delegate. The order in showOverAppWindow() matters: the frame gives the
 * height from which placePanels() works out the hidden position, and viewShowAction() then
 * animates from there to rest. Every way out, whether a choice, a tap on the dimmed area or the
 * escape action, goes through viewHideAction(), which releases the pop-up when its animation ends.
 */
#include "posts/help/VBHelpPublishChooseVC.h"

#include "core/shell/ShellOverlay.h"
#include "platform/interaction/Animation.h"
#include "platform/interaction/Gestures.h"
#include "platform/interaction/Overlay.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

using namespace platform;

VBHelpPublishChooseVC* VBHelpPublishChooseVC::showOverAppWindow(VBHelpPublishChooseVCDelegate* delegate)
{
    auto* popup = BNNibView::create<VBHelpPublishChooseVC>();
    popup->setFrame(QRectF(QPointF(0, 0), ShellOverlay::screenSize()));
    popup->placePanels();
    popup->setDelegate(delegate);
    ShellOverlay::addToAppWindow(popup);
    popup->viewShowAction();
    return popup;
}

void VBHelpPublishChooseVC::awakeFromLayout()
{
    // Escape takes the same path as a tap on the dimmed area, so no choice is reported. Each
    // outlet below is checked before use, so one absent from the layout is skipped.
    setEscapeAction(this, [this] { tapHideViewAction(); });
    m_hidebg = outlet<View>("hidebgView");
    m_alphabg = outlet<View>("alphabgView");
    m_bg = outlet<View>("bgView");
    m_doctor = outlet<Button>("pbDoctorBtn");
    m_trainer = outlet<Button>("pbTrainerBtn");
    m_modelling = outlet<Button>("pbModellingBtn");
    m_dietitian = outlet<Button>("pbDietitanBtn");
    setBackgroundColor(Color::clearColor());
    if (m_alphabg) {
        m_alphabg->setAlpha(0.85);
        m_alphabg->setCornerRadius(10);
        m_alphabg->setClipsToBounds(true);
    }
    if (m_bg) {
        m_bg->setCornerRadius(10);
        m_bg->setClipsToBounds(true);
        m_bg->setBackgroundColor(Color::clearColor());
    }
    // The names mislead: the left and right lines are thinned in height, so they run across, while
    // the top and bottom lines are thinned in width and run down.
    for (const char* name : {"leftlineView", "rightlineView"})
        if (View* line = outlet<View>(name))
            line->setHeight(0.5);
    for (const char* name : {"toplineView", "bottomlineView"})
        if (View* line = outlet<View>(name))
            line->setWidth(0.5);
    for (const char* name : {"pbDoctorheadImage", "pbtrainerHeadImage", "pbmodellingHeadImage", "pbDietitianHeadImage"}) {
        if (ImageView* head = outlet<ImageView>(name)) {
            // Half the height as radius turns a square picture into a circle, such as 30 for one
            // 60 high.
            head->setCornerRadius(head->height() / 2);
            head->setClipsToBounds(true);
        }
    }
    for (const char* name : {"pbDoctorNameLab", "pbTrainerNameLab", "pbModellingNameLab", "pbDietitianNameLab"}) {
        if (Label* label = outlet<Label>(name)) {
            label->setFont(Font::helveticaLight(15));
            label->setTextColor(QColor(123, 123, 123));
        }
    }
    if (m_hidebg) {
        // Starts fully transparent, so the fade in viewShowAction() has somewhere to begin.
        m_hidebg->setAlpha(0);
        new TapGestureRecognizer(m_hidebg, [this](GestureRecognizer*) { tapHideViewAction(); });
    }
    // Takes the action as a member pointer so that one helper serves all four buttons; it fires
    // when the finger lifts inside the button.
    auto wire = [this](Button* button, void (VBHelpPublishChooseVC::*action)()) {
        if (button)
            button->addTarget(this, [this, action](Control*) { (this->*action)(); }, ControlEventTouchUpInside);
    };
    wire(m_doctor, &VBHelpPublishChooseVC::pbDoctorBtnAction);
    wire(m_trainer, &VBHelpPublishChooseVC::pbTrainerBtnAction);
    wire(m_modelling, &VBHelpPublishChooseVC::pbModellingBtnAction);
    wire(m_dietitian, &VBHelpPublishChooseVC::pbDietitanBtnAction);
}

QList<Button*> VBHelpPublishChooseVC::kindButtons() const
{
    // An outlet that was not found stays in the list as null, which keeps each kind at its fixed
    // position.
    return {m_doctor.data(), m_trainer.data(), m_modelling.data(), m_dietitian.data()};
}

// On a screen 568 high, a panel 200 high rests at 568 - 200 - 70 = 298. placePanels() starts it at
// 298 + 295 = 593, below the edge. A panel higher than 225 would still show its top there.
qreal VBHelpPublishChooseVC::restingY(const View* panel) const { return height() - panel->height() - kAboveBottom; }

void VBHelpPublishChooseVC::placePanels()
{
    if (m_hidebg)
        m_hidebg->setFrame(bounds());
    for (View* panel : {m_alphabg.data(), m_bg.data()})
        if (panel)
            panel->setY(restingY(panel) + kSlide);
}

void VBHelpPublishChooseVC::viewShowAction()
{
    QPointer<VBHelpPublishChooseVC> self(this);
    animate(kDuration, [self] {
        if (!self)
            return;
        if (self->m_hidebg)
            self->m_hidebg->setAlpha(kDimming);
        for (View* panel : {self->m_alphabg.data(), self->m_bg.data()})
            if (panel)
                panel->setY(self->restingY(panel));
    });
}

void VBHelpPublishChooseVC::viewHideAction()
{
    // The flag is never reset, since a pop-up is hidden once and then released. Without it, a
    // second tap during the slide would start another animation and another removal.
    if (m_hiding)
        return;
    m_hiding = true;
    QPointer<VBHelpPublishChooseVC> self(this);
    animate(
        kDuration,
        [self] {
            if (!self)
                return;
            if (self->m_hidebg)
                self->m_hidebg->setAlpha(0);
            for (View* panel : {self->m_alphabg.data(), self->m_bg.data()})
                if (panel)
                    panel->setY(self->restingY(panel) + kSlide);
        },
        [self](bool) {
            // Removal waits for the completion so that the slide is seen. The finished flag is
            // ignored, so an interrupted animation removes the pop-up as well.
            if (self)
                ShellOverlay::removeAndRelease(self);
        });
}

void VBHelpPublishChooseVC::tapHideViewAction() { viewHideAction(); }

void VBHelpPublishChooseVC::pbDoctorBtnAction()
{
    // The delegate is read after hiding has begun, which relies on the release waiting for the
    // animation. It is null once the opener has detached itself, and the choice then only closes
    // the pop-up. The other three actions work alike.
    viewHideAction();
    if (auto* d = delegate())
        d->pbDoctorPublishBtnAction();
}

void VBHelpPublishChooseVC::pbTrainerBtnAction()
{
    viewHideAction();
    if (auto* d = delegate())
        d->pbTrainerPublihsBtnAction();
}

void VBHelpPublishChooseVC::pbModellingBtnAction()
{
    viewHideAction();
    if (auto* d = delegate())
        d->pbModellingPublishBtnAction();
}

void VBHelpPublishChooseVC::pbDietitanBtnAction()
{
    viewHideAction();
    if (auto* d = delegate())
        d->pbDietianPublishBtnAction();
}
