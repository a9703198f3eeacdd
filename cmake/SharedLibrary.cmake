# zov_shared_library(<target> <alias>): a shared library of the sources in
# the current folder's src/, its public headers in include/ (the install's
# include directory once installed), known to consumers as <alias>.
function(zov_shared_library target alias)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp)
  add_library(${target} SHARED ${sources})
  add_library(${alias} ALIAS ${target})
  target_include_directories(${target} PUBLIC
    $<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}/include>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  target_link_libraries(${target} PRIVATE zov_warnings)
endfunction()
