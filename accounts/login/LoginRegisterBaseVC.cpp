#include "accounts/login/LoginRegisterBaseVC.h"

#include "core/shell/ShellOverlay.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/interaction/Animation.h"
#include "platform/interaction/Keyboard.h"

using namespace platform;

LoginRegisterBaseVC::LoginRegisterBaseVC(QObject* parent) : BaseViewController(parent) {}

void LoginRegisterBaseVC::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    if (NavigationController* navi = navigationController())
        navi->setNavigationBarHidden(true);
    auto& center = NotificationCenter::defaultCenter();
    center.removeObserver(this, kKeyboardWillShowNotification);
    center.removeObserver(this, kKeyboardWillHideNotification);
    center.addObserver(this, kKeyboardWillShowNotification, [this](const Notification& n) { keyboardWillShow(n); });
    center.addObserver(this, kKeyboardWillHideNotification, [this](const Notification& n) { keyboardWillHide(n); });
}

void LoginRegisterBaseVC::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    auto& center = NotificationCenter::defaultCenter();
    center.removeObserver(this, kKeyboardWillShowNotification);
    center.removeObserver(this, kKeyboardWillHideNotification);
}

void LoginRegisterBaseVC::liftWithKeyboard(View* form, qreal slack)
{
    m_keyboardForm = form;
    m_keyboardSlack = slack;
}

void LoginRegisterBaseVC::keyboardWillShow(const Notification& note)
{
    if (!m_keyboardForm)
        return;
    const QRectF end = note.userInfo.value(kKeyboardFrameEndKey).toRectF();
    const double duration = note.userInfo.value(kKeyboardAnimationDurationKey).toDouble();
    View* v = view();
    qreal y = v->height() - end.height() - m_keyboardForm->height() + m_keyboardSlack;
    if (!ShellOverlay::isTallScreen())
        y -= 80;
    Animations::removeAllAnimations(v);
    animate(duration, [v, y] { v->setY(y); });
}

void LoginRegisterBaseVC::keyboardWillHide(const Notification& note)
{
    const double duration = note.userInfo.value(kKeyboardAnimationDurationKey).toDouble();
    View* v = view();
    Animations::removeAllAnimations(v);
    animate(duration, [v] { v->setY(0); });
}
