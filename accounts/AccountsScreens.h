#pragma once
// The accounts folder's screens, registered under their class names, and
// what the running client plugs in for them at start-up.

// MemberController, RegisterController, PetCreateVC, BindController,
// ThirdPartyBindingVC and VBAccountManageVC.
void registerAccountsScreens();

// The login gate's presenter and the outside login libraries' web page.
void installAccountsServices();
