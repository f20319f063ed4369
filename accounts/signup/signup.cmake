# Sign-up: registration, the pet profile with its choosers, the summary and
# the recommended members.
target_sources(accounts PRIVATE
  signup/RegisterController.cpp
  signup/PetCreateVC.cpp
  signup/CompleteController.cpp)
target_link_libraries(accounts PUBLIC publish)
# The summary's share buttons are the composers' pictures, drawn with the
# wall publish page's.
add_dependencies(accounts bobowo-wall-publish-art_run)
