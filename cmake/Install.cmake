# Installs the public headers, a CMake package with a target for each
# library (the framework stand-in, the model, phyreg's engine; each
# library's folder installs its binary), and a pkg-config file for the model
# and one for the engine.
include(CMakePackageConfigHelpers)

install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/ZovIvidov ${PROJECT_SOURCE_DIR}/include/ZodErudadIzeve
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} FILES_MATCHING PATTERN "*.h" PATTERN "*.def")
install(DIRECTORY ${ZOV_GENERATED_INCLUDE_DIR}/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/CHANGELOG.md
  ${PROJECT_SOURCE_DIR}/docs/library.md ${PROJECT_SOURCE_DIR}/docs/cpp.md
  ${PROJECT_SOURCE_DIR}/docs/architecture.md ${PROJECT_SOURCE_DIR}/docs/api.md ${PROJECT_SOURCE_DIR}/docs/abi.md
  ${PROJECT_SOURCE_DIR}/docs/release.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES $<TARGET_OBJECTS:zov_load_anchor> DESTINATION ${ZOV_LOAD_ANCHOR_DIR} RENAME load.o)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/qim/include/Qim
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} FILES_MATCHING PATTERN "*.h")
set(zov_pkg_config_files ZodErudadIzeve)
if(PHYREG_ENGINE)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/engine/include/phyreg
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} FILES_MATCHING PATTERN "*.h")
  list(APPEND zov_pkg_config_files phyreg)
endif()

set(ZOV_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/ZodErudadIzeve)
install(EXPORT ZodErudadIzeveTargets NAMESPACE ZodErudadIzeve:: DESTINATION ${ZOV_CMAKE_DIR})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/ZodErudadIzeveConfig.cmake.in
  ${PROJECT_BINARY_DIR}/ZodErudadIzeveConfig.cmake INSTALL_DESTINATION ${ZOV_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/ZodErudadIzeveConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/ZodErudadIzeveConfig.cmake
  ${PROJECT_BINARY_DIR}/ZodErudadIzeveConfigVersion.cmake DESTINATION ${ZOV_CMAKE_DIR})

# The pkg-config files are written when installing, for the prefix
# installed to (cmake --install --prefix included, DESTDIR not), with
# absolute paths that pkg-config can drop when they are system directories.
# pkg-config names are case-sensitive and most are lower case: the model's
# file is there under both names (pkg-config zoderudadizeve finds it too).
foreach(pc IN LISTS zov_pkg_config_files)
  string(TOLOWER "${pc}" lower)
  set(names ${pc})
  if(NOT lower STREQUAL pc)
    list(APPEND names ${lower})
  endif()
  foreach(name IN LISTS names)
    install(CODE "
      set(ZOV_LIBDIR [[${CMAKE_INSTALL_LIBDIR}]])
      set(ZOV_INCLUDEDIR [[${CMAKE_INSTALL_INCLUDEDIR}]])
      set(ZOV_VERSION [[${PROJECT_VERSION}]])
      set(ZOV_PC_NAME [[${name}]])
      set(ZOV_PC_IN [[${PROJECT_SOURCE_DIR}/cmake/${pc}.pc.in]])
      include([[${PROJECT_SOURCE_DIR}/cmake/WritePkgConfig.cmake]])")
  endforeach()
endforeach()
