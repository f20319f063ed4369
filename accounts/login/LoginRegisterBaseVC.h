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

    // While the page shows, the keyboard lifts the whole page by what it
    // covers of `kept` (the form's last row) where it stands on this screen.
    // The page never moves down, nor up past the keyboard's height, so it
    // still fills the window; it drops back when the keyboard hides.
    void liftWithKeyboard(platform::View* kept);

private:
    void keyboardWillShow(const platform::Notification& note);
    void keyboardWillHide(const platform::Notification& note);

    QPointer<platform::View> m_keyboardKept;
};
