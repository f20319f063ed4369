# The pet TV feed page and its row.
target_sources(wall PRIVATE
  tv/PoboTVCell.cpp
  tv/PoboTVViewController.cpp)
