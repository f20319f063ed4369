# Followed members and fans, another member's lists, add friends.
target_sources(accounts PRIVATE
  social/MemberRows.cpp
  social/SearchFriendCell.cpp
  social/HisFriendCell.cpp
  social/StarFriendCell.cpp
  social/VBMemberListVC.cpp
  social/MyFriendsOrFansVC.cpp
  social/HisFriendAndFansVC.cpp
  social/AddFreindsVC.cpp
  social/RecomFriendInfoCell.cpp
  social/RecomFriendController.cpp
  social/SocialScreens.cpp)
target_link_libraries(accounts PUBLIC widgets core_net)
bobowo_art(bobowo-social-art "${CMAKE_CURRENT_SOURCE_DIR}/tools/social_art.cpp" accounts)
