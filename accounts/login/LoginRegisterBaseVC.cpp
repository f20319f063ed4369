/*
 * Hides the navigation bar for the login and sign-up pages and moves a page out of the keyboard's
 * way. The keyboard observers last from viewWillAppear to viewWillDisappear, so a page that has
 * left the screen doesn't move. A subclass names the row to keep in sight through
 * liftWithKeyboard; without one, a keyboard coming up moves nothing.
 */
#include "accounts/login/LoginRegisterBaseVC.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/interaction/Animation.h"
#include "platform/interaction/Keyboard.h"

#include <algorithm>

using namespace platform;

LoginRegisterBaseVC::LoginRegisterBaseVC(QObject* parent) : BaseViewController(parent) {}

void LoginRegisterBaseVC::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    if (NavigationController* navi = navigationController())
        navi->setNavigationBarHidden(true);
    auto& center = NotificationCenter::defaultCenter();
    // Removed before being added, so two appearances without a disappearance between them leave
    // one observer of each kind.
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

void LoginRegisterBaseVC::liftWithKeyboard(View* kept) { m_keyboardKept = kept; }

void LoginRegisterBaseVC::keyboardWillShow(const Notification& note)
{
    if (!m_keyboardKept)
        return;
    const QRectF end = note.userInfo.value(kKeyboardFrameEndKey).toRectF();
    const double duration = note.userInfo.value(kKeyboardAnimationDurationKey).toDouble();
    View* v = view();
    // Where the row stands with the page at rest (moved for the short
    // screen or not).
    const qreal keptBottom = m_keyboardKept->convertRectToView(m_keyboardKept->bounds(), v).bottom();
    const qreal keyboardTop = v->height() - end.height();
    // With a page 568 high, a keyboard 216 high and the row ending at 400, the keyboard's top is
    // at 352 and y becomes -48. A row ending at 300 would give 52 and is held at 0.
    const qreal y = std::clamp(keyboardTop - keptBottom, -end.height(), qreal(0));
    // An earlier move still running would pull y towards its old target.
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
