# The filter camera, the photo filter editor, the media menu and the crop
# screen, with their pictures drawn into the bundle at build time.
target_sources(publish PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/FilterCamera.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VBCameraMenuNoBG.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VBCameraMenu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VBFilterViewController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PhotoFilterViewController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImageTailorCropView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PhotoTailorViewController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CameraScreens.cpp)
target_link_libraries(publish PUBLIC core_shell platform_imaging platform_media platform_interaction platform_screens)

add_executable(bobowo-camera-art "${CMAKE_SOURCE_DIR}/resources/tools/camera_art.cpp")
target_link_libraries(bobowo-camera-art PRIVATE bobowo_build_flags platform_imaging)
set(camera_art_stamp "${CMAKE_CURRENT_BINARY_DIR}/camera-art.stamp")
add_custom_command(OUTPUT "${camera_art_stamp}"
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen
          $<TARGET_FILE:bobowo-camera-art> "${BOBOWO_BUNDLE_BUILD_DIR}"
  COMMAND ${CMAKE_COMMAND} -E touch "${camera_art_stamp}"
  DEPENDS bobowo-camera-art
  COMMENT "Drawing the camera and filter pictures")
add_custom_target(publish_camera_art ALL DEPENDS "${camera_art_stamp}")
add_dependencies(publish publish_camera_art)
