# Segmented controls, the pill tab bar, small controls, picture pagers and boxes.
target_sources(widgets PRIVATE
  WidthSegmentedControl.cpp ScrollSegmentedControl.cpp SegItem.cpp SegControl.cpp
  PillTabBar.cpp
  NoneView.cpp VBImageHintView.cpp PHTextView.cpp BNButton.cpp BNAlertView.cpp RatingView.cpp ReviewStrip.cpp
  BNRotatingImageView.cpp
  ScrollView.cpp VBSwithImageView.cpp BNAlbumBox.cpp AddCommentView.cpp)
# Stepped sliders: one thumb or a range over labelled steps.
target_sources(widgets PRIVATE SteppedSlider.cpp FilterRedioSlider.cpp FilterCheckSlider.cpp)
# Their pictures are drawn into the bundle at build time.
bobowo_art(bobowo-controls-art "${CMAKE_CURRENT_SOURCE_DIR}/tools/controls_art.cpp" widgets)
