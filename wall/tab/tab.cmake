# The photo wall tab's grid rows and the following feed's row, with their pictures.
target_sources(wall PRIVATE
  tab/GridBadges.cpp
  tab/MengPetShowCell.cpp
  tab/PhotosCell.cpp)
# The photo wall tab and its filter menu.
target_sources(wall PRIVATE tab/ContentWallVC.cpp tab/PhotoWallMenu.cpp)
bobowo_art(bobowo-walltab-art "${CMAKE_CURRENT_SOURCE_DIR}/tools/walltab_art.cpp" wall)
bobowo_art(bobowo-tab-art "${CMAKE_CURRENT_SOURCE_DIR}/tools/tab_art.cpp" wall)
