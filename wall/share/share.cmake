# The wall share page and its pictures.
target_sources(wall PRIVATE share/ContentWallShareVC.cpp share/WallShareScreens.cpp)
target_link_libraries(wall PUBLIC publish)
bobowo_art(bobowo-wall-share-art "${CMAKE_CURRENT_SOURCE_DIR}/tools/share_art.cpp" wall)
