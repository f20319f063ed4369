# The wall publish page and its pictures (the share page extends it).
target_sources(wall PRIVATE publish/ContentWallPublishVC.cpp)
target_link_libraries(wall PUBLIC publish)
bobowo_art(bobowo-wall-publish-art "${CMAKE_CURRENT_SOURCE_DIR}/tools/publish_art.cpp" wall)
