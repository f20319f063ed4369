/*
 * Styles the hint view once its layout is loaded, takes its texts and type from the screen, and
 * passes a button press to the delegate with that type. The outlets are bound in awakeFromLayout,
 * so texts set before it would be lost; a missing outlet is skipped.
 */
#include "groups/common/VBMyGroupCommonView.h"

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"

using namespace platform;

void VBMyGroupCommonView::awakeFromLayout()
{
    m_desOneLab = outlet<Label>("desOneLab");
    m_desTwoLab = outlet<Label>("desTwoLab");
    m_commonButton = outlet<Button>("commonButton");
    m_bgView = outlet<View>("bgView");
    setBackgroundColor(Color::clearColor());
    if (m_bgView)
        m_bgView->setBackgroundColor(Color::clearColor());
    for (Label* line : {m_desOneLab.data(), m_desTwoLab.data()}) {
        if (!line)
            continue;
        line->setFont(Font::helveticaLight(18));
        line->setTextColor(colorWithHex(0x9F9F9F));
    }
    if (m_commonButton) {
        m_commonButton->setBackgroundColor(colorWithHex(0xF96B61));
        m_commonButton->setCornerRadius(6);
        m_commonButton->setTitleColor(Qt::white);
        m_commonButton->titleLabel()->setFont(Font::helveticaLight(16));
    }
}

void VBMyGroupCommonView::setDelegate(MyGroupCommonViewDelegate* delegate)
{
    m_delegate = delegate;
    // The delegate interface is not a QObject, so the cast finds the object behind it. The
    // QPointer clears when that object dies, and delegate() then answers null instead of a
    // dangling m_delegate. For a delegate that is no QObject the cast gives null, and presses go
    // nowhere.
    m_delegateObject = dynamic_cast<QObject*>(delegate);
}

void VBMyGroupCommonView::setHint(const QString& first, const QString& second, const QString& button, int type)
{
    if (m_desOneLab)
        m_desOneLab->setText(first);
    if (m_desTwoLab)
        m_desTwoLab->setText(second);
    if (m_commonButton)
        m_commonButton->setTitle(button, ControlStateNormal);
    // Handed back on the next press, so it has to change along with the texts.
    m_type = type;
}

void VBMyGroupCommonView::setLoginHint()
{
    setHint(QStringLiteral("登录后即可看到加入的群组动态"), QStringLiteral("发帖还可以赢取啵啵币哦"),
            QStringLiteral("马上登录"), kLoginType);
}

void VBMyGroupCommonView::hideCommonButton()
{
    // Nothing here shows the button again; a later setHint changes its title but leaves it hidden.
    if (m_commonButton)
        m_commonButton->setHidden(true);
}

void VBMyGroupCommonView::commonBtnPressed()
{
    if (MyGroupCommonViewDelegate* d = delegate())
        d->commonViewBtnPressedAction(m_type);
}
