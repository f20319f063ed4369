# The settings stack's small pages: feedback, push switches, the disclaimer.
target_sources(accounts PRIVATE
  settings/SettingsScreens.cpp
  settings/TucaoViewController.cpp
  settings/PushViewController.cpp
  settings/DisclaimerVC.cpp)
target_link_libraries(accounts PUBLIC core_shell)
bobowo_art(bobowo-settings-art "${CMAKE_CURRENT_SOURCE_DIR}/tools/settings_art.cpp" accounts)
