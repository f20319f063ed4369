# The pet TV's comment list and its reply bar.
target_sources(wall PRIVATE
  tv/TVCommentBar.cpp
  tv/CommentViewController.cpp)
