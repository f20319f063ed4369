# The filter camera, the photo filter editor, the media menu and the crop
# screen, with their pictures drawn into the bundle at build time.
target_sources(publish PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/FilterCamera.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VBCameraMenuNoBG.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VBCameraMenu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ComposerMedia.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VBFilterViewController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PhotoFilterViewController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImageTailorCropView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PhotoTailorViewController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CameraScreens.cpp)
target_link_libraries(publish PUBLIC core_shell platform_imaging platform_media platform_interaction platform_screens)

bobowo_art(bobowo-camera-art "${CMAKE_CURRENT_LIST_DIR}/tools/camera_art.cpp" publish)
target_link_libraries(bobowo-camera-art PRIVATE platform_imaging)

# The reply bar of the post lists: the comment bar with a photo or video and
# the copy-to-wall switch.
target_sources(publish PRIVATE ${CMAKE_CURRENT_LIST_DIR}/PostReplyBar.cpp)
target_link_libraries(publish PUBLIC widgets)
