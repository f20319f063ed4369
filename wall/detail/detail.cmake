# The item detail page, its head row and its comment rows.
target_sources(wall PRIVATE
  WallScreens.cpp
  detail/CommentCell.cpp
  detail/CommentInput.cpp
  detail/ItemActions.cpp
  detail/CollectVC.cpp
  detail/CollectZoomAnimationController.cpp
  detail/ItemRowCell.cpp
  detail/ContentDetailCell.cpp
  detail/ContentDetailComments.cpp
  detail/ContentDetailVC.cpp)
target_link_libraries(wall PUBLIC publish platform_media)
bobowo_art(bobowo-detail-art "${CMAKE_CURRENT_SOURCE_DIR}/tools/detail_art.cpp" wall)
# The praise list and its rows.
target_sources(wall PRIVATE
  detail/PraiseViewCell.cpp
  detail/PraiseViewController.cpp)
