# The following feed: its page, its day headers and its row, with their pictures.
target_sources(wall PRIVATE
  feed/MyFriendCell.cpp
  feed/VBFollowHeadView.cpp
  feed/PoBoPartnerVC.cpp)
bobowo_art(bobowo-feed-art "${CMAKE_CURRENT_SOURCE_DIR}/tools/feed_art.cpp" wall)
