#pragma once
#include <QPointer>

#include "core/shell/BNNibView.h"
#include "platform/interaction/Gestures.h"
#include "platform/media/WeakDelegate.h"
#include "platform/ui/Button.h"

class VBMyTMGuide1View;

class VBMyTMGuide1ViewDelegate {
public:
    virtual ~VBMyTMGuide1ViewDelegate() = default;
    virtual void guideMemberAddButtonPressed(VBMyTMGuide1View* guide) = 0;
    virtual void guideUnfoldDrawerAndShrinkAfterOneSecondAction() = 0;
    virtual void guidePublishOptionViewPopAction() = 0;
};

// The own timeline's first-use guide, laid over the window one step at a
// time: the member-add button, the drawer's handle, the publish button.
class VBMyTMGuide1View : public BNNibView {
    Q_OBJECT
public:
    // How far down a pan on the drawer step must go to open the drawer.
    static constexpr qreal kPullDistance = 10;
    // How far the publish step sits higher on a short screen.
    static constexpr qreal kShortScreenLift = 64;

    VBMyTMGuide1ViewDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(VBMyTMGuide1ViewDelegate* delegate) { m_delegate.set(delegate); }

    void setForMemberAdd(bool on);
    void setForDrawer(bool on);
    void setForPublish(bool on);
    void allItemsHidden();
    // The drawer step's pan at one of its states, y in the guide.
    void panOnView1(platform::GestureState state, qreal y);
    // What the shown step's own button or tap does (the keyboard's Escape).
    void tapClosingStep();

    platform::Button* memberAddButton() const { return m_memberAddButton; }
    platform::View* memberHintView() const { return m_memberHintView; }
    platform::View* drawerBtnView() const { return m_drawerBtnView; }
    platform::View* drawerHintVIew() const { return m_drawerHintVIew; }
    platform::Button* publishBtn() const { return m_publishBtn; }
    platform::View* publishHintView() const { return m_publishHintView; }
    platform::TapGestureRecognizer* tapOnView1() const { return m_tapOnView1; }

public Q_SLOTS:
    void memberAddButtonPressed();
    void tapView1Action();
    void panOnView1Action(platform::GestureRecognizer* pan);
    void button2PressedAction();

protected:
    friend class BNNibView;
    VBMyTMGuide1View() = default;
    void awakeFromLayout() override;

private:
    void unfolderDrawer();

    platform::WeakDelegate<VBMyTMGuide1ViewDelegate> m_delegate;
    QPointer<platform::Button> m_memberAddButton, m_publishBtn;
    QPointer<platform::View> m_memberHintView, m_drawerBtnView, m_drawerHintVIew, m_publishHintView;
    platform::TapGestureRecognizer* m_tapOnView1 = nullptr;
    qreal m_beganY = 0;
};
