# Sign-up: registration, the pet profile with its choosers, the summary and
# the recommended members.
target_sources(accounts PRIVATE
  signup/RegisterController.cpp
  signup/PetCreateVC.cpp
  signup/CompleteController.cpp)
target_link_libraries(accounts PUBLIC publish)
