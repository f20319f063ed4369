#pragma once
#include <QPointer>

#include "core/shell/BNNibView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

class MyGroupCommonViewDelegate {
public:
    virtual ~MyGroupCommonViewDelegate() = default;
    // `type`: what the showing screen set, so one handler tells the hints apart.
    virtual void commonViewBtnPressedAction(int type) = 0;
};

// The hint that list screens lay over an empty or logged-out list: two
// lines and one button. The screen sets the texts, the button's title, the
// type, the delegate, the frame and the visibility; the view hands the
// button's press back and does nothing else.
class VBMyGroupCommonView : public BNNibView {
    Q_OBJECT
public:
    static VBMyGroupCommonView* create() { return BNNibView::create<VBMyGroupCommonView>(); }
    // Where a list screen lays it: clear of the bar over the list.
    static constexpr qreal kListHintY = 100;

    // Held weakly: it must be a QObject to be called.
    void setDelegate(MyGroupCommonViewDelegate* delegate);
    MyGroupCommonViewDelegate* delegate() const { return m_delegateObject ? m_delegate : nullptr; }
    int type() const { return m_type; }
    void setType(int type) { m_type = type; }

    // The hint handed back when the button asks for the login.
    static constexpr int kLoginType = 0;
    // The two lines, the button's title and the type, set together.
    void setHint(const QString& first, const QString& second, const QString& button, int type);
    // What the group screens say to a member not logged in.
    void setLoginHint();

    // The case book shows one line of its own and no button.
    void hideCommonButton();

    platform::Label* desOneLab() const { return m_desOneLab; }
    platform::Label* desTwoLab() const { return m_desTwoLab; }
    platform::Button* commonButton() const { return m_commonButton; }
    platform::View* bgView() const { return m_bgView; }

public Q_SLOTS:
    void commonBtnPressed();

protected:
    void awakeFromLayout() override;

private:
    MyGroupCommonViewDelegate* m_delegate = nullptr;
    QPointer<QObject> m_delegateObject;
    int m_type = 0;
    QPointer<platform::Label> m_desOneLab;
    QPointer<platform::Label> m_desTwoLab;
    QPointer<platform::Button> m_commonButton;
    QPointer<platform::View> m_bgView;
};
