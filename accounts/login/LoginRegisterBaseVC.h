#pragma once
#include <QPointer>

#include "core/shell/BaseScreens.h"

namespace platform { struct Notification; }

// The login and sign-up pages: their navigation bar is hidden each time one
// of them comes on screen.
class LoginRegisterBaseVC : public BaseViewController {
    Q_OBJECT
public:
    explicit LoginRegisterBaseVC(QObject* parent = nullptr);

protected:
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // While the page shows, the keyboard lifts the whole page so that `form`
    // stays in sight: its bottom may sink `slack` points under the keyboard's
    // top (80 more on the short screen); the page drops back when it hides.
    void liftWithKeyboard(platform::View* form, qreal slack);

private:
    void keyboardWillShow(const platform::Notification& note);
    void keyboardWillHide(const platform::Notification& note);

    QPointer<platform::View> m_keyboardForm;
    qreal m_keyboardSlack = 0;
};
