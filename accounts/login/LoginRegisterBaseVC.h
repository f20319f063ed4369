#pragma once
#include "core/shell/BaseScreens.h"

// The login and sign-up pages: their navigation bar is hidden each time one
// of them comes on screen.
class LoginRegisterBaseVC : public BaseViewController {
    Q_OBJECT
public:
    explicit LoginRegisterBaseVC(QObject* parent = nullptr);

protected:
    void viewWillAppear(bool animated) override;
};
