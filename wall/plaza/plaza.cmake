# The plaza hub, its picture grids, the favourites and the album row.
target_sources(wall PRIVATE
  plaza/AlbumPhotosCell.cpp
  plaza/PagedItems.cpp
  plaza/PhotoGridVC.cpp
  plaza/DereDadAdadER_SUPER.cpp
  plaza/DereDadAdadER.cpp
  plaza/StarShowVC.cpp
  plaza/PlazaItems.cpp
  plaza/PairViewController.cpp
  plaza/AdoptViewController.cpp
  plaza/CollectionVC.cpp
  plaza/VBPlazaViewController.cpp
  plaza/PlazaScreens.cpp)
bobowo_art(bobowo-plaza-art "${CMAKE_CURRENT_SOURCE_DIR}/tools/plaza_art.cpp" wall)
