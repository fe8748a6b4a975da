# QX_SANITIZE=address (or ON, as before) builds with the address and undefined-behaviour
# sanitizers, QX_SANITIZE=thread with the thread sanitizer; the two cannot share a build.
set(QX_SANITIZE OFF CACHE STRING "sanitizers to build with: address (address and undefined), thread, or OFF")
set_property(CACHE QX_SANITIZE PROPERTY STRINGS OFF address thread)

string(TOLOWER "${QX_SANITIZE}" _qx_sanitize)
if(_qx_sanitize MATCHES "^(on|yes|true|y|1)$")
  set(_qx_sanitize address)
endif()
if(_qx_sanitize STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
  # Shows the sanitizer where our data passes between threads inside Qt (not instrumented);
  # every target made after this links it.
  add_library(qxtsanbridge OBJECT ${CMAKE_CURRENT_LIST_DIR}/../tests/tsan/QtBridge.cpp)
  set_target_properties(qxtsanbridge PROPERTIES AUTOMOC OFF AUTORCC OFF)
  target_link_libraries(qxtsanbridge PRIVATE Qt5::Core)
  link_libraries(qxtsanbridge)
elseif(_qx_sanitize STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
elseif(QX_SANITIZE)
  message(FATAL_ERROR "QX_SANITIZE must be address, thread or OFF, not '${QX_SANITIZE}'")
endif()
