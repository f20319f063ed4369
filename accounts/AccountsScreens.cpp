/*
 * Connects the account screens to the rest of the client. One function gives ScreenRegistry a
 * factory for each screen under its class name, so that a page can be made from a string; the
 * login pages rely on this when they open PetCreateVC. The other hands over the login presenter,
 * the jump to the timeline and the web page for outside logins.
 */
#include "accounts/AccountsScreens.h"

#include "accounts/login/BindController.h"
#include "accounts/login/LoginGate.h"
#include "accounts/login/MemberController.h"
#include "accounts/signup/CompleteController.h"
#include "accounts/signup/PetCreateVC.h"
#include "accounts/login/ThirdPartyBindingVC.h"
#include "accounts/login/VBAccountManageVC.h"
#include "accounts/signup/RegisterController.h"
#include "core/session/DataCenter.h"
#include "core/session/VBUserStoreEntity.h"
#include "core/shell/ScreenRegistry.h"
#include "core/shell/VBSideBarVC.h"

void registerAccountsScreens()
{
    ScreenRegistry::registerScreen(QStringLiteral("MemberController"), [] { return new MemberController; });
    ScreenRegistry::registerScreen(QStringLiteral("RegisterController"), [] { return new RegisterController; });
    ScreenRegistry::registerScreen(QStringLiteral("PetCreateVC"), [] { return new PetCreateVC; });
    ScreenRegistry::registerScreen(QStringLiteral("CompleteController"), [] { return new CompleteController; });
    ScreenRegistry::registerScreen(QStringLiteral("BindController"), [] { return new BindController; });
    ScreenRegistry::registerScreen(QStringLiteral("ThirdPartyBindingVC"), [] { return new ThirdPartyBindingVC; });
    ScreenRegistry::registerScreen(QStringLiteral("VBAccountManageVC"), [] { return new VBAccountManageVC; });
}

void installAccountsServices()
{
    VovePortal::setLoginPresenter(std::make_shared<MemberLoginPresenter>());
    // A switch to a stored account ends on that member's own timeline.
    VBUserStoreEntity::services().toMyTimeline = [] {
        // The side bar is looked up at the time of the switch, not at start-up; without one the
        // switch ends with no jump.
        if (auto* sideBar = BNPointers::singleton().sideBarAs<VBSideBarVC>())
            sideBar->toMyTimeline();
    };
    // One web page for the whole process, as the libraries expect.
    static auto* overlay = new WebAuthorizationOverlay;
    // The overlay is never deleted, so the pointer handed over stays good until the process ends.
    platform::vendors::setWebAuthorizationPresenter(overlay);
}
