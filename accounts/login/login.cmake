# Login, password retrieval, the web login and binding pages, the binding page
# and the stored-account switcher; the screens' registration and start-up.
target_sources(accounts PRIVATE
  AccountsScreens.cpp
  login/LoginRegisterBaseVC.cpp
  login/MemberController.cpp
  login/RetrievePasswordView.cpp
  login/SinaWeiboSession.cpp
  login/LoginGate.cpp
  login/BindController.cpp
  login/ThirdPartyBindingVC.cpp
  login/ThirdPartyBindingCell.cpp
  login/VBAccountManageVC.cpp
  login/VBAccountCell.cpp)
target_link_libraries(accounts PUBLIC core_shell core_net platform_vendors platform_media platform_interaction
  platform_screens)
bobowo_art(bobowo-login-art "${CMAKE_CURRENT_SOURCE_DIR}/tools/login_art.cpp" accounts)
