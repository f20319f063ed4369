# Emoji: the emoji table and GIF view, the token rules, the emoji text views
# and the emoji keyboard; their pictures are drawn into the bundle at build
# time (GIFs written with giflib).
find_package(GIF REQUIRED)
target_sources(widgets PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/BNGifView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BNEmojiCache.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BNEmojiTokens.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BNEmojiMetrics.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BNEmojiPlacement.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BNEmojiTextViewBase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BNEmojiTextView_LITE.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BNEmojiTextView_FULL.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BNEmojiTextViewWrapper.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BNEmojiBoard.cpp)
target_link_libraries(widgets PUBLIC platform_ui platform_interaction platform_screens)

# The GIF writer (Qt writes none), also used by tests to make GIFs of known delays.
add_library(bobowo_gif_writer STATIC "${CMAKE_SOURCE_DIR}/resources/tools/GifWriter.cpp")
target_include_directories(bobowo_gif_writer PUBLIC "${CMAKE_SOURCE_DIR}")
target_link_libraries(bobowo_gif_writer PUBLIC bobowo_build_flags PRIVATE GIF::GIF)
set_target_properties(bobowo_gif_writer PROPERTIES AUTOMOC OFF)
bobowo_art(bobowo-emoji-art "${CMAKE_SOURCE_DIR}/resources/tools/emoji_art.cpp" widgets)
target_link_libraries(bobowo-emoji-art PRIVATE bobowo_gif_writer)

# The comment bar over a list page (text, emoji board, send) and the blank-text
# rule every comment and reply bar applies.
target_sources(widgets PRIVATE ${CMAKE_CURRENT_LIST_DIR}/CommentBar.cpp)
