# The photo wall tab's grid rows and the following feed's row, with their pictures.
target_sources(wall PRIVATE
  tab/GridBadges.cpp
  tab/MengPetShowCell.cpp
  tab/PhotosCell.cpp)
bobowo_art(bobowo-tab-art "${CMAKE_CURRENT_SOURCE_DIR}/tools/tab_art.cpp" wall)
