#include "accounts/AccountsScreens.h"

#include "accounts/login/BindController.h"
#include "accounts/login/LoginGate.h"
#include "accounts/login/MemberController.h"
#include "accounts/login/SignupPlaceholders.h"
#include "accounts/login/ThirdPartyBindingVC.h"
#include "accounts/login/VBAccountManageVC.h"
#include "core/shell/ScreenRegistry.h"

void registerAccountsScreens()
{
    ScreenRegistry::registerScreen(QStringLiteral("MemberController"), [] { return new MemberController; });
    ScreenRegistry::registerScreen(QStringLiteral("RegisterController"), [] { return new RegisterController; });
    ScreenRegistry::registerScreen(QStringLiteral("PetCreateVC"), [] { return new PetCreateVC; });
    ScreenRegistry::registerScreen(QStringLiteral("BindController"), [] { return new BindController; });
    ScreenRegistry::registerScreen(QStringLiteral("ThirdPartyBindingVC"), [] { return new ThirdPartyBindingVC; });
    ScreenRegistry::registerScreen(QStringLiteral("VBAccountManageVC"), [] { return new VBAccountManageVC; });
}

void installAccountsServices()
{
    VovePortal::setLoginPresenter(std::make_shared<MemberLoginPresenter>());
    // One web page for the whole process, as the libraries expect.
    static auto* overlay = new WebAuthorizationOverlay;
    platform::vendors::setWebAuthorizationPresenter(overlay);
}
