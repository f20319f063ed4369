# The item detail page, its head row and its comment rows.
target_sources(wall PRIVATE
  WallScreens.cpp
  detail/CommentCell.cpp
  detail/CommentInput.cpp
  detail/ContentDetailCell.cpp
  detail/ContentDetailVC.cpp)
target_link_libraries(wall PUBLIC publish platform_media)
bobowo_art(bobowo-detail-art "${CMAKE_CURRENT_SOURCE_DIR}/tools/detail_art.cpp" wall)
