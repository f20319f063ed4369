# The message centre and its rows.
target_sources(accounts PRIVATE
  messages/MessageRows.cpp
  messages/MessageController.cpp)
