/*
 * Lays a guide over the whole screen and shows one of its three steps at a time. Each setFor
 * method hides all six items, then shows the two of its own step. Visibility is thus the only
 * record of the current step, and tapClosingStep reads it back to choose the action. Taps and
 * pulls end in a delegate call; apart from hiding the drawer hint, the guide leaves its own
 * closing to others.
 */
#include "timemachine/drawer/VBMyTMGuide1View.h"

#include "core/shell/ShellOverlay.h"

using namespace platform;

void VBMyTMGuide1View::awakeFromLayout()
{
    m_memberAddButton = outlet<Button>("memberAddButton");
    m_memberHintView = outlet<View>("memberHintView");
    m_drawerBtnView = outlet<View>("drawerBtnView");
    m_drawerHintVIew = outlet<View>("drawerHintVIew");
    m_publishBtn = outlet<Button>("publishBtn");
    m_publishHintView = outlet<View>("publishHintView");
    setFrame(QRectF(QPointF(0, 0), ShellOverlay::screenSize()));
    if (m_drawerBtnView) {
        m_drawerBtnView->setUserInteractionEnabled(true);
        m_tapOnView1 = new TapGestureRecognizer(m_drawerBtnView, [this](GestureRecognizer*) { tapView1Action(); });
        new PanGestureRecognizer(m_drawerBtnView, [this](GestureRecognizer* pan) { panOnView1Action(pan); });
    }
    // Button and hint rise together, so the hint still points at its button: y 500 becomes 436.
    if (!ShellOverlay::isTallScreen()) {
        for (View* lifted : {static_cast<View*>(m_publishBtn.data()), m_publishHintView.data()})
            if (lifted)
                lifted->setY(lifted->y() - kShortScreenLift);
    }
}

void VBMyTMGuide1View::allItemsHidden()
{
    for (View* item : {static_cast<View*>(m_memberAddButton.data()), m_memberHintView.data(), m_drawerBtnView.data(),
                       m_drawerHintVIew.data(), static_cast<View*>(m_publishBtn.data()), m_publishHintView.data()})
        if (item)
            item->setHidden(true);
}

// The argument is not read; either value shows the step.
void VBMyTMGuide1View::setForMemberAdd(bool)
{
    allItemsHidden();
    for (View* item : {static_cast<View*>(m_memberAddButton.data()), m_memberHintView.data()})
        if (item)
            item->setHidden(false);
}

void VBMyTMGuide1View::setForDrawer(bool)
{
    allItemsHidden();
    for (View* item : {m_drawerBtnView.data(), m_drawerHintVIew.data()})
        if (item)
            item->setHidden(false);
}

void VBMyTMGuide1View::setForPublish(bool)
{
    allItemsHidden();
    for (View* item : {static_cast<View*>(m_publishBtn.data()), m_publishHintView.data()})
        if (item)
            item->setHidden(false);
}

void VBMyTMGuide1View::memberAddButtonPressed()
{
    if (auto* d = delegate())
        d->guideMemberAddButtonPressed(this);
}

void VBMyTMGuide1View::tapView1Action() { unfolderDrawer(); }

// The drawer step is recognised by its hint, which unfolderDrawer hides, so a second call on that
// step does nothing. The handle itself stays visible and still answers taps and pans.
void VBMyTMGuide1View::tapClosingStep()
{
    if (m_memberAddButton && !m_memberAddButton->isHidden())
        memberAddButtonPressed();
    else if (m_drawerHintVIew && !m_drawerHintVIew->isHidden())
        tapView1Action();
    else if (m_publishBtn && !m_publishBtn->isHidden())
        button2PressedAction();
}

void VBMyTMGuide1View::panOnView1Action(GestureRecognizer* pan)
{
    if (pan)
        panOnView1(pan->state(), pan->locationInView(this).y());
}

// A long pull down may open the drawer more than once; the timeline's answer
// is the same each time.
void VBMyTMGuide1View::panOnView1(GestureState state, qreal y)
{
    // The start is stored afresh for each pan, so distances never carry over from the last one.
    if (state == GestureState::Began) {
        m_beganY = y;
        return;
    }
    // Only downward travel counts, and it must exceed the limit: from 300, a y of 310 does nothing
    // and 311 opens the drawer.
    if (y - m_beganY > kPullDistance)
        unfolderDrawer();
}

void VBMyTMGuide1View::unfolderDrawer()
{
    if (m_drawerHintVIew)
        m_drawerHintVIew->setHidden(true);
    if (auto* d = delegate())
        d->guideUnfoldDrawerAndShrinkAfterOneSecondAction();
}

void VBMyTMGuide1View::button2PressedAction()
{
    if (auto* d = delegate())
        d->guidePublishOptionViewPopAction();
}
