# Segmented controls, the pill tab bar, small controls, picture pagers and boxes.
target_sources(widgets PRIVATE
  WidthSegmentedControl.cpp ScrollSegmentedControl.cpp SegItem.cpp SegControl.cpp
  PillTabBar.cpp
  NoneView.cpp VBImageHintView.cpp PHTextView.cpp BNButton.cpp BNAlertView.cpp RatingView.cpp
  BNRotatingImageView.cpp
  ScrollView.cpp VBSwithImageView.cpp BNAlbumBox.cpp AddCommentView.cpp)
# Stepped sliders: one thumb or a range over labelled steps.
target_sources(widgets PRIVATE SteppedSlider.cpp FilterRedioSlider.cpp FilterCheckSlider.cpp)
# Their pictures are drawn into the bundle at build time.
add_executable(bobowo-controls-art "${CMAKE_CURRENT_SOURCE_DIR}/tools/controls_art.cpp")
target_link_libraries(bobowo-controls-art PRIVATE bobowo_build_flags)
set(controls_art_stamp "${CMAKE_CURRENT_BINARY_DIR}/controls-art.stamp")
add_custom_command(OUTPUT "${controls_art_stamp}"
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen
          $<TARGET_FILE:bobowo-controls-art> "${BOBOWO_BUNDLE_BUILD_DIR}"
  COMMAND ${CMAKE_COMMAND} -E touch "${controls_art_stamp}"
  DEPENDS bobowo-controls-art
  COMMENT "Drawing the widget kit's control pictures")
add_custom_target(widgets_controls_art ALL DEPENDS "${controls_art_stamp}")
add_dependencies(widgets widgets_controls_art)
