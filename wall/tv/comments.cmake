# The pet TV's comment list, its reply bar and the bar's pictures.
target_sources(wall PRIVATE
  tv/TVCommentBar.cpp
  tv/CommentViewController.cpp)
bobowo_art(bobowo-tv-comment-art "${CMAKE_CURRENT_SOURCE_DIR}/tools/tv_comment_art.cpp" wall)
