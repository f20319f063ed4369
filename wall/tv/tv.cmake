# The pet TV feed page, its row and its comment bar.
target_sources(wall PRIVATE
  tv/PoboTVCell.cpp
  tv/PoboTVViewController.cpp
  tv/TvCommentBar.cpp)
