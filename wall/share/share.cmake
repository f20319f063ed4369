# The wall share page, a publish page that re-shares an existing item.
target_sources(wall PRIVATE share/ContentWallShareVC.cpp share/WallShareScreens.cpp)
