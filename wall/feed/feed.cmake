# The following feed's row.
target_sources(wall PRIVATE feed/MyFriendCell.cpp)
