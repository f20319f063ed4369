# The settings stack: the container with its two pages, the profile editors,
# the city chooser and the small pages (feedback, push switches, recommended
# applications, the disclaimer, another member's profile).
target_sources(accounts PRIVATE
  settings/SettingsScreens.cpp
  settings/TucaoViewController.cpp
  settings/PushViewController.cpp
  settings/DisclaimerVC.cpp
  settings/PetChooserSheet.cpp
  settings/SettingsRowLook.cpp
  settings/HeadPictureSheet.cpp
  settings/SettingsOtherRows.cpp
  settings/SettingMainVC.cpp
  settings/LoginedSettingVC.cpp
  settings/LoginedSettingVC_Profile.cpp
  settings/MemberCity.cpp
  settings/NoLoginSettingVC.cpp
  settings/PoboNameVC.cpp
  settings/VBCityModifyVC.cpp
  settings/RecommendAppController.cpp
  settings/hisSettingVC.cpp)
target_link_libraries(accounts PUBLIC core_shell core_location)
bobowo_art(bobowo-settings-art "${CMAKE_CURRENT_SOURCE_DIR}/tools/settings_art.cpp" accounts)
