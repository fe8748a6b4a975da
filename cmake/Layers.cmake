# Each layer is a static library that links only the layers below it. A static library is never
# linked on its own, so a call into a higher layer would go unnoticed until some program happened
# to link both: for every layer a small program links the whole archive with nothing but the
# layer's own dependencies, and an undefined symbol there fails the build.
set(QX_LAYER_MAIN ${CMAKE_CURRENT_LIST_DIR}/LayerMain.cpp)
function(qx_layer_checked layer)
  # Checked once, in the plain build: the thread build links its Qt bridge into every archive.
  if(QX_SANITIZE)
    return()
  endif()
  add_executable(${layer}_links ${QX_LAYER_MAIN})
  target_link_libraries(${layer}_links PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${layer}>")
  target_link_options(${layer}_links PRIVATE -Wl,--no-undefined)
endfunction()
