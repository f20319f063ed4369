#include "accounts/login/LoginRegisterBaseVC.h"

LoginRegisterBaseVC::LoginRegisterBaseVC(QObject* parent) : BaseViewController(parent) {}

void LoginRegisterBaseVC::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    if (platform::NavigationController* navi = navigationController())
        navi->setNavigationBarHidden(true);
}
