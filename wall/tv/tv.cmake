# The pet TV feed page, its row and its comment bar.
target_sources(wall PRIVATE
  tv/PoboTVCell.cpp
  tv/PoboTVViewController.cpp
  tv/TvCommentBar.cpp)
bobowo_art(bobowo-tv-art "${CMAKE_CURRENT_SOURCE_DIR}/tools/tv_art.cpp" wall)
