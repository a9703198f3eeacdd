# The installed binaries (both libraries, phyreg and the Python module):
# where they are built, the run path they carry, and their installation.
#
# The build tree mirrors the install tree (bin/ and lib/ of the build
# directory), so each binary is linked once with its final run path,
# relative to $ORIGIN, and installed as it was built.  CMake's usual
# build-tree run path would end in an empty entry (room for rewriting it at
# install), and an empty entry is the current directory: a libm.so.6 there
# would be loaded.  Installed into a system library directory the binaries
# need no run path, and it is removed.
set(ZOV_SYSTEM_LIBRARY_DIRS ${CMAKE_CXX_IMPLICIT_LINK_DIRECTORIES} ${CMAKE_PLATFORM_IMPLICIT_LINK_DIRECTORIES})
list(REMOVE_DUPLICATES ZOV_SYSTEM_LIBRARY_DIRS)

# zov_installed_binary(<target> [NO_RUN_PATH] [EXPORT <export set>] [DESTINATION <dir>])
# NO_RUN_PATH: a library that needs none of the project's other libraries.
# DESTINATION: a loadable module's folder under the prefix (the Python
# module's), its run path to the libraries relative to it.
# The layout and run path are the build's; the install rules only with
# ZOV_INSTALL.
function(zov_installed_binary target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "NO_RUN_PATH" "EXPORT;DESTINATION" "")
  get_target_property(type ${target} TYPE)
  if(arg_DESTINATION)
    set(dir ${arg_DESTINATION})
    file(RELATIVE_PATH to_lib /prefix/${dir} /prefix/${CMAKE_INSTALL_LIBDIR})
    string(REGEX REPLACE "/$" "" to_lib "${to_lib}")
    set(run_path "$ORIGIN/${to_lib}")
    set_target_properties(${target} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/${dir})
  elseif(type STREQUAL "EXECUTABLE")
    set(dir ${CMAKE_INSTALL_BINDIR})
    file(RELATIVE_PATH to_lib /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${CMAKE_INSTALL_LIBDIR})
    set(run_path "$ORIGIN/${to_lib}")
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/${dir})
  else()
    set(dir ${CMAKE_INSTALL_LIBDIR})
    # A library finds the project's other libraries beside it.
    set(run_path "$ORIGIN")
    if(arg_NO_RUN_PATH)
      set(run_path "")
    endif()
    set_target_properties(${target} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/${dir})
  endif()
  set_target_properties(${target} PROPERTIES BUILD_WITH_INSTALL_RPATH ON INSTALL_RPATH "${run_path}")
  if(NOT ZOV_INSTALL)
    return()
  endif()

  if(arg_EXPORT)
    install(TARGETS ${target} EXPORT ${arg_EXPORT} LIBRARY DESTINATION ${dir} RUNTIME DESTINATION ${dir})
  else()
    install(TARGETS ${target} LIBRARY DESTINATION ${dir} RUNTIME DESTINATION ${dir})
  endif()
  if(run_path STREQUAL "")
    return()
  endif()
  install(CODE "
    set(zov_system_dirs \"${ZOV_SYSTEM_LIBRARY_DIRS}\")
    set(zov_libdir \"${CMAKE_INSTALL_LIBDIR}\")
    if(NOT IS_ABSOLUTE \"\${zov_libdir}\")
      set(zov_libdir \"\${CMAKE_INSTALL_PREFIX}/\${zov_libdir}\")
    endif()
    set(zov_file \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${dir}/$<TARGET_FILE_NAME:${target}>\")
    list(FIND zov_system_dirs \"\${zov_libdir}\" zov_system)
    if(NOT zov_system EQUAL -1)
      file(RPATH_REMOVE FILE \"\${zov_file}\")
    endif()")
endfunction()
